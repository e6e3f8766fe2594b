// A fresh folder under the system's temporary folder for one test, removed with all it holds when
// the object goes; and the names in a folder, where a test looks for files left behind.
#pragma once

#include <set>
#include <string>

namespace testsupport {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "marovane-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& dir() const { return m_dir; }  // without a separator at the end
    std::string path(const std::string& name) const { return m_dir + "/" + name; }

private:
    std::string m_dir;
};

// The names of the entries directly in `dir`.
std::set<std::string> namesIn(const std::string& dir);

}  // namespace testsupport
