# WebAssembly with Debian's emscripten: the page (preset web) and the core's tests (preset
# wasm-core) are configured through this one file, with plain `cmake --preset` (no emcmake). The
# project's emscripten flags are in the top CMakeLists.txt's if(EMSCRIPTEN) block. Emscripten's
# optimiser needs NODE_PATH to name the folder where Debian's node modules (node-acorn) are
# installed; the presets set it for configure, build and test. ctest runs the tests' programs under
# node (the emulator Emscripten.cmake finds).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
