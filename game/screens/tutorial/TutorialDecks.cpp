// The tutorial tells the same story every time: its decks of ages A, I and
// II come in a fixed order (the session shuffles none of them), and its
// scripted set-ups (the resources of round 5, the opponent who joins in
// round 7, the player's first warriors, the opponent's war and the armies
// of the last war) travel as game events, so a loaded tutorial game gets
// them back.
#include <initializer_list>

#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "game/context/GameContext.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/Tutorial.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/board/MapObject.h"

namespace Zov {

namespace {

// One entry of a fixed deck: a card by identifier, an action card by
// (action kind, age), a technology by (building kind, age) or a special
// technology by (type, age).
struct DeckEntry {
    enum Kind { Id, Action, Building, Special } kind;
    const char* id;
    int number, age;
};

DeckEntry ById(const char* id) { return {DeckEntry::Id, id, 0, 0}; }
DeckEntry ActionCard(int kind, int age) { return {DeckEntry::Action, nullptr, kind, age}; }
DeckEntry OfKind(int kind, int age) { return {DeckEntry::Building, nullptr, kind, age}; }
DeckEntry SpecialTech(int type, int age) { return {DeckEntry::Special, nullptr, type, age}; }

constexpr int A = 0, I = 1, II = 2;

// The civil decks, top card first.
std::vector<DeckEntry> CivilDeckOf(int age)
{
    switch (age) {
        case A:
            return {ById("TUTOR_A"),          ById("LIBRARY_OF_ALEXANDRIA"), ActionCard(15, A), ActionCard(14, A),
                    ById("BRENKOTH"),         ById("PYRAMIDS"),              ById("ZUMELDO"),   ActionCard(15, A),
                    ById("COLOSSUS"),         ActionCard(13, A),             ById("HANGING_GARDENS"),
                    ActionCard(8, A),         ActionCard(0, A),              ActionCard(14, A),
                    ById("VAUDREL_QUENDRAS"), ActionCard(2, A)};
        case I:
            return {ActionCard(16, I), ById("GREAT_WALL"),   OfKind(1, I),       ActionCard(14, I),
                    OfKind(8, I),      OfKind(6, I),         ActionCard(0, I),   SpecialTech(2, I),
                    ActionCard(9, I),  ById("MONARCHY"),     ActionCard(8, I),   ActionCard(7, I),
                    OfKind(2, I),      ActionCard(16, I),    ById("TASMIRO_DA_JOLBREK"),
                    ById("ST_PETERS_BASILICA"),              OfKind(5, I),       ActionCard(7, I),
                    ActionCard(14, I), ActionCard(13, I),    OfKind(0, I),       SpecialTech(0, I),
                    ById("IRMESTA_OF_TULM"), ById("UNIVERSITAS_CAROLINA"),       OfKind(1, I),
                    ActionCard(0, I),  OfKind(7, I),         ActionCard(2, I),   ById("TARVUSH_UDRIM"),
                    OfKind(8, I),      OfKind(2, I),         ById("TAJ_MAHAL"),  OfKind(0, I),
                    SpecialTech(1, I), ActionCard(9, I)};
        case II: {
            std::vector<DeckEntry> deck = {ById("TRANSCONTINENTAL_RAILROAD"), OfKind(6, II), ActionCard(0, II),
                                           OfKind(8, II), OfKind(1, II), OfKind(7, II),
                                           ById("LODVAN_KORMAVEL_GROMPEL"), OfKind(4, II)};
            deck.insert(deck.end(), 40, ActionCard(7, II));
            return deck;
        }
        default: return {};
    }
}

// The military decks, top card first.
std::vector<const char*> MilitaryDeckOf(int age)
{
    switch (age) {
        case A: return {"DEVELOPMENT_OF_POLITICS", "DEVELOPMENT_OF_AGRICULTURE", "DEVELOPMENT_OF_SCIENCE"};
        case I: {
            std::vector<const char*> deck = {
                "REIGN_OF_TERROR",        "NEW_DEPOSITS",          "CRUSADES",         "FIGHTING_BAND",
                "INHABITED_TERRITORY_1",  "ENSLAVE_1",             "DEFENCE_COLONISATION_1",
                "DEFENCE_COLONISATION_1", "REBELLION",             "DEFENCE_COLONISATION_1", "MEDIEVAL_ARMY",
                "RAID_1",                 "DEFENCE_COLONISATION_1", "DEFENCE_COLONISATION_1",
                "SCIENTIFIC_BREAKTHROUGH", "DEFENCE_COLONISATION_1"};
            deck.insert(deck.end(), 40, "DEFENCE_COLONISATION_1");
            return deck;
        }
        case II: {
            std::vector<const char*> deck = {"WAR_OVER_TERRITORY"};
            deck.insert(deck.end(), 40, "DEFENCE_COLONISATION_2");
            return deck;
        }
        default: return {};
    }
}

const CardDefinition* Find(const CardDatabase& cards, const DeckEntry& entry)
{
    switch (entry.kind) {
        case DeckEntry::Id: return cards.FindCivilCard(Vesk::String(entry.id));
        case DeckEntry::Action: return cards.FindActionCard(entry.number, entry.age);
        case DeckEntry::Building: return cards.FindCivilCardByKind(entry.number, entry.age);
        case DeckEntry::Special: return cards.FindSpecialTech(entry.number, entry.age);
    }
    return nullptr;
}

// A card put into play on a seat's board (its view follows the table model).
CardInstance* PutInPlay(TableModel& table, int seat, const CardDefinition* card)
{
    if (!card) return nullptr;
    CardInstanceRef face(new CardInstance(card));
    face->SetLocation(LocationBoard);
    face->SetOwner(seat);
    table.GetBoard(seat).PlaceCard(face.Get());
    return face.Get();
}

// Workers taken from the free pool onto a card (negative: back to the pool),
// and blue tokens from the blue bank onto it.
void MoveTokens(TableModel& table, int seat, CardInstance* card, int workers, int blue)
{
    if (!card) return;
    TokenBanksModel& banks = table.GetTokenBanks(seat);
    for (int i = 0; i < workers && banks.TakeWorker(); ++i) table.GetBoard(seat).ChangeTokens(card, 1, 0);
    for (int i = 0; i < -workers && card->GetYellowTokens() > 0; ++i) {
        table.GetBoard(seat).ChangeTokens(card, -1, 0);
        banks.AddWorkers(1);
    }
    for (int i = 0; i < blue && banks.TakeBlueToken(); ++i) table.GetBoard(seat).ChangeTokens(card, 0, 1);
}

// Yellow tokens raised to free workers.
void RaiseWorkers(TableModel& table, int seat, int n)
{
    TokenBanksModel& banks = table.GetTokenBanks(seat);
    for (int i = 0; i < n && banks.TakeYellowToken(); ++i) banks.AddWorkers(1);
}


// The player's figures and views follow the tokens a set-up moved.
void RefreshAfterSetUp(Player& player)
{
    if (PlayerImage* image = player.GetImage()) {
        image->LoadFromTable();
        image->Recalculate();
    }
    player.RefreshView();
}

}  // namespace

bool Tutorial::GetFixedCivilDeck(int age, std::vector<Vesk::RefPtr<CardDefinition>>& out) const
{
    const CardDatabase* cards = m_session->GetContext().GetCardDatabase();
    const std::vector<DeckEntry> deck = CivilDeckOf(age);
    if (!cards || deck.empty()) return false;
    // Handed over bottom card first.
    for (auto it = deck.rbegin(); it != deck.rend(); ++it)
        if (const CardDefinition* card = Find(*cards, *it)) out.emplace_back(const_cast<CardDefinition*>(card));
    return true;
}

bool Tutorial::GetFixedMilitaryDeck(int age, std::vector<Vesk::RefPtr<MilitaryCardDefinition>>& out) const
{
    const CardDatabase* cards = m_session->GetContext().GetCardDatabase();
    const std::vector<const char*> deck = MilitaryDeckOf(age);
    if (!cards || deck.empty()) return false;
    for (auto it = deck.rbegin(); it != deck.rend(); ++it)
        if (MilitaryCardDefinition* card = cards->FindMilitaryCard(Vesk::String(*it))) out.emplace_back(card);
    return true;
}

void Tutorial::ApplyScriptedSetup(int value)
{
    if (value == kSetUpOpponent) SetUpOpponent();
    if (value == kSetUpWarriors) SetUpWarriors();
    if (value == kSetUpRoundFiveStock) SetUpRoundFiveStock();
    if (value == kSetUpOpponentWar) SetUpOpponentWar();
    if (value == kSetUpFinalWar) SetUpFinalWar();
}

void Tutorial::SetUpOpponent()
{
    TableModel* table = m_session->GetTable();
    Player* local = GetCurrentPlayer();
    // Once only: a second command (a save of an older course) changes nothing.
    if (!table || !local || m_session->GetPlayerCount() >= 2) return;
    const int colour = local->GetColorIndex() == 4 ? 3 : 4;
    // Named by the colour's word.
    const char* colourKey = colour == 3 ? "green" : "yellow";
    Vesk::String name(colourKey);
    if (Duv::Game* game = Duv::Game::Get())
        if (Vesk::RefPtr<Vesk::StringManager> common = game->GetStringTable("common")) name = common->GetString(name);
    Player* opponent = m_session->AddJoiningPlayer(name, 0, colour, 0);
    if (!opponent) return;
    const int seat = opponent->GetSeatIndex();
    auto card = [this](const char* id) { return m_elements->CardById(id); };
    PutInPlay(*table, seat, card("YOSTRAM_VELMORA"));
    PutInPlay(*table, seat, card("THEOCRACY"));
    table->GetTokenBanks(seat).AddYellowTokens(2);
    RaiseWorkers(*table, seat, 4);
    PlayerBoardModel& board = table->GetBoard(seat);
    MoveTokens(*table, seat, board.GetTechSlot(SlotIndex(kMine, 0)), 1, 3);
    MoveTokens(*table, seat, PutInPlay(*table, seat, card("WARRIORS")), 2, 0);
    MoveTokens(*table, seat, PutInPlay(*table, seat, card("SWORDSMEN")), 1, 0);
    MoveTokens(*table, seat, board.GetTechSlot(SlotIndex(kFarm, 0)), -2, 0);
    MoveTokens(*table, seat, PutInPlay(*table, seat, card("IRRIGATION")), 2, 2);
    MoveTokens(*table, seat, PutInPlay(*table, seat, card("PRINTING_PRESS")), 1, 0);
    if (PlayerImage* image = opponent->GetImage()) {
        image->LoadFromTable();
        image->Recalculate();
        image->militaryActions += 1;
    }
    opponent->RefreshView();
    m_scene->RebuildPlayersOverview();
    m_session->RefreshTable();
}

void Tutorial::SetUpWarriors()
{
    TableModel* table = m_session->GetTable();
    Player* local = GetCurrentPlayer();
    if (!table || !local) return;
    const int seat = local->GetSeatIndex();
    const CardDefinition* warriors = m_elements->CardById("WARRIORS");
    if (!warriors || table->GetBoard(seat).FindTechnologyCard(warriors)) return;
    table->GetTokenBanks(seat).AddYellowTokens(1);
    RaiseWorkers(*table, seat, 1);
    MoveTokens(*table, seat, PutInPlay(*table, seat, warriors), 1, 0);
    RefreshAfterSetUp(*local);
    m_session->RefreshTable();
    if (m_session->IsReplaying()) return;
    // The new warriors march in from the left.
    if (MapObject* picture = m_elements->PictureOf(warriors)) {
        const float x = picture->GetX(), y = picture->GetY();
        const float sx = picture->GetScaleX(), sy = picture->GetScaleY();
        picture->SetPosition(x - 500, y - 200);
        picture->SetScale(sx * 0.6f, sy * 0.6f);
        picture->ApplyChanges();
        picture->SetPosition(x, y);
        picture->SetScale(sx, sy);
        picture->AnimateChanges(1.5f, 0, false);
    }
}

void Tutorial::SetUpRoundFiveStock()
{
    TableModel* table = m_session->GetTable();
    Player* local = GetCurrentPlayer();
    // Once per game: a chapter resumed after the stock came changes nothing.
    if (!table || !local || m_roundFiveStockGiven) return;
    m_roundFiveStockGiven = true;
    const int seat = local->GetSeatIndex();
    // New tokens, so that the blue bank (and its corruption) stays as it was.
    table->GetTokenBanks(seat).AddBlueTokens(kRoundFiveStock);
    MoveTokens(*table, seat, table->GetBoard(seat).GetTechSlot(SlotIndex(kMine, 0)), 0, kRoundFiveStock);
    RefreshAfterSetUp(*local);
    m_session->RefreshTable();
}

void Tutorial::SetUpOpponentWar()
{
    TableModel* table = m_session->GetTable();
    Player* opponent = GetOpponent();
    PlayerImage* image = opponent ? opponent->GetImage() : nullptr;
    if (!table || !image) return;
    // Once: he keeps the war he holds (a chapter resumed after it came).
    for (const MilitaryHandEntry& entry : image->militaryHand)
        if (entry.card && entry.card->IsWar()) return;
    const CardInstance* top = table->GetMilitaryDeck().GetTopCard();
    if (!top || !top->GetMilitary() || !top->GetMilitary()->IsWar()) return;
    table->DrawMilitaryCard(opponent->GetSeatIndex());
    opponent->RefreshView();
    m_session->RefreshTable();
}

// The last war is the player's to win: the opponent's units (workers on
// his unit technologies) go back to his free workers before he declares
// it, and the player has the warriors the colony leaves him in the course
// the script tells (three built in round 9, one sent), where this table's
// sending took more.
void Tutorial::SetUpFinalWar()
{
    TableModel* table = m_session->GetTable();
    Player* local = GetCurrentPlayer();
    Player* opponent = GetOpponent();
    PlayerImage* image = opponent ? opponent->GetImage() : nullptr;
    if (!table || !local || !image) return;
    const int seat = opponent->GetSeatIndex();
    // A copy: the board's list is not changed, only the tokens on its cards.
    const std::vector<CardInstanceRef> cards = table->GetBoard(seat).GetBoardCards();
    for (const CardInstanceRef& card : cards)
        if (card && card->GetCivil() && card->GetCivil()->IsMilitaryUnitTech())
            MoveTokens(*table, seat, card.Get(), -card->GetYellowTokens(), 0);
    RefreshAfterSetUp(*opponent);

    const int own = local->GetSeatIndex();
    CardInstance* warriors = table->GetBoard(own).FindTechnologyCard(m_elements->CardById("WARRIORS"));
    const int missing = warriors ? kWarriorsAtTheWar - warriors->GetYellowTokens() : 0;
    if (missing > 0) {
        // New tokens: the player's own pool stays as it was.
        table->GetTokenBanks(own).AddYellowTokens(missing);
        RaiseWorkers(*table, own, missing);
        MoveTokens(*table, own, warriors, missing, 0);
        RefreshAfterSetUp(*local);
    }
    m_session->RefreshTable();
}

}  // namespace Zov
