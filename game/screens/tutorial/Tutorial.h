#pragma once
// The tutorial: an ordinary game of the local player, alone until round 7
// and then against a scripted opponent, on a table that shows its parts one
// by one. The controller holds the step of the script, the queue of the
// script's commands and what carries them out on the table (the speaking
// bubble, the tap catcher, the hint line, emphasis frames, pulsing cards,
// the drag hand), checks every action of the player against the step
// (TutorialChecks.cpp), deals the fixed decks and sets up the two scripted
// boards (TutorialDecks.cpp), and finds its step again after a saved
// tutorial game was loaded (TutorialResume.cpp). The script itself, 159
// steps in ten chapters, is in TutorialScript*.cpp.
//
// The session holds the controller while its table lives; everything here
// runs on the main thread inside the session's and the table's calls.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/Area.h"
#include "game/screens/tutorial/TutorialCommand.h"
#include "game/session/session/GameSession.h"

namespace Duv {
class BMLabel;
class Card;
}  // namespace Duv

namespace Zov {

class CardDefinition;
class GameScene;
class MilitaryCardDefinition;
class Player;
class PlayerImage;
class TutorialElements;

// The fifteen parts of the table the tutorial brings in one by one.
enum class TableElement : int32_t {
    Ratings,
    PlayersButton,
    Log,
    FreeWorkers,
    BlueBank,
    YellowBank,
    NewPopulation,
    MilitaryActions,
    CivilActions,
    EventsDeck,
    CivilDeck,
    MilitaryDeck,
    DetailArrows,
    Strength,
    ZoomArrows,
    Count
};
// "ratings", "players_button", ... in the order above; Count for another name.
TableElement FindTableElement(const Vesk::String& name);
const char* GetTableElementName(TableElement element);

class TutorialTools : public SessionTutorial {
public:
    // The panel with the tutor's line, pointing at what it is about; it
    // writes its line out word by word.
    class SpeakingBubble : public Duv::Area {
    public:
        SpeakingBubble();
        ~SpeakingBubble() override;
        // Chooses where the bubble sits and where its arrow points from the
        // kind of component it points at, then shows it.
        void PointAt(TutorialTools& tutorial, Duv::Component* target, const Vesk::String& text,
                     const Vesk::String& placement);
        // Builds its parts and puts it into the scene's root; arrow kinds 0
        // to 5 (above 10: the narrow bubble of kind - 10).
        void Show(Duv::Component& root, float x, float y, int arrowKind, const Vesk::String& text, float uiScale);
        // The typewriter: 90 units a second, punctuation pausing.
        void RevealText(float ms);
        bool IsRevealComplete() const { return m_revealComplete; }
        const Vesk::String& GetFullText() const { return m_fullText; }
        Duv::BMLabel* GetLabel() const { return m_label.Get(); }
        Duv::Area* GetPanel() const { return m_background.Get(); }
        Duv::Area* GetArrow() const { return m_arrow.Get(); }
        int GetArrowKind() const { return m_arrowKind; }
        // The number of bytes of the text that a reveal of that many units shows.
        static size_t RevealedLength(const Vesk::String& text, int budget);

    private:
        Vesk::RefPtr<Duv::Area> m_background;
        Vesk::RefPtr<Duv::Area> m_arrow;
        Vesk::RefPtr<Duv::BMLabel> m_label;
        Vesk::String m_fullText;
        float m_revealedMs = 0;
        bool m_revealComplete = true;
        int m_arrowKind = 0;
        bool m_darkArrow = false;
        // No arrow towards a component the table does not show (the row while the zoom is open).
        bool m_pointsAtShown = true;
    };

    TutorialTools(GameScene& scene, GameSession& session);
    ~TutorialTools() override;

    // Hides the table's parts and starts the script (waits for the deal).
    virtual void ResetHighlights() = 0;
    // The next step, and runs it (nothing after the last).
    virtual void NextStep() = 0;
    // Runs the current step.
    virtual void RunStep() = 0;
    // Shows one of the table's parts, animated.
    virtual void Highlight(const Vesk::String& name) = 0;
    // "card_peek" and "card_hide" of the effect card; other names nothing.
    virtual void ShowCardEffect(const Vesk::String& name) {}

