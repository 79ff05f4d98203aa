// Chapters 5 and 6: round 5 (steps 50 to 57: the Pyramids finished, cards
// taken, the technologies in the row) and round 6 (steps 58 to 67: a
// technology developed, mines upgraded).
#include "game/screens/tutorial/TutorialScript.h"

namespace Zov {

using namespace script;

// Plays the fifth and sixth rounds of the guided game, from finishing the Pyramids to upgrading
// two mines, with one switch case per step chosen by m_step. Each case speaks its lines, marks or
// opens what they are about, and often ends in a hint for the next move. Some state spans cases: a
// card detail opened in one step is closed in the next, and a game paused in step 65 runs again
// only in step 67. Steps that can be entered from a save branch on m_resumedFromSave and repeat
// the setup they depend on.
void Tutorial::RunChapter5()
{
    const Targets t(*this);
    switch (m_step) {
        case 50:
            SaveChapter(5);
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                WaitForPoliticsOrActions();
                // The stock for this round is asked for once only: a resumed game may have
                // received it before it was saved, and the flag keeps it from being given twice.
                // The fresh branch makes the same test, so a change to one needs the same change
                // in the other.
                if (!m_roundFiveStockGiven) PostTutorialCommand(kSetUpRoundFiveStock);
                Wait(300);
                ShowCaption("Actions");
                Wait(2000);
                m_defaultPlacement = "wonder";
                Speak("tut-round5-build-pyramids-cont");
            } else {
                WaitForPoliticsOrActions();
                if (!m_roundFiveStockGiven) PostTutorialCommand(kSetUpRoundFiveStock);
                Wait(300);
                ShowCaption("Actions");
                Wait(2000);
                m_defaultPlacement = "wonder";
                EmphasizeAfterRelative(400, m_elements->Root(), kBelow, 0.475f, -0.92f);
                Speak("tut-round5-ending-tutorial");
                ClearEmphases();
                Speak("tut-round5-ending-tutorial1");
                Speak("tut-round5-build-pyramids");
            }
            Speak("tut-round5-build-pyramids1");
            // The shared end of both branches: the drag is shown from the blue bank to the
            // unfinished wonder, and since it comes between the last line and the hint, the hint
            // is shown by itself and not attached.
            ShowDragBetween(1000, m_elements->BlueBank(), 0, 0, m_elements->WonderInProgressPicture(), 0, 0);
            ShowHint("tut-hint-drag-pyramids");
            break;
        case 51:
            // Repeated from step 50 for games resumed here; it holds until step 56 replaces it.
            m_defaultPlacement = "wonder";
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                ShowHint("tut-hint-finish-pyramid");
            } else {
                Wait(800);
                Speak("tut-round5-finish-pyramids");
                AttachHint("tut-hint-finish-pyramid");
                SetCloseOnAction();
            }
            break;
        case 52:
        // Both steps only pause, for 800 each, so nothing is spoken until step 54 opens the
        // finished wonder.
        case 53: Wait(800); break;
        case 54:
            // Relies on the Pyramids being complete, since it asks for the first completed wonder.
            // The detail card stays open, with its mark, when this step ends; step 55 closes the
            // one and clears the other.
            m_scene->ShowCardDetail(m_elements->FirstCompletedWonder());
            Wait(800);
            Speak("tut-round5-pyramids-done");
            EmphasizeAfterRelative(400, m_elements->DetailCard(), kBelow, -0.36f, 0);
            Speak("tut-round5-pyramids-done1");
            Speak("tut-round5-pyramids-done2");
            Wait(300);
            break;
        case 55: {
            // True only for a resumed game, even if a fresh one also holds three cards, so a fresh
            // game always hears the technology lesson. A resumed game with any other hand size
            // hears it too, but without the part about the Pyramids and the next wonders.
            const bool threeInHand = m_resumedFromSave && m_elements->CivilHandCount() == 3;
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                if (threeInHand) Speak("tut-round5-cont-taking");
            } else {
                m_scene->ShowCardDetail(nullptr);
                Wait(800);
                ClearEmphases();
                EmphasizeOffset(t.ActionsPanel(), kLeft, -120, -25);
                Speak("tut-round5-pyramids-civil-actions");
                ClearEmphases();
                Speak("tut-round5-next-wonders");
                Speak("tut-round5-next-wonders1");
                EmphasizeAfter(400, t.Row(3), kBelow);
                Speak("tut-round5-next-wonders2");
                ClearEmphases();
                Speak("tut-round5-taking-cards");
                for (int i = 0; i < 5; ++i) EmphasizeAfter(100.0f + 200 * i, t.ActionCell(0, i), kAbove);
                Speak("tut-round5-taking-cards1");
                ClearEmphases();
                Wait(500);
            }
            if (!threeInHand) {
                // The same five places are used twice. First they are marked one by one, at 200,
                // 600, 1000, 1400 and 1800; then all at once, near a corner of each card, for the
                // second line. Places to be taken are set separately below: 4 is in this list, 2
                // is not.
                const int slots[] = {4, 6, 7, 9, 11};
                for (int i = 0; i < 5; ++i) EmphasizeAfter(200.0f + 400 * i, t.Row(slots[i]), kBelow);
                Speak("tut-round5-technologies");
                ClearEmphases();
                for (int slot : slots) EmphasizeAfterRelative(0, m_elements->RowCard(slot), kBelow, -0.35f, -0.85f);
                Speak("tut-round5-technologies1");
                ClearEmphases();
            }
            // Registered on all paths, after the marks have been cleared, so the places to take
            // are set before either form of the hint appears.
            ResetExpectedTakes(4);
            ExpectTakeAt(2);
            ExpectTakeAt(4);
            if (threeInHand) {
                ShowHint("tut-hint-take-pulsing-cards");
            } else {
                Speak("tut-round5-take-cards");
                AttachHint("tut-hint-take-pulsing-cards");
                SetCloseOnAction();
            }
            break;
        }
        case 56:
            m_defaultPlacement = "";
            SuppressTablePulsing();
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                // Each branch restores the pulsing itself, after the greeting here and after the
                // pause below. Dropping either call would leave the table without its pulses while
                // the player is asked to end the turn.
                RestoreTablePulsing();
                ShowHint("tut-hint-end-turn");
            } else {
                Wait(800);
                RestoreTablePulsing();
                Speak("tut-round5-end-turn");
                AttachHint("tut-hint-end-turn");
            }
            break;
        case 57:
            Wait(1000);
            Speak("tut-round5-production");
            Wait(1000);
            break;
        default: break;
    }
}

