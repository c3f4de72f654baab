/*
 * Turns level texts into game data in two stages. A reader first loads the whole source, splices
 * included files in place and keeps the lines with their file and number; then one of two
 * compilers walks that list once. The native compiler fills a world's block and actor tables, so a
 * colour or picture has to be defined before the line that draws on it. The pack compiler fills
 * fixed-size records in order and generates boards for those left over. A fault ends the run with
 * a SourceError and may leave the target partly filled.
 */
#include "tools/zandrix-level/level_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace zandrix::level_source {
namespace {

// File and number travel with the line because lines of several files end up in one list, and an
// error found much later must still name the place it came from.
struct Line {
  std::string file;
  int number = 0;
  std::vector<std::string> words;
  std::string text;  // the raw line, for picture and board rows
};

// Puts the place in front of the message, as in "a.zls:12: unknown flag 'X'". Since it never
// returns, callers use an iterator or a word right after the check that calls it.
[[noreturn]] void fail(const Line& line, const std::string& message) {
  throw SourceError(line.file + ":" + std::to_string(line.number) + ": " + message);
}

// Splits at blanks; "quoted words" keep their blanks. A line whose first
// word starts with '#' is a comment ('#' elsewhere is an ordinary character,
// as maps and legends use it).
std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i >= text.size()) break;
    // A '#' opens a comment only while no word has been taken, so "colour # FF0000" still defines
    // the character '#'.
    if (text[i] == '#' && words.empty()) break;
    std::string word;
    if (text[i] == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') word += text[i++];
      // Steps over the closing quote. If the quote is never closed, the word runs to the end of
      // the text and i ends one past it, which the < tests of the loops allow for. A pair of
      // quotes with nothing between gives an empty word that still counts as a word.
      ++i;
    } else {
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) word += text[i++];
    }
    words.push_back(word);
  }
  return words;
}

// Holds the flattened lines and one reading position that next and nextRaw share, so a command can
// take its rows raw and the following command goes on exactly where it stopped.
class Reader {
 public:
  explicit Reader(const std::string& path) { load(path, 0); }

  // Skips lines without words, so after a true result words[0] exists and callers read it without
  // asking.
  bool next(Line& line) {
    while (position_ < lines_.size()) {
      line = lines_[position_++];
      if (!line.words.empty()) return true;
    }
    return false;
  }
  // The next line as it stands, for rows of pictures and boards.
  bool nextRaw(Line& line) {
    // Blank lines count as rows here, and so do lines that begin with '#': their words are empty
    // but their text is whole, which boards need because '#' is one of their tiles.
    if (position_ >= lines_.size()) return false;
    line = lines_[position_++];
    return true;
  }

 private:
  // Calls itself for each include, so the included lines land where the include line stood; the
  // include line itself is not kept.
  void load(const std::string& path, int depth) {
    std::istringstream in(readSource(path));
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
      ++number;
      if (!text.empty() && text.back() == '\r') text.pop_back();
      Line line{path, number, splitWords(text), text};
      if (!line.words.empty() && line.words[0] == "include") {
        if (line.words.size() != 2) fail(line, "include takes one file name");
        // The main source has depth 0, so files down to depth 9 are read and an include inside one
        // of those fails. This is also what ends a file that includes itself.
        if (depth > 8) fail(line, "includes nest too deep");
        // Names are relative to the folder of the including file, not to the working directory:
        // "common/a.zls" inside levels/x.zls means levels/common/a.zls. An absolute name replaces
        // the folder.
        std::filesystem::path included =
            std::filesystem::path(path).parent_path() / line.words[1];
        try {
          load(included.string(), depth + 1);
        } catch (const SourceError& error) {
          // Each level of inclusion puts its own place in front, as in "main.zls:3: part.zls:
          // cannot be read". Errors found later, while compiling, name only the line's own file
          // and number.
          fail(line, error.what());
        }
        continue;
      }
      // Blank and comment lines are stored too, because only the command that reads a row can tell
      // whether such a line is content.
      lines_.push_back(std::move(line));
    }
  }

  // A source is a regular file of sane size: a device, a pipe or a folder
  // (include /dev/zero) would be read without end, and includes of includes
  // must not multiply into gigabytes.
  std::string readSource(const std::string& path) {
    // The error_code form keeps a failed lookup from throwing a filesystem error, which callers
    // expecting a SourceError would not catch.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) throw SourceError(path + ": cannot be read");
    if (!std::filesystem::is_regular_file(status)) throw SourceError(path + ": is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SourceError(path + ": cannot be read");
    // Asks for one byte more than the limit: a file of exactly 4 MiB leaves that byte unused and
    // passes, a larger one fills it and is refused, without reading the rest.
    std::string text(MaxSourceBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end before the buffer is full is the normal case and sets the end and fail
    // bits, so only the bad bit is tested; gcount then tells how many bytes arrived.
    if (in.bad()) throw SourceError(path + ": cannot be read");
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > MaxSourceBytes) {
      throw SourceError(path + ": is larger than " + std::to_string(MaxSourceBytes / (1024 * 1024)) + " MiB");
    }
    // Counts per inclusion, not per file: a file included five times adds its size five times,
    // just as its lines are stored five times.
    totalBytes_ += text.size();
    if (totalBytes_ > MaxTotalSourceBytes) {
      throw SourceError(path + ": the sources with their includes exceed " +
                        std::to_string(MaxTotalSourceBytes / (1024 * 1024)) + " MiB");
    }
    return text;
  }

  std::vector<Line> lines_;
  size_t position_ = 0;
  size_t totalBytes_ = 0;
};

