/*
 * Follows an object's reference count from creation through the deferred-release pool, using a
 * counter raised in its destructor to show when it dies.
 */
#include "engine/base/Ref.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Counted : public Ref {
public:
    explicit Counted(int* destroyed) : m_destroyed(destroyed) {}
    ~Counted() override { ++*m_destroyed; }

private:
    int* m_destroyed;
};

TEST(RefTest, AFactoryHoldLastsUntilThePoolIsDrained) {
    // Empties what earlier tests may have left in the pool, so that the pending count of 1 below
    // is this object's alone.
    drainDeferredReleases();
    int destroyed = 0;
    auto* object = new Counted(&destroyed);
    EXPECT_EQ(object->getReferenceCount(), 1);
    object->autorelease();
    EXPECT_EQ(pendingDeferredReleases(), 1);
    WeakHandle<Counted> weak(object);
    RefPtr<Counted> kept(object);
    // autorelease() only postpones a release: the creation hold still counts until the drain, and
    // kept adds the second.
    EXPECT_EQ(object->getReferenceCount(), 2);
    drainDeferredReleases();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(weak.get(), object);
    kept.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(weak);
    EXPECT_EQ(weak.get(), nullptr);
}

TEST(RefTest, AnUnclaimedObjectGoesWithTheDrain) {
    int destroyed = 0;
    WeakHandle<Counted> weak(static_cast<Counted*>((new Counted(&destroyed))->autorelease()));
    EXPECT_TRUE(weak);
    drainDeferredReleases();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(weak);
}

}  // namespace
}  // namespace engine
