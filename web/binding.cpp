// The page's binding of the shared C++: the main window's commands (core::MainWindowCommands) on a
// window that the page's view (web/js/) shows in the DOM, and the picture's raster
// (core::Raster) whose pixels the view copies into the <canvas>.
//
// JS calls the exported kmv_* functions; the commands reach the DOM through the few view_*
// functions below, which call the `view` object that web/js/main.js hands to the module. Every
// command runs inside Guarded: an arithmetic fault ends it where it arose, and the stop box shows
// the fault's message with a full stop. Nothing here computes, draws or decides a command's steps.
//
// Texts cross in both directions as UTF-8 with their length, so that a field's text reaches the
// commands whole, NUL characters and all, as the desktop reads it.
//
// What a command changed in the picture is announced to screen readers in the words of the
// picture's description: the graph just drawn, that the picture is empty after Mazání, and a
// fault in the words of the stop box.

#include "core/commands.h"
#include "core/forms.h"
#include "core/raster.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// The view, in JS. Fields are numbered 0..3 for Edit1, Edit2, Edit3, Edit5.

// JavaScript bodies, laid out as JavaScript.
// clang-format off
// The field's whole text as UTF-8 (a lone surrogate half, which is no character, becomes U+FFFD),
// allocated with malloc (the caller frees it); its length in bytes goes to *length.
EM_JS(char *, view_field_text, (int field, int *length), {
    const bytes = new TextEncoder().encode(Module['view'].fieldText(field));
    const out = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, out);
    HEAP32[length >> 2] = bytes.length;
    return out;
});
EM_JS(void, view_set_field_text, (int field, const char *text, int length), {
    const bytes = HEAPU8.subarray(text, text + length);
    Module['view'].setFieldText(field, new TextDecoder().decode(bytes));
});
EM_JS(void, view_set_read_only, (int field, int readOnly), {
    Module['view'].setReadOnly(field, readOnly !== 0);
});
EM_JS(void, view_focus_field, (int field), { Module['view'].focusField(field); });
// Opens the plain message box (stop = 0) or the stop box (stop = 1); it stays open after the call
// returns, modal, until the user closes it.
EM_JS(void, view_show_message, (const char *text, int stop), {
    Module['view'].showMessage(UTF8ToString(text), stop !== 0);
});
// Opens the close question; the answer comes back through kmv_CloseQuery.
EM_JS(void, view_request_close, (const char *question), {
    Module['view'].requestClose(UTF8ToString(question));
});
// The picture's description in two parts: what it says first, and its graphs' sentences.
EM_JS(void, view_set_picture_description, (const char *opening, const char *graphs), {
    Module['view'].setPictureDescription(UTF8ToString(opening), UTF8ToString(graphs));
});
// The picture's raster as the page would create it now: the canvas's size in device pixels, the
// device pixels per inch and the device pixels per CSS pixel.
EM_JS(void, view_picture_geometry, (int *size, double *dpiAndScale), {
    const geometry = Module['view'].pictureGeometry();
    HEAP32[size >> 2] = geometry[0];
    HEAP32[(size >> 2) + 1] = geometry[1];
    HEAPF64[dpiAndScale >> 3] = geometry[2];
    HEAPF64[(dpiAndScale >> 3) + 1] = geometry[3];
});
// Announces a change of the picture (Czech), and the fault that ended the command in the stop
// box's English words (empty: none).
EM_JS(void, view_announce, (const char *text, const char *fault), {
    Module['view'].announce(UTF8ToString(text), UTF8ToString(fault));
});
// Mazání has whitened the picture: no label drawn before shows any more.
EM_JS(void, view_picture_erased, (), { Module['view'].pictureErased(); });
// The window's size in CSS pixels, packed as width << 16 | height.
EM_JS(int, view_window_size, (), {
    const size = Module['view'].windowSize();
    return (Math.min(size[0], 0x7fff) << 16) | Math.min(size[1], 0xffff);
});
// Draws `text` with the browser's font of `pixelSize` pixels and writes its cell, one byte per
// pixel (1 where the glyphs are), into mask if it fits in `capacity` bytes. size receives the
// cell's width and height. Returns the bytes the cell needs. (x, y) is where the cell goes on the
// page's picture (listed = 1) or on the unseen one (0).
EM_JS(int, view_text_cell,
      (int x, int y, const char *text, int pixelSize, std::uint8_t *mask, int capacity, int *size,
       int listed), {
    const cell = Module['view'].textCell(UTF8ToString(text), pixelSize, x, y, listed !== 0);
    HEAP32[size >> 2] = cell.width;
    HEAP32[(size >> 2) + 1] = cell.height;
    const needed = cell.width * cell.height;
    if (needed <= capacity) HEAPU8.set(cell.mask, mask);
    return needed;
});
// clang-format on

