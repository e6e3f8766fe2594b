#include "engine/backends/desktop/JavaVmLauncher.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <jni.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/services/JavaVmHolder.h"

// Why a probe: a VM that cannot start does not always return an error from JNI_CreateJavaVM.
// For a heap too small, a missing agent or an address space too small to reserve its heap, it
// exits the process with status 1 from inside the call; for a fatal error it aborts. Its exit
// and abort hooks cannot help: it exits (or aborts) as soon as a hook returns, and a hook that
// does not return would have to jump out of a half-built VM whose threads may already run, into
// a process that can never create another VM. So a forked child, a copy of this process with the
// same environment, limits and mappings, creates the VM first and reports how that went; this
// process creates its own only after the child's VM has started. The child has a time limit (a VM
// may wait, for a debugger say), what its VM says while starting passes through as it comes, and
// it dies with this process.

// Why the VM library is loaded at run time rather than linked: a JRE keeps libjvm in a folder of
// its own, outside the linker's search path, so a linked program would need a search path of its
// own to start at all. Loaded here, a machine without a JRE still runs the game, as --no-java.

namespace engine {
namespace {

using CreateJavaVmFunction = jint(JNICALL*)(JavaVM**, void**, void*);

// Where a JRE keeps its VM library: the one this program was built against, then the system's
// default Java (Debian's default-java link), which serves when only another version is installed.
const char* const kJvmLibraries[] = {MAROVANE_JVM_LIBRARY, "/usr/lib/jvm/default-java/lib/server/libjvm.so"};

// The probe's exit status when JNI_CreateJavaVM returned an error instead of ending the child.
constexpr int kProbeRefusedStatus = 125;
// How long the probe's VM may take to start: a loaded machine takes seconds; a debugger agent that
// waits for its debugger waits this long, with its port passed through, then the game goes on
// without the Java side.
constexpr int kProbeSeconds = 30;
// The start of the VM's output, which holds its reason (a crash report goes on much longer).
constexpr std::size_t kKeptOutputBytes = 16 * 1024;
constexpr std::size_t kMaxReasonBytes = 300;

std::atomic<void (*)()> g_windowClosed{nullptr};

void JNICALL windowClosed(JNIEnv*, jclass) {
    if (void (*callback)() = g_windowClosed.load()) callback();
}

// JNI_CreateJavaVM of the first VM library that loads, loaded once for the process and never
// unloaded; null, with the loader's reasons in `reason`, when none does.
CreateJavaVmFunction loadCreateJavaVm(std::string& reason) {
    static CreateJavaVmFunction create = nullptr;
    if (create != nullptr) return create;
    reason.clear();
    for (const char* library : kJvmLibraries) {
        // RTLD_GLOBAL: the VM's own libraries (libjava and the rest) resolve their calls into it.
        void* handle = ::dlopen(library, RTLD_NOW | RTLD_GLOBAL);
        if (handle == nullptr) {
            const char* error = ::dlerror();
            reason += std::string(reason.empty() ? "" : "; ") + (error ? error : library);
            continue;
        }
        create = reinterpret_cast<CreateJavaVmFunction>(::dlsym(handle, "JNI_CreateJavaVM"));
        if (create != nullptr) return create;
        reason += std::string(reason.empty() ? "" : "; ") + library + " has no JNI_CreateJavaVM";
    }
    reason = "no Java runtime: " + reason;
    return nullptr;
}

std::atomic<bool (*)(int[4])> g_windowBounds{nullptr};

// Null (no exception) while the program has no window, or when the array cannot be made.
jintArray JNICALL windowBounds(JNIEnv* env, jclass) {
    bool (*bounds)(int[4]) = g_windowBounds.load();
    int values[4] = {0, 0, 0, 0};
    if (bounds == nullptr || !bounds(values)) return nullptr;
    jintArray array = env->NewIntArray(4);
    if (array == nullptr) {
        env->ExceptionClear();
        return nullptr;
    }
    const jint items[4] = {values[0], values[1], values[2], values[3]};
    env->SetIntArrayRegion(array, 0, 4, items);
    return array;
}

jint createVm(CreateJavaVmFunction create, std::vector<std::string> optionTexts, JavaVM** vm) {
    std::vector<JavaVMOption> options(optionTexts.size());
    for (size_t i = 0; i < optionTexts.size(); ++i) options[i].optionString = optionTexts[i].data();
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* env = nullptr;
    return create(vm, reinterpret_cast<void**>(&env), &args);
}

// Threads of this process, from /proc; 0 when it cannot be read.
int threadCount() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Threads:", 0) == 0) return std::atoi(line.c_str() + 8);
    }
    return 0;
}

