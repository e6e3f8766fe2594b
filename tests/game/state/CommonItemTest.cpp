/*
 * Exercises the one shared CommonItem object: how it is created, its start values and store texts,
 * writes to its hurdle table, and its text and time helpers. An observer installed during static
 * initialization notes the state of the singleton at each recorded grid store, and the creation
 * tests read that record afterwards. The tests share this object and record, so a test that
 * changes the object puts the old values back, and the call count is compared relatively or as a
 * minimum.
 */
#include "game/state/CommonItem.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "game/state/HurdleStoreObserver.h"
#include "game/state/StorySentences.h"

namespace {

// What makeHurdle saw at each call, recorded from before main so that the first creation of the
// process is observed whichever test triggers it.
struct StoreCall {
    int section;
    int stage;
    bool singletonSet;
    // Judged by the last sentence alone, so a table that is only partly filled counts as not
    // filled.
    bool sentencesFilled;
    bool textsSet;
};

// The function-local static is built on first use, so the list exists however early the first
// store is recorded.
std::vector<StoreCall>& storeCalls() {
    static std::vector<StoreCall> calls;
    return calls;
}

// Reads the singleton pointer directly. Going through sharedCommonItem() could itself create the
// object, and the record would no longer show the state that the store met.
void recordStore(std::int32_t section, std::int32_t stage) {
    const CommonItem* item = CommonItem::m_mySingleton;
    // The null test comes first in both flags, so a store made before the pointer is set is
    // recorded as false instead of reading through null.
    storeCalls().push_back({section, stage, item != nullptr,
                            item != nullptr && !item->m_sentences[kSentenceCount - 1].empty(),
                            item != nullptr && !item->m_developerUrl.empty()});
}

// The initializer runs before main for its two effects: it hooks the observer in ahead of any
// test, then notes whether the object already existed. If the object had been created earlier, the
// record would miss its grids.
const bool g_singletonEmptyAtStart = [] {
    g_hurdleStoreObserver = &recordStore;
    return CommonItem::m_mySingleton == nullptr;
}();

// makeHurdle writes the shared table, which the other tests read: put the table back after.
class TableGuard {
public:
    // Asking for the shared object here creates it if needed, so the copy is of a finished table.
    // The destructor also runs when a failed ASSERT leaves the test early.
    TableGuard() { std::memcpy(m_saved, CommonItem::sharedCommonItem()->m_hurdleTable, sizeof m_saved); }
    ~TableGuard() { std::memcpy(CommonItem::sharedCommonItem()->m_hurdleTable, m_saved, sizeof m_saved); }

private:
    // Has the same dimensions as the shared table, because both copies use the size of this array.
    std::int32_t m_saved[kStageCount][kSectionCount][kHurdleRowCount][kHurdleColumnCount];
};

}  // namespace

TEST(CommonItemCreation, StoresTheSingletonBeforeTheFirstGridAndBuildsSection19First) {
    EXPECT_TRUE(g_singletonEmptyAtStart);
    CommonItem* item = CommonItem::sharedCommonItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(CommonItem::m_mySingleton, item);

    const std::vector<StoreCall>& calls = storeCalls();
    // 7 stages of 20 sections make 140 stores. It is a minimum because makeHurdle calls from other
    // tests may have been added; creation's own calls are the first ones in the list.
    ASSERT_GE(calls.size(), 140u);
    int index = 0;
    for (int stage = 0; stage < kStageCount; ++stage) {
        // Sections run downwards within each stage: call 0 is stage 0 section 19, call 19 is stage
        // 0 section 0, and call 20 is stage 1 section 19.
        for (int section = kSectionCount - 1; section >= 0; --section, ++index) {
            SCOPED_TRACE(testing::Message() << "call " << index);
            EXPECT_EQ(calls[index].stage, stage);
            EXPECT_EQ(calls[index].section, section);
            EXPECT_TRUE(calls[index].singletonSet);
            EXPECT_TRUE(calls[index].sentencesFilled) << "sentences come before the grids";
            EXPECT_TRUE(calls[index].textsSet) << "store addresses come before the grids";
        }
    }
}

