#pragma once
// The challenges: an open book whose left page lists the challenges of one
// card set by group (each a framed slot: locked, open, in progress or
// finished; the selected one floats over its shadow) above the set's total
// dominance, and whose right page shows the selected challenge (its name on
// the title plate, its slot large, its story and rules, its opponents'
// picture with their avatars, its dominance and difficulty) above the play
// button. Three bookmarks cycle through the sets. A challenge won for the
// first time lights up on entry and opens the next one, which is then
// selected. Playing starts the challenge's game or offers to continue its
// saved game; closing saves the set's state and returns to the main menu.
#include <cstdint>
#include <vector>

#include "engine/core/DataProvider.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "framework/ui/widgets/UITextArea.h"
#include "game/challenges/ChallengesStore.h"
#include "game/table/scene/BaseScene.h"

namespace Zov {

class Button;
class ConfirmDialog;
class Label;

inline constexpr char kChallengesSceneTypeName[] = "ChallengesScene";

// "difficulty1" to "difficulty6" of the common table; any other value the
// common "difficulty" filled with the number.
Vesk::String FormatChallengeDifficulty(int32_t difficulty);
// The story's font size at a UI scale.
int32_t DescriptionFontSize(float uiScale);

class ChallengesScene : public BaseScene, public Vesk::DataListener {
public:
    // The set the next made scene opens on (0 original, 2 expansion, 3 mix).
    static void SetOpeningSet(uint8_t set);
    ChallengesScene();
    explicit ChallengesScene(uint8_t set);
    ~ChallengesScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kChallengesSceneTypeName || BaseScene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kChallengesSceneTypeName; }
    bool Update(float elapsedMs) override;
    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;
    // Shown: the list filled anew; hidden: the set's state saved and the
    // main menu in its place.
    void ShowOverlayWindow(bool show) override;
    bool ClosesOnOutsideTap() const override { return true; }
    // The profiles' cloud merge finished: the list anew from the files.
    void OnDataEvent(Vesk::RefPtr<Vesk::DataEvent> event, Vesk::DataProvider* provider) override;

    // --- the left page ---
    // The store (read anew with reload), the slots by group, the selection
    // (a just-won challenge, else the active one, else the first) and the
    // set's total dominance; a just-won challenge and the one it opens are
    // shown as before the win, for the animation to bring up to date.
    void RefillList(bool reload);
    void LoadStore(bool reload);
    // The win's light 100 ms after entry, the next challenge's unlock at 3200 ms.
    void UpdateUnlockAnimation(float elapsedMs);
    // A tap on an open challenge's slot.
    void SelectByTap(Challenge* challenge);
    // --- the right page ---
    void ShowDetails(bool scrollToSelection);
    void SetDominanceLine(const Vesk::String& text);
    void SetDifficultyLine(const Vesk::String& text);
    // --- the bookmarks and the scale ---
    void NextSet();
    void LayoutTabs(bool animated);
    void ApplyUIScale(float scale);
    // --- playing ---
    void OnPlay();
    void StartChallenge();

    std::vector<ChallengeGroup> GetCurrentGroups() const;
    Challenge* FindChallengeByView(const Duv::Component* component) const;

    uint8_t GetSet() const { return m_set; }
    ChallengesStore* GetStore() const { return m_store.Get(); }
    Challenge* GetSelected() const { return m_selected.Get(); }
    Challenge* GetJustWon() const { return m_justWon.Get(); }
    Challenge* GetNextChallenge() const { return m_next.Get(); }
    bool IsWinShown() const { return m_winShown; }
    bool IsUnlockShown() const { return m_unlockShown; }
    // Milliseconds since the refill, the first two frames not counted.
    float GetAnimationElapsed() const { return m_elapsed; }
    // The slot of a challenge of the current set, or null.
    Duv::Area* GetSlot(const Vesk::String& id) const;
    Duv::UIScrollArea* GetList() const { return m_list.Get(); }
    Duv::Component* GetListCanvas() const { return m_listCanvas.Get(); }
    Button* GetPlayButton() const { return m_play.Get(); }
    Label* GetPlayCaption() const { return m_playCaption.Get(); }
    // 0 original, 1 expansion, 2 mix.
    Duv::Area* GetTab(int index) const;
    Duv::Area* GetTabHighlight() const { return m_tabHighlight.Get(); }
    ConfirmDialog* GetContinueDialog() const { return m_continue.Get(); }
    Label* GetTitleLabel() const { return m_titleLabel.Get(); }
    Duv::BMLabel* GetDescriptionLabel() const { return m_description.Get(); }
    Duv::UIScrollArea* GetDescriptionArea() const { return m_descriptionArea.Get(); }
    Duv::UITextArea* GetStatusText() const { return m_status.Get(); }
    Duv::Area* GetChallengePicture() const { return m_challengePicture.Get(); }
    Duv::Area* GetPlayersPicture() const { return m_playersPicture.Get(); }
    Duv::Area* GetBottomFade() const { return m_bottomFade.Get(); }
    Duv::Area* GetDominanceSlot() const { return m_dominanceSlot.Get(); }
    Label* GetTotalDominanceLabel() const { return m_totalDominance.Get(); }
    Duv::Area* GetPlaySlot() const { return m_playSlot.Get(); }
    Duv::Area* GetLayoutRoot() const;

private:
    Vesk::RefPtr<Duv::Area> MakeTab(const char* image, const char* caption);
    void MoveTabHighlight(Duv::Area* tab);
    Duv::Area* CurrentTab() const;
    Duv::Area* NextTab() const;
    Duv::Area* RemainingTab() const;
    void Select(Challenge* challenge);
    void MakeTotalDominancePanel(const Vesk::String& text);
    void ShowPlayersPicture(const Challenge& challenge);
    void OnContinueAnswer(int answer);
    void Report(const char* code) const;
    void ReportChallenge(const char* code, const Challenge& challenge, const char* extraKey = nullptr,
                         const char* extraValue = nullptr) const;
    void Close();

    uint8_t m_set = 0;
    Vesk::RefPtr<ChallengesStore> m_store;
    Vesk::RefPtr<Duv::UIScrollArea> m_list;
    Vesk::RefPtr<Duv::Area> m_listCanvas;
    Vesk::RefPtr<Duv::UIScrollArea> m_descriptionArea;
    ChallengeRef m_selected;
    Vesk::RefPtr<Duv::Area> m_playSlot;
    Vesk::RefPtr<Button> m_play;
    Vesk::RefPtr<Label> m_playCaption;
    Vesk::RefPtr<Duv::Area> m_titleSlot, m_titlePlate;
    Vesk::RefPtr<Duv::UITextArea> m_status;
    Vesk::String m_dominanceLine, m_difficultyLine;
    Vesk::RefPtr<Duv::BMLabel> m_description;
    Vesk::RefPtr<Label> m_titleLabel;
    Vesk::RefPtr<Duv::Area> m_challengePicture, m_playersPicture;
    Vesk::RefPtr<Label> m_totalDominance;
    Vesk::RefPtr<Duv::Area> m_dominanceSlot, m_dominancePlate;
    Vesk::RefPtr<Duv::Area> m_topFade, m_bottomFade;
    Vesk::RefPtr<Duv::Area> m_originalTab, m_expansionTab, m_mixTab, m_tabHighlight;
    Vesk::RefPtr<ConfirmDialog> m_continue;
    ChallengeRef m_justWon, m_next;
    bool m_winShown = false, m_unlockShown = false;
    float m_elapsed = 0;
    int m_framesSeen = 0;
    float m_descriptionHeight = 0;
    bool m_refillSuppressed = false;
};

}  // namespace Zov
