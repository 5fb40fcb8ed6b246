// Keeping the picture: the picture's context menu (right click at the picture, Shift+F10, the Menu
// key) and its highlight, copying it to the clipboard, saving it as a PNG (Ctrl+S), printing it
// (Ctrl+P, "Vytisknout…"), a save that fails and why, a print that fails, the platform's dialogs in
// Czech, and the keys (also F10 and Alt+G) while a dialog is open.

#include "windows_fixture.h"

#include "ui/application.h"
#include "ui/picture_output.h"
#include "ui/picture_trace.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtEndian>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace {

using testing_support::BoxAnswer;
using testing_support::ButtonCalled;
using testing_support::ChooseOProgramu;
using testing_support::Click;
using testing_support::ModalWatcher;
using testing_support::PressKey;
using testing_support::TypeInto;
using testing_support::TypeText;
using testing_support::Windows;

const QString Copy = QStringLiteral("Kopírovat obrázek");
const QString SaveAs = QStringLiteral("Uložit obrázek jako…");
const QString Print = QStringLiteral("Vytisknout…");
const QString Trace = QStringLiteral("Procházet graf");
const QString Play = QStringLiteral("Přehrát graf");

// The texts of a menu's items, top to bottom.
QStringList ItemTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

// The image a PNG holds, with its texts.
QImage FromPng(const QByteArray &png)
{
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "PNG");
    return reader.read();
}

// The image of that size in a PDF as Qt writes it: an XObject of 8-bit RGB, Flate-compressed, its
// length in an object of its own. A null image when there is none, or it is compressed otherwise.
QImage ImageInPdf(const QByteArray &pdf, QSize size)
{
    const QString text = QString::fromLatin1(pdf);
    const QRegularExpression dictionary(
        QStringLiteral("/Width %1\\n/Height %2\\n/BitsPerComponent 8\\n/ColorSpace /DeviceRGB\\n"
                       "/Length (\\d+) 0 R\\n/Filter /FlateDecode\\n>>\\nstream\\n")
            .arg(size.width())
            .arg(size.height()));
    const QRegularExpressionMatch image = dictionary.match(text);
    if (!image.hasMatch())
        return {};
    const QRegularExpressionMatch length =
        QRegularExpression(QStringLiteral("\\n%1 0 obj\\n(\\d+)\\n").arg(image.captured(1)))
            .match(text);
    if (!length.hasMatch())
        return {};
    const qsizetype rowBytes = qsizetype(size.width()) * 3;
    QByteArray compressed(4, '\0');
    qToBigEndian(quint32(rowBytes * size.height()), compressed.data()); // what qUncompress wants
    compressed += pdf.mid(image.capturedEnd(), length.captured(1).toLongLong());
    const QByteArray pixels = qUncompress(compressed);
    if (pixels.size() != rowBytes * size.height())
        return {};
    return QImage(reinterpret_cast<const uchar *>(pixels.constData()), size.width(), size.height(),
                  rowBytes, QImage::Format_RGB888)
        .copy();
}

// Both images have the same size and the same colour at every pixel.
void ExpectSamePixels(const QImage &actual, const QImage &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    const QImage a = actual.convertToFormat(QImage::Format_RGB32);
    const QImage e = expected.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < e.height(); ++y)
        for (int x = 0; x < e.width(); ++x)
            ASSERT_EQ(a.pixel(x, y), e.pixel(x, y)) << x << "," << y;
}

// A right click at a point of the picture, given to the window as the window system gives it.
void RightClickAt(ui::TForm1 &f, QPoint p = {300, 200})
{
    QTest::mouseClick(f.windowHandle(), Qt::RightButton, {}, f.obrazek->mapTo(&f, p));
}

using testing_support::OpenMenu;

// Chooses an item of the open menu with the mouse.
void Choose(QAction *item)
{
    QMenu *menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

// The window with a folder for the files it writes, the file dialog and the print dialog replaced
// by answers the test gives, and the popup menus it opened closed again.
class KeepingThePicture : public Windows {
protected:
    void SetUp() override
    {
        Windows::SetUp();
        ASSERT_TRUE(folder.isValid());
        ownFileQuestion = form1->AskSaveFileName;
        ownPrinterQuestion = form1->AskPrinter;
        form1->AskSaveFileName = [this](const QString &suggested) {
            suggestions << suggested;
            return saveAs;
        };
        form1->AskPrinter = [this](QPrinter &printer) {
            ++printerQuestions;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printTo);
            return true;
        };
    }
    void TearDown() override
    {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        Windows::TearDown();
    }

    QPoint AtPicture(QPoint p = {300, 200}) const { return form1->obrazek->mapToGlobal(p); }
    void RightClickAtPicture(QPoint p = {300, 200}) { RightClickAt(*form1, p); }
    void DrawTwoGraphs()
    {
        Click(form1->Button1);
        Click(form1->Button5);
        TypeInto(form1->Edit2, "1.5");
        Click(form1->Button1);
        ASSERT_EQ(form1->GraphColorIndex, 3);
    }
    QString Description() const { return form1->obrazek->accessibleDescription(); }

    QTemporaryDir folder;
    QString saveAs = folder.filePath("graf.png");
    QString printTo = folder.filePath("graf.pdf");
    QStringList suggestions;
    int printerQuestions = 0;
    // The window's own questions: its file dialog and the platform's print dialog.
    std::function<QString(const QString &)> ownFileQuestion;
    std::function<bool(QPrinter &)> ownPrinterQuestion;
};

