// Chapter 2: round 2 (steps 10 to 24): the tutor as leader, production,
// building a farm and a mine, undo, taking cards and the Pyramids, the log.
#include "game/screens/tutorial/TutorialScript.h"

namespace Zov {

using namespace script;

// Takes the player through a full turn, with most steps built as reaction, explanation and request
// for the next action. A resumed game can enter at several of them, so the reaction to what was
// just done gives way to a greeting while the rest usually stays. Some settings outlive the step
// that makes them: the default placement and the suppressed table pulsing start in step 18 and are
// undone in steps 24 and 23. Speakers change either for one line, with SpeakAt, or until further
// notice, with SetDefaultAnchor.
void Tutorial::RunChapter2()
{
    const Targets t(*this);
    switch (m_step) {
        case 10:
            // Saved before anything is spoken, so a game left during the introduction comes back
            // to this step. The greeting below is then added to the normal lines, not put in their
            // place.
            SaveChapter(2);
            if (m_resumedFromSave) SpeakWelcomeBack();
            WaitForPoliticsOrActions();
            Wait(300);
            ShowCaption("Actions");
            Wait(2000);
            Speak("tut-round2-init");
            Speak("tut-round2-init1");
            Speak("tut-round2-init2");
            AttachHint("tut-hint-play-leader");
            SetCloseOnAction();
            break;
        case 11:
            // Only the remark on the leader just played depends on how the step was reached. The
            // explanation of the actions and the request after it are needed either way.
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(500);
                Speak("tut-round2-leader-played");
                Wait(1000);
            }
            EmphasizeOffset(t.ActionsPanel(), kLeft, -60, -25);
            Speak("tut-round2-actions");
            Speak("tut-round2-actions1");
            ClearEmphases();
            Speak("tut-round2-see-production");
            AttachHint("tut-hint-zoom-buildings2");
            break;
        case 12:
            HighlightElement("free_workers");
            Wait(2000);
            EmphasizeAfter(300, t.Worker(kMine, kAgeA, 0), kAbove);
            EmphasizeAfterOffset(300, t.Worker(kMine, kAgeA, 1), kAbove, 0, 5);
            Speak("tut-round2-resources");
            ClearEmphases();
            EmphasizeAfter(300, t.BlueToken(kMine, kAgeA, 0), kBelow);
            EmphasizeAfterOffset(300, t.BlueToken(kMine, kAgeA, 1), kBelow, 0, 5);
            Speak("tut-round2-resources1");
            // Added without clearing first, so the card is marked together with its two tokens
            // while the line links them.
            EmphasizeAfterOffset(300, t.Card(kMine, kAgeA), kBelow, 0, -10);
            Speak("tut-round2-resources2");
            ClearEmphases();
            Wait(500);
            EmphasizeAfter(500, t.BlueToken(kFarm, kAgeA, 0), kBelow);
            EmphasizeAfterOffset(500, t.BlueToken(kFarm, kAgeA, 1), kBelow, 0, 5);
            // For the farm, one line covers both tokens and card. The card's mark is therefore
            // delayed to 2000, well after the tokens at 500, where the mine used two separate
            // lines.
            EmphasizeAfterOffset(2000, t.Card(kFarm, kAgeA), kBelow, 0, -10);
            Speak("tut-round2-food");
            Wait(500);
            ClearEmphases();
            Speak("tut-round2-status-bar");
            Wait(400);
            HighlightElement("ratings");
            Wait(400);
            Speak("tut-round2-status-bar1");
            EmphasizeAfterOffset(300, t.Counter('r'), kBelow, 50, 0);
            Speak("tut-round2-status-bar-resources");
            ClearEmphases();
            EmphasizeAfterOffset(300, t.Counter('f'), kBelow, 50, 0);
            Speak("tut-round2-status-bar-food");
            ClearEmphases();
            EmphasizeAfterOffset(300, t.Counter('s'), kBelow, 50, 0);
            EmphasizeAfterOffset(500, t.Counter('c'), kBelow, 50, 0);
            Speak("tut-round2-status-bar-others");
            ClearEmphases();
            EmphasizeAfter(300, t.LastWorker(), kAbove);
            Wait(400);
            Speak("tut-round2-free-worker");
            ClearEmphases();
            // The idle worker answers for himself. His mark is cleared first, so that it does not
            // overlap his line.
            SpeakAt("tut-round2-free-worker-yawn", t.LastWorker());
            Speak("tut-round2-costs");
            // The same offsets, -0.35 and -0.25, are used for all four cards, so each mark lands
            // on the same part of its card. The 300 and 600 delays show each pair one after the
            // other.
            EmphasizeAfterRelative(300, m_elements->BoardCard(kLab, kAgeA), kBelow, -0.35f, -0.25f);
            EmphasizeAfterRelative(600, m_elements->BoardCard(kTemple, kAgeA), kBelow, -0.35f, -0.25f);
            Speak("tut-round2-costs-urban");
            ClearEmphases();
            EmphasizeAfterRelative(300, m_elements->BoardCard(kFarm, kAgeA), kBelow, -0.35f, -0.25f);
            EmphasizeAfterRelative(600, m_elements->BoardCard(kMine, kAgeA), kBelow, -0.35f, -0.25f);
            Speak("tut-round2-costs-production");
            ClearEmphases();
            AddPulsing(t.Card(kFarm, kAgeA));
            Speak("tut-round2-build-farm");
            AttachHint("tut-hint-zoom-agriculture");
            break;
        case 13:
            // After a resume the greeting is the whole step. It carries no hint, so the step ends
            // by itself and step 14 goes on with the unzoomed board.
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                break;
            }
            Wait(1000);
            Speak("tut-round2-farm");
            EmphasizeAfterOffset(200, t.ActionsPanel(), kLeft, -60, -25);
            Speak("tut-round2-farm-action");
            ClearEmphases();
            EmphasizeAfterOffset(200, t.Counter('r'), kBelow, 23, 0);
            Speak("tut-round2-farm-resources");
            ClearEmphases();
            {
                // One step further along than the first worker is from the second.
                MyCard* farm = m_elements->BoardCard(kFarm, kAgeA);
                Duv::Component* w0 = TutorialElements::Worker(farm, 0);
                Duv::Component* w1 = TutorialElements::Worker(farm, 1);
                // The distance between the first two workers is used as the offset from the
                // second. With workers at x 40 and 64, dx is 24 and the mark lands at 88, the next
                // place in the line. If either is missing, dx is 0 and the mark falls on the
                // second worker's own place.
                const float dx = w0 && w1 ? TutorialElements::BoxOf(*w1).x - TutorialElements::BoxOf(*w0).x : 0;
                EmphasizeAfterOffset(200, t.Worker(kFarm, kAgeA, 1), kBelow, dx, 0);
            }
            Speak("tut-round2-farm-worker");
            ClearEmphases();
            Speak("tut-round2-zoom-out");
            AttachHint("tut-hint-unzoom-buildings");
            break;
        // The braces confine food to this case; without them the jumps to the later cases would
        // pass its initialisation, which C++ forbids.
        case 14: {
            Wait(1000);
            // Three marks on one picture, at -110, 0 and 100 across and 200 apart in time, one for
            // each of the three the line speaks of.
            EmphasizeAfterOffset(400, t.Picture(kFarm, kAgeA), kAbove, -110, 240);
            EmphasizeAfterOffset(600, t.Picture(kFarm, kAgeA), kAbove, 0, 220);
            EmphasizeAfterOffset(800, t.Picture(kFarm, kAgeA), kAbove, 100, 220);
            Speak("tut-round2-farm-three");
            ClearEmphases();
            Duv::Component* food = m_elements->Counter('f');
            // Aims two thirds of the way along the counter, so a width of 90 gives an offset of
            // 60. The test for null is needed because the box is read here, not when the mark is
            // shown.
            EmphasizeAfterOffset(800, t.Counter('f'), kBelow, food ? TutorialElements::BoxOf(*food).width * 2 / 3 : 0, 0);
            Speak("tut-round2-farm-production");
            ClearEmphases();
            Wait(300);
            // A conversation between a card in the row and the tutor. The anchor stays in force
            // until it is changed, so it must be handed back to the tutor before the last lines,
            // or the card would go on speaking in later steps.
            SetDefaultAnchor(m_elements->RowCard(1));
            Speak("tut-round2-dialogue-a1");
            ClearEmphases();
            SetDefaultAnchor(m_tutorCard.Get());
            Speak("tut-round2-dialogue-t2");
            SetDefaultAnchor(m_elements->RowCard(1));
            Speak("tut-round2-dialogue-a2");
            SetDefaultAnchor(m_tutorCard.Get());
            Speak("tut-round2-dialogue-t3");
            Speak("tut-round2-dialogue-t4");
            Speak("tut-round2-dialogue-t5");
            AddPulsing(t.UndoButton());
            Speak("tut-round2-undo");
            AttachHint("tut-hint-undo");
            break;
        }
        case 15:
            // Only the comment on the undone building is tied to the undo. A resumed player still
            // needs the whole request to build a mine.
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(800);
                Speak("tut-round2-undone");
                Speak("tut-round2-undone1");
                Wait(500);
            }
            Speak("tut-round2-build-mine-again");
            Speak("tut-round2-build-mine-again1");
            // Shows the gesture the player has to repeat, from the first free worker to the mine's
            // picture. Both ends are looked up now, so both must already be on the board.
            ShowDragBetween(1000, m_elements->FirstWorker(), 0, 0, m_elements->Picture(kMine, kAgeA), 0, 0);
            Speak("tut-round2-build-mine-again2");
            AttachHint("tut-hint-build-mine");
            break;
        case 16:
            if (m_resumedFromSave)
                SpeakWelcomeBack();
            else
                Speak("tut-round2-mine");
            Wait(500);
            EmphasizeAfterOffset(200, t.Counter('r'), kBelow, 23, 0);
            Speak("tut-round2-out-of-resources");
            ClearEmphases();
            EmphasizeAfterOffset(200, t.ActionsPanel(), kLeft, -60, -25);
            Speak("tut-round2-actions-left");
            ClearEmphases();
            Speak("tut-round2-actions-taking");
            EmphasizeAfter(300, t.Row(1), kBelow);
            EmphasizeAfter(500, t.Row(3), kBelow);
            Speak("tut-round2-cant-leaders");
            ClearEmphases();
            // SpeakAt lends the voice to the card for this single line, and the next Speak is the
            // tutor's again without any resetting.
            SpeakAt("tut-round2-cant-leaders-a1", t.Row(1));
            // Positions 9 to 12 are marked one after another, at 300, 500, 700 and 900, so they
            // read as one group.
            EmphasizeAfter(300, t.Row(9), kBelow);
            EmphasizeAfter(500, t.Row(10), kBelow);
            EmphasizeAfter(700, t.Row(11), kBelow);
            EmphasizeAfter(900, t.Row(12), kBelow);
            Speak("tut-round2-cant-third");
            ClearEmphases();
            Speak("tut-round2-taking-yellow");
            AddPulsing(t.Row(0));
            // A swipe has no element to end on, so the drag is given as a distance, 100 across and
            // 800 down, where step 15 named a target.
            ShowDragBy(1000, m_elements->RowCard(0), 0, 0, 100, 800);
            Speak("tut-round2-taking-yellow1");
            AttachHint("tut-hint-swipe-urban-growth");
            break;
        case 17:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(500);
                Speak("tut-round2-action-taken");
            }
            Speak("tut-round2-pyramids-t1");
            SpeakAt("tut-round2-pyramids-a1", t.Row(1));
            Speak("tut-round2-pyramids-t2");
            AddPulsing(t.Row(2));
            Speak("tut-round2-pyramids-t3");
            AttachHint("tut-hint-take-pyramids");
            SetCloseOnAction();
            break;
        case 18:
            SuppressTablePulsing();
            // A plain assignment, so it applies from the moment the step's body runs. It lasts
            // through the following steps until step 24 sets it again.
            m_defaultPlacement = "wonder";
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(1000);
                Speak("tut-round2-wonder-taken");
            }
            Speak("tut-round2-wonder-taken1");
            AttachHint("tut-hint-zoom-pyramids");
            break;
        // Lets the zoomed card appear. Step 20 fetches the detail card as soon as its body runs,
        // and the three marks there depend on it.
        case 19: Wait(1000); break;
        case 20: {
            Speak("tut-round2-wonder-zoomed");
            Speak("tut-round2-wonder-zoomed1");
            Speak("tut-round2-wonder-zoomed3");
            Wait(1000);
            Speak("tut-round2-wonder-zoomed4");
            Duv::Component* detail = m_elements->DetailCard();
            // The marks stand at equal distances of 0.16, from -0.24 over -0.08 to 0.08, and at
            // one height, so they follow a single line across the card.
            EmphasizeAfterRelative(200, detail, kBelow, -0.24f, -0.15f);
            EmphasizeAfterRelative(300, detail, kBelow, -0.08f, -0.15f);
            EmphasizeAfterRelative(400, detail, kBelow, 0.08f, -0.15f);
            Speak("tut-round2-wonder-zoomed5");
            ClearEmphases();
            Speak("tut-round2-wonder-unzoom");
            AttachHint("tut-hint-unzoom-card");
            break;
        }
        case 21:
            HighlightElement("log");
            Wait(1000);
            Speak("tut-round2-log");
            AddPulsing(t.LogButton());
            Speak("tut-round2-log1");
            AttachHint("tut-hint-open-log");
            break;
        case 22:
            Wait(1000);
            Speak("tut-round2-log-items");
            Speak("tut-round2-log-items1");
            Speak("tut-round2-log-items2");
            AttachHint("tut-hint-close-log");
            break;
        case 23:
            Wait(1000);
            // Ends the suppression begun in step 18, before the player is asked to end the turn.
            RestoreTablePulsing();
            Speak("tut-round2-end-turn");
            AttachHint("tut-hint-end-turn");
            break;
        case 24:
            m_defaultPlacement = "";
            // The pauses cut the end of the turn into pieces to talk about. The waits must follow
            // the order in which the game gets there: production, then shifting, then
            // replenishing.
            PauseGame();
            Wait(1000);
            Speak("tut-round2-production");
            ResumeGame();
            WaitForTrigger(TutorialTrigger::ProductionEnd);
            PauseGame();
            Speak("tut-round2-goodbye-t1");
            // Said while the game is still held before the shift, because Row(1) is a position and
            // may hold another card once the row has moved.
            SpeakAt("tut-round2-goodbye-a1", t.Row(1));
            ResumeGame();
            WaitForTrigger(TutorialTrigger::ShiftingEnd);
            PauseGame();
            Wait(1500);
            HighlightElement("civil_deck");
            Speak("tut-round2-newcards");
            EmphasizeAfterOffset(200, t.CivilDeck(), kLeft, 0, -20);
            Speak("tut-round2-newcards1");
            ClearEmphases();
            ResumeGame();
            WaitForTrigger(TutorialTrigger::ReplenishingEnd);
            // The game is not paused again after replenishing, so the talk about the age runs
            // alongside it and the step ends with the queue.
            Speak("tut-round2-age");
            EmphasizeAfterOffset(400, t.CivilDeck(), kLeft, 30, 40);
            Speak("tut-round2-age1");
            ClearEmphases();
            break;
        default: break;
    }
}

}  // namespace Zov
