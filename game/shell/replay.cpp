// The recorder and the player of replays, and the boxes they speak through.
#include "game/shell/replay.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "game/grid/grid.h"
#include "game/levels/levels.h"
#include "game/shell/shell.h"
#include "platform/files/files.h"
#include "platform/platform.h"

namespace zandrix {

namespace {

constexpr const char* ReplayCaption = "Replay...";
// A level file beyond this is no level of ours; its checksum is not taken.
constexpr size_t MaxLevelFileBytes = size_t{64} * 1024 * 1024;
constexpr int MaxReplayFileNumber = 9999;

// The six keys the rules read, one bit each, from the key table or the undo
// record's copy of it.
template <typename Keys>
uint8_t keyBitsOf(const Keys& keys) {
  // Key k sets bit k for whatever nonzero value it holds: keys 0 and 2 held give binary 101, which
  // is 5. Playback turns each bit back into a plain 0 or 1.
  uint8_t bits = 0;
  for (size_t k = 0; k < static_cast<size_t>(AidedKeyCount); ++k) {
    if (keys[k] != 0) bits = static_cast<uint8_t>(bits | (1u << k));
  }
  return bits;
}

uint16_t cheatBits(const Cheats& cheats) {
  uint16_t bits = 0;
  for (int c = 0; c < Cheats::Count; ++c) {
    if (cheats.at(c) != 0) bits = static_cast<uint16_t>(bits | (1u << c));
  }
  return bits;
}

// Writes every switch, so one whose bit is clear is turned off rather than left as it was.
void applyCheatBits(Cheats& cheats, uint16_t bits) {
  for (int c = 0; c < Cheats::Count; ++c) cheats.at(c) = (bits >> c) & 1u;
}

// Gives nothing when the level file cannot be read or is over the size limit. A recording then
// stores 0, while checkReplayLevel refuses to play.
std::optional<uint64_t> levelChecksum(int32_t level) {
  std::string whyNot;
  const std::optional<std::string> bytes =
      platform::readWholeFile(levelFileName(level), MaxLevelFileBytes, whyNot);
  if (!bytes) return std::nullopt;
  return levelChecksumOf(*bytes);
}

// Compares field by field with a fresh Block. A field added to the bomb template has to be added
// here, in carriedBombOf and in applyCarriedBomb, or replays would start from a different bomb.
bool isDefaultBlock(const Block& block) {
  const Block none;
  return block.image.empty() && block.x == none.x && block.y == none.y && block.flags == none.flags &&
         block.targetX == none.targetX && block.targetY == none.targetY && block.left == none.left &&
         block.top == none.top && block.right == none.right && block.bottom == none.bottom &&
         block.falling == none.falling;
}

std::optional<CarriedBomb> carriedBombOf(const World& world) {
  const Block& block = world.bombTemplate;
  if (isDefaultBlock(block)) return std::nullopt;
  CarriedBomb bomb;
  bomb.x = block.x;
  bomb.y = block.y;
  bomb.flags = block.flags;
  bomb.targetX = block.targetX;
  bomb.targetY = block.targetY;
  bomb.left = block.left;
  bomb.top = block.top;
  bomb.right = block.right;
  bomb.bottom = block.bottom;
  bomb.falling = block.falling;
  if (const Sprite32* pixels = block.image.columns()) bomb.pixels = *pixels;
  return bomb;
}

void applyCarriedBomb(World& world, const std::optional<CarriedBomb>& bomb) {
  // The template is reset first, so a replay that carries no bomb does not inherit the one left by
  // earlier play.
  world.bombTemplate = Block{};
  if (!bomb) return;
  Block& block = world.bombTemplate;
  block.x = bomb->x;
  block.y = bomb->y;
  block.flags = bomb->flags;
  block.targetX = bomb->targetX;
  block.targetY = bomb->targetY;
  block.left = bomb->left;
  block.top = bomb->top;
  block.right = bomb->right;
  block.bottom = bomb->bottom;
  block.falling = bomb->falling;
  block.image.assign(bomb->pixels);
}

// A new attempt: the level as it was loaded or restarted, before its first tick.
Replay attemptOf(const Shell& shell) {
  const World& world = shell.world;
  Replay replay;
  replay.collection = shell.recorder.collection;
  replay.level = world.levelNumber;
  // The record counts from 0, and -1 marks a level outside grid mode; file names show it one
  // higher.
  replay.record = world.gridMode ? world.subLevel : -1;
  replay.levelChecksum = levelChecksum(world.levelNumber).value_or(0);
  replay.aids = shell.aids.on;
  // These values and the bomb are taken before the first tick, so that setUpReplayStart can put
  // them back over the freshly loaded level.
  replay.carried = carriedValuesOf(world);
  replay.bomb = carriedBombOf(world);
  return replay;
}

void say(Shell& shell, const std::string& text, Then then = {}) {
  askPaused(shell, text, ReplayCaption, platform::BoxButtons::Ok,
            [then = std::move(then)](platform::BoxAnswer) {
              if (then) then();
            });
}

// Level 12 with record 0 and number 3 gives "replay-12-1-3.zrp"; without a record it is
// "replay-12-3.zrp".
std::string replayFileName(const Replay& replay, int number) {
  std::string name = "replay-" + std::to_string(replay.level);
  if (replay.record >= 0) name += "-" + std::to_string(replay.record + 1);
  return name + "-" + std::to_string(number) + ".zrp";
}

// The first name not yet taken in the player's folder.
std::optional<std::string> freeReplayName(const Replay& replay) {
  // The search starts at 1 each time, so the number of a deleted replay is used again. When all
  // the numbers are taken the result is empty and keepReplay says the folder is full.
  for (int number = 1; number <= MaxReplayFileNumber; ++number) {
    std::string name = replayFileName(replay, number);
    if (!platform::fileExists(name)) return name;
  }
  return std::nullopt;
}

std::string whereItIs(const std::string& name) {
  return platform::absolutePath(name);
}

// Loads the level the replay was made on and sets the world as the attempt
// began.
void setUpReplayStart(World& world, const Replay& replay) {
  world.clearKeys();
  world.levelNumber = replay.level;
  loadLevel(world, replay.level);
  if (replay.record >= 0 && world.gridMode) {
    world.subLevel = replay.record;
    gridRestart(world);
  }
  // The carried values and the bomb go on after the load and the grid restart, so that nothing
  // those steps set can replace what the attempt began with.
  applyCarriedValues(world, replay.carried);
  applyCarriedBomb(world, replay.bomb);
  world.paused = 0;
  world.menuShown = 0;
}

// Overwrites all the recorded inputs before each tick, so that keys, switches or a tile left from
// the tick before cannot change the outcome.
void applyTickInputs(World& world, const ReplayTick& tick) {
  for (int k = 0; k < AidedKeyCount; ++k) world.keys[static_cast<size_t>(k)] = (tick.keys >> k) & 1;
  applyCheatBits(world.cheats, tick.cheats);
  world.frameSkip = tick.frameSkip;
  world.editorTile = tick.editorTile;
}

// Plays the tick at playback.next with its recorded time instead of the clock, since the rules
// take the time as an input. The caller has checked that a tick is left.
void playOneTick(Shell& shell, ReplayPlayback& playback) {
  World& world = shell.world;
  const ReplayTick& input = playback.replay.ticks[playback.next];
  applyTickInputs(world, input);
  const std::vector<ReplayClick>& clicks = playback.replay.clicks;
  // A click's tick is the number of ticks recorded before it: one marked 5 is applied after five
  // ticks, just before the tick at index 5. Several clicks may share a tick, and the list is read
  // in order without going back.
  while (playback.nextClick < clicks.size() && clicks[playback.nextClick].tick == playback.next) {
    editorClick(world, clicks[playback.nextClick].x, clicks[playback.nextClick].y);
    ++playback.nextClick;
  }
  // The replay keeps no saved game; the passed menu is only shown, and the
  // box at the end says how it went.
  const TickReport report = tick(world, input.now);
  if (report.passedWorld && drawMenu(shell.layer.backBuffer(), *report.passedWorld, shell.menuFocus)) {
    shell.layer.invalidate();
  }
  ++playback.next;
  if (report.frameDue) showPlayFrame(shell);
  soundAfterTick(shell);
}

std::string outcomeOf(const World& world) {
  // Passing is tested before death, so a world with both set is reported as passed.
  if (world.levelPassed) return "the level is passed.";
  if (world.playerDead) return "the player died.";
  return "the level is not passed yet.";
}

// The box that ends a replay, then the level again from its start.
void finishReplay(Shell& shell, bool stopped) {
  World& world = shell.world;
  const std::string text = (stopped ? std::string("The replay was stopped: ")
                                    : std::string("The replay has ended: ")) +
                           outcomeOf(world) + "\nThe level starts again from its beginning.";
  // Set before the box opens, because replayTimer does nothing while it is set; otherwise further
  // timer messages could play on or open a second box.
  shell.playback->finishing = true;
  say(shell, text, [&shell, &world] {
    // The playback moves into shared ownership so that the callback after the load can still read
    // it once shell.playback is emptied.
    auto playback = std::make_shared<ReplayPlayback>(std::move(*shell.playback));
    shell.playback.reset();
    world.clearKeys();
    world.levelNumber = playback->replay.level;
    loadLevelOrSayGameOver(shell, playback->replay.level, [&shell, &world, playback] {
      if (playback->replay.record >= 0 && world.gridMode) {
        world.subLevel = playback->replay.record;
        gridRestart(world);
      }
      // Only a replay started by showMeHow gives the player's own carried values back. The frame
      // skip, editor tile and switches below return after either kind, and after the load, so that
      // the load cannot undo them.
      if (playback->showHow) applyCarriedValues(world, playback->before);
      world.frameSkip = playback->ownFrameSkip;
      world.editorTile = playback->ownEditorTile;
      applyCheatBits(world.cheats, playback->ownCheats);
      world.paused = 0;
      world.menuShown = 0;
      showMenuLeft(shell);
    });
  });
}

}  // namespace

std::string levelFileName(int32_t level) { return "levels\\" + std::to_string(level) + ".bin"; }

// Level 12 with record 0 is "12-1.zrp" in the levels folder, and "12.zrp" when the record is
// negative.
std::string shippedReplayName(int32_t level, int32_t record) {
  std::string name = "levels\\" + std::to_string(level);
  if (record >= 0) name += "-" + std::to_string(record + 1);
  return name + ".zrp";
}

std::optional<std::string> readReplayFile(const std::string& path, Replay& replay) {
  return readReplayFile(path, path, replay);
}

// Returns the reason for a failure, or nothing on success. The replay passed in is replaced only
// after decoding succeeds, so a failed read leaves it alone; shownName serves the messages alone.
std::optional<std::string> readReplayFile(const std::string& path, const std::string& shownName,
                                          Replay& replay) {
  std::string whyNot;
  const std::optional<std::string> bytes = platform::readWholeFile(path, MaxReplayBytes, whyNot);
  if (!bytes) return "The replay " + shownName + " " + whyNot + ".";
  ReplayReading reading = decodeReplay(*bytes);
  if (!reading.replay) return "The replay " + shownName + " " + reading.whyNot + ".";
  replay = std::move(*reading.replay);
  return std::nullopt;
}

std::optional<std::string> checkReplayLevel(const Replay& replay, const std::string& path) {
  const std::string level = levelFileName(replay.level);
  const std::optional<uint64_t> checksum = levelChecksum(replay.level);
  if (!checksum) return "The replay " + path + " was recorded on " + level + ", which cannot be read here.";
  // The ticks hold inputs and no board, so they would play out differently on an altered level; a
  // mismatch is refused before playing.
  if (*checksum != replay.levelChecksum) {
    return "The replay " + path + " was recorded on another " + level +
           ": that level file has changed since.";
  }
  return std::nullopt;
}

// The level is checked only once the file has been read. If that check fails the replay is already
// filled in, so callers go by the returned reason.
std::optional<std::string> readReplayToPlay(const std::string& path, Replay& replay) {
  std::optional<std::string> why = readReplayFile(path, replay);
  if (!why) why = checkReplayLevel(replay, path);
  return why;
}

// The counterpart of applyCarriedValues: the two have to cover the same fields, or a replay would
// begin with a value left over from other play.
CarriedValues carriedValuesOf(const World& world) {
  CarriedValues c;
  c.rng = world.rng.state;
  c.tickCount = world.tickCount;
  c.renderCountdown = world.renderCountdown;
  c.monsterFireTick = world.monsterFireTick;
  c.monsterFireInterval = world.monsterFireInterval;
  c.wanderCount = world.wanderCount;
  c.gridDivider = world.gridDivider;
  c.gridPhase = world.gridPhase;
  c.gridToggle = world.gridToggle;
  c.playerActed = world.playerActed ? 1 : 0;
  c.hitColumn = world.hitColumn;
  c.hitRow = world.hitRow;
  c.bombColumn = world.bombColumn;
  c.bombRow = world.bombRow;
  c.deathTime = world.deathTime;
  c.now = world.now;
  return c;
}

void applyCarriedValues(World& world, const CarriedValues& c) {
  world.rng.state = c.rng;
  world.tickCount = c.tickCount;
  world.renderCountdown = c.renderCountdown;
  world.monsterFireTick = c.monsterFireTick;
  world.monsterFireInterval = c.monsterFireInterval;
  world.wanderCount = c.wanderCount;
  world.gridDivider = c.gridDivider;
  world.gridPhase = c.gridPhase;
  world.gridToggle = static_cast<uint8_t>(c.gridToggle);
  world.playerActed = c.playerActed != 0;
  world.hitColumn = c.hitColumn;
  world.hitRow = c.hitRow;
  world.bombColumn = c.bombColumn;
  world.bombRow = c.bombRow;
  world.deathTime = c.deathTime;
  world.now = c.now;
}

void recordTickStart(Shell& shell) {
  ReplayRecorder& recorder = shell.recorder;
  // A level loaded or restarted begins an attempt; an attempt whose board
  // the editor wiped is no longer the level's and records nothing more.
  if (shell.world.started) return;
  // An attempt without ticks is dropped here and does not replace the last one, so loading or
  // restarting repeatedly still leaves the last played attempt to keep.
  if (recorder.current && !recorder.current->ticks.empty()) recorder.last = std::move(recorder.current);
  recorder.current = attemptOf(shell);
  recorder.undoFrom = 0;
}

// Reads the inputs as they stand in the world, so a tick to be recorded has to be taken before the
// rules change them.
ReplayTick replayTickOf(const World& world, uint32_t now) {
  ReplayTick tick;
  tick.keys = keyBitsOf(world.keys);
  tick.now = now;
  tick.cheats = cheatBits(world.cheats);
  tick.frameSkip = world.frameSkip;
  tick.editorTile = world.editorTile;
  return tick;
}

void recordTick(Shell& shell, const ReplayTick& tick, bool undoRecordBegins) {
  std::optional<Replay>& current = shell.recorder.current;
  if (!current) return;
  // From here on the undo record holds the same ticks: an undo cuts the
  // attempt back to this point and takes the record's ticks after it.
  if (undoRecordBegins) shell.recorder.undoFrom = current->ticks.size();
  // At the limit the attempt is kept but grows no further.
  if (current->ticks.size() >= MaxReplayTicks) return;
  current->ticks.push_back(tick);
}

void recordEditorClick(Shell& shell, uint32_t x, uint32_t y) {
  std::optional<Replay>& current = shell.recorder.current;
  if (!current || current->clicks.size() >= MaxReplayClicks) return;
  // Stamped with the count of ticks so far, which places the click before the next tick to be
  // recorded; playback relies on this.
  current->clicks.push_back({static_cast<uint32_t>(current->ticks.size()), x, y});
}

void recordUndone(Shell& shell) {
  std::optional<Replay>& current = shell.recorder.current;
  if (!current) return;
  const World& world = shell.world;
  // With 300 ticks, undoFrom 250 and 30 ticks in the undo record, the attempt is cut to 250 and
  // ends with 280. The minimum keeps resize from padding a shorter attempt with empty ticks.
  current->ticks.resize(std::min(shell.recorder.undoFrom, current->ticks.size()));
  for (const TickInput& input : shell.history.ticks) {
    // The undo record gives the time and the keys; switches, frame skip and editor tile are taken
    // from the world as it is now.
    ReplayTick tick = replayTickOf(world, input.now);
    tick.keys = keyBitsOf(input.keys);
    current->ticks.push_back(tick);
  }
}

// Prefers the current attempt once it has a tick, then the one before it, so a replay can still be
// kept just after a restart. The pointer leads into the recorder and holds until the recorder
// changes.
const Replay* replayToKeep(const ReplayRecorder& recorder) {
  if (recorder.current && !recorder.current->ticks.empty()) return &*recorder.current;
  if (recorder.last) return &*recorder.last;
  return nullptr;
}

void keepReplay(Shell& shell, Then then) {
  const Replay* replay = replayToKeep(shell.recorder);
  if (!replay) {
    say(shell, "No attempt has been played yet: there is no replay to keep.", std::move(then));
    return;
  }
  const std::optional<std::string> name = freeReplayName(*replay);
  if (!name) {
    say(shell, "Could not keep the replay: the folder holds too many replays of this level.",
        std::move(then));
    return;
  }
  // Zero means the file was written; any other value is an error code that failureReason puts into
  // words.
  const int error = platform::replaceWholeFile(*name, encodeReplay(*replay));
  if (error != 0) {
    say(shell, "Could not keep the replay: " + platform::failureReason(error) + ".",
        std::move(then));
    return;
  }
  const std::string where = whereItIs(*name);
  if (shell.layer.offerDownload(*name)) {
    say(shell, "The replay is kept in\n" + where + "\nand offered as a download.",
        std::move(then));
  } else {
    say(shell, "The replay is kept in\n" + where, std::move(then));
  }
}

void startReplay(Shell& shell, Replay replay, const std::string& name, bool showHow) {
  World& world = shell.world;
  ReplayPlayback playback;
  playback.showHow = showHow;
  // The player's own values are saved before setUpReplayStart overwrites them; finishReplay reads
  // them back from the playback.
  playback.before = carriedValuesOf(world);
  playback.ownFrameSkip = world.frameSkip;
  playback.ownEditorTile = world.editorTile;
  playback.ownCheats = cheatBits(world.cheats);
  playback.name = name;
  playback.replay = std::move(replay);
  // What the aids and undo held belongs to the attempt left behind.
  const bool aidsOn = shell.aids.on;
  // Everything the aids held is cleared except whether they are on, which is the player's choice
  // of play.
  shell.aids = PlayAids{};
  shell.aids.on = aidsOn;
  shell.history = PushHistory{};
  setUpReplayStart(world, playback.replay);
  shell.playback = std::move(playback);
  showPlayFrame(shell);
}

// Plays a whole replay on the given world with no shell, drawing or sound. The callbacks may be
// empty: atStart sees the world before the first tick, afterTick sees it after each one.
bool playReplayThrough(World& world, const Replay& replay, const std::function<void(const World&)>& atStart,
                       const std::function<void(const World&)>& afterTick) {
  setUpReplayStart(world, replay);
  if (atStart) atStart(world);
  size_t nextClick = 0;
  for (size_t k = 0; k < replay.ticks.size(); ++k) {
    // The pass has to come on the last tick. A level passed on the 100th of 100 ticks gives true;
    // with a 101st tick still to play it gives false.
    if (world.levelPassed) return false;
    applyTickInputs(world, replay.ticks[k]);
    while (nextClick < replay.clicks.size() && replay.clicks[nextClick].tick == k) {
      editorClick(world, replay.clicks[nextClick].x, replay.clicks[nextClick].y);
      ++nextClick;
    }
    tick(world, replay.ticks[k].now);
    if (afterTick) afterTick(world);
  }
  return world.levelPassed;
}

void showMeHow(Shell& shell, Then then) {
  const World& world = shell.world;
  const std::string name = shippedReplayName(world.levelNumber, world.gridMode ? world.subLevel : -1);
  // Puzzles from an opened file are numbered from 1 like the collection's levels, so without the
  // first test puzzle 1 could be shown the replay of level 1.
  if (shell.built.plays(world) || !platform::fileExists(name)) {
    say(shell, "Show me how\n\nThis level has no winning replay to show.", std::move(then));
    return;
  }
  auto replay = std::make_shared<Replay>();
  if (std::optional<std::string> why = readReplayToPlay(name, *replay)) {
    say(shell, *why, std::move(then));
    return;
  }
  say(shell,
      "Show me how\n\nThe winning replay of this level plays from its start: Tab plays it fast, "
      "Esc stops it.\nThen the level starts again from its beginning.",
      [&shell, replay, name, then = std::move(then)] {
        // The continuation runs as soon as the replay has been set up, not when it ends.
        startReplay(shell, std::move(*replay), name, true);
        if (then) then();
      });
}

void replayTimer(Shell& shell) {
  World& world = shell.world;
  ReplayPlayback& playback = *shell.playback;
  // The end's box is open: its timer messages wait with it.
  if (playback.finishing) return;
  // Fast playing runs more ticks for each timer message and leaves the timer's period alone.
  const int ticks = playback.fast ? FastForwardTicks : 1;
  for (int k = 0; k < ticks; ++k) {
    // A passed level pauses the world as the rules pass it.
    if (playback.next >= playback.replay.ticks.size() || world.levelPassed) {
      finishReplay(shell, false);
      return;
    }
    // Tested after the end of the replay: passing a level also pauses the world, so the other
    // order would leave a passed replay standing without its closing box.
    if (world.paused) return;
    playOneTick(shell, playback);
  }
}

void replayInput(Shell& shell, bool keyDown, uint32_t key) {
  // Fast playing lasts while Tab is held, since releasing the key clears it. Both keys need a
  // playback to be present.
  if (key == platform::vk::Tab) shell.playback->fast = keyDown;
  if (keyDown && key == platform::vk::Escape) finishReplay(shell, true);
}

}  // namespace zandrix
