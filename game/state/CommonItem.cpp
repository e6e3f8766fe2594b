#include "game/state/CommonItem.h"

#include <cassert>
#include <chrono>
#include <cstdint>

#include "BuildSettings.h"
#include "game/state/HurdleStoreObserver.h"
#include "game/state/StorySentences.h"
#include "game/state/course/Course.h"

static_assert(kSentenceCount == kStorySentenceCount, "the story table and the shared state agree");

namespace {

constexpr const char* kPackageId = "net.kolvanteri.marovane";
constexpr const char* kDetailsPath = "/store/apps/details?id=";
constexpr const char* kDeveloperPath = "/store/apps/developer?id=kolvanteri";
// The HTML entity is part of the stored addresses as it stands; it is never decoded.
constexpr const char* kStoreUrlSuffix = "&amp;hl=ja";
constexpr const char* kPromoLine = "Androidアプリ「ぽるみん」 ";

}  // namespace

CommonItem* CommonItem::m_mySingleton = nullptr;
HurdleStoreObserver g_hurdleStoreObserver = nullptr;

CommonItem* CommonItem::sharedCommonItem() {
    if (m_mySingleton != nullptr) {
        return m_mySingleton;
    }
    // Value-initialised storage: the constructor sets no number, flag or cell, so a field read
    // before creation or the start handler gives it its value reads 0 rather than garbage.
    // If construction fails, new releases the storage and the singleton stays empty.
    CommonItem* item = new CommonItem();
    // Stored before anything else: makeHurdle writes through m_mySingleton.
    m_mySingleton = item;

    item->m_isSoundOff = 0;
    item->m_sceneId = SCENE_TITLE;

    const std::string origin = settings::kStoreOrigin;
    item->m_tweetLinkText.clear();
    item->m_packageId = kPackageId;
    item->m_reviewUrl = origin + kDetailsPath + item->m_packageId + kStoreUrlSuffix;
    item->m_developerUrl = origin + kDeveloperPath + kStoreUrlSuffix;
    item->m_promoText = kPromoLine + origin + kDetailsPath;
    item->m_storeUrlSuffix = kStoreUrlSuffix;

    for (int i = 0; i < kSentenceCount; ++i) {
        item->m_sentences[i] = std::string(kStorySentences[i]);
    }

    course::buildCourse();
    return item;
}

void CommonItem::makeHurdle(const std::int32_t* const* rows, std::int32_t section, std::int32_t stage) {
    if (g_hurdleStoreObserver != nullptr) {
        g_hurdleStoreObserver(section, stage);
    }
    if (stage < 0 || stage >= kStageCount) {
        return;
    }
    // A section outside the table would write past it; the build never passes one, and a stray
    // call is dropped rather than corrupting memory.
    if (section < 0 || section >= kSectionCount) {
        return;
    }
    assert(m_mySingleton != nullptr && "the shared state object stores its singleton first");
    auto& grid = m_mySingleton->m_hurdleTable[stage][section];
    for (int r = 0; r < kHurdleRowCount; ++r) {
        for (int c = 0; c < kHurdleColumnCount; ++c) {
            grid[r][c] = rows[r][c];
        }
    }
}

double CommonItem::getSec() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(system_clock::now().time_since_epoch());
    const std::int64_t seconds = sinceEpoch.count() / 1000000;
    const std::int64_t microsecondsPart = sinceEpoch.count() % 1000000;
    return static_cast<double>(seconds) + static_cast<double>(microsecondsPart) * 0.000001;
}

std::string CommonItem::formatNumber(int value) {
    // Work on the magnitude in 64 bits so that the lowest int has a magnitude too.
    const std::int64_t wide = value;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string result = value < 0 ? "-" : "";
    const std::size_t count = digits.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) {
            result += ',';
        }
        result += digits[i];
    }
    return result;
}

std::string CommonItem::digitString(int value, int width) {
    std::string text = std::to_string(value);
    while (static_cast<int>(text.size()) < width) {
        text.insert(text.begin(), '0');
    }
    return text;
}

std::string CommonItem::makeTweet(std::string first, std::string second, std::string third) {
    // Through the accessor, so that a call before creation still finds the texts.
    const CommonItem* item = sharedCommonItem();
    return first + second + third + item->m_promoText + item->m_packageId + item->m_storeUrlSuffix;
}
