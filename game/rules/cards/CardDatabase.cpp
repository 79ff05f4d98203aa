/*
 * Turns the two card files into lists of definitions and builds the decks of an age from them.
 * Loading appends to a list, fills a report and ranks the identifiers; the deck builders load
 * their list on first need, while the find methods search only what is already there. A builder
 * walks its list, works out each card's copies from player count, card set and options, and drops
 * what the set leaves out; the civil ones then choose leaders and wonders. The session is
 * optional: it supplies options, rules version and random numbers, and is told which cards belong
 * to the game.
 */
#include "game/rules/cards/CardDatabase.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/core/Config.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/RulesVersion.h"

namespace Zov {

// Static, so all databases share the three percentages: each Prepare overwrites them with its own
// session's options, or with zeros when it has no session.
int CardDatabase::s_techCostPercentage = 0;
int CardDatabase::s_resCostPercentage = 0;
int CardDatabase::s_foodCostPercentage = 0;

namespace {

// The first database constructed while the slot is empty. A second one does not replace it, and
// when the holder dies the slot stays null until another is constructed.
CardDatabase* s_database = nullptr;

// Place of a player count in a card's list of copies: 0 for two players and for an unexpected
// number, 1 for three, 2 for four.
int PlayerCountIndex(int players)
{
    if (players == 3) return 1;
    if (players == 4) return 2;
    return 0;
}

// A count as the deck rules take it: 16-bit signed, then bounded so that no
// option can blow a deck up.
int BoundCopies(int n)
{
    // The narrowing comes before the cap, so 40000 turns into -25536 instead of the maximum. There
    // is no lower bound, because the copy loops simply do not run for a negative count.
    n = int16_t(n);
    return std::min(n, CardDatabase::kMaxCopiesPerCard);
}

}  // namespace

CardDatabase* GetCardDatabase() { return s_database; }

CardDatabase::CardDatabase()
{
    if (!s_database) s_database = this;
}

CardDatabase::~CardDatabase()
{
    Clear();
    if (s_database == this) s_database = nullptr;
}

// With both lists empty, the next Prepare, EnsureMilitaryCardsLoaded or HasCardData reads the
// files again. The load reports keep their last contents.
void CardDatabase::Clear()
{
    m_civilCards.clear();
    m_militaryCards.clear();
}

void CardDatabase::SetCostPercentages(int tech, int resources, int food)
{
    s_techCostPercentage = tech;
    s_resCostPercentage = resources;
    s_foodCostPercentage = food;
}

int CardDatabase::OptionValue(const char* name) const { return m_session ? m_session->GetOption(name) : 0; }

bool CardDatabase::HasOption(const char* name) const { return m_session && m_session->HasOption(name); }

int CardDatabase::ExtraCopies(const char* name) const
{
    // An absent option adds nothing, whatever GetOption would return for it. A present one may be
    // negative and then takes copies away.
    if (!HasOption(name)) return 0;
    return std::clamp(OptionValue(name), -kMaxExtraCopies, kMaxExtraCopies);
}

// The extras stack: a card that passes several of the tests gets each of them. With
// extraActionCards 2 and extraEngineeringGenius 1, an age 1 action card of that kind gains 3. The
// sum can fall below zero; callers pass it through BoundCopies.
int CardDatabase::CivilCopiesWithOptions(const CardDefinition& card, int effectiveSet, int players) const
{
    int n = CivilCopies(card, effectiveSet, players);
    if (card.IsActionCard() && card.GetAge() >= 1 && card.GetAge() <= 3) n += ExtraCopies("extraActionCards");
    if (card.IsActionKind(ActionEngineeringGenius)) n += ExtraCopies("extraEngineeringGenius");
    if (card.IsTechnology()) n += ExtraCopies("extraTechCards");
    return n;
}

// A starting card is reported to the session but kept out of the deck; true tells the builder to
// go on to the next card.
bool CardDatabase::TakeStartingCard(CardDefinition* card)
{
    if (!card->IsStartingCard()) return false;
    if (m_session) m_session->AddGameCivilCard(card);
    return true;
}

void CardDatabase::Prepare()
{
    // Set on each call, even when the cards are loaded already, since the options may have changed
    // since the last deck.
    SetCostPercentages(OptionValue("techCostPercentage"), OptionValue("resCostPercentage"),
                       OptionValue("foodCostPercentage"));
    if (m_civilCards.empty()) LoadCivilCards(kCivilCardsPath);
}

void CardDatabase::EnsureMilitaryCardsLoaded()
{
    // A failed read leaves the list empty, so the next call tries the file again.
    if (m_militaryCards.empty()) LoadMilitaryCards(kMilitaryCardsPath);
}

// --- loading ---

namespace {

// Walks the items of a card file, appending a definition per kept item.
template <class Definition, class List>
void ReadCardTree(const Vesk::Config* root, const char* path, List& list, CardLoadReport& report)
{
    // Only the report starts afresh. The list is not cleared, so reading a second tree appends its
    // cards to those already there.
    report = CardLoadReport();
    report.path = Vesk::String(path);
    if (!root) {
        report.problems.push_back(Vesk::String::Format("%s.v2: missing or unreadable", path));
        return;
    }
    report.fileRead = true;
    if (!root->IsSequence()) {
        report.problems.push_back(Vesk::String::Format("%s.v2: not a list of cards", path));
        return;
    }
    int index = 0;
    for (const auto& item : root->GetItems()) {
        // Counts skipped items too, so the number in a message is the item's place in the file,
        // starting at 1.
        ++index;
        if (!item || !item->IsMapping()) {
            ++report.skippedMalformed;
            report.problems.push_back(Vesk::String::Format("%s.v2: item %d is not a card, skipped", path, index));
            continue;
        }
        // A status of "x" in either case leaves the card out on purpose: it is counted, but not
        // listed as a problem.
        if (item->Has("status")) {
            Vesk::String status = item->Get("status")->AsString();
            if (status.ToLower() == "x") {
                ++report.skippedByStatus;
                continue;
            }
        }
        // Such a card is still added below, so a problem line does not always mean a lost card.
        if (!item->HasScalar("id"))
            report.problems.push_back(
                Vesk::String::Format("%s.v2: item %d has no identifier, read with defaults", path, index));
        list.push_back(Vesk::RefPtr<Definition>(new Definition(item.Get())));
        ++report.loaded;
    }
}

}  // namespace

const CardLoadReport& CardDatabase::LoadCivilCards(const char* path)
{
    Vesk::RefPtr<Vesk::Config> root = Vesk::Config::LoadBinary(path);
    // A null tree is passed on as well: ReadCardTree turns it into a problem line and adds no
    // cards.
    return LoadCivilCardsFromTree(root.Get(), path);
}

const CardLoadReport& CardDatabase::LoadMilitaryCards(const char* path)
{
    Vesk::RefPtr<Vesk::Config> root = Vesk::Config::LoadBinary(path);
    return LoadMilitaryCardsFromTree(root.Get(), path);
}

namespace {

// Gives every card of the list its identifier's place in identifier order,
// under an ordering of its own: maps keyed by card keep the order of the
// identifiers while comparing integers.
template <class List>
void RankIdentifiers(List& list)
{
    static std::atomic<uint32_t> s_orderings{0};
    // Each pass takes a new number, starting at 1, which tells its ranks from those of another
    // pass. The counter exists once per list type, and being atomic it gives concurrent loads
    // different numbers.
    const uint32_t ordering = ++s_orderings;
    using Card = std::remove_pointer_t<decltype(list.front().Get())>;
    std::vector<Card*> sorted;
    sorted.reserve(list.size());
    for (const auto& card : list)
        if (card) sorted.push_back(card.Get());
    std::sort(sorted.begin(), sorted.end(),
              [](const Card* a, const Card* b) { return std::strcmp(a->IdRef().CStr(), b->IdRef().CStr()) < 0; });
    uint32_t rank = 0;
    for (size_t i = 0; i < sorted.size(); ++i) {
        // The rank moves on only when the identifier changes, so duplicates share one: "A", "A",
        // "B" get 0, 0, 1. Giving equal identifiers different ranks would make a map treat them as
        // separate keys.
        if (i > 0 && std::strcmp(sorted[i - 1]->IdRef().CStr(), sorted[i]->IdRef().CStr()) != 0) ++rank;
        sorted[i]->SetIdRank(ordering, rank);
    }
}

// One log line per problem, tagged with the reporting part.
void LogProblems(const CardLoadReport& report)
{
    for (const Vesk::String& line : report.problems) std::fprintf(stderr, "Cards: %s\n", line.CStr());
}

}  // namespace

const CardLoadReport& CardDatabase::LoadCivilCardsFromTree(const Vesk::Config* root, const char* path)
{
    ReadCardTree<CardDefinition>(root, path, m_civilCards, m_civilReport);
    // Ranks the whole list, not just the new cards: after an appending load the older cards need
    // places in the same ordering. The returned report is the member itself, which the next load
    // overwrites.
    RankIdentifiers(m_civilCards);
    LogProblems(m_civilReport);
    return m_civilReport;
}

const CardLoadReport& CardDatabase::LoadMilitaryCardsFromTree(const Vesk::Config* root, const char* path)
{
    ReadCardTree<MilitaryCardDefinition>(root, path, m_militaryCards, m_militaryReport);
    RankIdentifiers(m_militaryCards);
    LogProblems(m_militaryReport);
    return m_militaryReport;
}

// Loads whatever is missing and then judges by the lists, so a readable file whose items were all
// skipped fails too. The message is written only on failure and names the civil file when both
// lists are empty.
bool CardDatabase::HasCardData(Vesk::String* message)
{
    if (m_civilCards.empty()) LoadCivilCards(kCivilCardsPath);
    EnsureMilitaryCardsLoaded();
    if (!m_civilCards.empty() && !m_militaryCards.empty()) return true;
    if (message) {
        const char* missing = m_civilCards.empty() ? kCivilCardsPath : kMilitaryCardsPath;
        *message = Vesk::String::Format(
            "The game cannot start: the card data \"%s.v2\" is missing or damaged. Please reinstall the game.",
            missing);
    }
    return false;
}

// --- lookups ---

CardDefinition* CardDatabase::FindCivilCard(const Vesk::String& id) const
{
    // A linear search that does not load anything: before the first load it returns null, and of
    // two cards with the same identifier the earlier one wins.
    for (const auto& card : m_civilCards) {
        if (card->IdRef() == id) return card.Get();
    }
    return nullptr;
}

MilitaryCardDefinition* CardDatabase::FindMilitaryCard(const Vesk::String& id) const
{
    for (const auto& card : m_militaryCards) {
        if (card->IdRef() == id) return card.Get();
    }
    return nullptr;
}

namespace {

// The session's cards of this game first, then the whole database.
template <class Match>
CardDefinition* FindGameCard(const CardSessionView* session, const std::vector<CardDefinitionPtr>& all, Match match)
{
    // Several cards can share the searched traits. One that belongs to this game is preferred;
    // taking the first in the database could return a variant that is not in play.
    if (session) {
        for (const auto& card : session->GetGameCivilCards()) {
            if (card && match(*card)) return card.Get();
        }
    }
    for (const auto& card : all) {
        if (match(*card)) return card.Get();
    }
    return nullptr;
}

}  // namespace

CardDefinition* CardDatabase::FindCivilCardByKind(int buildingKind, int age) const
{
    return FindGameCard(m_session, m_civilCards, [&](const CardDefinition& c) {
        return c.GetBuildingKind() == buildingKind && c.GetAge() == age;
    });
}

CardDefinition* CardDatabase::FindActionCard(int actionKind, int age) const
{
    return FindGameCard(m_session, m_civilCards,
                        [&](const CardDefinition& c) { return c.IsActionKindOfAge(actionKind, age); });
}

CardDefinition* CardDatabase::FindSpecialTech(int specialTechType, int age) const
{
    return FindGameCard(m_session, m_civilCards, [&](const CardDefinition& c) {
        return c.GetSpecialTechType() == specialTechType && c.GetAge() == age;
    });
}

// --- card sets ---

int CardDatabase::EffectiveCardSet(int cardSet, int age)
{
    // Only the mixed choice depends on the age: with CardSetOriginalWithExpansionStart, age 1
    // gives the expansion set and age 2 the original. An unknown value counts as the original set.
    switch (cardSet) {
    case CardSetRebalanced: return CardSetRebalanced;
    case CardSetExpansion: return CardSetExpansion;
    case CardSetMix: return CardSetMix;
    case CardSetOriginalWithExpansionStart: return age <= 1 ? CardSetExpansion : CardSetOriginal;
    default: return CardSetOriginal;
    }
}

// Judged by the effective set, so the answer can change between ages of one game. Where it is
// true, IsLeftOutBySet drops the "E1" cards and the legacy builder takes leaders and wonders
// without a draw.
bool CardDatabase::AddsAllCards(int cardSet, int age)
{
    int e = EffectiveCardSet(cardSet, age);
    return e == CardSetOriginal || e == CardSetRebalanced;
}

int CardDatabase::CivilCopies(const CardDefinition& card, int effectiveSet, int players)
{
    const std::vector<uint16_t>& counts = card.GetCounts(effectiveSet != CardSetOriginal);
    // Has to come before size() - 1, which would wrap around on an empty list.
    if (counts.empty()) return 0;
    // A list shorter than the player count needs: its last entry serves.
    size_t index = std::min<size_t>(PlayerCountIndex(players), counts.size() - 1);
    // With counts {1, 2} and four players, index 2 is cut to 1 and the card gets 2 copies.
    return counts[index];
}

bool CardDatabase::IsLeftOutBySet(const CardDefinition& card, int e, bool addAll, bool currentRules) const
{
    // "O1" cards stay only in the original set, "R1" cards in all but the original, "E1" cards
    // only where addAll is false. The mix set therefore keeps "R1" and "E1" and drops "O1".
    Vesk::String set = card.GetSet();
    if (set == "O1" && e != CardSetOriginal) return true;
    if (set == "R1" && e == CardSetOriginal) return true;
    if (set == "E1" && addAll) return true;
    // The current builder takes all leaders and wonders of the expansion set without a draw, so
    // the others must be removed here. The legacy builder passes false and favours expansion cards
    // in AddRandomSubset instead.
    if (currentRules && e == CardSetExpansion && (card.IsLeader() || card.IsWonder()) && set != "E1") return true;
    return false;
}

// --- decks ---

void CardDatabase::AddCivilCardToDeck(CivilDeckCards& deck, CardDefinition* card)
{
    if (!card) return;
    // Runs once per copy, so a card with three copies is reported to the session three times.
    if (m_session) m_session->AddGameCivilCard(card);
    deck.push_back(CardDefinitionPtr(card));
}

// Draws entries rather than identifiers: a card listed twice can be picked twice. The two flags
// only set which cards are tried first; cards without the trait still fill the places left over.
void CardDatabase::AddRandomSubset(CivilDeckCards& deck, const std::vector<CardDefinition*>& list, int count,
                                   bool preferPreferred, bool preferExpansion)
{
    // A caller may subtract more than it has; a negative count then means no cards.
    count = std::max(count, 0);
    // When the whole list fits, it is added in list order and no random number is used, so the
    // list length affects what later draws see.
    if (count >= int(list.size())) {
        for (CardDefinition* card : list) AddCivilCardToDeck(deck, card);
        return;
    }
    if (!preferPreferred && !preferExpansion) {
        std::vector<CardDefinition*> shuffled = list;
        // Without a session the shuffle gets a constant 0, so the result is the same each time.
        ShuffleEntries(shuffled, [this] { return m_session ? m_session->NextRandomFloat() : 0.0f; });
        for (int k = 0; k < count; ++k) AddCivilCardToDeck(deck, shuffled[k]);
        return;
    }
    // A card reaches front only if it has each trait asked for.
    std::vector<CardDefinition*> front, rest;
    for (CardDefinition* card : list) {
        bool toRest = (preferPreferred && !card->IsPreferred()) || (preferExpansion && !card->IsExpansionCard());
        (toRest ? rest : front).push_back(card);
    }
    AddRandomSubset(deck, front, count, false, false);
    // The flags step down so that the recursion ends. From both set, the order is: preferred
    // expansion cards, other expansion cards, other preferred cards, the rest. With count 6 and 4
    // cards in front, those 4 are taken whole and 2 come from rest.
    if (int(front.size()) < count)
        AddRandomSubset(deck, rest, count - int(front.size()), !preferPreferred, preferPreferred && preferExpansion);
}

CivilDeckCards CardDatabase::BuildCivilDeck(int age, int players, int cardSet, const CivilDeckCards* previousDeck)
{
    int version = m_session ? m_session->GetRulesVersion() : kNewestRulesVersion;
    // Games under older rules keep the earlier way of choosing cards, including its order of
    // random draws. Without a session the newest rules apply.
    if (IsRulesVersionBelow(version, kRulesCurrentCivilDecks))
        return BuildCivilDeckLegacy(age, players, cardSet, previousDeck);

    Prepare();
    int e = EffectiveCardSet(cardSet, age);
    bool addAll = AddsAllCards(cardSet, age);
    CivilDeckCards deck;
    std::vector<CardDefinition*> leaders, wonders, startingLeaders;

    for (const auto& ref : m_civilCards) {
        CardDefinition* d = ref.Get();
        if (d->GetAge() != age) continue;
        if (TakeStartingCard(d)) continue;
        int n = CivilCopiesWithOptions(*d, e, players);
        // A leader that a player starts with must not turn up in the deck as well. In the mix set
        // it loses its copies here and the draw is made smaller; in the other sets it stays in
        // leaders and is filtered out below.
        if (d->IsLeader() && m_session && m_session->AnyPlayerHasStartSetting("startingLeader", d->IdRef())) {
            startingLeaders.push_back(d);
            if (e == CardSetMix) n = 0;
        }
        // Compares the base identifier, where the legacy builder compares the whole one.
        if (d->GetBaseId() == CardIds::ORMESTIL && HasOption("removeOrmestil")) n = 0;
        if (IsLeftOutBySet(*d, e, addAll, true)) continue;
        n = BoundCopies(n);
        // Leaders and wonders are held back, one entry per copy, because how they enter the deck
        // is decided after the walk.
        for (int i = 0; i < n; ++i) {
            if (d->IsLeader())
                leaders.push_back(d);
            else if (d->IsWonder())
                wonders.push_back(d);
            else
                AddCivilCardToDeck(deck, d);
        }
    }

    // With a previous deck its leaders and wonders are taken over as they are. Nothing is drawn,
    // and the lists collected above go unused.
    if (previousDeck) {
        for (const auto& card : *previousDeck) {
            if (card && (card->IsLeader() || card->IsWonder())) AddCivilCardToDeck(deck, card.Get());
        }
    } else if (e == CardSetMix) {
        int wonderCount = 4;
        // Starting leaders use up places: with three players and two of them, 6 - 2 + 1 = 5
        // leaders are drawn, with 5 wonders.
        int leaderCount = 6 - int(startingLeaders.size());
        if (players > 2) {
            leaderCount += 1;
            wonderCount = 5;
        }
        // These replace the counts worked out above, including the deduction for starting leaders.
        // A list no longer than the new count is taken whole.
        if (HasOption("allWonders")) wonderCount = 8;
        if (HasOption("allLeaders")) leaderCount = 12;
        if (m_session) {
            // They are in no deck, yet the session must know them as cards of this game.
            for (CardDefinition* leader : startingLeaders) m_session->AddGameCivilCard(leader);
        }
        // Leaders before wonders: both draw from the same random sequence, so swapping the calls
        // would change the cards a seed gives.
        AddRandomSubset(deck, leaders, leaderCount, false, false);
        AddRandomSubset(deck, wonders, wonderCount, false, false);
    } else {
        // Outside the mix set nothing is drawn: all collected leaders and wonders go in, except
        // starting leaders, which are only reported to the session.
        for (CardDefinition* leader : leaders) {
            bool starting = std::find(startingLeaders.begin(), startingLeaders.end(), leader) != startingLeaders.end();
            if (starting) {
                if (m_session) m_session->AddGameCivilCard(leader);
            } else {
                AddCivilCardToDeck(deck, leader);
            }
        }
        for (CardDefinition* wonder : wonders) AddCivilCardToDeck(deck, wonder);
    }
    // The deck as a whole is not shuffled here: the other cards stand first in list order, with
    // leaders and wonders after them.
    return deck;
}

CivilDeckCards CardDatabase::BuildCivilDeckLegacy(int age, int players, int cardSet,
                                                  const CivilDeckCards* previousDeck)
{
    int version = m_session ? m_session->GetRulesVersion() : kNewestRulesVersion;
    Prepare();
    int e = EffectiveCardSet(cardSet, age);
    bool addAll = AddsAllCards(cardSet, age);
    CivilDeckCards deck;
    std::vector<CardDefinition*> leaders, wonders;

    for (const auto& ref : m_civilCards) {
        CardDefinition* d = ref.Get();
        if (d->GetAge() != age) continue;
        if (TakeStartingCard(d)) continue;
        int n = CivilCopiesWithOptions(*d, e, players);
        // Unlike the current builder, this drops the starting leader's copies in each card set and
        // reports it at once, even if the set leaves the card out. The number of leaders drawn
        // later is not reduced for it.
        if (d->IsLeader() && m_session && m_session->AnyPlayerHasStartSetting("startingLeader", d->IdRef())) {
            n = 0;
            m_session->AddGameCivilCard(d);
        }
        if (d->IdRef() == CardIds::ORMESTIL && HasOption("removeOrmestil")) n = 0;
        if (IsLeftOutBySet(*d, e, addAll, false)) continue;
        n = BoundCopies(n);
        for (int i = 0; i < n; ++i) {
            // When addAll is true, leaders and wonders go straight into the deck in list order,
            // and both lists stay empty.
            if (!addAll && d->IsLeader())
                leaders.push_back(d);
            else if (!addAll && d->IsWonder())
                wonders.push_back(d);
            else
                AddCivilCardToDeck(deck, d);
        }
    }

    // Comes before the previous deck is looked at: this deck already has its leaders and wonders,
    // and copying them over would double them.
    if (addAll) return deck;
    if (previousDeck) {
        for (const auto& card : *previousDeck) {
            if (card && (card->IsLeader() || card->IsWonder())) AddCivilCardToDeck(deck, card.Get());
        }
        return deck;
    }
    int wonderCount = 4;
    int leaderCount = 6;
    // From kRulesMixLargerDraw on, the mix set draws 5 wonders and 7 leaders for any number of
    // players; from kRulesMixLargerDrawOnlyAboveTwoPlayers on, a two-player game is back to 4 and
    // 6.
    if (e == CardSetMix && IsRulesVersionAtLeast(version, kRulesMixLargerDraw) &&
        (IsRulesVersionBelow(version, kRulesMixLargerDrawOnlyAboveTwoPlayers) || players > 2)) {
        wonderCount = 5;
        leaderCount = 7;
    }
    if (HasOption("allWonders")) wonderCount = 8;
    if (HasOption("allLeaders")) leaderCount = 12;
    // Preferred cards come first here, and in the expansion set preferred expansion cards before
    // those. The current builder passes false for both flags.
    AddRandomSubset(deck, leaders, leaderCount, true, e == CardSetExpansion);
    AddRandomSubset(deck, wonders, wonderCount, true, e == CardSetExpansion);
    return deck;
}

MilitaryDeckCards CardDatabase::BuildMilitaryDeck(int age, int players, int cardSet)
{
    EnsureMilitaryCardsLoaded();
    MilitaryDeckCards deck;
    // Looks at the chosen set and not the effective one, so CardSetOriginalWithExpansionStart uses
    // the unadjusted counts in all ages.
    bool adjusted = cardSet == CardSetExpansion || cardSet == CardSetMix;

    for (const auto& ref : m_militaryCards) {
        MilitaryCardDefinition* d = ref.Get();
        // Pacts are left out with two players, before options or extra copies could bring them
        // back.
        if (d->IsPact() && players <= 2) continue;
        if (d->GetAge() != age) continue;
        int n = d->GetCount(adjusted);
        const Vesk::String& id = d->IdRef();
        // A match only sets the count to zero and does not skip the card, because the additions
        // below still apply to it.
        if ((d->IsExpansionCard() && !adjusted) || (d->IsWar() && HasOption("removeWars")) ||
            (d->IsAggression() && HasOption("removeAggressions")) || (d->IsPact() && HasOption("removePacts")) ||
            (id == CardIds::KIDNAPPING && HasOption("specialKidnapping")) ||
            (d->IsPact() && id == CardIds::INTERNATIONAL_TOURISM && HasOption("removePactWonders")) ||
            (id == CardIds::ICONOCLASM && HasOption("removeIconoclasm")) ||
            (id == CardIds::IMPACT_OF_WONDERS && HasOption("removeImpactWonders")) ||
            (id == CardIds::IMPACT_OF_BALANCE && HasOption("removeImpactBalance")) ||
            (id == CardIds::IMPACT_OF_CULTURE && HasOption("removeImpactCulture")) ||
            (id == CardIds::WISDOM_OF_THE_ANCESTORS && HasOption("removeAncientKnowledge"))) {
            n = 0;
        }
        // Extra copies come after the removals: a removed strength event still gets them.
        if (d->IsStrengthEvent()) n += ExtraCopies("extraStrengthEvents");
        // Also added after the removals. A negative option takes copies away, and a total below
        // zero gives none.
        if (d->IsTactic() && d->GetAge() == 3) n += ExtraCopies("extraAge3Tactics");
        if (d->IsAggression() && id == CardIds::INFILTRATE && HasOption("infiltrateMultiplier"))
            n *= std::clamp(OptionValue("infiltrateMultiplier"), 0, kMaxCopyMultiplier);
        // Bounded last, so that the multiplied count is capped too: 2 copies with a multiplier of
        // 3 ask for 6, within the limit per card.
        n = BoundCopies(n);
        for (int i = 0; i < n; ++i) {
            // Inside the loop, so a card left with no copies is not reported to the session.
            if (m_session) m_session->AddGameMilitaryCard(d);
            deck.push_back(MilitaryCardDefinitionPtr(d));
        }
    }
    return deck;
}

// One entry per starting card of age 0, whatever its counts say. Unlike TakeStartingCard, this
// does not report the cards to the session.
CivilDeckCards CardDatabase::BuildStartingCardsDeck()
{
    Prepare();
    CivilDeckCards deck;
    for (const auto& card : m_civilCards) {
        if (card->IsStartingCard() && card->GetAge() == 0) deck.push_back(card);
    }
    return deck;
}

}  // namespace Zov
