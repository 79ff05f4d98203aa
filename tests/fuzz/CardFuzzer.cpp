// libFuzzer entry point for card definitions: the first byte chooses civil
// or military cards, the rest is a card list (or one card) as a data tree,
// and every definition read answers all of its queries.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Config.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"

namespace {

// The results are thrown away: a query passes if it returns without crashing. The caller gives the
// first civil card of the same input as other, so for that card both parameters are the same
// object.
void Query(const Zov::CardDefinition& c, const Zov::CardDefinition& other)
{
    c.GetBaseId();
    c.GetScienceCost();
    c.GetRevolutionCost();
    c.GetBuildingCost();
    c.GetWonderStageCosts();
    c.GetWonderTotalCost();
    // Starts at -1, so a negative index is asked for as well as 0 to 3.
    for (int i = -1; i < 4; ++i) c.GetGenericEffect(i);
    for (bool adjusted : {false, true}) c.GetCounts(adjusted);
    c.IsTechnology();
    c.IsBuildableTech();
    c.IsProductionOrUrbanTech();
    c.IsBuildDiscountFor(&other);
    c.IsBuildOrUpgradeDiscountFor(&other);
    c.IsExpansionCard();
    c.IsOneTimeWonder();
    c.IsPermanentWonder();
    c.IsPermanentLeader();
    c.IsRavagedWonder();
    c.IsFemaleLeader();
    c.GetName();
    c.GetColoredName();
    c.GetAccusativeName();
    c.GetNewAccusativeName();
    c.GetAccusativePluralName();
    c.GetGenitiveName();
    c.GetCardTypeText();
    c.GetIconPath();
}

void Query(const Zov::MilitaryCardDefinition& m)
{
    m.GetName();
    m.GetColoredName();
    m.GetDisplayName();
    m.GetColonyEffectText(false);
    m.GetColonyEffectText(true);
    m.IsExpansionCard();
    m.IsStrengthEvent();
    for (bool adjusted : {false, true}) m.GetCount(adjusted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (64u << 10)) return 0;
    Vesk::RefPtr<Vesk::Config> root = Vesk::ParseYaml(reinterpret_cast<const char*>(data) + 1, int(size - 1));
    if (!root) return 0;
    // Borrowed pointers into the tree: root holds the nodes and must outlive this list.
    std::vector<const Vesk::Config*> items;
    if (root->IsSequence()) {
        for (const auto& item : root->GetItems()) items.push_back(item.Get());
    } else {
        items.push_back(root.Get());
    }
    // Keeps the civil definitions until the input is done, because later cards are compared with
    // the first one.
    std::vector<Vesk::RefPtr<Zov::CardDefinition>> civil;
    for (const Vesk::Config* item : items) {
        // The size test gives the same answer for each item, so a list of 501 entries builds no
        // definition at all, while one of 500 is read apart from its null and non-mapping entries.
        if (!item || !item->IsMapping() || items.size() > 500) continue;
        if (data[0] & 1) {
            Vesk::RefPtr<Zov::MilitaryCardDefinition> m(new Zov::MilitaryCardDefinition(item));
            Query(*m);
        } else {
            civil.emplace_back(new Zov::CardDefinition(item));
            Query(*civil.back(), *civil.front());
        }
    }
    return 0;
}
