/*
 * Chooses the outline class for a stored geometry and passes the new, still empty object to the
 * shared object readers. The tagged form chooses by class tag, the positional form by a type byte.
 * Both try the built-in classes first, then the handler registry, and end with a parameter list
 * for a class that nobody knows.
 */
#include "symbols/outlines/geometry_readers.h"

#include "base/handler_registry.h"
#include "symbols/outlines/arc_geometry.h"
#include "symbols/outlines/compound_geometry.h"
#include "symbols/outlines/line_geometry.h"
#include "symbols/outlines/param_geometry.h"
#include "symbols/outlines/path_geometry.h"
#include "symbols/outlines/polygon_geometry.h"
#include "symbols/outlines/radial_geometry.h"
#include "symbols/outlines/rect_geometry.h"

namespace vrt {
namespace {

// The one type byte that is not the class's GeometryType.
constexpr uint8_t kStoredParameterListType = 101;

RefPtr<CGeometry> MakeTaggedGeometry(CRecordStream& stream, const ObjectHeader& header) {
  switch (header.class_tag) {
    case CRectGeometry::kClassTag: return MakeRef<CRectGeometry>();
    case CArcGeometry::kClassTag: return MakeRef<CArcGeometry>();
    case CPolygonGeometry::kClassTag: return MakeRef<CPolygonGeometry>();
    case CLineGeometry::kClassTag: return MakeRef<CLineGeometry>();
    case CPathGeometry::kClassTag: return MakeRef<CPathGeometry>();
    case CCompoundGeometry::kClassTag: return MakeRef<CCompoundGeometry>();
    default: break;
  }
  // Radial outlines have no case above, so their tag takes this way as well. When the registry
  // yields no object, the parameter list below is used.
  if (IsRegisteredClassTag(header.class_tag)) {
    if (auto registered = MakeRegisteredObject<CGeometry>(stream, header.handler_code)) return registered;
  }
  return MakeRef<CParamGeometry>(kTagGeometryObject);
}

RefPtr<CGeometry> MakePositionalGeometry(CRecordStream& stream, uint8_t type) {
  // Byte 2 makes an arc and 7 a radial outline. Byte 0 has no case although GeometryType names it,
  // so it goes on to the registry like any unknown type.
  switch (static_cast<GeometryType>(type)) {
    case GeometryType::Rect: return MakeRef<CRectGeometry>();
    case GeometryType::Arc: return MakeRef<CArcGeometry>();
    case GeometryType::Polygon: return MakeRef<CPolygonGeometry>();
    case GeometryType::Line: return MakeRef<CLineGeometry>();
    case GeometryType::Path: return MakeRef<CPathGeometry>();
    case GeometryType::Compound: return MakeRef<CCompoundGeometry>();
    case GeometryType::Radial: return MakeRef<CRadialGeometry>();
    default: break;
  }
  // Byte 101 already means a parameter list, so the registry is not asked and the version does not
  // matter.
  if (type != kStoredParameterListType) {
    const HandlerCode code = MakeHandlerCode(type, HandlerCategory::GeometryReader);
    if (auto registered = MakeRegisteredObject<CGeometry>(stream, code)) return registered;
    // Without a length, nothing tells where a record of an unknown class ends.
    if (stream.version() == kStreamVersion510) return nullptr;
  }
  // The parameter list is given the type byte it was made for, where the tagged form passes
  // kTagGeometryObject.
  return MakeRef<CParamGeometry>(type);
}

}  // namespace

bool CreateGeometryFromTag(CRecordStream& stream, RefPtr<CGeometry>& out) {
  // The factory runs only once the header is known, because both the class tag and the handler
  // code come from it.
  return ReadTaggedObject(stream, kTagGeometryObject, ObjectUse::Part, out,
                          [&](const ObjectHeader& header) { return MakeTaggedGeometry(stream, header); });
}

bool ReadGeometry(CRecordStream& stream, RefPtr<CGeometry>& out) {
  // CBitmapSymbol reads its stored outline through here, so a failure reported here also fails
  // that symbol's positional read.
  return ReadPositionalObject(stream, RecordKind::Geometry, ObjectUse::Part, OnBadBody::Fail, out,
                              [&](uint8_t type) { return MakePositionalGeometry(stream, type); });
}

}  // namespace vrt
