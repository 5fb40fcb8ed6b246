/*
 * Carries out the main window's commands: drawing a graph from the input fields, preparing a new
 * input, erasing, redrawing, tracing and closing. Two records are kept side by side: graphs_ with
 * graphCount_ feeds the spoken description, while drawings_ holds what is needed to paint or trace
 * each graph again. Draw adds to them and Erase empties both. Redraw replays drawings_ from the
 * state saved at the last erase, and the colour index links one drawing to the next.
 */
#include "core/commands.h"

#include "core/forms.h"
#include "core/graph.h"
#include "core/numbers.h"

#include <algorithm>
#include <variant>

namespace core {

std::string ColorName(Color color)
{
    // The first entry with exactly this colour wins; a colour not in the table gets the common
    // fallback name.
    for (const ColorNameDescription &named : ColorNames.names)
        if (named.color == color)
            return std::string(named.name);
    return std::string(ColorNames.other);
}

std::string PictureDescription(std::size_t count, const std::vector<DrawnGraph> &lastGraphs)
{
    const PictureDescriptionTexts &words = PictureDescriptionWords;
    if (count == 0)
        return std::string(words.empty);
    const std::string counted[] = {std::to_string(count)};
    std::string text = Filled(words.opening, counted);
    // Only the newest graphs are described one by one, and the rest are just counted. With a count
    // of 7 and 3 described, earlier is 4 and the described graphs are numbered 5, 6 and 7.
    const std::size_t described = std::min({count, lastGraphs.size(), kDescribedGraphs});
    const std::size_t earlier = count - described;
    const std::string earlierCount[] = {std::to_string(earlier)};
    // The wording differs for one, for two to four and for five or more earlier graphs; with none,
    // nothing is added.
    if (earlier == 1)
        text += std::string(words.separator) + std::string(words.oneEarlier);
    else if (earlier >= 2 && earlier <= 4)
        text += std::string(words.separator) + Filled(words.fewEarlier, earlierCount);
    else if (earlier >= 5)
        text += std::string(words.separator) + Filled(words.manyEarlier, earlierCount);
    // Skips the older entries when the list holds more than are described, so the last entry
    // always gets the number count.
    const std::size_t first = lastGraphs.size() - described;
    for (std::size_t i = 0; i < described; ++i)
        text +=
            std::string(words.separator) + GraphDescription(lastGraphs[first + i], earlier + i + 1);
    return text;
}

std::string PictureDescription(const std::vector<DrawnGraph> &graphs)
{
    return PictureDescription(graphs.size(), graphs);
}

std::string GraphDescription(const DrawnGraph &graph, std::size_t number)
{
    const PictureDescriptionTexts &words = PictureDescriptionWords;
    // Both texts are filled from this one array, so its order must suit the two of them.
    const std::string values[] = {
        std::to_string(number), ColorName(graph.color), graph.a, graph.T, graph.fi, graph.tmax};
    return Filled(graph.interrupted ? words.interruptedGraph : words.graph, values);
}

std::string AsTypedForDescription(const std::string &text)
{
    constexpr std::size_t kShown = 32; // bytes of UTF-8
    if (text.size() <= kShown)
        return text;
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::size_t cut = kShown;
    // Steps back to the start of a character so that none is split. With 31 one-byte characters
    // and then a two-byte one, byte 32 is a continuation byte and the cut moves to 31. Reading
    // text[cut] is within bounds because the text is longer than 32 bytes.
    while (cut > 0 && continuation(text[cut]))
        --cut;
    std::size_t characters = 0;
    // Counts the characters of the whole text, not of the part kept, by skipping continuation
    // bytes.
    for (const char c : text)
        characters += continuation(c) ? 0u : 1u;
    const std::string values[] = {text.substr(0, cut), std::to_string(characters)};
    return Filled(PictureDescriptionWords.longText, values);
}

std::string StopBoxText(const std::exception &fault)
{
    std::string message;
    // Arithmetic faults get their own message by kind; any other exception is shown with its
    // what() text.
    if (const auto *arithmetic = dynamic_cast<const FloatFault *>(&fault)) {
        switch (arithmetic->kind()) {
        case FloatFault::Kind::Overflow: message = FaultMessages.overflow; break;
        case FloatFault::Kind::ZeroDivide: message = FaultMessages.zeroDivide; break;
        case FloatFault::Kind::Invalid: message = FaultMessages.invalid; break;
        }
    } else {
        message = fault.what();
    }
    const std::string values[] = {message};
    return Filled(StopBoxDescription.text, values);
}

MainWindowCommands::MainWindowCommands(MainWindow &window, std::int32_t &graphColorIndex)
    : window_(window), graphColorIndex_(graphColorIndex)
{}

std::string MainWindowCommands::Description() const
{
    // The count goes in separately because graphs_ holds only the newest graphs, while graphCount_
    // counts all since the last erase.
    return PictureDescription(graphCount_, graphs_);
}

void MainWindowCommands::DescribePicture() { window_.SetPictureDescription(Description()); }

void MainWindowCommands::AddGraph(DrawnGraph graph)
{
    // Drops the oldest entry at the limit; graphCount_ still grows, so later graphs keep their
    // true numbers.
    if (graphs_.size() == kDescribedGraphs)
        graphs_.erase(graphs_.begin());
    graphs_.push_back(std::move(graph));
    ++graphCount_;
}

void MainWindowCommands::Draw()
{
    // Undoes the locks set by NewInput. This happens before the input is read, so the fields are
    // unlocked even when a value turns out wrong.
    window_.SetFieldReadOnly(InputField::Edit1, false);
    window_.SetFieldReadOnly(InputField::Edit2, false);
    window_.SetFieldReadOnly(InputField::Edit3, false);
    window_.SetFieldReadOnly(InputField::Edit5, false);

    const std::string a = window_.FieldText(InputField::Edit1);
    const std::string T = window_.FieldText(InputField::Edit2);
    const std::string fi = window_.FieldText(InputField::Edit3);
    const std::string tmax = window_.FieldText(InputField::Edit5);
    const ReadResult read = ReadPlotParameters(T, fi, a, tmax);

    // Wrong input ends the command before anything is drawn or recorded, and the colour index
    // stays put.
    if (const auto *wrong = std::get_if<InputError>(&read)) {
        window_.FocusField(wrong->field);
        window_.ShowMessage(wrong->message);
        return;
    }

    DrawnGraph graph;
    graph.a = AsTypedForDescription(a);
    graph.T = AsTypedForDescription(T);
    graph.fi = AsTypedForDescription(fi);
    graph.tmax = AsTypedForDescription(tmax);
    // The colour that DrawGraph takes, and whether it got as far as taking it.
    graph.color = GraphColors(graphColorIndex_);
    const std::int32_t indexBefore = graphColorIndex_;
    // Recorded before drawing, so that a drawing broken off by a fault is still repeated by
    // Redraw. The colour index is stored as it is now, before DrawGraph advances it.
    drawings_.push_back(Drawing{std::get<TPlotParameters>(read), tmax, graphColorIndex_,
                                window_.DecimalSeparator()});
    const Drawing &drawing = drawings_.back();
    try {
        DrawGraph(window_.Picture(), drawing.params, drawing.tmaxText, graphColorIndex_,
                  drawing.decimalSeparator);
    } catch (...) {
        graph.interrupted = true;
        // A moved index means the graph took its colour, so it counts as an interrupted graph.
        // Otherwise it gets no number or description, though its entry stays in drawings_.
        if (graphColorIndex_ != indexBefore) {
            AddGraph(std::move(graph));
            drawings_.back().number = graphCount_;
            drawings_.back().color = graphs_.back().color;
        }
        DescribePicture();
        // The caller still gets the fault, after the records and the description have been brought
        // up to date.
        throw;
    }
    AddGraph(std::move(graph));
    drawings_.back().number = graphCount_;
    // Read from the stored graph, since the local one has been moved from.
    drawings_.back().color = graphs_.back().color;
    // Reached only when DrawGraph returned normally; TracedGraphs leaves out entries without this
    // mark.
    drawings_.back().completed = true;
    DescribePicture();
}

void MainWindowCommands::NewInput(InputField emptied)
{
    // The field that keeps its value besides a and tmax: the phase for a new period, and the
    // period for a new phase.
    const InputField kept = emptied == InputField::Edit2 ? InputField::Edit3 : InputField::Edit2;
    window_.SetFieldReadOnly(InputField::Edit1, true);
    window_.SetFieldReadOnly(kept, true);
    window_.SetFieldText(emptied, std::string());
    window_.SetFieldReadOnly(InputField::Edit5, true);
    window_.FocusField(emptied);
    // Moves the colour on although nothing is drawn, in addition to the step that DrawGraph itself
    // makes.
    graphColorIndex_ = NextGraphColorIndex(graphColorIndex_);
}

void MainWindowCommands::NewPeriod() { NewInput(InputField::Edit2); }

void MainWindowCommands::NewPhase() { NewInput(InputField::Edit3); }

void MainWindowCommands::Erase()
{
    Canvas &picture = window_.Picture();
    picture.SetPenColor(colors::Black);
    picture.SetBrushColor(colors::White);
    // The window's outer size covers the picture as laid out; the picture's own size is added so
    // that the whole raster whitens also in a window made smaller or on a scaled screen.
    const WindowSize outer = window_.OuterSize();
    picture.FillRect(0, 0, std::max(outer.width, picture.Width()),
                     std::max(outer.height, picture.Height()));
    picture.Hide();
    window_.SetFieldText(InputField::Edit1, std::string());
    window_.SetFieldText(InputField::Edit2, std::string());
    window_.SetFieldText(InputField::Edit3, std::string());
    window_.SetFieldText(InputField::Edit5, std::string());
    window_.FocusField(InputField::Edit1);
    // The next graph starts again from the first colour.
    graphColorIndex_ = 0;
    drawings_.clear();
    // What a drawing after this erase starts from (a picture that is no raster is never drawn
    // again).
    if (const auto *raster = dynamic_cast<const Raster *>(&picture))
        erasedState_ = raster->drawingState();
    graphs_.clear();
    graphCount_ = 0;
    // Comes after the count is reset, so the description is the text for an empty picture.
    DescribePicture();
}

void MainWindowCommands::Redraw(Raster &picture)
{
    // Without a raster there is nothing to repaint, and none is made here.
    if (!picture.hasRaster())
        return;
    picture.Remake(erasedState_ ? *erasedState_ : picture.initialState());
    // Replays oldest first, so that later graphs lie over earlier ones as before. Only a
    // FloatFault is absorbed, letting the next graph follow; any other exception ends the redraw.
    for (const Drawing &drawing : drawings_) {
        // A copy, so that replaying does not advance the index for the next new graph.
        std::int32_t index = drawing.colorIndex;
        try {
            DrawGraph(picture, drawing.params, drawing.tmaxText, index, drawing.decimalSeparator);
        } catch (const FloatFault &) {
            // drawn as far as the first time
        }
    }
}

std::vector<TracedGraph> MainWindowCommands::TracedGraphs(const Canvas &picture) const
{
    // Taken from the picture's present size and scale, so traces made before a change of size do
    // not fit it.
    const TraceGeometry geometry{picture.Width(), picture.Height(), YAxisColumn(picture.Scale())};
    std::vector<TracedGraph> traced;
    for (const Drawing &drawing : drawings_) {
        if (!drawing.completed)
            continue;
        // A graph for which no trace can be made is left out. Numbers are kept, so with the second
        // of three graphs interrupted the result may hold numbers 1 and 3.
        if (std::optional<GraphTrace> trace = GraphTrace::Make(drawing.params, geometry))
            traced.push_back(TracedGraph{*std::move(trace), drawing.number, drawing.color});
    }
    return traced;
}

void MainWindowCommands::End() { window_.RequestClose(); }

bool MainWindowCommands::CloseQuery()
{
    // Any answer other than Yes returns false.
    return window_.AskCloseQuestion(std::string(CloseQuestionDescription.text)) == CloseAnswer::Yes;
}

} // namespace core
