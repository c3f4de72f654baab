// The game in a web page: the launcher's choice of collections in the canvas,
// then the chosen collection's game in its own folder of the page's file
// system, with the save slot kept in the browser, in a record of the
// collection's own. When the game's window is closed the choice comes back.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/levels/levels.h"
#include "game/progress/progress.h"
#include "game/shell/shell.h"
#include "launcher/launcher.h"
#include "platform/files/files.h"
#include "platform/web/page.h"
#include "platform/web/web_platform.h"
#include "programs/zandrix-headless/state_json.h"

namespace {

bool isCollection(const std::string& name) {
  return std::find(zandrix::Collections.begin(), zandrix::Collections.end(), name) !=
         zandrix::Collections.end();
}

std::string pageCollection() {
  char buffer[32] = {};
  const int length = zandrix_web_collection(buffer, sizeof buffer);
  if (length <= 0 || length >= static_cast<int>(sizeof buffer)) return {};
  std::string name(buffer, static_cast<size_t>(length));
  return isCollection(name) ? name : std::string();
}

std::optional<uint32_t> pageSeed() {
  const double seed = zandrix_web_seed();
  if (seed < 0 || seed > 4294967295.0) return std::nullopt;
  return static_cast<uint32_t>(seed);
}

// The launcher's buttons start a collection's program in its folder; in the
// page that is the folder's name, taken once the launcher has ended.
std::string chooseCollection(platform::Platform& layer) {
  std::string chosen;
  zandrix::runLauncher(layer, [&chosen](std::string_view, std::string_view folder) {
    chosen = std::string(folder);
    return isCollection(chosen);
  });
  return isCollection(chosen) ? chosen : std::string();
}

// The slot's file names, one a line, as the page takes them.
std::string saveSlotNames() {
  std::string names;
  for (const char* path : zandrix::SaveSlotFiles) {
    std::string name(path);
    const size_t separator = name.find_last_of('\\');
    if (!names.empty()) names += '\n';
    names += separator == std::string::npos ? name : name.substr(separator + 1);
  }
  return names;
}

// The progress's files as the page takes them: the file, its damaged copy,
// and the best replays it names.
std::string progressNames() {
  std::string names = "progress.txt\nprogress-damaged.txt";
  for (const zandrix::LevelProgress& level : zandrix::readProgress().progress.levels) {
    const std::string path = zandrix::bestReplayName(level.key);
    names += '\n' + path.substr(path.find_last_of('\\') + 1);
  }
  return names;
}

// The collection that plays, whose records a save replaces in the browser,
// and its shell while it plays.
std::string playing;
std::weak_ptr<zandrix::Shell> playingShell;

std::string progressRecord(const std::string& collection) { return collection + " progress"; }

// A save or a kept level is whole only once the browser has confirmed it;
// until then the old files come back, in the page's folder as in the
// browser. The slot and the progress are records of their own; both are
// brought up to date whichever of them changed.
int confirmInTheBrowser() {
  const bool slotKept = zandrix_web_store_slot(playing.c_str(), "", saveSlotNames().c_str()) != 0;
  const bool progressKept =
      slotKept && zandrix_web_store_slot(playing.c_str(), progressRecord(playing).c_str(), progressNames().c_str()) != 0;
  return progressKept ? 0 : platform::NotKeptError;
}

// A replay handed to the page, as "play.zrp" in the collection's folder,
// plays first, as `zandrix --replay FILE` does, and only once; one that
// cannot be played is told on the console, naming the file.
void takeHookedReplay(zandrix::GameStart& start) {
  constexpr const char* Handed = "play.zrp";
  if (!platform::fileExists(Handed)) return;
  zandrix::Replay replay;
  std::optional<std::string> why = zandrix::readReplayToPlay(Handed, replay);
  std::remove(Handed);
  if (why) {
    // stdio, not iostream: the streams would weigh more than the game.
    std::fprintf(stderr, "zandrix: %s\n", why->c_str());
    return;
  }
  start.replay = std::move(replay);
  start.replayName = Handed;
}

// A replay file the player dropped on the page or chose with its button.
struct HandedReplay {
  zandrix::Replay replay;
  std::string name;
  // The collection whose level file it was recorded on.
  std::string collection;
};

// Where the page puts the handed file's bytes, outside every collection's
// folder, so that no kept replay is overwritten.
constexpr const char* HandedPath = "/handed.zrp";

// Whether the level file of that collection is the replay's.
bool recordedIn(const zandrix::Replay& replay, const std::string& collection, const std::string& name) {
  if (::chdir(("/" + collection).c_str()) != 0) return false;
  return !zandrix::checkReplayLevel(replay, name);
}

// The collection whose level the replay was recorded on: the one open first,
// then the one the replay names, then any other of ours, since the folder a
// replay names is only where it was played (a copy of a collection may have
// any name); the level file's checksum decides. Why not, when none has it.
std::optional<std::string> findCollection(HandedReplay& handed) {
  std::vector<std::string> order;
  if (!playing.empty()) order.push_back(playing);
  if (isCollection(handed.replay.collection)) order.push_back(handed.replay.collection);
  for (std::string_view name : zandrix::Collections) order.emplace_back(name);
  const std::string told = order.front();
  std::optional<std::string> why;
  for (const std::string& collection : order) {
    if (recordedIn(handed.replay, collection, handed.name)) {
      handed.collection = collection;
      break;
    }
  }
  if (handed.collection.empty() && ::chdir(("/" + told).c_str()) == 0) {
    why = zandrix::checkReplayLevel(handed.replay, handed.name);
    if (!why) why = "The replay " + handed.name + " cannot be played here.";
  }
  ::chdir(playing.empty() ? "/" : ("/" + playing).c_str());
  return why;
}

// Takes the file the page holds: the replay, or why it cannot be played,
// naming the file; nothing when no file waits.
std::optional<HandedReplay> takeHandedReplay(std::optional<std::string>& why) {
  char buffer[128] = {};
  const int length = zandrix_web_take_replay(HandedPath, buffer, sizeof buffer);
  if (length < 0) return std::nullopt;
  HandedReplay handed;
  handed.name.assign(buffer, static_cast<size_t>(std::min<int>(length, sizeof buffer - 1)));
  if (handed.name.empty()) handed.name = "(no name)";
  why = zandrix::readReplayFile(HandedPath, handed.name, handed.replay);
  std::remove(HandedPath);
  if (!why) why = findCollection(handed);
  return handed;
}

// A handed replay for a collection that is not open waits here while that
// collection opens.
std::optional<HandedReplay> waitingReplay;

void say(platform::Platform& layer, const std::string& text) {
  layer.messageBox(text, "Replay...", platform::BoxButtons::Ok);
}

// A refused replay is told in a box, and on the console as the hooked one is.
void refuse(platform::Platform& layer, const std::string& why) {
  std::fprintf(stderr, "zandrix: %s\n", why.c_str());
  say(layer, why);
}

// In the game: a replay of the open collection plays at once, as
// `zandrix --replay FILE` plays it; one of another collection closes this
// one, after a box that says so, and plays once that one is open.
void playHandedReplay(platform::web::WebPlatform& layer, zandrix::Shell& shell) {
  std::optional<std::string> why;
  std::optional<HandedReplay> handed = takeHandedReplay(why);
  if (!handed) return;
  if (why) {
    std::fprintf(stderr, "zandrix: %s\n", why->c_str());
    zandrix::askPaused(shell, *why, "Replay...", platform::BoxButtons::Ok);
    return;
  }
  if (handed->collection == playing) {
    zandrix::startReplay(shell, std::move(handed->replay), handed->name, false);
    return;
  }
  std::string shown = handed->collection;
  shown[0] = static_cast<char>(shown[0] - 'a' + 'A');  // our collections' names are lower case
  auto kept = std::make_shared<HandedReplay>(std::move(*handed));
  // The game closes paused once the box is answered, and the other collection opens.
  zandrix::askPaused(shell,
                     "The replay " + kept->name + " was recorded in " + shown + ", which opens to play it.",
                     "Replay...", platform::BoxButtons::Ok,
                     [&layer, &shell, kept](platform::BoxAnswer) {
                       shell.world.paused = 1;
                       waitingReplay = std::move(*kept);
                       layer.destroyMainWindow();
                     });
}

// At the choice of collections: the handed replay names the collection to open.
std::string collectionOfHandedReplay(platform::web::WebPlatform& layer) {
  if (!layer.takeReplayMark()) return {};
  std::optional<std::string> why;
  std::optional<HandedReplay> handed = takeHandedReplay(why);
  if (!handed) return {};
  if (why) {
    refuse(layer, *why);
    return {};
  }
  std::string collection = handed->collection;
  waitingReplay = std::move(handed);
  return collection;
}

void play(platform::web::WebPlatform& layer, const std::string& collection) {
  if (::chdir(("/" + collection).c_str()) != 0) return;
  playing = collection;
  // Without a store the page says so once; every save then says it failed.
  zandrix_web_load_slot(collection.c_str(), "", saveSlotNames().c_str());
  zandrix_web_load_slot(collection.c_str(), progressRecord(collection).c_str(), "");
  platform::setCommitConfirmation(confirmInTheBrowser);
  zandrix_web_playing(collection.c_str());
  zandrix::GameStart start;
  start.seed = pageSeed();
  start.collection = collection;
  if (waitingReplay && waitingReplay->collection == collection) {
    start.replay = std::move(waitingReplay->replay);
    start.replayName = waitingReplay->name;
  } else {
    takeHookedReplay(start);
  }
  waitingReplay.reset();
  std::shared_ptr<zandrix::Shell> shell;
  start.shellMade = [&shell](std::shared_ptr<zandrix::Shell> made) {
    shell = std::move(made);
    playingShell = shell;
  };
  layer.replayHanded = [&layer, &shell] {
    if (shell) playHandedReplay(layer, *shell);
  };
  zandrix::runGame(layer, std::move(start));
  layer.replayHanded = nullptr;
  platform::setCommitConfirmation(nullptr);
  zandrix_web_playing("");
  playing.clear();
  ::chdir("/");
}

}  // namespace

int main() {
  platform::web::WebPlatform layer(zandrix_web_stepped() != 0);
  // The state zandrix-headless writes, as the page's folder holds it.
  layer.stateReporter = [&layer] {
    const zandrix::World& world = zandrix::theWorld();
    const std::shared_ptr<zandrix::Shell> shell = playingShell.lock();
    const std::string view = zandrix::viewName(world, layer.openViewKind(), zandrix::topScreenName(shell.get()),
                                               shell && shell->playback);
    return zandrix::playerStateJson(world, view)
        .dump();
  };
  std::string collection = pageCollection();
  // The page has no way to end the program: the choice comes back instead.
  for (;;) {
    if (collection.empty() && waitingReplay) collection = waitingReplay->collection;
    // A file handed over as the game closed, or to the choice of collections.
    if (collection.empty()) collection = collectionOfHandedReplay(layer);
    if (collection.empty()) collection = chooseCollection(layer);
    if (collection.empty()) collection = collectionOfHandedReplay(layer);
    if (!collection.empty()) play(layer, collection);
    collection.clear();
  }
}
