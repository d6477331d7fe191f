/*
 * Runs through the records of an input and gives each to a reader chosen by its opcode. A header
 * stays pending until its payload is read or skipped, so a reader that answers false leaves the
 * record for the loop to skip. Failure is told apart from this by the importer's OK flag: while it
 * is cleared, records are skipped without being dispatched.
 */
#include "import/record_dispatcher.h"

#include <vector>

#include "base/checked.h"
#include "import/element_reader.h"
#include "import/legacy_objects.h"
#include "import/legacy_pages.h"
#include "import/record_reader.h"
#include "import/setting_records.h"
#include "symbols/core/symbol.h"

namespace vrt {
namespace {

// The functions below answer whether they have read the pending record.

bool ReadTopLevelElement(CLegacyImporter& importer) {
  const std::unique_ptr<PictureElement> element = ReadPictureElement(*importer.input);
  if (element) {
    ConvertLegacyObject(importer, nullptr, *element);
  } else {
    importer.ok = false;
  }
  // True on failure too: the flag, not the answer, reports it.
  return true;
}

uint16_t OfferToHost(CLegacyImporter& importer, LegacyOpcode opcode, uint16_t count) {
  return importer.record_hook ? importer.record_hook(importer, ToNumber(opcode), count) : 0;
}

bool ReadHostObjects(CLegacyImporter& importer) {
  if (importer.input->record_length() != sizeof(uint16_t)) return false;
  if (const std::optional<FieldReader> payload = importer.input->ReadImportBytes()) {
    const uint16_t count = payload->U16(0);
    // The host answers how many objects it took, and the rest are skipped: of 5 with 2 taken, 3
    // remain. Without a hook all 5 are skipped.
    const int32_t left = count - OfferToHost(importer, LegacyOpcode::HostObjects, count);
    if (!importer.input->SkipLegacyObjects(left)) importer.ok = false;
  }
  return true;
}

IntRect ToFileUnits(const IntRect& rect, double factor) {
  return {TruncateToInt32(rect.left / factor), TruncateToInt32(rect.top / factor), TruncateToInt32(rect.right / factor),
          TruncateToInt32(rect.bottom / factor)};
}

bool ReadEmbeddedObject(CLegacyImporter& importer) {
  LegacyRecordReader& reader = *importer.input;
  if (reader.record_length() != sizeof(uint32_t)) return false;
  const std::optional<FieldReader> head = reader.ReadImportBytes();
  uint32_t count = head ? head->U32(0) : 0;
  if (count == 0) return true;

  const auto handler = GetHandler(LegacyEmbeddedObjectHandlerId);
  std::vector<uint8_t> data;
  // Stops early at a record of another kind, which stays pending for the main loop. The handler
  // still gets the pieces gathered so far.
  for (; count > 0 && reader.ReadNextRecordHeader() == LegacyOpcode::EmbeddedData; --count) {
    const std::optional<FieldReader> piece = reader.ReadImportBytes();
    // Pieces are read even without a handler, so that they leave the input.
    if (piece && handler) data.insert(data.end(), piece->bytes().begin(), piece->bytes().end());
  }
  const double factor = importer.unit_factor();
  if (const RefPtr<CSymbol> symbol = handler ? handler(data, *importer.document, factor) : nullptr) {
    PlaceTopLevelSymbol(importer, symbol, ToFileUnits(symbol->GetSymbolBounds(DrawMask::KeepFill), factor));
  }
  return true;
}

bool IsHostRecord(LegacyOpcode opcode) {
  return (opcode >= LegacyOpcode::FirstHostRecord && opcode <= LegacyOpcode::LastHostRecord) ||
         opcode == LegacyOpcode::RawHostRecord;
}

bool DispatchRecord(CLegacyImporter& importer, LegacyOpcode opcode) {
  switch (opcode) {
    case LegacyOpcode::Object:
    case LegacyOpcode::Group: return ReadTopLevelElement(importer);
    case LegacyOpcode::HostObjects: return ReadHostObjects(importer);
    case LegacyOpcode::EmbeddedObject: return ReadEmbeddedObject(importer);
    // A host record is offered as a count of 1. Any other answer than 1 leaves it to be skipped.
    default: return IsHostRecord(opcode) ? OfferToHost(importer, opcode, 1) == 1 : ReadSettingRecord(importer);
  }
}

}  // namespace

bool ReadLegacyRecords(CLegacyImporter& importer) {
  while (true) {
    const LegacyOpcode opcode = importer.input->ReadNextRecordHeader();
    // End also stands for input that has run out.
    if (opcode == LegacyOpcode::End) return true;
    if (opcode == LegacyOpcode::None || opcode == LegacyOpcode::Version) return false;
    // Skipping may set the OK flag again through the skip hook, after which dispatching resumes. A
    // failed skip shows up as opcode None on the next turn.
    if (!importer.ok || !DispatchRecord(importer, opcode)) importer.input->SkipLegacyRecord();
  }
}

}  // namespace vrt
