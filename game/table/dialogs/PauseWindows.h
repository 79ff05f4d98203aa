#pragma once
// Windows the pause menu opens above its panel: in the tutorial, the
// question whether to load the chapter chosen in the panel's list; and the
// notice that a locked online session cannot be opened; and the detail of
// another running online game, from which it can be loaded.
#include "framework/lobby/SessionDetail.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Zov {

class Label;
class PauseHost;
class PauseScene;

class LoadTutorialDialog : public Duv::UIConfirmDialog {
public:
    LoadTutorialDialog();
    ~LoadTutorialDialog() override;
    void SetSize(float width, float height) override;
    Label* GetMessage() const { return m_message.Get(); }

private:
    Vesk::RefPtr<Label> m_message;
};

// The lobby's session detail inside a dialog over the pause panel. The
// detail's load button submits; a close button of its own closes the dialog.
// A refused load of a locked session shows the pause scene's notice.
class LoadingSessionDialog : public Duv::UIDialog {
public:
    // The host's panel when it makes one, else the framework's.
    LoadingSessionDialog(PauseScene& listener, Duv::LobbyData* lobby, Duv::MultiplayerSession* session,
                         const Vesk::String& closeCaption, PauseHost* host = nullptr);
    ~LoadingSessionDialog() override;
    void SetSize(float width, float height) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    Duv::SessionDetail* GetDetail() const { return m_detail.Get(); }
    Duv::UITextButton* GetCloseRole() const { return m_close.Get(); }

private:
    Vesk::RefPtr<Duv::SessionDetail> m_detail;
    Vesk::RefPtr<Duv::UITextButton> m_close;
};

}  // namespace Zov
