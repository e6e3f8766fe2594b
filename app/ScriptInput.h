// The key and pad commands of the headless script: parsed before the run like every command,
// then played into the director through the ad placeholders and a pad mapping, the way the
// window's host passes real keys and pads. It must not run frames itself.
//
//   key NAME, keydown NAME, keyup NAME   a key pressed and released (both delivered with the
//                                        next frame), pressed, released; NAME as in KeyInput.h,
//                                        "shift+tab" for Shift+Tab
//   pad N BUTTON, paddown N BUTTON, padup N BUTTON
//                                        pad N (0 to 15): a button pressed and released, and so on;
//                                        BUTTON a, b, start, left, right, up, down, lb, rb
//   padaxis N x|y VALUE                  the left stick's position, -1 to 1 (y grows downward)
//   padremove N                          pad N is unplugged
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/KeyInput.h"
#include "engine/scene/PadMapping.h"

struct ScriptInput {
    enum class Kind { Key, KeyDown, KeyUp, Pad, PadDown, PadUp, PadAxis, PadRemove };
    Kind kind = Kind::Key;
    engine::Key key = engine::Key::Enter;
    bool shift = false;
    int pad = 0;
    engine::PadButton button = engine::PadButton::A;
    engine::PadAxis axis = engine::PadAxis::LeftX;
    float value = 0.0f;
};

// Whether `name` is an input command.
bool isScriptInputCommand(std::string_view name);
// Reads the words after an input command's name into `input`, strictly as every script word is
// read (app/Numbers.h): exactly its words, numbers whole or decimal and in range. Returns the
// problem, naming the offending word, or nothing when the words are good.
std::string readScriptInput(std::string_view name, const std::vector<std::string_view>& words, ScriptInput& input);

// Plays input commands into a host's key sink (the desktop's and the web's pass each key through
// the ad placeholders to the director, as their real keys go).
class ScriptInputPlayer {
public:
    using KeySink = std::function<void(const engine::KeyEvent&)>;
    explicit ScriptInputPlayer(KeySink sink);
    void play(const ScriptInput& input);

private:
    void keyEvent(const engine::KeyEvent& event);

    KeySink m_sink;
    engine::PadMapping m_pads;
};
