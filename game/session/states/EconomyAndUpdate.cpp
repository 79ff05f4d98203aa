/*
 * Carries out the upkeep at the end of a turn as a chain of timed steps: leader culture, the
 * uprising test, corruption, food, consumption, resources, science, culture, military cards and
 * the restoring of actions, before the next turn starts. Step runs the current step, and each step
 * sets its successor and usually a delay, so the table can follow. An uprising jumps straight to
 * the military cards. The food figures stay in members between steps, because they are traced only
 * with the resources. A tap shortens a delay or ends the wait before the hand-over.
 */
#include "game/rules/cards/CardKeys.h"
#include "game/session/states/EconomyAndUpdate.h"

#include <algorithm>

#include "engine/app/input/Gesture.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/StateFlow.h"
#include "game/session/trace/LogMarkup.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

const char kEconomyAndUpdateTypeName[] = "GameSession::EconomyAndUpdate";

namespace {

// Culture a famine costs per missing food.
constexpr int kFamineCulture = 4;
// Culture the leaders DERVANT_HALSTREN and TARVUSH_UDRIM give, and GOLSTAV's medal.
constexpr int kLeaderCulture = 3;
constexpr int kGolstavCulture = 4;
// POLITICS_OF_STRENGTH takes at most this much culture after the last age.
constexpr int kSkippedDrawCulture = 3;
// The opponent-steps setting whose turn ends wait for a tap.
constexpr int kStepsWaitForTap = 4;
// Added to the pause after the card step when an opponent's turn is shown as a summary, to leave
// time for reading it.
constexpr int kSummaryExtraMs = 1000;

}  // namespace

GameSession::EconomyAndUpdate::EconomyAndUpdate(GameSession* session) : BaseState(session) {}

GameSession::EconomyAndUpdate::~EconomyAndUpdate() = default;

bool GameSession::EconomyAndUpdate::IsKindOf(const char* typeName) const
{
    // Compares addresses, so only the shared constant matches here, not another string with the
    // same text.
    return typeName == kEconomyAndUpdateTypeName || BaseState::IsKindOf(typeName);
}

// --- helpers -------------------------------------------------------------------------------------

Player* GameSession::EconomyAndUpdate::Turn() const { return GetGameSession().GetTurnPlayer(); }

// Null without a turn player or without his board. OnEnter and Step test for this; the single
// steps rely on Step having done so.
PlayerImage* GameSession::EconomyAndUpdate::Board() const { return Turn() ? Turn()->GetImage() : nullptr; }

bool GameSession::EconomyAndUpdate::IsLocalTurn() const { return Turn() && Turn()->IsLocalPlayer(); }

void GameSession::EconomyAndUpdate::Wait(int localMs, int otherMs)
{
    // The first time is for the local player's own turn and the second, mostly shorter one for
    // everybody else's: Wait(800, 400) holds a local turn 800 and another's 400.
    SetDelay(float(IsLocalTurn() ? localMs : otherMs));
}

// The prefix is set in OnEnter and already ends in a space, so the step's text can follow
// directly.
void GameSession::EconomyAndUpdate::Hint(const char* key) { GetPresenter().ShowHint(m_hintPrefix + FormatGameText(key)); }

void GameSession::EconomyAndUpdate::Log(const Vesk::String& line) { GetGameSession().GetGameLog().AddLine(line); }

void GameSession::EconomyAndUpdate::LogIndented(const Vesk::String& line)
{
    // Raises and lowers the indent around a single line, leaving the level of the surrounding
    // block as it was.
    GameLog& log = GetGameSession().GetGameLog();
    log.IncreaseIndent();
    log.AddLine(line);
    log.DecreaseIndent();
}

void GameSession::EconomyAndUpdate::Trace(const char* key, std::initializer_list<TraceArg> values)
{
    GameSession& session = GetGameSession();
    // The actor is set before each entry, so an entry does not depend on whom the trace named
    // last.
    session.GetTrace().SetActorPlayer(Turn());
    session.GetTrace().Add(key, values);
}