// Reads decimal or 0x numbers with an optional minus, so "-0x10" gives -16. The whole word must be
// used up: "12a", an empty word and a number too large for a long are refused as not being
// numbers. Both low and high are allowed values.
long parseNumber(const Line& line, const std::string& word, long low, long high) {
  long value = 0;
  int base = 10;
  const char* begin = word.data();
  const char* end = word.data() + word.size();
  bool negative = false;
  if (begin != end && *begin == '-') {
    negative = true;
    ++begin;
  }
  // from_chars does not accept a 0x prefix, so it is taken off here. The length test leaves a bare
  // "0x" in base 10, where reading stops at the x and the word is refused.
  if (end - begin > 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) {
    base = 16;
    begin += 2;
  }
  auto [ptr, ec] = std::from_chars(begin, end, value, base);
  if (ec != std::errc() || ptr != end || begin == end) fail(line, "'" + word + "' is not a number");
  if (negative) value = -value;
  if (value < low || value > high) {
    fail(line, "'" + word + "' lies outside " + std::to_string(low) + ".." + std::to_string(high));
  }
  return value;
}

// key=value words of a line, after the fixed words.
std::map<std::string, std::string> options(const Line& line, size_t from) {
  // Splits at the first '=', so later ones belong to the value. A bare word gets an empty value,
  // which is how flags arrive. A repeated key keeps its last value, and the keys come out sorted,
  // not in source order.
  std::map<std::string, std::string> result;
  for (size_t i = from; i < line.words.size(); ++i) {
    const std::string& word = line.words[i];
    size_t eq = word.find('=');
    if (eq == std::string::npos) {
      result[word] = "";
    } else {
      result[word.substr(0, eq)] = word.substr(eq + 1);
    }
  }
  return result;
}

// The values are masks that placeBlocks joins with |. Goal has no bit of its own; it is shorthand
// for two others.
const std::map<std::string, uint32_t>& flagNames() {
  static const std::map<std::string, uint32_t> names = {
      {"Loose", Loose},         {"Pushable", Pushable},         {"BombPickup", BombPickup},
      {"ActorPass", ActorPass}, {"BlockPass", BlockPass},       {"Harmful", Harmful},
      {"Dissolver", Dissolver}, {"Teleport", Teleport},         {"Exit", Exit},
      {"Ladder", Ladder},       {"Vanish", Vanish},             {"Dissolvable", Dissolvable},
      {"HealthPickup", HealthPickup}, {"PatronPickup", PatronPickup}, {"Door", Door},
      {"Goal", ActorPass | BlockPass},
  };
  return names;
}

const std::map<std::string, uint8_t>& kindNames() {
  static const std::map<std::string, uint8_t> names = {
      {"Player", Player}, {"Monster", Monster}, {"PlayerShot", PlayerShot},
      {"PlacedBomb", PlacedBomb}, {"MonsterShot", MonsterShot}, {"Object", 10},
  };
  return names;
}

