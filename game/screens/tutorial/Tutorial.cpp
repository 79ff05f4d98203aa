// The controller's life and its queue: the start, the steps, the commands
// and every way a waiting command completes (a tap, a trigger, the
// expected action, a timer, the session reaching a phase).
#include "game/screens/tutorial/Tutorial.h"

#include <cmath>
#include <cstring>

#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/ui/cards/Card.h"
#include "framework/ui/core/Label.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "game/session/events/TableEvents.h"
#include "game/table/dialogs/PauseScene.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/faces/MyCard.h"

namespace Zov {

namespace {

// Indexed by TableElement, so the order must follow the enum. The assertion below checks the
// number of names but cannot see two of them swapped.
constexpr const char* kElementNames[] = {
    "ratings",        "players_button",   "log",           "free_workers", "blue_bank",
    "yellow_bank",    "new_population",   "military_actions", "civil_actions", "events_deck",
    "civil_deck",     "military_deck",    "detail_arrows", "strength",     "zoom_arrows",
};
static_assert(sizeof(kElementNames) / sizeof(kElementNames[0]) == size_t(TableElement::Count));

// A reveal of this long finishes any ordinary line at once.
constexpr float kTapRevealMs = 10000;

}  // namespace

// An unknown name gives TableElement::Count, which is not a valid element; callers must test for
// it before using the result, as Highlight does.
TableElement FindTableElement(const Vesk::String& name)
{
    for (size_t i = 0; i < size_t(TableElement::Count); ++i)
        if (name == kElementNames[i]) return TableElement(i);
    return TableElement::Count;
}

const char* GetTableElementName(TableElement element)
{
    return GetNameAt(kElementNames, size_t(element));
}

// --- the base ------------------------------------------------------------------------------------

TutorialTools::TutorialTools(GameScene& scene, GameSession& session) : m_scene(&scene), m_session(&session)
{
    // Read once here, so a later change of the screen's ratio does not alter it.
    m_compactScreen = scene.GetScreenRatio() < GameScene::kLowScreenRatio;
}

TutorialTools::~TutorialTools()
{
    // What the tutorial put on the table leaves with it.
    for (Duv::Component* part : {static_cast<Duv::Component*>(m_speakingBubble.Get()),
                                 static_cast<Duv::Component*>(m_tapCatcher.Get()),
                                 static_cast<Duv::Component*>(m_dragCursor.Get()),
                                 static_cast<Duv::Component*>(m_dragShadow.Get())})
        if (part) part->RemoveFromParent();
    for (const auto& frame : m_emphasisFrames) frame->RemoveFromParent();
    // ShowCardEffect may have had the card removed at the end of its animation, so it can be
    // without a parent here.
    if (m_effectCard && m_effectCard->GetParent()) m_effectCard->RemoveFromParent();
}

// A different card takes the old one off the table first; setting the same card again leaves it
// where it is. Null clears the effect card.
void TutorialTools::SetEffectCard(Duv::Card* card)
{
    if (m_effectCard && m_effectCard.Get() != card && m_effectCard->GetParent()) m_effectCard->RemoveFromParent();
    m_effectCard = card;
}

// --- the controller ------------------------------------------------------------------------------

Tutorial::Tutorial(GameScene& scene, GameSession& session)
    : TutorialTools(scene, session), m_elements(std::make_unique<TutorialElements>(scene, session))
{
}

// Defined here because destroying m_elements needs the complete type TutorialElements, which this
// file includes.
Tutorial::~Tutorial() = default;

// Gives null when the table is not a GameScene. ResetHighlights runs once the new object is held
// by a reference, not in the constructor.
Vesk::RefPtr<SessionTutorial> Tutorial::Make(GameSession& session, SessionPresenter& table)
{
    auto* scene = dynamic_cast<GameScene*>(&table);
    if (!scene) return nullptr;
    Vesk::RefPtr<Tutorial> tutorial(new Tutorial(*scene, session));
    tutorial->ResetHighlights();
    return Vesk::RefPtr<SessionTutorial>(tutorial.Get());
}

void Tutorial::ResetHighlights()
{
    for (size_t i = 0; i < size_t(TableElement::Count); ++i) m_elements->ShowElement(TableElement(i), false, false);
    // A loaded game finds its step once its events are replayed (its
    // saver holds them before the first replayed frame).
    if (m_session->IsReplaying() || m_session->GetSaver().IsReplaying()) return;
    m_step = 0;
    // The wait is queued but not executed. When the Dealt trigger comes, OnTrigger finds it at the
    // front, drops it, sees the queue empty and so moves from step 0 to step 1.
    WaitForTrigger(TutorialTrigger::Dealt);
}

void Tutorial::NextStep()
{
    // After the last step an empty queue leads here and nothing more happens, which ends the chain
    // of RunNextCommand and NextStep.
    if (m_step >= kLastStep) return;
    ++m_step;
    RunStep();
}

void Tutorial::RunStep()
{
    // Held: a step's body may post events whose handling reaches back here.
    Vesk::RefPtr<Tutorial> self(this);
    QueueStep();
    // A step whose body queues nothing leaves the queue empty, so this goes straight on to the
    // following step.
    RunNextCommand();
}

// Fills the queue without running it. The old commands are cleared before the body runs, because
// the body appends to the same queue. Step 0 has no body, so it leaves the queue empty.
void Tutorial::QueueStep()
{
    ReportStep(m_step);
    ClearQueue();
    if (m_step >= 1 && m_step <= kLastStep) RunStepBody();
}

void Tutorial::ClearQueue()
{
    // The bubble belongs to the command about to be thrown away, so it has to leave the table with
    // it.
    if (m_speakingBubble) {
        m_speakingBubble->RemoveFromParent();
        m_speakingBubble.Reset();
    }
    m_commandQueue.clear();
}

void Tutorial::ReportStep(int step)
{
    const char* name = GetStepName(step);
    m_reportedSteps.emplace_back(name);
    m_scene->GetTableHost().ReportAnalytics("TUTP", {{"step", Vesk::String(name)}});
}

void Tutorial::Highlight(const Vesk::String& name)
{
    const TableElement element = FindTableElement(name);
    if (element != TableElement::Count) m_elements->ShowElement(element, true, true);
}

// Moves the effect card in from the left edge or back out again. For "card_peek" the start is set
// and applied before the end position is given, so that the movement has a place to begin: with a
// root 800 high it goes from (-150, 280) to (50, 180). Other names do nothing.
void Tutorial::ShowCardEffect(const Vesk::String& name)
{
    Duv::Card* card = m_effectCard.Get();
    Duv::Area* root = m_elements->Root();
    if (!card || !root) return;
    const float middle = root->GetHeight() / 2;
    if (name == "card_peek") {
        if (auto* face = dynamic_cast<MyCard*>(card)) face->ShowSmall();
        card->SetFacing(Duv::kFacingUp);
        card->SetVisible(true);
        // The card may still hang in another area; it is moved to the tutorial's root, whose
        // height the positions are reckoned from.
        if (card->GetParent() != root) {
            card->RemoveFromParent();
            root->AddChild(card);
        }
        card->SetDrawLayer(7);
        card->SetAnimLayer(7);
        card->SetRotation(-0.3927f);
        card->SetScale(0.75f, 0.75f);
        card->SetPosition(-150, middle - 120);
        card->ApplyChanges();
        card->SetPosition(50, middle - 220);
        card->AnimatePosition(0.4f, 0, 0);
    } else if (name == "card_hide") {
        card->ApplyChanges();
        card->SetPosition(-150, middle - 120);
        card->AnimatePosition(0.8f, 0, 0);
        card->RemoveWhenAnimationsEnd();
    }
}

// True from the moment the end command is first in the queue. ExecuteCommand does not drop that
// command, so the answer stays true until the queue is cleared.
bool Tutorial::IsEnding() const
{
    return !m_commandQueue.empty() && m_commandQueue.front()->kind == TutorialCommand::EndTutorial;
}

// --- the queue: appending -------------------------------------------------------------------------

void Tutorial::Enqueue(TutorialCommand* command) { m_commandQueue.emplace_back(command); }

// Without a game or its string table the key is shown as it is. The lines are made when they are
// queued, so they carry the current player's name as it was then, not as it is when the bubble
// appears.
Vesk::String Tutorial::FormatText(const char* key) const
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Vesk::StringManager> strings = game ? game->GetStringTable("tutorialStrings") : nullptr;
    if (!strings) return Vesk::String(key);
    Player* local = GetCurrentPlayer();
    return strings->GetString(Vesk::String(key), Vesk::TextPlayer(static_cast<Vesk::Player*>(local)),
                              local ? local->GetName() : Vesk::String(""));
}

