// One page of a drawing: its paper, and its layers in drawing order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/rect.h"
#include "geometry/transform.h"
#include "symbols/pages/layer.h"

namespace vrt {

// In micrometres. The default is a letter sheet with half-inch margins.
struct PageLayout {
  // Stores the three values, and notes whether any differs from `reference`.
  void SetPageLayout(int32_t new_orientation, IntSize new_size, const IntRect& new_printable,
                     const PageLayout& reference);

  int32_t changed = 0;
  int32_t orientation = 0;
  IntSize size{215900, 279400};
  IntRect printable{12700, 12700, 203200, 266700};
};

// What the editing program keeps with a page. It is read, and has no effect on anything that the library does.
struct PageSettings {
  int32_t first_value = 0;
  int32_t second_value = 0;
  int32_t third_value = 0;
  int16_t short_value = -1;
  IntPoint first_point;
  IntPoint second_point;
  bool has_transform = false;
  Transform transform{};
};

class CPage final : public CStyleOwner {
 public:
  static constexpr RecordTag kTag = 0x80000030;

  PageLayout& layout() { return layout_; }
  const PageLayout& layout() const { return layout_; }
  const PageSettings& settings() const { return settings_; }

  // No entry is null.
  std::vector<std::unique_ptr<CLayer>>& layers() { return layers_; }
  const std::vector<std::unique_ptr<CLayer>>& layers() const { return layers_; }
  // Appends an empty layer.
  CLayer& AddLayer();
  // Null for an index that names none.
  CLayer* LayerAt(int32_t index) const;

  // An index, which a file may leave outside the layers.
  int32_t current_layer() const { return current_layer_; }
  void set_current_layer(int32_t index) { current_layer_ = index; }

  bool Draw(CRenderState& state, DrawFlags mask) override;

  // After kTag, and in the compressed form.
  [[nodiscard]] bool ReadPageTagged(CRecordStream& stream);
  [[nodiscard]] bool ReadPagePositional(CRecordStream& stream);

 private:
  bool ReadHeaderTagged(CRecordStream& stream);
  bool ReadLayerTagged(CRecordStream& stream);
  bool ReadSettingsPositional(CRecordStream& stream);

  PageLayout layout_;
  PageSettings settings_;
  std::vector<std::unique_ptr<CLayer>> layers_;
  int32_t current_layer_ = -1;
};

// The mask with which hosts, unions and hit tests ask for a symbol's bounds.
inline constexpr DrawFlags kHostBoundsMask = DrawMask::KeepFill;

// The bounds of the symbols on the visible layers of both pages, either of which may be null; kEmptyIntRect for none.
IntRect GetPageSymbolUnion(const CPage* page, const CPage* background, bool include_hidden);

}  // namespace vrt
