/*
 * Rebuilds a metafile from the records whose contents fit their counts. ForEachMetafileRecord
 * walks the input, IsSound judges each record by its function, and MetafileBuilder completes the
 * accepted ones and appends them behind a new header. Records must be added in their stored order,
 * because the builder tracks created objects and saved DCs as they pass; Finish comes last, when
 * the totals are known. Sizes and positions are counted in 16-bit words unless bytes are named.
 */
#include "symbols/embedded/metafile_records.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "base/checked.h"
#include "platform/windows.h"

namespace vrt {
namespace {

constexpr size_t kHeaderWords = 9;
// A 32-bit size in words, which includes these three, and then the function.
constexpr size_t kRecordHeadWords = 3;
constexpr size_t kVersionWord = 2;
constexpr size_t kObjectCountWord = 5;
constexpr uint16_t kEndRecord = 0;
constexpr uint16_t kNoObject = 0xFFFF;
// Nine words of fixed fields and 32 bytes of face name, 25 words in all.
constexpr size_t kFontWords = 9 + LF_FACESIZE / 2;

// The high byte of these is the number of their parameters.
constexpr uint16_t kPlainRecords[] = {
    META_SETBKCOLOR,
    META_SETBKMODE,
    META_SETMAPMODE,
    META_SETROP2,
    META_SETPOLYFILLMODE,
    META_SETSTRETCHBLTMODE,
    META_SETTEXTCHAREXTRA,
    META_SETTEXTCOLOR,
    META_SETTEXTJUSTIFICATION,
    META_SETWINDOWORG,
    META_SETWINDOWEXT,
    META_SETVIEWPORTORG,
    META_SETVIEWPORTEXT,
    META_OFFSETWINDOWORG,
    META_SCALEWINDOWEXT,
    META_OFFSETVIEWPORTORG,
    META_SCALEVIEWPORTEXT,
    META_LINETO,
    META_MOVETO,
    META_EXCLUDECLIPRECT,
    META_INTERSECTCLIPRECT,
    META_ARC,
    META_ELLIPSE,
    META_FLOODFILL,
    META_PIE,
    META_RECTANGLE,
    META_ROUNDRECT,
    META_PATBLT,
    META_SAVEDC,
    META_SETPIXEL,
    META_OFFSETCLIPRGN,
    META_RESTOREDC,
    META_SETTEXTALIGN,
    META_CHORD,
    META_SETMAPPERFLAGS,
    META_REALIZEPALETTE,
    META_RESIZEPALETTE,
    META_EXTFLOODFILL,
};
// The same, and every parameter may be taken for an index into the object table.
constexpr uint16_t kObjectRecords[] = {META_SELECTOBJECT, META_DELETEOBJECT, META_SELECTCLIPREGION, META_PAINTREGION,
                                       META_INVERTREGION, META_FILLREGION,   META_FRAMEREGION,      META_SELECTPALETTE};
// Each of these takes a slot in the object table, so an unsound one is replaced and not dropped.
constexpr uint16_t kCreatingRecords[] = {META_CREATEPENINDIRECT,  META_CREATEBRUSHINDIRECT,   META_CREATEFONTINDIRECT,
                                         META_CREATEPATTERNBRUSH, META_DIBCREATEPATTERNBRUSH, META_CREATEPALETTE,
                                         META_CREATEREGION};

bool IsAmong(std::span<const uint16_t> functions, uint16_t function) {
  return std::ranges::find(functions, function) != functions.end();
}

size_t WordsFor(size_t bytes) { return (bytes + 1) / 2; }

// Whether header, colours and pixels of the packed DIB that starts at word `at` lie inside the record: all its rows,
// or the `band` of rows that a record gives where it sets them to the device, which the DIB must have.
bool HoldsDib(const MetafileRecord& record, size_t at, uint16_t usage, std::optional<uint16_t> band = std::nullopt) {
  // A run-length encoding may be this much smaller than its pixels.
  constexpr size_t kMaxExpansion = 1024;
  // Offsets now count from the DIB's header. Fields beyond the end read as 0, and a header that is
  // cut short fails the later test of `start`, which includes the header's size.
  const MetafileRecord dib{0, record.BytesFrom(at)};
  const bool is_core = dib.Dword(0) == sizeof(BITMAPCOREHEADER);
  if (!is_core && dib.Dword(0) != sizeof(BITMAPINFOHEADER)) return false;
  const int64_t width = is_core ? dib.Word(2) : static_cast<int32_t>(dib.Dword(2));
  const int64_t height = std::abs(is_core ? int64_t{dib.Word(3)} : static_cast<int32_t>(dib.Dword(4)));
  const uint16_t depth = dib.Word(is_core ? 5 : 7);
  const uint32_t compression = is_core ? BI_RGB : dib.Dword(8);
  const uint32_t used = is_core ? 0 : dib.Dword(16);
  if (depth == 0 || depth > 32 || compression > BI_BITFIELDS || used > 256 || usage > DIB_PAL_COLORS) return false;

  // With no count given, a depth of up to 8 bits implies a full table: 4 bits mean 16 colours.
  // With an info header and RGB entries the pixels then start at 40 + 16 * 4 = 104 bytes.
  const size_t colours = used == 0 && depth <= 8 ? size_t{1} << depth : used;
  const size_t entry = usage == DIB_PAL_COLORS ? sizeof(WORD) : is_core ? sizeof(RGBTRIPLE) : sizeof(RGBQUAD);
  const size_t start = dib.Dword(0) + colours * entry + (compression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0);
  const bool encoded = compression == BI_RLE4 || compression == BI_RLE8;
  const int64_t rows = band ? int64_t{*band} : height;
  // Rows are padded to 32 bits: 10 pixels of 24 bits are 240 bits, which take 32 bytes.
  const std::optional<size_t> pixels = CheckedSize((width * depth + 31) / 32 * 4, rows);
  // A height of INT32_MIN has no size: GDI would take it for a negative one.
  if (width <= 0 || height > INT32_MAX || rows > height || !pixels || start > dib.bytes.size()) return false;
  const size_t room = dib.bytes.size() - start;
  if (!encoded) return *pixels <= room;
  // For encoded pixels the stated image size must fit, and the decoded size is limited too: 100
  // bytes of data admit at most 103423 bytes of rows.
  return dib.Dword(10) <= room && *pixels / kMaxExpansion <= room;
}

// The same for a device bitmap, whose rows start at word `rows_at`.
bool HoldsBitmap(const MetafileRecord& record, size_t at, size_t rows_at) {
  const uint16_t layout = record.Word(at + 4);
  const int32_t row_bytes = record[at + 3];
  const std::optional<size_t> size = CheckedSize(row_bytes, record[at + 2], LOBYTE(layout));
  // Rows are padded to 16 bits. For one plane of 1 bit, 10 by 8 pixels, a row needs 2 bytes and
  // the bitmap 8 words, so with `rows_at` 16 the record must have 24.
  return record[at] == 0 && record[at + 1] > 0 && row_bytes >= (record[at + 1] * HIBYTE(layout) + 15) / 16 * 2 &&
         size && rows_at + WordsFor(*size) <= record.size();
}

bool HoldsPolygons(const MetafileRecord& record) {
  // All the point counts must lie inside the record before they are summed. Counts of 3 and 4 need
  // 1 + 2 + 2 * 7 = 17 words.
  if (record[0] < 0 || record.Word(0) >= record.size()) return false;
  size_t words = 1 + record.Word(0);
  for (size_t i = 1; i <= record.Word(0); ++i) {
    if (record[i] < 0) return false;
    words += 2 * size_t{record.Word(i)};
  }
  return words <= record.size();
}

bool HoldsRegion(const MetafileRecord& record) {
  size_t at = 11;
  for (size_t scans = record.Word(5); scans > 0 && at < record.size(); --scans) {
    const size_t count = record.Word(at);
    // A scan takes its count, that many coordinates and three more words. Coordinates come in
    // pairs, so the count must be even; two scans of 2 coordinates end at word 23.
    at += count + 4;
    if (count % 2 != 0 || (scans > 1 && at >= record.size())) return false;
  }
  return at <= record.size() && (record.Word(5) == 0 || record.size() > 11);
}

bool HoldsText(const MetafileRecord& record) {
  // A rectangle of four words precedes the text only with these options. Five clipped characters
  // end at word 11, so the record has exactly 11 words, or at least 16 with an advance for each
  // character; a partial list of advances is refused.
  const size_t start = record.Word(3) & (ETO_OPAQUE | ETO_CLIPPED) ? 8 : 4;
  const size_t end = start + WordsFor(record.Word(2));
  // Glyph indexes would double what is read. So would advances down, but the device plays those records itself.
  return record[2] >= 0 && !(record.Word(3) & ETO_GLYPH_INDEX) &&
         (record.size() == end || record.size() >= end + record.Word(2));
}

bool IsSound(const MetafileRecord& record) {
  const uint16_t function = record.function;
  const size_t size = record.size();
  // A blit of the pattern alone has only its fixed parameters.
  const bool is_bare_blit = size == HIBYTE(function);
  switch (function) {
    case META_POLYGON:
    // One word for the count and two for each point: 3 points need at least 7 words.
    case META_POLYLINE: return record[0] >= 0 && size > 2 * size_t{record.Word(0)};
    case META_POLYPOLYGON: return HoldsPolygons(record);
    case META_TEXTOUT: return record[0] >= 0 && size >= 3 + WordsFor(record.Word(0));
    case META_EXTTEXTOUT: return HoldsText(record);
    case META_CREATEPENINDIRECT: return size >= 5;
    case META_CREATEBRUSHINDIRECT: return size >= 4 && record.Word(0) <= BS_HATCHED;
    // The face name may be missing or short, as Complete pads it.
    case META_CREATEFONTINDIRECT: return size >= kFontWords - LF_FACESIZE / 2;
    case META_CREATEPALETTE:
    case META_SETPALENTRIES:
    case META_ANIMATEPALETTE: return size >= 2 + 2 * size_t{record.Word(1)};
    case META_CREATEREGION: return HoldsRegion(record);
    case META_CREATEPATTERNBRUSH: return HoldsBitmap(record, 0, 16);
    case META_DIBCREATEPATTERNBRUSH:
      return HoldsDib(record, 2, record.Word(0) == BS_PATTERN ? DIB_RGB_COLORS : record.Word(1));
    case META_BITBLT: return HoldsBitmap(record, 8, 13);
    case META_STRETCHBLT: return HoldsBitmap(record, 10, 15);
    case META_DIBBITBLT: return is_bare_blit || HoldsDib(record, 8, DIB_RGB_COLORS);
    case META_DIBSTRETCHBLT: return is_bare_blit || HoldsDib(record, 10, DIB_RGB_COLORS);
    case META_STRETCHDIB: return HoldsDib(record, 11, record.Word(2));
    case META_SETDIBTODEV: return HoldsDib(record, 9, record.Word(0), record.Word(1));
    // One word is enough, although the function's high byte asks for two: Complete supplies the
    // second.
    case META_SELECTPALETTE: return size >= 1;
    // Escapes are in neither list, so they end here and are dropped along with unknown functions.
    default: return (IsAmong(kPlainRecords, function) || IsAmong(kObjectRecords, function)) && size >= HIBYTE(function);
  }
}

class MetafileBuilder {
 public:
  void Add(const MetafileRecord& record) {
    const bool sound = IsSound(record);
    if (IsAmong(kCreatingRecords, record.function)) {
      // Deletions do not lower this count, so it is an upper bound on the slots that creation
      // needs.
      ++objects_;
      // A null brush takes the slot, so later objects keep the indexes by which other records
      // select them.
      if (!sound) return Append(META_CREATEBRUSHINDIRECT, {BS_NULL, 0, 0, 0});
    }
    if (!sound) return;
    std::vector<uint16_t> words(record.size());
    for (size_t i = 0; i < words.size(); ++i) words[i] = record.Word(i);
    if (Complete(record.function, words)) Append(record.function, words);
  }

