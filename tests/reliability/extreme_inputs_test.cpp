// Extreme inputs from a person's point of view: typed (or pasted) into the real window, then
// "Kreslení". For each, the program answers without hanging — with a picture, the field's message
// or the fault's stop box — and keeps working: a normal drawing afterwards succeeds. (How fast:
// bench/graph_bench and bench/decimal_bench.)

#include "tests/support/qt_warnings.h"
#include "window_driver.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace reliability;
using testing_support::Click;
using testing_support::PasteInto;
using testing_support::Program;
using testing_support::QtWarnings;
using testing_support::TypeInto;

// How far a drawing got, as the picture shows it.
enum class Drawn {
    Nothing, // the fault came while reading the fields: no raster at all
    Labels,  // the labels, then the fault: no axes
    NoGrid,  // the curve and the axes, then the fault: no dotted grid
    Everything,
};

struct Extreme {
    const char *name;
    QString a, T, fi, tmax;
    std::optional<QString> box; // the text of the box that answers, if any
    std::optional<Field> focus; // the field a wrong input moves the focus to
    std::int32_t indexAfter;
    Drawn drawn;
};

void PrintTo(const Extreme &c, std::ostream *os) { *os << c.name; }

QString Repeated(const char *head, int total, char16_t fill)
{
    const QString start = QString::fromLatin1(head);
    return start + QString(total - start.size(), fill);
}

const QString Invalid = QStringLiteral("Invalid floating point operation.");
const QString Overflow = QStringLiteral("Floating point overflow.");

const Extreme Cases[] = {
    // name                 a       T           fi          tmax
    {"Tmax1e18", "2.5", "3", "1", "1e18", {}, {}, 1, Drawn::Everything},
    {"Tmax9_3e18", "2.5", "3", "1", "9.3e18", Invalid, {}, 1, Drawn::NoGrid},
    {"A8e18", "8e18", "3", "1", "5", Invalid, {}, 0, Drawn::Labels},
    {"T1e_4940", "2.5", "1e-4940", "1", "5", Overflow, {}, 0, Drawn::Nothing},
    {"Fi1e4932", "2.5", "3", "1e4932", "5", Overflow, {}, 0, Drawn::Nothing},
    {"A100000Digits", Repeated("1", 100000, u'0'), "3", "1", "5",
     QStringLiteral("Chybně zadaný údaj a"), A, 0, Drawn::Nothing},
    {"T100000Digits", "2.5", Repeated("0.", 100000, u'9'), "1", "5", {}, {}, 1, Drawn::Everything},
    {"Tmax100000Digits",
     "2.5",
     "3",
     "1",
     Repeated("5.", 100000, u'0'),
     {},
     {},
     1,
     Drawn::Everything},
};

// Columns where the curve of a = 2.5, T = 3, fi = 1, tmax = 5 crosses no grid line, with its row.
const QPoint CurvePoints[] = {{0, 155}, {100, 393}, {171, 306}, {322, 60}, {473, 396}};

QColor Rgb(core::Color c) { return QColor(int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)); }

bool AnyPixelNotWhite(const QImage &raster, const QRect &area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (QColor(raster.pixel(x, y)) != Qt::white)
                return true;
    return false;
}

// Puts a text into a field as a person would: typed when short, pasted when long.
void Enter(QLineEdit *field, const QString &text)
{
    if (text.size() <= 40)
        TypeInto(field, text);
    else
        PasteInto(field, text);
}

class ExtremeInputs : public ::testing::TestWithParam<Extreme> {
protected:
    void SetUp() override { warnings = QtWarnings().size(); }
    void TearDown() override
    {
        for (qsizetype i = warnings; i < QtWarnings().size(); ++i)
            ADD_FAILURE() << "Qt warned: " << QtWarnings()[i].toStdString();
    }
    qsizetype warnings = 0;
};

