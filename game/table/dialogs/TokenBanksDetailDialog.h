#pragma once
// The shown player's blue and yellow token banks at a larger scale: the blue
// bank's corruption sections, the yellow bank's food-consumption and
// population-cost sections and the happy faces it requires, the section
// that applies now left unshaded. Every value comes from the rules tables.
#include <vector>

#include "game/table/dialogs/Dialog.h"
#include "game/table/views/board/TokenBanks.h"

namespace Zov {

class Player;

// The section left clear for that many tokens in the bank (none when the
// answer lies beyond the last section).
int ClearBlueSection(int blueTokens);
int ClearYellowSection(int yellowTokens);
// The picture of each of the eight happy faces.
std::vector<const char*> HappyFacePictures(int produced, int required, int requiredByBank, int freeWorkers);

class TokenBanksDetailDialog : public Dialog {
public:
    static constexpr int kBlueSections = 3;
    static constexpr int kYellowSections = 6;
    static constexpr int kFaces = 8;

    TokenBanksDetailDialog();
    ~TokenBanksDetailDialog() override;

    // Filled from the player's board (nothing without one), then shown.
    void ShowFor(Player* player);
    void Hide(bool remove) override;
    // Grows out of the table's banks of the player shown.
    Duv::Vec2f GetShownPosition() const override;

    TokenBanks::BlueTokenBank* GetBlueBank() const { return m_blue; }
    TokenBanks::YellowTokenBank* GetYellowBank() const { return m_yellow; }
    const std::vector<Vesk::RefPtr<Duv::Area>>& GetBlueShades() const { return m_blueShades; }
    const std::vector<Vesk::RefPtr<Duv::Area>>& GetYellowShades() const { return m_yellowShades; }
    const std::vector<Vesk::RefPtr<Duv::Area>>& GetFaces() const { return m_faces; }
    const std::vector<const char*>& GetFacePictures() const { return m_facePictures; }

private:
    // The table's own banks, their tokens grouped under the sections; the
    // sections carry the numbers, so the banks show none of their own.
    Vesk::RefPtr<TokenBanks::BlueTokenBank> m_blue;
    Vesk::RefPtr<TokenBanks::YellowTokenBank> m_yellow;
    std::vector<Vesk::RefPtr<Duv::Area>> m_blueShades, m_yellowShades, m_faces;
    std::vector<const char*> m_facePictures;
    Player* m_player = nullptr;
};

}  // namespace Zov
