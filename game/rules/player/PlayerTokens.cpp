// Keeps the tokens on the table in step with the board model's counts, and
// changes the model's actions and points.
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/player/Player.h"
#include "game/rules/player/PlayerModelOps.h"
#include "game/rules/player/PlayerTable.h"

namespace Zov {

// --- display of the banks and the cards ---------------------------------------------------

void Player::SyncBlueBank()
{
    // The default table reports 0 tokens in each bank, so without this exit the first loop would
    // run once for every blue token the model has.
    if (!HasPlayerTable()) return;
    PlayerTable& table = GetPlayerTable();
    int shown = table.GetBankCount(Seat(), PlayerBank::Blue);
    for (; shown < m_image->blueBank; ++shown) TakeBlueTokenFromSupply();
    // Surplus tokens leave the bank for the shared supply one for one, so none is lost: 8 shown
    // against 6 in the model runs twice and raises the supply by 2.
    for (; shown > m_image->blueBank; --shown) {
        table.ChangeBank(Seat(), PlayerBank::Blue, -1);
        table.ChangeSupply(PlayerBank::Blue, 1);
    }
}

void Player::SyncYellowBank()
{
    if (!HasPlayerTable()) return;
    PlayerTable& table = GetPlayerTable();
    int shown = table.GetBankCount(Seat(), PlayerBank::Yellow);
    for (; shown < m_image->yellowBank; ++shown) TakeYellowTokenFromSupply();
    for (; shown > m_image->yellowBank; --shown) {
        table.ChangeBank(Seat(), PlayerBank::Yellow, -1);
        table.ChangeSupply(PlayerBank::Yellow, 1);
    }
}

// Moves blue tokens between the card and the bank until the card shows the model's count. With 3
// on the card and 1 in the slot, n is 2 and two go back to the bank; with 1 and 3, n is -2 and two
// come on, unless removalsOnly holds them back.
void Player::SyncCardTokens(const CardDefinition* card, bool removalsOnly)
{
    PlayerTable& table = GetPlayerTable();
    CardInstance* face = table.FindBoardCard(Seat(), card);
    const TechSlot* slot = m_image->FindTechSlot(card);
    if (!face || !slot) return;
    const int n = face->GetBlueTokens() - slot->tokens;
    if (n > 0) {
        for (int i = 0; i < n; ++i) table.MoveBlueTokenToBank(Seat(), face, NextTokenDelay());
    } else if (n < 0 && !removalsOnly) {
        // A board looked at closer takes its tokens without the flights.
        const bool seen = !IsInspectedPlayer();
        for (int i = 0; i < -n; ++i) table.MoveBlueTokenToCard(Seat(), face, NextTokenDelay(), seen);
    }
}

float Player::NextTokenDelay()
{
    // While production shows its tokens, each move starts a quarter second after the one before.
    if (!m_animateTokens) return 0;
    m_tokenAnimationStep += kTokenStaggerSeconds;
    return m_tokenAnimationStep;
}

void Player::SyncProductionTokensAnimated()
{
    m_animateTokens = true;
    // NextTokenDelay adds the step before it returns the sum, so starting one step below zero
    // gives the first move no delay. The count then runs on across all cards of the sync.
    m_tokenAnimationStep = -kTokenStaggerSeconds;
    SyncProductionTokens();
    m_animateTokens = false;
}

void Player::SyncCardWorkers(const CardDefinition* card)
{
    PlayerTable& table = GetPlayerTable();
    CardInstance* face = table.FindBoardCard(Seat(), card);
    const TechSlot* slot = m_image->FindTechSlot(card);
    if (!face || !slot) return;
    // Three workers shown against two in the model give n = 1: the card loses one and the worker
    // bank gains it. A negative n moves them the other way.
    const int n = face->GetYellowTokens() - slot->GetCount(2);
    if (n != 0) {
        face->AddYellowTokens(-n);
        table.ChangeBank(Seat(), PlayerBank::Workers, n);
    }
}

void Player::SyncProductionTokens()
{
    if (!HasPlayerTable()) return;
    // Tokens coming off cards reach the blue bank in the first pass, so the second can draw on
    // them: with an empty bank, a token leaving a farm can still go onto a mine.
    for (int pass = 0; pass < 2; ++pass) {
        const bool removalsOnly = pass == 0;
        for (int age = 0; age < kAgeCount; ++age) {
            for (int area : {Area::Mine, Area::Farm, Area::Lab}) {
                const TechSlot& slot = m_image->Slot(area, age);
                if (slot.card && slot.inPlay) SyncCardTokens(slot.card, removalsOnly);
            }
        }
    }
}

// --- actions ---------------------------------------------------------------------------------------

void Player::UseCivilActions(int n)
{
    // A negative count means the opposite operation. The sign is turned before the call, so the
    // two methods cannot call each other endlessly.
    if (n < 0) {
        GiveBackCivilActions(-n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        // Tested before each action, so a request for 3 with 2 left uses 2 and drops the rest.
        if (m_image->GetCivilActions() > 0) PlayerModel::UseCivilAction(*m_image);
    }
}

void Player::GiveBackCivilActions(int n)
{
    if (n < 0) {
        UseCivilActions(-n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        if (PlayerModel::GetUsedCivilActions(*m_image) > 0) PlayerModel::RefundCivilAction(*m_image);
    }
}

void Player::UseMilitaryActions(int n)
{
    if (n < 0) {
        for (int i = 0; i < -n; ++i) PlayerModel::RefundMilitaryAction(*m_image);
        return;
    }
    for (int i = 0; i < n; ++i) PlayerModel::UseMilitaryAction(*m_image);
}

void Player::GiveBackMilitaryActions(int n)
{
    if (n < 0) {
        UseMilitaryActions(-n);
        return;
    }
    for (int i = 0; i < n; ++i) PlayerModel::RefundMilitaryAction(*m_image);
}

void Player::GiveBackAllCivilActions() { GiveBackCivilActions(PlayerModel::GetUsedCivilActions(*m_image)); }

void Player::GiveBackAllMilitaryActions()
{
    // Read once before the refunds, so the loop bound stays fixed. A count below zero is evened
    // out by using actions instead.
    const int c = m_image->usedMilitaryActions;
    if (c < 0) {
        UseMilitaryActions(-c);
        return;
    }
    for (int i = 0; i < c; ++i) PlayerModel::RefundMilitaryAction(*m_image);
}

// --- points ------------------------------------------------------------------------------------------

void Player::AddCulturePoints(int n)
{
    // The total stops at zero and the remainder is forgotten: 3 points and -5 give 0, and adding 5
    // again gives 5, not 3.
    const int sum = m_image->culture + n;
    m_image->culture = sum > 0 ? sum : 0;
    RefreshView();
}

void Player::AddSciencePoints(int n)
{
    const int sum = m_image->science + n;
    m_image->science = sum > 0 ? sum : 0;
    RefreshView();
}

}  // namespace Zov
