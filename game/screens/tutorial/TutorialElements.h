#pragma once
// What the tutorial points at and shows on the table: the card row's
// cards, the table's buttons and panels, a player's board pictures, board
// cards and their tokens, hands, token banks and overview, the card detail
// and the zoom, and the fifteen parts the tutorial brings in one by one.
// Every lookup answers null when the table holds no such component (a
// board that left the scripted course): the script then points at nothing.
#include <vector>

#include "engine/core/String.h"
#include "framework/ui/core/Component.h"

namespace Duv {
class Area;
class BMLabel;
class Card;
class TokenBank;
}  // namespace Duv

namespace Zov {

class CardDefinition;
class CardInstance;
class GameScene;
class GameSession;
class MapObject;
class MilitaryCardDefinition;
class MyCard;
class Player;
class PlayerArea;
class PlayerTableParts;
class TokenBanks;
enum class TableElement : int32_t;

// Building and unit kinds of the board's technology grid.
enum BoardKind : int32_t {
    kFarm = 0, kMine = 1, kLab = 2, kTemple = 3, kLibrary = 4, kTheater = 5, kArena = 6,
    kInfantry = 7, kCavalry = 8, kArtillery = 9, kAirForce = 10
};

// A component's box as the screen shows it (its camera applied): centre and size.
struct ScreenBox {
    float x = 0, y = 0, width = 0, height = 0;
};

class TutorialElements {
public:
    TutorialElements(GameScene& scene, GameSession& session);

    static ScreenBox BoxOf(Duv::Component& component);

    // --- the table -------------------------------------------------------------------
    Duv::Area* Root() const;
    Duv::BMLabel* HintLabel() const;
    Duv::Area* HintBar() const;
    // Shows or hides one of the parts the tutorial brings in.
    void ShowElement(TableElement element, bool shown, bool animate) const;
    bool IsElementShown(TableElement element) const;
    Duv::Card* RowCard(int position) const;
    CardInstance* RowCardInstance(int position) const;
    int RowPositionOf(const CardInstance* card) const;
    // The first row position holding that card; -1 when none does.
    int RowPositionOf(const CardDefinition* card) const;
    Duv::Card* ViewOf(const CardInstance* card) const;
    Duv::Component* ActionsPanel() const;
    Duv::Component* MilitaryActionsPanel() const;
    // A cell of the civil (0) or military (1) action strip, counted from the left.
    Duv::Component* ActionCell(int part, int indexFromLeft) const;
    Duv::Component* CivilDeck() const;
    Duv::Component* LogButton() const;
    Duv::Component* UndoButton() const;
    Duv::Component* EndTurnButton() const;
    // The shown board's counter: 'f' food, 'r' resources, 'c' culture, 's' science.
    Duv::Component* Counter(char kind) const;
    Duv::Component* DetailCard() const;
    // The detail view's n-th action button.
    Duv::Component* DetailButton(int n) const;
    bool IsDetailOpen() const;
    bool IsZoomOpen() const;
    int GetZoomPage() const;
    Duv::Component* ZoomArrow() const;
    // The two event decks (the future and the current events).
    Duv::Component* EventDeck(int which) const;

