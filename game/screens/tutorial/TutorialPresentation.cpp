// What the tutorial puts over the table: the speaking bubble that writes
// its line out, the hint line's cross-fade and its refusal flash, the
// pulsing components, the bobbing emphasis frames and the drag hand.
#include <algorithm>
#include <cmath>

#include "framework/ui/cards/Card.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/tokens/Token.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/table/cardlist/CardListScene.h"
#include "game/screens/tutorial/Tutorial.h"
#include "game/screens/tutorial/TutorialElements.h"
#include "game/table/dialogs/AvatarWithBid.h"
#include "game/table/dialogs/Dialog.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/board/MapObject.h"
#include "game/table/views/faces/CivilCard.h"
#include "game/table/views/panels/Avatar.h"
#include "game/table/widgets/ReadableColours.h"

namespace Zov {

namespace {

constexpr const char kImageFolder[] = "GameScene/Tutorial_desktop/";

Vesk::String TutorialImage(const char* name) { return Vesk::String(kImageFolder) + name; }

// Arrow pictures by kind 0 to 5; the dark variants while the card detail is shown.
const char* ArrowImage(int kind, bool dark)
{
    // Kinds 0 to 3 name the bubble's corner the arrow leaves from, 4 and 5 its left and right
    // side. Only kinds 3 and 5 have a dark picture; the others ignore the flag. Anything outside 0
    // to 4 falls to the right arrow, so Show must take its extra 10 off a kind before asking here.
    switch (kind) {
        case 0: return "Bubble-arrow-top-left.png";
        case 1: return "Bubble-arrow-bottom-left.png";
        case 2: return "Bubble-arrow-top-right.png";
        case 3: return dark ? "Bubble-arrow-bottom-right-dark.png" : "Bubble-arrow-bottom-right.png";
        case 4: return "Bubble-arrow-left.png";
        default: return dark ? "Bubble-arrow-right-dark.png" : "Bubble-arrow-right.png";
    }
}

// The point a bubble points at: the centre of a component placed by its
// centre, else its top-left corner, as the screen shows it.
Duv::Vec2f AnchorOf(Duv::Component& target)
{
    // BoxOf gives a centre, so its x and y serve directly. A component placed by its corner yields
    // that corner instead, and PointAt adds its own offsets where the middle is wanted.
    if (target.IsByCenter()) {
        const ScreenBox box = TutorialElements::BoxOf(target);
        return {box.x, box.y};
    }
    return target.DisplayedLocalToWorld(0, 0);
}

// Drawn at all: the component and every parent visible.
bool IsShown(const Duv::Component& component)
{
    for (const Duv::Component* c = &component; c; c = c->GetParent())
        if (!c->IsVisible()) return false;
    return true;
}

// The frames' sides: below, above, left, right, and their outward directions.
constexpr float kOutward[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
// Indexed by the same side number as kOutward, so the two tables must keep the same order.
const char* const kFrameImages[4] = {"emph-bottom.png", "emph-top.png", "emph-left.png", "emph-right.png"};

}  // namespace

// --- the speaking bubble -------------------------------------------------------------------------

TutorialTools::SpeakingBubble::SpeakingBubble() : Duv::Area(Duv::kBackgroundNone) { SetName("speakingBubble"); }

TutorialTools::SpeakingBubble::~SpeakingBubble()
{
    m_fullText = Vesk::String("");
    m_label.Reset();
    m_arrow.Reset();
    m_background.Reset();
}

// Picks an arrow kind k and shifts the anchor p, then leaves the layout to Show. A named placement
// wins over the target's own type; after that the first matching test decides, and a target
// matching none keeps kind 0 at its plain anchor. A kind above 10 asks for the same arrow with a
// narrower text: 15 is kind 5.
void TutorialTools::SpeakingBubble::PointAt(TutorialTools& tutorial, Duv::Component* target, const Vesk::String& text,
                                            const Vesk::String& placement)
{
    GameScene& scene = tutorial.GetScene();
    Duv::Area* root = scene.GetRoot();
    if (!root) return;
    // Used when there is no target: the middle of the table, three tenths down.
    Duv::Vec2f p{root->GetWidth() / 2, root->GetHeight() * 0.3f};
    int k = 0;
    const float uiScale = scene.GetScreenRatio();
    // While the deck overview covers the table the line is said there.
    auto* list = dynamic_cast<CardListScene*>(tutorial.GetSession().GetCardListScene());
    if (list && list->IsOverlayShown() && list->GetRoot()) {
        // Kind 5 puts the bubble to the left of x and keeps 90 units beside the panel for the
        // arrow. On a root 2048 wide x is 2068, so the panel ends at 1978.
        Show(*list->GetRoot(), root->GetWidth() + 20, root->GetHeight() * 0.3f, 5, text, uiScale);
        return;
    }
    if (target) p = AnchorOf(*target);
    // A target that exists but is hidden still places the bubble; only the arrow is left out.
    // Without a target the arrow stays.
    m_pointsAtShown = !target || IsShown(*target);
    const bool detail = scene.GetDetailCard() != nullptr;
    m_darkArrow = detail;
    if (!placement.IsEmpty()) {
        k = placement == "library" ? 3 : 0;
        if (placement == "swordsmen") {
            k = 2;
            p.y += 20;
        }
        if (placement == "up" || placement == "event") k = 3;
    } else if (target) {
        const ScreenBox box = TutorialElements::BoxOf(*target);
        Duv::Component* parent = target->GetParent();
        Duv::Component* grandparent = parent ? parent->GetParent() : nullptr;
        auto* card = dynamic_cast<CivilCard*>(target);
        const Vesk::String& defaultPlacement = tutorial.GetDefaultPlacement();
        if (parent && parent->IsKindOf(kAvatarWithBidTypeName)) {
            k = 15;
            p.x += 20;
            p.y -= 20;
        } else if (grandparent && dynamic_cast<Dialog*>(grandparent)) {
            const bool left = p.x < root->GetWidth() / 2;
            // The bubble extends towards the middle of the table: a target in the left half gets a
            // left-hand arrow, one in the right half a right-hand arrow. On a compact screen it
            // hangs below the target (0 or 2), otherwise it stands above (1 or 3).
            k = left ? (tutorial.IsCompactScreen() ? 0 : 1) : (tutorial.IsCompactScreen() ? 2 : 3);
        } else if (card) {
            const CardDefinition* definition = card->GetDefinition();
            // Tested before the wonder and location cases, so the effect card gets kind 1 whatever
            // card it is.
            if (target == tutorial.GetEffectCard()) {
                k = 1;
            } else if (definition && definition->IsWonder()) {
                k = 3;
            } else if (card->GetLocation() == 1) {
                if (detail) {
                    k = 4;
                    p.y += 0.125f * box.height;
                } else {
                    k = 0;
                    p.y += 0.25f * box.height;
                    if (scene.IsZoomOpen()) p.x -= 30, p.y -= 40;
                    // Compares the x already moved by the zoom's 30 units. Past 1200 the bubble
                    // extends to the left instead of the right.
                    if (p.x > 1200) k = 2;
                }
            } else if (card->GetLocation() == 0) {
                k = 1;
                p.y += 0.125f * box.height;
            } else if (card->GetLocation() == 2) {
                if (detail) {
                    k = 3;
                    p.y -= 20;
                } else if (defaultPlacement == "wonder") {
                    k = 2;
                    p.y -= 10;
                } else if (defaultPlacement == "up") {
                    k = 3;
                } else {
                    k = 5;
                    p.y -= 20;
                    // Takes back the 20 units just subtracted, so this placement ends at the plain
                    // anchor height.
                    if (defaultPlacement == "strength") p.y += 20;
                }
            }
        } else if (dynamic_cast<Duv::TokenBank*>(target)) {
            k = 1;
            p.x += 20;
        } else if (dynamic_cast<MapObject*>(target)) {
            k = 1;
            p.x += 20;
            // The 20 units are already added, so the bubble turns to the other side for anchors
            // beyond 1004.
            if (p.x > 1024) k = 3;
        } else if (dynamic_cast<Avatar*>(target)) {
            k = 5;
            const std::vector<Player*> seats = tutorial.GetSession().GetSeatedPlayers();
            // The cast is valid only while the tools passed in really are a Tutorial, as they are
            // when ShowSpeech passes itself. The empty check must stay ahead of front().
            if (defaultPlacement == "up" && !seats.empty() &&
                target == static_cast<Tutorial&>(tutorial).GetElements().Overview(seats.front()))
                k = 3;
        } else if (dynamic_cast<Duv::Token*>(target) && parent && dynamic_cast<Duv::TokenBank*>(parent)) {
            k = 1;
            // AnchorOf returned the corner here, so half the box is added to reach the token's
            // middle.
            if (!target->IsByCenter()) p.x += 0.5f * box.width, p.y += 0.5f * box.height;
        }
    }
    Show(*root, p.x, p.y, k, text, uiScale);
}

// Works from the text outwards: it measures the full line, sizes the panel round it, places the
// arrow, moves the whole inside the window and only then starts the reveal. Here x and y are the
// point the arrow aims at, not the bubble's corner.
void TutorialTools::SpeakingBubble::Show(Duv::Component& root, float x, float y, int k, const Vesk::String& text,
                                         float uiScale)
{
    float maxWidth = 920;
    if (k > 10) {
        maxWidth = uiScale < 0.89f ? 640 : 680;
        k -= 10;
    }
    m_arrowKind = k;
    // Names in the players' colours darkened as far as the bubble's paper asks.
    m_fullText = ReadableColourSpans(text, false);
    m_label = new Duv::BMLabel("#roboto", 0, 0, maxWidth, 100, m_fullText.CStr(), false);
    m_label->SetName("bubbleText");
    m_label->SetVAlign(Duv::BMLabel::kAlignTop);
    m_label->SetHAlign(Duv::BMLabel::kAlignLeft);
    m_label->SetLineMode(1);
    m_label->SetFontSize(32);
    m_label->SetTextColorRGBA(78, 55, 29, 255);
    // Measured with the whole text in the label, so the panel has its final size from the start
    // and doesn't grow while the line is written out.
    const Duv::Vec2f textSize = m_label->GetTextSize();
    const float w = textSize.x, h = textSize.y;
    m_label->SetSize(maxWidth, std::max(h, 1.0f));
    // A text within 100 units of the limit gets the full width plus 40 of padding on each side; a
    // shorter one is fitted. With a limit of 920, a text 850 wide gives 1000, one 500 wide gives
    // 580, and one 200 wide gives 280, which the next line raises to 400.
    float panelWidth = maxWidth - w < 100 ? maxWidth + 80 : w + 80;
    panelWidth = std::max(400.0f, panelWidth);
    const float panelHeight = std::max(k == 4 || k == 5 ? 160.0f : 140.0f, h + 80);

    m_background = Duv::Area::CreateNinePatch(TutorialImage("Bubble.png").CStr(), 0.3f, 0.7f, 0.3f, 0.7f);
    m_background->SetName("bubblePanel");
    m_background->SetSize(panelWidth, panelHeight);
    m_background->AddChildAt(m_label, 40, (panelHeight - h) / 2);

    m_arrow = new Duv::Area(TutorialImage(ArrowImage(k, m_darkArrow)).CStr(), Duv::kBackgroundImage);
    m_arrow->SetName("bubbleArrow");
    m_arrow->SetVisible(m_pointsAtShown);
    if (m_arrow->GetWidth() <= 0 || m_arrow->GetHeight() <= 0) m_arrow->SetSize(90, 90);
    const float aw = m_arrow->GetWidth();
    const float W = panelWidth, H = panelHeight;
    // The bubble's own box covers the panel and a 90 unit strip for the arrow, below or above it
    // for kinds 0 to 3 and beside it for 4 and 5.
    float bw = W, bh = H + 90;
    if (k == 4 || k == 5) bw = W + 90, bh = H;
    SetSize(bw, bh);
    float bx = x, by = y, panelX = 0, panelY = 0, arrowX = 0, arrowY = 0;
    // For kinds 0 and 1 the arrow's left edge falls on x (x - 60 + 60), for 2 and 3 its right
    // edge. Kinds 1 and 3 stand above the anchor but go no higher than -40: with y 200 and bh 270
    // the top would be -70, so it becomes -40 and the bubble reaches 30 below the anchor. An arrow
    // on the far side of the panel overlaps it by 30.
    switch (k) {
        case 0: bx = x - 60, by = y, panelY = 90, arrowX = 60; break;
        case 1: bx = x - 60, by = std::max(y - bh, -40.0f), arrowX = 60, arrowY = H - 30; break;
        case 2: bx = x - bw + 60, by = y, panelY = 90, arrowX = bw - 60 - aw; break;
        case 3: bx = x - bw + 60, by = std::max(y - bh, -40.0f), arrowX = bw - 60 - aw, arrowY = H - 30; break;
        case 4: bx = x, by = y, panelX = 90; break;
        default: bx = x - bw, by = y, arrowX = W - 30; break;
    }
    // A bubble that would stand past a side of the window moves in; its
    // arrow moves back along the edge, so that it still points at the anchor.
    if (k <= 3) {
        constexpr float kMargin = 8;
        // The largest bx that keeps the margin. When it is below the margin the bubble is too wide
        // for the window, and no shift to the left is made.
        const float right = root.GetWidth() - kMargin - bw;
        float shift = 0;
        if (bx < kMargin) shift = kMargin - bx;
        else if (root.GetWidth() > 0 && bx > right && right >= kMargin) shift = right - bx;
        // The bubble moves only as far as its arrow can make up for. With bw 1000, aw 90 and a
        // root 2048 wide, kind 0 at x 2000 starts at bx 1940 and wants a shift of -900. The arrow
        // would go to 960 but stops at 910, so the shift becomes -850, bx 1090, and the arrow
        // still begins at 2000. The arrow must not be wider than the bubble, or the clamp has no
        // valid range.
        const float movedArrow = std::clamp(arrowX - shift, 0.0f, bw - aw);
        shift = arrowX - movedArrow;
        bx += shift;
        arrowX = movedArrow;
    }
    SetPosition(bx, by);
    AddChildAt(m_background, panelX, panelY);
    AddChildAt(m_arrow, arrowX, arrowY);
    for (Duv::Component* part : {static_cast<Duv::Component*>(this), static_cast<Duv::Component*>(m_background.Get()),
                                 static_cast<Duv::Component*>(m_label.Get()), static_cast<Duv::Component*>(m_arrow.Get())})
        SetLayers(part, 7);
    root.AddChild(this);
    m_revealedMs = 0;
    m_revealComplete = false;
    // Cuts the label back at once, so the full text set for measuring isn't what the player first
    // sees. A budget of 0 already shows the first word.
    RevealText(0);
}

// Returns how many bytes of the text a budget of units pays for. It stops only at a space outside
// a tag, so neither a word nor a tag is cut. For "Take a card" a budget of 3 gives "Take" and 4
// gives "Take a". When no such space follows, the result is the whole length.
size_t TutorialTools::SpeakingBubble::RevealedLength(const Vesk::String& text, int budget)
{
    const char* s = text.CStr();
    const size_t n = size_t(text.Length());
    int sum = 0, elements = 0;
    size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '<') {
            // An empty tag "<>" works as a pause: it costs 11 units, about an eighth of a second
            // at RevealText's rate. Any other tag costs 1, however long it is.
            if (i + 1 < n && s[i + 1] == '>') sum += 10;
            while (i < n && s[i] != '>') ++i;
            ++i;
            sum += 1;
            ++elements;
        } else if (c == '.' && i + 2 < n && s[i + 1] == '.' && s[i + 2] == '.') {
            // A long pause of 51 units, over half a second, and one more for every five tags since
            // the last punctuation. Only the first dot is passed here; the other two are counted
            // as plain characters.
            sum += 51 + elements / 5;
            elements = 0;
            ++i;
        } else if ((c == '.' || c == '?' || c == '!') && i + 1 < n && s[i + 1] == ' ' && !(i > 0 && s[i - 1] == '.')) {
            // Costs the same as a plain character; what differs is that the tag count starts
            // again.
            sum += 1;
            elements = 0;
            ++i;
        } else if ((c == ',' || c == ';') && i + 1 < n && s[i + 1] == ' ') {
            sum += 1;
            elements = 0;
            ++i;
        } else {
            sum += 1;
            ++i;
        }
        if (sum > budget && i < n && s[i] == ' ') return i;
    }
    return n;
}

