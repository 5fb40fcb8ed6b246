// The monkey: a long seeded random run of what a person can do to the main window — the five
// buttons by mouse and keyboard, typing and pasting random and hostile texts, editing keys, the
// close question answered every way, the about window opened and closed — checking after every
// step that the windows are in the state the commands explain.
//
//   KMITAVKA_MONKEY_SEED     the seed (a fixed one by default, so CI repeats the same run)
//   KMITAVKA_MONKEY_ACTIONS  how many steps (10,000 by default)

#include "tests/support/qt_warnings.h"
#include "window_driver.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <random>
#include <string>

namespace {

using namespace reliability;
using testing_support::ChooseOProgramu;
using testing_support::Click;
using testing_support::CloseBox;
using testing_support::PasteInto;
using testing_support::Program;
using testing_support::QtWarnings;
using testing_support::TypeInto;

constexpr long kDefaultActions = 10000;
// All random choices come from one generator, so a seed repeats a run. The standard leaves the
// algorithm of std::uniform_int_distribution open, so another standard library may turn the same
// seed into different steps.
constexpr std::uint64_t kDefaultSeed = 20240611;

// Takes the variable only if the whole of it is a decimal number that is not negative: "500" gives
// 500 and "0" gives 0, while "10k", "-5", an empty value or an unset variable give the fallback.
long EnvNumber(const char *name, long fallback)
{
    const char *value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return fallback;
    char *end = nullptr;
    const long n = std::strtol(value, &end, 10);
    return end != value && *end == '\0' && n >= 0 ? n : fallback;
}

// Adding 1 to the largest int32 would be undefined behaviour, so the wrap is written out:
// 2147483647 goes to -2147483648.
std::int32_t Advanced(std::int32_t index)
{
    return index == std::numeric_limits<std::int32_t>::max()
               ? std::numeric_limits<std::int32_t>::min()
               : index + 1;
}

// What the commands so far explain: the state a step must leave the windows in.
struct Model {
    // Indexed by Field, in the order a, T, fi, tmax. These defaults are the state of a freshly
    // started window, which is why Do can go back to Model{} after a run has ended.
    std::array<QString, 4> text{QStringLiteral("2.5"), QStringLiteral("3"), QStringLiteral("1"),
                                QStringLiteral("5")};
    // Texts entered into a field whose flag is set are not taken into the model, so the field must
    // still show its old text.
    std::array<bool, 4> readOnly{};
    std::int32_t index = 0;
    bool pictureVisible = true;
    // Separate from pictureVisible because Erase hides the picture but leaves a raster behind, and
    // a draw that fails while reading the fields changes neither.
    bool rasterMade = false;
};

// Texts a person may put into a field, the hostile ones included.
class Texts {
public:
    explicit Texts(std::mt19937_64 &rng) : rng_(rng) {}

    // Out of 20 picks, 4 are hostile, 2 junk, 3 numbers, 1 very long and the other 10 ordinary
    // values.
    QString Next()
    {
        switch (Pick(20)) {
        case 0:
        case 1:
        case 2:
        case 3: return Hostile();
        case 4:
        case 5: return Junk();
        case 6:
        case 7:
        case 8: return Number();
        case 9: return Long();
        default: return Nice();
        }
    }

private:
    // Gives 0 to n - 1, both included; n must be at least 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    QString Hostile()
    {
        // Many entries sit at the edges of the 80-bit format: 1e4932 still fits and 1e4933 does
        // not, 1e-4940 and 1e-4950 are denormal, and the two 19-digit integers lie on either side
        // of the int64 limit. A digit after a byte escape is written as \x31 because a hexadecimal
        // escape swallows any hexadecimal digits that follow it.
        static const char *const table[] = {
            "",
            " ",
            "   ",
            "1e4933",
            "-1e4933",
            "-0",
            "1e-4950",
            "1e-4940",
            "1e4932",
            "-1e4932",
            "7.69e18",
            "8e18",
            "9.3e18",
            "1e18",
            "9223372036854775808",
            "9223372036854775807",
            ".",
            "-.",
            "e5",
            "+e-1",
            "1e",
            "1e+",
            "1,5",
            "2.5 ",
            " 2.5",
            "+",
            "-",
            "--1",
            "$10",
            "x",
            "1.5.2",
            "0x10",
            "inf",
            "nan",
            "1e99999999999999999999",
            "1e-99999999999999999999",
            "\xEF\xBC\x92",                     // a full-width two
            "\xE2\x88\x92\x31",                 // a minus sign and 1
            "\xC4\x9B\xC5\xA1\xC4\x8D\xC5\x99", // Czech letters
            "3\xC2\xBD",                        // 3 and a half sign
            "\xC2\xA0\x31",                     // a no-break space and 1
            "\xE2\x88\x9E",                     // infinity
            "\xF0\x9F\x98\x80\x31",             // an emoji and 1
        };
        return QString::fromUtf8(table[Pick(int(std::size(table)))]);
    }

