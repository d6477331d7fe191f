// The ways in which untrusted bytes enter the library, each as a function that must survive any input.
#pragma once

#include <span>
#include <string_view>

#include "fuzz/inputs.h"

namespace vrt::fuzz {

struct Target {
  std::string_view name;  // also that of its folder in findings/
  void (*run)(Input input);
  // What GDI does with the input by itself, where the target hands some of it to GDI: the objects that this leaves
  // behind are GDI's own, not the library's. None where the library alone creates GDI objects.
  void (*host_share)(Input input) = nullptr;
};

// The library must have been started.
std::span<const Target> Targets();

}  // namespace vrt::fuzz
