// Makes attributes from their stored forms.
#pragma once

#include <cstdint>
#include <memory>

#include "styles/attributes/attribute.h"

namespace vrt {

// The classes of the layers above add themselves at start-up. A factory makes the blank object that then reads its
// own body; null takes a class out again. The two classes that hold symbols are stored as objects and have none.
template <typename Attribute>
using AttributeFactory = std::unique_ptr<Attribute> (*)();

void RegisterFillClass(FillType type, AttributeFactory<CFill> factory);
void RegisterLineEndClass(LineEndType type, AttributeFactory<CLineEnd> factory);
void RegisterShadowClass(ShadowType type, AttributeFactory<CShadow> factory);

// Each reader first empties `out`. An unknown type code leaves it empty and is no failure; an attribute whose body
// could not be read stays in it.

// The tagged form: a 16-bit type code and the body.
bool ReadTaggedPen(CRecordStream& stream, std::unique_ptr<CPen>& out);
bool ReadTaggedLineEnd(CRecordStream& stream, std::unique_ptr<CLineEnd>& out);
bool ReadTaggedFill(CRecordStream& stream, std::unique_ptr<CFill>& out);
bool ReadTaggedShadow(CRecordStream& stream, std::unique_ptr<CShadow>& out);

// The positional form: a record of its own that holds an 8-bit type code and the body.
bool ReadPositionalPen(CRecordStream& stream, std::unique_ptr<CPen>& out);
bool ReadPositionalLineEnd(CRecordStream& stream, std::unique_ptr<CLineEnd>& out);
bool ReadPositionalFill(CRecordStream& stream, std::unique_ptr<CFill>& out);
bool ReadPositionalShadow(CRecordStream& stream, std::unique_ptr<CShadow>& out);

}  // namespace vrt
