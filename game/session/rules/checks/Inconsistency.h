#pragma once
// Soft assertions: a rules check that finds an impossible board must not
// stop a game that is rebuilt by replaying its events. A failure is counted;
// during live play its text is kept (joined by "<br />") for the table's
// consistency report and written to the program log; during a replay it is
// only counted. Nothing here ever stops, throws or opens a dialog.
#include <functional>
#include <vector>

#include "engine/core/String.h"

namespace Zov {

class Player;

class InconsistencyLog {
public:
    // The program log's tag for the lines written here.
    static constexpr const char* kLogTag = "SoftAssert";

    // Counts a false condition; keeps and logs its text unless replaying.
    void Record(bool condition, const char* text, bool replaying);

    int GetCount() const { return m_count; }
    int GetIgnoreCount() const { return m_ignoreCount; }
    void SetIgnoreCount(int count) { m_ignoreCount = count; }
    const Vesk::String& GetText() const { return m_text; }

    // Where the program log lines go (stderr by default); tests capture them.
    using LogSink = std::function<void(const char* tag, const char* text)>;
    static LogSink SetLogSink(LogSink sink);

private:
    int m_count = 0;
    int m_ignoreCount = 0;
    Vesk::String m_text;
};

// The support contact named at the end of the consistency report.
constexpr const char* kSupportContact = "support@civ-card-table.invalid";

// The table's consistency report: the hand check of every player, the
// failures counted beyond the ignored ones and the texts of live failures.
// Empty when there is nothing to report (the label is then hidden).
Vesk::String BuildConsistencyReport(const Vesk::String& handPart, int count, int ignoreCount,
                                    const Vesk::String& text);
// The hand part: each player's board compared with the hands on the table.
Vesk::String BuildHandConsistencyPart(const std::vector<Player*>& players);

}  // namespace Zov
