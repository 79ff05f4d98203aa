#pragma once
// The game-services window over the main menu: sign in to the platform's
// game services, open their achievements view or a leaderboard, or sign
// out. It works with the registered "GooglePlayServices" service; without
// one (always on this desktop) it offers only the sign-in button, which
// closes it.
#include "framework/app/scenes/Scene.h"
#include "framework/services/social/GameSocialServices.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"

namespace Duv {

inline constexpr char kGooglePlaySceneTypeName[] = "GooglePlayScene";
inline constexpr char kGooglePlayServicesTypeName[] = "GooglePlayServices";

struct GameServicesStyle {
    struct AreaStyle {
        int32_t kind = kBackgroundNone;
        uint32_t colour = 0xFFFFFFFF;
        Vesk::String image;
    };
    struct ButtonStyle {
        float width = 500, height = 150;
        Vesk::String image;
        // How the picture is stretched (a background kind) and its split ratios.
        int32_t imageKind = kBackgroundImage;
        float splits[4] = {1.0f / 3, 2.0f / 3, 1.0f / 3, 2.0f / 3};
        Vesk::String caption;
        uint32_t captionColour = 0xFFFFFFFF;
        // The caption's padding across and down.
        float paddingX = 0, paddingY = 0;
        int32_t fontSize = 40;
    };
    AreaStyle window;
    AreaStyle close;
    float closeWidth = 52, closeHeight = 52;
    Vesk::String titleFont = "#merri";
    Vesk::String title;
    uint32_t titleColour = 0xFFFFFFFF;
    ButtonStyle signIn, achievements, leaderboard, signOut;
    Vesk::String leaderboardName;
    float windowX = 768;
};

class GooglePlayScene : public Scene {
public:
    // registry: the game's social services (not owned; null: none).
    GooglePlayScene(const GameServicesStyle& style, GameSocialServices* registry);
    ~GooglePlayScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kGooglePlaySceneTypeName || Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kGooglePlaySceneTypeName; }
    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    bool Update(float dtMs) override;
    void Close();

    bool IsClosing() const { return m_closing; }
    Area* GetWindow() const { return m_window.Get(); }
    Area* GetCloseButton() const { return m_close.Get(); }
    UITextButton* GetSignInButton() const { return m_signIn.Get(); }
    UITextButton* GetAchievementsButton() const { return m_achievements.Get(); }
    UITextButton* GetLeaderboardButton() const { return m_leaderboard.Get(); }
    UITextButton* GetSignOutButton() const { return m_signOut.Get(); }

private:
    Vesk::RefPtr<UITextButton> MakeButton(const GameServicesStyle::ButtonStyle& style, float width, float height,
                                          float centreY);
    IGameSocialService* Service() const;

    GameServicesStyle m_style;
    GameSocialServices* m_registry;
    Vesk::RefPtr<Area> m_backdrop, m_window, m_close;
    Vesk::RefPtr<UITextArea> m_title;
    Vesk::RefPtr<UITextButton> m_signIn, m_achievements, m_leaderboard, m_signOut;
    bool m_closing = false;
    float m_closingMs = 0;
};

}  // namespace Duv
