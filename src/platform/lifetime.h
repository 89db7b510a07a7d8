#pragma once
// Lifetime tokens and weak references: a node or behaviour owns a Lifetime, and anything that
// refers to it for longer than a call (a timed step, another component, the input blocker
// list) keeps a WeakRef that reads as null once the object is gone.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace ashgrove {

class Node;

namespace detail {

// What a lifetime shares with the weak references to its object. Scene objects and the
// references to them are only ever made, copied and read on the main thread (other threads
// get a Watch() pointer), so the count is a plain one: a copy or a look costs no atomic step.
// It records where the object is until the lifetime ends, so that a look is a single read.
struct LifeToken {
    mutable std::uint32_t holders = 1;  // the lifetime itself until it ends, and every reference
    const void* object = nullptr;
};

// What a reference to nothing holds, so that a look needs no null check. It is never
// counted or written, so every thread may read it.
inline const LifeToken kNoLife{0, nullptr};

// One holder of a token; the last one to let go frees it.
class LifeHandle {
  public:
    LifeHandle() = default;
    explicit LifeHandle(const LifeToken* token) : token_(token ? token : &kNoLife) {
        if (token_ != &kNoLife) ++token_->holders;
    }
    LifeHandle(const LifeHandle& other) : LifeHandle(other.token_) {}
    LifeHandle(LifeHandle&& other) noexcept : token_(other.token_) { other.token_ = &kNoLife; }
    LifeHandle& operator=(LifeHandle other) noexcept {
        std::swap(token_, other.token_);
        return *this;
    }
    ~LifeHandle() { Release(token_); }

    // The object, or null once its lifetime ended.
    const void* Object() const { return token_->object; }

    static void Release(const LifeToken* token) {
        if (token != &kNoLife && --token->holders == 0) Free(token);
    }

  private:
    // Out of line: GCC's use-after-free check cannot tell that of two holders releasing in a
    // row only the last one frees, and warns where the free is inlined.
    [[gnu::noinline]] static void Free(const LifeToken* token) { delete token; }

    const LifeToken* token_ = &kNoLife;
};

}  // namespace detail

class Lifetime {
  public:
    Lifetime() = default;
    // A copy is a new object with a lifetime of its own.
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() { End(); }

    // For owners that may be checked from any thread (the scheduler's chain owners, posted
    // completions). Made on first use, as every use, on the main thread: most objects are
    // never watched this way. The pointer it gives may be copied and checked anywhere.
    std::weak_ptr<const void> Watch() const {
        if (!watched_ && !ended_) watched_ = std::make_shared<char>(0);
        return watched_;
    }
    // Ends the lifetime early: an owner calls it first thing in its destructor.
    void End() {
        ended_ = true;
        watched_.reset();
        if (token_) {
            token_->object = nullptr;
            detail::LifeHandle::Release(token_);
            token_ = nullptr;
        }
    }

    // Ends this use of the object and begins another, for an object that is filled again
    // (a reused step chain): references from the old use read null.
    void Restart() {
        End();
        ended_ = false;
    }

    // The token weak references hold, made on first use; none once ended. `owner` is the
    // object this lifetime is of, the same at every call.
    const detail::LifeToken* Token(const void* owner) const {
        if (!token_ && !ended_) token_ = new detail::LifeToken{1, owner};
        return token_;
    }

  private:
    mutable std::shared_ptr<char> watched_;
    mutable detail::LifeToken* token_ = nullptr;
    bool ended_ = false;
};

// The kinds that hand their Lifetime to references (`const Lifetime& OwnLifetime() const`):
// references to them share the plain token. Any other T must expose
// `std::weak_ptr<const void> Watch() const`, and references to it hold that.
template <class T>
inline constexpr bool kSharesLifetime = false;
template <>
inline constexpr bool kSharesLifetime<Node> = true;
template <>
inline constexpr bool kSharesLifetime<const Node> = true;

template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* object) : ptr_(object) {
        if (!object) return;
        if constexpr (kSharesLifetime<T>) {
            token_ = detail::LifeHandle(object->OwnLifetime().Token(object));
        } else {
            token_ = object->Watch();
        }
    }
    WeakRef(T& object) : WeakRef(&object) {}

    T* get() const {
        if constexpr (kSharesLifetime<T>) {
            // The token holds the address this reference was made from, without its constness.
            return static_cast<T*>(const_cast<void*>(token_.Object()));
        } else {
            return token_.expired() ? nullptr : ptr_;
        }
    }
    T* operator->() const { return get(); }
    // Only after checking that the reference is alive.
    T& operator*() const { return *get(); }
    // A reference to nothing is never alive.
    explicit operator bool() const { return get() != nullptr; }
    // True when it never referred to anything (as opposed to referring to a destroyed object).
    bool Unset() const { return ptr_ == nullptr; }

    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.get() == b.get(); }

  private:
    T* ptr_ = nullptr;
    std::conditional_t<kSharesLifetime<T>, detail::LifeHandle, std::weak_ptr<const void>> token_;
};

}  // namespace ashgrove
