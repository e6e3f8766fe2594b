/*
 * Drives the banner and interstitial modules through their static calls and checks what lands in
 * the shared AdCallLog and in the text log. The call log is one shared object, so each test clears
 * it before its first call and again at its end.
 */
#include "engine/ads/NendModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/ads/AdCallLog.h"
#include "engine/ads/NendInterstitialModule.h"
#include "engine/base/Log.h"

namespace {

using engine::AdCall;
using engine::AdCallKind;
using engine::AdCallLog;

TEST(NendModules, RecordEveryCallInOrderWithCopiesOfTheBuffers) {
    AdCallLog::shared().clear();
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so the previous sink must be back before this
    // test returns. That happens ahead of the ASSERT below, which can leave early.
    auto previous = engine::setLogSink([&lines](engine::LogLevel, const std::string& line) { lines.push_back(line); });

    char bannerKey[] = "3f1c9a7e52d04b8c6a1e9f0d2b7c4a5e8d3f6b1c";
    char bannerSpot[] = "418207";
    char interstitialKey[] = "9b2e4d6f8a0c1e3b5d7f9a2c4e6b8d0f1a3c5e7b";
    char interstitialSpot[] = "530916";
    NendModule::createNADViewBottom(bannerKey, bannerSpot, true);
    NendInterstitialModule::createNADInterstitial(interstitialKey, interstitialSpot);
    // Overwrites the first 8 of the key's 40 characters; a record that kept only the pointer would
    // now start with zzzzzzzz and fail the comparison.
    std::memset(bannerKey, 'z', 8);  // the caller's buffer changes afterwards: the record must not
    NendInterstitialModule::showNADInterstitialView();
    NendInterstitialModule::showNADInterstitialView();
    engine::setLogSink(previous);

    const std::vector<AdCall> expected = {
        {AdCallKind::CreateBannerBottom, "3f1c9a7e52d04b8c6a1e9f0d2b7c4a5e8d3f6b1c", "418207", true},
        {AdCallKind::CreateInterstitial, "9b2e4d6f8a0c1e3b5d7f9a2c4e6b8d0f1a3c5e7b", "530916", false},
        {AdCallKind::ShowInterstitial, "", "", false},
        {AdCallKind::ShowInterstitial, "", "", false},
    };
    EXPECT_EQ(AdCallLog::shared().calls(), expected);
    EXPECT_EQ(AdCallLog::shared().count(AdCallKind::ShowInterstitial), 2);
    // One line per call, and the guard for lines[0] below.
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& line : lines) {
        SCOPED_TRACE(line);
        // Searches for the key's middle 22 characters, from index 10, so a line showing just a few
        // characters at either end still passes.
        EXPECT_EQ(line.find("d04b8c6a1e9f0d2b7c4a5e"), std::string::npos) << "keys stay out of the log";
        EXPECT_EQ(line.find("8a0c1e3b5d7f9a2c4e6b8d"), std::string::npos) << "keys stay out of the log";
    }
    EXPECT_NE(lines[0].find("418207"), std::string::npos);
    AdCallLog::shared().clear();
}

TEST(NendModules, NullBuffersAreRecordedAsEmpty) {
    AdCallLog::shared().clear();
    NendModule::createNADViewBottom(nullptr, nullptr, false);
    ASSERT_EQ(AdCallLog::shared().calls().size(), 1u);
    EXPECT_EQ(AdCallLog::shared().calls()[0], (AdCall{AdCallKind::CreateBannerBottom, "", "", false}));
    AdCallLog::shared().clear();
}

}  // namespace
