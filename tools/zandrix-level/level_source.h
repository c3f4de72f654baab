// Level sources: plain text that compiles into native level files and grid
// packs. The format is described in levels/README.md.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/world/world.h"

namespace zandrix::level_source {

// The largest source file read, and with its includes. Our largest source is
// a few hundred kilobytes; these leave room for far larger ones while keeping
// a mistaken source from filling the memory.
constexpr size_t MaxSourceBytes = size_t{4} * 1024 * 1024;
constexpr size_t MaxTotalSourceBytes = size_t{16} * 1024 * 1024;

// A fault in a source, naming the file and line.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a native level source into the world's block and actor tables; sets
// fileVersion 2 and the counts. Player actors carry kind 7 or 8 as the
// source's mode says, as they are stored in files.
void compileNative(const std::string& path, World& world);

// Reads a grid pack source into the 111 records of a pack. Records the source
// does not give are filled with a generated board (seeded by its index) so
// that every record of the pack plays.
void compilePack(const std::string& path, GridPack& pack);

// The character that stands for each tile code in pack sources, and back.
char tileCharacter(uint8_t code);
bool tileFromCharacter(char ch, uint8_t& code);

}  // namespace zandrix::level_source
