// What the benchmark programs share: the clock, the report of a figure beside its target, the
// densest hurdle grid of the content, a finder for the screens' buttons, and a player that climbs
// the course of a game scene by taps. Header only: every .cpp in this folder is a program.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/ImageButton.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SettingsStore.h"
#include "game/play/GameScene.h"
#include "game/shell/EndMovie.h"
#include "game/shell/LogoScene.h"
#include "game/shell/OpningMovie.h"
#include "game/shell/ResultScene.h"
#include "game/shell/TitleScene.h"
#include "game/state/CommonItem.h"
#include "tests/support/BenchHost.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The figure and its target as counters, and a label saying whether the target is met.
// atMost: the figure must not exceed the target (times, memory); otherwise it must reach it.
inline void report(benchmark::State& state, const char* unit, double figure, double target, bool atMost = true) {
    state.counters[std::string("figure_") + unit] = figure;
    state.counters[std::string("target_") + unit] = target;
    const bool met = atMost ? figure <= target : figure >= target;
    state.SetLabel(met ? "target met" : "TARGET MISSED");
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct Grid {
    int stage = 0;
    int section = 0;
    int flames = 0;
};

// The grid of the shared content with the most flames (the first of equals).
inline Grid densestGrid() {
    const CommonItem* item = CommonItem::sharedCommonItem();
    Grid best;
    for (int stage = 0; stage < kStageCount; ++stage) {
        for (int section = 0; section < kSectionCount; ++section) {
            int flames = 0;
            for (int row = 0; row < kHurdleRowCount; ++row)
                for (int column = 0; column < kHurdleColumnCount; ++column)
                    flames += item->m_hurdleTable[stage][section][row][column] == 1 ? 1 : 0;
            if (flames > best.flames) best = Grid{stage, section, flames};
        }
    }
    return best;
}

// Pixel bytes of the pictures of the resource folder that the texture cache holds now.
inline double cachedPictureMiB(const std::string& resourceDir) {
    double bytes = 0.0;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(resourceDir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->path().extension() != ".png") continue;
        const std::string path = std::filesystem::relative(it->path(), resourceDir).string();
        // Looked at without counting as a use, so that measuring leaves the cache's order alone.
        if (const engine::Texture* texture = engine::TextureCache::shared().cached(path)) bytes += static_cast<double>(texture->pixels().size());
    }
    return bytes / (1024.0 * 1024.0);
}

template <class T>
T* layerOf(engine::Scene* scene) {
    if (scene == nullptr) return nullptr;
    for (const auto& child : scene->children()) {
        if (auto* layer = dynamic_cast<T*>(child.get())) return layer;
    }
    return nullptr;
}

template <class T>
T* runningLayer() {
    return layerOf<T>(engine::Director::shared().runningScene());
}

// A short name of the scene running now, for trace lines.
inline const char* runningSceneName() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (layerOf<GameScene>(scene)) return "game";
    if (layerOf<TitleScene>(scene)) return "title";
    if (layerOf<ResultScene>(scene)) return "result";
    if (layerOf<EndMovie>(scene)) return "ending";
    if (layerOf<OpningMovie>(scene)) return "story";
    if (layerOf<LogoScene>(scene)) return "logo";
    return "-";
}

// The enabled, visible button under node drawn with the picture at path, or null.
inline engine::ImageButton* findButton(engine::Node* node, const std::string& path) {
    if (node == nullptr || !node->isVisible()) return nullptr;
    engine::Texture* picture = engine::TextureCache::shared().addImage(path);
    auto* button = dynamic_cast<engine::ImageButton*>(node);
    if (button != nullptr && picture != nullptr && button->texture() == picture && button->isEnabled()) return button;
    for (const auto& child : node->children()) {
        if (auto* found = findButton(child.get(), path)) return found;
    }
    return nullptr;
}

// The middle of a node in design points.
inline engine::Vec2 centreOf(const engine::Node* node) {
    const engine::Size size = node->contentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
}

// Plays a game scene as a steady player: a tap every kTapPeriod frames, alternately on the left
// and on the right half. While climbing without the per-frame handler the hero can neither be hit
// nor fall, so the route reaches any point of the course; the handler comes back for measuring.
class Climber {
public:
    static constexpr int kTapPeriod = 12;

    explicit Climber(testsupport::BenchHost& host) : m_host(host) {}

    // A new game scene, entered as from the title by a returning player (no explanation),
    // ready for its first tap.
    GameScene* startGame() {
        engine::SettingsStore::shared().setInt("SYOKAI", 1);
        CommonItem::sharedCommonItem()->m_sceneId = SCENE_GAME;
        engine::Director::shared().runWithScene(GameScene::createScene());
        m_host.runFrames(1);
        m_game = runningLayer<GameScene>();
        m_host.runSeconds(1.6);
        m_taps = 0;
        return m_game;
    }

    // The next tap's place.
    engine::Vec2 nextTapPoint() const { return engine::Vec2(m_taps % 2 == 0 ? 120.0f : 360.0f, 400.0f); }

    // One tap delivered with the next frame, then the rest of the period. The first tap starts
    // the run; the per-frame handler is switched off after it.
    void tapAndWait(int framesAfter = kTapPeriod - 1) {
        m_host.host().tap(nextTapPoint());
        m_host.runFrames(1);
        ++m_taps;
        if (m_game->m_isStarted) m_game->unscheduleUpdate();
        m_host.runFrames(framesAfter);
    }

