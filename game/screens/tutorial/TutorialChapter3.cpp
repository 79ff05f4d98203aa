// Chapters 3 and 4: round 3 (steps 25 to 37: population, a lab, action
// cards, the token banks) and round 4 (steps 38 to 49: the Pyramids' first
// stage, the hand limit, corruption, unhappy workers, undo, a temple).
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/TutorialScript.h"

namespace Zov {

using namespace script;

// Plays the third and fourth rounds of the guided game, one switch case per step: a call runs the
// case for the current m_step, and nothing here moves m_step on. A step typically pauses, speaks
// lines by key while marking screen elements, then gives a hint for the player's next move. The
// first step of each chapter also saves it. Steps that test m_resumedFromSave can be entered
// straight from a save, so they greet the player, may skip the long explanation, and set up again
// what the move needs. Marks last until ClearEmphases, even into the next step.
void Tutorial::RunChapter3()
{
    const Targets t(*this);
    switch (m_step) {
        case 25:
            // The save comes ahead of the wait for the politics or action phase, so it does not
            // depend on how far the turn has got. The argument is the chapter number, as in step
            // 38, which passes 4.
            SaveChapter(3);
            // The chapter's music: round 3 has a track of its own.
            m_session->UpdateMusic();
            if (m_resumedFromSave) SpeakWelcomeBack();
            WaitForPoliticsOrActions();
            Wait(300);
            ShowCaption("Actions");
            Wait(2000);
            AddPulsing(t.CivilHandCard(0));
            Speak("tut-round3-intro");
            AttachHint("tut-hint-tap-urban-growth");
            break;
        case 26:
            Wait(1500);
            Speak("tut-round3-ug");
            Speak("tut-round3-ug2");
            AttachHint("tut-hint-disabled-buttons");
            break;
        case 27:
            Wait(2000);
            Speak("tut-round3-workers");
            break;
        case 28:
            // Step 26 ended with the hint about disabled buttons; the reasons shown for them are
            // taken away here before the next line is spoken, so they do not stay up behind it.
            m_scene->HideDisabledReasons();
            Wait(300);
            Speak("tut-round3-workers1");
            AttachHint("tut-hint-unzoom-card");
            break;
        case 29:
            HighlightElement("new_population");
            Wait(800);
            AddPulsing(t.RaisePopulationButton());
            Speak("tut-round3-new-workers");
            AttachHint("tut-hint-population-increase-first");
            break;
        case 30:
            // A resumed game hears the greeting in place of the pause and the first two population
            // lines. Everything from population2 on is shared, because it leads up to the zoom
            // hint, which the player needs on both paths.
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(500);
                Speak("tut-round3-population");
                Speak("tut-round3-population1");
            }
            Speak("tut-round3-population2");
            SpeakAt("tut-round3-population-worker", t.LastWorker());
            Speak("tut-round3-urban-buildings");
            AttachHint("tut-hint-zoom-buildings2");
            break;
        case 31:
            Wait(1000);
            // Step 30 ended with the hint to zoom in on the buildings, so this step points at
            // BoardCard elements; steps that play on the unzoomed table use Picture instead.
            // Relative offsets are small fractions, so 0.35 here and -0.35 for the temple mark
            // mirrored spots on the two cards, while the Offset calls take plain distances such as
            // 50.
            EmphasizeAfterRelative(400, m_elements->BoardCard(kLab, kAgeA), kBelow, 0.35f, -0.05f);
            Speak("tut-round3-labs");
            ClearEmphases();
            EmphasizeAfterOffset(400, t.Counter('s'), kBelow, 50, 0);
            Speak("tut-round3-labs1");
            ClearEmphases();
            EmphasizeAfterRelative(400, m_elements->BoardCard(kTemple, kAgeA), kBelow, -0.35f, -0.05f);
            Speak("tut-round3-temples");
            ClearEmphases();
            EmphasizeAfterOffset(1500, t.Counter('c'), kBelow, 50, 0);
            Speak("tut-round3-temples1");
            ClearEmphases();
            Speak("tut-round3-culture");
            Speak("tut-round3-science");
            ShowDragBetween(1000, m_elements->WorkerPool(), 0, 0, m_elements->BoardCard(kLab, kAgeA), 0, 0);
            Speak("tut-round3-build-lab");
            AttachHint("tut-hint-build-lab");
            break;
        case 32:
            Wait(1500);
            Speak("tut-round3-decision");
            AttachHint("tut-hint-first-button");
            SetCloseOnAction();
            break;
        // A step without a line or a hint: it only leaves a pause of 500 between the decision in
        // step 32 and the new worker's line in step 34.
        case 33: Wait(500); break;
        case 34:
            SpeakAt("tut-round3-new-lab-worker", t.Worker(kLab, kAgeA, 1));
            Speak("tut-round3-new-lab");
            AttachHint("tut-hint-unzoom-buildings");
            break;
        case 35: {
            // Read once at the start, so the explanation, the action card line and the kind of
            // hint agree with each other. With cards already in hand, as when a resumed player has
            // taken one, the lines about cards and wonders are left out and only the hint is
            // given.
            const bool emptyHand = m_elements->CivilHandCount() == 0;
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(1000);
                EmphasizeAfterOffset(1500, t.Counter('s'), kBelow, 100, 0);
                Speak("tut-round3-new-lab1");
                ClearEmphases();
                Speak("tut-round3-new-lab2");
                Speak("tut-round3-new-lab3");
                Wait(800);
            }
            if (emptyHand) {
                Speak("tut-round3-cards");
                EmphasizeAfter(300, t.Row(2), kBelow);
                EmphasizeAfter(500, t.Row(4), kBelow);
                Speak("tut-round3-wonder-cards");
                ClearEmphases();
            }
            // The expected takes are registered on every path, resumed or not, and before the hint
            // that asks for them. Reset has to come first, or places from an earlier step could
            // remain beside 1 and 3.
            ResetExpectedTakes(2);
            ExpectTakeAt(1);
            ExpectTakeAt(3);
            if (emptyHand) {
                Speak("tut-round3-action-cards");
                AttachHint("tut-hint-2-leftmost-actions");
                SetCloseOnAction();
            } else {
                // No new line is spoken in this branch for a hint to be attached to, so the hint
                // is shown by itself, and SetCloseOnAction, which goes with an attached hint
                // throughout the chapters, is left out.
                ShowHint("tut-hint-2-leftmost-actions");
            }
            break;
        }
        case 36:
            // Pulsing on the table is held back during the greeting or the pause and restored just
            // before the line about ending the turn. Both paths must reach the restore, which is
            // why it stands after the if and not inside a branch.
            SuppressTablePulsing();
            if (m_resumedFromSave)
                SpeakWelcomeBack();
            else
                Wait(800);
            RestoreTablePulsing();
            Speak("tut-round3-end-turn");
            AttachHint("tut-hint-end-turn");
            break;
        case 37:
            PauseGame();
            Wait(1000);
            Speak("tut-round3-production");
            HighlightElement("blue_bank");
            Speak("tut-round3-blue-bank");
            Speak("tut-round3-blue-bank1");
            // The blue bank lines are spoken while the game is held. It is let go here, and the
            // wait of 3000 gives it time to move on before the yellow bank is spoken of, so the
            // second half of this step plays over a running game.
            ResumeGame();
            Wait(3000);
            Speak("tut-round3-yellow-bank");
            HighlightElement("yellow_bank");
            Wait(500);
            Speak("tut-round3-yellow-bank1");
            Wait(500);
            break;
        default: break;
    }
}

