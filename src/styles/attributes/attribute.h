// The four families of style attributes that a shape is drawn with: pen, fill, line end and shadow.
// Attributes are owned and cloned, never shared; drawing with one does not change it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "geometry/fill_rule.h"
#include "styles/colour/colour.h"

namespace vrt {

class CBitmapObject;  // raster/bitmaps, above: the image of a pattern fill, handed on to the device
class CRecordStream;
class CRenderState;  // render/state, above: the state, built on attributes, through which they paint
class ShapeList;
struct IntRect;
struct PathEnds;

// The values of these four are the type codes stored in drawings.
enum class PenType : uint8_t { Colour = 2, Fill = 4, Null = 5 };
enum class FillType : uint8_t { SymbolPattern = 0, Solid = 2, Hatch = 3, Bitmap = 4, Gradient = 5, Null = 6 };
enum class LineEndType : uint8_t { Custom = 0, Plain = 1, Shaped = 2 };
enum class ShadowType : uint8_t { Transform = 2, Null = 4 };

// What every attribute has: a body in each of the two document forms. The type code is not part of a body.
class CAttribute {
 public:
  virtual ~CAttribute() = default;

  // Bytes of the tagged form, the type code included.
  virtual uint32_t GetStreamSize() const;
  // A failed read keeps the fields read so far.
  virtual bool Read(CRecordStream& stream);
  virtual bool ReadPositional(CRecordStream& stream);
  // Drawings are never saved.
  bool Write(CRecordStream&) const { return false; }
  bool WritePositional(CRecordStream&) const { return false; }

 protected:
  CAttribute() = default;
  CAttribute(const CAttribute&) = default;
  CAttribute& operator=(const CAttribute&) = default;
};

// An attribute with up to two colours. One that has none answers white and refuses to take any.
class CColouredAttribute : public CAttribute {
 public:
  virtual const ColourValue& GetColour() const;
  virtual const ColourValue& GetSecondColour() const;
  virtual bool SetColour(const ColourValue& colour);
  virtual bool SetSecondColour(const ColourValue& colour);
};

// How outlines are stroked.
class CPen : public CColouredAttribute {
 public:
  PenType type() const { return type_; }
  // 1 to 43 choose a dash pattern; every other value is a solid line.
  int32_t dash_index() const { return dash_index_; }
  void set_dash_index(int32_t index) { dash_index_ = index; }

  virtual std::unique_ptr<CPen> Clone() const = 0;
  virtual bool IsEqual(const CPen& other) const;
  // Strokes shapes given in device coordinates; they may be converted to other kinds in place.
  virtual bool Stroke(CRenderState& state, ShapeList& shapes) const;

 protected:
  explicit CPen(PenType type, int32_t dash_index = 0) : type_(type), dash_index_(dash_index) {}

 private:
  PenType type_;
  int32_t dash_index_;
};

// What a device needs to draw a hatch fill with a brush of its own.
struct HatchBrush {
  static constexpr int32_t kCustomKind = 6;

  int32_t kind = kCustomKind;  // 0 to 5 are GDI's hatch styles
  bool opaque = false;
  ColourValue line_colour;
  ColourValue background_colour;
};

// What a device needs to draw a bitmap fill with a brush of its own.
struct PatternBrush {
  const CBitmapObject* bitmap = nullptr;  // owned by the fill; null when it holds none
  bool device_may_tile = false;           // the tiles are unscaled device pixels
};

// How closed areas are painted.
class CFill : public CColouredAttribute {
 public:
  FillType type() const { return type_; }
  FillRule rule() const { return rule_; }
  void set_rule(FillRule rule) { rule_ = rule; }

  virtual std::unique_ptr<CFill> Clone() const = 0;
  virtual bool IsEqual(const CFill& other) const;
  // Fills shapes given in device coordinates.
  virtual bool Paint(CRenderState& state, ShapeList& shapes) const;
  // Draws a sample of the fill, outlined with `pen` (null: black). `rect` comes in device coordinates and is left in
  // symbol coordinates.
  virtual bool FillRect(CRenderState& state, IntRect& rect, const CPen* pen) const;

  // Answered by hatch fills and by bitmap fills respectively, and by no others.
  virtual std::optional<HatchBrush> GetHatchBrush() const;
  virtual std::optional<PatternBrush> GetPatternBrush() const;

  // The body of every fill begins with its rule, which these cover.
  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

 protected:
  explicit CFill(FillType type, FillRule rule = FillRule::Alternate) : type_(type), rule_(rule) {}

 private:
  FillType type_;
  FillRule rule_;
};

// The lengths by which a polyline is shortened so that it does not show through its end shapes.
struct LineEndInsets {
  int32_t first = 0;
  int32_t second = 0;
};

// What is drawn at the two ends of an open path.
class CLineEnd : public CColouredAttribute {
 public:
  LineEndType type() const { return type_; }

  virtual std::unique_ptr<CLineEnd> Clone() const = 0;
  virtual bool IsEqual(const CLineEnd& other) const;
  // `ends` and the insets are in symbol coordinates.
  virtual std::optional<LineEndInsets> GetInsets(CRenderState& state, const PathEnds& ends, const CPen& pen) const;
  // `shortened` says that the path is a polyline, the only kind that is drawn with the insets taken off.
  virtual bool DrawEnds(CRenderState& state, const PathEnds& ends, const CPen& pen, bool shortened) const;

 protected:
  explicit CLineEnd(LineEndType type) : type_(type) {}

 private:
  LineEndType type_;
};

// What is painted behind a shape.
class CShadow : public CAttribute {
 public:
  ShadowType type() const { return type_; }

  virtual std::unique_ptr<CShadow> Clone() const = 0;
  virtual bool IsEqual(const CShadow& other) const;
  // `shapes` is the shadow's own copy, in symbol coordinates. The null shadow is current meanwhile.
  virtual bool Paint(CRenderState& state, ShapeList& shapes) const;

 protected:
  explicit CShadow(ShadowType type) : type_(type) {}

 private:
  ShadowType type_;
};

// A clone of `attribute`, or null for null.
template <typename Attribute>
auto CloneOrNull(const Attribute* attribute) -> decltype(attribute->Clone()) {
  return attribute ? attribute->Clone() : nullptr;
}

}  // namespace vrt