    GameScene& GetScene() const { return *m_scene; }
    GameSession& GetSession() const { return *m_session; }
    Duv::Component* GetTutorCard() const { return m_tutorCard.Get(); }
    void SetTutorCard(Duv::Component* card) { m_tutorCard = card; }
    Duv::Component* GetDefaultAnchor() const { return m_defaultAnchor.Get(); }
    const Vesk::String& GetDefaultPlacement() const { return m_defaultPlacement; }
    void SetDefaultPlacement(const Vesk::String& placement) { m_defaultPlacement = placement; }
    bool IsCompactScreen() const { return m_compactScreen; }
    Duv::Card* GetEffectCard() const { return m_effectCard.Get(); }
    void SetEffectCard(Duv::Card* card);
    SpeakingBubble* GetSpeakingBubble() const { return m_speakingBubble.Get(); }
    Duv::Area* GetTapCatcher() const { return m_tapCatcher.Get(); }
    const std::vector<Vesk::RefPtr<Duv::Component>>& GetPulsingComponents() const { return m_pulsingComponents; }
    const std::vector<Vesk::RefPtr<Duv::Area>>& GetEmphasisFrames() const { return m_emphasisFrames; }
    bool IsTablePulsingSuppressed() const override { return m_tablePulsingSuppressed; }

protected:
    // Held while listed: a list of bare pointers would not keep them alive,
    // and a view that left the table must not be touched again.
    std::vector<Vesk::RefPtr<Duv::Component>> m_pulsingComponents;
    GameScene* m_scene;
    GameSession* m_session;
    float m_waitTimer = 0;
    Vesk::RefPtr<Duv::Component> m_defaultAnchor;
    Vesk::RefPtr<Duv::Component> m_tutorCard;
    Vesk::String m_defaultPlacement;
    bool m_compactScreen = false;
    bool m_tablePulsingSuppressed = false;
    bool m_advanceRequested = false;
    std::vector<TutorialCommandRef> m_commandQueue;
    Vesk::RefPtr<SpeakingBubble> m_speakingBubble;
    Vesk::RefPtr<Duv::Area> m_tapCatcher;
    Vesk::RefPtr<Duv::Card> m_effectCard;
    std::vector<Vesk::RefPtr<Duv::Area>> m_emphasisFrames;
    bool m_resumedFromSave = false;
    bool m_noRefusalFlash = false;
    bool m_bubbleJustClosed = false;
    // The drag hand.
    bool m_dragActive = false;
    int m_dragMode = 0;
    bool m_dragFading = false;
    float m_dragFromX = 0, m_dragFromY = 0, m_dragToX = 0, m_dragToY = 0;
    float m_dragClock = 0;
    float m_dragFadeClock = 0;
    Vesk::RefPtr<Duv::Area> m_dragCursor, m_dragShadow;
    // The hint line.
    Vesk::String m_hintText;
    int m_hintStyle = 0;
    int m_hintPhase = 0;
    float m_hintTimer = 0;
};

class Tutorial : public TutorialTools {
public:
    static constexpr int kLastStep = 159;
    // Resources the tutorial adds at the start of round 5, so that the
    // Pyramids' last two stages can be built there as the script has it.
    static constexpr int kRoundFiveStock = 2;
    // The player's warriors in the last war: three built in round 9, one
    // sent to the colony.
    static constexpr int kWarriorsAtTheWar = 2;
    // The scripted set-ups, sent as game events (a loaded game gets them back).
    enum ScriptedSetup {
        kSetUpOpponent = 1,
        kSetUpWarriors = 2,
        kSetUpRoundFiveStock = 3,
        kSetUpOpponentWar = 4,
        kSetUpFinalWar = 5
    };
    // The deal of the first game waits on this trigger (step 0).
    Tutorial(GameScene& scene, GameSession& session);
    ~Tutorial() override;

    // Makes the session's tutorial when a tutorial table is built (the
    // session's maker, installed by the screens' registration).
    static Vesk::RefPtr<SessionTutorial> Make(GameSession& session, SessionPresenter& table);

