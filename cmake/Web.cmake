# Settings of the web build. Emscripten's toolchain roots every search in its own sysroot, so the
# two header-only dependencies of the host are handed over explicitly: nlohmann-json through a
# folder that holds only its headers (never the host's whole /usr/include), and the JDK's jni.h,
# which NativeLauncher compiles against (no VM runs in the browser: the bridge answers instead).
set(MAROVANE_WEB_HOST_INCLUDE "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${MAROVANE_WEB_HOST_INCLUDE}")
if(NOT EXISTS "${MAROVANE_WEB_HOST_INCLUDE}/nlohmann")
  file(CREATE_LINK "/usr/include/nlohmann" "${MAROVANE_WEB_HOST_INCLUDE}/nlohmann" SYMBOLIC)
endif()

if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  file(GLOB MAROVANE_JDKS "/usr/lib/jvm/java-17-openjdk-*")
  if(MAROVANE_JDKS)
    list(GET MAROVANE_JDKS 0 JAVA_HOME)
  endif()
endif()
# FindJNI takes these as found; the library is never linked into the web program.
set(JAVA_INCLUDE_PATH "${JAVA_HOME}/include" CACHE PATH "")
set(JAVA_INCLUDE_PATH2 "${JAVA_HOME}/include/linux" CACHE PATH "")
set(JAVA_AWT_INCLUDE_PATH "${JAVA_HOME}/include" CACHE PATH "")
set(JAVA_JVM_LIBRARY "${JAVA_HOME}/lib/server/libjvm.so" CACHE FILEPATH "")
set(JAVA_AWT_LIBRARY "${JAVA_HOME}/lib/libjawt.so" CACHE FILEPATH "")

# No threads: the page is not cross-origin isolated, so std::thread cannot start there. The
# engine's preload decodes on the calling thread when it finds one core, and the web platform
# brings its own outside-picture decoder (the browser decodes asynchronously). Exceptions stay off
# as in Emscripten's default: nothing of the engine or the game relies on catching one.
