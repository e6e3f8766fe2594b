// Runs a piece of a test in a child process of its own, where the test may set limits (address
// space, files) that must not reach the rest of the test program. The child reports by its exit
// status only; it must not use the test framework's assertions.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace testsupport {

// AddressSanitizer reserves terabytes of shadow memory, so an address-space limit means nothing
// in a sanitizer build: tests that need one skip there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// Forks, runs `body` in the child and ends the child with its result. Returns the child's exit
// status, or 128 plus the number of the signal that ended it (an abort is 134).
int exitStatusOfChild(const std::function<int()>& body);

// Limits this process's address space (the soft limit) to what it maps now plus
// `headroomBytes`: a thread's stack (8 MiB) or a larger block can then no longer be had. False
// when the limit cannot be set. Run it in a process of its own: a process that ran threads before
// finds their stacks in glibc's cache, and its threads' heaps have their space already.
bool limitAddressSpace(std::size_t headroomBytes);
// Back to the hard limit.
bool liftAddressSpaceLimit();

}  // namespace testsupport
