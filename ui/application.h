#pragma once

// What the application object does for every window: its title, the guard that every event
// handler runs in (a fault ends the handler, is reported and the program goes on), the modal
// message boxes, and the designed place and outer size of a window.

#include <QMessageBox>
#include <QObject>
#include <QPalette>
#include <QProxyStyle>
#include <QRect>
#include <QString>

#include <exception>
#include <string_view>
#include <utility>

class QDialog;
class QShowEvent;
class QWidget;

namespace core {
struct BoxDescription;
}

namespace ui {

// The title is the executable's file name without its directory, cut at its first full stop, with
// the first character kept as it is and every further one in lower case ("KMITAVKA.EXE" gives
// "Kmitavka"). It captions the message boxes and names the program to the desktop.
QString ApplicationTitle(const QString &executablePath);

// The title, once SetApplicationTitle has run at start-up.
QString ApplicationTitle();

// Names the application after its executable (see ApplicationTitle).
void SetApplicationTitle();

// Qt's own texts in Czech (qtbase_cs.qm in `folder`, by default Qt's translations folder, where
// Debian's qt6-translations-l10n puts it): the platform's dialogs (the file dialog and its
// questions, the print dialog) and a field's editing menu read in Czech. The program's own texts
// are set from the windows' description and stay exactly as written there, the English captions of
// the platform's boxes included ("OK", "&Yes", "&No", "Confirm"). Without the file the platform's
// dialogs stay English. Returns whether the texts were loaded. Call once, after the application
// object exists.
bool LoadPlatformTranslation(const QString &folder = {});

// The palette with a highlight that white text reads well on (core::Look.highlight, in the active
// and inactive groups), where `current` still has the style's own highlight (that of `styles`, the
// style's standard palette): where the program sets its own look. A highlight that the desktop's
// theme gave stays as it is.
QPalette WithReadableHighlight(QPalette current, const QPalette &styles);

// Gives the application WithReadableHighlight of its palette. Call once the style is set.
void UseReadableHighlight();

// Runs a modal dialog; afterwards the window that was active before it is active again, so the
// keyboard goes back to the control that had it, with or without a window manager.
int ExecModal(QDialog &dialog);

// A message box in the middle of the screen. Qt centres a box before it has taken its final size,
// so the box is placed again once it has it, just before it appears.
class ScreenCentredBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override;
};

// Shows a message box as described (core/forms.h): owned by the application (no parent window),
// modal for the whole application and centred on the screen, with its caption (the application's
// title when the description has none), its icon, `text` (or the described text when `text` is
// empty) and its buttons from left to right; the default button has the focus and answers Enter,
// the Esc button answers Esc. Returns the name of the button that closed it ("OK", "Yes", "No"),
// or an empty name when the box was closed by its close box.
std::string_view ShowBox(const core::BoxDescription &box, const QString &text = {});

// The stop-icon box for a fault that ended a command: the fault's message with a full stop.
void ReportFault(const std::exception &fault);

// Every event handler runs through this guard, so that no exception reaches Qt's event loop: a
// fault skips the rest of the handler, is reported, and the program goes on in the state the
// handler reached. Returns whether the handler ran to its end.
template <class Handler>
bool RunGuarded(Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
        return true;
    } catch (const std::exception &fault) {
        ReportFault(fault);
    }
    return false;
}

// The desktop's own style, except that the tool bar extension's icon is loaded only when it is
// first drawn or measured: the menu bar asks for it as it is created (for the button that shows
// the items too many for its width), and loading it would load every image format's plugin before
// the first window appears.
class ApplicationStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

// Keeps a window's outer frame at its designed place and size. The frame's position is set
// directly; the frame's size is the designed one as soon as the window manager has told how thick
// its frame is (without a window manager the window has no frame and the client is the outer size).
class DesignedFrame : public QObject {
public:
    DesignedFrame(QWidget *window, const QRect &outer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect outer_;
    bool settled_ = false;
};

} // namespace ui