void Tutorial::Speak(const char* key) { SpeakAt(key, m_defaultAnchor.Get()); }

void Tutorial::SpeakPlaced(const char* key, const char* placement)
{
    SpeakAt(key, m_defaultAnchor.Get());
    // SpeakAt has just appended its command, so back() is the one to place; nothing may be queued
    // between the two lines.
    m_commandQueue.back()->placement = placement;
}

void Tutorial::SpeakAt(const char* key, TutorialTarget target)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::Speak));
    command->text = FormatText(key);
    command->key = key;
    command->target = std::move(target);
    Enqueue(command.Get());
}

// Takes finished text instead of a key, so the command's key stays unset. The report is sent when
// the line is queued, not when it is shown.
void Tutorial::SpeakText(const Vesk::String& text)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::Speak));
    command->text = text;
    command->target = m_defaultAnchor.Get();
    Enqueue(command.Get());
    m_scene->GetTableHost().ReportAnalytics("TUTP", {{"step", text}});
}

void Tutorial::Wait(float ms)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::Wait));
    command->duration = ms;
    Enqueue(command.Get());
}

// Carries no data: Update looks at the session's phase each time it runs and completes the command
// when the phase fits.
void Tutorial::WaitForPoliticsOrActions() { Enqueue(new TutorialCommand(TutorialCommand::WaitForPoliticsOrActions)); }