TEST(CommonItemCreation, LaterCallsReturnTheSameObjectAndBuildNothing) {
    CommonItem* first = CommonItem::sharedCommonItem();
    // Taken after the first request, which may be the one that creates the object and stores its
    // grids.
    const std::size_t callsBefore = storeCalls().size();
    const std::int32_t oldScene = first->m_sceneId;
    const std::int32_t oldSound = first->m_isSoundOff;
    // Both values differ from the start values, so a second initialization would show up as a
    // reset.
    first->m_sceneId = SCENE_RESULT;
    first->m_isSoundOff = 1;

    CommonItem* second = CommonItem::sharedCommonItem();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->m_sceneId, SCENE_RESULT);
    EXPECT_EQ(second->m_isSoundOff, 1);
    EXPECT_EQ(storeCalls().size(), callsBefore);

    // StartValues reads the same object, in whatever order the tests run. The checks above are
    // EXPECTs, so a failure still reaches these lines.
    first->m_sceneId = oldScene;
    first->m_isSoundOff = oldSound;
}

TEST(CommonItemCreation, StartValues) {
    const CommonItem* item = CommonItem::sharedCommonItem();
    EXPECT_EQ(item->m_sceneId, SCENE_TITLE);
    EXPECT_EQ(item->m_isSoundOff, 0);
    EXPECT_TRUE(item->m_tweetLinkText.empty());
    EXPECT_EQ(item->m_packageId, "net.kolvanteri.marovane");
    EXPECT_EQ(item->m_storeUrlSuffix, "&amp;hl=ja");
    // Creation gives the ads flag no value (the start handler does); the storage reads false.
    EXPECT_FALSE(item->m_adsPending);
}

TEST(CommonItemCreation, SceneIdValues) {
    EXPECT_EQ(SCENE_TITLE, 0);
    EXPECT_EQ(SCENE_GAME, 1);
    EXPECT_EQ(SCENE_RESULT, 2);
    EXPECT_EQ(SCENE_ENDING, 3);
    EXPECT_EQ(kStageCount * kSectionCount * kHurdleRowCount * kHurdleColumnCount, 40320);
    // 40320 cells of 4 bytes are 161280 bytes. The guard and the flat walks over the table rely on
    // this unpadded layout.
    EXPECT_EQ(sizeof(CommonItem::m_hurdleTable), 40320u * 4u);
}

TEST(CommonItemCreation, SentencesAreTheStoryTableInIndexOrder) {
    const CommonItem* item = CommonItem::sharedCommonItem();
    // An ASSERT, because the loop below indexes the list and must not run on one of another size.
    ASSERT_EQ(item->m_sentences.size(), 348u);
    for (int i = 0; i < kSentenceCount; ++i) {
        SCOPED_TRACE(testing::Message() << "entry " << i);
        EXPECT_EQ(item->m_sentences[i], std::string(kStorySentences[i]));
        EXPECT_FALSE(item->m_sentences[i].empty());
    }
    // Both ends are compared with literal text, since a change in the story table itself would
    // pass the loop above.
    EXPECT_EQ(item->m_sentences[0], "1968年、冬");
    EXPECT_EQ(item->m_sentences[347], "そんな人生だった");
}

