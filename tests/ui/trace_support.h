#pragma once

// What the trace mode's window tests share: a sound sink that keeps every sound it is handed, the
// accessibility events the window sends while a screen reader would listen, the graphs drawn as
// the core traces them (to compare the window's trace with), and the check that the cursor and
// the readout are painted over the raster and never into it.

#include "windows_fixture.h"

#include "ui/picture_trace.h"
#include "ui/sound.h"
#include "ui/text.h"

#include "core/forms.h"
#include "core/graph.h"
#include "core/plot_parameters.h"
#include "core/sound.h"
#include "core/trace.h"

#include <QAccessible>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <memory>
#include <variant>
#include <vector>

namespace testing_support {

// What the program's sound sinks were handed, in order.
struct HandedSounds {
    std::vector<QByteArray> sounds;
    int stops = 0;
    bool plays = true; // whether the sinks say they play (false: no sound device)
};

class KeepingSink final : public ui::SoundSink {
public:
    explicit KeepingSink(std::shared_ptr<HandedSounds> handed) : handed_(std::move(handed)) {}
    bool Play(const QByteArray &pcm) override
    {
        handed_->sounds.push_back(pcm);
        return handed_->plays;
    }
    void Stop() override { ++handed_->stops; }

private:
    std::shared_ptr<HandedSounds> handed_;
};

// While it lives, the program's sound players make sinks that keep what they are handed.
class SoundsKept {
public:
    SoundsKept()
    {
        ui::UseSoundSink([handed = handed] { return std::make_unique<KeepingSink>(handed); });
    }
    ~SoundsKept() { ui::UseSoundSink(nullptr); }
    SoundsKept(const SoundsKept &) = delete;
    SoundsKept &operator=(const SoundsKept &) = delete;

    std::shared_ptr<HandedSounds> handed = std::make_shared<HandedSounds>();
};

// An accessibility event as the window sent it, and the object it is about as assistive technology
// finds it at that moment: its role, name and description, and the widget of its parent.
struct AccessibleEventSeen {
    QAccessible::Event type;
    QObject *object; // the object's widget; none for the traced point
    QAccessible::Role role;
    QString name;
    QString description;
    QObject *parent; // the widget of the object's parent
};

// While it lives, the platform's accessibility is on, as when a screen reader listens (Qt sends
// its events only then), and the events are kept instead of being passed to the platform.
class AccessibleEventsKept {
public:
    AccessibleEventsKept()
    {
        platform_ = QGuiApplicationPrivate::platformIntegration()->accessibility();
        if (platform_ != nullptr)
            platform_->setActive(true);
        kept_ = &events;
        previous_ = QAccessible::installUpdateHandler(&Keep);
    }
    ~AccessibleEventsKept()
    {
        QAccessible::installUpdateHandler(previous_);
        kept_ = nullptr;
        if (platform_ != nullptr)
            platform_->setActive(false);
    }
    AccessibleEventsKept(const AccessibleEventsKept &) = delete;
    AccessibleEventsKept &operator=(const AccessibleEventsKept &) = delete;

    bool active() const { return QAccessible::isActive(); }

    // The events of one kind about one widget, in order.
    std::vector<AccessibleEventSeen> Of(QAccessible::Event type, const QObject *object) const
    {
        std::vector<AccessibleEventSeen> found;
        for (const AccessibleEventSeen &event : events)
            if (event.type == type && event.object == object)
                found.push_back(event);
        return found;
    }
    // The events of one kind about the children of one widget (objects without a widget).
    std::vector<AccessibleEventSeen> OfChildrenOf(QAccessible::Event type,
                                                  const QObject *parent) const
    {
        std::vector<AccessibleEventSeen> found;
        for (const AccessibleEventSeen &event : events)
            if (event.type == type && event.object == nullptr && event.parent == parent)
                found.push_back(event);
        return found;
    }

    std::vector<AccessibleEventSeen> events;

private:
    static void Keep(QAccessibleEvent *event)
    {
        if (kept_ == nullptr)
            return;
        AccessibleEventSeen seen{event->type(), event->object(), QAccessible::NoRole, {}, {},
                                 nullptr};
        if (QAccessibleInterface *about = event->accessibleInterface()) {
            seen.role = about->role();
            seen.name = about->text(QAccessible::Name);
            seen.description = about->text(QAccessible::Description);
            if (QAccessibleInterface *parent = about->parent())
                seen.parent = parent->object();
        }
        kept_->push_back(seen);
    }

