/*
 * Keeps one pointer in an atomic, so threads share it without locking.
 */
#include "engine/services/JavaVmHolder.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<void*> g_javaVm{nullptr};
}

void JavaVmHolder::setJavaVm(void* vm) { g_javaVm = vm; }
void* JavaVmHolder::javaVm() { return g_javaVm; }

}  // namespace engine