TEST(CommonItemStoreAddresses, AreOriginPathPackageAndUndecodedSuffix) {
    const CommonItem* item = CommonItem::sharedCommonItem();
    const std::string origin = settings::kStoreOrigin;
    EXPECT_EQ(item->m_reviewUrl,
              origin + "/store/apps/details?id=" + "net.kolvanteri.marovane" + "&amp;hl=ja");
    EXPECT_EQ(item->m_developerUrl, origin + "/store/apps/developer?id=kolvanteri&amp;hl=ja");
    // The text stops right after "id=", because makeTweet adds the package and the suffix.
    EXPECT_EQ(item->m_promoText,
              std::string("Androidアプリ「ぽるみん」 ") + origin + "/store/apps/details?id=");
    for (const std::string& url : {item->m_reviewUrl, item->m_developerUrl}) {
        SCOPED_TRACE(url);
        // The suffix is 10 characters long, so the first '&' must stand 10 before the end.
        EXPECT_EQ(url.find('&'), url.size() - std::strlen("&amp;hl=ja")) << "only the suffix has '&'";
        EXPECT_EQ(url.rfind("https://", 0), 0u) << "a secure web address";
    }
}

// A grid outside the table (an unknown stage, or a section past either end) changes no cell.
TEST(CommonItemMakeHurdle, GridsOutsideTheTableChangeNothing) {
    TableGuard guard;
    CommonItem* item = CommonItem::sharedCommonItem();
    // A flat copy of all 40320 cells, so that a write landing in any other grid is noticed too.
    const std::vector<std::int32_t> before(&item->m_hurdleTable[0][0][0][0],
                                           &item->m_hurdleTable[0][0][0][0] + 40320);
    std::int32_t ones[kHurdleRowCount][kHurdleColumnCount];
    for (auto& row : ones) {
        for (std::int32_t& cell : row) {
            cell = 1;
        }
    }
    const std::int32_t* rows[kHurdleRowCount];
    for (int r = 0; r < kHurdleRowCount; ++r) {
        rows[r] = ones[r];
    }
    struct Case {
        int stage;
        int section;
    };
    // Stage 7 and section 20 are the first values past the end. Section 20 of stage 3 would fall
    // on stage 4 section 0 in flat order (3 * 20 + 20 = 80), and section -1 on stage 2 section 19,
    // so each index needs its own range check.
    const Case cases[] = {{7, 0}, {7, 19}, {-1, 0}, {-1, 19}, {100, 0}, {100, 19}, {INT_MIN, 0}, {INT_MIN, 19},
                          {3, 20}, {3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " section " << c.section);
        CommonItem::makeHurdle(rows, c.section, c.stage);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), &item->m_hurdleTable[0][0][0][0]));
    }
}

TEST(CommonItemMakeHurdle, CopiesRowIToRowIAndTouchesNoOtherGrid) {
    TableGuard guard;
    CommonItem* item = CommonItem::sharedCommonItem();
    const std::vector<std::int32_t> before(&item->m_hurdleTable[0][0][0][0],
                                           &item->m_hurdleTable[0][0][0][0] + 40320);
    // A grid whose every cell is different tells apart row and column order; row 23 is the one
    // the course draws first.
    std::int32_t cells[kHurdleRowCount][kHurdleColumnCount];
    for (int r = 0; r < kHurdleRowCount; ++r) {
        for (int c = 0; c < kHurdleColumnCount; ++c) {
            // Row 2, column 5 holds 212, while swapped indices would give 509. No value is 0, so a
            // cell that was not copied cannot pass for an empty one.
            cells[r][c] = 100 * r + c + 7;
        }
    }
    const std::int32_t top[kHurdleColumnCount] = {1, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 0};
    std::memcpy(cells[23], top, sizeof top);
    const std::int32_t* rows[kHurdleRowCount];
    for (int r = 0; r < kHurdleRowCount; ++r) {
        rows[r] = cells[r];
    }
    // The arguments are section, then stage, the reverse of the table's index order.
    CommonItem::makeHurdle(rows, 19, 0);

    for (int c = 0; c < kHurdleColumnCount; ++c) {
        EXPECT_EQ(item->m_hurdleTable[0][19][23][c], top[c]) << "column " << c;
    }
    for (int r = 0; r < 23; ++r) {
        for (int c = 0; c < kHurdleColumnCount; ++c) {
            ASSERT_EQ(item->m_hurdleTable[0][19][r][c], 100 * r + c + 7) << r << ", " << c;
        }
    }
    const std::int32_t* flat = &item->m_hurdleTable[0][0][0][0];
    // A grid has 24 * 12 = 288 cells, so stage 0 section 19 covers flat cells 5472 to 5759, and
    // the others must keep their old values.
    const int gridStart = 19 * 288;
    for (int i = 0; i < 40320; ++i) {
        if (i < gridStart || i >= gridStart + 288) {
            ASSERT_EQ(flat[i], before[static_cast<std::size_t>(i)]) << "cell " << i;
        }
    }

    // A second grid at the same place replaces the first cell for cell, zeros included.
    std::int32_t zeros[kHurdleRowCount][kHurdleColumnCount] = {};
    // Nearly all zeros: a copy that only set flames would leave the earlier numbers standing, such
    // as 107 at row 1, column 0.
    zeros[0][0] = 1;
    for (int r = 0; r < kHurdleRowCount; ++r) {
        rows[r] = zeros[r];
    }
    CommonItem::makeHurdle(rows, 19, 0);
    for (int r = 0; r < kHurdleRowCount; ++r) {
        for (int c = 0; c < kHurdleColumnCount; ++c) {
            ASSERT_EQ(item->m_hurdleTable[0][19][r][c], zeros[r][c]) << r << ", " << c;
        }
    }
}