void Tutorial::WaitForTrigger(TutorialTrigger trigger)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::WaitForTrigger));
    // The trigger is kept by name, the same form in which OnTrigger compares and stores it.
    command->name = GetTutorialTriggerName(trigger);
    Enqueue(command.Get());
}

// The target is resolved when the command runs, so it is looked up as the table stands then. The
// delay travels in duration, the same field Wait uses.
void Tutorial::EmphasizeAfterOffset(float delayMs, TutorialTarget target, int side, float dx, float dy)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::AddEmphasis));
    command->duration = delayMs;
    command->target = std::move(target);
    command->side = side;
    command->offsetX = dx;
    command->offsetY = dy;
    Enqueue(command.Get());
}

// The offsets are fractions of the target's size, turned into distances now: for a box 200 by 100,
// 0.5 and -0.25 become 100 and -25. A later change of the target's size does not change them.
void Tutorial::EmphasizeAfterRelative(float delayMs, Duv::Component* target, int side, float fx, float fy)
{
    ScreenBox box;
    if (target) box = TutorialElements::BoxOf(*target);
    EmphasizeAfterOffset(delayMs, target, side, fx * box.width, fy * box.height);
}

void Tutorial::RemoveEmphasis(int index)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::RemoveEmphasis));
    command->emphasisIndex = index;
    Enqueue(command.Get());
}

void Tutorial::ClearEmphases() { Enqueue(new TutorialCommand(TutorialCommand::ClearEmphases)); }

void Tutorial::ShowHint(const char* hintKey)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::ShowHint));
    command->hintKey = hintKey;
    // This flag makes the command wait for the player's action instead of a tap: ArrangeTapCatcher
    // then lets taps through to the table, and IsWaitingForAction answers true.
    command->hasHint = true;
    Enqueue(command.Get());
}

void Tutorial::ShowCaption(const char* name)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::ShowCaption));
    command->name = name;
    Enqueue(command.Get());
}

// These calls change nothing at once; they queue a command, and the effect comes when the commands
// before it are done. A pause asked for after a spoken line therefore starts once that line is
// over.
void Tutorial::PauseGame() { Enqueue(new TutorialCommand(TutorialCommand::PauseGame)); }
void Tutorial::ResumeGame() { Enqueue(new TutorialCommand(TutorialCommand::ResumeGame)); }
void Tutorial::SuppressTablePulsing() { Enqueue(new TutorialCommand(TutorialCommand::SuppressTablePulsing)); }
void Tutorial::RestoreTablePulsing() { Enqueue(new TutorialCommand(TutorialCommand::RestoreTablePulsing)); }
void Tutorial::ClearPulsing() { Enqueue(new TutorialCommand(TutorialCommand::ClearPulsing)); }
void Tutorial::DisableEventSaving() { Enqueue(new TutorialCommand(TutorialCommand::DisableEventSaving)); }
void Tutorial::EnableEventSaving() { Enqueue(new TutorialCommand(TutorialCommand::EnableEventSaving)); }
void Tutorial::EndTutorial() { Enqueue(new TutorialCommand(TutorialCommand::EndTutorial)); }

