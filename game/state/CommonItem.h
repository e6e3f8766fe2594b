// The one shared state object: the values the scenes hand to one another and all built-in
// content (story sentences, hurdle table, store page addresses). Standard library only: no engine
// type may appear here. Confined to the main thread; nothing locks it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

inline constexpr int kStageCount = 7;
inline constexpr int kSectionCount = 20;
inline constexpr int kHurdleRowCount = 24;     // row 0 is the bottom row of a section
inline constexpr int kHurdleColumnCount = 12;  // column 0 is the left column
inline constexpr int kSentenceCount = 348;

// The kind of scene that is running or being entered. The logo and the opening story have none.
enum SceneId : std::int32_t {
    SCENE_TITLE = 0,
    SCENE_GAME = 1,
    SCENE_RESULT = 2,
    SCENE_ENDING = 3,
};

class CommonItem {
public:
    // Creates the instance with all of its content on the first call; afterwards one test and a
    // return. Never null. Callers keep no copy of the pointer.
    static CommonItem* sharedCommonItem();

    // Copies one grid into m_hurdleTable[stage][section] of the instance m_mySingleton holds.
    // rows[r] points to the 12 cells of row r (row 0 at the bottom); the rows stay the caller's.
    // A stage outside 0..6 changes nothing; the build passes only sections 0..19, and a section
    // outside them changes nothing either.
    static void makeHurdle(const std::int32_t* const* rows, std::int32_t section, std::int32_t stage);

    // Wall-clock seconds since 1970-01-01 00:00 UTC, with microseconds. No screen calls it.
    static double getSec();
    // Decimal text with "," between groups of three digits: -1234 gives "-1,234".
    static std::string formatNumber(int value);
    // "%d" text padded with "0" in front (in front of a minus sign too) to at least width chars.
    static std::string digitString(int value, int width);
    // first + second + third + m_promoText + m_packageId + m_storeUrlSuffix of the instance.
    static std::string makeTweet(std::string first, std::string second, std::string third);

    // Null until the first sharedCommonItem call stores the new instance; then never changed.
    static CommonItem* m_mySingleton;

    // Fields in declaration order. Only m_tweetLinkText, m_sceneId, m_adsPending and m_isSoundOff
    // change after creation; the rest is fixed content, read or copied only.
    std::string m_tweetLinkText;
    std::int32_t m_hurdleTable[kStageCount][kSectionCount][kHurdleRowCount][kHurdleColumnCount];
    std::array<std::string, kSentenceCount> m_sentences;
    std::int32_t m_sceneId;  // a SceneId
    bool m_adsPending;       // set by the application's start handler, not by creation
    std::int32_t m_isSoundOff;  // 0 = sound on, 1 = sound off
    std::string m_packageId;
    std::string m_reviewUrl;
    std::string m_developerUrl;
    std::string m_promoText;
    std::string m_storeUrlSuffix;

private:
    // Constructs the texts as empty texts and sets no number, flag or cell: creation gives each
    // of them its value before anything reads it.
    CommonItem() = default;
    CommonItem(const CommonItem&) = delete;
    CommonItem& operator=(const CommonItem&) = delete;
};