    QString Junk()
    {
        // Held as a QString so that indexing picks whole characters: the last one is two bytes in
        // UTF-8 but a single QChar.
        static const QString alphabet = QString::fromUtf8("0123456789.eE+- ,x\xC4\x9B");
        QString s;
        // The length is drawn once, from 0 to 13, so an empty text is possible.
        for (int n = Pick(14); n > 0; --n)
            s += alphabet[Pick(int(alphabet.size()))];
        return s;
    }

    QString Digits(int n)
    {
        QString s;
        for (; n > 0; --n)
            s += QChar(u'0' + Pick(10));
        return s;
    }

    // A number of the grammar, with any magnitude.
    QString Number()
    {
        // The digits before and after the point may both be missing, so a lone sign, "-." or even
        // an empty text can come out.
        QString s = QString(Pick(4) == 0 ? " " : "") + (Pick(3) == 0 ? (Pick(2) ? "-" : "+") : "");
        s += Digits(Pick(7));
        if (Pick(2))
            s += QLatin1Char('.') + Digits(Pick(5));
        // One to four exponent digits reach up to 9999 either way, well past both ends of the
        // 80-bit range.
        if (Pick(3) == 0)
            s += QLatin1Char(Pick(2) ? 'e' : 'E') + QString(Pick(2) ? "-" : "") +
                 Digits(1 + Pick(4));
        return s;
    }

    // Long digit strings, up to 100,000 digits.
    QString Long()
    {
        // Each form below comes out at exactly n characters. A length of 40 is the longest that
        // Type may still enter by keys; the others are pasted. With n = 100000 the third form is
        // 10^-99998, far below the smallest denormal.
        static const int lengths[] = {40, 1000, 10000, 100000};
        const int n = lengths[Pick(4)];
        switch (Pick(4)) {
        case 0: return QStringLiteral("1") + QString(n - 1, u'0');
        case 1: return QString(n, u'9');
        case 2: return QStringLiteral("0.") + QString(n - 3, u'0') + QLatin1Char('1');
        default: return QStringLiteral("2.") + Digits(n - 2);
        }
    }

public:
    // Values that draw, so that many steps reach the picture.
    QString Nice(Field field)
    {
        // The rows follow the Field order a, T, fi, tmax; a new row or a changed order has to
        // match that enum.
        static const char *const table[4][6] = {{"1", "2.5", "7", "10", "1.5", "3.25"},
                                                {"3", "0.5", "1", "2.5", "10", "0.1"},
                                                {"1", "0", "-0.5", "12", "0.25", "-."},
                                                {"5", "1", "0.5", "12", "25", "100"}};
        return QString::fromLatin1(table[field][Pick(6)]);
    }