void Tutorial::HighlightElement(const char* name)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::HighlightElement));
    command->name = name;
    Enqueue(command.Get());
}

void Tutorial::AddPulsing(TutorialTarget component)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::AddPulsing));
    command->target = std::move(component);
    Enqueue(command.Get());
}

void Tutorial::ShowDragBetween(float delayMs, Duv::Component* from, float fx, float fy, Duv::Component* to, float fx2,
                               float fy2)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::DragBetween));
    command->duration = delayMs;
    // The path is read now, not when the command runs.
    if (from) {
        const ScreenBox a = TutorialElements::BoxOf(*from);
        // The fractions pick a point in the box: a box at x 100 and 40 wide with 0.5 starts the
        // drag at x 120.
        command->dragFromX = a.x + fx * a.width;
        command->dragFromY = a.y + fy * a.height;
    }
    if (to) {
        const ScreenBox b = TutorialElements::BoxOf(*to);
        command->dragToX = b.x + fx2 * b.width;
        command->dragToY = b.y + fy2 * b.height;
    }
    Enqueue(command.Get());
}

void Tutorial::ShowDragBy(float delayMs, Duv::Component* from, float fx, float fy, float dx, float dy)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::DragBy));
    command->duration = delayMs;
    if (from) {
        const ScreenBox a = TutorialElements::BoxOf(*from);
        command->dragFromX = a.x + fx * a.width;
        command->dragFromY = a.y + fy * a.height;
    }
    // The end is the start plus a distance, so it must be worked out after the start: from x 120
    // with dx -50 the drag ends at 70.
    command->dragToX = command->dragFromX + dx;
    command->dragToY = command->dragFromY + dy;
    Enqueue(command.Get());
}

// Stores just the number. The event is made when the command runs, for the player who is current
// then.
void Tutorial::PostTutorialCommand(int value)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::PostTutorialCommand));
    command->commandValue = value;
    Enqueue(command.Get());
}

// The event is made by the caller while the step is being queued and is kept by the command until
// its turn. A null event is passed over when the command runs.
void Tutorial::PostGameEvent(BaseGameEvent* event)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::PostGameEvent));
    command->event = event;
    Enqueue(command.Get());
}

// Puts a second of waiting before the event and, when there is a line to say, another second
// between the two. Without a line the event is the last command queued.
void Tutorial::OpponentMove(BaseGameEvent* event, const char* line)
{
    Wait(1000);
    PostGameEvent(event);
    if (!line) return;
    Wait(1000);
    Speak(line);
}

void Tutorial::PlayCardEffect(const char* name)
{
    Vesk::RefPtr<TutorialCommand> command(new TutorialCommand(TutorialCommand::PlayCardEffect));
    command->name = name;
    Enqueue(command.Get());
}

// Acts on the command queued last, so it must directly follow the one it is meant for. On a spoken
// line it replaces the generic hint and, through hasHint, makes the line wait for an action where
// a tap would have done. On an empty queue it does nothing.
void Tutorial::AttachHint(const char* hintKey)
{
    if (m_commandQueue.empty()) return;
    m_commandQueue.back()->hasHint = true;
    m_commandQueue.back()->hintKey = hintKey;
}

void Tutorial::SetCloseOnAction()
{
    if (!m_commandQueue.empty()) m_commandQueue.back()->closeOnAction = true;
}

// --- the queue: running ---------------------------------------------------------------------------

void Tutorial::RunNextCommand()
{
    // An empty queue means the script of the current step is finished.
    if (m_commandQueue.empty())
        NextStep();
    else
        ExecuteCommand();
}

// Takes the bubble away along with the line that showed it; for other kinds just the command goes.
// On an empty queue it does nothing, so callers need no check.
void Tutorial::DropFirstCommand()
{
    if (m_commandQueue.empty()) return;
    if (m_commandQueue.front()->kind == TutorialCommand::Speak && m_speakingBubble) {
        m_speakingBubble->RemoveFromParent();
        m_speakingBubble.Reset();
    }
    m_commandQueue.erase(m_commandQueue.begin());
}

// Completes whatever command is first without looking at its kind, so the caller has to know that
// it is the right one.
void Tutorial::CompleteCommand()
{
    DropFirstCommand();
    RunNextCommand();
}

