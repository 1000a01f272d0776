// Every sound of the game, synthesised from PCM math when the bank is built (a few tens of
// milliseconds at start-up): the button click, the coin chime, the snake's slide and gulp, the
// fireworks, the win jingle and the two music loops. No sound files ship with the game.
// The bank must stay put while an audio device or source refers to its clips (not copyable).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace content {

class SoundBank {
 public:
  /// Synthesises every clip. Deterministic: the same samples on every run.
  SoundBank();
  /// A bank of clips made before (read back from the sound cache), in kClipNames order. Each clip
  /// must carry its name.
  explicit SoundBank(std::array<eng::AudioClip, 8> clips);

  /// Every clip's name, in All() order.
  static constexpr std::array<std::string_view, 8> kClipNames = {
      "sound_BtnClick", "sound_Eff_Coin", "sound_Snake_DoneMove", "sound_Snake_EatFood",
      "sound_PhaoHoa",  "sound_Win",      "music_Home",           "music_GamePlay"};
  SoundBank(const SoundBank&) = delete;
  SoundBank& operator=(const SoundBank&) = delete;

  /// The clip with this name ("sound_Win"), or nullptr.
  const eng::AudioClip* Find(std::string_view name) const;
  /// All clips, effects first, then the music.
  std::span<const eng::AudioClip* const> All() const { return all_; }

  eng::AudioClip sound_BtnClick;        ///< Soft pop, under 0.1 s.
  eng::AudioClip sound_Eff_Coin;        ///< Two-note chime, about 0.55 s.
  eng::AudioClip sound_Snake_DoneMove;  ///< Upward swoosh, about 0.35 s.
  eng::AudioClip sound_Snake_EatFood;   ///< Two-blip gulp, about 0.2 s.
  eng::AudioClip sound_PhaoHoa;         ///< Three crackling bursts, 1.5 s, stereo.
  eng::AudioClip sound_Win;             ///< Rising arpeggio and chord, 1.2 s, stereo.
  eng::AudioClip music_Home;            ///< Calm loop, 10 s at 96 BPM, stereo.
  eng::AudioClip music_GamePlay;        ///< Bouncier loop, 15 s at 128 BPM, stereo.

 private:
  std::array<const eng::AudioClip*, 8> all_;
};

}  // namespace content
