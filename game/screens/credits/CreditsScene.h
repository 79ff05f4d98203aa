#pragma once
// The credits, pushed over the main menu and kept by it: a full-screen
// background with a close button and a list that scrolls up by itself (held,
// it stops; at its end it stays): each group's heading, each person with a
// portrait in a player's frame and the name beside it, runs of user names as
// one paragraph, then the thanks line and the logo. The list comes from
// "localization_strings/credits_<language>.yaml". Where the program carries
// its developer tools, three invisible corners take a six-tap code that
// switches debug mode.
#include <cstdint>
#include <vector>

#include "engine/core/String.h"
#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/scroll/UIScrollArea.h"

namespace Zov {

class Avatar;
class Label;

inline constexpr char kCreditsSceneTypeName[] = "CreditsScene";

struct CreditsEntry {
    Vesk::String name;
    Vesk::String avatar;  // a picture path; empty for none
    int32_t colour = 0;   // 0 none, 1 red, 2 blue, 3 green, 4 yellow
};

struct CreditsGroup {
    Vesk::String name;
    std::vector<CreditsEntry> entries;
};

// A credited person: the portrait in its frame colour (a random one for 0)
// and the name on one line beside it.
class CreditPerson : public Duv::Area {
public:
    CreditPerson(const char* name, int32_t colour);
    ~CreditPerson() override;
    Avatar* GetAvatar() const { return m_avatar.Get(); }
    Label* GetNameLabel() const { return m_name.Get(); }

private:
    Vesk::RefPtr<Avatar> m_avatar;
    Vesk::RefPtr<Label> m_name;
};

class CreditsScene : public Duv::Scene {
public:
    explicit CreditsScene(Vesk::BaseScene* opener);
    ~CreditsScene() override;

    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kCreditsSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kCreditsSceneTypeName; }
    void Build() override;
    bool Update(float dtMs) override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    // Closes the credits; false while they are hidden (Back is the menu's then).
    bool OnBackPressed() override;

    void SetShown(bool shown);
    // The opener is gone: nothing to deactivate or activate any more.
    void DetachOpener() { m_opener = nullptr; }
    bool IsShown() const { return m_shown; }
    void LoadCredits();
    Vesk::String PickAIAvatar();
    Vesk::String PickFemaleAvatar();
    Vesk::String PickMaleAvatar();
    void CheckDebugCode();

    // --- for the tests ---
    const std::vector<CreditsGroup>& GetGroups() const { return m_groups; }
    Duv::Area* GetBackground() const { return m_background.Get(); }
    Duv::Area* GetCloseButton() const { return m_close.Get(); }
    Duv::UIScrollArea* GetScrollArea() const { return m_scroll.Get(); }
    Label* GetThanksLabel() const { return m_thanks.Get(); }
    Duv::Area* GetLogo() const { return m_logo.Get(); }
    // 0 top left, 1 bottom left, 2 bottom right; null without the developer tools.
    Duv::Area* GetCorner(int index) const { return m_corners[index].Get(); }
    const Vesk::String& GetCodeText() const { return m_code; }
    bool IsAutoScrolling() const { return m_autoScroll; }

private:
    Vesk::String PickFrom(const std::vector<Vesk::String>& pool);
    void LayOutGroups();

    Vesk::BaseScene* m_opener;
    bool m_autoScroll = true;
    bool m_shown = false;
    Vesk::RefPtr<Duv::Area> m_background;
    Vesk::RefPtr<Duv::Area> m_close;
    Vesk::RefPtr<Duv::UIScrollArea> m_scroll;
    Vesk::RefPtr<Label> m_thanks;
    Vesk::RefPtr<Duv::Area> m_logo;
    std::vector<Vesk::String> m_aiPool, m_malePool, m_femalePool;
    std::vector<CreditsGroup> m_groups;
    Vesk::RefPtr<Duv::Area> m_corners[3];
    Vesk::String m_code;
};

}  // namespace Zov
