#include "ui/picture_trace.h"

#include "ui/application.h"
#include "ui/notice.h"
#include "ui/raster_canvas.h"
#include "ui/text.h"

#include "core/commands.h"
#include "core/forms.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ui {
namespace {

constexpr int kMargin = 6;  // between the readout box and the picture's edges
constexpr int kPadding = 4; // inside the box

QColor CursorColor()
{
    const core::Color c = core::Tracing.cursorColor;
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

// A key as Qt writes a key sequence in its portable form ("Shift+Left", "PgDown", "Esc"); the
// keypad's keys are the same keys.
std::string KeyText(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(event.key())))
        .toString(QKeySequence::PortableText)
        .toStdString();
}

// The readout box laid out on the picture: the first line (the point) in bold, each line wrapped
// to the box's width. The box lies in the half of the picture away from the cursor, left or right
// and above or below, so that it never hides the point.
struct ReadoutLine {
    QString text;
    bool bold = false;
    QRect rect;
};
struct ReadoutLayout {
    QRect box;
    std::vector<ReadoutLine> lines;
};

ReadoutLayout LayOutReadout(const QStringList &lines, const QFont &font, QSize area, QPointF cursor)
{
    ReadoutLayout layout;
    if (lines.isEmpty())
        return layout;
    QFont boldFont = font;
    boldFont.setBold(true);
    const QFontMetrics regular(font);
    const QFontMetrics bold(boldFont);
    const int width =
        std::min(area.width() - 2 * kMargin,
                 std::max(area.width() / 2 - 2 * kMargin,
                          bold.horizontalAdvance(lines.constFirst()) + 2 * kPadding + 1));
    const int textWidth = width - 2 * kPadding;
    int y = kPadding;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QFontMetrics &metrics = i == 0 ? bold : regular;
        const QRect bounds =
            metrics.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, lines.at(i));
        layout.lines.push_back(
            {lines.at(i), i == 0, QRect(kPadding, y, textWidth, bounds.height())});
        y += bounds.height();
    }
    const int height = y + kPadding;
    const int left = cursor.x() < area.width() / 2.0 ? area.width() - kMargin - width : kMargin;
    const int top = cursor.y() < area.height() / 2.0 ? area.height() - kMargin - height : kMargin;
    layout.box = QRect(left, top, width, height);
    for (ReadoutLine &line : layout.lines)
        line.rect.translate(left, top);
    return layout;
}

// The traced point to assistive technology: the picture's child, named with the point's text, at
// the marker's place. It has the focus with the picture. Each point is a new object: a screen
// reader says an object as it takes the focus, but says nothing when the focused object's name or
// description changes (Qt 6.4 tells it of the change without the text, and Orca 43 then says
// nothing).
class TracedPointAccessible final : public QAccessibleInterface {
public:
    TracedPointAccessible(PictureControl *picture, QString text, QString description, QRect marker)
        : picture_(picture), text_(std::move(text)), description_(std::move(description)),
          marker_(marker)
    {}

