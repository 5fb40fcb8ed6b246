#pragma once

// Drives the real windows as a person does (clicks, keys, pasting, the menu, the close boxes) and
// answers the modal dialog that a step opens, recording what it showed. Also what the windows
// should show after a command, forecast from the core on its own.

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/application.h"

#include "core/canvas.h"
#include "core/fault.h"
#include "core/graph.h"
#include "core/plot_parameters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace reliability {

// A step takes no longer than this, dialogs answered included: the program stays responsive.
inline constexpr qint64 kResponsiveMs = 1000;

// ---------------------------------------------------------------------------------------------
// The two windows of one run of the program, as start-up creates them.

struct Program {
    std::unique_ptr<ui::TForm1> form1;
    std::unique_ptr<ui::TForm2> form2;
    bool active = false; // the main window became the active window

    Program()
    {
        form1 = std::make_unique<ui::TForm1>();
        ui::Form1 = form1.get();
        form2 = std::make_unique<ui::TForm2>(form1.get());
        ui::Form2 = form2.get();
        form1->show();
        form1->activateWindow();
        active = QTest::qWaitForWindowActive(form1.get());
    }
    ~Program()
    {
        ui::Form2 = nullptr;
        ui::Form1 = nullptr;
        form2.reset();
        form1.reset();
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;
};

// The fields in a fixed order: Edit1 (a), Edit2 (T), Edit3 (fi), Edit5 (tmax).
enum Field { A, T, Fi, Tmax };
inline constexpr Field kFields[] = {A, T, Fi, Tmax};

inline ui::FieldEdit *FieldOf(ui::TForm1 &f, Field field)
{
    switch (field) {
    case A: return f.Edit1;
    case T: return f.Edit2;
    case Fi: return f.Edit3;
    case Tmax: return f.Edit5;
    }
    return nullptr;
}

inline Field FieldNamed(core::InputField field)
{
    switch (field) {
    case core::InputField::Edit1: return A;
    case core::InputField::Edit2: return T;
    case core::InputField::Edit3: return Fi;
    case core::InputField::Edit5: return Tmax;
    }
    return A;
}

// ---------------------------------------------------------------------------------------------
// What a person does

inline void Click(QWidget *control) { QTest::mouseClick(control, Qt::LeftButton); }

// Types a text key by key. QTest::keyClicks knows only Latin-1; a character beyond ASCII comes as
// a key event that carries the character, as an input method delivers it (a surrogate pair as one).
inline void TypeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, char(c.unicode()));
            continue;
        }
        const qsizetype n = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, n), Qt::NoModifier);
        i += n - 1;
    }
}

// Click into the field, select everything, then type the text over it key by key (an empty text
// deletes the selection).
inline void TypeInto(QLineEdit *field, const QString &text)
{
    Click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        TypeText(field, text);
}

