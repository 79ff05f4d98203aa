/*
 * Connects the rules code to a running session. Questions about players, cards, options and texts
 * are answered from the session at the moment of the call, with a neutral value where a player or
 * table is absent and the base class's answer where a string table is. Calls that name a seat are
 * first turned into the player sitting there and do nothing, or answer neutrally, when the seat
 * has none. The recorder at the end does its work twice: the base class keeps the structured
 * entry, and the session's log, trace or presenter gets the finished one.
 */
#include "game/session/session/SessionEnvironment.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/transactions/TransactionText.h"
#include "game/context/GameContext.h"
#include "game/session/session/GameServices.h"
#include "game/session/session/GameSession.h"
#include "game/session/session/OpponentHooks.h"
#include "game/session/session/SessionPresenter.h"
#include "game/session/states/PoliticsAndActions.h"

namespace Zov {

SessionEnvironment::SessionEnvironment(GameSession& session) : TableImageEnvironment(nullptr), m_session(session) {}

// May be null; the seat-numbered methods below test the result before they use it.
Player* SessionEnvironment::AtSeat(int seat) const { return m_session.FindGamePlayer(seat); }

// --- shared ---------------------------------------------------------------------------

int SessionEnvironment::GetRulesVersion() const { return m_session.GetRulesVersion(); }
int SessionEnvironment::GetRulesRevision() const { return m_session.GetRulesRevision(); }
bool SessionEnvironment::HasOption(const char* name) const { return m_session.HasOption(name); }
int SessionEnvironment::GetOption(const char* name) const { return m_session.GetOption(name); }
int SessionEnvironment::GetRoundNumber() const { return m_session.GetRound(); }
bool SessionEnvironment::IsTutorial() const { return m_session.IsTutorialGame(); }

bool SessionEnvironment::IsTrackedPlayerLive(const Player* player) const
{
    // False during any replay, even for a tracked player, so effects tied to live play aren't
    // repeated when old events run again.
    return !m_session.IsReplaying() && m_session.IsTrackedPlayer(player, false);
}

// --- player images ----------------------------------------------------------------------

int SessionEnvironment::GetPlayerCount() const { return m_session.GetPlayerCount(); }
Player* SessionEnvironment::GetPlayerAt(int seat) const { return m_session.GetPlayerAt(seat); }
// The board itself is handed out, not a copy, so changes made through the pointer change the
// player's state.
PlayerImage* SessionEnvironment::GetImageOf(const Player* player) const { return player ? player->GetImage() : nullptr; }
// First here is the player whose turn it is. The session's start player is a separate notion, used
// by IsCurrentPlayerStartPlayer.
Player* SessionEnvironment::GetFirstPlayer() const { return m_session.GetTurnPlayer(); }

bool SessionEnvironment::HasStartSetting(const Player* player, const char* name) const
{
    return player && player->HasStartSetting(name);
}

int SessionEnvironment::GetStartSettingValue(const Player* player, const char* name) const
{
    return player ? player->GetStartSetting(name) : 0;
}

Vesk::String SessionEnvironment::GetStartSetting(const Player* player, const char* name) const
{
    return player ? player->GetStartSettingText(name) : Vesk::String("");
}

// The session's own civil cards are searched first, so a card added to the game is found ahead of
// whatever the base class would answer. The first card matching both kind and age wins.
const CardDefinition* SessionEnvironment::FindCivilCardByKind(int buildingKind, int age) const
{
    for (const auto& card : m_session.GetCivilCards())
        if (card && card->GetBuildingKind() == buildingKind && card->GetAge() == age) return card.Get();
    return TableImageEnvironment::FindCivilCardByKind(buildingKind, age);
}

int SessionEnvironment::GetSessionAge() const { return m_session.GetAge(); }

int SessionEnvironment::GetScenarioCultureBonus(const Player* player) const
{
    return player ? player->GetScenarioCultureBonus() : 0;
}

int SessionEnvironment::GetScenarioScienceBonus(const Player* player) const
{
    return player ? player->GetScenarioScienceBonus() : 0;
}

int SessionEnvironment::GetScenarioStrengthBonus(const Player* player) const
{
    return player ? player->GetScenarioStrengthBonus() : 0;
}

int SessionEnvironment::GetDictatorStrength(const Player* player) const
{
    return player ? player->GetDictatorStrength() : 0;
}

Vesk::String SessionEnvironment::GetText(const char* key) const
{
    // Without the game's string table the base class supplies the text, so callers needn't care
    // whether strings are loaded.
    Vesk::StringManager* table = m_session.GetGameStrings();
    return table ? table->Lookup(Vesk::String(key)) : TableImageEnvironment::GetText(key);
}

Vesk::String SessionEnvironment::FormatText(const char* key, int value) const
{
    Vesk::StringManager* table = m_session.GetGameStrings();
    if (!table) return TableImageEnvironment::FormatText(key, value);
    Vesk::TextArgs args;
    // The value goes into number slot 0, the one number the looked-up text can use here.
    args.n[0] = value;
    return table->Expand(table->Lookup(Vesk::String(key)), args);
}

// --- transactions -------------------------------------------------------------------------

void SessionEnvironment::SoftAssert(bool condition, const Vesk::String& text)
{
    // The base class and the session are both told, whatever the condition; each decides for
    // itself what to do with it.
    TransactionEnvironment::SoftAssert(condition, text);
    m_session.SoftAssert(condition, text.CStr());
}

bool SessionEnvironment::IsTrackedPlayer(const Player* player, bool forced) const
{
    return m_session.IsTrackedPlayer(player, forced);
}

// -1 stands for no player, so callers must not use the result as an index untested.
int SessionEnvironment::GetSeatOf(const Player* player) const { return player ? player->GetSeatIndex() : -1; }

Vesk::TextPlayer SessionEnvironment::GetTextPlayer(const Player* player) const { return Vesk::TextPlayer(player); }

bool SessionEnvironment::HasEventsRule() const { return m_session.AreEventsResolvedBeforeTurn(); }

// Null covers several cases: no table, a position outside the row and an empty slot.
const CardDefinition* SessionEnvironment::GetCardRowCard(int position) const
{
    TableModel* table = m_session.GetTable();
    if (!table || position < 0 || position >= table->GetCardRow().GetSlotCount()) return nullptr;
    CardInstance* card = table->GetCardRow().GetCardAt(position);
    return card ? card->GetCivil() : nullptr;
}

Vesk::RefPtr<TraceLine> SessionEnvironment::MakeTraceLine(const char* key, const std::vector<int>& values,
                                                          const Player* actor) const
{
    GameTrace& trace = m_session.GetTrace();
    // The actor is set before the line is made, so that the line is made under it. The setting
    // stays on the trace afterwards, and a null actor leaves the trace's current one in force. The
    // line is only made here; AppendTrace puts it into the trace.
    if (actor) trace.SetActorPlayer(actor);
    return trace.MakeLine(key, values);
}

Vesk::StringManager* SessionEnvironment::GetGameStrings() const { return m_session.GetGameStrings(); }
GameLogSink* SessionEnvironment::GetGameLog() const { return &m_session.GetGameLog(); }

// --- pending questions ----------------------------------------------------------------------

bool SessionEnvironment::IsDigitalRules() const { return m_session.IsDigitalEventRules(); }
int SessionEnvironment::GetGameKind() const { return m_session.GetGameKind(); }
bool SessionEnvironment::IsDiscardPhase(bool firstEventStep) const { return m_session.IsDiscardPhase(firstEventStep); }

// The top of the deck is the back of its list, so the cards are read backwards: from a, b, c, d
// with n = 2 the result is d, c. A short deck gives fewer than n cards, and a missing table or an
// age out of range gives none. The deck itself is not changed.
std::vector<const MilitaryCardDefinition*> SessionEnvironment::GetMilitaryDeckTop(int age, int n) const
{
    std::vector<const MilitaryCardDefinition*> top;
    TableModel* table = m_session.GetTable();
    if (!table || age < 0 || age >= TableModel::kAges) return top;
    const auto& cards = table->GetMilitaryDeckOfAge(age).GetCards();
    for (auto it = cards.rbegin(); it != cards.rend() && int(top.size()) < n; ++it) top.push_back((*it)->GetMilitary());
    return top;
}

// Works out the gains into a list of its own and hands them on as player and culture pairs, in the
// order the session produced them.
std::vector<std::pair<Player*, int>> SessionEnvironment::ResolveImpactEvent(const MilitaryCardDefinition* card) const
{
    GameSession::ImpactGains gains;
    m_session.ResolveImpactEvent(gains, card, false);
    std::vector<std::pair<Player*, int>> out;
    for (const GameSession::ImpactGain& gain : gains) out.emplace_back(gain.player, gain.culture);
    return out;
}

Vesk::String SessionEnvironment::GetCommonText(const char* key) const
{
    Vesk::StringManager* table = m_session.GetCommonStrings();
    return table ? table->Lookup(Vesk::String(key)) : QuestionServices::GetCommonText(key);
}

// YORL_DRAVOK's flag names the round of his choice (his aggressions follow in the same turn).
int SessionEnvironment::GetDravokCounter() const { return m_session.GetRound(); }

// --- turn rules --------------------------------------------------------------------------------

bool SessionEnvironment::IsPassAndPlay() const { return m_session.GetGameKind() == GameSession::kHotSeat; }
int SessionEnvironment::GetLastAge() const { return m_session.GetLastAge(); }

// Adds the cards of the current military deck to those of the deck for the table's age, so 7 and 5
// give 12. A table age outside the known ones adds nothing to the first number.
int SessionEnvironment::GetMilitaryCardsLeft() const
{
    TableModel* table = m_session.GetTable();
    if (!table) return 0;
    int left = int(table->GetMilitaryDeck().GetCards().size());
    const int age = table->GetTableAge();
    if (age >= 0 && age < TableModel::kAges) left += int(table->GetDeck(age).GetCards().size());
    return left;
}

bool SessionEnvironment::IsRemovedFromGame(const Player* player) const { return m_session.IsRemovedPlayer(player); }

// --- player objects -------------------------------------------------------------------------------

bool SessionEnvironment::IsReplaying() const { return m_session.IsReplaying(); }
Player* SessionEnvironment::GetLocalPlayer() const { return m_session.GetLocalGamePlayer(); }
int SessionEnvironment::GetCurrentAge() const { return m_session.GetAge(); }
UnresolvedAction* SessionEnvironment::GetCurrentQuestion() const { return m_session.GetCurrentQuestion(); }

bool SessionEnvironment::IsViewedPlayer(const Player* player) const
{
    // The null test matters: with no viewed player, a null argument would otherwise compare equal
    // and answer true.
    return player && player == m_session.GetViewedPlayer();
}

bool SessionEnvironment::IsInspectedPlayer(const Player* player) const
{
    return player && m_session.GetPresenter().GetZoomedPlayer() == player;
}

void SessionEnvironment::PlaySound(const char* name)
{
    // Sounds are dropped while events are replayed.
    if (!m_session.IsReplaying()) m_session.GetPresenter().PlaySound(name);
}

// 0 also stands for a session that has no politics and actions state at present.
int SessionEnvironment::GetPhaseStep() const
{
    GameSession::PoliticsAndActions* state = m_session.FindPoliticsAndActions();
    return state ? state->GetSubPhase() : 0;
}

// Without that state the request is dropped, so a step set too early is not remembered for later.
void SessionEnvironment::SetPhaseStep(int step, bool header, bool reverting)
{
    if (GameSession::PoliticsAndActions* state = m_session.FindPoliticsAndActions())
        state->SetPhase(step, header, reverting);
}

void SessionEnvironment::AppendTrace(TraceLine* line) { m_session.GetTrace().Append(line); }
void SessionEnvironment::RemoveLastTrace() { m_session.GetTrace().RemoveLast(); }

Vesk::RefPtr<PlayerController> SessionEnvironment::CreateController(Player* player, int level)
{
    // The factory takes a reference, so a null player has to be sent to the base class first.
    if (!player) return PlayerSession::CreateController(player, level);
    Vesk::RefPtr<OpponentController> controller = GetOpponentFactory()(*player, level);
    // Rewraps the controller as its base type; the new pointer takes its own hold before the local
    // one lets go.
    return Vesk::RefPtr<PlayerController>(controller.Get());
}

void SessionEnvironment::ChangeAchievementCounter(const Vesk::String& name, const Vesk::String& parameter, int amount)
{
    GetGameServices().ChangeAchievementCounter(name, parameter, amount);
}

void SessionEnvironment::ReportAchievement(const char* name, int value)
{
    GetGameServices().ReportAchievementValue(name, value);
}

// --- the card database's view ---------------------------------------------------------------------

bool SessionEnvironment::AnyPlayerHasStartSetting(const char* key, const Vesk::String& value) const
{
    // One matching player is enough, and the search stops there.
    for (Player* player : m_session.GetSeatedPlayers())
        if (player && player->StartSettingEquals(key, value.CStr())) return true;
    return false;
}

const std::vector<CardDefinitionPtr>& SessionEnvironment::GetGameCivilCards() const { return m_session.GetCivilCards(); }
void SessionEnvironment::AddGameCivilCard(CardDefinition* card)
{
    // Null cards are kept out of the session's list. An added card is found by FindCivilCardByKind
    // from then on.
    if (card) m_session.GetCivilCards().emplace_back(card);
}
void SessionEnvironment::AddGameMilitaryCard(MilitaryCardDefinition* card)
{
    if (card) m_session.GetMilitaryCards().emplace_back(card);
}
// Draws from the game context's generator, so each call moves the sequence on. An additional or
// left-out draw would shift all later results of that generator, and clients that must agree have
// to draw equally often.
float SessionEnvironment::NextRandomFloat() { return m_session.GetContext().GetRandom().NextFloat(); }

// --- the table's rules host -------------------------------------------------------------------------

bool SessionEnvironment::HasStartSetting(int seat, const char* key) const
{
    Player* player = AtSeat(seat);
    return player && player->HasStartSetting(key);
}

bool SessionEnvironment::IsFastReplay() const { return m_session.IsReplayingSavedEvents(); }
// The qualified name calls EventSession's version directly, even where GameSession has one of its
// own.
bool SessionEnvironment::IsOnline() const { return m_session.Duv::EventSession::IsOnline(); }

bool SessionEnvironment::IsCurrentPlayerStartPlayer() const
{
    // At a hot-seat table every person is at this machine: who holds it when
    // the age changes is a matter of hand-overs, which a replay skips, so it
    // must not shape the game's log.
    Player* start = m_session.GetStartPlayer();
    // At a hot-seat table the answer depends only on whether a person or the computer plays the
    // start seat, which is the same in play and in replay.
    if (m_session.GetGameKind() == GameSession::kHotSeat) return start && !start->HasAI();
    Player* local = m_session.GetLocalGamePlayer();
    // The null test keeps a missing local player and a missing start player from counting as the
    // same person.
    return local && local == start;
}

bool SessionEnvironment::HasPersonalLog(int seat) const
{
    Player* player = AtSeat(seat);
    return player && player->HasPrivateLog();
}

int SessionEnvironment::GetStoredTokenCount(int seat) const
{
    Player* player = AtSeat(seat);
    return player ? player->GetFendroskTokens() : 0;
}

// An empty seat is ignored. GetStoredTokenCount tells how many tokens there are to spend; nothing
// is checked here.
void SessionEnvironment::SpendStoredYellowToken(int seat)
{
    if (Player* player = AtSeat(seat)) player->SpendFendroskToken();
}

void SessionEnvironment::EndOldPact(int seat, int age)
{
    if (Player* player = AtSeat(seat)) player->CheckOwnPactAge(age);
}

// The board writes the effects of the departure into a fresh transaction, which the player then
// applies. A seat without a player or board makes no transaction at all.
void SessionEnvironment::LeaderLeaves(int seat, CardInstance* leader)
{
    Player* player = AtSeat(seat);
    if (!player || !player->GetImage()) return;
    TransactionRef record(new Transaction());
    // The end of an age is no move of the player's: it cannot be undone.
    record->notUndoable = true;
    // Fills the record and must run before ApplyTransaction, which would otherwise be given an
    // empty one.
    player->GetImage()->ApplyLeaderLeaveEffects(*record, true);
    player->ApplyTransaction(record.Get());
}

void SessionEnvironment::OnWonderDiscarded(int seat, CardInstance* wonder)
{
    // The discounts are worked out by the session from the card alone, so the seat plays no part.
    if (wonder) m_session.ApplyWonderDiscounts(wonder->GetCivil());
}

int SessionEnvironment::GetStrengthBonus(int seat) const
{
    Player* player = AtSeat(seat);
    return player ? player->GetScenarioStrengthBonus() : 0;
}

void SessionEnvironment::SetStrengthBonus(int seat, int value)
{
    if (Player* player = AtSeat(seat)) player->SetScenarioStrengthBonus(value);
}

// The presenter is asked to move the token while the board still counts it; the bank drops by one
// afterwards. A player without a board still gets the move on screen.
void SessionEnvironment::OnYellowTokenLost(int seat)
{
    Player* player = AtSeat(seat);
    if (!player) return;
    m_session.GetPresenter().MoveYellowTokenToSupply(player);
    if (player->GetImage()) player->GetImage()->yellowBank -= 1;
}

void SessionEnvironment::OnWonderInProgressDiscarded(int seat, CardInstance* wonder, int blueTokens)
{
    Player* player = AtSeat(seat);
    PlayerImage* board = player ? player->GetImage() : nullptr;
    if (!board) return;
    // The caller says how many blue tokens lay on the wonder, and they go back to the bank: 3
    // tokens on a bank of 5 make 8.
    board->blueBank += blueTokens;
    board->ClearUnfinishedWonder();
    // Cleared along with the wonder, so that the next one starts with no stages built.
    board->wonderStagesBuilt = 0;
}

void SessionEnvironment::ClearMarksAndRecalculate(int seat)
{
    if (Player* player = AtSeat(seat)) {
        // The marks go first, so that the refreshed view is built without them.
        player->ClearTakenMarks();
        player->RefreshView();
    }
}

void SessionEnvironment::OnMilitaryCardDrawn(int seat, CardInstance* card)
{
    if (Player* player = AtSeat(seat)) player->OnMilitaryCardDrawn(card);
}

void SessionEnvironment::OnMilitaryCardDiscarded(int seat, int index, CardInstance* card, bool faceUp)
{
    if (Player* player = AtSeat(seat)) player->OnMilitaryCardDiscarded(index, card, faceUp);
}

void SessionEnvironment::OnCivilCardDiscarded(int seat, int index, CardInstance* card)
{
    if (Player* player = AtSeat(seat)) player->OnCivilCardDiscarded(index, card);
}

void SessionEnvironment::OnMilitaryDeckRefilled(int age, const DeckModel& deck)
{
    // All seated players hear of the refill, not just the one whose turn it is, and get the deck's
    // new cards together with its age.
    for (Player* player : m_session.GetSeatedPlayers())
        if (player) player->OnMilitaryDeckRefilled(age, deck.GetCards());
}

// --- the table's recorder ------------------------------------------------------------------------------

Vesk::String SessionTableRecorder::Format(const TableText& text) const
{
    // Literals, numbers, players and lists are turned into text directly; any other kind goes on
    // past the switch, where its text is the key of a string-table entry and its items are the
    // values to fill in.
    switch (text.kind) {
    case TableText::Literal:
        return text.text;
    case TableText::Number: {
        Vesk::String s;
        s += text.number;
        return s;
    }
    case TableText::Player: {
        // The number is a seat here, not a quantity. An unoccupied seat prints as nothing.
        Player* player = m_session.FindGamePlayer(text.number);
        return player ? player->GetName() : Vesk::String("");
    }
    // Entries are formatted by this same method, so lists may hold names, keyed texts or further
    // lists. The numbers 3 and 5 come out as "3, 5".
    case TableText::List: {
        Vesk::String s;
        for (size_t i = 0; i < text.items.size(); ++i) {
            if (i) s += ", ";
            s += Format(text.items[i]);
        }
        return s;
    }
    default:
        break;
    }
    // The recorder's empty line.
    if (text.text.IsEmpty() && text.items.empty()) return Vesk::String("");
    Vesk::StringManager* table = m_session.GetGameStrings();
    // With no string table the text's own description stands in, so the line isn't lost.
    if (!table) return text.Describe();
    Vesk::TextArgs args;
    // Players, numbers and other texts are counted separately, each kind filling its own slots in
    // order. The items seat 2, number 7, seat 0, number 3 give players 2 and 0 and numbers 7 and
    // 3. Reordering items of one kind therefore changes the sentence, while moving one kind past
    // another doesn't.
    int players = 0, numbers = 0, texts = 0;
    for (const TableText& value : text.items) {
        // There are slots for five players, five numbers and four texts. A sixth player or number
        // drops through to the text slots, as a name or as digits; once those are full, further
        // values are left out.
        if (value.kind == TableText::Player && players < 5) {
            args.p[players++] = Vesk::TextPlayer(m_session.FindGamePlayer(value.number));
        } else if (value.kind == TableText::Number && numbers < 5) {
            args.n[numbers++] = value.number;
        } else if (value.kind == TableText::List) {
            // Several lists run together into one sequence, with no mark between them.
            for (const TableText& entry : value.items) args.vecS.push_back(Format(entry));
        } else if (texts < 4) {
            args.s[texts++] = Format(value);
        }
    }
    return table->Expand(table->Lookup(text.text), args);
}

// The base class gets the text unformatted with its color beside it, while the game log gets one
// finished string with the color wrapped around the whole line.
void SessionTableRecorder::AddLogLine(const TableText& text, const Vesk::String& color)
{
    TableRecorder::AddLogLine(text, color);
    Vesk::String line = Format(text);
    if (!color.IsEmpty()) line = WrapInColor(line, color);
    m_session.GetGameLog().AddLine(line);
}

// Both indents move together; a change to only one would leave the recorded lines and the visible
// log nested differently.
void SessionTableRecorder::IncreaseIndent()
{
    TableRecorder::IncreaseIndent();
    m_session.GetGameLog().IncreaseIndent();
}

void SessionTableRecorder::DecreaseIndent()
{
    TableRecorder::DecreaseIndent();
    m_session.GetGameLog().DecreaseIndent();
}

void SessionTableRecorder::StartCollecting()
{
    TableRecorder::StartCollecting();
    // Text left from an earlier collection is dropped before the presenter starts a new one.
    m_collectedText = Vesk::String();
    m_session.GetPresenter().StartLogCollecting();
}

// Two results come out of one collection: the base class's structured lines are returned, while
// the presenter's text is kept in m_collectedText until the next start.
std::vector<TableLogLine> SessionTableRecorder::StopCollecting()
{
    m_collectedText = m_session.GetPresenter().StopLogCollecting();
    return TableRecorder::StopCollecting();
}

void SessionTableRecorder::AddPersonalLogLine(int seat, const TableText& text, const Vesk::String& color, int indent)
{
    // Recorded before the seat is looked up, so the entry is kept even when nobody sits there to
    // show it to.
    TableRecorder::AddPersonalLogLine(seat, text, color, indent);
    Player* player = m_session.FindGamePlayer(seat);
    if (!player) return;
    Vesk::String line = Format(text);
    if (!color.IsEmpty()) line = WrapInColor(line, color);
    // Only whether the indent is positive matters for the player's log: 1 and 3 lead to the same
    // call. The full number goes to the base class.
    if (indent > 0)
        player->AddLogLineIndented(line);
    else
        player->AddLogLine(line);
}

void SessionTableRecorder::AddChatSystemLine(const TableText& text)
{
    TableRecorder::AddChatSystemLine(text);
    // The notice is formatted here because the presenter takes finished text.
    m_session.GetPresenter().AddChatNotice(Format(text));
}

void SessionTableRecorder::AddTraceLine(const TableTraceLine& line)
{
    TableRecorder::AddTraceLine(line);
    GameTrace& trace = m_session.GetTrace();
    // A negative actor means the line names none, and the trace keeps the one it has. Setting it
    // must come before MakeLine, as in MakeTraceLine; unlike there, the line is also appended at
    // once.
    if (line.actor >= 0) trace.SetActorIndex(line.actor);
    Vesk::RefPtr<TraceLine> made = trace.MakeLine(line.key.CStr(), line.values);
    trace.Append(made.Get());
}

}  // namespace Zov
