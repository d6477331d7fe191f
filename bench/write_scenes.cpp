// Writes the drawings that measure.cpp loads into the current folder. It links the engine, which saves the stories.
#include <fstream>
#include <string>

#include "api/start_up.h"
#include "base_scene.h"
#include "support/canvas.h"
#include "support/legacy_writer.h"
#include "support/model_fields.h"
#include "symbols/text/stored_text.h"

namespace vrt::bench {
namespace {

using namespace test;

// The whole view in micrometres, 270933 by 203200.
constexpr RECT kView{0, 0, kViewSize.cx, kViewSize.cy};
// Ends in a space, so that the words stay apart when runs follow one another.
constexpr char kPhrase[] = "Kelp grows half a metre in a day. ";

Bytes Colour(COLORREF colour) { return Bytes().U8(0).Append(Channels(colour)); }

ByteVector InOneLayer(ModelSymbols symbols) { return CompoundFile(WriteCompressed(OneLayer(std::move(symbols)))); }

// Takes boxes and colours from the same BaseScene and SceneColour as the bare GDI scene in
// measure.cpp, in the same order. The two pictures are compared there, so a change to one has to
// be made to the other.
ModelSymbols Outlines(int count) {
  ModelSymbols symbols;
  for (const SceneShape& shape : BaseScene(count)) {
    symbols.push_back(shape.is_ellipse ? Shape(EllipseOutline{shape.box}) : Shape(RectOutline{shape.box}));
    symbols.back().style = {.pen = ThinPen(kBlack), .fill = Solid(SceneColour(shape.colour_index))};
  }
  return symbols;
}

// The same in the older record format, at ten micrometres to the file unit.
ByteVector LegacyOutlines(int count) {
  constexpr int kUnitsPerInch = 2540;
  constexpr int kMicrometresPerUnit = 25400 / kUnitsPerInch;
  constexpr uint8_t kRectangle = 10;
  constexpr uint8_t kEllipse = 3;
  constexpr uint8_t kSolid = 0x40;
  // Cuts off what is below a whole unit: 12345 micrometres become 1234 units. At most 9
  // micrometres are lost, far less than a pixel of about 265, so the picture still matches that of
  // the newer format. The side of 8000 stays exactly 800 units.
  const auto units = [](LONG micrometres) { return static_cast<int>(micrometres / kMicrometresPerUnit); };
  LegacyFile file;
  file.Units(kUnitsPerInch);
  for (const auto& [box, is_ellipse, colour_index] : BaseScene(count)) {
    const LegacyRect bounds{units(box.left), units(box.top), units(box.right), units(box.bottom)};
    file.Add(LegacyObject::Rectangle(bounds, is_ellipse ? kEllipse : kRectangle)
                 .Filled(kSolid, SceneColour(colour_index))
                 .Stroked(kBlack));
  }
  return file.Write();
}

// ---- Scenes to zoom into. Each fills the view at 100 %. ----

ByteVector FilledView(ModelStyle style) {
  // Replaces whatever pen the style came with, so that the fill is all there is to draw.
  style.pen = NoPen();
  return InOneLayer({{.content = RectOutline{kView}, .style = std::move(style)}});
}

ByteVector Gradient(ModelFill::Spread spread) {
  return FilledView({.fill = ModelFill{.kind = ModelFill::Kind::Gradient,
                                       .colour = kRed,
                                       .end_colour = kBlue,
                                       .spread = spread,
                                       .angle = 300,
                                       .centre_x = 50,
                                       .centre_y = 50}});
}

// Hairlines 1 mm apart, crossing, on a background.
ByteVector Hatch() {
  enum : uint8_t { kFillAttribute = 2, kHatchFill = 3, kOpaqueAndFollowing = 3, kCustomLines = 6 };
  Bytes body = Bytes().U8(kHatchFill, ALTERNATE, kOpaqueAndFollowing).U16(100, 100).U32(352);
  // The 2 goes with the two angles of the loop below; a further set of lines has to change both.
  body.Append(Colour(kBlack)).Append(Colour(kGreen)).Number(2);
  for (const int angle : {300, 1200}) body.U8(kCustomLines, 0).U16(0, 0).I16(angle).U32(1000);
  // The lambda holds the body by reference. It is called while InOneLayer writes the file, which
  // is finished when FilledView returns, so the body is still there. The same goes for the other
  // callbacks here that take a version.
  return FilledView({.more = {{kFillAttribute, [&](uint16_t version) { return Bytes().Record(version, 1, body); }}}});
}

// Rows of 5 mm discs.
ByteVector Pattern() {
  enum : uint8_t { kPatternAttribute = 101, kAnchoredOnBackground = 3 };
  // Centred on the origin and reaching 2500 micrometres each way, which makes the 5 mm disc.
  const ModelSymbol motif = Group({Shape(EllipseOutline{{-2500, -2500, 2500, 2500}}).With(Solid(kRed))});
  const auto positional = [&](uint16_t version) {
    Bytes body = Bytes().U8(0, kAnchoredOnBackground).Fill(5).U16(100, 100).Fill(12);
    // The motif is a whole symbol inside the attribute, and is written for the same version as the
    // record around it.
    body.Append(Colour(kRed)).Append(Colour(kGreen)).Append(PositionalSymbol(motif, version));
    return Bytes().Record(version, 8, body);
  };
  return FilledView({.more = {{kPatternAttribute, positional}}});
}

// Lines from edge to edge through the middle, so that as much of each is seen at any zoom.
ByteVector DashedLines() {
  ModelSymbols lines;
  // The step is 270933 / 200 = 1354 micrometres, which gives 201 lines, the last at x = 270800.
  for (LONG x = 0; x <= kView.right; x += kView.right / 200) {
    // The ends mirror each other, so the midpoint is the middle of the view whatever x is: x = 0
    // gives the diagonal from the top left to the bottom right corner.
    lines.push_back(Shape(LineOutline{{x, 0}, {kView.right - x, kView.bottom}}).With(ModelPen{.dashes = 1}));
  }
  return InOneLayer(std::move(lines));
}

// Wide dashed ellipses that touch the middle.
ByteVector DashedCurves() {
  constexpr POINT kMiddle{kView.right / 2, kView.bottom / 2};
  const ModelPen pen{.kind = ModelPen::Kind::Wide, .width = 500, .dashes = 1};
  ModelSymbols curves;
  // The reach runs from 101600 down to 1600 in steps of 10'000, which is 11 heights, and so 22
  // ellipses over the two halves.
  for (LONG reach = kMiddle.y; reach > 0; reach -= 10'000) {
    for (const LONG left : {0L, kMiddle.x}) {
      // Both halves share the edge at the middle's x, and every box is centred on its y. So the
      // left ellipse touches the middle with its rightmost point and the right one with its
      // leftmost, at any reach.
      const RECT box{left, kMiddle.y - reach, left + kMiddle.x, kMiddle.y + reach};
      curves.push_back(Shape(EllipseOutline{box}).With(pen).With(NoFill()));
    }
  }
  return InOneLayer(std::move(curves));
}

// ---- Scenes of one symbol with `count` parts ----

ByteVector Compound(int count) {
  enum : uint8_t { kShapeSymbol = 1, kHasGeometry = 1, kCompoundGeometry = 6, kClosed = 1 };
  const auto positional = [&](uint16_t version) {
    Bytes geometry = Bytes().I32(0).U8(kCompoundGeometry, kClosed);
    // The shapes are nested in the geometry of a single symbol, so the page holds one symbol
    // however large the count is.
    geometry.Append(PositionalSymbolList(Outlines(count), version));
    Bytes body = PositionalCommonPart({}, version);
    body.Append(PositionalAttributes({.pen = ThinPen(kBlack), .fill = Solid(kRed)}, version));
    return body.U8(kHasGeometry).Record(version, 0x40, geometry);
  };
  return InOneLayer({{.content = StoredSymbol{kShapeSymbol, positional}}});
}

// Runs of a style each, five to a paragraph.
ByteVector RichText(int count) {
  std::vector<std::pair<std::string, COLORREF>> runs;
  for (int i = 0; i < count; ++i) {
    runs.emplace_back(kPhrase, SceneColour(i % kColourCount));
    // The mark becomes part of the run's own text. It falls on runs 4, 9, 14 and so on, so 200
    // runs make 40 paragraphs and the last run closes the last one.
    if (i % 5 == 4) runs.back().first += static_cast<char>(kTlParagraphMark);
  }
  // The height grows with the count, two font heights to a run, so that ten times the text gets
  // ten times the room.
  const SIZE frame{kView.right, count * 2 * kStoredFontHeight};
  StoredText text{
      .mode = StoredText::Mode::InShape, .outline = RectOutline{{0, 0, frame.cx, frame.cy}}, .frame = frame};
  SetStory(text, runs);
  // The first and the last four bytes are cut off below, so the record must be at least eight
  // bytes long.
  const ByteVector record = TaggedTextSymbol(TaggedTextParts(text)).data();
  // The model writes the object id and the end tag itself.
  return WriteRiff(OneLayer({{.content = StoredSymbol{.tagged = ByteVector(record.begin() + 4, record.end() - 4)}}}));
}

// Lines of two runs in different colours. An editable text is imported by typing it into the editor.
ByteVector ImportedText(int count, bool editable) {
  constexpr uint8_t kEditorTextFlag = 0x01;
  constexpr int kLineHeight = 60;
  constexpr int kWidth = 4000;
  constexpr uint8_t kTextColourCode = 6;
  std::vector<LegacyLine> lines;
  for (int i = 0; i < count; ++i) {
    LegacyLine& line = lines.emplace_back(LegacyRect{0, i * kLineHeight, kWidth, (i + 1) * kLineHeight});
    for (const COLORREF colour : {SceneColour(i % kColourCount), kBlack}) {
      // The colour code goes ahead of the run that it colours. The first run of a line steps
      // through the 16 scene colours, and the second is black.
      line.stream.Append(LegacyCode(kTextColourCode, Bytes().U32(colour))).Append(LegacyRun(kPhrase));
    }
  }
  LegacyObject block = LegacyObject::TextBlock({0, 0, kWidth, count * kLineHeight}, lines, /*font_size=*/50);
  if (editable) block.Flagged(kEditorTextFlag);
  return LegacyFile().Font(0, "Arial").Add(block).Write();
}

bool WriteScenes() {
  // The names are the contract with measure.cpp, which adds ".vrt" and, for the larger twin of a
  // growth scene, " x 10". The counts of such a pair must stay ten to one, as the goals there are
  // set for that.
  const std::pair<std::string, ByteVector> scenes[] = {
      {"shapes", InOneLayer(Outlines(kBaseShapeCount))},
      {"shapes x 10", InOneLayer(Outlines(10 * kBaseShapeCount))},
      {"legacy shapes", LegacyOutlines(kBaseShapeCount)},
      {"linear gradient", Gradient(ModelFill::Spread::Linear)},
      {"radial gradient", Gradient(ModelFill::Spread::Radial)},
      {"rectangular gradient", Gradient(ModelFill::Spread::Rectangular)},
      {"conical gradient", Gradient(ModelFill::Spread::Conical)},
      {"hatch", Hatch()},
      {"dashed lines", DashedLines()},
      {"dashed curves", DashedCurves()},
      {"pattern", Pattern()},
      {"compound", Compound(200)},
      {"compound x 10", Compound(2000)},
      {"rich text", RichText(200)},
      {"rich text x 10", RichText(2000)},
      {"imported text", ImportedText(50, /*editable=*/false)},
      {"imported text x 10", ImportedText(500, /*editable=*/false)},
      {"imported editable text", ImportedText(50, /*editable=*/true)},
      {"imported editable text x 10", ImportedText(500, /*editable=*/true)},
  };
  for (const auto& [name, bytes] : scenes) {
    // Without the binary mode, Windows would write each byte 0x0A as two bytes and spoil the
    // drawing.
    std::ofstream file(name + ".vrt", std::ios::binary);
    if (!file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes))) return false;
  }
  return true;
}

}  // namespace
}  // namespace vrt::bench

int main() {
  // The engine has to be running before the scenes are built, since it saves the story of the rich
  // text.
  if (!vrt::StartLibrary()) return 1;
  const bool written = vrt::bench::WriteScenes();
  // Runs whether or not the writing succeeded, and only then does the result become the exit code.
  vrt::StopLibrary();
  return written ? 0 : 1;
}
