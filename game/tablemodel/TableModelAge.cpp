// The end of an age on the table: the decks of the new age and the rules
// every player goes through. The order of the steps is fixed: the trace, the
// game log and the text the end-of-age dialog shows all follow it.
#include <stdexcept>

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/CardIds.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/image/PlayerImageEnvironment.h"
#include "game/rules/cards/RulesVersion.h"
#include "game/context/GameContext.h"
#include "game/tablemodel/TableModel.h"

namespace Zov {

namespace {

// Joins prefix and number into a text key: "log-age-" with 2 gives "log-age-2".
Vesk::String AgeKey(const char* prefix, int age)
{
    return Vesk::String::Format("%s%d", prefix, age);
}

// Cards two or more ages older than the age that begins.
bool IsOld(int cardAge, int newAge)
{
    // For age 3 this is true for cards of ages 0 and 1 and false for ages 2 and 3. The hand
    // discards in TableModel.cpp write the same test out themselves, so the two must change
    // together.
    return cardAge + 1 < newAge;
}

}  // namespace

int TableModel::SpaceWonders(int distance)
{
    // The counter holds the non-wonder cards since the last wonder. Starting high lets the first
    // wonder pass when the row shows none, for any distance up to 99.
    int start = 99;
    for (int i = 0; i < CardRowModel::kSlotCount; ++i) {
        const CardInstance* card = m_cardRow.GetCardAt(i);
        if (!card) continue;
        // The row counts as the cards dealt before the deck. A row ending in a wonder and two
        // other cards gives 2, so with distance 3 a wonder met first in the deck fails. Empty
        // slots do not count.
        start = card->IsWonder() ? 0 : start + 1;
    }
    DeckModel& deck = GetCivilDeck();
    int reshuffles = 0;
    for (;;) {
        // Each attempt restarts from the row's value, because only the deck is reshuffled.
        int counter = start;
        bool failed = false;
        for (int i = deck.GetCardCount() - 1; i >= 0 && !failed; --i) {
            if (!deck.GetCard(i)->IsWonder()) {
                ++counter;
            } else if (counter < distance) {
                failed = true;
            } else {
                counter = 0;
            }
        }
        // At the limit the last arrangement is kept even if it still fails the distance.
        if (!failed || reshuffles >= kMaxWonderReshuffles) return reshuffles;
        deck.Shuffle(m_context.GetRandom());
        ++reshuffles;
    }
}

void TableModel::SwapDecks(int age, AgeTransitionResult& result)
{
    result.decksSwapped = true;
    if (age > 1) Trace("EOA", {age - 1});
    // This and the move of the military cards below read the current-deck pointers, so both must
    // come before those pointers are changed.
    if (age == 1) {
        // What is left of age A leaves the game.
        m_invisible.TakeAllFrom(GetCivilDeck());
    }
    // m_tableAge still names the age that is ending; StartAge updates it later. The undrawn
    // military cards join that age's discards.
    if (m_tableAge < 0 || m_tableAge >= (int)m_discards.size()) throw std::out_of_range("invalid vector<T> subscript");
    m_discards[m_tableAge]->TakeAllFrom(GetMilitaryDeck());
    // The age after the last one (which ends the game) has no decks.
    const bool decks = age < kAges;
    // Age 4 makes both pointers share the one empty deck, so later draws find no cards instead of
    // a missing deck.
    m_currentCivil = decks ? &GetCivilDeckOfAge(age) : &m_afterLastAge;
    m_currentMilitary = decks ? &GetMilitaryDeckOfAge(age) : &m_afterLastAge;
    const bool tutorial = m_host->IsTutorial();
    // The tutorial lays out its own decks for ages A to II and keeps their order;
    // its age III deck is an ordinary one.
    const bool ordinaryDecks =
        !tutorial || (decks && age >= kTutorialFixedDeckAges &&
                      IsRulesRevisionAtLeast(GetImageEnvironment().GetRulesRevision(), kRevisionTutorialAgeIIIShuffled));
    if (ordinaryDecks) {
        // Both shuffles use the context's generator, so their order decides both results and must
        // stay fixed for a replay to match.
        GetMilitaryDeck().Shuffle(m_context.GetRandom());
        GetCivilDeck().Shuffle(m_context.GetRandom());
    }
    // Runs after the shuffle because it judges the final order. The age limits keep it off the
    // empty deck used after the last age.
    if (!tutorial && m_host->HasOption("diluteWonders") && age >= 1 && age <= 3) {
        result.wonderReshuffles = SpaceWonders(m_host->GetOption("diluteWonders"));
    }
    TableNotice notice;
    notice.kind = TableNotice::CurrentDecksChanged;
    notice.count = age;
    m_notifier.Send(notice);
}

void TableModel::LoseYellowTokens(int age)
{
    Log("log-age-yellow-tokens");
    for (int seat = 0; seat < GetPlayerCount(); ++seat) {
        TokenBanksModel& banks = GetTokenBanks(seat);
        // At most two tokens, fewer if the bank is short: a bank of 1 gives n = 1, the "-1" log
        // text and a traced shortage of 1.
        const int n = banks.GetYellowTokenCount() < 2 ? banks.GetYellowTokenCount() : 2;
        if (n < 2) {
            m_recorder->IncreaseIndent();
            Log(n == 0 ? "log-age-yellow-tokens-0" : "log-age-yellow-tokens-1", {TableText::MakePlayer(seat)});
            m_recorder->DecreaseIndent();
            Trace("EOA_YSHORT", {age - 1, 2 - n});
        }
        for (int i = 0; i < n; ++i) {
            // The host is told while the token is still in the bank. Tokens go one at a time, so
            // each move to the supply sends its own notice.
            m_host->OnYellowTokenLost(seat);
            banks.TakeYellowToken();
            AddToSupply(BankYellow, 1);
        }
        // Costs one stored token on top of the two from the bank, however many are stored.
        if (m_host->GetStoredTokenCount(seat) > 0) m_host->SpendStoredYellowToken(seat);
    }
}

void TableModel::EndOfAgeForPlayer(int seat, int age)
{
    const bool personal = m_host->HasPersonalLog(seat);
    const TableText player = TableText::MakePlayer(seat);
    if (personal) {
        m_recorder->AddPersonalLogLine(seat, TableText::MakeKey(Vesk::String("")));
        m_recorder->AddPersonalLogLine(seat, TableText::MakeKey(AgeKey("log-age-", age)), Vesk::String("ffffff"));
    }
    PlayerBoardModel& board = GetBoard(seat);

    CardInstance* leader = board.GetLeaderSlot();
    if (leader && IsOld(leader->GetAge(), age)) {
        const Vesk::String name = leader->GetCivil() ? leader->GetCivil()->GetColoredName() : Vesk::String("");
        // An immortal leader is logged but stays: no trace line is written and the host is not
        // asked to remove it.
        if (m_host->HasStartSetting(seat, "immortalLeader")) {
            Log("log-age-leader-immortal", {player, TableText::MakeLiteral(name)});
        } else {
            Log("log-age-leader", {player, TableText::MakeLiteral(name)});
            Trace("EOA_LDR", {age - 1, leader->GetStatId()}, seat);
            // The table does not touch the leader slot itself; taking the leader out of play is
            // left to the host.
            m_host->LeaderLeaves(seat, leader);
        }
    }

    CardInstanceRef wonder(board.GetWonderInProgress());
    if (wonder && IsOld(wonder->GetAge(), age)) {
        const Vesk::String name = wonder->GetCivil() ? wonder->GetCivil()->GetColoredName() : Vesk::String("");
        Log("log-age-wonder", {player, TableText::MakeLiteral(name)});
        const PlayerImage* image = GetPlayerImage(seat);
        // The stage count comes from the player's image, 0 without one, and is read before the
        // host hears of the discard and can update that image.
        Trace("EOA_WND", {age - 1, wonder->GetStatId(), image ? image->wonderStagesBuilt : 0}, seat);
        // Called while the wonder is still on the board with its blue tokens;
        // DiscardWonderInProgress then clears both.
        m_host->OnWonderDiscarded(seat, wonder.Get());
        DiscardWonderInProgress(seat);
    }

    std::vector<TableText> names = DiscardOldCivilCards(seat, age);
    const int military = DiscardOldMilitaryCards(seat, age);
    if (military > 0) {
        // Military cards are only counted, while civil ones are named. age - 2 is the youngest age
        // that can be discarded, so for age 3 the text says age 1.
        TableText text = TableText::MakeKey(Vesk::String("log-age-discard-military"),
                                            {TableText::MakeNumber(military),
                                             TableText::MakeKey(AgeKey("age", age - 2))});
        names.push_back(text);
        if (personal) {
            m_recorder->AddPersonalLogLine(seat, TableText::MakeKey(Vesk::String("log-age-discard"), {player, text}));
        }
    }
    // One line covers both kinds of card, and a player who discarded nothing gets none.
    if (!names.empty()) Log("log-age-discard", {player, TableText::MakeList(names)});

    // The draw comes at the start of age 2, and from rules version 286 also at the start of age 3.
    const bool colossusAge = age == 2 || (age == 3 && m_host->GetRulesVersion() >= 286);
    if (colossusAge) {
        const CardDefinition* colossus = nullptr;
        // The image decides when there is one; the board's own cards are consulted only for a seat
        // without an image.
        if (const PlayerImage* image = GetPlayerImage(seat)) {
            for (const CardDefinition* w : image->completedWonders) {
                if (w && w->IdRef() == CardIds::COLOSSUS_2) colossus = w;
            }
        } else {
            for (const CardInstanceRef& w : board.GetCompletedWonders()) {
                if (w->GetCivil() && w->GetCivil()->IdRef() == CardIds::COLOSSUS_2) colossus = w->GetCivil();
            }
        }
        if (colossus) {
            // Placed after the old cards are discarded, so the cards drawn here are not part of
            // that check.
            DrawMilitaryCards(seat, 3);
            TableText text = TableText::MakeKey(Vesk::String("log-colossus2-draw"),
                                                {player, TableText::MakeLiteral(colossus->GetColoredName())});
            m_recorder->AddLogLine(text);
            if (personal) m_recorder->AddPersonalLogLine(seat, text);
        }
    }
    if (personal) m_recorder->AddPersonalLogLine(seat, TableText::MakeKey(Vesk::String("")));
}

void TableModel::EndOldPacts(int age)
{
    for (int seat = 0; seat < GetPlayerCount(); ++seat) {
        const MilitaryCardDefinition* card = nullptr;
        int partner = -1;
        bool firstIsOfferer = false;
        if (const PlayerImage* image = GetPlayerImage(seat)) {
            const Pact* pact = image->FindOwnPact();
            if (pact) {
                card = pact->card;
                // Gives -1 when no seat's image names the partner; the trace line below then
                // writes 0, which differs from the default player numbers because those start at
                // 1.
                partner = SeatOf(pact->GetPartner(pact->offeredBy));
                firstIsOfferer = pact->sideA == pact->offeredBy;
            }
        } else {
            for (const CardInstanceRef& c : GetBoard(seat).GetPactCards()) {
                // A pact is handled only from its offerer's seat, so it is not ended twice when
                // both boards hold the card.
                if (c->GetPactOfferedBy() != seat) continue;
                card = c->GetMilitary();
                partner = c->GetPactSideA() == seat ? c->GetPactSideB() : c->GetPactSideA();
                firstIsOfferer = c->GetPactSideA() == seat;
                break;
            }
        }
        if (!card || !IsOld(card->GetAge(), age)) continue;
        Log("log-age-pact", {TableText::MakePlayer(seat), TableText::MakePlayer(partner),
                             TableText::MakeLiteral(card->GetColoredName())});
        Trace("EOA_PACT", {age - 1, card->GetStatId(), partner >= 0 ? m_host->GetPlayerNumber(partner) : 0,
                           firstIsOfferer ? 1 : 0},
              seat);
        // The host cancels the pact; log and trace are written first, while the card's data is
        // still at hand.
        m_host->EndOldPact(seat, age);
    }
}

AgeTransitionResult TableModel::StartAge(int age)
{
    AgeTransitionResult result;
    const bool tutorial = m_host->IsTutorial();
    // Calling this with the current table age leaves the decks alone but still runs the player
    // rules below.
    if (age != m_tableAge) SwapDecks(age, result);

    if (!tutorial) {
        const TableText heading = TableText::MakeKey(AgeKey("log-age-", age));
        m_recorder->AddChatSystemLine(TableText::MakeKey(AgeKey("chat-log-age-", age)));
        // Steps out one level for the heading; the increase after it restores the level for the
        // lines that follow.
        m_recorder->DecreaseIndent();
        if (m_host->IsCurrentPlayerStartPlayer()) m_recorder->AddEmptyLine();
        m_recorder->AddLogLine(heading, Vesk::String("ffffff"));
        m_recorder->IncreaseIndent();
    }

    // The lines logged from here to StopCollecting become result.captured. The closing empty line
    // is added after that and stays out.
    m_recorder->StartCollecting();
    // No tokens are lost when age 1 begins.
    if (age > 1) LoseYellowTokens(age);
    for (int seat = 0; seat < GetPlayerCount(); ++seat) EndOfAgeForPlayer(seat, age);
    EndOldPacts(age);
    result.captured = m_recorder->StopCollecting();
    m_recorder->AddEmptyLine();

    // Set only now: SwapDecks and the draws in EndOfAgeForPlayer pick their discard pile by the
    // old table age.
    m_tableAge = age;
    TableNotice notice;
    notice.kind = TableNotice::TableAgeChanged;
    notice.count = age;
    m_notifier.Send(notice);

    for (int seat = 0; seat < GetPlayerCount(); ++seat) {
        if (m_host->HasStartSetting(seat, "geometricStrength")) {
            // Doubles at every age start, so 2 becomes 4 and then 8, while 0 stays 0. It is set
            // before the recalculation so that the new value can count, and its log line falls
            // outside the captured text.
            const int value = m_host->GetStrengthBonus(seat) * 2;
            m_host->SetStrengthBonus(seat, value);
            Log("log-age-military-god-new", {TableText::MakePlayer(seat), TableText::MakeNumber(value)});
        }
        m_host->ClearMarksAndRecalculate(seat);
    }

    if (!m_host->IsFastReplay()) {
        if (tutorial) {
            if (age == 2) result.musicTrack = 5;
        } else {
            // Age 1 gives track 3 and age 2 gives track 4. In a fast replay the field keeps -1, so
            // the music does not change.
            result.musicTrack = age + 2;
        }
    }
    result.showDialog = !(tutorial && age <= 1);
    result.tutorialTrigger = tutorial;
    result.sendToLobby = m_host->IsOnline();
    return result;
}

}  // namespace Zov