// ---------------------------------------------------------------------------------------------
// The menu

enum class Request { RightClick, ShiftF10, MenuKey };
enum class Focus { Field, Button };
enum class Pointer { OverPicture, Elsewhere };

struct MenuCase {
    const char *name;
    Request request;
    Focus focus;
    Pointer pointer;
    bool pictureMenu;    // else the focused field's own menu
    bool atPointer;      // else at the picture's top left corner
    bool hidden = false; // "Mazání" has hidden the picture
};

void PrintTo(const MenuCase &c, std::ostream *os) { *os << c.name; }

class PictureMenu : public KeepingThePicture, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(PictureMenu, OpensWhereThePictureIsWithCopySaveAndPrint)
{
    const MenuCase &c = GetParam();
    if (c.hidden) {
        Click(form1->Button1);
        Click(form1->Button4);
        ASSERT_FALSE(form1->obrazek->isVisible());
    }
    QWidget *focused = c.focus == Focus::Field ? static_cast<QWidget *>(form1->Edit3)
                                               : static_cast<QWidget *>(form1->Button4);
    focused->setFocus(Qt::TabFocusReason);
    const QPoint pointer = c.pointer == Pointer::OverPicture
                               ? AtPicture({200, 150})
                               : form1->Label4->mapToGlobal(QPoint(5, 5));
    QCursor::setPos(pointer);
    switch (c.request) {
    case Request::RightClick: RightClickAtPicture({200, 150}); break;
    case Request::ShiftF10: QTest::keyClick(focused, Qt::Key_F10, Qt::ShiftModifier); break;
    case Request::MenuKey: QTest::keyClick(focused, Qt::Key_Menu); break;
    }

