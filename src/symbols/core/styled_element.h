// The style interface of symbols, layers and pages.
#pragma once

#include <memory>

#include "properties/property_bag.h"
#include "render/device/font_record.h"
#include "styles/attributes/attribute.h"
#include "symbols/core/draw_mask.h"

namespace vrt {

// The five attributes that an element can own; any may be null. A copy holds clones.
struct StyleAttributes {
  StyleAttributes() = default;
  StyleAttributes(const StyleAttributes& source);
  StyleAttributes(StyleAttributes&&) = default;
  StyleAttributes& operator=(StyleAttributes&&) = default;

  std::unique_ptr<CPen> pen;
  std::unique_ptr<CLineEnd> line_end;
  std::unique_ptr<CFill> fill;
  std::unique_ptr<CShadow> shadow;
  std::unique_ptr<FontRecord> font;
};

std::unique_ptr<FontRecord> CopyFontRecord(const FontRecord* font);

class CStyledElement {
 public:
  virtual ~CStyledElement() = default;

  // False stops the drawing.
  virtual bool Draw(CRenderState&, DrawFlags) { return true; }

  // Null for an attribute that the element does not have.
  virtual const CPen* GetPen() const { return nullptr; }
  virtual const CLineEnd* GetLineEnd() const { return nullptr; }
  virtual const CFill* GetFill() const { return nullptr; }
  virtual const CShadow* GetShadow() const { return nullptr; }
  virtual const FontRecord* GetFont() const { return nullptr; }

  // An element that can have the attribute keeps a copy, or none for null, and takes that attribute's bits of the mask.
  virtual void SetPen(const CPen*, AttributeMask) {}
  virtual void SetLineEnd(const CLineEnd*, AttributeMask) {}
  virtual void SetFill(const CFill*, AttributeMask) {}
  virtual void SetShadow(const CShadow*, AttributeMask) {}
  virtual void SetFont(const FontRecord*, AttributeMask) {}

  PropertyBag& properties() { return properties_; }
  const PropertyBag& properties() const { return properties_; }
  bool IsShownBy(DrawFlags mask) const { return properties_.visible() || mask.Has(DrawMask::Hidden); }

  AttributeMask& attribute_mask() { return attribute_mask_; }
  AttributeMask attribute_mask() const { return attribute_mask_; }

 protected:
  CStyledElement() = default;
  CStyledElement(const CStyledElement&) = default;

  // Called after an attribute was set.
  virtual void OnStyleChanged() {}

 private:
  PropertyBag properties_;
  AttributeMask attribute_mask_;
};

// Gives `Element`, which is CStyledElement or a symbol class, all five attributes.
template <class Element>
class StyleOwner : public Element {
 public:
  using Element::Element;

  const CPen* GetPen() const override { return style_.pen.get(); }
  const CLineEnd* GetLineEnd() const override { return style_.line_end.get(); }
  const CFill* GetFill() const override { return style_.fill.get(); }
  const CShadow* GetShadow() const override { return style_.shadow.get(); }
  const FontRecord* GetFont() const override { return style_.font.get(); }

  void SetPen(const CPen* pen, AttributeMask mask) override {
    Store(style_.pen, CloneOrNull(pen), DrawMask::KeepPen, mask);
  }
  void SetLineEnd(const CLineEnd* line_end, AttributeMask mask) override {
    Store(style_.line_end, CloneOrNull(line_end), DrawMask::KeepLineEnd, mask);
  }
  void SetFill(const CFill* fill, AttributeMask mask) override {
    Store(style_.fill, CloneOrNull(fill), DrawMask::KeepFill, mask);
  }
  void SetShadow(const CShadow* shadow, AttributeMask mask) override {
    Store(style_.shadow, CloneOrNull(shadow), DrawMask::KeepShadow, mask);
  }
  void SetFont(const FontRecord* font, AttributeMask mask) override {
    Store(style_.font, CopyFontRecord(font), DrawMask::KeepFont, mask);
  }

  // For readers and builders: a change made here leaves the mask and the cached bounds alone.
  StyleAttributes& style() { return style_; }
  const StyleAttributes& style() const { return style_; }

 private:
  template <class Attribute>
  void Store(std::unique_ptr<Attribute>& slot, std::unique_ptr<Attribute> value, DrawMask bits, AttributeMask mask) {
    slot = std::move(value);
    this->attribute_mask().Take(bits, mask);
    this->OnStyleChanged();
  }

  StyleAttributes style_;
};

}  // namespace vrt