void GameSession::EconomyAndUpdate::LogStore(const char* key, int total, int change)
{
    // The total is the store after the change, so callers apply the change first. A store that
    // went from 4 to 7 is logged with 7 and a change of 3.
    Log(FormatGameText(key, GameTextArgs().P(Turn()).N(total).S(FormatSignedNumber(change))));
}

void GameSession::EconomyAndUpdate::LogShortage(const char* key, int production, int produced)
{
    // Silent when everything was produced. A production of 5 of which only 3 came in adds a line
    // with both numbers.
    if (produced < production) LogIndented(FormatGameText(key, GameTextArgs().N(production).N(produced)));
}

bool GameSession::EconomyAndUpdate::IsHotSeatHandOver() const
{
    // Every human of a hot-seat game plays at this machine; a computer
    // player hands nothing over, and neither does a turn whose person is no
    // longer at it: a game reloaded at the hand-over already stood behind
    // the next person's cover.
    GameSession& session = GetGameSession();
    // The first round never asks for a hand-over.
    return session.GetGameKind() == kHotSeat && session.GetRound() != 1 && Turn() && !Turn()->HasAI() &&
           Turn() == session.GetLocalGamePlayer();
}

// --- entry ------------------------------------------------------------------------------------------

void GameSession::EconomyAndUpdate::OnEnter()
{
    BaseState::OnEnter();
    // The last framed step of the turn goes with its turn.
    GetPresenter().RemoveActionFrame();
    GameSession& session = GetGameSession();
    Player* turn = Turn();
    PlayerImage* board = Board();
    // Leaves the prefix and flags untouched; Step makes the same test and goes straight on to the
    // next turn.
    if (!turn || !board) return;
    if (IsLocalTurn()) {
        GetPresenter().ShowHint(FormatGameText("hint-upkeep-you"));
        m_hintPrefix = FormatGameText("hint-upkeep-you-prefix") + Vesk::String(" ");
    } else {
        GetPresenter().ShowHint(FormatGameText("hint-upkeep-others", GameTextArgs().P(turn)));
        m_hintPrefix = FormatGameText("hint-upkeep-others-prefix", GameTextArgs().P(turn)) + Vesk::String(" ");
    }
    m_waiting = false;
    turn->RefreshView();

    // Flags of the turn's end that the end-of-game achievements read.
    const MilitaryCardDefinition* tactic = board->tactic;
    // Only adds flags. A condition that fails this turn leaves a flag from an earlier turn in
    // place, so each one means that it was true at some turn's end.
    auto flag = [&](bool condition, const char* name) {
        if (condition) turn->AddFlag(Vesk::String(name));
    };
    auto tacticIs = [&](const char* id) { return tactic && tactic->IdRef() == id; };
    // The count is read only when the slot is in play; three or more in it are enough.
    flag(board->Slot(Area::Infantry, 2).inPlay && board->Slot(Area::Infantry, 2).count >= 3, "musketeers");
    // Compares the tactic's strength with its plain strength: the flag needs a tactic with
    // artillery and a real difference between the two.
    flag(board->HasLeader(CardKey::HORMAK) && tactic && tactic->GetTacticArtillery() > 0 &&
             board->GetTacticStrength(UnitSelection::All, false) != board->GetPlainTacticStrength(UnitSelection::All),
         "gunPeasants");
    // Holding the tactic is not enough; it must also give some strength, which the next flag asks
    // for in the same way.
    flag(tacticIs(CardIds::LEGION) && board->GetTacticStrength(UnitSelection::All, false) > 0, "hadLegion");
    flag(tacticIs(CardIds::CONQUISTADORS) && board->GetTacticStrength(UnitSelection::All, false) > 0,
         "hadConquistadors");
    flag(board->HasWonder(CardKey::HIMEJI_CASTLE) && board->Slot(Area::Infantry, 1).inPlay &&
             board->Slot(Area::Infantry, 1).count >= 7,
         "sevenSamurai");
    flag(board->GetHighestAge(Area::Theater) == 3, "hadMovies");
    flag(board->HasLeader(CardKey::OBRIMA_SPORNAL) && board->CountInArea(Area::Theater) > 0, "spornalCult");
    flag(board->HasLeader(CardKey::LODVAN_KORMAVEL_GROMPEL) || board->HasLeader(CardKey::LODVAN_KORMAVEL_GROMPEL_2),
         "grompelCult");
    flag(board->HasLeader(CardKey::SERRAVIN) && board->CountUrbanKinds() == 5, "serravin5");
    // Works the other way round from the flags above: the mark is taken away as soon as the
    // culture rate is positive at a turn's end.
    if (board->cultureRate > 0) turn->RemoveFlag(Vesk::String("noCult"));

    session.TraceBoard(turn, false);
}

