// Any replay the reader takes is played to its end in the shell, under the
// sanitizers, in a folder holding a collection's levels and a saved game:
// the play may neither crash nor change a file there. The input is a replay
// file without its last four bytes, the checksum, which is added here so
// that a mutation reaches the numbers instead of only breaking the seal.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_folder.h"
#include "game/levels/levels.h"
#include "game/shell/replay.h"
#include "game/shell/shell.h"

using namespace zandrix;
namespace fs = std::filesystem;

namespace {

constexpr const char* Collections[] = {"lands", "sokoban", "supaplex"};
// The shipped replays play a few thousand ticks; longer ones would only make
// each input slow, not reach other code.
constexpr size_t MaxPlayedTicks = 20000;

std::string sealed(std::string body) { return withReplayChecksum(std::move(body)); }

std::string contentOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of a collection's folder: its size and time, and the whole
// content of the saved game's files, which a play must never touch.
using FolderState = std::map<std::string, std::string>;
FolderState stateOf(const fs::path& folder) {
  FolderState state;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().lexically_relative(folder).generic_string();
    std::error_code error;
    const auto time = entry.last_write_time(error).time_since_epoch().count();
    std::string look = entry.is_regular_file() ? std::to_string(entry.file_size()) + "@" + std::to_string(time) : "*";
    if (name.rfind("levels/999999", 0) == 0 || name.rfind("levels/user", 0) == 0) look += contentOf(entry.path());
    state[name] = look;
  }
  return state;
}

struct Playground {
  fs::path folder;
  FolderState state;
};

std::map<std::string, Playground>& playgrounds() {
  static std::map<std::string, Playground> places;
  return places;
}

// A collection's levels, and its level 1 (a grid collection's one pack) as
// the saved game.
void makePlayground(const std::string& collection) {
  const fs::path from = fs::path(ZANDRIX_FUZZ_LEVELS) / collection;
  const fs::path folder = fs::current_path() / collection;
  fs::create_directories(folder / "levels");
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    fs::copy_file(entry.path(), folder / "levels" / entry.path().filename());
  }
  fs::copy_file(from / "1.bin", folder / "levels" / "999999.bin");
  if (fs::exists(from / "1.sup")) fs::copy_file(from / "1.sup", folder / "levels" / "999999.sup");
  std::ofstream(folder / "levels" / "user.bin", std::ios::binary).write("\x01\0\0\0", 4);
  playgrounds()[collection] = {folder, stateOf(folder)};
}

const Playground& playgroundFor(const Replay& replay) {
  const auto found = playgrounds().find(replay.collection);
  return found != playgrounds().end() ? found->second : playgrounds().begin()->second;
}

void play(Replay replay) {
  // Far too large for the stack: every record table of the rules.
  const auto played = std::make_unique<World>();
  World& world = *played;
  testing::FakePlatform& layer = fuzz::quietLayer();
  Shell shell{world, layer};
  const size_t ticks = replay.ticks.size();
  startReplay(shell, std::move(replay), "fuzz.zrp", false);
  for (size_t guard = 0; shell.playback && guard <= ticks + 2; ++guard) {
    ++layer.now;
    windowProcedure(shell, platform::Message{platform::MessageType::Timer, 1, 0});
  }
  // A replay ends with its box once its ticks have run, or sooner when the
  // level is passed: one that goes on has lost its count.
  if (shell.playback) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::enterWorkingFolder();
  for (const char* collection : Collections) makePlayground(collection);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  ReplayReading reading = decodeReplay(sealed(body));
  if (!reading.replay || reading.replay->ticks.size() > MaxPlayedTicks) return 0;
  const Playground& place = playgroundFor(*reading.replay);
  const fs::path home = fs::current_path();
  fs::current_path(place.folder);
  if (!checkReplayLevel(*reading.replay, "fuzz.zrp")) play(std::move(*reading.replay));
  fs::current_path(home);
  if (stateOf(place.folder) != place.state) std::abort();
  return 0;
}
