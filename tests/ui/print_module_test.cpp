// The print module is checked before it is loaded: the module the program was built with loads; a
// truncated copy (which would crash the program as it is loaded), a copy of the same size with
// other bytes, and no module at all load nothing; and a print without a module says so in its box.

#include "windows_fixture.h"

#include "ui/application.h"
#include "ui/print_dialog.h"
#include "ui/printing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <ostream>

namespace {

using testing_support::BoxAnswer;
using testing_support::Windows;

using PrintingWithoutAModule = Windows;

const QString BuiltModule = QStringLiteral(KMITAVKA_PRINT_MODULE_FILE);

using testing_support::Contents;

TEST(PrintModuleStamp, IsTheBuiltModulesSizeAndHash)
{
    const QByteArray module = Contents(BuiltModule);
    ASSERT_FALSE(module.isEmpty()) << BuiltModule.toStdString();
    EXPECT_EQ(ui::BuiltPrintModule.size, module.size());
    EXPECT_EQ(QByteArray(ui::BuiltPrintModule.sha256),
              QCryptographicHash::hash(module, QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(ui::IsWholeModule(BuiltModule, ui::BuiltPrintModule));
}

// A copy of the built module in a folder of its own, changed by `damage`.
struct ModuleCase {
    const char *name;
    std::function<void(QByteArray &)> damage; // empty: no module in the folder
    bool loads;
};

void PrintTo(const ModuleCase &c, std::ostream *os) { *os << c.name; }

class PrintModuleCopy : public ::testing::TestWithParam<ModuleCase> {};

TEST_P(PrintModuleCopy, LoadsOnlyWhenWhole)
{
    const ModuleCase &c = GetParam();
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath("libkmitavka_print.so");
    if (c.damage) {
        QByteArray module = Contents(BuiltModule);
        ASSERT_EQ(module.size(), ui::BuiltPrintModule.size);
        c.damage(module);
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(module), module.size());
    }

    EXPECT_EQ(ui::IsWholeModule(copy, ui::BuiltPrintModule), c.loads);
    const ui::PrintFunction print = ui::LoadPrintModule({folder.path()}, ui::BuiltPrintModule);
    EXPECT_EQ(print != nullptr, c.loads);
    // A folder without a whole module is passed over for the next one.
    const QTemporaryDir empty;
    EXPECT_EQ(ui::LoadPrintModule({empty.path(), folder.path()}, ui::BuiltPrintModule) != nullptr,
              c.loads);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Copies, PrintModuleCopy, ::testing::Values(
    ModuleCase{"Whole",           [](QByteArray &) {},                                     true},
    ModuleCase{"TruncatedTo4096", [](QByteArray &m) { m.truncate(4096); },                 false},
    ModuleCase{"OneByteLess",     [](QByteArray &m) { m.chop(1); },                        false},
    ModuleCase{"OneByteMore",     [](QByteArray &m) { m.append('\0'); },                   false},
    ModuleCase{"SameSizeOtherBytesInside",
               [](QByteArray &m) { for (qsizetype i = m.size() / 2; i < m.size() / 2 + 64; ++i) m[i] = char(~m[i]); },
               false},
    ModuleCase{"SameSizeLastByteChanged", [](QByteArray &m) { m.back() = char(m.back() ^ 1); }, false},
    ModuleCase{"Missing",         nullptr,                                                 false}),
    [](const auto &test) { return std::string(test.param.name); });
// clang-format on

// The tests' own folder holds no print module: a print there is unavailable and says so in the
// box of a failed print, and the window goes on.
TEST_F(PrintingWithoutAModule, SaysItCouldNotPrintAndTheWindowGoesOn)
{
    ASSERT_FALSE(QFileInfo::exists(
        QDir(QCoreApplication::applicationDirPath()).filePath("libkmitavka_print.so")));
    ui::UsePrinting(nullptr); // the program's own way: the module from the program's folder
    BoxAnswer boxes(BoxAnswer::Key(Qt::Key_Return));
    QTest::keyClick(form1->Edit1, Qt::Key_P, Qt::ControlModifier);
    ui::UsePrinting(&ui::PrintWithDialog);

    ASSERT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.seen.title, ui::ApplicationTitle());
    EXPECT_EQ(boxes.seen.text, QStringLiteral("Obrázek se nepodařilo vytisknout."));
    EXPECT_EQ(boxes.seen.icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.seen.buttons, QStringList{"OK"});
    EXPECT_TRUE(form1->isVisible());
}

} // namespace
