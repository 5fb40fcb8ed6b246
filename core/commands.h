#pragma once

// The main window's commands, written once for every front end: "Kreslení" (draw), "Nové zadání T"
// (new period), "Nové zadání fi" (new phase), "Mazání" (erase), "Konec" (end) and the question
// asked before the window closes. They act on the window only through the small interface
// MainWindow, which the desktop implements with Qt widgets and the web page with the DOM. Each
// command does its steps in the order written here; a front end adds nothing between them.
//
// Faults: an arithmetic fault of the core (core::FloatFault) leaves a command where it arose; the
// steps done so far stay done. The front end catches it around the whole command and shows the
// stop box. Wrong input is no fault: the draw command reports it itself through the window.

#include "core/canvas.h"
#include "core/plot_parameters.h"
#include "core/raster.h"
#include "core/trace.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace core {

// How the close question was answered. Dismissed: the dialog was closed by its close box, which
// gives neither answer.
enum class CloseAnswer { Yes, No, Dismissed };

// A size in the window's coordinates (at 96 dpi, the same units as the layout).
struct WindowSize {
    int width = 0;
    int height = 0;
};

// The main window as the commands see it. Texts are UTF-8. Fields are named as in the window:
// Edit1 (a), Edit2 (T), Edit3 (fi), Edit5 (tmax). No method may call back into the commands.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    // The field's text exactly as shown, blanks included.
    virtual std::string FieldText(InputField field) const = 0;
    // Replaces the field's text; the text is shown as given, also in a read-only field.
    virtual void SetFieldText(InputField field, const std::string &text) = 0;
    // A read-only field still takes the focus and can be selected, but the user cannot change its
    // text. Setting the flag it already has changes nothing.
    virtual void SetFieldReadOnly(InputField field, bool readOnly) = 0;
    // Moves the keyboard focus to the field and selects its whole text, also when the field had
    // the focus already.
    virtual void FocusField(InputField field) = 0;
    // The plain message box: caption the program's title, no icon, the text, one button "OK"
    // answering both Enter and Esc, centred, modal. Returns once the box has been closed.
    virtual void ShowMessage(const std::string &text) = 0;
    // The close question: caption "Confirm", the question-mark icon, the text, the buttons "&Yes"
    // and "&No" from left to right, Yes the default with the focus, Esc answering No, centred,
    // modal. Returns the answer once the dialog has been closed.
    virtual CloseAnswer AskCloseQuestion(const std::string &question) = 0;
    // The picture of the control `obrazek`. It outlives the window's commands.
    virtual Canvas &Picture() = 0;
    // The window's outer size, frame included (797 x 566 as laid out).
    virtual WindowSize OuterSize() const = 0;
    // Asks the window to close, as its close box does: the front end runs CloseQuery and closes
    // only when that allows it. May return before or after the window has closed.
    virtual void RequestClose() = 0;
    // The locale's decimal separator, for the y labels in exponent form ("." or ",").
    virtual std::string DecimalSeparator() const = 0;
    // Replaces the picture's accessible description (what a screen reader says about it). Nothing
    // visible changes.
    virtual void SetPictureDescription(const std::string &text) = 0;
};

// One graph drawn since the last erase, as the screen reader describes it.
struct DrawnGraph {
    Color color = colors::Black;
    // The four field texts as typed when the graph was drawn (see AsTypedForDescription).
    std::string a, T, fi, tmax;
    bool interrupted = false; // a fault stopped the drawing after the curve's colour was taken
};

// A field's text as the description gives it: as typed, but a text longer than 32 bytes is cut
// there (at a character's start) and followed by its length in characters, so that a number of a
// hundred thousand digits is not read out digit by digit.
std::string AsTypedForDescription(const std::string &text);

// The Czech name of a graph colour ("černá", "červená", ...), from the description.
std::string ColorName(Color color);

// The stop box's text for a fault that ended a command: an arithmetic fault's message (by its
// kind, from the description) or any other exception's own, with a full stop:
// "Floating point overflow.".
std::string StopBoxText(const std::exception &fault);

// How many graphs the description gives one by one: the last nine, one in each colour, as many
// as a person can still tell apart in the picture.
inline constexpr std::size_t kDescribedGraphs = 9;

