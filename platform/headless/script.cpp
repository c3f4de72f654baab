/*
 * Turns the text of a script into the list of commands that the headless run carries out.
 * parseScript() cuts the text into lines and drops comments, and parseLine() reads the command's
 * name and has a LineReader take the arguments off the rest one by one. The first fault throws a
 * ScriptError with the line's number, so a caller gets either the whole list or none. Words are
 * views into the script's text, which must outlive the parsing, while texts kept in a command are
 * copied.
 */
#include "platform/headless/script.h"

#include <charconv>
#include <optional>

#include "platform/platform.h"

namespace platform::headless {

LineError::LineError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

namespace {

// The carriage return counts as blank, so scripts with CRLF line ends read the same. A line feed
// cannot occur here, as parseScript() splits at it.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits off the first word of text; text keeps the rest.
std::string_view nextWord(std::string_view& text) {
  text = trim(text);
  size_t end = 0;
  while (end < text.size() && !isBlank(text[end])) ++end;
  std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  // The rest is left without blanks at either end, which lets LineReader::text() look for quotes
  // at its very first and last characters.
  text = trim(text);
  return word;
}

std::optional<int64_t> decimal(std::string_view word, int64_t lowest, int64_t highest) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The number must fill the whole word: "12x" stops early and is refused, as are "+5" and values
  // too large for 64 bits.
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Folds ASCII letters alone, independent of the locale.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// The reader of one line: names the line in every error.
class LineReader {
 public:
  LineReader(int line, std::string_view rest) : line_(line), rest_(rest) {}

  // Being noreturn, it lets callers go on without a check, as number() does when it dereferences
  // its value.
  [[noreturn]] void fail(const std::string& message) const { throw ScriptError(line_, message); }

  std::string_view word(const char* what) {
    std::string_view w = nextWord(rest_);
    if (w.empty()) fail(std::string("missing argument: ") + what);
    return w;
  }

  // Both bounds are allowed values, and the error message names them.
  int64_t number(const char* what, int64_t lowest, int64_t highest) {
    std::string_view w = word(what);
    std::optional<int64_t> value = decimal(w, lowest, highest);
    if (!value) {
      fail("bad number '" + std::string(w) + "' for " + what + " (" + std::to_string(lowest) +
           ".." + std::to_string(highest) + ")");
    }
    return *value;
  }

  uint32_t key() {
    std::string_view w = word("KEY");
    uint32_t code = keyCode(w);
    // A code of 0 stands for an unknown name, so no real key may use it.
    if (code == 0) fail("bad key '" + std::string(w) + "'");
    return code;
  }

  // The rest of the line, taken as it stands or written in double quotes
  // (for blanks at either end, or an empty text).
  std::string text(const char* what) {
    std::string_view all = rest_;
    // Takes everything that is left, so the end() that follows finds nothing over.
    rest_ = {};
    if (all.empty()) fail(std::string("missing argument: ") + what);
    if (all.front() == '"') {
      // The size test refuses a lone quote, which would otherwise count as both opening and
      // closing. Quotes further inside are kept as they are: "a"b" gives a"b.
      if (all.size() < 2 || all.back() != '"') fail("unterminated quoted text");
      return std::string(all.substr(1, all.size() - 2));
    }
    return std::string(all);
  }

  void end() {
    if (!trim(rest_).empty()) fail("unexpected '" + std::string(trim(rest_)) + "'");
  }

