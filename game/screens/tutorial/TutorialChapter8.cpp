// Chapter 8: round 8 (steps 91 to 107): an event played in politics, the
// urban building limit and the governments, a revolution made and undone,
// labs upgraded, the leader TASMIRO_DA_JOLBREK taken from the row, and the
// opponent's scripted turn. TASMIRO speaks from row slot 2 until he is
// taken, then from the hand, and in the opponent's turn as the effect card.
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/TutorialScript.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"

namespace Zov {

using namespace script;

// Plays one step of the round 8 lesson, chosen by m_step, from the player's politics phase through
// a trial revolution to the opponent's turn. The speaker targets are built before the switch, and
// the steps choose among them by where the leader's card is at that moment. After a load, a step
// may read the civil actions left to decide which line fits. The opponent's turn is spread over
// steps 104 to 107: an event in politics, a run of moves gated by his remaining actions, the log,
// and the end of his turn.
void Tutorial::RunChapter8()
{
    const Targets t(*this);
    Player* opponent = GetOpponent();
    const TutorialTarget tasmiroInRow = t.Row(2);
    const TutorialTarget tasmiroInHand = t.HandCard("TASMIRO_DA_JOLBREK");
    // Built on each call, whatever the step, while the card behind it is made in step 104. Lines
    // may be spoken at this target only after that, as steps 104 to 107 do.
    const TutorialTarget effect = t.EffectCard(*this);
    switch (m_step) {
        case 91:
            SaveChapter(8);
            if (m_resumedFromSave)
                SpeakWelcomeBack();
            else
                Wait(800);
            // Both paths wait here, after the greeting or the pause, so the politics caption and
            // the lines below do not start before the game has reached the player's turn.
            WaitForPoliticsOrActions();
            RevealTokenBanks();
            Speak("tut-round8-intro");
            Wait(1000);
            ShowCaption("Politics");
            Wait(2000);
            Speak("tut-round8-politics");
            Speak("tut-round8-politics1");
            Speak("tut-round8-tap-events");
            AttachHint("tut-hint-tap-any-event");
            break;
        case 92:
            RevealTokenBanks();
            Wait(800);
            HighlightElement("events_deck");
            Speak("tut-round8-event-desc");
            Speak("tut-round8-play-event");
            AttachHint("tut-hint-play-any-event");
            SetCloseOnAction();
            break;
        case 93:
            // After a load the event is already played, so repeating the comments on the choice
            // would make no sense. The hint to confirm is shown alone and the game is not paused,
            // which leaves the player free to confirm.
            if (m_resumedFromSave) {
                ShowHint("tut-hint-confirm-event");
                break;
            }
            PauseGame();
            Wait(1000);
            // Only the value 1 gives the approving line. Every other value, including one that was
            // never set by a choice, gives the other line.
            Speak(m_lastChoiceVariant == 1 ? "tut-round8-event-played-good" : "tut-round8-event-played-bad");
            Speak("tut-round8-event-played");
            Speak("tut-round8-event-played1");
            // The game has to run again before the next line, because the event that line points
            // at is revealed by the game and not by the script. The wait gives it time to appear.
            ResumeGame();
            Wait(2000);
            SpeakPlaced("tut-round8-event-revealed", "event");
            AttachHint("tut-hint-confirm-event");
            SetCloseOnAction();
            break;
        case 94:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                Wait(800);
            } else {
                Speak("tut-round8-event-confirmed");
                Wait(1000);
                Speak("tut-round8-actions");
            }
            Wait(1000);
            ShowCaption("Actions");
            Wait(2000);
            Speak("tut-round8-science");
            SpeakAt("tut-round8-science-tdj", tasmiroInRow);
            Speak("tut-round8-science1");
            SpeakAt("tut-round8-urban-limit-tdj", tasmiroInRow);
            SpeakAt("tut-round8-urban-limit-tdj1", tasmiroInRow);
            Speak("tut-round8-urban-limit1");
            Speak("tut-round8-urban-limit2");
            SpeakAt("tut-round8-urban-limit-tdj2", tasmiroInRow);
            break;
        case 95:
            // Here the script opens the government card itself, without asking for a tap, and step
            // 96 closes it again by passing null. The short wait stands between opening the card
            // and looking it up for the mark.
            m_scene->ShowCardDetail(m_elements->GovernmentInstance());
            Wait(500);
            EmphasizeAfterRelative(300, m_elements->DetailCard(), kBelow, 0.4f, -0.05f);
            SpeakAt("tut-round8-urban-limit-tdj3", tasmiroInRow);
            ClearEmphases();
            break;
        case 96:
            m_scene->ShowCardDetail(nullptr);
            m_session->RefreshTable();
            Wait(1000);
            Speak("tut-round8-urban-limit3");
            Wait(1000);
            Speak("tut-round8-monarchy");
            Speak("tut-round8-monarchy1");
            AttachHint("tut-hint-tap-monarchy");
            break;
        case 97:
            Wait(800);
            Speak("tut-round8-governments");
            // The two buttons belong to the card detail that the hint of step 96 has the player
            // open, hence the pause at the top of the step before they are marked.
            EmphasizeAfter(300, t.DetailButton(0), kLeft);
            Speak("tut-round8-governments1");
            ClearEmphases();
            EmphasizeAfter(300, t.DetailButton(1), kLeft);
            Speak("tut-round8-governments2");
            AttachHint("tut-hint-do-revolution");
            break;
        case 98:
            // Step 97 ends with its mark on the second button still showing, so that it stays
            // while the player acts on the hint. It is removed here, before anything else, and on
            // both paths.
            ClearEmphases();
            SuppressTablePulsing();
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                Wait(800);
            } else {
                Wait(800);
                Speak("tut-round8-revolution");
                Speak("tut-round8-revolution1");
                // The effects of the revolution are shown one at a time, each with its own mark,
                // and each mark is cleared before the next is placed. Without the clears, the
                // marks on the actions, the workers and the blue bank would pile up.
                EmphasizeAfterOffset(300, t.ActionsPanel(), kLeft, -180, -25);
                Speak("tut-round8-revolution-civil");
                ClearEmphases();
                EmphasizeAfter(300, t.WorkerPool(), kAbove);
                Speak("tut-round8-revolution-population");
                ClearEmphases();
                EmphasizeAfter(300, t.BlueBankLower(), kRight);
                Speak("tut-round8-revolution-corruption");
                ClearEmphases();
                Wait(500);
                SpeakAt("tut-round8-revolution-o", t.OpponentOverview());
                Wait(500);
                Speak("tut-round8-revolution-undo");
            }
            // Shared by both paths: a resumed game skips the explanation but still needs the undo,
            // since the following steps go on from the state before the revolution.
            AddPulsing(t.UndoButton());
            Speak("tut-round8-revolution-undo1");
            AttachHint("tut-hint-undo");
            break;
        case 99: {
            m_retryCount = 0;
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                const PlayerImage* image = GetCurrentPlayerImage();
                // After a load, exactly 5 civil actions brings back the two lines that introduce
                // the labs. With 4, or with no player image, the shorter line about continuing
                // with the labs is spoken instead. The hint after the branch is the same for both.
                if (image && image->GetCivilActions() == 5) {
                    Speak("tut-round8-new-science1-cont");
                    Speak("tut-round8-new-science2");
                } else {
                    Speak("tut-round8-cont-labs");
                }
            } else {
                Wait(1300);
                Speak("tut-round8-new-science");
                SpeakAt("tut-round8-new-science-tdj", tasmiroInRow);
                Speak("tut-round8-new-science1");
                Speak("tut-round8-new-science2");
            }
            AttachHint("tut-hint-upgrade-labs");
            SetCloseOnAction();
            break;
        }
        case 100:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                // The upgrade may have been made in the zoom. It is closed before the dialogue,
                // because the leader speaks from his place in the card row.
                if (m_elements->IsZoomOpen()) {
                    m_scene->CloseZoomArea();
                    m_session->RefreshTable();
                    Wait(600);
                }
                Wait(300);
                Speak("tut-round8-labs-upgraded");
                SpeakAt("tut-round8-labs-upgraded-tdj", tasmiroInRow);
            }
            Wait(800);
            Speak("tut-round8-card");
            SpeakAt("tut-round8-card-tdj", tasmiroInRow);
            Speak("tut-round8-card1");
            SpeakAt("tut-round8-card-tdj1", tasmiroInRow);
            Speak("tut-round8-card2");
            Speak("tut-round8-card3");
            SpeakAt("tut-round8-card-tdj2", tasmiroInRow);
            Speak("tut-round8-card4");
            ResetExpectedTakes(2);
            // Slot 2 is the same slot that tasmiroInRow points at, so the card that has been
            // speaking is the one whose take is expected. If the card moves to another slot, both
            // numbers have to change together.
            ExpectTakeAt(2);
            Speak("tut-round8-card5");
            AttachHint("tut-hint-take-tasmiro");
            SetCloseOnAction();
            break;
        case 101:
            SuppressTablePulsing();
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Speak("tut-round8-card-taken");
                SpeakAt("tut-round8-card-taken-tdj", tasmiroInHand);
            }
            Wait(800);
            Speak("tut-round8-end-turn");
            RestoreTablePulsing();
            Speak("tut-round8-end-turn1");
            AttachHint("tut-hint-end-turn");
            break;
        case 102:
            // Nothing is asked of the player here. The step follows the game through production
            // and the military draw, pausing for the lines after each, then waits until the next
            // politics or action phase before it lets the lesson move on.
            WaitForTrigger(TutorialTrigger::ProductionEnd);
            PauseGame();
            SpeakAt("tut-round8-production-tdj", tasmiroInHand);
            ResumeGame();
            WaitForTrigger(TutorialTrigger::MilitaryDrawn);
            PauseGame();
            Speak("tut-round8-production-cards");
            ResumeGame();
            WaitForPoliticsOrActions();
            break;
        case 103:
            // In a game played straight through, this step is empty. It exists for a load at this
            // point, where the greeting is given before the opponent's turn begins.
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                Wait(500);
            }
            break;
        case 104: {
            if (!opponent) break;
            // Made before the resume test, because both paths play an effect on this card. The
            // fresh path also speaks from it twice before the event is posted.
            MakeEffectCard("TASMIRO_DA_JOLBREK");
            m_scene->SwitchToPlayer(opponent, true);
            Highlight("events_deck");
            // This whole branch leaves the step before the event is posted below, so a game loaded
            // here does not play the opponent's event a second time.
            if (m_resumedFromSave) {
                Wait(800);
                SpeakWelcomeBack();
                PlayCardEffect("card_peek");
                const PlayerImage* image = opponent->GetImage();
                // Exactly 4 civil actions is taken as the turn still standing at the event: the
                // player is asked to confirm it. With another count, or no image, the line about
                // continuing the turn is spoken and no hint is attached.
                if (image && image->GetCivilActions() == 4) {
                    Speak("tut-round8-opp-politics-cont");
                    AttachHint("tut-hint-confirm-event");
                    SetCloseOnAction();
                } else {
                    Speak("tut-round8-opp-turn-cont");
                }
                break;
            }
            Wait(500);
            Speak("tut-round8-opp-politics");
            Wait(500);
            ShowCaption("Politics");
            Wait(1000);
            PlayCardEffect("card_peek");
            Wait(1000);
            SpeakAt("tut-round8-opp-politics-tdj", effect);
            SpeakAt("tut-round8-opp-politics-tdj1", effect);
            Wait(500);
            // The card and its position in the hand go in together and have to agree: the card is
            // fetched from position 0 and the last argument is 0 as well.
            PostGameEvent(new EventPlayEvent(opponent, m_elements->OpponentMilitaryHandCard(0), 0));
            Wait(800);
            PauseGame();
            SpeakAt("tut-round8-opp-politics-o", t.OpponentOverview());
            Speak("tut-round8-opp-politics1");
            SpeakAt("tut-round8-opp-politics-tdj2", effect);
            Speak("tut-round8-opp-politics2");
            ResumeGame();
            ShowHint("tut-hint-confirm-event");
            break;
        }
        case 105: {
            if (!opponent) break;
            const PlayerImage* image = opponent->GetImage();
            // As in step 90, the sum is read once and decides where the turn picks up. The
            // thresholds are 7, 6, 5, 3 and 2, so with 7 all five moves are made, and with 4 the
            // first three are skipped and the turn starts at the Velmora move. No image gives 0
            // and no moves.
            const int n = image ? image->GetCivilActions() + image->GetMilitaryActions() : 0;
            if (n >= 7) {
                Wait(1000);
                Speak("tut-round8-opp-event");
                Wait(1000);
                ShowCaption("Actions");
                Wait(2000);
                // The first move is posted by hand instead of through OpponentMove, because the
                // line about the event and the caption of the phase come before it. Its own line
                // follows after a pause.
                PostGameEvent(new EventIncreasePopulation(opponent, nullptr, -1, false));
                Wait(1000);
                Speak("tut-round8-opp-population");
            }
            if (n >= 6) {
                OpponentMove(new EventBuildStuff(opponent, m_elements->CardOfKind(kTemple, kAgeA), nullptr, -1, false),
                             "tut-round8-opp-temple");
            }
            if (n >= 5) {
                OpponentMove(new EventTakeCard(opponent, m_elements->CardById("UNIVERSITAS_CAROLINA"), 7),
                             "tut-round8-opp-university");
                Wait(1000);
                SpeakAt("tut-round8-opp-arm-race-tdj", effect);
                Speak("tut-round8-opp-arm-race");
                SpeakAt("tut-round8-opp-arm-race-o", t.OpponentOverview());
            }
            if (n >= 3) {
                OpponentMove(new EventVelmora(opponent, m_elements->CardOfKind(kInfantry, kAgeA), false));
            }
            if (n >= 2) {
                Wait(1000);
                // Position 0 is looked up at this moment, not kept from step 104, where the card
                // then at position 0 was played as the event.
                PostGameEvent(new EventPlayTactic(opponent, m_elements->OpponentMilitaryHandCard(0), 0));
                Wait(1000);
            }
            // Outside the tests on purpose of flow: even a turn resumed with too few actions for
            // any move still gets these lines and the hint to open the log, which step 106 needs.
            SpeakAt("tut-round8-opp-velmora-o", t.OpponentOverview());
            SpeakAt("tut-round8-opp-velmora-tdj", effect);
            AddPulsing(t.LogButton());
            Speak("tut-round8-opp-velmora");
            AttachHint("tut-hint-open-log");
            break;
        }
        case 106:
            Wait(2000);
            Speak("tut-round8-opp-log");
            SpeakAt("tut-round8-opp-log-tdj", effect);
            Speak("tut-round8-opp-log1");
            SpeakAt("tut-round8-opp-log-tdj1", effect);
            Speak("tut-round8-opp-log2");
            AttachHint("tut-hint-close-log");
            break;
        case 107:
            if (!opponent) break;
            EnableEventSaving();
            PostGameEvent(new EventEndTurn(opponent));
            // The game is held right after the end of the turn is posted, so that the caption
            // appears before production goes on. It is resumed before the wait for the military
            // draw, which a paused game would not reach.
            PauseGame();
            Wait(1000);
            ShowCaption("Production");
            Wait(1000);
            ResumeGame();
            WaitForTrigger(TutorialTrigger::MilitaryDrawn);
            PauseGame();
            SpeakAt("tut-round8-opp-card-tdj", effect);
            Speak("tut-round8-opp-card");
            SpeakAt("tut-round8-opp-card-tdj1", effect);
            // Takes back the peek started in step 104, on either of its paths. It stands after the
            // last line spoken from the effect card and before the opponent's closing line.
            PlayCardEffect("card_hide");
            SpeakAt("tut-round8-opp-card-o", t.OpponentOverview());
            ResumeGame();
            WaitForPoliticsOrActions();
            Wait(1000);
            break;
        default: break;
    }
}

}  // namespace Zov
