/*
 * Builds the whole table on entry and then deals it out over timed steps. OnEnter runs SetUpTable,
 * which fills the decks, gives each seated player a new image and board, and applies bonuses and
 * start settings. Step then moves from value 3 to 6: row cards one per pass, the current events in
 * a single pass, an empty pass, and the hand-over to Flow::BeginFirstTurn. The steps share nothing
 * but the session's TableModel, so the decks must be filled before the first card is dealt.
 */
#include "game/session/states/InitGameState.h"

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/context/GameContext.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

// A starting card put into play on the player's board and in his model.
CardInstanceRef PlaceOnBoard(PlayerBoardModel& board, PlayerImage& image, const CardDefinition* card, int seat)
{
    CardInstanceRef face(new CardInstance(card));
    face->SetLocation(LocationBoard);
    face->SetOwner(seat);
    // The image takes the card definition and the board takes the instance. Both calls are needed,
    // or the player's model and his table would disagree about what is in play.
    image.PutCardInPlay(card);
    board.PlaceCard(face.Get());
    return face;
}

}  // namespace

GameSession::InitGameState::InitGameState(GameSession* session) : BaseState(session) {}

void GameSession::InitGameState::OnEnter()
{
    BaseState::OnEnter();
    GameSession& session = GetGameSession();
    if (!session.IsTutorialGame()) GetPresenter().ShowHint(FormatGameText("hint-setup"));
    SetUpTable();
    SetStep(kStepDealRow);
    AddDelayMs(1000);
}

void GameSession::InitGameState::SetUpTable()
{
    GameSession& session = GetGameSession();
    TableModel* table = session.GetTable();
    // Without a table the steps still run: DealRowCard and DealCurrentEvents return early as well,
    // and the state reaches the hand-over.
    if (!table) return;
    BuildDecks(*table);

    // Age A: its civil deck is dealt from; no military card is drawn before age I.
    if (!session.IsTutorialGame()) table->GetCivilDeck().Shuffle(session.GetContext().GetRandom());
    // The emptied spare deck stands in as the military draw pile of age A. The real age A military
    // deck stays reachable through GetMilitaryDeckOfAge(0), where the current events come from.
    table->GetSpareDeck().Clear();
    table->SetCurrentMilitaryDeck(table->GetSpareDeck());
    if (session.GetCardSet() == CardSetMix) table->CreateFarrowgateDeck();

    const std::vector<Player*> players = session.GetSeatedPlayers();
    for (size_t i = 0; i < players.size(); ++i) {
        // This gives the player a new image, so a bonus written into an earlier one would be lost
        // if the two calls were swapped.
        SetUpPlayerTable(session, *players[i], int(i));
        players[i]->ApplyScenarioBonuses(int(i));
    }
    // With no local player the view falls to the turn player, or to seat 0 when there is no turn
    // player yet.
    if (!session.GetLocalGamePlayer()) {
        Player* shown = session.GetTurnPlayer() ? session.GetTurnPlayer() : session.GetPlayerAt(0);
        session.SetViewedPlayer(shown);
        GetPresenter().SwitchToPlayer(shown, true);
    }
    // A second loop, so that start settings are applied only once every seat has its image, board
    // and bonuses.
    for (Player* player : players) player->ApplyStartSettings();
}

// For each age the tutorial's fixed deck wins if there is one, otherwise the card database builds
// the deck. With neither source the table is still filled, with an empty deck.
void GameSession::InitGameState::BuildDecks(TableModel& table)
{
    GameSession& session = GetGameSession();
    CardDatabase* cards = session.GetContext().GetCardDatabase();
    SessionTutorial* tutorial = session.IsTutorialGame() ? session.GetTutorial() : nullptr;
    const int players = session.GetPlayerCount();
    // The tutorial's fixed decks join the game's card lists as the built ones do (the card list shows them).
    for (int age = 0; age < TableModel::kAges; ++age) {
        CivilDeckCards deck;
        if (tutorial && age < TableModel::kTutorialFixedDeckAges && tutorial->GetFixedCivilDeck(age, deck))
            session.GetCivilCards().insert(session.GetCivilCards().end(), deck.begin(), deck.end());
        else if (cards)
            deck = cards->BuildCivilDeck(age, players, session.GetCardSet(), nullptr);
        table.FillCivilDeck(age, deck);
    }
    for (int age = 0; age < TableModel::kAges; ++age) {
        MilitaryDeckCards deck;
        if (tutorial && age < TableModel::kTutorialFixedDeckAges && tutorial->GetFixedMilitaryDeck(age, deck))
            session.GetMilitaryCards().insert(session.GetMilitaryCards().end(), deck.begin(), deck.end());
        else if (cards)
            deck = cards->BuildMilitaryDeck(age, players, session.GetCardSet());
        table.FillMilitaryDeck(age, deck);
        // The cards are read back from the table, so this must follow FillMilitaryDeck. It also
        // runs before DealCurrentEvents takes cards out of age A, so the record covers the full
        // deck.
        for (Player* player : session.GetSeatedPlayers())
            player->AddUnseenMilitaryCards(age, table.GetMilitaryDeckOfAge(age).GetCards());
    }
}

