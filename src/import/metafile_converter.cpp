#include "import/metafile_converter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/checked.h"
#include "base/scope.h"
#include "import/element_bitmap.h"
#include "import/field_reader.h"
#include "import/legacy_importer.h"
#include "import/legacy_objects.h"
#include "import/metafile_bitmaps.h"
#include "import/metafile_objects.h"
#include "import/metafile_shapes.h"
#include "import/metafile_text.h"
#include "import/setting_records.h"
#include "render/device/work_allowance.h"
#include "render/state/drawing.h"
#include "symbols/core/group_symbol.h"

namespace vrt {
namespace {

// The importer takes coordinates for file units, whatever the reference DC counts in.
constexpr int64_t kFileUnitsPerInch = LegacyUnits().count;

constexpr size_t kVersionOffset = 4;
constexpr size_t kObjectCountOffset = 10;

constexpr COLORREF kPatternColour = RGB(0, 0, 0);
constexpr uint8_t kMitredJoin = 2 << 4;

template <class Description>
Description DescribeStockObject(int index) {
  Description description{};
  GetObjectA(GetStockObject(index), sizeof description, &description);
  return description;
}

struct Selection {
  LOGPEN pen = DescribeStockObject<LOGPEN>(BLACK_PEN);
  LOGBRUSH brush = DescribeStockObject<LOGBRUSH>(WHITE_BRUSH);  // the last that was no pattern brush
  LOGFONTA font = DescribeStockObject<LOGFONTA>(SYSTEM_FONT);
  std::optional<MetafilePatternBrush> pattern_brush;  // in place of `brush`
};

uint8_t FillByteFromBrush(const LOGBRUSH& brush) {
  if (brush.lbStyle == BS_HATCHED) return ToNumber(LegacyFillKind::Hatch) | static_cast<uint8_t>(brush.lbHatch);
  return ToNumber(brush.lbStyle == BS_SOLID ? LegacyFillKind::SolidOrGradient : LegacyFillKind::None);
}

// False for a record that is none of the mapping, modes and colours that a DC keeps.
bool ApplyToDC(HDC dc, const MetafileRecord& record) {
  const auto [x, y] = PointAt(record, 0);
  switch (record.function) {
    case META_SETBKMODE: SetBkMode(dc, record[0]); break;
    case META_SETMAPMODE: SetMapMode(dc, record[0]); break;
    case META_SETROP2: SetROP2(dc, record[0]); break;
    case META_SETPOLYFILLMODE: SetPolyFillMode(dc, record[0]); break;
    case META_SETTEXTALIGN: SetTextAlign(dc, record.Word(0)); break;
    case META_SETBKCOLOR: SetBkColor(dc, record.Dword(0)); break;
    case META_SETTEXTCOLOR: SetTextColor(dc, record.Dword(0)); break;
    case META_SETTEXTCHAREXTRA: SetTextCharacterExtra(dc, record[0]); break;
    case META_SETWINDOWORG: SetWindowOrgEx(dc, x, y, nullptr); break;
    case META_SETWINDOWEXT: SetWindowExtEx(dc, x, y, nullptr); break;
    case META_SETVIEWPORTORG: SetViewportOrgEx(dc, x, y, nullptr); break;
    case META_SETVIEWPORTEXT: SetViewportExtEx(dc, x, y, nullptr); break;
    case META_OFFSETWINDOWORG: OffsetWindowOrgEx(dc, x, y, nullptr); break;
    case META_OFFSETVIEWPORTORG: OffsetViewportOrgEx(dc, x, y, nullptr); break;
    case META_SCALEWINDOWEXT: ScaleWindowExtEx(dc, record[3], record[2], record[1], record[0], nullptr); break;
    case META_SCALEVIEWPORTEXT: ScaleViewportExtEx(dc, record[3], record[2], record[1], record[0], nullptr); break;
    case META_MOVETO: MoveToEx(dc, x, y, nullptr); break;
    default: return false;
  }
  return true;
}

class MetafileConversionState {
 public:
  MetafileConversionState(const FieldReader& header, HDC reference, int32_t units_per_inch, CLegacyImporter& importer)
      : dc_(reference),
        units_per_inch_(std::max(units_per_inch, 1)),
        importer_(importer),
        objects_(header.U16(kVersionOffset), header.U16(kObjectCountOffset)),
        pixel_(ScreenPixelOf(reference, units_per_inch)) {}