// Runs the command at the front. The first switch deals with kinds that wait for something, or
// that order their own completion, and returns. Kinds that are done at once break out of it to the
// second switch, and the test at the end drops them and runs the next. A chain of such commands
// therefore runs in one call, down to the first that waits.
void Tutorial::ExecuteCommand()
{
    if (m_commandQueue.empty()) return;
    // Held: running the command may replace the whole queue.
    Vesk::RefPtr<TutorialCommand> command = m_commandQueue.front();
    auto next = [this] {
        DropFirstCommand();
        RunNextCommand();
    };
    switch (command->kind) {
        // Nothing to start here; the command stays first until Update sees the phase.
        case TutorialCommand::WaitForPoliticsOrActions: return;
        case TutorialCommand::WaitForTrigger:
            // A trigger the game raised before this wait came first is taken now.
            if (ConsumePendingTrigger(command->name)) next();
            return;
        case TutorialCommand::Speak: {
            // The line stays first in the queue after this; a tap, an action or another completion
            // drops it later.
            ShowSpeech(command->target.Resolve(), command->text, command->placement);
            if (!command->hintKey.IsEmpty())
                ShowHintKey(command->hintKey.CStr());
            else
                ShowGenericHint();
            ArrangeTapCatcher();
            return;
        }
        case TutorialCommand::Wait:
            // Update counts this down and OnTap may cut it short. The tap catcher lies over the
            // table meanwhile.
            m_waitTimer = command->duration;
            ShowTapCatcher();
            return;
        case TutorialCommand::ShowHint:
            ShowHintKey(command->hintKey.CStr());
            ArrangeTapCatcher();
            return;
        case TutorialCommand::EndTutorial: {
            // The session lets the tutorial go once it sees the end; the
            // menu comes at the game's next safe point.
            if (m_ending) return;
            // The command is not dropped but stays first, so it can be executed again; the flag
            // keeps the session and the navigation from being told twice.
            m_ending = true;
            m_session->CompleteTutorial();
            if (PauseHost* host = m_scene->GetTableHost().GetPauseHost()) host->RequestNavigation(PauseHost::MainMenu);
            ArrangeTapCatcher();
            return;
        }
        case TutorialCommand::PostTutorialCommand: {
            Vesk::RefPtr<BaseGameEvent> event(new EventTutorialCommand(GetCurrentPlayer(), command->commandValue));
            // The queue moves on before the event is sent, unlike PostGameEvent below, so whatever
            // the handling sets off already finds the next command first. The event is built
            // beforehand in a local reference.
            next();
            m_session->SubmitPlayerEvent(event, GetCurrentPlayer(), false);
            return;
        }
        default: break;
    }
    switch (command->kind) {
        case TutorialCommand::AddEmphasis:
            AddEmphasisFrame(command->duration, command->target.Resolve(), command->side, command->offsetX,
                             command->offsetY);
            break;
        case TutorialCommand::RemoveEmphasis: RemoveEmphasisFrame(command->emphasisIndex); break;
        case TutorialCommand::ClearEmphases: ClearEmphasisFrames(); break;
        case TutorialCommand::ShowCaption:
            m_scene->ShowPhaseCaption(command->name.CStr());
            ClearHint();
            break;
        case TutorialCommand::PauseGame: m_session->SetPaused(true); break;
        case TutorialCommand::ResumeGame: m_session->SetPaused(false); break;
        case TutorialCommand::SuppressTablePulsing:
            // The flag has to be set before the refresh, so that the table is redrawn under the
            // new setting; the same order holds for restoring it below.
            m_tablePulsingSuppressed = true;
            m_session->RefreshTable();
            break;
        case TutorialCommand::RestoreTablePulsing:
            m_tablePulsingSuppressed = false;
            m_session->RefreshTable();
            break;
        case TutorialCommand::HighlightElement:
            Highlight(command->name);
            m_session->RefreshTable();
            break;
        case TutorialCommand::AddPulsing: AddPulsingComponent(command->target.Resolve()); break;
        case TutorialCommand::ClearPulsing: ClearPulsingComponents(); break;
        case TutorialCommand::DragBetween:
        case TutorialCommand::DragBy:
            // Both kinds of drag come with finished end points and differ here just in the mode, 1
            // or 2.
            m_dragMode = command->kind == TutorialCommand::DragBetween ? 1 : 2;
            m_dragActive = true;
            m_dragFading = false;
            // The clock starts below zero by the delay: a delay of 500 ms starts it at -500.
            // Setting it anew also restarts a drag already under way.
            m_dragClock = -command->duration;
            m_dragFromX = command->dragFromX, m_dragFromY = command->dragFromY;
            m_dragToX = command->dragToX, m_dragToY = command->dragToY;
            break;
        case TutorialCommand::PostGameEvent:
            if (command->event) m_session->SubmitPlayerEvent(command->event, GetCurrentPlayer(), false);
            break;
        case TutorialCommand::DisableEventSaving: m_session->GetSaver().SetSaveEnabled(false); break;
        case TutorialCommand::EnableEventSaving: m_session->GetSaver().SetSaveEnabled(true); break;
        case TutorialCommand::PlayCardEffect: ShowCardEffect(command->name); break;
        default: break;  // a kind no operation makes: dropped
    }
    // The command may have run a new step already (a posted event's
    // handling): only the command still first is dropped.
    if (!m_commandQueue.empty() && m_commandQueue.front() == command) next();
}

