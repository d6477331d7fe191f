/*
 * Builds files of the legacy format record by record. A LegacyObject is a fixed record, patched at
 * byte offsets by Set, plus the records that must follow it; objects held by others are flattened
 * into that list. LegacyFile gathers the records in order, and nothing is encoded until Write,
 * which adds lengths, opcodes, run coding and the end mark.
 */
#include "support/legacy_writer.h"

#include <algorithm>
#include <climits>

namespace vrt::test {
namespace {

// Inside out, so that a Union with it gives the other rectangle unchanged. An object without
// children or points keeps these bounds.
constexpr LegacyRect kNoBounds = {SHRT_MAX, SHRT_MAX, SHRT_MIN, SHRT_MIN};

Bytes Shorts(LegacyRect rect) { return Bytes().I16(rect[0], rect[1], rect[2], rect[3]); }

LegacyRect Union(LegacyRect a, LegacyRect b) {
  return {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3])};
}

// Zeroes the position that At took from the bounds. Paths and holders need this because their
// points and children are stored with their own coordinates, not relative to a corner.
LegacyObject AtOrigin(uint8_t type, LegacyRect bounds) {
  return LegacyObject::At(type, bounds).Set(2, Bytes().I16(0, 0));
}

LegacyObject Holding(uint8_t type, const std::vector<LegacyObject>& children) {
  LegacyRect bounds = kNoBounds;
  for (const LegacyObject& child : children) bounds = Union(bounds, child.bounds);
  LegacyObject object = AtOrigin(type, bounds);
  for (const LegacyObject& child : children) object.Then(child);
  return object;
}

Bytes CodeRuns(const ByteVector& plain) {
  Bytes coded;
  for (size_t at = 0, run; at < plain.size(); at += run) {
    run = 1;
    while (run < 255 && at + run < plain.size() && plain[at + run] == plain[at]) ++run;
    // Four 7s become FF 04 07, while three stay as they are. A single 255 is written FF 01 FF,
    // since it would otherwise start a run.
    if (run > 3 || plain[at] == 255) {
      coded.U8(255, run, plain[at]);
    } else {
      coded.Fill(run, plain[at]);
    }
  }
  return coded;
}

}  // namespace

Bytes LegacyCode(uint8_t code, const Bytes& payload) { return Bytes().U8(code).U16(payload.size()).Append(payload); }

Bytes LegacyRun(std::string_view text) { return LegacyCode(4, Bytes().Fill(12).U16(text.size()).Raw(text)); }

LegacyObject LegacyObject::At(uint8_t type, LegacyRect bounds) {
  return LegacyObject{bounds}.Set(0, Bytes().U8(type, 0).I16(bounds[0], bounds[1]).Append(Shorts(bounds)));
}

// The second rectangle is relative to the position: bounds 10, 20, 110, 70 store 0, 0, 100, 50.
LegacyObject LegacyObject::Rectangle(LegacyRect bounds, uint8_t type) {
  return At(type, bounds).Set(39, Shorts({0, 0, bounds[2] - bounds[0], bounds[3] - bounds[1]}));
}

// The position is the starting point, not the corner of the bounds, so the offset to the end may
// be negative. From 50, 10 to 20, 40 the bounds are 20, 10, 50, 40 and the offset is -30, 30.
LegacyObject LegacyObject::Line(LegacyPoint from, LegacyPoint to) {
  return At(6, Union({from[0], from[1], from[0], from[1]}, {to[0], to[1], to[0], to[1]}))
      .Set(2, Bytes().I16(from[0], from[1]))
      .Set(34, Bytes().I16(to[0] - from[0], to[1] - from[1]));
}

LegacyObject LegacyObject::Text(LegacyRect bounds, std::string_view text, int height, uint8_t font) {
  return At(5, bounds).Set(36, Bytes().U8(font).U16(text.size(), height)).Then(8, Bytes().Raw(text));
}

LegacyObject LegacyObject::TextBlock(LegacyRect bounds, const std::vector<LegacyLine>& lines, int font_size,
                                     int text_flags) {
  // One record describes all lines in 14 bytes and 31 more for each. The streams follow as records
  // of their own, in the same order, and their sizes here must match.
  Bytes data = Bytes().Fill(10).I16(font_size, lines.size());
  for (const LegacyLine& line : lines) {
    data.I16(line.rect[0], line.rect[2], line.rect[0]).U8(line.alignment).Fill(8).Append(Shorts(line.rect));
    data.U16(0, line.stream.size(), 0, 0);
  }
  LegacyObject object = At(25, bounds).Set(42, Bytes().U16(text_flags)).Then(31, data);
  for (const LegacyLine& line : lines) object.Then(34, line.stream);
  return object;
}