// Where a block may stand: up to one block's width beyond the play area.
constexpr long MinBlockX = -32;
constexpr long MaxBlockX = PlayWidth + 32;
constexpr long MinBlockY = -32;
constexpr long MaxBlockY = PlayHeight + 32;

// Earlier lines leave colours, pictures, legend entries and the player kind behind, and later
// lines look them up as they stand at that moment. A changed colour therefore affects only the
// pictures that follow it.
class NativeCompiler {
 public:
  NativeCompiler(const std::string& path, World& world) : reader_(path), world_(world) {}

  void run() {
    world_.releaseRecords();
    world_.blockCount = 0;
    world_.actorCount = 0;
    // A '.' is transparent in pictures without being declared; a colour line may still give it
    // another value.
    colours_['.'] = 0;
    Line line;
    while (reader_.next(line)) {
      const std::string& command = line.words[0];
      if (command == "mode") {
        readMode(line);
      } else if (command == "colour") {
        readColour(line);
      } else if (command == "picture") {
        readPicture(line);
      } else if (command == "block") {
        // A single block is a row of one, so all three commands go through the same checks. The
        // last argument is 0 for across and 1 for down.
        placeBlocks(line, 1, 0);
      } else if (command == "row") {
        placeBlocks(line, countOf(line), 0);
      } else if (command == "column") {
        placeBlocks(line, countOf(line), 1);
      } else if (command == "actor") {
        readActor(line);
      } else if (command == "legend") {
        readLegend(line);
      } else if (command == "map") {
        readMap(line);
      } else {
        fail(line, "unknown command '" + command + "'");
      }
    }
    // Can be judged only after the last line, so no single line is named in the message.
    if (world_.blockCount < 1 || world_.actorCount < 1) {
      throw SourceError("a level needs at least one block and one actor");
    }
    world_.fileVersion = 2;
  }

 private:
  // Sets the kind that Player actors read after this line receive, so it has to come before them.
  // Without a mode line they keep the kind of "side".
  void readMode(const Line& line) {
    if (line.words.size() != 2) fail(line, "mode takes side, goal or topdown");
    const std::string& mode = line.words[1];
    if (mode == "side") {
      playerKind_ = Player;
    } else if (mode == "goal") {
      playerKind_ = GoalPlayer;
    } else if (mode == "topdown") {
      playerKind_ = TopDownPlayer;
    } else {
      fail(line, "mode takes side, goal or topdown");
    }
  }

  void readColour(const Line& line) {
    if (line.words.size() != 3 || line.words[1].size() != 1) {
      fail(line, "colour takes one character and RRGGBB or none");
    }
    char ch = line.words[1][0];
    // Stores 0, whose zero top byte leaves the pixel transparent, unlike 000000, which becomes the
    // opaque black 0xFF000000.
    if (line.words[2] == "none") {
      colours_[ch] = 0;
      return;
    }
    // The added prefix makes parseNumber read the digits as hexadecimal. For example, FF8000
    // splits into red FF, green 80 and blue 00 and is stored as 0xFF0080FF.
    long rgb = parseNumber(line, "0x" + line.words[2], 0, 0xFFFFFF);
    uint32_t red = static_cast<uint32_t>(rgb >> 16) & 0xFF;
    uint32_t green = static_cast<uint32_t>(rgb >> 8) & 0xFF;
    uint32_t blue = static_cast<uint32_t>(rgb) & 0xFF;
    // Pictures keep red in the low byte; the top byte marks the pixel opaque.
    colours_[ch] = 0xFF000000u | (blue << 16) | (green << 8) | red;
  }

