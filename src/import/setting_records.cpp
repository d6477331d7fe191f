/*
 * Takes one pending record at a time, looks its opcode up in a table of lengths and handlers, and
 * lets the handler store the payload. ReadSettingRecord checks the opcode, the length and the
 * limit on numbered texts before it reads the payload, so a refused record stays pending for the
 * caller. The handlers keep no state of their own: what they learn goes to the importer, or
 * through it to the document, the drawing or the record reader. Some records carry no number and
 * rely on the importer's running counts, so the order of records matters.
 */
#include "import/setting_records.h"

#include <algorithm>
#include <optional>

#include "document/drawing_document.h"
#include "document/drawing_object.h"
#include "import/record_reader.h"
#include "text/fonts/log_font.h"

namespace vrt {
namespace {

// Numbered texts get the ids 750 to 999, in the order in which they are read.
constexpr uint16_t kFirstTextPropertyId = 750;
constexpr uint16_t kTextPropertyCount = 250;

// Properties of the drawing that only the editing program reads. Each of these is the first of a run.
constexpr PropertyId kOneValueId{201};
// The runs lie end to end: 202 and 203 here, then 204 to 206, then 207 to 210. A longer record
// would write into the ids of the next run; the lengths in the table keep them apart.
constexpr PropertyId kTwoValuesId{202};
constexpr PropertyId kPageValuesId{204};
constexpr PropertyId kFourValuesId{207};

// One property for each 16-bit value.
void SetDrawingValues(CLegacyImporter& importer, PropertyId first, const FieldReader& values) {
  // A last odd byte is left out. Four bytes with a first id of 202 set 202 from offset 0 and 203
  // from offset 2.
  for (size_t i = 0; i < values.size() / 2; ++i) {
    importer.drawing->properties().SetPropertyValue(static_cast<PropertyId>(ToNumber(first) + i), values.I16(2 * i));
  }
}

// --- The document and the drawing ---

void TakeDocumentText(CLegacyImporter& importer, const FieldReader& payload) {
  importer.document->properties().SetPropertyMapValue(PropertyId::LegacyText, payload.Text());
}

void TakeNumberedText(CLegacyImporter& importer, const FieldReader& payload) {
  // ReadSettingRecord tests the count before it comes here, so the highest id is 750 + 249 = 999.
  const auto id = static_cast<PropertyId>(kFirstTextPropertyId + importer.text_property_count++);
  importer.document->properties().SetPropertyMapValue(id, payload.Text());
}

void TakeOneValue(CLegacyImporter& importer, const FieldReader& payload) {
  importer.drawing->properties().SetPropertyValue(kOneValueId, payload.U8(0));
}

void TakeTwoValues(CLegacyImporter& importer, const FieldReader& payload) {
  SetDrawingValues(importer, kTwoValuesId, payload);
}

void TakeFourValues(CLegacyImporter& importer, const FieldReader& payload) {
  SetDrawingValues(importer, kFourValuesId, payload);
}

void TakeUnits(CLegacyImporter& importer, const FieldReader& payload) {
  // A stored 0 leaves the count as it was.
  if (payload.U16(0) != 0) importer.units.count = payload.U16(0);
}

void TakeMeasure(CLegacyImporter& importer, const FieldReader& payload) {
  // The first two bytes are the flag; the six after it are three values, for the ids 204 to 206.
  importer.units.metric = payload.U16(0) != 0;
  SetDrawingValues(importer, kPageValuesId, payload.Slice(2));
}

void TakeElementLevel(CLegacyImporter& importer, const FieldReader& payload) {
  // Level 5 and above change nothing. Level 0 passes the test and stands for the level that goes
  // with the version.
  if (payload.U16(0) < kLatestElementLevel) importer.input->SetElementFormatLevel(payload.U16(0));
}

// --- Pages and layers ---

void TakePageColour(CLegacyImporter& importer, const FieldReader& payload) { importer.page_colour = payload.U32(0); }

void TakePageLayer(CLegacyImporter& importer, const FieldReader& payload) {
  importer.page_layer_index = payload.U16(0);
}

void TakePageGrid(CLegacyImporter& importer, const FieldReader& payload) {
  importer.grid = {.tile = {payload.I16(0), payload.I16(2)}, .margins = payload.Rect(4)};
}

void TakeLayerIndex(CLegacyImporter& importer, const FieldReader& payload) {
  const int32_t index = payload.I16(0);
  // An index out of range, negative ones included, selects the last layer, so the result is from 0
  // to kLegacyLayerCount - 1. Of the four stored bytes, two are read.
  importer.layer_index = index >= 0 && index < kLegacyLayerCount ? index : kLegacyLayerCount - 1;
}

void TakeLayerColour(CLegacyImporter& importer, const FieldReader& payload) {
  // The payload does not say which layer it means; GetLayerRecord picks it, here and in the four
  // handlers below.
  importer.GetLayerRecord().colour = payload.U32(0);
}

void TakeLayerStyle(CLegacyImporter& importer, const FieldReader& payload) {
  importer.GetLayerRecord().own_style = payload.U16(0) != 0;
}

void TakeLayerVisible(CLegacyImporter& importer, const FieldReader& payload) {
  importer.GetLayerRecord().visible_value = payload.I16(0);
}

void TakeLayerFlag(CLegacyImporter& importer, const FieldReader& payload) {
  importer.GetLayerRecord().flag_value = payload.I16(0);
}

void TakeLayerName(CLegacyImporter& importer, const FieldReader& payload) {
  importer.GetLayerRecord().name = payload.Text();
}

// --- Tables ---

void TakeFaceName(CLegacyImporter& importer, const FieldReader& payload) {
  importer.SetImportFont(importer.face_name_count++, {payload.Text(), std::nullopt});
}

void TakeFont(CLegacyImporter& importer, const FieldReader& payload) {
  // One byte of slot number and 50 bytes of font make up the 51 bytes of this record.
  const LOGFONTA font = ConvertLogFont16(payload.Slice(1));
  importer.SetImportFont(payload.U8(0), {std::string(LogFontFace(font)), font});
}

// Each row is stored in 16 bits.
void TakePattern(CLegacyImporter& importer, const FieldReader& payload) {
  // Both bounds are tested before the subtraction below, where a smaller index would wrap to a
  // huge unsigned number.
  const size_t index = payload.U8(0);
  if (index < kFirstFilePattern || index >= kFirstFilePattern + importer.patterns.size()) return;
  MonoPattern& pattern = importer.patterns[index - kFirstFilePattern];
  // The first byte of each stored row is used and the second passed over: row 0 is at offset 1,
  // row 7 at offset 15.
  for (size_t row = 0; row < pattern.size(); ++row) pattern[row] = payload.U8(1 + 2 * row);
}

void TakeGradient(CLegacyImporter& importer, const FieldReader& payload) {
  // A slot past the end of the table is ignored, yet the record still counts as read.
  if (payload.U8(0) >= importer.gradients.size()) return;
  importer.gradients[payload.U8(0)] = {payload.U8(1), payload.U8(2), payload.U8(3), payload.U16(4)};
}

// Where a length is given, the handler runs for a payload of exactly that size, so it can read
// fixed offsets without a test of its own.
struct SettingRecord {
  LegacyOpcode opcode;
  std::optional<size_t> length;  // none for a text
  void (*take)(CLegacyImporter&, const FieldReader&);
};

constexpr SettingRecord kSettingRecords[] = {
    {LegacyOpcode::PageColour, 4, TakePageColour},
    {LegacyOpcode::FaceName, 4, TakeFaceName},
    {LegacyOpcode::LayerIndex, 4, TakeLayerIndex},
    {LegacyOpcode::LayerColour, 4, TakeLayerColour},
    {LegacyOpcode::LayerStyle, 2, TakeLayerStyle},
    {LegacyOpcode::FourDrawingValues, 8, TakeFourValues},
    {LegacyOpcode::PageLayer, 2, TakePageLayer},
    {LegacyOpcode::LayerVisible, 2, TakeLayerVisible},
    {LegacyOpcode::NumberedText, std::nullopt, TakeNumberedText},
    {LegacyOpcode::DocumentText, std::nullopt, TakeDocumentText},
    {LegacyOpcode::Font, 51, TakeFont},
    {LegacyOpcode::TwoDrawingValues, 4, TakeTwoValues},
    {LegacyOpcode::LayerName, std::nullopt, TakeLayerName},
    {LegacyOpcode::OneDrawingValue, 1, TakeOneValue},
    {LegacyOpcode::Units, 2, TakeUnits},
    {LegacyOpcode::Measure, 8, TakeMeasure},
    {LegacyOpcode::PageGrid, 12, TakePageGrid},
    {LegacyOpcode::Pattern, 17, TakePattern},
    {LegacyOpcode::LayerFlag, 2, TakeLayerFlag},
    {LegacyOpcode::Gradient, 6, TakeGradient},
    {LegacyOpcode::ElementLevel, 2, TakeElementLevel},
};

}  // namespace

LOGFONTA ConvertLogFont16(const FieldReader& stored) {
  // Five 16-bit numbers fill offsets 0 to 9 and eight single bytes fill 10 to 17. The face name
  // has the 32 bytes from 18 on, which makes 50 in all.
  LOGFONTA font{stored.I16(0), stored.I16(2), stored.I16(4), stored.I16(6), stored.I16(8), stored.U8(10), stored.U8(11),
                stored.U8(12), stored.U8(13), stored.U8(14), stored.U8(15), stored.U8(16), stored.U8(17), {}};
  SetLogFontFace(font, stored.Slice(18, LF_FACESIZE).Text());
  return font;
}

bool ReadSettingRecord(CLegacyImporter& importer) {
  LegacyRecordReader& reader = *importer.input;
  const LegacyOpcode opcode = reader.ReadNextRecordHeader();
  const SettingRecord* record = std::ranges::find(kSettingRecords, opcode, &SettingRecord::opcode);
  // None and End have no row, so failed or finished input ends here as well. The test for the end
  // of the table comes first because `record` must not be followed when nothing was found.
  if (record == std::end(kSettingRecords) || (record->length && record->length != reader.record_length())) return false;
  // A 251st text is refused here, since its id would lie past the 250 set aside.
  if (opcode == LegacyOpcode::NumberedText && importer.text_property_count == kTextPropertyCount) return false;
  // A record that is cut short changes nothing.
  if (const std::optional<FieldReader> payload = reader.ReadImportBytes()) record->take(importer, *payload);
  // True also for a record that was cut short: it was one of these, though its handler did not
  // run.
  return true;
}

}  // namespace vrt