int IndexOf(core::InputField field)
{
    switch (field) {
    case core::InputField::Edit1: return 0;
    case core::InputField::Edit2: return 1;
    case core::InputField::Edit3: return 2;
    case core::InputField::Edit5: return 3;
    }
    return 0;
}

// A label: the browser draws the glyphs (web/js/picture.js); their cell goes onto the raster here,
// opaque in the brush colour, clipped to the raster. Returns the advance.
int PaintLabel(const core::TextRun &run, bool listed)
{
    static std::vector<std::uint8_t> mask(1 << 16);
    const int pixelSize = static_cast<int>(std::lround(run.points * run.dpi / 72.0));
    const std::string text(run.text);
    int size[2] = {0, 0};
    const int needed = view_text_cell(run.x, run.y, text.c_str(), pixelSize, mask.data(),
                                      static_cast<int>(mask.size()), size, listed ? 1 : 0);
    if (needed > static_cast<int>(mask.size())) {
        mask.resize(static_cast<std::size_t>(needed));
        view_text_cell(run.x, run.y, text.c_str(), pixelSize, mask.data(),
                       static_cast<int>(mask.size()), size, 0);
    }
    const int cellWidth = size[0];
    const int cellHeight = size[1];
    const core::Pixel ink = core::PixelOf(run.fontColor);
    const core::Pixel paper = core::PixelOf(run.brushColor);
    for (int row = std::max(0, -run.y); row < cellHeight && run.y + row < run.height; ++row) {
        const std::uint8_t *from = mask.data() + static_cast<std::ptrdiff_t>(row) * cellWidth;
        core::Pixel *to = run.pixels + static_cast<std::ptrdiff_t>(run.y + row) * run.width;
        for (int col = std::max(0, -run.x); col < cellWidth && run.x + col < run.width; ++col)
            to[run.x + col] = from[col] ? ink : paper;
    }
    return cellWidth;
}

// The raster follows the canvas's size in device pixels until it is created (the first drawing),
// as on the desktop.
core::RasterGeometry PictureGeometry()
{
    int size[2] = {0, 0};
    double dpiAndScale[2] = {96.0, 1.0};
    view_picture_geometry(size, dpiAndScale);
    return core::RasterGeometry{size[0], size[1], dpiAndScale[0], dpiAndScale[1]};
}

// ---------------------------------------------------------------------------------------------
// The window as the commands see it.

class PageWindow final : public core::MainWindow {
public:
    PageWindow()
        : raster_(PictureGeometry, core::colors::Black,
                  [](const core::TextRun &run) { return PaintLabel(run, true); })
    {}

