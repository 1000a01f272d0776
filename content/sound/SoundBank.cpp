// Index
//   Effects: BtnClick, Coin, DoneMove, EatFood, PhaoHoa, Win
//   Music helpers: notes on a beat grid, drum kit
//   Music: Home, GamePlay
//   SoundBank
#include "content/sound/SoundBank.h"

#include <cmath>

#include "content/sound/Synth.h"

namespace content {

namespace {

using synth::Midi;
using synth::Tone;
using synth::Track;
using synth::Wave;

// Effects peak well under full scale and the music sits lower still, so the loudest moment of the
// game (music, win jingle, fireworks and a coin at once) still fits without clipping in the mixer.
constexpr float kEffectPeak = 0.55f;
// ToClip rescales a finished mix so that its largest sample lands on the peak it is given. The amp
// values in the recipes below therefore set the balance between tones within one clip, not how
// loud the clip is; raise or lower a whole clip through its peak.
constexpr float kMusicPeak = 0.35f;
constexpr double kFadeOut = 0.003;  // a guard: every tone already ends at silence

// ============================================================================================
// Effects
// ============================================================================================

eng::AudioClip MakeBtnClick() {
  // A mono track mixes samples without the pan gains, so pan has no effect here. The fixed seed
  // makes the noise repeat exactly from run to run. The longest tone ends at 0.05 s, which leaves
  // 20 ms of silence for the closing fade.
  Track t(0.07, 1, false, 0x1234567u);
  // A falling sine blip is the "pop"; a very short noise tick gives it a finger-on-glass edge.
  t.Add({.length = 0.05,
         .freq = 1500,
         .freqEnd = 450,
         .amp = 0.8f,
         .attack = 0.001f,
         .decay = 0.012f,
         .release = 0.01f});
  // The noise oscillator does not use freq, yet Add skips a tone whose freq is not above zero.
  // Noise tones that leave it out depend on Tone's default being positive.
  t.Add({.length = 0.006,
         .wave = Wave::Noise,
         .amp = 0.3f,
         .attack = 0.0005f,
         .decay = 0.002f,
         .release = 0.002f,
         .lowpass = 5000});
  return synth::ToClip("sound_BtnClick", t, 0.45f, false, kFadeOut);
}

eng::AudioClip MakeCoin() {
  Track t(0.55, 1, false, 0x2345678u);
  // Midi turns note numbers into hertz with 69 as 440 Hz: 83 gives about 988 Hz and 88 about 1319
  // Hz. The five semitones between them make the fourth.
  const float b5 = Midi(83), e6 = Midi(88);
  // Classic coin: a short low note then a ringing fourth above it, square for brightness plus an
  // octave sine for shimmer.
  t.Add({.length = 0.1,
         .wave = Wave::Square,
         .freq = b5,
         .amp = 0.35f,
         .attack = 0.002f,
         .release = 0.015f,
         .lowpass = 7000});
  t.Add({.length = 0.1, .freq = b5 * 2, .amp = 0.15f, .attack = 0.002f, .release = 0.015f});
  // The high note enters at 0.075 s while the low one, which ends at 0.1 s, is in its release, so
  // the two cross over without a gap. It stops at 0.545 s, just inside the 0.55 s track; a track
  // that does not wrap cuts off whatever runs past its end.
  t.Add({.start = 0.075,
         .length = 0.47,
         .wave = Wave::Square,
         .freq = e6,
         .amp = 0.35f,
         .attack = 0.002f,
         .decay = 0.12f,
         .release = 0.08f,
         .lowpass = 7000});
  t.Add({.start = 0.075,
         .length = 0.47,
         .freq = e6 * 2,
         .amp = 0.18f,
         .attack = 0.002f,
         .decay = 0.09f,
         .release = 0.08f});
  return synth::ToClip("sound_Eff_Coin", t, kEffectPeak, false, kFadeOut);
}

// The cutoff moves by a constant ratio per rendered block, not by a constant number of hertz: from
// 500 to 6000 it passes about 1730 Hz half way, not 3250. The 0.12 s attack makes the swell, and
// the decay starts counting once the attack is over.
eng::AudioClip MakeDoneMove() {
  Track t(0.35, 1, false, 0x3456789u);
  // Air rushing past: noise whose low-pass opens upward, with a faint rising tone for pitch.
  t.Add({.length = 0.34,
         .wave = Wave::Noise,
         .amp = 0.7f,
         .attack = 0.12f,
         .decay = 0.08f,
         .release = 0.1f,
         .lowpass = 500,
         .lowpassEnd = 6000,
         .highpass = 300});
  t.Add({.start = 0.02,
         .length = 0.3,
         .freq = 280,
         .freqEnd = 950,
         .amp = 0.22f,
         .attack = 0.06f,
         .decay = 0.12f,
         .release = 0.08f});
  return synth::ToClip("sound_Snake_DoneMove", t, 0.5f, false, kFadeOut);
}

// The sine and the triangle share one sweep and one envelope, so they are heard as a single voice
// with some added edge. Change their timing or pitch together.
eng::AudioClip MakeEatFood() {
  Track t(0.2, 1, false, 0x456789Au);
  // "Gul-p": a quick downward bend, then a small upward pop.
  t.Add({.length = 0.085,
         .freq = 620,
         .freqEnd = 210,
         .amp = 0.7f,
         .attack = 0.003f,
         .decay = 0.04f,
         .release = 0.015f});
  t.Add({.length = 0.085,
         .wave = Wave::Triangle,
         .freq = 620,
         .freqEnd = 210,
         .amp = 0.25f,
         .attack = 0.003f,
         .decay = 0.04f,
         .release = 0.015f,
         .lowpass = 2000});
  // The first blip ends at 0.085 s and this one starts at 0.095 s. That 10 ms gap is what splits
  // the gulp in two.
  t.Add({.start = 0.095,
         .length = 0.07,
         .freq = 300,
         .freqEnd = 520,
         .amp = 0.5f,
         .attack = 0.003f,
         .decay = 0.03f,
         .release = 0.015f});
  // Quieter than the other effects: gulps come several a second and overlap one another.
  return synth::ToClip("sound_Snake_EatFood", t, 0.4f, false, kFadeOut);
}

eng::AudioClip MakePhaoHoa() {
  constexpr double kLength = 1.5;
  Track t(kLength, 2, false, 0x56789ABu);
  struct Burst {
    double at;
    float pan;
  };
  // Times are in seconds from the start of the clip. The last burst has to leave room for its
  // tail: its boom ends at 0.85 + 0.5 = 1.35 s, within the 1.5 s track.
  constexpr Burst kBursts[] = {{0.0, -0.5f}, {0.45, 0.55f}, {0.85, 0.0f}};
  // The thump differs between bursts in start and pan alone, so Add renders it once and mixes the
  // kept samples again for the later bursts.
  for (const Burst& b : kBursts) {
    // The bang: a low thump and a dark noise boom.
    t.Add({.start = b.at,
           .length = 0.25,
           .freq = 110,
           .freqEnd = 45,
           .amp = 0.5f,
           .attack = 0.002f,
           .decay = 0.07f,
           .release = 0.05f,
           .pan = b.pan});
    // The closing low-pass darkens the boom as it dies away, passing about 550 Hz half way
    // through.
    t.Add({.start = b.at,
           .length = 0.5,
           .wave = Wave::Noise,
           .amp = 0.7f,
           .attack = 0.003f,
           .decay = 0.1f,
           .release = 0.1f,
           .pan = b.pan,
           .lowpass = 1200,
           .lowpassEnd = 250});
    // The crackle: sparks thinning out and fading as they fall, spread around the burst.
    constexpr int kSparks = 45;
    for (int i = 0; i < kSparks; ++i) {
      // The exponent above 1 crowds the sparks towards the bang: a draw of 0.5 gives 0.06 + 0.5 *
      // 0.38, about 0.25 s, where a plain draw would give 0.31 s.
      const double after = 0.06 + 0.5 * std::pow(t.Random(), 1.4);
      // A draw of 1 gives after = 0.56 and a fade of about 0.14, so the latest sparks are faint
      // but still positive. The divisor must stay above the largest delay, because Add drops tones
      // whose amp is zero or less.
      const float fade = 1.0f - static_cast<float>(after) / 0.65f;
      // A braced list is evaluated in written order, so the draws for length, amp and pan follow
      // the one for the delay in a fixed sequence. Adding or removing a draw changes the sparks
      // after it, and with them the clip.
      t.Add({.start = b.at + after,
             .length = 0.004 + 0.008 * t.Random(),
             .wave = Wave::Noise,
             .amp = (0.15f + 0.3f * t.Random()) * fade,
             .attack = 0.0005f,
             .decay = 0.003f,
             .release = 0.001f,
             .pan = b.pan + (t.Random() - 0.5f) * 0.8f,
             .highpass = 2500});
    }
  }
  return synth::ToClip("sound_PhaoHoa", t, kEffectPeak, false, 0.03);
}

eng::AudioClip MakeWin() {
  Track t(1.2, 2, false, 0x6789ABCu);
  // Up the C major arpeggio, then the chord rings with a sparkle on top.
  constexpr float kArp[] = {72, 76, 79, 84};
  // Notes start 0.09 s apart but last 0.16 s, so each overlaps the next by 70 ms and the run
  // sounds joined.
  for (int i = 0; i < 4; ++i) {
    const double at = 0.09 * i;
    // The run walks from left to right: -0.3, -0.1, 0.1, 0.3.
    const float pan = -0.3f + 0.2f * static_cast<float>(i);
    t.Add({.start = at,
           .length = 0.16,
           .wave = Wave::Triangle,
           .freq = Midi(kArp[i]),
           .amp = 0.4f,
           .attack = 0.004f,
           .decay = 0.1f,
           .sustain = 0.4f,
           .release = 0.04f,
           .pan = pan});
    t.Add({.start = at,
           .length = 0.16,
           .wave = Wave::Pulse25,
           .freq = Midi(kArp[i]),
           .amp = 0.12f,
           .attack = 0.004f,
           .decay = 0.08f,
           .release = 0.04f,
           .pan = pan,
           .lowpass = 3500});
  }
  constexpr float kChord[] = {76, 79, 84};
  // The chord enters at 0.38 s, under the tail of the last arpeggio note, which ends at 0.43 s. It
  // stops at 1.18 s, so the 20 ms fade at the end of the track falls after it. Pan follows pitch
  // around note 79: -0.18, 0 and 0.3.
  for (float note : kChord) {
    t.Add({.start = 0.38,
           .length = 0.8,
           .wave = Wave::Triangle,
           .freq = Midi(note),
           .amp = 0.3f,
           .attack = 0.006f,
           .decay = 0.35f,
           .release = 0.25f,
           .pan = (note - 79) * 0.06f,
           .vibratoHz = 5.5f,
           .vibratoDepth = 0.004f});
  }
  // A plain sine on middle C puts a root below the chord, whose lowest note is 76.
  t.Add({.start = 0.38,
         .length = 0.8,
         .freq = Midi(60),
         .amp = 0.3f,
         .attack = 0.006f,
         .decay = 0.3f,
         .release = 0.25f});
  // The sparkle alternates notes 88, 91, 88 at 0.42, 0.54 and 0.66 s, switching sides each time.
  for (int i = 0; i < 3; ++i) {
    t.Add({.start = 0.42 + 0.12 * i,
           .length = 0.3,
           .freq = Midi(88 + 3.0f * static_cast<float>(i % 2)),
           .amp = 0.12f,
           .attack = 0.002f,
           .decay = 0.08f,
           .release = 0.1f,
           .pan = i % 2 ? 0.5f : -0.5f});
  }
  return synth::ToClip("sound_Win", t, kEffectPeak, false, 0.02);
}

// ============================================================================================
// Music helpers
// ============================================================================================

/// A note of a tune on the beat grid: when, how long, which MIDI note.
struct Note {
  // Melodies count this from the start of the loop. The bass line in MakeMusicHome counts it from
  // the start of its bar and adds the bar's first beat when it is placed.
  float beat;
  float beats;
  float midi;
};

/// The loop's clock: beats to seconds.
struct Grid {
  double beat;  // seconds per beat
  // Serves for positions and for durations alike. At 96 BPM a beat is 0.625 s, so At(4), one bar,
  // is 2.5 s; at 128 BPM a bar is 1.875 s.
  double At(double beats) const { return beats * beat; }
};

// The fast drop from 150 to 48 Hz gives the thud. Hits with the same amp share one rendered copy
// inside the track, so a new loudness costs a new render.
void Kick(Track& t, double at, float amp) {
  t.Add({.start = at,
         .length = 0.18,
         .freq = 150,
         .freqEnd = 48,
         .amp = amp,
         .attack = 0.002f,
         .decay = 0.06f,
         .release = 0.04f});
}

// Two layers: band-limited noise for the rattle and a short falling sine for the body. The body is
// tied to amp at 0.6, so the balance holds at every loudness.
void Snare(Track& t, double at, float amp) {
  t.Add({.start = at,
         .length = 0.14,
         .wave = Wave::Noise,
         .amp = amp,
         .attack = 0.001f,
         .decay = 0.04f,
         .release = 0.04f,
         .pan = 0.1f,
         .lowpass = 5000,
         .highpass = 500});
  t.Add({.start = at,
         .length = 0.08,
         .freq = 200,
         .freqEnd = 160,
         .amp = amp * 0.6f,
         .attack = 0.001f,
         .decay = 0.03f,
         .release = 0.02f});
}

// Hits of equal amp reuse the same rendered noise, whatever their pan, so they are identical and
// draw from the track's random state just once.
void Hat(Track& t, double at, float amp, float pan) {
  t.Add({.start = at,
         .length = 0.04,
         .wave = Wave::Noise,
         .amp = amp,
         .attack = 0.001f,
         .decay = 0.012f,
         .release = 0.01f,
         .pan = pan,
         .highpass = 7000});
}

// ============================================================================================
// Music
// ============================================================================================

// Calm, for the menus: C - Am - F - G, a triangle melody over a soft pad, kick and snap.
eng::AudioClip MakeMusicHome() {
  constexpr int kBars = 4;
  const Grid g{60.0 / 96.0};
  // The track is exactly as long as its bars and wraps: a tone that runs past the end is mixed in
  // at the start, so the last bar rings on into the next pass of the loop.
  Track t(g.At(4 * kBars), 2, true, 0x789ABCDu);

  struct Chord {
    float root;
    float tones[3];
  };
  // One entry per bar. The tones are voiced to move little from chord to chord: from Am to F only
  // the top one moves, 64 to 65. Raising kBars without adding entries would fill the new bars with
  // zeros, and note 0 is about 8 Hz.
  constexpr Chord kChords[kBars] = {
      {48, {60, 64, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}}};
  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = 4.0 * bar;
    const Chord& c = kChords[bar];
    for (float tone : c.tones) {
      // The pad lasts 0.3 s longer than its bar with a 0.4 s release, so it fades out while the
      // next chord fades in.
      t.Add({.start = g.At(b0),
             .length = g.At(4) + 0.3,
             .freq = Midi(tone),
             .amp = 0.06f,
             .attack = 0.2f,
             .release = 0.4f,
             .pan = (tone - 62) * 0.04f});
      // The same notes with the pan mirrored: for note 67 the sine sits at 0.2 and the triangle at
      // -0.2, which widens the pad without pulling it to one side.
      t.Add({.start = g.At(b0),
             .length = g.At(4) + 0.3,
             .wave = Wave::Triangle,
             .freq = Midi(tone),
             .amp = 0.03f,
             .attack = 0.25f,
             .release = 0.4f,
             .pan = (62 - tone) * 0.04f,
             .lowpass = 1800});
    }
    // Bass: root, root, fifth.
    const Note bass[] = {{0, 1.8f, c.root}, {2, 1, c.root}, {3, 0.9f, c.root + 7}};
    // The first note stops at beat 1.8, leaving a small gap before the root is struck again on
    // beat 2. The fifth is seven semitones up, so the C bar plays 48, 48, 55.
    for (const Note& n : bass) {
      t.Add({.start = g.At(b0 + n.beat),
             .length = g.At(n.beats),
             .wave = Wave::Triangle,
             .freq = Midi(n.midi),
             .amp = 0.3f,
             .attack = 0.01f,
             .decay = 0.3f,
             .sustain = 0.6f,
             .release = 0.06f,
             .lowpass = 900});
    }
    // Plucked chord tones on the off-beats, high and quiet.
    for (int e = 0; e < 4; ++e) {
      // With four plucks over three tones the index wraps, and the last pluck repeats the first:
      // 72, 76, 79, 72 in the C bar.
      t.Add({.start = g.At(b0 + e + 0.5),
             .length = 0.2,
             .freq = Midi(c.tones[e % 3] + 12),
             .amp = 0.05f,
             .attack = 0.002f,
             .decay = 0.06f,
             .release = 0.05f,
             .pan = e % 2 ? 0.4f : -0.4f});
    }
    Kick(t, g.At(b0), 0.35f);
    Kick(t, g.At(b0 + 2), 0.3f);
    Snare(t, g.At(b0 + 1), 0.08f);
    Snare(t, g.At(b0 + 3), 0.08f);
    for (int e = 0; e < 4; ++e) Hat(t, g.At(b0 + e + 0.5), 0.05f, 0.3f);
  }

