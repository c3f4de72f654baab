/*
 * Turns a World, the progress and a tick's events into JSON, and the events into plain text lines
 * as well. stateJson() builds its object from the World alone, through one small helper for each
 * kind of record; playerStateJson() starts from that object and adds the view's name it is given,
 * together with the title and progress it reads at the time of the call. Both take the World as
 * const and hand back a value of their own, so a caller may still change a field before writing it
 * out, as the headless program does with the level title. The object sorts its keys by name, so
 * the order of assignments here does not show in the output.
 */
#include "programs/zandrix-headless/state_json.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace zandrix {

namespace {

using nlohmann::json;

json blockJson(const Block& block) {
  // Every element is a pair that begins with a string, which is what makes nlohmann build an
  // object from the list; an element of another shape would turn the whole into an array.
  return {
      {"x", block.x},         {"y", block.y},       {"flags", block.flags},
      {"targetX", block.targetX}, {"targetY", block.targetY}, {"left", block.left},
      {"top", block.top},     {"right", block.right}, {"bottom", block.bottom},
      {"falling", block.falling},
  };
}

json animationJson(const Animation& animation) {
  return {
      {"left", animation.left},           {"top", animation.top},
      {"right", animation.right},         {"bottom", animation.bottom},
      {"firstFrame", animation.firstFrame}, {"lastFrame", animation.lastFrame},
      {"frame", animation.frame},
  };
}

json actorJson(const Actor& actor) {
  // Started as an array, so that an actor without animations is written as [] and not as null.
  json animations = json::array();
  for (const Animation& animation : actor.animations) animations.push_back(animationJson(animation));
  return {
      {"x", actor.x},
      {"y", actor.y},
      {"health", actor.health},
      {"exitsSeen", actor.exitsSeen},
      {"dyingTicks", actor.dyingTicks},
      {"kind", actor.kind},
      {"bombs", actor.bombs},
      {"bombs2", actor.bombs2},
      {"bombs3", actor.bombs3},
      {"patrons", actor.patrons},
      {"anim", actor.anim},
      {"animCountdown", actor.animCountdown},
      {"falling", actor.falling},
      {"animPeriod", actor.animPeriod},
      {"stepLatch", actor.stepLatch},
      {"animations", animations},
  };
}

// The keys come from Cheats::name(), so a cheat added within Cheats::Count appears here by itself;
// two cheats of the same name would share one entry, the later value winning.
json cheatsJson(const Cheats& cheats) {
  json result = json::object();
  for (int i = 0; i < Cheats::Count; ++i) result[Cheats::name(i)] = cheats.at(i);
  return result;
}

json keysJson(const KeyTable& keys) {
  return {
      {"keyLeft", keys[keyLeft]},   {"keyRight", keys[keyRight]}, {"keyUp", keys[keyUp]},
      {"keyDown", keys[keyDown]},   {"keySpace", keys[keySpace]}, {"keyEnter", keys[keyEnter]},
  };
}

// Two lower-case digits for each byte, the high half first: 0x2A becomes "2a". The byte at index i
// therefore stands at characters 2*i and 2*i+1 of the text.
std::string hex(const GridLevel& bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 0x0F];
  }
  return text;
}

// The records in play: those below the count that are present. The counts
// are clamped so that a world in any state can be written.
template <typename Record, size_t N, typename ToJson>
json recordsJson(const std::array<std::unique_ptr<Record>, N>& table, int32_t count,
                 ToJson toJson) {
  json records = json::array();
  // The sign is tested before the cast: -1 as a size_t would be huge, and min() would then let the
  // whole table through. A count above N stops at N, the table's end.
  const size_t inPlay = count < 0 ? 0 : std::min(static_cast<size_t>(count), N);
  for (size_t i = 0; i < inPlay; ++i) {
    // An empty slot is left out without a null in its place, so a position in the list need not be
    // the table's index: with a count of 3 and slot 1 empty, slot 2 is written second.
    if (table[i]) records.push_back(toJson(*table[i]));
  }
  return records;
}

}  // namespace

namespace {

// Both branches are wrapped in json because the conditional needs one common type. A figure of 0
// stays 0, apart from the null of an absent one.
json figureJson(const std::optional<int64_t>& figure) { return figure ? json(*figure) : json(nullptr); }

json levelProgressJson(const LevelProgress& level) {
  const std::optional<AttemptResult>& best = level.best;
  return {{"level", level.key.level},
          {"record", level.key.record},
          {"solved", level.solved},
          {"bestTicks", best ? best->ticks : 0},
          {"bestMoves", best ? figureJson(best->moves) : json(nullptr)},
          {"bestPushes", best ? figureJson(best->pushes) : json(nullptr)},
          {"bestPresses", best ? figureJson(best->presses) : json(nullptr)}};
}

}  // namespace

