// Keys on a scene, frame by frame, as the player sees it: the focus walks the buttons a touch
// could press and nothing else, presses are touches (the pressed picture while held, the
// callback at the release), the side keys are touches on a half where no button is, and the
// roles name Escape's, P's and M's buttons.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/action/ScaleTo.h"
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/KeyInput.h"
#include "engine/scene/KeyNavigator.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Touch.h"
#include "engine/scene/TouchAllAtOnceListener.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

class KeyNavigatorTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        addTestPicture("test/button.png", 200, 80);  // 100 x 40 points
        addTestPicture("test/button_Push.png", 200, 80);
        addTestPicture("test/tall.png", 200, 160);   // 100 x 80 points
        addTestPicture("test/cover.png", 400, 400);  // 200 x 200 points
        m_scene = runEmptyScene();
        m_layer = Layer::create();
        m_scene->addChild(m_layer);
    }

    ImageButton* addButton(Vec2 at, const std::string& name, int z = 3, const char* picture = "test/button.png") {
        ImageButton* button = ImageButton::create(picture, "test/button_Push.png",
                                                  [this, name](ImageButton*) { fired.push_back(name); });
        button->setPosition(at);
        m_layer->addChild(Menu::create(button), z);
        m_names[button] = name;
        return button;
    }
    void key(Key k, bool shift = false) {
        down(k, shift);
        up(k);
    }
    void down(Key k, bool shift = false) {
        KeyEvent e;
        e.key = k;
        e.shift = shift;
        e.origin = originOfKey(k);
        director().queueKey(e);
    }
    void up(Key k) {
        KeyEvent e;
        e.key = k;
        e.down = false;
        e.origin = originOfKey(k);
        director().queueKey(e);
    }
    std::string focused() {
        Node* n = director().keyFocus();
        if (!n) return "none";
        const auto it = m_names.find(n);
        return it == m_names.end() ? "?" : it->second;
    }
    // Touch batches that reached the layer's listener: "b x y" or "e x y".
    void listen(bool withBegan) {
        TouchAllAtOnceListener* listener = TouchAllAtOnceListener::create();
        auto record = [this](char phase) {
            return [this, phase](const std::vector<Touch*>& touches, Event*) {
                for (Touch* t : touches) touchesSeen.push_back({phase, t->location()});
            };
        };
        if (withBegan) listener->onTouchesBegan = record('b');
        listener->onTouchesEnded = record('e');
        m_layer->addTouchListener(listener);
    }

    struct Seen {
        char phase;
        Vec2 at;
    };
    Scene* m_scene = nullptr;
    Layer* m_layer = nullptr;
    std::map<Node*, std::string> m_names;
    std::vector<std::string> fired;
    std::vector<Seen> touchesSeen;
};

TEST_F(KeyNavigatorTest, TheFocusShowsFirstThenWalksTheButtonsInReadingOrderAndEnterPressesAsATouch) {
    // A title-like screen: a row of three at the top, the tall main button at the bottom.
    addButton({60, 780}, "sound");
    addButton({260, 780}, "share");
    addButton({400, 782}, "game");  // a little off the row's line: still the same row
    ImageButton* start = addButton({240, 160}, "start", 3, "test/tall.png");
    runFrames(1);
    EXPECT_EQ(focused(), "none");  // no key yet: no ring for a mouse player

    key(Key::Tab);
    runFrames(1);
    EXPECT_EQ(focused(), "start");  // the first key only shows the focus, on the tallest button
    const struct {
        Key key;
        bool shift;
        const char* then;
    } walk[] = {{Key::Tab, false, "sound"}, {Key::Tab, false, "share"}, {Key::Right, false, "game"},
                {Key::Right, false, "game"},  // nothing further right: it stays
                {Key::Down, false, "start"},  {Key::Tab, true, "game"},   {Key::Left, false, "share"},
                {Key::Tab, true, "sound"},    {Key::Tab, true, "start"}};
    for (const auto& step : walk) {
        SCOPED_TRACE(std::string(keyName(step.key)) + (step.shift ? " with shift" : "") + " to " + step.then);
        key(step.key, step.shift);
        runFrames(1);
        EXPECT_EQ(focused(), step.then);
    }
    EXPECT_TRUE(fired.empty());

    // Enter held: the pressed picture shows, nothing fires; its release fires once.
    down(Key::Enter);
    runFrames(1);
    EXPECT_TRUE(start->isPressed());
    down(Key::Enter);  // a repeat a host let through changes nothing
    runFrames(1);
    EXPECT_TRUE(fired.empty());
    up(Key::Enter);
    runFrames(1);
    EXPECT_FALSE(start->isPressed());
    EXPECT_EQ(fired, std::vector<std::string>{"start"});

    // The ring follows the pulsing button: eight quads around it, gone after a touch of the player's.
    const std::size_t withRing = renderer().lastFrame().size();
    tap(5, 5);
    EXPECT_EQ(focused(), "none");
    EXPECT_EQ(renderer().lastFrame().size(), withRing - 8);
}

