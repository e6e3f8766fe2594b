/*
 * Drives scene-graph nodes without a display and checks default values, child order, removal,
 * geometry, pausing, entry and drawing. NodeTest supplies a running empty scene, and CountingNode
 * turns the per-frame update into a number. The usual path is to build nodes, attach them to the
 * scene, advance with runFrames, then read positions, counters, the last frame's quads or the log.
 * The expected numbers rest on a step of 1/60 second, so a one-second move by 60 units advances 1
 * unit per frame.
 */
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/Sequence.h"
#include "engine/media/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TouchAllAtOnceListener.h"
#include "tests/support/HeadlessTest.h"

namespace engine {
namespace {

// Compared with the number of frames run, the count shows which frames a node missed while paused
// or outside the running tree.
class CountingNode : public Node {
public:
    static CountingNode* create() {
        auto* node = new CountingNode();
        // The caller gets no reference of its own. A node that has to outlive the frame needs a
        // parent or a RefPtr.
        node->autorelease();
        return node;
    }
    void update(float) override { ++updates; }
    int updates = 0;
};

class NodeTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        m_scene = runEmptyScene();
    }
    // Holds no reference. It stays valid because no test of this fixture replaces the running
    // scene.
    Scene* m_scene = nullptr;
};

TEST_F(NodeTest, TheDefaultTagIsMinusOneEverywhere) {
    addTestPicture("test/p.png", 10, 10);
    std::vector<Node*> nodes = {Node::create(), Sprite::create("test/p.png"), Layer::create(), Scene::create(),
                                Menu::create(nullptr), ImageButton::create("test/p.png", "test/p.png", nullptr)};
    for (Node* n : nodes) {
        EXPECT_EQ(n->tag(), Node::kNoTag);
        m_scene->addChild(n, 5);
        EXPECT_EQ(n->tag(), -1);
    }
    EXPECT_EQ(Node::kNoTag, -1);
    // Six children carry this value, yet the lookup finds none: -1 means "no tag" and cannot be
    // searched for.
    EXPECT_EQ(m_scene->getChildByTag(Node::kNoTag), nullptr);
    // What the game selects with "tag above 999" and "1000 to 9999" never meets an untagged node.
    for (const auto& child : m_scene->children()) EXPECT_LE(child->tag(), 999);
    Node* flame = Node::create();
    m_scene->addChild(flame, 8, 1000);
    EXPECT_EQ(m_scene->getChildByTag(1000), flame);
    EXPECT_EQ(m_scene->getChildByTag(1001), nullptr);
}

TEST_F(NodeTest, ChildrenAreInDrawingOrderLaterAboveEarlierAtEqualZ) {
    struct Case {
        int z;
        const char* path;
    };
    // Indices into ids follow this insertion order. Sorting by z, with ties kept in insertion
    // order, gives 3 (z -1), 1 and 4 (z 3), then 0 and 2 (z 7), which is the order expected of the
    // drawn quads.
    const Case cases[] = {{7, "test/mask1.png"}, {3, "test/menu1.png"}, {7, "test/mask2.png"}, {-1, "test/under.png"},
                          {3, "test/menu2.png"}};
    std::vector<std::uint64_t> ids;
    for (const Case& c : cases) {
        ids.push_back(addTestPicture(c.path, 4, 4)->id());
        m_scene->addChild(Sprite::create(c.path), c.z);
    }
    std::vector<int> zs;
    for (const auto& child : m_scene->children()) zs.push_back(child->zOrder());
    EXPECT_EQ(zs, (std::vector<int>{-1, 3, 3, 7, 7}));
    runFrames(1);
    std::vector<std::uint64_t> drawn;
    for (const auto& q : renderer().lastFrame()) drawn.push_back(q.textureId);
    EXPECT_EQ(drawn, (std::vector<std::uint64_t>{ids[3], ids[1], ids[4], ids[0], ids[2]}));
}

