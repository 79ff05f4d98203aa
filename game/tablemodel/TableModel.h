#pragma once
// The game table without a window: every deck and pile, the card row, the
// event board, each player's hands, board and token banks, the token
// supplies, the shared tactics area, the cards the session keeps, the table
// age, and the rules the table itself runs (dealing the decks of an age,
// drawing military cards with the reshuffle of the discards, the end of an
// age). Views, the rules, replays and the opponents' search all read this
// one model; it changes only through its operations and reports every change
// to the subscribers of its notifier.
#include <memory>
#include <vector>

#include "engine/core/RefCount.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/tablemodel/CardRowModel.h"
#include "game/tablemodel/DeckModel.h"
#include "game/tablemodel/EventBoardModel.h"
#include "game/tablemodel/HandModel.h"
#include "game/tablemodel/PlayerBoardModel.h"
#include "game/tablemodel/TableNotice.h"
#include "game/tablemodel/TableRecorder.h"
#include "game/tablemodel/TokenBanksModel.h"

namespace Zov {

class GameContext;
class PlayerImage;
class Player;

// What the table's rules ask of the session and the players around it. The
// session implements it; the defaults answer from the running game's image
// environment (rules version, options, start settings) and do nothing for
// the players' own steps, which is what a bare table (and its tests) needs.
class TableRulesHost {
public:
    virtual ~TableRulesHost();

    virtual int GetRulesVersion() const;
    virtual bool HasOption(const char* name) const;
    virtual int GetOption(const char* name) const;
    virtual bool HasStartSetting(int seat, const char* key) const;
    virtual bool IsTutorial() const { return false; }
    // Replaying stored events in fast mode.
    virtual bool IsFastReplay() const { return false; }
    virtual bool IsOnline() const { return false; }
    // The player of this machine is the start player of the rounds.
    virtual bool IsCurrentPlayerStartPlayer() const { return false; }
    virtual bool HasPersonalLog(int seat) const { return false; }
    // The number written for a player in trace lines: every trace reader
    // expects the seat counted from one, the default.
    virtual int GetPlayerNumber(int seat) const { return seat + 1; }

    // The players' own steps of the end of an age.
    virtual int GetStoredTokenCount(int seat) const { return 0; }
    virtual void SpendStoredYellowToken(int seat) {}
    // The leader leaves play with its leaving effects (a rules change record).
    virtual void LeaderLeaves(int seat, CardInstance* leader) {}
    // The session grants the effects of a discarded wonder.
    virtual void OnWonderDiscarded(int seat, CardInstance* wonder) {}
    // The player cancels the pact it played (its card is old).
    virtual void EndOldPact(int seat, int age) {}
    virtual int GetStrengthBonus(int seat) const { return 0; }
    virtual void SetStrengthBonus(int seat, int value) {}
    // Clears the player's marks and recomputes its board model.
    virtual void ClearMarksAndRecalculate(int seat) {}

    // The players' side of what the table moves: the board model follows
    // (hand entries, yellow tokens, the wonder under construction) and the
    // players' knowledge of military cards. index is the card's place in the
    // hand before it left.
    virtual void OnMilitaryCardDrawn(int seat, CardInstance* card) {}
    virtual void OnMilitaryCardDiscarded(int seat, int index, CardInstance* card, bool faceUp) {}
    virtual void OnCivilCardDiscarded(int seat, int index, CardInstance* card) {}
    virtual void OnYellowTokenLost(int seat) {}
    virtual void OnWonderInProgressDiscarded(int seat, CardInstance* wonder, int blueTokens) {}
    // The current age's draw deck was refilled from its discards.
    virtual void OnMilitaryDeckRefilled(int age, const DeckModel& deck) {}
};

// What the end of an age leaves for the session and the views.
struct AgeTransitionResult {
    bool decksSwapped = false;
    // The game-log lines between the age heading and the closing empty line.
    std::vector<TableLogLine> captured;
    bool showDialog = false;
    int musicTrack = -1;  // -1: no change
    bool tutorialTrigger = false;  // send "eoa" to the tutorial
    bool sendToLobby = false;      // send the age and the leaders to the lobby
    int wonderReshuffles = 0;      // extra shuffles of the wonder spacing
};

// The upkeep draw of military cards.
struct MilitaryDrawResult {
    std::vector<CardInstanceRef> drawn;
    int reshuffles = 0;
    int shortage = 0;
};

class TableModel : public Vesk::RefCount {
public:
    static constexpr int kAges = 4;
    // Ages whose decks a tutorial lays out itself, in a fixed order.
    static constexpr int kTutorialFixedDeckAges = 3;
    // Wonder spacing gives up after this many extra shuffles: an option
    // value no arrangement can meet would otherwise never end.
    static constexpr int kMaxWonderReshuffles = 1000;

