// Where the desktop program finds its resource folder and its Java class without being told: the
// program the build made uses the build tree's, any other copy (an install) the folders its
// install puts beside it. Nothing here depends on the current folder or on the prefix.
#pragma once

#include <string>

struct ProgramFilesDef {
    std::string programPath;       // this program's file (for the running one, /proc/self/exe)
    std::string buildProgramPath;  // the file the build made
    std::string buildResourceDir;  // the build tree's resource folder
    std::string buildActivityJar;  // the build tree's Java class
    // The installed data folder relative to the installed program's folder, as the install lays
    // it out: "../share/games/marovane".
    std::string dataFromProgram;
};

struct ProgramFiles {
    std::string resourceDir;  // ends in its separator
    std::string activityJar;
    bool installed = false;  // false: the build tree's
};

// The build tree's files when programPath is the build's program itself (the same file, whatever
// links lead to it), else those beside the program: <program's folder>/<dataFromProgram>/resources/
// and <...>/java/marovane_activity.jar, whether or not they exist.
[[nodiscard]] ProgramFiles programFiles(const ProgramFilesDef& def);

// The resource folder a run reads: `option` (--resources) when given, else $MAROVANE_RESOURCE_DIR
// when set, else the program's own.
[[nodiscard]] std::string chosenResourceDir(const std::string& option, const ProgramFiles& files);

// programFiles for the running program and the layout this build installs. Where its own path
// cannot be read, one log line and the build tree's files.
[[nodiscard]] ProgramFiles ownProgramFiles();
