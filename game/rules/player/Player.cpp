/*
 * Keeps what belongs to one player around their board model: name, flags, known cards, private
 * log, and the record of questions already resolved. Session and table services are reached
 * through two process-wide slots that fall back to built-in defaults while nothing is installed. A
 * question is added to the model, moves with its answers to a pair of stacks when resolved, and
 * can be brought back from there. The view is optional and hears of a change after the data has
 * been updated. Many methods accept a missing model or setup and then give an empty result.
 */
#include "game/rules/cards/CardKeys.h"
#include "game/rules/player/Player.h"

#include <algorithm>
#include <iterator>

#include "engine/app/text/TextMarkup.h"

#include "game/rules/cards/CardDefinition.h"
#include "game/rules/cards/MilitaryCardDefinition.h"
#include "game/rules/player/PlayerModelOps.h"
#include "game/rules/player/PlayerTable.h"
#include "game/rules/transactions/TransactionEnvironment.h"

namespace Zov {

// --- process-wide slots ------------------------------------------------------

namespace {

// The defaults stand in while the pointers are null, so the getters can return a reference in
// every case.
NullPlayerSession g_defaultSession;
PlayerSession* g_session = nullptr;
PlayerTable g_defaultTable;
PlayerTable* g_table = nullptr;

// Takes the colour index, which starts at 1, not the seat. An index outside 1 to 4 gives an empty
// colour.
const char* ColourOf(int index)
{
    switch (index) {
    case 1:
        return "f06040";
    case 2:
        return "60a0f0";
    case 3:
        return "80e040";
    case 4:
        return "f0e060";
    default:
        return "";
    }
}

}  // namespace

PlayerSession& GetPlayerSession() { return g_session ? *g_session : g_defaultSession; }

// Returns the session set before, so that a caller can install one for a while and put the old one
// back. Null brings back the default. The slot does not own the session, which must stay alive
// while it is installed.
PlayerSession* SetPlayerSession(PlayerSession* session)
{
    PlayerSession* previous = g_session;
    g_session = session;
    return previous;
}

PlayerTable& GetPlayerTable() { return g_table ? *g_table : g_defaultTable; }

// Follows the same rules as SetPlayerSession: the caller keeps ownership, and null restores the
// default table.
PlayerTable* SetPlayerTable(PlayerTable* table)
{
    PlayerTable* previous = g_table;
    g_table = table;
    return previous;
}

// The only way here to tell an installed table from the default, as GetPlayerTable returns a
// reference either way.
bool HasPlayerTable() { return g_table != nullptr; }

// --- construction --------------------------------------------------------------

Player::Player(int seat, const PlayerSetup* setup, Vesk::GameSession* session) : Duv::Player(session)
{
    SetId(seat);
    colourIndex = seat + 1;
    m_turnPosition = seat;
    m_setup = setup;
}

Player::Player(Vesk::GameSession* session) : Duv::Player(session) { SetId(0); }

Player::~Player()
{
    // The own fields go in reverse order; the model last of them
    m_heldMilitaryCard.Reset();
    m_namedFlags.clear();
    m_playedLeaders.clear();
    m_resolvedAnswers.clear();
    m_resolvedQuestions.clear();
    m_redoStack.clear();
    m_undoStack.clear();
    m_cardsShownToMe.clear();
    m_previouslyShownCards.clear();
    m_placedEventCards.clear();
    m_knownDiscards.clear();
    m_aiController.Reset();
    // The model can be held elsewhere and outlive the player, so its back pointer must not be left
    // behind. It is cleared only if it still names this player, since SetImage on another player
    // may have redirected it.
    if (m_image && m_image->player == this) m_image->player = nullptr;
    m_image.Reset();
    m_shownMilitaryCard.Reset();
}

// Links both ways: the player holds the model and the model points back. Null leaves the player
// without a model.
void Player::SetImage(PlayerImage* image)
{
    m_image = image;
    if (image) image->player = this;
}

// --- base operations -------------------------------------------------------------

void Player::SetActive(uint8_t active)
{
    PlayerSession& session = GetPlayerSession();
    // The sound marks the change from inactive to active, so this test must come before m_active
    // is overwritten. Repeated calls while already active stay silent.
    if (active && session.IsTurnSoundOn() && !m_active && IsLocalPlayer() && !session.IsReplaying()) {
        session.PlaySound("new_turn");
    }
    m_active = active;
    // The sand clock is for a player who has to act outside their own turn; for the player on turn
    // the view is told false.
    if (m_view) m_view->OnSandClock(*this, active && !IsOnTurn());
}

Vesk::String Player::GetName() const
{
    Vesk::String s("<div color='");
    s += ColourOf(colourIndex);
    s += "'>";
    // The name is the user's own text: it must not open or close mark-up.
    s += Vesk::text::EscapeMarkup(m_name.CStr());
    s += "</div>";
    return s;
}

void Player::RemoveAI()
{
    m_aiRemoved = 1;
    m_aiController.Reset();
}

void Player::MarkRemoved()
{
    m_removed = 1;
    m_ageLeft = GetPlayerSession().GetCurrentAge();
    // The model tells whether the leader is in play, while the table holds the card itself, so
    // both are asked. The table may have no such card, and then nothing is kept.
    if (m_image && m_image->HasLeader(CardKey::GOLSTAV) && GetImageEnvironment().GetRulesVersion() < 291) {
        // The table keeps GOLSTAV's card with its medal, as when the leader leaves
        if (CardInstance* leader = GetPlayerTable().GetLeaderCard(Seat())) GetPlayerTable().KeepGolstav(leader);
    }
}

bool Player::IsLocalPlayer() const { return GetPlayerSession().GetLocalPlayer() == this; }

// --- accessors ---------------------------------------------------------------------

CardInstance* Player::GetTacticCard() const { return GetPlayerTable().GetTacticCard(Seat()); }

void Player::AddRevealedCard(CardInstance* card) { m_cardsShownToMe.emplace_back(card); }

// Searches from the back, so of several entries for one card the latest goes and the earlier ones
// stay.
void Player::ForgetRevealedCard(CardInstance* card)
{
    for (auto it = m_cardsShownToMe.rbegin(); it != m_cardsShownToMe.rend(); ++it) {
        if (it->Get() != card) continue;
        // A reverse iterator's base lies one past its element, and erase needs a forward iterator
        // to the element itself, hence the step before base(). For a match on the last of three
        // entries this yields index 2.
        m_cardsShownToMe.erase(std::next(it).base());
        return;
    }
}

void Player::RemoveKnownDiscard(const CardInstance* card)
{
    for (auto it = m_knownDiscards.begin(); it != m_knownDiscards.end(); ++it) {
        if (it->Get() == card) {
            m_knownDiscards.erase(it);
            return;
        }
    }
}

// An age out of range gives a shared empty list, which is static so that the returned reference
// stays valid.
const std::vector<const MilitaryCardDefinition*>& Player::GetUnseenMilitaryCards(int age) const
{
    static const std::vector<const MilitaryCardDefinition*> kNone;
    if (age < 0 || age >= kAgeCount) return kNone;
    return m_unseenMilitaryCards[age];
}

// The same definition may be listed several times, once for each copy of the card.
// RemoveUnseenMilitaryCard takes out one entry per call, so the number of copies stays right.
void Player::AddUnseenMilitaryCard(const MilitaryCardDefinition* card)
{
    if (!card || card->GetAge() < 0 || card->GetAge() >= kAgeCount) return;
    m_unseenMilitaryCards[card->GetAge()].push_back(card);
}

void Player::RemoveUnseenMilitaryCard(const MilitaryCardDefinition* card)
{
    if (!card || card->GetAge() < 0 || card->GetAge() >= kAgeCount) return;
    auto& list = m_unseenMilitaryCards[card->GetAge()];
    auto it = std::find(list.begin(), list.end(), card);
    if (it != list.end()) list.erase(it);
}

// Counts from 1 in the environment's player order, and gives -1 if the player is not in it.
// PlayerAtSeat passes its number on unchanged, so the two do not use the same base.
int Player::GetSeatNumber() const
{
    const PlayerImageEnvironment& env = GetImageEnvironment();
    for (int i = 0; i < env.GetPlayerCount(); ++i) {
        if (env.GetPlayerAt(i) == this) return i + 1;
    }
    return -1;
}

Player* Player::PlayerAtSeat(int seat) { return GetImageEnvironment().GetPlayerAt(seat); }

// --- predicates ----------------------------------------------------------------------

bool Player::HasFlag(const Vesk::String& name) const
{
    return std::find(m_namedFlags.begin(), m_namedFlags.end(), name) != m_namedFlags.end();
}

void Player::AddFlag(const Vesk::String& name)
{
    // Keeps each name in the list once, which is why RemoveFlag can stop after erasing one entry.
    if (!HasFlag(name)) m_namedFlags.push_back(name);
}

void Player::RemoveFlag(const Vesk::String& name)
{
    auto it = std::find(m_namedFlags.begin(), m_namedFlags.end(), name);
    if (it != m_namedFlags.end()) m_namedFlags.erase(it);
}

bool Player::HasStartSetting(const char* key) const { return m_setup && m_setup->Has(key); }

bool Player::StartSettingEquals(const char* key, const char* text) const
{
    return HasStartSetting(key) && m_setup->GetText(key) == text;
}

bool Player::IsAIAPlayer() const { return m_setup && m_setup->GetInt("isAIA") != 0; }

// A missing setting and a setting of 0 both give 0; HasStartSetting tells them apart.
int Player::GetStartSetting(const char* key) const { return HasStartSetting(key) ? m_setup->GetInt(key) : 0; }

Vesk::String Player::GetStartSettingText(const char* key) const
{
    return HasStartSetting(key) ? m_setup->GetText(key) : Vesk::String("");
}

bool Player::HasPlayedLeader(const char* id) const
{
    for (const CardDefinition* c : m_playedLeaders) {
        if (c && c->GetBaseId() == id) return true;
    }
    return false;
}

// A wonder counts under its plain base id and under the same id with the suffix, so a ravaged
// wonder is still a completed one here.
bool Player::HasCompletedWonder(const char* id) const
{
    if (!m_image) return false;
    Vesk::String ravaged(id);
    ravaged += "_RAVAGED";
    for (const CardDefinition* w : m_image->completedWonders) {
        if (!w) continue;
        const Vesk::String base = w->GetBaseId();
        if (base == id || base == ravaged) return true;
    }
    return false;
}

bool Player::HasMilitaryCardInHand(const MilitaryCardDefinition* card) const
{
    const PlayerTable& table = GetPlayerTable();
    const int n = table.GetHandCount(Seat(), true);
    for (int i = 0; i < n; ++i) {
        const CardInstance* c = table.GetHandCard(Seat(), true, i);
        // Compares definitions, not card instances, so any copy of the card in hand is a match.
        if (c && c->GetMilitary() == card) return true;
    }
    return false;
}

bool Player::HasSpecialMilitaryCard() const
{
    const PlayerTable& table = GetPlayerTable();
    const int n = table.GetHandCount(Seat(), true);
    for (int i = 0; i < n; ++i) {
        const CardInstance* c = table.GetHandCard(Seat(), true, i);
        if (c && c->GetMilitary() && c->GetMilitary()->GetType() == 7) return true;
    }
    return false;
}

bool Player::IsOverMilitaryHandLimit() const
{
    if (m_militaryLimitSuspended || !m_image) return false;
    // Being exactly at the limit is allowed: with a limit of 3, three cards give false and four
    // give true.
    return (int)m_image->militaryHand.size() > m_image->GetMilitaryHandLimit();
}

bool Player::HasMilitaryUnits() const
{
    if (!m_image) return false;
    for (int area = Area::Infantry; area <= Area::AirForce; ++area) {
        for (int age = 0; age < kAgeCount; ++age) {
            const TechSlot& slot = m_image->Slot(area, age);
            if (slot.card && slot.inPlay && slot.count > 0) return true;
        }
    }
    return false;
}

bool Player::IsOnTurn() const { return GetImageEnvironment().GetFirstPlayer() == this; }

bool Player::IsInspectedPlayer() const { return GetPlayerSession().IsInspectedPlayer(this); }

// Adds two independent facts into one number: 1 if the player placed the event, 2 if it is the one
// they peeked at, and 3 for both. The loop stops at the first match, so several placed copies
// still add only 1.
int Player::GetCardPlacement(const MilitaryCardDefinition* eventCard) const
{
    int placement = 0;
    for (const CardInstanceRef& c : m_placedEventCards) {
        if (c && c->GetMilitary() == eventCard) {
            placement = 1;
            break;
        }
    }
    if (eventCard && eventCard == m_peekedEventCard) placement += 2;
    return placement;
}

// Empties undo and redo together. The resolved questions and their answers are a separate record
// and stay.
void Player::ClearHistory()
{
    m_undoStack.clear();
    m_redoStack.clear();
}

// --- session setters ---------------------------------------------------------------------

void Player::SetAI(int level) { SetAI(level, GetPlayerSession()); }

void Player::SetAI(int level, PlayerSession& session)
{
    // Level 3 is passed on as 0, and other levels go through unchanged. The new controller takes
    // the place of the one held before.
    m_aiController = session.CreateController(this, level == 3 ? 0 : level);
}

void Player::SetWaitingMark(bool mark) { m_waitingMark = mark; }

// --- private log ------------------------------------------------------------------------------

void Player::EnablePrivateLog() { m_hasPrivateLog = true; }

// Writes the header lazily, with the first line of a round, so rounds without entries leave no
// trace. With lines in rounds 1 and 3 the log holds the header for 1, its lines, an empty line,
// and the header for 3.
void Player::WriteRoundHeader()
{
    const int round = GetPlayerSession().GetRoundNumber();
    if (m_lastLoggedRound == round || !m_hasPrivateLog) return;
    if (m_lastLoggedRound > 0) m_privateLog.push_back({Vesk::String(""), m_privateLogIndent});
    m_privateLog.push_back({GetImageEnvironment().FormatText("log-round-n", round), m_privateLogIndent});
    // Remembering the round is what keeps the next line of the same round from writing the header
    // again.
    m_lastLoggedRound = round;
}

void Player::AddLogLine(const Vesk::String& line)
{
    if (!m_hasPrivateLog) return;
    WriteRoundHeader();
    m_privateLog.push_back({line, m_privateLogIndent});
    if (m_view) m_view->OnPrivateLogChanged(*this);
}

void Player::AddLogLineIndented(const Vesk::String& line)
{
    if (!m_hasPrivateLog) return;
    WriteRoundHeader();
    // The deeper indent holds for this one line; m_privateLogIndent itself does not change.
    m_privateLog.push_back({line, m_privateLogIndent + 1});
    if (m_view) m_view->OnPrivateLogChanged(*this);
}

// --- questions -------------------------------------------------------------------------------------

void Player::AddUnresolvedAction(UnresolvedAction* question, bool second)
{
    if (!m_image || !question) return;
    // A question may be in the model only once, be it as a question or as a war. Adding it again
    // changes nothing and does not reach the view.
    if (m_image->HasQuestion(question) || m_image->HasWar(question)) return;
    const int position = second ? m_image->AddQuestionSecond(question) : m_image->AddQuestion(question);
    if (m_view) m_view->OnQuestionAdded(*this, question, position);
}

void Player::DropUnresolvedAction(UnresolvedAction* question)
{
    if (!m_image || !question) return;
    // The model may hold the last reference. This one keeps the question alive until the view has
    // been told of its removal.
    UnresolvedActionRef keep(question);
    PlayerModel::RemoveQuestion(*m_image, question);
    if (m_view) m_view->OnQuestionRemoved(*this, question);
}

// Moves a question or war out of the model and records it for RestoreUnresolvedAction. Storing it
// first also keeps it alive through the removal. The answers are copied before they are cleared,
// and one entry goes on each stack, so the two tops belong together.
void Player::ResolveUnresolvedAction(UnresolvedAction* question)
{
    if (!m_image || !question) return;
    m_resolvedQuestions.emplace_back(question);
    m_resolvedAnswers.push_back(m_image->answers);
    PlayerModel::RemoveQuestion(*m_image, question);
    m_image->answers.clear();
    if (m_view) m_view->OnQuestionRemoved(*this, question);
}

// The result does not say whether a question was resolved. It is true only if currentQuestion was
// above 0 and has been moved down: from 2 it goes to 1 and gives true, while at 0 the question is
// resolved and the result is false.
bool Player::ResolveFirstQuestion()
{
    if (!m_image) return false;
    UnresolvedAction* first = m_image->GetFirstUnresolvedAction();
    if (!first) return false;
    ResolveUnresolvedAction(first);
    if (m_image->currentQuestion > 0) {
        m_image->currentQuestion -= 1;
        return true;
    }
    return false;
}

void Player::ResolveFirstWar()
{
    if (!m_image) return;
    if (UnresolvedAction* war = m_image->GetFirstWar()) ResolveUnresolvedAction(war);
}

// Undoes the latest resolve, so repeated calls bring questions back in reverse order. The question
// returns to the front of the list whatever its place was before, and its saved answers replace
// those now in the model.
void Player::RestoreUnresolvedAction()
{
    if (!m_image || m_resolvedQuestions.empty()) return;
    // Takes its own reference before pop_back drops the one on the stack.
    UnresolvedActionRef question = m_resolvedQuestions.back();
    m_resolvedQuestions.pop_back();
    if (!m_resolvedAnswers.empty()) {
        m_image->answers = m_resolvedAnswers.back();
        m_resolvedAnswers.pop_back();
    }
    m_image->AddQuestionFirst(question.Get());
    if (m_view) m_view->OnQuestionAdded(*this, question.Get(), 0);
}

// --- view -------------------------------------------------------------------------------------------

void Player::RelayoutHand()
{
    if (!m_holdHandLayout && m_view) m_view->OnRelayoutHand(*this);
}

void Player::RefreshView()
{
    // The figures are recalculated first, so that the marks and the view work from current values.
    if (m_image) m_image->Recalculate();
    RefreshAvatarMarks();
    if (m_view) m_view->OnRefreshView(*this);
}

// --- checks -----------------------------------------------------------------------------------------

bool Player::Check(bool condition, int kind, const char* what)
{
    if (condition) return true;
    Vesk::String text("Player - ");
    text += what;
    text += " in change item of kind ";
    text += kind;
    GetTransactionEnvironment().SoftAssert(false, text);
    return false;
}

// Gives 0 for a null player and for one without a model, so callers need no test of their own.
int CultureOf(const Player* player) { return player && player->GetImage() ? player->GetImage()->culture : 0; }

}  // namespace Zov