// The picture's accessible description in Czech: that it is empty, or how many graphs it holds
// and the last kDescribedGraphs of them in drawing order, each with its number, its colour and its
// a, T, fi and tmax as typed, after a sentence saying that the earlier ones are not described.
std::string PictureDescription(const std::vector<DrawnGraph> &graphs);
// The same for a picture of `count` graphs whose last ones are `lastGraphs` (at most
// kDescribedGraphs are used, the last of them graph number `count`).
std::string PictureDescription(std::size_t count, const std::vector<DrawnGraph> &lastGraphs);

// The sentence of that description about one graph, the number-th (from 1) of the picture:
// "Graf 2: barva červená, a = 2.5 j, T = 3 s, fi = 1 (v násobcích pi), tmax = 5 s."
std::string GraphDescription(const DrawnGraph &graph, std::size_t number);

// The commands of one main window. The colour index belongs to the window (its GraphColorIndex)
// and is read and changed through the reference; it must outlive the commands.
class MainWindowCommands {
public:
    MainWindowCommands(MainWindow &window, std::int32_t &graphColorIndex);

    // "Kreslení": makes Edit1, Edit2, Edit3 and Edit5 editable in this order, reads the texts of
    // T, fi, a and tmax; on wrong input focuses the field, then shows its message and stops; else
    // draws the graph over the picture in the colour of the index, which it advances.
    void Draw();
    // "Nové zadání T": Edit1 read-only, Edit3 read-only, Edit2 emptied, Edit5 read-only, the focus
    // to Edit2, the colour index advanced.
    void NewPeriod();
    // "Nové zadání fi": the same with Edit2 and Edit3 swapped.
    void NewPhase();
    // "Mazání": pen black, brush white, the whole picture filled white, the picture hidden, the
    // four fields emptied (Edit1, Edit2, Edit3, Edit5), the focus to Edit1, the colour index 0.
    void Erase();
    // "Konec": asks the window to close (which asks the close question).
    void End();
    // The close question; returns whether the window may close: only on Yes.
    bool CloseQuery();

    // The last kDescribedGraphs graphs drawn since the last erase, in drawing order, and how many
    // were drawn in all.
    const std::vector<DrawnGraph> &Graphs() const { return graphs_; }
    std::size_t GraphCount() const { return graphCount_; }
    // The picture's description as the window was last told it.
    std::string Description() const;

    // The graphs drawn whole since the last erase (a drawing that a fault stopped is left out), in
    // drawing order, as a trace of the picture has them now: each traced on the picture's
    // geometry (its size and the y axis's column at its scale), with its number in the picture's
    // description and its colour. Empty when there is none.
    std::vector<TracedGraph> TracedGraphs(const Canvas &picture) const;

    // Draws the picture again on its raster made anew at the geometry it has now (after a change of
    // the screen's ratio): the raster is made white with the settings it had after the last erase
    // (or at the start), and every drawing since is done again in order, with the inputs, colour
    // and decimal separator it had; one that a fault ended stops at the same place again and the
    // next follows. Nothing is reported, the colour index and the description stay as they are.
    // The result is the picture that the same commands would have drawn on a raster of this
    // geometry from the start. `picture` is the window's Picture(); a raster not yet created
    // stays so.
    void Redraw(Raster &picture);

    // Tells the window the picture's current description. The commands that change what the
    // picture shows do it at their end (a draw also when a fault ended it, an erase); a front end
    // calls it once when the window is set up.
    void DescribePicture();

private:
    // The new period and new phase commands: `emptied` is the field for the new value, the other
    // three become read-only.
    void NewInput(InputField emptied);
    // Lists a graph drawn.
    void AddGraph(DrawnGraph graph);

    // What a drawing needs to be drawn again.
    struct Drawing {
        TPlotParameters params;
        std::string tmaxText;
        std::int32_t colorIndex = 0;
        std::string decimalSeparator;
        // Its graph's number in the description (0: a fault came before it took its colour),
        // its colour, and whether it was drawn whole.
        std::size_t number = 0;
        Color color = colors::Black;
        bool completed = false;
    };

    MainWindow &window_;
    std::int32_t &graphColorIndex_;
    // Every drawing since the last erase (also those that a fault ended), and the raster's
    // settings at that erase (none: those it starts with).
    std::vector<Drawing> drawings_;
    std::optional<Raster::DrawingState> erasedState_;
    std::vector<DrawnGraph> graphs_;
    std::size_t graphCount_ = 0;
};

} // namespace core
