#include "api/start_up.h"

#include <new>

#include "base/engine_settings.h"
#include "base/handler_registry.h"
#include "document/symbol_classes.h"
#include "render/dc/screen.h"
#include "styles/colour/spot_palettes.h"

namespace vrt {
namespace {

// Each step may rely on all steps before it.
bool RunStartSteps() {
  Settings() = ReadEngineSettings();
  CreateStockGdiObjects();
  CreateProcessHandlerRegistry();
  RegisterSymbolClasses();
  return true;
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
  FreeSpotPalModules();
  DestroyProcessHandlerRegistry();
  DeleteStockGdiObjects();
  Settings() = {};
}

}  // namespace vrt
