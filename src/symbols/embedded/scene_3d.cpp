/*
 * Peeks at the class tag to recognise a scene record and answers with an unread parameter-list
 * symbol, whose own ReadTagged then takes the record from the object id on.
 */
#include "symbols/embedded/scene_3d.h"

#include "streams/record_stream.h"

namespace vrt {
namespace {

constexpr RecordTag kTagScene = 0x88000090;
constexpr RecordTag kTagSceneVariant = 0x88000092;

}  // namespace

CScene3DHolder::CScene3DHolder() : CParameterListSymbol(kTagSymbolObject) { properties().set_visible(false); }

bool CScene3DHolder::SetVisible(bool visible) {
  // The argument never reaches the flag: SetVisible(true) leaves it false and returns false,
  // SetVisible(false) returns true.
  properties().set_visible(false);
  return !visible;
}

bool CScene3DHolder::ReadTagged(CRecordStream& stream) { return ReadParameterListExtended(parameters(), stream, this); }

RefPtr<CSymbol> CreateScene3DSymbol(CRecordStream& stream) {
  int32_t id = 0;
  RecordTag class_tag = 0;
  if (!stream.Peek(id, class_tag) || (class_tag != kTagScene && class_tag != kTagSceneVariant)) return nullptr;
  return MakeRef<CScene3DHolder>();
}

void RegisterScene3DClasses() {
  SetHandler(HandlerId<decltype(CreateScene3DSymbol)>{MakeHandlerCode(kScene3DClass, HandlerCategory::TaggedFactory)},
             CreateScene3DSymbol);
}

}  // namespace vrt