// --- the steps ---------------------------------------------------------------------------------------

void GameSession::EconomyAndUpdate::Step(float dt)
{
    // Held: the last step replaces this state.
    Vesk::RefPtr<Duv::State> self(this);
    // Without a player or board there is no upkeep to run, and the steps would use null pointers.
    if (!Turn() || !Board()) {
        Flow::NextTurn(GetGameSession());
        return;
    }
    // A step that goes on at once runs the next one in the same frame.
    for (int guard = 0; guard <= kStepHandOver; ++guard) {
        const int step = GetStep();
        // Ends the frame after the hand-over, when a step stays where it is, or when it asked for
        // a delay. If no corruption is paid, for example, no delay is set and the food step
        // follows in the same frame. The guard limits how many steps one frame can run.
        if (!RunStep(step) || GetStep() == step || GetDelay() > 0.0f) return;
    }
}

bool GameSession::EconomyAndUpdate::RunStep(int step)
{
    // Answers false for the hand-over, which replaces the state, and for an unknown step; Step
    // must not go on after either.
    switch (step) {
    case kStepLeaderCulture:
        RunLeaderCulture();
        return true;
    case kStepUprising:
        RunUprising();
        return true;
    case kStepCorruption:
        RunCorruption();
        return true;
    case kStepFood:
        RunFood();
        return true;
    case kStepConsumption:
        RunConsumption();
        return true;
    case kStepResources:
        RunResources();
        return true;
    case kStepScience:
        RunScience();
        return true;
    case kStepCulture:
        RunCulture();
        return true;
    case kStepMilitaryCards:
        RunMilitaryCards();
        return true;
    case kStepRestore:
        RunRestore();
        return true;
    case kStepWait:
        // While m_waiting is set, the step repeats itself after each pause. Once a tap has cleared
        // it, the next pass moves to the hand-over, still with this pause in between.
        AddDelayMs(500);
        if (!m_waiting) SetStep(kStepHandOver);
        return true;
    case kStepHandOver:
        RunHandOver();
        return false;
    default:
        return false;
    }
}

