/*
 * Checks how a program's path decides between the resources and jar of a build tree and those of
 * an install, and which of option, environment variable and program's own folder wins. The fixture
 * lays out both programs in a temporary folder and fills a definition; filesOf adds the program
 * path to a copy of it and asks programFiles. The last test needs no files: it compares strings
 * while ScopedEnv holds the variable at a chosen value.
 */
#include "app/InstallPaths.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The folders come first, because an ofstream does not create them. The stream is a temporary, so
// the file is closed before the function returns.
void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// A build tree with its program, and an install of a copy of it under a prefix, in one folder.
class InstallPathsTest : public ::testing::Test {
protected:
    InstallPathsTest() {
        // Both programs hold the same text, so comparing contents could not tell the installed
        // copy from the build's program. The resource folders and jars are never created: the
        // tests check only the paths worked out for them.
        writeFile(m_root.path("build/app/marovane"), "program");
        writeFile(m_root.path("prefix/games/marovane"), "program");
        m_def.buildProgramPath = m_root.path("build/app/marovane");
        m_def.buildResourceDir = m_root.path("build/resources");
        m_def.buildActivityJar = m_root.path("build/java/marovane_activity.jar");
        // Relative to the program's folder: from prefix/games it leads to
        // prefix/share/games/marovane.
        m_def.dataFromProgram = "../share/games/marovane";
    }

    // Works on a copy, so a test can ask about several programs, or change m_def between calls.
    ProgramFiles filesOf(const std::string& programPath) {
        ProgramFilesDef def = m_def;
        def.programPath = programPath;
        return programFiles(def);
    }

    testsupport::TempFolder m_root;
    ProgramFilesDef m_def;
};

TEST_F(InstallPathsTest, TheBuildsProgramUsesTheBuildTree) {
    const ProgramFiles files = filesOf(m_root.path("build/app/marovane"));
    EXPECT_FALSE(files.installed);
    // The definition names the folder without a final slash; the result has one.
    EXPECT_EQ(m_root.path("build/resources/"), files.resourceDir);
    EXPECT_EQ(m_root.path("build/java/marovane_activity.jar"), files.activityJar);
}

TEST_F(InstallPathsTest, TheBuildsProgramReachedThroughLinksIsStillTheBuilds) {
    fs::create_directory_symlink(m_root.path("build"), m_root.path("linked-build"));
    fs::create_symlink(m_root.path("build/app/marovane"), m_root.path("marovane-link"));
    // One path has a link to a folder in its middle, the other is itself a link to the file.
    // Neither matches the build's path as text.
    for (const char* path : {"linked-build/app/marovane", "marovane-link"}) {
        SCOPED_TRACE(path);
        const ProgramFiles files = filesOf(m_root.path(path));
        EXPECT_FALSE(files.installed);
        EXPECT_EQ(m_root.path("build/resources/"), files.resourceDir);
    }
}

TEST_F(InstallPathsTest, AnInstalledCopyUsesTheFoldersBesideIt) {
    const ProgramFiles files = filesOf(m_root.path("prefix/games/marovane"));
    EXPECT_TRUE(files.installed);
    EXPECT_EQ(m_root.path("prefix/share/games/marovane/resources/"), files.resourceDir);
    EXPECT_EQ(m_root.path("prefix/share/games/marovane/java/marovane_activity.jar"), files.activityJar);
}

TEST_F(InstallPathsTest, ACopyBesideTheBuildsProgramIsNotTheBuilds) {
    // The choice is by the file, not by its folder: a copy in the build tree is an install.
    writeFile(m_root.path("build/app/marovane-copy"), "program");
    const ProgramFiles files = filesOf(m_root.path("build/app/marovane-copy"));
    EXPECT_TRUE(files.installed);
    EXPECT_EQ(m_root.path("build/share/games/marovane/resources/"), files.resourceDir);
}

TEST_F(InstallPathsTest, WithoutABuildTreeEveryProgramIsInstalled) {
    // m_def still names the build's program, which no longer exists, so the comparison has to cope
    // with a missing file.
    fs::remove_all(m_root.path("build"));
    const ProgramFiles files = filesOf(m_root.path("prefix/games/marovane"));
    EXPECT_TRUE(files.installed);
    EXPECT_EQ(m_root.path("prefix/share/games/marovane/resources/"), files.resourceDir);
}

TEST_F(InstallPathsTest, OtherLayoutsAreFollowed) {
    m_def.dataFromProgram = "../share/marovane";
    EXPECT_EQ(m_root.path("prefix/share/marovane/resources/"), filesOf(m_root.path("prefix/games/marovane")).resourceDir);
    // A dot stands for the program's own folder and leaves no trace in the resulting path.
    m_def.dataFromProgram = ".";
    EXPECT_EQ(m_root.path("prefix/games/resources/"), filesOf(m_root.path("prefix/games/marovane")).resourceDir);
}

TEST_F(InstallPathsTest, TheRunningTestIsNoBuildOfTheProgram) {
    // ownProgramFiles reads /proc/self/exe: this test program is not the build's game program.
    EXPECT_TRUE(ownProgramFiles().installed);
}

// Sets or clears an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // Copies the old value before the change, since setenv and unsetenv may invalidate the
        // pointer from getenv.
        if (const char* old = ::getenv(name)) m_old = old;
        // A null value removes the variable, while an empty string sets it to empty; the last test
        // needs both states.
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was not set before is removed again, not left empty.
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object, as a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(ChosenResourceDirTest, TheOptionThenTheEnvironmentThenTheProgramsOwn) {
    const ProgramFiles files{"/usr/share/games/marovane/resources/", "/usr/share/games/marovane/java/a.jar", true};
    {
        // The block ends this object's life, so the old value is back before the next case sets
        // its own.
        ScopedEnv env("MAROVANE_RESOURCE_DIR", "/from/env/");
        EXPECT_EQ("/from/option/", chosenResourceDir("/from/option/", files));
        EXPECT_EQ("/from/env/", chosenResourceDir("", files));
    }
    {
        // A variable set to an empty string counts as not set, like an empty option.
        ScopedEnv env("MAROVANE_RESOURCE_DIR", "");
        EXPECT_EQ(files.resourceDir, chosenResourceDir("", files));
    }
    {
        ScopedEnv env("MAROVANE_RESOURCE_DIR", nullptr);
        EXPECT_EQ(files.resourceDir, chosenResourceDir("", files));
    }
}

}  // namespace
