#include "api/test_drawings.h"

#include <fstream>
#include <iterator>

#include "support/host_drawing.h"
#include "support/metafile_writer.h"
#include "symbols/text/stored_text.h"

namespace vrt::test {
namespace {

constexpr int kLegacyUnitsPerInch = 254;  // a file unit is 100 drawing units
constexpr uint8_t kEditorText = 0x01;
constexpr int kFreeWidth = 0x10;

ModelSymbol Letter(const char* name, const char* id = nullptr) {
  ModelSymbol symbol = Box({0, 0, 900, 900}, kRed).Named(name);
  if (id) symbol.properties.texts["symbol_id"] = id;
  return symbol;
}

// Its children drawn as symbols, or their bare outlines in the composite's fill.
ModelSymbol Composite(bool outlines_only, const ModelSymbols& children, const ModelFill& fill) {
  return {.content = StoredSymbol{.type = 109, .positional = [=](uint16_t version) {
                                    constexpr size_t kBlockA = 24, kRest = 72 + 20 + 8 + 32 + 4;
                                    constexpr uint8_t kNoOption = 0;
                                    Bytes body = PositionalCommonPart({}, version);
                                    body.Append(PositionalAttributes({.fill = fill}, version)).Fill(kBlockA);
                                    body.U8(kNoOption, kNoOption).Fill(kRest).U32(outlines_only, 0);
                                    body.Append(PositionalSymbol(Box({0, 0, 100, 100}, kRed), version));
                                    return body.Append(PositionalSymbolList(children, version));
                                  }}};
}

ModelSymbol PlainText(const char* words, POINT anchor) {
  const StoredText text{.plain = words, .anchor = anchor, .font_height = Px(20)};
  return {.content = StoredSymbol{2, [=](uint16_t version) { return PositionalTextBody(text, version); }}};
}

ModelDrawing Composites() {
  const ModelSymbols children = {
      Box(Px(20, 20, 60, 50), kRed),
      Shape(EllipseOutline{Px(70, 20, 110, 60)}).With(Solid(kBlue)).With(WidePen(kGreen, Px(4))).Moved(0, Px(70)),
      Group({Box(Px(0, 0, 30, 30), kGreen)}).Moved(Px(130), Px(10)),
  };
  const ModelSymbols texts = {PlainText("only words", Px(20, 300))};
  return OneLayer({Composite(false, children, Solid(kGreen)).Named("symbols"),
                   Composite(true, children, Solid(kBlue)).Moved(0, Px(130)).Named("outlines"),
                   PlainText("words", Px(200, 260)), Composite(false, texts, Solid(kGreen)).Named("text"),
                   Composite(true, texts, Solid(kGreen)).Named("no text")});
}

ModelBitmap Checks() { return {.bits = 24, .size = {2, 2}, .pixels = {kRed, kBlue, kGreen, kBlack}}; }

ModelDrawing Images() {
  ModelSymbol turned = Image({.bitmap = Checks(), .source = {0, 0, 1, 1}, .destination = Px(0, 0, 40, 30)});
  turned.matrix = {0.8, 0.6, -0.6, 0.8, static_cast<double>(Px(150)), static_cast<double>(Px(20))};
  const ByteVector metafile = MetafileOf(SampleRecords()).data();
  return OneLayer({
      Image({.bitmap = Checks(), .source = {0, 0, 1, 1}, .destination = Px(10, 10, 60, 40)}).Named("image"),
      Image({.bitmap = Checks(),
             .source = {0, 0, 1, 1},
             .destination = Px(70, 10, 120, 60),
             .outline = EllipseOutline{Px(70, 10, 120, 60)}})
          .Named("oval image"),
      turned.Named("turned image"),
      Picture(metafile, Px(10, 80, 110, 180), {100, 100}).Named("picture"),
      RadialShape({.centre = Px(180, 130), .points = {Px(180, 100), Px(190, 120)}, .copies = 6},
                  {.pen = ThinPen(kBlack), .fill = Solid(kRed)})
          .Named("radial"),
  });
}

constexpr uint8_t kNibScalesWithSymbol = 0x40;

// A wide pen with square ends, which draws dashes.
StoredAttribute ButtDashes(uint8_t flags) {
  constexpr uint8_t kFillPen = 4, kButtCaps = 1, kMitreJoins = 2 << 3, kDashes = 2;
  return {0, [=](uint16_t) {
            return Bytes().U8(kFillPen, flags | kButtCaps | kMitreJoins, 0, kDashes).I16(0).I32(Px(10), Px(10));
          }};
}

ModelDrawing Attributes() {
  const ModelShadow shadow{.matrix = {1, 0, 0, 1, static_cast<double>(Px(8)), static_cast<double>(Px(8))},
                           .fill = Solid(kBlack)};
  const ModelFill gradient{ModelFill::Kind::Gradient, kRed, false, kBlue, ModelFill::Spread::Radial, 300, 50, 50};
  return OneLayer({
      Box(Px(10, 10, 60, 40), kRed).With(Shadow(shadow)).Named("shadowed"),
      Shape(RectOutline{Px(80, 10, 140, 50)}).With(NoPen()).With(BitmapFill(Checks(), 400)).Named("tiled"),
      Shape(EllipseOutline{Px(160, 10, 230, 60)}).With(gradient).With(WidePen(kBlack, Px(10))).Named("graded"),
      Shape(LineOutline{Px(20, 100), Px(200, 140)}).With(WidePen(kBlue, Px(16))).Named("wide line"),
      Shape(Curves({Px(20, 160), Px(60, 120), Px(100, 240), Px(140, 160)}, true))
          .With(Solid(kGreen))
          .With(ModelPen{.colour = kBlack, .dashes = 2})
          .Named("dashed curve"),
      Shape(StarOutline{Px(190, 200), Px(190, 160), 7, 40}).With(Solid(kBlue)).With(WidePen(kRed, Px(6))),
      Shape(ClosedPolygon({Px(20, 200), Px(120, 180), Px(80, 250)}))
          .With(NoFill())
          .With(ModelPen{ModelPen::Kind::Wide, kBlack, Px(8), 2})
          .Named("wide dashes"),
      Shape(LineOutline{Px(20, 270), Px(200, 300)}).With(ButtDashes(0)).Named("butt dashes"),
      Shape(LineOutline{Px(20, 320), Px(200, 350)}).With(ButtDashes(kNibScalesWithSymbol)).Named("scaled dashes"),
  });
}

// A type of object of each kind that the importer converts.
ByteVector LegacyKinds() {
  using Object = LegacyObject;
  const Object triangle = Object::Path(1, {{600, 100}, {900, 120}, {700, 400}}).Filled(0x40, kGreen);
  LegacyFile file;
  file.Level(4).Units(kLegacyUnitsPerInch).Font(0, "Arial");
  file.Add(Object::Rectangle({50, 50, 450, 250}).Filled(0x40, kRed).Stroked(kBlack, 20).Named("rectangle"))
      .Add(Object::Rectangle({50, 300, 450, 500}, 3).Filled(0x41, kBlue).Stroked(kBlack, 40))
      .Add(Object::Rectangle({500, 300, 900, 500}, 11).Set(39 + 8, Bytes().I16(60)).Filled(0xC7, kBlue))
      .Add(Object::Line({100, 600}, {900, 700}).Stroked(kRed, 30).Set(62, Bytes().U8(0x23)).Named("arrows"))
      .Add(triangle)
      .Add(Object::Path(8, {{100, 800}, {400, 750}, {300, 1000}, {900, 900}}).Stroked(kBlue, 50))
      .Add(Object::Path(23, {{100, 1100}, {300, 900}, {600, 1300}, {900, 1100}}).Stroked(kBlack, 10))
      .Add(Object::Path(19, {{1500, 100}, {1500, 400}, {1650, 400}, {1850, 100}}).Stroked(kBlue, 40))
      .Add(Object::Path(16, {{1500, 500}, {1500, 800}, {1650, 800}, {1850, 500}}).Stroked(kBlue, 40))
      .Add(Object::At(18, {1500, 900, 1850, 1200}).Set(39, Bytes().I16(0, 0, 0, 300, 350, 300)).Stroked(kBlue, 40))
      .Add(Object::At(15, {1500, 1300, 1850, 1600}).Set(39, Bytes().I16(0, 0, 0, 300, 350, 300)).Stroked(kBlue, 40))
      .Add(Object::At(0, {1500, 1700, 1850, 2000})
               .Set(39, Bytes().I16(0, 0, 350, 300, 0, 0, 350, 300))
               .Stroked(kRed, 40))
      .Add(Object::At(14, {1500, 2100, 1850, 2400})
               .Set(39, Bytes().I16(0, 0, 350, 300, 0, 0, 350, 300))
               .Stroked(kRed, 40))
      .Add(Object::Group({Object::Rectangle({1000, 50, 1300, 250}).Filled(0x40, kGreen),
                          Object::Line({1000, 300}, {1400, 400}).Stroked(kBlack, 10)}))
      .Add(Object::Compound(17, {Object::Rectangle({1000, 500, 1400, 900}), Object::Rectangle({1100, 600, 1300, 800})})
               .Filled(0x40, kRed)
               .Stroked(kBlack, 30))
      .Add(Object::Compound(20, {Object::Path(8, {{1000, 1300}, {1000, 1600}, {1200, 1600}}),
                                 Object::Line({1300, 1300}, {1500, 1700})})
               .Stroked(kBlue, 50))
      .Add(Object::Bitmap({1000, 1000, 1200, 1200}, {2, 2}, 1, 4, Bytes().U8(0x80, 0, 0, 0, 0x40, 0, 0, 0)))
      .Add(Object::Text({50, 1300, 650, 1500}, "plain words", 60))
      .Add(DimensionLine({100, 1600}, {900, 1600}));
  return file.Write();
}

// The box with bounds of the file's own, which need not hold it.
ModelSymbol WithStoredBounds(const ModelSymbol& box, const RECT& stored) {
  return {.content = StoredSymbol{
              .type = 1, .positional = [=](uint16_t version) {
                constexpr uint8_t kOnlyMode1AndMask = 0x05;
                constexpr uint8_t kHasGeometry = 1;
                Bytes common = PositionalCommonPart({}, version);
                // The flags and the mask of the common part, and what the mode-1 bounds add.
                common = common.First(common.size() - 5);
                common.U8(kOnlyMode1AndMask).I32(stored.left, stored.top, stored.right, stored.bottom).U32(0);
                return common.Append(PositionalAttributes(box.style, version))
                    .U8(kHasGeometry)
                    .Append(PositionalGeometry(std::get<ModelOutline>(box.content), version));
              }}};
}

ByteVector FileAt(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

ModelDrawing Scene() {
  const ModelLayer first{.symbols = {Box(Px(20, 20, 60, 40), kRed).Named("red"),
                                     Box(Px(150, 20, 220, 40), kGreen).Named("green").Hidden()}};
  const ModelLayer second{.symbols = {Box(Px(20, 100, 60, 120), kBlue).Named("blue")},
                          .properties = {.visible = false}};
  return {.pages = {{.layers = {first, second}}},
          .background = ModelPage{.layers = {{.symbols = {Box(Px(100, 50, 120, 70), kBlack)}}},
                                  .style = {.fill = Solid(kPaper)}}};
}

ModelDrawing EveryKind() {
  ModelSymbol turned = Shape(StarOutline{Px(0, 0), Px(0, -30), 5, 45}).With(Solid(kBlue)).With(ThinPen(kBlack));
  turned.matrix = {0.8, 0.6, -0.6, 0.8, 16000, 40000};
  turned.properties.texts["symbol_id"] = "42";
  const ModelSymbols symbols = {
      Box(Px(10, 10, 60, 40), kRed).Named("box").SharedAs(1),
      Shape(RectOutline{Px(80, 10, 150, 60), Px(12)}).With(NoFill()).With(WidePen(kGreen, Px(6))).Named("round"),
      Shape(EllipseOutline{Px(170, 10, 240, 60)}).With(Solid(kGreen)).With(ThinPen(kBlue)).Named("oval"),
      Shape(LineOutline{Px(10, 80), Px(240, 100)}).With(ModelPen{.colour = kRed, .dashes = 1}).Named("line"),
      turned.Named("star"),
      Shape(Curves({Px(120, 150), Px(150, 90), Px(200, 210), Px(240, 150)}, false)).With(WidePen(kBlue, Px(4))),
      Group({Reference(1), Shape(ClosedPolygon({Px(70, 10), Px(110, 10), Px(90, 40)})).Named("heir")})
          .With(Solid(kGreen))
          .Moved(Px(100), Px(190))
          .Named("group"),
      Box(Px(0, 0, 255, 255), kBlack).Hidden().Named("cover")};
  const ModelLayer notes{.symbols = {Box(Px(0, 0, 99, 99), kBlack)}, .properties = {"notes", false}};
  return {.pages = {{.layers = {{.symbols = symbols, .properties = {"art"}}, notes}, .properties = {"first"}},
                    {.layers = {{}}, .properties = {"second"}}},
          .background = ModelPage{.layers = {{.symbols = {Box(Px(0, 240, 60, 250), kBlue)}}}}};
}

ModelDrawing Letters() {
  const ModelLayer first{.symbols = {Letter("a", "0012"), Letter("B", "5"), Letter("c")}, .properties = {"ground"}};
  const ModelLayer second{.symbols = {Letter("d", "6"), Letter("E").Hidden()}, .properties = {.visible = false}};
  const ModelLayer third{.symbols = {Group({Letter("x"), Letter("Y").Hidden(), Letter("z")}).Named("f")}};
  ModelDrawing drawing{.pages = {{.layers = {first, second, third}, .properties = {"title page"}},
                                 {.layers = {{.symbols = {Letter("g", "7")}}}}},
                       .background = ModelPage{.layers = {{.symbols = {Letter("h")}}}}};
  drawing.pages[0].layers[0].symbols[1].properties.visible = false;
  return drawing;
}

ModelSymbol Compound(const ModelSymbols& members, const ModelFill& fill) {
  const ModelSymbol whole = Shape(RectOutline{}).With(fill).With(NoPen());
  return {.content =
              StoredSymbol{.type = 1, .positional = [=](uint16_t version) {
                             constexpr uint8_t kCompound = 6, kClosed = 1, kHasGeometry = 1;
                             constexpr uint32_t kGeometryRecord = 0x40;
                             const Bytes outline =
                                 Bytes().I32(0).U8(kCompound, kClosed).Append(PositionalSymbolList(members, version));
                             return PositionalCommonPart(whole, version)
                                 .Append(PositionalAttributes(whole.style, version))
                                 .U8(kHasGeometry)
                                 .Record(version, kGeometryRecord, outline);
                           }}};
}

ByteVector LegacyFileOf(const LegacyObject& object) {
  return LegacyFile().Level(4).Units(kLegacyUnitsPerInch).Font(0, "Arial").Add(object).Write();
}

std::vector<LegacyTextRoute> LegacyTextRoutes() {
  using Object = LegacyObject;
  const LegacyRect box{50, 50, 650, 450};
  const Bytes paragraph_end = LegacyCode(3, Bytes().Fill(9));
  const Bytes red = LegacyCode(6, Bytes().U32(kRed));
  const std::vector<LegacyLine> one_run{{{0, 0, 600, 60}, LegacyRun("alpha omega")}};
  const std::vector<LegacyLine> two_colours{
      {{0, 0, 600, 60}, Bytes().Append(LegacyRun("alpha ")).Append(red).Append(LegacyRun("omega"))}};
  const std::vector<LegacyLine> two_lines{{{0, 0, 600, 60}, Bytes().Append(LegacyRun("alpha")).Append(paragraph_end)},
                                          {{0, 60, 600, 120}, LegacyRun("omega")}};
  return {
      {"simple", Object::Text(box, "alpha omega", 40)},
      {"simple, two lines", Object::Text(box, "alpha\r\nomega", 40)},
      {"single run", Object::TextBlock(box, one_run, 40, kFreeWidth)},
      {"runs", Object::TextBlock(box, two_colours, 40, kFreeWidth), true},
      {"paragraphs", Object::TextBlock(box, two_lines, 40)},
      {"editor", Object::TextBlock(box, two_lines, 40).Flagged(kEditorText)},
  };
}

LegacyObject DimensionLine(LegacyPoint from, LegacyPoint to, uint8_t unit) {
  return LegacyObject::Line(from, to).Set(42, Bytes().U8(unit).I16(1)).Set(56, Bytes().U32(kWhite));
}

std::vector<TestDrawing> TestDrawings() {
  std::vector<TestDrawing> drawings{
      {"scene", WriteCompressed(Scene())},
      {"every kind", CompoundFile(WriteCompressed(EveryKind()))},
      {"every kind, RIFF", WriteRiff(EveryKind())},
      {"letters", WriteCompressed(Letters())},
      {"compound",
       WriteCompressed(OneLayer({Compound(
           {Shape(EllipseOutline{Px(20, 20, 180, 180)}), Shape(EllipseOutline{Px(60, 60, 140, 140)})}, Solid(kRed))}))},
      {"composites", WriteCompressed(Composites())},
      {"images", WriteCompressed(Images())},
      {"attributes", WriteCompressed(Attributes())},
      {"stored bounds", WriteCompressed(OneLayer({WithStoredBounds(Box(Px(20, 20, 120, 80), kRed), kStoredBounds)})),
       true},
      {"legacy kinds", LegacyKinds()},
      {"sample", FileAt(SAMPLE_DRAWING)},
  };
  for (const auto& [route, object, has_red] : LegacyTextRoutes()) {
    drawings.push_back({std::string("legacy text, ") + route, LegacyFileOf(object)});
  }
  drawings.push_back({"legacy dimension", LegacyFileOf(DimensionLine({354, 554}, {354, 46}))});
  return drawings;
}

}  // namespace vrt::test
