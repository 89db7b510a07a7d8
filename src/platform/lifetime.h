#pragma once
// Lifetime tokens and weak references: a node or behaviour owns a Lifetime, and anything that
// refers to it for longer than a call (a timed step, another component, the input blocker
// list) keeps a WeakRef that reads as null once the object is gone.
#include <memory>

namespace ashgrove {

class Lifetime {
  public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    // A copy is a new object with a lifetime of its own.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }

    std::weak_ptr<const void> Watch() const { return token_; }
    // Ends the lifetime early: an owner calls it first thing in its destructor.
    void End() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    // T must expose `std::weak_ptr<const void> Watch() const`.
    WeakRef(T* object) : ptr_(object) {
        if (object) token_ = object->Watch();
    }
    WeakRef(T& object) : WeakRef(&object) {}

    T* get() const { return token_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    // Only after checking that the reference is alive.
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when it never referred to anything (as opposed to referring to a destroyed object).
    bool Unset() const { return ptr_ == nullptr; }

    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.get() == b.get(); }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<const void> token_;
};

}  // namespace ashgrove
