#pragma once
// The value editor, a developer tool over the table in its edit mode: six
// values of the shown player (culture, science, the yellow and blue tokens in
// their banks, the free workers and the civil actions left), each with its
// pending change and a minus and a plus button; OK sends each change as a
// value-editing game event, recorded and replayed like any move. Made once
// per session and kept by it.
#include <array>
#include <cstdint>

#include "game/table/scene/BaseScene.h"

namespace Zov {

class Button;
class ButtonRound;
class Label;
class Player;

inline constexpr char kEditValuesTypeName[] = "EditValues";

class EditValues : public BaseScene {
public:
    // The rows, top to bottom.
    enum Row { Culture, Science, YellowTokens, BlueTokens, Population, CivilActions, kRows };

    explicit EditValues(Vesk::BaseScene* gameScene);
    ~EditValues() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kEditValuesTypeName || BaseScene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kEditValuesTypeName; }
    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;

    // The player edited; every change back to 0 and the rows shown anew.
    void SetPlayer(Player* player);
    Player* GetPlayer() const { return m_player; }
    // One row's change by a step (0 only shows it); a step past the row's
    // bound changes nothing.
    void AdjustCulture(int32_t step) { Adjust(Culture, step); }
    void AdjustScience(int32_t step) { Adjust(Science, step); }
    void AdjustYellowTokens(int32_t step) { Adjust(YellowTokens, step); }
    void AdjustBlueTokens(int32_t step) { Adjust(BlueTokens, step); }
    void AdjustPopulation(int32_t step) { Adjust(Population, step); }
    void AdjustCivilActions(int32_t step) { Adjust(CivilActions, step); }
    // The row's own operation (the buttons call it).
    void AdjustRow(Row row, int32_t step);

    int32_t GetDelta(Row row) const { return m_deltas[row]; }
    Label* GetValueLabel(Row row) const { return m_labels[row].Get(); }
    Button* GetMinusButton(Row row) const { return m_minus[row].Get(); }
    Button* GetPlusButton(Row row) const { return m_plus[row].Get(); }
    ButtonRound* GetOkButton() const { return m_ok.Get(); }

private:
    void Adjust(Row row, int32_t step);
    int32_t CurrentValue(Row row) const;
    bool Allows(Row row, int32_t delta) const;
    void Confirm();

    Player* m_player = nullptr;
    std::array<int32_t, kRows> m_deltas{};
    std::array<Vesk::RefPtr<Label>, kRows> m_labels;
    std::array<Vesk::RefPtr<Button>, kRows> m_minus, m_plus;
    Vesk::RefPtr<ButtonRound> m_ok;
};

}  // namespace Zov
