// Chapter 9: round 9 (steps 108 to 138): the event decks in the card list,
// a territory played, the opponent's strength and tactic, the leaders
// exchanged, a technology taken and played, actions spent on strength, the
// last civil card, discarding, the end of the age, the opponent's
// aggression defended and the opponent's scripted turn. From step 124 the
// lines without a named speaker come from the own leader.
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/screens/tutorial/TutorialScript.h"
#include "game/session/events/ActionEvents.h"
#include "game/session/events/PoliticsEvents.h"
#include "game/session/states/EventEvaluation.h"

namespace Zov {

using namespace script;

namespace {

// The session's event evaluation, when it is the current state, closed as OK would.
void FinishEventEvaluation(GameSession& session)
{
    // The cast gives null when the session is in another state, or has no current state, so a call
    // at the wrong moment does nothing. Steps 112 and 115 can therefore call this without checking
    // whether the player has already confirmed the event.
    if (auto* evaluation = dynamic_cast<GameSession::EventEvaluation*>(session.GetCurrentState()))
        evaluation->CloseEvent();
}

}  // namespace

// Plays one step of the round 9 lesson, chosen by m_step. The first half moves between the event
// lists, the opponent's board and the card details, with steps that open a view by a hint and a
// following step that closes it. The second half covers the player's own moves, the discard and
// the end of the age, then the opponent's attack and turn. Marks, pulses, the default placement
// and the default speaker are kept outside this method, so a step must clear or replace what the
// last one left. Resumed steps work out a shorter path, some of them from the actions or workers
// left.
void Tutorial::RunChapter9()
{
    const Targets t(*this);
    Player* opponent = GetOpponent();
    const TutorialTarget tasmiro = t.HandCard("TASMIRO_DA_JOLBREK");
    const TutorialTarget effect = t.EffectCard(*this);
    const TutorialTarget pyramids = t.PyramidsPicture();
    // These choose the list in EventEntry, and the second argument of that call is the position
    // within the list.
    constexpr int kPast = 0, kCurrent = 1, kFuture = 2;
    switch (m_step) {
        case 108:
            SaveChapter(9);
            RevealTokenBanks();
            if (m_resumedFromSave)
                SpeakWelcomeBack();
            else
                Wait(800);
            WaitForPoliticsOrActions();
            Speak("tut-round9-mil-cards");
            // The same position 1 is pulsed in step 110 as the card to play, so the card explained
            // here is the one the player is asked for later.
            Emphasize(t.MilitaryHandCard(1), kAbove);
            Speak("tut-round9-mil-cards1");
            ClearEmphases();
            SpeakAt("tut-round9-mil-cards-tdj", tasmiro);
            AddPulsing(t.EventDeck(0));
            AddPulsing(t.EventDeck(1));
            Speak("tut-round9-mil-cards2");
            AttachHint("tut-hint-tap-event-decks");
            SetCloseOnAction();
            break;
        case 109:
            RevealTokenBanks();
            Wait(1500);
            EmphasizeAfter(400, t.EventEntry(kPast, 0), kBelow);
            EmphasizeAfter(600, t.EventEntry(kPast, 1), kBelow);
            EmphasizeAfter(800, t.EventEntry(kCurrent, 0), kBelow);
            Speak("tut-round9-events");
            // Marks are numbered in the order they were added. Number 2 is the third, on the
            // current event, so the two on the past events are left for the line about events
            // already played.
            RemoveEmphasis(2);
            Speak("tut-round9-events-played");
            ClearEmphases();
            Emphasize(t.EventEntry(kCurrent, 0), kBelow);
            Speak("tut-round9-events-current");
            ClearEmphases();
            EmphasizeAfterOffset(400, t.EventEntry(kFuture, 1), kBelow, 0, 50);
            EmphasizeAfterOffset(600, t.EventEntry(kFuture, 0), kBelow, 0, 50);
            Speak("tut-round9-events-future");
            // The first mark added was on entry 1, so removing number 0 leaves the one on entry 0
            // for the line about the player's own event. Entry 1 is marked again by itself for the
            // line after that.
            RemoveEmphasis(0);
            Speak("tut-round9-events-future-own");
            ClearEmphases();
            EmphasizeOffset(t.EventEntry(kFuture, 1), kBelow, 0, 50);
            Speak("tut-round9-events-future-enemy");
            ClearEmphases();
            Speak("tut-round9-events-next");
            Speak("tut-round9-events-closed");
            Wait(500);
            break;
        case 110:
            // The list was opened by the tap that step 108 asks for. It is closed here by the
            // script, before the player has to reach the hand to play the card.
            m_elements->HideCardList();
            Wait(500);
            ShowCaption("Politics");
            Wait(1000);
            AddPulsing(t.MilitaryHandCard(1));
            Speak("tut-round9-events-closed1");
            AttachHint("tut-hint-play-territory");
            SetCloseOnAction();
            break;
        case 111:
            Wait(4000);
            Speak("tut-round9-event-played");
            SpeakAt("tut-round9-event-played-o", t.OpponentOverview());
            SpeakAt("tut-round9-event-played-tdj", tasmiro);
            Speak("tut-round9-event-played1");
            Wait(400);
            break;
        case 112:
            // The player may or may not have confirmed the event during step 111. Closing it here
            // lets the lesson go on in both cases, because the helper does nothing if the
            // evaluation is no longer the current state.
            FinishEventEvaluation(*m_session);
            Wait(2000);
            Speak("tut-round9-event-confirmed");
            AttachHint("tut-hint-tap-event-decks2");
            SetCloseOnAction();
            break;
        case 113:
            Wait(1000);
            Speak("tut-round9-events-again-current");
            EmphasizeAfterOffset(400, t.EventEntry(kCurrent, 2), kBelow, 0, 50);
            EmphasizeAfterOffset(600, t.EventEntry(kCurrent, 1), kBelow, 0, 50);
            EmphasizeAfterOffset(800, t.EventEntry(kCurrent, 0), kBelow, 0, 50);
            Speak("tut-round9-events-again-current1");
            RemoveEmphasis(0);
            // Both calls remove number 0, since the second mark takes that number once the first
            // has gone. The marks were added for entries 2, 1 and 0, so the one left is on entry
            // 0.
            RemoveEmphasis(0);
            Speak("tut-round9-events-again-our");
            ClearEmphases();
            EmphasizeAfterOffset(800, t.EventEntry(kCurrent, 2), kBelow, 0, 50);
            // The delays are out of step with the order of the calls: entry 2 is marked at 800,
            // entry 0 at 1200 and entry 1 at 1600. The jumping order goes with the line about
            // shuffling.
            EmphasizeAfterOffset(1600, t.EventEntry(kCurrent, 1), kBelow, 0, 50);
            EmphasizeAfterOffset(1200, t.EventEntry(kCurrent, 0), kBelow, 0, 50);
            Speak("tut-round9-events-again-shuffled");
            ClearEmphases();
            Speak("tut-round9-events-again-done");
            Wait(500);
            break;
        case 114:
            // A fresh game has the card list open from step 113 and closes it. After a load there
            // is no list to close, and the step waits for the automatic confirmation instead.
            if (m_resumedFromSave) {
                WaitForTrigger(TutorialTrigger::AutoConfirm);
                Wait(1000);
            } else {
                m_elements->HideCardList();
            }
            break;
        case 115:
            if (m_resumedFromSave) {
                // A load can bring the game back with the event still being evaluated, so it is
                // closed before the greeting. Played straight through, this was already done in
                // step 112.
                FinishEventEvaluation(*m_session);
                SpeakWelcomeBack();
            }
            Wait(1000);
            ShowCaption("Actions");
            Wait(2000);
            Speak("tut-round9-new-cards");
            Speak("tut-round9-new-cards1");
            SpeakAt("tut-round9-new-cards-tdj", tasmiro);
            EmphasizeAfter(800, t.MilitaryHandCard(5), kAbove);
            Speak("tut-round9-new-cards2");
            ClearEmphases();
            SpeakAt("tut-round9-new-cards-tdj1", tasmiro);
            AddPulsing(t.OpponentOverview());
            Speak("tut-round9-new-cards3");
            AttachHint("tut-hint-tap-opp");
            break;
        case 116:
            Wait(800);
            SpeakAt("tut-round9-opp-tapped-o", t.OpponentOverview());
            Wait(400);
            Speak("tut-round9-opp-tapped");
            AttachHint("tut-hint-tap-opp-military");
            break;
        case 117:
            Wait(800);
            AddPulsing(t.OpponentTactic());
            Speak("tut-round9-opp-military-tapped");
            AttachHint("tut-hint-tap-opp-tactic");
            break;
        case 118: {
            Wait(800);
            Speak("tut-round9-opp-tactic-tapped");
            // Taken after the pause, because the tactic's detail is opened by the tap asked for in
            // step 117. The same pointer is used for both groups of marks, so the detail must stay
            // open to the end of the step; step 119 closes it.
            Duv::Component* detail = m_elements->DetailCard();
            EmphasizeAfterRelative(400, detail, kAbove, -0.1f, 0.65f);
            EmphasizeAfterRelative(600, detail, kAbove, 0.1f, 0.65f);
            Speak("tut-round9-opp-tactic-tapped1");
            ClearEmphases();
            EmphasizeAfterRelative(400, detail, kBelow, 0, -0.05f);
            Speak("tut-round9-opp-tactic-tapped2");
            ClearEmphases();
            Wait(400);
            break;
        }
        case 119: {
            // The card has to exist before its effect is played and before the first line is
            // spoken from it further down in this step. Steps 120 and 122 use the same card again.
            MakeEffectCard("TASMIRO_DA_JOLBREK");
            m_scene->ShowCardDetail(nullptr);
            EmphasizeAfter(300, t.BlueToken(kInfantry, kAgeI, 0, opponent), kAbove);
            EmphasizeAfter(500, t.BlueToken(kInfantry, kAgeI, 1, opponent), kAbove);
            EmphasizeAfter(700, t.BlueToken(kInfantry, kAgeA, 0, opponent), kAbove);
            EmphasizeAfter(900, t.BlueToken(kInfantry, kAgeA, 1, opponent), kAbove);
            Speak("tut-round9-opp-enemy-str");
            ClearEmphases();
            // Started before the card's first line, with a pause between them so that the card is
            // in view when it speaks. It stays out through steps 120 and 121 and is hidden in step
            // 122.
            PlayCardEffect("card_peek");
            Wait(500);
            EmphasizeAfterRelative(400, m_elements->BoardCard(kInfantry, kAgeI, opponent), kBelow, 0, -0.05f);
            EmphasizeAfterRelative(700, m_elements->BoardCard(kInfantry, kAgeA, opponent), kBelow, 0, -0.05f);
            SpeakAt("tut-round9-opp-enemy-str-tdj", effect);
            ClearEmphases();
            EmphasizeAfterRelative(1200, m_elements->OpponentTacticCard(), kBelow, 0, -0.05f);
            Speak("tut-round9-opp-enemy-str1");
            ClearEmphases();
            SpeakAt("tut-round9-opp-enemy-detail-tdj", effect);
            // The strength explained is the opponent's, from the mark on his avatar.
            AddPulsing(t.StrengthMark(opponent));
            Speak("tut-round9-opp-enemy-detail");
            AttachHint("tut-hint-enemy-str-detail");
            SetCloseOnAction();
            break;
        }
        case 120:
            // The strength mark has been pulsing since step 119. It has done its work once the
            // player has opened the detail, so it stops before the explanation.
            ClearPulsing();
            Wait(2000);
            SpeakAt("tut-round9-opp-enemy-detail-tdj1", effect);
            break;
        case 121:
            // Closes the detail only when the one showing is of kind 'x'. If the player has
            // already closed it, or another kind is up, it is left alone and the step just waits.
            if (m_scene->GetRatingDetailKind() == 'x') m_scene->CloseRatingDetail();
            Wait(600);
            break;
        case 122:
            m_scene->CloseZoomArea();
            Wait(800);
            SpeakAt("tut-round9-opp-leader-ability-tdj", effect);
            Speak("tut-round9-opp-leader-ability");
            SpeakAt("tut-round9-opp-leader-closed-tdj", effect);
            Speak("tut-round9-opp-leader-closed");
            Speak("tut-round9-opp-leader-closed1");
            SpeakAt("tut-round9-opp-leader-closed-o", t.OpponentOverview());
            // Ends the peek begun in step 119, after the last line from this card and before the
            // player is sent back to the own board.
            PlayCardEffect("card_hide");
            AddPulsing(t.OwnOverview());
            Speak("tut-round9-opp-leader-closed2");
            AttachHint("tut-hint-return");
            SetCloseOnAction();
            break;
        case 123:
            Wait(1000);
            EmphasizeAfterOffset(400, t.CivilDeck(), kLeft, 30, 40);
            Speak("tut-round9-exchanging");
            ClearEmphases();
            Speak("tut-round9-exchanging1");
            SpeakAt("tut-round9-exchanging-tdj", tasmiro);
            Speak("tut-round9-exchanging2");
            Speak("tut-round9-exchanging3");
            Speak("tut-round9-exchanging4");
            AttachHint("tut-hint-play-tasmiro");
            SetCloseOnAction();
            break;
        case 124:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                Wait(800);
            } else {
                // From here on, lines without a speaker of their own are anchored at the leader.
                // This chapter does not change the anchor again until the defence dialog of step
                // 137, so it has to be set before the first line after the exchange.
                SetDefaultAnchor(m_elements->LeaderSpeaker());
                Wait(1000);
                Speak("tut-round9-leader-played");
                EmphasizeOffset(t.ActionsPanel(), kLeft, -120, -25);
                Speak("tut-round9-leader-played1");
                ClearEmphases();
                Speak("tut-round9-leader-played2");
                SpeakAt("tut-round9-leader-played-v", pyramids);
                Speak("tut-round9-leader-played3");
                SpeakAt("tut-round9-leader-played-v1", pyramids);
                SpeakAt("tut-round9-leader-played-v2", pyramids);
                SpeakAt("tut-round9-leader-played-v3", pyramids);
                Wait(800);
                Speak("tut-round9-science");
            }
            // Left in place when the step ends, so that the science counter stays marked while the
            // player follows the hint. Step 125 clears it as its first action.
            EmphasizeAfterOffset(400, t.Counter('s'), kBelow, 80, 0);
            AddPulsing(t.OwnOverview());
            Speak("tut-round9-science1");
            AttachHint("tut-hint-tap-new-leader");
            SetCloseOnAction();
            break;
        case 125:
            ClearEmphases();
            Wait(800);
            Speak("tut-round9-tasmiro");
            Speak("tut-round9-tasmiro1");
            Speak("tut-round9-tasmiro2");
            Speak("tut-round9-tasmiro3");
            Wait(400);
            break;
        case 126:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                Wait(600);
                // A loaded game gets the hint by itself, without the line that introduces the card
                // and without the pulse on the row. The fresh path attaches the same hint to its
                // spoken line.
                ShowHint("tut-hint-take-and-play-cartography");
            } else {
                m_scene->ShowCardDetail(nullptr);
                Wait(600);
                // The pulse and the hint belong together: the card to take is expected at row slot
                // 2, so a change of the row for this round would have to change this number too.
                AddPulsing(t.Row(2));
                Speak("tut-round9-cartography");
                AttachHint("tut-hint-take-and-play-cartography");
                SetCloseOnAction();
            }
            break;
        case 127:
            Wait(800);
            Speak("tut-round9-cartography-played");
            SpeakAt("tut-round9-cartography-played-v", pyramids);
            Speak("tut-round9-cartography-played1");
            AttachHint("tut-hint-zoom-blue");
            SetCloseOnAction();
            break;
        case 128: {
            Wait(800);
            MyCard* exploration = m_elements->SpecialTechCard(0);
            EmphasizeAfter(300, t.SpecialTech(0), kAbove);
            Speak("tut-round9-blue-zoomed");
            ClearEmphases();
            EmphasizeAfterRelative(300, exploration, kBelow, -0.15f, -0.05f);
            EmphasizeAfterRelative(1000, exploration, kBelow, 0.23f, -0.05f);
            Speak("tut-round9-blue-zoomed1");
            // Takes away the first mark, the one at the left offset, and leaves the one at the
            // right offset for the next line. The card is the same for both.
            RemoveEmphasis(0);
            Speak("tut-round9-blue-zoomed2");
            ClearEmphases();
            Wait(400);
            break;
        }
        case 129:
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
                const PlayerImage* image = GetCurrentPlayerImage();
                // A missing image counts as no free workers. The later test on the infantry slot
                // checks the pointer again, so this case falls through to the full hint.
                const int free = image ? image->freeWorkers : 0;
                // Picks the hint by what is still to be done. One free worker asks for one more
                // population and a warrior; two or more ask for the warrior alone. With none free,
                // three or more infantry means only population is left, while with two infantry
                // the whole sequence is asked for. The tests run in order, so the infantry count
                // matters only when no worker is free.
                const char* hint = free == 1   ? "tut-hint-pop-warrior"
                                   : free >= 2 ? "tut-hint-warrior"
                                   : image && image->Slot(kInfantry, kAgeA).count >= 3 ? "tut-hint-pop"
                                                                                      : "tut-hint-pop-pop-warrior";
                ShowHint(hint);
                break;
            }
            m_scene->CloseZoomArea();
            Wait(800);
            // Holds only for the lines of this step. Step 130 sets it back to empty before
            // anything else, on both of its paths.
            m_defaultPlacement = "strength";
            EmphasizeAfter(1000, t.MilitaryHandCard(5), kAbove);
            Speak("tut-round9-strength");
            Speak("tut-round9-strength1");
            ClearEmphases();
            Speak("tut-round9-strength2");
            EmphasizeAfter(400, t.Row(9), kBelow);
            Speak("tut-round9-strength3");
            ClearEmphases();
            Wait(400);
            // The blue bank is marked just before the line about spending and cleared right after
            // it, so the hint that follows stands without a mark.
            EmphasizeAfter(300, t.BlueBankLower(), kRight);
            Speak("tut-round9-spending");
            ClearEmphases();
            Speak("tut-round9-spending1");
            AttachHint("tut-hint-pop-pop-warrior");
            SetCloseOnAction();
            break;
        case 130:
            m_defaultPlacement = "";
            if (m_resumedFromSave) SpeakWelcomeBack();
            // The moves asked for in step 129 can be made in the zoom, so it may still be open
            // here. The row must be visible before the player is asked to take a card from it.
            if (m_elements->IsZoomOpen()) {
                m_scene->CloseZoomArea();
                m_session->RefreshTable();
            }
            Wait(800);
            Speak("tut-round9-last-civil");
            SpeakAt("tut-round9-last-civil-v", pyramids);
            Speak("tut-round9-last-civil1");
            SpeakAt("tut-round9-last-civil-v1", pyramids);
            Speak("tut-round9-last-civil2");
            ResetExpectedTakes(3);
            // Slot 0 is the one slot named after the reset, so that is where the take is expected.
            // The hint speaks of what is pulsing, which ties it to this call rather than to a
            // named card.
            ExpectTakeAt(0);
            Speak("tut-round9-last-civil3");
            AttachHint("tut-hint-take-pulsing");
            SetCloseOnAction();
            break;
        case 131:
            SuppressTablePulsing();
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(500);
                Speak("tut-round9-end-turn");
            }
            RestoreTablePulsing();
            // Added after table pulsing has been restored. Put before that, it would fall in the
            // stretch where pulses are held back.
            AddPulsing(t.EndTurnButton());
            Speak("tut-round9-end-turn1");
            AttachHint("tut-hint-end-turn");
            break;
        case 132:
            if (m_resumedFromSave) SpeakWelcomeBack();
            // Removes the pulse that step 131 put on the end-turn button, which would otherwise go
            // on through the discard.
            ClearPulsingComponents();
            Wait(1000);
            ShowCaption("Discard");
            Wait(2000);
            Speak("tut-round9-discard");
            // The offsets are 61 apart, from -104 through -43 to 18, so the three marks stand side
            // by side along the panel. Step 137 uses the same three offsets, and all six calls
            // have to change together if the panel does.
            EmphasizeAfterOffset(100, t.ActionsPanel(), kBelow, -104, 0);
            EmphasizeAfterOffset(300, t.ActionsPanel(), kBelow, -43, 0);
            EmphasizeAfterOffset(500, t.ActionsPanel(), kBelow, 18, 0);
            Speak("tut-round9-discard1");
            ClearEmphases();
            {
                // The cards a discard should take: this table's hand keeps its own order.
                const std::vector<CardInstance*> least = m_elements->LeastUsefulMilitaryCards();
                const int delays[] = {300, 800, 1000};
                // Stops at the end of the list or after three cards, whichever comes first, so the
                // delay table is not read past its end. With two cards the marks come at 300 and
                // 800; with none, no mark is placed and the lines are still spoken.
                for (size_t i = 0; i < least.size() && i < 3; ++i)
                    EmphasizeAfterRelative(delays[i], m_elements->ViewOf(least[i]), kAbove, -0.1f, 0.1f);
            }
            Speak("tut-round9-discard2");
            ClearEmphases();
            Speak("tut-round9-discard3");
            AttachHint("tut-hint-discard");
            SetCloseOnAction();
            // Set to zero for the count of this step. Step 83 starts the same member at 1, so a
            // step that uses it has to set its own starting value.
            m_secondaryCount = 0;
            break;
        case 133:
            // Held at once, so that production does not run ahead of the line that announces it.
            // The resume has to come before the wait for the end of production, which would
            // otherwise not arrive.
            PauseGame();
            Wait(1500);
            Speak("tut-round9-production");
            ResumeGame();
            WaitForTrigger(TutorialTrigger::ProductionEnd);
            PauseGame();
            Speak("tut-round9-draw");
            ResumeGame();
            break;
        case 134:
            // A load can land here close to the end of the age, so the greeting is spoken with the
            // game paused. Played straight through, the step goes directly to the wait.
            if (m_resumedFromSave) {
                PauseGame();
                SpeakWelcomeBack();
                ResumeGame();
            }
            // The lines explain something the game itself has to show first, hence the wait for
            // the trigger and the long pause after it.
            WaitForTrigger(TutorialTrigger::EndOfAge);
            Wait(3000);
            Speak("tut-round9-eoa");
            Speak("tut-round9-eoa1");
            Speak("tut-round9-eoa2");
            Speak("tut-round9-eoa3");
            Speak("tut-round9-eoa4");
            Speak("tut-round9-eoa5");
            Speak("tut-round9-eoa6");
            ShowHint("tut-hint-confirm-eoa");
            break;
        case 135:
            // With no opponent, only the change of view is left out. The wait for the tactic and
            // the lines about it still follow, unlike in steps 136 and 138, which stop at once.
            if (opponent) m_scene->SwitchToPlayer(opponent, true);
            WaitForTrigger(TutorialTrigger::TacticMoved);
            Wait(1000);
            PauseGame();
            Speak("tut-round9-common-tactic");
            Speak("tut-round9-common-tactic1");
            ResumeGame();
            break;
        case 136:
            if (!opponent) break;
            WaitForPoliticsOrActions();
            Wait(1000);
            ShowCaption("Politics");
            Wait(2000);
            Speak("tut-round9-opp-pre-aggression");
            // The aggression is aimed at the current player. The card and its hand position are
            // given together, both for position 1, and must be kept equal. The step then waits
            // until the defence is shown, since step 137 takes its marks from that dialog.
            PostGameEvent(new EventPlayAggressionOrWar(opponent, GetCurrentPlayer(),
                                                       m_elements->OpponentMilitaryHandCard(1), 1));
            WaitForTrigger(TutorialTrigger::DefenseShown);
            Wait(1000);
            break;
        case 137: {
            // The defence dialog's marks of the attack and of the defence speak for the two sides.
            m_defaultPlacement = "up";
            Duv::Component* attack = m_elements->DefenceAttackMark();
            Duv::Component* own = m_elements->DefenceOwnMark();
            if (m_resumedFromSave) {
                SetDefaultAnchor(own);
                SpeakWelcomeBack();
                Wait(1000);
            } else {
                // The first line belongs to the attacker, so the anchor goes to the attack mark
                // and then over to the own mark for the answer. A resumed game skips that exchange
                // and sets the own mark directly, so both paths continue from the same anchor.
                SetDefaultAnchor(attack);
                SpeakPlaced("tut-round9-opp-aggresion-o", "up");
                Wait(500);
                SetDefaultAnchor(own);
                SpeakPlaced("tut-round9-opp-aggresion", "up");
                Wait(500);
            }
            // The horizontal distance between the two marks, or 0 if either is missing. With the
            // attack at 100 and the own mark at 700 it is 600, so the attack's arrow moves 120 to
            // the right and the own one 100 to the left. If the sides were swapped the sign would
            // flip, and the arrows would still lean towards each other.
            const float d = own && attack ? TutorialElements::BoxOf(*own).x - TutorialElements::BoxOf(*attack).x : 0;
            // The defence slots are marked from below on a compact screen and from above
            // otherwise. Both loops over the slots in this step use the same side.
            const int slotSide = m_compactScreen ? kBelow : kAbove;
            EmphasizeAfterOffset(500, attack, kAbove, d / 5, 90);
            EmphasizeAfterOffset(900, own, kAbove, d / -6, 90);
            SpeakPlaced("tut-round9-opp-defense", "up");
            ClearEmphases();
            SpeakPlaced("tut-round9-opp-defense1", "up");
            // The slots light up at 600, 900 and 1200, the same moments as the three marks on the
            // actions panel below, so that each slot appears together with one of them.
            for (int i = 0; i < 3; ++i) EmphasizeAfter(600.0f + 300 * i, t.DefenceSlot(i), slotSide);
            EmphasizeAfterOffset(600, t.ActionsPanel(), kAbove, -104, 100);
            EmphasizeAfterOffset(900, t.ActionsPanel(), kAbove, -43, 100);
            EmphasizeAfterOffset(1200, t.ActionsPanel(), kAbove, 18, 100);
            SpeakPlaced("tut-round9-opp-defense2", "up");
            ClearEmphases();
            SpeakPlaced("tut-round9-opp-defense3", "up");
            EmphasizeAfterRelative(400, m_elements->DialogHandCard(4), kAbove, 0, 0.25f);
            SpeakPlaced("tut-round9-opp-defense4", "up");
            ClearEmphases();
            // The two groups show two combinations of hand cards: first cards 0 and 1, then, after
            // a clear, cards 0, 2 and 3. The positions depend on the order of the dialog's hand.
            EmphasizeAfter(800, t.DialogHandCard(0), kAbove);
            EmphasizeAfter(1200, t.DialogHandCard(1), kAbove);
            SpeakPlaced("tut-round9-opp-defense5", "up");
            ClearEmphases();
            EmphasizeAfter(200, t.DialogHandCard(0), kAbove);
            EmphasizeAfter(500, t.DialogHandCard(2), kAbove);
            EmphasizeAfter(800, t.DialogHandCard(3), kAbove);
            SpeakPlaced("tut-round9-opp-defense6", "up");
            ClearEmphases();
            for (int i = 0; i < 3; ++i) EmphasizeAfter(300.0f + 300 * i, t.DefenceSlot(i), slotSide);
            SpeakPlaced("tut-round9-opp-defense7", "up");
            ClearEmphases();
            SpeakPlaced("tut-round9-opp-defense8", "up");
            AttachHint("tut-hint-defense");
            SetCloseOnAction();
            break;
        }
        case 138: {
            if (!opponent) break;
            // Makes the effect card anew for another speaker, so the lines spoken at the effect
            // target in this step come from the Pyramids and not from the leader used earlier in
            // the chapter.
            MakeEffectCard("PYRAMIDS");
            // Step 137 left the anchor on a mark inside the defence dialog. It goes back to the
            // leader before any line of this step is spoken.
            SetDefaultAnchor(m_elements->LeaderSpeaker());
            m_scene->SwitchToPlayer(opponent, true);
            if (m_resumedFromSave) {
                SpeakWelcomeBack();
            } else {
                Wait(1000);
                SpeakAt("tut-round9-opp-defended-o", t.OpponentOverview());
                SpeakAt("tut-round9-opp-defended-o1", t.OpponentOverview());
            }
            const PlayerImage* image = opponent->GetImage();
            // Packs both counts into one number, civil actions in the tens and military in the
            // ones, so 4 civil and 2 military give 42. This stays readable while there are fewer
            // than ten military actions. A missing image gives 0, which skips the moves but not
            // the end of the turn.
            const int v = image ? 10 * image->GetCivilActions() + image->GetMilitaryActions() : 0;
            // The thresholds 42, 33, 32, 22 and 21 are tested against the value read at the start.
            // At 42 every test on the count passes; at 32, meaning 3 civil and 2 military, the
            // turn starts with the mine being destroyed; at 21 only the last take is left.
            if (v >= 42) {
                OpponentMove(new EventPlayActionCard(opponent, m_elements->OpponentCivilHandCard(0), 0, 0));
            }
            if (v >= 33) {
                OpponentMove(new EventUpgradeStuff(opponent, m_elements->CardOfKind(kInfantry, kAgeA),
                                                   m_elements->CardOfKind(kInfantry, kAgeI), nullptr, -1, false));
            }
            if (v >= 32) {
                OpponentMove(new EventDestroyStuff(opponent, m_elements->CardOfKind(kMine, kAgeA)));
            }
            // His age-A leader retires at the end of the age (step 134); the
            // leader's build would then be a move the rules forbid.
            if (v >= 22 && image && image->HasLeader(CardKey::YOSTRAM_VELMORA)) {
                OpponentMove(new EventVelmora(opponent, m_elements->CardOfKind(kInfantry, kAgeI), false));
            }
            if (v >= 21) {
                Wait(1000);
                Speak("tut-round9-opp-something");
                Speak("tut-round9-opp-something1");
                Wait(500);
                SpeakAt("tut-round9-opp-knights-o", t.OpponentOverview());
                // Posted directly, without OpponentMove, because it falls in the middle of a
                // dialogue: the opponent speaks first, then the card is taken, and the replies
                // follow after a short pause.
                PostGameEvent(new EventTakeCard(opponent, m_elements->CardOfKind(kCavalry, kAgeI), 6));
                Wait(500);
                Speak("tut-round9-opp-knights");
                PlayCardEffect("card_peek");
                SpeakAt("tut-round9-opp-knights-v", effect);
                Speak("tut-round9-opp-knights1");
                SpeakAt("tut-round9-opp-knights-v1", effect);
                // Balances the peek played a few lines above. Both are inside the same test, so
                // the card is not left showing when this part of the turn is skipped.
                PlayCardEffect("card_hide");
            }
            // The war he declares in round 10 comes with his draw.
            PostTutorialCommand(kSetUpOpponentWar);
            // Comes after the war set-up, because the draw follows from ending the turn; posted
            // the other way round, the draw could happen before the set-up took effect. It stands
            // outside the tests, so the turn ends even when no move was made.
            PostGameEvent(new EventEndTurn(opponent));
            WaitForTrigger(TutorialTrigger::MilitaryDrawn);
            PauseGame();
            Speak("tur-round9-opp-draw");
            ResumeGame();
            break;
        }
        default: break;
    }
}

}  // namespace Zov
