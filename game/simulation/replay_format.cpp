// The replay file: a header, then only the ticks where something the rules
// read changed, then a checksum of it all (docs/replays.md).
#include "game/simulation/replay_format.h"

#include <cstring>

#include "game/levels/levels.h"
#include "game/world/layout.h"

namespace zandrix {

namespace {

// Four bytes with no terminating zero, so sizeof Magic is 4 wherever decodeReplay measures with
// it.
constexpr char Magic[4] = {'Z', 'R', 'P', 'L'};
constexpr uint8_t FlagAids = 0x01;
constexpr uint8_t FlagBomb = 0x02;
constexpr uint8_t KnownFlags = FlagAids | FlagBomb;

// What a change record holds, bit by bit.
constexpr uint8_t ChangeKeys = 0x01;
constexpr uint8_t ChangeStep = 0x02;
constexpr uint8_t ChangeCheats = 0x04;
constexpr uint8_t ChangeFrameSkip = 0x08;
constexpr uint8_t ChangeEditorTile = 0x10;
constexpr uint8_t KnownChanges = 0x1F;

constexpr uint8_t KeyBits = 0x3F;
// One bit for each rule switch, from bit 0 up: a Count of 3 would give binary 111. applyChange
// refuses a bit above these.
constexpr uint16_t CheatBits = (1u << Cheats::Count) - 1;
// The clock step both sides assume before the first tick. Writer and reader must start from the
// same value, since a first tick that keeps to it leaves no step in the file.
constexpr uint32_t FirstStep = 30;
constexpr size_t PixelCount = std::tuple_size_v<Sprite32>;

// What the game itself gives these values: the reader takes nothing else, so
// a crafted file can neither leave the player an impossible setting nor
// carry a counter to where the rules' arithmetic would overflow.
constexpr int32_t MaxFrameSkip = 16;        // quality 0
constexpr int32_t EditorOff = -1;
constexpr int32_t MaxEditorTile = 25;       // the eraser
constexpr int32_t MaxRenderCountdown = MaxFrameSkip;
constexpr uint32_t MinFireInterval = 100;   // a new interval is 100 + 0..399
constexpr uint32_t MaxFireInterval = 499;
constexpr int32_t MaxWanderCount = 160;
constexpr int32_t MaxGridDivider = 5;
constexpr int32_t MaxGridPhase = 3;
constexpr int32_t LastColumn = GridColumns - 1;
constexpr int32_t LastRow = GridRows - 1;

// FNV-1a, in the width of its offset and prime: 32 bits seal the file, 64
// name the level file a replay was made on.
template <typename Hash, Hash Offset, Hash Prime>
Hash fnv1a(std::string_view bytes) {
  Hash hash = Offset;
  for (char c : bytes) {
    // The cast keeps a char of 0x80 or more from being sign-extended, which would flip the upper
    // bits of the hash as well and change the result where char is signed.
    hash ^= static_cast<uint8_t>(c);
    hash *= Prime;
  }
  return hash;
}

uint32_t fnv32(std::string_view bytes) { return fnv1a<uint32_t, 2166136261u, 16777619u>(bytes); }

// Folds the sign into bit 0 so that small negatives stay short as varints: 0, -1, 1, -2 become 0,
// 1, 2, 3. For -1 the shifted value 0xFFFFFFFE is xored with 0xFFFFFFFF, which leaves 1.
uint32_t zigzag(int32_t value) {
  return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}
// The low bit becomes a mask of all zeros or all ones: 3 gives 1 ^ 0xFFFFFFFF, which is -2. The
// negation is done in unsigned arithmetic, so it cannot overflow.
int32_t unzigzag(uint32_t value) {
  return static_cast<int32_t>((value >> 1) ^ (~(value & 1u) + 1u));
}

class Writer {
 public:
  void byte(uint8_t value) { out_.push_back(static_cast<char>(value)); }
  // Seven bits to a byte, lowest first, with the top bit set while more follow: 300 is written as
  // 0xAC 0x02, and zero still takes one byte.
  void varint(uint32_t value) {
    while (value >= 0x80) {
      byte(static_cast<uint8_t>(value | 0x80));
      value >>= 7;
    }
    byte(static_cast<uint8_t>(value));
  }
  void signedVarint(int32_t value) { varint(zigzag(value)); }
  // Lowest byte first by shifting, so the file is the same whatever the byte order of the machine.
  void fixed(uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) byte(static_cast<uint8_t>(value >> (8 * i)));
  }
  void text(std::string_view value) {
    varint(static_cast<uint32_t>(value.size()));
    out_.append(value);
  }
  // Handed out by reference so that writeTicks can append a finished part and encodeReplay can
  // move the whole string out.
  std::string& bytes() { return out_; }

