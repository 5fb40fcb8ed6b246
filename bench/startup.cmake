# Start-up cost (run by bench/startup.sh): a minimal Qt Widgets program as the floor, and the
# probe that times a program until its first window is mapped.
find_package(X11 REQUIRED COMPONENTS xcb)

add_executable(startup_floor startup_floor.cpp)
target_link_libraries(startup_floor PRIVATE Qt6::Widgets kmitavka_warnings)

add_executable(startup_probe startup_probe.cpp)
target_link_libraries(startup_probe PRIVATE test_support X11::xcb kmitavka_warnings)
