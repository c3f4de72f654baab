// zandrix-level: the level maker's tool. Compiles level sources into native
// level files and grid packs, and prints any level file in readable form.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/levels.h"
#include "game/progress/catalogue.h"
#include "game/xsb/xsb.h"
#include "game/world/world.h"
#include "platform/files/files.h"
#include "programs/command_line.h"
#include "tools/zandrix-level/catalogue.h"
#include "tools/zandrix-level/level_source.h"
#include "tools/zandrix-level/show.h"
#include "tools/zandrix-level/sokoban_import.h"

namespace {

using zandrix::World;
namespace source = zandrix::level_source;
namespace command_line = zandrix::command_line;

constexpr const char* ProgramName = "zandrix-level";

// Goes to the standard output when help is asked for and to the error stream when a command line
// is refused.
const char* const usage =
    "usage: zandrix-level build SOURCE OUTPUT   compile a native level source (.zls)\n"
    "       zandrix-level pack SOURCE OUTPUT    compile a grid pack source (.zgs); also\n"
    "                                           writes OUTPUT's \".sup\" marker beside it\n"
    "       zandrix-level dump FILE [--json]    print a native level file or grid pack\n"
    "       zandrix-level import PUZZLE OUTPUT  turn a puzzle in Sokoban text notation into\n"
    "                                           a goal-mode level source (.zls); OUTPUT -\n"
    "                                           is the standard output\n"
    "       zandrix-level xsb import PUZZLES LEVEL OUTPUT\n"
    "                                           turn the puzzles of a file in Sokoban\n"
    "                                           text notation (.xsb, .txt) into goal-mode\n"
    "                                           level files drawn with the wall, crate,\n"
    "                                           goal and player of the level file LEVEL;\n"
    "                                           OUTPUT N.bin numbers them from N (one\n"
    "                                           puzzle may take any name); a puzzle that\n"
    "                                           breaks a rule is named with its line and\n"
    "                                           column and the others are still written\n"
    "       zandrix-level xsb export LEVEL... OUTPUT\n"
    "                                           write goal-mode level files as puzzles\n"
    "                                           in Sokoban text notation, titled from\n"
    "                                           the catalogue beside them; OUTPUT - is\n"
    "                                           the standard output\n"
    "       zandrix-level show FILE [--record N] -o OUT.png\n"
    "                                           draw a level (record N of a pack) as the\n"
    "                                           game draws it\n"
    "       zandrix-level catalogue SOURCES SOLUTIONS LEVELS OUTPUT\n"
    "                                           write a collection's catalogue: each\n"
    "                                           level's title, idea and par, from its\n"
    "                                           sources' folder, its solution scripts\n"
    "                                           and its built levels and replays\n"
    "       zandrix-level --help                this text\n"
    "       zandrix-level --version             the version\n"
    "The source formats are described in levels/README.md.\n";

// A fault in the source leaves compileNative as a SourceError, which main reports; the output is
// not touched until the whole source has compiled.
int build(const std::string& input, const std::string& output) {
  auto world = std::make_unique<World>();
  source::compileNative(input, *world);
  if (!zandrix::writeLevelFile(*world, output)) {
    std::cerr << "zandrix-level: " << output << " cannot be written\n";
    return 1;
  }
  return 0;
}

// A pack is a pack only with its marker beside it; an output whose marker
// is the output itself (out.sup) would be cut to nothing by the marker.
bool markerIsTheOutput(const std::string& output) {
  const std::string marker = platform::nativePath(zandrix::markerPath(output));
  // The names are compared first because the files may not exist yet, and then only the names can
  // tell.
  if (marker == platform::nativePath(output)) return true;
  std::error_code error;
  // Two different names can still lead to one file, through a link for example. When the files
  // cannot be compared, error is set and the answer is false.
  return std::filesystem::equivalent(platform::nativePath(output), marker, error) && !error;
}

// Ends with 2 when the output's name cannot serve and with 1 when a file cannot be written. The
// source is compiled before either file is opened, so a faulty source changes nothing on the disk.
int pack(const std::string& input, const std::string& output) {
  if (markerIsTheOutput(output)) {
    std::cerr << "zandrix-level: " << output << ": the pack's marker " << zandrix::markerPath(output)
              << " would be the pack itself; name the pack otherwise (for example 7.bin)\n";
    return 2;
  }
  auto world = std::make_unique<World>();
  source::compilePack(input, world->pack);
  // Marks the world as a pack before it is handed to writeLevelFile, the same call that build uses
  // for native levels.
  world->gridMode = 1;
  world->subLevel = -1;  // the pack as compiled, no board written back
  // Without its marker a pack reads as a broken native level: the marker is
  // made ready first, and a pack whose marker still fails does not stay.
  const std::string marker = zandrix::markerPath(output);
  platform::ReplacingFile markerFile = platform::ReplacingFile::open(marker);
  if (!markerFile.isOpen()) {
    std::cerr << "zandrix-level: " << marker << " cannot be written\n";
    return 1;
  }
  if (!zandrix::writeLevelFile(*world, output)) {
    std::cerr << "zandrix-level: " << output << " cannot be written\n";
    return 1;
  }
  // The marker is committed only after the pack is written, so a pack that fails to write returns
  // above without a new marker being put in place.
  if (!markerFile.commit()) {
    std::error_code ignored;
    // A failed removal is not reported on its own, since the command already ends with an error.
    std::filesystem::remove(platform::nativePath(output), ignored);
    std::cerr << "zandrix-level: " << marker << " cannot be written\n";
    return 1;
  }
  return 0;
}

// Names stand in bit order, bit 0 first: flags 5 has bits 0 and 2 set and gives "Loose
// BombPickup". No named bit set gives "-".
std::string flagNames(uint32_t flags) {
  static const char* const names[] = {"Loose",   "Pushable", "BombPickup",  "ActorPass",
                                      "BlockPass", "Harmful", "Dissolver",  "Teleport",
                                      "Exit",    "Ladder",   "Vanish",      "Dissolvable",
                                      "HealthPickup", "PatronPickup", "Door"};
  std::string text;
  // The bound must equal the number of names above. Higher bits are passed over here; the JSON
  // dump also carries the flags as a number, so they still show there.
  for (int bit = 0; bit < 15; ++bit) {
    if (flags & (1u << bit)) text += std::string(text.empty() ? "" : " ") + names[bit];
  }
  return text.empty() ? "-" : text;
}

// Blocks and actors are listed in table order, so an entry's place in the array is its index in
// the world, the same number that printNative prints.
nlohmann::json nativeJson(const World& world) {
  nlohmann::json blocks = nlohmann::json::array();
  for (int i = 0; i < world.blockCount; ++i) {
    const zandrix::Block& b = world.block(i);
    blocks.push_back({{"x", b.x}, {"y", b.y}, {"flags", b.flags}, {"flagNames", flagNames(b.flags)},
                      {"targetX", b.targetX}, {"targetY", b.targetY}, {"left", b.left},
                      {"top", b.top}, {"right", b.right}, {"bottom", b.bottom}});
  }
  nlohmann::json actors = nlohmann::json::array();
  for (int i = 0; i < world.actorCount; ++i) {
    const zandrix::Actor& a = world.actor(i);
    nlohmann::json animations = nlohmann::json::array();
    for (const zandrix::Animation& an : a.animations) {
      animations.push_back({{"firstFrame", an.firstFrame}, {"lastFrame", an.lastFrame},
                            {"left", an.left}, {"top", an.top}, {"right", an.right},
                            {"bottom", an.bottom}});
    }
    actors.push_back({{"kind", a.kind}, {"x", a.x}, {"y", a.y}, {"health", a.health},
                      {"bombs", a.bombs}, {"patrons", a.patrons}, {"animPeriod", a.animPeriod},
                      {"animations", animations}});
  }
  return {{"fileVersion", world.fileVersion}, {"goalMode", world.goalMode},
          {"topDownMode", world.topDownMode}, {"blocks", blocks}, {"actors", actors}};
}

nlohmann::json packJson(const World& world) {
  nlohmann::json levels = nlohmann::json::array();
  for (int i = 0; i < zandrix::GridPackLevels; ++i) {
    // Records lie end to end in the pack, so record i, counted from 0, starts at i times the
    // record size.
    const uint8_t* level = &world.pack[static_cast<size_t>(i) * zandrix::GridLevelSize];
    std::vector<std::string> rows;
    for (int r = 0; r < zandrix::GridRows; ++r) {
      std::string row;
      // A board is stored row by row, 60 tiles to a row: row 2, column 3 is byte 123. The 60 has
      // to agree with GridColumns, which bounds the loop.
      for (int c = 0; c < zandrix::GridColumns; ++c) row += source::tileCharacter(level[r * 60 + c]);
      rows.push_back(row);
    }
    // The title field is 22 bytes and need not end in a zero; strnlen stops at the first zero or
    // at the end of the field, so the bytes after it are never taken in.
    std::string title(reinterpret_cast<const char*>(level + zandrix::TitleOffset),
                      strnlen(reinterpret_cast<const char*>(level + zandrix::TitleOffset), 22));
    levels.push_back({{"title", title}, {"gravity", level[zandrix::GravityOffset]},
                      {"freeze", level[zandrix::FreezeOffset]},
                      {"infotronsNeeded", level[zandrix::InfotronsNeededOffset]},
                      {"ports", level[zandrix::PortsOffset]}, {"board", rows}});
  }
  return {{"gridPack", true}, {"levels", levels}};
}

void printNative(const World& world) {
  std::printf("native level, version %d, %d blocks, %d actors%s%s\n", world.fileVersion,
              world.blockCount, world.actorCount, world.goalMode ? ", goal mode" : "",
              world.topDownMode ? ", top-down mode" : "");
  for (int i = 0; i < world.blockCount; ++i) {
    const zandrix::Block& b = world.block(i);
    std::printf("block %4d at %4d,%4d  %s", i, b.x, b.y, flagNames(b.flags).c_str());
    // The target is printed only for teleports and doors; the JSON form gives it for every block.
    if (b.flags & (zandrix::Teleport | zandrix::Door)) std::printf("  target %d,%d", b.targetX, b.targetY);
    std::printf("\n");
  }
  for (int i = 0; i < world.actorCount; ++i) {
    const zandrix::Actor& a = world.actor(i);
    std::printf("actor %3d kind %d at %4d,%4d  health %d bombs %d patrons %d period %d\n", i, a.kind,
                a.x, a.y, a.health, a.bombs, a.patrons, a.animPeriod);
  }
}

// Prints from packJson's result rather than from the raw records, so the text and JSON dumps
// cannot disagree. A field renamed there must be renamed here too.
void printPack(const World& world) {
  nlohmann::json json = packJson(world);
  int index = 0;
  for (const auto& level : json["levels"]) {
    // The index is raised before it is printed, so levels count from 1, as show's --record does.
    std::printf("level %d \"%s\" gravity=%d freeze=%d ports=%d needed=%d\n", ++index,
                level["title"].get<std::string>().c_str(), level["gravity"].get<int>(),
                level["freeze"].get<int>(), level["ports"].get<int>(),
                level["infotronsNeeded"].get<int>());
    for (const auto& row : level["board"]) std::printf("%s\n", row.get<std::string>().c_str());
    std::printf("end\n");
  }
}

// Returns its status without checking that the output arrived; main passes that status through
// printedWhole.
int dump(const std::string& file, bool json) {
  auto world = std::make_unique<World>();
  if (!zandrix::readLevelFile(*world, file)) {
    std::cerr << "zandrix-level: " << file << " is no level file\n";
    return 1;
  }
  if (json) {
    // One reading serves both kinds of file: gridMode tells which tables of the world to print.
    // The argument of dump is the indent, one space a level.
    std::cout << (world->gridMode ? packJson(*world) : nativeJson(*world)).dump(1) << "\n";
  } else if (world->gridMode) {
    printPack(*world);
  } else {
    printNative(*world);
  }
  return 0;
}

// Declared ahead of its definition because the commands that can write to the standard output come
// before it.
int printedWhole(int status);

// The puzzle is read as a source is, with a source's limits; "-" as the
// output is the standard output, any other output is replaced whole.
int import(const std::string& input, const std::string& output) {
  std::string whyNot;
  const std::optional<std::string> text = platform::readWholeFile(input, source::MaxSourceBytes, whyNot);
  if (!text) {
    std::cerr << "zandrix-level: " << input << ": " << whyNot << "\n";
    return 1;
  }
  // Throws SourceError for a puzzle that breaks the notation's rules. This happens before the
  // output is opened, so a refused puzzle leaves an existing file as it was.
  std::string level = source::importSokoban(*text, input);
  if (output == "-") {
    std::cout << level;
    return printedWhole(0);
  }
  // Zero means success here; any other value is the error code that failureReason puts into words.
  if (int error = platform::replaceWholeFile(output, level)) {
    std::cerr << "zandrix-level: " << output << " cannot be written: " << platform::failureReason(error) << "\n";
    return 1;
  }
  return 0;
}

// A level file as the game loads it, bounds computed; false after saying why.
bool readLevel(const std::string& path, World& world) {
  if (!zandrix::readLevelFile(world, path)) {
    std::cerr << "zandrix-level: " << path << " is no level file\n";
    return false;
  }
  zandrix::computeOpaqueBounds(world);
  return true;
}

// The number N of an output named N.bin; nothing for any other name.
std::optional<long> numberedOutput(const std::string& output) {
  const std::filesystem::path path(output);
  const std::string stem = path.stem().string();
  // Six digits at most keep the number far within a long, so stol cannot fail: "levels/7.bin"
  // gives 7, while "7.txt", "a7.bin" and "1234567.bin" give nothing.
  if (path.extension() != ".bin" || stem.empty() || stem.size() > 6 ||
      stem.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return std::stol(stem);
}

int xsbImport(const std::string& input, const std::string& picturesLevel, const std::string& output) {
  std::string whyNot;
  const std::optional<std::string> text = platform::readWholeFile(input, zandrix::xsb::MaxTextBytes, whyNot);
  if (!text) {
    std::cerr << "zandrix-level: " << input << ": " << whyNot << "\n";
    return 1;
  }
  // One world is used twice: first for the level that lends its pictures, then, once the pieces
  // are taken from it, for building each puzzle in turn.
  auto world = std::make_unique<World>();
  if (!readLevel(picturesLevel, *world)) return 1;
  const std::optional<zandrix::xsb::Pieces> pieces = zandrix::xsb::piecesOf(*world, whyNot);
  if (!pieces) {
    std::cerr << "zandrix-level: " << picturesLevel << ": " << whyNot << "\n";
    return 1;
  }
  const zandrix::xsb::Collection collection = zandrix::xsb::readPuzzles(*text);
  // Refused puzzles are all reported first and do not stop the others; they only turn the final
  // status into 1.
  for (const zandrix::xsb::Refusal& refusal : collection.refused) {
    std::cerr << "zandrix-level: " << input << ": " << zandrix::xsb::describe(refusal) << "\n";
  }
  const std::optional<long> first = numberedOutput(output);
  // Without a number to count from, several puzzles would all be written to the same path, each
  // over the last. The check comes before the first write, so nothing is left half done.
  if (!first && collection.puzzles.size() > 1) {
    std::cerr << "zandrix-level: " << input << " holds " << collection.puzzles.size()
              << " puzzles; name the output N.bin to number them from N\n";
    return 2;
  }
  const std::filesystem::path folder = std::filesystem::path(output).parent_path();
  for (size_t i = 0; i < collection.puzzles.size(); ++i) {
    zandrix::xsb::buildLevel(collection.puzzles[i], *pieces, *world);
    // With the output out/12.bin, three puzzles go to out/12.bin, out/13.bin and out/14.bin. The
    // numbers follow the accepted puzzles, so a refused one leaves no gap. Leading zeros are lost:
    // 007.bin is written as 7.bin.
    const std::string path =
        first ? (folder / (std::to_string(*first + static_cast<long>(i)) + ".bin")).string() : output;
    // A failed write ends the command at once; the levels written before it stay.
    if (!zandrix::writeLevelFile(*world, path)) {
      std::cerr << "zandrix-level: " << path << " cannot be written\n";
      return 1;
    }
    std::cout << path << ": " << (collection.puzzles[i].title.empty() ? "(untitled)" : collection.puzzles[i].title)
              << "\n";
  }
  return printedWhole(collection.refused.empty() ? 0 : 1);
}

// A shipped level's title, from the catalogue beside it ("levels/7.bin" is
// level 7 of "levels/catalogue.txt"); none for a level of another name.
std::string catalogueTitle(const std::string& level) {
  // The same reading of N.bin that numbers xsbImport's outputs serves here to find the number of
  // an input.
  const std::optional<long> number = numberedOutput(level);
  if (!number) return {};
  std::string whyNot;
  const std::filesystem::path folder = std::filesystem::path(level).parent_path();
  const std::optional<std::string> text =
      platform::readWholeFile((folder / "catalogue.txt").string(), 1u << 20, whyNot);
  // A level without a catalogue beside it is exported untitled rather than refused. The reason in
  // whyNot is dropped on purpose of that, as is a catalogue larger than 1 MiB.
  if (!text) return {};
  const zandrix::Catalogue catalogue = zandrix::parseCatalogue(*text);
  // The second part of the key is 0 for a whole level, as makeCatalogue writes it for a numbered
  // source; pack records carry 1 and up there. So 7.bin looks up 7, 0.
  const zandrix::CatalogueEntry* entry = catalogue.find({static_cast<int32_t>(*number), 0});
  // The title is returned as a copy because the entry belongs to the catalogue, which ends with
  // this function.
  return entry ? entry->title : std::string();
}

// All levels are turned into puzzles before any text is written. One level that cannot be read or
// is no puzzle ends the command, and the output file is left untouched.
int xsbExport(const std::vector<std::string>& levels, const std::string& output) {
  std::vector<zandrix::xsb::Puzzle> puzzles;
  auto world = std::make_unique<World>();
  for (const std::string& level : levels) {
    if (!readLevel(level, *world)) return 1;
    std::string whyNot;
    std::optional<zandrix::xsb::Puzzle> puzzle = zandrix::xsb::puzzleOf(*world, catalogueTitle(level), whyNot);
    if (!puzzle) {
      std::cerr << "zandrix-level: " << level << " is no Sokoban puzzle: " << whyNot << "\n";
      return 1;
    }
    puzzles.push_back(std::move(*puzzle));
  }
  const std::string text = zandrix::xsb::writePuzzles(puzzles);
  if (output == "-") {
    std::cout << text;
    return printedWhole(0);
  }
  if (int error = platform::replaceWholeFile(output, text)) {
    std::cerr << "zandrix-level: " << output << " cannot be written: " << platform::failureReason(error) << "\n";
    return 1;
  }
  return 0;
}

// xsb import PUZZLES LEVEL OUTPUT | xsb export LEVEL... OUTPUT
int xsb(const std::vector<std::string>& args) {
  if (args.size() == 5 && args[1] == "import") return xsbImport(args[2], args[3], args[4]);
  if (args.size() >= 4 && args[1] == "export") {
    // The words between "export" and the last are the levels: "xsb export 1.bin 2.bin out.xsb"
    // passes the first two files and writes to the third. The size check of 4 ensures at least one
    // level.
    return xsbExport(std::vector<std::string>(args.begin() + 2, args.end() - 1), args.back());
  }
  std::cerr << ProgramName << ": xsb takes import PUZZLES LEVEL OUTPUT or export LEVEL... OUTPUT\n" << usage;
  return command_line::UsageError;
}

// show FILE [--record N] -o OUT.png, the options in either order.
int show(const std::vector<std::string>& args) {
  std::string file, output;
  long record = 1;
  for (size_t i = 1; i < args.size(); ++i) {
    // An option counts as one only when a word follows it to be its value; the increments below
    // step over that value, so it is not taken for the file.
    if ((args[i] == "-o" || args[i] == "--record") && i + 1 < args.size()) {
      if (args[i] == "-o") {
        output = args[++i];
        continue;
      }
      const std::string& value = args[++i];
      char* end = nullptr;
      record = std::strtol(value.c_str(), &end, 10);
      // The number must use up the whole word, so "3x" is refused. A number too large for a long
      // comes back as the largest one and fails the range check.
      if (value.empty() || *end != '\0' || record < 1 || record > zandrix::GridPackLevels) {
        std::cerr << "zandrix-level: the record must be 1.." << zandrix::GridPackLevels << "\n";
        return command_line::UsageError;
      }
    } else if (file.empty()) {
      file = args[i];
    } else {
      std::cerr << usage;
      return command_line::UsageError;
    }
  }
  if (file.empty() || output.empty()) {
    std::cerr << "zandrix-level: show needs a level file and -o OUT.png\n" << usage;
    return command_line::UsageError;
  }
  // The cast loses nothing, since the record was held to the size of a pack above. An empty answer
  // means that the picture was written.
  std::string error = source::showLevel(file, static_cast<int>(record), output);
  if (!error.empty()) {
    std::cerr << "zandrix-level: " << error << "\n";
    return 1;
  }
  return 0;
}

// A dump cut short (a full disk, a closed pipe) is no dump.
int printedWhole(int status) {
  // The text dumps use printf while the others use cout, so both are flushed and checked. The
  // stream goes first, as its text may pass through stdout's buffer on the way out.
  std::cout.flush();
  if (!std::cout || std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "zandrix-level: the output cannot be written\n";
    // A failure found earlier keeps its own status; only a success is turned into 1.
    return status == 0 ? 1 : status;
  }
  return status;
}

// Replaced whole, so that a build stopped while writing it leaves the old one.
int catalogue(const std::string& sources, const std::string& solutions, const std::string& levels,
              const std::string& output) {
  std::error_code error;
  // Checked first because walking a missing folder would throw a filesystem error, and main
  // catches only SourceError. The error argument keeps this check itself from throwing.
  if (!std::filesystem::is_directory(sources, error)) {
    std::cerr << "zandrix-level: " << sources << " is not a folder\n";
    return 1;
  }
  const zandrix::Catalogue made = zandrix::level_catalogue::makeCatalogue(sources, solutions, levels);
  if (platform::replaceWholeFile(output, zandrix::catalogueText(made)) != 0) {
    std::cerr << "zandrix-level: " << output << " cannot be written\n";
    return 1;
  }
  return 0;
}

// The words of a command line that are options, but none of ours.
std::optional<std::string> unknownOption(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    // A lone "-" is one character long and passes, as it names the standard output for import and
    // xsb export.
    if (word.size() < 2 || word[0] != '-') continue;
    // --json is accepted only as the third word of dump, so "dump --json FILE" is refused here
    // instead of taking --json for a file name.
    const bool dumpsJson = word == "--json" && i == 2 && args[0] == "dump";
    const bool showOption = (word == "-o" || word == "--record") && args[0] == "show";
    if (!dumpsJson && !showOption && !command_line::isHelp(word) && !command_line::isVersion(word)) return word;
  }
  return std::nullopt;
}

// The status to end with when the command line asks for help or the version
// or is not understood; nothing when a command is to run.
std::optional<int> answerCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) {
    std::cerr << usage;
    return command_line::UsageError;
  }
  if (std::optional<std::string> option = unknownOption(args)) {
    return command_line::refuseUnknown(ProgramName, *option);
  }
  // Help is answered wherever it stands, so "build --help" prints the usage instead of complaining
  // of missing arguments.
  for (const std::string& word : args) {
    if (command_line::isHelp(word)) {
      std::cout << usage;
      return 0;
    }
  }
  // The version is given only when asked for alone; with more words after it, --version falls
  // through and is refused as an unknown command.
  if (command_line::isVersion(args[0]) && args.size() == 1) {
    command_line::printVersion(ProgramName);
    return 0;
  }
  const std::string& command = args[0];
  if (command == "show" || command == "xsb") return std::nullopt;  // their words are their own to check
  if (command != "build" && command != "pack" && command != "dump" && command != "import" &&
      command != "catalogue") {
    return command_line::refuse(ProgramName, command, "unknown command");
  }
  // The counts include the command itself: dump takes 2 words, or 3 with --json, catalogue takes
  // 5, and build, pack and import take 3.
  const bool counted = command == "dump"        ? (args.size() == 2 || (args.size() == 3 && args[2] == "--json"))
                       : command == "catalogue" ? args.size() == 5
                                                : args.size() == 3;
  if (!counted) {
    std::cerr << ProgramName << ": wrong number of arguments for '" << command << "'\n" << usage;
    return command_line::UsageError;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  platform::ignoreFileSizeLimitSignal();
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    // From here on args is not empty, its command is known and, except for show and xsb, the
    // number of words is right.
    if (std::optional<int> status = answerCommandLine(args)) return *status;
    if (args[0] == "build") return build(args[1], args[2]);
    if (args[0] == "pack") return pack(args[1], args[2]);
    if (args[0] == "import") return import(args[1], args[2]);
    if (args[0] == "show") return show(args);
    if (args[0] == "xsb") return xsb(args);
    if (args[0] == "catalogue") return catalogue(args[1], args[2], args[3], args[4]);
    // Only dump is left at this point. A third word can be nothing but --json, as
    // answerCommandLine lets no other through.
    return printedWhole(dump(args[1], args.size() == 3));
  } catch (const source::SourceError& error) {
    // Faults thrown while compiling a source or importing a puzzle end up here, with a message
    // that already names the source.
    std::cerr << "zandrix-level: " << error.what() << "\n";
    return 1;
  }
}
