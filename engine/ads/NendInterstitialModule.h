// Stand-in for the ad network's interstitial module, under the names and signatures the game
// calls (a global class). It shows no ad: it logs each call and records it in engine::AdCallLog.
#pragma once

class NendInterstitialModule {
public:
    // The buffers are the caller's NUL-terminated copies; they are read, never written or kept.
    static void createNADInterstitial(char* apiKey, char* spotId);
    static void showNADInterstitialView();
};
