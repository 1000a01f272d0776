/*
 * Saves a bank of synthesised clips as one binary file and rebuilds a bank from it.
 * LoadOrMakeSounds tries the reader first; if that gives nothing, it synthesises the bank, writes
 * it out and returns it even when the write fails. Writer and reader walk the same fields in the
 * same order, so a change to one needs the same change to the other and a new kSoundVersion. The
 * reader gives back a complete bank or none, with the reason in a string.
 */
#include "content/sound/SoundCache.h"

#include <cstring>
#include <fstream>
#include <system_error>

#include "content/CacheBytes.h"

namespace content {

// File layout, little-endian:
//   magic "SBSND\r\n\x1a" (8 bytes) | u32 sound version | u32 clip count | clips
// clip: u32 name length | name | i32 sample rate | i32 channels | u8 loop | u64 samples |
//   u64 samples' hash | samples (i16 each)

namespace {

// The bytes include a line ending, so a copy that converts line ends damages the header and is
// turned away at the first check.
constexpr char kMagic[8] = {'S', 'B', 'S', 'N', 'D', '\r', '\n', '\x1a'};
// About 67 million samples, or 128 MiB for one clip, which bounds what a damaged count can make
// the reader allocate.
constexpr uint64_t kMaxSamples = uint64_t{1} << 26;

using cache_bytes::HashBytes;
using cache_bytes::Put;
using cache_bytes::Reader;

}  // namespace

std::filesystem::path SoundCachePath(const std::filesystem::path& cacheDir) {
  return cacheDir / "sound_cache.bin";
}

bool WriteSoundCache(const std::filesystem::path& file, const SoundBank& bank) {
  std::vector<uint8_t> out(kMagic, kMagic + 8);
  Put<uint32_t>(out, kSoundVersion);
  Put<uint32_t>(out, static_cast<uint32_t>(bank.All().size()));
  for (const eng::AudioClip* c : bank.All()) {
    Put<uint32_t>(out, static_cast<uint32_t>(c->name.size()));
    out.insert(out.end(), c->name.begin(), c->name.end());
    Put<int32_t>(out, c->sampleRate);
    Put<int32_t>(out, c->channels);
    Put<uint8_t>(out, c->loop ? 1 : 0);
    // Counts single samples over all channels, not frames.
    Put<uint64_t>(out, c->pcm.size());
    const auto* bytes = reinterpret_cast<const uint8_t*>(c->pcm.data());
    // Covers the same raw bytes that are appended next; the reader hashes them again after
    // copying.
    Put<uint64_t>(out, HashBytes(bytes, c->pcm.size() * sizeof(int16_t)));
    out.insert(out.end(), bytes, bytes + c->pcm.size() * sizeof(int16_t));
  }
  return cache_bytes::ReplaceFile(file, [&](std::ofstream& f) {
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  });
}

std::unique_ptr<SoundBank> ReadSoundCache(const std::filesystem::path& file, std::string& why) {
  // Opening at the end lets tellg report the size at once.
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    why = "no cache file";
    return nullptr;
  }
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, which would become a huge size once cast to size_t.
  if (size < 0) {
    why = "cannot read the file";
    return nullptr;
  }
  std::vector<uint8_t> data(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    why = "cannot read the file";
    return nullptr;
  }
  // 16 is the magic plus the two 32-bit fields, so the reads of version and count below cannot run
  // short.
  if (data.size() < 16 || std::memcmp(data.data(), kMagic, 8) != 0) {
    why = "not a sound cache (bad header)";
    return nullptr;
  }
  Reader r{data.data() + 8, data.data() + data.size()};
  uint32_t version = 0, count = 0;
  r.Get(version);
  r.Get(count);
  // Comes before anything else is interpreted, because another version may lay out the rest
  // differently.
  if (version != kSoundVersion) {
    why = "written by sound version " + std::to_string(version) + ", this build makes version " +
          std::to_string(kSoundVersion);
    return nullptr;
  }
  if (count != SoundBank::kClipNames.size()) {
    why =
        "holds " + std::to_string(count) + " clips, expected " + std::to_string(SoundBank::kClipNames.size());
    return nullptr;
  }
  std::array<eng::AudioClip, 8> clips;
  for (size_t i = 0; i < clips.size(); ++i) {
    eng::AudioClip& c = clips[i];
    uint32_t nameLen = 0;
    int32_t rate = 0, channels = 0;
    uint8_t loop = 0;
    uint64_t samples = 0, hash = 0;
    // The order matters: the length is read, capped, then compared with the bytes left, all before
    // the name is copied.
    if (!r.Get(nameLen) || nameLen > 256 || static_cast<size_t>(r.end - r.p) < nameLen) {
      why = "clip " + std::to_string(i) + ": cut short or a bad name length (truncated?)";
      return nullptr;
    }
    c.name.assign(reinterpret_cast<const char*>(r.p), nameLen);
    r.p += nameLen;
    // The bank's constructor assigns clips by position, so each slot must hold exactly its own
    // name.
    if (c.name != SoundBank::kClipNames[i]) {
      why = "clip " + std::to_string(i) + " is '" + c.name + "', expected '" +
            std::string(SoundBank::kClipNames[i]) + "'";
      return nullptr;
    }
    // The cap is tested before the multiplication: 2^63 samples times two bytes would wrap to 0
    // and pass the length test.
    if (!r.Get(rate) || !r.Get(channels) || !r.Get(loop) || !r.Get(samples) || !r.Get(hash) ||
        samples > kMaxSamples || static_cast<uint64_t>(r.end - r.p) < samples * sizeof(int16_t)) {
      why = "clip '" + c.name + "': cut short (truncated?)";
      return nullptr;
    }
    c.sampleRate = rate;
    c.channels = channels;
    c.loop = loop != 0;
    c.pcm.resize(samples);
    std::memcpy(c.pcm.data(), r.p, samples * sizeof(int16_t));
    r.p += samples * sizeof(int16_t);
    if (HashBytes(reinterpret_cast<const uint8_t*>(c.pcm.data()), samples * sizeof(int16_t)) != hash) {
      why = "clip '" + c.name + "': sample hash mismatch (corrupt)";
      return nullptr;
    }
    // The hash covers the samples alone, so the rate and channel count still need this check.
    if (!c.IsValid()) {
      why = "clip '" + c.name + "': not a playable clip";
      return nullptr;
    }
  }
  if (r.p != r.end) {
    why = "trailing bytes after the last clip";
    return nullptr;
  }
  return std::make_unique<SoundBank>(std::move(clips));
}

std::unique_ptr<SoundBank> LoadOrMakeSounds(const std::filesystem::path& cacheDir,
                                            std::vector<std::string>& reports) {
  const std::filesystem::path file = SoundCachePath(cacheDir);
  std::string why;
  if (auto bank = ReadSoundCache(file, why)) return bank;
  std::error_code ec;
  // A missing file is normal on a first start and goes unreported. Passing ec keeps exists from
  // throwing on file system errors.
  if (std::filesystem::exists(file, ec))
    reports.push_back("sound cache " + file.string() + " ignored: " + why + "; making the sounds again");
  auto bank = std::make_unique<SoundBank>();
  // The result is not examined here; if the folder cannot be made, the write below fails and is
  // reported.
  std::filesystem::create_directories(cacheDir, ec);
  if (!WriteSoundCache(file, *bank))
    reports.push_back("sound cache " + file.string() +
                      " could not be written; the sounds will be made at every start");
  return bank;
}

}  // namespace content