void TutorialTools::SpeakingBubble::RevealText(float ms)
{
    if (m_revealComplete || !m_label) return;
    m_revealedMs += ms;
    // 90 units a second: after 500 ms the budget is 45.
    const int budget = int(m_revealedMs / 1000 * 90);
    const size_t shown = RevealedLength(m_fullText, budget);
    // Reached as soon as the budget gets into the last word, since no space follows it.
    // UpdateHintLine waits for this flag before the hint fades in.
    if (shown >= size_t(m_fullText.Length())) {
        m_label->SetText(m_fullText.CStr());
        m_revealComplete = true;
        return;
    }
    // The copy gives the prefix its own terminating null, which the label's text needs.
    m_label->SetText(std::string(m_fullText.CStr(), shown).c_str());
}

void Tutorial::ShowSpeech(Duv::Component* target, const Vesk::String& text, const Vesk::String& placement)
{
    if (m_speakingBubble) {
        m_speakingBubble->RemoveFromParent();
        m_speakingBubble.Reset();
    }
    m_speakingBubble = new SpeakingBubble();
    m_speakingBubble->PointAt(*this, target, text, placement);
    // The frames already up stay in sight: the bubble goes under them.
    Duv::Component* parent = m_speakingBubble->GetParent();
    // Mixing the list with a temporary makes the conditional yield a copy, so inserting into the
    // parent doesn't disturb the loop. The parent is null when PointAt found no root. Stopping at
    // the first frame puts the bubble before all the frames under that parent.
    for (const auto& child : parent ? parent->GetChildren() : std::vector<Vesk::RefPtr<Duv::Component>>{}) {
        const bool frame = std::any_of(m_emphasisFrames.begin(), m_emphasisFrames.end(),
                                       [&](const Vesk::RefPtr<Duv::Area>& f) { return f.Get() == child.Get(); });
        if (frame) {
            parent->InsertChildBefore(m_speakingBubble.Get(), child.Get());
            break;
        }
    }
}