  void readPicture(const Line& line) {
    if (line.words.size() != 2) fail(line, "picture takes a name");
    Sprite32 pixels{};
    for (int row = 0; row < 32; ++row) {
      Line rowLine;
      if (!reader_.nextRaw(rowLine)) fail(line, "picture ends early");
      std::string text = rowLine.text;
      // Rows may be indented with blanks, so a row cannot begin with a blank as a pixel.
      // Characters after the 32nd are ignored.
      size_t start = text.find_first_not_of(' ');
      text = start == std::string::npos ? std::string() : text.substr(start);
      if (text.size() < 32) fail(rowLine, "a picture row holds 32 characters");
      for (int column = 0; column < 32; ++column) {
        auto it = colours_.find(text[static_cast<size_t>(column)]);
        if (it == colours_.end()) {
          fail(rowLine, std::string("no colour for '") + text[static_cast<size_t>(column)] + "'");
        }
        // Pixels are stored column by column: column 2, row 5 goes to index 2 * 32 + 5 = 69.
        // Swapping the two would mirror the picture about its diagonal.
        pixels[static_cast<size_t>(column * 32 + row)] = it->second;
      }
    }
    Line endLine;
    if (!reader_.next(endLine) || endLine.words[0] != "end") fail(line, "picture needs its end");
    pictures_[line.words[1]].assign(pixels);
  }

  // The reference stays valid while further pictures are added, because a std::map does not move
  // its elements.
  const Picture& picture(const Line& line, const std::string& name) {
    auto it = pictures_.find(name);
    if (it == pictures_.end()) fail(line, "no picture '" + name + "'");
    return it->second;
  }

  // A count of at least 1 keeps the last block from landing before the first when placeBlocks
  // works out the end of the row.
  int countOf(const Line& line) {
    if (line.words.size() < 5) fail(line, "row and column take picture x y count");
    return static_cast<int>(parseNumber(line, line.words[4], 1, MaxBlocks));
  }

  // block PICTURE X Y [FLAG ...] [target=X,Y]; row and column add a count
  // and place the blocks side by side, 32 pixels apart.
  void placeBlocks(const Line& line, int count, int vertical) {
    if (line.words.size() < 4) fail(line, "blocks take picture x y");
    const Picture& image = picture(line, line.words[1]);
    long x = parseNumber(line, line.words[2], MinBlockX, MaxBlockX);
    long y = parseNumber(line, line.words[3], MinBlockY, MaxBlockY);
    // Word 4 is the first option of a block but the count of a row or column, whose options start
    // one word later.
    size_t first = line.words[0] == "block" ? 4 : 5;
    uint32_t flags = 0;
    int16_t targetX = 0;
    int16_t targetY = 0;
    for (const auto& [key, value] : options(line, first)) {
      if (key == "target") {
        // The whole target is one word, as in target=320,64; a blank around the comma would split
        // it into two options.
        size_t comma = value.find(',');
        if (comma == std::string::npos) fail(line, "target takes X,Y");
        targetX = static_cast<int16_t>(parseNumber(line, value.substr(0, comma), -32768, 32767));
        targetY = static_cast<int16_t>(parseNumber(line, value.substr(comma + 1), -32768, 32767));
        continue;
      }
      auto it = flagNames().find(key);
      if (it == flagNames().end()) fail(line, "unknown flag '" + key + "'");
      flags |= it->second;
    }
    // The last block of a row or column stays where a single block may stand.
    const long lastX = x + (vertical ? 0 : 32L * (count - 1));
    // A row of 20 from x 0 ends at 32 * 19 = 608. Testing the last block is enough, since the
    // first was checked above and the others lie between them; it also keeps the 16-bit casts
    // below within range.
    const long lastY = y + (vertical ? 32L * (count - 1) : 0);
    if (lastX > MaxBlockX || lastY > MaxBlockY) {
      fail(line, std::string(vertical ? "the column" : "the row") + " leaves the play area: its last block would be at " +
                     std::to_string(lastX) + "," + std::to_string(lastY));
    }
    for (int i = 0; i < count; ++i) {
      // Tested for each block, because the room left depends on what earlier lines and maps have
      // placed.
      if (world_.blockCount >= MaxBlocks) fail(line, "a level holds at most 1024 blocks");
      auto block = std::make_unique<Block>();
      block->x = static_cast<int16_t>(x + (vertical ? 0 : 32 * i));
      block->y = static_cast<int16_t>(y + (vertical ? 32 * i : 0));
      block->flags = flags;
      block->targetX = targetX;
      block->targetY = targetY;
      block->image = image;
      // 31 is the last pixel index along a side of 32.
      block->right = 31;
      block->bottom = 31;
      world_.blocks[static_cast<size_t>(world_.blockCount++)] = std::move(block);
    }
  }

