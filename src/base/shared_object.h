// Reference-counted document objects and their copy-on-write holder. The count is not atomic.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace vrt {

template <class T>
class RefPtr;

class CSharedObject {
 public:
  virtual ~CSharedObject() = default;

  // An equal object of the same class. One that must never be split answers `Self()`.
  virtual RefPtr<CSharedObject> Clone() const = 0;

  uint32_t ref_count() const { return ref_count_; }

  static void AddReference(const CSharedObject* object) {
    if (object) ++object->ref_count_;
  }
  // The last release deletes the object, as does the release of one that nobody has taken.
  static void ReleaseReference(const CSharedObject* object);

 protected:
  CSharedObject() = default;
  // The count belongs to the object, not to its value.
  CSharedObject(const CSharedObject&) {}
  CSharedObject& operator=(const CSharedObject&) { return *this; }

  RefPtr<CSharedObject> Self() const;

 private:
  mutable uint32_t ref_count_ = 0;
};

template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(std::nullptr_t) {}
  RefPtr(T* object) : object_(object) { CSharedObject::AddReference(object_); }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  requires std::convertible_to<U*, T*> RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
  ~RefPtr() { CSharedObject::ReleaseReference(object_); }

  // The new object is referenced before the old one is released, which may be all that keeps it alive.
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  T* Assign(T* object) { return (*this = object).object_; }
  void Release() { *this = nullptr; }

  // Copy-on-write: the held object, cloned first when others hold it too. The caller may change the result.
  T* MakeUnique() {
    if (object_ && object_->ref_count() > 1) *this = static_cast<T*>(object_->Clone().get());
    return object_;
  }

  T* get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

  bool operator==(const RefPtr&) const = default;
  bool operator==(const T* object) const { return object_ == object; }

 private:
  T* object_ = nullptr;
};

inline RefPtr<CSharedObject> CSharedObject::Self() const { return const_cast<CSharedObject*>(this); }

template <class T, class... Args>
RefPtr<T> MakeRef(Args&&... args) {
  return new T(std::forward<Args>(args)...);
}

// `Clone`, keeping the static type.
template <class T>
RefPtr<T> CloneOf(const T& object) {
  return static_cast<T*>(object.Clone().get());
}

}  // namespace vrt
