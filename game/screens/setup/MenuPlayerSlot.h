#pragma once
// One seat of the local setup's table: empty, or a person or a computer
// player of one of four levels, with a picture, a colour, a name and a
// gender. The seat itself takes the taps; its avatar only shows the player.
#include "framework/ui/display/MultiArea.h"
#include "game/table/views/panels/Avatar.h"

namespace Duv {
class Profile;
}

namespace Zov {

inline constexpr char kMenuPlayerSlotTypeName[] = "MenuPlayerSlot";

// Player colours a seat can take (0 none).
enum SeatColour : int32_t { kSeatNoColour = 0, kSeatRed = 1, kSeatBlue = 2, kSeatGreen = 3, kSeatYellow = 4 };
// Computer levels; a person's level is kLevelHuman.
enum SeatLevel : int32_t { kLevelHuman = -1, kLevelI = 0, kLevelII = 1, kLevelIII = 2, kLevelA = 3 };

class MenuPlayerSlot : public Duv::MultiArea {
public:
    // seat: 1 to 4; k: the setup screen's scale factor.
    MenuPlayerSlot(Duv::Component* playersArea, int seat, float k);
    ~MenuPlayerSlot() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kMenuPlayerSlotTypeName; }

    int32_t GetColour() const { return m_colour; }
    void SetColour(int32_t colour) { m_colour = colour; }
    void SetEmpty(bool empty);
    bool IsEmpty() const { return m_empty; }
    // 0 I, 1 II, 2 III, 3 A; anything else a person.
    void SetLevel(int level);
    int GetLevel() const;
    bool IsLevelA() const { return m_levelA; }
    bool IsLevelI() const { return m_levelI; }
    bool IsLevelII() const { return m_levelII; }
    bool IsLevelIII() const { return m_levelIII; }
    void SetGender(int32_t gender) { m_gender = gender; }
    int32_t GetGender() const { return m_gender; }
    bool HasDefaultName() const { return m_defaultName; }
    int GetSeatNumber() const { return m_seat; }
    // The profile's player in the profile's favourite colour: a person.
    void SetFromProfile(const Duv::Profile* profile);
    void SetPlayer(const Vesk::String& picture, int32_t colour, const Vesk::String& name, bool defaultName, int level,
                   bool empty, int32_t gender);
    // The name shown (the avatar's name text).
    const Vesk::String& GetPlayerName() const { return m_name; }
    const Vesk::String& GetPicture() const;
    Duv::Avatar* GetAvatar() const { return m_avatar.Get(); }

    // The localised default name of a colour ("red" + "_ai").
    static Vesk::String DefaultName(int32_t colour, int32_t gender);
    // A computer player's picture of that level and gender.
    static Vesk::String ComputerPicture(int level, int32_t gender);
    // A person's picture of that gender.
    static Vesk::String PersonPicture(int32_t gender);

private:
    void ShowName(const Vesk::String& name);

    bool m_defaultName = false;
    Vesk::RefPtr<Avatar> m_avatar;
    bool m_empty = true;
    bool m_levelA = false, m_levelI = false, m_levelII = false, m_levelIII = false;
    int32_t m_gender = 0;
    int m_seat = 1;
    int32_t m_colour = kSeatNoColour;
    Vesk::String m_name;
};

}  // namespace Zov
