#pragma once
// Change notices of the table model. Views subscribe to the table's notifier
// and follow the model; the model never waits for them and never depends on
// one. A card that moves sends "left" from its old place and then "entered"
// at its new place, in that order, inside the same call.
#include <vector>

namespace Zov {

class CardInstance;

// A place of the table where cards lie.
struct TablePlace {
    enum Kind : int {
        None = 0,
        Deck,          // id: the deck's TableDeckId
        CardRow,       // index: position 0-12
        CivilHand,     // player: seat; index: place in the hand
        MilitaryHand,  // player: seat; index: place in the hand
        Board,         // player: seat
        Tactics,       // player: seat, -1 for the common tactics
        Session,       // cards the session keeps (location 9)
    };
    int kind = None;
    int id = -1;
    int player = -1;
    int index = -1;

    static TablePlace OfDeck(int deckId) { return {Deck, deckId, -1, -1}; }
    static TablePlace OfRow(int position) { return {CardRow, -1, -1, position}; }
    static TablePlace OfHand(bool military, int seat, int index) { return {military ? MilitaryHand : CivilHand, -1, seat, index}; }
    static TablePlace OfBoard(int seat) { return {Board, -1, seat, -1}; }
    static TablePlace OfTactics(int seat) { return {Tactics, -1, seat, -1}; }
};

struct TableNotice {
    enum Kind : int {
        CardLeft = 0,       // card, place (with the index it had), sequence: order within one removal
        CardEntered,        // card, place, sequence (from 1): order within one deal or draw
        CardChanged,        // card: facing, tokens, definition or marks changed in place
        DeckShuffled,       // place
        RowChanged,         // costs, crosses or taken marks of the row
        WonderLeftRow,      // card: a wonder removed from the row at the end of a turn
        BankChanged,        // player, bank (TokenBankKind), count; card: the card a token came from
        SupplyChanged,      // bank, count: the table's token supplies (player -1)
        CurrentDecksChanged,  // the current civil and military decks were replaced
        TableAgeChanged,    // count: the new table age
    };
    int kind = CardLeft;
    CardInstance* card = nullptr;
    TablePlace place;
    int player = -1;
    int bank = -1;
    int count = 0;
    int sequence = 0;
    // BankChanged: a blue token taken for a card of the player is seen
    // moving there this many seconds later.
    float delay = 0;
    // BankChanged: false when the move is not to be seen flying (the
    // player's board is inspected closer meanwhile).
    bool seen = true;
};

class TableListener {
public:
    virtual ~TableListener() = default;
    virtual void OnTableNotice(const TableNotice& notice) = 0;
};

// The listeners of one table. Listeners may unsubscribe from inside a notice.
class TableNotifier {
public:
    void Subscribe(TableListener* listener);
    void Unsubscribe(TableListener* listener);
    void Send(const TableNotice& notice);
    int GetListenerCount() const;

private:
    std::vector<TableListener*> m_listeners;
    int m_depth = 0;
};

}  // namespace Zov
