/*
 * Supplies the helpers the windows share: the program's title, Czech texts for Qt's own dialogs, a
 * readable selection colour, modal boxes, late-loading icons and window placement. A fault goes
 * from ReportFault to ShowBox, which builds a box from its description and runs it through
 * ExecModal, so the keyboard returns to the window that had it. The title, translation and palette
 * helpers act on the application object, which must exist before they are called. DesignedFrame
 * works later, from the events of the window it watches.
 */
#include "ui/application.h"

#include "ui/text.h"

#include "core/commands.h"
#include "core/forms.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QIconEngine>
#include <QLibraryInfo>
#include <QMargins>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

// Cuts the file name at its first dot and lowers all but the first letter, which stays as it is:
// "/opt/KMITAVKA.x86.bin" gives "Kmitavka". A name that begins with a dot gives an empty title.
QString ApplicationTitle(const QString &executablePath)
{
    QString name = QFileInfo(executablePath).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name.left(1) + name.mid(1).toLower();
}

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

void SetApplicationTitle()
{
    QCoreApplication::setApplicationName(ApplicationTitle(QCoreApplication::applicationFilePath()));
}

// An empty folder means Qt's own translations directory. If loading fails, the unique_ptr deletes
// the translator and nothing is installed.
bool LoadPlatformTranslation(const QString &folder)
{
    auto translator = std::make_unique<QTranslator>(qApp);
    if (!translator->load(QStringLiteral("qtbase_cs"),
                          folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                                           : folder))
        return false;
    QCoreApplication::installTranslator(translator.release()); // owned by the application
    return true;
}

// Both groups are compared before either is changed, so a theme that sets its own highlight in
// just one of them keeps its palette whole. The disabled group is left alone.
QPalette WithReadableHighlight(QPalette current, const QPalette &styles)
{
    constexpr QPalette::ColorGroup shown[] = {QPalette::Active, QPalette::Inactive};
    for (const QPalette::ColorGroup group : shown)
        if (current.color(group, QPalette::Highlight) != styles.color(group, QPalette::Highlight))
            return current; // the desktop's theme gives its own
    for (const QPalette::ColorGroup group : shown)
        current.setColor(group, QPalette::Highlight, QColor::fromRgb(core::Look.highlight));
    return current;
}

void UseReadableHighlight()
{
    // The comparison is with the style in use, so the style has to be chosen before this call.
    // Calling again changes nothing more.
    const QPalette palette =
        WithReadableHighlight(QApplication::palette(), QApplication::style()->standardPalette());
    if (palette != QApplication::palette())
        QApplication::setPalette(palette);
}

int ExecModal(QDialog &dialog)
{
    // A dialog may follow another at once (the box of a failed save after the file dialog),
    // before the window the first one gave the keyboard back to has become active again: that
    // window is the one to go back to.
    static QPointer<QWidget> returningTo;
    // No window is active while the keyboard is still on its way back from an earlier dialog; the
    // remembered one then stands in. Both are QPointers because a window may be destroyed while a
    // dialog runs.
    QPointer<QWidget> previous = QApplication::activeWindow();
    if (!previous)
        previous = returningTo;
    const int result = dialog.exec();
    if (previous && previous != &dialog && previous->isVisible() && !previous->isActiveWindow()) {
        previous->activateWindow();
        returningTo = previous;
    }
    return result;
}

