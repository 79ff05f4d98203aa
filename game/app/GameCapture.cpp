// What automatic runs see of the program: a picture of the window
// ("--CaptureAtFrame=N" with "--CaptureFile=name.png" writes frame N into the
// writable folder) and the running game's facts in the widget tree file.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/app/image/ImageLoader.h"
#include "framework/app/debug/WidgetTree.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/session/config/SessionConfig.h"
#include "game/app/Game.h"
#include "game/session/session/GameSession.h"
#include "platform/linux/RenderDevice.h"
#include "platform/s3eConfig.h"

namespace Zov {

std::string Game::DescribeForWidgetTree()
{
    Vesk::RefPtr<GameSession> session = GetSession();
    if (!session) return "";
    Player* turn = session->GetTurnPlayer();
    std::string out = "game\t" + std::to_string(session->GetAge()) + "\t" + std::to_string(session->GetRound()) +
                      "\t" + (turn ? Duv::PlainWidgetText(turn->GetName().CStr()) : std::string("-")) + "\n";
    // The person at the machine: free workers, yellow tokens, and whether
    // the population can grow now.
    Player* local = session->GetLocalGamePlayer();
    if (const PlayerImage* image = local ? local->GetImage() : nullptr)
        out += "person\t" + Duv::PlainWidgetText(local->GetName().CStr()) + "\t" + std::to_string(image->freeWorkers) +
               "\t" + std::to_string(image->yellowBank) + "\t" + (image->CanIncreasePopulation(false) ? "1" : "0") + "\n";
    return out;
}

void Game::UpdateCapture()
{
    if (m_captureDone) return;
    if (m_captureFrame < 0) {
        int32_t frame = 0;
        char file[S3E_CONFIG_STRING_MAX] = "";
        if (s3eConfigGetInt("commandline", "CaptureAtFrame", &frame) != S3E_RESULT_SUCCESS ||
            s3eConfigGetString("commandline", "CaptureFile", file) != S3E_RESULT_SUCCESS ||
            !IsSafeFileName(Vesk::String(file))) {
            m_captureDone = true;
            return;
        }
        m_captureFrame = frame;
        m_captureFile = file;
    }
    ++m_captureCount;
    if (m_captureCount == m_captureFrame) s3eRender::RequestCapture();
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (m_captureCount <= m_captureFrame || !s3eRender::TakeCapture(rgba, width, height)) return;
    m_captureDone = true;
    // The device gives the rows bottom-up.
    std::vector<uint8_t> rows(rgba.size());
    const size_t pitch = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.data() + size_t(height - 1 - y) * pitch, pitch, rows.data() + size_t(y) * pitch);
    Vesk::WritePngRGBA((Vesk::String("ram://") + m_captureFile).CStr(), width, height, rows.data(), int(pitch), false,
                       false);
    // Runs read from the output what had been shown by then.
    std::printf("Capture: frame %d written\n", int(m_captureFrame));
    std::fflush(stdout);
}

}  // namespace Zov
