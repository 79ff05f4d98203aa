#pragma once
// The panel that opens beside a card or over the table with a paragraph of
// explanation and a list of action buttons. It decides nothing: each button
// carries a command word and its data, and the current state turns the
// chosen one into a game event (see game/table/input/ActionCommands.h).
#include <vector>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/lists/UIListAdapter.h"

namespace Vesk {
class BaseScene;
}
namespace Duv {
class BMLabel;
class UIListener;
class UIScrollList;
}  // namespace Duv

namespace Zov {

class CardDefinition;
class GameSession;
class PlayerImage;
class HandManager;
class MilitaryCardDefinition;
class MyCard;
class Player;
struct CommandEntry;

class ActionButton : public Duv::Area {
public:
    explicit ActionButton(bool compact);
    ~ActionButton() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "ActionButton"; }

    // Disables for good; the reasons are shown when the button is chosen.
    void AddDisabledReason(const Vesk::String& text);
    void SetDisabled();
    bool IsDisabled() const { return disabled; }
    void SetCivilCard(MyCard* card, int handIndex)
    {
        civilCard = card;
        civilHandIndex = handIndex;
    }
    void SetMilitaryCard(const MilitaryCardDefinition* card, int handIndex)
    {
        militaryCard = card;
        militaryHandIndex = handIndex;
    }
    Vesk::String GetDisabledText() const;
    // The civil card by object, else by its place in the hand; null when neither is set.
    const CardDefinition* GetCivilCardDefinition(HandManager* hands) const;
    MyCard* GetMilitaryHandCard(HandManager* hands) const;
    // What the state's command table reads of the button.
    CommandEntry ToCommandEntry() const;

    void LayoutCost(bool compact);
    void LayoutLabel(float costWidth);

    Vesk::RefPtr<Duv::BMLabel> costLabel;
    Vesk::RefPtr<Duv::BMLabel> labelLabel;
    int32_t option = 0;
    const CardDefinition* card = nullptr;
    const CardDefinition* secondCard = nullptr;
    const MilitaryCardDefinition* militaryCard = nullptr;
    int32_t militaryHandIndex = -1;
    MyCard* civilCard = nullptr;
    int32_t civilHandIndex = -1;
    Player* targetPlayer = nullptr;
    bool flag = false;
    int32_t fontSize = 40;
    Vesk::String command;
    Vesk::String label;
    Vesk::String cost;
    std::vector<Vesk::String> reasons;
    bool disabled = false;
};

class ActionMenu;

class ActionButtonListAdapter : public Duv::UIListAdapter {
public:
    // The menu owns the adapter: no reference back.
    explicit ActionButtonListAdapter(ActionMenu* menu);
    int32_t GetCount() const override;
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* parent,
                                             bool selected) override;

private:
    ActionMenu* m_menu;
};

class ActionMenu : public Duv::Area {
public:
    static constexpr float kTextWidth = 940;
    static constexpr float kWideTextWidth = 1600;
    static constexpr float kMaxListHeight = 631.5f;

    ActionMenu();
    ~ActionMenu() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "ActionMenu"; }

    // Who hears the list's choice and whose hotkeys the buttons join: the
    // table scene installs itself; without it the menu is inert.
    static void SetChoiceTarget(Duv::UIListener* listener, Vesk::BaseScene* scene);
    // The running session the card menus read (its local player, phase and
    // options); the table installs it, null without a game.
    static void SetSession(GameSession* session);
    static GameSession* GetSession();

    void SetDescription(const Vesk::String& text) { description = text; }
    void AppendDescription(const Vesk::String& text);
    void SetNote(const Vesk::String& text) { note = text; }
    void AppendNote(const Vesk::String& text);
    void SetWide(bool on) { wide = on; }

    Vesk::RefPtr<ActionButton> AddButton(const Vesk::String& command, const Vesk::String& cost,
                                         const Vesk::String& label, bool compact);
    Vesk::RefPtr<ActionButton> AddCancelButton();

    // Fills the menu for a card of the table: a civil card's menu, else a
    // military card's. The hand index is the card's place in the row (row
    // cards) or in its owner's hand.
    void ShowForCard(MyCard* card, Player* owner, int handIndex);
    void ShowCivilCardMenu();
    void ShowMilitaryCardMenu();
    // The political action with an event or territory (any card under QUELMARO).
    void AddPoliticsButtons(const MilitaryCardDefinition* military, Player* player, const PlayerImage& image);

    // PRETOLIN's discounted develop of a lab or library (false: not offered).
    bool AddPretolinDevelopButton(PlayerImage& image, const CardDefinition* technology, int handIndex,
                                  const Vesk::String& label);

    bool AddPretolinBuildButton(PlayerImage& image, const CardDefinition* building, int actionHandIndex,
                                const Vesk::String& label);
    bool AddPretolinUpgradeButton(PlayerImage& image, const CardDefinition* from, const CardDefinition* to,
                                  int actionHandIndex, const Vesk::String& label);

    void Build(bool animate);
    void EnableInput();
    // Why a disabled button cannot be chosen, shown beside the menu at the
    // button's row; nothing for a button without reasons.
    void ShowDisabledText(const ActionButton* button);
    Duv::Area* GetDisabledTextArea() const { return disabledText; }
    void Clear();
    static ActionMenu* FindEnclosing(Duv::Component* component);

    const std::vector<Vesk::RefPtr<ActionButton>>& GetButtons() const { return buttons; }
    ActionButton* FindButton(const char* command, int option = -1) const;
    const Vesk::String& GetDescription() const { return description; }
    const Vesk::String& GetNote() const { return note; }
    Duv::BMLabel* GetTextLabel() const { return textLabel; }
    Duv::Area* GetTopFrame() const { return topFrame; }
    Duv::Area* GetCenterFrame() const { return centerFrame; }
    Duv::Area* GetBottomFrame() const { return bottomFrame; }
    Duv::UIScrollList* GetButtonList() const { return buttonList; }

    MyCard* card = nullptr;
    int32_t handIndex = -1;
    Player* owner = nullptr;

private:
    void ShowRowCard(const CardDefinition* definition, Player* viewer, PlayerImage& image);
    void ShowOwnHandCard(const CardDefinition* definition, Player* viewer, PlayerImage& image);
    void ShowOtherHandCard(const CardDefinition* definition);
    void AddActionCardButtons(const CardDefinition* action, PlayerImage& image);
    void ShowWonderOrGovernmentInPlay(const CardDefinition* definition, Player* viewer, PlayerImage& image);
    void ShowLeaderInPlay(const CardDefinition* definition, Player* viewer, PlayerImage& image);
    void ShowBuildingInPlay(const CardDefinition* definition, Player* viewer, PlayerImage& image);
    void AddTechnologyButtons(const CardDefinition* definition, PlayerImage& image);
    void AddLeaderButtons(const CardDefinition* definition, PlayerImage& image);
    void ShowTacticInPlay(const MilitaryCardDefinition* military, Player* current, PlayerImage* image, bool actionsNow);

    std::vector<Vesk::RefPtr<ActionButton>> buttons;
    Vesk::RefPtr<Duv::BMLabel> textLabel;
    Vesk::String description;
    Vesk::String note;
    Vesk::RefPtr<Duv::Area> topFrame, centerFrame, bottomFrame;
    Vesk::RefPtr<Duv::UIScrollList> buttonList;
    Vesk::RefPtr<ActionButtonListAdapter> adapter;
    Vesk::RefPtr<Duv::Area> disabledText;
    bool wide = false;
};

}  // namespace Zov
