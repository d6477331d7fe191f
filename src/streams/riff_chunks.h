// The chunks of the RIFF form, and the kinds of document record that they hold.
#pragma once

#include <cstdint>
#include <optional>

namespace vrt {

constexpr uint32_t FourCharacterCode(const char (&text)[5]) {
  uint32_t code = 0;
  for (int i = 3; i >= 0; --i) code = code << 8 | static_cast<uint8_t>(text[i]);
  return code;
}

// A chunk's id or a list's type. A file may hold any other code too.
enum class RiffChunkId : uint32_t {
  None = 0,
  Form = FourCharacterCode("VRT "),
  Header = FourCharacterCode("itpd"),
  Properties = FourCharacterCode("prop"),
  Drawing = FourCharacterCode("dids"),
  DrawingData = FourCharacterCode("drst"),
  ObjectData = FourCharacterCode("drbb"),
  AfterObjectData = FourCharacterCode("drad"),

  // Document records that are kept unread.
  Didc = FourCharacterCode("didc"),
  Didg = FourCharacterCode("didg"),
  Difl = FourCharacterCode("difl"),
  Dilt = FourCharacterCode("dilt"),
  Dimt = FourCharacterCode("dimt"),
  Dipl = FourCharacterCode("dipl"),
  Dist = FourCharacterCode("dist"),
  Ditn = FourCharacterCode("ditn"),
  Dips = FourCharacterCode("dips"),
  Ditb = FourCharacterCode("ditb"),

  // Part of the format, but without a record type.
  Desg = FourCharacterCode("desg"),
  Dict = FourCharacterCode("dict"),
  Drwl = FourCharacterCode("drwl"),
  Lnkt = FourCharacterCode("lnkt"),
  Mmtb = FourCharacterCode("mmtb"),
  Palt = FourCharacterCode("palt"),
  Shwt = FourCharacterCode("shwt"),
  Thnl = FourCharacterCode("thnl"),
  Psht = FourCharacterCode("psht"),
  Tbar = FourCharacterCode("tbar"),
};

// The size of an id, and so of the type that starts the data of a form or a list.
inline constexpr uint32_t kChunkIdSize = sizeof(RiffChunkId);

// The compressed form stores it in the byte before each document record.
enum class DocumentRecordType : uint32_t {
  Dipl = 2,
  Raw = 9,
  Drawing = 10,
  Didg = 11,
  Dist = 12,
  Didc = 16,
  Ditn = 20,
  Dilt = 22,
  Difl = 25,
  Dimt = 28,
  Dips = 30,
  Properties = 35,  // compressed form only, always first
  Ditb = 37,
};

// Raw for a list type that names no document record.
DocumentRecordType RecordTypeOfList(RiffChunkId list_type);
std::optional<RiffChunkId> ListOfRecordType(DocumentRecordType record_type);

}  // namespace vrt
