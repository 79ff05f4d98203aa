#pragma once
// Every size, colour, picture and font of the friends panel, its rows, the
// friends scene, the no-account dialog and the chat window: one shared
// record. The constructor gives neutral values, CreateDefault the
// framework's colours, fonts and pictures; a game changes what it needs
// before it builds its panel. Colours are packed 0xAABBGGRR.
#include <array>
#include <cstdint>

#include "engine/core/RefCount.h"
#include "engine/core/String.h"
#include "engine/core/StringManager.h"

namespace Duv {

// The no-online-account dialog's frame.
struct DialogFrameStyle {
    Vesk::String picture;
    int32_t drawMode = 0;
    std::array<float, 4> slice{0.333f, 0.667f, 0.333f, 0.667f};
    Vesk::String font;
    Vesk::String titleFont;
    Vesk::String textPicture;
    int32_t textDrawMode = 0;
    Vesk::String buttonPicture;
    int32_t buttonDrawMode = 0;
    int32_t buttonFontSize = 0;
    uint32_t textColour = 0;
    uint32_t buttonTextColour = 0;
    float buttonPaddingLeft = 0, buttonPaddingTop = 0, buttonPaddingRight = 0, buttonPaddingBottom = 0;
    // Each answer button's size (three stand side by side).
    float buttonWidth = 200, buttonHeight = 70;
};

class FriendListStyle : public Vesk::RefCount {
public:
    FriendListStyle();
    virtual ~FriendListStyle();
    // The framework's defaults.
    static Vesk::RefPtr<FriendListStyle> CreateDefault();

    // --- panel ---
    float panelWidth = 640;
    float margin = 20;
    bool dockedLeft = true;
    bool chatAllowed = true;

    // --- colours ---
    uint32_t listColour = 0;
    uint32_t inactiveTabColour = 0;
    uint32_t rowColour = 0;
    uint32_t highlightColour = 0;
    uint32_t chatPanelColour = 0;
    uint32_t nameColour = 0;
    uint32_t textColour = 0;
    uint32_t onlineStatusColour = 0;
    uint32_t offlineStatusColour = 0;
    uint32_t tabTextColour = 0;
    uint32_t ownMessageColour = 0;
    uint32_t otherMessageColour = 0;
    uint32_t buttonTextColour = 0xFFFFFFFF;
    uint32_t findTextColour = 0xFF000000;
    uint32_t placeholderColour = 0xFF808080;
    uint32_t onlineColour = 0xFF000000;
    uint32_t onlineTextColour = 0xFF000000;
    uint32_t offlineColour = 0xFF0000FF;
    uint32_t offlineTextColour = 0xFF0000FF;

    // --- offsets and sizes ---
    float ownNameX = 0, ownNameY = 0;
    bool showStatusText = false;
    int32_t chatNameLength = 8;  // chat lines: sender names shortened at this length
    float avatarY = 0;
    float avatarX = 100;
    int32_t ownNameFontSize = 35;
    int32_t statusFontSize = 20;
    float chatCloseSize = 110;
    float chatCloseX = 0, chatCloseY = 0;
    float chatLineAvatarY = 0;
    float friendsTabX = 0, friendsTabY = 0, friendsTabW = 0, friendsTabH = 0;
    float gameChatTabX = 0, gameChatTabY = 0, gameChatTabW = 0, gameChatTabH = 0;

    // --- pictures ---
    Vesk::String badgePicture;
    Vesk::String predefinedMessagesPicture;  // the chat's predefined-message button (none when empty)
    Vesk::String panelPicture;
    std::array<float, 4> panelSlice{0.333f, 0.667f, 0.333f, 0.667f};
    Vesk::String listPicture;
    float listRightInset = 0;
    std::array<float, 4> listInsets{0, 0, 0, 0};
    Vesk::String offlineRowPicture;
    Vesk::String onlineRowPicture;
    Vesk::String statusStripPicture;
    Vesk::String highlightPicture;
    Vesk::String shadowPicture;
    float chatWindowOffset = -65;
    float chatWindowExtraOffset = 0;
    float chatLineWidth = 160;
    float rowHeightExtra = 0;
    Vesk::String chatWindowPicture;
    std::array<float, 4> chatWindowSlice{0.333f, 0.667f, 0.333f, 0.667f};
    Vesk::String findBoxPicture;
    int32_t findBoxDrawMode = 4;
    Vesk::String chatListPicture;
    float nameOffsetY = 24;

    // --- fonts ---
    Vesk::String nameFont;
    Vesk::String statusFont;
    Vesk::String answerButtonFont;
    Vesk::String chatLineFont;
    int32_t chatLineTextHeight = 25;
    Vesk::String buttonPicture;
    Vesk::String closeButtonPicture;
    float findPaddingLeft = 0, findPaddingTop = 0, findPaddingRight = 0, findPaddingBottom = 0;

    DialogFrameStyle dialogFrame;
    // Every localised text of the panel, the scene and the dialog.
    Vesk::RefPtr<Vesk::StringManager> stringTable;

    float ownAvatarSize = 150;
    float avatarSize = 140;
    float iconY = 0;
    float bottomButtonHeight = 90;
    float listHeightExtra = 0;
    float bottomWidthExtra = 0;
    float tournamentsY = 0;
    float addButtonX = 0;
    float addButtonWidthExtra = 0;
    float statusStripHeightExtra = 0;
    float ownNameHeightExtra = 0;
    float listY = 0;
    // The chat window's layout values C[0] .. C[15] (see ChatWindow).
    std::array<float, 16> chatLayout{16, 200, 22, 0.33f, 0, -20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    // The localised text of a key from the string table; without a table the fallback.
    Vesk::String Text(const char* key, const char* fallback) const;
};

class Area;

// The area shows the picture (nine-sliced when a slice is given) or, without
// a picture, the colour.
void ShowStyledBackground(Area& area, const Vesk::String& picture, const std::array<float, 4>* slice, uint32_t colour);

}  // namespace Duv
