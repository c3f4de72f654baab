#include "game/audio/synth.h"

#include <algorithm>

namespace zandrix::audio {
namespace {

// The cast cuts toward zero, so negative values step down one more: -0.25 gives 0 - 1 = -1 and a
// result of 0.75.
float fractionalPart(float x) { return x - static_cast<float>(static_cast<long long>(x) - (x < 0 ? 1 : 0)); }

// A 32-bit xorshift: the same noise on every system.
struct Noise {
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xFFFF) / 32767.5f - 1.0f;
  }
};

// With a punch of 0.4 the level jumps to 1.4 as the sustain begins and sinks back to 1 by its end.
// A stage of zero length fails its test and is skipped, so nothing divides by zero.
float envelopeAt(const EffectParams& p, float t) {
  if (t < p.attack) return p.attack > 0 ? t / p.attack : 1.0f;
  t -= p.attack;
  if (t < p.sustain) return 1.0f + p.punch * (1.0f - t / p.sustain);
  t -= p.sustain;
  if (t < p.decay) return 1.0f - t / p.decay;
  return 0.0f;
}

float oscillator(Wave wave, float phase, float duty, float held) {
  switch (wave) {
    case Wave::Square: return phase < duty ? 1.0f : -1.0f;
    case Wave::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    case Wave::Saw: return 2.0f * phase - 1.0f;
    case Wave::Sine: return sineTurns(phase);
    case Wave::Noise: return held;
  }
  return 0.0f;
}

std::int16_t toSample(float v) {
  v = std::clamp(v, -1.0f, 1.0f);
  // The cast drops the fraction, so half a step away from zero is added first to round to nearest.
  return static_cast<std::int16_t>(v * 32767.0f + (v < 0 ? -0.5f : 0.5f));
}

// One second-order section of a low-pass (the audio cookbook's form); its
// coefficients come from our own sine, so every system gets the same ones.
struct LowPassSection {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

  LowPassSection() = default;
  LowPassSection(float hz, float q, float rate) {
    const float turns = hz / rate;
    const float cosine = sineTurns(turns + 0.25f);
    const float alpha = sineTurns(turns) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0 = (1.0f - cosine) / 2.0f / a0;
    b1 = (1.0f - cosine) / a0;
    b2 = b0;
    a1 = -2.0f * cosine / a0;
    a2 = (1.0f - alpha) / a0;
  }

  float step(float x) {
    const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// The final soft low-pass: two sections with the quality factors of a
// fourth-order Butterworth filter, flat below its corner. A corner at or
// above half the rate leaves the sound as it is.
struct SoftLowPass {
  bool on = false;
  LowPassSection first, second;

  SoftLowPass(float hz, float rate)
      : on(hz > 0 && hz < rate / 2), first(hz, 0.5412f, rate), second(hz, 1.3066f, rate) {}

  float step(float x) { return on ? second.step(first.step(x)) : x; }
};

}  // namespace

float sineTurns(float x) {
  // Reduce to [-0.5, 0.5) turns, then the odd polynomial of sin on [-pi, pi]
  // folded to [-pi/2, pi/2], where seven terms are plenty.
  float t = fractionalPart(x + 0.5f) - 0.5f;
  // The sine mirrors around a quarter turn: 0.4 turns has the same sine as 0.1.
  if (t > 0.25f) t = 0.5f - t;
  if (t < -0.25f) t = -0.5f - t;
  const float r = t * 6.28318531f;
  const float r2 = r * r;
  return r * (1.0f - r2 / 6.0f * (1.0f - r2 / 20.0f * (1.0f - r2 / 42.0f * (1.0f - r2 / 72.0f))));
}

float effectSeconds(const EffectParams& p) { return p.attack + p.sustain + p.decay; }

std::vector<std::int16_t> renderEffect(const EffectParams& p, int sampleRate) {
  const auto length = static_cast<int>(effectSeconds(p) * static_cast<float>(sampleRate));
  std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(length, 0)));
  Noise noise{p.seed ? p.seed : 1};
  float phase = 0.0f, held = noise.next();
  float low = 0.0f, lastLow = 0.0f, high = 0.0f;
  const float rate = static_cast<float>(sampleRate);
  SoftLowPass soft(p.soften, rate);
  for (int i = 0; i < length; ++i) {
    const float share = static_cast<float>(i) / static_cast<float>(length);
    const float t = static_cast<float>(i) / rate;
    float hz = p.startHz + (p.endHz - p.startHz) * share;
    if (share >= p.arpeggioAt) hz *= p.arpeggioRatio;
    if (p.vibratoDepth > 0) hz *= 1.0f + p.vibratoDepth * sineTurns(p.vibratoHz * t);
    phase += std::max(hz, 1.0f) / rate;
    if (phase >= 1.0f) {
      phase = fractionalPart(phase);
      held = noise.next();
    }
    const float duty = std::clamp(p.duty + p.dutySlide * share, 0.05f, 0.95f);
    const float raw = oscillator(p.wave, phase, duty, held);
    const float alpha = std::clamp(p.lowPass + p.lowPassSlide * share, 0.001f, 1.0f);
    low += alpha * (raw - low);
    high = p.highPass > 0 ? (1.0f - p.highPass) * (high + low - lastLow) : low;
    lastLow = low;
    out[static_cast<std::size_t>(i)] = toSample(soft.step(high) * envelopeAt(p, t) * p.volume);
  }
  return out;
}

std::vector<std::int16_t> renderNotes(const std::vector<Note>& notes, int sampleRate) {
  std::vector<std::int16_t> out;
  for (const Note& note : notes) {
    const auto samples = renderEffect(note.params, sampleRate);
    out.insert(out.end(), samples.begin(), samples.end());
    out.resize(out.size() + static_cast<std::size_t>(note.gap * static_cast<float>(sampleRate)), 0);
  }
  return out;
}

}  // namespace zandrix::audio
