#pragma once
// Intrusive reference counting: every engine object is a Ref, held through Ptr<T>.

#include <atomic>
#include <cstddef>
#include <utility>

namespace stage {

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
    mutable std::atomic<int> refs_{0};
};

template <class T>
class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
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

// Makes a reference-counted T; the one place engine and game objects are allocated.
template <class T, class... Args>
Ptr<T> makeRef(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

// Makes a T and runs its init(args...); null when init returns false (the half-made object is released).
template <class T, class... Args>
Ptr<T> createWith(Args&&... args) {
    Ptr<T> p = makeRef<T>();
    if (!p->init(std::forward<Args>(args)...)) return nullptr;
    return p;
}

}  // namespace stage
