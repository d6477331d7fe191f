#include "fuzz/gdi_objects.h"

#include <algorithm>
#include <cstdint>

#include "platform/windows.h"

namespace vrt::fuzz {
namespace {

// Wine's GetGuiResources answers 0 for every process. Its handle table takes a handle's low word alone as the index
// of the entry, whatever the entry's reuse count in the high word, so every index is asked for its kind: under a
// millisecond, against tens for a run.
constexpr uintptr_t kHandleIndices = 0x10000;

bool AnyMore(const GdiObjects& left, const GdiObjects& allowed) {
  return !std::ranges::equal(left.by_kind, allowed.by_kind, std::less_equal{});
}

GdiObjects Growth(const GdiObjects& before, const GdiObjects& after) {
  GdiObjects growth;
  std::ranges::transform(after.by_kind, before.by_kind, growth.by_kind.begin(), std::minus{});
  return growth;
}

}  // namespace

GdiObjects GdiObjects::Held() {
  GdiObjects held;
  for (uintptr_t index = 1; index < kHandleIndices; ++index) {
    const DWORD kind = GetObjectType(reinterpret_cast<HGDIOBJ>(index));
    if (kind != 0 && kind < kKinds) ++held.by_kind[kind];
  }
  return held;
}

bool RunLeavesGdiObjects(const Target& target, Input input) {
  const GdiObjects before = GdiObjects::Held();
  target.run(input);
  const GdiObjects left = Growth(before, GdiObjects::Held());
  const GdiObjects none;
  if (!AnyMore(left, none)) return false;
  if (!target.host_share) return true;
  // Only when the run left some: the share costs a second run of GDI.
  const GdiObjects host_before = GdiObjects::Held();
  target.host_share(input);
  return AnyMore(left, Growth(host_before, GdiObjects::Held()));
}

}  // namespace vrt::fuzz
