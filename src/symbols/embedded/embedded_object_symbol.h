// The symbol that puts an embedded object on a page. It has no attributes, and a copy shares the object.
#pragma once

#include "symbols/embedded/embedded_object.h"

namespace vrt {

// When registered, it makes the symbol of every tagged embedded-object record.
inline constexpr HandlerId<RefPtr<CSymbol>(CRecordStream&)> EmbeddedObjectOptionHookId{0x6C0001};

class CEmbeddedObjectSymbol final : public CSymbol {
 public:
  static constexpr RecordTag kClassTag = 0x8000005a;

  explicit CEmbeddedObjectSymbol(RefPtr<CEmbeddedObject> object = nullptr)
      : CSymbol(SymbolType::EmbeddedObject), object_(std::move(object)) {}

  const CEmbeddedObject* object() const { return object_.get(); }  // may be null
  void AssignEmbeddedRef(RefPtr<CEmbeddedObject> object);

  RefPtr<CSymbol> MakeCopy() const override;
  EditLocks GetEditLocks() const override;
  uint32_t CountParts() const override { return 1 + (object_ ? object_->CountParts() : 0); }

  bool DrawContent(CRenderState& state, DrawFlags mask) override;
  IntRect ComputeBounds(CRenderState& state, BoundsMode mode, DrawFlags mask) override;

  bool ReadTagged(CRecordStream& stream) override;
  bool ReadPositional(CRecordStream& stream, uint32_t byte_count) override;

 private:
  void ReadObjectChunk(CRiffStream& stream, RecordTag tag);

  RefPtr<CEmbeddedObject> object_;
};

}  // namespace vrt
