#pragma once
// The rows of the lobby's session lists and the adapters that make and
// fill them: an open session with its name and four slot boxes, a running
// session with its name and its count of unread chat messages. Session
// names come from players, so they reach the labels escaped or raw.
#include "framework/lobby/MultiplayerSession.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/lists/UIScrollList.h"

namespace Duv {

inline constexpr char kOpenSessionAreaTypeName[] = "OpenSessionArea";
inline constexpr char kRunningSessionAreaTypeName[] = "RunningSessionArea";

class OpenSessionArea : public Area {
public:
    OpenSessionArea();
    ~OpenSessionArea() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kOpenSessionAreaTypeName; }
    virtual void SetHighlighted(bool highlighted);

    Area* GetBackground() const { return m_background; }
    BMLabel* GetNameLabel() const { return m_name; }
    Area* GetSlotBox(int32_t i) const { return m_boxes[size_t(i)]; }
    Area* GetStatusMark(int32_t i) const { return m_marks[size_t(i)]; }
    MultiplayerSession* GetSession() const { return m_session; }
    void SetSession(MultiplayerSession* session) { m_session = session; }

private:
    Vesk::RefPtr<Area> m_background;
    Vesk::RefPtr<BMLabel> m_name;
    std::vector<Vesk::RefPtr<Area>> m_boxes;
    std::vector<Vesk::RefPtr<Area>> m_marks;
    MultiplayerSession* m_session = nullptr;
};

class RunningSessionArea : public Area {
public:
    RunningSessionArea();
    ~RunningSessionArea() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kRunningSessionAreaTypeName; }

    Area* GetBackground() const { return m_background; }
    BMLabel* GetNameLabel() const { return m_name; }
    BMLabel* GetUnreadLabel() const { return m_unread; }
    MultiplayerSession* GetSession() const { return m_session; }
    void SetSession(MultiplayerSession* session) { m_session = session; }

private:
    Vesk::RefPtr<Area> m_background;
    Vesk::RefPtr<BMLabel> m_name;
    Vesk::RefPtr<BMLabel> m_unread;
    MultiplayerSession* m_session = nullptr;
};

class SessionAdapter : public UIListAdapter {
public:
    SessionAdapter();
    ~SessionAdapter() override;

    int32_t GetCount() const override { return int32_t(Sessions().size()); }
    int32_t GetItemId(int32_t index) const override;
    int32_t GetIndexOfId(int32_t id) const override;
    Vesk::RefPtr<Component> GetItemView(int32_t index, Component* reuse, Component* parent, bool highlighted) override;
    // The given view, or a new row.
    virtual Vesk::RefPtr<Component> CreateSessionArea(Component* reuse) = 0;
    virtual void FillRow(Component* row, MultiplayerSession* session, Component* list, bool highlighted) = 0;

    MultiplayerSession* GetSession(int32_t index) const;
    int32_t GetSessionIndex(const MultiplayerSession* session) const;
    int32_t GetSessionIndexById(int32_t sessionId) const;
    using SessionList = std::vector<Vesk::RefPtr<MultiplayerSession>>;
    // The model's own list, read again on every change notice; it must
    // outlive the adapter or be replaced first.
    void SetSessions(const SessionList* sessions);
    // A list of the adapter's own.
    void SetSessions(const SessionList& sessions);
    // The signed-in user's id, which the rows mark as the user's own (-1 for none).
    void SetOwnUserId(int32_t id) { m_ownUserId = id; }
    int32_t GetOwnUserId() const { return m_ownUserId; }

private:
    const SessionList& Sessions() const { return m_shared ? *m_shared : m_own; }

    const SessionList* m_shared = nullptr;
    SessionList m_own;
    int32_t m_ownUserId = -1;
};

class OpenSessionAdapter : public SessionAdapter {
public:
    Vesk::RefPtr<Component> CreateSessionArea(Component* reuse) override;
    void FillRow(Component* row, MultiplayerSession* session, Component* list, bool highlighted) override;
};

class RunningSessionAdapter : public SessionAdapter {
public:
    Vesk::RefPtr<Component> CreateSessionArea(Component* reuse) override;
    void FillRow(Component* row, MultiplayerSession* session, Component* list, bool highlighted) override;
};

// The colour of an open row's slot box.
Color4 OpenSlotBoxColor(const MultiplayerSession& session, int32_t slot);
// The colour of a user's mark by the user's online state.
Color4 OnlineStateColor(int32_t onlineState);

// A session list of one kind (0 open, 1 running). A row placed for the
// first time grows out of a line and fades in.
class LobbyList : public UIScrollList {
public:
    explicit LobbyList(int32_t kind);
    ~LobbyList() override;

    void PlaceItemView(int32_t index, Component* view) override;
    int32_t GetKind() const { return m_kind; }
    void SetFlipped(bool flipped) { m_flipped = flipped; }

private:
    int32_t m_kind;
    bool m_flipped = false;
};

}  // namespace Duv
