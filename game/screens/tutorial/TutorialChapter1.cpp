// Chapter 1: the player's board, then round 1 (steps 1 to 9). Each step
// queues what the tutor says and shows; a step whose last line carries a
// hint waits for that action, the others end when their queue has run.
#include "game/screens/tutorial/TutorialScript.h"

namespace Zov {

using namespace script;

// Settles who is speaking, then picks the chapter that owns m_step, and that chapter's method
// switches on m_step again to choose its lines. The script calls add to a queue that plays
// afterwards, so their order in the code is the order on screen. Arguments and plain assignments
// are different: they are worked out as the body runs, before the first line is heard. Chapter 1
// uses this to talk the player through the board and then through taking a card, ending the turn
// and watching production.
void Tutorial::RunStepBody()
{
    // The tutor speaks until a step names another speaker; a resumed chapter
    // finds him again, and once he leads, the player's avatar speaks for him.
    if (Duv::Component* tutor = FindTutorCard(); tutor && tutor != m_tutorCard.Get()) {
        // The default speaker moves to the new card only if it was the old tutor card, so a
        // speaker chosen by a step is kept. This test has to come before m_tutorCard is
        // overwritten, or there would be no old card left to compare with.
        if (m_defaultAnchor.Get() == m_tutorCard.Get()) m_defaultAnchor = tutor;
        m_tutorCard = tutor;
    }
    // Covers the first step and an anchor that has been lost. If no tutor was ever found, both
    // stay empty.
    if (!m_defaultAnchor) m_defaultAnchor = m_tutorCard;
    switch (GetTutorialChapterOfStep(m_step)) {
        case 0:
        case 1: RunChapter1(); break;
        case 2: RunChapter2(); break;
        case 3: RunChapter3(); break;
        case 4: RunChapter4(); break;
        case 5: RunChapter5(); break;
        case 6: RunChapter6(); break;
        case 7: RunChapter7(); break;
        case 8: RunChapter8(); break;
        case 9: RunChapter9(); break;
        // Every value other than 0 to 9 lands here. That does no harm, because RunChapter10 queues
        // nothing for a step outside its own range.
        default: RunChapter10(); break;
    }
}

// Queues one step and returns. A step outside 1 to 9 queues nothing, which is also what chapter 0
// comes to for such a step.
void Tutorial::RunChapter1()
{
    const Targets t(*this);
    switch (m_step) {
        case 1:
            // The greeting replaces only the introduction; the closing pause is shared by both
            // paths.
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                SpeakText(FormatText("tut-intro"));
                // SpeakText is given finished text instead of a key, so the key is written by hand
                // onto the command just queued. Nothing may be queued between these two lines, or
                // back() would be another command.
                m_commandQueue.back()->key = "tut-intro";
            }
            Wait(500);
            break;
        case 2:
            ShowCaption("Tutorial");
            Wait(2000);
            Speak("tut-intro-cards");
            Speak("tut-intro-cards1");
            Speak("tut-intro-cards2");
            Speak("tut-intro-cards3");
            AttachHint("tut-hint-zoom-buildings");
            break;
        case 3:
            Wait(1000);
            Speak("tut-intro-zoomed");
            Speak("tut-intro-zoomed1");
            Speak("tut-intro-zoomed2");
            EmphasizeAfter(300, t.Worker(kFarm, kAgeA, 0), kBelow);
            // Both workers get the delay 300, so their marks appear as a pair. Marks are queued
            // ahead of the line they illustrate and cleared after it, or they would stay up during
            // the next topic.
            EmphasizeAfterOffset(300, t.Worker(kFarm, kAgeA, 1), kBelow, 0, 5);
            Speak("tut-intro-zoomed-farms");
            ClearEmphases();
            EmphasizeAfter(300, t.Worker(kMine, kAgeA, 0), kBelow);
            EmphasizeAfterOffset(300, t.Worker(kMine, kAgeA, 1), kBelow, 0, 5);
            EmphasizeAfter(600, t.Worker(kLab, kAgeA, 0), kBelow);
            Speak("tut-intro-zoomed-mines-and-lab");
            ClearEmphases();
            EmphasizeAfter(300, t.Card(kTemple, kAgeA), kAbove);
            Speak("tut-intro-zoomed-religion");
            ClearEmphases();
            Speak("tut-intro-zoomed-back");
            AttachHint("tut-hint-unzoom-buildings");
            break;
        case 4:
            Wait(1000);
            // The delays group the marks: 1000 and 1200 for the farm, 1700 and 1900 for the mine,
            // 2400 for the lab. That is 200 within a pair and 500 between buildings. The x offsets
            // spread two marks over one picture.
            EmphasizeAfterOffset(1000, t.Picture(kFarm, kAgeA), kAbove, -110, 220);
            EmphasizeAfterOffset(1200, t.Picture(kFarm, kAgeA), kAbove, 0, 240);
            EmphasizeAfterOffset(1700, t.Picture(kMine, kAgeA), kAbove, -110, 220);
            EmphasizeAfterOffset(1900, t.Picture(kMine, kAgeA), kAbove, -30, 240);
            EmphasizeAfterOffset(2400, t.Picture(kLab, kAgeA), kAbove, 0, 220);
            Speak("tut-intro-unzoomed-buildings");
            Speak("tut-intro-unzoomed-buildings1");
            ClearEmphases();
            EmphasizeAfterOffset(300, t.Picture(kTemple, kAgeA), kAbove, 0, 200);
            Speak("tut-intro-unzoomed-site");
            ClearEmphases();
            EmphasizeAfterOffset(300, t.PictureOf("DESPOTISM"), kLeft, 200, 100);
            Speak("tut-intro-unzoomed-government");
            ClearEmphases();
            Wait(1000);
            break;
        case 5:
            ShowCaption("FirstTurn");
            Wait(2000);
            Speak("tut-round1-intro");
            Speak("tut-round1-intro1");
            EmphasizeAfter(300, t.Row(3), kBelow);
            EmphasizeAfter(600, t.Row(7), kBelow);
            EmphasizeAfter(900, t.Row(11), kBelow);
            Speak("tut-round1-card-costs");
            ClearEmphases();
            Wait(500);
            HighlightElement("civil_actions");
            Wait(300);
            // EmphasizeOffset takes no delay, so the pause before this mark is a Wait of its own.
            EmphasizeOffset(t.ActionsPanel(), kLeft, -60, -25);
            Wait(300);
            Speak("tut-round1-civil-action");
            ClearEmphases();
            // Queued from the far end but shown from the near one: Row(1) has the shortest delay,
            // 1000, and each further position adds 500, up to 2500 for Row(4).
            EmphasizeAfter(2500, t.Row(4), kBelow);
            EmphasizeAfter(2000, t.Row(3), kBelow);
            EmphasizeAfter(1500, t.Row(2), kBelow);
            EmphasizeAfter(1000, t.Row(1), kBelow);
            Speak("tut-round1-available-cards");
            ClearEmphases();
            AddPulsing(t.Row(4));
            Speak("tut-round1-zoom-brenkoth");
            AttachHint("tut-hint-zoom-brenkoth");
            break;
        case 6:
            ClearEmphases();
            Wait(1200);
            Speak("tut-round1-unzoom-brenkoth");
            AttachHint("tut-hint-unzoom-card");
            break;
        case 7:
            Wait(700);
            Speak("tut-round1-asking");
            Speak("tut-round1-asking1");
            Speak("tut-round1-asking2");
            // The table's own pulsing is turned off before Row(0) is given its pulse, so that the
            // card asked for stands out.
            SuppressTablePulsing();
            Speak("tut-round1-asking3");
            AddPulsing(t.Row(0));
            ShowHint("tut-hint-zoom-oskvel");
            break;
        case 8:
            // Repeated from step 7 because a resumed game can enter here without having run that
            // step. The matching restore comes before the end-turn line.
            SuppressTablePulsing();
            // A resumed player has not just taken a card, so the remarks on it and on the spent
            // actions are skipped. Both paths meet again at the end-turn request.
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(400);
                Speak("tut-round1-card-taken");
                Wait(1000);
                EmphasizeOffset(t.ActionsPanel(), kLeft, -60, -25);
                Speak("tut-round1-spent-actions");
                ClearEmphases();
            }
            RestoreTablePulsing();
            Speak("tut-round1-end-turn");
            AttachHint("tut-hint-end-turn");
            break;
        case 9:
            // The game is held while the tutor talks. Each WaitForTrigger must come after a
            // ResumeGame, because a paused game would never reach the event waited for.
            PauseGame();
            Wait(300);
            Speak("tut-endround1-production");
            ResumeGame();
            WaitForTrigger(TutorialTrigger::ProductionEnd);
            PauseGame();
            EmphasizeAfter(800, t.Row(1), kBelow);
            EmphasizeAfter(1000, t.Row(2), kBelow);
            Speak("tut-endround1-beforecards");
            ClearEmphases();
            ResumeGame();
            WaitForTrigger(TutorialTrigger::ReplenishingEnd);
            // No pause follows the last trigger, so these closing lines play while the game runs
            // on.
            Speak("tut-endround1-aftercards");
            Speak("tut-endround1-aftercards1");
            break;
        default: break;
    }
}

}  // namespace Zov