    std::string FieldText(core::InputField field) const override
    {
        int length = 0;
        char *text = view_field_text(IndexOf(field), &length);
        std::string out(text, static_cast<std::size_t>(length));
        std::free(text);
        return out;
    }
    void SetFieldText(core::InputField field, const std::string &text) override
    {
        view_set_field_text(IndexOf(field), text.data(), static_cast<int>(text.size()));
    }
    void SetFieldReadOnly(core::InputField field, bool readOnly) override
    {
        view_set_read_only(IndexOf(field), readOnly ? 1 : 0);
    }
    void FocusField(core::InputField field) override { view_focus_field(IndexOf(field)); }
    // The box opens now and closes when the user answers; every command ends right after it.
    void ShowMessage(const std::string &text) override { view_show_message(text.c_str(), 0); }
    // The page asks the question first (an HTML dialog cannot wait inside a call) and then runs
    // the close query with the answer given.
    core::CloseAnswer AskCloseQuestion(const std::string &) override { return answer_; }
    core::Canvas &Picture() override { return raster_; }
    core::WindowSize OuterSize() const override
    {
        const int packed = view_window_size();
        return {packed >> 16, packed & 0xffff};
    }
    void RequestClose() override
    {
        view_request_close(std::string(core::CloseQuestionDescription.text).c_str());
    }
    std::string DecimalSeparator() const override { return "."; }
    // The description gives the last few graphs one by one, so it is short however many graphs
    // the picture has: it crosses to the page whole, its opening apart from the graphs' sentences.
    void SetPictureDescription(const std::string &text) override
    {
        // The graphs' sentences start with the separator and the words before a graph's number.
        const core::PictureDescriptionTexts &words = core::PictureDescriptionWords;
        const std::string firstGraph = std::string(words.separator) +
                                       std::string(words.graph.substr(0, words.graph.find("%1")));
        const std::size_t graphs = std::min(text.find(firstGraph), text.size());
        view_set_picture_description(text.substr(0, graphs).c_str(), text.c_str() + graphs);
    }

    void SetAnswer(core::CloseAnswer answer) { answer_ = answer; }
    const core::Raster &raster() const { return raster_; }
    core::Raster &raster() { return raster_; }

private:
    core::Raster raster_;
    core::CloseAnswer answer_ = core::CloseAnswer::Dismissed;
};

// The same window with nothing shown: the fields' texts are the page's, everything else goes
// nowhere and the picture is a raster of the same size that nobody sees, its labels drawn by the
// browser like the page's. The warm-up draws on it.
class UnseenWindow final : public core::MainWindow {
public:
    explicit UnseenWindow(const PageWindow &page)
        : page_(page), raster_(PictureGeometry, core::colors::Black,
                               [](const core::TextRun &run) { return PaintLabel(run, false); })
    {}

    std::string FieldText(core::InputField field) const override { return page_.FieldText(field); }
    void SetFieldText(core::InputField, const std::string &) override {}
    void SetFieldReadOnly(core::InputField, bool) override {}
    void FocusField(core::InputField) override {}
    void ShowMessage(const std::string &) override {}
    core::CloseAnswer AskCloseQuestion(const std::string &) override
    {
        return core::CloseAnswer::No;
    }
    core::Canvas &Picture() override { return raster_; }
    core::WindowSize OuterSize() const override { return {raster_.Width(), raster_.Height()}; }
    void RequestClose() override {}
    std::string DecimalSeparator() const override { return page_.DecimalSeparator(); }
    void SetPictureDescription(const std::string &) override {}

private:
    const PageWindow &page_;
    core::Raster raster_;
};

struct Program {
    Program() : commands(window, GraphColorIndex), unseen(window), warmUp(unseen, unseenColorIndex)
    {}

    std::int32_t GraphColorIndex = 0;
    PageWindow window;
    core::MainWindowCommands commands;

    std::int32_t unseenColorIndex = 0;
    UnseenWindow unseen;
    core::MainWindowCommands warmUp;
};

std::unique_ptr<Program> program;

// Runs a command; a fault ends it and is reported in the stop box. Returns the stop box's
// message, empty when the command ran to its end.
template <class Command>
std::string Guarded(Command &&command)
{
    if (!program)
        return {};
    try {
        command(*program);
        return {};
    } catch (const std::exception &fault) {
        const std::string message = core::StopBoxText(fault);
        view_show_message(message.c_str(), 1);
        return message;
    }
}

} // namespace