    // --- TutorialTools -------------------------------------------------------------
    void ResetHighlights() override;
    void NextStep() override;
    void RunStep() override;
    void Highlight(const Vesk::String& name) override;
    void ShowCardEffect(const Vesk::String& name) override;

    // --- SessionTutorial ------------------------------------------------------------
    void Update(float ms) override;
    bool IsEnding() const override;
    int GetChapter() const override { return GetTutorialChapterOfStep(m_step); }
    bool OnEvent(TutorialAction action, const TutorialSubject& subject) override;
    void OnTrigger(TutorialTrigger trigger) override;
    bool IsWaitingForTap() const override;
    // Its first queued command waits for the action the step's hint asks for.
    bool IsWaitingForAction() const;
    void OnTap() override;
    bool GetFixedCivilDeck(int age, std::vector<Vesk::RefPtr<CardDefinition>>& out) const override;
    bool GetFixedMilitaryDeck(int age, std::vector<Vesk::RefPtr<MilitaryCardDefinition>>& out) const override;
    void ApplyScriptedSetup(int value) override;
    void ResumeAfterRebuild() override;
    void OnTableRefreshed() override;
    void ArrangeTapCatcher() override;

    // --- the step ---------------------------------------------------------------------
    int GetStep() const { return m_step; }
    // Tests and the resume set it; RunStep then runs it.
    void SetStep(int step) { m_step = step; }
    bool IsResumedFromSave() const { return m_resumedFromSave; }
    void SetResumedFromSave(bool resumed) { m_resumedFromSave = resumed; }
    // What the step of a loaded game is found from: the session's round
    // and state, the local player's hands, board and undo lists.
    struct ResumeFacts {
        int round = 1, players = 1;
        bool ownTurn = true, economy = false, eventEvaluation = false;
        bool actionsPhase = false, politicsPhase = false, discardPhase = false;
        int civilHand = 0, militaryHand = 0, civilActions = 0, freeWorkers = 0, resources = 0;
        bool undone = false, undoable = false;
        bool hasLeader = false, tutorLeads = false;
        int governmentAge = 0;
        bool wonderUnderConstruction = false;
        int wonderStages = 0;
        bool militarySpecialTech = false;
        // By building kind (farm, mine, lab, temple, infantry) and age A or I.
        bool inPlay[8][2] = {};
        int count[8][2] = {};
    };
    static int ResumeStepFor(const ResumeFacts& facts);
    // The step a game in this state continues at (the resume's table).
    int FindResumeStep() const;
    // Shows or hides every table part as the script has it at that step.
    void ShowTableElementsForStep(int step);
    // The resume at a step, before the step runs: the step and the resumed
    // flag set, the table's parts shown, and from the exchange of leaders
    // (step 124) on the player's leader as the speaker; nothing else.
    void PrepareResumeAt(int step);
    static const char* GetStepName(int step);
    // What RunStep does before it starts the queue: the step reported, its
    // commands queued (and what its body does at once).
    void QueueStep();

