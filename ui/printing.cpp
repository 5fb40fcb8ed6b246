#include "ui/printing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace ui {
namespace {

PrintFunction chosen = nullptr;

PrintFunction LoadModule()
{
    // Beside the program (where the build puts it), then in the installed library folder, named
    // relative to the program's folder.
    const QDir programFolder(QCoreApplication::applicationDirPath());
    for (const QString &folder :
         {programFolder.path(),
          programFolder.filePath(QStringLiteral(KMITAVKA_PRINT_MODULE_DIR))}) {
        QLibrary module(QDir(folder).filePath(QStringLiteral("libkmitavka_print.so")));
        if (!QFileInfo::exists(module.fileName()))
            continue;
        if (auto print = reinterpret_cast<PrintFunction>(module.resolve("kmitavka_print")))
            return print; // the module stays loaded
    }
    return nullptr;
}

} // namespace

PrintResult Print(const PrintRequest &request)
{
    if (!chosen)
        chosen = LoadModule(); // kept once found; a print without it tries again
    return chosen ? chosen(request) : PrintResult::Unavailable;
}

void UsePrinting(PrintFunction print) { chosen = print; }

} // namespace ui