  // Beats run through the whole loop, not per bar. The last note is written to end at beat 15.4,
  // so the tune rests briefly before it starts over.
  constexpr Note kMelody[] = {
      {0, 1, 76},     {1, 1, 79},        {2, 0.5f, 81},  {2.5f, 0.5f, 79}, {3, 1, 76},   // C
      {4, 1.5f, 72},  {5.5f, 0.5f, 74},  {6, 1, 76},     {7, 1, 72},                     // Am
      {8, 0.5f, 69},  {8.5f, 0.5f, 72},  {9, 1, 77},     {10, 1, 76},      {11, 1, 74},  // F
      {12, 1.5f, 74}, {13.5f, 0.5f, 71}, {14, 1.4f, 67},                                 // G
  };
  for (const Note& n : kMelody) {
    // The release is part of a tone's length, so playing 95% of the written time leaves a short
    // silence between notes: about 16 ms after a half-beat note.
    t.Add({.start = g.At(n.beat),
           .length = g.At(n.beats) * 0.95,
           .wave = Wave::Triangle,
           .freq = Midi(n.midi),
           .amp = 0.16f,
           .attack = 0.01f,
           .decay = 0.4f,
           .sustain = 0.6f,
           .release = 0.08f,
           .lowpass = 3000,
           .vibratoHz = 5,
           .vibratoDepth = 0.004f});
  }
  // ToClip applies no fades to a looping clip, since they would dip the volume at the seam, so the
  // fade length passed here has no effect.
  return synth::ToClip("music_Home", t, kMusicPeak, true, 0);
}

// Bouncier, for play: F - G - Em - Am - F - G - C - C, octave-bouncing bass, a soft square lead.
eng::AudioClip MakeMusicGamePlay() {
  constexpr int kBars = 8;
  const Grid g{60.0 / 128.0};
  Track t(g.At(4 * kBars), 2, true, 0x89ABCDEu);

  struct Chord {
    float root;
    float tones[3];
  };
  // The tune closes on two bars of C, so the last two entries are equal.
  constexpr Chord kChords[kBars] = {{41, {57, 60, 65}}, {43, {55, 59, 62}}, {40, {55, 59, 64}},
                                    {45, {57, 60, 64}}, {41, {57, 60, 65}}, {43, {55, 59, 62}},
                                    {48, {55, 60, 64}}, {48, {55, 60, 64}}};
  for (int bar = 0; bar < kBars; ++bar) {
    const double b0 = 4.0 * bar;
    const Chord& c = kChords[bar];
    for (float tone : c.tones) {
      t.Add({.start = g.At(b0),
             .length = g.At(4) + 0.2,
             .wave = Wave::Pulse25,
             .freq = Midi(tone),
             .amp = 0.035f,
             .attack = 0.05f,
             .decay = 0.6f,
             .sustain = 0.5f,
             .release = 0.3f,
             .pan = (tone - 60) * 0.05f,
             .lowpass = 1400});
    }
    // Eight half-beat steps per bar. The bass alternates between the root and its octave, 41 and
    // 53 in the first bar, and lasts 0.42 of a beat to stay detached. The high arpeggio cycles
    // through three tones, so its pattern shifts against the bass pairs and starts afresh at each
    // bar.
    for (int e = 0; e < 8; ++e) {
      const float note = c.root + (e % 2 ? 12.0f : 0.0f);
      t.Add({.start = g.At(b0 + 0.5 * e),
             .length = g.At(0.42),
             .wave = Wave::Square,
             .freq = Midi(note),
             .amp = 0.16f,
             .attack = 0.004f,
             .decay = 0.12f,
             .sustain = 0.4f,
             .release = 0.03f,
             .lowpass = 800});
      // Arpeggiated chord tones up high, like a music box.
      t.Add({.start = g.At(b0 + 0.5 * e),
             .length = 0.16,
             .freq = Midi(c.tones[e % 3] + 24),
             .amp = 0.035f,
             .attack = 0.002f,
             .decay = 0.05f,
             .release = 0.04f,
             .pan = e % 2 ? 0.5f : -0.5f});
    }
    Kick(t, g.At(b0), 0.4f);
    Kick(t, g.At(b0 + 2), 0.35f);
    // The extra kick falls in every second bar, half a beat after the main one, so the drum
    // pattern spans two bars.
    if (bar % 2 == 1) Kick(t, g.At(b0 + 2.5), 0.22f);
    Snare(t, g.At(b0 + 1), 0.14f);
    Snare(t, g.At(b0 + 3), 0.14f);
    // The off-beat hats are the louder ones, 0.05 against 0.03, which gives the loop its bounce.
    for (int e = 0; e < 8; ++e) Hat(t, g.At(b0 + 0.5 * e), e % 2 ? 0.05f : 0.03f, -0.25f);
  }

  constexpr Note kMelody[] = {
      {0, .5f, 72},     {.5f, .5f, 77},   {1, .5f, 81},     {1.5f, .5f, 79},  {2, 1, 77},
      {3, .5f, 76},     {3.5f, .5f, 77},  {4, 1, 79},       {5, .5f, 74},     {5.5f, .5f, 76},
      {6, 1.5f, 79},    {7.5f, .5f, 83},                                                    //
      {8, 1, 83},       {9, .5f, 79},     {9.5f, .5f, 76},  {10, 1, 79},      {11, 1, 76},  //
      {12, 1.5f, 76},   {13.5f, .5f, 72}, {14, 1, 76},      {15, 1, 81},                    //
      {16, .5f, 81},    {16.5f, .5f, 79}, {17, .5f, 77},    {17.5f, .5f, 76}, {18, 1, 77},
      {19, 1, 72},  //
      {20, .5f, 74},    {20.5f, .5f, 76}, {21, .5f, 79},    {21.5f, .5f, 83}, {22, 1.5f, 86},
      {23.5f, .5f, 83},                                                                     //
      {24, 1, 84},      {25, .5f, 79},    {25.5f, .5f, 76}, {26, 1, 79},      {27, 1, 84},  //
      {28, 2, 84},      {30, 1, 79},                                                        //
  };
  // Each note is played by two layers that must keep the same timing and envelope. The square
  // wavers by 0.5% in pitch, about 9 cents, against a triangle that sets no vibrato, and this
  // slight drift thickens the lead.
  for (const Note& n : kMelody) {
    t.Add({.start = g.At(n.beat),
           .length = g.At(n.beats) * 0.9,
           .wave = Wave::Square,
           .freq = Midi(n.midi),
           .amp = 0.1f,
           .attack = 0.008f,
           .decay = 0.25f,
           .sustain = 0.55f,
           .release = 0.05f,
           .pan = 0.1f,
           .lowpass = 2400,
           .vibratoHz = 5.5f,
           .vibratoDepth = 0.005f});
    t.Add({.start = g.At(n.beat),
           .length = g.At(n.beats) * 0.9,
           .wave = Wave::Triangle,
           .freq = Midi(n.midi),
           .amp = 0.1f,
           .attack = 0.008f,
           .decay = 0.25f,
           .sustain = 0.55f,
           .release = 0.05f,
           .pan = 0.1f});
  }
  return synth::ToClip("music_GamePlay", t, kMusicPeak, true, 0);
}

}  // namespace

