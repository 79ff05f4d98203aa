#pragma once
// What the game's lobby screens share: their texts by table, the look of
// their framed buttons and pictures, the button sound, their usage events,
// and the edges of components placed by their centres.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/String.h"
#include "framework/ui/widgets/UITextButton.h"
#include "game/table/widgets/Label.h"

namespace Zov {

// The scale of a lobby row on a screen narrower than 1.8 : 1; the table's
// session-loading dialog sizes its button by it too.
inline constexpr float kCompactLobbyScale = 0.7f;
// The scale the session creation dialog's content is drawn at (less on a
// screen too short for it).
inline constexpr float kCreateDialogScale = 0.7f;
// The rank from which the fastest speed is offered.
inline constexpr int32_t kSuperBlitzRank = 10;

// Texts of the "lobbyStrings" and "gameStrings" tables (the key itself
// without a game object); the "common" table's is CommonText (Label.h).
Vesk::String LobbyText(const char* key);
Vesk::String GameText(const char* key);

// The picture of an area, drawn as kind (image, three- or nine-patch with
// the splits given for both axes).
void SetPicture(Duv::Area& area, const char* image, int32_t kind = Duv::kBackgroundImage, float low = 1.0f / 3,
                float high = 2.0f / 3);
// The lobby's framed button: the normal, pressed and disabled frames as a
// three-patch, the text colour, padding 20, 30, 30, 30.
void StyleFrameButton(Duv::UITextButton& button, const Duv::Color4& textColour);

// A name from outside (a game's) where its whole may not fit: the longest start of it, cut at a
// character and ending in "...", for which fits(shown, cut) holds (it lays the shown text out at the
// size it must keep); the whole name when that fits.
struct ShownName {
    Vesk::String text;
    bool cut = false;
};
ShownName CutToFit(const Vesk::String& name, const std::function<bool(const Vesk::String& shown, bool cut)>& fits);

class Avatar;
// A seat's avatar drawn small (its scale set, its parent drawn at
// parentScale): its name plate's text made as large as 25 of the lobby's
// units, 12 px on a 1024 x 768 window (the plate's own size, drawn that
// small, read at 10 or 11 px).
void SizeSeatName(Avatar& avatar, float parentScale = 1);

// The generic button sound.
void PlayButtonSound();
// A usage event of the lobby screens.
void ReportUsage(const char* code, const std::vector<std::pair<Vesk::String, Vesk::String>>& params = {});

// A component's edges in its parent, its scale and its anchor taken into account.
float LeftEdge(const Duv::Component& c);
float RightEdge(const Duv::Component& c);
float TopEdge(const Duv::Component& c);
float BottomEdge(const Duv::Component& c);

}  // namespace Zov