    // These are drawn without knowing the field they go to, so a following draw may still fail;
    // the forecast in Do decides what is expected.
    QString Nice()
    {
        static const char *const table[] = {"1", "2.5",  "3",  "7",   "0.5",  "1.5",  "10", "12",
                                            "0", "-0.5", "25", "100", "0.25", "4.75", "2",  "5"};
        return QString::fromLatin1(table[Pick(int(std::size(table)))]);
    }

private:
    std::mt19937_64 &rng_;
};

// Mouse clicks and the Space key both end in Do with one of these values, so a command is checked
// by the same rules however it was given.
enum class Command { Draw, NewT, NewFi, Erase, End, AskToClose, About };

const char *Name(Command c)
{
    switch (c) {
    case Command::Draw: return "Kreslení";
    case Command::NewT: return "Nové zadání T";
    case Command::NewFi: return "Nové zadání fi";
    case Command::Erase: return "Mazání";
    case Command::End: return "Konec";
    case Command::AskToClose: return "the close box";
    case Command::About: return "O programu";
    }
    // Reached only for a value outside the enum; without a default label in the switch, compilers
    // can warn about an enumerator that has no name yet.
    return "";
}

const char *Name(Answer a)
{
    switch (a) {
    case Answer::Enter: return "Enter";
    case Answer::Escape: return "Esc";
    case Answer::ClickFirst: return "click left button";
    case Answer::ClickLast: return "click right button";
    case Answer::CloseBox: return "dialog close box";
    case Answer::TypeAndKonec: return "type, then Konec";
    }
    return "";
}

// Keeps a running program beside a Model of what it should look like. A command first works out
// the next model, then acts on the window, then compares the two; typing and editing update the
// model after the act. The first step with a failure ends the run, since later differences would
// only be its consequences.
class Monkey {
public:
    Monkey(std::uint64_t seed, long actions)
        : rng_(seed), texts_(rng_), seed_(seed), actions_(actions)
    {
        // If the window does not become active, the failure is recorded here and Run stops after
        // its first step.
        program_ = std::make_unique<Program>();
        EXPECT_TRUE(program_->active);
    }

    void Run()
    {
        // Warnings already collected, by earlier tests or by the start of the first program, are
        // not charged to the monkey.
        warningsBefore_ = QtWarnings().size();
        QElapsedTimer clock;
        clock.start();
        for (step_ = 1; step_ <= actions_; ++step_) {
            Step();
            // An ASSERT inside a step returns only from the method it stands in, so the loop has
            // to ask for failures itself. The seed and the last steps are printed for repeating
            // the run.
            if (::testing::Test::HasFailure()) {
                std::printf("monkey: seed %llu failed at step %ld; the last steps were:\n",
                            static_cast<unsigned long long>(seed_), step_);
                for (const std::string &line : recent_)
                    std::printf("  %s\n", line.c_str());
                return;
            }
        }
        std::printf("monkey: seed %llu, %ld steps in %.1f s, slowest %lld ms; %d draws (%d drawn, "
                    "%d wrong input, %d faults), %d dialogs answered, %d runs ended by Yes\n",
                    static_cast<unsigned long long>(seed_), actions_,
                    static_cast<double>(clock.elapsed()) / 1000.0, static_cast<long long>(slowest_),
                    draws_, drawn_, rejected_, faults_, dialogs_, runsEnded_);
        // One step can log several entries, for example five for a fill-in, so these counts add up
        // to more than the steps.
        for (const auto &[what, n] : counts_)
            std::printf("  %6d  %s\n", n, what.c_str());
    }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    ui::TForm1 &F() { return *program_->form1; }

    void Log(const std::string &what)
    {
        // The part before the first colon is the kind of action that is counted; the details after
        // it appear only in the recent lines.
        ++counts_[what.substr(0, what.find(':'))];
        recent_.push_back("step " + std::to_string(step_) + ": " + what);
        // Keeps 25 lines, not 25 steps: five fill-ins in a row already use them up.
        if (recent_.size() > 25)
            recent_.pop_front();
    }

