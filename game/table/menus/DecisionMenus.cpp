/*
 * Builds the menus for leaving a game, for TOVARIK's choice and for reminders, and adds the
 * buttons of two leader cards to menus built elsewhere. The Create functions allocate an
 * ActionMenu, fill it from the player's session and image and hand it back in a RefPtr; the
 * remaining functions write into a menu the caller passes in. Session and player are only read
 * here. What the person picks travels on in the button's command word, for TOVARIK together with
 * an option number, and a refused choice can still be shown as a disabled button.
 */
#include "game/table/menus/DecisionMenus.h"

#include "engine/app/screen/VirtualScreen.h"
#include "framework/app/game/Game.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/UnresolvedAction.h"
#include "game/rules/player/Player.h"
#include "game/session/session/GameSession.h"
#include "game/table/menus/ActionChecks.h"
#include "game/table/menus/ActionMenu.h"

namespace Zov {

namespace {

// Joins texts that are looked up separately into one description, with an empty line between them.
constexpr const char* kParagraph = "<br /><br />";
// The stage after age III, when the game is being scored.
constexpr int kFinalStage = 4;
// From this rules version TOVARIK offers its bonuses without civil actions left.
constexpr int kTovarikAnyTimeVersion = 266;

// Only the design height counts, measured against 1536. With the limit at 0.89 a height of 1367
// (0.88997) is narrow and 1368 (0.8906) is not. Without a game, a screen or a positive height the
// fallback of 1536 gives a ratio of 1, so the answer is false.
bool IsNarrowScreen()
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    const float height = screen && screen->GetDesignHeight() > 0 ? float(screen->GetDesignHeight()) : 1536.0f;
    return height / 1536.0f < kWideMenuRatio;
}

// For buttons that need nothing further. Where an option, a disabled reason or the disabled state
// must be set, the code calls AddButton itself and uses the button it returns.
void Add(ActionMenu& menu, const char* command, const Vesk::String& label)
{
    menu.AddButton(command, "", label, false);
}

// An absent image or leader gives an empty string, so labels can be filled in without a check of
// their own.
Vesk::String LeaderName(const PlayerImage* image)
{
    return image && image->leader ? image->leader->GetColoredName() : Vesk::String();
}

}  // namespace

// The entry to leaving a game: the resign and abandon menus both offer "forfeit_details" as their
// way back, while this one ends in "cancel".
Vesk::RefPtr<ActionMenu> CreateForfeitMenu(Player* player)
{
    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    menu->SetDescription(GameText("desc-forfeit", AsTextPlayer(player)));
    Add(*menu, "resign_details", GameText("ab-forfeit-resign-details"));
    Add(*menu, "abandon_details", GameText("ab-forfeit-abandon-details"));
    Add(*menu, "cancel", GameText("ab-forfeit-back-to-game"));
    return menu;
}

// The player count picks the description, and the count together with earlier departures picks the
// note. With a count of 3 and one player already removed, the texts are desc-resign-multiple and
// desc-resign-end-second; with a count of 2 and nobody removed, desc-resign-2er and
// desc-resign-end-2er. A null session reads as the two-player case.
Vesk::RefPtr<ActionMenu> CreateResignMenu(Player* player)
{
    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    menu->SetWide(IsNarrowScreen());
    GameSession* session = SessionOf(player);
    const Vesk::TextPlayer who = AsTextPlayer(player);
    const bool someoneLeft = session && !session->GetRemovedPlayers().empty();
    Vesk::String text = GameText("desc-resign-intro") + kParagraph;
    if (session && session->GetPlayerCount() > 2) {
        text += GameText("desc-resign-multiple", who);
        menu->SetNote(GameText(someoneLeft ? "desc-resign-end-second" : "desc-resign-end-first", who));
    } else {
        text += GameText("desc-resign-2er", who);
        menu->SetNote(GameText(someoneLeft ? "desc-resign-end-last" : "desc-resign-end-2er", who));
    }
    menu->SetDescription(text);

    // The button is added even when resigning is refused, so that the person can see the reason on
    // it.
    Vesk::RefPtr<ActionButton> resign = menu->AddButton("do_resign", "", GameText("ab-forfeit-resign"), false);
    // The final stage is tested first and the second test is an else, so at most one reason is
    // attached. Outside that stage the button stays free of a reason only for a player on turn in
    // the politics phase; a null session therefore leads to the politics reason.
    if (session && session->GetAge() == kFinalStage)
        resign->AddDisabledReason(GameText("abdr-resign-ageIV"));
    else if (!(player && player->IsOnTurn() && session && session->IsPoliticsPhase()))
        resign->AddDisabledReason(GameText("abdr-resign-politics"));
    Add(*menu, "forfeit_details", GameText("ab-forfeit-back"));
    return menu;
}

