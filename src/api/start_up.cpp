#include "api/start_up.h"

#include <new>

#include "api/open_drawings.h"
#include "api/style_classes.h"
#include "base/engine_settings.h"
#include "base/handler_registry.h"
#include "document/drawing_object.h"
#include "document/symbol_classes.h"
#include "import/legacy_import.h"
#include "import/metafile_converter.h"
#include "platform/frames/frame.h"
#include "platform/handles.h"
#include "render/dc/screen.h"
#include "styles/colour/spot_palettes.h"
#include "symbols/embedded/metafile_picture.h"
#include "text/block/measuring.h"
#include "text/fonts/font_catalog.h"
#include "text/fonts/font_settings.h"
#include "text/fonts/font_substitution.h"
#include "text/fonts/glyph_outlines.h"
#include "text/fonts/type_manager.h"
#include "units/measurement_format.h"

namespace vrt {
namespace {

void StartFonts() {
  SetDefaultFontFace(Settings().default_font);
  LoadATMBinding();
  EnumDeviceFonts(ScopedWindowDC().get());
}

void StopFonts() {
  ClearGlyphOutlineCache();
  ForgetFontSettings();
  FreeFontCatalog();
}

// Each step may rely on all steps before it.
bool RunStartSteps() {
  Settings() = ReadEngineSettings();
  CreateStockGdiObjects();
  StartFonts();
  FrameSettings(nullptr, 1024, 75);
  CreateProcessHandlerRegistry();
  RegisterStyleClasses();
  RegisterSymbolClasses();
  RegisterDrawingObjectClass();
  RegisterLegacyImporter();
  SetMetafileConverter(ConvertMetafileToSymbols);
  SetHandler(MeasurementFormatHookId, FormatMeasurement);
  return CreateHostTables();
}

}  // namespace

bool StartLibrary() {
  try {
    if (RunStartSteps()) return true;
  } catch (const std::bad_alloc&) {
  }
  StopLibrary();
  return false;
}

// The mirror of `RunStartSteps`. Every step here is harmless when its counterpart never ran.
void StopLibrary() {
  FreeFontMetricsCache();
  DestroyHostTables();
  SetMetafileConverter(nullptr);
  FreeSpotPalModules();
  DestroyProcessHandlerRegistry();
  StopFonts();
  DeleteStockGdiObjects();
  Settings() = {};
}

}  // namespace vrt