void GameSession::InitGameState::SetUpPlayerTable(GameSession& session, Player& player, int seat)
{
    // The session must have a table here; SetUpTable has checked that before its loop.
    TableModel& table = *session.GetTable();
    PlayerImageRef image(new PlayerImage());
    player.SetImage(image.Get());
    if (player.IsAIAPlayer()) image->civilActions = 3;
    table.SetPlayerImage(seat, image.Get());
    table.GetTokenBanks(seat).FillStartingBanks();

    PlayerBoardModel& board = table.GetBoard(seat);
    const bool tutorial = session.IsTutorialGame();
    if (CardDatabase* cards = session.GetContext().GetCardDatabase()) {
        const CivilDeckCards starting = cards->BuildStartingCardsDeck();
        // Walked backwards, so the first card of the starting deck goes onto the board last.
        for (auto it = starting.rbegin(); it != starting.rend(); ++it) {
            const CardDefinition* card = it->Get();
            if (!card || !card->IsTechnology() || (tutorial && card->IsMilitaryUnitTech())) continue;
            PlaceOnBoard(board, *image, card, seat);
        }
    }
    const bool airForces = player.HasStartSetting("startingAirForces");
    if (airForces)
        if (const CardDefinition* card = FindCivilCardById(Vesk::String(CardIds::AIR_FORCES)))
            PlaceOnBoard(board, *image, card, seat);
    // Comes after the starting cards, and is told the same two choices that decided which of them
    // were placed.
    board.PlaceStartingWorkers(airForces, tutorial);
    // Loaded once cards and workers are down; a card or worker added to the table later would not
    // be part of this load.
    image->LoadFromTable();
    player.RefreshView();
}

bool GameSession::InitGameState::OnButton(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    const TableInput& table = GetTableInput();
    return table.IsButton(component) || table.IsButtonEvent(gesture);
}

bool GameSession::InitGameState::DealRowCard()
{
    TableModel* table = GetGameSession().GetTable();
    if (!table) return false;
    CardRowModel& row = table->GetCardRow();
    const int position = row.FirstEmptySlot();
    DeckModel& deck = table->GetCivilDeck();
    // Checked before a card is taken, because a negative position means no free slot. Either case
    // makes Step leave the dealing step.
    if (position < 0 || deck.GetCards().empty()) return false;
    CardInstanceRef card = deck.TakeTopCard();
    row.PlaceCard(card.Get(), position);
    return true;
}

void GameSession::InitGameState::DealCurrentEvents()
{
    GameSession& session = GetGameSession();
    TableModel* table = session.GetTable();
    if (!table) return;
    // The civil deck shuffle draws from this same source, so adding, dropping or reordering a
    // shuffle changes the later results for the same seed.
    Vesk::Random& random = session.GetContext().GetRandom();
    DeckModel& military = table->GetMilitaryDeckOfAge(0);
    DeckModel& current = table->GetEventBoard().GetCurrentDeck();
    const bool tutorial = session.IsTutorialGame();
    if (!tutorial) military.Shuffle(random);
    // With 3 players this takes 5 cards, or fewer if the deck runs out first.
    for (int i = 0; i < session.GetPlayerCount() + 2 && !military.IsEmpty(); ++i) {
        CardInstanceRef card = military.TakeTopCard();
        current.AddCardOnTop(card.Get());
    }
    // In the tutorial neither shuffle runs, so the order is fixed: each card goes on top of the
    // one before, and the first one taken ends at the bottom.
    if (!tutorial) current.Shuffle(random);
}

void GameSession::InitGameState::Step(float dt)
{
    GameSession& session = GetGameSession();
    switch (GetStep()) {
    case kStepDealRow:
        if (!session.IsReplaying()) GetPresenter().PlayMusic(2, true);
        // The step repeats until no card can be dealt. An empty row of 13 slots with enough cards
        // takes 13 dealing passes, then one more that finds it full and moves on.
        if (DealRowCard()) {
            if (!session.IsReplaying()) GetPresenter().PlaySound("DEAL_CARD");
            AddDelayMs(100);
        } else {
            SetStep(kStepCurrentEvents);
            AddDelayMs(1000);
        }
        break;
    case kStepCurrentEvents:
        DealCurrentEvents();
        SetStep(kStepSettle);
        break;
    case kStepSettle:
        SetStep(kStepHandOver);
        break;
    case kStepHandOver:
        // Stored before the first turn begins, so that the turn can already read it. No further
        // step is set, as the game goes on from BeginFirstTurn.
        session.SetStartPlayerCount(session.GetPlayerCount());
        Flow::BeginFirstTurn(session);
        break;
    default:
        break;
    }
}

}  // namespace Zov
