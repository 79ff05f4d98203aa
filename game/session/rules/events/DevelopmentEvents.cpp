// The development events of age A.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/rules/events/EventCardRules.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

// Can answer null, which both callers test before reading a name.
const CardDefinition* StartingCardOfKind(int kind) { return GetImageEnvironment().FindCivilCardByKind(kind, 0); }

// Asks every player the predicate lets through (every player under the
// before-turn rule); answers how many were asked.
template <class Predicate>
int AskPlayers(EventCardContext& c, Predicate&& asked)
{
    int count = 0;
    for (Player* player : c.players) {
        // Under the before-turn rule the predicate is not even called: everyone gets the question,
        // whether or not he could act on it now.
        if (!c.BeforeTurn() && !asked(*player)) continue;
        c.Ask(player);
        ++count;
    }
    if (c.BeforeTurn()) c.evaluation.ReportPostponedAll();
    return count;
}

void AskEveryone(EventCardContext& c)
{
    AskPlayers(c, [](Player&) { return true; });
}

// Every player gains the same; the line tells the number of players.
void GainForEveryone(EventCardContext& c, const char* key, int food, int resources, int science)
{
    // Zero amounts are skipped, so a player is changed only in what the card gives. The log line
    // follows once, after all have gained.
    for (Player* player : c.players) {
        if (resources) player->ChangeResources(resources);
        if (food) player->ChangeFood(food);
        if (science) player->AddSciencePoints(science);
        player->RefreshView();
    }
    c.Log(key, GameTextArgs().N(c.GetPlayerCount()));
}

// No question is queued here: both branches go on to GainPopulationFromEvent for each player, and
// only the report differs.
void Settlement(EventCardContext& c)
{
    if (c.BeforeTurn())
        c.evaluation.ReportPostponedAll();
    else
        c.Log("log-event-dev-people", GameTextArgs().N(c.GetPlayerCount()));
    for (Player* player : c.players) c.session.GainPopulationFromEvent(player, c.card, false, "EA_SETL");
}

void Warfare(EventCardContext& c)
{
    // Outside the before-turn rule only a player with a board and a free worker is asked, so the
    // count can be 0 and the line for nobody is needed.
    const int asked = AskPlayers(c, [](Player& p) { return p.GetImage() && p.GetImage()->HasFreeWorkers(); });
    if (!c.BeforeTurn() && asked == 0) {
        const CardDefinition* warriors = StartingCardOfKind(BuildingInfantry);
        c.Log("log-event-dev-warriors-noone",
              GameTextArgs().S(warriors ? warriors->GetAccusativeName() : Vesk::String("")));
    }
}

void Religion(EventCardContext& c)
{
    // Besides a free worker the temple needs room under the urban limit, so a player without that
    // room is passed over.
    const int asked = AskPlayers(c, [](Player& p) {
        const PlayerImage* board = p.GetImage();
        return board && board->HasFreeWorkers() && board->IsUnderUrbanLimitForArea(Area::Temple);
    });
    if (!c.BeforeTurn() && asked == 0) {
        const CardDefinition* temple = StartingCardOfKind(BuildingTemple);
        c.Log("log-event-dev-temple-noone", GameTextArgs().S(temple ? temple->GetName() : Vesk::String("")));
    }
}

void Politics(EventCardContext& c)
{
    // Past the last age nothing is drawn and nothing logged.
    if (c.session.IsPastLastAge()) return;
    for (Player* player : c.players) {
        c.Log("log-event-dev-mil-cards", GameTextArgs().P(player).N(3));
        c.LogPrivateDraw(player, 3);
        player->DrawMilitaryCards(3);
    }
}

void FreedomOfMovement(EventCardContext& c)
{
    for (Player* player : c.players) {
        c.Ask(player);
        // Makes the next player's question after each Ask; the first player gets the one
        // EvaluateEventCard made. Without this all would share a single question object.
        c.NewQuestion();
    }
    c.evaluation.ReportPostponedAll();
}

void Planning(EventCardContext& c)
{
    AskEveryone(c);
    // The three cards the question's answers offer become known to all.
    std::vector<Vesk::String> names;
    TableModel* table = c.session.GetTable();
    if (table) {
        const std::vector<CardInstanceRef>& cards = table->GetMilitaryDeckOfAge(0).GetCards();
        // Reads from the back of the deck and stops at three names, or sooner when the deck is
        // shorter.
        for (auto it = cards.rbegin(); it != cards.rend() && names.size() < 3; ++it) {
            const MilitaryCardDefinition* offered = (*it)->GetMilitary();
            // With null for the player nobody is excepted, so the card leaves every seated
            // player's unseen cards.
            c.session.ForgetCardForOthers(nullptr, offered);
            names.push_back(offered ? offered->GetColoredName() : Vesk::String(""));
        }
    }
    c.Log("log-dev-of-planning-list", GameTextArgs().Texts(names));
}

}  // namespace

bool RunDevelopmentEvent(EventCardContext& c)
{
    // The three numbers are food, resources and science in that order: 0, 2, 0 gives two
    // resources. A card not listed makes RunRuleOf answer false, and EvaluateEventCard tries the
    // next group.
    static const EventRule kRules[] = {
        {CardIds::DEVELOPMENT_OF_SETTLEMENT, Settlement},
        {CardIds::DEVELOPMENT_OF_SCIENCE,
         [](EventCardContext& c) { GainForEveryone(c, "log-event-dev-science", 0, 0, 2); }},
        {CardIds::DEVELOPMENT_OF_CRAFTS,
         [](EventCardContext& c) { GainForEveryone(c, "log-event-dev-resources", 0, 2, 0); }},
        {CardIds::DEVELOPMENT_OF_AGRICULTURE,
         [](EventCardContext& c) { GainForEveryone(c, "log-event-dev-food", 2, 0, 0); }},
        {CardIds::DEVELOPMENT_OF_WARFARE, Warfare},
        {CardIds::DEVELOPMENT_OF_RELIGION, Religion},
        {CardIds::DEVELOPMENT_OF_POLITICS, Politics},
        {CardIds::DEVELOPMENT_OF_MARKETS, AskEveryone},
        {CardIds::DEVELOPMENT_OF_CIVIL_LIFE, AskEveryone},
        {CardIds::FREEDOM_OF_MOVEMENT, FreedomOfMovement},
        {CardIds::DEVELOPMENT_OF_PLANNING, Planning},
        {CardIds::DEVELOPMENT_OF_TRADE_ROUTES,
         [](EventCardContext& c) { GainForEveryone(c, "log-event-dev-all", 1, 1, 1); }},
    };
    return RunRuleOf(c, kRules);
}

}  // namespace Zov
