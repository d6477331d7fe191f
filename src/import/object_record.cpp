/*
 * Turns the fixed layout of a stored object or group record into a StoredObject. For an object,
 * the type byte comes first because it decides which alternative the element's data holds, and the
 * visitor then reads the type's own fields into that alternative. Counts of points and children go
 * into the StoredObject beside the element, since the records they speak of are still to be read.
 */
#include "import/object_record.h"

#include <variant>

namespace vrt {
namespace {

// Reads the part from offset 34 to 54, which depends on the type. The gaps in it are handles that meant something only
// to the program that wrote the file.
struct TypedPartReader {
  // The fill takes offsets 34 to 38, so types that call this have their own fields from 39 on.
  // Types without a fill use those bytes for something else.
  void ReadFill() const { object.element.fill = {record.U8(34), record.U32(35)}; }

  void operator()(std::monostate) const {}
  void operator()(PackedDibData&) const {}  // made only from metafiles

  void operator()(ArcData& arc) const {
    ReadFill();
    arc = {.start = record.Point(39), .end = record.Point(43), .rect = record.Rect(47)};
  }

  void operator()(PathData&) const {
    ReadFill();
    object.point_count = record.U16(41);
  }

  void operator()(GroupData& group) const {
    object.child_count = record.U16(38);
    group.inner = record.Rect(41);
  }

  void operator()(BoxData& box) const {
    ReadFill();
    box = {.rect = record.Rect(39), .corner_radius = record.I16(47)};
  }

  void operator()(SimpleTextData& text) const {
    text.font_number = record.U8(36);
    text.length = record.U16(37);
    text.font_height = record.U16(39);
    text.font_width = record.U16(41);
    text.escapement = record.U16(43);
    text.offset = record.Point(45);
    text.line_spacing = record.U16(49);
    text.alignment = record.U8(51);
  }

  void operator()(LineData& line) const {
    line = {.first = record.Point(34),
            .second = record.Point(38),
            .dimension_unit = record.U8(42),
            .dimension_format = record.I16(43)};
  }

  void operator()(ThreePointData& figure) const {
    ReadFill();
    figure.points = {record.Point(39), record.Point(43), record.Point(47)};
  }

  void operator()(CompoundData&) const {
    ReadFill();
    object.child_count = record.U16(43);
  }

  void operator()(BitmapData& bitmap) const {
    bitmap.source = record.Rect(36);
    bitmap.bits_per_pixel = record.I16(44);
    bitmap.bytes_per_row = record.I16(46);
    bitmap.planes = record.I16(48);
    // The height is stored before the width.
    bitmap.size = {.width = record.I16(52), .height = record.I16(50)};
  }

  void operator()(TextBlockElementData& block) const {
    block.offset = record.Point(38);
    block.flags = Flags<LegacyTextFlag>::FromBits(record.U16(42));
    object.point_count = record.U16(46);
  }

  const FieldReader& record;
  StoredObject& object;
};

}  // namespace

StoredObject ConvertObjectRecord(const FieldReader& record) {
  // The type byte is not checked. A value without data gives std::monostate, and the visitor then
  // reads nothing.
  StoredObject object{PictureElement(static_cast<ElementType>(record.U8(0)))};
  PictureElement& element = object.element;
  element.flags = ElementFlags::FromBits(record.U8(1));
  element.position = record.Point(2);
  element.bounds = record.Rect(6);
  element.rotation = record.I16(14);
  element.extra_width = record.I16(16);
  element.extra_height = record.I16(18);
  element.line_colour = record.U32(20);
  if (element.flags.Has(ElementFlag::NameIsValue)) element.name_value = record.U16(24);
  // The visitor changes the held alternative in place and never switches to another, so the type
  // and its data stay in step.
  std::visit(TypedPartReader{record, object}, element.data);
  element.second_colour = record.U32(56);
  element.pen_width = record.I16(60);
  element.line_ends = record.U8(62);
  element.line_end_size = record.U8(63);
  element.extra_translation = record.Point(64);
  element.pen_height = record.I16(68);
  element.pen_angle = record.U16(70);
  element.cap_and_join = record.U8(72);
  element.insets = record.Rect(73);
  return object;
}

StoredObject ConvertGroupRecord(const FieldReader& record) {
  StoredObject object{PictureElement(ElementType::Group), record.U32(0)};
  PictureElement& element = object.element;
  element.bounds = {record.I32(4), record.I32(8), record.I32(12), record.I32(16)};
  element.position = element.bounds.TopLeft();
  // The inner rectangle is relative to the position, so it starts at zero: bounds of 100, 200,
  // 400, 500 give the position 100, 200 and the inner rectangle 0, 0, 300, 300.
  element.As<GroupData>()->inner = element.bounds.Translated(-element.position);
  return object;
}

}  // namespace vrt
