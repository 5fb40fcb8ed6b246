# WebAssembly with Debian's emscripten. Its optimiser needs NODE_PATH to name the folder where
# Debian's node modules (node-acorn) are installed; the presets set it for configure, build and
# test. ctest runs the programs under node (the emulator Emscripten.cmake finds). The project's
# emscripten flags are in the top CMakeLists.txt's if(EMSCRIPTEN) block.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