LegacyObject LegacyObject::Bitmap(LegacyRect bounds, LegacyPoint size, int bits_per_pixel, int bytes_per_row,
                                  const Bytes& rows, int planes) {
  return At(22, bounds)
      .Set(36, Shorts({0, 0, size[0] - 1, size[1] - 1}).I16(bits_per_pixel, bytes_per_row, planes, size[1], size[0]))
      .Then(32, Bytes().Fill(8).Append(rows));
}

LegacyObject LegacyObject::Path(uint8_t type, const std::vector<LegacyPoint>& points) {
  LegacyRect bounds = kNoBounds;
  Bytes list;
  for (const auto [x, y] : points) {
    bounds = Union(bounds, {x, y, x, y});
    list.I16(x, y);
  }
  return AtOrigin(type, bounds).Set(41, Bytes().U16(points.size())).Then(6, list);
}

LegacyObject LegacyObject::Group(const std::vector<LegacyObject>& children) {
  LegacyObject group = Holding(2, children);
  return group.Set(38, Bytes().U16(children.size()).U8(0).Append(Shorts(group.bounds)));
}

LegacyObject LegacyObject::Compound(uint8_t type, const std::vector<LegacyObject>& children) {
  return Holding(type, children).Set(43, Bytes().U16(children.size()));
}

// Covers bytes 34 to 38, which Line, Text, Bitmap and Group use in part for their own data, so a
// fill on one of those overwrites it.
LegacyObject& LegacyObject::Filled(uint8_t byte, uint32_t colour) { return Set(34, Bytes().U8(byte).U32(colour)); }

LegacyObject& LegacyObject::Stroked(uint32_t colour, int width) {
  return Set(20, Bytes().U32(colour)).Set(60, Bytes().I16(width));
}

LegacyObject& LegacyObject::Named(std::string_view name) {
  // Goes in front, so the name directly follows the object's own record even when text or children
  // were added earlier.
  following.insert(following.begin(), {4, Bytes().Raw(name)});
  return *this;
}

// Writes in place, and where calls overlap the last one wins; Line relies on this to replace the
// position from At.
LegacyObject& LegacyObject::Set(size_t offset, const Bytes& bytes) {
  for (const uint8_t byte : bytes.data()) record.at(offset++) = byte;
  return *this;
}

LegacyObject& LegacyObject::Then(uint8_t opcode, const Bytes& payload) {
  following.push_back({opcode, payload});
  return *this;
}

// The held object's own followers come along, so nested groups end up depth first in one flat
// list.
LegacyObject& LegacyObject::Then(const LegacyObject& held) {
  Then(7, held.record);
  following.insert(following.end(), held.following.begin(), held.following.end());
  return *this;
}

LegacyFile& LegacyFile::Add(uint8_t opcode, const Bytes& payload) {
  records_.push_back({opcode, payload});
  return *this;
}

LegacyFile& LegacyFile::Add(const LegacyObject& object) {
  Add(7, object.record);
  records_.insert(records_.end(), object.following.begin(), object.following.end());
  return *this;
}

LegacyFile& LegacyFile::WideGroup(uint32_t child_count, LegacyRect bounds) {
  return Add(60, Bytes().U32(child_count).I32(bounds[0], bounds[1], bounds[2], bounds[3]).Fill(16));
}

LegacyFile& LegacyFile::Grid(int width, int height, LegacyRect margins) {
  return Add(27, Bytes().I16(width, height).Append(Shorts(margins)));
}

LegacyFile& LegacyFile::Font(uint8_t number, std::string_view face, uint8_t charset) {
  // The face is padded to 32 bytes and must not be longer, as the subtraction is unsigned.
  return Add(21, Bytes().U8(number).I16(0, 0, 0, 0, 400).U8(0, 0, 0, charset).Fill(4).Raw(face).Fill(32 - face.size()));
}

ByteVector LegacyFile::Write(int version) const {
  Bytes file = Bytes().U8(1, 255, version);
  for (const auto& [opcode, payload] : records_) {
    // 255 announces the long form, so a payload of exactly 255 bytes needs it too. The length is
    // that of the payload before run coding.
    if (payload.size() < 255) {
      file.U8(payload.size());
    } else {
      file.U8(255).U16(payload.size()).Fill(version == 1 ? 2 : 0);
    }
    const bool coded = version > 1 && (opcode < 96 || opcode > 160);
    file.U8(opcode).Append(coded ? CodeRuns(payload.data()) : payload);
  }
  return file.U8(0, 254).data();
}

}  // namespace vrt::test
