// The game on the headless layer: no window, a virtual clock and input from
// a script; the state and the picture are written at the end of the run.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/audio/player.h"
#include "game/audio/wav.h"
#include "game/shell/shell.h"
#include "platform/files/files.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"
#include "programs/command_line.h"
#include "programs/zandrix-headless/state_json.h"

namespace {

constexpr const char* Usage =
    "usage: zandrix-headless [--seed N] [--script FILE|-] [--ticks N] [--state FILE]\n"
    "                        [--screenshot FILE] [--events FILE] [--audio FILE] [--aids]\n"
    "                        [--replay FILE] [--keep-replay FILE] [--open FILE]\n"
    "                        [--import-progress FILE] [--export-progress FILE]\n"
    "       zandrix-headless --help | --version\n"
    "The Zandrix game without a window: a virtual clock of 30 ms periods, input from\n"
    "a script, the levels of the folder 'levels' below the working directory. The\n"
    "run ends when the script and the periods of --ticks have run out.\n"
    "\n"
    "Options:\n"
    "  --seed N           start the random numbers from N (0..4294967295) instead of\n"
    "                     the clock\n"
    "  --script FILE      read the input script from FILE, or from stdin for '-'\n"
    "  --ticks N          once the script has run out, let periods pass until N have\n"
    "                     passed since the start\n"
    "  --state FILE       write the game's state as JSON to FILE at the end\n"
    "  --screenshot FILE  write the window's last picture as PNG to FILE at the end\n"
    "  --events FILE      write what each tick did to FILE, one line per event:\n"
    "                     'PERIOD KIND X Y', PERIOD the timer period the tick ran in\n"
    "                     (as 'tick N' counts), KIND a name such as shot-fired or\n"
    "                     level-passed, X Y the place: pixels in the sprite world,\n"
    "                     column and row in the grid world, -1 -1 for none\n"
    "  --audio FILE       write the run's sound, as it would be heard, to FILE: a\n"
    "                     WAV of 16-bit mono samples at 22050 Hz, 30 ms per timer\n"
    "                     period, the same bytes for the same run on every system\n"
    "  --aids             play with the play aids on (quick taps count, Sokoban by\n"
    "                     the cell); without it the run is classic play\n"
    "  --replay FILE      play the replay FILE from its level's start (the level file\n"
    "                     must be the one it was recorded on) and end with the box\n"
    "                     that tells how it went; --ticks may let more periods pass\n"
    "  --open FILE        play the Sokoban puzzles of FILE, a text in the notation\n"
    "                     (# wall, @ player, $ crate, . goal), from the first\n"
    "                     with the play aids on, instead of the collection's levels\n"
    "  --keep-replay FILE at the end, write the last attempt at a level (the one\n"
    "                     under way, else the one before it) as a replay to FILE\n"
    "  --import-progress FILE  before the run, take the progress file FILE (made\n"
    "                     by --export-progress) into this folder's progress: its\n"
    "                     solved levels, and its bests where they are better\n"
    "  --export-progress FILE  at the end, write this folder's progress and best\n"
    "                     replays to FILE, one file for another folder or machine\n"
    "  --help             show this text and end\n"
    "  --version          show the version and end\n"
    "\n"
    "Script commands, one a line; '#' starts a comment:\n"
    "  tick N                  let periods pass until N have passed since the start\n"
    "  wait N                  let N more periods pass\n"
    "  down KEY                press KEY and hold it\n"
    "  up KEY                  release KEY\n"
    "  press KEY               press and release KEY\n"
    "  move X Y                move the mouse to X Y of the window (0..643, 0..504)\n"
    "  click X Y               click the left button at X Y\n"
    "  rclick X Y              click the right button at X Y\n"
    "  close                   the window's close box\n"
    "  answer Yes|No|OK        answer the open message box\n"
    "  dialog check ID         toggle the check box ID of the open dialog\n"
    "  dialog type ID TEXT     type TEXT (in double quotes for spaces) into edit field ID\n"
    "  dialog press ID         press button ID of the open dialog\n"
    "  dialog cancel           close the open dialog with Esc\n"
    "  screenshot FILE         write the picture now, as PNG\n"
    "  state FILE              write the state now, as JSON\n"
    "KEY is Left, Right, Up, Down, Space, Enter, Esc, F1, F2, F3, F5, Tab, Backspace,\n"
    "Delete, Home, End, a letter or digit, or a virtual-key code 0xNN.\n"
    "Boxes and answers are reported on stdout.\n"
    "\n"
    "Exit status: 0 when the run has ended or the window was closed, 1 when a file\n"
    "it was to write (state, screenshot, events, audio, replay, progress) could not\n"
    "be written, a replay cannot be played or a progress file cannot be taken in,\n"
    "2 for a bad option, script or script line.\n";

struct Options {
  std::optional<uint32_t> seed;
  std::optional<std::string> script;
  std::optional<int64_t> ticks;
  std::optional<std::string> state;
  std::optional<std::string> screenshot;
  std::optional<std::string> events;
  std::optional<std::string> audio;
  std::optional<std::string> replay;
  std::optional<std::string> open;
  std::optional<std::string> keepReplay;
  std::optional<std::string> importProgress;
  std::optional<std::string> exportProgress;
  bool aids = false;
};

struct BadOption {
  std::string message;
};

std::optional<int64_t> decimal(std::string_view text, int64_t highest) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > highest) {
    return std::nullopt;
  }
  return value;
}