// ============================================================================================
// SoundBank
// ============================================================================================

SoundBank::SoundBank()
    : sound_BtnClick(MakeBtnClick()),
      sound_Eff_Coin(MakeCoin()),
      sound_Snake_DoneMove(MakeDoneMove()),
      sound_Snake_EatFood(MakeEatFood()),
      sound_PhaoHoa(MakePhaoHoa()),
      sound_Win(MakeWin()),
      music_Home(MakeMusicHome()),
      music_GamePlay(MakeMusicGamePlay()),
      all_{&sound_BtnClick, &sound_Eff_Coin, &sound_Snake_DoneMove, &sound_Snake_EatFood,
           &sound_PhaoHoa,  &sound_Win,      &music_Home,           &music_GamePlay} {}

// Clips are assigned by position, and nothing here checks that a clip's name fits its slot;
// ReadSoundCache does that before calling. The pointers in all_ refer to this bank's own members,
// not to the array passed in, which is why a bank cannot be copied.
SoundBank::SoundBank(std::array<eng::AudioClip, 8> clips)
    : sound_BtnClick(std::move(clips[0])),
      sound_Eff_Coin(std::move(clips[1])),
      sound_Snake_DoneMove(std::move(clips[2])),
      sound_Snake_EatFood(std::move(clips[3])),
      sound_PhaoHoa(std::move(clips[4])),
      sound_Win(std::move(clips[5])),
      music_Home(std::move(clips[6])),
      music_GamePlay(std::move(clips[7])),
      all_{&sound_BtnClick, &sound_Eff_Coin, &sound_Snake_DoneMove, &sound_Snake_EatFood,
           &sound_PhaoHoa,  &sound_Win,      &music_Home,           &music_GamePlay} {}

const eng::AudioClip* SoundBank::Find(std::string_view name) const {
  // Names are compared exactly, including case. The pointer returned is to a member of the bank,
  // so it is valid as long as the bank lives.
  for (const eng::AudioClip* clip : all_)
    if (clip->name == name) return clip;
  return nullptr;
}

}  // namespace content
