// The developer's chosen first scene of a run (--scene, or ?scene= in the page), started in
// place of the logo. Shared by the desktop and the web programs; it knows no platform.
#pragma once

#include <string>

// Replaces the running scene with the named one ("logo", "opening", "title", "game", "result",
// "ending"), storing the kind of scene entered as the scene changes do; nothing for an empty
// name, one log line for an unknown one.
void startChosenScene(const std::string& name);