void Tutorial::CloseSpeakingBubble()
{
    if (!m_speakingBubble) return;
    // Set only when a bubble was really open; from then on ShowRefusalFlash returns at once while
    // the flag holds.
    m_noRefusalFlash = true;
    m_speakingBubble->RemoveFromParent();
    m_speakingBubble.Reset();
}

// --- the hint line ---------------------------------------------------------------------------------

void Tutorial::SetHintText(const Vesk::String& text, int style)
{
    Duv::BMLabel* label = m_elements->HintLabel();
    // While idle the label may have been given another text elsewhere; taking it over keeps the
    // comparison below true to what is on screen.
    if (m_hintPhase == 0 && label && label->GetText() != m_hintText) m_hintText = label->GetText();
    if (text == m_hintText && style == m_hintStyle) return;
    m_hintText = text;
    m_hintStyle = style;
    // A fade-out is already running and reads m_hintText when it ends, so the new text simply
    // takes the old one's place.
    if (m_hintPhase == 1) return;
    float fade = 250;
    // Fades out for as long as the line has been fading in: with 150 ms left on the timer it has
    // been 100 ms, so 100 ms is enough. In phase 2 nothing is visible yet, and 50 ms will do.
    if (m_hintPhase == 3) fade = 250 - m_hintTimer;
    if (m_hintPhase == 2) fade = 50;
    m_hintPhase = 1;
    m_hintTimer = fade;
    if (!label) return;
    label->ApplyChanges();
    label->SetAlpha(0);
    label->AnimateChanges(fade / 1000, 0, false);
}

