#include "api/style_classes.h"

#include "raster/gradients/gradient_painting.h"
#include "render/gdi/offscreen_drawing_context.h"
#include "styles/attributes/attribute_readers.h"
#include "styles/ends/shaped_line_end.h"
#include "styles/fills/bitmap_fill.h"
#include "styles/fills/gradient_fill.h"
#include "styles/fills/hatch_fill.h"
#include "styles/motifs/custom_line_end.h"
#include "styles/motifs/symbol_pattern_fill.h"
#include "styles/shadows/transform_shadow.h"

namespace vrt {
namespace {

template <typename Class, typename Attribute>
std::unique_ptr<Attribute> MakeBlank() {
  return std::make_unique<Class>();
}

void PaintOffscreen(const CRenderState& model, int32_t width, int32_t height,
                    const std::function<void(CRenderState&)>& paint) {
  COffscreenDrawingContext context(model, width, height);
  if (context.bitmap()) paint(context.state());
}

}  // namespace

void RegisterStyleClasses() {
  RegisterFillClass(FillType::Hatch, MakeBlank<CHatchFill>);
  RegisterFillClass(FillType::Bitmap, CBitmapFill::MakeBlank);
  RegisterFillClass(FillType::Gradient, MakeBlank<CGradientFill>);
  RegisterLineEndClass(LineEndType::Shaped, MakeBlank<CShapedLineEnd>);
  RegisterShadowClass(ShadowType::Transform, MakeBlank<CTransformShadow>);
  SetMotifFactories({MakeBlank<CSymbolPatternFill>, MakeBlank<CCustomLineEnd>});
  SetHandler(kSymbolPatternFillClassId, CreateSymbolPatternFill);
  SetHandler(kCustomLineEndClassId, CreateCustomLineEnd);
  SetGradientOffscreenProvider(PaintOffscreen);
}

}  // namespace vrt
