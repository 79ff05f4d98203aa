// A loaded tutorial game: the tutorial stores no step of its own, so the
// step is found again from what the game shows (the round, the state, the
// local player's board and hands), the table shows what the script had
// revealed by then, and the step runs with a welcome back in place of its
// opening lines.
#include <algorithm>

#include "engine/core/Random.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/Tutorial.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "game/session/states/EconomyAndUpdate.h"
#include "game/table/views/faces/MyCard.h"
#include "platform/s3eTimer.h"

namespace Zov {

// Gathers plain facts for ResumeStepFor, so the reading of the session stays here and the choice
// itself touches no game objects. Without a local player or an image there is nothing to judge by,
// and the answer is kLastStep.
int Tutorial::FindResumeStep() const
{
    const Player* local = GetCurrentPlayer();
    const PlayerImage* image = local ? local->GetImage() : nullptr;
    if (!image) return kLastStep;
    GameSession& session = *m_session;
    Duv::State* state = session.GetCurrentState();
    ResumeFacts facts;
    facts.round = session.GetRound();
    facts.players = session.GetPlayerCount();
    facts.ownTurn = session.GetTurnPlayer() == local;
    // A null state counts as no economy; the cast also accepts states derived from
    // EconomyAndUpdate.
    facts.economy = state && dynamic_cast<GameSession::EconomyAndUpdate*>(state);
    facts.eventEvaluation = session.IsEventEvaluation();
    facts.actionsPhase = session.IsActionsPhase(false);
    facts.politicsPhase = session.IsPoliticsPhase();
    facts.discardPhase = session.IsDiscardPhase(true);
    facts.civilHand = int(image->civilHand.size());
    facts.militaryHand = int(image->militaryHand.size());
    facts.civilActions = image->GetCivilActions();
    facts.freeWorkers = image->freeWorkers;
    facts.resources = image->resources;
    // A redo waiting to be made is the sign that something was undone; ResumeStepFor uses it to
    // tell apart boards that otherwise look the same.
    facts.undone = local->CanRedo();
    facts.undoable = local->CanUndo();
    facts.hasLeader = image->leader != nullptr;
    facts.tutorLeads = image->leader && image->leader->GetId() == "TUTOR_A";
    // No government reads as age 0, so only an age of 1 tells ResumeStepFor anything.
    facts.governmentAge = image->government ? image->government->GetAge() : 0;
    facts.wonderUnderConstruction = image->unfinishedWonder != nullptr;
    facts.wonderStages = image->wonderStagesBuilt;
    facts.militarySpecialTech = image->specialTechs[2] != nullptr;
    // These five kinds at ages 0 and 1 are the slots ResumeStepFor asks about; a test on another
    // kind or age needs its slot filled here first.
    for (int kind : {kFarm, kMine, kLab, kTemple, kInfantry})
        for (int age : {0, 1}) {
            facts.inPlay[kind][age] = image->Slot(kind, age).inPlay;
            facts.count[kind][age] = image->Slot(kind, age).GetCount(2);
        }
    return ResumeStepFor(facts);
}

// Within a round the first matching test wins, so moving a line changes the step for boards that
// fit several tests. The economy of round 3 with one player is judged as round 4; with two players
// that happens only when the turn is not the local player's.
int Tutorial::ResumeStepFor(const ResumeFacts& f)
{
    // The round the script is in: the end of a turn after which the local
    // player plays again belongs to the next round.
    const int r = f.economy && (f.players == 1 || !f.ownTurn) ? f.round + 1 : f.round;
    const int hand = f.civilHand, actions = f.civilActions;
    const bool freeWorker = f.freeWorkers > 0;
    auto count = [&f](int kind, int age) { return f.count[kind][age]; };
    auto inPlay = [&f](int kind, int age) { return f.inPlay[kind][age]; };
    switch (r) {
        case 1: return hand == 0 ? 1 : 8;
        case 2:
            if (!f.hasLeader) return 10;
            // Two farms and two mines mean 11 only while nothing is undone; after an undo the same
            // board falls through to the mine test below and gives 15.
            if (count(kMine, 0) == 2 && count(kFarm, 0) == 2 && !f.undone) return 11;
            if (count(kFarm, 0) == 3) return 13;
            if (count(kMine, 0) == 2) return 15;
            // From here the farms and mines no longer decide, so the civil actions left do: 2
            // gives 16, 1 gives 17, anything else 18.
            if (actions == 2) return 16;
            if (actions == 1) return 17;
            return 18;
        case 3:
            if (count(kLab, 0) == 1 && !freeWorker) return 25;
            if (count(kLab, 0) == 1) return 30;
            return hand < 2 ? 35 : 36;
        case 4:
            // An undo is judged before the board, which may look like that of another step once
            // actions are taken back. A free worker gives 44; without one, it is 41 when nothing
            // is left to undo and 40 otherwise.
            if (f.undone) return freeWorker ? 44 : !f.undoable ? 41 : 40;
            if (!freeWorker && f.wonderStages == 0 && count(kFarm, 0) == 2 && count(kTemple, 0) == 0) return 38;
            if (f.wonderStages == 1) return hand < 4 ? 39 : 40;
            if (freeWorker) return 42;
            if (count(kFarm, 0) == 3) return 43;
            if (count(kTemple, 0) == 1 && hand == 2) return 47;
            return 48;
        case 5:
            if (f.wonderUnderConstruction) return f.wonderStages > 0 ? 51 : 50;
            // With no wonder under construction the hand decides: 2 or 3 cards give 55, any other
            // number 56.
            return hand == 2 || hand == 3 ? 55 : 56;
        case 6:
            if (!inPlay(kMine, 1)) return 58;
            if (count(kMine, 1) == 0) return 59;
            // With one mine of age 1, 2 resources give 62, 3 give 63 and 5 give 64.
            if (count(kMine, 1) == 1 && f.resources < 3) return 62;
            if (f.resources == 3) return 63;
            return 64;
        case 7:
            if (f.players == 1 || !inPlay(kInfantry, 0)) return 68;
            if (count(kInfantry, 0) == 1 && !freeWorker) return 71;
            if (count(kInfantry, 0) == 1) return 80;
            if ((hand == 1 || hand == 2) && !f.militarySpecialTech) return 81;
            if (count(kMine, 0) == 1) return 84;
            if (f.ownTurn && f.actionsPhase) return 87;
            // The local player's own actions phase has already returned 87, so an actions phase
            // seen here is in another player's turn.
            return f.actionsPhase ? 90 : 89;
        case 8:
            // Round 7 reaches this case through the economy rule above. In a two-player game the
            // turn is then not the local player's, so this must come before the turn test, which
            // would answer 104.
            if (f.round == 7) return 91;
            if (f.ownTurn && f.politicsPhase) return 91;
            if (!f.ownTurn) return 104;
            if (actions == 5 && !f.undone) return 93;
            if (f.governmentAge == 1) return 98;
            if (!inPlay(kLab, 1) || count(kLab, 1) < 2) return 99;
            if (actions == 1) return 100;
            if (actions == 0 && f.actionsPhase) return 101;
            return 103;
        case 9:
            // The end of round 8 also arrives with the turn elsewhere; leaving it out here lets it
            // reach the next line and give 108.
            if (f.round != 8 && !f.ownTurn) return f.militaryHand == 5 ? 137 : 138;
            if (f.round == 8 || f.politicsPhase) return 108;
            if (!f.actionsPhase && !f.eventEvaluation) return f.discardPhase ? 132 : 134;
            if (f.tutorLeads) return 114;
            if (actions == 5) return 124;
            if (actions == 4) return 126;
            if (count(kInfantry, 0) < 3 || !freeWorker) return 129;
            if (actions == 1) return 130;
            return 131;
        case 10: return 139;
        default: return kLastStep;
    }
}

void Tutorial::ShowTableElementsForStep(int step)
{
    // Each threshold is the first step at which the element shows. A resume at step 30 has
    // NewPopulation on the table but not the banks, which wait for 37.
    const struct {
        TableElement element;
        int from;
    } kReveals[] = {
        {TableElement::CivilActions, 6},  {TableElement::MilitaryActions, 80}, {TableElement::Ratings, 13},
        {TableElement::FreeWorkers, 13},  {TableElement::Log, 23},             {TableElement::CivilDeck, 24},
        {TableElement::NewPopulation, 30}, {TableElement::BlueBank, 37},        {TableElement::YellowBank, 37},
        {TableElement::DetailArrows, 62}, {TableElement::Strength, 71},        {TableElement::EventsDeck, 104},
        {TableElement::ZoomArrows, 73},
    };
    // Elements above the threshold are set to hidden too, so the result depends on the step alone
    // and the order of the table doesn't matter.
    for (const auto& reveal : kReveals) m_elements->ShowElement(reveal.element, step >= reveal.from, false);
}

void Tutorial::PrepareResumeAt(int step)
{
    m_step = step;
    m_resumedFromSave = true;
    ShowTableElementsForStep(m_step);
    // A resume at 114 keeps the anchor as it was, one at 126 moves it to the leader; if there is
    // no leader speaker, the old anchor stays.
    if (m_step >= 124)
        if (Duv::Component* leader = m_elements->LeaderSpeaker()) m_defaultAnchor = leader;
}

void Tutorial::ResumeAfterRebuild()
{
    // Holds a reference for the length of the call, so that a step releasing the tutorial can't
    // destroy it while this method still runs.
    Vesk::RefPtr<Tutorial> self(this);
    // The speaker and the tutor's card are otherwise the steps' own: a step
    // finds the tutor again wherever his card lies.
    PrepareResumeAt(FindResumeStep());
    RunStep();
}

void Tutorial::SpeakWelcomeBack()
{
    // Cleared at once, so that the welcome belongs to the resumed step and not to later ones.
    m_resumedFromSave = false;
    Wait(1000);
    // Not the game's generator: replays of one save may greet differently.
    Vesk::Random random{uint32_t(s3eTimerGetMs())};
    static const char* const kGreetings[] = {"tut-afterload", "tut-afterload1", "tut-afterload2"};
    // Truncation gives 0, 1 or 2: 0.5 becomes 1. The min keeps the index inside the array should
    // the generator ever return 1.0.
    const int choice = std::min(2, int(random.NextFloat() * 3));
    SpeakText(FormatText(kGreetings[choice]));
    // Relies on SpeakText having just put its command at the back of the queue; queueing anything
    // in between would give the key to the wrong command.
    m_commandQueue.back()->key = kGreetings[choice];
}

}  // namespace Zov