    // --- the queue (the script's operations) -----------------------------------------
    // Speech lines: the key's text of the tutorial strings with the local
    // player's name; at the default anchor, at a component, or placed.
    void Speak(const char* key);
    void SpeakPlaced(const char* key, const char* placement);
    void SpeakAt(const char* key, TutorialTarget target);
    void SpeakText(const Vesk::String& text);
    void Wait(float ms);
    void WaitForPoliticsOrActions();
    void WaitForTrigger(TutorialTrigger trigger);
    void Emphasize(TutorialTarget target, int side) { EmphasizeAfterOffset(0, std::move(target), side, 0, 0); }
    void EmphasizeAfter(float delayMs, TutorialTarget target, int side)
    {
        EmphasizeAfterOffset(delayMs, std::move(target), side, 0, 0);
    }
    void EmphasizeOffset(TutorialTarget target, int side, float dx, float dy)
    {
        EmphasizeAfterOffset(0, std::move(target), side, dx, dy);
    }
    void EmphasizeAfterOffset(float delayMs, TutorialTarget target, int side, float dx, float dy);
    // The offset as fractions of the target's shown width and height, read now.
    void EmphasizeAfterRelative(float delayMs, Duv::Component* target, int side, float fx, float fy);
    void RemoveEmphasis(int index);
    void ClearEmphases();
    void ShowHint(const char* hintKey);
    void ShowCaption(const char* name);
    void PauseGame();
    void ResumeGame();
    void SuppressTablePulsing();
    void RestoreTablePulsing();
    void HighlightElement(const char* name);
    void AddPulsing(TutorialTarget component);
    void ClearPulsing();
    void ShowDragBetween(float delayMs, Duv::Component* from, float fx, float fy, Duv::Component* to, float fx2,
                         float fy2);
    void ShowDragBy(float delayMs, Duv::Component* from, float fx, float fy, float dx, float dy);
    void PostTutorialCommand(int value);
    void PostGameEvent(BaseGameEvent* event);
    // A scripted move of the opponent: a second's pause, then his event; with
    // a line, another second and the line about the move.
    void OpponentMove(BaseGameEvent* event, const char* line = nullptr);
    void DisableEventSaving();
    void EnableEventSaving();
    void PlayCardEffect(const char* name);
    void EndTutorial();
    // On the last queued command: the action it waits for, and the bubble
    // closing when the action starts.
    void AttachHint(const char* hintKey);
    void SetCloseOnAction();
    void SetDefaultAnchor(Duv::Component* component) { m_defaultAnchor = component; }
    void Enqueue(TutorialCommand* command);

    // --- running the queue -----------------------------------------------------------------
    void RunNextCommand();
    void ExecuteCommand();
    void DropFirstCommand();
    void CompleteCommand();
    void RequestAdvance() { m_advanceRequested = true; }
    bool IsAdvanceRequested() const { return m_advanceRequested; }
    // The current speech or hint becomes the line of that key (a wrong move).
    void ReplaceSpeech(const char* key, bool closeOnAction);
    void ShowTapCatcher();
    const std::vector<TutorialCommandRef>& GetQueue() const { return m_commandQueue; }
    // Empties the queue without running a step (what RunStep does first).
    void ClearQueue();
    float GetWaitTimer() const { return m_waitTimer; }

    // --- the speaking bubble -----------------------------------------------------------
    void ShowSpeech(Duv::Component* target, const Vesk::String& text, const Vesk::String& placement);
    void CloseSpeakingBubble();

    // --- the hint line -------------------------------------------------------------------
    void SetHintText(const Vesk::String& text, int style);
    void ShowHintKey(const char* key);
    void ShowGenericHint();
    void ClearHint();
    void UpdateHintLine(float ms);
    void ShowRefusalFlash();
    int GetHintPhase() const { return m_hintPhase; }
    int GetHintStyle() const { return m_hintStyle; }
    const Vesk::String& GetHintText() const { return m_hintText; }

    // --- pulsing and emphasis frames ----------------------------------------------------------
    void AddPulsingComponent(Duv::Component* component);
    void RemovePulsingComponent(Duv::Component* component);
    void ClearPulsingComponents();
    void AddEmphasisFrame(float delayMs, Duv::Component* target, int side, float dx, float dy);
    void PlaceEmphasisFrame(Duv::Area& frame, Duv::Component* target, int side, float dx, float dy);
    void RemoveEmphasisFrame(int index);
    void ClearEmphasisFrames();

    // --- the drag hand ----------------------------------------------------------------------
    void UpdateDragCursor(float ms);
    void RestartDragCursor();
    void FadeDragCursor();
    bool IsDragCursorActive() const { return m_dragActive; }
    // Where the drag hand presses and where it lets go (the scene's units).
    void GetDragPath(float& fromX, float& fromY, float& toX, float& toY) const
    {
        fromX = m_dragFromX, fromY = m_dragFromY, toX = m_dragToX, toY = m_dragToY;
    }
    Duv::Area* GetDragCursor() const { return m_dragCursor.Get(); }
    Duv::Area* GetDragShadow() const { return m_dragShadow.Get(); }

