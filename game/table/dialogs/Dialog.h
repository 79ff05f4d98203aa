#pragma once
// The base of every dialog over the game table: it grows out of a point of
// the table into the middle of the screen and shrinks back into it, keeps a
// margin of the screen free, swallows every gesture on and around its body
// (so the table beneath gets none), can be minimised with its own button,
// and registers with the table and the session while it is shown. What it
// needs of the table and the session comes through DialogHost, which the
// table scene installs.
#include <vector>

#include "engine/app/input/Gesture.h"
#include "game/session/session/TutorialKeys.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/widgets/Window.h"

namespace Duv {
class Scene;
}

namespace Zov {

class CardDefinition;
class CardInstance;
class Dialog;
class InfoDialog;
class Label;
class MilitaryCard;
class MilitaryCardDefinition;
class MyCard;
class Player;

inline constexpr char kDialogTypeName[] = "Dialog";

// The dialogs' round button and its disabled look.
inline constexpr char kRoundButton[] = "common/frames/normal_but.png";
inline constexpr char kDisabledButton[] = "common/frames/normal_but_dis.png";
inline constexpr char kPressedButton[] = "common/frames/normal_but_pressed.png";

class DialogHost {
public:
    virtual ~DialogHost();
    // The table's queue of dialogs (its last entry takes the table's gestures).
    virtual void AddQueuedDialog(Dialog* dialog) = 0;
    virtual void RemoveQueuedDialog(Dialog* dialog) = 0;
    // The session's list of open dialogs, which the Back key closes.
    virtual void AddOpenDialog(Dialog* dialog) = 0;
    virtual void RemoveOpenDialog(Dialog* dialog) = 0;
    // Asks the tutorial about the player's action: true refuses it (the
    // dialog then does nothing).
    virtual bool SendTutorialTrigger(TutorialAction action, const TutorialSubject& subject = {}) = 0;
    // Tells the tutorial that a dialog reached a point it may wait for.
    virtual void RaiseTutorialTrigger(TutorialTrigger trigger) = 0;
    virtual bool IsTutorialRunning() const = 0;
    virtual bool IsTutorialWaitingForTap() const = 0;
    virtual void ContinueTutorialAfterTap() = 0;
    // The world centre of the reminder of the current question when this is
    // the dialog the table has open for it; false for none.
    virtual bool GetReminderCentre(const Dialog* dialog, Duv::Vec2f& centre) const = 0;
    // The world centre of the table's token banks of the player; false for none.
    virtual bool GetTokenBanksCentre(const Player* player, Duv::Vec2f& centre) const = 0;
    virtual void CloseOtherPanels(bool keepZoom, Dialog* spare) = 0;
    // The table shows the player's board (when the table lets it switch).
    virtual void SwitchToPlayer(Player* player) = 0;
    virtual void RefreshTable() = 0;
    // The session chooses its music again.
    virtual void UpdateMusic() = 0;
    // The "tooltips" table's text of a key.
    virtual Vesk::String GetTooltip(const char* key) const = 0;
    // A setting of the player at this machine (his profile's or the game's options).
    virtual int GetUserSetting(const char* key, int defaultValue) const = 0;
    // The new experience total of the end-of-game rank display, for the
    // rank leaderboard.
    virtual void SubmitRankScore(int64_t value) = 0;
};

// No table and no session (headless runs, tests): nothing is queued or
// shown, no tutorial runs, texts stand for their keys.
class NullDialogHost final : public DialogHost {
public:
    void AddQueuedDialog(Dialog*) override {}
    void RemoveQueuedDialog(Dialog*) override {}
    void AddOpenDialog(Dialog*) override {}
    void RemoveOpenDialog(Dialog*) override {}
    bool SendTutorialTrigger(TutorialAction, const TutorialSubject&) override { return false; }
    void RaiseTutorialTrigger(TutorialTrigger) override {}
    bool IsTutorialRunning() const override { return false; }
    bool IsTutorialWaitingForTap() const override { return false; }
    void ContinueTutorialAfterTap() override {}
    bool GetReminderCentre(const Dialog*, Duv::Vec2f&) const override { return false; }
    bool GetTokenBanksCentre(const Player*, Duv::Vec2f&) const override { return false; }
    void CloseOtherPanels(bool, Dialog*) override {}
    void SwitchToPlayer(Player*) override {}
    void RefreshTable() override {}
    void UpdateMusic() override {}
    Vesk::String GetTooltip(const char* key) const override { return Vesk::String(key); }
    int GetUserSetting(const char*, int defaultValue) const override { return defaultValue; }
    void SubmitRankScore(int64_t) override {}
};

// Null restores the NullDialogHost.
void SetDialogHost(DialogHost* host);
DialogHost& GetDialogHost();

class Avatar;
class Player;

// The design screen's height against a 4:3 one (1536 units).
float DesignHeightRatio();

// The game's title font in a language: its English face, the text font for
// the other languages' letters. Without a language: the game strings' one.
const char* TitleFontOf(const Vesk::String& language);
const char* TitleFont();

// A player's portrait in a dialog, anchored at its centre, without the
// colonisation marker.
Vesk::RefPtr<Avatar> MakeDialogAvatar(Player* player, float size);

// An image button with a centred caption in the game's label style.
Vesk::RefPtr<Duv::Area> MakeCaptionButton(const char* image, const char* caption, float width, float height);

// A flare ("flare" of the table's particles) the size of the target, centred
// on it and drawn just behind it among its parent's children.
void AddFlareBehind(Duv::Component& target);

// A row of count token pictures (kind 0 with the action-ball flag: military
// action balls; else red tokens), each 105 units at size factor 1 and the
// step factor of a width after the one before; with the number flag the
// count stands after the row.
Vesk::RefPtr<Duv::Area> MakeTokenCounter(int count, int kind, bool actionBall, bool number, float size, float step);

class Dialog : public Window {
public:
    static constexpr float kShowSeconds = 0.6f;
    static constexpr float kMargin = 1024;

