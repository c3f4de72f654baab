/*
 * Feeds script text to parseScript and checks the flat list of Commands that comes back, each with
 * the line it was written on. Key names go through keyCode on its own, and the scripts that must
 * be refused are checked through the ScriptError they throw. The tables of accepted and refused
 * input together fix the limits of the script language, so a change to the parser's grammar or
 * wording has to be matched here.
 */
#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform::headless {
namespace {

using Kind = Command::Kind;

TEST(Script, ReadsEveryCommand) {
  const std::vector<Command> commands = parseScript(
      "# a comment line\n"
      "tick 10\n"
      "\n"
      "wait 3   # trailing comment\n"
      "down Left\n"
      "up 0x25\n"
      "press Enter\n"
      "move 1 2\n"
      "click 643 504\n"
      "rclick 0 0\n"
      "close\n"
      "answer Yes\n"
      "dialog check 1005\n"
      "dialog type 1001 12 and more\n"
      "dialog type 1002 \"\"\n"
      "dialog press 1\n"
      "dialog cancel\n"
      "screenshot out.png\r\n"
      "state out.json\n");
  // Seventeen command lines give eighteen commands, because press counts twice. It is an ASSERT
  // since the indexes below would run past the end of a shorter list.
  ASSERT_EQ(commands.size(), 18u);
  EXPECT_EQ(commands[0].kind, Kind::TickUntil);
  EXPECT_EQ(commands[0].number, 10);
  EXPECT_EQ(commands[0].line, 2);
  EXPECT_EQ(commands[1].kind, Kind::Wait);
  EXPECT_EQ(commands[1].line, 4);
  EXPECT_EQ(commands[2].kind, Kind::KeyDown);
  EXPECT_EQ(commands[2].key, vk::Left);
  EXPECT_EQ(commands[3].kind, Kind::KeyUp);
  // Written as 0x25 in the script, so a hex code and a name lead to the same key.
  EXPECT_EQ(commands[3].key, vk::Left);
  // press: down and up of the same line.
  EXPECT_EQ(commands[4].kind, Kind::KeyDown);
  EXPECT_EQ(commands[5].kind, Kind::KeyUp);
  EXPECT_EQ(commands[4].key, vk::Return);
  EXPECT_EQ(commands[5].line, 7);
  EXPECT_EQ(commands[6].kind, Kind::Move);
  EXPECT_EQ(commands[6].x, 1);
  EXPECT_EQ(commands[6].y, 2);
  // 643 504 is the farthest point taken. ErrorsNameTheLine has 644 and 505 refused, so both limits
  // must move together.
  EXPECT_EQ(commands[7].kind, Kind::Click);
  EXPECT_EQ(commands[8].kind, Kind::RightClick);
  EXPECT_EQ(commands[9].kind, Kind::Close);
  EXPECT_EQ(commands[10].answer, BoxAnswer::Yes);
  EXPECT_EQ(commands[11].kind, Kind::DialogCheck);
  EXPECT_EQ(commands[11].id, 1005);
  // The text runs to the end of the line with its spaces kept, unlike the single words other
  // commands take.
  EXPECT_EQ(commands[12].text, "12 and more");
  // A pair of quotes is how a script asks for empty text; leaving the text out altogether is an
  // error.
  EXPECT_EQ(commands[13].text, "");
  EXPECT_EQ(commands[14].kind, Kind::DialogPress);
  EXPECT_EQ(commands[15].kind, Kind::DialogCancel);
  // The script line ends in \r\n, and the \r must not become part of the file name.
  EXPECT_EQ(commands[16].text, "out.png");
  EXPECT_EQ(commands[17].kind, Kind::State);
}

// A result of 0 means no such key. A letter gives its upper-case code, so "a" is 0x41. Hex takes
// one or two digits after 0x or 0X: "0x123" and "0x0g" fail as a whole instead of being cut to
// what fits, and "0x00" cannot be told from a failure.
TEST(Script, KeyNames) {
  const struct {
    const char* name;
    uint32_t code;
  } cases[] = {
      {"Left", vk::Left}, {"Right", vk::Right}, {"Up", vk::Up},       {"Down", vk::Down},
      {"Space", vk::Space}, {"Enter", vk::Return}, {"Esc", vk::Escape}, {"F1", vk::F1},
      {"a", 0x41},        {"Z", 0x5A},         {"0", 0x30},           {"9", 0x39},
      {"0x1b", 0x1B},     {"0XFF", 0xFF},      {"", 0},               {"0x", 0},
      {"0x0g", 0},        {"0x00", 0},         {"F2", vk::F2},        {"!", 0},
      {"0x123", 0},       {"F3", vk::F3},      {"F5", vk::F5},        {"F4", vk::F1 + 3},
  };
  for (const auto& c : cases) EXPECT_EQ(keyCode(c.name), c.code) << c.name;
}

TEST(Script, ErrorsNameTheLine) {
  using namespace std::string_view_literals;
  const struct {
    // A string_view, as the sv cases below hold a NUL that a plain C string would end at.
    std::string_view script;
    int line;
    const char* says;
  } cases[] = {
      {"jump 3", 1, "unknown command 'jump'"},
      {"tick 1\n\n# note\nwait x", 4, "bad number 'x'"},
      {"tick -1", 1, "bad number"},
      {"wait 99999999999", 1, "bad number"},
      {"tick 5 6", 1, "unexpected '6'"},
      {"press Shift", 1, "bad key 'Shift'"},
      {"down", 1, "missing argument: KEY"},
      {"move 10", 1, "missing argument: Y"},
      {"click 644 0", 1, "bad number '644'"},
      {"rclick 0 505", 1, "bad number '505'"},
      {"answer Maybe", 1, "bad button 'Maybe'"},
      {"answer", 1, "missing argument: BUTTON"},
      {"dialog", 1, "missing argument"},
      {"dialog open 3", 1, "unknown dialog command 'open'"},
      {"dialog type 1001", 1, "missing argument: TEXT"},
      {"dialog type 1001 \"abc", 1, "unterminated"},
      {"dialog press one", 1, "bad number 'one'"},
      {"screenshot", 1, "missing argument: FILE"},
      {"close now", 1, "unexpected 'now'"},
      // A NUL would cut the name short, and another file would be written.
      {"wait 1\nstate a\0b.json"sv, 2, "a file name holds no NUL byte"},
      {"screenshot \"shot\0.png\""sv, 1, "a file name holds no NUL byte"},
  };
  for (const auto& c : cases) {
    try {
      parseScript(c.script);
      // Reached when nothing was thrown. It records the failure without leaving the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << "accepted: " << c.script;
    } catch (const ScriptError& error) {
      EXPECT_EQ(error.line(), c.line) << c.script;
      const std::string what = error.what();
      // rfind from position 0 can match only at the very start, so this holds the message to its
      // "line N: " prefix.
      EXPECT_EQ(what.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

// No commands is a valid result and not an error, also for a script of blanks and comments.
TEST(Script, EmptyScriptHasNoCommands) {
  EXPECT_TRUE(parseScript("").empty());
  EXPECT_TRUE(parseScript("\n  \n# only a comment\n").empty());
}

}  // namespace
}  // namespace platform::headless
