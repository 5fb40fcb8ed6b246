/*
 * Turns key names into cursor moves or outcomes for the front end, and builds a session's cursor
 * from the graphs that the commands report for a picture. Start and Follow both stop at an empty
 * list before constructing a cursor, so a session always has at least one graph behind its point,
 * text and sounds. Keys go through the description's table first, and what remains as a move is
 * passed to the cursor.
 */
#include "core/trace_mode.h"

#include "core/forms.h"

#include <algorithm>

namespace core {

std::optional<TraceAction> TraceActionOf(std::string_view key)
{
    // The match is exact and case-sensitive, and the first entry wins if a key is listed twice.
    const auto found = std::find_if(Tracing.keys.begin(), Tracing.keys.end(),
                                    [&](const TraceKeyDescription &k) { return k.key == key; });
    if (found == Tracing.keys.end())
        return std::nullopt;
    return found->action;
}

std::optional<TraceSession> TraceSession::Start(const MainWindowCommands &commands,
                                                const Canvas &picture)
{
    std::vector<TracedGraph> graphs = commands.TracedGraphs(picture);
    if (graphs.empty())
        return std::nullopt;
    return TraceSession(TraceCursor(std::move(graphs)));
}

std::optional<TraceSession> TraceSession::StartAt(const MainWindowCommands &commands,
                                                  const Canvas &picture, int x, int y)
{
    std::optional<TraceSession> session = Start(commands, picture);
    // The click needs an existing cursor, so the session first starts at its default place and is
    // then moved like any later click.
    if (session)
        session->Click(x, y);
    return session;
}

TraceSession::Outcome TraceSession::Key(std::string_view key)
{
    const std::optional<TraceAction> action = TraceActionOf(key);
    if (!action)
        return Outcome::NotAKey;
    // PlayGraph and Leave return from the switch without touching the cursor; the other cases
    // overwrite this initial value.
    TraceMove move = TraceMove::ColumnRight;
    switch (*action) {
    case TraceAction::PlayGraph: return Outcome::PlayGraph;
    case TraceAction::Leave: return Outcome::Leave;
    case TraceAction::ColumnLeft: move = TraceMove::ColumnLeft; break;
    case TraceAction::ColumnRight: move = TraceMove::ColumnRight; break;
    case TraceAction::SecondLeft: move = TraceMove::SecondLeft; break;
    case TraceAction::SecondRight: move = TraceMove::SecondRight; break;
    case TraceAction::Start: move = TraceMove::Start; break;
    case TraceAction::End: move = TraceMove::End; break;
    case TraceAction::PreviousPoint: move = TraceMove::PreviousPoint; break;
    case TraceAction::NextPoint: move = TraceMove::NextPoint; break;
    case TraceAction::PreviousGraph: move = TraceMove::PreviousGraph; break;
    case TraceAction::NextGraph: move = TraceMove::NextGraph; break;
    }
    return cursor_.Move(move) ? Outcome::Moved : Outcome::Unmoved;
}

void TraceSession::Click(int x, int y) { cursor_.Click(x, y); }

void TraceSession::Follow(const MainWindowCommands &commands, const Canvas &picture)
{
    std::vector<TracedGraph> graphs = commands.TracedGraphs(picture);
    if (graphs.empty())
        return;
    // Both values must be read before cursor_ is replaced. The time is kept rather than the
    // column, because columns change with the scale.
    const std::size_t index = cursor_.graphIndex();
    const Float80 t = cursor_.point().t;
    cursor_ = TraceCursor(std::move(graphs));
    cursor_.Place(index, t);
}

SoundBuffer TraceSession::PointTone() const
{
    return PointSound(cursor_.graph().trace, cursor_.point());
}

// The core:: is needed: inside the class, the member of the same name hides the free function.
SoundBuffer TraceSession::GraphSound() const { return core::GraphSound(cursor_.graph().trace); }

} // namespace core
