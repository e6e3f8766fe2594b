// The pulse of the title's Start button and the result screen's fly-again and give-up buttons:
// scale to 1.1 in 0.3 s, back to 1.0 in 0.5 s with a bounce-out easing, then 0.7 s of rest,
// repeated for ever (one cycle lasts 1.5 s). Run it on the button itself, not on its menu.
#pragma once

namespace engine {
class Action;
}

namespace button_pulse {

engine::Action* create();

}  // namespace button_pulse
