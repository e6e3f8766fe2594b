// The desktop's pads through SDL's own virtual joysticks: plugged in during the run, several at
// once, each pressing on its own, the stick with hysteresis, and one unplugged while it holds a
// button releases it while the other goes on. Also the keyboard: no repeats, F11 and Alt+Enter.
#include "engine/backends/desktop/DesktopKeyInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

struct Recorded {
    Key key;
    bool down;
    std::uint32_t origin;
};

class DesktopKeyInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");  // only our virtual pads, never a real device
        m_input = std::make_unique<DesktopKeyInput>(DesktopKeyInputDef{
            [this](const KeyEvent& e) { m_keys.push_back({e.key, e.down, e.origin}); }, [this] { ++m_toggles; }});
        ASSERT_TRUE(m_input->startPads()) << SDL_GetError();
    }
    void TearDown() override {
        m_input.reset();
        SDL_Quit();
    }
    // Delivers what SDL has queued (pad updates are turned into events by the pump).
    void pump() {
        SDL_Event event;
        SDL_PumpEvents();
        while (SDL_PollEvent(&event)) m_input->handleEvent(&event);
    }
    // A virtual game controller; returns its device index.
    int attachPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        pump();
        return index;
    }
    SDL_Joystick* joystickOf(int index) {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    }
    void key(SDL_Keycode code, bool down, bool repeat = false, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.keysym.sym = code;
        event.key.keysym.mod = mod;
        event.key.repeat = repeat ? 1 : 0;
        m_input->handleEvent(&event);
    }

    std::unique_ptr<DesktopKeyInput> m_input;
    std::vector<Recorded> m_keys;
    int m_toggles = 0;
};

TEST_F(DesktopKeyInputTest, PadsPluggedInDuringTheRunPressOnTheirOwnAndAnUnpluggedOneReleases) {
    const int first = attachPad();
    const int second = attachPad();
    ASSERT_EQ(m_input->padCount(), 2);
    SDL_Joystick* one = joystickOf(first);
    SDL_Joystick* two = joystickOf(second);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);

    SDL_JoystickSetVirtualButton(one, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(two, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
    pump();
    SDL_JoystickSetVirtualButton(one, SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    // The two pads' presses may come in either order within one pump.
    ASSERT_EQ(m_keys.size(), 3u);
    const Recorded& press = m_keys[0].key == Key::Enter ? m_keys[0] : m_keys[1];
    const Recorded& shoulder = m_keys[0].key == Key::Enter ? m_keys[1] : m_keys[0];
    EXPECT_EQ(press.key, Key::Enter);
    EXPECT_TRUE(press.down);
    EXPECT_EQ(shoulder.key, Key::Left);
    EXPECT_TRUE(shoulder.down);
    EXPECT_EQ(m_keys[2].key, Key::Enter);
    EXPECT_FALSE(m_keys[2].down);
    EXPECT_EQ(m_keys[2].origin, press.origin);
    EXPECT_NE(shoulder.origin, press.origin);

    // The stick: pushed past half its travel is a press, let go only below 0.3.
    m_keys.clear();
    const struct {
        Sint16 value;
        std::size_t keysAfter;
    } stick[] = {{8000, 0}, {20000, 1}, {12000, 1}, {30000, 1}, {7000, 2}, {-20000, 3}};
    for (const auto& step : stick) {
        SCOPED_TRACE(step.value);
        SDL_JoystickSetVirtualAxis(one, SDL_CONTROLLER_AXIS_LEFTX, step.value);
        pump();
        EXPECT_EQ(m_keys.size(), step.keysAfter);
    }
    ASSERT_EQ(m_keys.size(), 3u);
    EXPECT_EQ(m_keys[0].key, Key::Right);
    EXPECT_TRUE(m_keys[0].down);
    EXPECT_EQ(m_keys[1].key, Key::Right);
    EXPECT_FALSE(m_keys[1].down);
    EXPECT_EQ(m_keys[2].key, Key::Left);
    EXPECT_TRUE(m_keys[2].down);

    // The second pad goes away holding its shoulder: released; the first goes on.
    m_keys.clear();
    ASSERT_EQ(SDL_JoystickDetachVirtual(second), 0) << SDL_GetError();
    pump();
    EXPECT_EQ(m_input->padCount(), 1);
    ASSERT_EQ(m_keys.size(), 1u);
    EXPECT_EQ(m_keys[0].key, Key::Left);
    EXPECT_FALSE(m_keys[0].down);
    m_keys.clear();
    SDL_JoystickSetVirtualButton(joystickOf(0), SDL_CONTROLLER_BUTTON_START, 1);
    pump();
    ASSERT_EQ(m_keys.size(), 1u);
    EXPECT_EQ(m_keys[0].key, Key::P);
}

TEST_F(DesktopKeyInputTest, KeysWithoutRepeatsAndTheFullScreenSwitch) {
    key(SDLK_LEFT, true);
    key(SDLK_LEFT, true, true);  // the key's repeat
    key(SDLK_a, true);
    key(SDLK_LEFT, false);
    key(SDLK_TAB, true, false, KMOD_LSHIFT);
    key(SDLK_q, true);  // not a key of the game
    ASSERT_EQ(m_keys.size(), 4u);
    EXPECT_EQ(m_keys[0].key, Key::Left);
    EXPECT_EQ(m_keys[1].key, Key::A);
    EXPECT_NE(m_keys[1].origin, m_keys[0].origin);
    EXPECT_FALSE(m_keys[2].down);
    EXPECT_EQ(m_keys[3].key, Key::Tab);
    m_keys.clear();
    key(SDLK_F11, true);
    key(SDLK_F11, false);
    key(SDLK_RETURN, true, false, KMOD_LALT);
    EXPECT_EQ(m_toggles, 2);
    EXPECT_TRUE(m_keys.empty());  // the game sees neither
}

}  // namespace
}  // namespace engine
