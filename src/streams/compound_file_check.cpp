#include "streams/compound_file_check.h"

#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "streams/byte_source.h"
#include "streams/stored_fields.h"

namespace vrt {
namespace {

using Words = std::vector<uint32_t>;

// Places in the header, counted in 32-bit words.
constexpr size_t kSectorShiftWord = 7;  // its high half
constexpr size_t kTableSectorCountWord = 11;
constexpr size_t kDirectoryStartWord = 12;
constexpr size_t kSmallTableStartWord = 15;
constexpr size_t kListStartWord = 17;  // the sectors that continue the header's list of table sectors
constexpr size_t kListSectorCountWord = 18;
constexpr size_t kListWord = 19;
constexpr size_t kHeaderWords = 128;

// Places in a directory entry, likewise.
constexpr size_t kNameSizeAndTypeWord = 16;
constexpr size_t kLeftWord = 17;
constexpr size_t kRightWord = 18;
constexpr size_t kChildWord = 19;
constexpr size_t kStartWord = 29;
constexpr size_t kSizeWord = 30;
constexpr size_t kHighSizeWord = 31;
constexpr size_t kEntryWords = 32;

constexpr uint32_t kMinSectorShift = 9;
constexpr uint32_t kMaxSectorShift = 12;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kMaxNameSize = 64;
constexpr uint8_t kStreamType = 2;
constexpr uint8_t kRootType = 5;
constexpr uint32_t kSmallStreamLimit = 4096;

// For each sector the next one of its chain. Any number beyond the table ends a chain that it starts, but only the
// mark for the end may end one that has begun: readers take any other for a sector, however far beyond the file.
class SectorTable {
 public:
  explicit SectorTable(Words next) : next_(std::move(next)), known_to_end_(next_.size()) {}

  bool Ends(uint32_t start) {
    size_t steps = 0;
    for (uint32_t sector = start; IsUnexplored(sector); sector = next_[sector]) {
      if (++steps > next_.size() || (next_[sector] >= next_.size() && next_[sector] != kEndOfChain)) return false;
    }
    for (uint32_t sector = start; IsUnexplored(sector); sector = next_[sector]) known_to_end_[sector] = true;
    return true;
  }

  std::optional<Words> Chain(uint32_t start) {
    if (!Ends(start)) return std::nullopt;
    Words sectors;
    for (uint32_t sector = start; sector < next_.size(); sector = next_[sector]) sectors.push_back(sector);
    return sectors;
  }

 private:
  bool IsUnexplored(uint32_t sector) const { return sector < next_.size() && !known_to_end_[sector]; }

  Words next_;
  std::vector<bool> known_to_end_;
};

// What lies beyond the end of the file reads as zeros.
void AppendWords(ByteSource& file, uint64_t offset, size_t count, Words& words) {
  std::vector<uint8_t> bytes(count * sizeof(uint32_t));
  file.ReadAt(offset, bytes);
  for (size_t at = 0; at < bytes.size(); at += sizeof(uint32_t))
    words.push_back(LoadLittleEndian<uint32_t>(&bytes[at]));
}

class SectorReader {
 public:
  SectorReader(ByteSource& file, uint32_t shift)
      : file_(file), shift_(shift), sector_count_(file.Size().value_or(0) >> shift) {}

  // Nothing for more sectors than the file has.
  std::optional<Words> Read(const std::optional<Words>& sectors) const {
    if (!sectors || sectors->size() > sector_count_) return std::nullopt;
    Words words;
    for (const uint32_t sector : *sectors) Append(sector, words);
    return words;
  }

  std::optional<Words> TableSectors(const Words& header) const {
    if (header[kListSectorCountWord] > sector_count_) return std::nullopt;
    Words sectors(header.begin() + kListWord, header.end());
    uint32_t next = header[kListStartWord];
    for (uint32_t i = 0; i < header[kListSectorCountWord]; ++i) {
      Append(next, sectors);
      next = sectors.back();
      sectors.pop_back();
    }
    if (header[kTableSectorCountWord] > sectors.size()) return std::nullopt;
    sectors.resize(header[kTableSectorCountWord]);
    return sectors;
  }

 private:
  void Append(uint32_t sector, Words& words) const {
    AppendWords(file_, (uint64_t{sector} + 1) << shift_, (size_t{1} << shift_) / sizeof(uint32_t), words);
  }

  ByteSource& file_;
  uint32_t shift_;
  uint64_t sector_count_;
};

bool IsSafeEntry(std::span<const uint32_t> entry, bool is_root, SectorTable& table, SectorTable& small_table) {
  const uint32_t name_size = LOWORD(entry[kNameSizeAndTypeWord]);
  const uint8_t type = LOBYTE(HIWORD(entry[kNameSizeAndTypeWord]));
  const uint32_t start = entry[kStartWord];
  if (name_size > kMaxNameSize) return false;
  if (is_root) return type == kRootType && name_size != 0 && table.Ends(start);
  if (type != kStreamType) return true;
  if (entry[kSizeWord] >= kSmallStreamLimit) return table.Ends(start);
  // Old writers leave the high half of the size undefined, and readers differ on whether it counts.
  return small_table.Ends(start) && (entry[kHighSizeWord] == 0 || table.Ends(start));
}

bool IsSafeDirectory(std::span<const uint32_t> directory, SectorTable& table, SectorTable& small_table) {
  std::vector<bool> visited(directory.size() / kEntryWords);
  for (Words pending = {0}; !pending.empty();) {
    const uint32_t index = pending.back();
    pending.pop_back();
    if (index >= visited.size() || visited[index]) return false;
    visited[index] = true;
    const std::span<const uint32_t> entry = directory.subspan(index * kEntryWords, kEntryWords);
    if (!IsSafeEntry(entry, index == 0, table, small_table)) return false;
    for (const size_t link : {kLeftWord, kRightWord, kChildWord}) {
      // The root has no siblings, whatever its links say.
      if (entry[link] != kNoEntry && (index != 0 || link == kChildWord)) pending.push_back(entry[link]);
    }
  }
  return true;
}

}  // namespace

bool IsSafeCompoundFile(ByteSource& file) {
  Words header;
  AppendWords(file, 0, kHeaderWords, header);
  const uint32_t shift = HIWORD(header[kSectorShiftWord]);
  if (shift < kMinSectorShift || shift > kMaxSectorShift) return false;

  const SectorReader reader(file, shift);
  std::optional<Words> table_words = reader.Read(reader.TableSectors(header));
  if (!table_words) return false;
  SectorTable table(std::move(*table_words));
  std::optional<Words> small_table_words = reader.Read(table.Chain(header[kSmallTableStartWord]));
  const std::optional<Words> directory = reader.Read(table.Chain(header[kDirectoryStartWord]));
  if (!small_table_words || !directory) return false;
  SectorTable small_table(std::move(*small_table_words));
  return IsSafeDirectory(*directory, table, small_table);
}

}  // namespace vrt
