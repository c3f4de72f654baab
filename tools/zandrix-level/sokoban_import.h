// The standard Sokoban text notation turned into a goal-mode level source.
#pragma once

#include <string>

namespace zandrix::level_source {

// `text` holds one puzzle: '#' wall, '@' player, '+' player on goal, '$'
// crate, '*' crate on goal, '.' goal, ' ', '-' or '_' floor; lines starting
// with ';' are comments. The puzzle is centred in the 20 x 15 play area; the
// source includes `legend` for its pictures. Throws SourceError naming `name`
// for a puzzle larger than the play area, with unequal crates and goals,
// without exactly one player, or with another character.
std::string importSokoban(const std::string& text, const std::string& name,
                          const std::string& legend = "../common/legend.zls");

}  // namespace zandrix::level_source