// Runs round 6 as one chain: a technology is developed, one mine is upgraded in the zoomed view,
// action cards are played for resources, and a second mine is upgraded on the plain table. The
// last three steps explain production with the game held throughout.
void Tutorial::RunChapter6()
{
    const Targets t(*this);
    switch (m_step) {
        case 58:
            SaveChapter(6);
            // Unlike step 50, a resumed game skips the caption here as well as the intro, and goes
            // from the greeting and the wait for the phase straight to the line that asks for the
            // technology.
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                WaitForPoliticsOrActions();
            } else {
                WaitForPoliticsOrActions();
                Wait(1000);
                ShowCaption("Actions");
                Wait(2000);
                Speak("tut-round6-intro");
                EmphasizeAfterOffset(500, t.Counter('s'), kBelow, 23, 0);
                EmphasizeAfterRelative(1500, m_elements->HandCardOfKind(kMine, kAgeI), kBelow, -0.35f, -0.85f);
                Speak("tut-round6-develop-iron");
                ClearEmphases();
            }
            Speak("tut-round6-develop-iron1");
            AttachHint("tut-hint-develop-iron");
            SetCloseOnAction();
            break;
        case 59:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(800);
                // Variant 0 picks the flick line and every other value the menu line, so the words
                // fit the way the last choice was made. A resumed game does not read the variant.
                Speak(m_lastChoiceVariant == 0 ? "tut-round6-iron-flick" : "tut-round6-iron-menu");
                Speak("tut-round6-iron");
            }
            EmphasizeAfterOffset(400, t.Picture(kMine, kAgeI), kLeft, 150, 50);
            Speak("tut-round6-iron1");
            ClearEmphases();
            Speak("tut-round6-zoom-cards");
            AttachHint("tut-hint-zoom-buildings");
            break;
        case 60:
            Wait(1000);
            Speak("tut-round6-mine-techs");
            // The two mines are marked at 300 and 600, older one first, so the eye moves from one
            // to the other for the comparison. The cost marks further down use the same delays at
            // another spot on the cards.
            EmphasizeAfterRelative(300, m_elements->BoardCard(kMine, kAgeA), kBelow, 0.35f, -0.88f);
            EmphasizeAfterRelative(600, m_elements->BoardCard(kMine, kAgeI), kBelow, 0.35f, -0.88f);
            Speak("tut-round6-mine-techs1");
            ClearEmphases();
            Speak("tut-round6-mine-techs2");
            EmphasizeAfterRelative(600, m_elements->BoardCard(kMine, kAgeI), kLeft, 0.1f, 0.21f);
            Speak("tut-round6-mine-techs3");
            ClearEmphases();
            Speak("tut-round6-mine-techs4");
            EmphasizeAfterRelative(300, m_elements->BoardCard(kMine, kAgeA), kLeft, 0.1f, 0.21f);
            EmphasizeAfterRelative(600, m_elements->BoardCard(kMine, kAgeI), kLeft, 0.1f, 0.21f);
            Speak("tut-round6-upgrading-cost");
            // Added on top of the two cost marks, which are not cleared in between, so the player
            // sees both costs and the resource counter together.
            EmphasizeAfterOffset(1500, t.Counter('r'), kBelow, 23, 0);
            Speak("tut-round6-upgrading-cost1");
            ClearEmphases();
            ShowDragBetween(1000, TutorialElements::Worker(m_elements->BoardCard(kMine, kAgeA), 2), 0, 0,
                            m_elements->BoardCard(kMine, kAgeI), 0, 0);
            Speak("tut-round6-upgrade");
            AttachHint("tut-hint-upgrade-mine-drag");
            break;
        case 61:
            Wait(800);
            Speak("tut-round6-unzoom-buildings");
            break;
        case 62:
            HighlightElement("detail_arrows");
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                // Closes the zoomed view used for the first upgrade, and waits before speaking so
                // that the table is back in sight. The lines below then alternate between plain
                // speech and lines placed at Row(12).
                m_scene->CloseZoomArea();
                Wait(1000);
                Speak("tut-round6-iron-mine0");
                Speak("tut-round6-iron-mine");
                SpeakAt("tut-round6-iron-mine-tdj", t.Row(12));
                Speak("tut-round6-iron-mine1");
                SpeakAt("tut-round6-iron-mine-tdj1", t.Row(12));
                Speak("tut-round6-iron-mine2");
            }
            Speak("tut-round6-play-actions");
            AttachHint("tut-hint-play-actions-for-res");
            SetCloseOnAction();
            break;
        case 63:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(800);
                EmphasizeAfterOffset(1200, t.Counter('r'), kBelow, 23, 0);
                Speak("tut-round6-actions-played");
                ClearEmphases();
                SpeakAt("tut-round6-actions-played-tdj", t.Row(12));
            }
            // With the zoom closed, this second upgrade goes between Pictures. It is the only drag
            // in this file with a starting offset, 0.4 in the second coordinate, so it begins away
            // from the centre of the older mine.
            ShowDragBetween(1000, m_elements->Picture(kMine, kAgeA), 0, 0.4f, m_elements->Picture(kMine, kAgeI), 0, 0);
            Speak("tut-round6-upgrade-second");
            AttachHint("tut-hint-upgrade-mine-drag2");
            break;
        case 64:
            SuppressTablePulsing();
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                RestoreTablePulsing();
                ShowHint("tut-hint-end-turn");
            } else {
                Wait(800);
                RestoreTablePulsing();
                Speak("tut-round6-end-turn");
                AttachHint("tut-hint-end-turn");
            }
            break;
        case 65:
            WaitForTrigger(TutorialTrigger::ProductionEnd);
            // The game stays held from here through step 66 and is released in step 67. These
            // three steps have to run in order, or the game would remain paused.
            PauseGame();
            EmphasizeAfterOffset(300, t.Counter('r'), kBelow, 23, 0);
            Speak("tut-round6-production");
            ClearEmphases();
            Wait(200);
            break;
        case 66:
            m_scene->ShowCardDetail(m_elements->BoardCardInstance(kMine, kAgeI));
            Wait(700);
            EmphasizeAfterRelative(0, m_elements->DetailCard(), kBelow, 0, -0.05f);
            Speak("tut-round6-production1");
            ClearEmphases();
            Wait(200);
            break;
        case 67:
            // Passing nullptr closes the mine's detail card from step 66. The last two lines are
            // spoken with the table in view, and only then does the game go on.
            m_scene->ShowCardDetail(nullptr);
            Wait(700);
            Speak("tut-round6-production2");
            Speak("tut-round6-production3");
            ResumeGame();
            Wait(1000);
            break;
        default: break;
    }
}

}  // namespace Zov