    TableModel(GameContext& context, int players);
    virtual ~TableModel();
    TableModel(const TableModel&) = delete;
    TableModel& operator=(const TableModel&) = delete;

    GameContext& GetContext() const { return m_context; }
    TableNotifier& GetNotifier() { return m_notifier; }
    TableRecorder& GetRecorder() { return *m_recorder; }
    // Null restores the table's own recorder. Not owned.
    void SetRecorder(TableRecorder* recorder);
    // Null restores the default host. Not owned.
    void SetHost(TableRulesHost* host);
    TableRulesHost& GetHost() const { return *m_host; }

    // --- players -----------------------------------------------------------
    int GetPlayerCount() const { return (int)m_seats.size(); }
    // A seat joins after the others (the tutorial's opponent); answers its number.
    int AddSeat();
    HandModel& GetHand(int seat) { return *m_seats.at(seat)->hand; }
    PlayerBoardModel& GetBoard(int seat) { return *m_seats.at(seat)->board; }
    TokenBanksModel& GetTokenBanks(int seat) { return m_seats.at(seat)->banks; }
    // The player's board model, read by the end of an age (its own pact,
    // its completed wonders); may be null. The table never changes it: the
    // host's notices let the player keep it in step.
    void SetPlayerImage(int seat, PlayerImage* image) { m_seats.at(seat)->image = image; }
    PlayerImage* GetPlayerImage(int seat) const { return m_seats.at(seat)->image; }
    // The seat of the player whose image names it, -1 when none.
    int SeatOf(const Player* player) const;

    // --- decks ---------------------------------------------------------------
    DeckModel& GetCivilDeckOfAge(int age) { return *m_civilDecks.at(age); }
    DeckModel& GetMilitaryDeckOfAge(int age) { return *m_militaryDecks.at(age); }
    // The military cards put aside in an age (the discard pile of that age).
    DeckModel& GetDeck(int age) { return *m_discards.at(age); }
    DeckModel& GetCivilDeck() { return *m_currentCivil; }
    DeckModel& GetMilitaryDeck() { return *m_currentMilitary; }
    // Age A has no military draw deck: the set-up makes an empty deck current.
    void SetCurrentMilitaryDeck(DeckModel& deck) { m_currentMilitary = &deck; }
    DeckModel& GetInvisibleDeck() { return m_invisible; }
    DeckModel& GetSecondInvisibleDeck() { return m_secondInvisible; }
    DeckModel& GetSpareDeck() { return m_spare; }
    // Null until made (mixed card set only).
    DeckModel* GetFarrowgateDeck() { return m_farrowgate.get(); }
    DeckModel* FindDeck(int id);
    EventBoardModel& GetEventBoard() { return m_eventBoard; }
    // The future events become the current ones, shuffled with the game's
    // first generator (a tutorial counts its territories one age lower);
    // answers the moved cards in the order they moved.
    std::vector<CardInstanceRef> MakeFutureEventsCurrent();
    CardRowModel& GetCardRow() { return m_cardRow; }
    const CardRowModel& GetCardRow() const { return m_cardRow; }

    // Cards for the built decks of the card database (bottom card first).
    void FillCivilDeck(int age, const CivilDeckCards& cards);
    void FillMilitaryDeck(int age, const MilitaryDeckCards& cards);
    // Twenty wonder backs under twenty-eight leader backs; nothing while a
    // non-empty one exists.
    void CreateFarrowgateDeck();

    // The age whose decks the table shows (0 until the first age starts).
    int GetTableAge() const { return m_tableAge; }
    void SetTableAge(int age) { m_tableAge = age; }

    // --- supplies, tactics, the session's cards ----------------------------
    int GetSupply(int bank) const;
    void AddToSupply(int bank, int n);
    // The supplies never run out: a take from an empty one makes a token.
    void TakeFromSupply(int bank);
    // Tactics laid out by a player (most recent last), and the common ones
    // (seat -1) that every player may adopt.
    std::vector<CardInstanceRef>& GetTactics(int seat);
    void LayOutTactic(int seat, CardInstance* card);
    CardInstanceRef RemoveTactic(int seat, CardInstance* card);
    std::vector<CardInstanceRef>& GetSessionCards() { return m_sessionCards; }
    void GiveToSession(CardInstance* card);

    // The tactic card the session keeps for a player (none clears it).
    CardInstance* GetTacticCard(int seat) const { return m_seats.at(seat)->tacticCard.Get(); }
    void SetTacticCard(int seat, CardInstance* card) { m_seats.at(seat)->tacticCard = card; }
    // Played military cards the session registers, newest last; shared ones
    // lie in the shared tactics area.
    struct PlayedCard {
        CardInstanceRef card;
        int seat = -1;
        bool shared = false;
    };
    const std::vector<PlayedCard>& GetPlayedCards() const { return m_played; }
    void RegisterPlayed(int seat, CardInstance* card, bool shared);
    void ForgetPlayed(const CardInstance* card);
    // The newest played card of that definition (shared or not), or null.
    CardInstance* FindPlayedCard(const MilitaryCardDefinition* definition, bool shared) const;
    CardInstanceRef TakeLastSharedPlayed();
    // The GOLSTAV card the table keeps, with its medal, after the leader left.
    void KeepGolstav(CardInstance* card) { m_golstav = card; }
    CardInstanceRef ReleaseGolstav();
    CardInstance* GetKeptGolstav() const { return m_golstav.Get(); }