  std::vector<uint8_t> Finish(const MetafileRecord& header) {
    // The closing record goes in first, so that the total and the largest size below include it.
    Append(kEndRecord, {});
    // The header's own count is kept if it is larger. The field has 16 bits, which is why the
    // counted objects are capped.
    const size_t objects = std::max<size_t>(header.Word(kObjectCountWord), std::min<size_t>(objects_, kNoObject));
    const uint16_t head[kHeaderWords] = {1,
                                         kHeaderWords,
                                         header.Word(kVersionWord),
                                         LOWORD(words_.size()),
                                         HIWORD(words_.size()),
                                         LOWORD(objects),
                                         LOWORD(largest_),
                                         HIWORD(largest_),
                                         0};
    std::ranges::copy(head, words_.begin());
    const auto* bytes = reinterpret_cast<const uint8_t*>(words_.data());
    return {bytes, bytes + 2 * words_.size()};
  }

 private:
  // Pads what players read further than it need be stored. False for a record that must go.
  bool Complete(uint16_t function, std::vector<uint16_t>& words) {
    if (function == META_SAVEDC) ++saves_;
    if (function == META_RESTOREDC) return MakeRestoreRelative(words[0]);
    // The braces make a copy, since assign must not be given a reference into the vector it
    // overwrites.
    if (function == META_SELECTPALETTE) words.assign(2, uint16_t{words[0]});
    if (function == META_CREATEFONTINDIRECT) {
      words.resize(kFontWords);
      // Clears the last byte of the face name, so the name always ends in a zero.
      words.back() &= 0xFF;
    }
    if (!IsAmong(kObjectRecords, function)) return true;
    // IsSound and the padding above guarantee that this many words exist. Taking the highest of
    // them can only make the table larger than needed: an index of 7 asks for 8 slots.
    const uint16_t highest = std::ranges::max(std::span(words).first(HIBYTE(function)));
    objects_ = std::max<size_t>(objects_, highest + 1);
    return highest != kNoObject;
  }

