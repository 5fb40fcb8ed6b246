#include "core/commands.h"

#include "core/forms.h"
#include "core/graph.h"
#include "core/numbers.h"

#include <algorithm>
#include <variant>

namespace core {

std::string ColorName(Color color)
{
    switch (color) {
    case colors::Black: return "černá";
    case colors::Red: return "červená";
    case colors::Green: return "zelená";
    case colors::Blue: return "modrá";
    case colors::Yellow: return "žlutá";
    case colors::Gray: return "šedá";
    case colors::Purple: return "fialová";
    case colors::Maroon: return "kaštanová";
    case colors::Fuchsia: return "purpurová";
    case colors::White: return "bílá";
    default: return "jiná";
    }
}

std::string PictureDescription(std::size_t count, const std::vector<DrawnGraph> &lastGraphs)
{
    if (count == 0)
        return "Obrázek je prázdný, není v něm nakreslen žádný graf.";
    std::string text =
        "Grafy funkce y=a*sin(om*t+fi*pi): vodorovně osa t v sekundách, svisle osa y "
        "v jednotkách j, tečkovaná mřížka po 1 sekundě a 1 jednotce. Počet grafů: " +
        std::to_string(count) + ".";
    const std::size_t described = std::min({count, lastGraphs.size(), kDescribedGraphs});
    const std::size_t earlier = count - described;
    if (earlier == 1)
        text += " První graf není popsán jednotlivě; následuje popis posledních devíti.";
    else if (earlier >= 2 && earlier <= 4)
        text += " První " + std::to_string(earlier) +
                " grafy nejsou popsány jednotlivě; následuje popis posledních devíti.";
    else if (earlier >= 5)
        text += " Prvních " + std::to_string(earlier) +
                " grafů není popsáno jednotlivě; následuje popis posledních devíti.";
    const std::size_t first = lastGraphs.size() - described;
    for (std::size_t i = 0; i < described; ++i)
        text += " " + GraphDescription(lastGraphs[first + i], earlier + i + 1);
    return text;
}

std::string PictureDescription(const std::vector<DrawnGraph> &graphs)
{
    return PictureDescription(graphs.size(), graphs);
}

std::string GraphDescription(const DrawnGraph &graph, std::size_t number)
{
    return "Graf " + std::to_string(number) + ": barva " + ColorName(graph.color) +
           ", a = " + graph.a + " j, T = " + graph.T + " s, fi = " + graph.fi +
           " (v násobcích pi), tmax = " + graph.tmax + " s" +
           (graph.interrupted ? ", kreslení přerušila chyba." : ".");
}

std::string AsTypedForDescription(const std::string &text)
{
    constexpr std::size_t kShown = 32; // bytes of UTF-8
    if (text.size() <= kShown)
        return text;
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    std::size_t cut = kShown;
    while (cut > 0 && continuation(text[cut]))
        --cut;
    std::size_t characters = 0;
    for (const char c : text)
        characters += continuation(c) ? 0u : 1u;
    return text.substr(0, cut) + "… (celkem " + std::to_string(characters) + " znaků)";
}

MainWindowCommands::MainWindowCommands(MainWindow &window, std::int32_t &graphColorIndex)
    : window_(window), graphColorIndex_(graphColorIndex)
{}

std::string MainWindowCommands::Description() const
{
    return PictureDescription(graphCount_, graphs_);
}

void MainWindowCommands::DescribePicture() { window_.SetPictureDescription(Description()); }

void MainWindowCommands::AddGraph(DrawnGraph graph)
{
    if (graphs_.size() == kDescribedGraphs)
        graphs_.erase(graphs_.begin());
    graphs_.push_back(std::move(graph));
    ++graphCount_;
}

void MainWindowCommands::Draw()
{
    window_.SetFieldReadOnly(InputField::Edit1, false);
    window_.SetFieldReadOnly(InputField::Edit2, false);
    window_.SetFieldReadOnly(InputField::Edit3, false);
    window_.SetFieldReadOnly(InputField::Edit5, false);

    const std::string a = window_.FieldText(InputField::Edit1);
    const std::string T = window_.FieldText(InputField::Edit2);
    const std::string fi = window_.FieldText(InputField::Edit3);
    const std::string tmax = window_.FieldText(InputField::Edit5);
    const ReadResult read = ReadPlotParameters(T, fi, a, tmax);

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
    drawings_.push_back(Drawing{std::get<TPlotParameters>(read), tmax, graphColorIndex_,
                                window_.DecimalSeparator()});
    const Drawing &drawing = drawings_.back();
    try {
        DrawGraph(window_.Picture(), drawing.params, drawing.tmaxText, graphColorIndex_,
                  drawing.decimalSeparator);
    } catch (...) {
        graph.interrupted = true;
        if (graphColorIndex_ != indexBefore) {
            AddGraph(std::move(graph));
            drawings_.back().number = graphCount_;
            drawings_.back().color = graphs_.back().color;
        }
        DescribePicture();
        throw;
    }
    AddGraph(std::move(graph));
    drawings_.back().number = graphCount_;
    drawings_.back().color = graphs_.back().color;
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
    graphColorIndex_ = 0;
    drawings_.clear();
    // What a drawing after this erase starts from (a picture that is no raster is never drawn
    // again).
    if (const auto *raster = dynamic_cast<const Raster *>(&picture))
        erasedState_ = raster->drawingState();
    graphs_.clear();
    graphCount_ = 0;
    DescribePicture();
}

void MainWindowCommands::Redraw(Raster &picture)
{
    if (!picture.hasRaster())
        return;
    picture.Remake(erasedState_ ? *erasedState_ : picture.initialState());
    for (const Drawing &drawing : drawings_) {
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
    const TraceGeometry geometry{picture.Width(), picture.Height(), YAxisColumn(picture.Scale())};
    std::vector<TracedGraph> traced;
    for (const Drawing &drawing : drawings_) {
        if (!drawing.completed)
            continue;
        if (std::optional<GraphTrace> trace = GraphTrace::Make(drawing.params, geometry))
            traced.push_back(TracedGraph{*std::move(trace), drawing.number, drawing.color});
    }
    return traced;
}

void MainWindowCommands::End() { window_.RequestClose(); }

bool MainWindowCommands::CloseQuery()
{
    return window_.AskCloseQuestion(std::string(CloseQuestionDescription.text)) == CloseAnswer::Yes;
}

} // namespace core