  // Once the draw's allowance is spent, the rest of the records are passed over: the draw fails all the same.
  void Convert(const MetafileRecord& record) {
    framing_ = {};
    if (ScopedWorkAllowance::IsSpent() || ApplyToDC(dc_, record) || ApplyToObjects(record)) return;
    if (IsTextRecord(record)) {
      if (!ScopedWorkAllowance::SpendOnConvertedText()) return;
      TextElements made =
          MakeTextElements(dc_, current_.font, static_cast<int32_t>(units_per_inch_), importer_, record);
      for (PictureElement& background : made.backgrounds) elements_.push_back(std::move(background));
      for (PictureElement& element : made.characters) Add(element, record);
    } else if (std::optional<PictureElement> element = MakeElement(record)) {
      Add(*element, record);
    }
  }

  ElementList TakeElements() { return std::move(elements_); }

 private:
  void Add(PictureElement& element, const MetafileRecord& record) {
    FinishElement(element, record);
    elements_.push_back(std::move(element));
  }

  // False for a record that changes neither the object table nor the selection.
  bool ApplyToObjects(const MetafileRecord& record) {
    switch (record.function) {
      case META_CREATEPENINDIRECT: objects_.Create(ReadPen(record)); break;
      case META_CREATEBRUSHINDIRECT: objects_.Create(LOGBRUSH{record.Word(0), record.Dword(1), record.Word(3)}); break;
      case META_CREATEFONTINDIRECT: objects_.Create(ConvertLogFont16(FieldReader(record.bytes))); break;
      case META_CREATEPATTERNBRUSH: objects_.Create(MetafilePatternBrush()); break;
      case META_DIBCREATEPATTERNBRUSH: objects_.Create(MetafilePatternBrush{MakePatternBrushFill(record)}); break;
      case META_CREATEPALETTE:
      case META_CREATEREGION: objects_.Create({}); break;
      case META_SELECTOBJECT:
      case META_SELECTPALETTE: Select(objects_.Find(record.Word(0))); break;
      case META_DELETEOBJECT: objects_.Delete(record.Word(0)); break;
      case META_SAVEDC: Save(); break;
      case META_RESTOREDC: Restore(-record[0]); break;
      default: return false;
    }
    return true;
  }

  // In logical units: GDI maps the width by the mapping of each drawing, also one set after the pen was selected.
  static LOGPEN ReadPen(const MetafileRecord& record) {
    const UINT style = record.Word(0) <= PS_NULL || record.Word(0) == PS_INSIDEFRAME ? record.Word(0) : PS_SOLID;
    return {style, {record[1], record[2]}, record.Dword(3)};
  }

  void Select(const MetafileObject* object) {
    if (const auto* pen = std::get_if<LOGPEN>(object)) current_.pen = *pen;
    if (const auto* font = std::get_if<LOGFONTA>(object)) current_.font = *font;
    if (const auto* pattern = std::get_if<MetafilePatternBrush>(object)) current_.pattern_brush = *pattern;
    if (const auto* brush = std::get_if<LOGBRUSH>(object)) {
      current_.brush = *brush;
      current_.pattern_brush.reset();
    }
  }

  void Save() {
    if (SaveDC(dc_)) saved_.push_back(current_);
  }

  void Restore(int32_t levels) {
    if (levels < 1 || std::cmp_greater(levels, saved_.size()) || !RestoreDC(dc_, -levels)) return;
    const auto restored = saved_.end() - levels;
    current_ = *restored;
    saved_.erase(restored, saved_.end());
  }

  IntPoint CurrentPosition() const {
    POINT position{};
    GetCurrentPositionEx(dc_, &position);
    return {position.x, position.y};
  }

  std::optional<PictureElement> MakeElement(const MetafileRecord& record) {
    framing_ = {.inset = InsideFrameInset(), .pen = CoveringWidth()};
    switch (record.function) {
      case META_LINETO: return MakeLineTo(PointAt(record, 0));
      case META_POLYGON: return MakePolyElement(dc_, ElementType::Polygon, record);
      case META_POLYLINE: return MakePolyElement(dc_, ElementType::Polyline, record);
      case META_POLYPOLYGON: return MakeRingElement(dc_, record);
      case META_ELLIPSE: return MakeEllipseElement(dc_, record, pixel_, framing_);
      case META_RECTANGLE: return MakeFramedRectElement(dc_, record, framing_);
      case META_SETPIXEL: return MakePixel(PointAt(record, 2));
      case META_PATBLT: return MakeRectElement(dc_, ElementType::Rectangle, AreaAt(record, 2));
      case META_ROUNDRECT: return MakeRoundedRectElement(dc_, record, framing_);
      case META_ARC: return MakeArcElement(dc_, ElementType::Arc, record, pixel_, framing_);
      case META_PIE: return MakeArcElement(dc_, ElementType::Pie, record, pixel_, framing_);
      case META_CHORD: return MakeArcElement(dc_, ElementType::Chord, record, pixel_, framing_);
      case META_BITBLT:
        return MakeBitmapElement(dc_, record, 8, IntRect{0, 0, record[5], record[4]}.Translated(PointAt(record, 2)),
                                 pixel_);
      case META_STRETCHBLT: return MakeBitmapElement(dc_, record, 10, AreaAt(record, 2), pixel_);
      case META_DIBBITBLT:
        return MakeDibElement(dc_, record, 8, IntRect{0, 0, record[5], record[4]}.Translated(PointAt(record, 2)),
                              pixel_);
      case META_SETDIBTODEV: return MakeDeviceDibElement(dc_, record, pixel_.width);
      case META_DIBSTRETCHBLT: return MakeDibElement(dc_, record, 10, AreaAt(record, 2), pixel_);
      case META_STRETCHDIB: return MakeDibElement(dc_, record, 11, AreaAt(record, 3), pixel_);
      default: return std::nullopt;
    }
  }

