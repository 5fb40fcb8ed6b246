#pragma once

// Printing through the platform's print dialog. Qt's print support is a library of its own, large
// to load; the program loads it the first time it prints, as the module kmitavka_print
// (ui/print_module.cpp), not when it starts.

#include "ui/loaded_module.h"

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QPaintDevice;
class QPrinter;
class QWidget;

namespace ui {

enum class PrintResult {
    Printed,
    GaveUp,     // the print dialog was cancelled
    Failed,     // the printer could not start or take a page
    Unavailable // the print module could not be loaded
};

struct PrintRequest {
    QWidget *parent = nullptr; // the print dialog's window
    QString documentName;      // the job's name in the printer's queue
    // Sets the printer up; empty: the platform's print dialog, run by `execModal`.
    std::function<bool(QPrinter &printer)> askPrinter;
    std::function<int(QDialog &dialog)> execModal;
    // Paints the pages on the printer; returns false when the printer failed.
    std::function<bool(QPaintDevice &printer)> paint;
};

using PrintFunction = PrintResult (*)(const PrintRequest &request);

// Asks for a printer and prints on it: with the module's print function, loaded on first use from
// the program's folder or, in an installed program, from its library folder. A module that is not
// the one the program was built with (a damaged or truncated copy) is not loaded; the print is then
// unavailable, as without a module.
PrintResult Print(const PrintRequest &request);

// A print module as the build made it (ui/loaded_module.h).
using PrintModuleStamp = ModuleStamp;
// The module this program was built with, written into the program by the build.
extern const PrintModuleStamp BuiltPrintModule;

// The print function of the module (libkmitavka_print.so) in the first of the folders that holds
// it whole (IsWholeModule); nullptr when none does. A module found is kept loaded.
PrintFunction LoadPrintModule(const QStringList &folders, const PrintModuleStamp &stamp);

// Prints with `print` instead of loading the module (for a program that links print support
// itself, as the tests do).
void UsePrinting(PrintFunction print);

} // namespace ui
