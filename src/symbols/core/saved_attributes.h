// Makes an element's attributes current in a render state, as far as the draw mask allows, for one scope:
//
//   SavedAttributes saved(state);
//   const DrawFlags contents_mask = saved.PrepareSymbolDraw(element, mask);
#pragma once

#include <memory>
#include <optional>

#include "base/scope.h"
#include "render/state/current_attributes.h"
#include "symbols/core/styled_element.h"

namespace vrt {

// Attributes that someone else owns, and keeps alive while they are current.
struct BorrowedAttributes {
  const CPen* pen = nullptr;
  const CLineEnd* line_end = nullptr;
  const CFill* fill = nullptr;
  const CShadow* shadow = nullptr;
  const FontRecord* font = nullptr;
};

class SavedAttributes : Pinned {
 public:
  explicit SavedAttributes(CurrentAttributes& state) : state_(state), restore_(state) {}

  // Call one of these two, once. They answer the mask for the element's contents. A null pen, line end or shadow
  // stands for the stock one; a null fill or font leaves the current one. `skip` is asked of these attributes whatever
  // their own bits say.
  DrawFlags ApplySymbolAttributes(const BorrowedAttributes& attributes, DrawFlags mask, AttributeMask word = {},
                                  DrawFlags skip = {});
  DrawFlags PrepareSymbolDraw(const CStyledElement& element, DrawFlags mask);

 private:
  void ApplyPen(const CPen* pen, DrawFlags skip, DrawFlags mask);
  void ApplyFill(const CFill& fill, DrawFlags skip, DrawFlags mask);

  CurrentAttributes& state_;
  // Made for this scope where the mask changes an attribute. They outlive `restore_`, which takes them out.
  std::unique_ptr<CPen> temporary_pen_;
  std::unique_ptr<CFill> temporary_fill_;
  ScopedAttributes restore_;
  std::optional<ScopedValue<FontRecord>> font_;
};

}  // namespace vrt