    void Step()
    {
        // The limits are cumulative percentages: 22 for drawing, 4 for each new input, 3, 2, 1 and
        // 2 for the rarer commands, then 14 filling in, 22 typing, 14 editing keys and 12
        // keyboard. Inserting an action shifts the shares of those after it.
        const int roll = Pick(100);
        if (roll < 22)
            Do(
                Command::Draw, [this] { Click(F().Button1); }, "click");
        else if (roll < 26)
            Do(
                Command::NewT, [this] { Click(F().Button5); }, "click");
        else if (roll < 30)
            Do(
                Command::NewFi, [this] { Click(F().Button2); }, "click");
        else if (roll < 33)
            Do(
                Command::Erase, [this] { Click(F().Button4); }, "click");
        else if (roll < 35)
            Do(
                Command::End, [this] { Click(F().Button3); }, "click");
        else if (roll < 36)
            Do(
                Command::AskToClose, [this] { CloseBox(&F()); }, "window system");
        else if (roll < 38)
            Do(
                Command::About, [this] { ChooseOProgramu(F()); }, "menu");
        else if (roll < 52)
            FillIn();
        else if (roll < 74)
            Type();
        else if (roll < 88)
            EditKey();
        else
            Keyboard();
    }

    // Runs one command with its dialog answered, and checks what it left.
    void Do(Command command, const std::function<void()> &press, const char *how)
    {
        // Six is the number of Answer values; a new one needs a larger range here or it is never
        // picked. The two closing commands replace this pick below.
        Answer answer = static_cast<Answer>(Pick(6));
        if (command == Command::End || command == Command::AskToClose) {
            // Yes (which ends the run) one time in eight, No or no answer otherwise.
            static const Answer yes[] = {Answer::Enter, Answer::ClickFirst, Answer::TypeAndKonec};
            static const Answer no[] = {Answer::Escape, Answer::ClickLast, Answer::CloseBox};
            answer = Pick(8) == 0 ? yes[Pick(3)] : no[Pick(3)];
        }
        // Logged before the press, so the recent lines include the action that fails.
        Log(std::string(Name(command)) + ": by " + how + ", dialog answered by " + Name(answer));

        DrawForecast forecast;
        std::optional<Field> focus;
        bool expectDialog = false;
        bool ends = false;
        // Changes are collected in a copy; model_ takes them over only once the dialogs have been
        // checked.
        Model next = model_;
        switch (command) {
        case Command::Draw:
            // Worked out from the model's texts and index, before the press, so the program is
            // compared with an independent expectation.
            forecast = ForecastDraw(model_.text.data(), model_.index, F().obrazek->canvas().Width(),
                                    F().obrazek->canvas().Height());
            // Drawing unlocks all four fields whether it succeeds, meets a wrong input or faults.
            next.readOnly = {};
            next.index = forecast.indexAfter;
            // When drawing never starts, the picture stays as it was: hidden after Erase, or
            // showing the previous graph.
            if (forecast.drawingStarted) {
                next.pictureVisible = true;
                next.rasterMade = true;
            }
            expectDialog = forecast.wrongField || forecast.fault;
            focus = forecast.wrongField;
            ++draws_;
            // Exactly one of the three counters grows, so they add up to draws_; a wrong field is
            // looked at before a fault.
            forecast.wrongField ? ++rejected_ : forecast.fault ? ++faults_ : ++drawn_;
            break;
        case Command::NewT:
        case Command::NewFi: {
            // Every field but the emptied one becomes read-only; the emptied one keeps its flag.
            const Field emptied = command == Command::NewT ? T : Fi;
            // Since the emptied field keeps its flag, NewFi followed by NewT leaves all four
            // fields read-only: the first locks T, and the second locks fi without unlocking T.
            // The next draw frees them.
            for (Field f : kFields)
                if (f != emptied)
                    next.readOnly[f] = true;
            next.text[emptied].clear();
            next.index = Advanced(model_.index);
            focus = emptied;
            break;
        }
        case Command::Erase:
            // Emptied even when read-only, and the read-only flags stay as they are.
            for (Field f : kFields)
                next.text[f].clear();
            next.index = 0;
            next.pictureVisible = false;
            // Erase leaves a raster even if nothing was drawn before; ExpectWhitePicture then
            // examines it.
            next.rasterMade = true;
            focus = A;
            break;
        case Command::End:
        case Command::AskToClose:
            expectDialog = true;
            // Enter and a click on the left button answer Yes (so does "type, then Konec", which in
            // a message box is a click on its left button).
            ends = answer == Answer::Enter || answer == Answer::ClickFirst ||
                   answer == Answer::TypeAndKonec;
            break;
        case Command::About: expectDialog = true; break;
        }

        std::vector<Dialog> dialogs;
        // The answerer has to be in place before the press, because a modal box runs its own event
        // loop and holds the press until something closes it. What it saw is copied out before it
        // goes away.
        Perform([&] {
            DialogAnswerer answerer(answer);
            press();
            dialogs = answerer.seen();
        });
        dialogs_ += int(dialogs.size());

        // The dialog the command had to show, and nothing else.
        ASSERT_EQ(dialogs.size(), expectDialog ? 1u : 0u)
            << Name(command) << (dialogs.empty() ? "" : ": " + dialogs[0].text.toStdString());
        // The assertion above makes sure there is exactly one entry to look at.
        if (expectDialog) {
            const Dialog &d = dialogs[0];
            switch (command) {
            case Command::Draw:
                EXPECT_EQ(d.kind, Dialog::Message);
                EXPECT_EQ(d.title, ui::ApplicationTitle());
                EXPECT_EQ(d.text, forecast.fault ? *forecast.fault : forecast.message);
                // The icon tells the two failures apart: a fault shows the critical one, a wrong
                // input shows none.
                EXPECT_EQ(d.icon, forecast.fault ? QMessageBox::Critical : QMessageBox::NoIcon);
                break;
            case Command::End:
            case Command::AskToClose:
                EXPECT_EQ(d.kind, Dialog::Question);
                EXPECT_EQ(d.title, "Confirm");
                EXPECT_EQ(d.text, "Opravdu chcete skončit?");
                EXPECT_EQ(d.icon, QMessageBox::Question);
                break;
            case Command::About:
                EXPECT_EQ(d.kind, Dialog::About);
                // Esc must not close the about window; with the other answers there was no Esc to
                // judge.
                if (answer == Answer::Escape) {
                    EXPECT_TRUE(d.stayedOpenOnEsc) << "Esc closed the about window";
                }
                break;
            default: break;
            }
        }

        if (ends) {
            // Yes ends the program: its main window closes. The next step starts a new run.
            EXPECT_FALSE(F().isVisible()) << "Yes left the main window open";
            ++runsEnded_;
            // The old program is destroyed first. Assigning the new one directly would construct
            // it while the old one still existed.
            program_.reset();
            program_ = std::make_unique<Program>();
            EXPECT_TRUE(program_->active) << "the new run's main window did not become active";
            model_ = Model{};
            // Returning here skips taking over next, which describes the run that has just ended.
            CheckState({});
            return;
        }
        model_ = next;
        CheckState(focus);
        if (command == Command::Erase)
            ExpectWhitePicture();
    }

