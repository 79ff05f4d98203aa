#pragma once
// The local game setup: four seats, each closed, a person (hot seat) or a
// computer player of one of three levels; the first seat is this
// machine's profile. Start makes the set-up record and starts the game.
#include <array>

#include "framework/app/scenes/Scene.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/session/config/SessionConfig.h"
#include "game/table/app/RescalableScene.h"

namespace Zov {

inline constexpr char kSetupSceneTypeName[] = "MenuGameSetting";

class SetupScene : public Duv::Scene, public RescalableScene {
public:
    static constexpr int kSeats = 4;
    // What a seat holds; a seat's button steps through them in this order.
    enum SeatKind { kSeatClosed = 0, kSeatPerson, kSeatEasy, kSeatMedium, kSeatHard, kSeatKinds };

    // kind: the game kind the menu opened it for (0 hot seat, 1 custom game).
    explicit SetupScene(int kind);
    ~SetupScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kSetupSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kSetupSceneTypeName; }
    void Build() override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    void Rescale(float uiScale) override;

    SeatKind GetSeat(int seat) const { return m_seats[size_t(seat)]; }
    void SetSeat(int seat, SeatKind kind);
    // The next kind the seat's button gives; the first seat is always a person.
    SeatKind NextKind(int seat) const;
    // The set-up record of the seats chosen (null when fewer than two seats are taken).
    SessionConfigRef MakeConfig() const;
    void StartGame();

    Duv::UITextButton* GetSeatButton(int seat) const { return m_seatButtons[size_t(seat)].Get(); }
    Duv::UITextButton* GetStartButton() const { return m_start.Get(); }
    Duv::UITextButton* GetBackButton() const { return m_back.Get(); }

private:
    void RefreshSeat(int seat);

    int m_kind;
    std::array<SeatKind, kSeats> m_seats{};
    Vesk::RefPtr<Duv::Area> m_window;
    std::array<Vesk::RefPtr<Duv::UITextButton>, kSeats> m_seatButtons;
    Vesk::RefPtr<Duv::UITextButton> m_start;
    Vesk::RefPtr<Duv::UITextButton> m_back;
};

}  // namespace Zov
