#pragma once
// The game's portrait of a player: a picture in a frame of the player's
// colour, a name plate, and markers around it (status, rank, military
// strength, colonisation bonus, a waiting sand clock, leader and wonder
// tokens, reminders), in a small layout (table, lists) or a large one
// (dialogs). Names from outside are escaped before they enter the plate's
// mark-up.
#include "framework/ui/display/Avatar.h"

namespace Duv {
class Area;
class BMLabel;
class Profile;
}  // namespace Duv

namespace Vesk {
class OnlineAccount;
}

namespace Zov {

class Player;
class PlayerArea;

class Avatar : public Duv::Avatar {
public:
    Avatar();
    ~Avatar() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return "Avatar"; }

    // The name's size on the small layout's plate.
    static constexpr int32_t kSmallNameFontSize = 30;
    void LayoutSmall();
    void LayoutLarge(float scale);
    bool IsLarge() const { return m_large; }

    void SetPictureName(const char* name) override;
    void SetUserData(int32_t colour) override;
    void SetStatus(int32_t status) override;
    void HideStatus() override;
    void SetNameText(const char* text) override;
    // A lobby user: the login (escaped) on the name plate, picture and presence.
    void SetUser(const Duv::LobbyUser* user, int32_t localUserId) override;

    // Name, leader picture, colour, strength and bonuses of a game player.
    // The leader's picture comes from the player's board.
    void SetPlayer(Player* player, PlayerArea* board, bool skipWhileReplaying, bool replaying = false);
    // A user profile: its favourite colour, its escaped name and the
    // gendered picture of its rank. With the online account the profile is
    // linked to, the account's rank (badge shown) and presence; without,
    // rank 1 and no badge. No profile: the empty picture, green, and the
    // common text "green" as the name.
    void ShowProfile(const Duv::Profile* profile, const Vesk::OnlineAccount* linkedAccount = nullptr);
    void SetRank(int rank);
    int GetRank() const { return m_rank; }
    // The male (0) or female (1) user picture of the avatar's rank; 2 the empty one.
    void SetGenderPicture(int gender);
    void SetNameVisible(bool visible);
    void SetStrength(int strength);
    void SetColonisationBonus(int bonus);
    // The BELVAMOR token shows the bonus it is given now.
    void SetBelvamorBonus(int bonus);
    void ShowHimejiToken(bool show);
    void ShowTovarikToken(bool show);
    void SetStrengthVisible(bool visible);
    bool IsStrengthVisible() const;
    void SetRankVisible(bool visible);
    void SetColonisationBonusVisible(bool visible);
    void SetStatusVisible(bool visible);
    void SetPulsing(bool on);
    void MirrorPicture();
    void MarkReplacedByAI();
    // 0 required, 1 reserved, 2 optional, 3 closed seat of an online session.
    void SetSeatType(int type);
    void ShowReminder(bool show, const Vesk::String& suffix);
    void RemoveReminder();
    // Taps on the cross, left of the avatar, reach the avatar.
    void ShowRedCrossReminder(bool show);
    Duv::Area* GetReminder() const { return m_reminder; }
    Duv::Area* GetRedCross() const { return m_redCross; }
    void SetSandClockVisible(bool visible);
    void RefreshStatusIcon();
    void PlaceNamePlate();

    Vesk::String GetNameText() const;
    Duv::Area* GetFrame() const { return m_topFrame; }
    Duv::Area* GetBottomFrame() const { return m_bottomFrame; }
    Duv::Area* GetNamePlate() const { return m_plate; }
    Duv::BMLabel* GetNameLabel() const { return m_name; }
    Duv::Area* GetPicture() const { return m_picture; }
    Duv::Area* GetStatusIcon() const { return m_status; }
    Duv::Area* GetRankBadge() const { return m_rankBadge; }
    Duv::Area* GetStrengthIcon() const { return m_strength; }
    Duv::Area* GetColonisationBadge() const { return m_colonisation; }
    Duv::Area* GetBelvamorToken() const { return m_belvamor; }
    int GetBelvamorBonus() const { return m_belvamorBonus; }
    Duv::Area* GetHimejiToken() const { return m_himeji; }
    Duv::Area* GetTovarikToken() const { return m_tovarik; }
    Duv::Area* GetSandClock() const { return m_sandClock; }

    static Vesk::String GetPicturePath(const Vesk::String& leaderId);
    static Vesk::String GetStatusIconPath(int status);
    // The player's display name: its colour around the escaped name.
    static Vesk::String DisplayName(Player* player);

private:
    void SetImage(Duv::Area* area, const Vesk::String& name);
    void SetColourImages(const Vesk::String& word);

    int m_rank = 0;
    bool m_large = false;
    Vesk::RefPtr<Duv::Area> m_topFrame, m_picture, m_bottomFrame, m_plate, m_status, m_rankBadge, m_sandClock,
        m_strength, m_anchor, m_colonisation, m_belvamor, m_himeji, m_tovarik, m_reminder, m_redCross;
    Vesk::RefPtr<Duv::BMLabel> m_name, m_rankLabel;
    int m_belvamorBonus = 0;
    float m_anchorX = 0, m_anchorY = 0;
};

}  // namespace Zov
