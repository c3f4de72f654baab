// The game in a web page: the launcher's choice of collections in the canvas,
// then the chosen collection's game in its own folder of the page's file
// system, with the save slot kept in the browser, in a record of the
// collection's own. When the game's window is closed the choice comes back.
// The page drives it all: main() only sets up, and each call of
// zandrix_web_round() runs one round and moves between the stages (the
// choice, the records loading, play).
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#define ZANDRIX_PAGE_CALLS EMSCRIPTEN_KEEPALIVE
#else
#define ZANDRIX_PAGE_CALLS
#endif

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
#ifdef ZANDRIX_WEB_TEST_HOOKS
#include "programs/zandrix-headless/state_json.h"
#endif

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

std::string progressRecord(const std::string& collection) { return collection + " progress"; }

// A save or a kept level is whole only once the browser has confirmed it;
// a store it did not confirm puts the old files back in the page's folder.
// The slot and the progress are records of their own; both are brought up
// to date whichever of them changed.
int keepInTheBrowser(int ticket) {
  if (playing.empty()) return 0;
  zandrix_web_store_slot(playing.c_str(), "", saveSlotNames().c_str(), ticket);
  zandrix_web_store_slot(playing.c_str(), progressRecord(playing).c_str(), progressNames().c_str(), ticket);
  return 2;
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

// A refused replay is told in a box, and on the console as the hooked one
// is; `then` runs once the box is answered.
void refuse(platform::Platform& layer, const std::string& why, std::function<void()> then) {
  std::fprintf(stderr, "zandrix: %s\n", why.c_str());
  layer.setAnswerProcedure([then = std::move(then)](int) {
    if (then) then();
  });
  if (layer.showBox(why, "Replay...", platform::BoxButtons::Ok)) {
    layer.setAnswerProcedure(nullptr);
    if (then) then();
  }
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

// At the choice of collections: the handed replay names the collection to
// open; a refused one is said ("-"), and `refused` runs once the box is
// answered.
std::string collectionOfHandedReplay(platform::web::WebPlatform& layer, std::function<void()> refused) {
  if (!layer.takeReplayMark()) return {};
  std::optional<std::string> why;
  std::optional<HandedReplay> handed = takeHandedReplay(why);
  if (!handed) return {};
  if (why) {
    refuse(layer, *why, std::move(refused));
    return "-";
  }
  std::string collection = handed->collection;
  waitingReplay = std::move(handed);
  return collection;
}

// The page's program: which stage it is in, and what each stage holds.
class PageProgram {
 public:
  PageProgram() : layer_(zandrix_web_stepped() != 0) {
    layer_.keepFiles = keepInTheBrowser;
#ifdef ZANDRIX_WEB_TEST_HOOKS
    // The state zandrix-headless writes, as the page's folder holds it: for
    // the browser tests alone, so the shipped page carries no JSON writer.
    layer_.stateReporter = [this] {
      // The choice of collections shows no game: its state is an empty world's.
      static const zandrix::World noWorld;
      const zandrix::World& world = shell_ ? shell_->world : noWorld;
      const std::string view = zandrix::viewName(world, layer_.openViewKind(), zandrix::topScreenName(shell_.get()),
                                                 shell_ && shell_->playback);
      return zandrix::playerStateJson(world, view).dump();
    };
#endif
  }

  void begin() { next(pageCollection()); }

  // One round of the page's loop; the milliseconds until the page should
  // call again (-1: when something comes).
  int round() {
    if (stage_ == Stage::Loading) {
      if (zandrix_web_loads_pending() > 0) return -1;
      play();
    }
    int code = 0;
    if (!layer_.pageRound(code)) {
      if (stage_ == Stage::Playing) endPlay();
      next({});
    }
    if (chosen_) {
      std::string collection = std::move(*chosen_);
      chosen_.reset();
      next(collection);
    }
    return stage_ == Stage::Loading ? -1 : layer_.msUntilPageRound();
  }

  void deliverPeriodsUnshown(int count) {
    if (stage_ == Stage::Playing) layer_.deliverPeriodsUnshown(count);
  }

 private:
  enum class Stage { Choosing, Loading, Playing };

  // What comes after the choice or after a game: the collection named, a
  // handed replay's, or the choice again.
  void next(std::string collection) {
    if (collection.empty() && waitingReplay) collection = waitingReplay->collection;
    // A file handed over as the game closed, or to the choice of collections.
    if (collection.empty()) collection = collectionOfHandedReplay(layer_, [this] { choose(); });
    if (collection == "-") return;  // refused: the choice comes once the box is answered
    if (collection.empty()) {
      choose();
    } else {
      load(collection);
    }
  }

  // The launcher's buttons start a collection's program in its folder; in
  // the page that is the folder's name, taken once the launcher has ended.
  void choose() {
    stage_ = Stage::Choosing;
    auto picked = std::make_shared<std::string>();
    zandrix::startLauncher(
        layer_,
        [picked](std::string_view, std::string_view folder) {
          *picked = std::string(folder);
          return isCollection(*picked);
        },
        [this, picked] { chosen_ = isCollection(*picked) ? *picked : std::string(); });
  }

  // The collection's records come from the browser before its game starts.
  void load(const std::string& collection) {
    if (::chdir(("/" + collection).c_str()) != 0) {
      choose();
      return;
    }
    stage_ = Stage::Loading;
    playing = collection;
    // Without a store the page says so once; every save then says it failed.
    zandrix_web_load_slot(collection.c_str(), "", saveSlotNames().c_str());
    zandrix_web_load_slot(collection.c_str(), progressRecord(collection).c_str(), "");
  }

  void play() {
    stage_ = Stage::Playing;
    zandrix_web_playing(playing.c_str());
    zandrix::GameStart start;
    start.seed = pageSeed();
    start.collection = playing;
    if (waitingReplay && waitingReplay->collection == playing) {
      start.replay = std::move(waitingReplay->replay);
      start.replayName = waitingReplay->name;
    } else {
      takeHookedReplay(start);
    }
    waitingReplay.reset();
    layer_.replayHanded = [this] {
      if (shell_) playHandedReplay(layer_, *shell_);
    };
    shell_ = zandrix::startGame(layer_, std::move(start));
    if (!shell_) {
      endPlay();
      choose();
    }
  }

  void endPlay() {
    zandrix::endGame(layer_);
    layer_.replayHanded = nullptr;
    shell_.reset();
    zandrix_web_playing("");
    playing.clear();
    ::chdir("/");
  }

  platform::web::WebPlatform layer_;
  Stage stage_ = Stage::Choosing;
  std::shared_ptr<zandrix::Shell> shell_;
  std::optional<std::string> chosen_;
};

PageProgram& pageProgram() {
  static PageProgram program;
  return program;
}

}  // namespace

// The page calls for a round whenever input came, a period is due or the
// browser answered.
extern "C" ZANDRIX_PAGE_CALLS int zandrix_web_round() { return pageProgram().round(); }

#ifdef ZANDRIX_WEB_TEST_HOOKS
// The test builds' figure of the loop without the page (tests/web/play-figures.mjs).
extern "C" ZANDRIX_PAGE_CALLS void zandrix_web_periods_unshown(int count) {
  pageProgram().deliverPeriodsUnshown(count);
}
#endif

int main() {
  // The runtime stays when main returns: the page drives the program from here on.
  pageProgram().begin();
  return 0;
}
