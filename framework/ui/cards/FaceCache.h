#pragma once
// Card fronts drawn once into cells of a shared drawing-target page and
// shown as one picture each while they look the same. A front of many parts
// (picture, bands, icons, texts) draws from several textures, and cards
// overlap, so a hand or a row of live fronts cannot share draw calls; drawn
// from the page they can.
//
// Each frame a front is first drawn into a hash (Renderer::BeginDrawHash):
// its parts as they would be drawn, in its own units, at the size it has on
// the screen. A front whose hash held for two frames gets a cell and is
// drawn into it at the end of the frame (a dozen fronts a frame, the others
// in the next ones); from then on, while the hash holds,
// it is drawn as one quad from its cell. A front that changes is drawn as
// itself until it holds still again. The program's page has small cells
// for the faces of the table and a few large ones for the large faces of a
// dialog or a card held up to look at. Fronts larger on the screen than a
// cell, fronts whose parts draw in other layers or through a camera, clip or
// emitters of their own, and fronts beyond the cells are drawn as themselves.
// Cells of fronts not drawn in a frame go to others, the least recently
// drawn first. After some ten seconds without a front (the table left for
// the menu) the page goes; the next front makes a new one.
//
// The cache is off until one is installed (the program installs one; tests
// that read the frame's pixels on the recording device draw every part).
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/app/render/Renderer.h"
#include "engine/core/RefCount.h"

namespace Vesk {
class Texture;
}

namespace Duv {

class Area;

class FaceCache : public Vesk::FrameEndWork {
public:
    // One page sized by the screen it first draws on.
    FaceCache();
    // One page of that many pixels in cells of cellWidth x cellHeight.
    FaceCache(int pageWidth, int pageHeight, int cellWidth, int cellHeight);
    ~FaceCache() override;
    FaceCache(const FaceCache&) = delete;
    FaceCache& operator=(const FaceCache&) = delete;

    // The installed cache, or null.
    static FaceCache* Get();
    // Installs a cache sized by the screen (true) or removes it (false).
    static void Use(bool use);
    static void Install(std::unique_ptr<FaceCache> cache);

    // Draws the front's part of the pass: true when done (from its cell, or
    // nothing in this pass), false when the front is to be drawn as itself.
    // drawAsIs draws the front as itself in a pass.
    bool Draw(Area& front, Vesk::Renderer& renderer, int32_t pass, int32_t inheritedCurrent, int32_t inheritedAnim,
              const std::function<void(Vesk::Renderer&, int32_t pass, int32_t current, int32_t anim)>& drawAsIs);
    // The front goes: its cell is free.
    void Forget(const Area* front);

    void DrawAtFrameEnd(Vesk::Renderer& renderer) override;
    void ReleaseGpuObjects() override;

    int GetCellCount() const { return int(m_cells.size()); }
    int GetUsedCellCount() const;
    // Fronts drawn into cells so far.
    uint64_t GetCellDrawCount() const { return m_cellDraws; }
    // Whether the front was drawn from its cell in the last frame it was drawn.
    bool DrewFromCell(const Area* front) const;
    Vesk::Texture* GetPage() const { return m_page; }

private:
    struct Cell {
        const Area* owner = nullptr;
        uint64_t hash = 0;
        uint32_t lastUsed = 0;
        int x = 0, y = 0;            // page pixels
        int capacityWidth = 0, capacityHeight = 0;  // the largest front it takes
        float width = 0, height = 0;  // of the front as drawn
        bool drawn = false;                        // its pixels are the front's
        std::function<void(Vesk::Renderer&, int32_t, int32_t, int32_t)> draw;
        int32_t pass = 0, current = 0, anim = 0;
    };
    struct Front {
        uint32_t frame = ~0u;     // the frame its facts are of
        bool cacheable = false;   // every part in the front's layer, nothing of its own view
        uint64_t lastHash = 0;
        uint32_t lastHashFrame = ~0u;
        int cell = -1;
        bool fromCell = false;
    };
    static Cell Emptied(const Cell& cell);
    bool IsCacheable(Area& front, int32_t layer) const;
    // A cell that takes a front of that size: a free one (the smallest such),
    // else the least recently drawn; -1 when none.
    int FindCell(float width, float height, uint32_t frame);
    bool EnsurePage(const Vesk::Renderer& r);
    // Rows of cells of cellWidth x cellHeight, then largeRows rows of large
    // cells at the bottom of the page.
    void Lay(int pageWidth, int pageHeight, int cellWidth, int cellHeight, int largeWidth = 0, int largeHeight = 0,
             int largeRows = 0);

    int m_pageWidth = 0, m_pageHeight = 0, m_largestWidth = 0, m_largestHeight = 0;
    Vesk::RefPtr<Vesk::Texture> m_page;
    bool m_pageFailed = false;
    std::vector<Cell> m_cells;
    std::vector<int> m_toDraw;
    std::unordered_map<const Area*, Front> m_fronts;
    uint64_t m_cellDraws = 0;
    uint32_t m_lastFront = 0;  // the frame a front was last drawn in
};

}  // namespace Duv
