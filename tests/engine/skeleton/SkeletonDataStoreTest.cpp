/*
 * Checks how the shared skeleton store loads data files and their pictures, and what it leaves
 * behind when it refuses one. Each test first makes a SkeletonTestFiles, which points the resource
 * folder at a temporary one and clears the store, so read counts and armature names start afresh.
 * The tests then write small files, load them by relative path and look at the store's armatures
 * and counters. Refusals are also checked through CapturedLog, which collects the log lines
 * written during one load.
 */
#include "engine/skeleton/SkeletonDataStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/media/Texture.h"
#include "engine/media/TextureCache.h"
#include "tests/engine/skeleton/SkeletonTestFiles.h"
#include "tests/support/UnreadableFiles.h"

namespace engine {
namespace {

// Builds a data file with one armature, one part "p" and one movement "M" of 10 frames. The
// arguments are pasted into the JSON unescaped, so they must not contain quotes or backslashes.
std::string fileWithArmature(const std::string& name, const std::string& picture) {
    return R"({"format": "marovane-skeleton", "version": 1, "armatures": [{"name": ")" + name +
           R"(", "parts": [{"name": "p", "picture": ")" + picture +
           R"("}], "movements": [{"name": "M", "frames": 10}]}]})";
}

// Takes over the global log sink for its own lifetime and puts the previous one back at the end.
// Lines do not reach the previous sink meanwhile. The sink keeps a pointer to this object, so the
// object must stay where it was made.
class CapturedLog {
public:
    CapturedLog() {
        m_previous = setLogSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~CapturedLog() { setLogSink(m_previous); }
    std::vector<std::string> lines;

private:
    LogSink m_previous;
};

TEST(SkeletonDataStoreTest, LoadsAFileOnceWithItsPicturesBesideIt) {
    skeletontest::SkeletonTestFiles files;
    files.writeText("anim/Fire/Fire.ExportJson", fileWithArmature("StoreFire", "parts/flame.png"));
    files.writePicture("anim/Fire/parts/flame.png", 40, 60);
    SkeletonDataStore& store = SkeletonDataStore::shared();

    // The texture cache is compared by difference, since its count may include pictures decoded by
    // earlier tests; the store's read count is compared with a plain 1.
    const int decodedBefore = TextureCache::shared().loadCount();
    ASSERT_TRUE(store.loadFile("anim/Fire/Fire.ExportJson"));
    EXPECT_TRUE(store.isFileLoaded("anim/Fire/Fire.ExportJson"));
    EXPECT_EQ(store.fileReadCount(), 1);
    EXPECT_EQ(TextureCache::shared().loadCount(), decodedBefore + 1);

    auto armature = store.armature("StoreFire");
    ASSERT_NE(armature, nullptr);
    ASSERT_EQ(armature->textures.size(), 1u);
    ASSERT_NE(armature->textures[0], nullptr);
    // The part names its picture relative to the data file, and the store turns that into a path
    // from the resource folder.
    EXPECT_EQ(armature->pictures[0], "anim/Fire/parts/flame.png");
    // The picture is 40 x 60 pixels and the test folder sets a content scale of 2, which gives 20
    // x 30 points.
    EXPECT_EQ(armature->textures[0]->contentSize(), Size(20, 30));

    // A second load reads neither the data nor the pictures again, even after the file is gone.
    files.writeText("anim/Fire/Fire.ExportJson", "broken");
    ASSERT_TRUE(store.loadFile("anim/Fire/Fire.ExportJson"));
    EXPECT_EQ(store.fileReadCount(), 1);
    EXPECT_EQ(TextureCache::shared().loadCount(), decodedBefore + 1);
    // The same pointer, not just equal data: the second load must not replace the armature that
    // nodes may already hold.
    EXPECT_EQ(store.armature("StoreFire"), armature);
    EXPECT_EQ(store.armature("Nothing"), nullptr);
}

TEST(SkeletonDataStoreTest, RefusedFilesLoadNothingAndLogOneLine) {
    skeletontest::SkeletonTestFiles files;
    files.writePicture("a.png", 2, 2);
    // Takes the name "StoreTaken" first, so that the last case below collides with it.
    files.writeText("good.ExportJson", fileWithArmature("StoreTaken", "a.png"));
    ASSERT_TRUE(SkeletonDataStore::shared().loadFile("good.ExportJson"));

    struct Case {
        const char* what;
        const char* path;
        std::string text;  // empty: no file written
        // A name that must not be in the store after the refusal, or null where the text holds
        // none.
        const char* armature;
    };
    const Case cases[] = {
        {"missing file", "none.ExportJson", "", nullptr},
        {"garbage", "garbage.ExportJson", "\x01\xff{{", nullptr},
        {"schema broken", "broken.ExportJson", fileWithArmature("StoreBroken", "../a.png"), "StoreBroken"},
        // The second armature clashes with one loaded from another file: the first must not stay.
        {"name taken", "taken.ExportJson",
         R"({"format": "marovane-skeleton", "version": 1, "armatures": [
              {"name": "StoreFresh", "parts": [{"name": "p", "picture": "a.png"}]},
              {"name": "StoreTaken", "parts": [{"name": "p", "picture": "a.png"}]}]})",
         "StoreFresh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.text.empty()) files.writeText(c.path, c.text);
        // Made anew for each case, so the count below covers this one load only.
        CapturedLog log;
        EXPECT_FALSE(SkeletonDataStore::shared().loadFile(c.path));
        EXPECT_EQ(log.lines.size(), 1u);
        // The size check above does not stop the test, so an empty log must not be indexed here.
        if (!log.lines.empty()) {
            EXPECT_NE(log.lines[0].find(c.path), std::string::npos) << log.lines[0];
        }
        EXPECT_FALSE(SkeletonDataStore::shared().isFileLoaded(c.path));
        if (c.armature) {
            // In the "name taken" case "StoreFresh" is valid and comes first, so registering
            // armatures one by one while checking would leave it behind.
            EXPECT_EQ(SkeletonDataStore::shared().armature(c.armature), nullptr);
        }
    }
    // The armature that was there before the clash has to survive the refused file.
    EXPECT_NE(SkeletonDataStore::shared().armature("StoreTaken"), nullptr);
}

