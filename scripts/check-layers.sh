#!/usr/bin/env bash
# Checks the include rules between the blocks: engine never sees game/; platform libraries are
# included only in their platform's folder under engine/backends/ and in app/ (only NativeLauncher
# speaks JNI inside game/, and the web platform's Java bridge answers it with JNI's own tables);
# one platform's folder never includes another's, nor one platform's program (app/ for the
# desktop, app/web/ for the browser) the other's platform.
set -euo pipefail
cd "$(dirname "$0")/.."
fail=0
desktop='#include *[<"](SDL2?/|SDL[_.]|curl/|png\.h|jpeglib\.h|jni\.h)'
web='#include *[<"](emscripten[/.]|GLES[23]?/|EGL/|webgl/)'

if grep -rnE '#include *"game/' engine/; then
  echo "engine/ must not include game/"; fail=1
fi
if grep -rnE "$desktop" engine game --include='*.h' --include='*.cpp' | grep -v '^engine/backends/desktop/' \
    | grep -vE '^(game/shell/NativeLauncher|engine/backends/web/WebJavaBridge)\.cpp:.*jni\.h'; then
  echo "only engine/backends/desktop/ (and NativeLauncher and the web's Java bridge for JNI) may include the desktop's libraries"; fail=1
fi
if grep -rnE "$web" engine game --include='*.h' --include='*.cpp' | grep -v '^engine/backends/web/'; then
  echo "only engine/backends/web/ may include Emscripten's headers"; fail=1
fi
if grep -rnE '#include *"engine/backends/web/' engine/backends/desktop game; then
  echo "the desktop platform and the game must not include the web platform"; fail=1
fi
if grep -rnE '#include *"engine/backends/desktop/' engine/backends/web game; then
  echo "the web platform and the game must not include the desktop platform"; fail=1
fi
if grep -rnE "$web" app --include='*.h' --include='*.cpp' | grep -v '^app/web/'; then
  echo "of the programs, only the web one (app/web/) may include Emscripten's headers"; fail=1
fi
if grep -rnE '#include *"engine/backends/desktop/' app/web; then
  echo "the web program must not include the desktop platform"; fail=1
fi
if grep -rnE '#include *"engine/backends/web/' app --include='*.h' --include='*.cpp' | grep -v '^app/web/'; then
  echo "the desktop program must not include the web platform"; fail=1
fi
if grep -rnE '#include *"engine/backends/' engine --include='*.h' --include='*.cpp' | grep -v '^engine/backends/'; then
  echo "the engine's platform-neutral code must not include a platform"; fail=1
fi
if grep -rnE '#include *"engine/' game/state/; then
  echo "game/state/ must not include the engine"; fail=1
fi
[ $fail -eq 0 ] && echo "layer check: ok"
exit $fail
