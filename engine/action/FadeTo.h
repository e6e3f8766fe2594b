// Changes a node's opacity from its opacity at start to a given value over a duration.
// A fade from the value it goes to changes nothing (a fade-out from 0 stays at 0).
#pragma once

#include <cstdint>

#include "engine/action/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float durationSeconds, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float durationSeconds, std::uint8_t opacity);

private:
    std::uint8_t m_from = 255;
    std::uint8_t m_to;
};

}  // namespace engine