  std::optional<PictureElement> MakeLineTo(IntPoint end) {
    const IntPoint start = CurrentPosition();
    MoveToEx(dc_, end.x, end.y, nullptr);
    return MakeLineElement(dc_, start, end);
  }

  // GDI sets one pixel of the device however small a unit of the picture is. The engine draws a rectangle of the point
  // alone as one pixel too, also where it records a metafile that is played at another size.
  PictureElement MakePixel(IntPoint at) const {
    PictureElement element(ElementType::Rectangle);
    element.position = MapToDevice(dc_, at);
    element.As<BoxData>()->rect = {};
    return element;
  }

  void FinishElement(PictureElement& element, const MetafileRecord& record) const {
    if (record.function == META_SETPIXEL) return FinishPixel(element, record.Dword(0));
    if (ElementIsFilledShape(element.type)) {
      element.fill = CurrentFill();
      if (current_.pattern_brush) element.pattern = current_.pattern_brush->fill;
      element.flags.Set(ElementFlag::Winding, GetPolyFillMode(dc_) == WINDING);
    }
    if (record.function == META_PATBLT) {
      element.flags |= ElementFlags::FromBits(kNoLineStyle);
    } else if (framing_.covered) {
      PaintInPenColour(element);
    } else if (ElementHasOutline(element.type)) {
      ApplyCurrentPen(element);
    }
    // A blit paints the background colour whatever the background mode.
    const bool is_blit = element.type == ElementType::DeviceBitmap;
    const bool opaque = is_blit || GetBkMode(dc_) != TRANSPARENT;
    element.flags.Set(ElementFlag::OpaqueBackground, opaque);
    element.fill.clear_background = !opaque;
    element.second_colour = GetBkColor(dc_);
    // The text colour is also the one that a blit gives the clear bits of a monochrome bitmap.
    const bool takes_text_colour = element.type == ElementType::Text || is_blit;
    element.line_colour = takes_text_colour ? GetTextColor(dc_) : current_.pen.lopnColor;
    AttachElementBitmap(element);
  }

  void FinishPixel(PictureElement& element, COLORREF colour) const {
    element.fill = {ToNumber(LegacyFillKind::SolidOrGradient), colour};
    element.flags = ElementFlags::FromBits(kNoLineStyle);
    element.second_colour = GetBkColor(dc_);
  }

  // A pattern that cannot be shown fills as the last other brush would, in black.
  ElementFill CurrentFill() const {
    if (!current_.pattern_brush) return {FillByteFromBrush(current_.brush), current_.brush.lbColor};
    if (current_.pattern_brush->fill) return {ToNumber(LegacyFillKind::Pattern), kPatternColour};
    return {FillByteFromBrush(current_.brush), kPatternColour};
  }

  void ApplyCurrentPen(PictureElement& element) const {
    const UINT style = current_.pen.lopnStyle;
    const bool solid = style != PS_NULL && DrawsSolid();
    element.flags |= ElementFlags::FromBits(static_cast<uint8_t>(solid ? PS_SOLID : style));
    element.pen_width = PenWidth();
    if (element.type == ElementType::Rectangle && element.pen_width != 0) element.cap_and_join = kMitredJoin;
  }

  // A box that its pen covers, grown to what the pen paints.
  void PaintInPenColour(PictureElement& element) const {
    element.fill = {ToNumber(LegacyFillKind::SolidOrGradient), current_.pen.lopnColor};
    element.pattern.reset();
    element.flags = element.flags.Without(ElementFlag::LineStyleBits) | ElementFlags::FromBits(kNoLineStyle);
  }

  // Of the current pen where it is drawn solid, else 0: a styled pen a pixel wide covers no box.
  int32_t CoveringWidth() const { return current_.pen.lopnStyle == PS_NULL || !DrawsSolid() ? 0 : DeviceWidth(); }

