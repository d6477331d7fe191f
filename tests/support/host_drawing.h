// A drawing file loaded as a host loads it, and what a host can see of it. Uses only the public header.
#pragma once

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "support/canvas.h"
#include "support/drawing_model.h"
#include "support/temp_file.h"
#include "vrtkelp.h"

// These two stand in the global namespace because RECT does, and argument-dependent lookup from
// GoogleTest's templates searches there.
inline bool operator==(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }
inline std::ostream& operator<<(std::ostream& out, const RECT& rect) {
  return out << '(' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ')';
}

namespace vrt::test {

// The drawing coordinates of pixels at 100 %.
inline LONG Px(double pixels) { return static_cast<LONG>(std::lround(pixels * 25400 / 96)); }
inline POINT Px(double x, double y) { return {Px(x), Px(y)}; }
inline RECT Px(double left, double top, double right, double bottom) {
  return {Px(left), Px(top), Px(right), Px(bottom)};
}

using Symbols = std::vector<HVRTSYMBOL>;

class HostDrawing {
 public:
  explicit HostDrawing(const ByteVector& file) : file_(file), handle_(LoadDrawing(file_.path().c_str())) {}
  // Takes the default version and encoding of WriteCompressed. To load another form, pass its
  // bytes to the constructor above.
  explicit HostDrawing(const ModelDrawing& model) : HostDrawing(WriteCompressed(model)) {}
  // Runs before the members are destroyed, so the drawing is freed while its temporary file still
  // exists.
  ~HostDrawing() { FreeDrawing(handle_); }

  // Null when the file did not load.
  operator HVRTDRAWING() const { return handle_; }
  HVRTSYMBOL operator[](const char* name) const { return SymbolFromName(handle_, name); }

  // The current page, with the origin in the canvas's corner.
  bool Draw(const Canvas& canvas, UINT percent = 100, UINT flags = VRT_DRAW_STYLED | VRT_DRAW_BACKGROUND) const {
    const RECT all = canvas.rect();
    const POINT origin{};
    return DrawPage(handle_, canvas.dc(), &all, nullptr, &origin, flags, VRT_VIEW_SCALE, percent);
  }

  Symbols Walk(UINT flags = VRT_ENUM_LAYER | VRT_ENUM_HIDDEN_LAYERS | VRT_ENUM_HIDDEN_SYMBOLS) const {
    Symbols symbols;
    EnumSymbols(handle_, Collect, &symbols, flags);
    return symbols;
  }
  Symbols Children(HVRTSYMBOL group, UINT flags = VRT_ENUM_HIDDEN_SYMBOLS) const {
    Symbols symbols;
    EnumGroupedSymbol(handle_, group, Collect, &symbols, flags);
    return symbols;
  }

  // Empty for no symbol.
  std::string Name(HVRTSYMBOL symbol) const {
    char name[256];
    GetSymbolName(handle_, symbol, name, sizeof name);
    return name;
  }
  // Run together.
  std::string Names(const Symbols& symbols) const {
    std::string names;
    for (const HVRTSYMBOL symbol : symbols) names += Name(symbol);
    return names;
  }
  RECT Bounds(HVRTSYMBOL symbol) const {
    RECT rect;
    GetSymbolRectLogical(handle_, symbol, &rect);
    return rect;
  }

  // A line for every page, layer and symbol, with all that the exports tell of it. Leaves the last ones current.
  std::string Listing() const {
    std::string out;
    // The conditions of both loops select as well as test: pages and layers count from 1, and the
    // first number that cannot be made current ends the loop. Walk names no page or layer, so it
    // depends on this selection.
    for (int page = 1; SetCurrentPage(handle_, page); ++page) {
      char name[256] = "";
      GetPageName(handle_, page, name, sizeof name);
      out += std::string("page ") + name + "\n";
      for (int layer = 1; SetCurrentLayer(handle_, layer); ++layer) {
        // The buffer still holds the name of the page or of the layer before, which would be
        // printed again if it were not cleared.
        if (!GetLayerName(handle_, layer, name, sizeof name)) name[0] = 0;
        out += std::string(" layer ") + name + (GetLayerVisibleFlag(handle_, layer) ? "\n" : " hidden\n");
        for (const HVRTSYMBOL symbol : Walk()) out += Describe(symbol, "  ");
      }
    }
    return out;
  }

 private:
  // Both Walk and Children pass their vector through the `void*`, so symbols are kept in the order
  // in which they are reported. Both also depend on the answer 0 letting the enumeration go on.
  static int WINAPI Collect(HVRTSYMBOL symbol, void* symbols) {
    static_cast<Symbols*>(symbols)->push_back(symbol);
    return 0;
  }

  std::string Describe(HVRTSYMBOL symbol, const std::string& indent) const {
    // These starting values are what the line shows for anything a getter leaves unset; an unset
    // colour prints as ffffffff.
    int type = -1, id = 0, fill_type = -1;
    COLORREF fill = CLR_INVALID, line = CLR_INVALID;
    GetSymType(handle_, symbol, &type);
    GetSymbolID(handle_, symbol, &id);
    GetSymbolFillType(handle_, symbol, &fill_type);
    GetSolidSymbolFill(handle_, symbol, &fill);
    GetSymbolLineColor(handle_, symbol, &line);
    const RECT box = Bounds(symbol);
    // Eight numbers of up to 11 characters, two colours of up to 8 and the fixed words come to at
    // most 144, so the line fits. The name is joined on outside the buffer, as it may be longer
    // than that.
    char text[160];
    std::snprintf(text, sizeof text, " type %d id %d visible %d fill %d %06x line %06x at %d %d %d %d\n", type, id,
                  GetSymbolVisibleFlag(handle_, symbol), fill_type, unsigned{fill}, unsigned{line}, int{box.left},
                  int{box.top}, int{box.right}, int{box.bottom});
    std::string out = indent + Name(symbol) + text;
    // Children are listed below their parent, one space further in; a symbol that reports none
    // ends the recursion.
    for (const HVRTSYMBOL child : Children(symbol)) out += Describe(child, indent + " ");
    return out;
  }

  // Must stay declared before `handle_`: members are initialised in this order, and the drawing is
  // loaded from this file's path.
  TempFile file_;
  HVRTDRAWING handle_;
};

}  // namespace vrt::test