 private:
  std::string out_;
};

// Every read checks what is left: a short or garbled file ends the reading
// with its reason, never a read beyond the bytes.
struct Refused {
  // Points at a string literal, so it stays valid while the exception travels from any depth of
  // reading up to decodeReplay.
  const char* why;
};

// Holds only a view, so the bytes must outlive the reader. at_ never passes the end of in_, which
// is what lets text() subtract the two without wrapping.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : in_(bytes) {}
  uint8_t byte() {
    if (at_ >= in_.size()) throw Refused{"is cut short"};
    return static_cast<uint8_t>(in_[at_++]);
  }
  uint32_t varint() {
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const uint8_t b = byte();
      // The fifth byte has room for four bits only, 28 to 31. A set bit among 4 to 6 would be
      // shifted out of the 32 and silently lost, so it is refused.
      if (shift == 28 && (b & 0x70) != 0) throw Refused{"is damaged (a number is too large)"};
      value |= static_cast<uint32_t>(b & 0x7F) << shift;
      if ((b & 0x80) == 0) return value;
    }
    // Reached when the fifth byte still announces another one.
    throw Refused{"is damaged (a number is too long)"};
  }
  int32_t signedVarint() { return unzigzag(varint()); }
  uint64_t fixed(int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint64_t>(byte()) << (8 * i);
    return value;
  }
  std::string text(size_t limit) {
    const uint32_t size = varint();
    if (size > limit) throw Refused{"is damaged (a name is too long)"};
    // Compared with the bytes that are left rather than by adding size to at_, and before the
    // string is made, so a false length allocates nothing.
    if (in_.size() - at_ < size) throw Refused{"is cut short"};
    std::string value(in_.substr(at_, size));
    at_ += size;
    return value;
  }
  bool atEnd() const { return at_ == in_.size(); }

 private:
  std::string_view in_;
  size_t at_ = 0;
};

// The order is the file's: changing it is a new version.
template <typename Values, typename Visit>
void eachCarried(Values& c, Visit&& visit) {
  // One list serves both directions, so writer and reader cannot drift apart in order or sign. The
  // flag picks the zigzag form, which holds the -1 of an absent cell in one byte where a plain
  // varint would need five.
  visit(c.rng, false);
  visit(c.tickCount, true);
  visit(c.renderCountdown, true);
  visit(c.monsterFireTick, false);
  visit(c.monsterFireInterval, false);
  visit(c.wanderCount, true);
  visit(c.gridDivider, true);
  visit(c.gridPhase, true);
  visit(c.gridToggle, true);
  visit(c.playerActed, true);
  visit(c.hitColumn, true);
  visit(c.hitRow, true);
  visit(c.bombColumn, true);
  visit(c.bombRow, true);
  visit(c.deathTime, false);
  visit(c.now, false);
}

void writeCarried(Writer& out, const CarriedValues& carried) {
  eachCarried(carried, [&out](const auto& value, bool isSigned) {
    if (isSigned) {
      out.signedVarint(static_cast<int32_t>(value));
    } else {
      out.varint(static_cast<uint32_t>(value));
    }
  });
}

template <typename T>
bool within(T value, T low, T high) {
  return low <= value && value <= high;
}

// A cell of the board, or none (-1 in both).
bool isCellOrNone(int32_t column, int32_t row) {
  if (column == -1 && row == -1) return true;
  // A half-absent cell such as column -1 with row 3 fails here, because -1 is allowed only in both
  // together.
  return within(column, 0, LastColumn) && within(row, 0, LastRow);
}