  // GDI draws a styled pen solid once it is wider than a pixel, in whole pixels.
  bool DrawsSolid() const {
    const UINT style = current_.pen.lopnStyle;
    return style == PS_SOLID || style == PS_INSIDEFRAME || std::round(DeviceWidth() / pixel_.width) > 1;
  }

  // Of the current pen, in device units of the reference DC: GDI takes the x scale also where y scales otherwise. A pen
  // kept inside the frame is put into whole pixels where GDI shows the picture, rounded half up as GDI rounds it there:
  // GDI moves the frame in and strokes it by that width.
  int32_t DeviceWidth() const {
    const int32_t width = LPtoDPSize(dc_, {current_.pen.lopnWidth.x, 0}).width;
    if (current_.pen.lopnStyle != PS_INSIDEFRAME) return width;
    const auto [window, viewport] = ExtentsOf(dc_);
    if (window.cx == 0) return width;
    const double pixels =
        std::floor(std::abs(1.0 * current_.pen.lopnWidth.x * viewport.cx / window.cx) / pixel_.width + 0.5);
    return SaturateToInt32(std::llround(pixels * pixel_.width));
  }

  // The group's scale does not reach pens, so their width is put into file units here, to the nearest: cut down, a
  // thin pen would lose up to a whole unit, half its width.
  int16_t PenWidth() const {
    const int64_t width = (int64_t{DeviceWidth()} * kFileUnitsPerInch + units_per_inch_ / 2) / units_per_inch_;
    return static_cast<int16_t>(std::min<int64_t>(width, INT16_MAX));
  }

  // By how much, in device units, GDI moves a shape's frame in to keep the current pen inside it.
  int32_t InsideFrameInset() const {
    if (current_.pen.lopnStyle != PS_INSIDEFRAME) return 0;
    return static_cast<int32_t>(PenWidth() * units_per_inch_ / kFileUnitsPerInch / 2);
  }

  HDC dc_;
  int64_t units_per_inch_;  // of the reference DC's device
  CLegacyImporter& importer_;
  MetafileObjectTable objects_;
  DevicePixel pixel_;
  BoxFraming framing_;  // of the record being converted
  Selection current_;
  std::vector<Selection> saved_;  // in step with the saved states of the DC
  ElementList elements_;
};

}  // namespace

std::optional<ElementList> ImportMetafileElements(std::span<const uint8_t> bits, HDC reference, int32_t units_per_inch,
                                                  CLegacyImporter& importer) {
  const int level = SaveDC(reference);
  if (!level) return std::nullopt;
  // Going back to the level itself also undoes saves that the picture left open.
  const ScopeExit restore([&] { RestoreDC(reference, level); });
  MetafileConversionState state(FieldReader(bits), reference, units_per_inch, importer);
  if (!ForEachMetafileRecord(bits, [&](const MetafileRecord& record) { state.Convert(record); })) return std::nullopt;
  return state.TakeElements();
}

RefPtr<CSymbol> ConvertMetafileToSymbols(std::span<const uint8_t> bits, const IntRect& rect) {
  // The reference DC counts in drawing units of the rectangle, so that pens and fonts grow with the picture as GDI
  // grows them when it plays it there.
  const IntRect box = rect.Normalized();
  const IntSize size{SaturateToInt32(int64_t{box.right} - box.left), SaturateToInt32(int64_t{box.bottom} - box.top)};
  if (size.width == 0 || size.height == 0) return nullptr;
  const UniqueDC reference(CreateCompatibleDC(nullptr));
  // A picture that sets no window counts in pixels of the screen, as where GDI plays it into a box on the screen.
  const auto pixels = [&](int32_t length, int index) {
    return std::max(RoundToInt32(1.0 * length * GetDeviceCaps(reference.get(), index) / kDrawingUnitsPerInch), 1);
  };
  SetMapMode(reference.get(), MM_ANISOTROPIC);
  SetWindowExtEx(reference.get(), pixels(size.width, LOGPIXELSX), pixels(size.height, LOGPIXELSY), nullptr);
  SetViewportExtEx(reference.get(), size.width, size.height, nullptr);

  CLegacyImporter importer;
  const std::optional<ElementList> elements =
      ImportMetafileElements(bits, reference.get(), kDrawingUnitsPerInch, importer);
  if (!elements || elements->empty()) return nullptr;
  RefPtr<CGroupSymbol> group = MakeRef<CGroupSymbol>();
  for (const PictureElement& element : *elements) ConvertLegacyObject(importer, &group->children(), element);
  constexpr double kScale = static_cast<double>(kFileUnitsPerInch) / kDrawingUnitsPerInch;
  group->ScaleAbout({}, kScale, kScale);
  group->Translate({static_cast<double>(box.left), static_cast<double>(box.top)});
  return group;
}

}  // namespace vrt
