// The built resource folder against its manifest: every listed asset is there, pictures decode
// at the size the layouts rely on, the game scene's pictures fit the memory budget, the course
// backgrounds tile, the sounds are Ogg Vorbis of sensible length, and both animations load with
// the armatures and movements the scenes play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/media/Image.h"
#include "engine/media/Texture.h"
#include "engine/services/Files.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonDataStore.h"

namespace engine {
namespace {

struct ManifestRow {
    std::string path;
    int widthPoints = -1;  // -1 for assets that are not pictures
    int heightPoints = -1;
    std::string group;
};

// Points the engine at the built resource folder for the test and back afterwards, since other
// tests in this program point it at folders of their own.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousDir = Files::shared().resourceDir();
        const char* env = std::getenv("MAROVANE_RESOURCE_DIR");
        if (env && *env) Files::shared().setResourceDir(env);
        m_previousScale = contentScaleFactor();
        setContentScaleFactor(2.0f);
        rows = readManifest();
        ASSERT_FALSE(rows.empty()) << "no manifest in " << Files::shared().resourceDir();
    }
    void TearDown() override {
        drainDeferredReleases();
        Files::shared().setResourceDir(m_previousDir);
        setContentScaleFactor(m_previousScale);
    }

    static std::vector<ManifestRow> readManifest() {
        std::vector<ManifestRow> out;
        std::ifstream in(Files::shared().resourcePath("manifest.tsv"));
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            ManifestRow row;
            std::string w, h;
            std::getline(fields, row.path, '\t');
            std::getline(fields, w, '\t');
            std::getline(fields, h, '\t');
            std::getline(fields, row.group, '\t');
            if (w != "-") row.widthPoints = std::stoi(w);
            if (h != "-") row.heightPoints = std::stoi(h);
            out.push_back(row);
        }
        return out;
    }

    static std::string readBytes(const std::string& path) {
        std::ifstream in(Files::shared().resourcePath(path), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // The pool's hold is dropped at once, so a picture lives only as long as the test keeps it.
    static RefPtr<Image> load(const std::string& path) {
        RefPtr<Image> image(Image::create());
        drainDeferredReleases();
        if (!image->initWithImageFile(path)) return RefPtr<Image>();
        return image;
    }

    std::vector<ManifestRow> rows;

private:
    std::string m_previousDir;
    float m_previousScale = 1.0f;
};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(AssetsTest, EveryListedAssetIsBuiltAndEveryPictureHasItsSize) {
    for (const ManifestRow& row : rows) {
        SCOPED_TRACE(row.path);
        const std::string bytes = readBytes(row.path);
        ASSERT_FALSE(bytes.empty()) << "missing or empty";
        if (row.widthPoints < 0) continue;
        RefPtr<Image> image = load(row.path);
        ASSERT_TRUE(image) << "does not decode";
        EXPECT_EQ(image->width(), row.widthPoints * 2);
        EXPECT_EQ(image->height(), row.heightPoints * 2);
    }
}

TEST_F(AssetsTest, NamesTheScenesRelyOnAreListed) {
    // Spot checks of paths whose spelling the scenes build from parts or get easily wrong.
    std::vector<std::string> names = {
        "back/Retry/Button_Akirame_push.png", "back/Hono/Hono.ExportJson", "Rogo/Rogo/Rogo.ExportJson",
        "Font/HGRME.TTC", "back/planet/7.png", "back/Opening/8.png", "back/anime/6/19.png", "sound/he4.ogg",
        "button/stop_taitoruhemodorubotan_Push.png", "back/Title/Sound_Off.png"};
    for (int folder = 0; folder <= 6; ++folder) {
        for (int number = 1; number <= 19; number += 2) {
            names.push_back("back/anime/" + std::to_string(folder) + "/" + std::to_string(number) + ".png");
        }
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        bool listed = false;
        for (const ManifestRow& row : rows) listed = listed || row.path == name;
        EXPECT_TRUE(listed);
    }
}

TEST_F(AssetsTest, TheGameScenesPicturesStayWithinTheMemoryBudget) {
    // The game scene preloads all story pictures and the texture cache keeps them, so every
    // picture a run shows is decoded at once: RGBA, four bytes a pixel.
    std::uint64_t bytes = 0;
    for (const ManifestRow& row : rows) {
        if (row.group != "game" || row.widthPoints < 0) continue;
        RefPtr<Image> image = load(row.path);
        ASSERT_TRUE(image) << row.path;
        bytes += static_cast<std::uint64_t>(image->width()) * static_cast<std::uint64_t>(image->height()) * 4u;
    }
    EXPECT_LT(bytes, 120u * 1000u * 1000u);
}

TEST_F(AssetsTest, TheSharePictureHasTheSizeShareServicesExpect) {
    RefPtr<Image> image = load("back/Twitter.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 1200);
    EXPECT_EQ(image->height(), 630);
}

TEST_F(AssetsTest, CourseBackgroundsJoinWithoutASeam) {
    // Stacked backgrounds meet top row to bottom row: the two rows must match closely.
    for (const char* path : {"back/gBack0.png", "back/gBack2.png"}) {
        SCOPED_TRACE(path);
        RefPtr<Image> image = load(path);
        ASSERT_TRUE(image);
        const int w = image->width();
        const int h = image->height();
        const std::vector<std::uint8_t>& px = image->pixels();
        double difference = 0;
        for (int x = 0; x < w; ++x) {
            for (int c = 0; c < 3; ++c) {
                const int top = px[static_cast<size_t>(x) * 4 + c];
                const int bottom = px[(static_cast<size_t>(h - 1) * w + x) * 4 + c];
                difference += std::abs(top - bottom);
            }
        }
        EXPECT_LT(difference / (w * 3.0), 6.0) << "mean difference per channel between the top and bottom rows";
        for (size_t i = 3; i < px.size(); i += 4) {
            ASSERT_EQ(px[i], 255) << "a course background must be opaque";
        }
    }
}

TEST_F(AssetsTest, TheHitBoxIsInvisibleAndNarrowEnoughForTwoCells) {
    RefPtr<Image> box = load("back/Hantei.png");
    RefPtr<Image> hero = load("back/Fall.png");
    ASSERT_TRUE(box && hero);
    for (size_t i = 3; i < box->pixels().size(); i += 4) ASSERT_EQ(box->pixels()[i], 0);
    // An 80-point gap (two flame cells) must leave room on both sides.
    EXPECT_LE(box->width() / 2, 60);
    EXPECT_LT(box->width(), hero->width());
    EXPECT_LT(box->height(), hero->height());
}

// Length of an Ogg Vorbis stream in seconds: the last page's granule position over the rate.
double oggSeconds(const std::string& bytes) {
    const size_t id = bytes.find("\x01vorbis");
    const size_t last = bytes.rfind("OggS");
    if (id == std::string::npos || last == std::string::npos || last + 14 > bytes.size()) return -1;
    auto u32 = [&](size_t at) {
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<size_t>(i)]);
        return v;
    };
    const std::uint32_t rate = u32(id + 12);
    std::uint64_t granule = 0;
    for (int i = 7; i >= 0; --i) granule = (granule << 8) | static_cast<std::uint8_t>(bytes[last + 6 + static_cast<size_t>(i)]);
    return rate ? static_cast<double>(granule) / rate : -1;
}