void Tutorial::ShowHintKey(const char* key) { SetHintText(FormatText(key), 1); }

void Tutorial::ShowGenericHint() { SetHintText(FormatText("tut-hint-gen"), 2); }

void Tutorial::ClearHint() { SetHintText(Vesk::String(""), 0); }

// Steps the hint through its phases: 0 idle, 1 fading out, 2 waiting for the bubble, 3 fading in.
// The text is exchanged only at the end of phase 1, when the label is invisible. The timer counts
// milliseconds, while the label's animations take seconds.
void Tutorial::UpdateHintLine(float ms)
{
    Duv::BMLabel* label = m_elements->HintLabel();
    switch (m_hintPhase) {
        case 1:
            m_hintTimer -= ms;
            if (m_hintTimer > 0) return;
            if (label) label->SetText(m_hintText.IsEmpty() ? " " : m_hintText.CStr());
            // A cleared hint has nothing to fade in, so the label stays at alpha 0 and the line
            // goes idle.
            if (m_hintStyle == 0) {
                m_hintPhase = 0;
                return;
            }
            if (label) {
                label->SetFontSize(m_hintStyle == 1 ? 50 : 40);
                label->SetHAlign(Duv::BMLabel::kAlignCentre);
            }
            m_hintPhase = 2;
            return;
        case 2: {
            // The line comes in once the bubble has written its own out.
            if (m_speakingBubble && m_speakingBubble->GetParent() && m_speakingBubble->IsVisible() &&
                !m_speakingBubble->IsRevealComplete())
                return;
            if (label) {
                label->ApplyChanges();
                label->SetAlpha(m_hintStyle == 1 ? 216 : 178);
                label->AnimateChanges(0.25f, 0, false);
            }
            m_hintTimer = 250;
            m_hintPhase = 3;
            return;
        }
        case 3:
            m_hintTimer -= ms;
            if (m_hintTimer <= 0) m_hintPhase = 0;
            return;
        default: return;
    }
}

