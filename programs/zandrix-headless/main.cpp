// The game on the headless layer: no window, a virtual clock and input from
// a script; the state and the picture are written at the end of the run.
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/shell.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/script.h"
#include "programs/zandrix-headless/state_json.h"

namespace {

constexpr const char* Usage =
    "usage: zandrix-headless [--seed N] [--script FILE|-] [--ticks N] [--state FILE] "
    "[--screenshot FILE]\n";

struct Options {
  std::optional<uint32_t> seed;
  std::optional<std::string> script;
  std::optional<int64_t> ticks;
  std::optional<std::string> state;
  std::optional<std::string> screenshot;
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

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    std::string_view name = argv[i];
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
    } else {
      throw BadOption{"unknown option '" + std::string(name) + "'"};
    }
  }
  return options;
}

// Far more than any script of ours; a larger input is a mistake, not a run.
constexpr size_t MaxScriptBytes = size_t{64} * 1024 * 1024;

std::string readAtMost(std::istream& in, const std::string& name) {
  std::string text(MaxScriptBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw BadOption{"cannot read the script '" + name + "'"};
  text.resize(static_cast<size_t>(in.gcount()));
  if (text.size() > MaxScriptBytes) throw BadOption{"the script '" + name + "' is larger than 64 MiB"};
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

bool writeState(const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << zandrix::stateJson(zandrix::theWorld()).dump(2) << '\n';
  out.close();
  return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
  using platform::headless::ScriptError;
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::cout << Usage;
    return 0;
  }
  Options options;
  std::vector<platform::headless::Command> script;
  try {
    options = parseOptions(argc, argv);
    if (options.script) {
      script = platform::headless::parseScript(readScript(*options.script));
    }
  } catch (const BadOption& bad) {
    std::cerr << "zandrix-headless: " << bad.message << '\n' << Usage;
    return 2;
  } catch (const ScriptError& error) {
    std::cerr << "zandrix-headless: " << *options.script << ": " << error.what() << '\n';
    return 2;
  }

  platform::headless::HeadlessPlatform layer(std::move(script), options.ticks, std::cout);
  layer.stateWriter = writeState;
  platform::setCurrent(&layer);
  try {
    zandrix::runGame(options.seed);
  } catch (const platform::headless::RunEnded&) {
    // The input has run out: the run ends here, possibly with a box open.
  } catch (const ScriptError& error) {
    std::cerr << "zandrix-headless: " << options.script.value_or("script") << ": "
              << error.what() << '\n';
    platform::setCurrent(nullptr);
    return 2;
  }
  platform::setCurrent(nullptr);

  int status = 0;
  if (options.state && !writeState(*options.state)) {
    std::cerr << "zandrix-headless: cannot write the state '" << *options.state << "'\n";
    status = 1;
  }
  if (options.screenshot && !layer.writeScreenshot(*options.screenshot)) {
    std::cerr << "zandrix-headless: cannot write the screenshot '" << *options.screenshot
              << "'\n";
    status = 1;
  }
  return status;
}
