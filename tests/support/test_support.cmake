# What the tests, the benchmarks and the fuzz targets share, as one library, test_support: the
# oracles of the 80-bit numbers (the x87 unit, strtold_l, MPFR: its users add MPFR), sample
# numbers and decimal texts, the recording canvas and the null canvas (their users link core), and
# the X atom helper (its users link xcb). Headers only, so that each user compiles them with its
# own flags (the fuzz targets with their sanitizers); they are included as "tests/support/...", as
# the core's are by their folders. Included by the top CMakeLists.txt and by the fuzz
# project. The scripts that run a program on an X server of their own source xvfb.sh beside it.
add_library(test_support INTERFACE)
target_sources(test_support INTERFACE
  ${CMAKE_CURRENT_LIST_DIR}/decimal_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/float80_sample.h
  ${CMAKE_CURRENT_LIST_DIR}/mpfr_oracle.h
  ${CMAKE_CURRENT_LIST_DIR}/null_canvas.h
  ${CMAKE_CURRENT_LIST_DIR}/recording_canvas.h
  ${CMAKE_CURRENT_LIST_DIR}/x11_atoms.h
  ${CMAKE_CURRENT_LIST_DIR}/x87_arithmetic.h
  ${CMAKE_CURRENT_LIST_DIR}/x87_oracle.h)
target_include_directories(test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR}/../..)
