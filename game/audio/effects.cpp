#include "game/audio/effects.h"

namespace zandrix::audio {
namespace {

EffectParams tone(Wave wave, float startHz, float endHz, float sustain, float decay, float volume) {
  EffectParams p;
  p.wave = wave;
  p.startHz = startHz;
  p.endHz = endHz;
  p.attack = 0.003f;
  p.sustain = sustain;
  p.decay = decay;
  p.volume = volume;
  return p;
}

EffectParams noiseBurst(float startHz, float endHz, float sustain, float decay, float volume,
                        float lowPass, float lowPassSlide, std::uint32_t seed) {
  EffectParams p = tone(Wave::Noise, startHz, endHz, sustain, decay, volume);
  p.lowPass = lowPass;
  p.lowPassSlide = lowPassSlide;
  p.seed = seed;
  return p;
}

EffectParams withArpeggio(EffectParams p, float at, float ratio) {
  p.arpeggioAt = at;
  p.arpeggioRatio = ratio;
  return p;
}

EffectParams withPunch(EffectParams p, float punch) {
  p.punch = punch;
  return p;
}

EffectParams withVibrato(EffectParams p, float hz, float depth) {
  p.vibratoHz = hz;
  p.vibratoDepth = depth;
  return p;
}

EffectParams withDuty(EffectParams p, float duty, float slide) {
  p.duty = duty;
  p.dutySlide = slide;
  return p;
}

// A note of a tune: a soft square lead at `hz` for `seconds`.
Note note(float hz, float seconds, float volume, float gap = 0.01f) {
  EffectParams p = withDuty(tone(Wave::Square, hz, hz, seconds * 0.6f, seconds * 0.4f, volume), 0.25f, 0.0f);
  p.lowPass = 0.45f;
  return {p, gap};
}

// A note of a tune in another voice: `wave` at `hz`, softly filtered.
Note voiced(Wave wave, float hz, float seconds, float volume, float gap = 0.01f) {
  EffectParams p = tone(wave, hz, hz, seconds * 0.55f, seconds * 0.45f, volume);
  p.lowPass = wave == Wave::Saw ? 0.30f : 0.60f;
  return {p, gap};
}

// Pitches of the tunes (equal temperament, A4 = 440 Hz).
constexpr float C5 = 523.25f, D5 = 587.33f, E5 = 659.26f, G5 = 783.99f,
                A5 = 880.00f, B5 = 987.77f, C6 = 1046.50f, G4 = 392.00f, A4 = 440.00f,
                E4 = 329.63f, B4 = 493.88f, D6 = 1174.66f, E6 = 1318.51f, F5 = 698.46f;

std::vector<Note> single(const EffectParams& p) { return {Note{p, 0.0f}}; }

std::vector<std::vector<Note>> makeTable() {
  std::vector<std::vector<Note>> t(soundCount);
  auto set = [&t](Sound s, std::vector<Note> notes) { t[static_cast<std::size_t>(s)] = std::move(notes); };
  // A shot: a bright square falling fast in pitch.
  set(Sound::Shot, single(withDuty(tone(Wave::Square, 1200, 300, 0.02f, 0.08f, 0.28f), 0.3f, 0.3f)));
  // Setting a bomb: two low clicks rising.
  set(Sound::BombSet, single(withArpeggio(tone(Wave::Triangle, 180, 220, 0.03f, 0.06f, 0.40f), 0.5f, 1.5f)));
  // An explosion: low-passed noise, the filter closing as it dies away.
  set(Sound::Explosion, single(withPunch(noiseBurst(900, 120, 0.08f, 0.45f, 0.42f, 0.6f, -0.55f, 7), 0.4f)));
  // Pickups: rising two-step chimes, each kind its own interval.
  set(Sound::PickupHealth, single(withArpeggio(tone(Wave::Sine, E5, E5, 0.05f, 0.12f, 0.36f), 0.4f, 1.5f)));
  set(Sound::PickupBomb, single(withArpeggio(tone(Wave::Triangle, G4, G4, 0.05f, 0.10f, 0.38f), 0.4f, 1.3348f)));
  set(Sound::PickupPatron, single(withArpeggio(tone(Wave::Square, A5, A5, 0.04f, 0.10f, 0.22f), 0.35f, 1.25f)));
  // A crate pushed one cell: wood scraping on stone, grainy noise with its
  // lowest rumble taken out and its grain rate wavering, played once a cell.
  {
    EffectParams scrape = withVibrato(noiseBurst(1700, 1100, 0.07f, 0.08f, 0.30f, 0.35f, -0.15f, 11), 45.0f, 0.35f);
    scrape.highPass = 0.06f;
    set(Sound::CratePushed, single(scrape));
  }
  // A crate on its goal: a clear bell well above the scrape (8 dB and more).
  set(Sound::CrateOnGoal, single(withArpeggio(tone(Wave::Sine, G5, G5, 0.05f, 0.26f, 0.50f), 0.25f, 1.3348f)));
  // A door: a low square sliding up.
  set(Sound::DoorOpened, single(withDuty(tone(Wave::Square, 110, 220, 0.10f, 0.10f, 0.24f), 0.5f, -0.3f)));
  // A teleport: a sine warbling up quickly.
  set(Sound::Teleport, single(withVibrato(tone(Wave::Sine, 300, 1500, 0.18f, 0.08f, 0.36f), 28.0f, 0.15f)));
  // The exit reached: a quick upward triad.
  set(Sound::ExitReached, {note(C5, 0.06f, 0.30f, 0.0f), note(E5, 0.06f, 0.30f, 0.0f), note(G5, 0.10f, 0.30f, 0.0f)});
  // Hurt: a harsh saw dropping; death: a longer, lower fall.
  set(Sound::PlayerHurt, single(tone(Wave::Saw, 500, 250, 0.04f, 0.08f, 0.30f)));
  set(Sound::PlayerDied, single(withVibrato(tone(Wave::Saw, 400, 60, 0.30f, 0.40f, 0.38f), 9.0f, 0.08f)));
  // A block dissolving: a hiss with the filter opening.
  set(Sound::BlockDissolved, single(noiseBurst(2500, 2500, 0.05f, 0.15f, 0.22f, 0.15f, 0.5f, 23)));
  // An infotron: a bright blip.
  set(Sound::Infotron, single(withArpeggio(tone(Wave::Square, B5, B5, 0.025f, 0.06f, 0.20f), 0.45f, 1.3348f)));
  // The exit opens: a rising sweep that tells the way is free.
  set(Sound::ExitOpened, single(withDuty(tone(Wave::Square, 220, 880, 0.20f, 0.15f, 0.26f), 0.2f, 0.3f)));
  // A ball or stone landing: a dull thud.
  set(Sound::Landing, single(noiseBurst(160, 80, 0.02f, 0.09f, 0.40f, 0.18f, -0.1f, 31)));
  // An enemy destroyed: noise with a falling squeal.
  set(Sound::EnemyDestroyed, single(withPunch(noiseBurst(1500, 300, 0.05f, 0.20f, 0.38f, 0.5f, -0.3f, 43), 0.3f)));
  // A port passed: a soft whoosh.
  set(Sound::PortPassed, single(noiseBurst(800, 1600, 0.06f, 0.10f, 0.20f, 0.10f, 0.2f, 53)));
  // The level passed: the loudest and longest, a little fanfare.
  set(Sound::LevelPassed, {note(C5, 0.10f, 0.55f), note(E5, 0.10f, 0.55f), note(G5, 0.10f, 0.55f),
                           note(C6, 0.30f, 0.62f, 0.04f), note(G5, 0.10f, 0.50f), note(C6, 0.45f, 0.62f)});
  // Menu moves and choices: very short ticks.
  set(Sound::MenuMove, single(tone(Wave::Square, 660, 660, 0.01f, 0.02f, 0.14f)));
  set(Sound::MenuChoose, single(withArpeggio(tone(Wave::Square, 660, 660, 0.02f, 0.04f, 0.18f), 0.5f, 1.5f)));
  // The launcher's tune: a short calm phrase.
  set(Sound::LauncherTune, {note(E4, 0.18f, 0.30f), note(G4, 0.18f, 0.30f), note(A4, 0.18f, 0.30f),
                            note(C5, 0.36f, 0.32f), note(A4, 0.18f, 0.30f), note(C5, 0.18f, 0.30f),
                            note(D5, 0.18f, 0.30f), note(E5, 0.50f, 0.32f)});
  // Steps: a soft thud on the ground, a hollow knock on a rung.
  set(Sound::Footstep, single(noiseBurst(500, 350, 0.012f, 0.045f, 0.34f, 0.16f, -0.05f, 61)));
  set(Sound::LadderStep, single(tone(Wave::Triangle, 330, 250, 0.012f, 0.05f, 0.36f)));
  // Undo slides down, redo up again.
  set(Sound::Undo, single(tone(Wave::Sine, A5, D5, 0.04f, 0.06f, 0.30f)));
  set(Sound::Redo, single(tone(Wave::Sine, D5, A5, 0.04f, 0.06f, 0.30f)));
  // The help box: two soft rising notes.
  set(Sound::HelpShown, {voiced(Wave::Sine, E5, 0.07f, 0.28f, 0.0f), voiced(Wave::Sine, A5, 0.12f, 0.28f, 0.0f)});
  // Sokoban's tune: warm triangles stepping up like crates set in place.
  set(Sound::SokobanPassed, {voiced(Wave::Triangle, G4, 0.12f, 0.58f), voiced(Wave::Triangle, B4, 0.12f, 0.58f),
                             voiced(Wave::Triangle, D5, 0.12f, 0.58f), voiced(Wave::Triangle, G5, 0.24f, 0.60f, 0.04f),
                             voiced(Wave::Triangle, D5, 0.12f, 0.55f), voiced(Wave::Triangle, G5, 0.42f, 0.60f)});
  // Supaplex's tune: a filtered saw, quick and electric.
  set(Sound::SupaplexPassed, {voiced(Wave::Saw, A4, 0.08f, 0.50f), voiced(Wave::Saw, E5, 0.08f, 0.50f),
                              voiced(Wave::Saw, A5, 0.08f, 0.50f), voiced(Wave::Saw, E5, 0.08f, 0.50f),
                              voiced(Wave::Saw, A5, 0.16f, 0.52f, 0.03f), voiced(Wave::Saw, C6, 0.40f, 0.52f)});
  // A whole collection done: the longest tune, climbing to a held high note.
  set(Sound::CollectionDone,
      {note(C5, 0.12f, 0.50f), note(E5, 0.12f, 0.50f), note(G5, 0.12f, 0.50f), note(C6, 0.24f, 0.55f, 0.04f),
       note(A5, 0.12f, 0.50f), note(F5, 0.12f, 0.50f), note(G5, 0.12f, 0.50f), note(B5, 0.24f, 0.55f, 0.04f),
       note(C6, 0.12f, 0.55f), note(D6, 0.12f, 0.55f), note(E6, 0.60f, 0.58f)});
  return t;
}

constexpr std::array<std::string_view, soundCount> names = {
    "shot", "bomb-set", "explosion", "pickup-health", "pickup-patron", "pickup-bomb",
    "crate-pushed", "crate-on-goal", "door-opened",
    "teleport", "exit-reached", "player-hurt", "player-died", "block-dissolved", "infotron",
    "exit-opened", "landing", "enemy-destroyed", "port-passed", "level-passed", "menu-move",
    "menu-choose", "launcher-tune", "footstep", "ladder-step", "undo", "redo", "help-shown",
    "sokoban-passed", "supaplex-passed", "collection-done"};

}  // namespace

std::string_view soundName(Sound sound) { return names[static_cast<std::size_t>(sound)]; }

const std::vector<Note>& soundNotes(Sound sound) {
  static const auto table = makeTable();
  return table[static_cast<std::size_t>(sound)];
}

SoundBank renderSounds(int sampleRate) {
  SoundBank bank;
  for (std::size_t i = 0; i < soundCount; ++i)
    bank[i] = renderNotes(soundNotes(static_cast<Sound>(i)), sampleRate);
  return bank;
}

}  // namespace zandrix::audio