// Decides who gets the player's taps, judged by the first command. At the end of the tutorial the
// catcher is removed and the hint emptied. A line or hint with hasHint set needs an action on the
// table, so the catcher is hidden and the root takes taps. In other cases, an empty queue
// included, the catcher lies over the table and the root ignores taps.
void Tutorial::ArrangeTapCatcher()
{
    Duv::Area* root = m_elements->Root();
    const TutorialCommand* first = m_commandQueue.empty() ? nullptr : m_commandQueue.front().Get();
    if (first && first->kind == TutorialCommand::EndTutorial) {
        if (!m_tapCatcher) return;
        m_tapCatcher->RemoveFromParent();
        if (Duv::BMLabel* hint = m_elements->HintLabel()) hint->SetText("");
        return;
    }
    if (first && (first->kind == TutorialCommand::Speak || first->kind == TutorialCommand::ShowHint) &&
        first->hasHint) {
        if (m_tapCatcher) m_tapCatcher->SetVisible(false);
        if (root) root->SetTapIgnored(false);
        return;
    }
    ShowTapCatcher();
    if (root) root->SetTapIgnored(true);
}

// Makes the catcher at its first use and keeps it afterwards. It must go back under the current
// root each time, because the end of the tutorial or a change of root may have left it elsewhere.
void Tutorial::ShowTapCatcher()
{
    Duv::Area* root = m_elements->LayerRoot();
    if (!root) return;
    if (!m_tapCatcher) {
        m_tapCatcher = new Duv::Area();
        m_tapCatcher->SetName("tutorialTapCatcher");
    }
    if (m_tapCatcher->GetParent() != root) {
        m_tapCatcher->RemoveFromParent();
        root->AddChildAt(m_tapCatcher, 0, 0);
    }
    // Set at each showing, so the catcher still covers the root after the root's size has changed.
    m_tapCatcher->SetSize(root->GetWidth(), root->GetHeight());
    m_tapCatcher->SetDrawLayer(7);
    m_tapCatcher->SetAnimLayer(7);
    m_tapCatcher->SetVisible(true);
    // It takes drags and swipes as well as taps, so none of the three passes it by unnoticed.
    m_tapCatcher->SetTapIgnored(false);
    m_tapCatcher->SetDragIgnored(false);
    m_tapCatcher->SetSwipeIgnored(false);
}

void Tutorial::Update(float ms)
{
    Vesk::RefPtr<Tutorial> self(this);
    UpdateDragCursor(ms);
    // A requested advance comes before the text is revealed, so this frame's time goes to the new
    // command's line and not to the one being left.
    if (m_advanceRequested) {
        SetHintText(Vesk::String(""), 0);
        DropFirstCommand();
        RunNextCommand();
        m_advanceRequested = false;
    }
    if (m_speakingBubble && !m_speakingBubble->IsRevealComplete()) m_speakingBubble->RevealText(ms);
    UpdateHintLine(ms);
    if (!m_commandQueue.empty() && m_commandQueue.front()->kind == TutorialCommand::WaitForPoliticsOrActions &&
        (m_session->IsActionsPhase(false) || m_session->IsPoliticsPhase())) {
        DropFirstCommand();
        RunNextCommand();
    }
    // Zero means that no wait is running. A frame that covers the rest ends the wait: with 10 ms
    // left and a frame of 16, the second branch runs, and the 6 ms over are not carried into the
    // next command.
    if (m_waitTimer > ms) {
        m_waitTimer -= ms;
    } else if (m_waitTimer > 0) {
        // Cleared before the next command runs, because that command may be a Wait and set the
        // timer anew.
        m_waitTimer = 0;
        if (m_tapCatcher) m_tapCatcher->SetVisible(false);
        DropFirstCommand();
        RunNextCommand();
    }
}

