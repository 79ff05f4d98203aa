// The spoils of a war by its card.
#include "game/rules/questions/WarDeclaration.h"

#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImageInternal.h"
#include "game/rules/image/UnresolvedAction.h"

namespace Zov {

using namespace image_detail;

// The sign names the winner, and swapping the two strengths only flips it. A tie, no card or a
// card not listed gives 0.
int GetWarSpoilsFor(const MilitaryCardDefinition* card, int a, int d)
{
    const int diff = a - d;
    if (diff == 0 || !card) return 0;
    // Integer division truncates toward zero, so 12 against 5 gives 1 + 1 = 2 and 5 against 12
    // gives -2. The extra 1 keeps a win by less than 5 from counting as 0.
    if (IdIs(card, CardKey::WAR_OVER_TERRITORY)) return diff / 5 + (diff > 0 ? 1 : -1);
    if (IdIs(card, CardKey::WAR_OVER_TECHNOLOGY)) return diff;
    if (IdIs(card, CardKey::WAR_OVER_CULTURE)) return diff > 0 ? diff + 5 : diff - 5;
    if (IdIs(card, CardKey::WAR_HYBRID)) return diff;
    return 0;
}

int UnresolvedAction::GetWarSpoils() const { return GetWarSpoilsFor(card, amount1, amount2); }

}  // namespace Zov
