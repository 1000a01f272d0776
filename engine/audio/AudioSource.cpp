/*
 * Turns requests to play, mute or set volume into calls on one device, remembering the Voice of
 * the main clip and of each one-shot so that later changes reach them. Volume and mute are stored
 * here even while detached, and the next play passes them on.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace eng {

void AudioSource::Attach(AudioDevice* device, std::string name) {
  // Must come before device_ changes, because the voices held belong to the old device.
  Stop();
  name_ = std::move(name);
  if (device == device_ && channel_ >= 0) return;  // keep the channel it already holds
  device_ = device;
  channel_ = device_ ? device_->ReserveChannel() : -1;
}

void AudioSource::Play() {
  if (!device_ || !clip) return;
  // With no channel of its own (-1), the new play may land on another channel, and the old one
  // would sound on beside it.
  device_->Stop(main_);
  PlayOptions options;
  options.channel = channel_;
  options.loop = loop;
  options.volume = volume_;
  options.muted = mute_;
  options.source = name_;
  main_ = device_->Play(*clip, options);
}

Voice AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!device_ || !oneShot) return {};
  Prune();
  // NaN would pass through clamp unchanged.
  if (!std::isfinite(volumeScale)) volumeScale = 0.0f;
  volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
  PlayOptions options;
  options.volume = volume_ * volumeScale;
  options.muted = mute_;
  options.source = name_;
  const Voice voice = device_->Play(*oneShot, options);
  if (voice.IsValid()) oneShots_.push_back({voice, volumeScale});
  return voice;
}

void AudioSource::Stop() {
  if (!device_) return;
  device_->Stop(main_);
  main_ = {};
  for (const OneShot& shot : oneShots_) device_->Stop(shot.voice);
  oneShots_.clear();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  if (!device_) return;
  Prune();
  device_->SetMuted(main_, mute_);
  for (const OneShot& shot : oneShots_) device_->SetMuted(shot.voice, mute_);
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  if (!device_) return;
  Prune();
  device_->SetVolume(main_, volume_);
  // The stored scale keeps proportions: a shot scaled 0.5 goes from 0.25 to 0.5 when the volume
  // rises from 0.5 to 1.
  for (const OneShot& shot : oneShots_) device_->SetVolume(shot.voice, volume_ * shot.scale);
}

bool AudioSource::IsPlaying() const {
  return device_ && device_->IsPlaying(main_);
}

int AudioSource::PlayingOneShots() const {
  if (!device_) return 0;
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(),
                                        [&](const OneShot& s) { return device_->IsPlaying(s.voice); }));
}

// Callers check device_ first.
void AudioSource::Prune() {
  std::erase_if(oneShots_, [&](const OneShot& s) { return !device_->IsPlaying(s.voice); });
}

}  // namespace eng