void GameSession::EconomyAndUpdate::RunLeaderCulture()
{
    GameSession& session = GetGameSession();
    Player* turn = Turn();
    PlayerImage* board = Board();
    GameLog& log = session.GetGameLog();
    // Decided once for the whole upkeep. The line count taken next marks where the summary begins,
    // so it must be read before this step writes its first line.
    m_summary = ShouldPresentOpponent(turn) && session.IsOpponentSummaryMode();
    m_summaryFrom = log.GetLineCount();
    const Vesk::String leader = board->leader ? board->leader->GetColoredName() : Vesk::String("");

    // This leader gives culture only while halstrenOption is zero or below.
    if (board->HasLeader(CardKey::DERVANT_HALSTREN) && board->halstrenOption <= 0) {
        turn->AddCulturePoints(kLeaderCulture);
        LogIndented(FormatGameText("log-upkeep-culture-from-leader", GameTextArgs().S(leader).N(kLeaderCulture)));
        Trace("HALSU_CULT", {kLeaderCulture});
    }
    if (board->HasLeader(CardKey::TARVUSH_UDRIM)) {
        log.IncreaseIndent();
        if (session.IsAmongStrongest(turn)) {
            const bool thirded = turn->HasStartSetting("cultureThirded");
            // The start setting replaces the usual amount with its own value, and the log, the
            // points and the trace all use the same number.
            const int n = thirded ? turn->GetStartSetting("cultureThirded") : kLeaderCulture;
            if (thirded)
                Log(FormatGameText("log-upkeep-culture-from-leader-thirded", GameTextArgs().S(leader).N(n)));
            else
                Log(FormatGameText("log-upkeep-culture-from-leader", GameTextArgs().S(leader).N(n)));
            turn->AddCulturePoints(n);
            Trace("TARBU_CULT", {n});
        } else {
            Log(FormatGameText("log-upkeep-culture-from-leader0", GameTextArgs().S(leader)));
            // The trace gets an entry with 0 too, so it shows that the leader was considered and
            // gave nothing.
            Trace("TARBU_CULT", {0});
        }
        log.DecreaseIndent();
    }
    if (board->HasLeader(CardKey::ABRETH_KELOTRA)) {
        const int n = board->GetHappinessSurplus();
        // A surplus of zero or less gives no culture and no log line, but the trace below still
        // records the value.
        if (n > 0) {
            Log(FormatGameText("log-ingame-golstav", GameTextArgs().S(leader).P(turn).N(n)));
            turn->AddCulturePoints(n);
        }
        Trace("KELOTRA_CULT", {n});
    }
    TableModel* table = session.GetTable();
    if (CardInstance* medal = table ? table->GetKeptGolstav() : nullptr) {
        const int developed = board->specialTechCounter;
        // All or nothing: reaching the threshold gives the full amount and falling short gives
        // none. The trace records the count in both cases.
        if (developed >= kGolstavTechnologies) {
            turn->AddCulturePoints(kGolstavCulture);
            const CardDefinition* card = medal->GetCivil();
            Log(FormatGameText("log-ingame-golstav", GameTextArgs()
                                                         .S(card ? card->GetColoredName() : Vesk::String(""))
                                                         .P(turn)
                                                         .N(kGolstavCulture)));
            Trace("GOLSTAV", {kGolstavCulture, developed});
        } else {
            Trace("GOLSTAV", {0, developed});
        }
    }
    SetStep(kStepUprising);
}

void GameSession::EconomyAndUpdate::RunUprising()
{
    GameSession& session = GetGameSession();
    Player* turn = Turn();
    PlayerImage* board = Board();
    GameLog& log = session.GetGameLog();
    Log(FormatGameText("log-phase-production", GameTextArgs().P(turn)));
    // Opens the indent for the whole production phase. It is closed in RunCulture or, in an
    // uprising, further down here, so a new way out of the chain must close it as well.
    log.IncreaseIndent();
    const int margin = board->GetUprisingMargin();
    // A margin of 0 is still peaceful; an uprising starts at 1.
    if (margin <= 0) {
        // Removed here and added below, so the flag speaks only of the player's latest upkeep.
        turn->RemoveFlag(Vesk::String("lastUprising"));
        if (IsLocalTurn()) GetPresenter().ShowCaption("Production", true);
        Wait(600, 200);
        SetStep(kStepCorruption);
        return;
    }
    // An uprising: nothing is produced, paid or consumed; the cards are still drawn.
    if (IsLocalTurn()) GetPresenter().ShowCaption("Uprising", true);
    Log(FormatGameText("log-upkeep-revolt", GameTextArgs().N(margin)));
    log.DecreaseIndent();
    turn->AddFlag(Vesk::String("lastUprising"));
    // Records what the uprising cost, as net values: a food production of 6 with a consumption of
    // 4 is entered as 2. Nothing on the board changes through this.
    Trace("UPRISING", {margin, board->ComputeFood(false) - board->GetFoodConsumption(),
                       board->ComputeResources(false) - PlayerImage::CorruptionFor(board->blueBank),
                       board->scienceRate, board->cultureRate});
    ShowTurnSummary(turn);
    AddDelayMs(600);
    // Skips corruption, food, consumption, resources, science and culture in one jump.
    SetStep(kStepMilitaryCards);
}

