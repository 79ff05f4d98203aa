// Chapter 10: round 10 (steps 139 to 159), the last: a territory played,
// the colonisation auction against the opponent (warriors dragged into the
// bid, the bid lowered and confirmed, the opponent's offer looked at, the
// second bid), the colonists sent, the opponent's war won, his new leader,
// and the end back in the main menu. Each bidder's standing speaks for him.
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/TutorialScript.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/session/InfoDialog.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/dialogs/InfoDialogs.h"

namespace Zov {

using namespace script;

// Plays the last round as a fixed scene in which the tutorial makes the opponent's moves itself,
// by posting his game events between the spoken lines. The auction is scripted as a chain: the
// player bids 1, the opponent 3, the player 4, and the opponent then posts a bid without an
// amount. Elements are looked up when a step's body runs, so several short steps only wait until
// the next dialog can be searched. Steps that post events for the opponent queue nothing when
// there is none, and a step outside 139 to 159 does nothing.
void Tutorial::RunChapter10()
{
    const Targets t(*this);
    Player* opponent = GetOpponent();
    Player* local = GetCurrentPlayer();
    const TutorialTarget effect = t.EffectCard(*this);
    const TutorialTarget pyramids = t.PyramidsPicture();
    switch (m_step) {
        case 139:
            // The chapter is saved before event saving is turned off, so this is the point a
            // resumed game returns to. It is also the one step of the chapter that tests
            // m_resumedFromSave.
            SaveChapter(10);
            DisableEventSaving();
            RevealTokenBanks();
            // The greeting is added in front of the normal script here and replaces none of it.
            if (m_resumedFromSave) SpeakWelcomeBack();
            WaitForPoliticsOrActions();
            Wait(1000);
            ShowCaption("Politics");
            Wait(2000);
            Speak("tut-round10-intro");
            Speak("tut-round10-intro1");
            AttachHint("tut-hint-play-event");
            SetCloseOnAction();
            break;
        case 140:
            RevealTokenBanks();
            // A step of its own, because step 141 looks up the bid avatar and the colony card as
            // soon as its body runs. The auction has to be on screen by then.
            WaitForTrigger(TutorialTrigger::ColonizationShown);
            Wait(1500);
            break;
        case 141:
            // From here plain Speak lines come from the player's own standing in the auction. The
            // auction steps that talk set this again for themselves.
            SetDefaultAnchor(m_elements->BidAvatar(local));
            Speak("tut-round10-event-played");
            Speak("tut-round10-colonization");
            Speak("tut-round10-colony");
            // The offsets of the relative calls are fractions, not the tens and hundreds that
            // EmphasizeAfterOffset takes. The same pair, -0.4 and 0.21, is used again below when
            // the talk returns to the immediate part of the card.
            EmphasizeAfterRelative(300, m_elements->ColonyCard(), kRight, -0.4f, 0.21f);
            Speak("tut-round10-colony-immediate");
            ClearEmphases();
            EmphasizeAfterRelative(300, m_elements->ColonyCard(), kBelow, 0, -0.05f);
            Speak("tut-round10-colony-permanent");
            Speak("tut-round10-colony-permanent1");
            ClearEmphases();
            EmphasizeAfterRelative(300, m_elements->ColonyCard(), kRight, -0.4f, 0.21f);
            Speak("tut-round10-colony-immediate1");
            ClearEmphases();
            Speak("tut-round10-bid-force");
            EmphasizeAfterRelative(300, m_elements->BidMethods(), kBelow, 0, -0.2f);
            Speak("tut-round10-bid-methods");
            ClearEmphases();
            Speak("tut-round10-bid-methods1");
            // Demonstrates the very drag that the hint then asks for. The warrior is fetched with
            // false here, before it has been moved, and with true in step 142, after it has.
            ShowDragBetween(1000, m_elements->TrialWarrior(false), 0, 0, m_elements->SendingTarget(), 0, 0);
            Speak("tut-round10-bid-methods2");
            AttachHint("tut-hint-drag-warrior");
            break;
        case 142:
            // The card has to be made before the peek below and before the two lines spoken at the
            // effect target.
            MakeEffectCard("PYRAMIDS");
            SetDefaultAnchor(m_elements->BidAvatar(local));
            Wait(400);
            // A delay of 0 is enough, since the Wait just before has already given the pause.
            EmphasizeAfterRelative(0, m_elements->BidAmount(), kAbove, 0, 0.15f);
            Speak("tut-round10-bid-autoset");
            ClearEmphases();
            EmphasizeAfterRelative(400, m_elements->TrialWarrior(true), kBelow, 0, -0.15f);
            Speak("tut-round10-bid-autoset1");
            ClearEmphases();
            EmphasizeAfterRelative(400, m_elements->BidAvatar(local), kLeft, 0.2f, -0.3f);
            Speak("tut-round10-bid-autoset2");
            ClearEmphases();
            Speak("tut-round10-bid-open");
            Wait(400);
            // The peek and the hide frame the two lines spoken at the effect card. The hide comes
            // before the next plain Speak, which hands the word back to the default speaker.
            PlayCardEffect("card_peek");
            Wait(400);
            SpeakAt("tut-round10-bid-open-v", effect);
            SpeakAt("tut-round10-bid-open-v1", effect);
            PlayCardEffect("card_hide");
            Speak("tut-round10-bid-open1");
            AddPulsing(t.BidDownArrow());
            Speak("tut-round10-bid-open2");
            // The bid has to be lowered twice. This step asks for both, step 143 repeats the
            // request for the one that is left, and step 144 comments on the result.
            AttachHint("tut-hint-lower-bid-twice");
            SetCloseOnAction();
            break;
        case 143:
            // The hint is queued on its own, as this step has no spoken line for it to hang on.
            ShowHint("tut-hint-lower-bid-once");
            break;
        case 144:
            SetDefaultAnchor(m_elements->BidAvatar(local));
            Wait(400);
            EmphasizeAfterRelative(400, m_elements->SendingTarget(), kAbove, 0, 0.1f);
            Speak("tut-round10-bid-reset");
            ClearEmphases();
            Speak("tut-round10-bid-reset1");
            EmphasizeAfterRelative(400, m_elements->BidAmount(), kAbove, 0, 0.15f);
            Speak("tut-round10-bid-reset2");
            ClearEmphases();
            AddPulsing(t.BidConfirmButton());
            Speak("tut-round10-bid-confirm");
            AttachHint("tut-hint-bid1");
            break;
        case 145:
            // Leaves before anything is queued, so without an opponent the step is empty and ends
            // at once, and no event is built for a null player.
            if (!opponent) break;
            SetDefaultAnchor(m_elements->BidAvatar(local));
            Wait(400);
            Speak("tut-round10-opp-bid");
            Wait(200);
            SpeakAt("tut-round10-opp-bid-o", t.BidAvatar(opponent));
            Wait(1000);
            // He announces his offer first and the bid of 3 follows, so the player hears it before
            // the number changes. It beats the player's 1 and is the figure that step 148 has to
            // top with 4.
            PostGameEvent(new EventColonisationBid(opponent, 3));
            Wait(400);
            EmphasizeAfterRelative(0, m_elements->BidAvatar(opponent), kLeft, -0.35f, 0);
            Wait(600);
            Speak("tut-round10-opp-bid1");
            ClearEmphases();
            Wait(300);
            Speak("tut-round10-second-bid");
            Speak("tut-round10-second-bid1");
            Speak("tut-round10-examine");
            EmphasizeAfterRelative(300, m_elements->BidAvatar(opponent), kBelow, 0, -0.15f);
            Speak("tut-round10-examine1");
            ClearEmphases();
            Speak("tut-round10-examine2");
            AddPulsing(t.BidAvatar(opponent));
            Speak("tut-round10-examine3");
            AttachHint("tut-hint-colonization-opp");
            break;
        // Gives the opponent's offer time to open. Step 147 looks up his units the moment its body
        // runs and would search too early without this pause.
        case 146: Wait(600); break;
        case 147:
            SetDefaultAnchor(m_elements->BidAvatar(local));
            EmphasizeAfterRelative(800, m_elements->OfferUnit(opponent, kInfantry, kAgeI), kBelow, 0.09f, -0.1f);
            Speak("tut-round10-opp-options");
            ClearEmphases();
            // Two marks on the same infantry element, at 0 and 0.09 across, stand for two units
            // and come 200 apart. The cavalry mark waits until 1200 so that it reads as a separate
            // item.
            EmphasizeAfterRelative(300, m_elements->OfferUnit(opponent, kInfantry, kAgeI), kBelow, 0, -0.1f);
            EmphasizeAfterRelative(500, m_elements->OfferUnit(opponent, kInfantry, kAgeI), kBelow, 0.09f, -0.1f);
            EmphasizeAfterRelative(1200, m_elements->OfferUnit(opponent, kCavalry, kAgeI), kBelow, 0.18f, -0.1f);
            Speak("tut-round10-opp-options1");
            ClearEmphases();
            SpeakAt("tut-round10-opp-options-o", t.BidAvatar(opponent));
            Wait(300);
            break;
        case 148:
            SetDefaultAnchor(m_elements->BidAvatar(local));
            // Called directly and not queued, so it takes effect before the warrior and the hand
            // card are looked up further down in this step.
            m_elements->ShowOwnBidColumn();
            Wait(300);
            Speak("tut-round10-opp-return");
            EmphasizeAfterRelative(300, m_elements->TrialWarrior(false), kBelow, 0, -0.1f);
            EmphasizeAfterRelative(500, m_elements->TrialWarrior(false), kBelow, 0.09f, -0.1f);
            Speak("tut-round10-our-options");
            // Removes one mark by its index where ClearEmphases would remove both. One warrior
            // stays marked while the hand card is marked beside it, and the two are shown together
            // as the player's means.
            RemoveEmphasis(0);
            EmphasizeAfterRelative(0, m_elements->DialogHandCard(0), kBelow, 0, 0);
            Speak("tut-round10-our-options1");
            ClearEmphases();
            EmphasizeAfterRelative(600, m_elements->DialogHandCard(0), kRight, -0.4f, 0.15f);
            Speak("tut-round10-our-options2");
            ClearEmphases();
            Speak("tut-round10-our-options3");
            Speak("tut-round10-our-options4");
            // The required bid is 4, one more than the 3 posted for the opponent in step 145.
            // Changing either number means changing the other, along with the spoken lines.
            AttachHint("tut-hint-bid4");
            SetCloseOnAction();
            break;
        case 149:
            if (!opponent) break;
            SetDefaultAnchor(m_elements->BidAvatar(local));
            Wait(400);
            SpeakAt("tut-round10-auction-end-o", t.BidAvatar(opponent));
            SpeakAt("tut-round10-auction-end-o1", t.BidAvatar(opponent));
            Wait(500);
            // Unlike the bid in step 145, this one carries no amount, and the lines around it
            // announce the end of the auction. It is posted after he has spoken, so that his words
            // come first.
            PostGameEvent(new EventColonisationBid(opponent));
            Wait(1000);
            Speak("tut-round10-auction-end");
            AddPulsing(t.DialogOkButton());
            Speak("tut-round10-auction-end1");
            AttachHint("tut-hint-tap-ok");
            break;
        // Another pause between two dialogs: the player has just confirmed, and step 151 looks up
        // the sending target at once.
        case 150: Wait(500); break;
        case 151:
            // The auction is over, so the speaker moves from the bid avatar to the player's
            // overview. The later steps set no anchor of their own, and their plain Speak lines go
            // on using this one.
            SetDefaultAnchor(m_elements->OwnOverview());
            Speak("tut-round10-sending");
            EmphasizeAfterRelative(300, m_elements->SendingTarget(), kRight, -0.15f, -0.07f);
            Speak("tut-round10-sending1");
            ClearEmphases();
            Speak("tut-round10-sending2");
            AttachHint("tut-hint-send-card");
            SetCloseOnAction();
            break;
        case 152:
            // The card, the warrior and the confirmation are sent in three steps, 151 to 153, each
            // waiting for one action. All three mark the same spot on the sending target.
            Wait(400);
            EmphasizeAfterRelative(300, m_elements->SendingTarget(), kRight, -0.15f, -0.07f);
            Speak("tut-round10-card-sent");
            ClearEmphases();
            Speak("tut-round10-card-sent1");
            AttachHint("tut-hint-send-warrior");
            SetCloseOnAction();
            break;
        case 153:
            Wait(400);
            EmphasizeAfterRelative(300, m_elements->SendingTarget(), kRight, -0.15f, -0.07f);
            Speak("tut-round10-warrior-sent");
            ClearEmphases();
            AddPulsing(t.SendingConfirmButton());
            Speak("tut-round10-warrior-sent1");
            AttachHint("tut-hint-colonize-confirm");
            SetCloseOnAction();
            break;
        case 154:
            // The opponent is needed for the war event near the end, but the test stands at the
            // top so that the long dialogue is not played without its outcome.
            if (!opponent) break;
            Wait(800);
            Speak("tut-round10-colonized");
            Speak("tut-round10-colonized1");
            EmphasizeAfter(300, t.IslandPart(), kBelow);
            Speak("tut-round10-colonized2");
            ClearEmphases();
            Wait(1000);
            Speak("tut-round10-done");
            SpeakAt("tut-round10-done-o", t.OpponentOverview());
            Speak("tut-round10-done1");
            SpeakAt("tut-round10-done-o1", t.OpponentOverview());
            Speak("tut-round10-done2");
            Speak("tut-round10-done3");
            Speak("tut-round10-done4");
            Speak("tut-round10-done5");
            SpeakAt("tut-round10-done-o2", t.OpponentOverview());
            Speak("tut-round10-done6");
            SpeakAt("tut-round10-whining-o", t.OpponentOverview());
            SpeakAt("tut-round10-whining-o1", t.OpponentOverview());
            Speak("tut-round10-whining");
            SpeakAt("tut-round10-whining-o2", t.OpponentOverview());
            // The armies as the Pyramids compare them: ours is the greater.
            PostTutorialCommand(kSetUpFinalWar);
            SpeakAt("tut-round10-breaking-v", pyramids);
            Speak("tut-round10-breaking");
            SpeakAt("tut-round10-breaking-v1", pyramids);
            Speak("tut-round10-breaking1");
            SpeakAt("tut-round10-breaking-v2", pyramids);
            SpeakAt("tut-round10-breaking-v3", pyramids);
            SpeakAt("tut-round10-breaking-o", t.OpponentOverview());
            SpeakAt("tut-round10-breaking-v4", pyramids);
            SpeakAt("tut-round10-breaking-o1", t.OpponentOverview());
            Wait(1500);
            SpeakAt("tut-round10-war-o", t.OpponentOverview());
            SpeakAt("tut-round10-war-o1", t.OpponentOverview());
            Wait(1000);
            // The opponent attacks and the player is the target. The card is passed both as an
            // object and as its hand position, so the two 3s must stay equal. It is fetched when
            // the step's body runs, well before the lines above have played, so nothing queued in
            // between may move it.
            PostGameEvent(new EventPlayAggressionOrWar(opponent, local, m_elements->OpponentMilitaryHandCard(3), 3));
            Wait(1000);
            SpeakAt("tut-round10-war-o2", t.OpponentOverview());
            ShowHint("tut-hint-confirm-war");
            break;
        case 155:
            SuppressTablePulsing();
            Wait(1000);
            Speak("tut-round10-war");
            SpeakAt("tut-round10-war-v", pyramids);
            SpeakAt("tut-round10-war-v1", pyramids);
            SpeakAt("tut-round10-war-v2", pyramids);
            Speak("tut-round10-war1");
            SpeakAt("tut-round10-war-v3", pyramids);
            SpeakAt("tut-round10-war-v4", pyramids);
            // Queued just before the one line that refers to it, so the reminder is not marked
            // during the longer talk about the war.
            EmphasizeAfter(300, t.FirstReminder(), kBelow);
            SpeakAt("tut-round10-war-v5", pyramids);
            ClearEmphases();
            Speak("tut-round10-war2");
            ShowHint("tut-hint-final-war");
            break;
        case 156:
            // Speaks nothing and only holds the script until the war has been evaluated. Step 157
            // announces the victory and must not get ahead of the result.
            WaitForTrigger(TutorialTrigger::WarEvaluated);
            Wait(1000);
            break;
        case 157:
            Wait(1000);
            Speak("tut-round10-victory");
            SpeakAt("tut-round10-victory-o", t.OpponentOverview());
            Wait(500);
            break;
        // The braces are required: C++ does not allow the jump to case 159 to pass the
        // initialisation of leader and at.
        case 158: {
            if (!opponent) break;
            // Runs directly, ahead of the queued lines below. If there is no last dialog, or it is
            // of another type, the cast gives null and nothing is closed.
            if (auto* result = dynamic_cast<Dialog*>(m_elements->LastDialog())) {
                // The session waits for the result's OK: it is given here, or
                // the opponent's turn never goes on.
                if (auto* info = dynamic_cast<BasicInfoDialog*>(result))
                    if (InfoDialog* model = info->GetWaitingModel()) model->Close();
                // Also reached when the dialog is not a BasicInfoDialog or has no waiting model;
                // it is then simply hidden.
                result->Hide(false);
            }
            Wait(1000);
            SpeakAt("tut-round10-retiring", t.OpponentOverview());
            // The opponent's turn is played in the order of the game: politics is passed first,
            // then the card is taken, then it is played. The leader cannot be played before he has
            // been taken.
            PostGameEvent(new EventPassPolitic(opponent));
            Wait(1000);
            // The leader is taken where this table's row holds him (two
            // players' rows slide by their own count).
            const CardDefinition* leader = m_elements->CardById("LODVAN_KORMAVEL_GROMPEL");
            const int at = m_elements->RowPositionOf(leader);
            // Position 0 is valid, hence the test for >= 0. A leader found at 7 is taken from 7,
            // while a negative result, meaning he was not found, becomes 10.
            PostGameEvent(new EventTakeCard(opponent, leader, at >= 0 ? at : 10));
            Wait(1000);
            PostGameEvent(new EventPlayLeader(opponent, leader, nullptr, false));
            Wait(2000);
            SpeakAt("tut-round10-new-leader", t.OpponentOverview());
            Wait(800);
            break;
        }
        case 159:
            // These calls on the scene are made directly, so the player's own board and the music
            // are requested before the first farewell line. Without a local player only the switch
            // is skipped.
            if (local) m_scene->SwitchToPlayer(local, true);
            m_scene->PlayMusic(6, true);
            SuppressTablePulsing();
            Wait(800);
            Speak("tut-round10-end");
            Speak("tut-round10-end1");
            Speak("tut-round10-end2");
            Speak("tut-round10-end3");
            Speak("tut-round10-end4");
            SpeakAt("tut-round10-end-v", pyramids);
            SpeakAt("tut-round10-end-v1", pyramids);
            SpeakAt("tut-round10-end-v2", pyramids);
            // Has to stay last, after the final lines, since it closes the tutorial and nothing
            // queued behind it would belong to the scene.
            EndTutorial();
            break;
        default: break;
    }
}

}  // namespace Zov
