#pragma once
// The rows of the settings' language list: the languages the program
// ships, a title, then the community translations (or a row saying they
// are being fetched or are coming), and an invitation to translate; and the
// view of one row with its flag, name and state.
#include <vector>

#include "framework/services/languages/LanguageDownloader.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/lists/UIListAdapter.h"
#include "framework/ui/widgets/UITextArea.h"

namespace Zov {

class Label;

inline constexpr char kLanguageItemTypeName[] = "LanguageItem";
inline constexpr char kUnknownLanguage[] = "unknown";

struct LanguageRow {
    Vesk::String id = kUnknownLanguage;
    Vesk::String text;
    bool active = true;
    Vesk::RefPtr<Duv::LanguageEntry> entry;
    bool downloading = true;
    // The status row: no translation service is set up, or the list could not be fetched.
    bool noService = false, unavailable = false;
    bool expand = false;

    bool IsLanguage() const { return !(id == kUnknownLanguage); }
};

class LanguagesAdapter : public Duv::UIListAdapter {
public:
    LanguagesAdapter();
    ~LanguagesAdapter() override;
    int32_t GetCount() const override { return int32_t(m_rows.size()); }
    Vesk::RefPtr<Duv::Component> GetItemView(int32_t index, Duv::Component* reuse, Duv::Component* parent,
                                             bool selected) override;
    bool IsSelectable(int32_t index) const override;

    void AddBuiltInLanguage(const Vesk::String& code, const Vesk::String& name);
    void AddTitleRow();
    enum class ListState { kComing, kNoService, kUnavailable };
    void AddStatusRow(bool downloading, ListState state = ListState::kComing);
    void AddExpandRow();
    void AddLanguagePack(Duv::LanguageEntry* entry);

    // "unknown" outside the list.
    Vesk::String GetIdAt(int32_t index) const;
    // The first row of the id, -1 when none.
    int32_t IndexOfId(const Vesk::String& id) const;
    // A copy of the row; a row of "unknown" outside the list.
    LanguageRow GetRow(int32_t index) const;

private:
    std::vector<LanguageRow> m_rows;
};

class LanguageItem : public Duv::Component {
public:
    LanguageItem();
    ~LanguageItem() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kLanguageItemTypeName; }
    void SetSize(float width, float height) override;
    void Fill(const LanguageRow& row, bool selected);

    Duv::Area* GetBackground() const { return m_background.Get(); }
    Duv::Area* GetFlag() const { return m_flag.Get(); }
    Duv::UITextArea* GetNameText() const { return m_name.Get(); }
    Duv::UITextArea* GetStatus() const { return m_status.Get(); }
    Duv::Area* GetExclamation() const { return m_exclamation.Get(); }
    Label* GetHeading() const { return m_heading.Get(); }
    const Vesk::String& GetBackgroundImage() const { return m_backgroundImage; }
    const Vesk::String& GetFlagImage() const { return m_flagImage; }

private:
    void SetBackgroundImage(const char* image);

    Vesk::RefPtr<Duv::Area> m_background;
    Vesk::RefPtr<Duv::Area> m_flag;
    Vesk::RefPtr<Duv::UITextArea> m_name;
    Vesk::RefPtr<Duv::UITextArea> m_status;
    Vesk::RefPtr<Duv::Area> m_exclamation;
    Vesk::RefPtr<Label> m_heading;
    Vesk::String m_backgroundImage;
    Vesk::String m_flagImage;
};

}  // namespace Zov