void Tutorial::ShowRefusalFlash()
{
    if (m_noRefusalFlash) return;
    // Counted even when the table has no hint bar, but not while the flash is muted.
    ++m_flashes;
    Duv::Area* bar = m_elements->HintBar();
    if (!bar) return;
    bar->ApplyChanges();
    bar->SetColor(255, 128, 128, 255);
    bar->AnimateColor(0.3f, 0, 0);
    // The way back follows on the bar's own timeline.
    bar->SetNextAnimationDelay(0.3f);
    bar->SetColor(255, 255, 255, 255);
    bar->AnimateColor(0.3f, 0, 0);
}

// --- pulsing ------------------------------------------------------------------------------------------

void Tutorial::OnTableRefreshed()
{
    for (const auto& component : m_pulsingComponents)
        if (component) component->SetEffect("pulsing", false);
}

void Tutorial::AddPulsingComponent(Duv::Component* component)
{
    // Only records the component; the effect is switched on in OnTableRefreshed. Adding one twice
    // makes two entries, and RemovePulsingComponent drops one of them, so each addition needs its
    // own removal.
    if (component) m_pulsingComponents.emplace_back(component);
    m_session->RefreshTable();
}

void Tutorial::RemovePulsingComponent(Duv::Component* component)
{
    auto it = std::find_if(m_pulsingComponents.begin(), m_pulsingComponents.end(),
                           [component](const Vesk::RefPtr<Duv::Component>& c) { return c.Get() == component; });
    if (it != m_pulsingComponents.end()) {
        (*it)->SetEffect("pulsing", true);
        // Dropped before the refresh, because OnTableRefreshed would otherwise switch the effect
        // on again.
        m_pulsingComponents.erase(it);
    }
    m_session->RefreshTable();
}