bool isValueOption(std::string_view name) {
  return name == "--seed" || name == "--script" || name == "--ticks" || name == "--state" ||
         name == "--screenshot" || name == "--events" || name == "--audio" || name == "--replay" ||
         name == "--keep-replay" || name == "--open" || name == "--import-progress" || name == "--export-progress";
}

// --help or --version anywhere among known options answers at once; an
// unknown option is left to parseOptions() to refuse.
std::optional<int> answerHelpOrVersion(int argc, char** argv) {
  std::optional<std::string_view> asked;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (zandrix::command_line::isHelp(word) || zandrix::command_line::isVersion(word)) {
      if (!asked) asked = word;
    } else if (word == "--aids") {
      continue;
    } else if (isValueOption(word)) {
      ++i;  // a value may be any word, "--help" too
    } else {
      return std::nullopt;
    }
  }
  if (!asked) return std::nullopt;
  if (zandrix::command_line::isHelp(*asked)) {
    std::cout << Usage;
  } else {
    zandrix::command_line::printVersion("zandrix-headless");
  }
  return 0;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view name = argv[i];
    if (zandrix::command_line::isHelp(name) || zandrix::command_line::isVersion(name)) continue;
    if (name == "--aids") {
      options.aids = true;
      continue;
    }
    if (!isValueOption(name)) throw BadOption{"unknown option '" + std::string(name) + "'"};
    if (i + 1 >= argc) throw BadOption{"missing value for '" + std::string(name) + "'"};
    std::string value = argv[++i];
    if (name == "--seed") {
      std::optional<int64_t> seed = decimal(value, UINT32_MAX);
      if (!seed) throw BadOption{"bad seed '" + value + "'"};
      options.seed = static_cast<uint32_t>(*seed);
    } else if (name == "--ticks") {
      options.ticks = decimal(value, INT32_MAX);
      if (!options.ticks) throw BadOption{"bad tick count '" + value + "'"};
    } else if (name == "--script") {
      options.script = value;
    } else if (name == "--state") {
      options.state = value;
    } else if (name == "--screenshot") {
      options.screenshot = value;
    } else if (name == "--events") {
      options.events = value;
    } else if (name == "--audio") {
      options.audio = value;
    } else if (name == "--replay") {
      options.replay = value;
    } else if (name == "--open") {
      options.open = value;
    } else if (name == "--keep-replay") {
      options.keepReplay = value;
    } else if (name == "--import-progress") {
      options.importProgress = value;
    } else if (name == "--export-progress") {
      options.exportProgress = value;
    } else {
      throw BadOption{"unknown option '" + std::string(name) + "'"};
    }
  }
  return options;
}

// Far more than any script of ours; a larger input is a mistake, not a run.
constexpr size_t MaxScriptBytes = size_t{64} * 1024 * 1024;

