#pragma once
// The table's inspection layer: a translucent dark panel over the table into
// which the cards of one player's board are lifted and laid out large, one
// page at a time (military, civil buildings, special technologies, wonders,
// colonies, pacts). Arrows, swipes and the hot keys "prev" and "next" step
// to the neighbouring page; closing flies the cards back to their places.
// What the zoom needs of the board views and the session (the cards of a
// page, the token banks, the tutorial, the overview's width) comes through
// ZoomSource, which the game table implements.
#include <vector>

#include "framework/ui/core/Area.h"
#include "game/session/session/TutorialKeys.h"
#include "game/table/scene/TableButtons.h"

namespace Vesk {
class GestureEvent;
}

namespace Zov {

class CardDefinition;
class Label;
class Player;

inline constexpr char kZoomAreaTypeName[] = "ZoomArea";

enum ZoomPage : int {
    kZoomUnits = 0,
    kZoomBuildings = 1,
    kZoomSpecialTechs = 2,
    kZoomReserved = 3,
    kZoomWonders = 4,
    kZoomColonies = 5,
    kZoomPacts = 6,
    kZoomClosed = 7,
};

// One card of a page as the zoom sees it.
struct ZoomCard {
    Vesk::RefPtr<Duv::Component> view;
    const CardDefinition* civil = nullptr;  // civil cards
    bool tactic = false;                    // a military tactic card
    bool commonTactic = false;              // one of the session's common tactics
    bool privateTactic = false;             // some player's private tactic
    bool ownCurrentTactic = false;          // the zoomed player's current tactic
    bool heskuMark = false;                 // played under the leader HESKU_VORLU
    bool ownerHasHesku = false;             // its owner has the leader HESKU_VORLU in play
    bool cardFace = true;                   // a card face (not a pointer or token)
};

class ZoomSource {
public:
    virtual ~ZoomSource();
    // The page's cards in the order the page collects them.
    virtual std::vector<ZoomCard> CollectPage(int page, Player* player) = 0;
    // The player's token banks component, lifted with the units and
    // buildings pages (null: none).
    virtual Duv::Component* GetTokenBanks(Player* player) = 0;
    // The banks take their detail look while lifted, their own after.
    virtual void SetTokenBanksDetail(Duv::Component* banks, bool detail) = 0;
    // The player object puts the banks back on his board.
    virtual void ReturnTokenBanks(Player* player, Duv::Component* banks) = 0;
    // A card leaves the board camera's care and its landscape picture;
    // false leaves it to the zoom (which remembers its place).
    virtual bool TakeFromBoard(Player* player, const ZoomCard& card) = 0;
    // The card goes back onto its picture; false leaves it to the zoom.
    virtual bool ReturnToBoard(Player* player, const ZoomCard& card) = 0;
    // The landscape marks laid out on the lifted cards (true) or beside
    // their pictures (false).
    virtual void LayoutMarks(Player* player, bool onCards) = 0;
    // The widest of the players overview's slots (at least 150).
    virtual float GetPlayersOverviewWidth() const = 0;
    // True when the tutorial takes the trigger (the step then does nothing).
    virtual bool ConsumeTutorialTrigger(TutorialAction action) = 0;
    virtual void RefreshTable() = 0;
    // The "tooltips" table's text of a key.
    virtual Vesk::String GetTooltip(const char* key) const = 0;
    // A player's tactic token joined the zoom: the card it stood on is forgotten.
    virtual void ForgetTacticTokenCard(Player* owner) = 0;
    // A card face of a leader shown beside the cards (null: none shown).
    virtual Vesk::RefPtr<Duv::Component> MakeLeaderCard(const char* id, bool large) = 0;
    // The tactic tokens of the players who have no current tactic: they
    // stand above the common tactics while the units page shows them.
    struct SideToken {
        Vesk::RefPtr<Duv::Component> token;
        Player* owner = nullptr;
    };
    virtual std::vector<SideToken> CollectSideItems(Player* zoomed) = 0;
};

// A zoom over no table (tests, tools): empty pages, no banks, no marks, the
// tutorial never holds a step; cards keep their places through the zoom.
class NullZoomSource : public ZoomSource {
public:
    std::vector<ZoomCard> CollectPage(int, Player*) override { return {}; }
    Duv::Component* GetTokenBanks(Player*) override { return nullptr; }
    void SetTokenBanksDetail(Duv::Component*, bool) override {}
    void ReturnTokenBanks(Player*, Duv::Component*) override {}
    bool TakeFromBoard(Player*, const ZoomCard&) override { return false; }
    bool ReturnToBoard(Player*, const ZoomCard&) override { return false; }
    void LayoutMarks(Player*, bool) override {}
    float GetPlayersOverviewWidth() const override { return 150; }
    bool ConsumeTutorialTrigger(TutorialAction) override { return false; }
    void RefreshTable() override {}
    Vesk::String GetTooltip(const char* key) const override { return Vesk::String(key); }
    void ForgetTacticTokenCard(Player*) override {}
    Vesk::RefPtr<Duv::Component> MakeLeaderCard(const char*, bool) override { return {}; }
    std::vector<SideToken> CollectSideItems(Player*) override { return {}; }
};

class ZoomArea : public Duv::Area {
public:
    explicit ZoomArea(ZoomSource& source);
    ~ZoomArea() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kZoomAreaTypeName; }

