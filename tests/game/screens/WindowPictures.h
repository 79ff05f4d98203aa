#pragma once
// Pictures of the screens at the window size the program runs in (1024 x
// 768), drawn by the real renderer on a window under the virtual display and
// written as PNG files into a folder an environment variable names, to be
// looked at by a person. Without the variable the test is skipped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/image/ImageLoader.h"
#include "engine/app/render/Renderer.h"
#include "game/app/Game.h"
#include "platform/linux/RenderDevice.h"
#include "platform/s3eConfig.h"
#include "platform/s3eModules.h"

namespace screentest {

class WindowPictures {
public:
    // The folder named by the variable, or "" (then the caller skips).
    static std::string FolderFrom(const char* variable)
    {
        const char* folder = std::getenv(variable);
        return folder ? folder : "";
    }
    // A window of 1024 x 768 and the real renderer for the game object.
    void Open(Zov::Game& game, const std::string& folder)
    {
        m_folder = folder;
        s3eConfigSet("s3e", "WinWidth", "1024", true);
        s3eConfigSet("s3e", "WinHeight", "768", true);
        ASSERT_EQ(0, s3eSurfaceInit()) << "a window under the virtual display";
        m_surface = true;
        m_renderer = new Vesk::Renderer();
        m_renderer->CreateBuffers();
        game.SetRenderer(m_renderer.Get());
    }
    // After the game object has ended.
    void Close()
    {
        if (m_renderer) {
            EXPECT_TRUE(m_renderer->ShadersReady());  // each variant drawn with built
        }
        m_renderer.Reset();
        if (m_surface) s3eSurfaceTerminate();
        m_surface = false;
    }
    // The next drawn frame as name.png in the folder (through "ram://", where ramPath is).
    void Take(Zov::Game& game, const char* name, const std::string& ramPath)
    {
        s3eRender::RequestCapture();
        game.Render(false);
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        ASSERT_TRUE(s3eRender::TakeCapture(rgba, width, height));
        std::vector<uint8_t> rows(rgba.size());
        const size_t pitch = size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(rgba.data() + size_t(height - 1 - y) * pitch, pitch, rows.data() + size_t(y) * pitch);
        const std::string file = std::string(name) + ".png";
        ASSERT_TRUE(Vesk::WritePngRGBA(("ram://" + file).c_str(), width, height, rows.data(), int(pitch), false, false));
        std::filesystem::copy_file(std::filesystem::path(ramPath) / file, std::filesystem::path(m_folder) / file,
                                   std::filesystem::copy_options::overwrite_existing);
    }

private:
    Vesk::RefPtr<Vesk::Renderer> m_renderer;
    std::string m_folder;
    bool m_surface = false;
};

}  // namespace screentest