bool Tutorial::IsWaitingForTap() const
{
    if (m_commandQueue.empty()) return false;
    const TutorialCommand& first = *m_commandQueue.front();
    // A spoken line counts as long as it has no hint of its own; with one it waits for an action,
    // and IsWaitingForAction answers for it instead.
    return (first.kind == TutorialCommand::Speak && !first.hasHint) || first.kind == TutorialCommand::Wait;
}

bool Tutorial::IsWaitingForAction() const
{
    if (m_commandQueue.empty()) return false;
    const TutorialCommand& first = *m_commandQueue.front();
    return (first.kind == TutorialCommand::Speak || first.kind == TutorialCommand::ShowHint) && first.hasHint;
}

void Tutorial::OnTap()
{
    Vesk::RefPtr<Tutorial> self(this);
    // The first tap on a line still being written shows the rest of it, and the command stays; the
    // next tap goes on.
    if (m_speakingBubble && !m_speakingBubble->IsRevealComplete()) {
        m_speakingBubble->RevealText(kTapRevealMs);
        return;
    }
    // If the timer kept running, Update would later drop one command more than the tap already
    // did.
    m_waitTimer = 0;
    if (m_tapCatcher) m_tapCatcher->SetVisible(false);
    DropFirstCommand();
    RunNextCommand();
}

void Tutorial::OnTrigger(TutorialTrigger trigger)
{
    // Events played back from a saved game raise their triggers again, and those must not move the
    // script.
    if (m_session->IsReplaying()) return;
    Vesk::RefPtr<Tutorial> self(this);
    const char* name = GetTutorialTriggerName(trigger);
    // Only the first command is compared. A wait further back in the queue does not catch the
    // trigger; it is stored and found when that wait is executed.
    if (!m_commandQueue.empty() && m_commandQueue.front()->kind == TutorialCommand::WaitForTrigger &&
        m_commandQueue.front()->name == name) {
        DropFirstCommand();
        RunNextCommand();
        return;
    }
    // Kept for the wait that comes next: the game may be quicker than the
    // tutorial's next update (an action accepted, its step not yet over).
    m_pendingTriggers.push_back({Vesk::String(name), m_step});
}

bool Tutorial::ConsumePendingTrigger(const Vesk::String& name)
{
    // Only a trigger of this step or the one before counts; older ones
    // belong to a phase the script did not wait for.
    for (auto it = m_pendingTriggers.begin(); it != m_pendingTriggers.end(); ++it) {
        // In step 7 a trigger stored in step 6 or 7 is taken, one from step 5 is not. The older
        // ones stay in the list, as nothing here removes them.
        if (it->name == name && it->step >= m_step - 1) {
            // A stored trigger answers one wait. Erasing makes the iterator invalid, so the method
            // returns at once.
            m_pendingTriggers.erase(it);
            return true;
        }
    }
    return false;
}

// Rewrites the first command in place instead of queueing a new one, so the commands behind it
// keep their order. It works on a line or a hint and does nothing for other kinds. The hint and
// hasHint are kept, so a ShowHint turned into a line still waits for the player's action.
void Tutorial::ReplaceSpeech(const char* key, bool closeOnAction)
{
    if (m_commandQueue.empty()) return;
    TutorialCommand& first = *m_commandQueue.front();
    if (first.kind != TutorialCommand::Speak && first.kind != TutorialCommand::ShowHint) return;
    first.kind = TutorialCommand::Speak;
    first.text = FormatText(key);
    first.key = key;
    first.target = m_defaultAnchor.Get();
    // The flag can be set here but not taken back: passing false leaves it as it was.
    if (closeOnAction) first.closeOnAction = true;
    // The same command is run again, which shows the new text and arranges the hint and the tap
    // catcher for it.
    ExecuteCommand();
}

}  // namespace Zov
