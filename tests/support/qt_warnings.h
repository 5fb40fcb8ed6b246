#pragma once

#include <QStringList>

namespace testing_support {

// Every warning, critical or fatal message Qt gave since the tests started (kept by the window
// tests' main, window_tests_main.cpp), so that a test can require that its steps caused none.
QStringList &QtWarnings();

} // namespace testing_support