  // actor KIND X Y [health=N] [bombs=N] [patrons=N] [period=N], then lines
  // "anim K PICTURE ..." and "end".
  void readActor(const Line& line) {
    if (line.words.size() < 4) fail(line, "actor takes kind x y");
    auto kind = kindNames().find(line.words[1]);
    if (kind == kindNames().end()) fail(line, "unknown kind '" + line.words[1] + "'");
    if (world_.actorCount >= MaxActors) fail(line, "a level holds at most 128 actors");
    auto actor = std::make_unique<Actor>();
    actor->kind = kind->second == Player ? playerKind_ : kind->second;
    actor->x = static_cast<int16_t>(parseNumber(line, line.words[2], -32, 672));
    actor->y = static_cast<int16_t>(parseNumber(line, line.words[3], -32, 512));
    // The default has to be set before the options are read, or it would overwrite a health given
    // there.
    actor->health = 100;
    for (const auto& [key, value] : options(line, 4)) {
      if (key == "health") {
        actor->health = static_cast<int16_t>(parseNumber(line, value, -32768, 32767));
      } else if (key == "bombs") {
        actor->bombs = static_cast<uint8_t>(parseNumber(line, value, 0, 255));
      } else if (key == "patrons") {
        actor->patrons = static_cast<uint8_t>(parseNumber(line, value, 0, 255));
      } else if (key == "period") {
        actor->animPeriod = static_cast<uint8_t>(parseNumber(line, value, 0, 255));
      } else {
        fail(line, "unknown actor setting '" + key + "'");
      }
    }
    Line animLine;
    bool ended = false;
    while (reader_.next(animLine)) {
      if (animLine.words[0] == "end") {
        ended = true;
        break;
      }
      if (animLine.words[0] != "anim" || animLine.words.size() < 3) {
        fail(animLine, "an actor holds lines 'anim K PICTURE ...' and 'end'");
      }
      int index = static_cast<int>(parseNumber(animLine, animLine.words[1], 0, AnimationCount - 1));
      Animation& animation = actor->animations[static_cast<size_t>(index)];
      // The first two words are "anim" and the index. The check above leaves at least one picture,
      // so frames - 1 below cannot wrap around.
      size_t frames = animLine.words.size() - 2;
      if (frames > FramesPerAnimation) fail(animLine, "an animation holds at most 64 frames");
      for (size_t f = 0; f < frames; ++f) {
        animation.frames[f] = picture(animLine, animLine.words[f + 2]);
      }
      animation.firstFrame = 0;
      animation.lastFrame = static_cast<uint8_t>(frames - 1);
    }
    if (!ended) fail(line, "actor needs its end");
    // Animations the source leaves out show the idle picture.
    for (int k = 1; k < AnimationCount; ++k) {
      Animation& animation = actor->animations[static_cast<size_t>(k)];
      // An animation that no line has set is known by its empty first frame together with a last
      // frame of 0.
      if (animation.frames[0].empty() && animation.lastFrame == 0) {
        animation = actor->animations[0];
      }
    }
    // The actor enters the table only once its end has been seen, so a half-read one is never
    // counted.
    world_.actors[static_cast<size_t>(world_.actorCount++)] = std::move(actor);
  }

  // legend CHAR PICTURE [FLAG ...] [target=X,Y]: what a character of a map places.
  void readLegend(const Line& line) {
    if (line.words.size() < 3 || line.words[1].size() != 1) {
      fail(line, "legend takes one character, a picture and flags");
    }
    // The entry is kept as a ready block line, "block PICTURE 0 0 FLAGS", whose coordinates
    // readMap replaces for each cell. Picture and flags are looked up when a map uses it, so the
    // picture may follow the legend as long as it precedes the map.
    Line blockLine = line;
    blockLine.words = {"block", line.words[2], "0", "0"};
    blockLine.words.insert(blockLine.words.end(), line.words.begin() + 3, line.words.end());
    legend_[line.words[1][0]] = blockLine;
  }

