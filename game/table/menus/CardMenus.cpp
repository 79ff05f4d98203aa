// The menu of a civil card: in the card row, in the local player's hand and
// in another player's hand. Every test is a question to the viewer's rules
// model; the only change to the model is the leader discount switch, which
// is set for one button and put back however the scope is left.
#include <algorithm>

#include "game/rules/cards/CardDatabase.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"
#include "game/session/config/ConfigPlayer.h"
#include "game/session/session/GameSession.h"
#include "game/session/trace/LogMarkup.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/menus/ActionChecks.h"
#include "game/table/menus/ActionMenu.h"
#include "game/table/menus/DecisionMenus.h"
#include "game/table/views/faces/CivilCard.h"

namespace Zov {

namespace {

// Picture put at the end of the cost text when an upgrade turns another urban building into a
// theater.
constexpr const char* kConversionIcon = "<img src='GameScene/arrow.png' height='f' />";
// Unit kinds count from infantry's building kind.
constexpr int kFirstUnitKind = 7;
// The age loops below run over 0 to 3 with this as their bound; age 0 is the one the text keys
// call A.
constexpr int kAges = 4;

// Who leads each category EMPIRE_STATE scores, one line each, with how far
// the owner is behind; a tourism partner's extra culture point is starred.
Vesk::String EmpireStateStandings(GameSession& session, Player* owner)
{
    // One line of the standings: a text key and a plain function that reads the compared rating
    // from a player's image.
    struct Category {
        const char* key;
        int (*value)(const PlayerImage&);
    };
    // Culture has to stay the first entry, because the loop below treats its first pass as the
    // culture pass. The other entries may change order freely.
    static const Category kCategories[] = {
        {"desc-empire-state-culture", [](const PlayerImage& i) { return i.cultureRate; }},
        {"desc-empire-state-science", [](const PlayerImage& i) { return i.scienceRate; }},
        {"desc-empire-state-strength", [](const PlayerImage& i) { return i.strength; }},
        {"desc-empire-state-food", [](const PlayerImage& i) { return i.foodRate; }},
        {"desc-empire-state-res", [](const PlayerImage& i) { return i.resourceRate; }},
    };
    // Without an owner, or without his image, there is nothing to compare with. The empty string
    // then makes the caller show its note with no standings below it.
    const PlayerImage* own = owner ? owner->GetImage() : nullptr;
    if (!own) return "";
    Vesk::String out;
    // True during the first pass only and cleared at the end of it, so the tourism point, the star
    // and its footnote belong to the culture line alone.
    bool culture = true;
    for (const Category& category : kCategories) {
        std::vector<Player*> leaders;
        int best = 0;
        for (Player* player : session.GetSeatedPlayers()) {
            const PlayerImage* image = player ? player->GetImage() : nullptr;
            if (!image) continue;
            int value = category.value(*image);
            // A tourism partner of the owner counts one point more here, before the comparison:
            // with a rate of 9 he ties with a player who has 10. Only the compared value changes,
            // not the image.
            if (culture && image->IsTourismPartner(owner)) ++value;
            // The test for an empty list lets the first player with an image set the mark whatever
            // his value, even zero or less. After that a higher value replaces the list and an
            // equal one joins it: 4, 6, 6 ends with the second and third players.
            if (leaders.empty() || value > best) {
                leaders.assign(1, player);
                best = value;
            } else if (value == best) {
                leaders.push_back(player);
            }
        }
        bool starred = false;
        if (culture) {
            // The first partner among the leaders is moved to the end of the list, so his is the
            // last name handed to the text before the star is added behind it. Everyone in the
            // list was put there with an image, which is why GetImage is used without a test.
            auto partner = std::find_if(leaders.begin(), leaders.end(),
                                        [owner](Player* p) { return p->GetImage()->IsTourismPartner(owner); });
            if (partner != leaders.end()) {
                Player* moved = *partner;
                leaders.erase(partner);
                leaders.push_back(moved);
                starred = true;
            }
        }
        Vesk::TextPlayerList list;
        for (Player* p : leaders) list.items.push_back(AsTextPlayer(p));
        out += GameText(category.key, list);
        if (starred) out += "*";
        // The number is what the owner lacks to lead alone, not merely to draw level: with best 7
        // and his own 5 it is 3, which would bring him to 8. When he ties or leads, nothing is
        // added.
        if (const int mine = category.value(*own); mine < best) out += " " + GameText("desc-empire-state-more", best - mine + 1);
        out += "\n";
        if (starred) out += "* " + GameText("desc-empire-state-tourism") + "\n";
        culture = false;
    }
    return out;
}

// The card at that place in the civil hand; null for -1 (no action card).
const CardDefinition* HandCardAt(const PlayerImage& image, int at)
{
    // Any index outside the hand gives null, not just -1. The cost queries below take that null as
    // "no action card", so one call serves both the plain and the discounted buttons.
    return at >= 0 && at < int(image.civilHand.size()) ? image.civilHand[size_t(at)]->card : nullptr;
}

// What the viewer may do at this moment, read once per menu method. The defaults describe the case
// without a session or player: not on turn, no phase, round 1.
struct Context {
    GameSession* session = nullptr;
    Player* viewer = nullptr;
    bool onTurn = false;
    bool inActions = false;
    bool inActionsOrEvent = false;
    int round = 1;
};

// Each menu method reads its own copy, so nothing is kept between menus. With no session or no
// local player the flags stay false, and the methods then offer no action of their own.
Context ReadContext()
{
    Context c;
    c.session = ActionMenu::GetSession();
    c.viewer = c.session ? c.session->GetLocalGamePlayer() : nullptr;
    if (!c.viewer) return c;
    c.onTurn = c.viewer->IsOnTurn();
    // Both phase flags include the turn, so an action phase in another player's turn does not
    // count for the viewer. A true flag also tells that c.session is not null.
    c.inActions = c.onTurn && c.session->IsActionsPhase(false);
    // The wider of the two flags, from asking the phase with true. The card row menu goes by this
    // one; the hand and in-play menus go by inActions.
    c.inActionsOrEvent = c.onTurn && c.session->IsActionsPhase(true);
    c.round = c.session->GetRound();
    return c;
}

// The viewer's when-text: when he may act on the card.
Vesk::String WhenText(const Context& c)
{
    // The tests run from the widest obstacle to the narrowest, and the first that holds names the
    // time. Off turn in round 1, for instance, the answer is "your turn", not "later turns". An
    // empty result means that nothing of this kind stands in the way now.
    if (!c.onTurn) return GameText("desc-when-your-turn");
    if (!c.inActions) return GameText("desc-when-your-actions");
    if (c.round == 1) return GameText("desc-when-later-turns");
    return "";
}

// The seat of the strongest computer opponent: its record's flag (the rules'
// query reads only the seat's start settings).
bool IsTopComputerSeat(const Player* player)
{
    // Either the player's own query or the flag in his ConfigPlayer record is enough. A setup of
    // another type makes the cast null and counts as no.
    if (!player) return false;
    if (player->IsAIAPlayer()) return true;
    const auto* seat = dynamic_cast<const ConfigPlayer*>(player->GetSetup());
    return seat && seat->isAIA;
}

// Empty when no leader is in play. The Pretolin labels are put together before any leader test is
// made here, so this has to cope with a missing leader.
Vesk::String LeaderName(const PlayerImage& image) { return image.leader ? image.leader->GetColoredName() : ""; }

// Gives a place in the civil hand, or a negative number when no playable breakthrough card of that
// age is there.
int FindBreakthrough(const PlayerImage& image, int age)
{
    return FindPlayableActionCard(image, ActionBreakthrough, age);
}

// Finds the special technology of the same type that is already in play, which is the one a new
// card would replace. Empty entries are skipped; null means that nothing is replaced.
const CardDefinition* SpecialInPlay(const PlayerImage& image, const CardDefinition* card)
{
    for (const CardDefinition* special : image.specialTechs)
        if (special && special->GetSpecialTechType() == card->GetSpecialTechType()) return special;
    return nullptr;
}

}  // namespace

// Entry point for one card. The three fields are set first because the methods below read them
// instead of taking parameters. The index is the card's place in the card row or in the hand,
// depending on where it lies. Clear comes before the null test, so a null card still clears the
// menu and adds nothing to it. Whatever is not a CivilCard goes to the military menu.
void ActionMenu::ShowForCard(MyCard* shown, Player* holder, int index)
{
    card = shown;
    owner = holder;
    handIndex = index;
    Clear();
    if (!shown) return;
    if (shown->IsKindOf("CivilCard"))
        ShowCivilCardMenu();
    else
        ShowMilitaryCardMenu();
}

// Sends the card to the method for the place where it lies: the card row, a hand, or the table.
// For a card on the table the kind decides as well; what is neither building, unit nor leader goes
// to the last method, which sorts governments, special technologies and wonders itself.
void ActionMenu::ShowCivilCardMenu()
{
    // The static_cast on the next line, and the ones in the hand methods later, rely on this test
    // of the kind.
    if (!card || !card->IsKindOf("CivilCard")) return;
    const CardDefinition* definition = static_cast<CivilCard*>(card)->GetDefinition();
    const Context c = ReadContext();
    PlayerImage* image = c.viewer ? c.viewer->GetImage() : nullptr;
    // A missing viewer has left the image null, so this one test covers both. The methods below
    // can therefore take the viewer and the image as present.
    if (!definition || !image) return;
    if (card->GetLocation() == kRowLocation) {
        ShowRowCard(definition, c.viewer, *image);
    } else if (card->GetLocation() == kHandLocation) {
        // The owner decides between buttons and plain text. A hand card whose owner could not be
        // found by seat matches neither branch and gets no content.
        if (owner == c.viewer)
            ShowOwnHandCard(definition, c.viewer, *image);
        else if (owner)
            ShowOtherHandCard(definition);
    } else if (card->GetLocation() == kPlayLocation) {
        if (definition->IsProductionOrUrbanTech() || definition->IsMilitaryUnitTech())
            ShowBuildingInPlay(definition, c.viewer, *image);
        else if (definition->IsLeader())
            ShowLeaderInPlay(definition, c.viewer, *image);
        else
            ShowWonderOrGovernmentInPlay(definition, c.viewer, *image);
    }
}

// The description is filled at any time. Then come the obstacles that rule the card out, each of
// which sets a note and returns without a button. What remains, a full hand or too few civil
// actions, does not remove the button but disables it with a reason.
void ActionMenu::ShowRowCard(const CardDefinition* definition, Player* viewer, PlayerImage& image)
{
    const Context c = ReadContext();
    GameSession* session = c.session;
    // Under the card delay a wonder is treated like any other card taken to the hand: it gets the
    // "take card" label and the hand limit applies to it. Without the delay it has its own label
    // and skips the hand limit.
    const bool cardsDelay = HasCardsDelay(session);
    SetDescription(GameText("desc-where-cardrow", definition->GetCardTypeText()));
    if (definition->IsAirForces()) AppendDescription(GameText("desc-hand-tech-unit-air-forces"));
    if (definition->IsWonder()) {
        const int total = definition->GetWonderTotalCost();
        if (definition->GetAge() == 3) {
            const bool food = definition->GetId() == CardIds::RED_CROSS;
            AppendDescription(Vesk::String("<br /><br />") +
                              GameText(food ? "desc-wonder-total-cost-food" : "desc-wonder-total-cost", total));
            AppendDescription(GameText("desc-wonder-scoring-row"));
            for (Player* player : session->GetSeatedPlayers()) {
                PlayerImage* theirs = player ? player->GetImage() : nullptr;
                // What this wonder would score for each seated player if he completed it now. The
                // null first argument means that there is no transaction, so the question books
                // nothing. A player without an image is listed with 0.
                const int culture = theirs ? theirs->ScoreCompletedWonder(nullptr, definition, false) : 0;
                AppendDescription(GameText("desc-wonder-scoring-row-player", AsTextPlayer(player), culture));
            }
        } else {
            AppendDescription(GameText("desc-wonder-total-cost", total));
        }
    }
    // Outside the viewer's time to act there is a general note and no button, so the tests below
    // need not consider the phase again.
    if (!c.inActionsOrEvent) {
        SetNote(GameText(definition->IsWonder() ? "desc-cardrow-generic-wonder" : "desc-cardrow-generic"));
        return;
    }
    // An unfinished wonder on the table blocks taking another. Under the card delay a wonder
    // waiting in the hand blocks it too, which the next test covers.
    if (definition->IsWonder() && image.HasUnfinishedWonder()) {
        SetNote(GameText("desc-cardrow-wonder-cannot", image.unfinishedWonder->GetColoredName()));
        return;
    }
    if (definition->IsWonder() && cardsDelay && image.HasWonderInHand()) {
        SetNote(GameText("scenario-desc-cardrow-wonder-cannot-second"));
        return;
    }
    // A second copy of a technology is refused whether the first is still in hand or already
    // developed; two tests are kept so that the note can tell which.
    if (definition->IsTechnology() && image.HasCardInHand(definition)) {
        SetNote(GameText("desc-cardrow-tech-cannot-hand", definition->GetColoredName()));
        return;
    }
    if (definition->IsTechnology() && image.HasTechnology(definition)) {
        SetNote(GameText("desc-cardrow-tech-cannot-play", definition->GetColoredName()));
        return;
    }
    // With the "oneLeader" setting a single leader played earlier rules out every further one.
    // Otherwise the limit goes by age, and a leader is refused only when HasLeaderOfAgeBeenPlayed
    // says so for this card.
    if (definition->IsLeader()) {
        const Vesk::String age = definition->GetAgeNumeral();
        if (viewer->HasStartSetting("oneLeader")) {
            if (image.HasAnyLeaderBeenPlayed()) {
                SetNote(GameText("desc-cardrow-leader-cannot-scenario", age));
                return;
            }
        } else if (image.HasLeaderOfAgeBeenPlayed(definition)) {
            // Under this option the text is also told which set the card belongs to, 1 for an
            // expansion card and 0 for the others.
            if (session->HasOption("leadersMixRule"))
                SetNote(GameText("scenario-desc-cardrow-leader-cannot", definition->IsExpansionCard() ? 1 : 0, age));
            else
                SetNote(GameText("desc-cardrow-leader-cannot", age));
            return;
        }
    }

    // For a card in the row the index is its place there. It goes into the price and into the
    // button's option, so the command names the same place that was priced.
    const int position = handIndex;
    const int cost = image.GetCardTakingCost(definition, position);
    const char* label = definition->IsWonder() && !cardsDelay ? "ab-take-wonder" : "ab-take-card";
    Vesk::RefPtr<ActionButton> take =
        AddButton("take_civil", FormatCivilActionCost(image, cost), GameText(label), false);
    take->card = definition;
    take->option = position;
    if ((!definition->IsWonder() || cardsDelay) && !image.IsUnderHandLimit())
        take->AddDisabledReason(GameText("abdr-full-hand", image.GetCivilHandLimit()));
    // Tested apart from the hand limit, so a full hand and missing actions can each give their
    // reason.
    if (!image.HasCivilActions(cost)) take->AddDisabledReason(GameText("abdr-civil-actions"));

    if (image.CanUseLeaderLabDiscount(definition)) {
        // Sets the discount switch until the end of this block. The cost text and the action test
        // of the second button are made while it is on, so the trial has to be created before
        // them. The number in cost was worked out earlier, with the switch as it was, and is
        // shared by both buttons.
        ModelTrial<bool> discount(image.buildDiscount, true);
        Vesk::RefPtr<ActionButton> pretolin = AddButton("pretolin_take", FormatCivilActionCost(image, cost),
                                                        GameText("ab-take-card-pretolin", LeaderName(image)), false);
        pretolin->card = definition;
        pretolin->option = position;
        if (!image.IsUnderHandLimit())
            pretolin->AddDisabledReason(GameText("abdr-full-hand", image.GetCivilHandLimit()));
        if (!image.HasCivilActions(cost)) pretolin->AddDisabledReason(GameText("abdr-civil-actions"));
    }
}

// The menu of the viewer's own hand card. Place and kind are described first. When the card cannot
// be played now, a note tells when and the method returns. Otherwise the notes for special cases
// follow, and the buttons come from one of three helpers according to kind.
void ActionMenu::ShowOwnHandCard(const CardDefinition* definition, Player* viewer, PlayerImage& image)
{
    const Context c = ReadContext();
    const Vesk::String when = WhenText(c);
    SetDescription(GameText("desc-where-yourhand", definition->GetCardTypeText()));
    if (HasCardsDelay(c.session) && definition->IsWonder()) SetNote(GameText("scenario-desc-hand-wonders"));
    if (definition->IsActionCard() && image.CanUseSilkRoad()) {
        // Stays null for an action kind that has no text about the wonder, and then no line is
        // added. The four kinds that lower a price share one text.
        const char* key = nullptr;
        switch (definition->GetActionKind()) {
        case ActionRichLand: case ActionEngineeringGenius: case ActionEfficientUpgrade: case ActionUrbanGrowth:
            key = "desc-hand-action-silk-discount"; break;
        case ActionFrugality: key = "desc-hand-action-silk-food"; break;
        case ActionReserves: key = "desc-hand-action-silk-reserves"; break;
        case ActionStockPile: key = "desc-hand-action-silk-stockpile"; break;
        case ActionCulturalHeritage: key = "desc-hand-action-silk-heritage"; break;
        case ActionRevolutionaryIdea: case ActionBreakthrough: key = "desc-hand-action-silk-science"; break;
        case ActionPatriotism: key = "desc-hand-action-silk-patriotism"; break;
        case ActionMilitaryBuildUp: key = "desc-hand-action-silk-mil-boost"; break;
        case ActionEndowmentForTheArts: key = "desc-hand-action-silk-cult-boost"; break;
        default: break;
        }
        if (key) AppendDescription(GameText(key, CivilName(CardIds::SILK_ROAD)));
    }
    // Nothing is played from the hand outside the viewer's actions or in the first round, so this
    // block only explains and returns. In round 1 a leader gets a text of his own; most other
    // kinds insert the when-text, which is "later turns" if the viewer is already in his actions.
    if (!c.inActions || c.round == 1) {
        const Vesk::String plural = definition->GetAccusativePluralName();
        if (definition->IsActionCard()) {
            SetNote(GameText("desc-hand-action-later", when));
        } else if (definition->IsLeader()) {
            if (c.round == 1)
                SetNote(GameText("desc-hand-leader-cannot-1st"));
            else
                SetNote(GameText(image.leader ? "desc-hand-leader-later-replace" : "desc-hand-leader-later", when));
        } else if (definition->IsProductionOrUrbanTech()) {
            SetNote(GameText("desc-hand-tech-building-later", when, plural));
        } else if (definition->IsMilitaryUnitTech()) {
            SetNote(GameText("desc-hand-tech-unit-later", when, plural));
            if (definition->IsAirForces()) AppendNote(GameText("desc-hand-tech-unit-air-forces"));
        } else if (definition->IsSpecialTech()) {
            // The text differs when a special technology of the same type is in play, since the
            // new one would then take its place.
            const CardDefinition* inPlay = SpecialInPlay(image, definition);
            AppendDescription(inPlay ? GameText("desc-hand-tech-spec-later-replace", when, inPlay->GetColoredName())
                                     : GameText("desc-hand-tech-spec-later", when));
        } else if (definition->IsGovernment()) {
            SetNote(GameText("desc-hand-tech-government-later", when));
        }
        return;
    }
    if (definition->IsAirForces()) SetNote(GameText("desc-hand-tech-unit-air-forces"));
    // Null is ruled out first, so the comparison speaks only of a card that has been kidnapped.
    if (image.kidnappedCard && image.kidnappedCard == definition) {
        CardDatabase* database = GetCardDatabase();
        // The note needs the colored name of the event card. If there is no database, or the card
        // is not in it, the name is left empty and the note is still set.
        const MilitaryCardDefinition* kidnapping = database ? database->FindMilitaryCard(CardIds::KIDNAPPING) : nullptr;
        SetNote(GameText("desc-kidnapping-culture", kidnapping ? kidnapping->GetColoredName() : Vesk::String()));
    }
    // HARVARD lets an action card be played in the turn it was taken, so such a card passes the
    // delay test below. AddActionCardButtons asks about HARVARD again and sets the note for it.
    const bool harvard = definition->IsActionCard() && image.CanUseHarvard();
    if (HasCardsDelay(c.session) && static_cast<CivilCard*>(card)->IsTakenThisTurn() && !harvard) {
        SetNote(GameText("scenario-desc-hand-card-delay"));
        return;
    }
    // Governments are named beside technologies here because they share one helper, which adds the
    // revolution buttons for them.
    if (definition->IsTechnology() || definition->IsGovernment()) {
        AddTechnologyButtons(definition, image);
    } else if (definition->IsLeader()) {
        AddLeaderButtons(definition, image);
    } else if (definition->IsActionCard()) {
        AddActionCardButtons(definition, image);
    }
}

// Adds the ways to develop one technology from the hand: plain, then with each breakthrough card,
// and for a government the same again as a revolution. A government with two breakthrough cards of
// different ages thus gets 1 + 2 peaceful and 1 + 2 revolution buttons, before those of the
// leaders Pretolin and Woltrim.
void ActionMenu::AddTechnologyButtons(const CardDefinition* definition, PlayerImage& image)
{
    const Vesk::String plural = definition->GetAccusativePluralName();
    const bool government = definition->IsGovernment();
    if (definition->IsProductionOrUrbanTech()) {
        AppendDescription(GameText("desc-hand-tech-building-extra", plural));
    } else if (definition->IsMilitaryUnitTech()) {
        AppendDescription(GameText("desc-hand-tech-unit-extra", plural));
    } else if (definition->IsSpecialTech()) {
        const CardDefinition* inPlay = SpecialInPlay(image, definition);
        AppendDescription(inPlay ? GameText("desc-hand-tech-spec-extra-replace", inPlay->GetColoredName())
                                 : GameText("desc-hand-tech-spec-extra"));
    } else if (government) {
        AppendDescription(GameText("desc-hand-tech-government-extra"));
    }
    // Peaceful development costs one civil action and the science price. A revolution has its own
    // action cost, and its science price is asked for with true. Both texts are made once, as all
    // the buttons below reuse them.
    const Vesk::String develop = FormatCivilActionCost(image, 1) + kMenuSpacer + FormatScienceCost(image, definition, false);
    const Vesk::String revolution = FormatRevolutionCost(image) + kMenuSpacer + FormatScienceCost(image, definition, true);
    // Hand places of the breakthrough cards, at most one for each age. Two cards of the same age
    // would do the same thing, so they give one button, and the list never holds more than four.
    std::vector<int> breakthroughs;
    for (int age = 0; age < kAges; ++age)
        if (int at = FindBreakthrough(image, age); at >= 0) breakthroughs.push_back(at);

    Vesk::RefPtr<ActionButton> plain =
        AddButton("develop", develop, GameText(government ? "ab-peaceful" : "ab-develop"), false);
    plain->card = definition;
    CheckCivilAction(image, plain);
    CheckScience(image, definition, false, plain);
    // The -1 stands for no action card. In the loop below the same helper gets the place of the
    // breakthrough card that is played along.
    AddPretolinDevelopButton(image, definition, -1, GameText("ab-develop-pretolin", LeaderName(image)));
    // Each button carries the place of its breakthrough card in civilHandIndex, which is what sets
    // it apart from the plain button with the same command. Costs and tests are those of the plain
    // one.
    for (int at : breakthroughs) {
        const Vesk::String name = image.civilHand[size_t(at)]->card->GetColoredName();
        Vesk::RefPtr<ActionButton> with =
            AddButton("develop", develop, GameText(government ? "ab-peaceful-action" : "ab-develop-action", name), false);
        with->card = definition;
        with->civilHandIndex = at;
        CheckCivilAction(image, with);
        CheckScience(image, definition, false, with);
        AddPretolinDevelopButton(image, definition, at,
                                 GameText("ab-decision-action-breakthrough-use-prelu", LeaderName(image),
                                          image.civilHand[size_t(at)]->card->GetColoredName()));
    }
    // PENDRIK_WOLTRIM develops for one resource more: his buttons follow all the plain ones.
    auto woltrimButtons = [&] {
        // Without this leader the lambda adds nothing, so the two places that call it need no test
        // of their own.
        if (!image.HasLeader(CardKey::PENDRIK_WOLTRIM)) return;
        const Vesk::String leader = LeaderName(image);
        const Vesk::String extra = Vesk::String(kMenuSpacer) + FormatResourceCost(image, 1, nullptr);
        auto add = [&](const char* command, const Vesk::String& cost, const Vesk::String& label, int at) {
            Vesk::RefPtr<ActionButton> b = AddButton(command, cost + extra, label, false);
            b->card = definition;
            b->civilHandIndex = at;
            // The command decides which action test fits, and whether the science test asks for
            // the revolution price. The pointer is wrapped in a string so that the text is
            // compared and not the address.
            if (Vesk::String(command) == "revolution-woltrim")
                CheckRevolutionActions(image, b);
            else
                CheckCivilAction(image, b);
            CheckScience(image, definition, Vesk::String(command) == "revolution-woltrim", b);
            // The one resource shown in the cost text is tested here as well. The null card says
            // that it is not paid towards a particular card.
            CheckResources(image, 1, nullptr, b);
        };
        auto name = [&](int at) { return image.civilHand[size_t(at)]->card->GetColoredName(); };
        add("develop-woltrim", develop, GameText(government ? "ab-peaceful-woltrim" : "ab-develop-woltrim", leader, 4), -1);
        for (int at : breakthroughs)
            add("develop-woltrim", develop,
                GameText(government ? "ab-peaceful-action-woltrim" : "ab-develop-action-woltrim", name(at), leader, 4), at);
        // A revolution is possible for governments only; other technologies end with the peaceful
        // buttons.
        if (!government) return;
        add("revolution-woltrim", revolution, GameText("ab-revolution-woltrim", leader, 4), -1);
        for (int at : breakthroughs)
            add("revolution-woltrim", revolution, GameText("ab-revolution-action-woltrim", name(at), leader, 4), at);
    };
    // Ordinary technologies are finished here. For governments the call waits until the revolution
    // buttons are in, so that the leader's buttons still come last.
    if (!government) {
        woltrimButtons();
        return;
    }
    // The revolution buttons repeat the pattern above with their own cost and tests, but have no
    // Pretolin variant.
    Vesk::RefPtr<ActionButton> revolt = AddButton("revolution", revolution, GameText("ab-revolution"), false);
    revolt->card = definition;
    CheckRevolutionActions(image, revolt);
    CheckScience(image, definition, true, revolt);
    for (int at : breakthroughs) {
        const Vesk::String name = image.civilHand[size_t(at)]->card->GetColoredName();
        Vesk::RefPtr<ActionButton> with =
            AddButton("revolution", revolution, GameText("ab-revolution-action", name), false);
        with->card = definition;
        with->civilHandIndex = at;
        CheckRevolutionActions(image, with);
        CheckScience(image, definition, true, with);
    }
    woltrimButtons();
}

// Playing a leader costs one civil action. With no leader in play there is one button, and
// likewise when GOLSTAV is replaced, under his own label. In the other cases a plain replacement
// comes first, followed by payment with a military action and by the choices SULKIRO brings.
void ActionMenu::AddLeaderButtons(const CardDefinition* definition, PlayerImage& image)
{
    const Vesk::String cost = FormatCivilActionCost(image, 1);
    const Vesk::String leader = LeaderName(image);
    auto add = [&](const Vesk::String& label) {
        Vesk::RefPtr<ActionButton> button = AddButton("play_leader", cost, label, false);
        button->card = definition;
        CheckCivilAction(image, button);
        return button;
    };
    if (!image.leader) {
        add(GameText("ab-play-leader"));
        return;
    }
    if (image.HasLeader(CardKey::GOLSTAV)) {
        add(GameText("ab-replace-leader-golstav", leader));
        return;
    }
    add(GameText("ab-replace-leader", leader));
    // The second way to pay is offered only while a civil action is left too, so it is a real
    // choice between the two. This condition does the testing, which is why no action check
    // follows for the button.
    if (image.CanUseMilitaryActionAsCivil() && image.GetCivilActions() > 0) {
        Vesk::RefPtr<ActionButton> military =
            AddButton("play_leader", FormatMilitaryActionCost(image, 1), GameText("ab-replace-leader", leader), false);
        military->card = definition;
        // Command and label equal those of the button before; the flag is what tells the command
        // to take the military action.
        military->flag = true;
    }
    if (image.HasLeader(CardKey::SULKIRO)) {
        // One button for each completed wonder, which travels in secondCard. With two completed
        // wonders the menu holds the plain replacement and two of these.
        for (const CardDefinition* wonder : image.completedWonders) {
            Vesk::RefPtr<ActionButton> button =
                add(GameText("ab-replace-leader-sulkiro", leader, wonder->GetColoredName()));
            button->secondCard = wonder;
        }
    }
}

// Text only: a card in another player's hand offers no button. Its sentences are worded around the
// holder's name and the time of his actions.
void ActionMenu::ShowOtherHandCard(const CardDefinition* definition)
{
    const Vesk::TextPlayer holder = AsTextPlayer(owner);
    const Vesk::String when = GameText("desc-when-other-actions", holder);
    const Vesk::String plural = definition->GetAccusativePluralName();
    const PlayerImage* theirs = owner ? owner->GetImage() : nullptr;
    SetDescription(GameText("desc-where-otherhand", holder, definition->GetCardTypeText()));
    if (definition->IsActionCard()) {
        SetNote(GameText("desc-otherhand-action", holder, when));
    } else if (definition->IsLeader()) {
        // The holder's own image decides whether the leader would replace one. Without an image
        // the text without replacement is used.
        SetNote(GameText(theirs && theirs->leader ? "desc-otherhand-leader-replace" : "desc-otherhand-leader", holder,
                         when));
    } else if (definition->IsProductionOrUrbanTech()) {
        SetNote(GameText("desc-otherhand-tech-building", holder, when, plural));
    } else if (definition->IsMilitaryUnitTech()) {
        SetNote(GameText("desc-otherhand-tech-unit", holder, when, plural));
        if (definition->IsAirForces()) AppendNote(GameText("desc-otherhand-tech-unit-air-forces", holder));
    } else if (definition->IsSpecialTech()) {
        SetNote(GameText("desc-otherhand-tech-spec", holder, when));
    } else if (definition->IsGovernment()) {
        SetNote(GameText("desc-otherhand-tech-government", holder, when));
    }
}

// The menu of a building or unit card on the table. For another player's card, outside the
// viewer's actions and in round 1 it ends with a note. Otherwise the buttons come in this order:
// build, build at VELMORA's price, build with action cards, upgrades within the kind, conversions
// to a theater, and last destroy. Units are paid with military actions and buildings with civil
// ones.
void ActionMenu::ShowBuildingInPlay(const CardDefinition* definition, Player* viewer, PlayerImage& image)
{
    const Context c = ReadContext();
    const bool mine = owner == viewer;
    const Vesk::String prefix = mine ? "desc-inyourplay-" : "desc-inotherplay-";
    auto key = [&](const char* stem) { return prefix + stem; };
    const Vesk::TextPlayer holder = AsTextPlayer(owner);
    const bool unit = definition->IsMilitaryUnitTech();
    const bool ageA = definition->GetAge() == 0;
    // Both name forms carry the card's age already.
    const Vesk::String nameWithAge = definition->GetAccusativeName();
    const Vesk::String pluralWithAge = definition->GetAccusativePluralName();
    // Part of the text keys, which are put together from owner, stem and ending. An urban card of
    // age 0 owned by the viewer gives "desc-inyourplay-tech-urban-A", so a new stem needs texts
    // for each ending used below.
    const Vesk::String stem = unit ? "tech-unit" : definition->IsUrbanTech() ? "tech-urban" : "tech-production";
    // Units take one more value, their kind counted from infantry: building kind 7 becomes 0 and
    // kind 8 becomes 1.
    if (unit)
        SetDescription(GameText(key(ageA ? "tech-unit-A" : "tech-unit").CStr(), holder,
                                definition->GetBuildingKind() - kFirstUnitKind));
    else
        SetDescription(GameText((prefix + stem + (ageA ? "-A" : "")).CStr(), holder));
    // The sentences speak of one unit but of buildings in the plural, so the form of the name has
    // to follow.
    const Vesk::String named = unit ? nameWithAge : pluralWithAge;
    auto finish = [&] {
        if (definition->IsAirForces()) SetNote(GameText("desc-inanyplay-tech-unit-air-forces"));
    };
    if (!mine) {
        SetNote(GameText((prefix + stem + "-later").CStr(), holder, GameText("desc-when-other-actions", holder), named));
        finish();
        return;
    }
    if (!c.inActions) {
        SetNote(GameText((prefix + stem + "-later").CStr(), holder, WhenText(c), named));
        finish();
        return;
    }
    if (c.round == 1) {
        SetNote(GameText((prefix + stem + "-cannot-1st").CStr(), holder, named));
        finish();
        return;
    }
    // This lambda and the next belong together: one writes the action cost, the other tests for
    // it. Both have to choose the same kind of action, or a button would show one cost and be
    // tested for another.
    auto actionCost = [&] { return unit ? FormatMilitaryActionCost(image, 1) : FormatCivilActionCost(image, 1); };
    auto checkAction = [&](const Vesk::RefPtr<ActionButton>& b) {
        if (unit)
            CheckMilitaryAction(image, b);
        else
            CheckCivilAction(image, b);
    };
    const Vesk::String leader = LeaderName(image);
    // Adds one build button, with the action card at that place of the hand, or with none for -1.
    // The price is asked for once and used for the text and for the resource test, so the two
    // cannot differ.
    auto buildWith = [&](int actionAt, const Vesk::String& label) {
        const CardDefinition* action = HandCardAt(image, actionAt);
        const int cost = image.GetBuildCostWith(definition, action);
        Vesk::RefPtr<ActionButton> build = AddButton(
            "build", actionCost() + kMenuSpacer + FormatResourceCost(image, cost, definition) + kMenuSpacer + FormatYellowTokenIcon(image),
            label, false);
        build->card = definition;
        build->civilHandIndex = actionAt;
        if (!unit) CheckUrbanLimit(image, definition, build);
        CheckFreeWorker(image, build);
        checkAction(build);
        CheckResources(image, cost, definition, build);
    };
    buildWith(-1, unit ? GameText("ab-build-unit", definition->GetGenitiveName()) : GameText("ab-build", nameWithAge));
    if (!unit)
        AddPretolinBuildButton(image, definition, -1, GameText("ab-build-pretolin", nameWithAge, LeaderName(image)));
    // This leader gains a new worker and builds the unit in one step. That is why the yellow bank
    // must not be empty, why food is part of the price, and why no free worker is asked for.
    if (unit && image.HasLeader(CardKey::YOSTRAM_VELMORA) && image.yellowBank > 0) {
        // One resource and one food less, paid together.
        const int resources = std::max(0, image.GetBuildCost(definition) - 1);
        const int food = std::max(0, image.GetPopulationCost() - 1);
        Vesk::RefPtr<ActionButton> velmora = AddButton(
            "velmora", actionCost() + kMenuSpacer + FormatFoodCost(image, food) + kMenuSpacer + FormatResourceCost(image, resources, definition),
            GameText("ab-build-velmora", nameWithAge, leader), false);
        velmora->card = definition;
        CheckMilitaryAction(image, velmora);
        CheckFoodAndResources(image, food, resources, definition, velmora);
    }
    // The action card that lowers a build price depends on the building: Urban Growth for urban
    // ones, Rich Land for farms and mines. Units have neither, and nothing below reads the value
    // for them.
    const int discountKind = definition->IsUrbanTech() ? ActionUrbanGrowth : ActionRichLand;
    if (!unit) {
        for (int age = 0; age < kAges; ++age) {
            // One card for each age is enough, as in the develop menu. A negative place means that
            // there is none, so the name below is read only for a card that exists.
            const int at = FindPlayableActionCard(image, discountKind, age);
            if (at < 0) continue;
            const Vesk::String actionName = HandCardAt(image, at)->GetColoredName();
            buildWith(at, GameText("ab-build-action", nameWithAge, actionName));
            AddPretolinBuildButton(image, definition, at,
                                   GameText("ab-build-pretolin-with-action", nameWithAge, leader, actionName));
        }
    }

    // The discount cards that may pay for an upgrade, age by age.
    auto upgradeActions = [&](bool conversion) {
        // Both the card of the building's own sort and Efficient Upgrade can lower an upgrade
        // price, so each age may add two places and the list up to eight. They are ordered by age.
        std::vector<int> found;
        for (int age = 0; age < kAges; ++age)
            for (int kind : {conversion ? int(ActionUrbanGrowth) : discountKind, int(ActionEfficientUpgrade)})
                if (int at = FindPlayableActionCard(image, kind, age); at >= 0) found.push_back(at);
        return found;
    };
    auto upgradeButton = [&](const CardDefinition* from, const CardDefinition* to, int actionAt, bool conversion,
                             const Vesk::String& label) {
        // Place -1 gives a null card here, and the query then returns the undiscounted price. Text
        // and test below use this same number.
        const int upgradeCost = image.GetUpgradeCost(from, to, HandCardAt(image, actionAt));
        Vesk::String cost = actionCost() + kMenuSpacer + FormatResourceCost(image, upgradeCost, to);
        if (conversion) cost += Vesk::String(kMenuSpacer) + kConversionIcon;
        Vesk::RefPtr<ActionButton> upgrade = AddButton("upgrade", cost, label, false);
        upgrade->card = from;
        upgrade->secondCard = to;
        upgrade->civilHandIndex = actionAt;
        // An upgrade within one kind leaves the number of buildings of that kind unchanged. A
        // conversion adds one to the theaters, so only then is the limit of the target tested.
        if (conversion) CheckUrbanLimit(image, to, upgrade);
        checkAction(upgrade);
        CheckResources(image, upgradeCost, to, upgrade);
    };

    // Upgrades between this card and the other ages of its kind on the board.
    const int kind = definition->GetBuildingKind();
    // Looks at the other ages of the same kind, so the shown card can be either end of an upgrade.
    // For a card of age 1 with ages 0 and 2 also in play, this finds 0 to 1 and 1 to 2. The step
    // from 0 to 2 belongs to the menus of those two cards.
    for (int age = 0; age < kAges; ++age) {
        if (age == definition->GetAge()) continue;
        const TechSlot& other = image.Slot(kind, age);
        if (!other.inPlay || !other.card) continue;
        // The lower age is the source, whichever of the two cards is the shown one, so an upgrade
        // never leads back to an earlier age.
        const CardDefinition* from = age < definition->GetAge() ? other.card : definition;
        const CardDefinition* to = age < definition->GetAge() ? definition : other.card;
        const TechSlot* fromSlot = image.GetTechSlot(from);
        // A technology in play may have no building on it, and then there is nothing to upgrade
        // from. The target needs only to be in play.
        if (!fromSlot || fromSlot->count == 0) continue;
        // Units have no discount cards and no Pretolin variant, so one plain button is enough.
        if (unit) {
            upgradeButton(from, to, -1, false, GameText("ab-upgrade-unit", from->GetGenitiveName(), to->GetAccusativeName()));
            continue;
        }
        const Vesk::String fromName = from->GetAccusativeName();
        upgradeButton(from, to, -1, false, GameText("ab-upgrade", fromName, to->GetAgeNumeral()));
        AddPretolinUpgradeButton(image, from, to, -1, GameText("ab-upgrade-pretolin", fromName, to->GetAgeNumeral(), leader));
        for (int at : upgradeActions(false)) {
            const Vesk::String actionName = HandCardAt(image, at)->GetColoredName();
            upgradeButton(from, to, at, false, GameText("ab-upgrade-action", fromName, to->GetAgeNumeral(), actionName));
            AddPretolinUpgradeButton(image, from, to, at,
                                     GameText("ab-upgrade-pretolin-with-action", fromName, to->GetAgeNumeral(), leader,
                                              actionName));
        }
    }

    // Other urban buildings may become theaters of their own age or a later one.
    if (definition->IsUrbanTech() && image.CanUseGrompelUpgrade()) {
        // Source and target of each possible conversion. They are gathered first because the shown
        // card is the target in one case and the source in the other, while the buttons are the
        // same.
        std::vector<std::pair<const CardDefinition*, const CardDefinition*>> pairs;
        auto withBuildings = [&](int area, int age) -> const CardDefinition* {
            const TechSlot& slot = image.Slot(area, age);
            return slot.inPlay && slot.card && slot.GetCount(2) > 0 ? slot.card : nullptr;
        };
        // A shown theater is the target: the four other urban kinds are searched up to its own
        // age, so one of age 1 accepts ages 0 and 1. Any other urban card is the source, provided
        // it has buildings.
        if (definition->IsTheater()) {
            for (int area : {int(Zov::Area::Lab), int(Zov::Area::Temple), int(Zov::Area::Library), int(Zov::Area::Arena)})
                for (int age = 0; age <= definition->GetAge(); ++age)
                    if (const CardDefinition* from = withBuildings(area, age)) pairs.emplace_back(from, definition);
        } else if (withBuildings(kind, definition->GetAge())) {
            // Starts at the card's own age, since a change of kind counts even without a later
            // age. A source of age 1 with theaters of ages 0, 1 and 3 in play gives two pairs. The
            // theater card needs no building on it.
            for (int age = definition->GetAge(); age < kAges; ++age) {
                const TechSlot& theater = image.Slot(Zov::Area::Theater, age);
                if (theater.inPlay && theater.card) pairs.emplace_back(definition, theater.card);
            }
        }
        // For each pair a plain conversion comes first, then one for each discount card in hand.
        // Pretolin has no variant of these.
        for (const auto& [from, to] : pairs) {
            const Vesk::String fromName = from->GetAccusativeName();
            const Vesk::String toName = to->GetAccusativeName();
            upgradeButton(from, to, -1, true, GameText("ab-upgrade-different", fromName, toName));
            for (int at : upgradeActions(true))
                upgradeButton(from, to, at, true,
                              GameText("ab-upgrade-different-action", fromName, toName, HandCardAt(image, at)->GetColoredName()));
        }
    }
    // Only a card with something on it can be torn down or disbanded. That costs just the action,
    // of the same kind as building, and no resources.
    const TechSlot* own = image.GetTechSlot(definition);
    if (own && own->count > 0) {
        Vesk::RefPtr<ActionButton> destroy =
            AddButton("destroy", actionCost(),
                      GameText(unit ? "ab-disband-unit" : "ab-destroy",
                               unit ? definition->GetGenitiveName() : definition->GetAccusativeName()), false);
        destroy->card = definition;
        checkAction(destroy);
    }
    finish();
}

// The shown card is the action card itself. Most kinds return a button for each thing the card can
// be used on; the target goes into the button's card fields, while the action card is attached
// apart from it. Kinds with an immediate effect pass the first switch and are handled by the
// second.
void ActionMenu::AddActionCardButtons(const CardDefinition* action, PlayerImage& image)
{
    auto* shown = static_cast<CivilCard*>(card);
    // The extra point from SILK_ROAD, as a number to add. It goes to the amounts read straight
    // from the card's effects below and to the 1 of Patriotism; nothing is added here to bonus or
    // to the prices.
    const int silk = image.CanUseSilkRoad() ? 1 : 0;
    // For a card taken this turn there are three outcomes: without HARVARD a note, with HARVARD
    // already spent another note, and otherwise a note and the normal buttons. Only the last one
    // goes on.
    if (shown->IsTakenThisTurn()) {
        const Vesk::String harvard = CivilName(CardIds::HARVARD);
        if (!image.HasWonder(CardKey::HARVARD)) {
            SetNote(GameText("desc-hand-action-new"));
            return;
        }
        if (!image.CanUseHarvard()) {
            SetNote(GameText("desc-hand-action-new-harvard-spent", harvard));
            return;
        }
        SetNote(GameText("desc-hand-action-new-harvard", harvard));
    }
    const Vesk::String actionCost = FormatCivilActionCost(image, 1);
    auto played = [&](const Vesk::RefPtr<ActionButton>& b) {
        // Attaches the action card and its place in the hand, so the command knows which card is
        // spent. It returns the button, which lets AddButton be wrapped directly.
        b->SetCivilCard(card, handIndex);
        return b;
    };
    const int bonus = image.GetActionBonus(action);
    switch (action->GetActionKind()) {
    case ActionBreakthrough: {
        bool anyTechnology = false;
        // One button for each technology or government in the hand, and a second one, the
        // revolution, for a government. Entries without a card are passed over, and anyTechnology
        // remembers whether a target was found.
        for (const auto& entry : image.civilHand) {
            const CardDefinition* t = entry->card;
            if (!t || !(t->IsTechnology() || t->IsGovernment())) continue;
            anyTechnology = true;
            auto develop = played(AddButton(
                "develop", actionCost + kMenuSpacer + FormatScienceCost(image, t, false),
                GameText(t->IsGovernment() ? "ab-play-breakthrough-peaceful" : "ab-play-breakthrough", bonus,
                         t->GetColoredName()),
                false));
            develop->card = t;
            CheckCivilAction(image, develop);
            CheckScience(image, t, false, develop);
            // The delay test in ShowOwnHandCard looked at the action card only. The technology to
            // be developed may itself have been taken this turn, so it is tested here.
            CheckCardsDelay(image, t, develop);
            if (!t->IsGovernment())
                AddPretolinDevelopButton(image, t, handIndex,
                                         GameText("ab-develop-action-pretolin", bonus, t->GetColoredName(), LeaderName(image)));
            if (t->IsGovernment()) {
                auto revolt = played(AddButton("revolution",
                                               FormatRevolutionCost(image) + kMenuSpacer + FormatScienceCost(image, t, true),
                                               GameText("ab-play-breakthrough-revolution", bonus, t->GetColoredName()),
                                               false));
                revolt->card = t;
                CheckRevolutionActions(image, revolt);
                CheckScience(image, t, true, revolt);
                CheckCardsDelay(image, t, revolt);
            }
        }
        // Without a target the menu would be empty, so a note gives the reason.
        if (!anyTechnology) {
            SetNote(GameText("desc-hand-breakthrough-no-tech"));
            return;
        }
        if (!image.HasLeader(CardKey::PENDRIK_WOLTRIM)) return;
        const Vesk::String leader = LeaderName(image);
        const Vesk::String extra = Vesk::String(kMenuSpacer) + FormatResourceCost(image, 1, nullptr);
        // A second pass over the same cards, so that this leader's buttons stand below all the
        // ordinary ones and not between them. Each shows and tests one resource more.
        for (const auto& entry : image.civilHand) {
            const CardDefinition* t = entry->card;
            if (!t || !(t->IsTechnology() || t->IsGovernment())) continue;
            auto develop = played(AddButton(
                "develop-woltrim", actionCost + kMenuSpacer + FormatScienceCost(image, t, false) + extra,
                GameText(t->IsGovernment() ? "ab-play-breakthrough-peaceful-woltrim" : "ab-play-breakthrough-woltrim",
                         bonus, 4, t->GetColoredName(), leader),
                false));
            develop->card = t;
            CheckCivilAction(image, develop);
            CheckScience(image, t, false, develop);
            CheckResources(image, 1, nullptr, develop);
            if (!t->IsGovernment()) continue;
            auto revolt = played(AddButton(
                "revolution-woltrim", FormatRevolutionCost(image) + kMenuSpacer + FormatScienceCost(image, t, true) + extra,
                GameText("ab-play-breakthrough-revolution-woltrim", bonus, 4, t->GetColoredName(), leader), false));
            revolt->card = t;
            CheckRevolutionActions(image, revolt);
            CheckScience(image, t, true, revolt);
            CheckResources(image, 1, nullptr, revolt);
        }
        return;
    }
    case ActionRichLand:
    case ActionEfficientUpgrade:
    case ActionUrbanGrowth: {
        const int kind = action->GetActionKind();
        // Rich Land serves farms and mines, Urban Growth the urban buildings, Efficient Upgrade
        // both. The first two also lower the price of a new building, while Efficient Upgrade adds
        // upgrades only.
        const bool production = kind != ActionUrbanGrowth;
        const bool urban = kind != ActionRichLand;
        static constexpr int kProduction[] = {Zov::Area::Farm, Zov::Area::Mine};
        static constexpr int kUrban[] = {Zov::Area::Lab, Zov::Area::Temple, Zov::Area::Library, Zov::Area::Theater, Zov::Area::Arena};
        auto inPlay = [&](int area, int age) -> const CardDefinition* {
            const TechSlot& slot = image.Slot(area, age);
            return slot.inPlay ? slot.card : nullptr;
        };
        // A source has to have buildings on it, while for a target it is enough that the
        // technology is in play, which inPlay tells.
        auto withBuildings = [&](int area, int age) -> const CardDefinition* {
            const CardDefinition* d = inPlay(area, age);
            return d && image.Slot(area, age).GetCount(2) > 0 ? d : nullptr;
        };
        const Vesk::String leader = LeaderName(image);
        auto build = [&](int area, bool isUrban) {
            // Each age in play gets its own button, since the price differs by card. The action
            // card is given to the price query, so the number shown already contains its discount.
            for (int age = 0; age < kAges; ++age) {
                const CardDefinition* d = inPlay(area, age);
                if (!d) continue;
                const Vesk::String named = d->GetAccusativeName();
                const int cost = image.GetBuildCostWith(d, action);
                auto b = played(AddButton("build",
                                          actionCost + kMenuSpacer + FormatResourceCost(image, cost, d) + kMenuSpacer +
                                              FormatYellowTokenIcon(image),
                                          GameText("ab-play-discount-build", named), false));
                b->card = d;
                if (isUrban) CheckUrbanLimit(image, d, b);
                CheckFreeWorker(image, b);
                CheckCivilAction(image, b);
                CheckResources(image, cost, d, b);
                if (isUrban)
                    AddPretolinBuildButton(image, d, handIndex,
                                           GameText("ab-play-discount-build-pretolin", named, leader));
            }
        };
        auto upgrade = [&](int area, bool isUrban) {
            // The last age has nothing above it, so sources stop one short of it. With buildings
            // on ages 0 and 1 and age 3 also in play, the pairs are 0 to 1, 0 to 3 and 1 to 3.
            for (int from = 0; from < kAges - 1; ++from) {
                const CardDefinition* s = withBuildings(area, from);
                if (!s) continue;
                for (int to = from + 1; to < kAges; ++to) {
                    const CardDefinition* t = inPlay(area, to);
                    if (!t) continue;
                    const int cost = image.GetUpgradeCost(s, t, action);
                    auto b = played(AddButton("upgrade", actionCost + kMenuSpacer + FormatResourceCost(image, cost, t),
                                              GameText("ab-play-discount-upgrade", s->GetAccusativeName(),
                                                       t->GetAgeNumeral()),
                                              false));
                    b->card = s;
                    b->secondCard = t;
                    CheckCivilAction(image, b);
                    CheckResources(image, cost, t, b);
                    if (isUrban)
                        AddPretolinUpgradeButton(image, s, t, handIndex,
                                                 GameText("ab-play-discount-upgrade-pretolin", s->GetAccusativeName(),
                                                          t->GetAgeNumeral(), leader));
                }
            }
        };
        if (kind == ActionRichLand)
            for (int area : kProduction) build(area, false);
        if (kind == ActionUrbanGrowth)
            for (int area : kUrban) build(area, true);
        if (production)
            for (int area : kProduction) upgrade(area, false);
        if (urban) {
            for (int area : kUrban) upgrade(area, true);
            // Any other urban building may become a theater of its own age or a later one.
            if (image.CanUseGrompelUpgrade()) {
                for (int area : kUrban) {
                    // Theaters have had their own upgrades in the loop above; here they serve as
                    // targets only.
                    if (area == Zov::Area::Theater) continue;
                    for (int from = 0; from < kAges; ++from) {
                        const CardDefinition* s = withBuildings(area, from);
                        if (!s) continue;
                        // Starts at the same age, not one above it as in the upgrades within a
                        // kind, because the building changes its kind.
                        for (int to = from; to < kAges; ++to) {
                            const CardDefinition* t = inPlay(Zov::Area::Theater, to);
                            if (!t) continue;
                            const int cost = image.GetUpgradeCost(s, t, action);
                            auto b = played(AddButton("upgrade",
                                                      actionCost + kMenuSpacer + FormatResourceCost(image, cost, t) +
                                                          kMenuSpacer + kConversionIcon,
                                                      GameText("ab-play-discount-upgrade-different",
                                                               s->GetAccusativeName(), t->GetAccusativeName()),
                                                      false));
                            b->card = s;
                            b->secondCard = t;
                            CheckUrbanLimit(image, t, b);
                            CheckCivilAction(image, b);
                            CheckResources(image, cost, t, b);
                        }
                    }
                }
            }
        }
        return;
    }
    case ActionEngineeringGenius: {
        const CardDefinition* wonder = image.unfinishedWonder;
        if (!wonder) {
            SetNote(GameText("desc-hand-engineering-genius-no-wonder"));
            return;
        }
        // RED_CROSS gets no button from this card. ShowWonderOrGovernmentInPlay leaves the card
        // out for it in the same way.
        if (wonder->IsRedCross()) return;
        // The card pays towards exactly one stage, hence the 1 here and in the button's option.
        // The label changes when that stage is the last one.
        const int cost = image.GetWonderStagesCostWith(1, action);
        const char* key = image.GetWonderStagesLeft() == 1 ? "ab-play-discount-wonder-complete" : "ab-play-discount-wonder";
        auto stage = played(AddButton("wonder", actionCost + kMenuSpacer + FormatStageCost(image, cost, wonder),
                                      GameText(key, wonder->GetColoredName()), false));
        stage->option = 1;
        CheckCivilAction(image, stage);
        CheckResources(image, cost, wonder, stage);
        return;
    }
    case ActionFrugality: {
        // The new worker comes from the yellow bank, so an empty bank leaves a note in place of
        // the button.
        if (image.yellowBank <= 0) {
            SetNote(GameText("desc-hand-frugality-no-yellow"));
            return;
        }
        // The full price of a new worker: the query does not get the action card. What the card
        // gives appears as the bonus in the label.
        const int cost = image.GetPopulationCost();
        auto grow = played(AddButton("population", actionCost + kMenuSpacer + FormatFoodCost(image, cost),
                                     GameText("ab-play-frugality", bonus), false));
        CheckCivilAction(image, grow);
        CheckFood(image, cost, grow);
        return;
    }
    // The kinds that fall through take no target. A kind unknown to the second switch as well ends
    // with an empty menu.
    default:
        break;
    }
    // The first two effects of the card, each with the SILK_ROAD point: an effect of 2 becomes 3
    // with it. What they stand for depends on the kind of card in the switch below.
    const int e0 = action->GetGenericEffect(0) + silk, e1 = action->GetGenericEffect(1) + silk;
    GameSession* session = ActionMenu::GetSession();
    // The effect used by boost is chosen by player count. Without a session 2 is assumed, which
    // gives index 0, the lowest one.
    const int players = session ? session->GetPlayerCount() : 2;
    auto boost = [&](int ahead) {
        // Index 0 belongs to two players, index 2 to four. Below rules version 288 the SILK_ROAD
        // point counts for each player ahead, later only once. With an effect of 3, two players
        // ahead and the point, that is (3 + 1) * 2 = 8 before and 3 * 2 + 1 = 7 after. With nobody
        // ahead it is 0 before and 1 after.
        const int perPlayer = session && session->IsRulesVersionBelow(288)
                                  ? action->GetGenericEffect(players - 2) + silk
                                  : action->GetGenericEffect(players - 2);
        return perPlayer * ahead + (session && session->IsRulesVersionBelow(288) ? 0 : silk);
    };
    // The buttons are collected so that the action test can run over all of them at the end,
    // whichever branch made them.
    std::vector<Vesk::RefPtr<ActionButton>> added;
    auto add = [&](const Vesk::String& label, int option) {
        auto b = played(AddButton("play_action", actionCost, label, false));
        b->option = option;
        added.push_back(b);
    };
    switch (action->GetActionKind()) {
    case ActionReserves:
        // The only kind here with a choice: option 0 takes resources, option 1 food, each with its
        // own effect. The kinds that follow have one button with option 0.
        add(GameText("ab-play-res", e0), 0);
        add(GameText("ab-play-food", e1), 1);
        break;
    case ActionStockPile:
        add(GameText("ab-play-res-and-food", e0, e1), 0);
        break;
    case ActionCulturalHeritage:
        // The label names science first, and that is effect 1; culture is effect 0. The arguments
        // are therefore in the opposite order to those of the stockpile.
        add(GameText("ab-play-science-and-culture", e1, e0), 0);
        break;
    case ActionRevolutionaryIdea:
        add(GameText("ab-play-science", bonus), 0);
        break;
    case ActionPatriotism:
        add(GameText("ab-play-patriotism", 1 + silk, bonus), 0);
        break;
    case ActionMilitaryBuildUp: {
        // Without a session nobody counts as ahead. The number goes to the label as well, so the
        // player sees what the amount is based on.
        const int ahead = session ? session->CountPlayersAheadInStrength(image) : 0;
        add(GameText("ab-play-mil-boost", boost(ahead), ahead), 0);
        break;
    }
    case ActionEndowmentForTheArts: {
        const int ahead = session ? session->CountPlayersAheadInCulture(image) : 0;
        add(GameText("ab-play-cult-boost", boost(ahead), ahead), 0);
        break;
    }
    default:
        break;
    }
    for (const auto& b : added) CheckCivilAction(image, b);
}

// A leader on the table. The description is given for anybody's leader. Leaders with a use of
// their own then get buttons in the viewer's matching phase, and in other cases a note with the
// time or the reason. A leader without a branch below keeps the description alone.
void ActionMenu::ShowLeaderInPlay(const CardDefinition* definition, Player* viewer, PlayerImage& image)
{
    const Context c = ReadContext();
    const bool mine = owner == viewer;
    const Vesk::String prefix = mine ? "desc-inyourplay-" : "desc-inotherplay-";
    const Vesk::TextPlayer holder = AsTextPlayer(owner);
    auto text = [&](const char* stem, auto&&... values) { return GameText((prefix + stem).CStr(), holder, values...); };
    const Vesk::String id = definition->GetId();
    // The medal the table keeps for GOLSTAV outlasts his turn: his card then
    // tells of the medal only.
    const TableModel* table = c.session ? c.session->GetTable() : nullptr;
    if (id == CardIds::GOLSTAV && table && table->GetKeptGolstav()) {
        SetDescription(GameText("desc-golstav"));
        return;
    }
    const bool plain = id == CardIds::ZORVENIK_PELDRAMO || id == CardIds::YOSTRAM_VELMORA;
    SetDescription(text(plain ? "leader" : "leader-permanent"));
    // c.onTurn can be true only if ReadContext found a session, so the pointer is not null when
    // the phase is asked for. The order of the three tests matters for that.
    const bool inPolitics = mine && c.onTurn && c.session->IsPoliticsPhase();
    const Vesk::String politicsWhen =
        mine ? GameText("desc-when-your-politics") : GameText("desc-when-other-politics", holder);
    const Vesk::String actionsWhen =
        mine ? GameText("desc-when-your-actions") : GameText("desc-when-other-actions", holder);
    // The image of the leader's owner, not of the viewer. The notes about an ability already used
    // have to speak of the player whose leader is looked at.
    const PlayerImage* theirs = owner ? owner->GetImage() : nullptr;

    if (id == CardIds::VORDANIK_THE_GREAT) {
        if (inPolitics)
            AddButton("vordanik", "", GameText("ab-leader-vordanik"), false);
        else
            SetNote(text("leader-vordanik", politicsWhen));
    } else if (id == CardIds::MIRVAYNE) {
        if (inPolitics)
            AddMirvayneButtons(*this, viewer);
        else
            SetNote(text(theirs && theirs->mirvayneExpansionUsed ? "leader-mirvayne-used" : "leader-mirvayne",
                         politicsWhen));
    } else if (id == CardIds::PRADOLET) {
        if (inPolitics)
            AddPradoletButton(*this, image);
        else
            SetNote(text(theirs && theirs->olympicsDeclared ? "leader-pradolet-used" : "leader-pradolet", politicsWhen));
    } else if (id == CardIds::ZORVENIK_PELDRAMO) {
        if (!inPolitics) {
            SetNote(text("leader-peldramo", politicsWhen));
            return;
        }
        // Goes through the viewer's military hand by index, because each button has to carry the
        // place of its territory there. Empty entries and other military cards are skipped.
        for (size_t i = 0; i < image.militaryHand.size(); ++i) {
            const MilitaryCardDefinition* territory = image.militaryHand[i].card;
            if (!territory || !territory->IsTerritory()) continue;
            AddButton("peldramo", "", GameText("ab-leader-peldramo", territory->GetColoredName()), false)
                ->SetMilitaryCard(territory, int(i));
        }
        // Still no button after the loop means that the hand held no territory. This relies on the
        // menu having been cleared and on nothing being added before the loop.
        if (buttons.empty()) SetNote(text("leader-peldramo-nothing"));
    } else if (id == CardIds::YOSTRAM_VELMORA) {
        if (!(mine && c.inActions)) {
            SetNote(text("leader-velmora-later", actionsWhen));
            return;
        }
        if (image.yellowBank <= 0) {
            SetNote(text("leader-velmora-no-yellow"));
            return;
        }
        AppendDescription(text("leader-velmora"));
        // This button belongs to the leader and not to a unit card, so all kinds and ages are
        // searched and each unit technology in play is offered.
        for (int kind = 0; kind < kAreaCount; ++kind) {
            for (int age = 0; age < kAges; ++age) {
                const TechSlot& slot = image.Slot(kind, age);
                const CardDefinition* u = slot.inPlay ? slot.card : nullptr;
                if (!u || !u->IsMilitaryUnitTech()) continue;
                // The same price as for the "velmora" button in ShowBuildingInPlay, which sends
                // the same command. A change to one has to be made to the other.
                const int r = std::max(0, image.GetBuildCost(u) - 1);
                const int f = std::max(0, image.GetPopulationCost() - 1);
                Vesk::RefPtr<ActionButton> b = AddButton(
                    "velmora",
                    FormatMilitaryActionCost(image, 1) + kMenuSpacer + FormatFoodCost(image, f) + kMenuSpacer +
                        FormatResourceCost(image, r, u),
                    GameText("ab-leader-velmora", u->GetColoredName()), false);
                b->card = u;
                CheckMilitaryAction(image, b);
                CheckFoodAndResources(image, f, r, u, b);
            }
        }
    } else if (id == CardIds::DERVANT_HALSTREN) {
        if (!(mine && c.inActions)) {
            SetNote(text("leader-halstren", actionsWhen));
            return;
        }
        // Any value above zero counts as used and leaves a note. Otherwise two choices are
        // offered, told apart by their option.
        if (image.halstrenOption > 0) {
            SetNote(text("leader-halstren-used"));
            return;
        }
        AddButton("halstren", "", GameText("ab-leader-halstren-0"), false)->option = 0;
        AddButton("halstren", "", GameText("ab-leader-halstren-1"), false)->option = 1;
    }
}

// Covers what the other in-play methods leave: governments and special technologies, which get
// text only, then completed wonders and the wonder under construction. The last part builds the
// stage buttons, including the help with another player's RED_CROSS.
void ActionMenu::ShowWonderOrGovernmentInPlay(const CardDefinition* definition, Player* viewer, PlayerImage& image)
{
    const Context c = ReadContext();
    const bool mine = owner == viewer;
    const Vesk::String prefix = mine ? "desc-inyourplay-" : "desc-inotherplay-";
    const Vesk::TextPlayer holder = AsTextPlayer(owner);
    auto text = [&](const char* stem, auto&&... values) { return GameText((prefix + stem).CStr(), holder, values...); };
    const PlayerImage* theirs = owner ? owner->GetImage() : nullptr;
    const Vesk::String id = definition->GetId();
    // Empty when the viewer may act on his own card. It is put into notes only where he may not,
    // so the empty text does not reach them.
    const Vesk::String when = mine ? WhenText(c) : GameText("desc-when-other-actions", holder);

    if (definition->IsGovernment()) {
        if (definition->GetAge() == 0) {
            SetDescription(text("tech-government-A"));
        } else {
            SetDescription(text("tech-government"));
            // The line about ratings is added only if the government changes at least one of them.
            if (definition->GetUnhappiness() != 0 || definition->GetHappiness() != 0 || definition->GetStrength() != 0 ||
                definition->GetScience() != 0 || definition->GetCulture() != 0)
                AppendDescription(text("tech-government-stats"));
        }
        if (IsTopComputerSeat(owner)) SetNote(text("tech-government-AIA"));
        return;
    }
    if (definition->IsSpecialTech()) {
        SetDescription(text("tech-spec"));
        return;
    }
    // Past this point the owner's image is known to exist, and with it the owner.
    if (!definition->IsWonder() || !theirs) return;
    // The owner's list of completed wonders decides. A wonder that is neither there nor his
    // unfinished one gets no text, as the test after this block returns.
    const bool completed =
        std::find(theirs->completedWonders.begin(), theirs->completedWonders.end(), definition) != theirs->completedWonders.end();
    if (completed) {
        // The first match wins. A ravaged wonder is described as such whatever else it is, and
        // MANHATTAN_PROJECT is tested before the age so that it keeps its own text.
        // OCEAN_LINER_SERVICE is held back from the permanent text because its use is explained
        // below.
        const char* stem = definition->IsRavagedWonder()                  ? "wonder-crumbled"
                           : id == CardIds::MANHATTAN_PROJECT              ? "wonder-manhattan"
                           : definition->GetAge() == 3                     ? "wonder-onetime"
                           : definition->IsPermanentWonder() && id != CardIds::OCEAN_LINER_SERVICE ? "wonder-permanent"
                                                                                                  : "wonder";
        SetDescription(text(stem));
        if (theirs->adornedWonder == definition) {
            const CardDatabase* db = GetCardDatabase();
            const CardDefinition* sulkiro = db ? db->FindCivilCard(CardIds::SULKIRO) : nullptr;
            AppendDescription(text("wonder-sulkiroized", sulkiro ? sulkiro->GetColoredName() : Vesk::String()));
        }
        if (id == CardIds::OCEAN_LINER_SERVICE) {
            // The obstacles are asked in order: wrong time or owner, already used, no yellow token
            // left. Only when none holds does the button appear.
            if (!mine || !c.inActions)
                SetNote(text("wonder-liner-later", when));
            else if (image.linerUsed)
                SetNote(text("wonder-liner-used"));
            else if (image.yellowBank <= 0)
                SetNote(text("wonder-liner-no-yellow"));
            else {
                AppendDescription(text("wonder-liner"));
                AddButton("liner", "", GameText("ab-wonder-liner"), false);
            }
        } else if (id == CardIds::LOUVRE && mine && c.inActions) {
            // From rules version 280 the player chooses how many tokens to take, 1 to 3, and the
            // label shows twice that number, so 3 gives 6. Below it there is a single button for
            // one token.
            if (c.session->IsRulesVersionAtLeast(280)) {
                for (int n = 1; n <= 3; ++n) {
                    Vesk::RefPtr<ActionButton> b = AddButton("louvre", "", GameText("ab-wonder-louvre-n", n, 2 * n), false);
                    b->option = n;
                    // With two blue tokens on the card, the button for three stays visible but is
                    // disabled.
                    if (n > card->GetBlueTokenCount()) b->AddDisabledReason(GameText("ab-wonder-louvre-no-more"));
                }
            } else {
                Vesk::RefPtr<ActionButton> b = AddButton("louvre", "", GameText("ab-wonder-louvre"), false);
                b->option = 1;
                // Being unable to use it has two causes. No token on the card is named first, and
                // otherwise it must have been used already.
                if (!image.CanUseLouvre())
                    b->AddDisabledReason(GameText(card->GetBlueTokenCount() == 0 ? "ab-wonder-louvre-no-more"
                                                                                  : "ab-wonder-louvre-used"));
            }
        }
        return;
    }
    if (theirs->unfinishedWonder != definition) return;
    const int left = theirs->GetWonderStagesLeft();
    // SILK_ROAD has a text of its own from the first built stage on, while it is still unfinished.
    SetDescription(text(id == CardIds::SILK_ROAD && theirs->wonderStagesBuilt > 0 ? "wonder-silk-unfinished-firststage"
                                                                                  : "wonder-unfinished"));
    const bool redCross = definition->IsRedCross();
    if (definition->GetAge() == 3) {
        // What completing it would score now; no transaction, so nothing is booked.
        const char* suffix = mine ? "-you" : "-other";
        const int culture = owner->GetImage()->ScoreCompletedWonder(nullptr, definition, false);
        Vesk::String key = redCross                              ? "desc-wonder-redcross-scoring-unfinished"
                           : id == CardIds::UNITED_NATIONS ? "desc-wonder-un-scoring-unfinished"
                                                                  : "desc-wonder-scoring-unfinished";
        key += suffix;
        // RED_CROSS also scores for each stage, so its text gets what the remaining ones will
        // bring: three stages left with an effect of 2 make 6.
        AppendDescription(redCross ? GameText(key.CStr(), holder, culture, left * definition->GetGenericEffect(0))
                                   : GameText(key.CStr(), holder, culture));
    }
    // EMPIRE_STATE's standings stay under whatever note the card gets.
    const Vesk::String standings =
        id == CardIds::EMPIRE_STATE && c.session ? EmpireStateStandings(*c.session, owner) : Vesk::String();
    // Set at once because the buttons further down add no note; without this the standings would
    // be missing whenever the wonder can be built. The lambda below puts a later note above them.
    SetNote(standings);
    auto later = [&](const Vesk::String& text) { SetNote(standings.IsEmpty() ? text : text + "\n" + standings); };
    if (!mine) {
        // Two images take part: the price of the stage comes from the owner's wonder, while the
        // viewer's image pays and must still have this use open.
        if (redCross && c.inActions && image.IsUnusedRedCross(definition)) {
            // A stage of another player's RED_CROSS, built for them.
            const int cost = theirs->GetWonderStagesCost(1);
            const Vesk::String key = Vesk::String("ab-wonder-redcross-1") + (left == 1 ? "-complete" : "");
            Vesk::RefPtr<ActionButton> help = AddButton(
                "wonder-other", FormatCivilActionCost(image, 1) + kMenuSpacer + FormatStageCost(image, cost, definition),
                GameText(key.CStr(), 1, 6), false);
            // Tells the command whose wonder is built, which the card alone would not.
            help->targetPlayer = owner;
            CheckCivilAction(image, help);
            CheckStageCost(definition, image, cost, help);
            return;
        }
        // The text gets the number of players other than the owner, so 3 in a game of four.
        if (redCross)
            later(text("wonder-redcross-unfinished-later", c.session->GetPlayerCount() - 1, when));
        else
            later(text("wonder-unfinished-later", when));
        return;
    }
    if (!c.inActions) {
        if (redCross)
            later(text("wonder-redcross-unfinished-later", c.session->GetPlayerCount() - 1, when));
        else
            later(text("wonder-unfinished-later", when));
        return;
    }
    if (c.round == 1) {
        later(text("wonder-cannot-1st"));
        return;
    }
    // Stage buttons: how many stages, and the civil actions they take.
    const int perAction = std::max(1, std::min(image.GetStagesPerAction(), left));
    // The label key grows by parts: wonder, then "-1" or "-n", then "-complete" for the last
    // stage. STONEHENGE with two stages left, both built at once, gives
    // "ab-wonder-stonehenge-n-complete".
    Vesk::String key = "ab-wonder";
    // The number in a label is cost * factor + addend * stages. STONEHENGE shows what the stages
    // cost, so a cost of 5 gives 5. RED_CROSS shows its effect for each stage, so an effect of 2
    // and three stages give 6. Other wonders come to 0.
    int factor = 0, addend = 0;
    if (id == CardIds::STONEHENGE) key += "-stonehenge", factor = 1;
    if (redCross) key += "-redcross", addend = definition->GetGenericEffect(0);
    // One button for each age of the discount card in hand, beginning with the latest age. They
    // stand above the plain stage buttons.
    if (!redCross) {
        for (int age = kAges - 1; age >= 0; --age) {
            const int at = FindPlayableActionCard(image, ActionEngineeringGenius, age);
            if (at < 0) continue;
            const CardDefinition* genius = image.civilHand[size_t(at)]->card;
            // Two prices are needed: the lowered one is shown as the cost and tested, while the
            // full one goes into the label, so that STONEHENGE's number is not reduced by the
            // discount.
            const int withCard = image.GetWonderStagesCostWith(1, genius);
            const int plain = image.GetWonderStagesCost(1);
            Vesk::RefPtr<ActionButton> b = AddButton(
                "wonder", FormatCivilActionCost(image, 1) + kMenuSpacer + FormatStageCost(image, withCard, definition),
                GameText((key + "-1-action" + (left == 1 ? "-complete" : "")).CStr(), plain * factor + addend,
                         genius->GetColoredName()),
                false);
            b->option = 1;
            b->civilHandIndex = at;
            CheckCivilAction(image, b);
            CheckStageCost(definition, image, withCard, b);
        }
    }
    for (int n = 1; n <= left; ++n) {
        // Rounds up: with three stages to an action, one to three stages take 1 action and four
        // take 2.
        const int actions = (n - 1) / perAction + 1;
        const int cost = image.GetWonderStagesCost(n);
        const Vesk::String stageKey = key + (n == 1 ? "-1" : "-n") + (n == left ? "-complete" : "");
        Vesk::RefPtr<ActionButton> b =
            AddButton("wonder", FormatCivilActionCost(image, actions) + kMenuSpacer + FormatStageCost(image, cost, definition),
                      GameText(stageKey.CStr(), n, cost * factor + addend * n), false);
        b->option = n;
        // One action uses the same test as the other menus; only more than one needs the test with
        // a count.
        if (actions == 1)
            CheckCivilAction(image, b);
        else
            CheckCivilActions(image, actions, b);
        // The wonder is passed along because not all are paid in the same goods: the card row text
        // gives the total for RED_CROSS as food.
        CheckStageCost(definition, image, cost, b);
    }
}

}  // namespace Zov