    static inline std::vector<AccessibleEventSeen> *kept_ = nullptr;
    QPlatformAccessibility *platform_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
};

// What assistive technology finds of the traced point: the name of the picture's child, none
// while nothing is traced.
inline QString TracedPointSaid(const ui::TForm1 &f)
{
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(f.obrazek);
    if (picture == nullptr || picture->childCount() != 1)
        return {};
    return picture->child(0)->text(QAccessible::Name);
}

// The inputs of a graph, as typed into the four fields.
struct GraphInputs {
    QString a = QStringLiteral("2.5");
    QString T = QStringLiteral("3");
    QString fi = QStringLiteral("1");
    QString tmax = QStringLiteral("5");
};

// Types the inputs into the four fields and presses "Kreslení".
inline void DrawGraph(ui::TForm1 &f, const GraphInputs &g)
{
    TypeInto(f.Edit1, g.a);
    TypeInto(f.Edit2, g.T);
    TypeInto(f.Edit3, g.fi);
    TypeInto(f.Edit5, g.tmax);
    Click(f.Button1);
}

// The graphs drawn, one "Kreslení" each from a fresh picture, as the core traces them on the
// window's picture at its present size: the core's own answer to compare the window's trace with.
inline std::vector<core::TracedGraph> CoresGraphs(ui::TForm1 &f,
                                                  const std::vector<GraphInputs> &drawn)
{
    ui::RasterCanvas &canvas = f.obrazek->canvas();
    const core::TraceGeometry geometry{canvas.Width(), canvas.Height(),
                                       core::YAxisColumn(canvas.Scale())};
    std::vector<core::TracedGraph> graphs;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const GraphInputs &g = drawn[i];
        const core::ReadResult read = core::ReadPlotParameters(
            g.T.toStdString(), g.fi.toStdString(), g.a.toStdString(), g.tmax.toStdString());
        const std::optional<core::GraphTrace> trace =
            core::GraphTrace::Make(std::get<core::TPlotParameters>(read), geometry);
        EXPECT_TRUE(trace.has_value());
        if (trace)
            graphs.push_back({*trace, i + 1, core::GraphColors(std::int32_t(i))});
    }
    return graphs;
}

inline QRgb CursorRgb()
{
    const core::Color c = core::Tracing.cursorColor;
    return qRgb(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

// The picture as the screen shows it, in device pixels.
inline QImage Shown(ui::TForm1 &f)
{
    return f.obrazek->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The picture shows the raster with the cursor at `point` and the readout box over it, in device
// pixels: the line through the point's column above and below the marker and the square ring of
// the marker in the cursor's colour, the point itself as drawn, the box with its border and some
// text, and every other pixel the raster's.
inline void ExpectCursorOverRaster(ui::TForm1 &f, const core::TracePoint &point)
{
    const QImage raster = f.obrazek->canvas().image().convertToFormat(QImage::Format_RGB32);
    const QImage shown = Shown(f);
    ASSERT_EQ(shown.size(), raster.size());
    const qreal ratio = f.obrazek->devicePixelRatioF();
    const int half = qRound(5 * ratio);
    const int stroke = std::max(1, qRound(2 * ratio));
    const QRect marker(point.column - half, point.row - half, 2 * half + 1, 2 * half + 1);
    const QRect box = f.Trace().ReadoutRect();
    const QRect boxPixels(
        QPoint(qFloor(box.left() * ratio), qFloor(box.top() * ratio)),
        QPoint(qCeil((box.right() + 1) * ratio) - 1, qCeil((box.bottom() + 1) * ratio) - 1));
    ASSERT_FALSE(box.isEmpty());
    EXPECT_FALSE(boxPixels.intersects(marker.adjusted(-1, -1, 1, 1)));

    const QRgb cursor = CursorRgb();
    // The point as drawn, inside the ring.
    EXPECT_EQ(shown.pixel(point.column, point.row), raster.pixel(point.column, point.row));
    int textPixels = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint p(x, y);
            const QRgb pixel = shown.pixel(x, y);
            if (boxPixels.contains(p)) {
                const bool border = x == boxPixels.left() || x == boxPixels.right() ||
                                    y == boxPixels.top() || y == boxPixels.bottom();
                if (border && ratio == qFloor(ratio)) {
                    ASSERT_EQ(pixel, cursor) << x << "," << y;
                }
                textPixels += qGray(pixel) < 96;
                continue;
            }
            const QRect inner = marker.adjusted(stroke, stroke, -stroke, -stroke);
            const bool ring = marker.contains(p) && !inner.contains(p);
            const bool line = x == point.column && !marker.contains(p);
            if (ring || line) {
                ASSERT_EQ(pixel, cursor) << x << "," << y;
            } else {
                ASSERT_EQ(pixel, raster.pixel(x, y)) << x << "," << y;
            }
        }
    EXPECT_GT(textPixels, 100); // the readout's text
}

} // namespace testing_support
