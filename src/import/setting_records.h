// The legacy records that draw nothing: they fill the importer's tables, or set a property of the document, the
// drawing, the pages or a layer.
#pragma once

#include "platform/windows.h"

namespace vrt {

class FieldReader;
struct CLegacyImporter;

// A font as 16-bit Windows described it, which metafiles store too.
LOGFONTA ConvertLogFont16(const FieldReader& stored);

// Reads the pending record if it is one of these and has the right length; else answers false and leaves it pending.
bool ReadSettingRecord(CLegacyImporter& importer);

}  // namespace vrt
