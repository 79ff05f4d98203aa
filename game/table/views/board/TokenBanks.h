#pragma once
// A player's token banks: the blue bank (resources left, with the
// corruption mark), the yellow bank (population left, with the consumption
// mark and the happy faces under it), the pool of free workers and the
// raise-population button with its cost. The counts follow the table
// model's banks; the static tables are the model's.
#include <vector>

#include "engine/core/RefCount.h"
#include "framework/ui/tokens/Token.h"

namespace Duv {
class Area;
class BMLabel;
}  // namespace Duv

namespace Zov {

class PlayerImage;

class TokenBanks : public Duv::Component {
public:
    class BlueTokenBank : public Duv::TokenBank {
    public:
        BlueTokenBank();
        void Layout() override;
        void SetShowCorruption(bool show) { m_showCorruption = show; }
        Duv::BMLabel* GetLabel() const { return m_label; }
        Duv::Area* GetMark() const { return m_mark; }

    private:
        Vesk::RefPtr<Duv::BMLabel> m_label;
        Vesk::RefPtr<Duv::Area> m_mark;
        bool m_showCorruption = true;
    };

    class YellowTokenBank : public Duv::TokenBank {
    public:
        YellowTokenBank();
        void Layout() override;
        void SetShowConsumption(bool show) { m_showConsumption = show; }
        void SetDetailLayout(bool detail);
        bool IsDetailLayout() const { return m_detail; }
        Duv::BMLabel* GetLabel() const { return m_label; }
        Duv::Area* GetMark() const { return m_mark; }

    private:
        Vesk::RefPtr<Duv::BMLabel> m_label;
        Vesk::RefPtr<Duv::Area> m_mark;
        bool m_detail = false;
        bool m_showConsumption = true;
    };

    // The home places of the banks, the free workers and the raise button.
    static constexpr float kBlueHomeX = 0, kYellowHomeX = 0, kPoolHomeX = 1005, kButtonHomeX = 830;

    // hidden: the banks, the pool and the button start hidden (a tutorial
    // game before its second round).
    explicit TokenBanks(bool hidden = false);
    ~TokenBanks() override;

    void FillStartingBanks();
    void AddBlueTokens(int count);
    void AddYellowTokens(int count);
    void AddWorkers(int count);
    void AddBlueToken(Duv::Token* token);
    Vesk::RefPtr<Duv::Token> TakeBlueToken();
    void AddYellowToken(Duv::Token* token);
    Vesk::RefPtr<Duv::Token> TakeYellowToken();
    void AddWorker(Duv::Token* token);
    Vesk::RefPtr<Duv::Token> TakeWorker();
    // Brings each bank to the model's count.
    void SetCounts(int blue, int yellow, int workers);
    // Lays out every bank again, tokens put straight into a bank (a
    // dialog's copy of a player's banks) taking the sizes the banks give
    // their own.
    void LayoutBanks();

    int GetBlueTokenCount() const;
    int GetYellowTokenCount() const;
    int GetWorkerCount() const;
    BlueTokenBank* GetBlueBank() const { return m_blue; }
    YellowTokenBank* GetYellowBank() const { return m_yellow; }
    Duv::TokenBank* GetWorkerPool() const { return m_pool; }
    Duv::Area* GetRaisePopulationButton() const { return m_button; }
    Duv::BMLabel* GetCostLabel() const { return m_costLabel; }
    Duv::Token* GetLastYellowToken() const;
    const std::vector<Vesk::RefPtr<Duv::Area>>& GetFaces() const { return m_faces; }
    Duv::Area* GetLiner() const { return m_liner; }
    // The strip under the yellow bank that holds the happy faces.
    Duv::Area* GetHappinessPanel() const { return m_lower; }
    static Vesk::Texture* GetYellowTokenTexture(bool detail);

    // h: happiness produced, r: happiness required, r0: the yellow bank's
    // own requirement before reductions, w: free workers.
    void UpdateHappiness(int h, int r, int r0, int w);
    // The faces of the player whose board that is.
    void RefreshHappiness(const PlayerImage& image);
    // c: the population cost (100: none); liner: 0 none, 1 ready, 2 used.
    void UpdateRaisePopulation(int cost, bool foodCostOption, int liner);
    void UpdateRaisePopulation(const PlayerImage& image, bool foodCostOption);
    void SetReminderTag(Duv::Component* tag) { m_tag = tag; }
    void ShowReminderTag();
    void HideReminderTag();
    void SetDetailMode(bool detail);
    void PrepareForDialog();

    static int GetCorruption(int blueTokensLeft);
    static int GetFoodConsumption(int yellowTokensLeft);
    static int GetPopulationCost(int yellowTokensLeft);
    static double GetFoodConsumptionSmooth(double x);
    static double GetPopulationCostSmooth(double x);

private:
    void ScaleYellowBank();
    void SizeWorker(Duv::Token& token) const;

    Vesk::RefPtr<BlueTokenBank> m_blue;
    Vesk::RefPtr<YellowTokenBank> m_yellow;
    Vesk::RefPtr<Duv::TokenBank> m_pool;
    Vesk::RefPtr<Duv::Area> m_button;
    Vesk::RefPtr<Duv::BMLabel> m_costLabel;
    Vesk::RefPtr<Duv::Area> m_sack;
    Vesk::RefPtr<Duv::Area> m_liner;
    Vesk::RefPtr<Duv::Component> m_tag;
    Vesk::RefPtr<Duv::Area> m_lower;
    std::vector<Vesk::RefPtr<Duv::Area>> m_faces;
};

}  // namespace Zov
