#pragma once
// The announcement that a new age has begun: a large header with "Age" and
// the age's numeral as pictures, the age's title and, when the end of the
// age did something, its summary. Without a summary it closes by itself
// after 3 s; a tap closes it at once.
#include "game/table/dialogs/InfoDialogs.h"

namespace Zov {

class EndOfAgeDialog : public BasicInfoDialog {
public:
    static constexpr float kAutoCloseMs = 3000;

    // The summary is mark-up made by the session (empty: none).
    EndOfAgeDialog(int age, const char* text, const char* language);
    ~EndOfAgeDialog() override;

    bool Update(float elapsedMs) override;
    // Its own entrance: the header springs open, the summary and OK follow.
    void Show() override;
    // Shrinks into a line in 0.4 s; the session goes on through the waiting model.
    void Hide(bool remove) override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;
    void Close();

    int GetAge() const { return m_age; }
    Duv::Area* GetHeader() const { return m_header; }
    Duv::Area* GetWordPicture() const { return m_word; }
    Duv::Area* GetNumeralPicture() const { return m_numeral; }
    Duv::Area* GetSummary() const { return m_summary; }
    float GetAutoCloseTime() const { return m_autoClose; }

private:
    int m_age;
    Vesk::RefPtr<Duv::Area> m_header, m_word, m_numeral;
    Vesk::RefPtr<Duv::Area> m_summary;
    float m_autoClose;
};

}  // namespace Zov
