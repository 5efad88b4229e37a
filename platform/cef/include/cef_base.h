// Reference counting for the browser layer's objects and for the clients that programs hand to
// it: the intrusive base CefBase, the smart pointer CefRefPtr and the IMPLEMENT_REFCOUNTING
// macro that gives a class its atomic count.
//
// Counts may change on any thread (the engine side and the window side both hold references);
// a single CefRefPtr object is not itself safe for concurrent use, like any value.
#pragma once

#include <atomic>
#include <cstddef>
#include <utility>

// The root of every reference-counted interface. Interfaces derive from it virtually, so an
// object that implements several of them carries exactly one count.
class CefBase {
 public:
  virtual void AddRef() const = 0;
  // Drops one reference; deletes the object and returns true when it was the last one.
  virtual bool Release() const = 0;
  virtual bool HasOneRef() const = 0;

 protected:
  virtual ~CefBase() {}
};

// An owning pointer to a reference-counted object: copies add a reference, destruction drops
// one. Converts implicitly to the raw pointer, so it tests, compares and passes like one.
template <class T>
class CefRefPtr {
 public:
  using element_type = T;

  CefRefPtr() = default;
  CefRefPtr(std::nullptr_t) {}
  CefRefPtr(T* p) : ptr_(p) {
    if (ptr_) ptr_->AddRef();
  }
  CefRefPtr(const CefRefPtr& r) : CefRefPtr(r.ptr_) {}
  CefRefPtr(CefRefPtr&& r) noexcept : ptr_(std::exchange(r.ptr_, nullptr)) {}
  template <class U>
  CefRefPtr(const CefRefPtr<U>& r) : CefRefPtr(r.get()) {}
  template <class U>
  CefRefPtr(CefRefPtr<U>&& r) noexcept : ptr_(std::exchange(r.ptr_, nullptr)) {}

  ~CefRefPtr() {
    if (ptr_) ptr_->Release();
  }

  CefRefPtr& operator=(T* p) {
    // Add the new reference first: p may be the object that the old reference keeps alive.
    if (p) p->AddRef();
    T* old = std::exchange(ptr_, p);
    if (old) old->Release();
    return *this;
  }
  CefRefPtr& operator=(const CefRefPtr& r) { return *this = r.ptr_; }
  CefRefPtr& operator=(CefRefPtr&& r) noexcept {
    if (this != &r) {
      T* old = std::exchange(ptr_, std::exchange(r.ptr_, nullptr));
      if (old) old->Release();
    }
    return *this;
  }
  template <class U>
  CefRefPtr& operator=(const CefRefPtr<U>& r) {
    return *this = r.get();
  }

  T* get() const { return ptr_; }
  operator T*() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }

  void swap(CefRefPtr& r) noexcept { std::swap(ptr_, r.ptr_); }

 private:
  template <class U>
  friend class CefRefPtr;

  T* ptr_ = nullptr;
};

// Gives ClassName an atomic reference count and the three CefBase operations. Put it inside the
// class body, conventionally at the end: IMPLEMENT_REFCOUNTING(ClassName);
// The count starts at 0; the first CefRefPtr takes it to 1.
#define IMPLEMENT_REFCOUNTING(ClassName)                                                          \
 public:                                                                                          \
  void AddRef() const override { cef_ref_count_.fetch_add(1, std::memory_order_relaxed); }        \
  bool Release() const override {                                                                 \
    if (cef_ref_count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {                            \
      delete static_cast<const ClassName*>(this);                                                 \
      return true;                                                                                \
    }                                                                                             \
    return false;                                                                                 \
  }                                                                                               \
  bool HasOneRef() const override { return cef_ref_count_.load(std::memory_order_acquire) == 1; } \
                                                                                                  \
 private:                                                                                         \
  mutable std::atomic<int> cef_ref_count_ { 0 }
