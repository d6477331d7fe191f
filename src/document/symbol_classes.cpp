#include "document/symbol_classes.h"

#include "document/document_record.h"
#include "symbols/annotations/callout_symbol.h"
#include "symbols/annotations/dimension_symbol.h"
#include "symbols/blends/blend_symbol.h"
#include "symbols/blends/composite_symbol.h"
#include "symbols/core/group_symbol.h"
#include "symbols/core/symbol_readers.h"
#include "symbols/embedded/embedded_object_symbol.h"
#include "symbols/embedded/metafile_picture.h"
#include "symbols/embedded/scene_3d.h"
#include "symbols/images/bitmap_symbol.h"
#include "symbols/shapes/data_symbols.h"
#include "symbols/shapes/shape_symbol.h"
#include "symbols/text/text_symbol.h"

namespace vrt {
namespace {

// The type byte of a symbol record in the compressed form.
enum class SymbolRecordType : uint8_t {
  // These values are compared with bytes read from files, so a number must keep its meaning.
  // Numbers without an enumerator, such as 108, go on to the registry.
  Shape = 1,
  Text = 2,
  Bitmap = 3,
  EmbeddedObject = 4,
  Group = 5,
  Blend = 8,
  ClipGroup = 101,
  ClipShape = 102,
  TextVariant = 103,
  HorizontalDimension = 104,
  VerticalDimension = 105,
  AlignedDimension = 106,
  ParameterList = 107,
  Composite = 109,
  Callout = 110,
};

RefPtr<CSymbol> MakeTaggedEmbeddedObjectSymbol(CRecordStream& stream) {
  // A hook takes the place of the default class altogether, and its answer is passed on as it is.
  // The compressed form does not ask the hook and makes the default class directly.
  const auto replacement = GetHandler(EmbeddedObjectOptionHookId);
  return replacement ? replacement(stream) : MakeRef<CEmbeddedObjectSymbol>();
}

RefPtr<CSymbol> MakeTaggedSymbol(CRecordStream& stream, const ObjectHeader& header) {
  // Blends, composites and callouts have cases of their own only in MakePositionalSymbol; a tag
  // not listed here has to pass the registry test below.
  switch (header.class_tag) {
    case CShapeSymbol::kClassTag: return MakeRef<CShapeSymbol>();
    case CClipShapeSymbol::kClassTag: return MakeRef<CClipShapeSymbol>();
    case CTextSymbol::kClassTag: return MakeRef<CTextSymbol>();
    case CTextSymbolVariant::kClassTag: return MakeRef<CTextSymbolVariant>();
    case CEmbeddedObjectSymbol::kClassTag: return MakeTaggedEmbeddedObjectSymbol(stream);
    case CBitmapSymbol::kClassTag: return MakeRef<CBitmapSymbol>();
    case CGroupSymbol::kClassTag: return MakeRef<CGroupSymbol>();
    case CClipGroupSymbol::kClassTag: return MakeRef<CClipGroupSymbol>();
    case kTagDimension1: return MakeRef<CDimensionSymbol>(AnnotationKind::HorizontalDimension);
    case kTagDimension2: return MakeRef<CDimensionSymbol>(AnnotationKind::VerticalDimension);
    case kTagDimension3: return MakeRef<CDimensionSymbol>(AnnotationKind::AlignedDimension);
    default: break;
  }
  if (IsRegisteredClassTag(header.class_tag)) {
    // A null answer from the registry is not an error here, and falls through to the parameter
    // list.
    if (auto registered = MakeRegisteredObject<CSymbol>(stream, header.handler_code)) return registered;
  }
  // The fallback gets the general symbol tag and not the one from the header, so the unknown class
  // tag is not handed to it.
  return MakeRef<CParameterListSymbol>(kTagSymbolObject);
}

RefPtr<CSymbol> MakePositionalSymbol(CRecordStream& stream, uint8_t type) {
  // The enum has a fixed underlying type, so casting a byte that matches no enumerator is well
  // defined and ends in the default case.
  switch (static_cast<SymbolRecordType>(type)) {
    case SymbolRecordType::Shape: return MakeRef<CShapeSymbol>();
    case SymbolRecordType::ClipShape: return MakeRef<CClipShapeSymbol>();
    case SymbolRecordType::Text: return MakeRef<CTextSymbol>();
    case SymbolRecordType::TextVariant: return MakeRef<CTextSymbolVariant>();
    case SymbolRecordType::EmbeddedObject: return MakeRef<CEmbeddedObjectSymbol>();
    case SymbolRecordType::Bitmap: return MakeRef<CBitmapSymbol>();
    // This class is made with a number: here the type byte, 107, where the tagged fallback passes
    // a tag.
    case SymbolRecordType::ParameterList: return MakeRef<CParameterListSymbol>(type);
    case SymbolRecordType::Group: return MakeRef<CGroupSymbol>();
    case SymbolRecordType::Blend: return MakeRef<CBlendSymbol>();
    case SymbolRecordType::Composite: return MakeRef<CCompositeSymbol>();
    case SymbolRecordType::ClipGroup: return MakeRef<CClipGroupSymbol>();
    case SymbolRecordType::HorizontalDimension: return MakeRef<CDimensionSymbol>(AnnotationKind::HorizontalDimension);
    case SymbolRecordType::VerticalDimension: return MakeRef<CDimensionSymbol>(AnnotationKind::VerticalDimension);
    case SymbolRecordType::AlignedDimension: return MakeRef<CDimensionSymbol>(AnnotationKind::AlignedDimension);
    case SymbolRecordType::Callout: return MakeRef<CCalloutSymbol>();
    default: break;
  }
  // The category is part of the code, so a symbol reader and a record factory can be registered
  // under the same number without replacing each other.
  const HandlerCode code = MakeHandlerCode(type, HandlerCategory::SymbolReader);
  // Comes before the version test, so a registered class is made in every version, including the
  // one where an unknown type ends in null.
  if (auto registered = MakeRegisteredObject<CSymbol>(stream, code)) return registered;
  // Without a length, nothing tells where a record of an unknown class ends.
  if (stream.version() == kStreamVersion510) return nullptr;
  // The placeholder is given the type byte, which keeps the number of the unknown class with the
  // symbol.
  return MakeRef<CPlaceholderSymbol>(type);
}

}  // namespace

void RegisterSymbolClasses() {
  SetSymbolFactories({MakeTaggedSymbol, MakePositionalSymbol});
  RegisterMetafilePictureClass();
  RegisterScene3DClasses();
  // The compressed form keeps a scene as a document record, which stays raw.
  SetHandler(HandlerId<DocumentRecordFactory>{MakeHandlerCode(kScene3DClass, HandlerCategory::PositionalFactory)},
             [](CRecordStream&, RiffChunkId) { return std::unique_ptr<CDocumentRecord>(); });
}

}  // namespace vrt
