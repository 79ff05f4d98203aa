// The game event of a chosen move: cards are read from the live boards and
// the table's card row when the event is built (the search ran on copies that
// matched them), players are named by seat.
#include <sstream>

#include "game/ai/controller/Controller.h"
#include "game/ai/controller/OpponentHost.h"
#include "game/ai/eval/CardLookups.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/player/Player.h"

namespace Zov {
namespace AI {

namespace {

// The entries follow the numbers of EventKind, which start at 0 and run without gaps, so a new
// kind needs its name at the same position here. A name left out in the middle would shift the
// names of the kinds after it.
const char* const kEventNames[] = {
    "None",
    "TakeCard",
    "PretolinTake",
    "PlayTechnology",
    "PlayTechnologyWoltrim",
    "DevelopPretolin",
    "PlayLeader",
    "Halstren",
    "PlayActionCard",
    "BuildWonder",
    "UseLouvre",
    "BuildWonderOtherPlayer",
    "Velmora",
    "IncreasePopulation",
    "Liner",
    "DestroyStuff",
    "UpgradeStuff",
    "UpgradePretolin",
    "BuildStuff",
    "BuildPretolin",
    "PlayTactic",
    "ChangeTacticNew",
    "EndTurn",
    "EndTurnWithTovarik",
    "PassPolitic",
    "PlayAggressionOrWar",
    "PlayAggressionWithSacrifice",
    "ConquerWithVordanik",
    "ColonizeWithPeldramo",
    "MirvaynesExpansion",
    "PradoletOlympic",
    "OfferPact",
    "CancelPact",
    "PlayEvent",
    "SendAnswer",
    "Resign",
    "DiscardMilitaryCards",
    "StealBlueTechs",
    "ColonisationBid",
    "SacrificeUnits",
    "SacrificeUnitInWar",
    "RespondPact",
    "AggressionDefenseWithSacrifice",
};

}  // namespace

// A number outside the table gives the empty string and not null, so Describe can stream the
// result without a test.
const char* GetEventKindName(EventKind kind)
{
    const int index = (int)kind;
    // The count is taken from the array itself, so the bound follows the table when names are
    // added.
    constexpr int count = (int)(sizeof(kEventNames) / sizeof(kEventNames[0]));
    return index >= 0 && index < count ? kEventNames[index] : "";
}

// Flags and choices print as 0 or 1, and each list entry is followed by a comma: positions 2 and 5
// become "positions=2,5,". The fixed field order lets two records be compared by their text.
std::string MoveEvent::Describe() const
{
    std::ostringstream o;
    o << GetEventKindName(kind) << " target=" << target << " card=" << card.CStr() << " second=" << secondCard.CStr()
      << " third=" << thirdCard.CStr() << " value=" << value << " option=" << option << " flag=" << flag
      << " positions=";
    for (int p : positions) o << p << ",";
    o << " units=";
    for (const Vesk::String& u : units) o << u.CStr() << ",";
    o << " cards=";
    for (const Vesk::String& c : cards) o << c.CStr() << ",";
    o << " choices=" << choices[0] << choices[1] << choices[2] << choices[3];
    return o.str();
}

// Translates the node's move into a record by looking its two numbers up in the player's live
// image. What the numbers mean depends on the move's kind: a hand position, a slot, a seat or a
// choice. When there is no move, no live image or no matching event, the result is a record of
// kind None, which makes no game event and so is not posted.
MoveEvent Controller::MakeEvent(const TreeNode& node) const
{
    const Move* move = node.GetMove();
    const PlayerImage* live = m_player ? m_player->GetImage() : nullptr;
    if (!move || !live) return MoveEvent();
    OpponentHost& host = GetOpponentHost();
    const int a = move->GetFirst();
    const int b = move->GetSecond();
    // A negative hand position means that no card is used and gives the empty identifier. Cases
    // that also store the position in option therefore end up with -1 beside an empty card.
    auto hand = [live](int h) { return h >= 0 ? IdOf(live->GetCivilHandCard(h)) : Vesk::String(""); };
    auto military = [live](int h) { return IdOf(live->GetMilitaryHandCard(h)); };
    // The slot number is checked before the array is read, so a number outside 0 to kSlotCount - 1
    // gives the empty identifier.
    auto slot = [live](int s) {
        return s >= 0 && s < kSlotCount ? IdOf(live->techSlots[s].card) : Vesk::String("");
    };

    // Fields that a case does not set keep their defaults: target and option -1, value 0, flag
    // false, cards empty.
    MoveEvent e;
    // Row takes are handled before the switch because TakesRowCard covers several kinds. The card
    // comes from the table's row and not from the player's image, and the position goes along as
    // the value.
    if (TakesRowCard(move->GetKind())) {
        e.kind = move->GetKind() == PRETOLIN_TAKE_CARD ? EventKind::PretolinTake : EventKind::TakeCard;
        e.card = IdOf(host.GetCardRowCard(a));
        e.value = a;
        return e;
    }
    switch (move->GetKind()) {
    case RESOLVE_INTERNATIONAL_AGREEMENT_DECISION:
    case RESOLVE_EVENT:
        e.kind = EventKind::SendAnswer;
        e.value = a;
        break;
    case PASS_POLITIC:
        e.kind = EventKind::PassPolitic;
        break;
    case TRY_AGGRESION: {
        e.kind = EventKind::PlayAggressionWithSacrifice;
        // The move already holds the opponent's seat, so it is stored as it is; CANCEL_PACT below
        // has to ask the partner for it.
        e.target = b;
        e.card = military(a);
        // The sacrificed unit is kept in the tree node and not in the move, so the node's real
        // type has to be tested. A node of another type names no unit.
        const auto* chance = dynamic_cast<const AggressionTreeNode*>(&node);
        e.secondCard = IdOf(chance ? chance->GetSacrificedUnit() : nullptr);
        e.value = a;
        break;
    }
    case PLAY_AGGRESSION:
        e.kind = EventKind::PlayAggressionOrWar;
        e.target = b;
        e.card = military(a);
        e.value = a;
        break;
    case SACRIFICE_VORDANIK:
        e.kind = EventKind::ConquerWithVordanik;
        break;
    case COLONIZE:
        e.kind = EventKind::ColonizeWithPeldramo;
        e.card = military(a);
        e.value = a;
        break;
    case CONQUER_WITH_MIRVAYNE:
        e.kind = EventKind::MirvaynesExpansion;
        break;
    case PRADOLET_OLYMPICS:
        e.kind = EventKind::PradoletOlympic;
        break;
    case OFFER_PACT:
        e.kind = EventKind::OfferPact;
        e.target = b;
        e.card = military(a);
        e.value = a;
        e.flag = move->GetFlag();
        break;
    case CANCEL_PACT:
        // The position refers to the live list of pacts. If it does not fit, an empty record is
        // returned before the list is read.
        if (a < 0 || a >= (int)live->pacts.size()) return MoveEvent();
        e.kind = EventKind::CancelPact;
        e.card = IdOf(live->pacts[a]->card);
        // Without a partner the target stays -1.
        if (Player* partner = live->pacts[a]->GetPartner(m_player)) e.target = partner->GetSeatIndex();
        break;
    case PREPARE_EVENT:
        e.kind = EventKind::PlayEvent;
        e.card = military(a);
        e.value = a;
        break;
    case PLAY_LEADER:
    case EXCHANGE_LEADER:
        e.kind = EventKind::PlayLeader;
        e.card = hand(a);
        // The second number names a completed wonder only while SULKIRO is the leader in the live
        // image, that is, before this move is carried out. Otherwise it is ignored and secondCard
        // stays empty.
        if (HasLeaderKey(*live, CardKey::SULKIRO) && b >= 0 && b < (int)live->completedWonders.size()) {
            e.secondCard = IdOf(live->completedWonders[b]);
        }
        break;
    case DO_REVOLUTION:
    case PLAY_TECH:
    case WOLTRIM_DO_REVOLUTION:
    case WOLTRIM_PLAY_TECH:
    case PRETOLIN_PLAY_TECH: {
        // Five kinds of move become three kinds of event. Whether it is a revolution survives only
        // in the flag, which stays false for PRETOLIN_PLAY_TECH.
        const int kind = move->GetKind();
        e.kind = kind == DO_REVOLUTION || kind == PLAY_TECH ? EventKind::PlayTechnology
                 : kind == PRETOLIN_PLAY_TECH             ? EventKind::DevelopPretolin
                                                          : EventKind::PlayTechnologyWoltrim;
        e.card = hand(a);
        e.flag = kind == DO_REVOLUTION || kind == WOLTRIM_DO_REVOLUTION;
        e.secondCard = hand(b);
        e.option = b;
        break;
    }
    case USE_HALSTREN:
        e.kind = EventKind::Halstren;
        e.value = a;
        break;
    case PLAY_BOOSTER_CARD:
        e.kind = EventKind::PlayActionCard;
        // The numbers change places here: the second is the hand position of the card and the
        // first is the choice made for it.
        e.card = hand(b);
        e.option = b;
        e.value = a;
        break;
    case BUILD_WONDER_FIRST:
    case BUILD_WONDER:
        e.kind = EventKind::BuildWonder;
        e.value = a;
        e.card = hand(b);
        e.option = b;
        e.flag = move->GetFlag();
        break;
    case SPEND_LOUVRE_TOKEN:
        e.kind = EventKind::UseLouvre;
        break;
    case BUILD_OPPONENTS_WONDER:
        e.kind = EventKind::BuildWonderOtherPlayer;
        e.target = a;
        break;
    case VELMORA_BUILD:
        e.kind = EventKind::Velmora;
        e.card = slot(a);
        e.flag = move->GetFlag();
        break;
    case RAISE_POPULATION:
        e.kind = EventKind::IncreasePopulation;
        e.card = hand(b);
        e.option = b;
        e.flag = move->GetFlag();
        break;
    case RAISE_POPULATION_LINER:
        e.kind = EventKind::Liner;
        break;
    case DESTROY:
    case REBUILD:
        // Both kinds give the same record, which names only the card in the slot; nothing in it
        // tells a rebuild from a plain destruction.
        e.kind = EventKind::DestroyStuff;
        e.card = slot(a);
        break;
    case PRETOLIN_UPGRADE:
    case UPGRADE: {
        e.kind = move->GetKind() == UPGRADE ? EventKind::UpgradeStuff : EventKind::UpgradePretolin;
        // The first number packs the target slot and the source's place within the same area as
        // target * 3 + source. For example, 14 gives target slot 4 and source 2. The area follows
        // from the target slot, so source and target cannot lie in different areas.
        const int target = a / 3;
        const int area = target / kAgeCount;
        e.card = target >= 0 && target < kSlotCount ? IdOf(live->Slot(area, a % 3).card) : Vesk::String("");
        e.secondCard = slot(target);
        e.thirdCard = hand(b);
        e.option = b;
        e.flag = move->GetFlag();
        break;
    }
    case PRETOLIN_BUILD:
    case BUILD:
        e.kind = move->GetKind() == BUILD ? EventKind::BuildStuff : EventKind::BuildPretolin;
        e.card = slot(a);
        e.secondCard = hand(b);
        e.option = b;
        e.flag = move->GetFlag();
        break;
    case PLAY_TACTIC:
        e.kind = EventKind::PlayTactic;
        e.card = military(a);
        e.value = a;
        break;
    case ADOPT_TACTIC: {
        bool improved = false;
        const PlayerImageEnvironment& env = GetImageEnvironment();
        // The position counts in the environment's list of common tactics, and one outside the
        // list gives an empty record.
        if (a < 0 || a >= env.GetCommonTacticCount()) return MoveEvent();
        e.kind = EventKind::ChangeTacticNew;
        e.card = IdOf(env.GetCommonTactic(a, &improved));
        e.value = a;
        e.flag = b == 1;
        break;
    }
    case END_TURN:
        // The first number matters only with TOVARIK as leader; for a plain end of turn it is
        // dropped.
        if (HasLeaderKey(*live, CardKey::TOVARIK)) {
            e.kind = EventKind::EndTurnWithTovarik;
            e.value = a;
        } else {
            e.kind = EventKind::EndTurn;
        }
        break;
    default:
        // Failed aggressions and the special decisions' moves post nothing here
        return MoveEvent();
    }
    return e;
}

}  // namespace AI
}  // namespace Zov
