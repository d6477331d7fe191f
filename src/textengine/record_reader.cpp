// Reads records into unlinked objects; object_index.cpp links them. No stored count sizes anything: what is read grows
// with the bytes that are really there.
#include <array>
#include <utility>

#include "textengine/char_classes.h"
#include "textengine/context.h"
#include "textengine/record_format.h"
#include "textengine/record_stream.h"

namespace vrt {
namespace {

// Big-endian fields. After a short read it is no longer ok, and every field is 0.
class FieldReader {
 public:
  explicit FieldReader(const TlStreamReader& read) : read_(read) {}

  bool ok() const { return ok_; }
  uint16_t U16() { return static_cast<uint16_t>(Get(2)); }
  int16_t I16() { return static_cast<int16_t>(Get(2)); }
  uint32_t U32() { return Get(4); }
  int32_t I32() { return static_cast<int32_t>(Get(4)); }
  // Braces evaluate their items from left to right, so the fields are read in stream order. The
  // arguments of an ordinary call would have no such order. The other braced reads below rely on
  // this too.
  TlRect Rect() { return {I32(), I32(), I32(), I32()}; }

  void SkipWords(int count) {
    while (count-- > 0) U32();
  }

 private:
  // A short field fills the last bytes of the array and leaves zeros above: the two bytes 12 34
  // become 00 00 12 34, which is 0x1234.
  uint32_t Get(size_t size) {
    std::array<uint8_t, 4> bytes{};
    // Once ok_ is false the stream is not called again, so a failure cannot be undone by a later
    // read that succeeds.
    ok_ = ok_ && read_(std::span(bytes).last(size)) == size;
    return ok_ ? uint32_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3] : 0;
  }

  const TlStreamReader& read_;
  bool ok_ = true;
};

// The links are still stored indexes here, with 0 for none; they become pointers when the object
// is resolved.
struct TlRecordHeader {
  bool valid = false;
  TlObjectKind kind = TlObjectKind::None;
  uint16_t index = 0;
  TlObjectFlags flags;
  uint32_t next = 0;
  uint32_t previous = 0;
};

// Takes in the whole header before judging it. The kind is not part of that judgement, so an end
// record is valid and the caller has to look at its kind.
TlRecordHeader ReadHeader(FieldReader& in) {
  TlRecordHeader header;
  const uint32_t magic = in.U32();
  header.kind = static_cast<TlObjectKind>(in.I16());
  const uint16_t version = in.U16();
  in.U16();  // object size
  header.index = in.U16();
  in.U16();  // scratch
  // Neither flag can hold for an object that was just read, whatever the stream says.
  header.flags = TlObjectFlags::FromBits(in.U32()).Without(TlObjectFlag::LinksResolved | TlObjectFlag::BeingFilled);
  header.next = in.U32();
  header.previous = in.U32();
  in.SkipWords(1);
  header.valid = in.ok() && magic == kTlRecordMagic && version == kTlRecordVersion;
  return header;
}

// The entry is made whatever the outcome, so that a failed load can free its object.
TlStatus Enter(TlContext& context, const TlRecordHeader& header, TlLoadedObject object, bool complete) {
  TlObjectIndex& index = context.object_index;
  const size_t place = index.loaded.size();
  object.next = header.next;
  object.previous = header.previous;
  if (object.paragraph) index.by_object[object.paragraph] = place;
  if (object.frame) index.by_object[object.frame] = place;
  index.loaded.push_back(std::move(object));
  if (!complete) return TlStatus::StreamFailed;
  // Index 0 means that nothing can link to the object, so any number of records may carry it. Any
  // other index must be new; a second record with index 5 gives BadLink, though its object is
  // already in the list.
  return header.index == 0 || index.by_index.emplace(header.index, place).second ? TlStatus::Ok : TlStatus::BadLink;
}

// Adds the paragraph to the context first and enters it in the index last, even after a short
// read. The style ids of its runs stay in the index entry, because the styles are looked up only
// when links are resolved.
TlResult<TlParagraph*> TlReadParagraph(TlContext& context, FieldReader& in, const TlRecordHeader& header) {
  TlParagraph& paragraph = context.paragraphs.Add();
  TlLoadedObject loaded{.paragraph = &paragraph};
  paragraph.object_index = header.index;
  // The record holds no widths, so they count as pending whatever the stored flags say.
  paragraph.flags = header.flags | TlObjectFlag::WidthsPending | TlObjectFlag::Changed;

  in.SkipWords(1);  // first line
  const uint32_t run_count = in.U32();
  in.SkipWords(2);  // run capacity and pointer
  const uint32_t length = in.U32();
  in.SkipWords(4);  // text capacity and pointer, two reserved
  paragraph.id = in.U32();
  in.SkipWords(1);  // number

  // The length comes from the stream and is not trusted: a huge one ends at the first short read.
  for (uint32_t i = 0; i < length && in.ok(); ++i) {
    TlTextElement element{in.U16(), TlElementFlags::FromBits(in.U16()).Without(kTlComposerFlags)};
    // The value is there for value characters alone, which take 8 bytes instead of 4. The test
    // must agree with the one in the writer, or every later field would be read from the wrong
    // place.
    if (TlIsValueChar(element.code)) element.value = in.I32();
    // A new paragraph already holds a closing element, which has to stay last, so characters go in
    // before it.
    paragraph.text.insert(paragraph.text.end() - 1, element);
  }
  for (uint32_t i = 0; i < run_count && in.ok(); ++i) loaded.runs.push_back({in.I32(), in.U32()});

  if (const TlStatus status = Enter(context, header, std::move(loaded), in.ok()); status != TlStatus::Ok) return status;
  return &paragraph;
}

// Line records may stand among the paragraphs behind a frame, but not in a bare list.
enum class LineRecords { Skip, Refuse };

// Reads up to the first header that is short, invalid, or of a kind that has no place in a sequence.
TlResult<TlParagraph*> TlReadParagraphList(TlContext& context, FieldReader& in, LineRecords lines) {
  TlParagraph* first = nullptr;
  for (TlRecordHeader header = ReadHeader(in); header.valid; header = ReadHeader(in)) {
    if (header.kind == TlObjectKind::Paragraph) {
      const TlResult<TlParagraph*> paragraph = TlReadParagraph(context, in, header);
      if (!paragraph.ok()) return paragraph;
      if (!first) first = paragraph.value;
    } else if (header.kind == TlObjectKind::Line) {
      if (lines == LineRecords::Refuse) return TlStatus::StreamFailed;
      // The skipped line still takes its index, so that a later record with the same one is
      // refused.
      if (const TlStatus status = Enter(context, header, {}, true); status != TlStatus::Ok) return status;
    } else {
      // An end record comes here, and so does a frame; neither is an error, and the paragraphs
      // read so far are the result.
      break;
    }
  }
  return first;
}

std::optional<TlSpanRegion> TlReadSpanRegion(FieldReader& in) {
  TlSpanRegion region;
  region.tag = in.U32();
  region.bounds = in.Rect();
  region.extent = in.Rect();
  region.origin = {in.I32(), in.I32()};
  region.band_height = in.I32();
  const int16_t count = in.I16();
  const int16_t capacity = in.I16();
  in.SkipWords(1);  // span pointer
  // A count from 0 up to the capacity also rules out a negative capacity. After a short read the
  // band height is 0, which ends here as well.
  if (count < 0 || count > capacity || region.band_height <= 0) return std::nullopt;

  region.capacity = static_cast<size_t>(capacity);
  // Every slot is read, used or not, so that the next record starts at the right byte. With count
  // 2 and capacity 5, 60 bytes are read and at most 2 spans are kept.
  for (int slot = 0; slot < capacity && in.ok(); ++slot) {
    const TlSpan span{in.I32(), in.I32(), in.I32()};
    if (slot < count && span.right > span.left) region.spans.push_back(span);
  }
  if (!in.ok()) return std::nullopt;
  TlSortSpans(region);
  return region;
}

// False after a short read, or for a region that is no region.
bool TlReadFrameBody(FieldReader& in, TlTextFrame& frame, TlLoadedObject& loaded) {
  frame.direction = {in.U16(), in.U16()};
  frame.reserved_long = in.U32();
  frame.width = in.I32();
  frame.height = in.I32();
  frame.text_bounds = in.Rect();
  frame.region_span_count = in.I32();
  in.SkipWords(1);  // shape pointer
  frame.size_mode = static_cast<TlSizeMode>(in.U32());
  frame.invalid_rect = in.Rect();
  frame.redraw_rect = in.Rect();
  // The story is noted as an index, because its paragraphs come later in the stream.
  loaded.story = in.U32();
  in.SkipWords(1);  // first line
  loaded.default_style_id = in.U32();
  in.SkipWords(2);  // host id, chain position
  frame.reserved_short = in.U16();
  frame.vertical_alignment = static_cast<TlVerticalAlignment>(in.U32());
  // Only a region-shaped frame has more bytes after its body.
  if (frame.size_mode != TlSizeMode::Region) return in.ok();
  frame.region = TlReadSpanRegion(in);
  return frame.region.has_value();
}

}  // namespace

