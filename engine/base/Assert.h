// Assertions for programmer errors (broken invariants, calls out of order); never for outside input.
#pragma once

#include <cstdio>
#include <cstdlib>

// Checks a condition in every build, NDEBUG or not, and on failure prints the message, the
// condition's text and its place before aborting. The condition is evaluated once, and the
// do-while makes the macro one statement, usable in an unbraced if-else.
#define ENGINE_ASSERT(cond, msg)                                                                      \
    do {                                                                                              \
        if (!(cond)) {                                                                                \
            std::fprintf(stderr, "E/marovane: assertion failed: %s (%s) at %s:%d\n", msg, #cond,      \
                         __FILE__, __LINE__);                                                         \
            std::abort();                                                                             \
        }                                                                                             \
    } while (0)
