#pragma once

// The program's modules: libraries that it loads the first time it needs them rather than at
// start, because they are large to load (printing with Qt Print Support, sound with Qt
// Multimedia). A module is loaded only when it is byte for byte the module the program was built
// with: the build writes each module's size and SHA-256 into the program, and a damaged copy
// (which could crash the program as it is loaded) is passed over.

#include <QFunctionPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace ui {

// A module as the build made it: its size in bytes and its SHA-256 (64 hexadecimal digits in
// lower case).
struct ModuleStamp {
    qint64 size = 0;
    const char *sha256 = "";
};

// Whether the file is the module the stamp describes, byte for byte: its size, then its hash.
bool IsWholeModule(const QString &path, const ModuleStamp &stamp);

// The function `symbol` of the module file `fileName` in the first of the folders that holds it
// whole (IsWholeModule); nullptr when none does. A module found is kept loaded.
QFunctionPointer LoadModuleFunction(const QStringList &folders, const QString &fileName,
                                    const char *symbol, const ModuleStamp &stamp);

// Where the program finds its modules: beside the program (where the build puts them), then in the
// installed library folder, named relative to the program's folder.
QStringList ModuleFolders();

} // namespace ui
