// Writes drawings in the older record format. It shares no code with the library's importer.
//
//   LegacyFile().Grid(1000, 800).Add(LegacyObject::Rectangle({10, 10, 90, 50}).Filled(0x40, kRed)).Write(2)
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/byte_builder.h"

namespace vrt::test {

using LegacyPoint = std::array<int, 2>;
using LegacyRect = std::array<int, 4>;  // left, top, right, bottom

struct LegacyRecord {
  uint8_t opcode;
  Bytes payload;
};
using LegacyRecords = std::vector<LegacyRecord>;

// One line entry of a text block.
struct LegacyLine {
  LegacyRect rect{};  // its sides also serve as the line's ends
  Bytes stream{};     // of LegacyCode and LegacyRun
  uint8_t alignment = 0;
};
Bytes LegacyCode(uint8_t code, const Bytes& payload = {});
Bytes LegacyRun(std::string_view text);

// An object record and the records that follow it. Coordinates are in file units.
struct LegacyObject {
  // These lie at the corner of `bounds`, with their own coordinates relative to it.
  static LegacyObject At(uint8_t type, LegacyRect bounds);
  static LegacyObject Rectangle(LegacyRect bounds, uint8_t type = 10);  // or 3, 11
  static LegacyObject Line(LegacyPoint from, LegacyPoint to);
  static LegacyObject Text(LegacyRect bounds, std::string_view text, int height, uint8_t font = 0);
  static LegacyObject TextBlock(LegacyRect bounds, const std::vector<LegacyLine>& lines, int font_size = 80,
                                int text_flags = 0);
  static LegacyObject Bitmap(LegacyRect bounds, LegacyPoint size, int bits_per_pixel, int bytes_per_row,
                             const Bytes& rows, int planes = 1);
  // These lie at the origin, around what they hold.
  static LegacyObject Path(uint8_t type, const std::vector<LegacyPoint>& points);
  static LegacyObject Group(const std::vector<LegacyObject>& children);
  static LegacyObject Compound(uint8_t type, const std::vector<LegacyObject>& children);  // Then() adds a motif

  LegacyObject& Filled(uint8_t byte, uint32_t colour);
  LegacyObject& Stroked(uint32_t colour, int width = 0);
  LegacyObject& Flagged(uint8_t flags) { return Set(1, Bytes().U8(flags)); }
  LegacyObject& Named(std::string_view name);
  // Overwrites the record from that offset on.
  LegacyObject& Set(size_t offset, const Bytes& bytes);
  LegacyObject& Then(uint8_t opcode, const Bytes& payload);
  LegacyObject& Then(const LegacyObject& held);

  LegacyRect bounds{};
  ByteVector record = ByteVector(83);
  LegacyRecords following{};
};

class LegacyFile {
 public:
  LegacyFile& Add(uint8_t opcode, const Bytes& payload);
  LegacyFile& Add(const LegacyObject& object);
  // The 32-bit group record, whose children have the coordinates of its parent; add them after it.
  LegacyFile& WideGroup(uint32_t child_count, LegacyRect bounds);

  LegacyFile& Units(int per_inch) { return Add(25, Bytes().U16(per_inch)); }
  LegacyFile& Level(int level) { return Add(33, Bytes().U16(level)); }
  LegacyFile& Layer(int index) { return Add(5, Bytes().I16(index, 0)); }
  LegacyFile& Grid(int width, int height, LegacyRect margins = {});
  LegacyFile& Font(uint8_t number, std::string_view face, uint8_t charset = 0);

  // With the version header and the end record.
  ByteVector Write(int version = 2) const;

 private:
  LegacyRecords records_;
};

}  // namespace vrt::test
