#pragma once
// The overview of the decks during a game, opened over the table by a tap on
// a deck: a strip of deck tabs (the event decks, the military and civil deck
// of each age, and with the mixed card set the wonders and leaders) with a
// stack of backs and a count each, and under it the selected tab's cards as
// small faces marked with where each lies, as far as the local player may
// know. The faces are the list's own (never the table's), made per age on
// first need and kept; their locations are worked out anew on each refresh
// from the session and its table model, and never saved.
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "game/table/scene/BaseScene.h"

namespace Vesk {
struct TextArgs;
}
namespace Duv {
class Area;
class Component;
}  // namespace Duv

namespace Zov {

class Button;
class CardDefinition;
class CardShowScene;
class CivilCard;
class GameSession;
class Label;
class MilitaryCard;
class MilitaryCardDefinition;
class Player;

extern const char kCardListSceneTypeName[];

class CardListScene : public BaseScene {
public:
    // Tab indexes: 0 - 2 the events slot, then the military decks of ages A -
    // III, the civil decks of ages A - III, and the wonders and leaders.
    static constexpr int kEventsTab = 0;
    static constexpr int kFirstMilitaryTab = 3;
    static constexpr int kFirstCivilTab = 7;
    static constexpr int kWondersAndLeadersTab = 11;
    // The mixed card set's pile of wonders and leaders always counts this many.
    static constexpr int kWondersAndLeadersCount = 48;
    // Civil location codes beyond the board's and the hands'.
    enum CivilCode : int {
        kUnplaced = -1,
        kDiscarded = 0,
        kRowFirst = 9,
        kRowMiddle = 10,
        kRowLast = 11,
        kDrawDeck = 12,
        kLaterDeck = 17,
        kMedal = 18,
    };
    // Military marks (the faces' notes).
    enum Mark : int {
        kMarkDiscarded = 0,
        kMarkCommonTactic = 13,
        kMarkCurrentEvent = 14,
        kMarkFutureEvent = 15,
        kMarkPastEvent = 16,
        kMarkExclusiveTactic = 18,
        kMarkPact = 19,
        kMarkRemoved = 20,
        kMarkWar = 21,
        kMarkKnown = 22,
        kMarkPlayedAsEvent = 23,
        kMarkPlanning = 24,
    };
    using CivilFaces = std::vector<Vesk::RefPtr<CivilCard>>;
    using MilitaryFaces = std::vector<Vesk::RefPtr<MilitaryCard>>;

    // The owner is the scene it opens over (the game table); not held.
    CardListScene(Vesk::BaseScene* owner, GameSession& session);
    ~CardListScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kCardListSceneTypeName || BaseScene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kCardListSceneTypeName; }

    void Build() override;
    bool Update(float dtMs) override;
    void Activate() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    bool ClosesOnOutsideTap() const override { return true; }
    void ShowOverlayWindow(bool show) override;

    // --- tabs ------------------------------------------------------------------------------
    void SelectTab(int index);
    void SelectDeckTab(int age, bool civil) { SelectTab(GetTabForDeck(age, civil)); }
    static int GetTabForDeck(int age, bool civil) { return civil ? age + kFirstCivilTab : age + kFirstMilitaryTab; }
    int GetSelectedTab() const { return m_selectedTab; }
    int GetTabCardCount(int index) const;
    // The tab component at that index (0 - 2 all give the events slot); null past the last.
    Duv::Area* GetTab(int index) const;
    int GetTabCount() const { return int(m_tabs.size()); }
    // Lays out the selected tab.
    void Refresh();
    void RefreshDeckCounts();

    // --- the model: faces, civil codes, military marks -----------------------------------------
    void LoadCivilCards(int age);
    void LoadMilitaryCards(int age);
    void MarkCivilCards();
    void MarkMilitaryCards();
    // A player's mark of a kind (0 hand, 1 table, 2 event); -1 without one.
    static int GetPlayerMark(const Player* player, int kind);
    Player* FindPlayerForMark(int mark) const;
    const CivilFaces& GetCivilPool() const { return m_civilPool; }
    const MilitaryFaces& GetMilitaryPool() const { return m_militaryPool; }
    const MilitaryFaces& GetFutureEvents() const { return m_futureEvents; }
    const MilitaryFaces& GetCurrentEvents() const { return m_currentEvents; }
    const MilitaryFaces& GetPastEvents() const { return m_pastEvents; }
    const MilitaryFaces& GetOlderPastEvents() const { return m_olderPastEvents; }
    const MilitaryFaces& GetSessionPastEvents() const { return m_sessionPastEvents; }

    // --- what is shown ---------------------------------------------------------------------------
    const CivilFaces& GetShownCivilFaces() const { return m_shownCivil; }
    const MilitaryFaces& GetShownMilitaryFaces() const { return m_shownMilitary; }
    // An event another player put on the event decks that the local player
    // cannot know: wherever the list shows its face, it lies face down.
    bool IsHiddenFromLocal(const MilitaryCard& face) const;
    Button* GetEyeButton() const { return m_eyeButton.Get(); }
    bool AreLocationsShown() const;
    Duv::Area* GetStrip() const { return m_strip.Get(); }
    // The count label of a tab (index 1 gives the current events' count of the events slot).
    Label* GetCountLabel(int index) const;
    // The stack of backs of a deck tab, or of the events slot's future (0) or current (1) events.
    Duv::Area* GetStack(int index) const;
    Duv::Area* GetHighlight(int index) const;
    Duv::Area* GetTutorialHint() const { return m_tutorialHint.Get(); }
    CardShowScene* GetShowScene() const { return m_showScene.Get(); }