void GameSession::EconomyAndUpdate::RunCorruption()
{
    Player* turn = Turn();
    PlayerImage* board = Board();
    // Bank and corruption are read before the payment, because the trace below wants the values
    // that led to it.
    const int bank = board->blueBank;
    const int corruption = PlayerImage::CorruptionFor(bank);
    // Set before the early return, so a turn that pays nothing goes on to food without hint or
    // delay.
    SetStep(kStepFood);
    if (turn->PayCorruption() == 0) return;
    Hint("hint-upkeep-corruption");
    // Read after PayCorruption. The amounts tell whether resources, food or both were taken and so
    // which text is used.
    const int resources = board->corruptionPaidResources;
    const int food = board->corruptionPaidFood;
    if (resources > 0 && food > 0)
        Log(FormatGameText("log-upkeep-corruption-res+food", GameTextArgs().N(resources).N(food)));
    else if (food > 0)
        Log(FormatGameText("log-upkeep-corruption-food", GameTextArgs().N(food)));
    else
        Log(FormatGameText("log-upkeep-corruption-res", GameTextArgs().N(resources)));
    turn->RefreshView();
    Wait(600, 300);
    Trace("PR_COR", {bank, corruption, resources, food});
    if (board->HasWonder(CardKey::LOUVRE) && board->louvreTokens > 0)
        Trace("LOUV_COR", {corruption, resources, food, board->louvreTokens});
    ShowTurnSummary(turn);
}

void GameSession::EconomyAndUpdate::RunFood()
{
    Player* turn = Turn();
    PlayerImage* board = Board();
    // Kept in a member, because RunConsumption logs it and RunResources traces it.
    m_foodConsumption = board->GetFoodConsumption();
    Hint(m_foodConsumption > 0 ? "hint-upkeep-food+cons" : "hint-upkeep-food");
    if (ShouldPlayActionSound(turn)) GetPresenter().PlaySound("food");
    // The full production is worked out before anything is produced. Comparing it with what
    // ProduceFood answers shows how much could not be taken.
    m_foodProduction = board->ComputeFood(false);
    m_foodProduced = turn->ProduceFood();
    turn->RefreshView();
    Wait(800, 400);
    // With food to be eaten, the log lines wait for RunConsumption, which reports production and
    // consumption as one net change.
    if (m_foodConsumption > 0) {
        SetStep(kStepConsumption);
        return;
    }
    // RunConsumption is passed over on this path, so its figures are set to zero here; otherwise
    // the trace in RunResources would show old ones.
    m_foodConsumed = 0;
    m_famine = 0;
    LogStore("log-upkeep-food-prod", board->food, m_foodProduced);
    LogShortage("log-upkeep-food-blue-problem", m_foodProduction, m_foodProduced);
    ShowTurnSummary(turn);
    SetStep(kStepResources);
}

void GameSession::EconomyAndUpdate::RunConsumption()
{
    Player* turn = Turn();
    PlayerImage* board = Board();
    m_foodConsumed = turn->PayConsumption();
    // Read after the payment, when the board's shortage belongs to this consumption.
    m_famine = board->foodShortage;
    // Producing 5 and eating 3 gives 2 and the text for a gain, 3 and 3 the unchanged one, and 2
    // against 4 gives -2 and the text for a loss.
    const int gain = m_foodProduced - m_foodConsumed;
    const char* key = gain > 0 ? "log-upkeep-food-gained" : gain == 0 ? "log-upkeep-food-unchanged" : "log-upkeep-food-lost";
    LogStore(key, board->food, gain);
    // In a famine the line also names the food needed, since what was eaten falls short of it.
    if (m_famine > 0)
        LogIndented(FormatGameText("log-upkeep-food-details-famine",
                                   GameTextArgs().N(m_foodProduced).N(m_foodConsumption).N(m_foodConsumed)));
    else
        LogIndented(FormatGameText("log-upkeep-food-details", GameTextArgs().N(m_foodProduced).N(m_foodConsumed)));
    LogShortage("log-upkeep-food-blue-problem", m_foodProduction, m_foodProduced);
    if (m_famine > 0) {
        // Two missing food cost 8 culture, at four for each.
        turn->AddCulturePoints(-kFamineCulture * m_famine);
        Log(FormatGameText("log-upkeep-food-famine", GameTextArgs()
                                                         .S(FormatSignedNumber(-m_famine))
                                                         .S(FormatSignedNumber(-kFamineCulture * m_famine))));
    }
    ShowTurnSummary(turn);
    Wait(800, 400);
    SetStep(kStepResources);
}

