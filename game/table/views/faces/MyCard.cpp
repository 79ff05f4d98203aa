/*
 * Gives card faces their rows of blue and yellow tokens, a radio button beside the card and a
 * front built on first use. The length of a token list gives the next token its slot, so tokens
 * are taken back from the end. The radio may be moved to an overlay root outside the card, yet the
 * card keeps its reference. Faces ask one replaceable environment for screen measures and that
 * root, and a built-in one stands in until another is installed.
 */
#include "game/table/views/faces/MyCard.h"

#include <cstring>

#include "engine/app/app/BaseGame.h"
#include "engine/app/render/Texture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "framework/ui/core/Area.h"
#include "game/table/scene/TableButtons.h"
#include "game/table/views/faces/FaceArt.h"
#include "game/table/views/faces/FaceEnvironment.h"

namespace Zov {

namespace {

// Two yellow rows fit, at 170 and 195, before the blue ones begin at 220.
constexpr float kBlueFirstRow = 220, kYellowFirstRow = 170, kRowStep = 25;

FaceEnvironment& DefaultEnvironment()
{
    static NullFaceEnvironment environment;
    return environment;
}

// A function-local static is set up on first use, even if that comes during the start-up of other
// statics. Returning a reference lets getter and setter share one pointer.
FaceEnvironment*& InstalledEnvironment()
{
    static FaceEnvironment* environment = nullptr;
    return environment;
}

// The copied reference keeps the token alive once the list drops its own. The token is not
// detached from its parent here.
Vesk::RefPtr<Duv::Component> Pop(MyCard::TokenList& list)
{
    if (list.empty()) return nullptr;
    Vesk::RefPtr<Duv::Component> token = list.back();
    list.pop_back();
    return token;
}

}  // namespace

// Falls back to 1 without a usable screen, which also avoids dividing by 0. A device height of
// 1080 on a design height of 1536 gives about 0.70.
float FaceEnvironment::GetPixelsPerUnitY() const
{
    Vesk::BaseGame* game = Vesk::GetGame();
    const Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    if (!screen || screen->GetDesignHeight() <= 0) return 1;
    return float(screen->GetDeviceHeight()) / float(screen->GetDesignHeight());
}

float FaceEnvironment::GetDesignWidth() const
{
    Vesk::BaseGame* game = Vesk::GetGame();
    const Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    return screen && screen->GetDesignWidth() > 0 ? float(screen->GetDesignWidth()) : 2048.0f;
}

float FaceEnvironment::GetDesignHeight() const
{
    Vesk::BaseGame* game = Vesk::GetGame();
    const Vesk::VirtualScreen* screen = game ? game->GetVirtualScreen() : nullptr;
    return screen && screen->GetDesignHeight() > 0 ? float(screen->GetDesignHeight()) : 1536.0f;
}

FaceEnvironment& GetFaceEnvironment()
{
    FaceEnvironment* installed = InstalledEnvironment();
    return installed ? *installed : DefaultEnvironment();
}

// Stores the bare pointer: the environment must stay alive while installed, and null brings back
// the default.
void SetFaceEnvironment(FaceEnvironment* environment) { InstalledEnvironment() = environment; }

MyCard::MyCard() = default;

// ShowRadio may have hung the radio under the overlay root, where it would otherwise stay after
// the card is gone.
MyCard::~MyCard()
{
    if (m_radio) m_radio->RemoveFromParent();
}

bool MyCard::IsKindOf(const char* typeName) const
{
    return (typeName && !std::strcmp(typeName, kMyCardTypeName)) || Duv::CompositeCard::IsKindOf(typeName);
}

void MyCard::PrepareFront()
{
    if (m_faceBuilt) return;
    m_faceBuilt = true;  // first: the build itself asks for the front
    BuildFront();
}

// Seven tokens to a row, 30 apart: blue index 9 gets x 50 + 60 = 110 and y 220 + 25 = 245.
void MyCard::PlaceToken(Duv::Component* token, int index, float firstRow, float rowStep)
{
    token->SetSize(m_tokenWidth, m_tokenHeight);
    token->SetByCenter(true);
    AddChildAt(token, 50.0f + 30.0f * float(index % 7), firstRow + rowStep * float(index / 7));
    token->SetDrawLayer(-999);
    token->SetAnimLayer(-999);
}

// Placed before it is appended, since the list size is the index of the new token.
void MyCard::AddBlueToken(Duv::Component* token)
{
    if (!token) return;
    PlaceToken(token, int(m_blueTokens.size()), kBlueFirstRow, kRowStep);
    m_blueTokens.emplace_back(token);
}

void MyCard::AddYellowToken(Duv::Component* token)
{
    if (!token) return;
    PlaceToken(token, int(m_yellowTokens.size()), kYellowFirstRow, kRowStep);
    m_yellowTokens.emplace_back(token);
}

Duv::Component* MyCard::GetLastBlueToken() const { return m_blueTokens.empty() ? nullptr : m_blueTokens.back().Get(); }

Duv::Component* MyCard::GetLastYellowToken() const
{
    return m_yellowTokens.empty() ? nullptr : m_yellowTokens.back().Get();
}

Vesk::RefPtr<Duv::Component> MyCard::PopBlueToken() { return Pop(m_blueTokens); }
Vesk::RefPtr<Duv::Component> MyCard::PopYellowToken() { return Pop(m_yellowTokens); }

void MyCard::ApplyBlueTokenChanges()
{
    for (auto& t : m_blueTokens) t->ApplyChanges();
}

void MyCard::ApplyYellowTokenChanges()
{
    for (auto& t : m_yellowTokens) t->ApplyChanges();
}

void MyCard::AnimateBlueTokenChanges(float duration, int32_t easing)
{
    for (auto& t : m_blueTokens) t->AnimateChanges(duration, easing, false);
}

void MyCard::AnimateYellowTokenChanges(float duration, int32_t easing)
{
    for (auto& t : m_yellowTokens) t->AnimateChanges(duration, easing, false);
}

void MyCard::InheritBlueTokenLayers()
{
    for (auto& t : m_blueTokens) t->SetDrawLayer(-999), t->SetAnimLayer(-999);
}

void MyCard::InheritYellowTokenLayers()
{
    for (auto& t : m_yellowTokens) t->SetDrawLayer(-999), t->SetAnimLayer(-999);
}

void MyCard::SetBlueTokensVisible(bool visible)
{
    for (auto& t : m_blueTokens) t->SetVisible(visible);
}

void MyCard::SetYellowTokensVisible(bool visible)
{
    for (auto& t : m_yellowTokens) t->SetVisible(visible);
}

// Swaps the image on the tokens held now; tokens added later keep their own. Tokens that are not
// areas are skipped.
void MyCard::SetYellowTokenDetail(bool detail)
{
    const char* image = detail ? "GameScene/token_yellow_detail.png" : "GameScene/TokenYellow.png";
    for (auto& t : m_yellowTokens)
        if (auto* area = dynamic_cast<Duv::Area*>(t.Get())) {
            area->SetTexture(faceart::LoadTexture(image));
            area->SetKind(Duv::kBackgroundImage);
        }
}

void MyCard::ShowRadio()
{
    if (!m_radio) {
        m_radio = new Button("common/radio_unchecked.png", "common/radio_checked.png");
        m_radio->SetName("radio");
        m_radio->SetSize(80, 80);
        m_radio->SetByCenter(true);
    }
    m_radio->RemoveFromParent();
    // First placed relative to the card, so that LocalToWorld can give the position to carry over
    // to the root.
    AddChildAt(m_radio, GetWidth() + 5, -30);
    FaceEnvironment& environment = GetFaceEnvironment();
    Duv::Component* root = environment.GetOverlayRoot();
    if (root) {
        // Kept where it is on screen, above the table's cards.
        const Duv::Vec2f world = m_radio->LocalToWorld(0, 0);
        m_radio->RemoveFromParent();
        Duv::Component* anchor = environment.GetOverlayAnchor();
        // The anchor counts only while it is a direct child of the root; otherwise the radio is
        // simply added to the root.
        if (anchor && anchor->GetParent() == root) root->InsertChildBefore(m_radio, anchor);
        else root->AddChild(m_radio);
        const Duv::Vec3f local = root->WorldToLocal(world.x, world.y, 0);
        m_radio->SetPosition(local.x, local.y);
        m_radio->SetDrawLayer(3);
        m_radio->SetAnimLayer(3);
    }
    // Picks up a highlight set before the radio existed, which SetHighlighted could only store.
    m_radio->SetVisualState(m_highlighted ? Button::Pressed : Button::Normal);
    m_radio->SetVisible(true);
    m_radio->SetTapIgnored(false);
    environment.RegisterHotkeyComponent(m_radio);
}

// The button itself is kept, so the next ShowRadio reuses it and undoes both settings.
void MyCard::HideRadio()
{
    if (!m_radio) return;
    m_radio->SetVisible(false);
    m_radio->SetTapIgnored(true);
    m_radio->RemoveFromParent();
}

void MyCard::SetHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    if (m_radio) m_radio->SetVisualState(highlighted ? Button::Pressed : Button::Normal);
}

// Adds to the end of text, keeping what is there: the label from the tooltip table, a space, then
// effect.
void MyCard::AppendEffectTooltip(Vesk::String& text, const Vesk::String& effect)
{
    text += "<div color='555555'>";
    text += faceart::Text(faceart::kTooltips, Vesk::String("tooltip_effect"));
    text += " ";
    text += effect;
    text += "</div>";
}

}  // namespace Zov