// The last human in the session gets a text of two parts, everyone else one of three. Unlike
// resigning, abandoning is offered here without any condition on turn or phase.
Vesk::RefPtr<ActionMenu> CreateAbandonMenu(Player* player)
{
    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    menu->SetWide(IsNarrowScreen());
    GameSession* session = SessionOf(player);
    if (session && session->CountHumanPlayers() <= 1) {
        // Only the second part depends on whether other humans were removed from the game before.
        const char* last = session->CountHumanRemovedPlayers() > 0 ? "desc-abandon-last-1-resigned"
                                                                    : "desc-abandon-last-1";
        menu->SetDescription(GameText("desc-abandon-last-0") + kParagraph + GameText(last));
    } else {
        menu->SetDescription(GameText("desc-abandon-0") + kParagraph + GameText("desc-abandon-1") + kParagraph +
                             GameText("desc-abandon-2"));
    }
    Add(*menu, "do_abandon", GameText("ab-forfeit-abandon"));
    Add(*menu, "forfeit_details", GameText("ab-forfeit-back"));
    return menu;
}

// Offers either the two bonuses or a single button for having none. With no civil actions left,
// rules version 265 shows only option 0, while 266 still shows options 1 and 2.
Vesk::RefPtr<ActionMenu> CreateTovarikMenu(Player* player)
{
    Vesk::RefPtr<ActionMenu> menu(new ActionMenu);
    const PlayerImage* image = player ? player->GetImage() : nullptr;
    GameSession* session = SessionOf(player);
    // A missing image counts as no actions, and the description then shows 0 as well.
    const int actionsLeft = image ? image->GetCivilActions() : 0;
    const bool laterRules = session && session->GetRulesVersion() >= kTovarikAnyTimeVersion;
    const Vesk::String leader = LeaderName(image);
    menu->SetDescription(GameText("desc-decision-tovarik", actionsLeft));
    if (actionsLeft > 0 || laterRules) {
        // All the TOVARIK buttons share one command word, so the option number is what tells the
        // choices apart and must stay in step with whoever reads it.
        menu->AddButton("tovarik", "", GameText("ab-decision-tovarik-strength", 2, leader), false)->option = 1;
        // The rules version changes what the second button promises, but its option stays 2 in
        // both cases.
        const Vesk::String second = laterRules ? GameText("ab-decision-tovarik-civil-action", leader)
                                               : GameText("ab-decision-tovarik-sci-cult", 2, leader);
        menu->AddButton("tovarik", "", second, false)->option = 2;
    } else {
        menu->AddButton("tovarik", "", GameText("ab-decision-tovarik-none", leader), false)->option = 0;
    }
    Add(*menu, "cancel", GameText("ab-decision-tovarik-cancel"));
    return menu;
}

// Sorts the weaker opponents by whether their yellowBank still holds something, then picks one
// button from the size of the first group. Nothing is added once the expansion has been used.
void AddMirvayneButtons(ActionMenu& menu, Player* player)
{
    const PlayerImage* image = player ? player->GetImage() : nullptr;
    GameSession* session = SessionOf(player);
    if (!image || !session || image->mirvayneExpansionUsed) return;
    std::vector<Player*> gain, empty;
    for (Player* other : session->GetPlayers()) {
        if (!other || other == player || session->IsRemovedPlayer(other)) continue;
        const PlayerImage* theirs = other->GetImage();
        // Only strictly weaker opponents count; equal strength is skipped.
        if (!theirs || theirs->strength >= image->strength) continue;
        (theirs->yellowBank > 0 ? gain : empty).push_back(other);
    }
    const int n = int(gain.size());
    const int p = session->GetPlayerCount();
    Vesk::String tail;
    // Opponents with an empty bank do not count towards the gain, but each is named at the end of
    // the label.
    for (Player* other : empty) tail += Vesk::String(" ") + GameText("ab-leader-mirvayne-empty", AsTextPlayer(other));
    Vesk::TextPlayerList gainers;
    for (Player* other : gain) gainers.items.push_back(AsTextPlayer(other));
    // A count of four needs two opponents in the gain group, a smaller one needs just one. A
    // single such opponent thus gives the "gain" label with three players and the "nogain" label
    // with four, where the button can still be pressed.
    if ((p == 4 && n >= 2) || (p < 4 && n >= 1)) {
        Add(menu, "mirvayne", GameText("ab-leader-mirvayne-gain", gainers) + tail);
    } else if (p == 4 && n == 1) {
        Add(menu, "mirvayne", GameText("ab-leader-mirvayne-nogain", AsTextPlayer(gain.front())) + tail);
    } else {
        // The disabled button distinguishes having no weaker opponent at all from having only
        // weaker ones with an empty bank.
        const char* key = empty.empty() ? "ab-leader-mirvayne-none" : "ab-leader-mirvayne-none-empty";
        menu.AddButton("mirvayne", "", GameText(key), false)->SetDisabled();
    }
}

