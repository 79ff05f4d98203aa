#pragma once
// The shown widget tree as text, for programs that drive the real window
// from outside (a test that clicks with the X server's own pointer needs to
// know where each widget is and what it shows). Only a run that asks for it
// writes it: "--WidgetTreeFile=name" puts it into "ram://name", replaced
// whole a few times a second while it changes.
//
// One record a line, fields separated by tabs (tabs and line breaks inside
// texts become blanks):
//   frame   <frame number>
//   window  <width> <height>                 the window in pixels
//   session <session type> <state type> <local player> <paused 0/1> <replaying 0/1>
//   <extra lines of the game object>         (see Game::DescribeForWidgetTree)
//   scene   <index> <type> <flags>           bottom first; flags: b input blocked, c closed
//   node    <depth> <class> <name> <x> <y> <w> <h> <flags> <tap x> <tap y> <text>
// A node's rectangle is the window pixels its shown outline covers; its flags
// are "v" (always), "e"/"d" for an enabled or disabled widget, "k" for a ticked box, "T", "U", "D"
// for the tap, touch and drag gestures it takes, and "o" when it draws
// itself but something drawn later covers its middle (a person cannot see it). The tap point is a pixel at
// which a press and release reach the node or one of its parts through the
// gesture routing as it stands, or -1 -1 when none does. Hidden nodes and
// everything under them are left out.
#include <cstdint>
#include <string>

namespace Vesk {
class BaseGame;
}

namespace Duv {

class Component;

// The whole description; extra lines go after the session line.
std::string DescribeWidgetTree(Vesk::BaseGame& game, const std::string& extraLines = "");

// A shown text without its mark-up: tags dropped, the five entities decoded,
// tabs and line breaks made blanks.
std::string PlainWidgetText(const std::string& markup);

// Writes the description to a file of the writable drive, at most every
// interval and only when it changed; the file is replaced whole (a reader
// never sees half of it).
class WidgetTreeFile {
public:
    WidgetTreeFile(std::string hostPath, uint64_t intervalMs);
    // Due: describes the game and writes when the text changed.
    void Update(Vesk::BaseGame& game, uint64_t nowMs, const std::string& extraLines);
    // The name from "--WidgetTreeFile" when it is a plain file name, else "".
    static std::string ConfiguredName();
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_path;
    uint64_t m_interval;
    uint64_t m_last = 0;
    bool m_written = false;
    std::string m_text;
};

}  // namespace Duv
