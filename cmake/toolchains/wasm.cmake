# WebAssembly with Debian's emscripten. Its optimiser needs NODE_PATH to name the folder where
# Debian's node modules (node-acorn) are installed; the presets set it for configure, build and
# test. ctest runs the programs under node (the emulator Emscripten.cmake finds).
set(KMITAVKA_EMSCRIPTEN_ROOT /usr/share/emscripten)
include(${KMITAVKA_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# C++ exceptions carry the arithmetic faults: emscripten leaves them off unless asked.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sALLOW_MEMORY_GROWTH=1")