TEST_F(AssetsTest, SoundsAreOggVorbisAndMusicIsLongEnoughToLoop) {
    const std::vector<std::string> music = {"sound/title.ogg", "sound/game.ogg", "sound/result.ogg", "sound/op.ogg",
                                            "sound/end.ogg"};
    for (const ManifestRow& row : rows) {
        if (!endsWith(row.path, ".ogg")) continue;
        SCOPED_TRACE(row.path);
        const std::string bytes = readBytes(row.path);
        ASSERT_EQ(bytes.compare(0, 4, "OggS"), 0);
        const double seconds = oggSeconds(bytes);
        bool isMusic = false;
        for (const std::string& m : music) isMusic = isMusic || m == row.path;
        if (isMusic) {
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 60.5);
        } else {
            EXPECT_GT(seconds, 0.05);
            EXPECT_LT(seconds, 4.0);
        }
    }
}

TEST_F(AssetsTest, FontIsATrueTypeFileWithItsLicence) {
    const std::string font = readBytes("Font/HGRME.TTC");
    ASSERT_GE(font.size(), 1000000u);
    EXPECT_TRUE(font.compare(0, 4, std::string("\0\1\0\0", 4)) == 0 || font.compare(0, 4, "ttcf") == 0);
    EXPECT_NE(readBytes("Font/IPA_Font_License.txt").find("IPA"), std::string::npos);
}

