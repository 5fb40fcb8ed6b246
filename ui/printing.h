#pragma once

// Printing through the platform's print dialog. Qt's print support is a library of its own, large
// to load; the program loads it the first time it prints, as the module kmitavka_print
// (ui/print_module.cpp), not when it starts.

#include <QString>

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
// the program's folder or, in an installed program, from its library folder.
PrintResult Print(const PrintRequest &request);

// Prints with `print` instead of loading the module (for a program that links print support
// itself, as the tests do).
void UsePrinting(PrintFunction print);

} // namespace ui