  bool MakeRestoreRelative(uint16_t& level) {
    const int32_t stored = static_cast<int16_t>(level);
    // A negative level counts back from the latest save, and a positive one names a save from the
    // first. After 3 saves, level 2 means going back 2, which is written as -2 and leaves 1 save.
    // Level 0 would go back 4 and is refused.
    const int32_t back = stored < 0 ? -stored : saves_ - stored + 1;
    if (back < 1 || back > std::min(saves_, INT16_MAX)) return false;
    saves_ -= back;
    level = static_cast<uint16_t>(-back);
    return true;
  }

  void Append(uint16_t function, const std::vector<uint16_t>& parameters) {
    const size_t size = kRecordHeadWords + parameters.size();
    largest_ = std::max(largest_, size);
    words_.insert(words_.end(), {LOWORD(size), HIWORD(size), function});
    words_.insert(words_.end(), parameters.begin(), parameters.end());
  }

  // Starts with room for the header, which Finish fills in once the sizes are known.
  std::vector<uint16_t> words_ = std::vector<uint16_t>(kHeaderWords);
  size_t largest_ = 0;
  size_t objects_ = 0;
  int32_t saves_ = 0;
};

}  // namespace

bool ForEachMetafileRecord(std::span<const uint8_t> bits, const std::function<void(const MetafileRecord&)>& visit) {
  const MetafileRecord all{0, bits};
  const bool has_header = all.size() >= kHeaderWords && (all[0] == 1 || all[0] == 2) && all.Word(1) == kHeaderWords;
  for (size_t at = kHeaderWords; has_header && all.size() - at >= kRecordHeadWords;) {
    const uint32_t size = all.Dword(at);
    const uint16_t function = all.Word(at + 2);
    // A size below 3 could not cover the record's own head, and 0 would never advance. As a size
    // never exceeds what is left, the subtraction in the loop condition cannot wrap.
    if (function == kEndRecord || size < kRecordHeadWords || size > all.size() - at) break;
    // The visitor gets a view into `bits` without the head: a size of 7 leaves 4 words of
    // parameters.
    visit({function, bits.subspan(2 * (at + kRecordHeadWords), 2 * (size - kRecordHeadWords))});
    at += size;
  }
  return has_header;
}

std::vector<uint8_t> KeepSoundRecords(std::span<const uint8_t> bits) {
  MetafileBuilder builder;
  if (!ForEachMetafileRecord(bits, [&](const MetafileRecord& record) { builder.Add(record); })) return {};
  // A valid header with no sound records still gives a metafile, holding just the closing record.
  return builder.Finish({0, bits});
}

}  // namespace vrt