    QMenu *menu = OpenMenu();
    ASSERT_NE(menu, nullptr);
    if (!c.pictureMenu) {
        EXPECT_NE(menu, form1->PopupMenu1); // the field's editing menu
        return;
    }
    ASSERT_EQ(menu, form1->PopupMenu1);
    EXPECT_EQ(ItemTexts(menu), (QStringList{Copy, SaveAs, Print, Trace, Play}));
    EXPECT_EQ(menu->actions().at(0)->shortcut(), QKeySequence());
    EXPECT_EQ(menu->actions().at(1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(menu->actions().at(2)->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(menu->actions().at(3)->shortcut(), QKeySequence(QStringLiteral("Alt+G")));
    EXPECT_EQ(menu->actions().at(4)->shortcut(), QKeySequence());
    // Opened from the keyboard, its first item is current; a right click makes none current.
    EXPECT_EQ(menu->activeAction(),
              c.request == Request::RightClick ? nullptr : menu->actions().constFirst());
    EXPECT_EQ(menu->pos(), c.atPointer ? AtPicture({200, 150}) : AtPicture({0, 0}));
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Requests, PictureMenu, ::testing::Values(
    //        name                      request             focus          pointer                picture menu  at pointer  hidden
    MenuCase{"RightClick",              Request::RightClick, Focus::Field,  Pointer::OverPicture,  true,         true},
    MenuCase{"ShiftF10OnAButton",       Request::ShiftF10,   Focus::Button, Pointer::Elsewhere,    true,         false},
    MenuCase{"MenuKeyOnAButton",        Request::MenuKey,    Focus::Button, Pointer::Elsewhere,    true,         false},
    MenuCase{"ShiftF10OverThePicture",  Request::ShiftF10,   Focus::Field,  Pointer::OverPicture,  true,         true},
    MenuCase{"MenuKeyOverThePicture",   Request::MenuKey,    Focus::Field,  Pointer::OverPicture,  true,         true},
    MenuCase{"ShiftF10InAField",        Request::ShiftF10,   Focus::Field,  Pointer::Elsewhere,    false,        false},
    MenuCase{"MenuKeyInAField",         Request::MenuKey,    Focus::Field,  Pointer::Elsewhere,    false,        false},
    MenuCase{"HiddenRightClick",        Request::RightClick, Focus::Button, Pointer::OverPicture,  true,         true,   true},
    MenuCase{"HiddenShiftF10InAField",  Request::ShiftF10,   Focus::Field,  Pointer::OverPicture,  true,         true,   true},
    MenuCase{"HiddenMenuKeyOnAButton",  Request::MenuKey,    Focus::Button, Pointer::Elsewhere,    true,         false,  true}),
    [](const auto &test) { return std::string(test.param.name); });
// clang-format on

// Opened by Shift+F10 or the Menu key, the menu is worked from the keyboard: Enter chooses the
// current item, the first at first, Down moves to the next; afterwards the keyboard is back on the
// control that had it.
TEST_F(KeepingThePicture, AMenuOpenedByTheKeyboardIsWorkedByTheKeyboard)
{
    DrawTwoGraphs();
    form1->Button4->setFocus(Qt::TabFocusReason);
    QCursor::setPos(form1->Label4->mapToGlobal(QPoint(5, 5)));
    const auto choose = [&](Qt::Key request, int downs) {
        if (request == Qt::Key_F10)
            QTest::keyClick(form1->Button4, Qt::Key_F10, Qt::ShiftModifier);
        else
            QTest::keyClick(form1->Button4, request);
        QMenu *menu = OpenMenu();
        ASSERT_EQ(menu, form1->PopupMenu1);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), form1->Button4);
    };

    QApplication::clipboard()->clear();
    choose(Qt::Key_F10, 0);
    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    ExpectSamePixels(FromPng(copied->data("image/png")), Raster());
    EXPECT_TRUE(suggestions.isEmpty());

    choose(Qt::Key_Menu, 1);
    EXPECT_EQ(suggestions.size(), 1);
    ExpectSamePixels(QImage(saveAs), Raster());
    EXPECT_EQ(printerQuestions, 0);

    choose(Qt::Key_F10, 2);
    EXPECT_EQ(printerQuestions, 1);
    QFile pdf(printTo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    ExpectSamePixels(ImageInPdf(pdf.readAll(), Raster().size()), Raster());
    EXPECT_EQ(suggestions.size(), 1);
}

// The current item is white on the program's highlight, a contrast that text needs.
TEST_F(KeepingThePicture, TheCurrentItemIsWhiteOnTheReadableHighlight)
{
    form1->Button1->setFocus(Qt::TabFocusReason);
    QCursor::setPos(form1->Label4->mapToGlobal(QPoint(5, 5)));
    QTest::keyClick(form1->Button1, Qt::Key_F10, Qt::ShiftModifier);
    QMenu *menu = OpenMenu();
    ASSERT_EQ(menu, form1->PopupMenu1);
    ASSERT_EQ(menu->activeAction(), form1->Kopirovatobrazek1);
    const QImage shown = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect item = menu->actionGeometry(form1->Kopirovatobrazek1);
    int highlight = 0;
    int white = 0;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            highlight += pixel == qRgb(0x26, 0x70, 0x9E);
            white += qRed(pixel) > 0xC0 && qGreen(pixel) > 0xC0 && qBlue(pixel) > 0xC0;
            EXPECT_NE(pixel, qRgb(0x30, 0x8C, 0xC6)) << x << "," << y;
        }
    EXPECT_GT(highlight, item.width() * item.height() / 2);
    EXPECT_GT(white, 20); // the item's text, light on it
}

TEST_F(KeepingThePicture, ThePrintItemPrintsThePicture)
{
    DrawTwoGraphs();
    RightClickAtPicture();
    Choose(form1->Vytisknout1);
    EXPECT_EQ(printerQuestions, 1);
    QFile pdf(printTo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    ExpectSamePixels(ImageInPdf(pdf.readAll(), Raster().size()), Raster());
}

TEST_F(KeepingThePicture, ARightClickBesideThePictureOpensNoMenu)
{
    QTest::mouseClick(form1->windowHandle(), Qt::RightButton, {},
                      form1->Label12->mapTo(form1.get(), QPoint(20, 5)));
    QTest::mouseClick(form1->windowHandle(), Qt::RightButton, {},
                      form1->obrazek->mapTo(form1.get(), QPoint(-3, 100)));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Before the first drawing and after "Mazání" the picture is hidden; its place still offers the
// menu, and the picture is the white raster.
TEST_F(KeepingThePicture, TheHiddenPicturesPlaceOffersTheMenuAndCopiesTheWhiteRaster)
{
    Click(form1->Button1);
    Click(form1->Button4);
    ASSERT_FALSE(form1->obrazek->isVisible());
    RightClickAtPicture();
    ASSERT_EQ(OpenMenu(), form1->PopupMenu1);
    Choose(form1->Kopirovatobrazek1);

    QImage white(625, 433, QImage::Format_RGB32);
    white.fill(Qt::white);
    ExpectSamePixels(FromPng(QApplication::clipboard()->mimeData()->data("image/png")), white);
    EXPECT_FALSE(form1->obrazek->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Copying

TEST_F(KeepingThePicture, CopyPutsTheRastersPixelsAsPngAndAsAnImage)
{
    DrawTwoGraphs();
    RightClickAtPicture();
    Choose(form1->Kopirovatobrazek1);

    const QMimeData *copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->hasFormat("image/png"));
    const QImage png = FromPng(copied->data("image/png"));
    ExpectSamePixels(png, Raster());
    EXPECT_EQ(png.text("Description"), Description());
    EXPECT_TRUE(Description().contains("Počet grafů: 2."));
    ASSERT_TRUE(copied->hasImage());
    ExpectSamePixels(qvariant_cast<QImage>(copied->imageData()), Raster());
}

// ---------------------------------------------------------------------------------------------
// Saving

struct SaveCase {
    const char *name;
    std::function<void(ui::TForm1 &)> save;
};

void PrintTo(const SaveCase &c, std::ostream *os) { *os << c.name; }

class Saving : public KeepingThePicture, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(Saving, WritesThePngOfTheRasterWithItsDescription)
{
    DrawTwoGraphs();
    const QImage before = Raster().copy();
    GetParam().save(*form1);

    ASSERT_EQ(suggestions.size(), 1);
    EXPECT_TRUE(suggestions.front().endsWith("/kmitavka.png")) << suggestions.front().toStdString();
    QFile file(saveAs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage saved = FromPng(bytes);
    ExpectSamePixels(saved, Raster());
    EXPECT_EQ(saved.text("Description"), Description());
    ExpectSamePixels(Raster(), before); // saving changed nothing
    // Nothing else was left in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"graf.png"});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Ways, Saving, ::testing::Values(
    SaveCase{"CtrlSInAField",
             [](ui::TForm1 &f) { QTest::keyClick(f.Edit1, Qt::Key_S, Qt::ControlModifier); }},
    SaveCase{"CtrlSOnAButton",
             [](ui::TForm1 &f) { f.Button1->setFocus(); QTest::keyClick(f.Button1, Qt::Key_S, Qt::ControlModifier); }},
    SaveCase{"TheMenuItem",
             [](ui::TForm1 &f) { RightClickAt(f); Choose(f.Ulozitobrazekjako1); }}),
    [](const auto &test) { return std::string(test.param.name); });
// clang-format on

TEST_F(KeepingThePicture, SavingBeforeAnyDrawingWritesTheWhiteRasterAndShowsNothing)
{
    QTest::keyClick(form1->Edit1, Qt::Key_S, Qt::ControlModifier);

    const QImage saved(saveAs);
    QImage white(625, 433, QImage::Format_RGB32);
    white.fill(Qt::white);
    ExpectSamePixels(saved, white);
    EXPECT_EQ(saved.text("Description"),
              QStringLiteral("Obrázek je prázdný, není v něm nakreslen žádný graf."));
    // The window still shows no picture.
    EXPECT_FALSE(form1->obrazek->canvas().hasRaster());
    EXPECT_TRUE(Raster().isNull());
}

TEST_F(KeepingThePicture, SavingOverAFileReplacesItWhole)
{
    Click(form1->Button1);
    {
        QFile old(saveAs);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1 << 20, 'x')); // longer than the picture's PNG
    }
    QTest::keyClick(form1->Edit1, Qt::Key_S, Qt::ControlModifier);
    QFile file(saveAs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ExpectSamePixels(FromPng(file.readAll()), Raster());
    EXPECT_LT(file.size(), 1 << 20);
}

TEST_F(KeepingThePicture, ChoosingNoFileSavesNothing)
{
    Click(form1->Button1);
    saveAs.clear();
    BoxAnswer boxes(BoxAnswer::Key(Qt::Key_Return));
    QTest::keyClick(form1->Edit1, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(suggestions.size(), 1);
    EXPECT_EQ(boxes.count, 0);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// The pictures folder as the desktop names it (xdg-user-dirs), while it lives.
class PicturesFolder {
public:
    explicit PicturesFolder(const QString &path) : previous_(qgetenv("XDG_CONFIG_HOME"))
    {
        QFile dirs(config_.filePath("user-dirs.dirs"));
        if (QDir().mkpath(path) && dirs.open(QIODevice::WriteOnly))
            dirs.write(("XDG_PICTURES_DIR=\"" + path + "\"\n").toUtf8());
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    }
    ~PicturesFolder()
    {
        if (previous_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previous_);
    }
    PicturesFolder(const PicturesFolder &) = delete;
    PicturesFolder &operator=(const PicturesFolder &) = delete;

private:
    QTemporaryDir config_;
    QByteArray previous_;
};

TEST_F(KeepingThePicture, CtrlSAsksInAFileDialogForAPngInThePicturesFolder)
{
    const QString pictures = folder.filePath(QStringLiteral("Obrázky"));
    const PicturesFolder named(pictures);
    QString chosen;
    form1->AskSaveFileName = [&](const QString &suggested) {
        chosen = ownFileQuestion(suggested);
        return chosen;
    };
    Click(form1->Button1);

    struct Seen {
        QString title;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        QStringList files;
        QStringList filters;
        QString nameLabel;
        QString typeLabel;
    } seen;
    ModalWatcher watcher([&](QWidget *dialog) {
        auto *files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        seen = {files->windowTitle(),
                files->acceptMode(),
                files->selectedFiles(),
                files->nameFilters(),
                files->labelText(QFileDialog::FileName),
                files->labelText(QFileDialog::FileType)};
        // A name typed without its type gets ".png".
        QWidget *name = files->focusWidget();
        ASSERT_NE(qobject_cast<QLineEdit *>(name), nullptr);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        TypeText(name, QStringLiteral("vlastní"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    QTest::keyClick(form1->Edit1, Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_EQ(seen.title, QStringLiteral("Uložit obrázek jako"));
    EXPECT_EQ(seen.mode, QFileDialog::AcceptSave);
    EXPECT_EQ(seen.files, QStringList{pictures + "/kmitavka.png"});
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("Obrázek PNG (*.png)")});
    // The platform's own texts of the dialog are Czech too.
    EXPECT_EQ(seen.nameLabel, QStringLiteral("Název &souboru:"));
    EXPECT_EQ(seen.typeLabel, QStringLiteral("Soubory typu:"));
    EXPECT_EQ(chosen, pictures + QStringLiteral("/vlastní.png"));
    ExpectSamePixels(QImage(pictures + QStringLiteral("/vlastní.png")), Raster());
}

// Choosing a file that exists asks, in the platform's own question, whether to replace it: in
// Czech, with the platform's Czech buttons; No goes back to the file dialog and saves nothing.
TEST_F(KeepingThePicture, TheFileDialogAsksInCzechBeforeReplacingAFile)
{
    form1->AskSaveFileName = ownFileQuestion;
    Click(form1->Button1);
    {
        QFile old(saveAs);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the picture saved before");
    }
    QString question;
    QStringList buttons;
    QStringList seen;
    QPointer<QFileDialog> files;
    ModalWatcher watcher([&](QWidget *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            seen << "question";
            question = box->text();
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            buttons.sort();
            PressKey(box, Qt::Key_Escape); // No
            // Back in the file dialog, which is still open: given up.
            QTimer::singleShot(0, files, [&] { files->reject(); });
            return;
        }
        files = qobject_cast<QFileDialog *>(dialog);
        ASSERT_NE(files, nullptr);
        seen << "file dialog";
        QWidget *name = files->focusWidget();
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        TypeText(name, saveAs);
        // The question opens from the file dialog's own loop, where the watcher sees it.
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
    });
    QTest::keyClick(form1->Edit1, Qt::Key_S, Qt::ControlModifier);

    EXPECT_EQ(seen, (QStringList{"file dialog", "question"}));
    EXPECT_EQ(question, QStringLiteral("Soubor graf.png již existuje.\nChcete jej nahradit?"));
    EXPECT_EQ(buttons, (QStringList{"&Ano", "&Ne"}));
    QFile file(saveAs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "the picture saved before");
}

TEST_F(KeepingThePicture, WithoutAPicturesFolderTheHomeFolderIsSuggested)
{
    const PicturesFolder named(folder.filePath("gone"));
    ASSERT_TRUE(QDir(folder.filePath("gone")).removeRecursively());
    EXPECT_EQ(ui::TForm1::SuggestedPictureFile(), QDir::home().filePath("kmitavka.png"));
}

// A save that fails says so, naming the file and why, and loses nothing: the picture, the fields
// and an existing file stay as they were, and no temporary file is left behind. Each cause is made
// to happen for real. Tests run as root, who may write almost anywhere: the places that refuse even
// root are the kernel's folders, a read-only disk and a full one.

// A disk of one page (a tmpfs) mounted on a folder while it lives, full or read-only, in a mount
// namespace of the test's own (which ends with the test's process). Mounting needs root.
class SmallDisk {
public:
    enum Kind { Full, ReadOnly };

    SmallDisk(const QString &at, Kind kind) : at_(QFile::encodeName(at))
    {
        static const bool ownMounts =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        if (!ownMounts || !QDir().mkpath(at))
            return;
        const unsigned long flags =
            MS_NOSUID | MS_NODEV | MS_NOEXEC | (kind == ReadOnly ? MS_RDONLY : 0);
        mounted_ = ::mount("tmpfs", at_.constData(), "tmpfs", flags, "size=4k,mode=0755") == 0;
        if (mounted_ && kind == Full) {
            // Its one page taken by another file.
            QFile other(at + QStringLiteral("/jiný soubor"));
            if (other.open(QIODevice::WriteOnly))
                other.write(QByteArray(16 * 1024, 'x'));
        }
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(at_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return mounted_; }

private:
    QByteArray at_;
    bool mounted_ = false;
};

struct FailedSaveCase {
    const char *name;
    // Makes the place ready in the test's folder (a file, a folder, a small disk kept in `disk`)
    // and gives the file to save to.
    std::function<QString(const QTemporaryDir &, std::unique_ptr<SmallDisk> &disk)> path;
    bool existing;     // a file saved before has that name
    bool sizeLimited;  // no file may grow beyond 1000 bytes while the file is written
    const char *cause; // the box's second line
};

void PrintTo(const FailedSaveCase &c, std::ostream *os) { *os << c.name; }

class FailedSave : public KeepingThePicture, public ::testing::WithParamInterface<FailedSaveCase> {
protected:
    std::unique_ptr<SmallDisk> disk;
};

// While it lives, no file of this process can grow beyond `bytes` (a full disk, as writing sees
// it).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool set() const { return set_; }

private:
    rlimit previous_{};
    void (*previousSignal_)(int) = nullptr;
    bool set_ = false;
};

// Every entry of a folder, hidden ones too.
QStringList Entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

TEST_P(FailedSave, SaysSoNamingTheFileAndWhyAndLosesNothing)
{
    const FailedSaveCase &c = GetParam();
    DrawTwoGraphs();
    const QImage before = Raster().copy();
    const QStringList fields = {form1->Edit1->text(), form1->Edit2->text(), form1->Edit3->text(),
                                form1->Edit5->text()};
    saveAs = c.path(folder, disk);
    if (disk && !disk->mounted())
        GTEST_SKIP() << "a small disk cannot be mounted here (mounting needs root)";
    const QByteArray old = "the picture saved before";
    if (c.existing) {
        QFile file(saveAs);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    }
    // The folders where the file and its temporary file would be, when they are the test's own.
    QStringList folders{folder.path()};
    const QString savedIn = QFileInfo(saveAs).absolutePath();
    if (savedIn != folder.path() && savedIn.startsWith(folder.path()) && QFileInfo(savedIn).isDir())
        folders << savedIn;
    QList<QStringList> entriesBefore;
    for (const QString &f : folders)
        entriesBefore << Entries(f);
    QWidget *const focused = QApplication::focusWidget();

    BoxAnswer boxes(BoxAnswer::Key(Qt::Key_Return));
    {
        FileSizeLimit limit(c.sizeLimited ? 1000 : RLIM_INFINITY);
        ASSERT_TRUE(limit.set());
        QTest::keyClick(form1->Edit1, Qt::Key_S, Qt::ControlModifier);
    }

    ASSERT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.seen.title, ui::ApplicationTitle());
    EXPECT_EQ(boxes.seen.text, QStringLiteral("Obrázek se nepodařilo uložit do souboru „%1“.\n%2")
                                   .arg(saveAs, QString::fromUtf8(c.cause)));
    EXPECT_EQ(boxes.seen.icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.seen.buttons, QStringList{"OK"});
    ExpectSamePixels(Raster(), before);
    EXPECT_EQ((QStringList{form1->Edit1->text(), form1->Edit2->text(), form1->Edit3->text(),
                           form1->Edit5->text()}),
              fields);
    for (qsizetype i = 0; i < folders.size(); ++i)
        EXPECT_EQ(Entries(folders[i]), entriesBefore[i]) << folders[i].toStdString();
    if (c.existing) {
        QFile file(saveAs);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), old);
    }
    // The keyboard is back where it was.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    EXPECT_EQ(QApplication::focusWidget(), focused);
}

const char *const NoPermission = "Do této složky nemáte oprávnění zapisovat.";
const char *const DiskFull = "Na disku není dost místa.";
const char *const MissingFolder = "Složka, do které se měl soubor uložit, neexistuje.";
const char *const NameTooLong = "Název souboru je příliš dlouhý.";
const char *const OtherFault = "Při zápisu souboru došlo k chybě.";

using Disk = std::unique_ptr<SmallDisk>;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Places, FailedSave, ::testing::Values(
    FailedSaveCase{"AFolderThatDoesNotExist",
                   [](const QTemporaryDir &d, Disk &) { return d.filePath("není/kmitavka.png"); },
                   false, false, MissingFolder},
    FailedSaveCase{"AFolderUnderAFile",
                   [](const QTemporaryDir &d, Disk &) {
                       QFile file(d.filePath("obrázek.txt"));
                       EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                       return d.filePath("obrázek.txt/kmitavka.png");
                   },
                   false, false, MissingFolder},
    FailedSaveCase{"AFolderNobodyMayWriteIn",
                   [](const QTemporaryDir &, Disk &) { return QStringLiteral("/proc/kmitavka.png"); },
                   false, false, NoPermission},
    FailedSaveCase{"AFolderThatRefusesEvenRoot",
                   [](const QTemporaryDir &, Disk &) { return QStringLiteral("/sys/kmitavka.png"); },
                   false, false, NoPermission},
    FailedSaveCase{"AReadOnlyDisk",
                   [](const QTemporaryDir &d, Disk &disk) {
                       disk = std::make_unique<SmallDisk>(d.filePath("disk"), SmallDisk::ReadOnly);
                       return d.filePath("disk/kmitavka.png");
                   },
                   false, false, NoPermission},
    FailedSaveCase{"ANameTooLong",
                   [](const QTemporaryDir &d, Disk &) {
                       return d.filePath(QString(300, QLatin1Char('a')) + QStringLiteral(".png"));
                   },
                   false, false, NameTooLong},
    FailedSaveCase{"AFullDisk",
                   [](const QTemporaryDir &d, Disk &disk) {
                       disk = std::make_unique<SmallDisk>(d.filePath("disk"), SmallDisk::Full);
                       return d.filePath("disk/kmitavka.png");
                   },
                   false, false, DiskFull},
    FailedSaveCase{"AFullDiskOverAnExistingFile",
                   [](const QTemporaryDir &d, Disk &) { return d.filePath("kmitavka.png"); },
                   true, true, DiskFull},
    FailedSaveCase{"AFolderWhereTheFileShouldBe",
                   [](const QTemporaryDir &d, Disk &) {
                       EXPECT_TRUE(QDir(d.path()).mkdir("kmitavka.png"));
                       return d.filePath("kmitavka.png");
                   },
                   false, false, OtherFault}),
    [](const auto &test) { return std::string(test.param.name); });
// clang-format on

// The errors of the writing as the box names them. A missing name of a folder that is there (as in
// the kernel's /proc) is a folder that takes no new file.
TEST(SaveFailureOf, NamesTheCauseOfEachError)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString inFolder = folder.filePath("kmitavka.png");
    const QString inNoFolder = folder.filePath("není/kmitavka.png");
    struct Case {
        int error;
        const QString &path;
        core::SaveFailure cause;
    };
    // clang-format off
    const Case cases[] = {
        {EACCES,       inFolder,   core::SaveFailure::NoPermission},
        {EPERM,        inFolder,   core::SaveFailure::NoPermission},
        {EROFS,        inFolder,   core::SaveFailure::NoPermission},
        {ENOSPC,       inFolder,   core::SaveFailure::DiskFull},
        {EDQUOT,       inFolder,   core::SaveFailure::DiskFull},
        {EFBIG,        inFolder,   core::SaveFailure::DiskFull},
        {ENAMETOOLONG, inFolder,   core::SaveFailure::NameTooLong},
        {ENOENT,       inNoFolder, core::SaveFailure::MissingFolder},
        {ENOTDIR,      inNoFolder, core::SaveFailure::MissingFolder},
        {ENOENT,       inFolder,   core::SaveFailure::NoPermission},
        {EIO,          inFolder,   core::SaveFailure::Other},
        {EISDIR,       inFolder,   core::SaveFailure::Other},
        {EMFILE,       inFolder,   core::SaveFailure::Other},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::strerror(c.error) << " in " << c.path.toStdString());
        EXPECT_EQ(ui::SaveFailureOf(c.error, c.path), c.cause);
    }
}

// A file saved over keeps its permissions; a link saved over stays a link to the file, which now
// holds the picture.
TEST(WriteFileWhole, KeepsAReplacedFilesPermissionsAndFollowsALink)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("graf.png");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_EQ(ui::WriteFileWhole(path, "new"), 0);
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0640u);

    const QString link = folder.filePath("odkaz.png");
    ASSERT_TRUE(QFile::link(path, link));
    ASSERT_EQ(ui::WriteFileWhole(link, "through the link"), 0);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "through the link");
    EXPECT_EQ(Entries(folder.path()), (QStringList{"graf.png", "odkaz.png"}));
}

