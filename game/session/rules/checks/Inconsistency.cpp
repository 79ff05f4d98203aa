/*
 * Keeps count of failed rules checks and turns them, with the hand differences, into one report
 * text. Record feeds a log's own count and text and passes live failures to a sink that all logs
 * share; the two Build functions work only on what the caller hands them.
 */
#include "game/session/rules/checks/Inconsistency.h"

#include <cstdio>

#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"

namespace Zov {

namespace {

void WriteToStderr(const char* tag, const char* text) { std::fprintf(stderr, "%s: %s\n", tag, text); }

InconsistencyLog::LogSink& Sink()
{
    static InconsistencyLog::LogSink sink = WriteToStderr;
    return sink;
}

}  // namespace

InconsistencyLog::LogSink InconsistencyLog::SetLogSink(LogSink sink)
{
    LogSink previous = Sink();
    // An empty sink brings back stderr, so Record can call the sink without testing it.
    Sink() = sink ? std::move(sink) : LogSink(WriteToStderr);
    return previous;
}

void InconsistencyLog::Record(bool condition, const char* text, bool replaying)
{
    if (condition) return;
    // Counted before the replay test, so replayed failures reach the report as a number without
    // text.
    ++m_count;
    if (replaying) return;
    if (!m_text.IsEmpty()) m_text += "<br />";
    m_text += text ? text : "";
    Sink()(kLogTag, text ? text : "");
}

Vesk::String BuildConsistencyReport(const Vesk::String& handPart, int count, int ignoreCount,
                                    const Vesk::String& text)
{
    Vesk::String loading;
    Vesk::String failures;
    // With 5 counted and 3 ignored the report says 2, but the text is added whole; with 3 and 3
    // neither appears.
    if (count - ignoreCount > 0) {
        loading = Vesk::String("Inconsistency errors during game load: ");
        loading += count - ignoreCount;
        failures = text;
    }
    if (handPart.IsEmpty() && loading.IsEmpty() && failures.IsEmpty()) return Vesk::String("");
    Vesk::String report("CONSISTENCY CHECK FAILED: <br />");
    if (!handPart.IsEmpty()) report += Vesk::String("Hand: ") + handPart;
    if (!loading.IsEmpty()) report += Vesk::String("<br />loading: ") + loading;
    if (!failures.IsEmpty()) report += Vesk::String("<br />PlayerImage: ") + failures;
    report += "<br />Please do not continue your game and contact the developers at ";
    report += kSupportContact;
    report += " or send bug report. Thanks.";
    return report;
}

Vesk::String BuildHandConsistencyPart(const std::vector<Player*>& players)
{
    Vesk::String part;
    for (Player* player : players)
        if (player && player->GetImage()) player->GetImage()->ReportHandDifferences(part);
    return part;
}

}  // namespace Zov