// Runs round 4 in the same way, but around a detour: the player takes three cards, is shown the
// hand limit and corruption, and undoes those takes in step 40. A farm is then built in step 42
// and undone in step 43, and a temple is built instead in step 44. Later steps rely on those undos
// having happened, so the order of the cases matters.
void Tutorial::RunChapter4()
{
    const Targets t(*this);
    switch (m_step) {
        case 38:
            SaveChapter(4);
            if (m_resumedFromSave) SpeakWelcomeBack();
            WaitForPoliticsOrActions();
            Wait(300);
            ShowCaption("Actions");
            Wait(2000);
            // Set before the building hint, and set again in step 39, because a game resumed at
            // step 39 has not passed through this case. Step 40 replaces it.
            m_defaultPlacement = "wonder";
            Speak("tut-round4-intro");
            Speak("tut-round4-intro1");
            Speak("tut-round4-build-pyramid");
            AttachHint("tut-hint-one-step-pyramid");
            SetCloseOnAction();
            break;
        case 39: {
            m_defaultPlacement = "wonder";
            // Copied before SpeakWelcomeBack, so the opening and the choice of hint at the end of
            // the step use the same value. Within a step, no case here reads m_resumedFromSave
            // again after the greeting.
            const bool resumed = m_resumedFromSave;
            if (resumed) {
                SpeakWelcomeBack();
                if (m_elements->CivilHandCount() == 3) Speak("tut-round4-cont-taking");
            } else {
                Wait(800);
                EmphasizeAfterOffset(100, t.WondersPicture(), kBelow, 0, -90);
                Speak("tut-round4-pyramid");
                Wait(800);
                ClearEmphases();
            }
            // The argument is not a count of the places that follow: it is 4 here with three
            // places, and 2 in step 35 with two. Change it and the ExpectTakeAt calls separately.
            ResetExpectedTakes(4);
            ExpectTakeAt(1);
            ExpectTakeAt(2);
            ExpectTakeAt(3);
            if (resumed) {
                ShowHint("tut-hint-3-leftmost-actions");
            } else {
                Speak("tut-round4-take-actions");
                AttachHint("tut-hint-3-leftmost-actions");
                SetCloseOnAction();
            }
            break;
        }
        case 40:
            m_defaultPlacement = "";
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                Speak("tut-round4-cont-undo");
                // The redo count tells how many of the three takes have been undone already, so
                // the hint names what is left: a count of 1 gives undo2, and 2 gives undo1. With
                // no current player the count is taken as 0, which asks for all three. The break
                // then skips the hand limit and corruption lesson.
                const int undone = GetCurrentPlayer() ? GetCurrentPlayer()->GetRedoCount() : 0;
                if (undone == 0) AttachHint("tut-hint-undo3");
                if (undone == 1) AttachHint("tut-hint-undo2");
                if (undone == 2) AttachHint("tut-hint-undo1");
                break;
            }
            Wait(1500);
            Speak("tut-round4-handlimit");
            // The four cards are marked one after another, at 100, 300, 500 and 700, and stay
            // marked together until the line ends. The loop over the action cells below keeps the
            // same rhythm, so the player can match cards to actions.
            for (int i = 0; i < 4; ++i) EmphasizeAfter(100.0f + 200 * i, t.CivilHandCard(i), kAbove);
            Speak("tut-round4-handlimit1");
            ClearEmphases();
            for (int i = 0; i < 4; ++i) EmphasizeAfter(100.0f + 200 * i, t.ActionCell(0, i), kAbove);
            Speak("tut-round4-handlimit2");
            ClearEmphases();
            Wait(500);
            Speak("tut-round4-corruption");
            Speak("tut-round4-corruption1");
            EmphasizeAfter(300, t.BlueBankLower(), kRight);
            Speak("tut-round4-corruption2");
            Speak("tut-round4-corruption3");
            ClearEmphases();
            Wait(500);
            Speak("tut-round4-undo");
            AddPulsing(t.UndoButton());
            Speak("tut-round4-undo1");
            AttachHint("tut-hint-undo3");
            break;
        case 41:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(600);
                Speak("tut-round4-again");
            }
            AddPulsing(t.RaisePopulationButton());
            Speak("tut-round4-population");
            AttachHint("tut-hint-population-increase");
            break;
        case 42:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(800);
                Speak("tut-round4-worker");
                SpeakAt("tut-round4-w-angry", t.LastWorker());
                Speak("tut-round4-worker1");
                Speak("tut-round4-worker2");
                Wait(1000);
                Speak("tut-round4-yellow");
                Speak("tut-round4-yellow1");
                Speak("tut-round4-yellow2");
                Speak("tut-round4-yellow3");
                EmphasizeAfterOffset(300, t.YellowBankLower(), kAbove, -10, 0);
                Speak("tut-round4-yellow-consumption");
                SpeakAt("tut-round4-w-demands", t.LastWorker());
                // No clearing happens between these marks, so the lower yellow bank, the
                // population button and the happiness mark build up through the explanation of
                // consumption, cost and happiness, and go together at the end.
                EmphasizeAfter(300, t.RaisePopulationButton(), kRight);
                Speak("tut-round4-yellow-cost");
                EmphasizeAfter(300, t.HappinessMark(), kBelow);
                Speak("tut-round4-yellow-happy");
                ClearEmphases();
            }
            Wait(300);
            SpeakAt("tut-round4-w-demands1", t.LastWorker());
            Speak("tut-round4-discontent");
            // The table is not zoomed in here, so the drag ends on the farm's Picture, unlike the
            // lab's drag in step 31, which ends on a BoardCard.
            ShowDragBetween(1000, m_elements->FirstWorker(), 0, 0, m_elements->Picture(kFarm, kAgeA), 0, 0);
            Speak("tut-round4-build-farm");
            AttachHint("tut-hint-build-orange-farm");
            break;
        case 43:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(800);
                SpeakAt("tut-round4-w-farmer", t.Picture(kFarm, kAgeA));
                SpeakAt("tut-round4-w-miner", t.Picture(kMine, kAgeA));
                SpeakAt("tut-round4-w-scientist", t.Picture(kLab, kAgeA));
                SpeakAt("tut-round4-w-farmer1", t.Picture(kFarm, kAgeA));
            }
            Speak("tut-round4-uprising");
            EmphasizeAfter(300, t.HappinessMark(), kBelow);
            Speak("tut-round4-uprising1");
            ClearEmphases();
            AddPulsing(t.UndoButton());
            Speak("tut-round4-undo-farm");
            AttachHint("tut-hint-undo");
            break;
        case 44:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(500);
                EmphasizeAfter(300, t.HappinessMark(), kBelow);
                Speak("tut-round4-undone");
                ClearEmphases();
                Speak("tut-round4-undone1");
            }
            ShowDragBetween(1000, m_elements->FirstWorker(), 0, 0, m_elements->Picture(kTemple, kAgeA), 0, 0);
            Speak("tut-round4-build-temple");
            AttachHint("tut-hint-build-orange-temple");
            break;
        case 45:
            Wait(500);
            // This mark is left standing when the step ends, while the player follows the zoom
            // hint. Step 46 therefore starts with ClearEmphases; without that call the mark would
            // still be there during the happiness lines.
            EmphasizeAfter(300, t.HappinessMark(), kBelow);
            Speak("tut-round4-temple-built");
            AttachHint("tut-hint-zoom-buildings");
            break;
        case 46:
            ClearEmphases();
            Wait(800);
            EmphasizeAfterRelative(300, m_elements->BoardCard(kTemple, kAgeA), kBelow, 0, -0.05f);
            Speak("tut-round4-happy");
            ClearEmphases();
            SpeakAt("tut-round4-w-happy", t.Worker(kMine, kAgeA, 1));
            Speak("tut-round4-happy1");
            Speak("tut-round4-happy2");
            Speak("tut-round4-happy3");
            Speak("tut-round4-happy4");
            Wait(600);
            break;
        case 47:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                // Only a game that has just come from step 46 has the zoomed buildings open, so
                // the closing and the pause after it belong to this branch.
                m_scene->CloseZoomArea();
                Wait(1000);
                Speak("tut-round4-actions");
            }
            Speak("tut-round4-planning");
            EmphasizeAfterOffset(300, t.Counter('r'), kBelow, 50, 0);
            Speak("tut-round4-planning1");
            ClearEmphases();
            ResetExpectedTakes(2);
            ExpectTakeAt(5);
            Speak("tut-round4-take-genius");
            AttachHint("tut-hint-take-genius");
            SetCloseOnAction();
            break;
        case 48:
            SuppressTablePulsing();
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(800);
                Speak("tut-round4-genius-taken");
                Speak("tut-round4-endturn");
            }
            RestoreTablePulsing();
            Speak("tut-round4-endturn1");
            AttachHint("tut-hint-end-turn");
            break;
        case 49:
            // The end of production is awaited first and the game held second, so the culture and
            // food counters are pointed out after production has been worked out. The hold must be
            // released before the step ends, as no later case in this chapter does it.
            WaitForTrigger(TutorialTrigger::ProductionEnd);
            PauseGame();
            EmphasizeAfterOffset(300, t.Counter('c'), kBelow, 80, 0);
            Speak("tut-round4-production-culture");
            EmphasizeAfterOffset(300, t.Counter('f'), kBelow, 80, 0);
            Speak("tut-round4-production-food");
            ClearEmphases();
            ResumeGame();
            Wait(1000);
            break;
        default: break;
    }
}

}  // namespace Zov