// The box follows the file dialog at once, before the window that the dialog gave the keyboard back
// to has become active again; after the box, the keyboard is back in the window all the same.
TEST_F(KeepingThePicture, AfterTheFileDialogAndTheBoxOfAFailedSaveTheKeyboardIsBack)
{
    form1->AskSaveFileName = ownFileQuestion;
    form1->Edit5->setFocus();
    QStringList seen;
    ModalWatcher watcher([&](QWidget *dialog) {
        seen << (qobject_cast<QFileDialog *>(dialog) != nullptr   ? "file dialog"
                 : qobject_cast<QMessageBox *>(dialog) != nullptr ? "box"
                                                                  : "other");
        if (auto *files = qobject_cast<QFileDialog *>(dialog)) {
            QWidget *name = files->focusWidget();
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            TypeText(name, QStringLiteral("/proc/kmitavka.png"));
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            PressKey(dialog, Qt::Key_Return);
        }
    });
    QTest::keyClick(form1->Edit5, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(seen, (QStringList{"file dialog", "box"}));
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    EXPECT_EQ(QApplication::focusWidget(), form1->Edit5);
}

// ---------------------------------------------------------------------------------------------
// Printing

TEST_F(KeepingThePicture, CtrlPPrintsThePictureToThePrinterTheUserSetUp)
{
    DrawTwoGraphs();
    QTest::keyClick(form1->Edit1, Qt::Key_P, Qt::ControlModifier);

    EXPECT_EQ(printerQuestions, 1);
    QFile pdf(printTo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(bytes.count("/Type /Page\n"), 1);
    // The page holds the raster as it is, pixel for pixel (not as a JPEG).
    ExpectSamePixels(ImageInPdf(bytes, Raster().size()), Raster());
}

TEST_F(KeepingThePicture, CtrlPOpensThePrintDialog)
{
    form1->AskPrinter = ownPrinterQuestion;
    int dialogs = 0;
    QString title;
    ModalWatcher watcher([&](QWidget *dialog) {
        dialogs += qobject_cast<QPrintDialog *>(dialog) != nullptr;
        title = dialog->windowTitle();
        qobject_cast<QDialog *>(dialog)->reject();
    });
    QTest::keyClick(form1->Edit1, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(watcher.seen(), 1);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(title, QStringLiteral("Tisk")); // the platform's dialog in Czech
    EXPECT_FALSE(QFile::exists(printTo));
}

TEST_F(KeepingThePicture, APrintThatCannotStartSaysSo)
{
    Click(form1->Button1);
    printTo = QStringLiteral("/proc/kmitavka.pdf");
    BoxAnswer boxes(BoxAnswer::Key(Qt::Key_Return));
    QTest::keyClick(form1->Edit1, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.seen.title, ui::ApplicationTitle());
    EXPECT_EQ(boxes.seen.text, QStringLiteral("Obrázek se nepodařilo vytisknout."));
    EXPECT_EQ(boxes.seen.icon, QMessageBox::Critical);
}

// A lesson that draws and draws: after 3,000 drawings without Mazání the description (and so the
// saved picture's text and the printout) gives the last nine graphs and the count, as short as
// after a dozen; the printout is one page.
TEST_F(KeepingThePicture, ThousandsOfDrawingsKeepTheDescriptionThePngTextAndThePrintoutShort)
{
    Click(form1->Button1);
    for (int n = 0; n < 11; ++n)
        Click(form1->Button1);
    const qsizetype afterTwelve = Description().size();
    for (int n = 12; n < 3000; ++n)
        Click(form1->Button1);
    EXPECT_TRUE(Description().contains(QStringLiteral("Počet grafů: 3000. Prvních 2991 grafů")))
        << Description().toStdString();
    EXPECT_TRUE(Description().contains(QStringLiteral("Graf 3000: barva černá")));
    EXPECT_FALSE(Description().contains(QStringLiteral("Graf 2991:")));
    EXPECT_LE(Description().size(), afterTwelve + 11 * 3);

    QTest::keyClick(form1->Edit1, Qt::Key_S, Qt::ControlModifier);
    const QImage saved(saveAs);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.text("Description"), Description());

    QTest::keyClick(form1->Edit1, Qt::Key_P, Qt::ControlModifier);
    QFile pdf(printTo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll().count("/Type /Page\n"), 1);
}

// What the printer receives, painted on an image standing for an A4 page at 300 dpi: each raster
// pixel as a block of 3 x 3 page pixels of exactly its colour, the rest of the picture's rows
// untouched, and the description's text below the picture.
TEST_F(KeepingThePicture, ThePrintedPictureIsTheRasterInWholeBlocksWithTheDescriptionBelow)
{
    DrawTwoGraphs();
    const QImage raster = Raster();
    constexpr int dpi = 300;
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(dpi / 0.0254));
    page.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QRgb paper = qRgb(0xF0, 0xE0, 0xD0); // a colour the picture does not use
    page.fill(paper);

    ASSERT_TRUE(ui::PrintPicture(page, raster, QSize(625, 433), Description()));

    for (int y = 0; y < raster.height() * 3; ++y) {
        for (int x = 0; x < raster.width() * 3; ++x)
            ASSERT_EQ(page.pixel(x, y), raster.pixel(x / 3, y / 3) | 0xFF000000u) << x << "," << y;
        for (int x = raster.width() * 3; x < page.width(); ++x)
            ASSERT_EQ(page.pixel(x, y), paper) << x << "," << y;
    }
    // The description: dark text in the lines below the picture, within its width.
    int inked = 0;
    for (int y = raster.height() * 3; y < raster.height() * 3 + 600; ++y)
        for (int x = 0; x < page.width(); ++x)
            if (page.pixel(x, y) != paper) {
                ASSERT_LT(x, raster.width() * 3) << "text beyond the picture's width";
                ++inked;
            }
    EXPECT_GT(inked, 1000);
}

TEST(PrintedPixelSize, IsTheWholeNumberNearestToTheScreenSizeThatFitsThePage)
{
    struct Case {
        int rasterWidth; // 625 on a screen of ratio 1, 1250 of ratio 2
        int dpi;
        int pageWidth;
        int side;
    };
    // clang-format off
    const Case cases[] = {
        // raster  dpi   page   side
        {625,      96,   794,   1},
        {625,      300,  2480,  3},  // 3.125
        {625,      600,  4960,  6},  // 6.25
        {625,      1200, 9921,  13}, // 12.5, rounded up
        {625,      1200, 7000,  11}, // 13 would be wider than the page
        {1250,     1200, 9921,  6},  // 6.25
        {1250,     300,  2550,  2},  // 1.5625
        {1250,     300,  2480,  1},  // 2 would be wider than the page
        {625,      72,   595,   0},  // the page is narrower than the raster
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.rasterWidth << " at " << c.dpi << " dpi");
        const QImage raster(c.rasterWidth, c.rasterWidth * 433 / 625, QImage::Format_RGB32);
        EXPECT_EQ(ui::PrintedPixelSize(raster, QSize(625, 433), c.dpi, c.pageWidth), c.side);
    }
}

