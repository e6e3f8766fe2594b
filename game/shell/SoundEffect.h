// The one body behind every screen's soundPlay: plays an effect once (no loop, pitch 1.0, pan 0.0,
// gain 1.0) while sound is on, and nothing while it is off. Keeps no id of the play.
#pragma once

#include <string>

namespace sound_effect {

void play(const std::string& path);

}  // namespace sound_effect
