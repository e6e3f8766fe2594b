/*
 * Counts holds on an object, deletes it when the last one goes, and keeps a pool of holds to be
 * released later. A new object starts with one hold, its creator's, which autorelease passes to
 * the pool without changing the count.
 */
#include "engine/base/Ref.h"

#include <vector>

namespace engine {
namespace {

std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}

}  // namespace

Ref::Ref() : m_referenceCount(1) {}

Ref::~Ref() {
    // Weak handles share the anchor and can outlive the object, so it is nulled here.
    if (m_weakAnchor) *m_weakAnchor = nullptr;
}

void Ref::retain() {
    ENGINE_ASSERT(m_referenceCount > 0, "retain of a destroyed object");
    ++m_referenceCount;
}

void Ref::release() {
    ENGINE_ASSERT(m_referenceCount > 0, "release of a destroyed object");
    if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    pool().push_back(this);
    return this;
}

const std::shared_ptr<Ref*>& Ref::weakAnchor() {
    if (!m_weakAnchor) m_weakAnchor = std::make_shared<Ref*>(this);
    return m_weakAnchor;
}

void drainDeferredReleases() {
    // Releasing can destroy objects whose destructors hand new holds to the pool: keep draining.
    while (!pool().empty()) {
        // Swapped out first, because a release may push to the pool and invalidate the iteration.
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* object : batch) object->release();
    }
}

int pendingDeferredReleases() { return static_cast<int>(pool().size()); }

}  // namespace engine
