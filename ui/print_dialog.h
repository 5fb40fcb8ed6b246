#pragma once

// The printing that the print module carries: a printer at high resolution, set up by the
// request's question or the platform's print dialog, then painted on.

#include "ui/printing.h"

namespace ui {

PrintResult PrintWithDialog(const PrintRequest &request);

} // namespace ui
