// The start-up floor of the page: a module built with the page's flags that does nothing.
#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE int floor_ready() { return 1; }
