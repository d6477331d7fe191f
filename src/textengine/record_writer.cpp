/*
 * Numbers objects and writes them as records that name one another by those numbers. Numbering has
 * to come before writing, since a record's header holds the indexes of its neighbours, one of
 * which is yet to be written. The numbers run on in context.save_counter until it is reset, so
 * several saves can share one sequence. RecordWriter gathers bytes and remembers the first
 * failure, which its caller learns from WriteEnd.
 */
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/record_format.h"
#include "textengine/record_stream.h"

namespace vrt {
namespace {

// What TlGetFrameSaveSize allows for the end record.
constexpr size_t kEndRecordAllowance = 32;

// An object that has had no number since the last reset also gives 0, so a link to it is written
// as no link.
uint32_t TlGetObjectIndex(const TlObjectHeader* object) { return object ? object->object_index : 0; }

// The capacity can be smaller than the number of spans; taking the larger keeps the stored count
// within the stored capacity, as the reader demands.
size_t SpanSlots(const TlSpanRegion& region) { return std::max(region.capacity, region.spans.size()); }

const TlSpanRegion* SavedRegion(const TlTextFrame& frame) {
  return frame.size_mode == TlSizeMode::Region && frame.region ? &*frame.region : nullptr;
}

// Gathers fields, and hands them to the stream a record at a time. After a short write it writes no more.
class RecordWriter {
 public:
  RecordWriter(TlHost& host, const TlStreamWriter& write) : host_(host), write_(write) {}

  void WriteFrame(const TlTextFrame& frame) {
    const TlSpanRegion* region = SavedRegion(frame);
    // A reader that finds the Region mode goes on to read a region, so a frame without one is
    // written as Fixed.
    const bool lacks_region = frame.size_mode == TlSizeMode::Region && !region;
    PutHeader(frame, kTlFrameObjectSize, frame.next, frame.previous);
    Put16(frame.direction.first, frame.direction.second);
    Put32(frame.reserved_long, frame.width, frame.height);
    PutRect(frame.text_bounds);
    Put32(frame.region_span_count, kNoPointer, lacks_region ? TlSizeMode::Fixed : frame.size_mode);
    PutRect(frame.invalid_rect);
    PutRect(frame.redraw_rect);
    Put32(TlGetObjectIndex(frame.story), kNoPointer, StyleId(frame.default_style), kNoPointer, frame.chain_position);
    Put16(frame.reserved_short);
    Put32(frame.vertical_alignment);
    // The buffer must be empty before WriteRegion, which pads it to the size of a region alone.
    Flush();
    if (region) WriteRegion(*region);
  }

  void WriteParagraphs(const TlParagraph* list) {
    for (; list && ok_; list = list->next) WriteParagraph(*list);
  }

  // Gives the outcome of everything written through this object, not just of the end record.
  TlStatus WriteEnd() {
    PutHeader(TlObjectHeader(TlObjectKind::None), 0, nullptr, nullptr);
    Flush();
    return ok_ ? TlStatus::Ok : TlStatus::StreamFailed;
  }

 private:
  static constexpr uint32_t kNoPointer = 0;  // for the fields that no reader looks at

  // The order and width of the fields must match TlReadParagraph, which has nothing but their
  // position to go by.
  void WriteParagraph(const TlParagraph& paragraph) {
    PutHeader(paragraph, kTlParagraphObjectSize, paragraph.next, paragraph.previous);
    // Each count is followed by a capacity that leaves room for a terminator.
    Put32(kNoPointer, paragraph.runs.size(), paragraph.runs.size() + 1, kNoPointer);
    Put32(paragraph.length(), paragraph.length() + 1, kNoPointer);
    Put32(0, 0, paragraph.id, paragraph.number);
    Flush();
    for (const TlTextElement& element : paragraph.characters()) {
      Put16(element.code, element.flags.bits());
      if (TlIsValueChar(element.code)) Put32(element.value);
    }
    Flush();
    for (const TlRunEntry& run : paragraph.runs) Put32(run.position, StyleId(run.value));
    Flush();
  }

  void WriteRegion(const TlSpanRegion& region) {
    Put32(region.tag);
    PutRect(region.bounds);
    PutRect(region.extent);
    Put32(region.origin.x, region.origin.y, region.band_height);
    Put16(region.spans.size(), SpanSlots(region));
    Put32(kNoPointer);
    for (const TlSpan& span : region.spans) Put32(span.left, span.right, span.y);
    // Fills the unused slots with zeros: 2 spans in a capacity of 5 leave 3 slots of 12 bytes, or
    // 36 zero bytes.
    bytes_.resize(TlSpanRegionRecordSize(SpanSlots(region)));
    Flush();
  }

  void PutHeader(const TlObjectHeader& object, uint16_t size, const TlObjectHeader* next,
                 const TlObjectHeader* previous) {
    Put32(kTlRecordMagic);
    Put16(object.kind, kTlRecordVersion, size, object.object_index, 0);
    // Links are pointers only in memory, so the flag that marks them as resolved is not saved.
    Put32(object.flags.Without(TlObjectFlag::LinksResolved).bits(), TlGetObjectIndex(next), TlGetObjectIndex(previous),
          kNoPointer);
  }

  // A null style is written as 0. After a failed write the host is no longer asked, as the id
  // would go nowhere.
  uint32_t StyleId(TlStyle style) { return style && ok_ ? host_.SaveCharStyleId(style) : 0; }