// The label takes its two numbers from the leader's generic effects 0 and 1 while PRADOLET is the
// leader, and otherwise shows 5 and 5. After olympicsDeclared is set there is no button.
void AddPradoletButton(ActionMenu& menu, const PlayerImage& image)
{
    if (image.olympicsDeclared) return;
    int first = 5, second = 5;
    if (image.leader && image.leader->GetId() == CardIds::PRADOLET) {
        first = image.leader->GetGenericEffect(0);
        second = image.leader->GetGenericEffect(1);
    }
    Add(menu, "pradolet", GameText("ab-leader-pradolet", first, second));
}

void ShowReminder(ActionMenu& menu, const UnresolvedAction& action, Player* player,
                  const std::vector<Vesk::String>& planningCards)
{
    // The menu may have been used before, so it is emptied first; this function then sets only
    // texts and adds no buttons.
    menu.Clear();
    GameSession* session = SessionOf(player);
    Player* local = session ? session->GetLocalGamePlayer() : nullptr;
    const bool before = session && session->AreEventsResolvedBeforeTurn();
    const Vesk::TextPlayer who = AsTextPlayer(player);
    const Vesk::TextPlayer first = AsTextPlayer(action.owner);
    const Vesk::TextPlayer second = AsTextPlayer(action.target);
    // The test for a null player matters because local may be null too, and two nulls would
    // otherwise compare as "you".
    const bool you = player && player == local;
    // Builds the key from stem, timing and addressee. The stem "event" becomes
    // "desc-reminder-event-you" for the local player when events are resolved before the turn, and
    // "desc-reminder-event-immediate-other" for someone else when they are not.
    auto timed = [&](const char* stem) {
        Vesk::String key = Vesk::String("desc-reminder-") + stem + (before ? "-" : "-immediate-") +
                           (you ? "you" : "other");
        return GameText(key.CStr(), who);
    };
    switch (action.type) {
        case UnresolvedAction::Event:
        case UnresolvedAction::GainPopulation:
            if (action.card && action.card->IsTerritory()) {
                menu.SetDescription(GameText("desc-reminder-event-territory", who));
            } else {
                menu.SetDescription(timed("event"));
            }
            if (action.card && action.card->GetId() == CardIds::DEVELOPMENT_OF_PLANNING) {
                Vesk::String note = GameText("desc-reminder-event-dev-of-planning");
                // Lists at most three names, fewer if the vector is shorter; with the default
                // empty vector only the heading remains.
                for (size_t i = 0; i < planningCards.size() && i < 3; ++i) note += Vesk::String(" <br/> ") + planningCards[i];
                menu.SetNote(note);
            }
            break;
        case UnresolvedAction::Aggression:
            menu.SetDescription(GameText(action.owner == local ? "desc-reminder-aggr-defense-you"
                                                               : "desc-reminder-aggr-defense-other",
                                         "", first, second));
            break;
        // Here the "you" text goes by the action's target, whereas the aggression case above goes
        // by its owner. The names are passed as owner, then target in both.
        case UnresolvedAction::AggressionLoot:
            menu.SetDescription(GameText(action.target == local ? "desc-reminder-aggr-loot-you"
                                                                : "desc-reminder-aggr-loot-other",
                                         "", first, second));
            break;
        case UnresolvedAction::PactOffer:
            menu.SetDescription(GameText(action.owner == local ? "desc-reminder-pact-you" : "desc-reminder-pact-other",
                                         "", first, second));
            break;
        case UnresolvedAction::LosePopulation:
            menu.SetDescription(timed("population-loss"));
            break;
        // The description has three forms, for the owner, the target and a bystander. The note has
        // only two, so a defender reads the same note as a bystander, naming the owner.
        case UnresolvedAction::War: {
            const bool attacker = action.owner == local;
            const char* key = attacker                  ? "desc-reminder-war-you-attacker"
                              : action.target == local ? "desc-reminder-war-you-defender"
                                                       : "desc-reminder-war-other";
            menu.SetDescription(GameText(key, "", first, second));
            menu.SetNote(GameText(attacker ? "desc-reminder-war-cont-you" : "desc-reminder-war-cont-other", first));
            break;
        }
        case UnresolvedAction::BlueTokenShortage:
            menu.SetDescription(GameText("desc-reminder-blue-shortage-other", who));
            break;
        case UnresolvedAction::AutonomousTerritory:
            menu.SetDescription(GameText("desc-reminder-event-territory", who));
            break;
        // Any other type still gets a text, since the menu was emptied above.
        default:
            menu.SetDescription(GameText("desc-reminder-generic", who));
            break;
    }
}

}  // namespace Zov