void Tutorial::ClearPulsingComponents()
{
    for (const auto& component : m_pulsingComponents)
        if (component) component->SetEffect("pulsing", true);
    m_pulsingComponents.clear();
    m_session->RefreshTable();
}

// --- emphasis frames ------------------------------------------------------------------------------------

void Tutorial::AddEmphasisFrame(float delayMs, Duv::Component* target, int side, float dx, float dy)
{
    // A side outside the tables adds no frame, so it uses up no index for RemoveEmphasisFrame.
    if (side < 0 || side > 3) return;
    Vesk::RefPtr<Duv::Area> frame(new Duv::Area(TutorialImage(kFrameImages[side]).CStr(), Duv::kBackgroundImage));
    frame->SetName("emphasisFrame");
    m_emphasisFrames.push_back(frame);
    // Must come before the fade below, since placing stops the frame's animations.
    PlaceEmphasisFrame(*frame, target, side, dx, dy);
    // Without its element on the board the frame keeps its index, unseen.
    frame->SetVisible(target != nullptr);
    frame->SetAlpha(0);
    frame->ApplyChanges();
    if (delayMs > 0) {
        // Held invisible for the delay, then faded in.
        frame->AnimateColor(delayMs / 1000, 0, 0);
        frame->SetNextAnimationDelay(delayMs / 1000);
    }
    frame->SetAlpha(255);
    frame->AnimateColor(0.15f, 0, 0);
}