    // Types values that draw into all four fields, now and then one of them extreme or wrong.
    void FillIn()
    {
        // In one fill-in out of three, one field gets a text from the full mixture; -1 matches no
        // field.
        const int odd = Pick(3) == 0 ? Pick(4) : -1;
        Log("fill in: four values");
        for (Field field : kFields)
            Type(field, field == odd ? texts_.Next() : texts_.Nice(field));
    }

    // Types or pastes a text over a field's text.
    void Type() { Type(kFields[Pick(4)], texts_.Next()); }

    void Type(Field field, const QString &text)
    {
        // Only texts of up to 40 characters are typed, and of those about three in four. A
        // character outside the basic plane, such as the emoji, is two surrogate QChars, so a text
        // holding one is pasted.
        const bool byKeys =
            text.size() <= 40 && Pick(4) != 0 &&
            std::none_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
        Log(std::string(byKeys ? "type" : "paste") + ": " + std::to_string(text.size()) +
            " characters into field " + std::to_string(int(field)) + " '" +
            text.left(24).toStdString() + "'");
        Perform([&] {
            if (byKeys)
                TypeInto(FieldOf(F(), field), text);
            else
                PasteInto(FieldOf(F(), field), text);
        });
        // The entry is attempted on read-only fields too, so CheckState also proves that they
        // refuse it.
        if (!model_.readOnly[field])
            model_.text[field] = text;
        CheckState({});
    }