// The VM's own words for a failed start: the first line of its output that says something, with
// a crash report's "#" marks taken off; its banner line and its echo of JAVA_TOOL_OPTIONS say
// nothing. Empty when no line does.
std::string firstMessageLine(const std::string& output) {
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::string line = output.substr(start, end - start);
        start = end + 1;
        const std::size_t text = line.find_first_not_of("# ");
        line.erase(0, text == std::string::npos ? line.size() : text);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.empty() || line.rfind("Picked up ", 0) == 0 || line == "Error occurred during initialization of VM")
            continue;
        if (line.size() > kMaxReasonBytes) line.resize(kMaxReasonBytes);
        return line;
    }
    return {};
}

// What the probe's VM prints. The lines of a start that goes on pass through to standard error
// as they come (a debugger agent's port, on which it waits; a warning). The VM's echo of its
// options (the VM made afterwards prints it again) and a failed start's report, from its first
// line on, are kept back: the one log line gives their reason.
class ProbeOutput {
public:
    void add(const char* data, std::size_t size) {
        m_partial.append(data, size);
        std::size_t end = 0;
        while ((end = m_partial.find('\n')) != std::string::npos) {
            line(m_partial.substr(0, end + 1));
            m_partial.erase(0, end + 1);
        }
    }
    // The last line, when it has no line end.
    void finish() {
        if (!m_partial.empty()) line(m_partial + "\n");
        m_partial.clear();
    }
    const std::string& all() const { return m_all; }

private:
    void line(const std::string& text) {
        if (m_all.size() < kKeptOutputBytes) m_all += text;
        const auto startsWith = [&](const char* prefix) { return text.rfind(prefix, 0) == 0; };
        if (startsWith("Error") || startsWith("#") || startsWith("Aborting due to")) m_inReport = true;
        if (m_inReport || startsWith("Picked up ")) return;
        // A standard error that fails (closed, full) drops the line; the probe goes on.
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
    }

    std::string m_partial;
    std::string m_all;
    bool m_inReport = false;
};

struct ProbeResult {
    bool started = false;
    std::string reason;  // why not, when it did not start
};

ProbeResult probe(CreateJavaVmFunction create, const std::vector<std::string>& optionTexts) {
    // output: the VM's messages; started: one byte once JNI_CreateJavaVM has returned JNI_OK, as
    // a VM may also end the process with status 0 while it starts (a debugger agent's "help").
    int output[2];
    int started[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return {false, std::string("no pipe for the probe: ") + std::strerror(errno)};
    if (::pipe2(started, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(output[0]);
        ::close(output[1]);
        return {false, std::string("no pipe for the probe: ") + std::strerror(error)};
    }
    // Nothing buffered in this process may come out of the child as well.
    std::fflush(nullptr);
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        for (int fd : {output[0], output[1], started[0], started[1]}) ::close(fd);
        return {false, std::string("cannot fork the probe: ") + std::strerror(error)};
    }
    if (child == 0) {
        // The probe ends with this process, however that ends (a kill included), also when it
        // ended before the request below took hold.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) ::_exit(kProbeRefusedStatus);
        // The VM's messages and crash report go to the parent, a crash leaves no core file, and
        // nothing of this process's own exit runs (no atexit handler, no leak check).
        ::close(output[0]);
        ::close(started[0]);
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        ::close(output[1]);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        JavaVM* vm = nullptr;
        if (createVm(create, optionTexts, &vm) != JNI_OK) ::_exit(kProbeRefusedStatus);
        const char yes = 1;
        const bool told = ::write(started[1], &yes, 1) == 1;
        ::_exit(told ? 0 : kProbeRefusedStatus);
    }

    ::close(output[1]);
    ::close(started[1]);
    // Read to the end while the child runs, so that a long report never fills the pipe, until the
    // child has ended or the time is up.
    ProbeOutput seen;
    bool startedSaid = false;
    bool timedOut = false;
    pollfd fds[2] = {{output[0], POLLIN, 0}, {started[0], POLLIN, 0}};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kProbeSeconds);
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        const int ready = ::poll(fds, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) break;
        char buffer[4096];
        for (pollfd& fd : fds) {
            if (fd.fd < 0 || fd.revents == 0) continue;
            const ssize_t got = ::read(fd.fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ::close(fd.fd);
                fd.fd = -1;
            } else if (&fd == &fds[0]) {
                seen.add(buffer, static_cast<std::size_t>(got));
            } else {
                startedSaid = true;
            }
        }
    }
    for (pollfd& fd : fds) {
        if (fd.fd >= 0) ::close(fd.fd);
    }
    seen.finish();
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return {false, std::string("the probe was lost: ") + std::strerror(errno)};
    }
    if (timedOut) {
        char description[64];
        std::snprintf(description, sizeof description, "it did not start within %d s", kProbeSeconds);
        return {false, description};
    }

    if (startedSaid && WIFEXITED(status) && WEXITSTATUS(status) == 0) return {true, {}};
    const std::string message = firstMessageLine(seen.all());
    char description[64];
    if (WIFSIGNALED(status)) {
        std::snprintf(description, sizeof description, "it crashed with signal %d", WTERMSIG(status));
    } else if (WEXITSTATUS(status) == 0) {
        std::snprintf(description, sizeof description, "it ended with status 0 while starting");
    } else {
        std::snprintf(description, sizeof description, "it ended with status %d", WEXITSTATUS(status));
    }
    if (message.empty()) return {false, description};
    const bool withDescription = WIFSIGNALED(status) || WEXITSTATUS(status) == 0;
    return {false, withDescription ? std::string(description) + ": " + message : message};
}

}  // namespace

