#include "ui/printing.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace ui {
namespace {

PrintFunction chosen = nullptr;

} // namespace

bool IsWholeModule(const QString &path, const PrintModuleStamp &stamp)
{
    QFile module(path);
    if (!module.open(QIODevice::ReadOnly) || module.size() != stamp.size)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&module) && hash.result().toHex() == QByteArray(stamp.sha256);
}

PrintFunction LoadPrintModule(const QStringList &folders, const PrintModuleStamp &stamp)
{
    for (const QString &folder : folders) {
        QLibrary module(QDir(folder).filePath(QStringLiteral("libkmitavka_print.so")));
        if (!QFileInfo::exists(module.fileName()) || !IsWholeModule(module.fileName(), stamp))
            continue;
        if (auto print = reinterpret_cast<PrintFunction>(module.resolve("kmitavka_print")))
            return print; // the module stays loaded
    }
    return nullptr;
}

PrintResult Print(const PrintRequest &request)
{
    if (!chosen) {
        // Beside the program (where the build puts it), then in the installed library folder,
        // named relative to the program's folder. Kept once found; a print without it tries again.
        const QDir programFolder(QCoreApplication::applicationDirPath());
        chosen =
            LoadPrintModule({programFolder.path(),
                             programFolder.filePath(QStringLiteral(KMITAVKA_PRINT_MODULE_DIR))},
                            BuiltPrintModule);
    }
    return chosen ? chosen(request) : PrintResult::Unavailable;
}

void UsePrinting(PrintFunction print) { chosen = print; }

} // namespace ui