// The tick count, the fire tick, the generator, the death time and the
// clock take any value: the rules count them in unsigned arithmetic.
void checkCarried(const CarriedValues& c) {
  // Zero is accepted beside the range 100 to 499, as it is the value CarriedValues starts with.
  const bool fireIntervalKnown =
      c.monsterFireInterval == 0 || within(c.monsterFireInterval, MinFireInterval, MaxFireInterval);
  if (!within(c.renderCountdown, 0, MaxRenderCountdown) || !fireIntervalKnown ||
      !within(c.wanderCount, 0, MaxWanderCount) || !within(c.gridDivider, 0, MaxGridDivider) ||
      !within(c.gridPhase, 0, MaxGridPhase) || !within(c.gridToggle, 0, 1) || !within(c.playerActed, 0, 1) ||
      !isCellOrNone(c.hitColumn, c.hitRow) || !isCellOrNone(c.bombColumn, c.bombRow)) {
    throw Refused{"is damaged (a carried value the game never has)"};
  }
}

void readCarried(Reader& in, CarriedValues& carried) {
  eachCarried(carried, [&in](auto& value, bool isSigned) {
    using T = std::remove_reference_t<decltype(value)>;
    value = isSigned ? static_cast<T>(in.signedVarint()) : static_cast<T>(in.varint());
  });
  // Checked after the last field is in, because the cells are judged as pairs of column and row.
  checkCarried(carried);
}

// The picture as runs of equal pixels: most of a bomb is transparent.
void writeBomb(Writer& out, const CarriedBomb& bomb) {
  out.signedVarint(bomb.x);
  out.signedVarint(bomb.y);
  out.varint(bomb.flags);
  out.signedVarint(bomb.targetX);
  out.signedVarint(bomb.targetY);
  for (uint8_t edge : {bomb.left, bomb.top, bomb.right, bomb.bottom, bomb.falling}) out.byte(edge);
  // Pairs of run length and pixel, with no end mark: the reader stops once the lengths add up to
  // PixelCount. A picture of a single colour is thus one pair.
  size_t at = 0;
  while (at < PixelCount) {
    size_t end = at + 1;
    while (end < PixelCount && bomb.pixels[end] == bomb.pixels[at]) ++end;
    out.varint(static_cast<uint32_t>(end - at));
    out.varint(bomb.pixels[at]);
    at = end;
  }
}

int16_t readPosition(Reader& in) {
  const int32_t value = in.signedVarint();
  // Tested at 32 bits, before the narrowing: 40000 would otherwise turn into -25536 and pass for a
  // real position.
  if (!within(value, int32_t{INT16_MIN}, int32_t{INT16_MAX})) throw Refused{"is damaged (a position out of range)"};
  return static_cast<int16_t>(value);
}

// A bomb's look is a block the player took: its bounds are those of its
// picture (as every loaded block's are), and it falls or it does not.
void checkBomb(const CarriedBomb& bomb) {
  if (bomb.falling > 1) throw Refused{"is damaged (a carried bomb the game never has)"};
  Picture picture;
  picture.assign(bomb.pixels);
  const std::array<uint8_t, 4> bounds{bomb.left, bomb.top, bomb.right, bomb.bottom};
  // The bounds are worked out again from the pixels, so this must run after the whole picture has
  // been read.
  if (bounds != opaqueBoundsOfPicture(picture)) throw Refused{"is damaged (a bomb picture unlike its bounds)"};
}

CarriedBomb readBomb(Reader& in) {
  CarriedBomb bomb;
  bomb.x = readPosition(in);
  bomb.y = readPosition(in);
  bomb.flags = in.varint();
  bomb.targetX = readPosition(in);
  bomb.targetY = readPosition(in);
  // The same order as in writeBomb, with falling last; the two lists must be changed together.
  for (uint8_t* edge : {&bomb.left, &bomb.top, &bomb.right, &bomb.bottom, &bomb.falling}) *edge = in.byte();
  size_t at = 0;
  while (at < PixelCount) {
    const uint32_t run = in.varint();
    // An empty run would not move the picture forward, and one longer than the rest would write
    // beyond the pixels, so both are refused before any pixel of the run is set.
    if (run == 0 || run > PixelCount - at) throw Refused{"is damaged (a picture does not fit)"};
    const uint32_t pixel = in.varint();
    for (uint32_t k = 0; k < run; ++k) bomb.pixels[at + k] = pixel;
    at += run;
  }
  checkBomb(bomb);
  return bomb;
}