TEST_F(NodeTest, TheChildrenSnapshotCanBeWalkedWhileTheTreeChanges) {
    for (int i = 0; i < 6; ++i) m_scene->addChild(Node::create(), i, 1000 + i);
    std::vector<Node*> noted;
    // The loop meets the six children tagged 1000 to 1005 and adds one node tagged 5 for each.
    // Removing the six noted ones afterwards leaves the six additions, hence the count of 6.
    for (const auto& child : m_scene->children()) {
        if (child->tag() > 999) {
            m_scene->addChild(Node::create(), 1, 5);  // added while walking
            noted.push_back(child.get());
        }
    }
    for (Node* n : noted) n->removeFromParent();
    EXPECT_EQ(m_scene->childCount(), 6);
    for (const auto& child : m_scene->children()) {
        child->removeFromParent();  // removing the very child being visited
        EXPECT_EQ(child->parent(), nullptr);
    }
    EXPECT_EQ(m_scene->childCount(), 0);
}

TEST_F(NodeTest, RemovalWithCleanupStopsEverythingAndReleases) {
    CountingNode* child = CountingNode::create();
    m_scene->addChild(child);
    child->scheduleUpdate();
    bool fired = false;
    // The delay needs 30 frames. The child is removed after 2, and the 61 frames that follow would
    // let the callback run if the action had survived.
    child->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([&] { fired = true; })}));
    TouchAllAtOnceListener* listener = TouchAllAtOnceListener::create();
    child->addTouchListener(listener);
    WeakHandle<Node> weak(child);
    runFrames(2);
    EXPECT_EQ(child->updates, 2);
    // The raw pointer can still be read directly after this call, because destruction waits for
    // the end of a frame. After the next runFrames it dangles, so from there on weak is asked
    // instead.
    child->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(child->runningActionCount(), 0);
    EXPECT_TRUE(child->touchListeners().empty());
    runFrames(1);
    EXPECT_FALSE(weak) << "destroyed at the end of the frame, nothing holds it";
    runFrames(60);
    EXPECT_FALSE(fired);

    // Without cleanup the actions survive and go on when the node is added again.
    Node* moved = Node::create();
    m_scene->addChild(moved);
    moved->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    runFrames(10);
    // With no parent, the node needs this reference to live through ten frames outside the tree.
    // The move stands still at 10 during them and reaches 20 after ten more frames in the scene.
    RefPtr<Node> keep(moved);
    moved->removeFromParent(false);
    runFrames(10);
    EXPECT_NEAR(moved->positionX(), 10.0f, 1e-3f);
    m_scene->addChild(moved);
    runFrames(10);
    EXPECT_NEAR(moved->positionX(), 20.0f, 1e-3f);
}

