/*
 * Keeps a counted object alive for as long as the pointer holds it. The assignment operators build
 * a temporary and swap it in, so the new object is secured before the old one is released, and
 * assigning a pointer to itself does no harm.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace engine {

// Strong reference to a Ref-counted object: retains on acquire, releases on reset or destruction.
template <typename T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds its own reference: a new object that starts at one stands at two, and its creator still
    // owes a release.
    RefPtr(T* object) : _ptr(object) {
        if (_ptr) {
            _ptr->retain();
        }
    }
    RefPtr(const RefPtr& other) : RefPtr(other._ptr) {}
    RefPtr(RefPtr&& other) noexcept : _ptr(std::exchange(other._ptr, nullptr)) {}
    template <typename U> RefPtr(const RefPtr<U>& other) : RefPtr(other.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    void reset() {
        if (_ptr) {
            // Clearing _ptr first means a destructor that reaches back here finds null, not a
            // dying object.
            std::exchange(_ptr, nullptr)->release();
        }
    }
    void swap(RefPtr& other) noexcept { std::swap(_ptr, other._ptr); }

    T* get() const { return _ptr; }
    T* operator->() const { return _ptr; }
    T& operator*() const { return *_ptr; }
    explicit operator bool() const { return _ptr != nullptr; }
    operator T*() const { return _ptr; }

private:
    T* _ptr = nullptr;
};

template <typename T, typename U> bool operator==(const RefPtr<T>& a, const RefPtr<U>& b) {
    return a.get() == b.get();
}
template <typename T> bool operator==(const RefPtr<T>& a, std::nullptr_t) {
    return a.get() == nullptr;
}

} // namespace engine