nlohmann::json progressJson(const Progress& progress, const Catalogue& catalogue) {
  // Works on a copy, since entry() adds a level that has no record yet and the caller's progress
  // must not gain levels by being written out.
  Progress all = progress;
  for (const CatalogueEntry& entry : catalogue.levels) all.entry(entry.key);
  json levels = json::array();
  for (const LevelProgress& level : all.levels) levels.push_back(levelProgressJson(level));
  return levels;
}

// The first match wins, from what lies on top downwards: a box open over the menu gives "box", and
// a replay under the menu gives "menu", not "replay".
std::string viewName(const World& world, const std::string& openView, const std::string& screen,
                     bool replayPlaying) {
  if (!openView.empty()) return openView;
  if (!screen.empty()) return screen;
  if (world.menuShown) return "menu";
  if (replayPlaying) return "replay";
  return "play";
}

nlohmann::json playerStateJson(const World& world, const std::string& view) {
  json state = stateJson(world);
  // Read once and used for both the title and the progress, so the two agree on the same set of
  // levels.
  const Catalogue catalogue = readCatalogue();
  state["view"] = view;
  state["levelTitle"] = levelTitleOf(world, catalogue);
  state["progress"] = progressJson(readProgress().progress, catalogue);
  return state;
}

nlohmann::json stateJson(const World& world) {
  // The braces in int{...} make those flags numbers in the JSON, whatever integer type or bool the
  // World holds them in, and refuse at compile time a type that could lose its value.
  json state = {
      {"levelNumber", world.levelNumber},
      {"fileVersion", world.fileVersion},
      {"blockCount", world.blockCount},
      {"actorCount", world.actorCount},
      {"gridMode", world.gridMode},
      {"goalMode", world.goalMode},
      {"topDownMode", world.topDownMode},
      {"subLevel", world.subLevel},
      {"infotrons", world.infotrons},
      {"gridBombs", world.gridBombs},
      {"paused", int{world.paused}},
      {"menuShown", int{world.menuShown}},
      {"levelPassed", int{world.levelPassed}},
      {"playerDead", int{world.playerDead}},
      {"deathTime", world.deathTime},
      {"started", int{world.started}},
      {"tickCount", world.tickCount},
      {"frameSkip", world.frameSkip},
      {"renderCountdown", world.renderCountdown},
      {"editorTile", world.editorTile},
      {"saveSlotExists", int{world.saveSlotExists}},
      {"bombPlaced", world.bombPlaced},
      {"bombActor", world.bombActor},
      {"goalCount", world.goalCount},
      {"boxesOnGoals", world.boxesOnGoals},
      {"monsterFireTick", world.monsterFireTick},
      {"monsterFireInterval", world.monsterFireInterval},
      {"wanderCount", world.wanderCount},
      {"gridDivider", world.gridDivider},
      {"gridPhase", world.gridPhase},
      {"gridToggle", world.gridToggle},
      {"playerActed", int{world.playerActed}},
      {"hitColumn", world.hitColumn},
      {"hitRow", world.hitRow},
      {"bombColumn", world.bombColumn},
      {"bombRow", world.bombRow},
  };
  state["cheats"] = cheatsJson(world.cheats);
  state["keys"] = keysJson(world.keys);
  state["rng"] = world.rng.state;
  state["blocks"] = recordsJson(world.blocks, world.blockCount, blockJson);
  state["actors"] = recordsJson(world.actors, world.actorCount, actorJson);
  state["board"] = hex(world.board);
  state["events"] = eventsJson(world.events);
  return state;
}

nlohmann::json eventsJson(const std::vector<Event>& events) {
  json list = json::array();
  for (const Event& event : events) {
    list.push_back({{"kind", std::string(eventName(event.kind))}, {"x", event.x}, {"y", event.y}});
  }
  return list;
}

// With period 12, a shot-fired event at 40, 96 gives "12 shot-fired 40 96" and a line end. Events
// keep the vector's order, and an empty vector gives an empty string, which the event log takes as
// nothing to write.
std::string eventLines(int64_t period, const std::vector<Event>& events) {
  std::string lines;
  for (const Event& event : events) {
    lines += std::to_string(period);
    lines += ' ';
    lines += eventName(event.kind);
    lines += ' ';
    lines += std::to_string(event.x);
    lines += ' ';
    lines += std::to_string(event.y);
    lines += '\n';
  }
  return lines;
}

}  // namespace zandrix
