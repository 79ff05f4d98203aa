/*
 * Builds the style record with the framework's default colours, fonts and dialog frame, looks up
 * localised texts through it, and paints an area from a picture or a colour. Values that
 * CreateDefault leaves alone keep the member initialisers of the record.
 */
#include "framework/services/friends/FriendListStyle.h"

#include "framework/ui/core/Area.h"
#include "framework/ui/widgets/WidgetShell.h"

namespace Duv {

FriendListStyle::FriendListStyle() = default;
FriendListStyle::~FriendListStyle() = default;

Vesk::RefPtr<FriendListStyle> FriendListStyle::CreateDefault()
{
    Vesk::RefPtr<FriendListStyle> style(new FriendListStyle);
    style->listColour = 0xFF95BFE7;
    style->inactiveTabColour = 0xFF6B99C6;
    style->rowColour = 0xFFDDECF9;
    style->highlightColour = 0xFFF1FFFF;
    style->chatPanelColour = 0xFFDDECF9;
    style->nameColour = 0xFF33438C;
    style->textColour = 0xFF7E8CB7;
    style->onlineStatusColour = 0xFF000000;
    style->offlineStatusColour = 0xFFA0A0A0;
    style->tabTextColour = 0xFF000000;
    style->ownMessageColour = 0xFF000000;
    style->otherMessageColour = 0xFF000000;
    const char* font = DefaultFontName();
    // A null default font becomes an empty name, which the friend rows turn back into a null font
    // for their labels.
    const Vesk::String name = font ? font : "";
    style->nameFont = style->statusFont = style->answerButtonFont = style->chatLineFont = name;
    DialogFrameStyle& frame = style->dialogFrame;
    frame.picture = "common/frames/fancy_window.png";
    frame.drawMode = 4;
    frame.font = name;
    frame.buttonPicture = "common/button_normal.png";
    frame.buttonDrawMode = 1;
    frame.buttonFontSize = 45;
    frame.textColour = 0xFF000000;
    frame.buttonTextColour = 0xFFC5E5F3;
    return style;
}

Vesk::String FriendListStyle::Text(const char* key, const char* fallback) const
{
    // The fallback serves only when there is no table at all; for a key the table lacks, the
    // answer is whatever GetString returns.
    return stringTable ? stringTable->GetString(key) : Vesk::String(fallback);
}

// The slice is ordered u0, u1, v0, v1. Both branches set kind and colour, so an area can be
// switched between picture and colour; white replaces a colour left by an earlier call.
void ShowStyledBackground(Area& area, const Vesk::String& picture, const std::array<float, 4>* slice, uint32_t colour)
{
    if (!picture.IsEmpty()) {
        BackgroundDesc desc;
        desc.kind = slice ? kBackgroundNinePatch : kBackgroundImage;
        desc.image = picture;
        if (slice) {
            desc.u0 = (*slice)[0];
            desc.u1 = (*slice)[1];
            desc.v0 = (*slice)[2];
            desc.v1 = (*slice)[3];
        }
        area.SetBackground(desc);
        area.SetAreaColor({255, 255, 255, 255});
    } else {
        area.SetKind(kBackgroundColor);
        area.SetAreaColor(Color4::Unpack(colour));
    }
}

}  // namespace Duv
