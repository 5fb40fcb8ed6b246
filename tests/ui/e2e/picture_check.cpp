// Reads a screenshot of the running program and checks the picture in it.
//
//   picture_check SHOT.png curve|blank WINDOW_X WINDOW_Y WINDOW_WIDTH WINDOW_HEIGHT
//
// Only the main window's rectangle of the screenshot is looked at.
//   curve: the picture shows the graph of a = 2.5, T = 3, fi = 1, tmax = 5 in black: its t axis and
//       y axis are found, the picture stands 152 pixels right of the window's left edge, and the
//       curve passes the rows it must pass.
//   blank: no picture is shown: nowhere a black line as long as the t axis.

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr int W = 625;
constexpr int H = 433;
constexpr int AxisRow = H / 2;
constexpr int AxisColumn = 20;

bool Black(const QImage &shot, int x, int y)
{
    return x >= 0 && y >= 0 && x < shot.width() && y < shot.height() &&
           (shot.pixel(x, y) & 0xFFFFFF) == 0;
}

bool White(const QImage &shot, int x, int y)
{
    return x >= 0 && y >= 0 && x < shot.width() && y < shot.height() &&
           (shot.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
}

// The start of the first black horizontal run at least as long as the picture is wide, less one.
std::optional<QPoint> FindTAxis(const QImage &shot)
{
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        for (int x = 0; x < shot.width(); ++x) {
            run = Black(shot, x, y) ? run + 1 : 0;
            if (run == W - 1)
                return QPoint(x - run + 1, y);
        }
    }
    return std::nullopt;
}

int Fail(const char *what)
{
    std::fprintf(stderr, "picture_check: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 7)
        return Fail("usage: picture_check SHOT.png curve|blank WINDOW_X WINDOW_Y WINDOW_WIDTH "
                    "WINDOW_HEIGHT");
    const QImage screen(QString::fromLocal8Bit(argv[1]));
    if (screen.isNull())
        return Fail("cannot read the screenshot");
    const QString mode = QString::fromLatin1(argv[2]);
    const int windowX = std::atoi(argv[3]);
    const int windowY = std::atoi(argv[4]);
    // Coordinates below are the window's: its outer frame's top-left corner is 0,0.
    const QImage shot = screen.copy(windowX, windowY, std::atoi(argv[5]), std::atoi(argv[6]));
    const std::optional<QPoint> axis = FindTAxis(shot);

    if (mode == QLatin1String("blank")) {
        if (axis)
            return Fail("a picture is shown");
        std::printf("no picture shown\n");
        return 0;
    }
    if (mode != QLatin1String("curve"))
        return Fail("unknown mode");

    if (!axis)
        return Fail("no t axis found");
    const QPoint origin(axis->x(), axis->y() - AxisRow);
    std::printf("picture at %d,%d in the window\n", origin.x(), origin.y());
    if (origin.x() != 152)
        return Fail("the picture is not 152 pixels right of the window's left edge");
    // Below the menu bar, whose height depends on the platform's font.
    const int menuBar = origin.y() - 72;
    if (menuBar < 10 || menuBar > 60)
        return Fail("the picture is not 72 pixels below the menu bar");

    int yAxis = 0;
    for (int y = 0; y < H; ++y)
        yAxis += Black(shot, origin.x() + AxisColumn, origin.y() + y);
    // The dotted grid lines drawn across it afterwards whiten a few of its pixels.
    if (yAxis < H - 2 * 7)
        return Fail("no y axis in column 20");

    struct Point {
        int column, row;
        bool alone; // no axis or grid line near it, so the column is white a few rows away
    };
    const Point curve[] = {{0, 155, true},  {20, 216, false}, {100, 393, true}, {171, 306, true},
                           {322, 60, true}, {473, 396, true}, {624, 60, false}};
    int wrong = 0;
    for (const Point &p : curve) {
        const int x = origin.x() + p.column;
        const int y = origin.y() + p.row;
        const bool ok =
            Black(shot, x, y) && (!p.alone || (White(shot, x, y - 8) && White(shot, x, y + 8)));
        std::printf("column %3d: row %3d %s\n", p.column, p.row, ok ? "black" : "WRONG");
        if (!ok) {
            ++wrong;
            std::printf("  black rows in this column:");
            for (int r = 0; r < H; ++r)
                if (Black(shot, x, origin.y() + r))
                    std::printf(" %d", r);
            std::printf("\n");
        }
    }
    return wrong == 0 ? 0 : Fail("the curve is not where it belongs");
}
