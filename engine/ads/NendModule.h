// Stand-in for the ad network's banner module, under the name and signature the game calls
// (a global class, as the game names it without a namespace). It shows no ad: it logs the call
// and records it in engine::AdCallLog; the desktop program draws a placeholder from that record.
#pragma once

class NendModule {
public:
    // The buffers are the caller's NUL-terminated copies; they are read, never written or kept.
    static void createNADViewBottom(char* apiKey, char* spotId, bool flag);
};
