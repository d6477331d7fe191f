// The library cannot draw a 3D scene. It keeps the record whole, in a symbol that is never visible.
#pragma once

#include "symbols/shapes/data_symbols.h"

namespace vrt {

// The class number in the handler codes of both document forms.
inline constexpr uint32_t kScene3DClass = 27;

// A copy is a plain parameter-list symbol.
class CScene3DHolder final : public CParameterListSymbol {
 public:
  CScene3DHolder();

  bool SetVisible(bool visible) override;
  IntRect ComputeBounds(CRenderState&, BoundsMode, DrawFlags) override { return {0, 0, 1, 1}; }
  bool ReadTagged(CRecordStream& stream) override;
};

// Null unless the stream stands at the record of a scene.
RefPtr<CSymbol> CreateScene3DSymbol(CRecordStream& stream);
void RegisterScene3DClasses();

}  // namespace vrt
