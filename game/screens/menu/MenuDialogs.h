#pragma once
// The main menu's small windows in the game's frame style: the quit
// question, the one-time chat notice for the language whose chat needs it,
// and the online accounts already known on this machine, one of which the
// player may sign in with; and the menu's profiles button.
#include <vector>

#include "framework/ui/lists/UIListAdapter.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Vesk {
class Config;
}

namespace Duv {
class UIScrollList;
class UITextArea;
}  // namespace Duv

namespace Zov {

// The frame and the text buttons of the game's menu windows.
void StyleMenuWindow(Duv::UIWindow& window);
void StyleMenuButton(Duv::UITextButton* button);

// The quit question; its confirm button answers the "confirm" hotkey.
class ExitDialog : public Duv::UIConfirmDialogText {
public:
    ExitDialog();
    void SetSize(float width, float height) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;

protected:
    // The text's key (raw or formatted) and its horizontal alignment code.
    ExitDialog(const char* textKey, bool formatted, int32_t alignment);
};

// The profiles button: its caption right of the profile picture drawn on
// its left end.
class ButtonProfiles : public Duv::UITextButton {
public:
    explicit ButtonProfiles(const char* caption);
    void SetSize(float width, float height) override;
};

// The chat notice: one "yes" button, centred.
class ChineseChatNotif : public ExitDialog {
public:
    ChineseChatNotif();
    void SetSize(float width, float height) override;
};

class ConnectedAccountsAdapter : public Duv::UIStringAdapter {
public:
    explicit ConnectedAccountsAdapter(const std::vector<Vesk::String>& accounts);
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* parent,
                                             bool selected) override;
};

// Its submit signs in with the chosen account (the menu reads it when the
// window closes); its close button rejects them all.
class ConnectedAccountsDialog : public Duv::UIDialog {
public:
    // accounts: a sequence of account names.
    explicit ConnectedAccountsDialog(const Vesk::Config* accounts);
    ~ConnectedAccountsDialog() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    void SetSize(float width, float height) override;

    // The chosen account's name, empty when none is chosen.
    Vesk::String GetSelectedAccount() const;
    Duv::UIScrollList* GetList() const { return m_list.Get(); }
    int GetAccountCount() const { return int(m_accounts.size()); }

private:
    std::vector<Vesk::String> m_accounts;
    Vesk::RefPtr<Duv::UITextArea> m_text;
    Vesk::RefPtr<Duv::UIScrollList> m_list;
    Vesk::RefPtr<ConnectedAccountsAdapter> m_adapter;
};

}  // namespace Zov