    // --- the events view ---------------------------------------------------------------------------
    void ShowEventsView();
    static Vesk::String GetPieImagePrefix(int mark);
    // The other players' knowledge of one age's events; null for age A.
    Vesk::RefPtr<Duv::Area> BuildKnowledgePie(int age);
    Vesk::String GetKnownByNote(int age);
    const std::vector<Vesk::RefPtr<Duv::Area>>& GetPies() const { return m_pies; }
    const std::vector<Vesk::String>& GetNotes() const { return m_notes; }
    Duv::Area* GetArrow(int index) const { return m_arrows[index].Get(); }
    MilitaryCard* GetTopEventFace() const { return m_topEventFace.Get(); }
    Label* GetTopEventLabel() const { return m_topEventLabel.Get(); }

    GameSession& GetSession() const { return *m_session; }
    // When the machine passed to another player (hot seat) the open list,
    // and the large strip over it, close: it showed the previous one's knowledge.
    bool CloseIfHandedOver();

    // The small face's size on the list (its card plus a two-unit gap).
    static constexpr float kFaceWidth = 271.75f, kFaceHeight = 311.59f;
    // A face's hint shows when the pointer rests on it this long.
    static constexpr int kFocusDelayMs = 1000;

private:
    struct DeckTab {
        Vesk::RefPtr<Duv::Area> container, highlight, numberSlot, stack;
        Vesk::RefPtr<Label> count;
        const char* nameKey = "";
    };

    void BuildEventsSlot(float shift);
    // A tab's tappable container with its hidden highlight.
    DeckTab MakeTab(const char* name);
    void BuildDeckTab(int index, float shift);
    void BuildWondersTab();
    void RefreshEventsSlot();
    void RefreshDeckTab(int index);
    void ShowCivilTab(int age);
    void ShowMilitaryTab(int age);
    void ShowWondersAndLeadersTab();
    void LayOutGrid(const std::vector<Duv::Component*>& faces);
    void TakeAllFacesOut();
    // Lets go of the civil faces of every age but the one given (-1: all).
    void DropCivilFacesExcept(int age);
    void TakeEventItemsOut();
    // Closed, the list lets go of its faces (and so of their pictures); it
    // makes them again when next shown.
    void ReleaseFaces();
    // Window pixels per unit of a face at the largest the list shows one.
    float FacePixelsPerUnit() const;
    void ShowTutorialHintFor(int age);
    void RegisterFaceTooltip(Duv::Component* face, const Vesk::String& text);
    // A face of the shown tab put on the window, tappable, with its tooltip.
    void AddShownFace(Duv::Component* face, const Vesk::String& tooltip);
    void OnCardTap(Duv::Component* component);
    float StripBottom() const;
    bool IsMixedSet() const;
    int CurrentAge() const;
    Vesk::String Text(const char* table, const char* key) const;
    Vesk::String TextWith(const char* table, const char* key, const Vesk::TextArgs& args) const;

    // The model's steps.
    void SetCivilLocation(const CardDefinition* definition, int code);
    MilitaryCard* FindAndMark(const MilitaryCardDefinition* definition, int mark, bool add = true);
    void MarkEventsPlayedBy(Player* player);
    void MarkEventPlace(const std::vector<Vesk::RefPtr<class CardInstance>>& cards, int mark, MilitaryFaces* pool,
                        bool* planning);
    void RebuildEventLists();

    // The events view's rows.
    void LayoutEventRow(const MilitaryFaces& faces, float x0, float y0, bool withNotes, bool wrapping);
    void ShowTopEvent();
    float EventScale() const;

    GameSession* m_session;
    // The local player the list was opened for.
    const Player* m_shownFor = nullptr;
    Vesk::RefPtr<CardShowScene> m_showScene;
    Vesk::RefPtr<Duv::Area> m_strip;
    // By tab index; 0 - 2 hold the events slot.
    std::vector<Vesk::RefPtr<Duv::Area>> m_tabs;
    std::vector<DeckTab> m_deckTabs;  // by tab index; 0 - 2 unused
    int m_selectedTab = kEventsTab;
    Vesk::RefPtr<Button> m_eyeButton;
    Vesk::RefPtr<Duv::Area> m_eventsSlot, m_eventsImage, m_eventsNumbers, m_futureStack, m_currentStack;
    Vesk::RefPtr<Label> m_futureCount, m_currentCount;
    Vesk::RefPtr<Duv::Area> m_arrows[2];
    Vesk::RefPtr<MilitaryCard> m_topEventFace;
    Vesk::RefPtr<Label> m_topEventLabel;
    Vesk::RefPtr<Duv::Area> m_tutorialHint;

    CivilFaces m_civilPool;
    MilitaryFaces m_militaryPool;
    bool m_civilLoaded[4] = {};
    bool m_militaryLoaded[4] = {};
    MilitaryFaces m_futureEvents, m_currentEvents, m_pastEvents, m_olderPastEvents, m_sessionPastEvents;
    MilitaryFaces m_futurePool, m_currentPool, m_pastPool, m_olderPastPool, m_sessionPastPool;

    CivilFaces m_shownCivil;
    MilitaryFaces m_shownMilitary;
    std::vector<Vesk::RefPtr<Duv::Area>> m_pies;
    std::vector<Vesk::String> m_notes;
    // Faces whose text a war's note replaced, given theirs back on the next pass.
    std::vector<MilitaryCard*> m_noted;
    // Faces laid over a past DEVELOPMENT_OF_PLANNING in the events view.
    std::vector<Duv::Component*> m_planningShown;
};

}  // namespace Zov
