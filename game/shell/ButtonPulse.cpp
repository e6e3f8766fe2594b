/*
 * Builds a new endless action on each call; its scale targets are absolute, so every cycle ends at
 * 1.0 whatever scale the button had before.
 */
#include "game/shell/ButtonPulse.h"

#include "engine/action/DelayTime.h"
#include "engine/action/EaseBounceOut.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"

namespace button_pulse {

engine::Action* create() {
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(0.3f, 1.1f),
        engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 1.0f)),
        engine::DelayTime::create(0.7f),
    }));
}

}  // namespace button_pulse
