// The menu of a military card: what it does, when it can be played, and the
// buttons of the local player's hand card in his turn. Targets, strengths and
// action counts are the rules model's answers.
#include <algorithm>

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/session/trace/LogMarkup.h"
#include "game/table/menus/ActionChecks.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/DecisionMenus.h"
#include "game/table/menus/DiscardMarks.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/views/faces/MilitaryCard.h"

namespace Zov {

namespace {

// Some opponent could be the target of the aggression or war.
bool HasTarget(GameSession& session, Player* player, const PlayerImage& image, const MilitaryCardDefinition* card)
{
    // The rules model is asked about one opponent at a time, and the first that qualifies ends the
    // search. Players without an image are passed over, as there is nothing to compare with.
    for (Player* other : session.GetSeatedPlayers()) {
        if (!other || other == player || !other->GetImage()) continue;
        if (card->IsWar() ? image.CanDeclareWar(card, other->GetImage(), true)
                          : image.CanPlayAggression(card, other->GetImage(), true))
            return true;
    }
    return false;
}

// The players whose tactic is the shown card: its definition, and its
// improved mark (a common tactic may lie there twice, improved and not).
std::vector<Player*> PlayersWithTactic(GameSession& session, const MilitaryCardDefinition* tactic, bool improved)
{
    std::vector<Player*> users;
    for (Player* player : session.GetSeatedPlayers()) {
        const CardInstance* own = player ? player->GetTacticCard() : nullptr;
        // Both halves must match: the same definition object and the same improved state. A player
        // with the improved version is not a user of the plain one.
        if (own && own->GetMilitary() == tactic && own->IsImproved() == improved) users.push_back(player);
    }
    return users;
}

// Uses the same two-part match as PlayersWithTactic, so that both agree on which of two like-named
// cards is meant. The answer decides between the common and the private texts in ShowTacticInPlay.
bool IsCommonTactic(GameSession& session, const MilitaryCardDefinition* tactic, bool improved)
{
    for (const CardInstanceRef& common : session.GetCommonTactics())
        if (common && common->GetMilitary() == tactic && common->IsImproved() == improved) return true;
    return false;
}

Vesk::TextPlayerList AsTextPlayers(const std::vector<Player*>& players)
{
    Vesk::TextPlayerList list;
    for (Player* player : players) list.items.push_back(AsTextPlayer(player));
    return list;
}

}  // namespace

// Works by where the card lies. A card in play is only explained, apart from cancelling a pact or
// copying a tactic; a card in someone else's hand gets one general text. For the local player's
// own hand card the description comes first, then the discard marks, then the buttons or the note
// that fit its kind and the phase.
void ActionMenu::ShowMilitaryCardMenu()
{
    // This check is what makes the casts to MilitaryCard valid, both here and in ShowTacticInPlay.
    if (!card || !card->IsKindOf("MilitaryCard")) return;
    const MilitaryCardDefinition* military = static_cast<MilitaryCard*>(card)->GetDefinition();
    GameSession* session = GetSession();
    Player* current = session ? session->GetLocalGamePlayer() : nullptr;
    PlayerImage* image = current ? current->GetImage() : nullptr;
    if (!military) return;
    // A player can only have come from a session, so onTurn being true also means the session is
    // not null. The next two lines rely on that.
    const bool onTurn = current && current->IsOnTurn();
    const bool actionsNow = onTurn && session->IsActionsPhase(false);
    const bool politicsNow = onTurn && session->IsPoliticsPhase();
    const Vesk::String whenActions = GameText("desc-when-your-actions");
    const Vesk::String whenPolitics = GameText("desc-when-your-politics");
    const Vesk::String age = CardDefinition::GetAgeNumeral(military->GetAge());

    if (card->GetLocation() == kPlayLocation) {
        if (military->IsPact()) {
            // An image implies a session in the same way, which is why the loop over the seated
            // players below needs no check.
            if (!image) return;
            const Vesk::String pactId = military->GetId();
            // The local player's own pacts are searched first; a match ends the method before the
            // pacts of others are looked at.
            if (Pact* pact = image->FindPact(pactId.CStr())) {
                Player* partner = pact->GetPartner(current);
                SetDescription(GameText(pact->offeredBy == current ? "desc-play-pact-your-you" : "desc-play-pact-your-other",
                                        AsTextPlayer(partner)));
                // Only a pact with differing sides needs a text telling the player which side is
                // his.
                if (!pact->IsMutual())
                    AppendDescription(GameText(pact->sideA == current ? "desc-play-pact-your-A" : "desc-play-pact-your-B"));
                // Cancelling belongs to the politics phase. At other times a note says when it
                // will be possible, and no button is added.
                if (!politicsNow) {
                    SetNote(GameText("desc-play-pact-your-cancel-later", whenPolitics));
                    return;
                }
                Vesk::RefPtr<ActionButton> cancel = AddButton("pact_cancel", "", GameText("ab-politics-pact-cancel"), false);
                cancel->SetMilitaryCard(military, handIndex);
                // The flag tells whether the local player was the one who offered the pact;
                // together with the card and the partner it describes which pact is to be
                // cancelled.
                cancel->flag = pact->offeredBy == current;
                cancel->targetPlayer = partner;
                return;
            }
            for (Player* player : session->GetSeatedPlayers()) {
                const PlayerImage* theirs = player ? player->GetImage() : nullptr;
                const Pact* pact = theirs ? theirs->FindPact(pactId.CStr()) : nullptr;
                if (!pact) continue;
                // If no offering player is recorded, the one whose image held the pact takes that
                // place. The names are listed with him first, so the AB or BA text below must be
                // chosen relative to him as well.
                Player* by = pact->offeredBy ? pact->offeredBy : player;
                const Vesk::TextPlayerList both{AsTextPlayer(by), AsTextPlayer(pact->GetPartner(by))};
                SetDescription(GameText("desc-play-pact-others", both));
                if (!pact->IsMutual())
                    AppendDescription(GameText(pact->sideA == by ? "desc-play-pact-others-AB" : "desc-play-pact-others-BA", both));
                return;
            }
            return;
        }
        // The test of owner keeps a card without an owner from matching a missing local player.
        if (military->IsTerritory())
            SetDescription(GameText(owner && owner == current ? "desc-play-colony-you" : "desc-play-colony-others",
                                    AsTextPlayer(owner)));
        // ShowTacticInPlay uses the session without checking it, so the check has to happen here.
        if (military->IsTactic() && session) ShowTacticInPlay(military, current, image, actionsNow);
        return;
    }
    if (card->GetLocation() != kHandLocation) {
        SetDescription("Action menu for military card in play is not done yet, sorry :)");
        return;
    }
    // The text for a foreign hand gives the owner and the card's age but not which card it is.
    // Past this point current and image are set, and with them the session.
    if (!current || !image || owner != current) {
        SetDescription(GameText("desc-otherhand-military", AsTextPlayer(owner), age));
        return;
    }
    // The menu keeps its buttons: the button is handed on as it stands.
    auto payload = [&](const Vesk::RefPtr<ActionButton>& button) -> ActionButton* {
        button->SetMilitaryCard(military, handIndex);
        return button.Get();
    };
    const Vesk::String id = military->GetId();
    if (military->IsTactic()) SetDescription(GameText("desc-hand-tactic"));
    if (military->IsEvent()) SetDescription(GameText("desc-hand-event"));
    if (military->IsTerritory()) SetDescription(GameText("desc-hand-territory"));
    if (military->IsAggression()) SetDescription(GameText("desc-hand-aggression"));
    if (military->IsWar()) SetDescription(GameText("desc-hand-war"));
    if (military->IsPact()) SetDescription(GameText("desc-hand-pact"));
    if (military->IsBonus())
        SetDescription(GameText("desc-hand-bonus", military->GetDefenceValue(), military->GetIyValue()));
    // These three cards have texts of their own, set after the general ones for the kind so that
    // the special text is the last one given.
    if (id == CardIds::VORDANIKS_CONQUEST) SetDescription(GameText("desc-hand-spec-vordanik", CivilName(CardIds::VORDANIK_THE_GREAT)));
    if (id == CardIds::MIRVAYNES_EXPANSION) SetDescription(GameText("desc-hand-spec-mirvayne", CivilName(CardIds::MIRVAYNE)));
    if (id == CardIds::PRADOLET_OLYMPIC) SetDescription(GameText("desc-hand-spec-pradolet", CivilName(CardIds::PRADOLET)));

    // The marks of the discard step, whatever the card.
    if (IsDiscarding(*session, current)) {
        // The mark is on the face in the hand; the detail may show another face of the card.
        if (IsMarkedForDiscard(FindHandsOf(current), handIndex) || card->IsHighlighted()) {
            SetNote(GameText("desc-discard-marked"));
            payload(AddButton("unmark", "", GameText("ab-discard-unmark"), false));
        } else {
            // Marking does not end the method: the notes and buttons for the card's kind still
            // follow.
            Vesk::RefPtr<ActionButton> mark = payload(AddButton("mark", "", GameText("ab-discard-mark"), false));
            // With a discard count of 2 and two cards marked, nothing is missing and a further
            // mark is refused. The button stays visible with the reason, and another card has to
            // be unmarked first.
            if (DiscardMarksMissing(*session, FindHandsOf(current)) <= 0)
                mark->AddDisabledReason(GameText("abdr-discard-enough"));
        }
    }

    const int opponents = std::max(0, session->GetPlayerCount() - 1);
    // Needed for the case where the final round is still pending: a war is then too late if the
    // turn player sits at a higher index than the local player. With the turn player at seat 2 and
    // the local player at seat 0 it is too late, the other way round it is not.
    const Player* turnPlayer = session->GetTurnPlayer();
    // A war declared now would be resolved after the game's end.
    const bool warTooLate = session->IsFinalRound() ||
                            (session->IsFinalRoundPending() && turnPlayer &&
                             turnPlayer->GetSeatIndex() > current->GetSeatIndex());
    if (military->IsTactic()) {
        if (!actionsNow) {
            // On his own turn the player is told to wait for the actions phase, otherwise for his
            // turn.
            SetNote(GameText("desc-hand-tactic-later", onTurn ? whenActions : GameText("desc-when-your-turn")));
        } else {
            const Vesk::String label = image->tactic ? GameText("ab-play-tactic-replace", image->tactic->GetColoredName())
                                                     : GameText("ab-play-tactic");
            Vesk::RefPtr<ActionButton> play =
                payload(AddButton("play_tactic", FormatMilitaryActionCost(*image, 1), label, false));
            CheckMilitaryAction(*image, play);
            CheckDoubleTactic(*image, play);
        }
    } else if (military->IsEvent() || military->IsTerritory()) {
        if (!politicsNow) {
            // Territory is tested before age, so a territory of age 3 gets the territory text and
            // not the one for age III events.
            const char* tail = military->IsTerritory() ? "desc-hand-event-later-territory"
                               : military->GetAge() == 3 ? "desc-hand-event-later-III"
                                                         : "desc-hand-event-later-std";
            SetNote(GameText("desc-hand-event-later", whenPolitics) + " " + GameText(tail));
        }
        const bool ageThreeEvent = military->IsEvent() && military->GetAge() == 3;
        if (politicsNow && military->IsTerritory()) {
            AppendDescription(GameText("desc-hand-territory-extra"));
        } else if (ageThreeEvent) {
            // The scoring preview below is shown in any phase; only this extra text is tied to the
            // politics phase.
            if (politicsNow) AppendDescription(GameText("desc-hand-event-extra-III") + "<br /><br />");
            // What each player would score, evaluated without applying it.
            GameSession::ImpactGains gains;
            session->ResolveImpactEvent(gains, military, false);
            Vesk::String scoring = GameText("desc-event-scoring");
            for (int seat = 0; seat < session->GetPlayerCount(); ++seat) {
                Player* player = session->GetPlayerAt(seat);
                // A player without an entry in the gains is listed with 0. The value is assigned
                // and not added up, so the list counts on one entry per player.
                int culture = 0;
                for (const GameSession::ImpactGain& gain : gains)
                    if (gain.player == player) culture = gain.culture;
                scoring += " " + GameText("desc-event-scoring-player", AsTextPlayer(player), culture);
            }
            AppendDescription(scoring);
        } else {
            AppendDescription(GameText("desc-hand-event-extra"));
        }
        // The return matters: for QUELMARO the last line of the method would otherwise add the
        // same buttons a second time.
        if (politicsNow) AddPoliticsButtons(military, current, *image);
        return;
    } else if (military->IsWar() && warTooLate) {
        // Tested before the general war branch, so the note appears in every phase and the button
        // to declare is left out.
        SetNote(GameText("desc-hand-war-last-round"));
    } else if (military->IsAggression() || military->IsWar()) {
        const char* stem = military->IsWar() ? "war" : "aggression";
        if (!politicsNow) {
            SetNote(GameText((Vesk::String("desc-hand-") + stem + "-later").CStr(), whenPolitics));
        } else {
            // The first obstacle found decides the text: too few military actions, then for
            // KIDNAPPING the hand limit, and only then the lack of a target. The order matters
            // where several apply at once.
            Vesk::String state;
            if (!image->HasMilitaryActions(military->GetPcValue()))
                state = Vesk::String("desc-hand-") + stem + "-no-actions";
            else if (!military->IsWar() && id == CardIds::KIDNAPPING && !image->IsUnderHandLimit())
                state = "desc-hand-kidnapping-hand-limit";
            else if (!HasTarget(*session, current, *image, military))
                state = Vesk::String("desc-hand-") + stem + "-noone";
            else
                state = Vesk::String("desc-hand-") + stem + "-now";
            AppendDescription(GameText(state.CStr()));
            // The button is added even when nothing can be attacked, with another label. A war
            // without a possible target gives "desc-hand-war-noone" and "ab-politics-war-show-no".
            // The command is the stem itself, "war" or "aggression".
            const bool now = state == Vesk::String("desc-hand-") + stem + "-now";
            const Vesk::String label = Vesk::String("ab-politics-") + stem + (now ? "-show" : "-show-no");
            payload(AddButton(stem, "", GameText(label.CStr(), opponents), false));
        }
    } else if (military->IsPact()) {
        if (!politicsNow) {
            SetNote(GameText("desc-hand-pact-later", whenPolitics));
        } else {
            AppendDescription(GameText("desc-hand-pact-now"));
            // Warns that a new pact takes the place of the one the player already has of his own.
            if (const Pact* own = image->FindOwnPact(); own && own->card)
                AppendDescription(GameText("desc-hand-pact-replace", own->card->GetColoredName()));
            payload(AddButton("pact", "", GameText("ab-politics-pact-show"), false));
        }
    } else if (id == CardIds::VORDANIKS_CONQUEST) {
        // The leader cards handled from here on return early, so QUELMARO's extra button is not
        // offered for them. Their buttons also carry no card or hand place.
        AddButton("vordanik", "", GameText("ab-leader-vordanik"), false);
        return;
    } else if (id == CardIds::MIRVAYNES_EXPANSION) {
        AddMirvayneButtons(*this, current);
        return;
    } else if (id == CardIds::PRADOLET_OLYMPIC) {
        AddPradoletButton(*this, *image);
        return;
    }
    // QUELMARO may use other military cards as events too. Tactics, aggressions, wars, pacts and
    // bonus cards get here, including a war that is too late to declare; events and territories
    // have already had their buttons.
    if (politicsNow && image->IsLeaderQuelmaro()) AddPoliticsButtons(military, current, *image);
}

// Sets a note about the coming event if one is known to the player, then adds the button that
// plays the card as an event. It is called for events and territories in the politics phase, and
// for other kinds only under QUELMARO.
void ActionMenu::AddPoliticsButtons(const MilitaryCardDefinition* military, Player* player, const PlayerImage& image)
{
    GameSession* session = SessionOf(player);
    TableModel* table = session ? session->GetTable() : nullptr;
    const CardInstance* top = table ? table->GetEventBoard().GetTopEvent() : nullptr;
    // IRMESTA_OF_TULM's note concerns the top event of the board and shuts out the branch below,
    // even when there is no such event.
    if (image.HasLeader(CardKey::IRMESTA_OF_TULM)) {
        if (top && image.leader) SetNote(GameText("desc-hand-event-irmesta", image.leader->GetColoredName(), ColoredName(top)));
    } else if (player) {
        // What BELVAMOR foresees wins over what is known.
        const CardInstance* foreseen = player->GetRevealedEventTop();
        const CardInstance* next = foreseen ? foreseen : player->GetKnownEventTop();
        const Vesk::String suffix = foreseen ? "-belvamor" : "";
        // A single card left in the current deck calls for the "last" wording; a foreseen one then
        // uses "desc-hand-sure-event-last-belvamor". Without a table the count is 0 and the
        // ordinary wording applies.
        const int left = table ? table->GetEventBoard().GetCurrentDeck().GetCardCount() : 0;
        if (next && left == 1)
            SetNote(GameText(("desc-hand-sure-event-last" + suffix).CStr(), ColoredName(next), AsTextPlayer(player)));
        else if (next)
            SetNote(GameText(("desc-hand-sure-event" + suffix).CStr(),
                             CardDefinition::GetAgeNumeral(next->GetMilitary() ? next->GetMilitary()->GetAge() : 0),
                             ColoredName(next)));
    }
    // The reward starts from the card's age, is multiplied by the session option and only then
    // raised by BELVAMOR's effect, which is therefore not multiplied. Age 2 with a multiplier of 3
    // and an effect of 1 gives 2 * 3 + 1 = 7.
    int points = military->GetAge();
    if (session && session->HasOption("eventRewardMultiplier")) points *= session->GetOption("eventRewardMultiplier");
    if (image.IsLeaderBelvamor() && image.leader) points += image.leader->GetFirstGenericEffect();
    const Vesk::String leader = image.leader ? image.leader->GetColoredName() : "";
    const bool quelmaro = image.IsLeaderQuelmaro();
    Vesk::String label;
    if (military->IsEvent())
        label = quelmaro ? GameText("ab-politics-event-quelmaro", points, leader) : GameText("ab-politics-event", points);
    else if (military->IsTerritory())
        label = quelmaro ? GameText("ab-politics-territory-quelmaro", points, leader)
                         : GameText("ab-politics-territory", points);
    else
        label = GameText("ab-politics-other-quelmaro", points, leader);
    // The command is "event" for every kind of card, so the attached definition and hand place are
    // what identify the card played.
    AddButton("event", "", label, false)->SetMilitaryCard(military, handIndex);
    // This is a second choice beside the event button, not a replacement, and exists for
    // territories only.
    if (military->IsTerritory() && image.HasLeader(CardKey::ZORVENIK_PELDRAMO))
        AddButton("peldramo", "", GameText("ab-politics-peldramo", leader), false)->SetMilitaryCard(military, handIndex);
}

// Explains a tactic lying on the table and, if it is a common one, offers to copy it. The caller
// must have made sure that there is a session and that the card is a MilitaryCard; current and
// image may be null.
void ActionMenu::ShowTacticInPlay(const MilitaryCardDefinition* military, Player* current, PlayerImage* image,
                                  bool actionsNow)
{
    GameSession* session = GetSession();
    const bool improved = static_cast<MilitaryCard*>(card)->HasImprovedMark();
    const std::vector<Player*> users = PlayersWithTactic(*session, military, improved);
    const bool currentUses = current && std::find(users.begin(), users.end(), current) != users.end();
    if (IsCommonTactic(*session, military, improved)) {
        // Starts from the text for a tactic nobody uses and replaces it as users are found. With
        // three users, the local player among them, the final text names the other two.
        Vesk::String text = GameText("desc-play-tactic-common-abandoned");
        if (!users.empty()) text = GameText("desc-play-tactic-common-others", AsTextPlayers(users));
        if (currentUses && users.size() >= 2) {
            std::vector<Player*> others;
            for (Player* user : users)
                if (user != current) others.push_back(user);
            text = GameText("desc-play-tactic-common-your-and-others", AsTextPlayers(others));
        } else if (currentUses) {
            text = GameText("desc-play-tactic-common-your");
        }
        SetDescription(text);
        // A player who has the same tactic in the other state, improved or plain, does not count
        // as using this one and may still be offered the copy.
        if (!currentUses && image) {
            // Three outcomes: the button during the actions phase, a refusal if a tactic was
            // already played, and otherwise a note on when copying is possible.
            if (actionsNow && !image->tacticPlayed) {
                const Vesk::String label = image->tactic ? GameText("ab-copy-tactic-replace", image->tactic->GetName())
                                                         : GameText("ab-copy-tactic");
                // Copying costs 2 military actions. The figure stands in the label here and again
                // in the check below, and the two must change together.
                Vesk::RefPtr<ActionButton> adopt =
                    AddButton("tactic_adopt", FormatMilitaryActionCostIfAny(*image, 2), label, false);
                // Set directly and without a hand place, since the card is taken from the table
                // and not from the hand.
                adopt->militaryCard = military;
                // Tells which of the two versions is copied when the tactic lies there both
                // improved and plain.
                adopt->flag = improved;
                CheckMilitaryActions(*image, 2, adopt);
                CheckDoubleTactic(*image, adopt);
            } else if (actionsNow) {
                SetNote(GameText("desc-play-tactic-cannot"));
            } else {
                SetNote(GameText("desc-play-tactic-common-later", GameText("desc-when-your-actions")));
            }
        }
    } else {
        // The text goes to the local player if he uses the tactic, else to the first user found,
        // and to the card's owner if no seated player matches.
        Player* tacticOwner = currentUses ? current : !users.empty() ? users.front() : owner;
        const PlayerImage* theirs = tacticOwner ? tacticOwner->GetImage() : nullptr;
        // The leader pointer is tested as well because his name is read from it below.
        const bool hesku = theirs && theirs->leader && theirs->HasLeader(CardKey::HESKU_VORLU);
        if (tacticOwner && tacticOwner == current)
            SetDescription(hesku ? GameText("desc-play-tactic-private-your-heskuvorlu", theirs->leader->GetColoredName())
                                 : GameText("desc-play-tactic-private-your"));
        else
            SetDescription(hesku ? GameText("desc-play-tactic-private-other-heskuvorlu", AsTextPlayer(tacticOwner),
                                            theirs->leader->GetColoredName())
                                 : GameText("desc-play-tactic-private-other", AsTextPlayer(tacticOwner)));
    }
    // Applies to common and private tactics alike.
    if (improved) SetNote(GameText("desc-tactic-improved", CivilName(CardIds::HESKU_VORLU)));
}

}  // namespace Zov