void writeClicks(Writer& out, const std::vector<ReplayClick>& clicks) {
  out.varint(static_cast<uint32_t>(clicks.size()));
  for (const ReplayClick& click : clicks) {
    out.varint(click.tick);
    out.varint(click.x);
    out.varint(click.y);
  }
}

void readClicks(Reader& in, uint32_t tickCount, std::vector<ReplayClick>& clicks) {
  const uint32_t count = in.varint();
  // Bounds the loop and the growth of the list before the first click is read.
  if (count > MaxReplayClicks) throw Refused{"is damaged (too many clicks)"};
  for (uint32_t k = 0; k < count; ++k) {
    ReplayClick click;
    click.tick = in.varint();
    click.x = in.varint();
    click.y = in.varint();
    // In a replay of no ticks this refuses any click, since even tick 0 is then out of range.
    if (click.tick >= tickCount) throw Refused{"is damaged (a click after its last tick)"};
    if (click.x >= static_cast<uint32_t>(layout::Window.r) || click.y >= static_cast<uint32_t>(layout::Window.b)) {
      throw Refused{"is damaged (a click outside the window)"};
    }
    // Equal ticks pass: several clicks may come before the same tick, and they keep their order.
    if (!clicks.empty() && click.tick < clicks.back().tick) throw Refused{"has its ticks out of order"};
    clicks.push_back(click);
  }
}

// The tick as it would be if nothing changed: the same inputs, the clock
// one step on.
struct Expected {
  // Starts from the defaults of ReplayTick: no keys, no switches, frameSkip 4, editorTile -1.
  // These defaults are therefore part of the format, as a first tick equal to them writes nothing.
  ReplayTick tick;
  uint32_t step = FirstStep;
};

// The clock is compared by its step and not by tick.now, which differs on nearly every tick and
// would put a record on each.
uint8_t changesOf(const Expected& expected, const ReplayTick& tick, uint32_t step) {
  uint8_t mask = 0;
  if (tick.keys != expected.tick.keys) mask |= ChangeKeys;
  if (step != expected.step) mask |= ChangeStep;
  if (tick.cheats != expected.tick.cheats) mask |= ChangeCheats;
  if (tick.frameSkip != expected.tick.frameSkip) mask |= ChangeFrameSkip;
  if (tick.editorTile != expected.tick.editorTile) mask |= ChangeEditorTile;
  return mask;
}

// The fields follow the mask in the order of its bits, and applyChange must take them in that same
// order, as nothing else in the record tells them apart.
void writeChange(Writer& out, uint32_t index, uint8_t mask, const ReplayTick& tick, uint32_t step) {
  out.varint(index);
  out.byte(mask);
  if (mask & ChangeKeys) out.byte(tick.keys);
  // Written as signed, so that a clock set back by 1, a step of 0xFFFFFFFF, takes one byte.
  if (mask & ChangeStep) out.signedVarint(static_cast<int32_t>(step));
  if (mask & ChangeCheats) out.varint(tick.cheats);
  if (mask & ChangeFrameSkip) out.signedVarint(tick.frameSkip);
  if (mask & ChangeEditorTile) out.signedVarint(tick.editorTile);
}

