// Zandrix's own effect synthesizer: one oscillator (square, triangle, saw,
// sine or noise) with a pitch slide, vibrato and one arpeggio step, a
// three-stage envelope, a low-pass and a high-pass filter and a final soft
// low-pass, in the spirit
// of the classic 8-bit effect generators. Every effect is a handful of
// numbers; the samples are rendered once, when the game starts.
//
// Rendering uses only additions, multiplications and divisions of floats (no
// sin, pow or exp from the C library), so the same parameters give the same
// samples, bit for bit, on every system the game is built for.
#pragma once

#include <cstdint>
#include <vector>

namespace zandrix::audio {

enum class Wave : std::uint8_t { Square, Triangle, Saw, Sine, Noise };

struct EffectParams {
  Wave wave = Wave::Square;
  float startHz = 440.0f;    // pitch at the start
  float endHz = 440.0f;      // pitch at the end (a linear slide between them)
  float duty = 0.5f;         // square waves: the share of a period spent high
  float dutySlide = 0.0f;    // change of duty over the whole effect
  float vibratoHz = 0.0f;    // vibrato rate
  float vibratoDepth = 0.0f; // vibrato depth as a share of the pitch
  float arpeggioAt = 1.0f;   // share of the length after which the pitch jumps...
  float arpeggioRatio = 1.0f;  // ...by this ratio
  float attack = 0.005f;     // seconds from silence to full level
  float sustain = 0.05f;     // seconds at full level
  float decay = 0.1f;        // seconds from full level to silence
  float punch = 0.0f;        // extra level at the start of the sustain, fading out
  float lowPass = 1.0f;      // one-pole low-pass coefficient, 1 = open
  float lowPassSlide = 0.0f; // change of the coefficient over the whole effect
  float highPass = 0.0f;     // one-pole high-pass coefficient, 0 = open
  float soften = 4200.0f;    // corner of the final fourth-order low-pass in Hz, 0 = none:
                             // it keeps the square and saw waves' upper harmonics from
                             // sounding harsh, so that little above 6 kHz is left
  float volume = 0.5f;       // peak level, 0..1 of full scale
  std::uint32_t seed = 1;    // the noise generator's start
};

// One effect made of several notes played one after another (a jingle).
struct Note {
  EffectParams params;
  float gap = 0.0f;  // seconds of silence after the note
};

// The effect's samples at `sampleRate`, 16-bit signed, mono.
std::vector<std::int16_t> renderEffect(const EffectParams& params, int sampleRate);
std::vector<std::int16_t> renderNotes(const std::vector<Note>& notes, int sampleRate);

// Length of the effect in seconds (attack + sustain + decay).
float effectSeconds(const EffectParams& params);

// sin(2 pi x) for any x, by a polynomial on the reduced phase (|error| < 1e-4).
float sineTurns(float x);

}  // namespace zandrix::audio
