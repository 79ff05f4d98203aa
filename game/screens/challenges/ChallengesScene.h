#pragma once
// The challenges: a book whose left page lists the challenges of one card
// set by group (locked, open or finished with its best margin) and whose
// right page shows the selected challenge (its name, story, rules,
// opponents, dominance and difficulty) above the play button. Three
// bookmarks cycle through the sets; the set's total dominance stands under
// the list. Playing starts the challenge's game, or offers to continue its
// saved game; the close button saves the set's state and returns to the
// main menu.
#include <vector>

#include "framework/app/scenes/Scene.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/UIWindow.h"
#include "game/challenges/ChallengesStore.h"

namespace Zov {

inline constexpr char kChallengesSceneTypeName[] = "ChallengesScene";

class ChallengesScene : public Duv::Scene {
public:
    // The set the next made scene opens on (0 original, 2 expansion, 3 mix).
    static void SetOpeningSet(uint8_t set);
    ChallengesScene();
    ~ChallengesScene() override;
    bool IsKindOf(const char* typeName) const override
    {
        return typeName == kChallengesSceneTypeName || Duv::Scene::IsKindOf(typeName);
    }
    const char* GetTypeName() const override { return kChallengesSceneTypeName; }
    void Build() override;
    bool OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    bool OnBackPressed() override;

    // The store read again, the list rebuilt and a challenge selected (the
    // just-won one's successor, else the active one, else the first open).
    void RefillList();
    void Select(Challenge* challenge);
    void NextSet();
    void Play();
    void StartChallenge();
    void Close();

    uint8_t GetSet() const { return m_set; }
    ChallengesStore* GetStore() const { return m_store.Get(); }
    Challenge* GetSelected() const { return m_selected.Get(); }
    Duv::Component* GetSlot(const Vesk::String& id) const;
    Duv::UITextButton* GetPlayButton() const { return m_play.Get(); }
    Duv::Component* GetTab(int index) const { return m_tabs[size_t(index)].Get(); }
    Duv::Component* GetCloseButton() const { return m_close.Get(); }
    Duv::UIConfirmDialogText* GetContinueDialog() const { return m_continue.Get(); }
    const Vesk::String& GetTitleText() const { return m_titleText; }
    const Vesk::String& GetStatusText() const { return m_statusText; }
    const Vesk::String& GetTotalDominanceText() const { return m_totalText; }

private:
    Vesk::RefPtr<Duv::Component> MakeSlot(Challenge& challenge, float width);
    void ShowDetails();
    Vesk::String ChallengeText(const Vesk::String& key) const;
    bool HasChallengeText(const Vesk::String& key) const;

    uint8_t m_set = 0;
    Vesk::RefPtr<ChallengesStore> m_store;
    ChallengeRef m_selected;
    std::vector<std::pair<ChallengeRef, Vesk::RefPtr<Duv::Component>>> m_slots;
    Vesk::RefPtr<Duv::UIScrollArea> m_list;
    Vesk::RefPtr<Duv::BMLabel> m_title, m_description, m_status, m_total;
    Vesk::RefPtr<Duv::UITextButton> m_play;
    Vesk::RefPtr<Duv::Area> m_picture;
    std::vector<Vesk::RefPtr<Duv::Area>> m_tabs;
    Vesk::RefPtr<Duv::Area> m_close;
    Vesk::RefPtr<Duv::UIConfirmDialogText> m_continue;
    Vesk::String m_titleText, m_statusText, m_totalText;
};

}  // namespace Zov
