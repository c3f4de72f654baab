/*
 * Turns the level catalogue's text into entries sorted by key and back again, and works out the
 * title of the level in the world. Reading checks the header line, then cuts each further line at
 * its tabs and puts the resulting entry at its sorted place, which the binary search in find
 * depends on. Writing puts out the same fields in the same order, so the two directions must
 * change together.
 */
#include "game/progress/catalogue.h"

#include <algorithm>
#include <charconv>

#include "platform/files/files.h"

namespace zandrix {

namespace {

constexpr std::string_view CatalogueHeader = "zandrix catalogue 1";
constexpr size_t MaxCatalogueBytes = size_t{4} * 1024 * 1024;
constexpr size_t CatalogueFields = 7;

// Empty parts are kept, so "a\t\tb" gives three parts and an empty text gives one. The parts are
// views into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t at = 0;
  while (true) {
    const size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return parts;
}

// The whole word must be the number: an empty word, "12x", " 5", "+5" or a value too big for 64
// bits gives nullopt.
std::optional<int64_t> numberOf(std::string_view word, int64_t lowest, int64_t highest) {
  int64_t value = 0;
  auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size() || value < lowest || value > highest) {
    return std::nullopt;
  }
  return value;
}

// A "-" is valid and leaves par as it came in, empty in a fresh entry; false means a malformed
// word.
bool parOf(std::string_view word, std::optional<int64_t>& par) {
  if (word == "-") return true;
  par = numberOf(word, 0, INT64_MAX / 2);
  return par.has_value();
}

std::string parText(const std::optional<int64_t>& par) { return par ? std::to_string(*par) : "-"; }

// A field never holds the separators of the file.
std::string plain(std::string_view text) {
  std::string out(text);
  std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
  return out;
}

std::optional<CatalogueEntry> entryOf(std::string_view line) {
  const std::vector<std::string_view> fields = split(line, '\t');
  if (fields.size() != CatalogueFields) return std::nullopt;
  const std::optional<int64_t> level = numberOf(fields[0], 1, INT32_MAX);
  // The upper end is included because grid records count from 1 here, 0 being a sprite level (see
  // levelKeyOf).
  const std::optional<int64_t> record = numberOf(fields[1], 0, GridPackLevels);
  if (!level || !record) return std::nullopt;
  CatalogueEntry entry;
  entry.key = {static_cast<int32_t>(*level), static_cast<int32_t>(*record)};
  if (!parOf(fields[2], entry.parTicks) || !parOf(fields[3], entry.parMoves) ||
      !parOf(fields[4], entry.parPushes)) {
    return std::nullopt;
  }
  entry.title = plain(fields[5]);
  entry.idea = plain(fields[6]);
  return entry;
}

std::string gridRecordTitle(const World& world) {
  const auto* title = reinterpret_cast<const char*>(world.board.data() + TitleOffset);
  std::string text(title, static_cast<size_t>(TitleEndOffset - TitleOffset));
  // Without a NUL, find returns npos and min keeps the full field.
  text.resize(std::min(text.find('\0'), text.size()));
  // Only what a title may hold: letters, digits, blanks and marks.
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) c = ' ';
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return text;
}

}  // namespace

// Needs levels sorted by key. The pointer goes into that vector, so adding or removing entries can
// invalidate it.
const CatalogueEntry* Catalogue::find(LevelKey key) const {
  auto at = std::lower_bound(levels.begin(), levels.end(), key,
                             [](const CatalogueEntry& entry, LevelKey k) { return entry.key < k; });
  return at != levels.end() && at->key == key ? &*at : nullptr;
}

std::string catalogueText(const Catalogue& catalogue) {
  std::string text(CatalogueHeader);
  text += '\n';
  for (const CatalogueEntry& entry : catalogue.levels) {
    text += std::to_string(entry.key.level) + "\t" + std::to_string(entry.key.record) + "\t" +
            parText(entry.parTicks) + "\t" + parText(entry.parMoves) + "\t" + parText(entry.parPushes) +
            "\t" + plain(entry.title) + "\t" + plain(entry.idea) + "\n";
  }
  return text;
}

// A wrong header gives an empty catalogue, while a malformed line costs only itself. Of two lines
// with one key, the first stays.
Catalogue parseCatalogue(std::string_view text) {
  Catalogue catalogue;
  std::vector<std::string_view> lines = split(text, '\n');
  if (lines.empty()) return catalogue;
  // Done before the header is compared, so that a text with CRLF line ends matches too.
  for (std::string_view& line : lines) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  }
  if (lines[0] != CatalogueHeader) return catalogue;
  for (size_t k = 1; k < lines.size(); ++k) {
    if (lines[k].empty()) continue;
    std::optional<CatalogueEntry> entry = entryOf(lines[k]);
    if (!entry || catalogue.find(entry->key)) continue;
    auto at = std::lower_bound(catalogue.levels.begin(), catalogue.levels.end(), entry->key,
                               [](const CatalogueEntry& e, LevelKey key) { return e.key < key; });
    catalogue.levels.insert(at, std::move(*entry));
  }
  return catalogue;
}

// A file that cannot be read counts as an empty catalogue, and the reason is dropped.
Catalogue readCatalogue() {
  std::string whyNot;
  const std::optional<std::string> text = platform::readWholeFile(CataloguePath, MaxCatalogueBytes, whyNot);
  return text ? parseCatalogue(*text) : Catalogue{};
}

LevelKey levelKeyOf(const World& world) {
  // subLevel counts from 0, the key's record from 1: subLevel 4 gives record 5.
  const int32_t record = world.gridMode ? std::clamp(world.subLevel, 0, GridPackLevels - 1) + 1 : 0;
  return {world.levelNumber, record};
}

// An entry with an empty title falls through to the board's own; a sprite level then has none.
std::string levelTitleOf(const World& world, const Catalogue& catalogue) {
  if (const CatalogueEntry* entry = catalogue.find(levelKeyOf(world))) {
    if (!entry->title.empty()) return entry->title;
  }
  return world.gridMode ? gridRecordTitle(world) : std::string();
}

}  // namespace zandrix