void ScreenCentredBox::showEvent(QShowEvent *event)
{
    // The frame is centred, not the contents, because move() places the frame's corner. In a free
    // area of 1920 by 1040 at the origin, a 400 by 200 frame goes to (760, 420).
    QMessageBox::showEvent(event);
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

// Returns the name of the button pressed, or an empty view if none matches. The view points into
// the description's data, so it must not outlive it. An empty `text` selects the description's
// own.
std::string_view ShowBox(const core::BoxDescription &description, const QString &text)
{
    static constexpr std::pair<std::string_view, QMessageBox::StandardButton> standard[] = {
        {"OK", QMessageBox::Ok}, {"Yes", QMessageBox::Yes}, {"No", QMessageBox::No}};
    const auto icon = [&] {
        switch (description.icon) {
        case core::BoxIcon::Stop: return QMessageBox::Critical;
        case core::BoxIcon::Question: return QMessageBox::Question;
        case core::BoxIcon::None: break;
        }
        return QMessageBox::NoIcon;
    }();
    ScreenCentredBox box(
        icon, description.caption.empty() ? ApplicationTitle() : Text(description.caption),
        text.isEmpty() ? Text(description.text) : text, QMessageBox::NoButton);
    // Without this, Qt could take a text containing tags for rich text and not show it literally.
    box.setTextFormat(Qt::PlainText);
    // The buttons stand in the described order on every desktop.
    if (description.buttons.size() > 1)
        box.setStyleSheet(QStringLiteral("QDialogButtonBox { button-layout: 0; }"));
    std::vector<std::pair<QAbstractButton *, std::string_view>> buttons;
    for (const core::ButtonDescription &button : description.buttons) {
        const auto role = std::find_if(std::begin(standard), std::end(standard),
                                       [&](const auto &s) { return s.first == button.name; });
        QPushButton *added = role != std::end(standard)
                                 ? box.addButton(role->second)
                                 : box.addButton(Text(button.caption), QMessageBox::AcceptRole);
        // A standard button arrives with Qt's own caption, so the described one is set after
        // adding.
        added->setText(Text(button.caption));
        if (button.isDefault)
            box.setDefaultButton(added);
        if (button.answersEscape)
            box.setEscapeButton(added);
        buttons.emplace_back(added, button.name);
    }
    ExecModal(box);
    for (const auto &[button, name] : buttons)
        if (box.clickedButton() == button)
            return name;
    return {};
}

namespace {

// A style's standard icon (a tool bar extension's), asked of the style the first time it is
// drawn or measured.
class DeferredStandardIcon : public QIconEngine {
public:
    DeferredStandardIcon(const QStyle *style, QStyle::StandardPixmap which)
        : style_(style), which_(which)
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Icon().availableSizes(mode, state);
    }
    // The tool bar extension's icon is never null; asking must not load it.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine *clone() const override { return new DeferredStandardIcon(*this); }

private:
    // The QPointer covers an icon that outlives its style: if the style is gone before the first
    // use, the result is an empty icon; one already loaded stays usable.
    const QIcon &Icon()
    {
        if (!loaded_ && style_) {
            icon_ = style_->standardIcon(which_);
            loaded_ = true;
        }
        return icon_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool loaded_ = false;
};

} // namespace

QIcon ApplicationStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                     const QWidget *widget) const
{
    // The deferred icon must ask the base style: asking this one would come back here and get
    // another deferred icon, without end. The QIcon owns the engine.
    if (standardIcon == SP_ToolBarHorizontalExtensionButton ||
        standardIcon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredStandardIcon(baseStyle(), standardIcon));
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

void ReportFault(const std::exception &fault)
{
    ShowBox(core::StopBoxDescription, Text(core::StopBoxText(fault)));
}

// The window is the parent, so it deletes this object and the caller need not keep the pointer.
// Until the frame's margins are known, the contents get the full outer size.
DesignedFrame::DesignedFrame(QWidget *window, const QRect &outer) : QObject(window), outer_(outer)
{
    window->move(outer.topLeft());
    window->resize(outer.size());
    window->installEventFilter(this);
}

bool DesignedFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (!settled_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                      event->type() == QEvent::Show)) {
        auto *window = static_cast<QWidget *>(watched);
        // The margins stay null until the window system has framed the window, so later events try
        // again.
        const QMargins frame =
            window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
        if (!frame.isNull()) {
            // Set before resize(), whose own event can re-enter this filter, and also for a
            // maximized window, so that later size changes by the user are left alone. With an
            // outer size of 400 by 300 and margins of 1 left, right and below and 30 above, the
            // contents become 398 by 269.
            settled_ = true;
            if (window->windowState() == Qt::WindowNoState)
                window->resize(outer_.size().shrunkBy(frame));
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
