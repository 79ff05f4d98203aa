#pragma once
// The look of the reconnect overlay; the game object keeps one record and
// each overlay scene gets a copy. The game that derives from the framework
// restyles it.
#include <cstdint>

#include "engine/core/String.h"

namespace Duv {

struct ReconnectOverlaySettings {
    Vesk::String titleText = "Connection problems";
    Vesk::String messageText = "You were disconnected!";
    Vesk::String reconnectCaption = "Reconnect";
    Vesk::String menuCaption = "Go to menu";
    // Empty: the toolkit's default font.
    Vesk::String titleFont;
    uint32_t titleColor = 0xFF000000u;  // 0xAABBGGRR
    Vesk::String messageFont;
    uint32_t messageColor = 0xFFFFFFFFu;
    uint32_t captionColor = 0xFFFFFFFFu;
    Vesk::String windowImage = "common/window_bg.png";
    int32_t windowImageKind = 1;
    Vesk::String buttonImage = "common/button.png";
    Vesk::String indicatorImage = "common/connecting.png";
    float indicatorX = 40, indicatorY = 40;
    float indicatorWidth = 70, indicatorHeight = 70;
    bool showReconnectButton = true;
    float indicatorDelayMs = 0;
};

}  // namespace Duv
