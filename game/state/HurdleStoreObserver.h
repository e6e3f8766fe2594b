// A seam for tests to watch the hurdle build: when set, CommonItem::makeHurdle reports every
// call (before it copies) so the order of creation can be checked. Null in the program.
#pragma once

#include <cstdint>

using HurdleStoreObserver = void (*)(std::int32_t section, std::int32_t stage);

extern HurdleStoreObserver g_hurdleStoreObserver;
