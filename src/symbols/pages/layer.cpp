/*
 * Draws the symbols of a layer and reads a layer from either form. A layer that is hidden or left
 * out reports success, because a false result would stop the page from drawing its other layers.
 * The tagged form finds the style part and the symbols by their tags, while the compressed form
 * has them in that fixed order.
 */
#include "symbols/pages/layer.h"

#include "render/state/render_state.h"
#include "symbols/core/saved_attributes.h"
#include "symbols/core/symbol_readers.h"

namespace vrt {
namespace {

// The PropertyId::LayerValue of a layer that DrawMask::SkipMarkedLayers leaves out.
constexpr uint16_t kMarkedLayer = 0xFFFF;

}  // namespace

bool CLayer::Draw(CRenderState& state, DrawFlags mask) {
  if (!IsShownBy(mask)) return true;
  if (mask.Has(DrawMask::SkipMarkedLayers) && properties().GetPropertyValue(PropertyId::LayerValue) == kMarkedLayer) {
    return true;
  }
  // Has to be a named local that lives until the last symbol is drawn.
  SavedAttributes saved(state);
  return DrawSymbolList(symbols_, state, saved.PrepareSymbolDraw(*this, mask));
}

bool CLayer::ReadLayerTagged(CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTag), [&](RecordTag tag) {
    switch (tag) {
      case kTagStyleOwner: return ReadStyleOwnerTagged(stream);
      case kTagChildSymbols: return ReadChildSymbols(symbols_, stream);
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CLayer::ReadLayerPositional(CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::ObjectData, [&] {
    return ReadStyleOwnerPositional(stream) && ReadSymbolListPositional(symbols_, stream);
  });
}

}  // namespace vrt