TEST_F(NodeTest, BoundingBoxFollowsAnchorAndScale) {
    addTestPicture("test/box.png", 200, 80);  // 100 x 40 points
    struct Case {
        Vec2 anchor;
        float scale;
        Rect box;
    };
    // The node is at (240, 400), and the box's origin is that position minus anchor times scaled
    // size. In the second row 100 x 40 becomes 150 x 60, so x = 240 - 75 = 165 and y = 400 - 30 =
    // 370. Scale 0 leaves an empty box at the position itself.
    const Case cases[] = {
        {{0.5f, 0.5f}, 1.0f, Rect(190, 380, 100, 40)},
        {{0.5f, 0.5f}, 1.5f, Rect(165, 370, 150, 60)},
        {{0.5f, 0.0f}, 1.0f, Rect(190, 400, 100, 40)},
        {{0.0f, 0.5f}, 1.0f, Rect(240, 380, 100, 40)},
        {{0.5f, 1.0f}, 2.0f, Rect(140, 320, 200, 80)},
        {{0.5f, 0.5f}, 0.0f, Rect(240, 400, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.anchor << " x" << c.scale);
        Sprite* s = Sprite::create("test/box.png");
        s->setPosition(240, 400);
        s->setAnchorPoint(c.anchor);
        s->setScale(c.scale);
        EXPECT_EQ(s->boundingBox(), c.box);
    }
    EXPECT_EQ(Sprite::create("test/box.png")->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(Node::create()->anchorPoint(), Vec2(0.0f, 0.0f));
}

TEST_F(NodeTest, AMissingPictureGivesAZeroSizedSpriteAndOneLogLine) {
    Sprite* s = Sprite::create("nothing/here.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    EXPECT_EQ(log().count("nothing/here.png"), 1);
    m_scene->addChild(s);
    runFrames(1);
    addTestPicture("test/hero.png", 60, 100);
    s->setTag(6);
    s->setPosition(10, 20);
    // The new picture replaces the zero size, 60 x 100 pixels being 30 x 50 points, while the tag
    // and position set before it must survive.
    s->setTexture("test/hero.png");
    EXPECT_EQ(s->contentSize(), Size(30, 50));
    EXPECT_EQ(s->tag(), 6);
    EXPECT_EQ(s->position(), Vec2(10, 20));
}

TEST_F(NodeTest, PauseActsOnTheNodeOnlyAndResumeGoesOnWhereItStopped) {
    CountingNode* parent = CountingNode::create();
    CountingNode* child = CountingNode::create();
    m_scene->addChild(parent);
    parent->addChild(child);
    for (CountingNode* n : {parent, child}) {
        n->scheduleUpdate();
        n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    }
    runFrames(10);
    // Both the actions and the scheduled update of this one node stop. Pausing a whole subtree
    // therefore means visiting each node in it.
    parent->pause();
    runFrames(20);
    EXPECT_NEAR(parent->positionX(), 10.0f, 1e-3f);
    EXPECT_EQ(parent->updates, 10);
    EXPECT_NEAR(child->positionX(), 30.0f, 1e-3f) << "children are not paused";
    EXPECT_EQ(child->updates, 30);
    parent->resume();
    runFrames(10);
    EXPECT_NEAR(parent->positionX(), 20.0f, 1e-3f) << "the paused move keeps its elapsed time";
    EXPECT_EQ(parent->updates, 20);

    // Resuming a node that was never paused changes nothing.
    const float before = child->positionX();
    child->resume();
    // If a needless resume registered the node twice, the next frame would step it twice. One unit
    // and one update are expected, 41 in total after 10 + 20 + 10 + 1 frames.
    child->resume();
    runFrames(1);
    EXPECT_NEAR(child->positionX(), before + 1.0f, 1e-3f);
    EXPECT_EQ(child->updates, 41);
}

TEST_F(NodeTest, PausedNodesKeepNewActionsUntilStopAllActionsEndsTheGroup) {
    CountingNode* hero = CountingNode::create();
    m_scene->addChild(hero);
    hero->scheduleUpdate();
    hero->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    runFrames(10);
    hero->pause();
    hero->runAction(MoveBy::create(1.0f, Vec2(0, 60)));  // joins the paused group
    runFrames(10);
    EXPECT_EQ(hero->position(), Vec2(10, 0));
    // The actions' pause belongs to the current group, not to the node. Stopping them all ends
    // that group, so the next runAction starts one that steps at once, while the node's own paused
    // flag goes on withholding update until resume.
    hero->stopAllActions();
    hero->runAction(MoveBy::create(1.0f, Vec2(0, 60)));
    runFrames(10);
    EXPECT_NEAR(hero->positionY(), 10.0f, 1e-3f) << "steps although the node is still paused";
    EXPECT_EQ(hero->positionX(), 10.0f);
    EXPECT_EQ(hero->updates, 10) << "its update stays paused";
    EXPECT_TRUE(hero->isPaused());
    hero->resume();
    runFrames(1);
    EXPECT_EQ(hero->updates, 11);
}

TEST_F(NodeTest, ActionsAndUpdatesSetUpBeforeTheNodeRunsStartAtItsEntry) {
    // The layer has no parent for 100 frames, so this reference keeps it and its label alive. Had
    // those frames counted, the label would stand at 100 instead of 0 when it enters.
    RefPtr<Layer> layer(Layer::create());
    CountingNode* label = CountingNode::create();
    layer->addChild(label);
    label->scheduleUpdate();
    label->runAction(MoveBy::create(60.0f, Vec2(0, 3600)));
    runFrames(100);  // a long set-up: nothing advances
    EXPECT_EQ(label->position(), Vec2(0, 0));
    EXPECT_EQ(label->updates, 0);
    EXPECT_EQ(label->runningActionCount(), 1) << "held, not dropped";
    m_scene->addChild(layer.get());  // enters now, between frames
    EXPECT_TRUE(label->isRunning());
    runFrames(1);
    EXPECT_NEAR(label->positionY(), 1.0f, 1e-3f);
    EXPECT_EQ(label->updates, 1);
}

TEST_F(NodeTest, HiddenNodesAreNotDrawnButStayInTheTree) {
    Texture* planet = addTestPicture("test/planet.png", 10, 10);
    Sprite* s = Sprite::create("test/planet.png");
    s->setVisible(false);
    m_scene->addChild(s, 1, 10000);
    s->runAction(MoveBy::create(1.0f, Vec2(0, -60)));
    runFrames(30);
    EXPECT_TRUE(renderer().lastFrame().empty());
    EXPECT_NEAR(s->positionY(), -30.0f, 1e-3f);
    EXPECT_EQ(m_scene->getChildByTag(10000), s);
    s->setVisible(true);
    runFrames(1);
    ASSERT_EQ(renderer().lastFrame().size(), 1u);
    EXPECT_EQ(renderer().lastFrame()[0].textureId, planet->id());
}

TEST_F(NodeTest, OpacityAppliesToTheNodesOwnDrawingOnly) {
    addTestPicture("test/p.png", 10, 10);
    Sprite* parent = Sprite::create("test/p.png");
    parent->addChild(Sprite::create("test/p.png"));
    parent->setOpacity(0);
    m_scene->addChild(parent);
    runFrames(1);
    // A sprite with opacity 0 still yields a quad, so two are expected, parent first. Fading a
    // parent does not fade its children.
    ASSERT_EQ(renderer().lastFrame().size(), 2u);
    EXPECT_EQ(renderer().lastFrame()[0].opacity, 0);
    EXPECT_EQ(renderer().lastFrame()[1].opacity, 255);
}

TEST_F(NodeTest, ANullChildIsIgnoredWithALogLine) {
    m_scene->addChild(nullptr);
    m_scene->addChild(nullptr, 3, 7);
    EXPECT_EQ(m_scene->childCount(), 0);
    EXPECT_EQ(log().count("null child"), 2);
}

// A scene class made the way the game's factories make it: raw non-throwing allocation,
// zero bytes, then construction in place.
class ZeroedLayer : public Layer {
public:
    static ZeroedLayer* create() {
        void* storage = ::operator new(sizeof(ZeroedLayer), std::nothrow);
        if (!storage) return nullptr;
        std::memset(storage, 0, sizeof(ZeroedLayer));
        auto* layer = new (storage) ZeroedLayer();
        if (!layer->init()) {
            // init runs before autorelease, so on failure the object can be deleted directly. An
            // ordinary delete is also the right counterpart to nothrow allocation.
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }
    bool init() override {
        if (!Layer::init()) return false;
        scheduleUpdate();
        return true;
    }
    void update(float) override { ++m_frames; }
    // Starts at 0 because ZeroedLayer() is written with parentheses: for a class without a
    // user-provided constructor this zero-initialises the object before the bases are constructed.
    // Without them the value would be indeterminate, whatever the memset wrote.
    int m_frames;
};

TEST_F(NodeTest, BaseTypesWorkOverZeroedStorage) {
    ZeroedLayer* layer = ZeroedLayer::create();
    ASSERT_NE(layer, nullptr);
    // autorelease postpones its release, so the count is still 1. The values below cannot be left
    // over from the zeroed bytes, which would read as tag 0, opacity 0 and scale 0.
    EXPECT_EQ(layer->getReferenceCount(), 1);
    EXPECT_EQ(layer->tag(), Node::kNoTag);
    EXPECT_EQ(layer->opacity(), 255);
    EXPECT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->scale(), 1.0f);
    EXPECT_EQ(layer->contentSize(), Size(480, 854));
    WeakHandle<ZeroedLayer> weak(layer);
    m_scene->addChild(layer);
    runFrames(3);
    EXPECT_EQ(layer->m_frames, 3);
    layer->removeFromParent();
    runFrames(1);
    EXPECT_FALSE(weak);
}

}  // namespace
}  // namespace engine