  // map, then 15 rows of 20 characters, one per 32 x 32 cell of the play
  // area, and end. Blanks and characters without a legend place nothing.
  void readMap(const Line& line) {
    for (int row = 0; row < PlayHeight / 32; ++row) {
      Line rowLine;
      if (!reader_.nextRaw(rowLine)) fail(line, "map ends early");
      // Shorter rows leave the remaining cells empty and longer ones are cut off. Unlike picture
      // rows these are not trimmed, since the position gives the place: column 5 of row 3 becomes
      // x 160, y 96.
      for (size_t column = 0; column < rowLine.text.size() && column < PlayWidth / 32; ++column) {
        auto it = legend_.find(rowLine.text[column]);
        if (it == legend_.end()) continue;
        Line blockLine = it->second;
        // An error while placing then carries the number of the map row instead of the legend's.
        blockLine.number = rowLine.number;
        blockLine.words[2] = std::to_string(column * 32);
        blockLine.words[3] = std::to_string(row * 32);
        placeBlocks(blockLine, 1, 0);
      }
    }
    Line endLine;
    if (!reader_.next(endLine) || endLine.words[0] != "end") fail(line, "map needs its end");
  }

  // Built in the constructor, so a source that cannot be loaded fails before run has touched the
  // world.
  Reader reader_;
  World& world_;
  std::map<char, Line> legend_;
  uint8_t playerKind_ = Player;
  std::map<char, uint32_t> colours_;
  std::map<std::string, Picture> pictures_;
};

struct TileName {
  char ch;
  uint8_t code;
};

// Both directions search this one table and take the first match, so a character or code may stand
// here only once. Case matters: 'v' and 'V', 'o' and 'O' are different tiles.
constexpr TileName tileNames[] = {
    {' ', Empty},          {'o', Ball},            {'.', Soil},
    {'@', PlayerTile},     {'+', Infotron},        {'#', Wall},
    {'=', BorderWall},     {'E', ExitDoor},        {'d', DropCharge},
    {'>', PortRight},      {'v', PortDown},        {'<', PortLeft},
    {'^', PortUp},         {'}', GravityPortRight}, {'V', GravityPortDown},
    {'{', GravityPortLeft}, {'A', GravityPortUp},  {'*', StarEnemy},
    {'r', RemoteCharge},   {'!', Detonator},       {'b', BombItem},
    {'|', PortVertical},   {'-', PortHorizontal},  {'x', PortCross},
    {'O', OrbEnemy},       {',', StripedSoil},     {'S', SolidWall},
};

// Cells a player can walk into without pushing or blasting anything.
bool walkable(uint8_t code) {
  // Used both for carving and for counting, so a code listed here is left standing in the corridor
  // and walked through by the count.
  return code == Empty || code == Soil || code == StripedSoil || code == Infotron ||
         code == BombItem || code == ExitDoor || code == PlayerTile;
}

// A soil corridor along row 1 and down the second-last column guarantees a
// way from the player's corner to the exit; no enemy waits beside it.
void carveWayToExit(uint8_t* level) {
  auto at = [&](int r, int c) -> uint8_t& { return level[r * GridColumns + c]; };
  auto clear = [&](int r, int c) {
    // Cells that can already be walked stay as they are, so infotrons in the corridor are not
    // lost.
    if (!walkable(at(r, c))) at(r, c) = Soil;
    for (int dr = -1; dr <= 1; ++dr) {
      for (int dc = -1; dc <= 1; ++dc) {
        // Needs no range check: the corridor keeps at least one cell away from the edge, so each
        // neighbour is still on the board.
        uint8_t& next = at(r + dr, c + dc);
        if (next == StarEnemy || next == OrbEnemy) next = Soil;
      }
    }
  };
  // On a board of 24 rows and 60 columns this clears columns 2..58 of row 1, then rows 2..21 of
  // column 58, and so ends directly above the exit at row 22.
  for (int c = 2; c < GridColumns - 1; ++c) clear(1, c);
  for (int r = 2; r < GridRows - 2; ++r) clear(r, GridColumns - 2);
}

