/*
 * Turns a player's board into the text of the end-turn warnings in two steps. ReadEndTurnFacts
 * copies what the warnings need out of the rules model into a plain struct, and BuildWarningPage
 * writes one page from that struct alone. The wording comes from the caller's text function, which
 * gets a key, numbers and a string. Buttons on the summary lead to the detail pages, and each
 * detail page ends with a button back to page 1.
 */
#include "game/table/dialogs/EndTurnWarnings.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/cards/CardKeys.h"

namespace Zov {

namespace {

constexpr char kParagraph[] = "<br /><br />";
constexpr char kLine[] = "<br />";

// Appends to the page it was given and keeps only references, so the page and the text function
// must outlive it.
class Writer {
public:
    Writer(WarningPage& page, const WarningText& text) : m_page(page), m_text(text) {}
    void Add(const char* key, std::vector<int> numbers = {}, const Vesk::String& s = Vesk::String(""))
    {
        m_page.text += m_text(key, numbers, s);
    }
    void Raw(const char* text) { m_page.text += text; }
    // A warning of the summary: paragraphs apart.
    void Warning(const char* key, std::vector<int> numbers = {}, const Vesk::String& s = Vesk::String(""))
    {
        // The break goes before each warning but the first. A button writes its own break too, so
        // a warning that follows one stands two paragraph breaks down.
        if (m_page.warnings > 0) Raw(kParagraph);
        Add(key, std::move(numbers), s);
        ++m_page.warnings;
    }
    void Button(const char* caption, int page)
    {
        // The length is taken before the break is added, so it marks where the text stopped when
        // the button came; swapping the two lines would shift it by the break.
        m_page.buttons.push_back({m_text(caption, {}, Vesk::String("")), page, size_t(m_page.text.Length())});
        Raw(kParagraph);
    }

private:
    WarningPage& m_page;
    const WarningText& m_text;
};

}  // namespace

// 0 or fewer tokens give 6, 1 to 5 give 4, 6 to 10 give 2, and 11 or more give 0. Page 4 of
// BuildWarningPage computes its distances from the same limits, so both must change together.
int CorruptionLevel(int blueInBank)
{
    if (blueInBank <= 0) return 6;
    if (blueInBank <= 5) return 4;
    if (blueInBank <= 10) return 2;
    return 0;
}

EndTurnFacts ReadEndTurnFacts(PlayerImage& image, int rulesVersion, int tovarikOption)
{
    EndTurnFacts f;
    f.uprisingMargin = image.GetUprisingMargin();
    f.civilActions = image.GetCivilActions();
    f.tovarikDeduction = image.HasLeader(CardKey::TOVARIK) && tovarikOption > 0 && rulesVersion <= 265;
    f.militaryAsCivil = image.CanUseMilitaryActionAsCivil();
    f.leaderName = image.leader ? image.leader->GetColoredName() : Vesk::String("");
    // If the pointer is still null after the search, the name stays empty.
    const MilitaryCardDefinition* tactic = nullptr;
    bool fromHand = false;
    f.tacticGain = image.FindBestTacticGain(&tactic, &fromHand);
    f.tacticFromHand = fromHand;
    f.tacticName = tactic ? tactic->GetColoredName() : Vesk::String("");
    f.liner = image.CanUseOceanLiner();
    f.velmora = image.CanUseVelmoraAnywhere(false);
    f.redCross = image.CanUseRedCross();
    f.famineShortage = image.ComputeFamine();
    image.ComputeCorruptionPayment(&f.corruptionResources, &f.corruptionFood);
    f.happiness = image.happiness;
    f.requiredHappiness = image.GetRequiredHappiness();
    f.freeWorkers = image.freeWorkers;
    f.storedFood = image.food;
    f.foodProduction = image.ComputeFood(false);
    f.foodConsumption = image.GetFoodConsumption();
    f.blueInBank = image.blueBank;
    // One token on any tech slot is enough, but it counts only together with an unfinished wonder;
    // page 4 then picks another wording at level 2.
    bool blueOnCards = false;
    for (const TechSlot& slot : image.techSlots) blueOnCards = blueOnCards || slot.tokens > 0;
    f.wonderWithBlueOutside = image.HasUnfinishedWonder() && blueOnCards;
    return f;
}

WarningPage BuildWarningPage(int page, const EndTurnFacts& f, const WarningText& text)
{
    WarningPage out;
    Writer w(out, text);
    const int corruption = f.corruptionResources + f.corruptionFood;
    switch (page) {
    case 1:
        if (f.uprisingMargin > 0) {
            w.Warning("warning-uprising", {f.uprisingMargin});
            w.Button("warning-more-uprising", 2);
        }
        // With the deduction a single action left raises no warning, as 1 - 1 is 0. The number
        // shown is the undeducted count.
        if (f.civilActions - (f.tovarikDeduction ? 1 : 0) > 0) w.Warning("warning-civil", {f.civilActions});
        if (f.civilActions == 0 && f.militaryAsCivil) w.Warning("warning-civil-tolvarek", {}, f.leaderName);
        if (f.tacticGain > 0) {
            if (f.tacticFromHand) w.Warning("warning-tactic-play", {f.tacticGain});
            else w.Warning("warning-tactic-copy", {2});
            w.Button("warning-more-tactics", 3);
        }
        if (f.liner) w.Warning("warning-liner");
        if (f.velmora) w.Warning("warning-velmora", {}, f.leaderName);
        if (f.redCross) w.Warning("warning-forgot-build-redcross");
        if (f.famineShortage > 0) {
            w.Warning("warning-famine", {f.famineShortage, 4 * f.famineShortage});
            w.Button("warning-more-famine", 5);
        }
        if (corruption > 0) {
            // The total is above zero here, so the two parts can't both be 0 and the last key
            // means both are involved. 2 resources and 1 food are passed as -3.
            const char* key = f.corruptionFood == 0   ? "warning-corruption-res"
                              : f.corruptionResources == 0 ? "warning-corruption-food"
                                                           : "warning-corruption-res+food";
            w.Warning(key, {-corruption});
            w.Button("warning-more-corruption", 4);
        }
        break;
    case 2: {
        const int h = f.happiness, r = f.requiredHappiness;
        w.Add("warning-details-uprising-intro");
        w.Raw(kParagraph);
        // Required 5 and happiness 3 with 1 free worker: 2 are missing here, and 1 once the free
        // worker is subtracted below.
        w.Add("warning-details-uprising-happy", {h, r, r - h});
        w.Raw(kParagraph);
        if (f.freeWorkers > 0) {
            w.Add("warning-details-uprising-free", {f.freeWorkers});
            w.Raw(" ");
            w.Add("warning-details-uprising-free1", {r - h - f.freeWorkers});
        } else {
            w.Add("warning-details-uprising-nofree");
            w.Raw(" ");
            w.Add("warning-details-uprising-nofree1", {r - h});
        }
        w.Raw(kParagraph);
        w.Add("warning-details-uprising-solution");
        break;
    }
    case 3:
        w.Add("warning-details-tactic");
        w.Raw(kParagraph);
        w.Add(f.tacticFromHand ? "warning-details-tactic-play" : "warning-details-tactic-copy");
        w.Raw(" ");
        w.Add(f.tacticFromHand ? "warning-details-tactic-play1" : "warning-details-tactic-copy1", {f.tacticGain},
              f.tacticName);
        break;
    case 4: {
        const int r = f.corruptionResources, d = f.corruptionFood, b = f.blueInBank;
        w.Add("warning-details-corruption");
        w.Raw(kParagraph);
        if (d == 0) w.Add("warning-details-corruption-res", {r});
        else if (r == 0) w.Add("warning-details-corruption-food", {d});
        else w.Add("warning-details-corruption-res+food", {r, d});
        w.Raw(kParagraph);
        switch (CorruptionLevel(b)) {
        case 6:
            w.Add("warning-details-corruption-big");
            w.Raw(" ");
            // Tokens missing to reach 1, 6 and 11, where the level drops. An empty bank gives 1, 6
            // and 11; with 3 left, the medium case gives 3 and 8.
            w.Add("warning-details-corruption-big1", {1 - b, 6 - b, 11 - b});
            break;
        case 4:
            w.Add("warning-details-corruption-medium");
            w.Raw(" ");
            w.Add("warning-details-corruption-medium1", {6 - b, 11 - b});
            break;
        case 2:
            w.Add("warning-details-corruption-small");
            w.Raw(" ");
            w.Add(f.wonderWithBlueOutside ? "warning-details-corruption-small1-wonder"
                                          : "warning-details-corruption-small1",
                  {11 - b});
            break;
        default: break;
        }
        break;
    }
    case 5: {
        const int d = f.corruptionFood, s = f.storedFood, p = f.foodProduction;
        // Food at hand after production and corruption, then what is missing. Stored 1, production
        // 3 and corruption 1 make a = 3; consumption 5 makes m = 2, and the last number below is 4
        // * 2 = 8.
        const int a = p - d + s, c = f.foodConsumption, m = c - a;
        w.Add("warning-details-famine");
        w.Raw(kParagraph);
        if (d > 0) w.Add("warning-details-famine1-cor", {s, d, p, a});
        else w.Add("warning-details-famine1", {s, p, a});
        w.Raw(kParagraph);
        w.Add("warning-details-famine2", {c, m});
        w.Raw(" ");
        if (m == 1) w.Add("warning-details-famine3-one", {4});
        else w.Add("warning-details-famine3-more", {4 * m});
        w.Raw(kParagraph);
        w.Add("warning-details-famine-solution");
        break;
    }
    // A page outside 1 to 5 gets no button, only the closing line break.
    default: break;
    }
    if (page >= 2 && page <= 5) {
        w.Raw(kLine);
        w.Button("warning-more-back", 1);
    }
    w.Raw(kLine);
    return out;
}

}  // namespace Zov