void Tutorial::PlaceEmphasisFrame(Duv::Area& frame, Duv::Component* target, int side, float dx, float dy)
{
    float x = 0, y = 0;
    float ox = 0, oy = 0;
    if (target) {
        const ScreenBox box = TutorialElements::BoxOf(*target);
        // The frame's centre lies 42 units outside the target's edge. For a box centred at (500,
        // 300), 200 wide and 100 high, side 3 gives x 500 + 100 + 42 = 642 and the bob reaches
        // 662. Without a target dx and dy are the position itself, and the frame doesn't bob.
        x = box.x + kOutward[side][0] * (box.width / 2 + 42);
        y = box.y + kOutward[side][1] * (box.height / 2 + 42);
        ox = kOutward[side][0];
        oy = kOutward[side][1];
    }
    x += dx;
    y += dy;
    frame.SetByCenter(true);
    frame.SetScale(0.7f, 0.7f);
    Duv::Component* parent = m_elements->LayerRoot();
    // The layer root changes when the card list covers the table, so a frame placed again may have
    // to move over. The list of frames keeps it alive between the two parents.
    if (frame.GetParent() != parent) {
        frame.RemoveFromParent();
        if (parent) parent->AddChild(&frame);
    }
    SetLayers(&frame, 7);
    frame.StopAnimations();
    frame.SetPosition(x + 20 * ox, y + 20 * oy);
    frame.ApplyChanges();
    // It bobs towards the target and back, once a second, for ever.
    frame.SetPosition(x, y);
    frame.AnimatePosition(0.5f, 0, 0);
    frame.SetPosition(x + 20 * ox, y + 20 * oy);
    frame.AnimatePosition(0.5f, 0, 0);
    frame.SetAnimationRepeat("position", 0);  // 0: for ever
}

void Tutorial::RemoveEmphasisFrame(int index)
{
    if (index < 0 || index >= int(m_emphasisFrames.size())) return;
    m_emphasisFrames[size_t(index)]->RemoveFromParent();
    // Later frames move down by one: after removing index 0, the former 1 is 0.
    m_emphasisFrames.erase(m_emphasisFrames.begin() + index);
}

void Tutorial::ClearEmphasisFrames()
{
    for (const auto& frame : m_emphasisFrames) frame->RemoveFromParent();
    m_emphasisFrames.clear();
}

// --- the drag hand ----------------------------------------------------------------------------------------

void Tutorial::RestartDragCursor()
{
    m_dragFading = false;
    // A negative clock holds the hand back for half a second; until it reaches 0, UpdateDragCursor
    // changes nothing on screen.
    m_dragClock = -500;
    m_dragActive = true;
}

void Tutorial::FadeDragCursor()
{
    // The hand stays active and keeps moving; UpdateDragCursor ends it once the fade has run its
    // 500 ms.
    m_dragFading = true;
    m_dragFadeClock = 0;
}