    // A click into a field and an editing key where the cursor is.
    void EditKey()
    {
        // Undo, cut, paste and the cursor's place depend on things the model does not hold. For an
        // editable field the model therefore takes over what the field shows after the key; the
        // other fields, the index and the picture are still compared with what was known before.
        const Field field = kFields[Pick(4)];
        static const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char *name;
        } keys[] = {{Qt::Key_Backspace, {}, "Backspace"},
                    {Qt::Key_Delete, {}, "Delete"},
                    {Qt::Key_Home, {}, "Home"},
                    {Qt::Key_End, {}, "End"},
                    {Qt::Key_Z, Qt::ControlModifier, "Ctrl+Z"},
                    {Qt::Key_X, Qt::ControlModifier, "Ctrl+X"},
                    {Qt::Key_V, Qt::ControlModifier, "Ctrl+V"},
                    {Qt::Key_5, {}, "5"},
                    {Qt::Key_Period, {}, "."},
                    {Qt::Key_E, {}, "e"},
                    {Qt::Key_Minus, {}, "-"}};
        const auto &k = keys[Pick(int(std::size(keys)))];
        Log(std::string("edit key: ") + k.name + " in field " + std::to_string(int(field)));
        Perform([&] {
            ui::FieldEdit *edit = FieldOf(F(), field);
            Click(edit);
            QTest::keyClick(edit, k.key, k.modifiers);
        });
        // What an editable field now holds follows from where the cursor was; a read-only one
        // holds what it held.
        if (!model_.readOnly[field])
            model_.text[field] = FieldOf(F(), field)->text();
        CheckState({});
    }

    // Tab to a control and press Space there: on a button that is its command, in a field a blank.
    void Keyboard()
    {
        const int tabs = 1 + Pick(9);
        QWidget *target = nullptr;
        Perform([&] {
            for (int i = 0; i < tabs; ++i) {
                // Tab goes to whatever has the focus now, or to the form itself when nothing has
                // it.
                QWidget *focused = F().focusWidget() != nullptr ? F().focusWidget() : &F();
                QTest::keyClick(focused, Qt::Key_Tab);
            }
            target = F().focusWidget();
        });
        Log("tab: " + std::to_string(tabs) + " times");
        // Moving the focus must change nothing: no text, index, picture or dialog.
        CheckState({});
        if (::testing::Test::HasFailure() || target == nullptr)
            return;
        auto *button = qobject_cast<QPushButton *>(target);
        if (button == nullptr) {
            for (Field field : kFields) {
                if (target != FieldOf(F(), field))
                    continue;
                Log("space: in field " + std::to_string(int(field)));
                Perform([&] { QTest::keyClick(target, Qt::Key_Space); });
                // The blank may replace a selection or go in at the cursor, so the text is read
                // back, as in EditKey.
                if (!model_.readOnly[field])
                    model_.text[field] = FieldOf(F(), field)->text();
                CheckState({});
            }
            // A target that is neither a button nor one of the four fields gets no Space.
            return;
        }
        // The captured button belongs to the present program. Do calls this once, before it can
        // replace the program after a Yes.
        const auto press = [button] { QTest::keyClick(button, Qt::Key_Space); };
        if (button == F().Button1)
            Do(Command::Draw, press, "Space");
        else if (button == F().Button5)
            Do(Command::NewT, press, "Space");
        else if (button == F().Button2)
            Do(Command::NewFi, press, "Space");
        else if (button == F().Button4)
            Do(Command::Erase, press, "Space");
        else if (button == F().Button3)
            Do(Command::End, press, "Space");
        else
            ADD_FAILURE() << "focus on an unknown button " << button->text().toStdString();
    }