// Click into the field, select everything and paste the text over it.
inline void PasteInto(QLineEdit *field, const QString &text)
{
    Click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

// "O programu" in the menu bar, with the mouse.
inline void ChooseOProgramu(ui::TForm1 &f)
{
    QTest::mouseClick(f.MainMenu1, Qt::LeftButton, {},
                      f.MainMenu1->actionGeometry(f.Oprogramu1).center());
}

// The main window's close box: through the window system.
inline void CloseBox(QWidget *window) { window->windowHandle()->close(); }

// ---------------------------------------------------------------------------------------------
// Dialogs

// What one modal dialog showed.
struct Dialog {
    enum Kind { Message, Question, About } kind = Message;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool stayedOpenOnEsc = false; // the about window: Esc did not close it
};

// How a dialog is answered.
enum class Answer {
    Enter,        // the default button
    Escape,       // the escape button; in the about window Esc does nothing and Konec follows
    ClickFirst,   // a click on the leftmost button (OK, Yes)
    ClickLast,    // a click on the rightmost button (OK, No)
    CloseBox,     // the dialog's close box
    TypeAndKonec, // the about window: type into its text, then "Konec"
};

// While it lives, answers each modal dialog as soon as it is shown, from inside the dialog's own
// event loop, and records it.
class DialogAnswerer {
public:
    explicit DialogAnswerer(Answer answer) : answer_(answer)
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ~DialogAnswerer() { timer_.stop(); }
    DialogAnswerer(const DialogAnswerer &) = delete;
    DialogAnswerer &operator=(const DialogAnswerer &) = delete;

    const std::vector<Dialog> &seen() const { return seen_; }

private:
    static QAbstractButton *Button(QWidget *dialog, bool leftmost)
    {
        QAbstractButton *found = nullptr;
        for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>()) {
            if (!b->isVisible())
                continue;
            const int x = b->mapToGlobal(QPoint(0, 0)).x();
            if (found == nullptr || (leftmost ? x < found->mapToGlobal(QPoint(0, 0)).x()
                                              : x > found->mapToGlobal(QPoint(0, 0)).x()))
                found = b;
        }
        return found;
    }

    static void Key(QWidget *dialog, Qt::Key key)
    {
        QWidget *target = dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog;
        QTest::keyClick(target, key);
    }

    void Poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible() || modal == answered_)
            return;
        answered_ = modal;
        Dialog d;
        d.title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            d.kind = box->buttons().size() > 1 ? Dialog::Question : Dialog::Message;
            d.text = box->text();
            d.icon = box->icon();
            seen_.push_back(d);
            switch (answer_) {
            case Answer::Enter: Key(modal, Qt::Key_Return); break;
            case Answer::Escape: Key(modal, Qt::Key_Escape); break;
            case Answer::ClickFirst: QTest::mouseClick(Button(modal, true), Qt::LeftButton); break;
            case Answer::ClickLast: QTest::mouseClick(Button(modal, false), Qt::LeftButton); break;
            case Answer::CloseBox: modal->windowHandle()->close(); break;
            case Answer::TypeAndKonec: QTest::mouseClick(Button(modal, true), Qt::LeftButton); break;
            }
        } else if (auto *about = qobject_cast<ui::TForm2 *>(modal)) {
            d.kind = Dialog::About;
            if (answer_ == Answer::Escape) {
                QTest::keyClick(about, Qt::Key_Escape);
                d.stayedOpenOnEsc = about->isVisible();
            }
            if (answer_ == Answer::TypeAndKonec)
                TypeText(about->Memo1, QStringLiteral("ř "));
            seen_.push_back(d);
            if (answer_ == Answer::CloseBox)
                about->windowHandle()->close();
            else
                QTest::mouseClick(about->Button1, Qt::LeftButton);
        } else {
            Dialog unknown;
            unknown.title = modal->windowTitle();
            unknown.text = QStringLiteral("an unexpected dialog: ") +
                           QString::fromLatin1(modal->metaObject()->className());
            seen_.push_back(unknown);
            modal->close();
        }
        if (!modal->isVisible())
            answered_ = nullptr; // answered: the same dialog object may be shown again
    }

    Answer answer_;
    QTimer timer_;
    QWidget *answered_ = nullptr;
    std::vector<Dialog> seen_;
};

// ---------------------------------------------------------------------------------------------
// Forecasts from the core

// A canvas that only counts: the forecast needs what a drawing does to the colour index and
// whether it faults, not its pixels.
class NullCanvas : public core::Canvas {
public:
    NullCanvas(int width, int height) : width_(width), height_(height) {}
    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void Show() override {}
    void Hide() override {}
    void SetPenColor(core::Color) override {}
    void SetPenStyle(core::PenStyle) override {}
    void SetPenWidth(int) override {}
    void SetFontSize(int) override {}
    void SetFontColor(core::Color) override {}
    void SetBrushColor(core::Color) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override {}
    void TextOut(int, int, std::string_view) override {}
    void FillRect(int, int, int, int) override {}

private:
    int width_, height_;
};

// What "Kreslení" should end in for the given field texts and colour index.
struct DrawForecast {
    std::optional<Field> wrongField;
    QString message;                 // the plain box's text, when a field is wrong
    std::optional<QString> fault;    // the stop box's text, when the arithmetic faults
    bool drawingStarted = false;     // the picture was shown and drawn on
    std::int32_t indexAfter = 0;
};

inline DrawForecast ForecastDraw(const QString texts[4], std::int32_t index, int width, int height)
{
    DrawForecast f;
    f.indexAfter = index;
    const std::string tmax = texts[Tmax].toStdString();
    core::ReadResult read;
    try {
        read = core::ReadPlotParameters(texts[T].toStdString(), texts[Fi].toStdString(),
                                        texts[A].toStdString(), tmax);
    } catch (const core::FloatFault &fault) {
        f.fault = QString::fromUtf8(fault.what()) + QLatin1Char('.');
        return f;
    }
    if (const auto *wrong = std::get_if<core::InputError>(&read)) {
        f.wrongField = FieldNamed(wrong->field);
        f.message = QString::fromStdString(wrong->message);
        return f;
    }
    f.drawingStarted = true;
    NullCanvas canvas(width, height);
    try {
        core::DrawGraph(canvas, std::get<core::TPlotParameters>(read), tmax, f.indexAfter);
    } catch (const core::FloatFault &fault) {
        f.fault = QString::fromUtf8(fault.what()) + QLatin1Char('.');
    }
    return f;
}

// Milliseconds that `step` took.
template <class Step>
qint64 Timed(Step &&step)
{
    QElapsedTimer clock;
    clock.start();
    step();
    return clock.elapsed();
}

} // namespace reliability

// GoogleTest shows a QString as its text, cut short when it is long.
inline void PrintTo(const QString &text, std::ostream *os)
{
    constexpr qsizetype kShown = 60;
    *os << '"' << text.left(kShown).toStdString() << '"';
    if (text.size() > kShown)
        *os << "... (" << text.size() << " characters)";
}
