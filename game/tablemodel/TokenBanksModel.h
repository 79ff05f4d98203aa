#pragma once
// One player's token banks on the table: the blue bank, the yellow bank and
// the pool of free workers, as counts, with the tables that turn the tokens
// left in a bank into corruption, food consumption and population cost.
#include "game/tablemodel/TableNotice.h"

namespace Zov {

enum TokenBankKind : int {
    BankBlue = 0,
    BankYellow = 1,
    BankWorkers = 2,
};

class TokenBanksModel {
public:
    static constexpr int kStartingBlue = 16;
    static constexpr int kStartingYellow = 18;
    static constexpr int kStartingWorkers = 1;

    explicit TokenBanksModel(int seat, TableNotifier* notifier = nullptr);

    int GetSeat() const { return m_seat; }
    // The seats were numbered again (a player left the game).
    void SetSeat(int seat) { m_seat = seat; }
    void SetNotifier(TableNotifier* notifier) { m_notifier = notifier; }

    // 16 blue, 18 yellow and one free worker.
    void FillStartingBanks();

    int GetCount(int bank) const;
    int GetBlueTokenCount() const { return m_counts[BankBlue]; }
    int GetYellowTokenCount() const { return m_counts[BankYellow]; }
    int GetWorkerCount() const { return m_counts[BankWorkers]; }

    void Add(int bank, int n);
    // One token taken off the card comes into the bank, seen flying from the
    // card after the delay.
    void AddFromCard(int bank, CardInstance* card, float delay);
    // False, with nothing changed, when the bank is empty. The delay goes
    // with the notice (a token moving onto a card); unseen, it lands at once.
    bool Take(int bank, float delay = 0, bool seen = true);
    void AddBlueTokens(int n) { Add(BankBlue, n); }
    void AddYellowTokens(int n) { Add(BankYellow, n); }
    void AddWorkers(int n) { Add(BankWorkers, n); }
    bool TakeBlueToken() { return Take(BankBlue); }
    bool TakeYellowToken() { return Take(BankYellow); }
    bool TakeWorker() { return Take(BankWorkers); }

    // Tables by the tokens left in a bank.
    static int GetCorruption(int blueTokensLeft);
    static int GetFoodConsumption(int yellowTokensLeft);
    // 100: population cannot be raised.
    static int GetPopulationCost(int yellowTokensLeft);
    // The same over a fractional number of tokens, for the opponents' evaluation:
    // with n = ceil(x), T(n) + (T(n - 1) - T(n)) * (n - x).
    static double GetFoodConsumptionSmooth(double yellowTokensLeft);
    static double GetPopulationCostSmooth(double yellowTokensLeft);

private:
    void Notice(int bank, float delay = 0, bool seen = true, CardInstance* card = nullptr);

    int m_seat;
    TableNotifier* m_notifier;
    int m_counts[3] = {0, 0, 0};
};

}  // namespace Zov