    // --- the action checks (TutorialChecks.cpp) ----------------------------------------------
    static bool IsBrowsingKey(TutorialAction action, bool bubbleJustClosed);
    void ExpectTakeAt(int position);
    void ResetExpectedTakes(int target);
    const std::vector<int>& GetExpectedTakes() const { return m_expectedTakes; }
    int GetTakeTarget() const { return m_takeTarget; }
    int GetLastChoiceVariant() const { return m_lastChoiceVariant; }
    int GetRetryCount() const { return m_retryCount; }
    void SetRetryCount(int count) { m_retryCount = count; }
    int GetSecondaryCount() const { return m_secondaryCount; }
    void SetSecondaryCount(int count) { m_secondaryCount = count; }

    // --- services of the script (TutorialServices.cpp) -----------------------------------------
    void RevealTokenBanks();
    bool IsRoundAbove6() const override;
    bool IsRoundAbove7() const override;
    int GetRound() const;
    // The session's local player (the person, also during the opponent's turns).
    Player* GetCurrentPlayer() const;
    PlayerImage* GetCurrentPlayerImage() const;
    Player* GetOpponent() const;
    PlayerImage* GetOpponentImage() const;
    TutorialElements& GetElements() const { return *m_elements; }
    // The opening of chapters 2 to 10 saves the game under "tut_chap" + n
    // (never while the saved game is being replayed).
    void SaveChapter(int chapter);
    static Vesk::String GetChapterSaveName(int chapter);
    // A tutorial-strings text with the local player's name.
    Vesk::String FormatText(const char* key) const;
    // The welcome back after a load, in place of a step's opening lines.
    void SpeakWelcomeBack();
    // The view of a card made for the effect card (a civil card by identifier).
    void MakeEffectCard(const char* civilCardId);
    // The view of the tutor's card wherever it lies (null once it left the table).
    Duv::Component* FindTutorCard() const;

    // What the controller did that a test or the pointer games may read:
    // the analytics of the steps, and every refusal.
    const std::vector<std::string>& GetReportedSteps() const { return m_reportedSteps; }
    int GetRefusalCount() const { return m_refusals; }
    // The last action the table asked about (Count before the first).
    TutorialAction GetLastAction() const { return m_lastAction; }
    int GetFlashCount() const { return m_flashes; }

private:
    // The steps of the script (TutorialScript*.cpp), one operation per chapter.
    void RunStepBody();
    void RunChapter1();
    void RunChapter2();
    void RunChapter3();
    void RunChapter4();
    void RunChapter5();
    void RunChapter6();
    void RunChapter7();
    void RunChapter8();
    void RunChapter9();
    void RunChapter10();
    // OnEvent's stages after the common ones (TutorialChecks.cpp).
    bool CheckStep(TutorialAction action, const TutorialSubject& subject);
    bool CheckExpectedTakes(TutorialAction action, const TutorialSubject& subject, bool& decided);
    bool Refuse();
    bool RefuseQuietly();
    bool Line(const char* key, bool closing = false);
    bool Accept();
    bool AcceptAfterClearing();
    bool DragStart();
    bool DragCancel();
    bool TakeMatchesExpected(int position, const CardInstance* card);
    void CompleteTakeIfDone();
    // The scripted setups.
    void SetUpOpponent();
    void SetUpWarriors();
    void SetUpRoundFiveStock();
    void SetUpOpponentWar();
    void SetUpFinalWar();
    // A trigger kept until a wait takes it (the session may be quicker
    // than the tutorial's next update).
    bool ConsumePendingTrigger(const Vesk::String& name);
    void ReportStep(int step);

    int m_lastChoiceVariant = 0;
    int m_retryCount = 0;
    int m_secondaryCount = 0;
    int m_step = 0;
    int m_takeTarget = 0;
    std::vector<int> m_expectedTakes;
    struct PendingTrigger {
        Vesk::String name;
        int step;
    };
    std::vector<PendingTrigger> m_pendingTriggers;
    std::unique_ptr<TutorialElements> m_elements;
    std::vector<std::string> m_reportedSteps;
    int m_refusals = 0;
    TutorialAction m_lastAction = TutorialAction::Count;
    int m_flashes = 0;
    bool m_ending = false;
    bool m_roundFiveStockGiven = false;
};

}  // namespace Zov
