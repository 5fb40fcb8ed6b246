#pragma once

// The description of the program's windows, like a form file: for the main window "Kmitavka"
// (Form1) and the about window (Form2) every control's name, kind, place, size, font, colours,
// text and tab position, and for the message boxes and the close question their captions, texts
// and buttons. Both front ends build their windows from it (the desktop creates its widgets from
// it when a window is set up, the page's markup is written from it when the page is built), and
// both front ends' tests walk it. Every text the user meets and every key of a box is written
// here and nowhere else: the windows', the messages of a wrong input and of a fault, the picture's
// description, the trace's words; the commands and the front ends take them from here.
//
// Places and sizes are in pixels of a 96 dpi screen; a control's place is in its window's client
// coordinates (below the menu bar). Texts are UTF-8, exactly as shown: blanks are part of them.

#include "core/canvas.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace core {

enum class ControlKind {
    Label,  // a static text that paints its own background and neither wraps nor moves
    Edit,   // a one-line edit field
    Button, // a push button
    Image,  // the picture
    Memo,   // a multi-line text field
};

// A colour as the description gives it: a fixed colour, one of the desktop's theme colours, which
// each front end takes from its own look, or the colour of the window the control is on.
enum class ThemeColor { Fixed, WindowText, Menu, ButtonFace, ParentColor };

struct FormColor {
    ThemeColor theme = ThemeColor::Fixed;
    Color rgb = colors::Black; // for ThemeColor::Fixed

    friend constexpr bool operator==(FormColor, FormColor) = default;
};

inline constexpr FormColor Themed(ThemeColor theme) { return {theme, colors::Black}; }
inline constexpr FormColor Fixed(Color rgb) { return {ThemeColor::Fixed, rgb}; }

// A control's font: the window's face ("MS Sans Serif") in a size of pixels, regular or bold. A
// pixel size of 0 is the window's own font.
struct FormFont {
    int pixelSize = 0;
    bool bold = false;

    constexpr bool isWindowFont() const { return pixelSize == 0; }
};

struct ControlDescription {
    std::string_view name; // the member's name: "Edit1", "obrazek", ...
    ControlKind kind = ControlKind::Label;
    int left = 0, top = 0, width = 0, height = 0;
    std::string_view text; // a label's or button's caption, a field's start text
    FormFont font;
    FormColor color = Themed(ThemeColor::WindowText);
    // A label's own background.
    FormColor background = Themed(ThemeColor::ParentColor);
    int tabOrder = -1; // position in the window's tab order; -1: not a tab stop
    // A label that names a field: that field (the label is the field's accessible name).
    std::string_view focusControl;
    // What assistive technology says about the control besides its text.
    std::string_view accessibleName;
    std::string_view accessibleDescription;
    bool enabled = true;                     // a disabled control takes no mouse input
    std::span<const std::string_view> lines; // a memo's text, line by line
    // A field's message when its text is wrong (not a number, or out of its range): the text of
    // the plain message box that "Kreslení" shows.
    std::string_view wrongInputMessage;
};

struct MenuItemDescription {
    std::string_view name;    // "Oprogramu1"
    std::string_view caption; // "O programu"
    // The key that gives the item's command from anywhere in the window, as Qt writes it
    // ("Ctrl+S"); empty when there is none.
    std::string_view shortcut;
};

struct FormDescription {
    std::string_view name;      // "Form1"
    std::string_view className; // "TForm1"
    std::string_view caption;
    int left = 0, top = 0, width = 0, height = 0; // the outer frame on the screen
    FormColor color = Themed(ThemeColor::ButtonFace);
    std::string_view fontName = "MS Sans Serif"; // the face of every control of the window
    FormFont font{11};                           // the window's font
    std::string_view menuName;                   // the menu bar, empty when the window has none
    std::string_view menuAccessibleName;         // what assistive technology calls the menu bar
    std::span<const MenuItemDescription> menu;
    // The picture's context menu (right click on the picture, the Menu key, Shift+F10), top to
    // bottom; empty names when the window has none.
    std::string_view pictureMenuName;
    std::span<const MenuItemDescription> pictureMenu;
    std::span<const ControlDescription> controls; // in creation order, which is painting order

    // The control of that name, or nullptr.
    const ControlDescription *Find(std::string_view controlName) const;
    // The tab stops, in tab order.
    std::vector<const ControlDescription *> TabOrder() const;
};

enum class BoxIcon { None, Stop, Question };

