// The base of every drawing object: its transform, its cached bounds, and the frame in which it is drawn and measured.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/shared_object.h"
#include "render/shapes/transform_stack.h"
#include "symbols/core/styled_element.h"

namespace vrt {

class CGeometry;  // symbols/outlines, above: geometries hold symbols, so a symbol hands out its geometry by pointer

// What a host is told that a symbol is.
enum class SymbolType : uint32_t {
  Data = 0,
  Shape = 1,
  Text = 2,
  Bitmap = 3,
  EmbeddedObject = 4,
  Group = 5,
  Annotation = 7,
  Blend = 8,
  Composite = 109,
};

// What must not be changed in a symbol. Classes set further bits, which nothing in the library tests.
enum class EditLock : uint32_t { Rotation = 0x4, LineColour = 0x100, Fill = 0x400 };
void EnableFlags(EditLock);
using EditLocks = Flags<EditLock>;

// Each mode has a cache of its own, and a class may measure differently by mode. Hosts, hit tests and culling use
// Mode1.
enum class BoundsMode { Mode0, Mode1 };

class CSymbol : public CSharedObject, public CStyledElement {
 public:
  SymbolType type() const { return type_; }
  virtual bool IsComposite() const { return false; }
  virtual EditLocks GetEditLocks() const { return {}; }
  virtual uint32_t CountParts() const { return 1; }
  // The outline of a shape symbol; null for every other kind.
  virtual CGeometry* GetSymbolGeometry() const { return nullptr; }
  // Compares only the types and the attribute masks.
  bool IsEqual(const CSymbol& other) const;
  // False when the symbol refuses.
  virtual bool SetVisible(bool visible) {
    properties().set_visible(visible);
    return true;
  }

  // --- Copies ---

  virtual RefPtr<CSymbol> MakeCopy() const = 0;
  // A symbol that has links is never split.
  RefPtr<CSharedObject> Clone() const override;

  // A link ties a symbol to a companion, such as a line to its label. It keeps nothing alive, since links form cycles.
  void AddSymbolLink(const CSymbol* other);
  bool FindSymbolLink(const CSymbol& other) const;

  // --- Drawing and measuring ---

  // Both push the symbol's transform and attributes around the class's own operation below.
  bool Draw(CRenderState& state, DrawFlags mask) override { return DrawStyledSymbol(state, mask); }
  // In the state's drawing coordinates.
  virtual IntRect MeasureBounds(CRenderState& state, BoundsMode mode, DrawFlags mask);
  IntRect MeasureSymbolBounds(CRenderState& state, DrawFlags mask) {
    return MeasureBounds(state, BoundsMode::Mode1, mask);
  }

  virtual bool DrawContent(CRenderState&, DrawFlags) { return true; }
  virtual IntRect ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) = 0;

  // In the container's coordinates. A stale cache is measured anew, and only then does `mask` count; bounds measured
  // once the work allowance has run out are answered but not kept.
  IntRect GetSymbolBounds(DrawFlags mask = {}) { return CachedBounds(BoundsMode::Mode1, mask); }
  IntRect GetSymbolBoundsMode0(DrawFlags mask = {}) { return CachedBounds(BoundsMode::Mode0, mask); }
  // Empty while stale.
  const std::optional<IntRect>& bounds_cache(BoundsMode mode) const { return bounds_[ToNumber(mode)]; }
  std::optional<IntRect>& bounds_cache(BoundsMode mode) { return bounds_[ToNumber(mode)]; }

  // Makes both caches stale; SetSymbolChanged only that of mode 1.
  virtual void SetSymbolDirty();
  void SetSymbolChanged();

  // --- The symbol's own transform. Translations carry valid caches along. ---

  virtual const TransformEntry& GetTransform() const { return transform_; }
  // The stored entry; a change made here leaves the caches alone.
  TransformEntry& transform_entry() { return transform_; }
  virtual bool HasIdentityTransform() const;

  virtual void SetTransform(const TransformEntry& entry);
  // Each of these is applied after what the transform did before.
  virtual void ApplyTransform(const TransformEntry& entry);
  virtual void ScaleAbout(DoublePoint centre, double sx, double sy);
  virtual void Rotate(DoublePoint centre, AngleTenths angle);
  // The angle in radians serves as the shear factor.
  virtual void Shear(DoublePoint centre, AngleTenths angle, SkewAxis axis);
  virtual void Translate(DoublePoint delta);
  virtual void Move(IntPoint delta);

  virtual void SetTranslation(DoublePoint translation);
  virtual void SetTranslationInt(IntPoint translation);
  virtual void ResetTransform();
  // For a class that has moved its transform into its contents.
  virtual void ResetTransformKeepBounds();

  // --- Stored forms. A failed read keeps what was read until then. ---

  // The base class reads the part that all symbols have in common.
  virtual bool ReadTagged(CRecordStream& stream) { return ReadSymbolTagged(stream); }
  // `byte_count` is what remains of the record, or 0 when it has no length.
  virtual bool ReadPositional(CRecordStream& stream, uint32_t /*byte_count*/) { return ReadSymbolHeader(stream); }
  // Drawings are never saved.
  bool WriteTagged(CRecordStream&) const { return false; }
  bool WritePositional(CRecordStream&) const { return false; }

  // Stored with every symbol, and copied with it, but of no effect.
  IntPoint stored_point() const { return stored_point_; }

 protected:
  explicit CSymbol(SymbolType type);
  CSymbol(const CSymbol& source);

  bool DrawStyledSymbol(CRenderState& state, DrawFlags mask);
  void OnStyleChanged() override { SetSymbolDirty(); }

  // The common part: after kTagSymbolCommon, and at the head of a positional body.
  bool ReadSymbolTagged(CRecordStream& stream);
  bool ReadSymbolHeader(CRecordStream& stream);

 private:
  IntRect CachedBounds(BoundsMode mode, DrawFlags mask);
  template <class Map>
  void MapCaches(Map map);
  template <class Map>
  void CarryCachesThrough(const TransformEntry& entry, Map map);
  void OffsetCaches(IntPoint delta);

  bool ReadHeaderFields(CRecordStream& stream);
  bool ReadHeaderRecords(CRecordStream& stream);
  bool ReadTaggedLinks(CRecordStream& stream);
  bool ReadPositionalLinks(CRecordStream& stream);

  SymbolType type_;
  uint32_t serial_;  // by which links name the symbol
  TransformEntry transform_;
  IntPoint stored_point_;
  std::array<std::optional<IntRect>, 2> bounds_;
  std::vector<uint32_t> links_;
  bool has_links_ = false;  // follows `links_` at every change, but a file may say otherwise until then
};

// The conversion that Rotate and Shear use: angles above half a turn count as negative.
void RotateTransformAboutTenths(Transform& matrix, DoublePoint centre, AngleTenths angle);
void SkewTransformAboutTenths(Transform& matrix, DoublePoint centre, AngleTenths angle, SkewAxis axis);

}  // namespace vrt