bool launchJavaVm(const std::string& classPath, const std::vector<std::string>& extraOptions) {
    if (JavaVmHolder::javaVm() != nullptr) return true;
    ENGINE_ASSERT(threadCount() <= 1, "launchJavaVm must run before the process starts any other thread");
    // -Xrs: the VM leaves SIGINT and SIGTERM to the host, which treats them as closing the
    // window; otherwise the VM's own handlers would end the process with its exit code.
    // ErrorFileToStderr, no replay data: a crash report goes where our log goes, and neither the
    // VM nor its compiler ever drops a file into the user's current folder.
    std::vector<std::string> optionTexts{"-Djava.class.path=" + classPath, "-Xrs", "-XX:+ErrorFileToStderr",
                                         "-XX:-DumpReplayDataOnError"};
    optionTexts.insert(optionTexts.end(), extraOptions.begin(), extraOptions.end());

    std::string loadFailure;
    const CreateJavaVmFunction create = loadCreateJavaVm(loadFailure);
    if (create == nullptr) {
        ENGINE_LOGW("java: the Java VM cannot start (%s); running without the Java side", loadFailure.c_str());
        return false;
    }
    const ProbeResult probed = probe(create, optionTexts);
    if (!probed.started) {
        ENGINE_LOGW("java: the Java VM cannot start (%s); running without the Java side", probed.reason.c_str());
        return false;
    }
    JavaVM* vm = nullptr;
    const jint created = createVm(create, optionTexts, &vm);
    if (created != JNI_OK) {
        ENGINE_LOGW("java: the Java VM cannot start (error %d); running without the Java side", static_cast<int>(created));
        return false;
    }
    JavaVmHolder::setJavaVm(vm);
    return true;
}

namespace {

// Registers one static native method of a class on the VM's class path; false with a log line.
bool registerNative(const std::string& className, const std::string& methodName, const char* signature,
                    void* function) {
    auto* vm = static_cast<JavaVM*>(JavaVmHolder::javaVm());
    JNIEnv* env = nullptr;
    if (vm == nullptr || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        ENGINE_LOGW("java: no VM on this thread to bind %s.%s", className.c_str(), methodName.c_str());
        return false;
    }
    jclass type = env->FindClass(className.c_str());
    if (type == nullptr) {
        env->ExceptionClear();
        ENGINE_LOGW("java: no class %s to bind %s", className.c_str(), methodName.c_str());
        return false;
    }
    const JNINativeMethod method{const_cast<char*>(methodName.c_str()), const_cast<char*>(signature), function};
    const bool bound = env->RegisterNatives(type, &method, 1) == JNI_OK;
    if (!bound) {
        env->ExceptionClear();
        ENGINE_LOGW("java: no native method %s.%s%s to bind", className.c_str(), methodName.c_str(), signature);
    }
    env->DeleteLocalRef(type);
    return bound;
}

}  // namespace

bool bindJavaWindowClosed(const std::string& className, const std::string& methodName, void (*onClosed)()) {
    g_windowClosed.store(onClosed);
    return registerNative(className, methodName, "()V", reinterpret_cast<void*>(&windowClosed));
}

bool bindJavaWindowBounds(const std::string& className, const std::string& methodName, bool (*bounds)(int[4])) {
    g_windowBounds.store(bounds);
    return registerNative(className, methodName, "()[I", reinterpret_cast<void*>(&windowBounds));
}

}  // namespace engine
