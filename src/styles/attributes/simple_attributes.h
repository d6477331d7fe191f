// The simple members of the attribute families: one colour, or nothing at all.
#pragma once

#include "styles/attributes/attribute.h"

namespace vrt {

// A line one device pixel wide, solid or dashed.
class CColourPen final : public CPen {
 public:
  CColourPen() : CPen(PenType::Colour) {}
  CColourPen(int32_t dash_index, const ColourValue& colour) : CPen(PenType::Colour, dash_index), colour_(colour) {}

  std::unique_ptr<CPen> Clone() const override;
  bool IsEqual(const CPen& other) const override;
  bool Stroke(CRenderState& state, ShapeList& shapes) const override;
  const ColourValue& GetColour() const override { return colour_; }
  const ColourValue& GetSecondColour() const override { return colour_; }
  bool SetColour(const ColourValue& colour) override;
  bool SetSecondColour(const ColourValue& colour) override { return SetColour(colour); }
  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  ColourValue colour_{};
};

// The tagged bodies of the null attributes end in a word that means nothing here and is counted unless it is 0.
class CNullPen final : public CPen {
 public:
  CNullPen() : CPen(PenType::Null) {}

  std::unique_ptr<CPen> Clone() const override;
  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;

 private:
  uint16_t stored_word_ = 0;
};

class CSolidFill final : public CFill {
 public:
  CSolidFill() : CFill(FillType::Solid) {}
  explicit CSolidFill(const ColourValue& colour, FillRule rule = FillRule::Alternate)
      : CFill(FillType::Solid, rule), colour_(colour) {}

  std::unique_ptr<CFill> Clone() const override;
  bool IsEqual(const CFill& other) const override;
  // Sends rectangles to the device, which paints them with its own current fill.
  bool Paint(CRenderState& state, ShapeList& shapes) const override;
  const ColourValue& GetColour() const override { return colour_; }
  const ColourValue& GetSecondColour() const override { return colour_; }
  bool SetColour(const ColourValue& colour) override;
  bool SetSecondColour(const ColourValue& colour) override { return SetColour(colour); }
  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  ColourValue colour_{};
};

class CNullFill final : public CFill {
 public:
  CNullFill() : CFill(FillType::Null) {}

  std::unique_ptr<CFill> Clone() const override;
  // Draws a crossed-out white box, and leaves the white fill and the black pen current.
  bool FillRect(CRenderState& state, IntRect& rect, const CPen* pen) const override;
  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;

 private:
  uint16_t stored_word_ = 0;
};

class CPlainLineEnd final : public CLineEnd {
 public:
  CPlainLineEnd() : CLineEnd(LineEndType::Plain) {}

  std::unique_ptr<CLineEnd> Clone() const override;
};

class CNullShadow final : public CShadow {
 public:
  CNullShadow() : CShadow(ShadowType::Null) {}

  std::unique_ptr<CShadow> Clone() const override;
  uint32_t GetStreamSize() const override;
  bool Read(CRecordStream& stream) override;

 private:
  uint16_t stored_word_ = 0;
};

}  // namespace vrt
