// General scope guards, for whatever is changed and put back.
#pragma once

#include <type_traits>
#include <utility>

namespace vrt {

// Base of guards and other objects that must stay where they were made.
class Pinned {
 public:
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;

 protected:
  Pinned() = default;
  ~Pinned() = default;
};

// Gives a variable its present value back at the end of the scope.
template <class T>
class ScopedValue : Pinned {
 public:
  explicit ScopedValue(T& variable) : variable_(variable), saved_(variable) {}
  ScopedValue(T& variable, std::type_identity_t<T> value)
      : variable_(variable), saved_(std::exchange(variable, std::move(value))) {}
  ~ScopedValue() { variable_ = std::move(saved_); }

  const T& saved() const { return saved_; }

 private:
  T& variable_;
  T saved_;
};

// Runs an action at the end of the scope, unless it was dismissed. The action must not throw.
template <class Action>
class ScopeExit : Pinned {
 public:
  explicit ScopeExit(Action action) : action_(std::move(action)) {}
  ~ScopeExit() {
    if (armed_) action_();
  }

  void Dismiss() { armed_ = false; }

 private:
  Action action_;
  bool armed_ = true;
};

}  // namespace vrt
