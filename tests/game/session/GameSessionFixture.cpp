/*
 * Builds a real game session for tests and drives it frame by frame. The constructor ties the
 * context, card database and configuration to a session and hands it to the services; SetUpGame
 * then seats players, makes the table and activates it. The deck, board and hand helpers write to
 * that table, so they come after SetUpGame. Post queues an event and runs one Frame, and the
 * RunUntil functions repeat frames until a condition holds.
 */
#include "tests/game/session/GameSessionFixture.h"

#include "game/session/states/ColonisationState.h"
#include "game/session/states/ColonisationUnitSacrificingState.h"
#include "game/session/states/EconomyAndUpdate.h"
#include "game/session/states/EndOfGame.h"
#include "game/session/states/EventEvaluation.h"
#include "game/session/states/PactProposalState.h"
#include "game/session/states/PoliticsAndActions.h"
#include "game/session/states/ShowInfoDialogState.h"

namespace sessiontest {

std::string KindOf(Duv::State* state)
{
    if (!state) return "none";
    return state->GetTypeName();
}

SessionTest::SessionTest()
{
    context.SetCardDatabase(&database);
    // A single-player game of all ages unless a test says otherwise.
    config->gameType = Zov::kGameTypeSinglePlayer;
    config->agesToPlay = 3;
    session = new GameSession(&context);
    services.session = session.Get();
}

SessionTest::~SessionTest()
{
    // Runs before the members are destroyed, so the presenter, configuration and database still
    // exist while the session shuts down.
    session->Deactivate();
    services.session = nullptr;
    session.Reset();
    players.clear();
}

// Needs a count of at least 1, since players[0] becomes the local and the start player. Players
// are appended, so a second game needs RenewSession first, which empties the list.
void SessionTest::SetUpGame(int count, int version)
{
    config->version = version;
    session->SetConfig(config.Get());
    session->CreateEventManager();
    for (int seat = 0; seat < count; ++seat) {
        // A seat of the set-up record gives its start settings.
        const Zov::PlayerSetup* setup = size_t(seat) < config->players.size() ? config->players[size_t(seat)].Get()
                                                                                 : nullptr;
        // Seats beyond the set-up record get a null setup: with two records and a count of 4,
        // seats 2 and 3 do.
        Zov::PlayerRef player(new Player(seat, setup, session.Get()));
        player->SetName(Vesk::String::Format("P%d", seat));
        player->SetImage(new Zov::PlayerImage());
        session->AddPlayer(player.Get());
        players.push_back(player);
    }
    session->SetLocalPlayer(players[0].Get());
    session->SetStartPlayer(players[0].Get());
    session->CreateTable(count);
    session->SetPresenter(&presenter);
    presenter.log = &session->GetGameLog();
    session->Activate();
}

void SessionTest::RenewSession()
{
    session->Deactivate();
    players.clear();
    session = new GameSession(&context);
    services.session = session.Get();
}

// Age 1, count 3 and firstStatId 101 give CARD_1_0 to CARD_1_2 with statIds 101 to 103.
void SessionTest::FillCivilDeck(int age, int count, int firstStatId)
{
    Zov::CivilDeckCards deck;
    for (int i = 0; i < count; ++i) {
        std::ostringstream y;
        y << "{id: CARD_" << age << "_" << i << ", age: " << age << ", type: farm, statId: " << firstStatId + i << "}";
        deck.emplace_back(const_cast<Zov::CardDefinition*>(cards.Civil(y.str())));
    }
    session->GetTable()->FillCivilDeck(age, deck);
}

void SessionTest::LoadMilitaryCards(const char* yaml)
{
    Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseYaml(Vesk::String(yaml));
    // A failed assertion leaves only this function; the calling test runs on with the failure
    // recorded.
    ASSERT_TRUE(tree);
    database.LoadMilitaryCardsFromTree(tree.Get(), "Cards/MilitaryCards");
}

const Zov::MilitaryCardDefinition* SessionTest::Military(const char* id) const
{
    return database.FindMilitaryCard(Vesk::String(id));
}

Zov::CardInstanceRef SessionTest::Instance(const char* id) const
{
    return Zov::CardInstanceRef(new Zov::CardInstance(Military(id)));
}

const Zov::CardDefinition* SessionTest::Place(int seat, const std::string& yaml, int yellow, int blue)
{
    const Zov::CardDefinition* card = cards.Civil(yaml);
    Zov::CardInstanceRef face(new Zov::CardInstance(card));
    face->AddYellowTokens(yellow);
    face->AddBlueTokens(blue);
    session->GetTable()->GetBoard(seat).PlaceCard(face.Get());
    LoadBoard(seat);
    return card;
}

void SessionTest::LoadBoard(int seat)
{
    Zov::PlayerImage& image = *P(seat).GetImage();
    image.LoadFromTable();
    P(seat).RefreshView();
}

const Zov::MilitaryCardDefinition* SessionTest::GiveMilitary(int seat, const char* id)
{
    const Zov::MilitaryCardDefinition* card = Military(id);
    Zov::CardInstanceRef face(new Zov::CardInstance(card));
    face->SetOwner(seat);
    // The card is entered in the table's hand and in the player's image separately, because the
    // image is not reloaded here as it is in Place.
    session->GetTable()->GetHand(seat).AddMilitaryCard(face.Get());
    P(seat).GetImage()->AddMilitaryCardToHand(card, -1);
    return card;
}

void SessionTest::Post(Zov::BaseGameEvent* event, int seat)
{
    // A seat without a player, such as -1, is passed on unchanged as the sender id.
    const bool known = seat >= 0 && size_t(seat) < players.size() && players[size_t(seat)];
    session->PostEvent(event, known ? players[size_t(seat)]->GetId() : seat);
    Frame();
}

void SessionTest::Frame(float ms)
{
    session->Update(ms);
    session->DrainEvents(ms);
}

bool SessionTest::RunUntil(const std::function<bool()>& done, int maxFrames)
{
    // The condition is tested before each frame, so one that already holds costs no frame. The
    // default 2000 frames of 16 ms make 32 seconds of game time.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

bool SessionTest::RunUntilKind(const char* typeName, int maxFrames)
{
    return RunUntil([&] { return CurrentKind() == typeName; }, maxFrames);
}

Vesk::RefPtr<Vesk::BaseEvent> SessionTest::Copy(Vesk::BaseEvent* event)
{
    std::stringstream stream;
    Vesk::BinFormatter<std::stringstream> writer(stream);
    Vesk::SerializationContext out(&writer, true);
    // Writer and reader share one stream and must be given the same streamVersion to agree on the
    // format.
    out.streamVersion = 350;
    Vesk::WriteEventRecord(out, event);
    Vesk::BinFormatter<std::stringstream> reader(stream);
    Vesk::SerializationContext in(&reader, false);
    in.streamVersion = 350;
    return Vesk::ReadEventRecord(in, host.GetEventFactory());
}

}  // namespace sessiontest
