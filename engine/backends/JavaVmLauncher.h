// Starts the one Java VM of a desktop process (OpenJDK's invocation interface) and hands it to
// the engine's VM holder, as the library-load hook does on the phone. The VM installs no handlers
// for SIGINT and SIGTERM: they stay the host's.
#pragma once

#include <string>
#include <vector>

namespace engine {

// classPath: jar files or folders joined with ':'; extraOptions: further VM options such as
// "-Xcheck:jni". False (with a log line) when the VM cannot be created.
[[nodiscard]] bool launchJavaVm(const std::string& classPath, const std::vector<std::string>& extraOptions = {});

}  // namespace engine