    // --- a player's parts (null: the local player) -----------------------------------------
    Player* LocalPlayer() const;
    Player* Opponent() const;
    PlayerTableParts* Parts(const Player* player = nullptr) const;
    PlayerArea* Board(const Player* player = nullptr) const;
    TokenBanks* Banks(const Player* player = nullptr) const;
    // The first card of the database of that kind and age.
    const CardDefinition* CardOfKind(int kind, int age) const;
    const CardDefinition* CardById(const char* id) const;
    // The landscape picture showing a card of that kind and age (the first
    // of the database), or the one of a definition.
    MapObject* Picture(int kind, int age, const Player* player = nullptr) const;
    MapObject* PictureOf(const CardDefinition* card, const Player* player = nullptr) const;
    // The board card of that kind and age as the player's rules model holds it.
    MyCard* BoardCard(int kind, int age, const Player* player = nullptr) const;
    MyCard* SpecialTechCard(int type, const Player* player = nullptr) const;
    // The model's board card of that kind and age (for the card detail).
    CardInstance* BoardCardInstance(int kind, int age, const Player* player = nullptr) const;
    // The first wonder the local player completed, as its board card.
    CardInstance* FirstCompletedWonder() const;
    // The first special technology of that type and age of the database.
    const CardDefinition* SpecialTechOfKind(int type, int age) const;
    // Its n-th worker (yellow token) and n-th blue token.
    static Duv::Component* Worker(MyCard* card, int n);
    static Duv::Component* BlueToken(MyCard* card, int n);
    Duv::Component* WorkerPool() const;
    Duv::Component* FirstWorker() const;
    Duv::Component* LastWorker() const;
    Duv::Component* RaisePopulationButton() const;
    Duv::Component* BlueBank() const;
    Duv::Component* YellowBank() const;
    Duv::Component* BlueBankLower() const;
    Duv::Component* YellowBankLower() const;
    Duv::Component* HappinessMark() const;
    Duv::Card* CivilHandCard(int index) const;
    Duv::Card* MilitaryHandCard(int index) const;
    Duv::Card* HandCard(const char* id) const;
    // The local player's civil hand card of that building kind and age.
    Duv::Card* HandCardOfKind(int kind, int age) const;
    int CivilHandCount() const;
    // A player's entry of the players overview (the avatar).
    Duv::Component* Overview(const Player* player) const;
    Duv::Component* OwnOverview() const { return Overview(LocalPlayer()); }
    Duv::Component* OpponentOverview() const { return Overview(Opponent()); }
    MyCard* GovernmentSlot(const Player* player = nullptr) const;
    // The model's government card (for the card detail).
    CardInstance* GovernmentInstance(const Player* player = nullptr) const;
    // The opponent's hand cards as the rules model holds them.
    const MilitaryCardDefinition* OpponentMilitaryHandCard(int index) const;
    const CardDefinition* OpponentCivilHandCard(int index) const;
    // A player's avatar's strength mark (a tap explains the strength).
    Duv::Component* StrengthMark(const Player* player) const;
    // The colonies' picture on the local player's board.
    Duv::Component* ColoniesPicture() const;
    // The island of the picture of the local player's colonies.
    Duv::Component* IslandPart() const;
    // The first of the local player's reminders of unresolved actions.
    Duv::Component* FirstReminder() const;
    // The local player's leader as a speaker: the player's avatar, which
    // wears the leader's portrait (the leader's card lies in the zoomed board).
    Duv::Component* LeaderSpeaker() const;
    MyCard* LeaderSlot(const Player* player = nullptr) const;
    MapObject* WondersPicture(const Player* player = nullptr) const;
    MapObject* PyramidsPicture() const;
    MapObject* WonderInProgressPicture() const;
    Duv::Component* OpponentTacticCard() const;
    // The military cards of the local player marked for discarding.
    // The local player's military hand cards worth least, the last first:
    // neither defences nor tactics (the cards a discard should take).
    std::vector<CardInstance*> LeastUsefulMilitaryCards() const;
    std::vector<CardInstance*> MarkedMilitaryCards() const;

    // --- the card list the session keeps (the event decks' view) ------------------------------
    // An entry of its past (0), current (1) or future (2) events.
    Duv::Component* EventEntry(int list, int index) const;
    // Where the tutorial's own layer goes (tap catcher, frames): the card
    // list while it covers the table, else the table's root.
    Duv::Area* LayerRoot() const;
    void HideCardList() const;

    // --- the dialogs (the table's last queued one) ----------------------------------------------
    Duv::Component* LastDialog() const;
    // The i-th card of a dialog's military hand, and the defence's i-th slot.
    Duv::Component* DialogHandCard(int index) const;
    Duv::Component* DefenceSlot(int index) const;
    // The defence against an aggression: its attack and its defence marks.
    Duv::Component* DefenceAttackMark() const;
    Duv::Component* DefenceOwnMark() const;
    // The colonisation auction: the territory, the amount and its arrows.
    Duv::Component* ColonyCard() const;
    Duv::Component* BidAmount() const;
    Duv::Component* BidDownArrow() const;
    Duv::Component* BidUpArrow() const;
    // The units tried in the auction (the bid slot) or sent to the colony,
    // and the army they come from (the offer area); the cell of the age A
    // infantry in either; the colonists' confirmation.
    Duv::Component* SendingArmy() const;
    Duv::Component* SendingTarget() const;
    Duv::Component* TrialWarrior(bool given) const;
    Duv::Component* SendingConfirmButton() const;
    // The line over the auction's empty trial that tells how a bid is made.
    Duv::Component* BidMethods() const;
    // The cell of a unit kind and age in the auction's column of that player
    // (his offer); the auction shows the local player's own column again.
    Duv::Component* OfferUnit(const Player* player, int kind, int age) const;
    void ShowOwnBidColumn() const;
    // The colonisation force the trial (or the sending) would make with one
    // more warrior, and the force the sending must reach (-1 without one).
    int TrialForceWithWarrior() const;
    int SendingRequiredStrength() const;
    // The cards put into the defence against an aggression.
    std::vector<const MilitaryCardDefinition*> DefenceCards() const;
    // The colonisation auction: a bidder's avatar, the bid set, its confirm.
    Duv::Component* BidAvatar(const Player* player) const;
    int CurrentBid() const;
    Duv::Component* BidConfirmButton() const;
    // The OK of the last dialog when it is an information dialog (a result).
    Duv::Component* DialogOkButton() const;

private:
    GameScene& m_scene;
    GameSession& m_session;
};

}  // namespace Zov
