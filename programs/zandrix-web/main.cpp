// The game in a web page: the launcher's choice of collections in the canvas,
// then the chosen collection's game in its own folder of the page's file
// system, with the save slot kept in the browser, in a record of the
// collection's own. When the game's window is closed the choice comes back.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/levels.h"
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

// The collection that plays, whose record a save replaces in the browser.
std::string playing;

// A save is whole only once the browser has confirmed it; until then the old
// slot comes back, in the page's folder as in the browser.
int confirmInTheBrowser() {
  return zandrix_web_store_slot(playing.c_str(), saveSlotNames().c_str()) != 0 ? 0 : platform::NotKeptError;
}

// A replay handed to the page, as "play.zrp" in the collection's folder,
// plays first, as `zandrix --replay FILE` does, and only once; one that
// cannot be played is told on the console, naming the file.
void takeHandedReplay(zandrix::GameStart& start) {
  constexpr const char* Handed = "play.zrp";
  if (!platform::fileExists(Handed)) return;
  zandrix::Replay replay;
  std::optional<std::string> why = zandrix::readReplayFile(Handed, replay);
  if (!why) why = zandrix::checkReplayLevel(replay, Handed);
  std::remove(Handed);
  if (why) {
    // stdio, not iostream: the streams would weigh more than the game.
    std::fprintf(stderr, "zandrix: %s\n", why->c_str());
    return;
  }
  start.replay = std::move(replay);
  start.replayName = Handed;
}

void play(platform::web::WebPlatform& layer, const std::string& collection) {
  if (::chdir(("/" + collection).c_str()) != 0) return;
  playing = collection;
  // Without a store the page says so once; every save then says it failed.
  zandrix_web_load_slot(collection.c_str(), saveSlotNames().c_str());
  platform::setCommitConfirmation(confirmInTheBrowser);
  zandrix_web_playing(collection.c_str());
  zandrix::GameStart start;
  start.seed = pageSeed();
  start.collection = collection;
  takeHandedReplay(start);
  zandrix::runGame(layer, std::move(start));
  platform::setCommitConfirmation(nullptr);
  zandrix_web_playing("");
  ::chdir("/");
}

}  // namespace

int main() {
  platform::web::WebPlatform layer(zandrix_web_stepped() != 0);
  layer.stateReporter = [] { return zandrix::stateJson(zandrix::theWorld()).dump(); };
  std::string collection = pageCollection();
  // The page has no way to end the program: the choice comes back instead.
  for (;;) {
    if (collection.empty()) collection = chooseCollection(layer);
    if (!collection.empty()) play(layer, collection);
    collection.clear();
  }
}
