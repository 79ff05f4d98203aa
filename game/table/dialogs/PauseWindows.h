#pragma once
// Windows the pause menu opens above its panel: in the tutorial, the
// question whether to load the chapter chosen in the panel's list; and the
// notice that a locked online session cannot be opened.
#include "framework/ui/widgets/UIWindow.h"

namespace Zov {

class Label;

class LoadTutorialDialog : public Duv::UIConfirmDialog {
public:
    LoadTutorialDialog();
    ~LoadTutorialDialog() override;
    void SetSize(float width, float height) override;
    Label* GetMessage() const { return m_message.Get(); }

private:
    Vesk::RefPtr<Label> m_message;
};

}  // namespace Zov
