// The part of the render state that says how things look: pen, line end, fill, shadow, font and mix mode.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <utility>

#include "base/scope.h"
#include "render/device/font_record.h"
#include "styles/attributes/attribute.h"

namespace vrt {

enum class Install {
  Borrowed,  // the caller keeps the attribute alive while it is current
  Copy,      // the render state owns a clone, unless the current attribute is an equal one
};

// The current attribute of one family; never null.
template <typename Attribute>
class AttributeSlot {
 public:
  explicit AttributeSlot(const Attribute& borrowed) : current_(&borrowed) {}
  explicit AttributeSlot(std::unique_ptr<Attribute> owned) : current_(owned.get()), owned_(std::move(owned)) {}

  const Attribute& get() const { return *current_; }
  bool is_owned() const { return owned_ != nullptr; }

  void Set(const Attribute& attribute, Install how) {
    if (&attribute == current_) return;
    if (how == Install::Borrowed) {
      *this = AttributeSlot(attribute);
    } else if (!current_->IsEqual(attribute)) {
      *this = AttributeSlot(attribute.Clone());
    }
  }

 private:
  const Attribute* current_;
  std::unique_ptr<Attribute> owned_;
};

enum class FaceKind : uint8_t { TrueType, TypeManager, Other, Device };
enum class FontRealisation : uint8_t { None, DeviceText, Outlines, Invisible };

// What font realisation carries over from one string to the next.
struct RealisedFont {
  FaceKind face_kind = FaceKind::Device;
  FontRealisation last_result = FontRealisation::None;
  FontRecord snapshot = StockSystemFontRecord();  // the request that was realised last
  FontRecord font = StockSystemFontRecord();      // what the device is given
};

class CurrentAttributes {
 public:
  const CPen& pen() const { return slot<CPen>().get(); }
  const CLineEnd& line_end() const { return slot<CLineEnd>().get(); }
  const CFill& fill() const { return slot<CFill>().get(); }
  const CShadow& shadow() const { return slot<CShadow>().get(); }

  // Null stands for the black pen, the plain line end, the black fill and the null shadow.
  void SetCurrentPen(const CPen* pen, Install how = Install::Borrowed);
  void SetCurrentLineEnd(const CLineEnd* line_end, Install how = Install::Borrowed);
  void SetCurrentFill(const CFill* fill, Install how = Install::Borrowed);
  void SetCurrentShadow(const CShadow* shadow, Install how = Install::Borrowed);

  template <typename Attribute>
  bool Owns() const {
    return slot<Attribute>().is_owned();
  }

  // Plain settings; change one for a while with ScopedValue.
  FontRecord font = StockSystemFontRecord();  // the requested font
  RealisedFont realised_font;
  int raster_operation = R2_COPYPEN;

 protected:
  CurrentAttributes();
  // The copy owns clones of all four attributes.
  CurrentAttributes(const CurrentAttributes& source);
  ~CurrentAttributes() = default;

 private:
  template <typename Attribute>
  friend class ScopedAttribute;

  template <typename Attribute>
  AttributeSlot<Attribute>& slot() {
    return std::get<AttributeSlot<Attribute>>(slots_);
  }
  template <typename Attribute>
  const AttributeSlot<Attribute>& slot() const {
    return std::get<AttributeSlot<Attribute>>(slots_);
  }

  std::tuple<AttributeSlot<CPen>, AttributeSlot<CLineEnd>, AttributeSlot<CFill>, AttributeSlot<CShadow>> slots_;
};

// Gives the current attribute of one family back, with its ownership, whatever is installed meanwhile. Nothing is
// cloned, and the attribute that was current stays alive, so references to it remain good.
template <typename Attribute>
class ScopedAttribute : Pinned {
 public:
  explicit ScopedAttribute(CurrentAttributes& state) : ScopedAttribute(state, state.slot<Attribute>().get()) {}
  // Also installs `attribute`, borrowed.
  ScopedAttribute(CurrentAttributes& state, const Attribute& attribute)
      : slot_(state.slot<Attribute>()), saved_(std::exchange(slot_, AttributeSlot<Attribute>(attribute))) {}
  ScopedAttribute(CurrentAttributes& state, const Attribute&& temporary) = delete;
  ~ScopedAttribute() { slot_ = std::move(saved_); }

 private:
  AttributeSlot<Attribute>& slot_;
  AttributeSlot<Attribute> saved_;
};

using ScopedPen = ScopedAttribute<CPen>;
using ScopedLineEnd = ScopedAttribute<CLineEnd>;
using ScopedFill = ScopedAttribute<CFill>;
using ScopedShadow = ScopedAttribute<CShadow>;

// Gives all four back; within the scope, install others with the SetCurrent operations.
class ScopedAttributes {
 public:
  explicit ScopedAttributes(CurrentAttributes& state) : pen_(state), line_end_(state), fill_(state), shadow_(state) {}
  // Also installs `pen` and `fill`, borrowed, with no line ends and no shadow.
  ScopedAttributes(CurrentAttributes& state, const CPen& pen, const CFill& fill);

 private:
  ScopedPen pen_;
  ScopedLineEnd line_end_;
  ScopedFill fill_;
  ScopedShadow shadow_;
};

}  // namespace vrt
