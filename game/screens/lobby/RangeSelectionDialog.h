#pragma once
// The range of ranks (or reputation) a creator lets join a session: a lower
// and an upper bound, each chosen with a number picker whose end reads
// "any" (open). The range always holds the creator's own value; a text
// below the pickers says the range in words.
#include "framework/ui/widgets/UINumberSelect.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Zov {

// The "lobbyStrings" keys of one range dialog.
struct RangeKeys {
    const char* title;
    const char* from;
    const char* to;
    const char* any;
    const char* ownValue;
    const char* descAny;
    const char* descHigher;
    const char* descLower;
    const char* descRange;
};

inline constexpr RangeKeys kRankRangeKeys{"rank_select_title",      "rank_select_from",       "rank_select_to",
                                          "rank_select_any",        "rank_select_player_info", "rank_select_desc_any",
                                          "rank_select_desc_higher", "rank_select_desc_lower", "rank_select_desc_range"};
inline constexpr RangeKeys kReputationRangeKeys{"rep_select_title",      "rep_select_from",       "rep_select_to",
                                                "rep_select_any",        "rep_select_player_info", "rep_select_desc_any",
                                                "rep_select_desc_higher", "rep_select_desc_lower", "rep_select_desc_range"};

class RangeSelectionDialog : public Duv::UIDialog {
public:
    RangeSelectionDialog(const RangeKeys& keys, int32_t minimum, int32_t maximum, int32_t ownValue);
    ~RangeSelectionDialog() override;

    void SetSize(float width, float height) override;
    bool OnUIEvent(Duv::Component* sender, Vesk::GestureEvent* event) override;
    // A short red pulse of the own-value text.
    void PulseOwnValue();

    // The bounds as the pickers read: the lower 0 at "any", the upper 0 at
    // "any" (open, as the session's limits take it).
    int32_t GetLower() const { return m_lower->GetValue(); }
    int32_t GetUpper() const { return m_upper->GetValue(); }
    // Sets a bound as a user's change would (the rules below apply).
    void SetLower(int32_t value);
    void SetUpper(int32_t value);

    Duv::UINumberSelect* GetLowerPicker() const { return m_lower; }
    Duv::UINumberSelect* GetUpperPicker() const { return m_upper; }
    Duv::UITextArea* GetDescription() const { return m_description; }
    Duv::UITextArea* GetOwnValueText() const { return m_ownValueText; }
    Duv::UITextArea* GetOwnValueEcho() const { return m_ownValueEcho; }

private:
    void StylePicker(Duv::UINumberSelect& picker);
    void OnPickerChanged(bool lowerChanged);
    void Describe();

    Vesk::RefPtr<Duv::UITextArea> m_title;
    Vesk::RefPtr<Duv::Area> m_lowerBox, m_upperBox;
    Vesk::RefPtr<Duv::UITextArea> m_lowerLabel, m_upperLabel;
    Vesk::RefPtr<Duv::UINumberSelect> m_lower, m_upper;
    Vesk::RefPtr<Duv::UITextArea> m_description, m_ownValueText, m_ownValueEcho;
    RangeKeys m_keys;
    int32_t m_minimum, m_maximum, m_ownValue;
};

}  // namespace Zov
