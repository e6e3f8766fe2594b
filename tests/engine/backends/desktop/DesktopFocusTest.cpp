#include "engine/backends/desktop/DesktopFocus.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Events, one letter each: L focus lost, G focus gained, M minimised, R restored, C the share
// window closed, c it closed while the game's window is minimised.
// Calls made, one letter each: B background handler, F foreground handler, A asked for the focus.
struct Case {
    const char* what;
    const char* events;
    const char* calls;
    bool inBackground;
};

// A DesktopFocus whose handlers write their letters into calls.
struct Recorded {
    std::string calls;
    DesktopFocus focus{DesktopFocusDef{[this] { calls += 'B'; }, [this] { calls += 'F'; }, [this] { calls += 'A'; }}};

    void play(const char* events) {
        for (const char* e = events; *e; ++e) {
            switch (*e) {
                case 'L': focus.focusLost(); break;
                case 'G': focus.focusGained(); break;
                case 'M': focus.minimised(); break;
                case 'R': focus.restored(); break;
                case 'C': focus.ownWindowClosed(false); break;
                case 'c': focus.ownWindowClosed(true); break;
                default: ADD_FAILURE() << "no event " << *e;
            }
        }
    }
};

TEST(DesktopFocusTest, TheShareWindowsCloseBringsTheGameBackWhateverOrderTheFocusEventsCome) {
    const Case cases[] = {
        {"a loss and its return", "LG", "BF", false},
        {"the share window takes the focus, closes, and the focus comes back", "LCG", "BAF", false},
        {"the loss is reported after the close, then the focus comes back", "CLG", "AA", false},
        {"the loss is reported after the close and nothing hands the focus back", "CL", "AA", false},
        {"the share window never took the focus", "C", "A", false},
        {"a loss after the focus came back is the player's own", "LCGL", "BAFB", true},
        {"a loss after the focus came back from a late loss", "CLGL", "AAB", true},
        {"a window of another program after the close and the return", "CGL", "AB", true},
        {"minimised with the share window open, closed while minimised, restored", "LMcR", "BAF", false},
        {"closed while minimised: the game waits for its restore", "Mc", "BA", true},
        {"minimised after the close: no loss of that time asks for the focus", "CML", "AB", true},
        {"repeated events change nothing", "LLGG", "BF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " (" + c.events + ")");
        Recorded recorded;
        recorded.play(c.events);
        EXPECT_EQ(recorded.calls, c.calls);
        EXPECT_EQ(recorded.focus.inBackground(), c.inBackground);
    }
}

}  // namespace
}  // namespace engine