void GameSession::EconomyAndUpdate::RunResources()
{
    GameSession& session = GetGameSession();
    Player* turn = Turn();
    PlayerImage* board = Board();
    Hint("hint-upkeep-resources");
    // Read before production, as with food, so that the shortfall can be told afterwards.
    m_resourceProduction = board->ComputeResources(false);
    m_resourcesProduced = turn->ProduceResourcesAnimated();
    if (ShouldPlayActionSound(turn)) GetPresenter().PlaySound("resources");
    turn->RefreshView();
    LogStore("log-upkeep-res-prod", board->resources, m_resourcesProduced);
    LogShortage("log-upkeep-res-blue-problem", m_resourceProduction, m_resourcesProduced);
    if (board->HasLeader(CardKey::UMBREVA)) Trace("UMVE_CC", {board->CountHandCategories()});
    // Food is traced here and not in its own steps, because the paths with and without consumption
    // meet at this point with all figures set.
    Trace("PR_FOOD", {m_foodProduction, m_foodProduced, m_foodConsumption, m_foodConsumed, std::max(m_famine, 0)});
    session.TraceFoodBonuses(*board, m_foodProduction - m_foodProduced);
    Trace("PR_RES", {m_resourceProduction, m_resourcesProduced});
    // The last argument is the part of the production that did not come in, 0 when all of it did.
    session.TraceResourceBonuses(*board, m_resourceProduction - m_resourcesProduced);
    ShowTurnSummary(turn);
    Wait(800, 400);
    SetStep(kStepScience);
}

void GameSession::EconomyAndUpdate::RunScience()
{
    Player* turn = Turn();
    PlayerImage* board = Board();
    const int science = board->scienceRate;
    // Added before logging, since LogStore expects the new total. A rate of zero or less uses a
    // text of its own.
    turn->AddSciencePoints(science);
    LogStore(science > 0 ? "log-upkeep-science" : "log-upkeep-science0", board->science, science);
    ShowTurnSummary(turn);
    Wait(400, 150);
    SetStep(kStepCulture);
}

void GameSession::EconomyAndUpdate::RunCulture()
{
    GameSession& session = GetGameSession();
    Player* turn = Turn();
    PlayerImage* board = Board();
    Hint("hint-upkeep-science+culture");
    // Read once, so the points added and the change in the log are the same number.
    const int culture = board->cultureRate;
    turn->AddCulturePoints(culture);
    LogStore(culture > 0 ? "log-upkeep-culture" : "log-upkeep-culture0", board->culture, culture);
    // Only adds a note with the setting's value to the log; the amount credited above is not
    // changed here.
    if (turn->HasStartSetting("cultureThirded")) {
        Vesk::String line = FormatGameText("log-upkeep-culture-thirded");
        line += turn->GetStartSetting("cultureThirded");
        LogIndented(line);
    }
    Wait(400, 150);
    session.RaiseTutorialTrigger(TutorialTrigger::ProductionEnd);
    ShowTurnSummary(turn);
    // Closes the indent RunUprising opened for the production phase.
    session.GetGameLog().DecreaseIndent();
    // A tutorial holds the draws back for its first rounds.
    const SessionTutorial* tutorial = session.GetTutorial();
    // Nothing is drawn in round 1, and in a tutorial nothing until IsRoundAbove6 holds.
    const bool draw = session.GetRound() != 1 && (!tutorial || tutorial->IsRoundAbove6());
    if (draw) {
        SetStep(kStepMilitaryCards);
        return;
    }
    // The card step normally adds this pause for a watched opponent; as it is skipped on this
    // path, the pause is added here.
    if (ShouldPresentOpponent(turn)) AddDelayMs(session.GetOpponentStepDelay());
    SetStep(kStepRestore);
}