TEST_F(KeyNavigatorTest, AButtonThePlayerCannotSeeIsNeverFocusedNorPressed) {
    const struct {
        const char* name;
        void (*hide)(ImageButton* button, Layer* layer);
    } cases[] = {
        {"hidden", [](ImageButton* b, Layer*) { b->setVisible(false); }},
        {"in a hidden menu", [](ImageButton* b, Layer*) { b->parent()->setVisible(false); }},
        {"in a paused menu", [](ImageButton* b, Layer*) { b->parent()->pause(); }},
        {"disabled", [](ImageButton* b, Layer*) { b->setEnabled(false); }},
        {"off the screen", [](ImageButton* b, Layer*) { b->setPosition(240, -100); }},
        {"scaled to nothing", [](ImageButton* b, Layer*) { b->setScale(0.0f); }},
        {"under a picture drawn above it", [](ImageButton* b, Layer* layer) {
             Sprite* cover = Sprite::create("test/cover.png");
             cover->setPosition(b->position());
             layer->addChild(cover, 10);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_layer->removeFromParent();
        m_layer = Layer::create();
        m_scene->addChild(m_layer);
        fired.clear();
        ImageButton* button = addButton({240, 400}, "only");
        button->setKeyRoles(KeyRole::kBack | KeyRole::kPause);
        c.hide(button, m_layer);
        runFrames(1);
        for (Key k : {Key::Tab, Key::Enter, Key::Tab, Key::Enter, Key::Escape, Key::P}) key(k);
        runFrames(1);
        EXPECT_EQ(focused(), "none");
        EXPECT_TRUE(fired.empty());
    }
    // The picture drawn below the button covers nothing.
    m_layer->removeFromParent();
    m_layer = Layer::create();
    m_scene->addChild(m_layer);
    Sprite* under = Sprite::create("test/cover.png");
    under->setPosition(240, 400);
    m_layer->addChild(under, 1);
    addButton({240, 400}, "only");
    key(Key::Tab);
    key(Key::Enter);
    runFrames(1);
    EXPECT_EQ(fired, std::vector<std::string>{"only"});
}

TEST_F(KeyNavigatorTest, SideKeysAreTouchesOnAHalfWhereNoButtonIsAndShowNoFocus) {
    listen(true);
    // A button on the point the left key would take first: the key picks another.
    addButton({120, 427}, "blocker");
    addButton({455, 830}, "stop")->setKeyRoles(KeyRole::kBack | KeyRole::kPause);
    runFrames(1);
    const float half = visibleSize().width / 2.0f;
    const struct {
        Key key;
        bool left;
    } sides[] = {{Key::Left, true}, {Key::A, true}, {Key::Right, false}, {Key::D, false}};
    for (const auto& side : sides) {
        SCOPED_TRACE(keyName(side.key));
        touchesSeen.clear();
        down(side.key);
        down(side.key);  // held: no second touch
        runFrames(1);
        up(side.key);
        runFrames(1);
        ASSERT_EQ(touchesSeen.size(), 2u);
        EXPECT_EQ(touchesSeen[0].phase, 'b');
        EXPECT_EQ(touchesSeen[1].phase, 'e');
        EXPECT_EQ(touchesSeen[0].at.x <= half, side.left) << touchesSeen[0].at;
        EXPECT_FALSE(Rect(70, 407, 100, 40).containsPoint(touchesSeen[0].at)) << touchesSeen[0].at;
        EXPECT_TRUE(fired.empty());
    }
    EXPECT_EQ(focused(), "none");  // play shows no ring
    // Escape presses the named way back at once; Up shows the focus for the buttons.
    touchesSeen.clear();
    key(Key::Escape);
    runFrames(1);
    EXPECT_EQ(fired, std::vector<std::string>{"stop"});
    EXPECT_TRUE(touchesSeen.empty());
    key(Key::Up);
    runFrames(1);
    EXPECT_EQ(focused(), "stop");
}

TEST_F(KeyNavigatorTest, RolesNameTheKeysButtonsAndATouchablePictureIsPressedByATouchAtItsCentre) {
    listen(false);
    addButton({100, 300}, "later")->setKeyRoles(KeyRole::kBack);
    addButton({300, 300}, "pause")->setKeyRoles(KeyRole::kPause);
    Sprite* speaker = Sprite::create("test/button.png");
    speaker->setPosition(60, 780);
    speaker->setKeyRoles(KeyRole::kSound | KeyRole::kTouchable);
    m_layer->addChild(speaker, 3);
    m_names[speaker] = "speaker";
    runFrames(1);
    key(Key::Escape);
    key(Key::P);
    runFrames(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"later", "pause"}));
    key(Key::M);
    runFrames(1);
    ASSERT_EQ(touchesSeen.size(), 1u);
    EXPECT_EQ(touchesSeen[0].at, Vec2(60, 780));
    // A key was used: the ring shows on the default, the way back; the speaker is in the walk.
    EXPECT_EQ(focused(), "later");
    key(Key::Up);
    runFrames(1);
    EXPECT_EQ(focused(), "speaker");
    speaker->setVisible(false);
    runFrames(1);
    EXPECT_EQ(focused(), "later");  // its target gone, the focus goes back to the default
    key(Key::M);
    runFrames(1);
    EXPECT_EQ(touchesSeen.size(), 1u);  // M presses no hidden speaker
}

TEST_F(KeyNavigatorTest, KeysDuringAFadeDoNothingAndAPressHeldAcrossItFiresNothing) {
    addButton({240, 400}, "go");
    key(Key::Tab);
    runFrames(1);
    down(Key::Enter);
    runFrames(1);
    director().replaceSceneWithFade(0.5f, Scene::create());
    runFrames(1);
    up(Key::Enter);
    key(Key::Enter);
    runFrames(40);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(focused(), "none");
}

}  // namespace
}  // namespace engine