TlResult<TlTextFrame*> TlLoadTextFrame(TlContext& context, TlHostId host_id, const TlStreamReader& read) {
  context.current.style = nullptr;
  FieldReader in(read);
  const TlRecordHeader header = ReadHeader(in);
  // A header that is complete but wrong gives BadLink; one that is cut off gives StreamFailed.
  if (!header.valid) return in.ok() ? TlStatus::BadLink : TlStatus::StreamFailed;

  TlTextFrame& frame = context.frames.Add();
  TlLoadedObject loaded{.frame = &frame};
  frame.object_index = header.index;
  // Lines are not loaded, so the frame needs a layout whatever its stored flags say.
  frame.flags = header.flags | TlObjectFlag::NeedsLayout;
  frame.host_id = host_id;
  const bool complete = TlReadFrameBody(in, frame, loaded);
  TlStatus status = Enter(context, header, std::move(loaded), complete);
  if (status == TlStatus::Ok) status = TlReadParagraphList(context, in, LineRecords::Skip).status;
  // What was loaded stays in the index after a failure, and the caller has to free it.
  if (status != TlStatus::Ok) return status;
  return &frame;
}

TlResult<TlParagraph*> TlLoadParagraphs(TlContext& context, const TlStreamReader& read) {
  FieldReader in(read);
  return TlReadParagraphList(context, in, LineRecords::Refuse);
}

TlResult<TlTextFrame*> TlLoadObjects(TlContext& context, const TlStreamReader& read) {
  TlBeginObjectIndex(context);
  const TlResult<TlTextFrame*> frame = TlLoadTextFrame(context, nullptr, read);
  const TlStatus status = frame.ok() ? TlResolveObjectLinks(context, frame.value) : frame.status;
  if (status != TlStatus::Ok) {
    // This takes the place of TlDestroyObjectIndex, which would free only the paragraphs that
    // nothing has reached.
    TlFreeIndexedObjects(context);
    return status;
  }
  // This must follow the resolving: before it, the frame does not yet reach its story, and the
  // paragraphs would be freed.
  TlDestroyObjectIndex(context);
  return frame;
}

}  // namespace vrt
