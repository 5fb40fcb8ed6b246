#include "ui/printing.h"

namespace ui {
namespace {

PrintFunction chosen = nullptr;

} // namespace

PrintFunction LoadPrintModule(const QStringList &folders, const PrintModuleStamp &stamp)
{
    return reinterpret_cast<PrintFunction>(LoadModuleFunction(
        folders, QStringLiteral("libkmitavka_print.so"), "kmitavka_print", stamp));
}

PrintResult Print(const PrintRequest &request)
{
    // Kept once found; a print without it tries again.
    if (!chosen)
        chosen = LoadPrintModule(ModuleFolders(), BuiltPrintModule);
    return chosen ? chosen(request) : PrintResult::Unavailable;
}

void UsePrinting(PrintFunction print) { chosen = print; }

} // namespace ui