    // --- rules the table runs --------------------------------------------
    // Draws one military card from the current draw deck into the hand.
    CardInstanceRef DrawMilitaryCard(int seat);
    // The upkeep draw: at most what deck and discards hold; an empty deck is
    // refilled from the discards of the table age first.
    MilitaryDrawResult DrawMilitaryCards(int seat, int n);
    // The discards of the table age go back into the draw deck, shuffled.
    // Throws std::out_of_range when the table age names no discard pile.
    void RefillMilitaryDeck();
    // One military hand card to the discard pile of its age (a KIDNAPPING
    // under "specialKidnapping" to the second invisible deck instead).
    void DiscardMilitaryHandCard(int seat, CardInstance* card, bool faceUp);
    // End-of-age discards of a player: cards two or more ages older than
    // newAge. The civil one returns the coloured names of the discarded
    // cards; the military one how many it discarded.
    std::vector<TableText> DiscardOldCivilCards(int seat, int newAge);
    int DiscardOldMilitaryCards(int seat, int newAge);
    // The pact card named goes back to the deck of its age and to the
    // session's cards when its player offered it; see PlayerBoardModel.
    CardInstanceRef RemovePact(int seat, const MilitaryCardDefinition* definition, bool ownOffer, int otherSeat);
    // The wonder under construction leaves the board; its blue tokens go
    // back to the player's bank.
    void DiscardWonderInProgress(int seat);

    // A player left the game: his seat goes, the seats after it move one
    // down (hands, boards, banks, tactics), and every card and played-card
    // record that names a seat follows (the left seat's become -1).
    void RemoveSeat(int seat);

    // Starts an age on the table (1 = I to 3 = III): swaps and shuffles the
    // decks when the age differs from the table age, then runs the end-of-age
    // rules on every player in seat order.
    AgeTransitionResult StartAge(int age);

    // Spaces the wonders of the current civil deck by the option's distance
    // (reshuffling until the walk succeeds, up to kMaxWonderReshuffles
    // times). Returns the number of extra shuffles.
    int SpaceWonders(int distance);

private:
    struct Seat {
        std::unique_ptr<HandModel> hand;
        std::unique_ptr<PlayerBoardModel> board;
        TokenBanksModel banks;
        PlayerImage* image = nullptr;
        std::vector<CardInstanceRef> tactics;
        CardInstanceRef tacticCard;
        Seat(int seat, TableNotifier* notifier);
    };

    void Trace(const char* key, std::vector<int> values, int actor = -1);
    void Log(const char* key, std::vector<TableText> values = {});
    void LogIndented(const char* key, std::vector<TableText> values = {});
    int YellowTokensOnBoard(int seat) const;
    void SwapDecks(int age, AgeTransitionResult& result);
    void LoseYellowTokens(int age);
    void EndOfAgeForPlayer(int seat, int age);
    void EndOldPacts(int age);

    GameContext& m_context;
    TableNotifier m_notifier;
    TableRecorder m_ownRecorder;
    TableRecorder* m_recorder;
    TableRulesHost m_defaultHost;
    TableRulesHost* m_host;
    std::vector<std::unique_ptr<Seat>> m_seats;
    // Seats of players who left: their models live on, under no seat number,
    // for the views that still hold them until they are bound again.
    std::vector<std::unique_ptr<Seat>> m_removedSeats;
    std::vector<std::unique_ptr<DeckModel>> m_civilDecks;
    std::vector<std::unique_ptr<DeckModel>> m_militaryDecks;
    std::vector<std::unique_ptr<DeckModel>> m_discards;
    DeckModel* m_currentCivil;
    DeckModel* m_currentMilitary;
    DeckModel m_invisible;
    DeckModel m_secondInvisible;
    DeckModel m_spare;
    // The current decks once the last age is over: nothing is left to draw.
    DeckModel m_afterLastAge;
    std::unique_ptr<DeckModel> m_farrowgate;
    EventBoardModel m_eventBoard;
    CardRowModel m_cardRow;
    int m_supplies[2] = {0, 0};
    std::vector<CardInstanceRef> m_commonTactics;
    std::vector<CardInstanceRef> m_sessionCards;
    std::vector<PlayedCard> m_played;
    CardInstanceRef m_golstav;
    int m_tableAge = 0;
};

using TableModelRef = Vesk::RefPtr<TableModel>;

}  // namespace Zov