void GameSession::EconomyAndUpdate::RunMilitaryCards()
{
    GameSession& session = GetGameSession();
    Player* turn = Turn();
    PlayerImage* board = Board();
    GameLog& log = session.GetGameLog();
    Hint("hint-upkeep-military-cards");
    Log(FormatGameText("log-upkeep-card-drawing", GameTextArgs().P(turn)));
    log.IncreaseIndent();
    const Vesk::String ageName = GetAgeText(session.GetAge());
    const MilitaryCardDefinition* strength = FindMilitaryCardById(Vesk::String(CardIds::POLITICS_OF_STRENGTH));
    const Vesk::String strengthName = strength ? strength->GetColoredName() : Vesk::String(CardIds::POLITICS_OF_STRENGTH);
    // Read and cleared together, so one mark costs one card step, whichever branch below is taken.
    const bool skipped = turn->HasSkipDrawingMark();
    turn->SetSkipDrawingMark(false);
    // Past the last age no cards are drawn, so a skipped draw is paid for in culture instead.
    if (session.GetAge() > session.GetLastAge()) {
        if (skipped) {
            // Takes no more than the player has: with 5 culture he loses 3, with 2 he loses 2 and
            // with 0 nothing.
            const int lost = std::min(kSkippedDrawCulture, board->culture);
            turn->AddCulturePoints(-lost);
            Log(FormatGameText("log-upkeep-drawing-skipped-IV", GameTextArgs().N(lost).S(ageName).S(strengthName)));
            Trace("E2_PSTR_LP", {turn->GetCardPlacement(strength), 0, lost});
        } else {
            Log(FormatGameText("log-upkeep-cards-no-age", GameTextArgs().S(ageName)));
        }
        SetDelay(200.0f);
    } else {
        // The draw is as large as the board's army action limit. It is worked out even for a
        // skipped draw, because the trace records how many cards were missed.
        const int n = board->GetArmyActionLimit();
        if (board->HasLeader(CardKey::HESKU_VORLU)) Trace("VORLU_MC", {2});
        if (skipped) {
            Log(FormatGameText("log-upkeep-drawing-skipped", GameTextArgs().S(strengthName)));
            Trace("E2_PSTR_LP", {turn->GetCardPlacement(strength), n, 0});
            Wait(400, 200);
        } else if (n == 0) {
            Log(FormatGameText("log-upkeep-cards0"));
            Wait(400, 200);
        } else {
            const Vesk::String line = FormatGameText("log-upkeep-cards", GameTextArgs().N(n).S(ageName));
            Log(line);
            // The private log gets the same line before the draw, so it stands above anything the
            // draw itself may add.
            if (turn->HasPrivateLog()) turn->AddLogLine(line);
            turn->DrawMilitaryCards(n);
            Wait(800, 400);
        }
    }
    log.DecreaseIndent();
    session.RaiseTutorialTrigger(TutorialTrigger::MilitaryDrawn);
    // Comes on top of the delay set in the branches above, and is longer when the summary is on
    // the screen.
    if (ShouldPresentOpponent(turn)) AddDelayMs(session.GetOpponentStepDelay() + (m_summary ? kSummaryExtraMs : 0));
    SetStep(kStepRestore);
}

