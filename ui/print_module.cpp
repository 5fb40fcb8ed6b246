// The print module: the program loads it (with Qt's print support) the first time it prints.

#include "ui/print_dialog.h"

extern "C" Q_DECL_EXPORT ui::PrintResult kmitavka_print(const ui::PrintRequest &request)
{
    return ui::PrintWithDialog(request);
}