// Read piece by piece: the bound is a limit, not a buffer to be touched up front,
// so that a short script costs no more memory than its own size.
std::string readAtMost(std::istream& in, const std::string& name) {
  std::string text;
  char piece[16384];
  while (in) {
    in.read(piece, sizeof piece);
    if (in.bad()) throw BadOption{"cannot read the script '" + name + "'"};
    text.append(piece, static_cast<size_t>(in.gcount()));
    if (text.size() > MaxScriptBytes) throw BadOption{"the script '" + name + "' is larger than 64 MiB"};
  }
  return text;
}

// A folder, a device or a pipe given as the script would read as an empty
// script or never end; only standard input ("-") is read as a stream.
std::string readScript(const std::string& file) {
  if (file == "-") return readAtMost(std::cin, file);
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  if (!error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw BadOption{"the script '" + file + "' is not a regular file"};
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BadOption{"cannot read the script '" + file + "'"};
  return readAtMost(in, file);
}

// Replaced whole, as the state is: a sound that cannot be written leaves the
// file as it was.
bool writeSound(const std::string& file, const std::vector<int16_t>& samples) {
  return platform::replaceWholeFile(file, zandrix::audio::wavBytes(samples, zandrix::audio::gameSampleRate)) == 0;
}

// Replaced whole: a state that cannot be written leaves the file as it was.
bool writeState(const std::string& file, const platform::headless::HeadlessPlatform& layer,
                const zandrix::Shell* shell) {
  // Before the game has made its shell (a state of the start), the world is empty.
  static const zandrix::World noWorld;
  const zandrix::World& world = shell ? shell->world : noWorld;
  const std::string view =
      zandrix::viewName(world, layer.openViewKind(), zandrix::topScreenName(shell), shell && shell->playback);
  nlohmann::json state = zandrix::playerStateJson(world, view);
  // A level held in memory is not the collection's: its title is its own.
  if (shell && shell->built.plays(world)) state["levelTitle"] = shell->built.titleOf(world.levelNumber);
  return platform::replaceWholeFile(file, state.dump(2) + "\n") == 0;
}

// Writes the events of every tick that ran, once, as the tick ends. A tick
// that opens a box ends only when the box is answered; the periods passing
// meanwhile run no tick. The lines go to a file beside the target that
// replaces it when the run ends, as every output of ours does: a link in
// the target's place is replaced, never written through, and a folder, a
// device or a FIFO there is refused before the run begins.
class EventLog {
 public:
  explicit EventLog(const std::string& file) : out_(platform::ReplacingFile::open(file)) {}
  bool good() const { return out_.isOpen() && out_.error() == 0; }

  void periodEnded(const zandrix::World& world, int64_t period) {
    if (world.tickCount == lastTick_) return;
    lastTick_ = world.tickCount;
    const std::string lines = zandrix::eventLines(period, world.events);
    if (!lines.empty()) out_.write(lines.data(), lines.size());
  }

  bool close() { return out_.isOpen() && out_.commit(); }

 private:
  platform::ReplacingFile out_;
  int32_t lastTick_ = 0;
};

// A file the run was to write could not be written; a bad option or script
// line ends the run with zandrix::command_line::UsageError instead.
constexpr int OutputFailed = 1;

// Says which line of which script stopped the run, and gives its status.
int reportScriptLine(const std::optional<std::string>& script, const std::exception& error,
                     int status) {
  std::cerr << "zandrix-headless: " << script.value_or("script") << ": " << error.what() << '\n';
  return status;
}

// The folder the game plays in is its collection's.
std::string collectionName() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::string() : folder.filename().string();
}

// Reads the replay and checks its level: why it cannot be played, or nothing.
std::optional<std::string> replayToPlay(const std::string& file, zandrix::GameStart& start) {
  zandrix::Replay replay;
  if (std::optional<std::string> why = zandrix::readReplayToPlay(file, replay)) return why;
  start.replay = std::move(replay);
  start.replayName = file;
  return std::nullopt;
}

