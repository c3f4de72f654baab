// The catalogue shipped beside a collection's levels: each level's title, its
// one-line idea and its par, the figures of its shipped winning replay (and,
// in a goal-mode level, the fewest pushes the push search found). The build
// writes it; the game only reads it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/progress.h"

namespace zandrix {

constexpr const char* CataloguePath = "levels\\catalogue.txt";

struct CatalogueEntry {
  LevelKey key;
  std::string title;
  std::string idea;
  std::optional<int64_t> parTicks;
  std::optional<int64_t> parMoves;
  std::optional<int64_t> parPushes;
  bool operator==(const CatalogueEntry&) const = default;
};

struct Catalogue {
  // In the order of their keys.
  std::vector<CatalogueEntry> levels;
  const CatalogueEntry* find(LevelKey key) const;
};

// The file's text: a header line, then one level a line, its fields parted
// by tabs: LEVEL RECORD PAR_TICKS PAR_MOVES PAR_PUSHES TITLE IDEA, "-" for a
// par the level has none of. Titles and ideas hold no tab or line break.
std::string catalogueText(const Catalogue& catalogue);
// What can be read of the text: a line that cannot is left out.
Catalogue parseCatalogue(std::string_view text);
// The catalogue of this folder; empty without one.
Catalogue readCatalogue();

// The key of the level the world plays: its record from 1 in a grid pack.
LevelKey levelKeyOf(const World& world);

// The title the player reads for the level the world plays: the catalogue's,
// else the grid record's own, else none.
std::string levelTitleOf(const World& world, const Catalogue& catalogue);

}  // namespace zandrix