struct ButtonDescription {
    std::string_view name;    // "OK", "Yes", "No": what the answer is called
    std::string_view caption; // with "&" before the access key: "&Yes"
    bool isDefault = false;   // answers Enter, and has the focus at first
    bool answersEscape = false;
    // The caption's language where it is not the program's Czech: "en" for the platform's own
    // buttons. Empty: Czech.
    std::string_view language;
};

// A message box. An empty caption is the application's title; an empty text is given when the
// box is shown (the message of a wrong input). A "%1" in the text stands for what the box is given
// when it is shown: the message of a fault (StopBoxText), or the name of the file the box is
// about, then a "%2" for why it failed (SaveFailureText).
struct BoxDescription {
    std::string_view name; // "messageBox", "stopBox", "confirmBox"
    std::string_view caption;
    std::string_view captionLanguage; // as ButtonDescription::language
    std::string_view text;
    // The text's language, also of a text given when the box is shown: the stop box says the
    // platform's English message of a fault.
    std::string_view textLanguage;
    BoxIcon icon = BoxIcon::None;
    std::span<const ButtonDescription> buttons; // from left to right
};

// The main window "Kmitavka" and the about window.
extern const FormDescription Form1Description;
extern const FormDescription Form2Description;

// The plain message box (wrong input), the stop box (a fault) and the close question.
extern const BoxDescription MessageBoxDescription;
extern const BoxDescription StopBoxDescription;
extern const BoxDescription CloseQuestionDescription;

// A failed save of the picture (the file's name for "%1", why for "%2"), and a failed print.
extern const BoxDescription SaveFailedBoxDescription;
extern const BoxDescription PrintFailedBoxDescription;

// Why a save of the picture failed, as the box of a failed save says it after the file's name.
enum class SaveFailure {
    NoPermission,  // the folder takes no new file from this user (or is read-only)
    DiskFull,      // no room left for the file
    MissingFolder, // the folder that the name gives is not there
    NameTooLong,   // the file's name is longer than the folder allows
    Other,         // any other fault of the writing
};
std::string_view SaveFailureText(SaveFailure cause);
// The page's message where the browser refuses to put the picture on the clipboard.
extern const BoxDescription CopyRefusedBoxDescription;

// Keeping the picture in a file: the save dialog's caption and file type, the file name it
// suggests (also the page's download), and the key of the PNG text that holds the picture's
// description (what a screen reader says about the picture), with the text's language and the
// key in that language where the PNG has room for them (the page writes them; Qt's PNG writer
// does not).
struct PictureFileDescription {
    std::string_view dialogCaption;
    std::string_view filter; // as Qt writes a file dialog's filter: "Name (*.png)"
    std::string_view fileName;
    std::string_view descriptionKey;
    std::string_view descriptionLanguage;
    std::string_view translatedDescriptionKey;
};
extern const PictureFileDescription PictureFile;

// The messages of an arithmetic fault (core/number/fault.h) as the stop box says them, in the
// platform's English, by the fault's kind.
struct FaultDescription {
    std::string_view overflow;
    std::string_view zeroDivide;
    std::string_view invalid;
};
extern const FaultDescription FaultMessages;

// A graph colour's Czech name (GraphColors in core/graph.h), and the name of any other colour.
struct ColorNameDescription {
    Color color;
    std::string_view name;
};
struct ColorNamesDescription {
    std::span<const ColorNameDescription> names;
    std::string_view other;
};
extern const ColorNamesDescription ColorNames;

// The picture's description, what a screen reader says about it (core/commands.h writes it from
// these sentences, joined by `separator`): that it is empty, or the opening with the number of
// graphs (%1), the sentence about the graphs drawn before the described ones (one, two to four,
// five or more: %1 their number), and a sentence for each described graph (%1 its number, %2 its
// colour's name, %3 to %6 its a, T, fi and tmax as typed), which differs when a fault stopped its
// drawing. A typed text too long to be read out is cut, and its length in characters said
// (`longText`: %1 the text's start, %2 its length).
struct PictureDescriptionTexts {
    std::string_view empty;
    std::string_view opening;
    std::string_view oneEarlier;
    std::string_view fewEarlier;
    std::string_view manyEarlier;
    std::string_view graph;
    std::string_view interruptedGraph;
    std::string_view longText;
    std::string_view separator;
};
extern const PictureDescriptionTexts PictureDescriptionWords;

