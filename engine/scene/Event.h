// The event a touch batch belongs to; opaque to handlers, passed along.
#pragma once

namespace engine {

class Event {
public:
    enum class Kind { TouchesBegan, TouchesMoved, TouchesEnded, TouchesCancelled };
    explicit Event(Kind kind) : m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

}  // namespace engine
