// A unit sacrificed at HIMEJI_CASTLE in an aggression or a war.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/transactions/Transaction.h"
#include "game/rules/transactions/TransactionText.h"

namespace Zov {

using namespace image_detail;

namespace {

// Lowest Rules() value at which the attacker's sacrifice also brings 3 culture, in aggressions and
// wars alike. Games under older rules must keep the result without it.
constexpr int kRulesHimejiCulture = 261;

// Falls back to the card's id when the definition is not found, so that the log line still has a
// name to show.
Vesk::String CastleName()
{
    const CardDefinition* castle = Env().FindCivilCard(CardIds::HIMEJI_CASTLE);
    return castle ? castle->GetColoredName() : Vesk::String(CardIds::HIMEJI_CASTLE);
}

// Read by the end-of-game achievements: a defender gave one of seven or more veterans
void AddHeroicDeath(const PlayerImage& image, Transaction& t, const CardDefinition* unit, bool attacker, bool explain)
{
    // The count is taken from the age 1 infantry slot of the image, and the sacrificed unit must
    // be of that same kind and age. The flag is added only when explain is set.
    const TechSlot& veterans = image.Slot(Area::Infantry, 1);
    if (explain && !attacker && unit && unit->IsInfantry() && unit->GetAge() == 1 && veterans.inPlay &&
        veterans.count >= 7) {
        t.AddPlayerFlag(Vesk::String("heroicDeath"));
    }
}

}  // namespace

// Gives up one worker of the unit and lowers the population by one. The combined strength appears
// just in the attacker's log line: a unit of strength 2 with a bonus of 4 is shown as 6, and this
// method adds no strength entry to the transaction. A defender gets neither culture nor a line,
// but may earn the flag.
Transaction& PlayerImage::HimejiAggressionSacrifice(Transaction& t, const CardDefinition* unit, bool attacker,
                                                    bool explain)
{
    t.AddMoveWorkers(unit, -1);
    t.AddRaisePopulation(-1);
    if (attacker) {
        if (Rules() >= kRulesHimejiCulture) t.AddCulture(3);
        if (explain) {
            const int strength = (unit ? unit->GetStrength() : 0) + GetHimejiBonus(true);
            t.BigIndent();
            t.AddLine(FormatGameText("log-aggression-himeji-improve",
                                     GameTextArgs().P(player).N(strength).S(unit ? unit->GetColoredName() : Vesk::String(""))
                                         .S(CastleName())));
            t.BigUnindent();
        }
    } else {
        AddHeroicDeath(*this, t, unit, attacker, explain);
    }
    return t;
}

// Unlike the aggression variant, this one does add the strength to the transaction. Attacker or
// defender is not passed in but read from the owner of the first war, and that choice decides the
// bonus, the culture and the log text.
Transaction& PlayerImage::HimejiWarSacrifice(Transaction& t, const CardDefinition* unit, bool explain)
{
    SoftAssert(!wars.empty(), Vesk::String("HimejiWarSacrifice - no war"));
    // Returns the transaction as it came, before any entry is added, so a call without a war costs
    // the player no unit.
    if (wars.empty() || !wars.front()) return t;
    const bool attacker = wars.front()->owner == player;
    const int bonus = GetHimejiBonus(attacker) + (unit ? unit->GetStrength() : 0);
    t.AddWarStrength(bonus);
    if (attacker && Rules() >= kRulesHimejiCulture) t.AddCulture(3);
    AddHeroicDeath(*this, t, unit, attacker, explain);
    t.AddMoveWorkers(unit, -1);
    t.AddRaisePopulation(-1);
    if (explain) {
        t.AddLine(FormatGameText(attacker ? "log-war-himeji-improve-attacker" : "log-war-himeji-improve",
                                 GameTextArgs().P(player).N(bonus).S(unit ? unit->GetColoredName() : Vesk::String(""))
                                     .S(CastleName())));
    }
    return t;
}

}  // namespace Zov
