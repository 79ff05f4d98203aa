/*
 * Keeps a tree of reference-counted components, each with a logical geometry and colour that the
 * setters write and a displayed pair that drawing uses. Changes only mark a side dirty; the next
 * read recomputes it from the topmost stale ancestor down, so parents are ready before their
 * children. Tick advances the timelines, then the children, and last takes out children marked for
 * removal. Draw walks the tree once for a given layer in list order, and the hit search walks it
 * in reverse, so the front component is found first. Callbacks may change the tree, which is why
 * references and list copies are held around them.
 */
#include "framework/ui/core/Component.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/app/BaseGame.h"
#include "engine/app/camera/Camera.h"
#include "engine/app/options/Options.h"
#include "engine/app/particles/EmitterSet.h"
#include "engine/app/render/Renderer.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/session/Player.h"
#include "framework/session/EventSession.h"
#include "framework/session/State.h"

namespace Duv {

namespace {

int32_t ClampLayer(int32_t layer)
{
    // The inherit marker is a special value, so it is let through before clamping could turn it
    // into an ordinary layer.
    if (layer == kLayerInherit) return layer;
    if (layer > kLayerMax) return kLayerMax;
    if (layer < kLayerMin) return kLayerMin;
    return layer;
}

}  // namespace

bool IsReplayingSavedGame()
{
    Vesk::RefPtr<EventSession> session = EventSession::GetCurrent();
    return session && session->GetReplayMode() == EventSession::kFastReplay;
}

float GetCurrentStateSpeedFactor()
{
    // The reference keeps the session alive while its state is read.
    Vesk::RefPtr<EventSession> session = EventSession::GetCurrent();
    State* state = session ? session->GetCurrentState() : nullptr;
    return state ? state->speedFactor : 1.0f;
}

Component::Component() = default;

Component::~Component()
{
    // The timelines write into this component: end them before it goes.
    if (m_timeline) m_timeline->Clear();
    if (m_pulsing) m_pulsing->Clear();
    if (m_flashing) m_flashing->Clear();
    std::vector<Vesk::RefPtr<Component>> children;
    // The list is emptied before the callbacks run, so they find no children here and cannot
    // disturb the loop.
    children.swap(m_children);
    for (auto& child : children) {
        // An earlier callback may have given this child a new parent, and that link must stay.
        if (child->m_parent != this) continue;
        child->m_parent = nullptr;
        child->OnParentChanged();
    }
}

bool Component::IsKindOf(const char* typeName) const { return typeName == kComponentTypeName; }

// --- tree --------------------------------------------------------------------------------------

void Component::DetachFrom(Component* component)
{
    if (component && component == m_parent) RemoveFromParent();
}

void Component::RemoveFromParent()
{
    // RemoveChild clears the parent link; it may release the last reference.
    if (m_parent) m_parent->RemoveChild(this);
}

void Component::MarkAllDirty()
{
    MarkTransformDirty(true, true);
    m_colorDirty = true;
    m_shownColorDirty = true;
}

Component* Component::AddChild(Component* child)
{
    if (!child) return nullptr;
    // A child that is already here keeps its place in the drawing order, and no callback runs.
    if (child->m_parent == this) return child;
    // Leaving the old parent may release the last other reference, so the child is held until the
    // new list has it.
    Vesk::RefPtr<Component> keep(child);
    child->RemoveFromParent();
    child->m_parent = this;
    // Matrices and colours build on the parent's, so a new parent makes both the logical and
    // displayed ones stale.
    child->MarkAllDirty();
    // The last in the list is drawn last, on top of its siblings.
    m_children.push_back(keep);
    child->OnParentChanged();
    OnChildAdded(child);
    return child;
}

// The iterator must be taken after RemoveFromParent, because erasing the child from this same list
// would invalidate it.
void Component::AttachChild(Component* child, std::vector<Vesk::RefPtr<Component>>::iterator where)
{
    // where is an index into the list as it is after the child has left it.
    m_children.insert(where, Vesk::RefPtr<Component>(child));
    child->m_parent = this;
    child->MarkAllDirty();
    child->OnParentChanged();
}

// Puts the child first in the list, so it is drawn beneath its siblings. Unlike AddChild, this
// also moves a child that is already here.
Component* Component::AddChildAtBack(Component* child)
{
    if (!child) return nullptr;
    Vesk::RefPtr<Component> keep(child);
    child->RemoveFromParent();
    AttachChild(child, m_children.begin());
    return child;
}

Component* Component::InsertChildBefore(Component* child, Component* sibling)
{
    if (!child) return nullptr;
    Vesk::RefPtr<Component> keep(child);
    child->RemoveFromParent();
    // The search comes after the removal. A sibling that is not found, or is the child itself,
    // gives the end of the list, so the child becomes the last.
    auto it = std::find(m_children.begin(), m_children.end(), sibling);
    AttachChild(child, it);
    return child;
}

Component* Component::InsertChildAfter(Component* child, Component* sibling)
{
    if (!child) return nullptr;
    Vesk::RefPtr<Component> keep(child);
    child->RemoveFromParent();
    auto it = std::find(m_children.begin(), m_children.end(), sibling);
    // The end iterator must not be advanced; an unknown sibling again means the last place.
    if (it != m_children.end()) ++it;
    AttachChild(child, it);
    return child;
}

Component* Component::AddChildAt(Component* child, float x, float y)
{
    // If the child is already here, AddChild does nothing and just its position changes.
    AddChild(child);
    if (child) child->SetPosition(x, y);
    return child;
}

Component* Component::AddChildAtRotated(Component* child, float x, float y, float angle)
{
    AddChildAt(child, x, y);
    if (child) child->SetRotation(angle);
    return child;
}

void Component::SetParent(Component* parent)
{
    if (parent == m_parent) return;
    if (parent) {
        parent->AddChild(this);
        return;
    }
    // The marking comes first because the removal may release the last reference, after which this
    // object must not be touched.
    MarkAllDirty();
    RemoveFromParent();
}

void Component::SetParentAt(Component* parent, float x, float y)
{
    // With a null parent, SetParent may drop the last reference, yet SetPosition still has to run.
    Vesk::RefPtr<Component> keep(this);
    SetParent(parent);
    SetPosition(x, y);
}

void Component::RemoveChild(Component* child)
{
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    // Erasing drops the list's reference, and the two callbacks still need the child.
    Vesk::RefPtr<Component> keep(child);
    m_children.erase(it);
    child->m_parent = nullptr;
    child->OnParentChanged();
    OnChildRemoved(child);
}

void Component::RemoveAllChildren()
{
    // The loop runs over a copy because OnParentChanged may change the list. A child that has
    // moved elsewhere by its turn is skipped.
    std::vector<Vesk::RefPtr<Component>> children = m_children;
    for (auto& child : children) {
        if (child->m_parent != this) continue;
        child->m_parent = nullptr;
        child->OnParentChanged();
    }
    m_children.clear();
}

// Moves the component to another parent or, with a null one, out of the tree. With keepOnScreen
// its position, and under a new parent its scale too, is converted first; the angle is left as it
// is.
void Component::Reparent(Component* parent, bool keepOnScreen)
{
    Vesk::RefPtr<Component> keep(this);
    if (keepOnScreen && parent) {
        float ratioX = 1, ratioY = 1;
        if (m_parent) {
            const float nx = parent->GetWorldScaleX(), ny = parent->GetWorldScaleY();
            // From a parent with world scale 2 to one with 0.5 the ratio is 4, so a scale of 1
            // becomes 4. A new parent scaled to 0 leaves the scale alone.
            ratioX = nx != 0 ? m_parent->GetWorldScaleX() / nx : 1;
            ratioY = ny != 0 ? m_parent->GetWorldScaleY() / ny : 1;
        }
        // This must be read while the component still hangs under its old parent, since it uses
        // the present node matrix.
        const Vec2f at = parent->GetLocalPositionOf(this);
        SetParentAt(parent, at.x, at.y);
        SetScale(m_logical.scaleX * ratioX, m_logical.scaleY * ratioY);
    } else if (keepOnScreen) {
        // Without a parent, world and parent coordinates are the same, so the world origin becomes
        // the position.
        const Vec3f origin = GetNodeMatrix(false).GetTranslation();
        SetPosition(origin.x, origin.y);
        RemoveFromParent();
    } else if (parent) {
        SetParent(parent);
    } else {
        RemoveFromParent();
    }
}

bool Component::HasChild(const Component* component) const
{
    for (const auto& child : m_children)
        if (child.Get() == component) return true;
    return false;
}

bool Component::IsDescendantOf(const Component* ancestor, bool recursive) const
{
    if (!ancestor) return false;
    if (!recursive) return m_parent == ancestor;
    // The walk starts at the parent, so a component is not its own descendant.
    for (const Component* p = m_parent; p; p = p->m_parent)
        if (p == ancestor) return true;
    return false;
}

Component* Component::FindChild(const char* name) const
{
    // Looks at direct children only; the first with the name wins.
    if (!name) return nullptr;
    for (const auto& child : m_children)
        if (child->GetName() == name) return child;
    return nullptr;
}

// --- player and camera -----------------------------------------------------------------------

void Component::SetPlayer(Vesk::Player* player) { m_player = player; }

Vesk::Player* Component::GetPlayer() const
{
    // A player set here wins over one set on an ancestor, and the nearest ancestor wins over those
    // further up.
    if (Vesk::Player* own = m_player.Get()) return own;
    return FindPlayer();
}

Vesk::Player* Component::FindPlayer() const
{
    for (const Component* p = m_parent; p; p = p->m_parent)
        if (Vesk::Player* player = p->m_player.Get()) return player;
    return nullptr;
}

void Component::SetCamera(Vesk::Camera* camera) { m_camera = camera; }

Vesk::Camera* Component::GetCamera() const
{
    // The walk starts with this component, so its own camera comes first. HitTest relies on this
    // and reports no hit without a camera.
    for (const Component* p = this; p; p = p->m_parent)
        if (p->m_camera) return p->m_camera;
    return nullptr;
}

// --- geometry ----------------------------------------------------------------------------------

void Component::MarkTransformDirty(bool logical, bool displayed)
{
    // Flags are set on this component alone. The subtree is marked later, as UpdateTransform works
    // its way down.
    if (logical) m_logicalDirty = true;
    if (displayed) m_shownDirty = true;
}

void Component::SetPosition(float x, float y, bool keepChildren)
{
    // An unchanged position leaves the cached matrices valid.
    if (x == m_logical.x && y == m_logical.y) return;
    // Moving from x = 10 to 15 shifts the children by -5, so they stay where they were as long as
    // this component is neither scaled nor turned.
    if (keepChildren) MoveChildrenBy(m_logical.x - x, m_logical.y - y);
    m_logical.x = x;
    m_logical.y = y;
    MarkTransformDirty(true, false);
}

void Component::SetSize(float width, float height)
{
    if (width == m_logical.width && height == m_logical.height) return;
    m_logical.width = width;
    m_logical.height = height;
    m_halfExtentsDirty = true;
    MarkTransformDirty(true, false);
}

void Component::SetRotation(float radians)
{
    m_logical.angle = radians;
    MarkTransformDirty(true, false);
}

void Component::SetAngleX(float radians)
{
    m_logical.angleX = radians;
    MarkTransformDirty(true, false);
}

void Component::SetScale(float sx, float sy)
{
    m_logical.scaleX = sx;
    m_logical.scaleY = sy;
    m_halfExtentsDirty = true;
    MarkTransformDirty(true, false);
}

void Component::SetByCenter(bool byCenter)
{
    if (byCenter == m_byCenter) return;
    m_byCenter = byCenter;
    m_halfExtentsDirty = true;
    // Centring shifts both draw matrices, so both sides are marked, unlike in the other geometry
    // setters here.
    MarkTransformDirty(true, true);
}

void Component::ScaleToFit(float width, float height)
{
    // The smaller ratio keeps the proportions: 200 x 100 into 100 x 100 gives min(0.5, 1) = 0.5.
    // The logical width and height must not be 0.
    const float s = std::min(width / m_logical.width, height / m_logical.height);
    SetScale(s, s);
}

void Component::ScaleToSize(float width, float height)
{
    // Each axis is scaled by itself, so proportions may change. The result is 0.001 larger than
    // asked, and the logical size must not be 0.
    SetScale((width + 0.001f) / m_logical.width, (height + 0.001f) / m_logical.height);
}

void Component::CenterHorizontally()
{
    if (!m_parent) return;
    const float pw = m_parent->m_logical.width;
    // Placed by its centre, the component goes to the parent's middle. Otherwise its scaled width
    // counts: 50 at scale 2 in a parent of 200 gives x = 50. The parent's own scale plays no part,
    // as positions are in its units.
    const float x = m_byCenter ? pw / 2 : (pw - m_logical.width * m_logical.scaleX) / 2;
    SetPosition(x, m_logical.y);
}

void Component::CenterVertically()
{
    if (!m_parent) return;
    const float ph = m_parent->m_logical.height;
    const float y = m_byCenter ? ph / 2 : (ph - m_logical.height * m_logical.scaleY) / 2;
    SetPosition(m_logical.x, y);
}

void Component::MoveChildrenBy(float dx, float dy)
{
    for (auto& child : m_children) child->SetPosition(child->m_logical.x + dx, child->m_logical.y + dy);
}

Vec2f Component::GetCenter() const
{
    if (m_byCenter) return {m_logical.x, m_logical.y};
    return {m_logical.x + m_logical.width / 2, m_logical.y + m_logical.height / 2};
}

void Component::SetExtensionMargins(float left, float top, float right, float bottom)
{
    m_extLeft = left;
    m_extTop = top;
    m_extRight = right;
    m_extBottom = bottom;
}

// --- transforms --------------------------------------------------------------------------------

Component* Component::TopmostDirty(bool displayed, bool colour)
{
    // The walk does not stop at the first stale component but goes on to the root, so the highest
    // one is returned, or null when the whole chain is clean.
    Component* top = nullptr;
    for (Component* p = this; p; p = p->m_parent) {
        const bool dirty = colour ? (displayed ? p->m_shownColorDirty : p->m_colorDirty) : p->IsTransformDirty(displayed);
        if (dirty) top = p;
    }
    return top;
}

void Component::UpdateTransform(bool displayed)
{
    // An ancestor whose transform is stale recomputes its whole subtree,
    // this component included.
    Component* top = m_parent ? m_parent->TopmostDirty(displayed, false) : nullptr;
    if (top) {
        top->UpdateTransform(displayed);
        // The ancestor's pass normally covers this component; work is left only if it was marked
        // again meanwhile.
        if (!IsTransformDirty(displayed)) return;
    }
    // This clears the dirty flag before the children are visited. Were it still set, each child
    // would find this component stale and call back into it without end.
    ComputeTransform(displayed);
    for (auto& child : m_children) {
        // A child's matrix contains this one's, so it is stale even if the child itself did not
        // change.
        child->MarkTransformDirty(!displayed, displayed);
        child->UpdateTransform(displayed);
    }
}

void Component::ComputeTransform(bool displayed)
{
    if (displayed) m_animating = m_timeline && m_timeline->IsRunning();
    const ComponentGeometry& g = displayed ? m_shown : m_logical;
    float x = g.x, y = g.y;
    // Unless a timeline runs, the displayed position is taken straight from the logical one. Size,
    // scale and angles still come from the displayed geometry.
    if (displayed && !m_animating) {
        x = m_logical.x;
        y = m_logical.y;
    }
    Matrix43 local;
    if (g.scaleX != 1 || g.scaleY != 1) local = Matrix43::Scale(g.scaleX, g.scaleY);
    // Points are multiplied from the left, so they are scaled first, then turned about Z, X and Y,
    // then moved. Changing the order would make the scale or the turn act on the position too.
    local = local * Matrix43::RotationZ(g.angle) * Matrix43::RotationX(g.angleX) * Matrix43::RotationY(g.angleY) *
            Matrix43::Translation(x, y);
    // The parent's draw matrix is used, so child positions count from its top left corner even if
    // it is placed by its centre. A centred 100 x 40 parent at (200, 100) puts a child at (10, 10)
    // at (160, 90).
    if (m_parent) local = local * (displayed ? m_parent->m_shownMatrices.draw : m_parent->m_logicalMatrices.draw);
    Matrices& out = displayed ? m_shownMatrices : m_logicalMatrices;
    out.node = local;
    // The node's origin is the point that was positioned; the draw origin is the top left corner.
    // Shifting by half the size before the rest makes a centred component scale and turn about its
    // middle.
    out.draw = m_byCenter ? Matrix43::Translation(-g.width / 2, -g.height / 2) * local : local;
    out.node.Invert(out.nodeInverse);
    out.draw.Invert(out.drawInverse);
    m_corners[0] = {0, 0, 0};
    m_corners[1] = {g.width, 0, 0};
    m_corners[2] = {g.width, g.height, 0};
    m_corners[3] = {0, g.height, 0};
    if (displayed) {
        // Emitters follow the displayed node matrix, so they move along with an animation.
        if (m_emitters) m_emitters->SetTransform(out.node.ToTransform());
        m_shownDirty = false;
    } else {
        m_logicalDirty = false;
    }
}

const Matrix43& Component::GetNodeMatrix(bool displayed)
{
    // The check includes the ancestors, since a change higher up does not mark this component. The
    // reference returned is to the cached matrix, which a later update overwrites.
    if (TopmostDirty(displayed, false)) UpdateTransform(displayed);
    return displayed ? m_shownMatrices.node : m_logicalMatrices.node;
}

const Matrix43& Component::GetDrawMatrix(bool displayed)
{
    if (TopmostDirty(displayed, false)) UpdateTransform(displayed);
    return displayed ? m_shownMatrices.draw : m_logicalMatrices.draw;
}

const Matrix43& Component::GetInverseDrawMatrix(bool displayed)
{
    if (TopmostDirty(displayed, false)) UpdateTransform(displayed);
    return displayed ? m_shownMatrices.drawInverse : m_logicalMatrices.drawInverse;
}

Vec2f Component::LocalToWorld(float x, float y)
{
    const Vec3f p = GetDrawMatrix(false).TransformPoint({x, y, 0});
    return {p.x, p.y};
}

Vec2f Component::GetWorldCenter()
{
    // A component placed by its centre has its middle at its node's origin.
    const Vec3f middle = m_byCenter ? Vec3f{0, 0, 0} : Vec3f{m_logical.width / 2, m_logical.height / 2, 0};
    const Vec3f p = GetNodeMatrix(false).TransformPoint(middle);
    return {p.x, p.y};
}

Vec3f Component::WorldToLocal(float x, float y, float z)
{
    return GetInverseDrawMatrix(false).TransformPoint({x, y, z});
}

Vec2f Component::DisplayedLocalToWorld(float x, float y)
{
    const Vec3f p = GetDrawMatrix(true).TransformPoint({x, y, 0});
    return {p.x, p.y};
}

Vec2f Component::GetLocalPositionOf(Component* other)
{
    if (!other) return {};
    // The node origin is the point SetPosition places, whether corner or centre, so the result can
    // be used directly as a position under this component.
    const Vec3f origin = other->GetNodeMatrix(false).GetTranslation();
    const Vec3f p = GetInverseDrawMatrix(false).TransformPoint(origin);
    return {p.x, p.y};
}

float Component::GetWorldScaleX() const
{
    float s = 1;
    // Multiplies the logical scales up to the root, so 2 inside 0.5 gives 1. Rotation does not
    // enter into it.
    for (const Component* p = this; p; p = p->m_parent) s *= p->m_logical.scaleX;
    return s;
}

float Component::GetWorldScaleY() const
{
    float s = 1;
    for (const Component* p = this; p; p = p->m_parent) s *= p->m_logical.scaleY;
    return s;
}

Vec2f Component::GetHalfExtents()
{
    if (TopmostDirty(false, false)) UpdateTransform(false);
    m_halfExtentsDirty = false;
    Vec2f half{m_logical.width * m_logical.scaleX / 2, m_logical.height * m_logical.scaleY / 2};
    Vesk::BaseGame* game = Vesk::GetGame();
    Vesk::Options* options = game ? game->GetOptions() : nullptr;
    const bool rightHanded = options ? options->IsRightHanded() : true;
    // A left-handed setting flips the sign of the horizontal half: a width of 100 at scale 1 gives
    // -50 instead of 50. Without a game or options, right-handed is assumed.
    if (!rightHanded) half.x = -half.x;
    return half;
}

// --- colour ----------------------------------------------------------------------------------

void Component::SetColor(const Color4& color)
{
    m_color = color;
    m_colorDirty = true;
}

void Component::SetAlpha(uint8_t a)
{
    m_color.a = a;
    m_colorDirty = true;
}

void Component::MarkColorDirty(bool displayed)
{
    if (displayed) m_shownColorDirty = true;
    else m_colorDirty = true;
}

void Component::UpdateColor(bool displayed)
{
    // Colours follow the same scheme as transforms: the highest stale ancestor updates its
    // subtree, and each component clears its flag before its children look up.
    Component* top = m_parent ? m_parent->TopmostDirty(displayed, true) : nullptr;
    if (top) {
        top->UpdateColor(displayed);
        if (!(displayed ? m_shownColorDirty : m_colorDirty)) return;
    }
    ComputeColor(displayed);
    for (auto& child : m_children) {
        child->MarkColorDirty(displayed);
        child->UpdateColor(displayed);
    }
}

void Component::ComputeColor(bool displayed)
{
    Color4 c = displayed ? m_shownColor : m_color;
    // The parent's effective colour already contains its own ancestors' tints, so one
    // multiplication is enough, and alpha is passed down as well.
    if (m_parent) c = MultiplyColor255(c, displayed ? m_parent->m_shownEffectiveColor : m_parent->m_effectiveColor);
    if (displayed) {
        if (HasEffect(kEffectFade)) {
            // A factor of 0.5 turns a red of 200 into 100; alpha stays. The result is stored as
            // the effective colour, so the children inherit the darkening.
            const float f = m_effects.fadeFactor;
            c.r = uint8_t(float(c.r) * f);
            c.g = uint8_t(float(c.g) * f);
            c.b = uint8_t(float(c.b) * f);
        }
        m_shownEffectiveColor = c;
        m_shownColorDirty = false;
    } else {
        m_effectiveColor = c;
        m_colorDirty = false;
    }
}

const Color4& Component::GetEffectiveColor(bool displayed)
{
    if (TopmostDirty(displayed, true)) UpdateColor(displayed);
    return displayed ? m_shownEffectiveColor : m_effectiveColor;
}

// --- layers ------------------------------------------------------------------------------------

void Component::SetDrawLayer(int32_t layer) { m_drawLayer = ClampLayer(layer); }
void Component::SetAnimLayer(int32_t layer) { m_animLayer = ClampLayer(layer); }

void Component::SetDrawLayerRecursive(int32_t layer)
{
    // This overwrites layers set on descendants, also with the inherit marker.
    SetDrawLayer(layer);
    for (auto& child : m_children) child->SetDrawLayerRecursive(layer);
}

void Component::SetAnimLayerRecursive(int32_t layer)
{
    SetAnimLayer(layer);
    for (auto& child : m_children) child->SetAnimLayerRecursive(layer);
}

void Component::SetLayersRecursive(int32_t layer)
{
    SetDrawLayerRecursive(layer);
    SetAnimLayerRecursive(layer);
}

int32_t Component::GetDrawLayer(int32_t inherited) const
{
    if (m_drawLayer != kLayerInherit) return m_drawLayer;
    // The layer handed down by Draw saves the walk up the tree; callers without one pass the
    // inherit marker. If no ancestor has a layer, 0 is used, and 1 for the animation layer.
    if (inherited != kLayerInherit) return inherited;
    for (const Component* p = m_parent; p; p = p->m_parent)
        if (p->m_drawLayer != kLayerInherit) return p->m_drawLayer;
    return 0;
}

int32_t Component::GetAnimLayer(int32_t inherited) const
{
    if (m_animLayer != kLayerInherit) return m_animLayer;
    if (inherited != kLayerInherit) return inherited;
    for (const Component* p = m_parent; p; p = p->m_parent)
        if (p->m_animLayer != kLayerInherit) return p->m_animLayer;
    return 1;
}

int32_t Component::GetCurrentLayer(int32_t inherited) const
{
    // The state of each component decides which of its two layers counts, so a resting child
    // inside an animating parent can inherit the parent's animation layer.
    auto own = [](const Component* c) { return c->IsAnimating() ? c->m_animLayer : c->m_drawLayer; };
    int32_t layer = own(this);
    if (layer != kLayerInherit) return layer;
    if (inherited != kLayerInherit) return inherited;
    const Component* last = this;
    for (const Component* p = m_parent; p; p = p->m_parent) {
        last = p;
        layer = own(p);
        if (layer != kLayerInherit) return layer;
    }
    // When nobody in the chain has a layer, the root's state decides: 1 while it animates,
    // otherwise 0.
    return last->IsAnimating() ? 1 : 0;
}

// --- clipping ----------------------------------------------------------------------------------

void Component::SetClipRect(Vec2f corner0, Vec2f corner1)
{
    m_clip[0] = corner0;
    m_clip[1] = corner1;
}

void Component::ResetClipRect()
{
    if (IsAnimating()) SetClipRect({0, 0}, {m_shown.width, m_shown.height});
    else SetClipRect({0, 0}, {m_logical.width, m_logical.height});
}

// --- drawing -----------------------------------------------------------------------------------

void Component::Draw(Vesk::Renderer& context, int32_t passLayer, int32_t inheritedCurrent, int32_t inheritedAnim)
{
    // Without a displayed area the children and emitters are skipped too.
    if (m_shown.width <= 0 || m_shown.height <= 0) return;
    // Camera and scissor change the renderer for the whole subtree, so the state is saved only
    // when one of them is used.
    const bool saved = m_camera || m_clipEnabled;
    if (saved) context.PushState();
    if (m_camera) m_camera->Apply(context);
    const int32_t anim = GetAnimLayer(inheritedAnim);
    const int32_t current = GetCurrentLayer(inheritedCurrent);
    if (m_clipEnabled) {
        if (m_clipToOwnSize) ResetClipRect();
        Vec2f a = DisplayedLocalToWorld(m_clip[0].x, m_clip[0].y);
        Vec2f b = DisplayedLocalToWorld(m_clip[1].x, m_clip[1].y);
        Vesk::BaseGame* game = Vesk::GetGame();
        // The scissor is set in surface pixels, so the corners go from local to world to surface.
        // Without a virtual screen the world values are used as they are.
        if (Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr) {
            const Vesk::ScreenPoint pa = screen->DesignToSurface(a.x, a.y), pb = screen->DesignToSurface(b.x, b.y);
            a = {pa.x, pa.y};
            b = {pb.x, pb.y};
        }
        // Negative corners are cut to 0 before the size is taken: from -20 to 80 gives a start of
        // 0 and a width of 80, and from -50 to -10 a width of 0.
        const int32_t x0 = std::max(0, int32_t(a.x)), y0 = std::max(0, int32_t(a.y));
        const int32_t x1 = std::max(0, int32_t(b.x)), y1 = std::max(0, int32_t(b.y));
        context.SetScissor(x0, y0, x1 - x0, y1 - y0);
    }
    // Only drawing itself depends on the layer. The children are visited in every pass, because
    // they may lie on other layers.
    if (passLayer == current) {
        // Called for its side effect: colour and matrices are refreshed before the glow and the
        // component itself are drawn.
        GetEffectiveColor(true);
        if (TopmostDirty(true, false)) UpdateTransform(true);
        if (HasEffect(kEffectGlow)) DrawGlow(context);
        DrawSelf(context);
    }
    DrawChildren(context, passLayer, current, anim);
    // Drawn after the children, so particles of the same pass come on top of them.
    if (m_emitters && passLayer == m_emitterLayer && m_emitters->HasUnfinished()) m_emitters->Draw(context);
    if (saved) context.PopState();
}

void Component::DrawChildren(Vesk::Renderer& context, int32_t passLayer, int32_t current, int32_t anim)
{
    // A child may leave the tree while it draws (its own removal later is
    // the rule, but be safe): the one drawing is held, and drawing goes on
    // after it wherever it is now. (A copy of the list per component and
    // pass was a good part of a frame's drawing.)
    for (size_t i = 0; i < m_children.size();) {
        const Vesk::RefPtr<Component> child = m_children[i];
        if (child->m_visible) child->Draw(context, passLayer, current, anim);
        if (i < m_children.size() && m_children[i] == child) {
            ++i;
            continue;
        }
        const auto it = std::find(m_children.begin(), m_children.end(), child);
        // If the child has gone, the next one has moved into its place, so i stays: when number 2
        // removes itself, the old number 3 is drawn next. If it merely moved, drawing goes on
        // behind its new place.
        if (it != m_children.end()) i = size_t(it - m_children.begin()) + 1;
    }
}

void Component::SetEmitters(Vesk::EmitterSet* emitters, int32_t layer)
{
    m_emitters = emitters;
    m_emitterLayer = layer;
    // The matrix is handed over at once, because ComputeTransform passes it on only when something
    // has changed.
    if (m_emitters) m_emitters->SetTransform(GetNodeMatrix(true).ToTransform());
}

// --- hits --------------------------------------------------------------------------------------

Component* Component::HitTest(float x, float y)
{
    if (!m_visible) return nullptr;
    Vesk::Camera* camera = GetCamera();
    if (!camera) return nullptr;
    const Vesk::Vec2 plane = camera->ScreenToPlane(x, y, true);
    const Matrix43& inverse = GetInverseDrawMatrix(true);
    // Two points on either side of the screen plane are taken into local space, where the line
    // through them is cut with z = 0. For an unturned component at depth 0, a.z = -1 and b.z = 1
    // give t = 0.5, the middle.
    const Vec3f a = inverse.TransformPoint({plane.x, plane.y, -1});
    const Vec3f b = inverse.TransformPoint({plane.x, plane.y, 1});
    float lx = a.x, ly = a.y;
    if (a.z != b.z) {
        const float t = a.z / (a.z - b.z);
        lx = a.x + (b.x - a.x) * t;
        ly = a.y + (b.y - a.y) * t;
    } else if (a.z != 0) {
        return nullptr;  // the ray runs beside the component's plane
    }
    // Left and top edges count as inside, right and bottom do not, so neighbours sharing an edge
    // are not both hit. A width of 100 with margins of 5 takes x from -5 up to, but not including,
    // 105.
    if (lx >= -m_extLeft && lx < m_shown.width + m_extRight && ly >= -m_extTop && ly < m_shown.height + m_extBottom)
        return this;
    return nullptr;
}

Component* Component::FindComponentAt(float x, float y, const char* gestureName, int32_t layer)
{
    // A miss here ends the search for the whole subtree, so a child reaching outside its parent's
    // box and margins is not found there.
    if (!HitTest(x, y)) return nullptr;
    const std::vector<Vesk::RefPtr<Component>> children = m_children;
    // Backwards through the list, so the child drawn last, on top, gets the first chance. Children
    // are asked even if this component's own layer does not match.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Component* found = (*it)->FindComponentAt(x, y, gestureName, layer)) return found;
    const int32_t own = IsAnimating() ? GetAnimLayer(kLayerInherit) : GetDrawLayer(kLayerInherit);
    if (own != layer) return nullptr;
    // A blocked gesture also stops the search here, so it does not reach components behind this
    // one.
    if (IsGestureBlocked(gestureName) || AcceptsGesture(gestureName, x, y)) return this;
    return nullptr;
}

void Component::Deactivate()
{
    ClearAcceptedGestures();
    ClearEffects();
    // A copy of the list, so that a child's Deactivate can change the tree without breaking the
    // loop.
    const std::vector<Vesk::RefPtr<Component>> children = m_children;
    for (const auto& child : children) child->Deactivate();
}

// --- tick --------------------------------------------------------------------------------------

bool Component::Tick(float elapsedMs)
{
    // An update or a timeline may take this component out of the tree, and the rest of the tick
    // still needs it.
    Vesk::RefPtr<Component> keep(this);
    const bool result = Update(elapsedMs);
    if (m_camera) m_camera->Update(elapsedMs);
    AnimateChanges(0.4f, 0, true);
    if (m_timeline) m_timeline->Advance(elapsedMs, this);
    if (m_flashing) m_flashing->Advance(elapsedMs, this);
    if (m_pulsing) {
        const float factor = GetCurrentStateSpeedFactor();
        // The time is divided by the speed factor: at factor 2, 16 ms count as 8. A factor of 0 is
        // left out to avoid dividing by it.
        m_pulsing->Advance(factor != 1.0f && factor != 0.0f ? elapsedMs / factor : elapsedMs, this);
    }
    const bool wasAnimating = m_animating;
    m_animating = m_timeline && m_timeline->IsRunning();
    // ComputeTransform takes the displayed position from another source when an animation starts
    // or ends, so the old matrix no longer holds.
    if (wasAnimating != m_animating) MarkTransformDirty(false, true);

    // Children may add or remove siblings while they tick. Those that have left are skipped, and
    // new ones wait for the next tick.
    const std::vector<Vesk::RefPtr<Component>> children = m_children;
    for (const auto& child : children)
        if (child->m_parent == this) child->Tick(elapsedMs);
    // Marked children are removed only now, after their siblings have ticked. The index stays
    // after a removal, because the next child moves into the free place.
    for (size_t i = 0; i < m_children.size();) {
        Vesk::RefPtr<Component> child = m_children[i];
        if (!child->m_removeLater) {
            ++i;
            continue;
        }
        // Cleared first, so that a child added again later is not removed at once.
        child->m_removeLater = false;
        child->m_parent = nullptr;
        OnChildRemoved(child);
        child->OnParentChanged();
        // The callbacks may have changed the list, so the child's place is looked up again instead
        // of using i.
        auto it = std::find(m_children.begin(), m_children.end(), child);
        if (it != m_children.end()) m_children.erase(it);
    }
    // Emitters count in seconds: 16 ms become 0.016.
    if (m_emitters) m_emitters->Update(elapsedMs / 1000.0f);
    return result;
}

// --- layout record -----------------------------------------------------------------------------

LayoutParams& Component::GetLayoutParams()
{
    // Made on first request, so components without layout settings carry just a null pointer. The
    // component owns the record.
    if (!m_layout) m_layout = std::make_unique<LayoutParams>();
    return *m_layout;
}

}  // namespace Duv
