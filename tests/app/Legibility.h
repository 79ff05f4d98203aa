#pragma once
// Whether every text the program shows can be read: for each visible label
// of every scene shown, its contrast against the pixels behind its letters
// (at least 4.5:1, or 3:1 for large text), that its letters lie inside the
// panel it stands on, that they overlap no other label's letters, and that no
// picture of its own window (a sibling drawn later) hides them, nor any one
// letter of them.
//
// The frame is drawn twice onto the recording device: once with every label
// in a colour of its own (so that its letters are known among the draws, under
// any camera and clip), once as it is; the painter then samples points inside
// the letters only.
#include <string>
#include <utility>
#include <vector>

namespace looktest {

class LookProgram;

struct TextFinding {
    std::string screen, widget, text, problem;
    std::string Describe() const { return screen + ": " + widget + " \"" + text + "\": " + problem; }
};

class LegibilityCheck {
public:
    explicit LegibilityCheck(LookProgram& program) : m_program(program) {}

    // Checks what is shown now, naming the screen in the findings.
    void Check(const std::string& screen, std::vector<TextFinding>& findings);
    // Texts set smaller than this many pixels on the window are findings too (0: no minimum);
    // with a path, only the texts of the widget at that path ("table/Dialog") and under it.
    void SetMinimumPixels(float pixels, std::string within = {})
    {
        m_minPixels = pixels;
        m_minWithin = std::move(within);
    }
    // Labels measured so far (shown, with letters on the screen).
    size_t Measured() const { return m_measured; }
    // The smallest contrast seen per label, for reports: "screen widget ratio".
    const std::vector<std::string>& Log() const { return m_log; }

private:
    LookProgram& m_program;
    size_t m_measured = 0;
    float m_minPixels = 0;
    std::string m_minWithin;
    std::vector<std::string> m_log;
};

}  // namespace looktest
