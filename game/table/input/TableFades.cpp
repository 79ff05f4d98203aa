/*
 * Keeps one entry per part and turns its mark and judgement into the "fade" effect. BeginMarks and
 * Mark only change entries; EndMarks, Judge and the clearing calls end in Apply, which brings the
 * effects in line. A part marked again between BeginMarks and EndMarks thus keeps its fade
 * unbroken.
 */
#include "game/table/input/TableFades.h"

#include <algorithm>

#include "framework/ui/core/Component.h"

namespace Zov {

namespace {

constexpr const char* kFade = "fade";

}  // namespace

TableFades::TableFades() = default;

TableFades::~TableFades() = default;

// Adds an entry if there is none. The reference is good only until the next insertion or erasure,
// so callers use it at once.
TableFades::Entry& TableFades::Find(Duv::Component* part)
{
    for (Entry& entry : m_entries)
        if (entry.part.Get() == part) return entry;
    m_entries.push_back(Entry{Vesk::RefPtr<Duv::Component>(part)});
    return m_entries.back();
}

const TableFades::Entry* TableFades::Find(const Duv::Component* part) const
{
    for (const Entry& entry : m_entries)
        if (entry.part.Get() == part) return &entry;
    return nullptr;
}

void TableFades::BeginMarks()
{
    for (Entry& entry : m_entries) entry.marked = false;
}

void TableFades::Mark(Duv::Component* part)
{
    if (part) Find(part).marked = true;
}

void TableFades::EndMarks() { Apply(); }

void TableFades::Judge(Duv::Component* part, bool faded)
{
    if (!part) return;
    Find(part).judged = faded ? 1 : 0;
    Apply();
}

void TableFades::ClearJudgements()
{
    for (Entry& entry : m_entries) entry.judged = -1;
    Apply();
}

void TableFades::Clear()
{
    for (Entry& entry : m_entries) {
        entry.marked = false;
        entry.judged = -1;
    }
    Apply();
}

bool TableFades::IsMarked(const Duv::Component* part) const
{
    const Entry* entry = Find(part);
    return entry && entry->marked;
}

bool TableFades::IsFaded(const Duv::Component* part) const
{
    const Entry* entry = Find(part);
    return entry && entry->Wants();
}

void TableFades::Apply()
{
    // Only a change of outcome touches the effect, so a kept fade does not start again.
    for (Entry& entry : m_entries) {
        const bool wanted = entry.Wants();
        // The second argument is true to take the effect off.
        if (entry.part->HasEffect(kFade) != wanted) entry.part->SetEffect(kFade, !wanted);
    }
    // Runs after the effects are updated, since a forgotten part could no longer be unfaded. A
    // part judged clear (0) stays.
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& e) { return !e.marked && e.judged < 0; }),
                    m_entries.end());
}

}  // namespace Zov
