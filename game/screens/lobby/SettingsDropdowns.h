#pragma once
// The game's option drop-downs in one style. Closed, a drop-down is a
// parchment button with a small icon and a caption (SettingsArea); open, it
// lists one large entry per choice with a framed picture, a title, a
// separator and a description (SettingsDetailArea). The adapters feed the
// framework's drop-down in that style; SettingsButton is a button of the
// same look (the session detail shows the settings with it).
#include <vector>

#include "framework/lobby/CreateSessionDialog.h"
#include "framework/ui/lists/DropdownAdapters.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"

namespace Zov {

inline constexpr char kSettingsAreaTypeName[] = "SettingsArea";

class SettingsArea : public Duv::Area {
public:
    SettingsArea();
    ~SettingsArea() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kSettingsAreaTypeName; }

    Duv::Area* GetBackground() const { return m_background; }
    Duv::Area* GetIcon() const { return m_icon; }
    Duv::UITextArea* GetCaption() const { return m_caption; }

private:
    Vesk::RefPtr<Duv::Area> m_background, m_icon;
    Vesk::RefPtr<Duv::UITextArea> m_caption;
};

class SettingsDetailArea : public Duv::Area {
public:
    SettingsDetailArea();
    ~SettingsDetailArea() override;

    // The entry for a list of the width: the background centred, the
    // picture in its frame on the left (or no picture and a wider text).
    void Layout(float width, bool highlighted, bool withPicture);
    // The wide entry without a picture (seat kinds).
    void LayoutWithoutPicture(bool highlighted);
    // A choice not yet available: grey texts, the tilted badge, grey frames.
    void ShowUnavailable(bool unavailable);

    Duv::Area* GetBackground() const { return m_background; }
    Duv::Area* GetFrame() const { return m_frame; }
    Duv::Area* GetPicture() const { return m_picture; }
    Duv::Area* GetSeparator() const { return m_separator; }
    Duv::UITextArea* GetTitle() const { return m_title; }
    Duv::UITextArea* GetDescription() const { return m_description; }
    Duv::UITextArea* GetBadge() const { return m_badge; }

private:
    void SetBackgroundPictures(bool highlighted);
    // The background of the width and the texts in their column.
    void PlaceTexts(float backgroundWidth, float columnX, float columnW, float padTop, float padSide,
                    bool highlighted);

    Vesk::RefPtr<Duv::Area> m_background, m_frame, m_picture, m_separator;
    Vesk::RefPtr<Duv::UITextArea> m_title, m_description, m_badge;
};

class SettingsButton : public Duv::UITextButton {
public:
    // No icon for an empty path.
    SettingsButton(const char* text, const char* iconPath);
    ~SettingsButton() override;
    void SetSize(float width, float height) override;
    // Ignored by a button made without an icon.
    void SetIcon(const char* path);
    Duv::Area* GetIcon() const { return m_icon; }

private:
    Vesk::RefPtr<Duv::Area> m_icon;
};

class SettingsAdapter : public Duv::UIBigPreviewDropdown {
public:
    explicit SettingsAdapter(const std::vector<Duv::PreviewItem>& entries);
    ~SettingsAdapter() override;

    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* list,
                                             bool highlighted) override;
    void GetItemSize(int32_t index, float& width, float& height, Duv::Component* list, bool highlighted) override;
    Vesk::RefPtr<Duv::Component> GetPreviewView(int32_t index, Duv::Component* reuse, Duv::UIDropdown* dropdown,
                                                bool pressed) override;
    // The closed view (a SettingsArea) for the entry.
    virtual void FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index);
    // An entry of the open list (a SettingsDetailArea).
    virtual void FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index);

    const std::vector<Duv::PreviewItem>& GetEntries() const { return m_entries; }
    // The wide buttons of the settings scene: no icon, no pictures.
    void SetFullStyle(bool full) { m_fullStyle = full; }
    bool IsFullStyle() const { return m_fullStyle; }

protected:
    const Duv::PreviewItem& EntryAt(int32_t index) const;

private:
    std::vector<Duv::PreviewItem> m_entries;
    bool m_fullStyle = false;
};

// "digital" and "boardgame".
class RulesSettingsAdapter : public SettingsAdapter {
public:
    explicit RulesSettingsAdapter(const std::vector<Duv::PreviewItem>& entries);
    void FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
    void FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
};

// Entries valued by the speeds' caption keys.
class SpeedSettingsAdapter : public SettingsAdapter {
public:
    explicit SpeedSettingsAdapter(const std::vector<Duv::PreviewItem>& entries);
    void FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
    void FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
};

// "auto" and "manual"; the closed view follows the position alone.
class StartSettingsAdapter : public SettingsAdapter {
public:
    explicit StartSettingsAdapter(const std::vector<Duv::PreviewItem>& entries);
    void FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
    void FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
};

// The card sets (entries of AddCardSetItem); titles and texts opaque white.
class CardSetAdapter : public SettingsAdapter {
public:
    explicit CardSetAdapter(const std::vector<Duv::PreviewItem>& entries);
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* list,
                                             bool highlighted) override;
};

// The hot-seat types; from the third on listed as not yet available.
class PapTypeSettingsAdapter : public SettingsAdapter {
public:
    explicit PapTypeSettingsAdapter(const std::vector<Duv::PreviewItem>& entries);
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* list,
                                             bool highlighted) override;
    bool IsSelectable(int32_t index) const override { return index >= 0 && index < 2; }
    void FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
    void FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
};

// One explanation of a seat kind, without picture or frame.
class SlotSettingsAdapter : public SettingsAdapter {
public:
    explicit SlotSettingsAdapter(const std::vector<Duv::PreviewItem>& entries);
    void FillItemView(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override {}
    void FillPreview(Duv::Component* view, const Duv::PreviewItem& entry, int32_t index) override;
};

// A seat of the session creation dialog: its closed view is an avatar (the
// signed-in user for the first seat, the seat's kind for the others).
class ZovSlotTypeAdapter : public Duv::SlotTypeAdapter {
public:
    // reservation: the seat's reservation view (none for seat 0).
    ZovSlotTypeAdapter(const std::vector<Duv::PreviewItem>& entries, int32_t slot, Duv::UITextArea* reservation);
    ~ZovSlotTypeAdapter() override;
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* list,
                                             bool highlighted) override;
    Vesk::RefPtr<Duv::Component> GetPreviewView(int32_t index, Duv::Component* reuse, Duv::UIDropdown* dropdown,
                                                bool pressed) override;
    const std::vector<Duv::PreviewItem>& GetEntries() const { return m_entries; }

private:
    std::vector<Duv::PreviewItem> m_entries;
    Vesk::RefPtr<Duv::UITextArea> m_reservation;
};

// Appends the entry of card set 0 to 3 (original, rebalanced, expansion,
// mix); any other index appends nothing.
void AddCardSetItem(std::vector<Duv::PreviewItem>& entries, int32_t cardSet);
// The entries of the options, with their "common" texts.
std::vector<Duv::PreviewItem> RulesEntries();
std::vector<Duv::PreviewItem> StartEntries();
std::vector<Duv::PreviewItem> CardSetEntries();
std::vector<Duv::PreviewItem> PapTypeEntries();
// The speeds a user of the rank may choose: every speed from rank 10 on,
// else all but the fastest.
std::vector<Duv::PreviewItem> SpeedEntries(int32_t rank);
// The one entry of a speed (its caption key as value).
Duv::PreviewItem SpeedEntry(uint8_t speed);

}  // namespace Zov
