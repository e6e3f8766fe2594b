// One real Java VM per test process, started with -Xcheck:jni and the test activity on its class
// path, and handed to the engine's VM holder as the library-load hook would.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace testjvm {

JavaVM* vm();
JNIEnv* mainEnv();  // the environment of the thread that created the VM (the test's main thread)

// The calls the test activity recorded since the last take, as UTF-16 strings split on '|'.
std::vector<std::u16string> takeCalls();

std::u16string utf16(const char* utf8Ascii);

}  // namespace testjvm