// The minus sign takes no part in the grouping, so -123 gets no comma. INT_MIN is included because
// its positive value does not fit in an int.
TEST(CommonItemUtilities, FormatNumber) {
    const struct {
        int value;
        const char* text;
    } cases[] = {
        {0, "0"},           {999, "999"},         {1000, "1,000"},        {1234567, "1,234,567"},
        {-123, "-123"},     {-1234, "-1,234"},    {-123456, "-123,456"},  {100, "100"},
        {123456, "123,456"}, {-1, "-1"},          {-999, "-999"},         {-1000, "-1,000"},
        {INT_MAX, "2,147,483,647"},               {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CommonItem::formatNumber(c.value), c.text);
    }
}

// The width is a minimum that counts the minus sign, and the zeros go in front of it: "-5" at
// width 4 gets two zeros and becomes "00-5". Longer text is never cut, and a width of zero or less
// adds nothing.
TEST(CommonItemUtilities, DigitString) {
    const struct {
        int value;
        int width;
        const char* text;
    } cases[] = {
        {7, 2, "07"},  {5, 3, "005"},   {1234, 2, "1234"}, {0, 0, "0"},     {-5, 4, "00-5"},
        {42, -3, "42"}, {-5, -1, "-5"}, {0, 3, "000"},     {12, 2, "12"},   {INT_MIN, 12, "0-2147483648"},
        {INT_MIN, 0, "-2147483648"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " width " << c.width);
        EXPECT_EQ(CommonItem::digitString(c.value, c.width), c.text);
    }
}

TEST(CommonItemUtilities, MakeTweetAppendsThePromotionLineAndTheStorePage) {
    const CommonItem* item = CommonItem::sharedCommonItem();
    const std::string tail = item->m_promoText + item->m_packageId + item->m_storeUrlSuffix;
    EXPECT_EQ(CommonItem::makeTweet("", "", ""), tail);
    // The three parts of the tail join up to the same page address as the review link.
    EXPECT_EQ(tail, std::string("Androidアプリ「ぽるみん」 ") + item->m_reviewUrl);
    EXPECT_EQ(CommonItem::makeTweet("a", "", "c"), "ac" + tail);
    EXPECT_EQ(CommonItem::makeTweet("一", "二", "三"), "一二三" + tail);
}

TEST(CommonItemUtilities, GetSecReadsSecondsSinceTheEpoch) {
    const double seconds = CommonItem::getSec();
    // The lower bound rules out a clock that counts from the start of the process or the machine.
    EXPECT_GT(seconds, 946684800.0);  // after 2000-01-01
}
