#pragma once

#include <QStringList>

namespace reliability {

// Every warning, critical or fatal message Qt gave since the tests started.
QStringList &QtWarnings();

} // namespace reliability
