// A stand-in Java VM for game tests that must not start a real one: it answers the few JNI calls
// the Java bridge makes (environment, class and static-method lookup, strings, static void calls)
// and records every call of the activity's methods with its arguments as UTF-8.
// While it lives it is the VM the engine holds; it knows only the activity's class path.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct JavaCall {
    std::string method;  // "onOpenURL" or "onOpenTweetDialog"
    std::string signature;
    std::vector<std::string> arguments;
};

class FakeJavaVm {
public:
    // Installs itself as the engine's Java VM; activityClass is the class path the bridge asks for.
    explicit FakeJavaVm(std::string activityClass);
    // Uninstalls itself (the engine then holds no VM).
    ~FakeJavaVm();
    FakeJavaVm(const FakeJavaVm&) = delete;
    FakeJavaVm& operator=(const FakeJavaVm&) = delete;

    const std::vector<JavaCall>& calls() const { return m_calls; }
    // The calls of one method, in order.
    std::vector<JavaCall> callsOf(const std::string& method) const;
    void clear() { m_calls.clear(); }
    // Local references made and not deleted yet (the bridge must delete all of its own).
    int liveLocalReferences() const { return m_liveReferences; }

    // Bookkeeping for the JNI functions (not for tests).
    std::vector<JavaCall> m_calls;
    std::string m_activityClass;
    int m_liveReferences = 0;
};

}  // namespace testsupport
