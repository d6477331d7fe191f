// Bytes with style runs, and the same with a value for each byte. A double-byte character is lead byte, trail byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "textengine/run_list.h"

namespace vrt {

struct AttributedString {
  // Null and INT32_MAX beyond the last run.
  TlStyle GetRunValueAt(size_t index) const { return index < runs.size() ? runs[index].value : nullptr; }
  int32_t GetRunPositionAt(size_t index) const { return index < runs.size() ? runs[index].position : INT32_MAX; }

  // An empty text keeps no run; any other keeps its first, and those that start inside it.
  void TrimRuns();
  void AssignText(std::string new_text);
  // Equal runs merge at the seam.
  void Append(const AttributedString& other);

  // Ranges are cut to the text.
  AttributedString Mid(size_t start, size_t count) const;
  AttributedString Left(size_t count) const;
  AttributedString Right(size_t count) const;

  std::string text;
  TlRunList runs;  // in ascending order
};

struct AttributedStringEx : AttributedString {
  void Append(const AttributedStringEx& other);
  AttributedStringEx Mid(size_t start, size_t count) const;
  AttributedStringEx Left(size_t count) const;
  AttributedStringEx Right(size_t count) const;

  // The advance of each byte's character: 0 on a lead byte and on a paragraph mark.
  std::vector<int32_t> values;
};

// Takes every such byte out; the runs, and the values, follow their bytes.
void RemoveBytes(AttributedString& string, char byte);
void RemoveBytes(AttributedStringEx& string, char byte);

// Starts the first run at 0, merges equal neighbours and drops the runs beyond the end. An empty text is left alone.
void NormaliseParagraphRuns(AttributedString& string);

}  // namespace vrt