// Replaced whole; a run that played no tick of any level has nothing to keep.
bool keepLastReplay(const std::string& file, const zandrix::Shell* shell) {
  const zandrix::Replay* replay = shell ? zandrix::replayToKeep(shell->recorder) : nullptr;
  if (!replay) return false;
  return platform::replaceWholeFile(file, zandrix::encodeReplay(*replay)) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  using platform::headless::ScriptError;
  if (std::optional<int> status = answerHelpOrVersion(argc, argv)) return *status;
  platform::ignoreFileSizeLimitSignal();
  Options options;
  std::vector<platform::headless::Command> script;
  try {
    options = parseOptions(argc, argv);
    if (options.script) {
      script = platform::headless::parseScript(readScript(*options.script));
    }
  } catch (const BadOption& bad) {
    std::cerr << "zandrix-headless: " << bad.message << '\n'
              << "Try 'zandrix-headless --help' for more information.\n";
    return zandrix::command_line::UsageError;
  } catch (const ScriptError& error) {
    return reportScriptLine(options.script, error, zandrix::command_line::UsageError);
  }

  zandrix::GameStart start;
  start.seed = options.seed;
  start.collection = collectionName();
  if (options.importProgress) {
    const zandrix::ProgressTransfer taken = zandrix::importProgress(*options.importProgress, start.collection);
    if (!taken.ok) {
      std::cerr << "zandrix-headless: the progress '" << *options.importProgress << "' " << taken.whyNot << '\n';
      return OutputFailed;
    }
  }
  if (options.replay) {
    if (std::optional<std::string> why = replayToPlay(*options.replay, start)) {
      std::cerr << "zandrix-headless: " << *why << '\n';
      return OutputFailed;
    }
    // The period after the last tick ends the replay with its box.
    const int64_t periods = static_cast<int64_t>(start.replay->ticks.size()) + 1;
    options.ticks = std::max(options.ticks.value_or(0), periods);
  }
  if (options.open) start.openFile = *options.open;
  std::shared_ptr<zandrix::Shell> shell;
  start.shellMade = [&shell](std::shared_ptr<zandrix::Shell> made) { shell = std::move(made); };

  platform::headless::HeadlessPlatform layer(std::move(script), options.ticks, std::cout);
  layer.stateWriter = [&layer, &shell](const std::string& file) { return writeState(file, layer, shell.get()); };
  layer.assisted = options.aids;
  std::optional<EventLog> events;
  if (options.events) {
    events.emplace(*options.events);
    if (!events->good()) {
      std::cerr << "zandrix-headless: cannot write the events '" << *options.events << "'\n";
      return OutputFailed;
    }
    layer.periodEnded = [&] {
      if (shell) events->periodEnded(shell->world, layer.periodsPassed());
    };
  }
  std::vector<int16_t> sound;
  if (options.audio) layer.soundRecording = &sound;
  try {
    // The input running out ends the run where it stands, possibly with a box open.
    zandrix::runGame(layer, std::move(start));
  } catch (const platform::headless::OutputError& error) {
    return reportScriptLine(options.script, error, OutputFailed);
  } catch (const ScriptError& error) {
    return reportScriptLine(options.script, error, zandrix::command_line::UsageError);
  }

  int status = 0;
  if (events && !events->close()) {
    std::cerr << "zandrix-headless: cannot write the events '" << *options.events << "'\n";
    status = OutputFailed;
  }
  if (options.audio && layer.soundRecordingFull) {
    std::cerr << "zandrix-headless: the audio holds only the run's first hour\n";
    status = OutputFailed;
  }
  if (options.audio && !writeSound(*options.audio, sound)) {
    std::cerr << "zandrix-headless: cannot write the audio '" << *options.audio << "'\n";
    status = OutputFailed;
  }
  if (options.keepReplay && !keepLastReplay(*options.keepReplay, shell.get())) {
    std::cerr << "zandrix-headless: cannot write the replay '" << *options.keepReplay << "'\n";
    status = OutputFailed;
  }
  if (options.exportProgress) {
    const zandrix::ProgressTransfer written = zandrix::exportProgress(*options.exportProgress, collectionName());
    if (!written.ok) {
      std::cerr << "zandrix-headless: the progress '" << *options.exportProgress << "' " << written.whyNot << '\n';
      status = OutputFailed;
    }
  }
  if (options.state && !writeState(*options.state, layer, shell.get())) {
    std::cerr << "zandrix-headless: cannot write the state '" << *options.state << "'\n";
    status = OutputFailed;
  }
  if (options.screenshot && !layer.writeScreenshot(*options.screenshot)) {
    std::cerr << "zandrix-headless: cannot write the screenshot '" << *options.screenshot
              << "'\n";
    status = OutputFailed;
  }
  return status;
}
