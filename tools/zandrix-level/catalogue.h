// The catalogue of a collection, made at build time from the sources that
// hold its levels' titles and ideas and from the shipped winning replays.
#pragma once

#include <string>

#include "game/progress/catalogue.h"

namespace zandrix::level_catalogue {

// The collection's catalogue: its sources' folder (N.zls, puzzles/N.txt,
// pack.zgs), the folder of the solution scripts (COLLECTION-N.txt, whose
// first line gives the push search's fewest pushes and moves) and the built
// levels with their replays (N.zrp, 1-R.zrp). A title or idea a source does
// not give stays empty; a par without a replay is none.
Catalogue makeCatalogue(const std::string& sources, const std::string& solutions,
                        const std::string& levels);

}  // namespace zandrix::level_catalogue
