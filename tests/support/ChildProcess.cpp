/*
 * Runs a function in a forked child, folds the way it ended into one number, and moves the soft
 * address-space limit of the calling process.
 */
#include "tests/support/ChildProcess.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

namespace testsupport {

int exitStatusOfChild(const std::function<int()>& body) {
    // Otherwise the child would inherit unwritten output and print it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        int code = 1;
        try {
            code = body();
        } catch (...) {
            // An exception must not unwind into the child's copy of the test program.
            code = 99;
        }
        // _exit flushes no stdio buffers, so it is done by hand.
        std::fflush(nullptr);
        ::_exit(code);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

bool limitAddressSpace(std::size_t headroomBytes) {
    std::ifstream status("/proc/self/status");
    std::string line;
    unsigned long long mappedKiB = 0;
    while (std::getline(status, line)) {
        if (line.rfind("VmSize:", 0) == 0) mappedKiB = std::stoull(line.substr(7));
    }
    if (mappedKiB == 0) return false;
    rlimit cap{};
    if (::getrlimit(RLIMIT_AS, &cap) != 0) return false;
    // With 100,000 KiB mapped and 1 MiB of headroom the limit is 103,448,576 bytes. rlim_max stays
    // untouched, which lets liftAddressSpaceLimit go back up.
    cap.rlim_cur = static_cast<rlim_t>(mappedKiB * 1024 + headroomBytes);
    return ::setrlimit(RLIMIT_AS, &cap) == 0;
}

bool liftAddressSpaceLimit() {
    rlimit cap{};
    if (::getrlimit(RLIMIT_AS, &cap) != 0) return false;
    cap.rlim_cur = cap.rlim_max;
    return ::setrlimit(RLIMIT_AS, &cap) == 0;
}

}  // namespace testsupport
