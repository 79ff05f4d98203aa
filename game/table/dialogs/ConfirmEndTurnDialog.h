#pragma once
// The warnings before the end of a turn: what will go wrong or is still
// left undone, each in a paragraph, some with a button to a page of details.
// The player ends the turn anyway (the end-of-turn event is posted for him)
// or goes back to the table. As tall as its tallest page.
#include <functional>
#include <vector>

#include "game/table/dialogs/Dialog.h"
#include "game/table/dialogs/EndTurnWarnings.h"

namespace Duv {
class BMLabel;
}

namespace Zov {

class Player;
class FancyLabel;

class ConfirmEndTurnDialog : public Dialog {
public:
    ConfirmEndTurnDialog();
    ~ConfirmEndTurnDialog() override;

    // The player (whose end of turn is posted) and his board's facts; the
    // text source defaults to the "gameStrings" table.
    void ShowWarnings(Player* player, const EndTurnFacts& facts);
    void ShowPage(int page);
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;
    // Larger than the other dialogs: it comes up at nearly every turn's end,
    // and its page of text at the plain dialog scale was 10 px on a 1024 x 768 window.
    float GetScaleForHeight(float height) const override;

    void SetText(WarningText text) { m_textSource = std::move(text); }
    // The end of the turn: the table posts it, as its end-turn button does
    // (without it the button only closes the dialog).
    void SetOnEndTurn(std::function<void(Player*)> onEndTurn) { m_onEndTurn = std::move(onEndTurn); }

    int GetPage() const { return m_page; }
    const Vesk::String& GetPageText() const { return m_built.text; }
    // The warnings of the page now built (the summary's count them).
    int GetWarningCount() const { return m_built.warnings; }
    Duv::Area* GetEndTurnButton() const { return m_endTurn; }
    Duv::Area* GetCancelButton() const { return m_cancel; }
    // The page a button opens, 0 for none.
    int GetButtonPage(const Duv::Component* button) const;
    std::vector<Duv::Area*> GetPageButtons() const;

private:
    void BuildPage(int page, bool withButtons);
    float LayoutPage();

    Player* m_player = nullptr;
    EndTurnFacts m_facts;
    int m_page = 0;
    WarningPage m_built;
    std::vector<std::pair<Vesk::RefPtr<Duv::Area>, int>> m_pageButtons;
    std::vector<float> m_buttonHeights;
    Vesk::RefPtr<Duv::Area> m_endTurn, m_cancel;
    Vesk::RefPtr<FancyLabel> m_caption;
    Vesk::RefPtr<Duv::BMLabel> m_label;
    WarningText m_textSource;
    std::function<void(Player*)> m_onEndTurn;
};

}  // namespace Zov