void Tutorial::UpdateDragCursor(float ms)
{
    if (!m_dragActive) return;
    m_dragClock += ms;
    if (m_dragClock < 0) return;
    const float length = std::hypot(m_dragToX - m_dragFromX, m_dragToY - m_dragFromY);
    const bool between = m_dragMode == 1;
    const float press = 500;
    // In mode 1 the time grows with the distance: 1024 units take 800 + 1000 = 1800 ms, a cycle of
    // 3300 ms with press and rest. In other modes a cycle is 500 + 700 + 1500 = 2700 ms.
    const float move = between ? 800 + 2000 * length / 2048 : 700;
    const float rest = between ? 1000 : 1500;
    const float endFade = between ? 250 : 200;
    const float cycle = press + move + rest;
    // The remainder within the cycle: 7000 ms at 3300 a cycle is two full rounds and t = 400.
    // During the rest no branch below applies, so alpha stays 0 and the hand is hidden.
    const float t = m_dragClock - cycle * std::trunc(m_dragClock / cycle);
    float x = m_dragFromX, y = m_dragFromY, lift = 0, alpha = 0;
    if (t < press) {
        const float u = t / press;
        // Falls from 1 to 0, quickly at first: a sixteenth into the press it is already 0.5. The
        // hand comes in from 80 right, 50 below and 150 lifted, and is fully opaque after 300 of
        // the 500 ms.
        const float e = 1 - std::pow(u, 0.25f);
        x += 80 * e;
        y += 50 * e;
        lift = 150 * e;
        alpha = u > 0.6f ? 1 : std::sqrt(u / 0.6f);
    } else if (t - press < move) {
        const float v = (t - press) / move;
        // The sine starts fast and slows towards the goal, the cube does the opposite: halfway
        // through, s is about 0.71 or 0.125.
        const float s = between ? std::sin(v * 3.14159265f / 2) : v * v * v;
        x = m_dragFromX * (1 - s) + m_dragToX * s;
        y = m_dragFromY * (1 - s) + m_dragToY * s;
        const float left = move - (t - press);
        alpha = left < endFade ? left / endFade : 1;
    }
    if (m_dragFading) {
        m_dragFadeClock += ms;
        if (m_dragFadeClock > 500) {
            alpha = 0;
            // No return here: this last call must still reach the branch below that hides both
            // pictures.
            m_dragActive = false;
        } else {
            alpha *= 1 - m_dragFadeClock / 500;
        }
    }
    Duv::Area* root = m_elements->Root();
    // Made on first use, and tried again on later calls while there is no root. The shadow is
    // added first so that the hand lies over it. The size is fixed at this moment.
    if (!m_dragCursor && root) {
        const float size = 450 * m_scene->GetScreenRatio();
        for (auto* made : {&m_dragShadow, &m_dragCursor}) {
            const bool shadow = made == &m_dragShadow;
            *made = new Duv::Area(TutorialImage(shadow ? "DragCursor-shadow.png" : "DragCursor.png").CStr(),
                                  Duv::kBackgroundImage);
            (*made)->SetName(shadow ? "dragShadow" : "dragCursor");
            (*made)->SetByCenter(true);
            (*made)->SetSize(size, size);
            SetLayers(made->Get(), 6);
            root->AddChild(*made);
        }
    }
    if (!m_dragCursor) return;
    if (alpha == 0) {
        m_dragCursor->SetVisible(false);
        m_dragShadow->SetVisible(false);
        return;
    }
    m_dragCursor->SetVisible(true);
    m_dragCursor->SetPosition(x, y - lift);
    m_dragCursor->SetAlpha(uint8_t(alpha * 255));
    m_dragShadow->SetVisible(true);
    m_dragShadow->SetPosition(x, y + 6);
    // The shadow stays at the ground point and grows fainter with the lift: at lift 150 the first
    // factor is 0.5, at 0 it is 1. Squaring alpha makes it fade sooner than the hand; its
    // strongest value is 191 of 255.
    m_dragShadow->SetAlpha(uint8_t(std::max(0.0f, 1 - lift / 300) * alpha * alpha * 0.75f * 255));
}

}  // namespace Zov
