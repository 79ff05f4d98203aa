#pragma once
// Where the OpenGL device waits for a software renderer (Mesa's llvmpipe)
// to finish drawing. Such a renderer bins the draws into scenes of its own
// and keeps all of a scene (a copy of its state at every texture change,
// tens of kilobytes each, and a reference to every texture drawn) until it
// takes that scene up again. It starts a new scene whenever all of its
// scenes are still being drawn, and a scene it made so and does not need
// again keeps what it held for as long as the program runs (some 50 MB after
// a frame of many card faces, textures the program had let go among them).
// So the device lets the scenes drawn so far finish before a view into a
// texture begins and every so many texture changes within a view: the
// renderer then takes up a scene it has rather than making another.
#include <cstdint>

namespace s3eRender {

class SceneWaits {
public:
    // Texture changes a scene takes before the device waits: about 13 MB of
    // the renderer's copies, and as many textures as a frame of the table
    // draws.
    static constexpr uint32_t kTextureChangesPerScene = 200;

    // A draw whose textures differ from the previous draw's or not: true
    // when the device waits for what it drew before this draw.
    bool BeforeDraw(bool texturesChange)
    {
        bool wait = false;
        if (texturesChange && m_drew && ++m_changes >= kTextureChangesPerScene) {
            wait = true;
            m_changes = 0;
        }
        m_drew = true;
        return wait;
    }
    // A view begins: true when the device waits for what it drew before.
    bool BeforeView(bool intoTexture)
    {
        const bool wait = intoTexture && m_drew;
        if (wait) Waited();
        return wait;
    }
    // The frame was shown: showing it waited for every scene.
    void Waited()
    {
        m_drew = false;
        m_changes = 0;
    }

private:
    bool m_drew = false;
    uint32_t m_changes = 0;
};

}  // namespace s3eRender
