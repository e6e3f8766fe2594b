// Starts the one Java VM of a desktop process (OpenJDK's invocation interface) and hands it to
// the engine's VM holder, as the library-load hook does on the phone. A VM that fails to start
// often ends the process that creates it, so a forked child tries first, for 30 s at most and
// never beyond this process's life; the VM is created here only once that child's VM has said it
// started (an end with status 0 is no start). The VM installs no handlers for SIGINT and SIGTERM (they
// stay the host's) and writes its crash reports to standard error, never into the
// current folder. The VM library comes from the installed JRE, loaded at run time, so a machine
// without one runs the program without the Java side. The desktop program's Java side can call back.
#pragma once

#include <string>
#include <vector>

namespace engine {

// classPath: jar files or folders joined with ':'; extraOptions: further VM options such as
// "-Xcheck:jni". Call it before the process starts any other thread (the probe forks). False,
// with one log line giving the VM's reason, when the VM cannot start (no JRE's libjvm loads, or
// the VM refuses): the holder then keeps no VM and the process goes on without the Java side.
[[nodiscard]] bool launchJavaVm(const std::string& classPath, const std::vector<std::string>& extraOptions = {});

// Binds the static native method `void methodName()` of a class on the VM's class path to a
// function of ours, which the Java side calls when a window of its own has closed; it is called
// on a Java thread, so it must be safe to call from any thread. One binding per process (a later
// one replaces it). False (with a log line) without a VM, or when the class or method is missing.
[[nodiscard]] bool bindJavaWindowClosed(const std::string& className, const std::string& methodName,
                                        void (*onClosed)());

// Binds the static native method `int[] methodName()` of a class on the VM's class path to a
// function of ours that fills in the program's window on the screen (x, y, width, height) and
// returns false while there is none (the method then returns null). It is called on a Java
// thread. One binding per process; false (with a log line) as bindJavaWindowClosed.
[[nodiscard]] bool bindJavaWindowBounds(const std::string& className, const std::string& methodName,
                                        bool (*bounds)(int[4]));

}  // namespace engine
