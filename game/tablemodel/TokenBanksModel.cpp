/*
 * Keeps the counts of one player's three token banks and reports their changes. Add, AddFromCard
 * and Take check the bank number, alter the count and then call Notice, so a notice carries the
 * count after the change. Calls that change nothing send nothing.
 */
#include "game/tablemodel/TokenBanksModel.h"

#include <cmath>

#include "game/rules/image/PlayerImage.h"

namespace Zov {

namespace {

// Interpolates linearly between two neighbouring whole counts. For x = 2.25, n is 3 and the result
// is T(3) + (T(2) - T(3)) * 0.75. A whole x gives T(x) exactly, yet T(x - 1) is still read, so the
// table has to accept that argument too.
double Smooth(int (*table)(int), double x)
{
    const int n = (int)std::ceil(x);
    const double upper = table(n);
    const double lower = table(n - 1);
    return upper + (lower - upper) * (n - x);
}

}  // namespace

TokenBanksModel::TokenBanksModel(int seat, TableNotifier* notifier) : m_seat(seat), m_notifier(notifier) {}

void TokenBanksModel::FillStartingBanks()
{
    // Adds to the present counts instead of setting them, so the banks must be empty beforehand to
    // reach the starting numbers.
    Add(BankBlue, kStartingBlue);
    Add(BankYellow, kStartingYellow);
    Add(BankWorkers, kStartingWorkers);
}

int TokenBanksModel::GetCount(int bank) const
{
    return bank >= 0 && bank < 3 ? m_counts[bank] : 0;
}

void TokenBanksModel::Add(int bank, int n)
{
    if (bank < 0 || bank >= 3 || n <= 0) return;
    m_counts[bank] += n;
    Notice(bank);
}

void TokenBanksModel::AddFromCard(int bank, CardInstance* card, float delay)
{
    if (bank < 0 || bank >= 3) return;
    ++m_counts[bank];
    Notice(bank, delay, true, card);
}

bool TokenBanksModel::Take(int bank, float delay, bool seen)
{
    if (bank < 0 || bank >= 3 || m_counts[bank] <= 0) return false;
    --m_counts[bank];
    Notice(bank, delay, seen);
    return true;
}

int TokenBanksModel::GetCorruption(int blueTokensLeft)
{
    return PlayerImage::CorruptionFor(blueTokensLeft);
}

int TokenBanksModel::GetFoodConsumption(int yellowTokensLeft)
{
    return PlayerImage::FoodConsumptionFor(yellowTokensLeft);
}

int TokenBanksModel::GetPopulationCost(int yellowTokensLeft)
{
    return PlayerImage::PopulationCostFor(yellowTokensLeft);
}

double TokenBanksModel::GetFoodConsumptionSmooth(double yellowTokensLeft)
{
    return Smooth(&PlayerImage::FoodConsumptionFor, yellowTokensLeft);
}

double TokenBanksModel::GetPopulationCostSmooth(double yellowTokensLeft)
{
    return Smooth(&PlayerImage::PopulationCostFor, yellowTokensLeft);
}

void TokenBanksModel::Notice(int bank, float delay, bool seen, CardInstance* card)
{
    // Without a notifier the counts still change, just silently.
    if (!m_notifier) return;
    TableNotice notice;
    notice.kind = TableNotice::BankChanged;
    notice.player = m_seat;
    notice.bank = bank;
    notice.count = m_counts[bank];
    notice.delay = delay;
    notice.seen = seen;
    notice.card = card;
    m_notifier->Send(notice);
}

}  // namespace Zov
