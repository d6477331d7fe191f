// The ways in which untrusted bytes enter the library, each as a function that must survive any input.
#pragma once

#include <span>
#include <string_view>

#include "fuzz/inputs.h"

namespace vrt::fuzz {

struct Target {
  std::string_view name;  // also that of its folder in findings/
  void (*run)(Input input);
};

// The library must have been started.
std::span<const Target> Targets();

}  // namespace vrt::fuzz