    bool isValid() const override { return picture_ != nullptr; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override
    {
        return picture_ != nullptr ? picture_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return picture_ != nullptr ? QAccessible::queryAccessibleInterface(picture_) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name: return text_;
        case QAccessible::Description: return description_;
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (picture_ == nullptr)
            return {};
        return QRect(picture_->mapToGlobal(marker_.topLeft()), marker_.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        state.focused = picture_ != nullptr && picture_->hasFocus();
        state.readOnly = true;
        return state;
    }

private:
    QPointer<PictureControl> picture_;
    QString text_;
    QString description_;
    QRect marker_; // in the picture's coordinates
};

} // namespace

PictureTrace::PictureTrace(QWidget *window, PictureControl *picture,
                           const core::MainWindowCommands &commands)
    : window_(window), picture_(picture), commands_(commands)
{
    picture_->installEventFilter(this);
    picture_->paintOver = [this](QPainter &painter) { PaintOver(painter); };
}

PictureTrace::~PictureTrace()
{
    ForgetPoint();
    picture_->paintOver = nullptr;
    picture_->removeEventFilter(this);
}

void PictureTrace::Enter() { EnterAt(std::nullopt); }

void PictureTrace::EnterAt(std::optional<QPoint> pixel)
{
    if (IsOn() && !pixel) {
        Present(); // the point again
        return;
    }
    RasterCanvas &canvas = picture_->canvas();
    std::optional<core::TraceSession> session =
        pixel ? core::TraceSession::StartAt(commands_, canvas, pixel->x(), pixel->y())
              : core::TraceSession::Start(commands_, canvas);
    if (!session) {
        Notify(Text(core::Tracing.nothingDrawn));
        return;
    }
    const bool wasOn = IsOn();
    session_ = std::move(session);
    if (notice_ != nullptr)
        notice_->hide();
    if (!wasOn) {
        QWidget *focused = QApplication::focusWidget();
        returnTo_ = focused != nullptr && focused->window() == window_ ? focused : nullptr;
        pictureName_ = picture_->accessibleName();
        noSoundShown_ = false;
        picture_->setAccessibleName(Text(core::Tracing.pictureName));
        picture_->setAccessibleDescription(Text(core::Tracing.keysHelp));
        picture_->setEnabled(true);
        picture_->setFocusPolicy(Qt::ClickFocus);
        keysToSay_ = true;
    }
    Present();
    // As into a menu and back: a field that had the focus keeps its selection. The screen reader
    // says the picture, its name and its keys, then the point.
    picture_->setFocus(Qt::PopupFocusReason);
    FocusPoint();
}

void PictureTrace::Leave(bool giveFocusBack)
{
    if (!IsOn())
        return;
    session_.reset();
    sound_.Stop();
    ForgetPoint();
    picture_->setAccessibleName(pictureName_);
    picture_->setAccessibleDescription(QString::fromStdString(commands_.Description()));
    if (giveFocusBack && picture_->hasFocus() && returnTo_ != nullptr && returnTo_->isEnabled() &&
        returnTo_->isVisible())
        returnTo_->setFocus(Qt::PopupFocusReason);
    returnTo_ = nullptr;
    picture_->setFocusPolicy(Qt::NoFocus);
    picture_->setEnabled(false); // the picture takes no input outside the trace mode
    picture_->update();
}

void PictureTrace::End() { Leave(false); }

void PictureTrace::Follow()
{
    if (!IsOn())
        return;
    session_->Follow(commands_, picture_->canvas());
    picture_->update();
}

void PictureTrace::PlayGraph()
{
    if (IsOn()) {
        Play(session_->GraphSound());
        return;
    }
    const std::optional<core::TraceSession> last =
        core::TraceSession::Start(commands_, picture_->canvas());
    if (!last) {
        Notify(Text(core::Tracing.nothingDrawn));
        return;
    }
    Play(last->GraphSound());
}

bool PictureTrace::Key(const QKeyEvent &event)
{
    switch (session_->Key(KeyText(event))) {
    case core::TraceSession::Outcome::NotAKey: return false;
    case core::TraceSession::Outcome::Unmoved: return true;
    case core::TraceSession::Outcome::Moved: Present(); return true;
    case core::TraceSession::Outcome::PlayGraph: Play(session_->GraphSound()); return true;
    case core::TraceSession::Outcome::Leave: Leave(true); return true;
    }
    return false;
}

void PictureTrace::Present()
{
    picture_->update();
    if (!Play(session_->PointTone()))
        Say(QString::fromStdString(session_->Text()));
}

void PictureTrace::Say(const QString &text)
{
    const qreal ratio = picture_->devicePixelRatioF();
    const core::TracePoint &point = session_->cursor().point();
    const QPoint at(qFloor(point.column / ratio), qFloor(point.row / ratio));
    // The first point says the keys too.
    const QString keys =
        std::exchange(keysToSay_, false) ? Text(core::Tracing.keysHelp) : QString();
    auto *said =
        new TracedPointAccessible(picture_, text, keys, QRect(at - QPoint(5, 5), QSize(11, 11)));
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(said);
    const QAccessible::Id before = std::exchange(pointId_, id);
    picture_->tracedPoint = said;
    FocusPoint();
    if (before != 0)
        QAccessible::deleteAccessibleInterface(before);
}

void PictureTrace::FocusPoint()
{
    if (picture_->tracedPoint == nullptr || !picture_->hasFocus())
        return;
    QAccessibleEvent focused(picture_->tracedPoint, QAccessible::Focus);
    QAccessible::updateAccessibility(&focused);
}

void PictureTrace::ForgetPoint()
{
    picture_->tracedPoint = nullptr;
    if (pointId_ != 0)
        QAccessible::deleteAccessibleInterface(std::exchange(pointId_, 0));
}

bool PictureTrace::Play(const core::SoundBuffer &sound)
{
    if (sound_.Play(sound) || std::exchange(noSoundSaid_, true))
        return false;
    const QString noSound = Text(core::Tracing.noSound);
    if (!IsOn()) {
        Notify(noSound);
        return true;
    }
    noSoundShown_ = true;
    picture_->update();
    Say(QString::fromStdString(session_->Text()) + QLatin1Char('\n') + noSound);
    return true;
}

void PictureTrace::Notify(const QString &text)
{
    if (notice_ == nullptr)
        notice_ = new Notice(window_); // made when first needed, not at start
    notice_->Show(text, picture_->mapToGlobal(QPoint(kMargin, kMargin)));
}

QPoint PictureTrace::PixelAt(const QPointF &position) const
{
    const RasterCanvas &canvas = picture_->canvas();
    const qreal ratio = picture_->devicePixelRatioF();
    const int x = int(std::floor(position.x() * ratio));
    const int y = int(std::floor(position.y() * ratio));
    return {std::clamp(x, 0, canvas.Width() - 1), std::clamp(y, 0, canvas.Height() - 1)};
}

bool PictureTrace::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != picture_)
        return QObject::eventFilter(watched, event);
    bool taken = false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (IsOn())
            RunGuarded([&] { taken = Key(*static_cast<QKeyEvent *>(event)); });
        break;
    case QEvent::FocusOut: {
        // The focus went to another control; a menu or a dialog gives it back.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            Leave(false);
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto *click = static_cast<QMouseEvent *>(event);
        if (click->button() != Qt::LeftButton || !picture_->canvas().hasRaster())
            break;
        const QPoint pixel = PixelAt(click->position());
        RunGuarded([&] {
            if (IsOn()) {
                session_->Click(pixel.x(), pixel.y());
                Present();
            } else {
                EnterAt(pixel);
            }
        });
        taken = true;
        break;
    }
    default: break;
    }
    return taken || QObject::eventFilter(watched, event);
}

