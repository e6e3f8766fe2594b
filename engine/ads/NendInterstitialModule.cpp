/*
 * Turns the game's interstitial calls into records in the shared AdCallLog, which AdPlaceholders
 * reads to draw its overlay. Each call also leaves a debug line, with the key masked.
 */
#include "engine/ads/NendInterstitialModule.h"

#include "engine/ads/AdCallLog.h"
#include "engine/ads/AdKeyText.h"
#include "engine/base/Log.h"

void NendInterstitialModule::createNADInterstitial(char* apiKey, char* spotId) {
    engine::AdCall call{engine::AdCallKind::CreateInterstitial, engine::adText(apiKey), engine::adText(spotId), false};
    ENGINE_LOGD("ads: createNADInterstitial key=%s spot=%s", engine::maskedAdKey(call.apiKey).c_str(),
                call.spotId.c_str());
    // Comes last, since the move gives away the strings that the log line reads.
    engine::AdCallLog::shared().record(std::move(call));
}

void NendInterstitialModule::showNADInterstitialView() {
    ENGINE_LOGD("ads: showNADInterstitialView");
    engine::AdCallLog::shared().record({engine::AdCallKind::ShowInterstitial, {}, {}, false});
}
