/*
 * Collects ad calls in one process-wide list, counts them by kind and prints them in readable
 * form.
 */
#include "engine/ads/AdCallLog.h"

#include <algorithm>
#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& os, const AdCall& call) {
    switch (call.kind) {
        case AdCallKind::CreateBannerBottom:
            return os << "createNADViewBottom(" << call.apiKey << ", " << call.spotId << ", " << call.flag << ")";
        case AdCallKind::CreateInterstitial:
            return os << "createNADInterstitial(" << call.apiKey << ", " << call.spotId << ")";
        case AdCallKind::ShowInterstitial: return os << "showNADInterstitialView()";
    }
    // Each enumerator returns above, so only a value outside the enum gets here.
    return os << "?";
}

AdCallLog& AdCallLog::shared() {
    // Built on the first call, then shared by every caller.
    static AdCallLog log;
    return log;
}

void AdCallLog::record(AdCall call) { m_calls.push_back(std::move(call)); }

int AdCallLog::count(AdCallKind kind) const {
    return static_cast<int>(std::count_if(m_calls.begin(), m_calls.end(), [kind](const AdCall& c) { return c.kind == kind; }));
}

}  // namespace engine
