// Scales a node uniformly from its scale at start to a given scale over a duration.
#pragma once

#include "engine/action/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float durationSeconds, float scale);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float durationSeconds, float scale);

private:
    float m_from = 1.0f;
    float m_to;
};

}  // namespace engine
