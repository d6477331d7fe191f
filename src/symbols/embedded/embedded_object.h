// Content that the symbol model does not interpret, and that several symbols may share. The base class keeps raw bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/handler_registry.h"
#include "streams/riff_stream.h"
#include "symbols/core/symbol.h"
#include "symbols/outlines/parameter_list.h"

namespace vrt {

class CEmbeddedObject : public CSharedObject {
 public:
  CEmbeddedObject(uint32_t object_type, HandlerCode handler_code)
      : object_type_(object_type), handler_code_(handler_code) {}

  uint32_t object_type() const { return object_type_; }
  HandlerCode handler_code() const { return handler_code_; }
  std::span<const uint8_t> data() const { return data_; }

  // Null for an object that is never copied.
  virtual RefPtr<CEmbeddedObject> MakeCopy() const { return MakeRef<CEmbeddedObject>(*this); }
  RefPtr<CSharedObject> Clone() const final { return MakeCopy(); }
  virtual bool IsParameterList() const { return false; }
  virtual EditLocks GetEditLocks() const;
  uint32_t CountParts() const { return 0; }

  // In the state's drawing coordinates.
  virtual IntRect GetBounds(const CRenderState&) const { return kEmptyIntRect; }
  virtual bool Draw(CRenderState&, DrawFlags) const { return true; }

  // Inside the object's chunk, after its handler code. The base class keeps the whole chunk as it is stored.
  [[nodiscard]] virtual bool ReadTagged(CRiffStream& stream);
  [[nodiscard]] virtual bool ReadPositional(CRecordStream& stream);
  // Drawings are never saved.
  bool WriteTagged(CRiffStream&) const { return false; }
  bool WritePositional(CRecordStream&) const { return false; }

 protected:
  // Reads the id that opens a tagged object, and enters the object under it.
  [[nodiscard]] bool ReadObjectId(CRecordStream& stream);

 private:
  uint32_t object_type_;
  HandlerCode handler_code_;
  std::vector<uint8_t> data_;
};

class CParameterListObject final : public CEmbeddedObject {
 public:
  explicit CParameterListObject(HandlerCode handler_code) : CEmbeddedObject(0, handler_code) {}

  const CParameterList& parameters() const { return parameters_; }

  RefPtr<CEmbeddedObject> MakeCopy() const override { return MakeRef<CParameterListObject>(*this); }
  bool IsParameterList() const override { return true; }
  bool ReadTagged(CRiffStream& stream) override;
  bool ReadPositional(CRecordStream& stream) override;

 private:
  CParameterList parameters_;
};

// Makes an empty object; under HandlerCategory::SecondTaggedFactory, one that has been read.
using EmbeddedObjectFactory = RefPtr<CEmbeddedObject>(CRecordStream& stream);

}  // namespace vrt