// The box of the displayed parts of one pose, in points, as the engine computes a node's box.
struct Box {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};

Box poseBox(const SkeletonArmature& armature, const SkeletonMovement& movement, double frame) {
    Box box;
    for (size_t part = 0; part < armature.parts.size(); ++part) {
        const SkeletonPose pose = evaluatePartPose(armature, movement, static_cast<int>(part), frame);
        if (pose.opacity <= 0 || pose.picture < 0) continue;
        const Texture* texture = armature.textures[static_cast<size_t>(pose.picture)].get();
        if (!texture) continue;
        const Size size = texture->contentSize();
        const float halfW = size.width * pose.scaleX / 2;
        const float halfH = size.height * pose.scaleY / 2;
        box.minX = std::min(box.minX, pose.x - halfW);
        box.maxX = std::max(box.maxX, pose.x + halfW);
        box.minY = std::min(box.minY, pose.y - halfH);
        box.maxY = std::max(box.maxY, pose.y + halfH);
    }
    return box;
}

TEST_F(AssetsTest, FlamesLoopAndEveryPoseFitsItsCellCentredOnTheNode) {
    SkeletonDataStore store;
    ASSERT_TRUE(store.loadFile("back/Hono/Hono.ExportJson"));
    auto hono = store.armature("Hono");
    ASSERT_NE(hono, nullptr);
    for (size_t i = 0; i < hono->textures.size(); ++i) {
        EXPECT_NE(hono->textures[i], nullptr) << hono->pictures[i];
    }
    for (const char* name : {"Hono1", "Hono2"}) {
        SCOPED_TRACE(name);
        const SkeletonMovement* movement = hono->findMovement(name);
        ASSERT_NE(movement, nullptr);
        EXPECT_TRUE(movement->loop);
        for (int frame = 0; frame <= movement->frames; ++frame) {
            SCOPED_TRACE(frame);
            const Box box = poseBox(*hono, *movement, frame);
            ASSERT_LT(box.minX, box.maxX) << "nothing displayed";
            EXPECT_LE(box.maxX - box.minX, 40.0f);
            EXPECT_LE(box.maxY - box.minY, 40.0f);
            EXPECT_NEAR((box.minX + box.maxX) / 2, 0.0f, 0.5f);
            EXPECT_NEAR((box.minY + box.maxY) / 2, 0.0f, 0.5f);
        }
    }
    // The two styles look different: stage 0's flames are not the flames of space.
    const SkeletonMovement* warm = hono->findMovement("Hono1");
    const SkeletonMovement* cold = hono->findMovement("Hono2");
    EXPECT_NE(evaluatePartPose(*hono, *warm, 0, 0).picture, evaluatePartPose(*hono, *cold, 0, 0).picture);
}

TEST_F(AssetsTest, TheLogoShowsForAboutTwoSecondsAndDoesNotLoop) {
    SkeletonDataStore store;
    ASSERT_TRUE(store.loadFile("Rogo/Rogo/Rogo.ExportJson"));
    auto rogo = store.armature("Rogo");
    ASSERT_NE(rogo, nullptr);
    const SkeletonMovement* movement = rogo->findMovement("Rogo");
    ASSERT_NE(movement, nullptr);
    EXPECT_FALSE(movement->loop);
    // The logo scene moves on at the movement-started event, which comes after the blend-in.
    EXPECT_GE(movement->blendFrames, 100);
    EXPECT_LE(movement->blendFrames, 150);
    for (size_t i = 0; i < rogo->textures.size(); ++i) {
        EXPECT_NE(rogo->textures[i], nullptr) << rogo->pictures[i];
    }
}

}  // namespace
}  // namespace engine