TEST_P(ExtremeInputs, AnswerAndKeepWorking)
{
    const Extreme &c = GetParam();
    Program program;
    ASSERT_TRUE(program.active);
    ui::TForm1 &f = *program.form1;

    const QString texts[4] = {c.a, c.T, c.fi, c.tmax};
    for (Field field : kFields) {
        const qint64 ms = Timed([&] { Enter(FieldOf(f, field), texts[field]); });
        EXPECT_LE(ms, kHungMs) << "entering " << texts[field].size() << " characters";
        EXPECT_EQ(FieldOf(f, field)->text(), texts[field])
            << "field " << int(field) << " holds " << FieldOf(f, field)->text().size() << " of "
            << texts[field].size() << " characters";
    }

    std::vector<Dialog> dialogs;
    const qint64 ms = Timed([&] {
        DialogAnswerer answerer(Answer::Enter);
        Click(f.Button1);
        QCoreApplication::processEvents();
        dialogs = answerer.seen();
    });
    EXPECT_LE(ms, kHungMs) << "Kreslení took " << ms << " ms";

    ASSERT_EQ(dialogs.size(), c.box ? 1u : 0u);
    if (c.box) {
        EXPECT_EQ(dialogs[0].text, *c.box);
        EXPECT_EQ(dialogs[0].icon, c.focus ? QMessageBox::NoIcon : QMessageBox::Critical);
        EXPECT_EQ(dialogs[0].title, ui::ApplicationTitle());
    }
    if (c.focus) {
        EXPECT_EQ(f.focusWidget(), FieldOf(f, *c.focus));
    }
    EXPECT_EQ(f.GraphColorIndex, c.indexAfter);

    ui::RasterCanvas &picture = f.obrazek->canvas();
    EXPECT_EQ(picture.hasRaster(), c.drawn != Drawn::Nothing);
    if (c.drawn != Drawn::Nothing) {
        const QImage raster = picture.image();
        EXPECT_TRUE(picture.visible());
        // The "y" label's cell; the y axis; the top row, which only the grid reaches (the curve
        // stays between rows 36 and 396, the y axis is column 20).
        EXPECT_TRUE(AnyPixelNotWhite(raster, QRect(10, 1, 12, 16))) << "no label";
        EXPECT_EQ(AnyPixelNotWhite(raster, QRect(20, 30, 1, 150)), c.drawn != Drawn::Labels)
            << "the y axis";
        EXPECT_EQ(AnyPixelNotWhite(raster, QRect(21, 0, 600, 1)), c.drawn == Drawn::Everything)
            << "the grid";
    }

    // The program keeps working: the start values draw a graph in the next colour.
    const std::int32_t index = f.GraphColorIndex;
    const QString start[4] = {"2.5", "3", "1", "5"};
    for (Field field : kFields)
        Enter(FieldOf(f, field), start[field]);
    std::size_t boxes = 0;
    const qint64 again = Timed([&] {
        DialogAnswerer answerer(Answer::Enter);
        Click(f.Button1);
        QCoreApplication::processEvents();
        boxes = answerer.seen().size();
    });
    EXPECT_LE(again, kHungMs);
    EXPECT_EQ(boxes, 0u);
    EXPECT_EQ(f.GraphColorIndex, index + 1);
    const QImage raster = picture.image();
    for (const QPoint &p : CurvePoints)
        EXPECT_EQ(QColor(raster.pixel(p)), Rgb(core::GraphColors(index))) << "column " << p.x();
}

INSTANTIATE_TEST_SUITE_P(, ExtremeInputs, ::testing::ValuesIn(Cases),
                         [](const auto &test) { return std::string(test.param.name); });

// The colour index is a 32-bit signed integer: at the top of its range a command that advances it
// goes on to the bottom of the range, as the drawing's own step does, and the next graph is black.
struct AtTheTop {
    const char *name;
    QPushButton *ui::TForm1::*button;
};

void PrintTo(const AtTheTop &c, std::ostream *os) { *os << c.name; }

class ColourIndexAtTheTop : public ::testing::TestWithParam<AtTheTop> {};

TEST_P(ColourIndexAtTheTop, WrapsToTheBottomOfItsRange)
{
    Program program;
    ASSERT_TRUE(program.active);
    ui::TForm1 &f = *program.form1;
    f.GraphColorIndex = std::numeric_limits<std::int32_t>::max();

    {
        DialogAnswerer answerer(Answer::Enter);
        Click(f.*GetParam().button);
        EXPECT_TRUE(answerer.seen().empty());
    }
    EXPECT_EQ(f.GraphColorIndex, std::numeric_limits<std::int32_t>::min());

    // The new input command emptied a field: type the start value back and draw, in black.
    const QString start[4] = {"2.5", "3", "1", "5"};
    for (Field field : kFields)
        if (FieldOf(f, field)->text().isEmpty())
            Enter(FieldOf(f, field), start[field]);
    {
        DialogAnswerer answerer(Answer::Enter);
        Click(f.Button1);
        EXPECT_TRUE(answerer.seen().empty());
    }
    EXPECT_EQ(f.GraphColorIndex, std::numeric_limits<std::int32_t>::min() + 1);
    const QImage raster = f.obrazek->canvas().image();
    EXPECT_EQ(QColor(raster.pixel(CurvePoints[1])), QColor(Qt::black));
}

INSTANTIATE_TEST_SUITE_P(, ColourIndexAtTheTop,
                         ::testing::Values(AtTheTop{"Kresleni", &ui::TForm1::Button1},
                                           AtTheTop{"NoveZadaniT", &ui::TForm1::Button5},
                                           AtTheTop{"NoveZadaniFi", &ui::TForm1::Button2}),
                         [](const auto &test) { return std::string(test.param.name); });

} // namespace
