#pragma once
// Intrusive reference counting: every engine object is a Ref, held through Ptr<T>.

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace stage {

template <class T>
class Ptr;

namespace detail {
template <class T>
class Made;
}

// Every engine and game object is a Ref and is made only by makeRef (or a create() built on it):
// a Ref class is abstract until makeRef's own final wrapper supplies the factory's key, so a Ref
// cannot be put on the stack, in a member or behind a bare new. Each one therefore lives on the
// heap with a count from its first moment, and a Ptr or a callback may always keep it alive.
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    // Adds one reference.
    void retain() const;
    // Drops one reference; the object is destroyed when the last one goes.
    void release() const;
    // Returns the current number of references.
    int referenceCount() const;

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    // The factory's key: only makeRef's wrapper can name it, so only that wrapper is concrete.
    class Key {
        Key() = default;
        template <class T>
        friend class detail::Made;
    };
    virtual void madeByFactory(Key) const = 0;
    template <class T>
    friend class detail::Made;

    mutable std::atomic<int> refs_{0};
};

// A counted reference to a T. It converts by itself only towards a base class; a downcast is
// ptr_cast, checked. Taking a raw pointer is explicit, so a Ptr is never made by accident.
template <class T>
class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    explicit Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    ~Ptr() { reset(); }

    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    // Drops the reference held, if any.
    void reset() {
        if (T* p = std::exchange(p_, nullptr)) p->release();
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const Ptr& o) const = default;
    bool operator==(std::nullptr_t) const { return p_ == nullptr; }

  private:
    T* p_ = nullptr;
};

// Returns p as a Ptr<T> when it is a T, else null.
template <class T, class U>
Ptr<T> ptr_cast(const Ptr<U>& p) {
    return Ptr<T>(dynamic_cast<T*>(p.get()));
}

namespace detail {
// The concrete form of a T that makeRef allocates; it may use T's protected constructors.
template <class T>
class Made final : public T {
  public:
    template <class... Args>
    explicit Made(Args&&... args) : T(std::forward<Args>(args)...) {}

  private:
    void madeByFactory(Ref::Key) const override {}
};
}  // namespace detail

// Makes a reference-counted T; the one place engine and game objects are allocated.
template <class T, class... Args>
Ptr<T> makeRef(Args&&... args) {
    return Ptr<T>(new detail::Made<T>(std::forward<Args>(args)...));
}

// Makes a T and runs its init(args...); null when init returns false (the half-made object is released).
template <class T, class... Args>
Ptr<T> createWith(Args&&... args) {
    Ptr<T> p = makeRef<T>();
    if (!p->init(std::forward<Args>(args)...)) return nullptr;
    return p;
}

}  // namespace stage
