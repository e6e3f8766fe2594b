// The record of every call made to the ad network stand-ins, in call order, for tests and for the
// desktop program's placeholders. Main thread only. Holds copies: never the callers' buffers.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

enum class AdCallKind { CreateBannerBottom, CreateInterstitial, ShowInterstitial };

struct AdCall {
    AdCallKind kind = AdCallKind::ShowInterstitial;
    std::string apiKey;  // empty for ShowInterstitial
    std::string spotId;  // empty for ShowInterstitial
    bool flag = false;   // the banner's flag
    bool operator==(const AdCall&) const = default;
};
std::ostream& operator<<(std::ostream& os, const AdCall& call);

class AdCallLog {
public:
    static AdCallLog& shared();

    void record(AdCall call);
    const std::vector<AdCall>& calls() const { return m_calls; }
    int count(AdCallKind kind) const;
    void clear() { m_calls.clear(); }

private:
    std::vector<AdCall> m_calls;
};

}  // namespace engine
