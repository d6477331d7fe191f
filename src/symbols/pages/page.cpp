/*
 * Reads a page from either form, draws its layers and unites the bounds of its symbols. Both
 * readers fill the same layout, settings, style and layers: the tagged one goes by tags and skips
 * those it does not know, the compressed one relies on a fixed order. The page owns its layers,
 * and their order in the vector is the order of drawing. Draw() prepares the page's own attributes
 * first and hands the resulting mask to the layers.
 */
#include "symbols/pages/page.h"

#include <algorithm>
#include <ranges>

#include "geometry/geometry_io.h"
#include "render/state/render_state.h"
#include "streams/record_stream.h"
#include "symbols/core/saved_attributes.h"

namespace vrt {
namespace {

constexpr RecordTag kTagPageHeader = 0x30;
constexpr RecordTag kTagLayoutValues = 0x31;
constexpr RecordTag kTagPageTransform = 0x34;
constexpr RecordTag kTagPageLayout = 0x80000032;

enum class LayoutFlag : uint8_t { Changed = 0x1, Orientation = 0x2 };
// The one bit that counts in each flag byte of the page settings.
enum class SettingFlag : uint8_t { On = 0x1 };

bool ReadPageLayoutTagged(PageLayout& layout, CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTagPageLayout), [&](RecordTag tag) {
    if (tag != kTagLayoutValues) return stream.SkipRecord(tag);
    // The 28 bytes are two 16-bit numbers, a size of 8 bytes and a rectangle of 16. The two
    // numbers are widened into 32-bit members.
    return stream.ReadLeaf(28, As<int16_t>(layout.changed), As<int16_t>(layout.orientation), layout.size,
                           layout.printable);
  });
}

bool ReadPageTransformTagged(PageSettings& settings, CRecordStream& stream) {
  // Six values of 8 bytes. The flag is set only when all of them were read, and a page without
  // this record keeps its default of false.
  return stream.ReadLeafWith(48, [&] {
    Transform& matrix = settings.transform;
    settings.has_transform = stream.Read(matrix.m11, matrix.m12, matrix.m21, matrix.m22, matrix.dx, matrix.dy);
    return settings.has_transform;
  });
}

bool ReadPageLayoutPositional(PageLayout& layout, CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::ObjectData, [&] {
    Flags<LayoutFlag> flags;
    if (!stream.Read(flags, layout.size, layout.printable)) return false;
    layout.changed = flags.Has(LayoutFlag::Changed);
    // One bit holds the orientation here, so it comes out as 0 or 1, while the tagged form stores
    // a whole 16-bit number.
    layout.orientation = flags.Has(LayoutFlag::Orientation);
    return true;
  });
}

void UniteSymbolBounds(const CPage& page, bool include_hidden, IntRect& all) {
  for (const auto& layer : page.layers()) {
    // The symbols of a hidden layer are left out even with include_hidden, which concerns only
    // symbols that are hidden themselves.
    if (!layer->properties().visible()) continue;
    for (const RefPtr<CSymbol>& symbol : layer->symbols()) {
      if (include_hidden || symbol->properties().visible()) {
        all = UnionIntRect(all, symbol->GetSymbolBounds(kHostBoundsMask));
      }
    }
  }
}

}  // namespace

void PageLayout::SetPageLayout(int32_t new_orientation, IntSize new_size, const IntRect& new_printable,
                               const PageLayout& reference) {
  // The comparison comes before the stores, so that a layout can serve as its own reference. After
  // them it would find no difference in that case.
  changed =
      new_orientation != reference.orientation || new_size != reference.size || new_printable != reference.printable;
  orientation = new_orientation;
  size = new_size;
  printable = new_printable;
}

// The vector holds pointers, so the returned reference stays valid when more layers are added, for
// as long as the layer itself is kept.
CLayer& CPage::AddLayer() { return *layers_.emplace_back(std::make_unique<CLayer>()); }

CLayer* CPage::LayerAt(int32_t index) const {
  // The index is compared as a signed number, so -1, the default of current_layer_, gives null.
  return index >= 0 && index < std::ssize(layers_) ? layers_[index].get() : nullptr;
}

