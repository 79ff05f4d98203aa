#pragma once
// The table's zoomed view of one card: the table darkens, a large copy of
// the card flies to the left half of the screen, its action menu stands
// beside it, and the player pages to the previous or next card of the same
// row or hand with the arrows or a swipe. A tap outside the controls closes
// it and the copy flies back onto the card.
#include <functional>
#include <utility>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/Area.h"

namespace Duv {
class BMLabel;
class Card;
}  // namespace Duv

namespace Vesk {
class Camera3D;
class GestureEvent;
}

namespace Zov {

class BaseGameEvent;
class CardRow;
class HandManager;
class PlayerTableParts;
class MyCard;

// What the action menu of an opened card is built from: the card by its key
// in the table's card registry (never a pointer an online event could free),
// where it lies, its place there and its owner's seat; or a pending decision.
struct ActionMenuRequest {
    Vesk::String cardKey;
    int location = -1;
    int index = 0;
    int seat = -1;
    int decision = -1;
};

class CardDetailArea : public Duv::Area {
public:
    CardDetailArea(float width, float height);
    ~CardDetailArea() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "CardDetailArea"; }

    // Where paging finds the row, and the table parts of a card's owner
    // (his hands, and the camera of his board that a copy turns from and back to).
    void SetCardRow(CardRow* row) { m_row = row; }
    void SetPartsOf(std::function<PlayerTableParts*(Vesk::Player*)> parts) { m_parts = std::move(parts); }
    // The menus issue's action menu, made for a request (null: no menu).
    using MenuMaker = std::function<Vesk::RefPtr<Duv::Component>(const ActionMenuRequest&)>;
    void SetMenuMaker(MenuMaker maker) { m_menuMaker = std::move(maker); }

    // The game's edit mode: arrows that replace a row or hand card, and
    // plus and minus buttons for the tokens of a card on a board. Their
    // events go out through the poster (the session, like any action).
    void SetEditMode(bool on) { m_editMode = on; }
    bool IsEditMode() const { return m_editMode; }
    using EventPoster = std::function<void(Vesk::RefPtr<BaseGameEvent>)>;
    void SetEventPoster(EventPoster poster) { m_poster = std::move(poster); }
    // The tokens left in the owner's banks (blue, yellow), for the cube buttons.
    void SetBankCounts(std::function<std::pair<int, int>(Vesk::Player*)> counts) { m_bankCounts = std::move(counts); }
    Duv::Area* GetEditButton(int which) const { return which >= 0 && which < 8 ? m_edit[which].Get() : nullptr; }
    enum EditButton { kPrevious, kNext, kPreviousTwo, kNextTwo, kYellowPlus, kYellowMinus, kBluePlus, kBlueMinus };

    void Open(MyCard* card, bool animate, int decision = -1);
    void ShowCard(MyCard* card, bool animate);
    void Close(bool animate);
    void RefreshControls();
    void SetPaging(bool enabled, bool animate);
    // The gestures the table hands the area while it is shown; true when handled.
    bool HandleGesture(Duv::Component* target, Vesk::GestureEvent* gesture);

    bool IsShown() const { return m_shown; }
    MyCard* GetCopy() const { return m_copy; }
    // An extra leader card behind the copy (the leader whose mark the card carries), or null.
    MyCard* GetCompanion() const { return m_companion; }
    MyCard* GetSourceCard() const { return m_source; }
    Duv::Component* GetActionMenu() const { return m_menu; }
    Duv::Area* GetPreviousArrow() const { return m_previous; }
    Duv::Area* GetNextArrow() const { return m_next; }
    Duv::Area* GetPageCircle() const { return m_circle; }
    Duv::BMLabel* GetPageLabel() const { return m_pageLabel; }
    int GetCardIndex() const;
    int GetCollectionSize() const;
    MyCard* GetNextCard() const;
    MyCard* GetPreviousCard() const;

    // The edit mode's events for a card (null when none is due).
    static Vesk::RefPtr<BaseGameEvent> MakeEditCardEvent(MyCard* card, int step, int rowIndex, int handIndex);
    static Vesk::RefPtr<BaseGameEvent> MakeEditCubesEvent(MyCard* card, int delta, char kind, int blueInBank,
                                                          int yellowInBank);

private:
    void BuildActionMenu();
    void MakeCompanionCard();
    void ReturnCard(bool animate);
    void SyncTokens(int yellow, int blue);
    HandManager* HandsOf(MyCard* card) const;
    PlayerTableParts* PartsOf(MyCard* card) const;

    bool m_shown = false;
    Vesk::RefPtr<MyCard> m_copy;
    // The copy's own camera when its card came from the tilted board.
    Vesk::RefPtr<Vesk::Camera3D> m_copyCamera;
    Vesk::RefPtr<MyCard> m_source;
    Vesk::RefPtr<MyCard> m_companion;
    Vesk::RefPtr<Duv::Component> m_menu;
    Vesk::RefPtr<Duv::Area> m_closeFrame, m_previous, m_next, m_circle;
    Vesk::RefPtr<Duv::BMLabel> m_pageLabel;
    bool m_paging = true;
    int m_decision = -1;
    CardRow* m_row = nullptr;
    std::function<PlayerTableParts*(Vesk::Player*)> m_parts;
    MenuMaker m_menuMaker;
    bool m_editMode = false;
    EventPoster m_poster;
    std::function<std::pair<int, int>(Vesk::Player*)> m_bankCounts;
    Vesk::RefPtr<Duv::Area> m_edit[8];
};

// A swipe's horizontal travel beyond 80 and larger than its vertical travel.
bool IsSwipeLeft(const Vesk::GestureEvent* gesture);
bool IsSwipeRight(const Vesk::GestureEvent* gesture);

}  // namespace Zov
