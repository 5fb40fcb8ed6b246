#pragma once

// How the reliability tests answer the modal dialog a step opens, recording what it showed, and
// what the windows should show after a command, forecast from the core on its own. What a person
// does to the windows (clicks, typing, pasting, the menu, the close boxes) is in
// tests/support/window_actions.h, shared with the window tests.

#include "tests/support/null_canvas.h"
#include "tests/support/window_actions.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/application.h"

#include "core/canvas.h"
#include "core/commands.h"
#include "core/graph.h"
#include "core/numbers.h"
#include "core/plot_parameters.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace reliability {

// A step that takes longer than this, dialogs answered included, has hung: no drawing or text,
// however extreme, comes near it, even under the sanitizers on a busy machine. How fast the steps
// are is measured by the benchmarks, not here.
inline constexpr qint64 kHungMs = 20000;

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
    explicit DialogAnswerer(Answer answer)
        : answer_(answer), watcher_([this](QWidget *dialog) { AnswerDialog(dialog); })
    {}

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

    void AnswerDialog(QWidget *modal)
    {
        using testing_support::Click;
        using testing_support::CloseBox;
        using testing_support::PressKey;
        Dialog d;
        d.title = modal->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            d.kind = box->buttons().size() > 1 ? Dialog::Question : Dialog::Message;
            d.text = box->text();
            d.icon = box->icon();
            seen_.push_back(d);
            switch (answer_) {
            case Answer::Enter: PressKey(modal, Qt::Key_Return); break;
            case Answer::Escape: PressKey(modal, Qt::Key_Escape); break;
            case Answer::ClickFirst: Click(Button(modal, true)); break;
            case Answer::ClickLast: Click(Button(modal, false)); break;
            case Answer::CloseBox: CloseBox(modal); break;
            case Answer::TypeAndKonec: Click(Button(modal, true)); break;
            }
        } else if (auto *about = qobject_cast<ui::TForm2 *>(modal)) {
            d.kind = Dialog::About;
            if (answer_ == Answer::Escape) {
                QTest::keyClick(about, Qt::Key_Escape);
                d.stayedOpenOnEsc = about->isVisible();
            }
            if (answer_ == Answer::TypeAndKonec)
                testing_support::TypeText(about->Memo1, QStringLiteral("ř "));
            seen_.push_back(d);
            if (answer_ == Answer::CloseBox)
                CloseBox(about);
            else
                Click(about->Button1);
        } else {
            Dialog unknown;
            unknown.title = modal->windowTitle();
            unknown.text = QStringLiteral("an unexpected dialog: ") +
                           QString::fromLatin1(modal->metaObject()->className());
            seen_.push_back(unknown);
            modal->close();
        }
    }

    Answer answer_;
    std::vector<Dialog> seen_;
    testing_support::ModalWatcher watcher_; // last: it stops before the rest goes
};

// ---------------------------------------------------------------------------------------------
// Forecasts from the core

// What "Kreslení" should end in for the given field texts and colour index.
struct DrawForecast {
    std::optional<Field> wrongField;
    QString message;              // the plain box's text, when a field is wrong
    std::optional<QString> fault; // the stop box's text, when the arithmetic faults
    bool drawingStarted = false;  // the picture was shown and drawn on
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
        f.fault = QString::fromStdString(core::StopBoxText(fault));
        return f;
    }
    if (const auto *wrong = std::get_if<core::InputError>(&read)) {
        f.wrongField = FieldNamed(wrong->field);
        f.message = QString::fromStdString(wrong->message);
        return f;
    }
    f.drawingStarted = true;
    // The forecast needs what a drawing does to the colour index and whether it faults, not its
    // pixels.
    testing_support::NullCanvas canvas(width, height);
    try {
        core::DrawGraph(canvas, std::get<core::TPlotParameters>(read), tmax, f.indexAfter);
    } catch (const core::FloatFault &fault) {
        f.fault = QString::fromStdString(core::StopBoxText(fault));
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