  void PutRect(const TlRect& rect) { Put32(rect.x, rect.y, rect.width, rect.height); }
  // The comma fold puts the values in the order they are given. Each is cut to its low 16 bits, so
  // the caller has to make sure that it fits.
  void Put16(auto... values) { (Put(static_cast<uint32_t>(values), 2), ...); }
  void Put32(auto... values) { (Put(static_cast<uint32_t>(values), 4), ...); }

  // The highest byte goes first: 0x1234 with size 2 is shifted by 8 for 0x12, then by 0 for 0x34.
  void Put(uint32_t value, int size) {
    while (size-- > 0) bytes_.push_back(static_cast<uint8_t>(value >> 8 * size));
  }

  void Flush() {
    // An empty buffer, as from a paragraph without runs, counts as written and does not call the
    // stream.
    ok_ = ok_ && (bytes_.empty() || write_(bytes_) == bytes_.size());
    bytes_.clear();
  }

  TlHost& host_;
  const TlStreamWriter& write_;
  std::vector<uint8_t> bytes_;
  bool ok_ = true;
};

bool TlAssignObjectIndex(TlContext& context, TlObjectHeader& object) {
  // The index is a 16-bit field in the record. Counting past 65535 would come round to 0, which
  // means no link.
  if (context.save_counter == std::numeric_limits<uint16_t>::max()) return false;
  object.object_index = ++context.save_counter;
  return true;
}

}  // namespace

void TlResetObjectCounter(TlContext& context) {
  context.save_counter = 0;
  // All objects of the context are cleared, not just those about to be saved, so that a link out
  // of the next save becomes 0 instead of an old number.
  for (TlParagraph& paragraph : context.paragraphs) paragraph.object_index = 0;
  for (TlTextFrame& frame : context.frames) frame.object_index = 0;
}

TlStatus TlNumberObjects(TlContext& context, TlParagraph& list) {
  for (TlParagraph* paragraph = &list; paragraph; paragraph = paragraph->next) {
    // After a refusal the paragraphs before this one keep their new numbers.
    if (!TlAssignObjectIndex(context, *paragraph)) return TlStatus::Refused;
  }
  return TlStatus::Ok;
}

TlStatus TlNumberObjects(TlContext& context, TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (!TlAssignObjectIndex(context, *frame)) return TlStatus::Refused;
  // The frames of a chain share one story, so it is numbered with the head alone and gets one set
  // of indexes.
  return !frame->previous && frame->story ? TlNumberObjects(context, *frame->story) : TlStatus::Ok;
}

TlStatus TlSaveParagraphs(TlContext& context, TlParagraph& list, const TlStreamWriter& write) {
  // The whole list is numbered before the first record goes out, because that record already names
  // the second paragraph.
  if (const TlStatus status = TlNumberObjects(context, list); status != TlStatus::Ok) return status;
  RecordWriter writer(context.host, write);
  writer.WriteParagraphs(&list);
  return writer.WriteEnd();
}

TlStatus TlSaveTextFrame(TlContext& context, const TlTextFrame* frame, const TlStreamWriter& write) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  if (const TlSpanRegion* region = SavedRegion(*frame)) {
    // Tested before the first byte is written, so a refusal leaves the stream untouched. The
    // reader takes the capacity as a signed 16-bit number, and 40000 slots would come back
    // negative.
    const bool fits = std::in_range<int16_t>(frame->region_span_count) && std::in_range<int16_t>(SpanSlots(*region)) &&
                      std::in_range<int16_t>(region->band_height);
    if (!fits) return TlStatus::StreamFailed;
  }
  RecordWriter writer(context.host, write);
  writer.WriteFrame(*frame);
  // Later frames of a chain name the story by its index but do not repeat its paragraphs.
  if (!frame->previous) writer.WriteParagraphs(frame->story);
  return writer.WriteEnd();
}

TlStatus TlSaveObject(TlContext& context, TlParagraph& list, const TlStreamWriter& write) {
  TlResetObjectCounter(context);
  return TlSaveParagraphs(context, list, write);
}

TlStatus TlSaveObject(TlContext& context, TlTextFrame* frame, const TlStreamWriter& write) {
  TlResetObjectCounter(context);
  // Only this frame gets a number, and its story if it is a chain's head. Links to the chain's
  // other frames are therefore saved as 0, and the frame loads on its own.
  const TlStatus status = TlNumberObjects(context, frame);
  return status == TlStatus::Ok ? TlSaveTextFrame(context, frame, write) : status;
}

TlResult<size_t> TlGetFrameSaveSize(const TlContext& context, const TlTextFrame* frame) {
  if (!TlIsObjectOfContext(context, frame)) return TlStatus::NotAnObject;
  // The object size covers the frame's header and body, 30 and 102 bytes, within 136; the end
  // record is a header of 30 bytes, within 32.
  size_t size = kTlFrameObjectSize + kEndRecordAllowance;
  if (const TlSpanRegion* region = SavedRegion(*frame)) size += TlSpanRegionRecordSize(SpanSlots(*region));
  // A frame that is not the head counts no paragraphs, just as TlSaveTextFrame writes none for it.
  for (const TlParagraph* paragraph = frame->previous ? nullptr : frame->story; paragraph;
       paragraph = paragraph->next) {
    size += TlParagraphSaveSize(*paragraph);
  }
  return size;
}

}  // namespace vrt
