#pragma once

// The trace mode of the main window on the desktop: the picture read point by point from the
// keyboard, shown, said and heard (the mode itself is the core's, core/trace_mode.h).
//
// It is entered from the picture's menu ("Procházet graf", Alt+G anywhere in the window) at the
// start of the last graph drawn, and by a left click on the picture at the click's column on the
// graph nearest the click; only when a graph is drawn whole, else a notice says that none is
// (Tracing.nothingDrawn). While it is on, the picture has the keyboard focus and its keys
// (Tracing.keys) move the cursor; a click on the picture moves it there. Esc leaves and gives the
// focus back to the control that had it; the focus going to another control (Tab, a click) and
// "Mazání" end it. A menu or a dialog opened meanwhile does not: the focus comes back to the
// picture.
//
// Shown: a cursor (a square marker around the point and a thin vertical line through its column,
// in Tracing.cursorColor) and a readout box with the point's text and the keys, painted over the
// picture by the picture control, on the raster's device pixels, never into the raster: the
// raster, the saved, copied and printed picture stay the drawings alone.
// Said: while traced, the picture is called Tracing.pictureName and described by its keys, and the
// current point is the picture's one accessible child, named with the point's text, which takes
// the focus at each move (QAccessible::Focus): the screen reader says the point as it says any
// control that takes the focus. The first point is described by the keys, so that they are said
// once as the trace mode begins.
// Heard: each move plays the point's tone, the play key and "Přehrát graf" the graph's sound, each
// in place of what still plays. Where no sound can be played, the trace goes on and says so once
// (Tracing.noSound): in the readout and with the point's text while tracing, else in a notice.

#include "ui/sound.h"

#include "core/trace_mode.h"

#include <QAccessible>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class QKeyEvent;
class QPainter;
class QPoint;
class QPointF;

namespace core {
class MainWindowCommands;
}

namespace ui {

class Notice;
class PictureControl;

class PictureTrace : public QObject {
public:
    // The trace of `picture` in `window`, over the graphs of `commands`.
    PictureTrace(QWidget *window, PictureControl *picture,
                 const core::MainWindowCommands &commands);
    ~PictureTrace() override;

    bool IsOn() const { return session_.has_value(); }
    // The trace mode at the start of the last graph drawn (the menu item, Alt+G); while it is on,
    // its point is shown, said and heard again.
    void Enter();
    // Plays the current graph's sound while tracing, else the last graph's ("Přehrát graf").
    void PlayGraph();
    // Ends the trace mode without moving the focus ("Mazání").
    void End();
    // The picture has been drawn again at another scale: the cursor stays on its graph at its
    // time.
    void Follow();

    // What the readout box shows, line by line, and where it lies on the picture (in the control's
    // coordinates); nothing while the trace mode is off.
    QStringList ReadoutLines() const;
    QRect ReadoutRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Enters at a pixel of the raster (a click), or at the start of the last graph.
    void EnterAt(std::optional<QPoint> pixel);
    void Leave(bool giveFocusBack);
    // The picture's key; false when it is no key of the trace mode.
    bool Key(const QKeyEvent &event);
    // Shows, says and sounds the current point.
    void Present();
    // Says a text as the current point's.
    void Say(const QString &text);
    // Tells assistive technology that the point has the focus, when the picture has it.
    void FocusPoint();
    // The point is no longer the picture's child.
    void ForgetPoint();
    // Plays a sound. The first time none can be played it says so, with the current point while
    // tracing, and returns true.
    bool Play(const core::SoundBuffer &sound);
    void Notify(const QString &text);
    // The raster's pixel under a point of the control, clamped to the raster.
    QPoint PixelAt(const QPointF &position) const;
    void PaintOver(QPainter &painter) const;
    void PaintCursor(QPainter &painter) const;
    void PaintReadout(QPainter &painter) const;

    QWidget *window_;
    PictureControl *picture_;
    const core::MainWindowCommands &commands_;
    std::optional<core::TraceSession> session_;
    QPointer<QWidget> returnTo_;  // the control that had the focus
    QString pictureName_;         // the picture's accessible name outside the trace mode
    QAccessible::Id pointId_ = 0; // the current point's object for assistive technology
    bool keysToSay_ = false;      // the next point is the first: it is described by the keys
    SoundPlayer sound_;
    bool noSoundSaid_ = false;
    bool noSoundShown_ = false; // the readout shows Tracing.noSound
    QPointer<Notice> notice_;   // the window's; none until the first notice
};

} // namespace ui
