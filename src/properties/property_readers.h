// Reads property blocks of both document forms. What was stored before a failure stays in the bag.
#pragma once

namespace vrt {

class CRecordStream;
class PropertyBag;

// RIFF form, after kTagPropertyBlock.
[[nodiscard]] bool ReadPropertyBagTagged(PropertyBag& bag, CRecordStream& stream);

// Compressed form.
[[nodiscard]] bool ReadPropertyBagPositional(PropertyBag& bag, CRecordStream& stream);

// RIFF form, after kTagDocumentRecordCommon: the group that holds a document record's property block.
[[nodiscard]] bool ReadDocumentRecordCommon(PropertyBag& bag, CRecordStream& stream);
// RIFF form, after kTagElementProperties: the same group in a symbol, page or layer.
[[nodiscard]] bool ReadElementProperties(PropertyBag& bag, CRecordStream& stream);

}  // namespace vrt
