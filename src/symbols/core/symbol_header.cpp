// Reads the part that all symbols have in common, from both document forms.
#include "geometry/geometry_io.h"
#include "properties/property_readers.h"
#include "render/shapes/shape_io.h"
#include "symbols/core/property_values.h"
#include "symbols/core/symbol.h"
#include "symbols/core/symbol_readers.h"

namespace vrt {
namespace {

constexpr RecordTag kTagPointAndMask = 80;
constexpr RecordTag kTagBoundsMode0 = 81;
constexpr RecordTag kTagBoundsMode1 = 82;
// The one tag here that opens a group; the three above name leaves of fixed size.
constexpr RecordTag kTagLinks = 0x80000054;

// Eight bytes of point, four of mask and two of flags, in the order in which read_point_and_mask
// takes them.
constexpr uint32_t kPointAndMaskSize = 14;
constexpr uint32_t kRectSize = 16;

// Stored beside the point and the mask.
enum class PointFlag : uint16_t { HasLinks = 0x1 };

// Mixed senses: the first four bits say that a field is absent, the last two that something is
// present.
enum class HeaderFlag : uint8_t {
  NoBoundsMode0 = 0x01,
  NoBoundsMode1 = 0x02,
  NoPoint = 0x04,
  NoMask = 0x08,
  LinksFollow = 0x10,
  HasLinks = 0x20,
};

// An absent rectangle leaves the cache stale, so the bounds are measured when first asked for. A
// stored one fills the cache and spares that measurement.
bool ReadCache(CRecordStream& stream, bool is_stored, std::optional<IntRect>& cache) {
  cache.reset();
  return !is_stored || stream.Read(cache.emplace());
}

}  // namespace

bool CSymbol::ReadSymbolTagged(CRecordStream& stream) {
  const auto read_point_and_mask = [&] {
    Flags<PointFlag> flags;
    if (!stream.Read(stored_point_, attribute_mask(), flags)) return false;
    has_links_ = flags.Has(PointFlag::HasLinks);
    return true;
  };
  const auto read_bounds = [&](BoundsMode mode) {
    // The record's presence already says that the rectangle is stored, hence the fixed true.
    // Without such a record the cache keeps its former state.
    return stream.ReadLeafWith(kRectSize, [&] { return ReadCache(stream, true, bounds_cache(mode)); });
  };
  // Records may come in any order, and a repeated one overwrites what the earlier one set.
  return stream.ReadGroup(EndTagOf(kTagSymbolCommon), [&](RecordTag tag) {
    switch (tag) {
      case kTagPointAndMask: return stream.ReadLeafWith(kPointAndMaskSize, read_point_and_mask);
      case kTagBoundsMode0: return read_bounds(BoundsMode::Mode0);
      case kTagBoundsMode1: return read_bounds(BoundsMode::Mode1);
      case kTagTransformEntryValue: return ReadPropertyValue(stream, transform_);
      case kTagElementProperties: return ReadElementProperties(properties(), stream);
      case kTagLinks: return ReadTaggedLinks(stream);
      default: return stream.SkipRecord(tag);
    }
  });
}

// Reads each companion as a symbol but keeps only its serial; the reference is dropped at the end
// of each round. has_links_ is not set here, since it comes from the flags beside the point and
// mask.
bool CSymbol::ReadTaggedLinks(CRecordStream& stream) {
  links_.clear();
  return stream.ReadGroup(EndTagOf(kTagLinks), [&](RecordTag tag) {
    if (tag != kTagSymbolObject) return stream.SkipRecord(tag);
    RefPtr<CSymbol> other;
    if (!CreateSymbolFromTag(stream, other, ObjectUse::Link)) return false;
    // Reading may succeed without giving a symbol, and then there is nothing to link to.
    if (other) links_.push_back(other->serial_);
    return true;
  });
}

// The property bag and the transform come first in both layouts; only what follows them depends on
// the version.
bool CSymbol::ReadSymbolHeader(CRecordStream& stream) {
  if (!ReadPropertyBagPositional(properties(), stream) || !ReadTransformBlock(stream, transform_)) return false;
  return stream.version() >= kStreamVersion500 ? ReadHeaderFields(stream) : ReadHeaderRecords(stream);
}

bool CSymbol::ReadHeaderFields(CRecordStream& stream) {
  Flags<HeaderFlag> flags;
  if (!stream.Read(flags)) return false;
  has_links_ = flags.Has(HeaderFlag::HasLinks);
  // The fields have no tags, so this order is the format, and the first failure stops the chain.
  // Flags of 0x0D, for example, leave out the mode 0 bounds, the point and the mask, so only the
  // mode 1 bounds are read.
  return ReadCache(stream, !flags.Has(HeaderFlag::NoBoundsMode0), bounds_cache(BoundsMode::Mode0)) &&
         ReadCache(stream, !flags.Has(HeaderFlag::NoBoundsMode1), bounds_cache(BoundsMode::Mode1)) &&
         (flags.Has(HeaderFlag::NoPoint) || stream.Read(stored_point_)) &&
         (flags.Has(HeaderFlag::NoMask) || stream.Read(attribute_mask())) &&
         (!flags.Has(HeaderFlag::LinksFollow) || ReadPositionalLinks(stream));
}

// The early layout: a record for each part, which is empty when the part is absent.
bool CSymbol::ReadHeaderRecords(CRecordStream& stream) {
  const auto read_part = [&](auto body) {
    return stream.ReadRecord(RecordKind::SymbolPart, [&](uint32_t length) { return length == 0 || body(); });
  };
  // Does not go through read_part, which would pass over an empty record: here an empty record
  // must still reset the cache.
  const auto read_bounds = [&](BoundsMode mode) {
    return stream.ReadRecord(RecordKind::SymbolPart,
                             [&](uint32_t length) { return ReadCache(stream, length != 0, bounds_cache(mode)); });
  };
  const auto read_point_and_mask = [&] {
    // The flags take one byte here and come first, followed by the mask and then the point, unlike
    // the tagged record.
    uint8_t flags = 0;
    if (!stream.Read(flags, attribute_mask(), stored_point_)) return false;
    has_links_ = Flags<PointFlag>::FromBits(flags).Has(PointFlag::HasLinks);
    return true;
  };
  return read_bounds(BoundsMode::Mode0) && read_bounds(BoundsMode::Mode1) && read_part(read_point_and_mask) &&
         read_part([&] { return ReadPositionalLinks(stream); });
}

// Adds to the links already held. The count includes entries that yield no symbol, so the list may
// grow by less than the count.
bool CSymbol::ReadPositionalLinks(CRecordStream& stream) {
  uint32_t count = 0;
  if (!stream.ReadNumber(count)) return false;
  for (; count > 0; --count) {
    RefPtr<CSymbol> other;
    if (!ReadSymbol(stream, other, ObjectUse::Link)) return false;
    if (other) links_.push_back(other->serial_);
  }
  return true;
}

}  // namespace vrt
