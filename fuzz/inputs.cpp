/*
 * Builds whole drawing files from short mutable inputs and takes real files apart into the same
 * inputs, so the two directions must agree on one layout. CompressedFile and CompressedInput share
 * a version byte and a separator; RiffFile and RiffInput share pieces that start with a chunk id.
 * SeedsFrom picks the reading side by the first bytes of the file, then also cuts embedded text
 * streams and metafiles out of the records it got. RecordedMetafile stands apart: it has GDI
 * record its seed from scratch.
 */
#include "fuzz/inputs.h"

#include <zlib.h>

#include <algorithm>

#include "platform/handles.h"
#include "streams/byte_source.h"
#include "streams/compressed_stream.h"
#include "streams/riff_stream.h"
#include "support/document_writers.h"
#include "support/temp_file.h"

// After <windows.h>.
#include <objbase.h>

namespace vrt::fuzz {
namespace {

using namespace std::string_view_literals;
using test::Bytes;
using test::ByteVector;

constexpr std::string_view kSeparator = "<--->";
// Inputs store a position in this array, not the version itself, so reordering or inserting
// entries changes what saved inputs mean. A first byte of 5 gives 5 % 3 = 2, hence 0x510.
constexpr uint16_t kVersions[] = {0x400, 0x500, 0x510};
constexpr size_t kHeaderSize = 16;
// Twelve bytes of text with its NUL, then two 32-bit numbers: the offset of the index and its
// count of entries.
constexpr size_t kTrailerSize = 20;
constexpr size_t kIdSize = 4;
// The start of a metafile: its type, its header size in words and the low byte of its version, 0x100 or 0x300.
constexpr std::string_view kMetafileMark = "\x01\x00\x09\x00\x00"sv;

std::string_view AsText(Input bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// The pieces are views into text, which must outlive them. There is always at least one, possibly
// empty: "a<--->b" gives "a" and "b", and an empty text gives one empty piece, so callers may read
// pieces[0] unchecked.
std::vector<std::string_view> Pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  for (size_t end; (end = text.find(kSeparator)) != text.npos; text.remove_prefix(end + kSeparator.size())) {
    pieces.push_back(text.substr(0, end));
  }
  pieces.push_back(text);
  return pieces;
}

// The output is limited to 1 MiB; a longer or damaged stream gives no bytes. Bytes after the end
// of the zlib stream do no harm, so the caller may pass the file's trailer along with the index.
ByteVector Inflate(Input packed) {
  ByteVector bytes(1 << 20);
  uLongf size = bytes.size();
  bytes.resize(uncompress(bytes.data(), &size, packed.data(), packed.size()) == Z_OK ? size : 0);
  return bytes;
}

// The document stream of a compound file; any other file as it is.
ByteVector DocumentBytes(const test::TempFile& file) {
  WCHAR path[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, file.path().c_str(), -1, path, MAX_PATH);
  // OpenStream accepts no sharing mode but the exclusive one.
  constexpr DWORD kMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
  constexpr WCHAR kName[] = {'V', 'e', 'z', 'a', 'v', 'i', 'v', 'e', 'D', 'e', 'z', 0};
  ByteVector bytes = file.Contents();
  IStorage* storage = nullptr;
  if (FAILED(StgOpenStorage(path, nullptr, kMode, nullptr, 0, &storage))) return bytes;
  const ComPtr<IStorage> storage_owner(storage);
  IStream* stream = nullptr;
  if (FAILED(storage->OpenStream(kName, nullptr, kMode, 0, &stream))) return bytes;
  ULONG count = 0;
  // The file's own bytes serve as the buffer, which caps the read at the file's size; count then
  // trims it to what arrived.
  ComPtr<IStream>(stream)->Read(bytes.data(), bytes.size(), &count);
  bytes.resize(count);
  return bytes;
}

ByteVector RestOf(CRecordStream& stream) {
  ByteVector bytes;
  for (uint8_t byte = 0; stream.Read(byte);) bytes.push_back(byte);
  return bytes;
}

ByteVector CompressedInput(const ByteVector& document) {
  const test::TempFile file(document);
  RootStorage root;
  CCompressedStream stream;
  std::ignore = stream.OpenCompressedStream(file.path(), root);
  // The result of opening is ignored above; a version outside kVersions is what rejects a document
  // here. The size check keeps the reads of the header and trailer below within bounds.
  const auto version = std::ranges::find(kVersions, stream.version());
  if (version == std::end(kVersions) || document.size() < kHeaderSize + kTrailerSize) return {};

  Bytes input = Bytes().U8(version - kVersions).Append(RestOf(stream));
  const auto index_offset = LoadLittleEndian<uint32_t>(&document[document.size() - 8]);
  // The offset comes from the file, and subspan needs it to lie within the document.
  if (document[kHeaderSize - 1] == ToNumber(test::Encoding::Zlib) && index_offset < document.size()) {
    input.Raw(kSeparator).Append(Inflate(Input(document).subspan(index_offset)));
  }
  return input.data();
}

// Flattens the tree: a list leaves a piece with its id alone, and its children follow as pieces of
// their own. The depth taken on entry brings the stream back to this level after each chunk,
// however far the recursion or the reading went.
void AppendChunks(CRiffStream& stream, Bytes& input) {
  const int depth = stream.depth();
  for (RiffChunk chunk; stream.DescendChunk(chunk) == ChunkDescent::Entered; chunk = {}) {
    input.Raw(kSeparator).U32(chunk.id);
    chunk.is_list ? AppendChunks(stream, input) : void(input.Append(RestOf(stream)));
    stream.AscendChunk(depth);
  }
}

ByteVector RiffInput(const test::TempFile& file) {
  CRiffStream stream;
  Bytes input;
  if (stream.OpenRiffStreamForRead(file.path()) && stream.AscendChunk()) AppendChunks(stream, input);
  return input.data();
}

// What follows each `mark` in `records`, the mark included.
void AddEmbeddedSeeds(std::vector<Seed>& seeds, std::string_view target, const ByteVector& records,
                      std::string_view mark) {
  constexpr size_t kMaxSize = 2048;
  // The search moves on by one byte, not past the seed, so seeds may overlap: marks at 0 and 100
  // in 3000 bytes give bytes 0 to 2047 and 100 to 2147.
  for (size_t at = 0; (at = AsText(records).find(mark, at)) != mark.npos; ++at) {
    seeds.push_back({target, Bytes().Raw(AsText(records).substr(at, kMaxSize)).data()});
  }
}

}  // namespace

ByteVector CompressedFile(Input input) {
  if (input.empty()) return {};
  const uint16_t version = kVersions[input[0] % std::size(kVersions)];
  const std::vector<std::string_view> pieces = Pieces(AsText(input.subspan(1)));
  const Bytes records = Bytes().Raw(pieces[0]);
  if (pieces.size() == 1) return test::CompressedForm(records, version, test::Encoding::Stored);

  // Only the header of an empty file is kept. The body, index and trailer are laid out here, so
  // the index is the input's own and need not agree with the records. Pieces after the second are
  // not used.
  Bytes file = Bytes(test::CompressedForm({}, version)).First(kHeaderSize).Append(test::Deflate(records.data()));
  const size_t index_offset = file.size();
  file.Append(test::Deflate(Bytes().Raw(pieces[1]).data()));
  return file.Raw("VEZAVIVEDEZ").U8(0).U32(index_offset, pieces[1].size() / sizeof(uint32_t)).data();
}

ByteVector RiffFile(Input input) {
  Bytes form, chunks;
  std::string_view list;
  // Must run before list takes a new name, since it files the collected chunks under the old one,
  // or directly in the form while no list is open.
  const auto close_list = [&] { form.Append(list.empty() ? chunks : test::List(list, chunks)), chunks = {}; };
  for (const std::string_view piece : Pieces(AsText(input))) {
    // Five bytes or more make a data chunk, exactly four open a list, and fewer are dropped. The
    // pieces "abcdXY", "efgh", "ijklZ" give chunk abcd in the form, then list efgh holding ijkl.
    if (piece.size() > kIdSize) {
      chunks.Append(test::DataChunk(piece.substr(0, kIdSize), Bytes().Raw(piece.substr(kIdSize))));
    } else if (piece.size() == kIdSize) {
      close_list();
      list = piece;
    }
  }
  close_list();
  return test::RiffForm(form);
}

std::vector<Seed> SeedsFrom(const ByteVector& bytes) {
  if (AsText(bytes).starts_with(kMetafileMark)) return {{"metafile", bytes}};
  const test::TempFile file(bytes);
  const bool is_riff = AsText(bytes).starts_with("RIFF");
  const ByteVector records = is_riff ? RiffInput(file) : CompressedInput(DocumentBytes(file));
  // Neither reader found records, so the whole file goes to the one target left for it.
  if (records.empty()) return {{"legacy", bytes}};

  std::vector<Seed> seeds = {{"container", bytes}, {is_riff ? "riff" : "compressed", records}};
  AddEmbeddedSeeds(seeds, "text_stream", records, "\xEE\xDA\xDA\xEE");
  AddEmbeddedSeeds(seeds, "metafile", records, kMetafileMark);
  return seeds;
}

Seed RecordedMetafile() {
  const HDC dc = CreateMetaFileA(nullptr);
  SetWindowExtEx(dc, 400, 300, nullptr);
  const UniquePen pen(CreatePen(PS_DASH, 3, RGB(200, 0, 0)));
  const UniqueBrush hatch(CreateHatchBrush(HS_CROSS, RGB(0, 0, 200)));
  SelectObject(dc, pen.get());
  SelectObject(dc, hatch.get());
  Rectangle(dc, 10, 10, 90, 60);
  RoundRect(dc, 100, 10, 190, 60, 20, 20);
  Ellipse(dc, 200, 10, 290, 60);
  // The start and end points of this and the next two shapes are opposite corners of the box, so
  // each covers half an ellipse.
  Arc(dc, 10, 70, 90, 120, 10, 70, 90, 120);
  Chord(dc, 100, 70, 190, 120, 100, 70, 190, 120);
  Pie(dc, 200, 70, 290, 120, 200, 70, 290, 120);
  const POINT points[] = {{10, 130}, {90, 130}, {50, 190}, {110, 130}, {190, 130}, {150, 190}};
  const INT counts[] = {3, 3};
  Polygon(dc, points, 3);
  Polyline(dc, points + 3, 3);
  PolyPolygon(dc, points, counts, 2);
  MoveToEx(dc, 200, 130, nullptr);
  LineTo(dc, 290, 190);
  TextOutA(dc, 10, 200, "text", 4);
  const RECT box{10, 220, 200, 240};
  ExtTextOutA(dc, 10, 220, ETO_OPAQUE | ETO_CLIPPED, &box, "more text", 9, nullptr);
  // Two rows of two 32-bit pixels take 16 bytes, with no padding between rows.
  const uint32_t pixels[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  // GDI records as many bytes of pixels as the header names.
  BITMAPINFO info{{sizeof(BITMAPINFOHEADER), 2, 2, 1, 32, BI_RGB, sizeof pixels}};
  StretchDIBits(dc, 300, 10, 40, 40, 0, 0, 2, 2, pixels, &info, DIB_RGB_COLORS, SRCCOPY);
  SetDIBitsToDevice(dc, 300, 60, 2, 2, 0, 0, 0, 2, pixels, &info, DIB_RGB_COLORS);
  const UniqueRegion region(CreateEllipticRgn(300, 100, 380, 160));
  FillRgn(dc, region.get(), hatch.get());
  // Closing ends the recording and invalidates dc, so every drawing call has to come before it.
  const UniqueMetafile metafile(CloseMetaFile(dc));
  // Without a buffer the call only answers the size; the second call copies the bits.
  ByteVector bits(GetMetaFileBitsEx(metafile.get(), 0, nullptr));
  GetMetaFileBitsEx(metafile.get(), static_cast<UINT>(bits.size()), bits.data());
  return {"metafile", bits};
}

}  // namespace vrt::fuzz