    // Taps until the tap that recycles the given grid would be the next one; returns the number
    // of taps made, or -1 when the course ended first.
    int climbToBefore(int stage, int section) {
        const int maxTaps = 20000;
        while (m_taps < maxTaps) {
            const int stageBefore = m_game->m_stage;
            const int sectionBefore = m_game->m_section;
            if (isBefore(stageBefore, sectionBefore, stage, section)) {
                // The next section to come is the target: stop once a tap would recycle it.
                // A tap recycles when a background would go below one section's height.
                if (nextTapRecycles()) return m_taps;
            }
            if (m_game->m_isGoalReached) return -1;
            tapAndWait();
        }
        return -1;
    }

    int taps() const { return m_taps; }
    GameScene* game() const { return m_game; }

    // The flames of the scene (children with the flame tags).
    int flameChildren() const {
        int count = 0;
        for (const auto& child : m_game->children()) {
            const int tag = child->tag();
            count += (tag >= 1000 && tag <= 9999) ? 1 : 0;
        }
        return count;
    }

private:
    static bool isBefore(int stageNow, int sectionNow, int stage, int section) {
        const int now = stageNow * kSectionCount + sectionNow;
        const int target = stage * kSectionCount + section;
        return now + 1 == target;
    }

    // The scroll the next tap makes, as the tap computes it, and whether a background goes below.
    bool nextTapRecycles() const {
        const float rise0 = m_game->m_baseLineY - m_game->m_hero->positionY();
        const float rise = (m_game->m_jumpPower <= rise0 || m_game->m_isGoalReached) ? m_game->m_jumpPower : rise0;
        const float scroll = m_game->m_isGoalReached ? 0.0f : m_game->m_jumpPower - rise;
        for (engine::Sprite* background : m_game->m_backgrounds) {
            if (background->positionY() - scroll <= -960.0f) return true;
        }
        return false;
    }

    testsupport::BenchHost& m_host;
    GameScene* m_game = nullptr;
    int m_taps = 0;
};

// Plays the whole application as a script, one decision between frames: on the title it taps
// Start, in a game it taps every Climber::kTapPeriod frames alternately left and right, on the
// result screen it declines the review window and flies again. The run is the same every time.
// With climbWholeCourse the first game climbs the course to the goal as the climber does
// (the per-frame handler comes back at the goal, so the clear and the ending follow).
class ScriptedPlayer {
public:
    ScriptedPlayer(engine::HeadlessHost& host, bool climbWholeCourse) : m_host(host), m_climb(climbWholeCourse) {}

    void step() {
        ++m_frame;
        if (!engine::Director::shared().isFading()) decide();
        m_host.runFrames(1);
    }

    int games() const { return m_games; }
    bool climbing() const { return m_climbing; }
    int clears() const { return m_clears; }
    int results() const { return m_results; }

private:
    static constexpr int kMenuTapPeriod = 30;

    void decide() {
        engine::Scene* scene = engine::Director::shared().runningScene();
        // A screen is new when the last decision saw another kind (fades lie between them).
        auto* game = layerOf<GameScene>(scene);
        auto* result = layerOf<ResultScene>(scene);
        const bool newGame = game != nullptr && !m_inGame;
        const bool newResult = result != nullptr && !m_inResult;
        m_inGame = game != nullptr;
        m_inResult = result != nullptr;
        if (auto* title = layerOf<TitleScene>(scene)) {
            if (m_frame % kMenuTapPeriod == 0) tapButton(title, "back/Title/Start.png");
        } else if (game != nullptr) {
            playGame(game, newGame);
        } else if (result != nullptr) {
            if (newResult) ++m_results;
            if (m_frame % kMenuTapPeriod != 0) return;
            if (!tapButton(result, "back/Retry/Button_ReviewNo.png")) tapButton(result, "back/Retry/Button_Tobu.png");
        }
    }

    void playGame(GameScene* game, bool isNew) {
        if (isNew) {
            ++m_games;
            m_tapsInGame = 0;
            m_climbing = m_climb && m_games == 1;
        }
        if (game->m_isDead || game->m_isCleared) {
            if (game->m_isCleared && !m_counted) {
                m_counted = true;
                ++m_clears;
            }
            return;
        }
        m_counted = false;
        if (m_climbing && game->m_isStarted) {
            if (game->m_isGoalReached) {
                game->scheduleUpdate();
                m_climbing = false;
            } else {
                game->unscheduleUpdate();
            }
        }
        // The climb taps twice as often: the same route in half the frames.
        const int period = m_climbing ? Climber::kTapPeriod / 2 : Climber::kTapPeriod;
        if (m_frame % period != 0) return;
        m_host.tap(engine::Vec2(m_tapsInGame % 2 == 0 ? 120.0f : 360.0f, 400.0f));
        ++m_tapsInGame;
    }

    bool tapButton(engine::Node* screen, const std::string& path) {
        engine::ImageButton* button = findButton(screen, path);
        if (button == nullptr) return false;
        m_host.tap(centreOf(button));
        return true;
    }

    engine::HeadlessHost& m_host;
    bool m_climb;
    bool m_climbing = false;
    bool m_counted = false;
    long m_frame = 0;
    int m_games = 0;
    int m_clears = 0;
    int m_results = 0;
    int m_tapsInGame = 0;
    bool m_inGame = false;
    bool m_inResult = false;
};

}  // namespace bench
