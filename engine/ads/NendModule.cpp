/*
 * Records the game's request for a bottom banner in the shared AdCallLog, keeping its key, spot
 * and flag, after a debug line that shows the key masked.
 */
#include "engine/ads/NendModule.h"

#include "engine/ads/AdCallLog.h"
#include "engine/ads/AdKeyText.h"
#include "engine/base/Log.h"

void NendModule::createNADViewBottom(char* apiKey, char* spotId, bool flag) {
    engine::AdCall call{engine::AdCallKind::CreateBannerBottom, engine::adText(apiKey), engine::adText(spotId), flag};
    ENGINE_LOGD("ads: createNADViewBottom key=%s spot=%s flag=%d", engine::maskedAdKey(call.apiKey).c_str(),
                call.spotId.c_str(), flag ? 1 : 0);
    engine::AdCallLog::shared().record(std::move(call));
}