bool CPage::Draw(CRenderState& state, DrawFlags mask) {
  if (!IsShownBy(mask)) return true;
  SavedAttributes saved(state);
  const DrawFlags layer_mask = saved.PrepareSymbolDraw(*this, mask);
  const auto draw = [&](const auto& layer) { return layer->Draw(state, layer_mask); };
  // all_of stops at the first layer that fails to draw, and a page without layers succeeds.
  return mask.Has(DrawMask::TopFirst) ? std::ranges::all_of(layers_ | std::views::reverse, draw)
                                      : std::ranges::all_of(layers_, draw);
}

bool CPage::ReadPageTagged(CRecordStream& stream) {
  return stream.ReadGroup(EndTagOf(kTag), [&](RecordTag tag) {
    switch (tag) {
      case kTagPageHeader: return ReadHeaderTagged(stream);
      case kTagPageTransform: return ReadPageTransformTagged(settings_, stream);
      case kTagPageLayout: return ReadPageLayoutTagged(layout_, stream);
      case CLayer::kTag: return ReadLayerTagged(stream);
      case kTagStyleOwner: return ReadStyleOwnerTagged(stream);
      default: return stream.SkipRecord(tag);
    }
  });
}

bool CPage::ReadHeaderTagged(CRecordStream& stream) {
  // The 30 bytes are two 16-bit numbers, two of 32 bits, another of 16 and two points of 8 bytes
  // each: 4 + 8 + 2 + 16.
  return stream.ReadLeaf(30, As<int16_t>(current_layer_), As<int16_t>(settings_.first_value), settings_.second_value,
                         settings_.third_value, settings_.short_value, settings_.first_point, settings_.second_point);
}

bool CPage::ReadLayerTagged(CRecordStream& stream) {
  auto layer = std::make_unique<CLayer>();
  if (!layer->ReadLayerTagged(stream)) return false;
  // The layer joins the page only once it is read in full, so a failed one leaves layers_ as it
  // was.
  layers_.push_back(std::move(layer));
  return true;
}

bool CPage::ReadPagePositional(CRecordStream& stream) {
  const auto read_layer = [&](std::unique_ptr<CLayer>& layer) {
    // An entry starts out as a null pointer, so the layer must be made before it can be read.
    layer = std::make_unique<CLayer>();
    return layer->ReadLayerPositional(stream);
  };
  return stream.ReadRecord(RecordKind::ObjectData, [&] {
    // The parts carry no tags, so this order is the format itself. The first part that fails ends
    // the read.
    return ReadStyleOwnerPositional(stream) && ReadPageLayoutPositional(layout_, stream) &&
           ReadSettingsPositional(stream) && stream.ReadCountedArray(layers_, read_layer);
  });
}

bool CPage::ReadSettingsPositional(CRecordStream& stream) {
  return stream.ReadRecord(RecordKind::ObjectData, [&] {
    Flags<SettingFlag> first_flags;
    Flags<SettingFlag> transform_flags;
    // The order differs from that of the tagged header: short_value comes ahead of the two 32-bit
    // values. The first value is only a flag here and becomes 0 or 1.
    if (!stream.Read(first_flags, As<int16_t>(current_layer_), settings_.short_value, settings_.second_value,
                     settings_.third_value, settings_.first_point, settings_.second_point, transform_flags)) {
      return false;
    }
    settings_.first_value = first_flags.Has(SettingFlag::On);
    settings_.has_transform = transform_flags.Has(SettingFlag::On);
    // The matrix is read whether or not has_transform is set, so that flag does not decide how
    // much is taken from the stream.
    return ReadMaskedMatrix(stream, settings_.transform);
  });
}

IntRect GetPageSymbolUnion(const CPage* page, const CPage* background, bool include_hidden) {
  IntRect all = kEmptyIntRect;
  // Both calls widen the same rectangle, so a page passed twice gives the same result as once.
  if (page) UniteSymbolBounds(*page, include_hidden, all);
  if (background) UniteSymbolBounds(*background, include_hidden, all);
  return all;
}

}  // namespace vrt
