/*
 * Reads, draws and measures a symbol whose content is a shared object that may be absent. In both
 * stream forms a negative id refers to an object entered earlier, and any other id introduces a
 * new one, made by a registered factory or else kept as a parameter list or raw bytes. The tagged
 * form interrupts the symbol's records with a chunk for the object and resumes them in the next
 * chunk, while the positional form keeps everything in line.
 */
#include "symbols/embedded/embedded_object_symbol.h"

#include "render/state/drawing.h"
#include "symbols/core/symbol_readers.h"

namespace vrt {
namespace {

// Each stands for an object in a chunk of its own.
constexpr RecordTag kTagRawObjectChunk = 0x20000052;
constexpr RecordTag kTagListObjectChunk = 0x28000052;

enum class ObjectFlag : uint8_t { IsParameterList = 0x1, Absent = 0x2 };

bool EnterNextChunk(CRiffStream& stream, RiffChunkId id) {
  // The stream must be inside a chunk: that one is left first, so the next is looked for beside it
  // and not within it.
  RiffChunk chunk{id};
  return stream.AscendChunk() && stream.DescendChunk(chunk) == ChunkDescent::Entered;
}

// Null when the object cannot be read.
RefPtr<CEmbeddedObject> ReadTaggedEmbeddedObject(CRiffStream& stream, RecordTag tag, HandlerCode code) {
  // The low word of the code holds the category and the high word the object type.
  const auto category = static_cast<HandlerCategory>(LOWORD(code));
  const auto factory = GetHandler(HandlerId<EmbeddedObjectFactory>{code});
  // This factory has already consumed the object's data, so ReadTagged below must not run on its
  // result.
  if (factory && category == HandlerCategory::SecondTaggedFactory) return factory(stream);

  RefPtr<CEmbeddedObject> object;
  if (factory && category == HandlerCategory::TaggedFactory) {
    object = factory(stream);
  } else if (tag == kTagListObjectChunk) {
    object = MakeRef<CParameterListObject>(code);
  } else {
    object = MakeRef<CEmbeddedObject>(HIWORD(code), code);
  }
  return object && stream.ReadNested([&] { return object->ReadTagged(stream); }) ? object : nullptr;
}

}  // namespace

void CEmbeddedObjectSymbol::AssignEmbeddedRef(RefPtr<CEmbeddedObject> object) {
  object_ = std::move(object);
  SetSymbolDirty();
}

RefPtr<CSymbol> CEmbeddedObjectSymbol::MakeCopy() const { return MakeRef<CEmbeddedObjectSymbol>(*this); }

EditLocks CEmbeddedObjectSymbol::GetEditLocks() const {
  constexpr auto kWithoutObject = EditLocks::FromBits(0x1C);
  return object_ ? object_->GetEditLocks() : kWithoutObject;
}

bool CEmbeddedObjectSymbol::DrawContent(CRenderState& state, DrawFlags mask) {
  if (!object_) return true;
  if (!mask.Has(DrawMask::ObjectFrames)) {
    object_->Draw(state, mask);
  } else if (const IntRect bounds = GetSymbolBoundsMode0(); !bounds.IsEmpty()) {
    DrawRectShape(state, InverseTransformRect(GetTransform().transform, bounds));
  }
  return true;
}

IntRect CEmbeddedObjectSymbol::ComputeBounds(CRenderState& state, BoundsMode, DrawFlags) {
  return object_ ? object_->GetBounds(state) : kEmptyIntRect;
}

bool CEmbeddedObjectSymbol::ReadTagged(CRecordStream& stream) {
  return ReadTaggedSymbolBody(stream, *this, kClassTag, [&](RecordTag tag) {
    if (tag == kTagSymbolCommon) return ReadSymbolTagged(stream);
    CRiffStream* riff = stream.AsRiffStream();
    if (!riff || (tag != kTagRawObjectChunk && tag != kTagListObjectChunk)) return stream.SkipRecord(tag);
    ReadObjectChunk(*riff, tag);
    return true;
  });
}

// An object that is lost leaves the symbol empty; the records go on in the chunk after the object's.
void CEmbeddedObjectSymbol::ReadObjectChunk(CRiffStream& stream, RecordTag tag) {
  HandlerCode code = 0;
  int32_t id = 0;
  // The id is only peeked at, because a new object reads it again as the start of its own data
  // through ReadObjectId.
  if (!EnterNextChunk(stream, RiffChunkId::ObjectData) || !stream.Read(code) || !stream.Peek(id)) return;
  if (id < 0) {
    AssignEmbeddedRef(stream.GetObject<CEmbeddedObject>(id));
  } else if (RefPtr<CEmbeddedObject> object = ReadTaggedEmbeddedObject(stream, tag, code)) {
    AssignEmbeddedRef(std::move(object));
  } else {
    stream.SetStreamStatus(StreamStatus::EmbeddedObjectLost);
  }
  // Needed after a lost object too, since ReadTagged goes on reading the symbol's records from
  // here.
  EnterNextChunk(stream, RiffChunkId::AfterObjectData);
}

bool CEmbeddedObjectSymbol::ReadPositional(CRecordStream& stream, uint32_t) {
  Flags<ObjectFlag> flags;
  if (!ReadSymbolHeader(stream) || !stream.Read(flags)) return false;
  if (flags.Has(ObjectFlag::Absent)) return true;
  uint8_t type = 0;
  int32_t id = 0;
  if (!stream.Read(type, id)) return false;
  if (id < 0) {
    object_ = stream.GetObject<CEmbeddedObject>(id);
    return true;
  }

  const HandlerCode code = MakeHandlerCode(type, HandlerCategory::EmbeddedObjectFactory);
  object_ = MakeRegisteredObject<CEmbeddedObject>(stream, code);
  // Only an object of a registered class can be referred to.
  const int32_t shared_id = object_ ? id : 0;
  // The flag counts only when no registered class made the object. Lists are settled before the
  // version test because their parser finds its own end without a length.
  if (!object_ && flags.Has(ObjectFlag::IsParameterList)) object_ = MakeRef<CParameterListObject>(code);
  if (!object_) {
    // Without a length, nothing tells where the bytes of an object of an unknown class end.
    if (stream.version() == kStreamVersion510) {
      stream.SetStreamStatus(StreamStatus::OutOfMemory);
      return false;
    }
    object_ = MakeRef<CEmbeddedObject>(type, code);
  }
  return stream.ReadNested([&] {
    // Entering the object before reading it lets a reference inside its contents find it.
    stream.SetObject(shared_id, object_.get());
    return object_->ReadPositional(stream);
  });
}

}  // namespace vrt
