// Builds the bits of Windows metafiles, sound or not, for tests.
#pragma once

#include <string_view>

#include "platform/handles.h"
#include "support/byte_builder.h"

namespace vrt::test {

// The bits of a metafile from what `record` draws on GDI's own recording DC.
template <typename Recording>
ByteVector RecordMetafile(Recording record) {
  const HDC dc = CreateMetaFileA(nullptr);
  record(dc);
  const UniqueMetafile metafile(CloseMetaFile(dc));
  ByteVector bits(GetMetaFileBitsEx(metafile.get(), 0, nullptr));
  GetMetaFileBitsEx(metafile.get(), static_cast<UINT>(bits.size()), bits.data());
  return bits;
}

inline Bytes Meta(uint16_t function, const Bytes& parameters = {}) {
  return Bytes().U32(3 + parameters.size() / 2).U16(function).Append(parameters);
}

inline Bytes MetafileOf(const Bytes& records, uint16_t objects = 4) {
  const Bytes header = Bytes().U16(1, 9, 0x300).U32(12 + records.size() / 2).U16(objects).U32(256).U16(0);
  return Bytes(header).Append(records).Append(Meta(0));
}

// The parameters of a blit of a packed DIB: the header, its colours (blue, green, red and a spare byte each), then the
// rows, bottom row first.
inline Bytes PackedDib(int32_t width, int32_t height, uint16_t bits_per_pixel, const Bytes& colours, const Bytes& rows,
                       uint32_t compression = BI_RGB) {
  return Bytes()
      .U32(40)
      .I32(width, height)
      .U16(1, bits_per_pixel)
      .U32(compression, rows.size(), 0, 0, colours.size() / 4, 0)
      .Append(colours)
      .Append(rows);
}

// The parameters of a blit of a device bitmap of one plane, top row first.
inline Bytes DeviceBitmap(int16_t width, int16_t height, int16_t bytes_per_row, uint8_t bits_per_pixel,
                          const Bytes& rows) {
  return Bytes().I16(0, width, height, bytes_per_row).U8(1, bits_per_pixel).Append(rows);
}

// The parameters of CreateFontIndirect.
inline Bytes LogFont16(int16_t height, std::string_view face) {
  return Bytes().I16(height, 0, 0, 0, FW_NORMAL).U8(0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0).Raw(face).Fill(32 - face.size());
}

inline void Play(HDC dc, const ByteVector& bits) {
  const UniqueMetafile metafile(SetMetaFileBitsEx(bits.size(), bits.data()));
  PlayMetaFile(dc, metafile.get());
}

// In a window of 100 x 100: a red box at the top left, a blue ellipse, a triangle and a bitmap of two pixels.
inline Bytes SampleRecords() {
  const auto brush = [](COLORREF colour, int index) {
    return Meta(META_CREATEBRUSHINDIRECT, Bytes().U16(BS_SOLID).U32(colour).U16(0))
        .Append(Meta(META_SELECTOBJECT, Bytes().U16(index)));
  };
  const Bytes dib = Bytes().U32(40, 2, 1).U16(1, 24).Fill(24).U8(0, 255, 0, 255, 0, 255, 0, 0);
  return Meta(META_SETWINDOWORG, Bytes().I16(0, 0))
      .Append(Meta(META_SETWINDOWEXT, Bytes().I16(100, 100)))
      .Append(brush(RGB(255, 0, 0), 0))
      .Append(Meta(META_RECTANGLE, Bytes().I16(40, 40, 0, 0)))
      .Append(brush(RGB(0, 0, 255), 1))
      .Append(Meta(META_ELLIPSE, Bytes().I16(100, 100, 50, 50)))
      .Append(Meta(META_POLYGON, Bytes().I16(3, 50, 5, 95, 5, 70, 40)))
      .Append(Meta(META_STRETCHDIB, Bytes().U32(SRCCOPY).I16(DIB_RGB_COLORS, 1, 2, 0, 0, 20, 40, 60, 0).Append(dib)));
}

}  // namespace vrt::test