    Dialog();
    ~Dialog() override;

    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kDialogTypeName; }

    virtual void Show();
    virtual Duv::Vec2f GetShownPosition() const;
    virtual void Hide(bool remove);
    // Hidden and faded out at once from where it stands (a queued notice closed).
    void CloseAtOnce();
    virtual void RefreshControls();
    virtual float GetScaleForHeight(float height) const;
    // Taps and drags the dialog takes; true ends the gesture's handling.
    virtual bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event);
    // The shown card: its large face, face up, the given height, at (x, y).
    virtual void PlaceCard(float x, float y, float height);

    // One card shown beside the dialog's content (the previous one goes).
    void SetShownCivilCard(const CardDefinition* card, float x, float y, float height);
    void SetShownMilitaryCard(const MilitaryCardDefinition* card, float x, float y, float height);
    // A face of the card's definition that also carries its note and pact marks.
    void SetShownMilitaryCardCopy(const MilitaryCard* card, float x, float y, float height);
    MyCard* GetShownCard() const { return m_shownCard.Get(); }

    // The row of cards a player gained or lost: civil cards as their board
    // pictures (one copy per repeat of an id), then military faces (only
    // bonus cards face up), scaled to the height and fitted into the width
    // from (x, y).
    Duv::Area* AddCardsSummary(const std::vector<Vesk::String>& civil, const std::vector<Vesk::String>& military,
                               float x, float y, float maxWidth, float height);
    // The same from the cards themselves (an id the game does not know is left out above).
    Duv::Area* AddCardsSummary(const std::vector<const CardDefinition*>& civil,
                               const std::vector<const MilitaryCardDefinition*>& military, float x, float y,
                               float maxWidth, float height);

    void SetTitle(const char* text, bool fitToText);
    // Mark-up: text from outside goes in escaped.
    void SetText(const char* text);

    // The session's dialog model that waits for this dialog to be read (not
    // owned): its OK closes the model, which lets the session go on.
    void SetWaitingModel(InfoDialog* model) { m_waitingModel = model; }
    InfoDialog* GetWaitingModel() const { return m_waitingModel; }
    // The button that closes the dialog once it is read; none by default.
    virtual Duv::Area* GetOkButton() const { return nullptr; }

    bool IsShown() const { return m_shown; }
    void SetFixedScale(bool fixed) { m_fixedScale = fixed; }
    void SetClosesZoomView(bool closes) { m_closesZoom = closes; }
    // Not closable: out of the list of open dialogs at once.
    void SetClosableByBack(bool closable);
    bool IsClosableByBack() const { return m_closableByBack; }
    void SetNoHideHint(bool none) { m_noHideHint = none; }
    void SetVerticalOffset(float offset) { m_verticalOffset = offset; }
    Button* GetMinimiseButton() const { return m_minimise; }
    // The minimise button closes instead: the close pictures, no hint.
    void UseCloseButton();
    Duv::Area* GetTitleFrame() const { return m_titleFrame; }
    Label* GetTextLabel() const { return m_text; }

protected:
    static void PlayButtonSound();
    // The pressed picture for a moment after a tap (buttons that have one).
    static void FlashPressed(Duv::Component* button);
    // The OK tapped: unless the tutorial takes it, the waiting model is
    // closed and the dialog hides and leaves the table.
    void CloseWithOk();

    bool m_shown = false;
    float m_verticalOffset = 42;
    Vesk::RefPtr<Duv::Area> m_titleFrame;
    Vesk::RefPtr<Button> m_minimise;
    Vesk::RefPtr<MyCard> m_shownCard;
    Vesk::RefPtr<Label> m_text;
    bool m_fixedScale = false;
    bool m_closesZoom = true;
    bool m_closableByBack = false;
    bool m_noHideHint = false;
    InfoDialog* m_waitingModel = nullptr;
    // The cards the summary's pictures show (a picture keeps no card of its own).
    std::vector<Vesk::RefPtr<CardInstance>> m_summaryCards;
};

}  // namespace Zov
