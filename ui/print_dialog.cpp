/*
 * Sets up a high-resolution printer through the request's callback or Qt's print dialog, then
 * hands it to the request's painter and turns the outcome into a PrintResult.
 */
#include "ui/print_dialog.h"

#include <QPrintDialog>
#include <QPrinter>

namespace ui {

PrintResult PrintWithDialog(const PrintRequest &request)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(request.documentName);
    bool accepted = false;
    if (request.askPrinter) {
        accepted = request.askPrinter(printer);
    } else {
        QPrintDialog dialog(&printer, request.parent);
        dialog.setOptions(QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintShowPageSize |
                          QAbstractPrintDialog::PrintCollateCopies);
        // execModal replaces exec() when given; either way, only Accepted leads on to painting.
        accepted =
            (request.execModal ? request.execModal(dialog) : dialog.exec()) == QDialog::Accepted;
    }
    if (!accepted)
        return PrintResult::GaveUp;
    return request.paint(printer) ? PrintResult::Printed : PrintResult::Failed;
}

} // namespace ui
