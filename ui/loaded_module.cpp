/*
 * Searches the folders in order and resolves the symbol from the first file that matches the
 * stamp. A file that is absent, differs or lacks the symbol only moves the search on to the next
 * folder.
 */
#include "ui/loaded_module.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

namespace ui {

bool IsWholeModule(const QString &path, const ModuleStamp &stamp)
{
    QFile module(path);
    // A file of another length is refused here without being hashed.
    if (!module.open(QIODevice::ReadOnly) || module.size() != stamp.size)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return hash.addData(&module) && hash.result().toHex() == QByteArray(stamp.sha256);
}

QFunctionPointer LoadModuleFunction(const QStringList &folders, const QString &fileName,
                                    const char *symbol, const ModuleStamp &stamp)
{
    for (const QString &folder : folders) {
        QLibrary module(QDir(folder).filePath(fileName));
        if (!QFileInfo::exists(module.fileName()) || !IsWholeModule(module.fileName(), stamp))
            continue;
        // resolve is what loads the library, so the check above must come before it.
        if (QFunctionPointer function = module.resolve(symbol))
            return function; // the module stays loaded
    }
    return nullptr;
}

QStringList ModuleFolders()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    return {programFolder.path(), programFolder.filePath(QStringLiteral(KMITAVKA_MODULE_DIR))};
}

} // namespace ui
