// The controller: its personality, the search root that it keeps between
// calls and re-roots after each posted action, and the three decisions of an
// ordinary turn (actions, politics with the resignation test, answers).
#include "game/ai/controller/Controller.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "game/ai/controller/OpponentHost.h"
#include "game/ai/controller/Profiler.h"
#include "game/ai/search/SearchEvaluation.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"

namespace Zov {
namespace AI {

namespace {

// Visits that a search may spend, by level slot: these up to age 1, the next row from age 2 on.
constexpr int kBudgetEarly[3] = {60, 225, 1000};
constexpr int kBudgetLate[3] = {120, 450, 1500};
// The range of the bid factor in percent, by level slot. The lowest slot may land anywhere from 0
// to 125, while the highest is fixed at 100.
constexpr int kBidLow[3] = {0, 20, 100};
constexpr int kBidHigh[3] = {125, 120, 100};
// How far the later weights may stray, by level slot; 0 takes the chance out of them for the
// highest.
constexpr float kWeightScale[3] = {1.5f, 1.2f, 0.0f};
constexpr int kRulesResignation = 250;
constexpr int kEndOfGameAge = 4;

// The parts of a board the table shows: when the root's copy differs from
// the live board in any of them, the table has moved on without the tree
bool SameBoard(const PlayerImage& a, const PlayerImage& b)
{
    // The sizes are compared first because the loops below index both hands with one counter.
    // Order matters: the same cards in another order count as a different board.
    if (a.civilHand.size() != b.civilHand.size() || a.militaryHand.size() != b.militaryHand.size()) return false;
    for (size_t i = 0; i < a.civilHand.size(); ++i) {
        if (a.civilHand[i]->card != b.civilHand[i]->card) return false;
    }
    for (size_t i = 0; i < a.militaryHand.size(); ++i) {
        if (a.militaryHand[i].card != b.militaryHand[i].card) return false;
    }
    for (int s = 0; s < kSlotCount; ++s) {
        const TechSlot& x = a.techSlots[s];
        const TechSlot& y = b.techSlots[s];
        if (x.inPlay != y.inPlay || x.card != y.card || x.count != y.count || x.tokens != y.tokens) return false;
    }
    for (int i = 0; i < kSpecialTechCount; ++i) {
        if (a.specialTechs[i] != b.specialTechs[i]) return false;
    }
    // Questions, wars and pacts are compared by their number, not by their content.
    return a.government == b.government && a.leader == b.leader && a.unfinishedWonder == b.unfinishedWonder &&
           a.wonderStagesBuilt == b.wonderStagesBuilt && a.completedWonders == b.completedWonders &&
           a.tactic == b.tactic && a.colonies == b.colonies && a.civilActions == b.civilActions &&
           a.militaryActions == b.militaryActions && a.usedCivilActions == b.usedCivilActions &&
           a.usedMilitaryActions == b.usedMilitaryActions && a.substituteActive == b.substituteActive &&
           a.substituteCivilActions == b.substituteCivilActions && a.blueBank == b.blueBank &&
           a.yellowBank == b.yellowBank && a.freeWorkers == b.freeWorkers && a.science == b.science &&
           a.culture == b.culture && a.questions.size() == b.questions.size() && a.wars.size() == b.wars.size() &&
           a.pacts.size() == b.pacts.size();
}

bool SameRow(const CardRowImage* a, const CardRowImage* b)
{
    // A missing row never matches, not even another missing one, so the caller rebuilds its root.
    if (!a || !b) return false;
    for (int i = 0; i < CardRowImage::kPositions; ++i) {
        if (a->GetCard(i) != b->GetCard(i)) return false;
    }
    return true;
}

}  // namespace

namespace {
// Copied into each controller as it is created; a later change leaves those already alive as they
// are.
double g_defaultStepMs = Controller::kStepMs;
// The last session frame's end of the computer players' work (none yet: epoch)
std::chrono::steady_clock::time_point g_frameWorkEnd;

using Clock = std::chrono::steady_clock;

// The controllers alive, whose let-go trees any of them tears down
std::vector<Controller*>& Controllers()
{
    static std::vector<Controller*> controllers;
    return controllers;
}

// Nodes a teardown frees before it looks at the clock, and at the least
constexpr int kTearDownBatch = 16;
// With the batch of 16, the clock is first read after 64 nodes and then after 80, 96 and so on.
// Even a deadline already past lets some freeing happen, so the backlog cannot stand still.
constexpr int kTearDownLeast = 64;
}

void Controller::SetDefaultStepMs(double ms) { g_defaultStepMs = ms; }

void Controller::NoteFrameWorkEnd() { g_frameWorkEnd = Clock::now(); }

// An exact comparison is meant: the step is copied from the constant and never calculated. A
// controller given any other step keeps it fixed and runs one slice a call.
bool Controller::SharesFrames() const { return m_stepMs == kStepMs; }

double Controller::GetFrameStepMs(Clock::time_point now) const
{
    // Before the first NoteFrameWorkEnd there is no time to measure from, so the plain step is
    // used.
    if (!SharesFrames() || g_frameWorkEnd == Clock::time_point{}) return m_stepMs;
    // While a posted step is presented the search hides behind it, and the
    // frames of the presentation keep their pace
    if (GetOpponentHost().IsPostingDelayed()) return m_stepMs;
    // The time since the computer players last stopped is what the rest of the frame cost, and the
    // search takes as much again. If that was 9 ms, the step is 9 ms, provided it lies between
    // kStepMs and kLongestStepMs.
    const double other = std::chrono::duration<double, std::milli>(now - g_frameWorkEnd).count();
    return std::max(kStepMs, std::min(other, kLongestStepMs));
}

Controller::Controller(Player* player, int level)
    : PlayerController(level), m_player(player), m_level(level), m_stepMs(g_defaultStepMs)
{
    Profiler::AddUser();
    // The registration lets another controller's frame free this one's released trees; the
    // destructor has to undo it, or the list would keep a dangling pointer.
    Controllers().push_back(this);
}

Controller::~Controller()
{
    // The nodes were created with a reference to this controller, so they are dropped here, while
    // its members still exist.
    m_chosen.Reset();
    m_root.Reset();
    m_specialRoot.Reset();
    m_released.clear();
    m_bidState.Reset();
    std::vector<Controller*>& controllers = Controllers();
    controllers.erase(std::remove(controllers.begin(), controllers.end(), this), controllers.end());
    Profiler::RemoveUser();
}

void Controller::LetGo(TreeNodeRef& node)
{
    if (!node) return;
    // Moving empties the caller's member at once, so it can take a new root while the old tree
    // waits to be freed.
    TreeNodeRef held = std::move(node);
    // Held elsewhere too, it goes with its last holder
    if (held->GetRefCount() > 1) return;
    // The nodes leave the live count now, although their memory is freed later, piece by piece, in
    // TearDown.
    m_liveNodes -= held->MarkReleased();
    m_released.push_back(std::move(held));
}

bool Controller::TearDown(Clock::time_point end, int& nodes)
{
    while (!m_released.empty()) {
        // The node is moved out and its slot removed before its children are appended, because
        // they go into the same vector. Handing them over one level at a time avoids a deep chain
        // of destructors and lets the work stop between nodes. The children of a node that is held
        // elsewhere stay with it.
        TreeNodeRef node = std::move(m_released.back());
        m_released.pop_back();
        if (node->GetRefCount() == 1) node->TakeChildren(m_released);
        node.Reset();
        if (++nodes % kTearDownBatch == 0 && nodes >= kTearDownLeast && Clock::now() >= end) return false;
    }
    return true;
}

bool Controller::TearDownReleased(Clock::time_point end)
{
    ProfilerScope scope(ProfilerCategory::Cleanup);
    // One count runs across the controllers, so the 64 nodes granted before the clock is read are
    // granted once a call, not once for each of them.
    int nodes = 0;
    for (Controller* controller : Controllers()) {
        if (!controller->TearDown(end, nodes)) return false;
    }
    return true;
}

void Controller::BeginFrame()
{
    const Clock::time_point now = Clock::now();
    const auto step =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(GetFrameStepMs(now)));
    // The deadline that the searches of this call work to; it has to be set before SearchSlice or
    // StepSpecialSearch runs. With a step of 10 ms the freeing below aims to end after 5.
    m_frameEnd = now + step;
    // Half the step at most, so that a search always goes on
    TearDownReleased(now + step / 2);
}

int Controller::GetSeat() const { return m_player ? m_player->GetSeatIndex() : -1; }

void Controller::CountExpansion(int children)
{
    // The sums are kept twice: FinishTurn clears those of the turn, while those of the game go on
    // growing.
    m_childrenThisTurn += children;
    m_childrenInGame += children;
    m_expansionsThisTurn += 1;
    m_expansionsInGame += 1;
}

int Controller::GetSearchBudget() const
{
    const int level = LevelSlot(m_level);
    return GetOpponentHost().GetCurrentAge() <= 1 ? kBudgetEarly[level] : kBudgetLate[level];
}

void Controller::RollPersonality()
{
    Vesk::Random& random = GetOpponentHost().GetRandom();
    const int level = LevelSlot(m_level);
    for (int i = 0; i < kWeights; ++i) {
        // x lies between -1 and 1. The first nine weights fall between -0.5 and 1.5 at any level;
        // the others are spread by the level, up to 1.5 either way in the lowest slot and exactly
        // 0 in the highest.
        const float x = 2.0f * random.NextFloat() - 1.0f;
        m_weights[i] = i < 9 ? x + 0.5f : x * kWeightScale[level];
    }
    const int low = kBidLow[level];
    const int high = kBidHigh[level];
    const float r = random.NextFloat();
    // The generator may answer exactly 1.0; the range keeps both ends
    const int d = std::min(high, low + (int)(r * (float)(high - low + 1)));
    m_bidFactor = (float)d / 100.0f;
}

bool Controller::RootDescribesTable() const
{
    // Anything missing counts as no match. That costs a new tree, where a wrong match would search
    // a position that is no longer on the table.
    if (!m_root || !m_player || !m_player->GetImage()) return false;
    const PlayerImage* copy = m_root->GetActingImage();
    CardRowImageRef table = GetOpponentHost().GetCardRowImage();
    return copy && SameBoard(*copy, *m_player->GetImage()) && SameRow(m_root->GetCardRowImage(), table.Get());
}

void Controller::PrepareSearchRoot()
{
    ProfilerScope scope(ProfilerCategory::CheckConsistency);
    OpponentHost& host = GetOpponentHost();
    // A root that still matches is kept with the visits it has gathered, which is what makes
    // re-rooting after an action pay off. The personality is rolled only along with a new root, so
    // the weights do not change under a tree in use.
    if (RootDescribesTable()) return;
    LetGo(m_root);
    EventKnowledgeRef knowledge(new EventKnowledge(m_player, m_level));
    CardRowImageRef row = host.GetCardRowImage();
    m_root = new TreeNode(*this, row.Get(), knowledge.Get());
    RollPersonality();
}

bool Controller::ContinuesRootSearch()
{
    // A root that is not searching is left in place, not released: PrepareSearchRoot, which the
    // callers run next, may still find it usable.
    if (!m_root || !m_root->IsSearchRunning()) return false;
    if (RootDescribesTable()) return true;
    // The table moved on: the search starts again from the new position
    ReleaseSearchRoot();
    return false;
}

bool Controller::ContinuesSpecialSearch(EventKind kind)
{
    // Only a running search of the same kind goes on. After false the old special tree is gone,
    // and the caller has to hand in a new one through StartSpecialSearch.
    if (m_specialRoot && m_specialKind == kind && m_specialRoot->IsSearchRunning()) return true;
    LetGo(m_specialRoot);
    return false;
}

void Controller::StartSpecialSearch(EventKind kind, TreeNode* root)
{
    m_specialRoot = root;
    m_specialKind = kind;
}

bool Controller::StepSpecialSearch(int mode, TreeNodeRef& best, TreeNodeRef& root)
{
    // Needs a special root. False means that the time ran out and the next call goes on from here;
    // on true the tree is handed to the caller through root and the member is empty again.
    if (!m_specialRoot->SearchUntil(mode, true, m_frameEnd, best)) {
        const int budget = GetSearchBudget();
        SetProgress(budget > 0 ? std::min(1.0f, (float)m_specialRoot->GetVisits() / (float)budget) : 0.0f);
        return false;
    }
    root = m_specialRoot;
    m_lastSearchVisits = root->GetVisits();
    m_specialRoot.Reset();
    // Below the 0 to 1 of a running search, and so distinct from any real progress.
    SetProgress(-1.0f);
    return true;
}

void Controller::ReleaseSearchRoot() { LetGo(m_root); }

bool Controller::IsSearchFinished() const
{
    // No root counts as finished, as does a tree with nothing left to explore, even when its
    // visits are below the budget.
    return !m_root || m_root->IsExhausted() || m_root->GetVisits() >= GetSearchBudget();
}

bool Controller::SearchSlice(int mode, TreeNodeRef& chosen)
{
    // Sharing frames, slices follow each other while the frame's time lasts,
    // each as it would have run in a frame of its own; else one a call
    for (;;) {
        // False from the search means that the slice was cut off by the deadline, and the next
        // call takes it up again.
        if (!m_root->SearchUntil(mode, false, m_frameEnd, chosen)) break;
        // Finished without a choice also returns true, with chosen left empty: no move was found,
        // and each caller has its own answer for that.
        if (chosen || IsSearchFinished()) {
            m_lastSearchVisits = m_root->GetVisits();
            SetProgress(-1.0f);
            return true;
        }
        if (!SharesFrames() || Clock::now() >= m_frameEnd) break;
    }
    // Stops the total time for the unfinished case alone; on true the caller stops it, after
    // starting it before this call.
    Profiler::Stop(ProfilerCategory::Total);
    ShowSearchProgress();
    return false;
}

void Controller::AdvanceRoot(TreeNode* child)
{
    ProfilerScope scope(ProfilerCategory::Cleanup);
    // The old root is held until the new one has been assigned and unlinked from it. The child
    // thus keeps its subtree and visits, while its siblings go with the old root into the released
    // list.
    TreeNodeRef old = std::move(m_root);
    m_root = child;
    // The old root lets go of the new one at once, as if it had gone
    if (old && child) old->RemoveChild(child);
    LetGo(old);
    if (!m_root) return;
    for (const TreeNodeRef& c : m_root->GetChildren()) {
        if (Move* move = c->GetMove()) move->SetRelevant();
    }
}

void Controller::PostEvent(const MoveEvent& event) { GetOpponentHost().PostEvent(m_player, event); }

void Controller::SetProgress(float fraction) { GetOpponentHost().SetThinkingProgress(m_player, fraction); }

void Controller::ShowSearchProgress()
{
    const int budget = GetSearchBudget();
    const int visits = m_root ? m_root->GetVisits() : 0;
    SetProgress(budget > 0 ? std::min(1.0f, (float)visits / (float)budget) : 0.0f);
}

// --- the decisions of an ordinary turn ---------------------------------------------------

bool Controller::PlayActions()
{
    OpponentHost& host = GetOpponentHost();
    BeginFrame();
    // A choice made while posting is delayed stays in m_chosen, so later calls skip the search and
    // just wait for their chance to post. False means that nothing has been posted yet.
    if (!m_chosen) {
        Profiler::Start(ProfilerCategory::Total);
        if (!ContinuesRootSearch()) PrepareSearchRoot();
        if (!SearchSlice(0, m_chosen)) return false;
        Profiler::Stop(ProfilerCategory::Total);
    }
    if (host.IsPostingDelayed()) return false;

    MoveEvent event;
    bool endsTurn;
    if (m_chosen) {
        // After this the chosen node is the root, which is why the event and the move kind are
        // read from m_root.
        AdvanceRoot(m_chosen.Get());
        event = MakeEvent(*m_root);
        endsTurn = m_root->GetMoveKind() == END_TURN;
    } else {
        // A search that found no move at all ends the turn
        TreeNodeRef end(new TreeNode(*this, nullptr, 1, END_TURN, 0, -1, false));
        event = MakeEvent(*end);
        endsTurn = true;
    }
    PostEvent(event);
    m_chosen.Reset();
    // The end of a turn drops the tree that AdvanceRoot has just kept; after other actions the
    // next call builds on it.
    if (endsTurn) FinishTurn();
    // What is left of the frame
    TearDownReleased(m_frameEnd);
    return true;
}

void Controller::FinishTurn()
{
    ReleaseSearchRoot();
    OpponentHost& host = GetOpponentHost();
    auto ratio = [](int children, int expansions) {
        // 30 children from 10 expansions print as 3.00; without expansions the ratio is 0 instead
        // of a division by 0.
        return expansions > 0 ? (double)children / (double)expansions : 0.0;
    };
    char line[128];
    snprintf(line, sizeof(line), "BRANCHING FACTOR This turn: %.2f, Total: %.2f\n",
             ratio(m_childrenThisTurn, m_expansionsThisTurn), ratio(m_childrenInGame, m_expansionsInGame));
    host.WriteDebugText(line);
    m_childrenThisTurn = 0;
    m_expansionsThisTurn = 0;
    if (Profiler* profiler = Profiler::Get()) host.WriteDebugText(profiler->PrintRound(host.GetRoundNumber()).c_str());
}

bool Controller::PlayPolitics()
{
    OpponentHost& host = GetOpponentHost();
    BeginFrame();
    Profiler::Start(ProfilerCategory::Total);
    if (!ContinuesRootSearch()) {
        PrepareSearchRoot();
        // The resignation test runs when a search starts, not when one goes on, and only before
        // age 4 and from rules version 250. A score of 1.0 or more resigns and leaves no tree
        // behind.
        if (host.ControlsAllPlayers() && host.GetCurrentAge() < kEndOfGameAge &&
            host.GetRulesVersion() >= kRulesResignation) {
            const int level = m_level;
            m_level = 2;
            const float score = EvaluateNode(*m_root, false, true, true, true);
            if (score >= 1.0f) {
                Profiler::Stop(ProfilerCategory::Total);
                ReleaseSearchRoot();
                PostEvent(MoveEvent(EventKind::Resign));
                return true;
            }
            m_level = level;
        }
        // A root that was kept may already have its children; adding the moves again would double
        // them.
        if (m_root->GetChildren().empty()) m_root->AddPoliticalMoves();
    }
    TreeNodeRef chosen;
    if (!SearchSlice(1, chosen)) return false;
    Profiler::Stop(ProfilerCategory::Total);
    if (!chosen) {
        // No political option was found: the player passes
        ReleaseSearchRoot();
        PostEvent(MoveEvent(EventKind::PassPolitic));
        return true;
    }
    // Event and kind are read while the node is still held, since the branch below may release it.
    const MoveEvent event = MakeEvent(*chosen);
    const int kind = chosen->GetMoveKind();
    // After these two the subtree is kept as the new root, so that a following decision can go on
    // from it; after the others the tree is dropped.
    if (kind == SACRIFICE_VORDANIK || kind == COLONIZE) {
        AdvanceRoot(chosen.Get());
    } else {
        chosen.Reset();
        ReleaseSearchRoot();
    }
    PostEvent(event);
    return true;
}

bool Controller::AnswerQuestion()
{
    OpponentHost& host = GetOpponentHost();
    // Tested before any search, unlike in PlayActions: the result of this search is not stored, so
    // it must be possible to post it at once.
    if (host.IsPostingDelayed()) return false;
    const PlayerImage* live = m_player ? m_player->GetImage() : nullptr;
    const UnresolvedAction* question = live ? live->GetFirstUnresolvedAction() : nullptr;
    // These two questions have searches of their own and leave before BeginFrame and the profiler
    // are started here.
    if (question && question->type == UnresolvedAction::Aggression) return DefendAgainstAggression();
    if (question && question->type == UnresolvedAction::ChooseOpponent) return ChooseOpponent();

    BeginFrame();
    Profiler::Start(ProfilerCategory::Total);
    if (!ContinuesRootSearch()) {
        PrepareSearchRoot();
        if (m_root->GetChildren().empty()) m_root->ExpandAnswers();
    }
    // Stays -1 when the question has no admissible answers, and is sent like that.
    int answer = -1;
    if (!m_root->GetChildren().empty()) {
        TreeNodeRef chosen;
        if (!SearchSlice(1, chosen)) return false;
        // Without a result the first admissible answer stands
        const TreeNode* pick = chosen ? chosen.Get() : m_root->GetChildren().front().Get();
        // The number is copied out before the tree is released, because pick points into it
        // without holding it.
        answer = pick->GetMove() ? pick->GetMove()->GetFirst() : -1;
        chosen.Reset();
        ReleaseSearchRoot();
    }
    Profiler::Stop(ProfilerCategory::Total);
    MoveEvent event(EventKind::SendAnswer);
    event.value = answer;
    PostEvent(event);
    return true;
}

// --- shared helpers ------------------------------------------------------------------------

bool IsOutsideTurnOf(const Player* player)
{
    // False for the active player and for the one after them. With A active and B next, it is true
    // for C and D.
    OpponentHost& host = GetOpponentHost();
    Player* active = host.GetActivePlayer();
    if (player == active) return false;
    return player != host.GetNextPlayer(active);
}

}  // namespace AI
}  // namespace Zov