// Tracing a graph: the text of a point of the trace (see core/trace_text.h). In `point`, %1 is
// the graph's number in the picture, %2 its colour's name, %3 the point's t and %4 its y; each
// of the point's kinds follows after `kindSeparator`, the start or the end first.
struct TraceDescription {
    std::string_view point;
    std::string_view kindSeparator;
    std::string_view start;    // t = 0
    std::string_view end;      // t = tmax
    std::string_view maximum;  // y = a
    std::string_view minimum;  // y = -a
    std::string_view crossing; // y = 0
};
extern const TraceDescription TracePointWords;

// The trace mode: the picture's graphs read point by point from the keyboard (core/trace_mode.h).
// What each of its keys does.
enum class TraceAction {
    ColumnLeft, // one column of the picture
    ColumnRight,
    SecondLeft, // one second of the grid
    SecondRight,
    Start,         // t = 0
    End,           // t = tmax
    PreviousPoint, // the previous point of interest (an extreme, a zero crossing, the start)
    NextPoint,
    PreviousGraph, // the graph drawn before, at the same t
    NextGraph,
    PlayGraph, // the whole graph as sound
    Leave,     // back to where the focus was
};

// A key of the trace mode, as Qt writes a key sequence in its portable form ("Shift+Left",
// "PgDown", "Space", "Esc").
struct TraceKeyDescription {
    std::string_view key;
    TraceAction action;
};

struct TraceModeDescription {
    // The keys inside the trace mode, and their summary that the readout shows while it is on.
    std::span<const TraceKeyDescription> keys;
    std::string_view keysHelp;
    // What assistive technology calls the picture while it is traced (role "application" on the
    // page, so that a screen reader passes the keys on).
    std::string_view pictureName;
    // Said instead of entering the trace mode, or playing, when no graph is drawn whole.
    std::string_view nothingDrawn;
    // Said once when the sound cannot be played (no sound device); the trace goes on.
    std::string_view noSound;
    // The cursor's marker and line: a colour that no graph has (GraphColors), on white.
    Color cursorColor;
};
extern const TraceModeDescription Tracing;

// The page's title and the application's on the page, where no executable names it.
inline constexpr std::string_view ApplicationName = "Kmitavka";

// A text that the platform shows in its own language, not the program's Czech.
struct PlatformText {
    std::string_view text;
    std::string_view language; // "en"
};

// What assistive technology calls the close box in a window's caption bar, as the platform does,
// and the glyph the page draws on it.
inline constexpr PlatformText CloseBoxName{"Close", "en"};
inline constexpr std::string_view CloseBoxGlyph = "×";

// A notice that the page shows instead of the windows, with a button that starts the program
// again (empty: none).
struct NoticeDescription {
    std::string_view name; // "noScript", "ended"
    std::string_view text;
    std::string_view button;
};

// The page's notices: where the browser runs no script, after the program has ended in a
// window that the browser keeps open, and where the page's script could not be loaded whole (the
// network gone and the copy kept for offline use damaged).
extern const NoticeDescription NoScriptNotice;
extern const NoticeDescription EndedNotice;
extern const NoticeDescription LoadFailedNotice;

// What the program does, in one line, in the words of the software centres' summary: the page's
// description for search engines and shared links.
inline constexpr std::string_view ApplicationSummary = "Grafy harmonických kmitů";

// The colours of the program's own look, where no desktop theme gives them (on the page; the
// desktop's style takes the highlight too, unless its theme has its own): the face of the
// windows, and the highlight of a menu's current item, white text on a blue of 5.39:1 contrast
// (text needs at least 4.5:1).
struct LookDescription {
    Color window;          // the windows' and menus' face: ThemeColor::Menu and ButtonFace
    Color highlight;       // the current item's background
    Color highlightedText; // the current item's text
};
inline constexpr LookDescription Look{
    .window = 0xEFEFEF, .highlight = 0x26709E, .highlightedText = colors::White};

// A text of the description with its places filled: "%1" to "%9" replaced by values[0] to
// values[8] (a place without a value stays as it is).
std::string Filled(std::string_view pattern, std::span<const std::string> values);

// A caption as shown: its access key's "&" taken out ("&Yes" gives "Yes"); "&&" stands for one
// "&". AccessKeyIndex is where the access key stands in the shown text (std::string::npos: none).
std::string CaptionWithoutAccessKey(std::string_view caption);
std::size_t AccessKeyIndex(std::string_view caption);

} // namespace core
