// Chapter 7: round 7 (steps 68 to 90): the opponent joins, strength, his
// board, the governments, warriors, a military technology, a mine upgraded,
// a government card taken, and the opponent's scripted turn.
#include "game/context/GameContext.h"
#include "game/rules/cards/CardDatabase.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/TutorialScript.h"
#include "game/session/events/ActionEvents.h"
#include "game/table/widgets/ZoomArea.h"

namespace Zov {

using namespace script;

// Plays one step of the round 7 lesson, picked by m_step: it speaks lines, marks or pulses parts
// of the table, and often ends with a hint for the player's next action. m_step is not changed
// here, so the caller moves the lesson on. What passes between steps lives in members (default
// placement, resume flag, counters) and in any zoom or card detail left open, so a step may depend
// on what the one before it left on screen. Steps that test m_resumedFromSave take a different
// path after a load. Step 90 plays the opponent's turn by posting game events in a fixed order.
void Tutorial::RunChapter7()
{
    const Targets t(*this);
    Player* opponent = GetOpponent();
    switch (m_step) {
        case 68:
            SaveChapter(7);
            m_session->UpdateMusic();
            // The two paths order their work differently: a resumed game is greeted before the
            // wait for politics or actions, while a fresh one waits first and then gets the intro
            // line. Both go on to the second intro line and to the opponent's set-up below.
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                WaitForPoliticsOrActions();
            } else {
                WaitForPoliticsOrActions();
                Speak("tut-round7-intro");
            }
            Speak("tut-round7-intro1");
            Wait(500);
            // Only once: a resumed chapter whose game holds the opponent already.
            if (m_session->GetPlayerCount() < 2) PostTutorialCommand(kSetUpOpponent);
            Wait(500);
            break;
        case 69:
            SpeakAt("tut-round7-conf-o", t.OpponentOverview());
            Speak("tut-round7-conf");
            SpeakAt("tut-round7-conf-o1", t.OpponentOverview());
            SpeakAt("tut-round7-conf-o1a", t.OpponentOverview());
            Speak("tut-round7-conf1");
            SpeakAt("tut-round7-conf-o2", t.OpponentOverview());
            Speak("tut-round7-conf2");
            Wait(500);
            // The command is only posted, so the long wait after it leaves time for the table to
            // change before the infantry picture is used as the place of the next line.
            PostTutorialCommand(kSetUpWarriors);
            Wait(1500);
            SpeakAt("tut-round7-conf-w", t.Picture(kInfantry, kAgeA));
            Speak("tut-round7-warriors1");
            Speak("tut-round7-warriors2");
            AttachHint("tut-hint-zoom-military");
            break;
        case 70:
            // The placement is a member and stays in force for later steps until one of them sets
            // it again. That is why steps 71 to 73 set their own value first, and why a step added
            // in between inherits the last one.
            m_defaultPlacement = "up";
            Wait(800);
            EmphasizeAfter(300, t.Worker(kInfantry, kAgeA, 0), kAbove);
            Speak("tut-round7-warriors-card");
            EmphasizeAfterRelative(300, m_elements->BoardCard(kInfantry, kAgeA), kBelow, 0, -0.05f);
            Speak("tut-round7-warriors-card1");
            // Marks stay until they are cleared, so they are removed before a line that is about
            // something else. The same pattern of mark, speak and clear runs through the whole
            // chapter.
            ClearEmphases();
            Speak("tut-round7-unzoom-units");
            AttachHint("tut-hint-unzoom-buildings");
            break;
        case 71:
            m_defaultPlacement = "strength";
            // A resumed game skips the explanation of strength and joins at the shared lines
            // below, which pulse the opponent's overview and ask for the tap. Anything the player
            // needs for that tap must therefore stay outside the else branch.
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(800);
                EmphasizeAfterRelative(500, m_elements->Picture(kInfantry, kAgeA), kAbove, 0.16f, 0.3f);
                Speak("tut-round7-warriors-on-map");
                ClearEmphases();
                HighlightElement("strength");
                Speak("tut-round7-warriors-on-map1");
                EmphasizeAfter(500, t.OwnOverview(), kLeft);
                Speak("tut-round7-strength");
                EmphasizeAfter(500, t.OpponentOverview(), kLeft);
                Speak("tut-round7-strength1");
                SpeakAt("tut-round7-strength-o", t.OpponentOverview());
                ClearEmphases();
            }
            Speak("tut-round7-see-opp");
            AddPulsing(t.OpponentOverview());
            SpeakAt("tut-round7-see-opp-o1", t.OpponentOverview());
            // The hint goes with the line spoken just before it. Where a step also closes on the
            // player's action, SetCloseOnAction follows the hint, and the steps of this chapter
            // keep that order.
            AttachHint("tut-hint-tap-opp");
            SetCloseOnAction();
            break;
        case 72:
            m_defaultPlacement = "up";
            Wait(800);
            SpeakAt("tut-round7-opp-tapped-o", t.OpponentOverview());
            Speak("tut-round7-opp");
            Speak("tut-round7-opp1");
            SpeakAt("tut-round7-opp1-o", t.OpponentOverview());
            Speak("tut-round7-opp2");
            AttachHint("tut-hint-zoom-opp-buildings");
            break;
        case 73: {
            m_defaultPlacement = "";
            Wait(800);
            MyCard* farm = m_elements->BoardCard(kFarm, kAgeI, opponent);
            // The farm lookup can give null. The count is then 0 and the loop below places no
            // token marks.
            const int tokens = farm ? farm->GetBlueTokenCount() : 0;
            // Token marks appear one after another, 200 apart: three tokens come at 300, 500 and
            // 700, ahead of the mark on the card itself at 1000. With five tokens the last would
            // come at 1100, after the card's mark.
            for (int i = 0; i < tokens; ++i)
                EmphasizeAfter(300.0f + 200 * i, t.BlueToken(kFarm, kAgeI, i, opponent), kBelow);
            EmphasizeAfterRelative(1000, farm, kBelow, 0, -0.05f);
            Speak("tut-round7-opp-buildings");
            ClearEmphases();
            EmphasizeAfterRelative(300, m_elements->BoardCard(kMine, kAgeA, opponent), kAbove, 0, 0);
            Speak("tut-round7-opp-buildings1");
            ClearEmphases();
            EmphasizeAfter(300, TutorialElements::Worker(m_elements->BoardCard(kLab, kAgeA, opponent), 0), kAbove);
            Speak("tut-round7-opp-buildings2");
            ClearEmphases();
            EmphasizeAfter(300, t.Card(kLibrary, kAgeI, opponent), kAbove);
            Speak("tut-round7-opp-buildings3");
            ClearEmphases();
            EmphasizeAfterRelative(200, m_elements->BoardCard(kLibrary, kAgeI, opponent), kBelow, 0.35f, -0.05f);
            EmphasizeAfterRelative(400, m_elements->BoardCard(kLibrary, kAgeI, opponent), kBelow, -0.35f, -0.05f);
            SpeakPlaced("tut-round7-opp-buildings4", "library");
            ClearEmphases();
            HighlightElement("zoom_arrows");
            // The capture is a reference to the elements object itself, not to a local of this
            // method, so the closure may outlive this call as long as that object exists. It looks
            // the arrow up whenever it is called instead of keeping one pointer.
            AddPulsing([&e = *m_elements] { return e.ZoomArrow(); });
            Speak("tut-round7-swipe");
            AttachHint("tut-hint-swipe-right-screen");
            break;
        }
        case 74:
            m_defaultPlacement = "";
            Wait(800);
            SpeakPlaced("tut-round7-opp-units", "swordsmen");
            EmphasizeAfterRelative(300, m_elements->BoardCard(kInfantry, kAgeA, opponent), kBelow, 0.35f, -0.88f);
            EmphasizeAfterRelative(600, m_elements->BoardCard(kInfantry, kAgeI, opponent), kBelow, 0.35f, -0.88f);
            Speak("tut-round7-opp-units1");
            ClearEmphases();
            break;
        case 75:
            m_defaultPlacement = "";
            // The units were shown in the zoom, while the next lines concern the table, so the
            // zoom is closed and the table refreshed before the pause and the first line that
            // points at the opponent's overview.
            m_scene->CloseZoomArea();
            m_session->RefreshTable();
            Wait(800);
            Speak("tut-round7-opp-units2");
            SpeakAt("tut-round7-opp-units2-o", t.OpponentOverview());
            Speak("tut-round7-opp-government");
            Speak("tut-round7-opp-government1");
            AttachHint("tut-hint-tap-theocracy");
            break;
        case 76: {
            m_defaultPlacement = "up";
            Wait(800);
            // The detail is looked up after the pause, because the card is opened by the tap that
            // step 75 asks for. The one pointer then serves both groups of marks in this step, so
            // the detail has to stay open until the step ends.
            Duv::Component* detail = m_elements->DetailCard();
            EmphasizeAfterRelative(200, detail, kBelow, -0.38f, -0.05f);
            EmphasizeAfterRelative(400, detail, kBelow, -0.13f, -0.05f);
            EmphasizeAfterRelative(600, detail, kBelow, 0.19f, -0.05f);
            Speak("tut-round7-opp-government-card");
            ClearEmphases();
            SpeakAt("tut-round7-opp-government-card-o", t.OpponentOverview());
            EmphasizeAfterRelative(300, detail, kLeft, 0.13f, 0.15f);
            EmphasizeAfterRelative(600, detail, kLeft, 0.13f, 0.27f);
            Speak("tut-round7-opp-government-card1");
            ClearEmphases();
            break;
        }
        case 77:
            m_defaultPlacement = "";
            // Passing null closes the detail that step 76 used. This must come before the table is
            // spoken about again, as must the refresh that follows.
            m_scene->ShowCardDetail(nullptr);
            m_session->RefreshTable();
            Wait(800);
            Speak("tut-round7-back");
            AddPulsing(t.OwnOverview());
            Speak("tut-round7-back1");
            AttachHint("tut-hint-return");
            break;
        case 78:
            Wait(500);
            Speak("tut-round7-government");
            AttachHint("tut-hint-tap-despotism");
            break;
        case 79: {
            Wait(800);
            Speak("tut-round7-government-card");
            // The braces around this case are needed for the local: without them, the jump to a
            // later case label would cross its initialisation, which C++ does not allow.
            Duv::Component* detail = m_elements->DetailCard();
            EmphasizeAfterRelative(300, detail, kLeft, 0.13f, 0.15f);
            EmphasizeAfterRelative(600, detail, kLeft, 0.13f, 0.27f);
            Speak("tut-round7-government-card1");
            ClearEmphases();
            break;
        }
        case 80:
            // Highlighted before the branch, so that a resumed game shows the military actions
            // too, although it skips the long explanation of them.
            HighlightElement("military_actions");
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                Speak("tut-cont-warrior");
            } else {
                // Closes the government card left open by step 79. The resumed path has no such
                // card from an earlier step and leaves this out.
                m_scene->ShowCardDetail(nullptr);
                Wait(500);
                EmphasizeOffset(t.ActionsPanel(), kLeft, -120, -25);
                Speak("tut-round7-government-pyramids");
                ClearEmphases();
                Wait(500);
                EmphasizeOffset(t.MilitaryActionsPanel(), kLeft, 30, 37);
                Speak("tut-round7-ma");
                ClearEmphases();
                Speak("tut-round7-ma1");
                Speak("tut-round7-ma2");
                Wait(300);
                ShowCaption("Actions");
                Wait(2000);
                Speak("tut-round7-build-warriors");
                Speak("tut-round7-build-warriors1");
            }
            AttachHint("tut-hint-build-warriors");
            SetCloseOnAction();
            // The counter is a member shared between steps, so it is set back to zero here, or a
            // count left from earlier in the lesson would carry into this one.
            m_retryCount = 0;
            break;
        case 81: {
            // Used by both paths below, at different moments. It tests the row slot first, so an
            // empty slot 2 gives no pulse and the step goes on. The capture by reference is fine
            // here because the lambda is called only inside this case.
            auto pulseRowTwo = [&] {
                if (m_elements->RowCard(2)) AddPulsing(t.Row(2));
            };
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                pulseRowTwo();
                Speak("tut-round7-cont-warfare");
            } else {
                // The player may have built from the zoom or from the table, so the zoom is closed
                // only if it is open, and the extra wait is spent only in that case.
                if (m_elements->IsZoomOpen()) {
                    m_scene->CloseZoomArea();
                    m_session->RefreshTable();
                    Wait(600);
                }
                Wait(300);
                Speak("tut-round7-warriors-built");
                Speak("tut-round7-warriors-built1");
                Speak("tut-round7-warriors-built2");
                Speak("tut-round7-warriors-built3");
                SpeakAt("tut-round7-warriors-built3-o", t.OpponentOverview());
                pulseRowTwo();
                Speak("tut-round7-warriors-built4");
            }
            AttachHint("tut-hint-develop-warfare");
            SetCloseOnAction();
            break;
        }
        case 82:
            Wait(1000);
            EmphasizeAfterRelative(300, m_elements->PictureOf(m_elements->SpecialTechOfKind(2, kAgeI)), kAbove, -0.05f,
                                   0.1f);
            Speak("tut-round7-warfare-developed");
            ClearEmphases();
            Speak("tut-round7-tap-warfare");
            AttachHint("tut-hint-tap-statue");
            break;
        case 83: {
            Wait(800);
            Speak("tut-round7-blue-tech");
            // Fetched after the pause, since the hint of step 82 has the player open this view.
            // Both marks lie on the same card, at different offsets from its middle, and the
            // second comes 700 later than the first.
            MyCard* warfare = m_elements->SpecialTechCard(2);
            EmphasizeAfterRelative(300, warfare, kBelow, -0.15f, -0.05f);
            EmphasizeAfterRelative(1000, warfare, kBelow, 0.37f, -0.05f);
            Speak("tut-round7-blue-tech1");
            Wait(200);
            ClearEmphases();
            Wait(200);
            Speak("tut-round7-swiping");
            AttachHint("tut-hint-swiping");
            SetCloseOnAction();
            m_secondaryCount = 1;
            break;
        }
        case 84:
            if (m_resumedFromSave) {
                // A fresh game arrives here from the swipe of step 83, with the buildings in view.
                // After a load that view has to be opened by the script, before the lines that
                // talk about the upgrade.
                m_scene->OpenZoom(GetCurrentPlayer(), kZoomBuildings);
                SpeakWelcomeBack();
                Wait(800);
            } else {
                Wait(400);
                Speak("tut-round7-buildings-found");
                Speak("tut-round7-upgrade");
            }
            Speak("tut-round7-upgrade1");
            AttachHint("tut-hint-upgrade-last-mine");
            SetCloseOnAction();
            break;
        case 85:
            Wait(800);
            Speak("tut-round7-mine-upgraded");
            break;
        case 86:
            if (m_resumedFromSave) SpeakWelcomeBack();
            // This check stands outside the resume test, so it covers both a zoom left from the
            // mine upgrade and one open after a load. The row of cards has to be in view for the
            // take that follows.
            if (m_elements->IsZoomOpen()) {
                m_scene->CloseZoomArea();
                m_session->RefreshTable();
                Wait(800);
            }
            // The reset comes first and the slot is named after it. Steps 100 and 130 use the same
            // pair in the same order; turned round, the reset could wipe out the slot just set.
            ResetExpectedTakes(2);
            ExpectTakeAt(4);
            Speak("tut-round7-take-monarchy");
            AttachHint("tut-hint-take-monarchy");
            SetCloseOnAction();
            break;
        case 87:
            // Table pulsing is held back while the closing lines are spoken and given back before
            // the line that carries the end-turn hint. Both calls stand outside the branch, so
            // they stay paired for a resumed game as well.
            SuppressTablePulsing();
            if (!m_resumedFromSave) {
                Wait(800);
                m_scene->CloseZoomArea();
                m_session->RefreshTable();
                EmphasizeOffset(t.MilitaryActionsPanel(), kLeft, -30, 37);
                Speak("tut-round7-end-turn");
                ClearEmphases();
            }
            RestoreTablePulsing();
            Speak("tut-round7-end-turn1");
            AttachHint("tut-hint-end-turn");
            break;
        case 88:
            // The triggers are awaited in the order in which the end of the turn brings them:
            // production first, then the military draw. The game is paused for the lines about
            // each and must be resumed before the next wait, or it could not reach the next
            // trigger.
            WaitForTrigger(TutorialTrigger::ProductionEnd);
            PauseGame();
            Speak("tut-round7-unspent");
            ResumeGame();
            WaitForTrigger(TutorialTrigger::MilitaryDrawn);
            PauseGame();
            Speak("tut-round7-unspent1");
            Speak("tut-round7-go-opponent");
            ResumeGame();
            WaitForPoliticsOrActions();
            break;
        // Without a resume this step does nothing and the lesson passes straight on to step 90,
        // which speaks its own introduction to the turn.
        case 89:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                WaitForPoliticsOrActions();
                Speak("tut-round7-opp-turn-cont");
            }
            break;
        case 90: {
            // The pointer is dereferenced further down, so with no opponent the whole scripted
            // turn is skipped, its end-turn event included.
            if (!opponent) break;
            m_scene->SwitchToPlayer(opponent, true);
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                Speak("tut-round7-opp-turn-cont2");
            } else {
                Wait(500);
                Speak("tut-round7-opp-turn");
                Wait(1000);
                ShowCaption("Actions");
                Wait(1000);
            }
            const PlayerImage* image = opponent->GetImage();
            // The remaining actions show how far the turn has come, which is what lets a saved
            // game continue in the middle of it. With no image the sum is 0: no move is made, but
            // the turn is still ended below.
            const int n = image ? image->GetCivilActions() + image->GetMilitaryActions() : 0;
            const CardDatabase* cards = m_session->GetContext().GetCardDatabase();
            // The sum was read once, before any move, so the four tests do not react to the moves
            // made here. With 7 all four run in order; with 5 the population and the mine are
            // skipped and the turn starts at the upgrade. A changed move list needs its thresholds
            // changed with it.
            if (n >= 7) {
                OpponentMove(new EventIncreasePopulation(opponent, nullptr, -1, false), "tut-round7-opp-turn-pop");
            }
            if (n >= 6) {
                OpponentMove(new EventBuildStuff(opponent, m_elements->CardOfKind(kMine, kAgeA), nullptr, -1, false),
                             "tut-round7-opp-turn-mine");
            }
            if (n >= 5) {
                OpponentMove(new EventUpgradeStuff(opponent, m_elements->CardOfKind(kInfantry, kAgeA),
                                                   m_elements->CardOfKind(kInfantry, kAgeI), nullptr, -1, false),
                             "tut-round7-opp-turn-upgrade");
            }
            if (n >= 4) {
                // The database pointer may be null, in which case the event is built with a null
                // card rather than through a null dereference here.
                OpponentMove(new EventTakeCard(opponent, cards ? cards->FindActionCard(7, kAgeI) : nullptr, 8),
                             "tut-round7-opp-turn-cards");
            }
            Wait(1000);
            ShowCaption("Production");
            // Comes before the end-turn event is posted, so that saving is already on when that
            // event is handled.
            EnableEventSaving();
            PostGameEvent(new EventEndTurn(opponent));
            WaitForTrigger(TutorialTrigger::ProductionEnd);
            PauseGame();
            Speak("tut-round7-opp-turn-production");
            ResumeGame();
            WaitForTrigger(TutorialTrigger::MilitaryDrawn);
            PauseGame();
            Speak("tut-round7-opp-turn-draw");
            Wait(500);
            Speak("tut-round7-opp-military-cards");
            SpeakAt("tut-round7-opp-military-cards-o", t.OpponentOverview());
            Speak("tut-round7-opp-military-cards1");
            Wait(500);
            Speak("tut-round7-to-our-turn");
            // Closes the second pause of the step. Leaving it out would let the step end with the
            // game still paused and the player's next turn unable to start.
            ResumeGame();
            break;
        }
        default: break;
    }
}

}  // namespace Zov