TEST(SkeletonDataStoreTest, AnUnreadableFileLoadsNothingAndLogsItsPathAndReason) {
    testsupport::BlockingWatchdog watchdog;
    skeletontest::SkeletonTestFiles files;
    // The files are made below the temporary folder, so they are removed together with it.
    for (const testsupport::UnreadableFile& file :
         testsupport::makeUnreadableFiles(files.dir() + "damaged", "Rogo.ExportJson")) {
        SCOPED_TRACE(file.kind);
        CapturedLog log;
        EXPECT_FALSE(SkeletonDataStore::shared().loadFile(file.path));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(file.path), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(file.reason), std::string::npos) << log.lines[0];
        EXPECT_FALSE(SkeletonDataStore::shared().isFileLoaded(file.path));
    }
    // A failed read does not count: after all these attempts the counter still stands at zero.
    EXPECT_EQ(SkeletonDataStore::shared().fileReadCount(), 0);
}

TEST(SkeletonDataStoreTest, AMissingPartPictureStillLoadsTheData) {
    skeletontest::SkeletonTestFiles files;
    files.writeText("x/X.ExportJson", fileWithArmature("StoreNoPicture", "gone.png"));
    ASSERT_TRUE(SkeletonDataStore::shared().loadFile("x/X.ExportJson"));
    auto armature = SkeletonDataStore::shared().armature("StoreNoPicture");
    ASSERT_NE(armature, nullptr);
    // The missing picture keeps its slot as a null texture, so textures and pictures still share
    // their indexes.
    EXPECT_EQ(armature->textures[0], nullptr);
}

}  // namespace
}  // namespace engine
