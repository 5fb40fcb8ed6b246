#pragma once

// The trace mode of the main window, written once for every front end: a cursor over the graphs
// drawn whole since the last Mazání, moved by the keys of the windows' description
// (core::Tracing.keys), with the text that the readout shows and the screen reader says, and the
// sounds to play. The front end shows the cursor (a marker on the point and a thin vertical line
// in Tracing.cursorColor) and the readout box over the picture, never into its raster, so the
// raster, the saved picture and the print stay the drawings alone; it speaks the text and plays
// the samples.
//
// A front end enters the trace mode from the picture's menu ("Procházet graf") or its key, or by a
// click on the picture, and leaves it on Esc, when the picture loses the keyboard, and when
// "Mazání" erases the picture. While it is on, nothing is drawn: the commands' buttons are not
// reachable without leaving it. After the picture is drawn again at another scale, Follow keeps
// the cursor on the same graph at the same time.

#include "core/canvas.h"
#include "core/commands.h"
#include "core/forms.h"
#include "core/sound.h"
#include "core/trace.h"

#include <optional>
#include <string>
#include <string_view>

namespace core {

class TraceSession {
public:
    // The trace mode on the commands' graphs as the picture shows them now, at the start of the
    // last graph drawn; nothing when no graph is drawn whole (the front end then says
    // Tracing.nothingDrawn instead).
    static std::optional<TraceSession> Start(const MainWindowCommands &commands,
                                             const Canvas &picture);
    // The same from a click on the picture at the raster's pixel (x, y): the graph whose curve is
    // nearest the click, at the click's column.
    static std::optional<TraceSession> StartAt(const MainWindowCommands &commands,
                                               const Canvas &picture, int x, int y);

    // What a key did.
    enum class Outcome {
        NotAKey,   // no key of the trace mode: the front end handles it as it would otherwise
        Unmoved,   // a move with nowhere to go (past the end, above the last graph)
        Moved,     // the cursor is on another point: show, say and sound it
        PlayGraph, // play GraphSound()
        Leave,     // leave the trace mode, the focus back where it was
    };
    // A key as Qt writes a key sequence in its portable form ("Shift+Left", "PgDown", "Esc").
    Outcome Key(std::string_view key);
    // A click on the picture while tracing: the graph nearest (x, y), at that column.
    void Click(int x, int y);
    // The picture has been drawn again (at another scale): the cursor stays on the same graph at
    // the same time, on the columns of the new picture. Leaves the cursor as it is when the
    // graphs are gone.
    void Follow(const MainWindowCommands &commands, const Canvas &picture);

    const TraceCursor &cursor() const { return cursor_; }
    // The current point's text: "Graf 1 (černá): t = 0.75 s, y = -2.5 j, minimum".
    std::string Text() const { return cursor_.Text(); }
    // The current point's tone (100 ms) and the current graph's sound (about 3 s).
    SoundBuffer PointTone() const;
    SoundBuffer GraphSound() const;

private:
    explicit TraceSession(TraceCursor cursor) : cursor_(std::move(cursor)) {}

    TraceCursor cursor_;
};

// What a key does in the trace mode (Tracing.keys); nothing for another key.
std::optional<TraceAction> TraceActionOf(std::string_view key);

} // namespace core
