// Importers for the tests: one without input, and one bound to a drawing of its own with its input open on bytes.
#pragma once

#include <gtest/gtest.h>

#include "document/drawing_document.h"
#include "document/drawing_object.h"
#include "import/record_reader.h"
#include "support/legacy_writer.h"
#include "support/temp_file.h"

namespace vrt::test {

// With ten drawing units to the file unit.
struct TenfoldImporter : CLegacyImporter {
  TenfoldImporter() { units.count = 2540; }
};

struct OpenImporter {
  explicit OpenImporter(const ByteVector& bytes = LegacyFile().Write()) : file(bytes) {
    EXPECT_TRUE(OpenImportInput(importer, ImportInput::OpenFile(file.path())));
    importer.BindImportTarget(document, drawing);
  }

  LegacyRecordReader& reader() { return *importer.input; }

  TempFile file;
  CDrawingDocument document;
  CDrawingObject drawing;
  CLegacyImporter importer;
};

}  // namespace vrt::test