void GameSession::EconomyAndUpdate::RunRestore()
{
    GameSession& session = GetGameSession();
    Player* turn = Turn();
    PlayerImage* board = Board();
    // Actions are given back before the temporary boost is taken off below; the other way round,
    // the boost would be subtracted from the used-up count.
    turn->GiveBackAllCivilActions();
    turn->GiveBackAllMilitaryActions();
    board->extraUnitResources = 0;
    board->extraMilitaryScience = 0;
    board->extraUrbanResources = 0;
    if (board->militaryBoost > 0) {
        // A boost of 2 removes two actions. It is set to zero only afterwards, as the subtraction
        // still needs its value.
        board->AddMilitaryActions(-board->militaryBoost);
        board->militaryBoost = 0;
    }
    const bool handOver = IsHotSeatHandOver();
    const bool watchOpponent = session.GetOpponentStepsSetting() == kStepsWaitForTap && !IsLocalTurn();
    // A replay has nobody who would tap, so it never stops here and goes straight to the
    // hand-over.
    if ((handOver || watchOpponent) && !session.IsReplaying()) {
        // Holds RunStep at the waiting step until OnTableTap clears it.
        m_waiting = true;
        if (handOver)
            GetPresenter().ShowContinueButton(true);
        else
            GetPresenter().SetTableTakesTaps(true);
        session.RefreshTable();
        SetStep(kStepWait);
        return;
    }
    SetStep(kStepHandOver);
}

void GameSession::EconomyAndUpdate::RunHandOver()
{
    GameSession& session = GetGameSession();
    session.GetGameLog().IncreaseIndent();
    // The summary is removed only if one was shown, and its flags are reset so they do not reach
    // into another upkeep.
    if (m_summaryShown) GetPresenter().RemoveTurnSummary();
    m_summaryShown = false;
    m_summary = false;
    GetPresenter().ClearHint();
    // Has to be the last call, because it replaces this state; Step keeps the object alive until
    // it returns.
    Flow::NextTurn(session);
}

// --- the table -----------------------------------------------------------------------------------------

void GameSession::EconomyAndUpdate::ShowTurnSummary(Player* player)
{
    GameLog& log = GetGameSession().GetGameLog();
    // Nothing is shown outside summary mode or while the upkeep has not yet written a line.
    if (!m_summary || log.GetLineCount() <= m_summaryFrom) return;
    Vesk::String text;
    const auto& lines = log.GetLines();
    for (int i = m_summaryFrom; i < int(lines.size()); ++i) {
        if (!text.IsEmpty()) text += "<br/>";
        text += lines[size_t(i)].text;
    }
    GetPresenter().ShowTurnSummary(player, CreateActionFrame(text, 0.0f, false, false, 0.0f));
    m_summaryShown = true;
}

void GameSession::EconomyAndUpdate::RefreshView(int reason)
{
    BaseState::RefreshView(reason);
    GameSession& session = GetGameSession();
    if (ShouldPresentOpponent(Turn()) && session.GetOpponentStepsSetting() > 1)
        GetPresenter().SetTableTakesTaps(true);
    // A refresh during the hand-over wait brings back the hint and the button, without which the
    // player could not go on.
    if (m_waiting && IsHotSeatHandOver()) {
        GetPresenter().ShowHint(FormatGameText("hint-hotseat-continue"));
        GetPresenter().ShowContinueButton(true);
    }
}

bool GameSession::EconomyAndUpdate::OnTableTap(Duv::Component* component, const Vesk::GestureEvent& gesture)
{
    // In a hot-seat hand-over only the continue button goes on.
    if (!GetTableInput().IsContinueButton(component) && IsHotSeatHandOver()) return false;
    // Other gestures are left unhandled, so the caller can still use them.
    if (!gesture.IsKindOf(Vesk::kTapGestureEvent)) return false;
    // Releases the waiting step. Setting the delay to zero below also cuts short the pause of any
    // other step, so a tap speeds up an upkeep that is not waiting.
    m_waiting = false;
    GetPresenter().ShowContinueButton(false);
    SetDelay(0.0f);
    return true;
}

}  // namespace Zov
