#pragma once
// The one owner of the "fade" effect on the person's table parts. Two
// reasons fade a part: the phase's marks (what the board allows now, decided
// again at every refresh) and the judgement of a worker being dragged (which
// faces may take it). While a drag has judged a part its judgement holds;
// otherwise the marks do. A part's effect changes only when the outcome does.
#include <vector>

#include "engine/core/RefCount.h"

namespace Duv {
class Component;
}

namespace Zov {

class TableFades {
public:
    TableFades();
    ~TableFades();
    TableFades(const TableFades&) = delete;
    TableFades& operator=(const TableFades&) = delete;

    // A refresh of the marks: every mark is dropped, the parts marked until
    // EndMarks fade, and then the outcome is applied.
    void BeginMarks();
    void Mark(Duv::Component* part);
    void EndMarks();

    // A drag's judgement of a part (faded or explicitly clear); cleared at the drop.
    void Judge(Duv::Component* part, bool faded);
    void ClearJudgements();

    // Every part gets its looks back and is forgotten (the table is rebuilt).
    void Clear();
    bool IsMarked(const Duv::Component* part) const;
    bool IsFaded(const Duv::Component* part) const;

private:
    struct Entry {
        Vesk::RefPtr<Duv::Component> part;
        bool marked = false;
        int judged = -1;  // -1 none, 0 clear, 1 faded
        bool Wants() const { return judged >= 0 ? judged == 1 : marked; }
    };
    Entry& Find(Duv::Component* part);
    const Entry* Find(const Duv::Component* part) const;
    void Apply();

    std::vector<Entry> m_entries;
};

}  // namespace Zov