    // Runs a person's action: no exception may leave it, and it must not keep the person waiting.
    void Perform(const std::function<void()> &action)
    {
        // Stays 0 if the action throws, so an escaped exception is reported as that alone and not
        // as a slow step as well. Catching it here also lets Run print the seed and the last
        // steps.
        qint64 ms = 0;
        try {
            ms = Timed([&] {
                action();
                QCoreApplication::processEvents(); // the repaints the action asked for
            });
        } catch (const std::exception &e) {
            ADD_FAILURE() << "an exception escaped: " << e.what();
        } catch (...) {
            ADD_FAILURE() << "an exception escaped";
        }
        slowest_ = std::max(slowest_, ms);
        EXPECT_LE(ms, kHungMs) << "the step took " << ms << " ms";
    }

    // Compares the whole visible state with model_, which must be up to date before the call. An
    // empty focus means that the step makes no promise about where the focus is.
    void CheckState(std::optional<Field> focus)
    {
        ui::TForm1 &f = F();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog was left open";
        EXPECT_FALSE(program_->form2->isVisible()) << "the about window was left open";
        EXPECT_TRUE(f.isVisible() && f.isEnabled()) << "the main window is gone or disabled";
        EXPECT_EQ(f.GraphColorIndex, model_.index);
        for (Field field : kFields) {
            const QLineEdit *edit = FieldOf(f, field);
            EXPECT_EQ(edit->isReadOnly(), model_.readOnly[field]) << "field " << int(field);
            EXPECT_EQ(edit->text(), model_.text[field])
                << "field " << int(field) << " holds " << edit->text().size() << " characters, "
                << model_.text[field].size() << " typed";
        }
        EXPECT_EQ(f.obrazek->canvas().visible(), model_.pictureVisible);
        EXPECT_EQ(f.obrazek->canvas().hasRaster(), model_.rasterMade);
        if (focus) {
            QLineEdit *edit = FieldOf(f, *focus);
            EXPECT_EQ(f.focusWidget(), edit) << "the focus is not in field " << int(*focus);
            // For a field that a command has emptied both sides are empty; the check has force
            // after a wrong input, where the rejected text must be selected.
            EXPECT_EQ(edit->selectedText(), edit->text()) << "the field's text is not all selected";
        }
        const QStringList &warnings = QtWarnings();
        for (qsizetype i = warningsBefore_; i < warnings.size(); ++i)
            ADD_FAILURE() << "Qt warned: " << warnings[i].toStdString();
        // Moved on so that each warning is reported once, at the step that caused it.
        warningsBefore_ = warnings.size();
    }

    void ExpectWhitePicture()
    {
        const QImage &raster = F().obrazek->canvas().image();
        // Made in the raster's own size and format, so only the pixels can make the comparison
        // fail.
        QImage white(raster.size(), raster.format());
        white.fill(Qt::white);
        EXPECT_TRUE(raster == white) << "Mazání left the picture not white";
    }

    // Must be declared before texts_: members are initialised in declaration order, and texts_
    // keeps a reference to this generator so that both draw from one sequence.
    std::mt19937_64 rng_;
    Texts texts_;
    std::uint64_t seed_;
    long actions_;
    long step_ = 0;
    std::unique_ptr<Program> program_;
    Model model_;
    qsizetype warningsBefore_ = 0;
    std::deque<std::string> recent_;
    std::map<std::string, int> counts_;
    qint64 slowest_ = 0;
    int draws_ = 0, drawn_ = 0, rejected_ = 0, faults_ = 0, dialogs_ = 0, runsEnded_ = 0;
};

TEST(Monkey, TenThousandRandomStepsLeaveTheWindowsInTheStateTheCommandsExplain)
{
    const auto seed = static_cast<std::uint64_t>(EnvNumber("KMITAVKA_MONKEY_SEED", kDefaultSeed));
    const long actions = EnvNumber("KMITAVKA_MONKEY_ACTIONS", kDefaultActions);
    // Recorded in the test report too, so a run can be repeated from the report alone.
    RecordProperty("seed", std::to_string(seed));
    RecordProperty("actions", std::to_string(actions));
    Monkey monkey(seed, actions);
    monkey.Run();
}

} // namespace