 private:
  int line_;
  std::string_view rest_;
};

constexpr int64_t MaxPeriods = 0x7FFFFFFF;
// Small enough that the casts of ids to int in parseLine() lose nothing.
constexpr int64_t MaxId = 0xFFFF;

void parseLine(int line, std::string_view content, std::vector<Command>& commands) {
  LineReader reader(line, content);
  std::string_view name = nextWord(content);
  // Built after nextWord() has taken the name off content, so it starts at the first argument. The
  // reader above serves just to report an unknown name.
  LineReader args(line, content);
  Command command;
  command.line = line;
  using Kind = Command::Kind;

  auto point = [&](Kind kind) {
    command.kind = kind;
    // X is read before Y, and both must lie within the client area: X runs from 0 to ClientWidth -
    // 1.
    command.x = static_cast<int>(args.number("X", 0, ClientWidth - 1));
    command.y = static_cast<int>(args.number("Y", 0, ClientHeight - 1));
  };

  if (name == "tick" || name == "wait") {
    // The number of a tick counts from the start of the run, that of a wait from the moment it is
    // reached.
    command.kind = name == "tick" ? Kind::TickUntil : Kind::Wait;
    command.number = args.number("N", 0, MaxPeriods);
  } else if (name == "down" || name == "up" || name == "press") {
    command.kind = name == "up" ? Kind::KeyUp : Kind::KeyDown;
    command.key = args.key();
    if (name == "press") {
      // Press makes two commands with the same key and line. The down is stored here, after
      // checking for stray words, and the up by the common push at the end.
      args.end();
      commands.push_back(command);
      command.kind = Kind::KeyUp;
    }
  } else if (name == "move") {
    point(Kind::Move);
  } else if (name == "click") {
    point(Kind::Click);
  } else if (name == "rclick") {
    point(Kind::RightClick);
  } else if (name == "close") {
    command.kind = Kind::Close;
  } else if (name == "answer") {
    command.kind = Kind::Answer;
    std::string_view button = args.word("BUTTON");
    if (equalsIgnoringCase(button, "Yes")) {
      command.answer = BoxAnswer::Yes;
    } else if (equalsIgnoringCase(button, "No")) {
      command.answer = BoxAnswer::No;
    } else if (equalsIgnoringCase(button, "OK")) {
      command.answer = BoxAnswer::Ok;
    } else {
      args.fail("bad button '" + std::string(button) + "' (Yes, No or OK)");
    }
  } else if (name == "dialog") {
    std::string_view action = args.word("check, type, press or cancel");
    if (action == "check") {
      command.kind = Kind::DialogCheck;
      command.id = static_cast<int>(args.number("ID", 0, MaxId));
    } else if (action == "type") {
      command.kind = Kind::DialogType;
      command.id = static_cast<int>(args.number("ID", 0, MaxId));
      command.text = args.text("TEXT");
    } else if (action == "press") {
      command.kind = Kind::DialogPress;
      command.id = static_cast<int>(args.number("ID", 0, MaxId));
    } else if (action == "cancel") {
      command.kind = Kind::DialogCancel;
    } else {
      args.fail("unknown dialog command '" + std::string(action) + "'");
    }
  } else if (name == "screenshot" || name == "state") {
    command.kind = name == "state" ? Kind::State : Kind::Screenshot;
    // The name runs to the end of the line, so it may contain blanks without quotes.
    command.text = args.text("FILE");
    // The system would end the name at the NUL and write another file.
    if (command.text.find('\0') != std::string::npos) args.fail("a file name holds no NUL byte");
  } else {
    reader.fail("unknown command '" + std::string(name) + "'");
  }
  // Refuses leftover words, as in "close now", instead of passing over them.
  args.end();
  commands.push_back(command);
}

}  // namespace

uint32_t keyCode(std::string_view name) { return keyOfName(name); }

std::vector<Command> parseScript(std::string_view script) {
  std::vector<Command> commands;
  int line = 0;
  while (!script.empty() || line == 0) {
    ++line;
    size_t end = script.find('\n');
    std::string_view content = script.substr(0, end);
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
    // Cuts at the first '#', even one inside quotes. Without one, find() returns npos and the line
    // stays whole.
    content = content.substr(0, content.find('#'));
    // Blank and comment lines give no command but have been counted, so the numbers in errors
    // match the script.
    if (!trim(content).empty()) parseLine(line, content, commands);
    if (script.empty()) break;
  }
  return commands;
}

}  // namespace platform::headless