TEST(PrintPicture, CarriesALongDescriptionOnToTheNextPage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("long.pdf");
    QImage raster(625, 433, QImage::Format_RGB32);
    raster.fill(Qt::white);
    QString description;
    for (int i = 0; i < 200; ++i)
        description += QStringLiteral("Graf %1: barva černá, a = 2.5 j, T = 3 s, fi = 1. ").arg(i);
    {
        QPdfWriter writer(path);
        writer.setResolution(300);
        ASSERT_TRUE(ui::PrintPicture(writer, raster, QSize(625, 433), description));
    }
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_EQ(pdf.readAll().count("/Type /Page\n"), 2);
}

// ---------------------------------------------------------------------------------------------
// The keys while a dialog is open

struct DialogCase {
    const char *name;
    std::function<void(ui::TForm1 &)> open;
    std::function<void(QWidget *)> close;
};

void PrintTo(const DialogCase &c, std::ostream *os) { *os << c.name; }

class KeysUnderADialog : public KeepingThePicture,
                         public ::testing::WithParamInterface<DialogCase> {};

TEST_P(KeysUnderADialog, NeverReachTheMainWindow)
{
    Click(form1->Button1);
    QCursor::setPos(AtPicture());
    bool menuOpened = false;
    bool traced = false;
    int dialogs = 0;
    ModalWatcher watcher([&](QWidget *dialog) {
        ++dialogs;
        for (const QKeyCombination key :
             {Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_P, Qt::SHIFT | Qt::Key_F10,
              QKeyCombination(Qt::Key_Menu), QKeyCombination(Qt::Key_F10), Qt::ALT | Qt::Key_G}) {
            QWidget *target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
            QTest::keyClick(target, key.key(), key.keyboardModifiers());
            menuOpened = menuOpened || form1->PopupMenu1->isVisible() ||
                         form1->MainMenu1->activeAction() != nullptr;
            traced = traced || form1->Trace().IsOn();
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close(); // a menu of the dialog's own control
        }
        GetParam().close(dialog);
    });
    GetParam().open(*form1);

    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(menuOpened);
    EXPECT_FALSE(traced);
    EXPECT_FALSE(form1->Trace().IsOn());
    EXPECT_TRUE(suggestions.isEmpty());
    EXPECT_EQ(printerQuestions, 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Dialogs, KeysUnderADialog, ::testing::Values(
    DialogCase{"TheAboutWindow",
               [](ui::TForm1 &f) { ChooseOProgramu(f); },
               [](QWidget *d) { Click(ButtonCalled(d, "Konec")); }},
    DialogCase{"TheMessageOfAWrongInput",
               [](ui::TForm1 &f) { TypeInto(f.Edit2, "x"); Click(f.Button1); },
               [](QWidget *d) { PressKey(d, Qt::Key_Return); }},
    DialogCase{"TheCloseQuestion",
               [](ui::TForm1 &f) { Click(f.Button3); },
               [](QWidget *d) { PressKey(d, Qt::Key_Escape); }}),
    [](const auto &test) { return std::string(test.param.name); });
// clang-format on

} // namespace
