/*
 * Checks who receives a touch: a menu that claims it for one of its buttons, or the listeners
 * registered on nodes. Touches are queued by the helpers and delivered when a frame runs; menus
 * take theirs first, and what remains reaches the listeners as one batch. The fixture records both
 * outcomes, button callbacks in fired and listener calls in batches, so each test compares the
 * two. Pausing, hiding, removal and fades then show when either side is passed over.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/action/JumpTo.h"
#include "engine/action/MoveBy.h"
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchAllAtOnceListener.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

// Every batch a listener got: began (true) or ended, with the touch ids.
struct Batch {
    bool began;
    std::vector<int> ids;
    // Member-wise comparison lets a whole sequence of batches be checked against a literal, order
    // of ids included.
    bool operator==(const Batch&) const = default;
};

class TouchTest : public testsupport::HeadlessTest {
protected:
    // Puts one layer into a running scene. The button pictures are registered here because
    // addButton loads them by name.
    void SetUp() override {
        HeadlessTest::SetUp();
        addTestPicture("test/button.png", 200, 80);  // 100 x 40 points
        addTestPicture("test/button_Push.png", 200, 80);
        m_scene = runEmptyScene();
        m_layer = Layer::create();
        m_scene->addChild(m_layer);
    }

    TouchAllAtOnceListener* listen(Node* node, bool withBegan = true) {
        TouchAllAtOnceListener* listener = TouchAllAtOnceListener::create();
        // Builds the same recorder for both phases, with the phase fixed in began. The ids are
        // copied out of the touches, so nothing recorded refers to a Touch after the call. Leaving
        // out the began handler keeps that callback unset.
        auto record = [this](bool began) {
            return [this, began](const std::vector<Touch*>& touches, Event*) {
                Batch b{began, {}};
                for (Touch* t : touches) b.ids.push_back(t->id());
                batches.push_back(b);
            };
        };
        if (withBegan) listener->onTouchesBegan = record(true);
        listener->onTouchesEnded = record(false);
        node->addTouchListener(listener);
        return listener;
    }

    // A button alone in a menu at (0, 0), as the game places every button.
    ImageButton* addButton(Node* parent, Vec2 at, int z, const std::string& name) {
        ImageButton* button = ImageButton::create("test/button.png", "test/button_Push.png",
                                                  [this, name](ImageButton*) { fired.push_back(name); });
        button->setPosition(at);
        Menu* menu = Menu::create(button);
        parent->addChild(menu, z);
        return button;
    }

    // Queueing alone delivers nothing; the frame does. Keeping press and release apart lets a test
    // change the scene between the two.
    void press(int id, Vec2 p) {
        touchesBegan({{id, p}});
        runFrames(1);
    }
    void release(int id, Vec2 p) {
        touchesEnded({{id, p}});
        runFrames(1);
    }

    Scene* m_scene = nullptr;
    Layer* m_layer = nullptr;
    std::vector<Batch> batches;
    std::vector<std::string> fired;
};

TEST_F(TouchTest, ClaimedTouchesNeverReachListenersAndBatchesAreNeverEmpty) {
    listen(m_layer);
    addButton(m_layer, {240, 400}, 12, "stop");
    tap(240, 400);
    EXPECT_EQ(fired, std::vector<std::string>{"stop"});
    EXPECT_TRUE(batches.empty()) << "no call with an empty batch";
    tap(10, 10);
    // The batch carries id 2 because the claimed tap before it used id 1.
    EXPECT_EQ(batches, (std::vector<Batch>{{true, {2}}, {false, {2}}}));
}

TEST_F(TouchTest, AnEndedOnlyListenerGetsEndedBatches) {
    listen(m_layer, false);
    tap(100, 100);
    EXPECT_EQ(batches, (std::vector<Batch>{{false, {1}}}));
}

TEST_F(TouchTest, ABatchOfSeveralTouchesArrivesAsOneBatchWithClaimedOnesTakenOut) {
    listen(m_layer);
    addButton(m_layer, {240, 400}, 3, "switch");
    // Touch 8 lies on the button and the other two do not. The listener gets 7 and 9 together in
    // one call per phase, in their original order.
    touchesBegan({{7, Vec2(10, 10)}, {8, Vec2(240, 400)}, {9, Vec2(400, 800)}});
    runFrames(1);
    touchesEnded({{7, Vec2(10, 10)}, {8, Vec2(240, 400)}, {9, Vec2(400, 800)}});
    runFrames(1);
    EXPECT_EQ(batches, (std::vector<Batch>{{true, {7, 9}}, {false, {7, 9}}}));
    EXPECT_EQ(fired, std::vector<std::string>{"switch"});
}

TEST_F(TouchTest, MenusClaimByDrawingOrderTopFirst) {
    listen(m_layer);
    addButton(m_layer, {240, 400}, 4, "result");
    addButton(m_layer, {240, 410}, 120, "review");
    addButton(m_layer, {240, 420}, 4, "later-added-at-4");  // above "result", below "review"
    // The buttons are 40 high, so they cover y 380 to 420, 390 to 430 and 400 to 440. At 400 all
    // three are hit, edges included, and z 120 wins over the order of adding.
    tap(240, 400);
    tap(240, 430);  // the top edge of "review" (390 to 430) still counts
    tap(240, 435);  // only the z-4 button added later reaches this high
    EXPECT_EQ(fired, (std::vector<std::string>{"review", "review", "later-added-at-4"}));
    EXPECT_TRUE(batches.empty());
}

TEST_F(TouchTest, PausedOrHiddenMenusClaimNothing) {
    listen(m_layer);
    ImageButton* stop = addButton(m_layer, {240, 400}, 12, "stop");
    Node* stopMenu = stop->parent();
    stopMenu->pause();
    tap(240, 400);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(batches.size(), 2u) << "the touch goes on to the scene's listener";
    stopMenu->resume();
    stopMenu->setVisible(false);
    tap(240, 400);
    EXPECT_TRUE(fired.empty());
    stopMenu->setVisible(true);
    // This hides the button but does not silence the listener on the same layer, which still gets
    // the tap.
    m_layer->setVisible(false);  // a hidden ancestor hides the menu too
    tap(240, 400);
    EXPECT_TRUE(fired.empty());
    m_layer->setVisible(true);
    stop->setEnabled(false);
    tap(240, 400);
    EXPECT_TRUE(fired.empty());
    stop->setEnabled(true);
    tap(240, 400);
    EXPECT_EQ(fired, std::vector<std::string>{"stop"});
    // Four taps went unclaimed (paused menu, hidden menu, hidden layer, disabled button), each
    // giving a began and an ended batch. The last tap was claimed and adds none.
    EXPECT_EQ(batches.size(), 8u);
}

TEST_F(TouchTest, AButtonFiresOnlyForATouchThatBeganAndEndsOnIt) {
    ImageButton* button = addButton(m_layer, {240, 400}, 3, "start");
    press(1, {240, 400});
    EXPECT_TRUE(button->isPressed());
    // The menu goes on tracking the touch while it is off the button, which is why sliding back
    // highlights it again. What decides about firing is where the touch ends.
    touchesMoved({{1, Vec2(400, 700)}});
    runFrames(1);
    EXPECT_FALSE(button->isPressed()) << "moving off un-highlights";
    touchesMoved({{1, Vec2(250, 405)}});
    runFrames(1);
    EXPECT_TRUE(button->isPressed());
    release(1, {400, 700});
    EXPECT_FALSE(button->isPressed());
    EXPECT_TRUE(fired.empty()) << "ending off the button fires nothing";
    press(2, {10, 10});
    release(2, {240, 400});
    EXPECT_TRUE(fired.empty()) << "a touch that began elsewhere is not claimed";
}

TEST_F(TouchTest, TheHitAreaFollowsTheButtonsScaleAndIncludesItsEdges) {
    ImageButton* button = addButton(m_layer, {240, 400}, 3, "pulse");
    struct Case {
        float scale;
        Vec2 p;
        bool fires;
    };
    // At scale 1 the button spans x 190 to 290 and y 380 to 420. At 1.1 it spans 185 to 295 and
    // 378 to 422, so x = 294 hits and 296 misses. At scale 0 even its exact centre does not count,
    // although edges otherwise do.
    const Case cases[] = {{1.0f, {290, 400}, true},  {1.0f, {290.5f, 400}, false}, {1.0f, {190, 380}, true},
                          {1.1f, {294, 400}, true},  {1.1f, {296, 400}, false},    {1.1f, {240, 421}, true},
                          {1.0f, {240, 420.5f}, false}, {0.0f, {10, 10}, false}, {0.0f, {240, 400}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scale << " " << c.p);
        button->setScale(c.scale);
        fired.clear();
        tap(c.p.x, c.p.y);
        EXPECT_EQ(fired.size(), c.fires ? 1u : 0u);
    }
}

TEST_F(TouchTest, AMenuMayRemoveOrPauseItselfFromItsOwnCallback) {
    ImageButton* back = ImageButton::create("test/button.png", "test/button_Push.png", [](ImageButton* sender) {
        // This can drop the last reference to the menu while it is still delivering the touch, so
        // it has to survive until delivery is over. By the time tap returns, it is gone.
        sender->parent()->removeFromParent();  // the menu that is delivering the touch
    });
    back->setPosition(240, 400);
    Menu* backMenu = Menu::create(back);
    WeakHandle<Menu> weakMenu(backMenu);
    m_layer->addChild(backMenu, 16);
    tap(240, 400);
    EXPECT_EQ(m_layer->childCount(), 0);
    EXPECT_FALSE(weakMenu);

    listen(m_layer);
    int presses = 0;
    ImageButton* stop = ImageButton::create("test/button.png", "test/button_Push.png", [&](ImageButton* sender) {
        ++presses;
        for (const auto& child : m_layer->children()) child->pause();  // pauses its own menu too
        EXPECT_FALSE(sender->isPressed()) << "the button's own state is done before the call";
    });
    stop->setPosition(240, 400);
    m_layer->addChild(Menu::create(stop), 12);
    tap(240, 400);
    tap(240, 400);
    EXPECT_EQ(presses, 1);
    // The second tap met a paused menu and passed on to the layer's listener. The layer itself was
    // not paused, only its children.
    EXPECT_EQ(batches.size(), 2u);
    for (const auto& child : m_layer->children()) child->resume();
    EXPECT_FALSE(stop->isPressed());
    tap(240, 400);
    EXPECT_EQ(presses, 2);
}

TEST_F(TouchTest, ListenersOfPausedOrNotYetRunningNodesGetNothing) {
    // tap runs frames, and a layer without a parent would not outlast them without this reference.
    RefPtr<Layer> later(Layer::create());
    listen(later.get());  // registered in a set-up, before the node runs
    tap(10, 10);
    EXPECT_TRUE(batches.empty());
    m_scene->addChild(later.get());
    tap(10, 10);
    EXPECT_EQ(batches.size(), 2u);
    later->pause();
    tap(10, 10);
    EXPECT_EQ(batches.size(), 2u);
}

TEST_F(TouchTest, NoTouchIsDeliveredDuringAFade) {
    listen(m_layer);
    ImageButton* held = addButton(m_layer, {240, 400}, 3, "held");
    press(1, {240, 400});
    ASSERT_TRUE(held->isPressed());
    Scene* next = Scene::create();
    Layer* nextLayer = Layer::create();
    next->addChild(nextLayer);
    listen(nextLayer);
    addButton(nextLayer, {240, 200}, 3, "next");
    director().replaceSceneWithFade(0.7f, next);
    runFrames(1);  // the fade starts
    EXPECT_FALSE(held->isPressed()) << "a held button loses its pressed look";
    release(1, {240, 400});
    tap(10, 10);
    tap(240, 200);
    // The touch ends at a point where the new layer's listener would receive it. It stays silent
    // because its beginning was never delivered. The frames of release and press plus these 41
    // already outlast the fade's 42.
    press(5, {10, 10});  // begins during the fade, ends after it: ignored all along
    runFrames(41);
    ASSERT_FALSE(director().isFading());
    release(5, {10, 10});
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(batches.empty());
    tap(240, 200);
    tap(10, 10);
    EXPECT_EQ(fired, std::vector<std::string>{"next"});
    EXPECT_EQ(batches.size(), 2u);
}

TEST_F(TouchTest, AListenerMayRemoveAndCleanUpItsOwnNode) {
    Layer* window = Layer::create();
    m_scene->addChild(window, 9);
    int calls = 0;
    for (int i = 0; i < 2; ++i) {
        TouchAllAtOnceListener* listener = TouchAllAtOnceListener::create();
        listener->onTouchesEnded = [&calls, window](const std::vector<Touch*>&, Event*) {
            // Counting comes before the removal, which drops the very listener that is running.
            // The window is not used again after it.
            ++calls;
            window->removeFromParent();  // drops every listener of the node
        };
        window->addTouchListener(listener);
    }
    listen(m_layer);
    tap(10, 10);
    EXPECT_EQ(calls, 1) << "the node's second listener is no longer served";
    EXPECT_EQ(batches.size(), 2u) << "the other listeners still get the batch";
}

TEST_F(TouchTest, EachTouchOfABatchIsAFullTapAndReadsTheLastFramesPositions) {
    Node* hero = Node::create();
    hero->setPosition(240, 300);
    m_layer->addChild(hero);
    std::vector<Vec2> seen;
    TouchAllAtOnceListener* listener = TouchAllAtOnceListener::create();
    listener->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) {
            (void)t;
            seen.push_back(hero->position());
            hero->stopAllActions();
            hero->runAction(JumpTo::create(1.4f, Vec2(200, -100), 150.0f, 1));
            seen.push_back(hero->position());  // running an action changes nothing at once
        }
    };
    m_layer->addTouchListener(listener);
    touchesBegan({{1, Vec2(100, 100)}, {2, Vec2(300, 100)}});
    runFrames(1);
    // Each of the two touches reads the position twice, giving four equal values: actions started
    // during delivery do not move the node until the action step later in the frame.
    EXPECT_EQ(seen, std::vector<Vec2>(4, Vec2(240, 300)));
    // Only the second tap's jump moved him, by one frame of its path.
    const double t = 1.0 / 84.0;
    EXPECT_NEAR(hero->positionX(), 240 - 40 * t, 1e-3);
    EXPECT_NEAR(hero->positionY(), 300 - 400 * t + 600 * t * (1 - t), 1e-3);
    EXPECT_EQ(hero->runningActionCount(), 1);
}

TEST_F(TouchTest, EveryTouchThatBeginsOnAButtonIsTakenByItsMenu) {
    listen(m_layer);
    addButton(m_layer, {240, 400}, 12, "stop");
    struct Case {
        const char* name;
        bool sameBatch;
    };
    // The menu tracks a single touch but swallows any other that begins on its button. In both
    // cases the second touch neither fires nor reaches the listener, and releasing it leaves the
    // first one pressed and able to fire.
    for (const Case& c : {Case{"two touches in one batch", true}, Case{"a second touch while one is held", false}}) {
        SCOPED_TRACE(c.name);
        batches.clear();
        fired.clear();
        if (c.sameBatch) {
            touchesBegan({{1, Vec2(240, 400)}, {2, Vec2(250, 405)}});
            runFrames(1);
        } else {
            press(1, {240, 400});
            press(2, {250, 405});
        }
        EXPECT_TRUE(batches.empty()) << "the second touch is on the button too: the scene never sees it";
        release(2, {250, 405});
        EXPECT_TRUE(fired.empty()) << "only the tracked touch fires";
        release(1, {240, 400});
        EXPECT_EQ(fired, std::vector<std::string>{"stop"});
        EXPECT_TRUE(batches.empty());
    }
    // A cancelled second touch leaves the held one alone.
    fired.clear();
    press(1, {240, 400});
    press(2, {250, 405});
    // Cancelling is queued directly on the director. Only the touch with this id is affected, so
    // the release of touch 1 still fires.
    director().queueTouches(TouchPhase::Cancelled, {{2, Vec2(250, 405)}});
    runFrames(1);
    release(1, {240, 400});
    EXPECT_EQ(fired, std::vector<std::string>{"stop"});
    // Afterwards the menu tracks and fires as before, and other touches still reach the scene.
    tap(240, 400);
    EXPECT_EQ(fired, (std::vector<std::string>{"stop", "stop"}));
    tap(10, 10);
    EXPECT_EQ(batches.size(), 2u);
}

}  // namespace
}  // namespace engine