// Infotrons in the cells a player starting on the PlayerTile can walk to.
int reachableInfotrons(const uint8_t* level) {
  // A flood fill with a stack, starting from the first PlayerTile; a board without one gives 0.
  // Cells are marked when they are pushed, so none enters the stack twice.
  std::vector<bool> seen(GridCells, false);
  std::vector<int> open;
  for (int i = 0; i < GridCells; ++i) {
    if (level[i] == PlayerTile) {
      seen[static_cast<size_t>(i)] = true;
      open.push_back(i);
      break;
    }
  }
  int infotrons = 0;
  while (!open.empty()) {
    int cell = open.back();
    open.pop_back();
    if (level[cell] == Infotron) ++infotrons;
    int r = cell / GridColumns;
    int c = cell % GridColumns;
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : steps) {
      int nr = r + step[0];
      int nc = c + step[1];
      // Row and column are tested before they are joined into an index; otherwise a step right
      // from column 59 would come out as column 0 of the next row.
      if (nr < 0 || nr >= GridRows || nc < 0 || nc >= GridColumns) continue;
      int next = nr * GridColumns + nc;
      if (seen[static_cast<size_t>(next)] || !walkable(level[next])) continue;
      seen[static_cast<size_t>(next)] = true;
      open.push_back(next);
    }
  }
  return infotrons;
}

// A playable board for a record the source leaves out: a soil field in a
// border with walls, balls, infotrons and, further on, enemies; the player at
// the top left and the exit at the bottom right. Later records hold more.
void generateBoard(uint8_t* level, int index) {
  Random rng;
  // The seed depends on the index alone (17 for 0, 7936 for 1), so a record gets the same board
  // each time. An added or moved draw would change the cells after it.
  rng.seed(static_cast<uint32_t>(index) * 7919u + 17u);
  std::fill(level, level + GridLevelSize, 0);
  auto at = [&](int r, int c) -> uint8_t& { return level[r * GridColumns + c]; };
  for (int r = 0; r < GridRows; ++r) {
    for (int c = 0; c < GridColumns; ++c) {
      bool border = r == 0 || r == GridRows - 1 || c == 0 || c == GridColumns - 1;
      at(r, c) = border ? BorderWall : Soil;
    }
  }
  int difficulty = std::min(index, 110);
  int infotrons = 0;
  for (int r = 1; r < GridRows - 1; ++r) {
    for (int c = 1; c < GridColumns - 1; ++c) {
      if (r <= 2 && c <= 3) continue;  // room around the player
      // The tests form a ladder of upper bounds, each reached only when the ones before it fail.
      // For index 0, 0..59 is a wall, 60..99 a ball, 100..179 an infotron, 180..185 empty and
      // 186..199 a bomb; higher rolls leave the soil.
      int roll = rng.draw() % 1000;
      if (roll < 60) {
        at(r, c) = Wall;
      } else if (roll < 60 + 40 + difficulty / 2) {
        at(r, c) = Ball;
      } else if (roll < 180 + difficulty / 2) {
        at(r, c) = Infotron;
        ++infotrons;
      } else if (roll < 186 + difficulty / 4) {
        at(r, c) = Empty;
      } else if (difficulty > 20 && roll < 190 + difficulty / 10) {
        at(r, c) = (roll & 1) ? StarEnemy : OrbEnemy;
      } else if (roll < 200 + difficulty / 10) {
        at(r, c) = BombItem;
      }
    }
  }
  at(1, 1) = PlayerTile;
  at(1, 2) = Soil;
  at(2, 1) = Soil;
  at(GridRows - 2, GridColumns - 2) = ExitDoor;
  // Has to run before the count below, which must see the cells the corridor opens.
  carveWayToExit(level);
  // Ask for most of the infotrons the player can reach, so a few lost to
  // falls and blasts are no loss.
  int reachable = reachableInfotrons(level);
  // The smallest of three limits: what a byte holds, three quarters of those rolled, and those
  // within reach. With 200 rolled and 140 reachable it is min(255, 150, 140) = 140.
  level[InfotronsNeededOffset] =
      static_cast<uint8_t>(std::min({255, infotrons * 3 / 4, reachable}));
  std::string title = "Field " + std::to_string(index + 1);
  std::copy(title.begin(), title.end(), level + TitleOffset);
}

class PackCompiler {
 public:
  PackCompiler(const std::string& path, GridPack& pack) : reader_(path), pack_(pack) {}

