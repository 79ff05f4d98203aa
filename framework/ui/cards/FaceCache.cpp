#include "framework/ui/cards/FaceCache.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/app/render/Texture.h"
#include "framework/ui/core/Area.h"

namespace Duv {

namespace {

std::unique_ptr<FaceCache>& Installed()
{
    static std::unique_ptr<FaceCache> cache;
    return cache;
}

// A point of world space in surface pixels through the renderer's view and
// projection; false behind the eye.
bool ToPixels(const Vesk::Renderer& r, const Vec3f& p, float& x, float& y)
{
    const Vesk::Matrix44 m = r.GetProjectionMatrix() * r.GetViewMatrix();
    const float cx = m.At(0, 0) * p.x + m.At(1, 0) * p.y + m.At(2, 0) * p.z + m.At(3, 0);
    const float cy = m.At(0, 1) * p.x + m.At(1, 1) * p.y + m.At(2, 1) * p.z + m.At(3, 1);
    const float cw = m.At(0, 3) * p.x + m.At(1, 3) * p.y + m.At(2, 3) * p.z + m.At(3, 3);
    if (cw <= 1e-6f) return false;
    x = (cx / cw + 1) * 0.5f * float(r.GetSurfaceWidth());
    y = (1 - cy / cw) * 0.5f * float(r.GetSurfaceHeight());
    return true;
}

// Page pixels from the top-left corner onto clip space (the device keeps a
// target's rows top first).
Vesk::Matrix44 PageProjection(float width, float height, float x, float y, float sx, float sy)
{
    Vesk::Matrix44 m;
    m.At(0, 0) = 2 * sx / width;
    m.At(1, 1) = -2 * sy / height;
    m.At(3, 0) = 2 * x / width - 1;
    m.At(3, 1) = 1 - 2 * y / height;
    return m;
}

int PowerOfTwoAtLeast(int n)
{
    int p = 64;
    while (p < n) p *= 2;
    return p;
}

}  // namespace

FaceCache::Cell FaceCache::Emptied(const Cell& cell)
{
    Cell empty;
    empty.x = cell.x, empty.y = cell.y;
    empty.capacityWidth = cell.capacityWidth, empty.capacityHeight = cell.capacityHeight;
    return empty;
}

FaceCache::FaceCache() = default;

FaceCache::FaceCache(int pageWidth, int pageHeight, int cellWidth, int cellHeight)
{
    Lay(pageWidth, pageHeight, cellWidth, cellHeight);
}

void FaceCache::Lay(int pageWidth, int pageHeight, int cellWidth, int cellHeight, int largeWidth, int largeHeight,
                    int largeRows)
{
    m_pageWidth = pageWidth, m_pageHeight = pageHeight;
    m_largestWidth = std::max(cellWidth, largeRows > 0 ? largeWidth : 0);
    m_largestHeight = std::max(cellHeight, largeRows > 0 ? largeHeight : 0);
    m_cells.clear();
    // A pixel between cells, so that filtering never reads a neighbour.
    auto rows = [&](int top, int bottom, int width, int height) {
        for (int y = top; y + height <= bottom; y += height + 1)
            for (int x = 0; x + width <= pageWidth; x += width + 1) {
                Cell cell;
                cell.x = x, cell.y = y;
                cell.capacityWidth = width, cell.capacityHeight = height;
                m_cells.push_back(cell);
            }
    };
    const int largeTop = largeRows > 0 ? pageHeight - largeRows * (largeHeight + 1) : pageHeight;
    rows(0, largeTop, cellWidth, cellHeight);
    if (largeRows > 0) rows(largeTop, pageHeight, largeWidth, largeHeight);
}

FaceCache::~FaceCache()
{
    if (Vesk::Renderer* r = Vesk::GetRenderer(); r && r->GetFrameEndWork() == this) r->SetFrameEndWork(nullptr);
}

FaceCache* FaceCache::Get() { return Installed().get(); }

void FaceCache::Use(bool use)
{
    if (use && !Installed()) Installed() = std::make_unique<FaceCache>();
    if (!use) Installed().reset();
}

void FaceCache::Install(std::unique_ptr<FaceCache> cache) { Installed() = std::move(cache); }

bool FaceCache::EnsurePage(const Vesk::Renderer& r)
{
    if (m_page) return true;
    if (m_pageFailed) return false;
    if (m_cells.empty()) {
        // Sized by the screen: a cell takes a small face of the table (180 x
        // 200 units of the 2048 x 1536 design screen: the government card
        // on the board's slanted plane is 178 across) and there are 64 or
        // more, in as many rows as they need; below them two rows of large
        // cells (360 x 400 units: a dialog's choice of cards, a card held up
        // to look at): 1024 x 1008 pixels (4 MB) at 1024 x 768, 2048 x 2008
        // at the design size.
        const float scale = std::max(float(r.GetSurfaceWidth()) / 2048, float(r.GetSurfaceHeight()) / 1536);
        const int cellWidth = std::max(32, int(std::ceil(180 * scale))), cellHeight = std::max(32, int(std::ceil(200 * scale)));
        const int largeWidth = 2 * cellWidth, largeHeight = 2 * cellHeight, largeRows = 2;
        const int width = std::min(2048, PowerOfTwoAtLeast(11 * (cellWidth + 1)));
        const int columns = std::max(1, width / (cellWidth + 1));
        const int height =
            std::min(2048, (64 + columns - 1) / columns * (cellHeight + 1) + largeRows * (largeHeight + 1));
        Lay(width, height, cellWidth, cellHeight, largeWidth, largeHeight, largeRows);
    }
    m_page = new Vesk::Texture(m_pageWidth, m_pageHeight, true);
    Vesk::NativeTexture* native = m_page->GetNative();
    if (!native || !s3eRender::IsValid(native->GetFrameBuffer())) {
        m_page.Reset();
        m_pageFailed = true;
        return false;
    }
    // What is drawn into it is premultiplied, as a picture from a file is.
    native->SetFilledFromFile(true);
    return true;
}

bool FaceCache::IsCacheable(Area& front, int32_t layer) const
{
    std::function<bool(Component&, int32_t, bool)> check = [&](Component& c, int32_t inherited, bool root) {
        const int32_t current = c.GetCurrentLayer(inherited);
        if (current != layer || c.GetEmitters() || c.IsClipping()) return false;
        // The front's ancestors' camera is the screen's; one of its own is not.
        if (!root && c.GetCamera() != front.GetCamera()) return false;
        for (const auto& child : c.GetChildren())
            if (child->IsVisible() && !check(*child, current, false)) return false;
        return true;
    };
    return check(front, layer, true);
}

int FaceCache::FindCell(float width, float height, uint32_t frame)
{
    int best = -1, free = -1;
    for (int i = 0; i < int(m_cells.size()); ++i) {
        const Cell& cell = m_cells[size_t(i)];
        if (width > float(cell.capacityWidth) || height > float(cell.capacityHeight)) continue;
        if (!cell.owner) {
            // The smallest free cell that takes it: large cells stay for large fronts.
            if (free < 0 || int64_t(cell.capacityWidth) * cell.capacityHeight <
                                int64_t(m_cells[size_t(free)].capacityWidth) * m_cells[size_t(free)].capacityHeight)
                free = i;
            continue;
        }
        // A cell drawn from in this frame (or to be drawn into) stays.
        if (cell.lastUsed == frame || (best >= 0 && m_cells[size_t(best)].lastUsed <= cell.lastUsed)) continue;
        best = i;
    }
    if (free >= 0) return free;
    if (best >= 0) {
        auto it = m_fronts.find(m_cells[size_t(best)].owner);
        if (it != m_fronts.end()) it->second.cell = -1;
    }
    return best;
}

bool FaceCache::Draw(Area& front, Vesk::Renderer& r, int32_t pass, int32_t inheritedCurrent, int32_t inheritedAnim,
                     const std::function<void(Vesk::Renderer&, int32_t, int32_t, int32_t)>& drawAsIs)
{
    if (r.IsHashingDraws()) return false;
    if (r.GetFrameEndWork() != this) r.SetFrameEndWork(this);
    const uint32_t frame = r.GetFrameNumber();
    m_lastFront = frame;
    const int32_t layer = front.GetCurrentLayer(inheritedCurrent);
    Front& facts = m_fronts[&front];
    if (facts.frame != frame) {
        facts.frame = frame;
        facts.fromCell = false;
        facts.cacheable = front.GetDisplayed().width > 0 && front.GetDisplayed().height > 0 && IsCacheable(front, layer);
    }
    if (!facts.cacheable) return false;
    // Every part draws in the front's layer: other passes have nothing of it.
    if (pass != layer) return true;

    // Its size on the screen, in whole pixels a little above.
    const float w = front.GetDisplayed().width, h = front.GetDisplayed().height;
    const Matrix43& world = front.GetDrawMatrix(true);
    float x0, y0, x1, y1, x2, y2, x3, y3;
    if (!ToPixels(r, world.TransformPoint({0, 0, 0}), x0, y0) || !ToPixels(r, world.TransformPoint({w, 0, 0}), x1, y1) ||
        !ToPixels(r, world.TransformPoint({w, h, 0}), x2, y2) || !ToPixels(r, world.TransformPoint({0, h, 0}), x3, y3))
        return false;
    const float across = std::max(std::hypot(x1 - x0, y1 - y0), std::hypot(x2 - x3, y2 - y3));
    const float down = std::max(std::hypot(x3 - x0, y3 - y0), std::hypot(x2 - x1, y2 - y1));
    // Drawn at its size on the screen, so that a texel lands on a pixel.
    const float pw = std::round(across * 8) / 8, ph = std::round(down * 8) / 8;
    if (pw < 8 || ph < 8 || !EnsurePage(r) || pw > float(m_largestWidth) || ph > float(m_largestHeight)) return false;

    Matrix43 toLocal;
    if (!world.Invert(toLocal)) return false;
    r.BeginDrawHash(toLocal.ToMatrix44());
    drawAsIs(r, pass, inheritedCurrent, inheritedAnim);
    uint64_t hash = r.EndDrawHash();
    hash = (hash ^ uint64_t(pw * 8)) * 1099511628211ull;
    hash = (hash ^ uint64_t(ph * 8)) * 1099511628211ull;

    const bool steady = facts.lastHashFrame + 1 == frame && facts.lastHash == hash;
    const bool again = facts.lastHashFrame == frame && facts.lastHash == hash;
    if (facts.lastHashFrame != frame) facts.lastHash = hash, facts.lastHashFrame = frame;
    (void)again;
    Cell* cell = facts.cell >= 0 ? &m_cells[size_t(facts.cell)] : nullptr;
    // Changed, but with pictures that gave back their pixels: the cell shows
    // it as it was while they come again, rather than the front without them
    // (or a decode in this frame).
    const bool waitForPictures = cell && cell->owner == &front && cell->drawn && cell->hash != hash &&
                                 r.HashWantsPictures() && r.RequestHashedPictures();
    if (cell && cell->owner == &front && cell->drawn && (cell->hash == hash || waitForPictures)) {
        cell->lastUsed = frame;
        facts.fromCell = true;
        const float u0 = float(cell->x) / float(m_pageWidth), v0 = float(cell->y) / float(m_pageHeight);
        const float u1 = (float(cell->x) + cell->width) / float(m_pageWidth);
        const float v1 = (float(cell->y) + cell->height) / float(m_pageHeight);
        const Vesk::Vec3 p[4] = {{0, 0, 0}, {w, 0, 0}, {w, h, 0}, {0, h, 0}};
        const Vesk::Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        r.PushState();
        r.SetModelTransform(world.ToTransform());
        r.SetTextures(m_page, nullptr);
        r.DisableDistanceField();
        r.SetBlendMode(Vesk::kBlendPremultiplied);
        r.SetColor(0xFFFFFFFF, false);
        r.DrawQuad(p, uv, nullptr, false);
        r.PopState();
        return true;
    }
    // Changed (or new): drawn as itself until it holds still for a frame.
    if (!steady) return false;
    if (cell && cell->owner == &front && (pw > float(cell->capacityWidth) || ph > float(cell->capacityHeight))) {
        // Grown out of its cell: the cell is free for others.
        const int index = facts.cell;
        *cell = Emptied(*cell);
        m_toDraw.erase(std::remove(m_toDraw.begin(), m_toDraw.end(), index), m_toDraw.end());
        facts.cell = -1;
        cell = nullptr;
    }
    if (!cell || cell->owner != &front) {
        const int index = FindCell(pw, ph, frame);
        if (index < 0) return false;
        facts.cell = index;
        cell = &m_cells[size_t(index)];
        cell->owner = &front;
    }
    cell->hash = hash;
    cell->drawn = false;
    cell->lastUsed = frame;
    cell->width = pw, cell->height = ph;
    cell->draw = drawAsIs;
    cell->pass = pass, cell->current = inheritedCurrent, cell->anim = inheritedAnim;
    if (std::find(m_toDraw.begin(), m_toDraw.end(), facts.cell) == m_toDraw.end()) m_toDraw.push_back(facts.cell);
    return false;
}

void FaceCache::DrawAtFrameEnd(Vesk::Renderer& r)
{
    // No front drawn for some ten seconds (the table left for the menu): the
    // page goes, and the next front makes a new one.
    constexpr uint32_t kIdleFrames = 300;
    if (m_page && r.GetFrameNumber() - m_lastFront > kIdleFrames) {
        ReleaseGpuObjects();
        return;
    }
    if (m_toDraw.empty() || !m_page) return;
    r.PushState();
    r.BeginView(m_page, nullptr);
    // A frame holds a fixed number of vertices: what does not fit in half of
    // them waits for the next frame (its fronts drawn as themselves meanwhile).
    // So do the fronts past a dozen: a software renderer keeps a copy of its
    // state for every texture change of a frame, and a screen of new fronts
    // drawn part by part into the page at once took tens of MB.
    constexpr size_t kCellsPerFrame = 12;
    size_t done = 0;
    for (; done < m_toDraw.size() && done < kCellsPerFrame; ++done) {
        if (r.GetFrameVertexCount() + r.GetPendingVertexCount() > Vesk::Renderer::kMaxVertices / 2) break;
        Cell& cell = m_cells[size_t(m_toDraw[done])];
        auto* front = const_cast<Area*>(cell.owner);
        if (!front || !cell.draw) continue;
        const float w = front->GetDisplayed().width, h = front->GetDisplayed().height;
        Matrix43 toLocal;
        if (w <= 0 || h <= 0 || !front->GetDrawMatrix(true).Invert(toLocal)) continue;
        r.SetViewProjection(toLocal.ToMatrix44(),
                            PageProjection(float(m_pageWidth), float(m_pageHeight), float(cell.x), float(cell.y), cell.width / w,
                                           cell.height / h));
        r.SetModelMatrix(Vesk::Matrix44{});
        r.SetOffset(0, 0);
        r.SetScissor(cell.x, cell.y, int(std::ceil(cell.width)), int(std::ceil(cell.height)));
        r.DisableDistanceField();
        r.SetTextures(nullptr, nullptr);
        // The cell cleared to nothing, then the front over it.
        r.SetBlendMode(Vesk::kBlendNone);
        r.SetColor(0, false);
        const Vesk::Vec3 all[4] = {{-w, -h, 0}, {2 * w, -h, 0}, {2 * w, 2 * h, 0}, {-w, 2 * h, 0}};
        r.DrawQuad(all, nullptr, nullptr, false);
        r.SetBlendMode(Vesk::kBlendPremultiplied);
        r.SetColor(0xFFFFFFFF, false);
        cell.draw(r, cell.pass, cell.current, cell.anim);
        cell.drawn = true;
        cell.draw = nullptr;
        ++m_cellDraws;
    }
    m_toDraw.erase(m_toDraw.begin(), m_toDraw.begin() + std::ptrdiff_t(done));
    r.PopState();
}

void FaceCache::ReleaseGpuObjects()
{
    m_page.Reset();
    for (Cell& cell : m_cells) cell = Emptied(cell);
    for (auto& [front, facts] : m_fronts) facts.cell = -1;
    m_toDraw.clear();
}

void FaceCache::Forget(const Area* front)
{
    auto it = m_fronts.find(front);
    if (it == m_fronts.end()) return;
    if (it->second.cell >= 0) {
        const int index = it->second.cell;
        Cell& cell = m_cells[size_t(index)];
        if (cell.owner == front) {
            cell = Emptied(cell);
            m_toDraw.erase(std::remove(m_toDraw.begin(), m_toDraw.end(), index), m_toDraw.end());
        }
    }
    m_fronts.erase(it);
}

int FaceCache::GetUsedCellCount() const
{
    int used = 0;
    for (const Cell& cell : m_cells) used += cell.owner != nullptr;
    return used;
}

bool FaceCache::DrewFromCell(const Area* front) const
{
    auto it = m_fronts.find(front);
    return it != m_fronts.end() && it->second.fromCell;
}

}  // namespace Duv