void writeTicks(Writer& out, const Replay& replay) {
  // The records gather in a writer of their own because their count stands before them in the file
  // and is known only after the loop.
  Writer changes;
  uint32_t count = 0;
  Expected expected;
  uint32_t lastNow = replay.carried.now;
  for (size_t i = 0; i < replay.ticks.size(); ++i) {
    const ReplayTick& tick = replay.ticks[i];
    // Unsigned, so a clock that wraps still gives the true step: from 0xFFFFFFF0 to 0x0000000E is
    // 30.
    const uint32_t step = tick.now - lastNow;
    const uint8_t mask = changesOf(expected, tick, step);
    if (mask != 0) {
      writeChange(changes, static_cast<uint32_t>(i), mask, tick, step);
      ++count;
    }
    expected.tick = tick;
    // The latest step becomes the expected one. With clock steps of 30, 35, 35, 30 and nothing
    // else changing, only the second and fourth ticks get a record.
    expected.step = step;
    lastNow = tick.now;
  }
  out.varint(static_cast<uint32_t>(replay.ticks.size()));
  writeClicks(out, replay.clicks);
  out.varint(count);
  out.bytes() += changes.bytes();
}

void applyChange(Reader& in, Expected& expected) {
  const uint8_t mask = in.byte();
  // The writer makes no record for an unchanged tick, so an empty mask is refused as surely as an
  // unknown bit.
  if (mask == 0 || (mask & ~KnownChanges) != 0) throw Refused{"is damaged (an unknown change)"};
  if (mask & ChangeKeys) {
    expected.tick.keys = in.byte();
    if ((expected.tick.keys & ~KeyBits) != 0) throw Refused{"is damaged (an unknown key)"};
  }
  if (mask & ChangeStep) expected.step = static_cast<uint32_t>(in.signedVarint());
  if (mask & ChangeCheats) {
    const uint32_t cheats = in.varint();
    // Tested while still 32 bits wide; after the cast to 16 bits a stray high bit would have
    // vanished unseen.
    if ((cheats & ~uint32_t{CheatBits}) != 0) throw Refused{"is damaged (an unknown switch)"};
    expected.tick.cheats = static_cast<uint16_t>(cheats);
  }
  if (mask & ChangeFrameSkip) {
    expected.tick.frameSkip = in.signedVarint();
    if (!within(expected.tick.frameSkip, 0, MaxFrameSkip)) throw Refused{"is damaged (no such quality)"};
  }
  if (mask & ChangeEditorTile) {
    expected.tick.editorTile = in.signedVarint();
    if (!within(expected.tick.editorTile, EditorOff, MaxEditorTile)) {
      throw Refused{"is damaged (no such editor tile)"};
    }
  }
}

void readTicks(Reader& in, Replay& replay) {
  const uint32_t tickCount = in.varint();
  // Must come before the reserve below, which takes its size from this number.
  if (tickCount > MaxReplayTicks) throw Refused{"is too long (more than four hours of play)"};
  readClicks(in, tickCount, replay.clicks);
  const uint32_t changeCount = in.varint();
  if (changeCount > tickCount) throw Refused{"is damaged (more changes than ticks)"};
  replay.ticks.reserve(tickCount);
  Expected expected;
  uint32_t now = replay.carried.now;
  uint32_t changesLeft = changeCount;
  std::optional<uint32_t> nextChange;
  // Reads only the index of the next change. Its mask and values stay unread until the loop
  // reaches that tick, so applyChange has to run before this is called again.
  auto readNext = [&] {
    if (changesLeft == 0) {
      nextChange.reset();
      return;
    }
    --changesLeft;
    const uint32_t index = in.varint();
    if (index >= tickCount) throw Refused{"is damaged (a change after its last tick)"};
    // Strictly rising, so the loop, which looks only for the next index, is sure to meet it later.
    if (nextChange && index <= *nextChange) throw Refused{"has its ticks out of order"};
    nextChange = index;
  };
  readNext();
  for (uint32_t i = 0; i < tickCount; ++i) {
    if (nextChange && *nextChange == i) {
      applyChange(in, expected);
      readNext();
    }
    // Wraps like the subtraction in writeTicks, which makes the two exact inverses.
    now += expected.step;
    expected.tick.now = now;
    // A tick without a record repeats the inputs of the one before it, so the list is filled out
    // to tickCount entries.
    replay.ticks.push_back(expected.tick);
  }
}

