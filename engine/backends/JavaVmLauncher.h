// Starts the one Java VM of a desktop process (OpenJDK's invocation interface) and hands it to
// the engine's VM holder, as the library-load hook does on the phone. A VM that fails to start
// often ends the process that creates it, so a forked child tries first; the VM is created here
// only once that child's VM has started. The VM installs no handlers for SIGINT and SIGTERM (they
// stay the host's) and writes its crash reports to standard error, never into the current folder.
#pragma once

#include <string>
#include <vector>

namespace engine {

// classPath: jar files or folders joined with ':'; extraOptions: further VM options such as
// "-Xcheck:jni". Call it before the process starts any other thread (the probe forks). False,
// with one log line giving the VM's reason, when the VM cannot start: the holder then keeps no
// VM and the process goes on without the Java side.
[[nodiscard]] bool launchJavaVm(const std::string& classPath, const std::vector<std::string>& extraOptions = {});

}  // namespace engine
