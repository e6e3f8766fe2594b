// Intrusive reference counting with deferred release and weak handles.
// Factories hand out objects owned by the deferred-release pool: they live at least until the
// pool is drained at the end of the frame, unless something retains them first.
// Counts are not atomic: retain, release and autorelease belong to the main thread.
#pragma once

#include <memory>
#include <utility>

#include "engine/base/Assert.h"

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Hands one hold to the deferred-release pool; the pool releases it when drained.
    Ref* autorelease();
    int getReferenceCount() const { return m_referenceCount; }

    // Shared anchor that weak handles watch; it reads null once this object is destroyed.
    const std::shared_ptr<Ref*>& weakAnchor();

protected:
    Ref();

private:
    int m_referenceCount;
    std::shared_ptr<Ref*> m_weakAnchor;
};

// Drains every hold handed to the pool by autorelease(); the director calls it once per frame.
void drainDeferredReleases();
// Number of holds waiting in the pool (tests).
int pendingDeferredReleases();

// Strong handle: retains on copy, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_ptr(p) {  // NOLINT(google-explicit-constructor)
        if (m_ptr) m_ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}  // NOLINT(google-explicit-constructor)
    ~RefPtr() { reset(); }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }
    void reset() {
        if (T* p = std::exchange(m_ptr, nullptr)) p->release();
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const RefPtr& o) const { return m_ptr == o.m_ptr; }
    bool operator==(const T* p) const { return m_ptr == p; }

private:
    T* m_ptr = nullptr;
};

// Weak handle: does not keep the object alive and reads null once it has been destroyed.
template <class T>
class WeakHandle {
public:
    WeakHandle() = default;
    explicit WeakHandle(T* p) {
        if (p) {
            m_anchor = static_cast<Ref*>(p)->weakAnchor();
            m_object = p;
        }
    }
    T* get() const { return (m_anchor && *m_anchor) ? m_object : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

private:
    std::shared_ptr<Ref*> m_anchor;
    T* m_object = nullptr;
};

}  // namespace engine