void writeHeader(Writer& out, const Replay& replay) {
  for (char c : Magic) out.byte(static_cast<uint8_t>(c));
  out.byte(ReplayVersion);
  // Cut to the length that readHeader accepts, since a longer name would make the file unreadable.
  out.text(replay.collection.substr(0, MaxCollectionName));
  out.signedVarint(replay.level);
  out.signedVarint(replay.record);
  // A hash is spread over 64 bits, more than varint takes, so it goes out at a fixed width.
  out.fixed(replay.levelChecksum, 8);
  out.byte(static_cast<uint8_t>((replay.aids ? FlagAids : 0) | (replay.bomb ? FlagBomb : 0)));
  writeCarried(out, replay.carried);
  if (replay.bomb) writeBomb(out, *replay.bomb);
}

void readHeader(Reader& in, Replay& replay) {
  for (char c : Magic) {
    if (in.byte() != static_cast<uint8_t>(c)) throw Refused{"is no Zandrix replay"};
  }
  const uint8_t version = in.byte();
  // Judged before the remaining fields, whose layout is known only for this version.
  if (version != ReplayVersion) throw Refused{"is of a replay version this game does not know"};
  replay.collection = in.text(MaxCollectionName);
  replay.level = in.signedVarint();
  replay.record = in.signedVarint();
  if (replay.record < -1 || replay.record >= GridPackLevels) throw Refused{"is damaged (no such pack record)"};
  replay.levelChecksum = in.fixed(8);
  const uint8_t flags = in.byte();
  if ((flags & ~KnownFlags) != 0) throw Refused{"is damaged (unknown flags)"};
  replay.aids = (flags & FlagAids) != 0;
  readCarried(in, replay.carried);
  if (flags & FlagBomb) replay.bomb = readBomb(in);
}

}  // namespace

std::string encodeReplay(const Replay& replay) {
  Writer out;
  writeHeader(out, replay);
  writeTicks(out, replay);
  return withReplayChecksum(std::move(out.bytes()));
}

std::string withReplayChecksum(std::string body) {
  // Taken before the loop appends to body, so the sum does not cover itself. Its low byte goes
  // first, as trailer.fixed(4) expects it in decodeReplay.
  const uint32_t sum = fnv32(body);
  for (int i = 0; i < 4; ++i) body.push_back(static_cast<char>(sum >> (8 * i)));
  return body;
}

ReplayReading decodeReplay(std::string_view bytes) {
  ReplayReading reading;
  if (bytes.size() > MaxReplayBytes) {
    reading.whyNot = "is too large for a replay";
    return reading;
  }
  if (bytes.size() < sizeof Magic || std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) {
    // A file that ends within the four opening letters, an empty one included, counts as cut
    // short; a differing letter makes it no replay at all.
    reading.whyNot = bytes.size() < sizeof Magic && bytes == std::string_view(Magic, bytes.size())
                         ? "is cut short"
                         : "is no Zandrix replay";
    return reading;
  }
  // Four letters, one version byte and four bytes of checksum make nine, the least that can be
  // split into body and trailer.
  if (bytes.size() < sizeof Magic + 5) {
    reading.whyNot = "is cut short";
    return reading;
  }
  // The checksum first: a file cut short or garbled anywhere says so as a
  // whole before any of its numbers is believed.
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  // Holds exactly four bytes, so this read cannot throw, although it stands outside the try.
  Reader trailer(bytes.substr(bytes.size() - 4));
  const bool whole = trailer.fixed(4) == fnv32(body);
  try {
    Replay replay;
    Reader in(body);
    readHeader(in, replay);
    readTicks(in, replay);
    if (!in.atEnd()) throw Refused{"is damaged (bytes after its end)"};
    if (!whole) throw Refused{"is damaged (its checksum does not match)"};
    // Moved in only after the last check, so a refusal at any point leaves reading.replay empty
    // and whyNot set.
    reading.replay = std::move(replay);
  } catch (const Refused& refused) {
    // A short file reads as garbled numbers as often as it runs out.
    reading.whyNot = whole ? refused.why : "is cut short or damaged (its checksum does not match)";
  }
  return reading;
}

uint64_t levelChecksumOf(std::string_view bytes) {
  return fnv1a<uint64_t, 14695981039346656037ull, 1099511628211ull>(bytes);
}

}  // namespace zandrix