QStringList PictureTrace::ReadoutLines() const
{
    if (!IsOn())
        return {};
    QStringList lines{QString::fromStdString(session_->Text()), Text(core::Tracing.keysHelp)};
    if (noSoundShown_)
        lines << Text(core::Tracing.noSound);
    return lines;
}

QRect PictureTrace::ReadoutRect() const
{
    if (!IsOn())
        return {};
    const qreal ratio = picture_->devicePixelRatioF();
    const core::TracePoint &point = session_->cursor().point();
    return LayOutReadout(ReadoutLines(), picture_->font(), picture_->size(),
                         QPointF(point.column / ratio, point.row / ratio))
        .box;
}

void PictureTrace::PaintOver(QPainter &painter) const
{
    if (!IsOn())
        return;
    PaintCursor(painter);
    PaintReadout(painter);
}

void PictureTrace::PaintCursor(QPainter &painter) const
{
    // On the raster's device pixels: the marker a square ring around the point, the line one
    // device pixel wide through its column, above and below the marker, so that the point itself
    // shows as drawn.
    const qreal ratio = picture_->devicePixelRatioF();
    const core::TracePoint &point = session_->cursor().point();
    const int height = picture_->canvas().Height();
    const int half = qRound(5 * ratio);
    const int stroke = std::max(1, qRound(2 * ratio));
    const QRect marker(point.column - half, point.row - half, 2 * half + 1, 2 * half + 1);
    const QColor color = CursorColor();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(1 / ratio, 1 / ratio);
    painter.fillRect(QRect(marker.left(), marker.top(), marker.width(), stroke), color);
    painter.fillRect(QRect(marker.left(), marker.bottom() - stroke + 1, marker.width(), stroke),
                     color);
    painter.fillRect(QRect(marker.left(), marker.top(), stroke, marker.height()), color);
    painter.fillRect(QRect(marker.right() - stroke + 1, marker.top(), stroke, marker.height()),
                     color);
    painter.fillRect(QRect(point.column, 0, 1, std::max(0, marker.top())), color);
    painter.fillRect(QRect(point.column, marker.bottom() + 1, 1, height - marker.bottom() - 1),
                     color);
    painter.restore();
}

void PictureTrace::PaintReadout(QPainter &painter) const
{
    const qreal ratio = picture_->devicePixelRatioF();
    const core::TracePoint &point = session_->cursor().point();
    const ReadoutLayout layout = LayOutReadout(ReadoutLines(), picture_->font(), picture_->size(),
                                               QPointF(point.column / ratio, point.row / ratio));
    painter.save();
    // The border filled inside the box: a pen's line would reach half outside it at a ratio above
    // 1.
    painter.fillRect(layout.box, CursorColor());
    painter.fillRect(layout.box.adjusted(1, 1, -1, -1), Qt::white);
    painter.setPen(Qt::black);
    QFont boldFont = picture_->font();
    boldFont.setBold(true);
    for (const ReadoutLine &line : layout.lines) {
        painter.setFont(line.bold ? boldFont : picture_->font());
        painter.drawText(line.rect, Qt::TextWordWrap, line.text);
    }
    painter.restore();
}

} // namespace ui