extern "C" {

// Sets the window up. The picture's raster is created at its first drawing, at the size that the
// view's pictureGeometry gives then.
EMSCRIPTEN_KEEPALIVE void kmv_start()
{
    program = std::make_unique<Program>();
    program->commands.DescribePicture();
}

// "Kreslení" with the fields' texts on the unseen window, its faults ignored: the page runs it a
// few times while idle after start-up, so that the browser has compiled the drawing's hot code
// fully before the user's first drawing (code still in the browser's baseline compiler runs
// several times slower). Nothing on the page changes.
EMSCRIPTEN_KEEPALIVE void kmv_warm_up()
{
    if (!program)
        return;
    try {
        program->warmUp.Draw();
    } catch (const std::exception &) {
        // a fault here is the user's to see when they draw
    }
}

EMSCRIPTEN_KEEPALIVE void kmv_Button1Click()
{
    if (!program)
        return;
    const core::MainWindowCommands &commands = program->commands;
    const std::size_t before = commands.GraphCount();
    const std::string fault = Guarded([](Program &p) { p.commands.Draw(); });
    // A wrong input draws nothing and says so in its own box.
    if (commands.GraphCount() > before || !fault.empty()) {
        const std::string drawn =
            commands.GraphCount() > before
                ? core::GraphDescription(commands.Graphs().back(), commands.GraphCount())
                : "";
        view_announce(drawn.c_str(), fault.c_str());
    }
}
EMSCRIPTEN_KEEPALIVE void kmv_Button5Click()
{
    Guarded([](Program &p) { p.commands.NewPeriod(); });
}
EMSCRIPTEN_KEEPALIVE void kmv_Button2Click()
{
    Guarded([](Program &p) { p.commands.NewPhase(); });
}
EMSCRIPTEN_KEEPALIVE void kmv_Button4Click()
{
    if (!program)
        return;
    const std::string fault = Guarded([](Program &p) { p.commands.Erase(); });
    if (fault.empty())
        view_picture_erased();
    view_announce(fault.empty() ? core::PictureDescription({}).c_str() : "", fault.c_str());
}
EMSCRIPTEN_KEEPALIVE void kmv_Button3Click()
{
    Guarded([](Program &p) { p.commands.End(); });
}

// The close question was answered (0 Yes, 1 No, 2 dismissed); returns whether the window may
// close.
EMSCRIPTEN_KEEPALIVE int kmv_CloseQuery(int answer)
{
    bool mayClose = false;
    Guarded([&](Program &p) {
        p.window.SetAnswer(answer == 0   ? core::CloseAnswer::Yes
                           : answer == 1 ? core::CloseAnswer::No
                                         : core::CloseAnswer::Dismissed);
        mayClose = p.commands.CloseQuery();
    });
    return mayClose ? 1 : 0;
}

// Draws the picture again if the raster was made for another canvas than the page has now (a zoom,
// another screen): at the canvas's size in device pixels and its ratio, every graph since the last
// Mazání, as a fresh page at that ratio would have drawn them. Returns whether it did.
EMSCRIPTEN_KEEPALIVE int kmv_follow_geometry()
{
    if (!program || !program->window.raster().hasRaster())
        return 0;
    const core::Raster &raster = program->window.raster();
    const core::RasterGeometry now = PictureGeometry();
    if (now.width == raster.Width() && now.height == raster.Height() && now.scale == raster.Scale())
        return 0;
    view_picture_erased(); // no label cell stays where it was
    program->commands.Redraw(program->window.raster());
    return 1;
}

// The picture for the canvas: whether it shows (a raster exists and is not hidden), its size (the
// size it will be created at while there is none) and its pixels, RGBA bytes with alpha 255 as
// ImageData holds them (null while there is no raster).
EMSCRIPTEN_KEEPALIVE int kmv_picture_visible()
{
    return program && program->window.raster().hasRaster() && program->window.raster().visible()
               ? 1
               : 0;
}
EMSCRIPTEN_KEEPALIVE int kmv_raster_width()
{
    return program ? program->window.raster().Width() : 0;
}
EMSCRIPTEN_KEEPALIVE int kmv_raster_height()
{
    return program ? program->window.raster().Height() : 0;
}
EMSCRIPTEN_KEEPALIVE const core::Pixel *kmv_raster_rgba()
{
    return program ? program->window.raster().pixels() : nullptr;
}

} // extern "C"