  void run() {
    std::vector<bool> given(GridPackLevels, false);
    Line line;
    int next = 0;
    while (reader_.next(line)) {
      if (line.words[0] != "level") fail(line, "a pack source holds 'level' entries");
      if (next >= GridPackLevels) fail(line, "a pack holds 111 levels");
      readLevel(line, next);
      given[static_cast<size_t>(next++)] = true;
    }
    for (int i = 0; i < GridPackLevels; ++i) {
      // Entries take the records in order, so the missing ones are at the end: after a source with
      // 3 levels, records 3..110 are generated.
      if (!given[static_cast<size_t>(i)]) generateBoard(&pack_[static_cast<size_t>(i) * GridLevelSize], i);
    }
  }

 private:
  // level "TITLE" [gravity=N] [freeze=N] [ports=N] [needed=N|all], then 24
  // rows of 60 tile characters and "end".
  void readLevel(const Line& line, int index) {
    uint8_t* level = &pack_[static_cast<size_t>(index) * GridLevelSize];
    // Settings that the line does not name stay 0, and a title shorter than its field is followed
    // by zeros.
    std::fill(level, level + GridLevelSize, 0);
    if (line.words.size() < 2) fail(line, "level takes a title");
    const std::string& title = line.words[1];
    if (title.size() > 22) fail(line, "a title holds at most 22 characters");
    std::copy(title.begin(), title.end(), level + TitleOffset);
    // -1 means that the infotrons on the board are to be counted, which is also what "needed=all"
    // asks for.
    int needed = -1;
    for (const auto& [key, value] : options(line, 2)) {
      if (key == "gravity") {
        level[GravityOffset] = static_cast<uint8_t>(parseNumber(line, value, 0, 255));
      } else if (key == "freeze") {
        level[FreezeOffset] = static_cast<uint8_t>(parseNumber(line, value, 0, 255));
      } else if (key == "ports") {
        level[PortsOffset] = static_cast<uint8_t>(parseNumber(line, value, 0, 255));
      } else if (key == "needed") {
        needed = value == "all" ? -1 : static_cast<int>(parseNumber(line, value, 0, 255));
      } else {
        fail(line, "unknown level setting '" + key + "'");
      }
    }
    int infotrons = 0;
    for (int r = 0; r < GridRows; ++r) {
      Line row;
      if (!reader_.nextRaw(row)) fail(line, "level ends early");
      // Rows are not trimmed, because a blank is the Empty tile; blanks at the end of a row must
      // be present in the source. Characters after the 60th are ignored.
      if (row.text.size() < GridColumns) fail(row, "a board row holds 60 characters");
      for (int c = 0; c < GridColumns; ++c) {
        uint8_t code = 0;
        char ch = row.text[static_cast<size_t>(c)];
        if (!tileFromCharacter(ch, code)) fail(row, std::string("no tile for '") + ch + "'");
        if (code == Infotron) ++infotrons;
        level[r * GridColumns + c] = code;
      }
    }
    Line endLine;
    if (!reader_.next(endLine) || endLine.words[0] != "end") fail(line, "level needs its end");
    // The count is held to what a byte can store, so 300 infotrons give 255. A number from the
    // source is taken as it is.
    level[InfotronsNeededOffset] = static_cast<uint8_t>(needed < 0 ? std::min(infotrons, 255) : needed);
  }

  Reader reader_;
  GridPack& pack_;
};

}  // namespace

// A code without an entry becomes '?', which no tile uses, so it stands out in a listing and
// tileFromCharacter refuses it.
char tileCharacter(uint8_t code) {
  for (const TileName& name : tileNames) {
    if (name.code == code) return name.ch;
  }
  return '?';
}

// Leaves code unchanged when it returns false.
bool tileFromCharacter(char ch, uint8_t& code) {
  for (const TileName& name : tileNames) {
    if (name.ch == ch) {
      code = name.code;
      return true;
    }
  }
  return false;
}

void compileNative(const std::string& path, World& world) { NativeCompiler(path, world).run(); }

void compilePack(const std::string& path, GridPack& pack) { PackCompiler(path, pack).run(); }

}  // namespace zandrix::level_source