    void OpenPage(Player* player, int page);
    void Close();
    void Reset();
    // The next page with something to show (page 3 skipped).
    void ShowNeighbourPage(int fromPage, bool backwards);
    // The page stepped to from a page; wraps at both ends.
    static int NeighbourPage(int page, bool backwards);
    Vesk::String GetNeighbourTooltip(int page, bool backwards) const;
    // A tap on an arrow: handled (true) or not the zoom's.
    bool OnArrowTap(Duv::Component* component, Vesk::GestureEvent* event);
    void EnableInput();
    void SetArrowsVisible(bool visible, bool animate, float duration);

    // The page machinery.
    bool ShowPage(int page);
    void ShowCards(const std::vector<ZoomCard>& cards);
    void Layout(bool animate);
    void PlaceCard(Duv::Component* card, float column, float row, float sizeFactor, bool rowMode,
                   bool unitTech = false, bool wonder = false);
    void RemoveCard(Duv::Component* card);

    bool IsOpen() const { return m_open; }
    int GetPage() const { return m_page; }
    Player* GetPlayer() const { return m_player; }
    int GetColumns() const { return m_columns; }
    int GetRows() const { return m_rows; }
    float GetBottomReserve() const { return m_bottomReserve; }
    float GetRightMargin() const { return m_rightMargin; }
    const std::vector<ZoomCard>& GetCards() const { return m_cards; }
    Button* GetLeftArrow() const { return m_leftArrow; }
    Button* GetRightArrow() const { return m_rightArrow; }
    Duv::Area* GetFrame() const { return m_frame; }
    Duv::Area* GetTacticArrow() const { return m_tacticArrow; }
    Button* GetHelpButton() const { return m_helpButton; }
    Duv::Area* GetPointer(size_t index);
    // The pointer under another player's tactic shows whether its owner leads with HESKU_VORLU.
    void SetPointerImage(Duv::Area* pointer, bool ownerHasHesku);
    const char* GetPointerImage(const Duv::Area* pointer) const;

    // Tactic tokens of the players above the common tactics' frame, right to left.
    void AddSideItem(Duv::Component* token, Player* owner);
    // The owner's token leaves the zoom (null when it has none there).
    Vesk::RefPtr<Duv::Component> TakeSideItem(Player* owner);
    void LayoutSideItems();
    void ClearSideItems();
    size_t GetSideItemCount() const { return m_sideItems.size(); }
    Duv::Component* GetSideItem(size_t index) const { return m_sideItems.at(index).token.Get(); }
    Duv::Component* GetLeaderCard() const { return m_leaderCard; }
    Vesk::Camera* GetZoomCamera() const { return m_camera; }

private:
    struct Saved {
        Vesk::RefPtr<Duv::Component> parent;
        Vesk::RefPtr<Vesk::Camera> camera;
        float x, y, scaleX, scaleY;
        uint8_t alpha;
        bool visible;
        int32_t drawLayer, animLayer;
        bool byBoard;
    };
    bool HasContent(int page) const;
    void ReturnCards();
    void ReturnTokenBanks();
    void LiftTokenBanks();
    float ArrowWidth(const Duv::Area* arrow) const;
    void PlaceArrows();
    float Bottom() const;
    bool IsRowModeCard(const ZoomCard& card) const;
    void LayoutUnits();
    void LayoutBuildings();
    void LayoutSpecialTechs();
    void LayoutWonders();
    void LayoutRows();
    void ShowLeaderCard(bool animate, float column, float row, const char* id, bool large, float sizeFactor);

    ZoomSource& m_source;
    float m_bottomReserve;
    float m_rightMargin;
    std::vector<ZoomCard> m_cards;
    std::vector<Saved> m_saved;
    Vesk::RefPtr<Duv::Component> m_tokenBanks;
    int m_page = kZoomClosed;
    Player* m_player = nullptr;
    bool m_open = false;
    Vesk::RefPtr<Duv::Area> m_frame;
    Vesk::RefPtr<Duv::Area> m_titlePlate;
    Vesk::RefPtr<Label> m_title;
    Vesk::RefPtr<Button> m_helpButton;
    Vesk::RefPtr<Duv::Area> m_tacticArrow;
    std::vector<Vesk::RefPtr<Duv::Area>> m_pointers;
    std::vector<bool> m_pointerHesku;
    struct SideItem {
        Vesk::RefPtr<Duv::Component> token;
        Player* owner;
    };
    std::vector<SideItem> m_sideItems;
    Vesk::RefPtr<Duv::Component> m_leaderCard;
    Vesk::String m_leaderId;
    Vesk::RefPtr<Button> m_leftArrow, m_rightArrow;
    Vesk::RefPtr<Vesk::Camera> m_camera;
    int m_columns = 1, m_rows = 1;
};

}  // namespace Zov
