/*
 * Redirects a predefined root key, for this process, to a volatile key named after the process id.
 * Values go straight to that key through its own handle, and missing subkeys are created on the
 * way.
 */
#include "support/scratch_registry.h"

namespace vrt::test {
namespace {

UniqueKey CreateKey(HKEY parent, const std::string& path) {
  HKEY key = nullptr;
  RegCreateKeyExA(parent, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr);
  return UniqueKey(key);
}

}  // namespace

ScratchRegistry::ScratchRegistry(HKEY root)
    : root_(root), key_(CreateKey(root, R"(Software\VrtkelpTest)" + std::to_string(GetCurrentProcessId()))) {
  // `key_` was created before this point, so it lies under the real root.
  RegOverridePredefKey(root_, key_.get());
}

ScratchRegistry::~ScratchRegistry() {
  // The redirect ends first, so that the root no longer leads to a deleted key.
  RegOverridePredefKey(root_, nullptr);
  RegDeleteTreeA(key_.get(), nullptr);
  RegDeleteKeyA(key_.get(), "");
}

void ScratchRegistry::Set(const std::string& path, const char* name, DWORD type, std::string_view bytes) {
  const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
  RegSetValueExA(CreateKey(key_.get(), path).get(), name, 0, type, data, bytes.size());
}

void ScratchRegistry::SetNumber(const std::string& path, const char* name, int32_t value) {
  Set(path, name, REG_DWORD, {reinterpret_cast<const char*>(&value), sizeof value});
}

void ScratchRegistry::SetText(const std::string& path, const char* name, const std::string& text) {
  // The extra byte stores the terminating null.
  Set(path, name, REG_SZ, {text.c_str(), text.size() + 1});
}

}  // namespace vrt::test
