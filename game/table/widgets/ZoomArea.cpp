/*
 * Lays out a player's cards enlarged over the table, one page at a time, by borrowing the table's
 * own card views. OpenPage and the arrows lead to ShowPage, which collects cards from the
 * ZoomSource. ShowCards then records each view's old state, and Layout picks the page's
 * arrangement and calls PlaceCard for every scale and position. ReturnCards undoes the loan, so it
 * has to run while m_player and the lists still describe the old page. m_cards and m_saved run in
 * parallel by index, and m_columns and m_rows must be set before PlaceCard is called.
 */
#include "game/table/widgets/ZoomArea.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/app/app/BaseGame.h"
#include "engine/app/camera/Camera.h"
#include "engine/app/input/Gesture.h"
#include "engine/app/screen/VirtualScreen.h"
#include "engine/core/NameTables.h"
#include "engine/core/StringManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "game/rules/cards/CardDefinition.h"
#include "game/rules/image/PlayerImage.h"
#include "game/rules/player/Player.h"
#include "game/table/widgets/Label.h"
#include "game/table/widgets/Sounds.h"

namespace Zov {

namespace {

// The zoom is this much shorter than the screen, so a strip at the bottom stays uncovered.
constexpr float kControlStrip = 83;
constexpr float kArrowSize = 150;
// The pressed look of a tapped arrow or help button lasts this long.
constexpr float kTapFeedbackMs = 400;
constexpr float kOpenSeconds = 0.7f;
constexpr float kCloseSeconds = 0.2f;
constexpr float kLayoutSeconds = 0.4f;
constexpr char kHesku[] = "HESKU_VORLU";
constexpr char kSulkiro[] = "SULKIRO";

// True for design heights below about 1367, which is 0.89 * 1536. A height of 1200 is wide, 1536
// is not.
bool IsWideLayout() { return Vesk::GetGameDesignSize().height / 1536.0f < 0.89f; }

Vesk::String ZoomText(const char* key)
{
    Duv::Game* game = Duv::Game::Get();
    Vesk::RefPtr<Duv::StringManager> strings = game ? game->GetStringTable("gameStrings") : nullptr;
    // Without a string table the key itself is shown.
    return strings ? strings->GetString(key) : Vesk::String(key);
}

Sounds* GameSounds() { return Sounds::Get(); }

// The camera a component draws through that no ancestor gives it (null when
// it sees through its parent's).
Vesk::Camera* OwnCamera(const Duv::Component& view)
{
    Vesk::Camera* camera = view.GetCamera();
    const Duv::Component* parent = view.GetParent();
    return parent && parent->GetCamera() == camera ? nullptr : camera;
}

// GetNeighbourTooltip indexes this by page number, so the order must follow the page constants.
const char* const kTooltipKeys[] = {"tooltip_units",       "tooltip_civil_buildings", "tooltip_spec_techs", "",
                                    "tooltip_wonders",     "tooltip_see_colonies",    "tooltip_pacts"};

}  // namespace

ZoomSource::~ZoomSource() = default;

ZoomArea::ZoomArea(ZoomSource& source)
    : Duv::Area(Duv::kBackgroundNone), m_source(source), m_bottomReserve(IsWideLayout() ? 160.0f : 310.0f)
{
    SetKind(Duv::kBackgroundColor);
    SetAreaColor({0, 0, 0, 166});
    const Vesk::DesignSize screen = Vesk::GetGameDesignSize();
    SetSize(screen.width, screen.height - kControlStrip);
    SetPosition(0, 0);
    SetAlpha(0);
    // At least 150, and more when the players' overview is wider: 90 gives 150, 220 gives 220.
    // OpenPage works it out again, as the overview may have changed by then.
    m_rightMargin = std::max(150.0f, m_source.GetPlayersOverviewWidth());
    // A perspective camera looking straight down on the design screen from
    // its focal distance: the lifted cards lie flat and one to one.
    m_camera = new Vesk::Camera3D;
    SetCamera(m_camera);

    m_frame = new Duv::Area("common/ActionFrame.png", Duv::kBackgroundNinePatch);
    AddChild(m_frame);
    m_frame->SetVisible(false);
    const float ui = UIScale();
    m_title = new Label(ZoomText("label-common-tactics").CStr(), 0, 0, kStyleDialogTitle, 500, 55);
    m_title->SetFontSize(50);
    m_titlePlate = new Duv::Area("GameScene/dialogs/title.png", Duv::kBackgroundThreePatch);
    // Measured after the font size is set. A text 330 wide gives a plate of 500.
    m_titlePlate->SetSize(m_title->GetTextSize().x + 170, 60);
    m_titlePlate->SetScale(ui, ui);
    m_frame->AddChild(m_titlePlate);
    m_titlePlate->CenterHorizontally();
    m_titlePlate->AddChild(m_title);
    m_title->CenterHorizontally();
    m_helpButton = new Button("common/help.png", "common/help_pushed.png");
    m_helpButton->SetName("help");
    m_helpButton->SetSize(80, 80);
    m_helpButton->SetScale(ui, ui);
    // A first place only: LayoutUnits moves the button whenever it resizes the frame.
    m_frame->AddChildAt(m_helpButton, m_frame->GetWidth() - 80 * ui, 0);

    m_tacticArrow = new Duv::Area("GameScene/arrow.png", Duv::kBackgroundImage);
    m_tacticArrow->SetSize(44, 64);
    AddChild(m_tacticArrow);
    m_tacticArrow->SetVisible(false);

    for (auto* arrow : {&m_leftArrow, &m_rightArrow}) {
        const bool left = arrow == &m_leftArrow;
        const char* image = left ? "GameScene/ZOV_arrow_left.png" : "GameScene/ZOV_arrow_right.png";
        *arrow = new Button(image, image);
        (*arrow)->SetName(left ? "zoom-left" : "zoom-right");
        (*arrow)->SetByCenter(true);
        (*arrow)->SetSize(kArrowSize, kArrowSize);
        (*arrow)->SetScale(ui, ui);
        AddChild(*arrow);
        (*arrow)->AcceptGesture(Vesk::kTapGestureEvent);
    }
    // Comes after the arrows are sized and scaled, because their places are worked out from their
    // widths on screen.
    PlaceArrows();
}

ZoomArea::~ZoomArea() = default;

bool ZoomArea::IsKindOf(const char* typeName) const
{
    return typeName == kZoomAreaTypeName || Duv::Area::IsKindOf(typeName);
}

float ZoomArea::ArrowWidth(const Duv::Area* arrow) const { return arrow->GetWidth() * arrow->GetScaleX(); }

void ZoomArea::PlaceArrows()
{
    // Arrows are placed by their centres. With an area 2048 wide, a margin of 150 and arrows 150
    // wide, the left one is at 85 and the right one at 1823.
    const float lw = ArrowWidth(m_leftArrow), rw = ArrowWidth(m_rightArrow);
    m_leftArrow->SetPosition(lw * 0.5f + 10, GetHeight() * 0.5f);
    m_rightArrow->SetPosition(GetWidth() - rw * 0.5f - m_rightMargin, GetHeight() * 0.5f);
}

// --- opening, closing, paging ---------------------------------------------------------------------

void ZoomArea::OpenPage(Player* player, int page)
{
    // Must come before m_player changes: the cards on show go back to the player they were taken
    // from.
    if (m_open) Reset();
    // Set even if ShowPage finds no cards, so the arrows still know which page to count from.
    m_page = page;
    m_player = player;
    m_open = true;
    m_rightMargin = std::max(150.0f, m_source.GetPlayersOverviewWidth());
    PlaceArrows();
    if (Sounds* sounds = GameSounds()) sounds->PlayShowCardDetailSound();
    ShowPage(page);
    m_source.LayoutMarks(player, true);
    ApplyChanges();
    SetAlpha(255);
    AnimateAllProperties(kOpenSeconds, 0, 0);
    // Comes last, since it registers the cards now in m_cards and reads m_page.
    EnableInput();
}

void ZoomArea::Close()
{
    // Cards and token banks go back while m_player is still set, as the source is asked to return
    // them to that player.
    Reset();
    if (Sounds* sounds = GameSounds()) sounds->PlayHideCardDetailSound();
    m_source.LayoutMarks(m_player, false);
    m_open = false;
    m_player = nullptr;
    ApplyChanges();
    SetAlpha(0);
    AnimateAllProperties(kCloseSeconds, 0, 0);
    // A closed zoom lets the table beneath take every gesture.
    for (Duv::Component* c : {static_cast<Duv::Component*>(this), static_cast<Duv::Component*>(m_leftArrow.Get()),
                              static_cast<Duv::Component*>(m_rightArrow.Get())}) {
        c->SetTapIgnored(true);
        c->SetSwipeIgnored(true);
        c->SetDoubleTapIgnored(true);
        c->SetDragIgnored(true);
        c->SetMouseoverIgnored(true);
    }
}

void ZoomArea::Reset()
{
    // ReturnCards reads m_cards and m_saved side by side, so both are cleared only after it.
    ReturnCards();
    ReturnTokenBanks();
    ClearSideItems();
    m_cards.clear();
    m_saved.clear();
    m_page = kZoomClosed;
}

void ZoomArea::ReturnCards()
{
    // Each view takes one of three ways back: the board takes it itself, it returns to its saved
    // parent, or, having had no parent, it fades out and leaves the zoom. The lists are left for
    // the caller to clear.
    for (size_t i = 0; i < m_cards.size(); ++i) {
        ZoomCard& card = m_cards[i];
        Duv::Component* view = card.view;
        if (!view) continue;
        if (m_source.ReturnToBoard(m_player, card)) continue;
        const Saved& saved = m_saved[i];
        if (saved.parent) {
            // Back to its place under its own camera, sliding from where it is on screen.
            view->Reparent(saved.parent, true);
            view->SetCamera(saved.camera);
            view->SetPosition(saved.x, saved.y);
            view->SetScale(saved.scaleX, saved.scaleY);
            // A board keeps its faces unseen under the building pictures:
            // they fade back to that as they slide home.
            view->SetAlpha(saved.alpha);
            view->SetVisible(saved.visible);
            view->SetDrawLayer(saved.drawLayer);
            view->SetAnimLayer(saved.animLayer);
        } else {
            view->StopAnimations();
            view->SetAlpha(0);
            if (view->GetParent() == this) RemoveChild(view);
        }
        view->AnimateChanges(kOpenSeconds, 2, false);
    }
}

void ZoomArea::ReturnTokenBanks()
{
    if (!m_tokenBanks) return;
    m_source.SetTokenBanksDetail(m_tokenBanks, false);
    // The local reference keeps the banks alive while the member is cleared. An empty m_tokenBanks
    // means that nothing is lifted, and Bottom and Layout rely on that.
    Vesk::RefPtr<Duv::Component> banks = m_tokenBanks;
    m_tokenBanks.Reset();
    m_source.ReturnTokenBanks(m_player, banks);
}

void ZoomArea::LiftTokenBanks()
{
    // Banks already lifted stay as they are, so paging between units and buildings does not fetch
    // them twice.
    if (m_tokenBanks) return;
    m_tokenBanks = m_source.GetTokenBanks(m_player);
    if (m_tokenBanks) m_source.SetTokenBanksDetail(m_tokenBanks, true);
}

int ZoomArea::NeighbourPage(int page, bool backwards)
{
    // The pages form a ring from 0 to kZoomPacts: back from 0 leads to kZoomPacts, and forward
    // from there leads to 0.
    if (backwards) return page - 1 < 0 ? kZoomPacts : page - 1;
    return page + 1 > kZoomPacts ? 0 : page + 1;
}

bool ZoomArea::HasContent(int page) const
{
    // Answers without moving any view. Wonders are judged from the player's image, so without a
    // player or an image that page counts as empty.
    const PlayerImage* image = m_player ? m_player->GetImage() : nullptr;
    switch (page) {
    case kZoomReserved:
    case kZoomClosed:
        return false;
    case kZoomWonders:
        return image && (image->unfinishedWonder || !image->completedWonders.empty());
    case kZoomColonies:
        return !m_source.CollectPage(kZoomColonies, m_player).empty();
    case kZoomPacts:
        return !m_source.CollectPage(kZoomPacts, m_player).empty();
    default:
        return true;
    }
}

void ZoomArea::ShowNeighbourPage(int fromPage, bool backwards)
{
    int page = fromPage;
    // The count bounds the walk, so it ends even when no page has cards to show.
    for (int tries = 0; tries < kZoomClosed; ++tries) {
        page = NeighbourPage(page, backwards);
        if (page == kZoomReserved) continue;
        if (ShowPage(page)) break;
    }
    // The cards have changed, so the new ones need their taps enabled and their hotkeys
    // registered.
    EnableInput();
    m_source.RefreshTable();
}

Vesk::String ZoomArea::GetNeighbourTooltip(int page, bool backwards) const
{
    int next = page;
    // Walks the ring as ShowNeighbourPage does, but asks HasContent, so looking for the name does
    // not turn the page.
    for (int tries = 0; tries < kZoomClosed; ++tries) {
        next = NeighbourPage(next, backwards);
        if (HasContent(next)) return m_source.GetTooltip(kTooltipKeys[next]);
    }
    return Vesk::String("");
}

bool ZoomArea::OnArrowTap(Duv::Component* component, Vesk::GestureEvent* event)
{
    if (!component || !event || event->GetTypeName() != Vesk::kTapGestureEvent) return false;
    const bool left = component == m_leftArrow.Get();
    if (!left && component != m_rightArrow.Get()) return false;
    if (Sounds* sounds = GameSounds()) sounds->PlayShowCardDetailSound();
    // The left arrow stands for a swipe to the right, and the right arrow for one to the left.
    // When the tutorial consumes the action the page does not turn, yet the tap counts as handled.
    if (!m_source.ConsumeTutorialTrigger(left ? TutorialAction::ZoomSwipeRight : TutorialAction::ZoomSwipeLeft)) {
        (left ? m_leftArrow : m_rightArrow)->FlashPressed(Button::Normal, kTapFeedbackMs);
        ShowNeighbourPage(m_page, left);
    }
    return true;
}

void ZoomArea::EnableInput()
{
    // Takes back the ignore flags Close has set. It runs after each opening and each turn of the
    // page.
    SetTapIgnored(false);
    SetDoubleTapIgnored(false);
    SetDragIgnored(false);
    SetMouseoverIgnored(false);
    // Swipes are taken only while a real page is shown.
    SetSwipeIgnored(m_page == kZoomReserved || m_page == kZoomClosed);
    Duv::HotkeyManager* hotkeys = Duv::GetHotkeyManager();
    Vesk::BaseScene* scene = Duv::GetCurrentScene();
    m_helpButton->SetTapIgnored(false);
    if (hotkeys) hotkeys->AddHotkeyComponent(m_helpButton, scene);
    for (const ZoomCard& card : m_cards) {
        if (!card.view) continue;
        card.view->SetTapIgnored(false);
        if (hotkeys) hotkeys->AddHotkeyComponent(card.view, scene);
    }
    for (Duv::Area* arrow : {static_cast<Duv::Area*>(m_leftArrow.Get()), static_cast<Duv::Area*>(m_rightArrow.Get())}) {
        arrow->SetTapIgnored(false);
        if (!hotkeys) continue;
        hotkeys->AddHotkeyComponent(arrow, scene);
        // The arrow names the page it leads to.
        hotkeys->AddFocusTarget(GetNeighbourTooltip(m_page, arrow == m_leftArrow.Get()), arrow, scene, 1000);
        hotkeys->BindHotkeyTap(arrow == m_leftArrow.Get() ? "prev" : "next", arrow, scene);
    }
}

void ZoomArea::SetArrowsVisible(bool visible, bool animate, float duration)
{
    // The arrows slide in only when both are hidden. In any other case they just switch at the end
    // of the method.
    if (visible && animate && !m_leftArrow->IsVisible() && !m_rightArrow->IsVisible()) {
        const float lw = ArrowWidth(m_leftArrow);
        // The start places are applied before PlaceArrows sets the targets. An arrow 150 wide
        // starts at -85, fully outside, and slides to 85.
        m_leftArrow->SetPosition(-(lw * 0.5f + 10), GetHeight() * 0.5f);
        m_rightArrow->SetPosition(GetWidth(), GetHeight() * 0.5f);
        for (Duv::Area* arrow : {m_leftArrow.Get(), m_rightArrow.Get()}) {
            arrow->SetVisible(true);
            arrow->ApplyChanges();
        }
        PlaceArrows();
        m_leftArrow->AnimateAllProperties(duration, 0, 0);
        m_rightArrow->AnimateAllProperties(duration, 0, 0);
        return;
    }
    m_leftArrow->SetVisible(visible);
    m_rightArrow->SetVisible(visible);
}

// --- pages ---------------------------------------------------------------------------------------

bool ZoomArea::ShowPage(int page)
{
    // The old page goes home before the new one is collected. A card on both pages then has its
    // place on the board recorded again, not its place in the zoom.
    ReturnCards();
    m_cards.clear();
    m_saved.clear();
    // The token banks come along for units, for buildings, and for wonders while one is
    // unfinished.
    if (page == kZoomUnits || page == kZoomBuildings ||
        (page == kZoomWonders && m_player && m_player->GetImage() && m_player->GetImage()->unfinishedWonder))
        LiftTokenBanks();
    else
        ReturnTokenBanks();
    if (page == kZoomReserved || page == kZoomClosed) return false;
    std::vector<ZoomCard> cards = m_source.CollectPage(page, m_player);
    if (cards.empty()) return false;
    // Set before ShowCards, because Layout chooses by it and PlaceCard reads it.
    m_page = page;
    ShowCards(cards);
    return true;
}

void ZoomArea::ShowCards(const std::vector<ZoomCard>& cards)
{
    m_cards = cards;
    m_saved.clear();
    for (ZoomCard& card : m_cards) {
        Duv::Component* view = card.view;
        Saved saved{};
        if (view) {
            // Everything is read before TakeFromBoard and PlaceCard change the view's parent,
            // place and scale.
            saved.parent = view->GetParent();
            // Only a camera of its own goes back with it: one its board lends
            // it would stay with the card and tilt it in the next zoom.
            saved.camera = OwnCamera(*view);
            saved.x = view->GetX();
            saved.y = view->GetY();
            saved.scaleX = view->GetScaleX();
            saved.scaleY = view->GetScaleY();
            saved.alpha = view->GetColor().a;
            saved.visible = view->IsVisible();
            saved.drawLayer = view->GetOwnDrawLayer();
            saved.animLayer = view->GetOwnAnimLayer();
            saved.byBoard = m_source.TakeFromBoard(m_player, card);
            view->SetCamera(nullptr);
            view->SetVisible(true);
            view->SetDrawLayer(-999);
            view->SetAnimLayer(-999);
            view->StopAnimations();
            view->SetAlpha(0);
            view->ApplyChanges();
            view->SetAlpha(255);
        }
        // Pushed for a card without a view too, so that index i means the same card in both lists.
        m_saved.push_back(saved);
    }
    // Runs once all cards are recorded, since PlaceCard moves views under the zoom.
    Layout(true);
    for (ZoomCard& card : m_cards)
        if (card.view) card.view->AnimateChanges(kOpenSeconds, 2, false);
}

void ZoomArea::RemoveCard(Duv::Component* card)
{
    for (size_t i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i].view.Get() != card) continue;
        // Both lists lose the same index. Nothing is restored: from here on ReturnCards no longer
        // touches this view, and the caller decides where it goes.
        m_cards.erase(m_cards.begin() + long(i));
        m_saved.erase(m_saved.begin() + long(i));
        return;
    }
}

Duv::Area* ZoomArea::GetPointer(size_t index)
{
    // The pool grows up to the index and is reused by later layouts. Asking for index 2 of an
    // empty pool makes three pointers, all hidden, each with its entry in m_pointerHesku.
    while (m_pointers.size() <= index) {
        Vesk::RefPtr<Duv::Area> pointer(new Duv::Area("GameScene/arrow.png", Duv::kBackgroundImage));
        pointer->SetSize(44, 64);
        pointer->SetRotation(float(M_PI) / 2);
        AddChild(pointer);
        pointer->SetVisible(false);
        m_pointers.push_back(pointer);
        m_pointerHesku.push_back(false);
    }
    return m_pointers[index];
}

namespace {

constexpr const char* kPointerImage = "GameScene/arrow.png";
constexpr const char* kHeskuPointerImage = "GameScene/arrowX.png";
// Side items stand on this line above the frame.
constexpr float kSideItemTop = 170.0f;

}  // namespace

void ZoomArea::SetPointerImage(Duv::Area* pointer, bool ownerHasHesku)
{
    for (size_t i = 0; i < m_pointers.size(); ++i) {
        if (m_pointers[i].Get() != pointer) continue;
        // The texture is loaded only when the mark differs from the one remembered for this
        // pointer.
        if (m_pointerHesku[i] != ownerHasHesku) pointer->SetTexture(Duv::LoadImage(ownerHasHesku ? kHeskuPointerImage : kPointerImage));
        m_pointerHesku[i] = ownerHasHesku;
    }
}

const char* ZoomArea::GetPointerImage(const Duv::Area* pointer) const
{
    for (size_t i = 0; i < m_pointers.size(); ++i)
        if (m_pointers[i].Get() == pointer) return m_pointerHesku[i] ? kHeskuPointerImage : kPointerImage;
    // The area is not one of the pool's pointers.
    return nullptr;
}

void ZoomArea::AddSideItem(Duv::Component* token, Player* owner)
{
    if (!token) return;
    for (const SideItem& item : m_sideItems)
        if (item.token.Get() == token) return;
    // Held before it leaves its parent, whose reference may be the last one.
    Vesk::RefPtr<Duv::Component> held(token);
    token->RemoveFromParent();
    m_sideItems.push_back({held, owner});
    m_source.ForgetTacticTokenCard(owner);
    LayoutSideItems();
}

Vesk::RefPtr<Duv::Component> ZoomArea::TakeSideItem(Player* owner)
{
    for (auto it = m_sideItems.begin(); it != m_sideItems.end(); ++it) {
        if (it->owner != owner) continue;
        // The local reference outlives the erased entry. Returning straight after the erase also
        // means the dead iterator is not used again.
        Vesk::RefPtr<Duv::Component> token = it->token;
        token->RemoveFromParent();
        m_sideItems.erase(it);
        LayoutSideItems();
        return token;
    }
    return {};
}

void ZoomArea::LayoutSideItems()
{
    const float frameWidth = m_frame->GetWidth() * m_frame->GetScaleX();
    // Starts at the frame's right edge, whichever way the frame is anchored, and works leftwards.
    // The list is walked from its end, so the first token added stands leftmost.
    float x = m_frame->GetX() + (m_frame->IsByCenter() ? frameWidth * 0.5f : frameWidth);
    const float height = m_frame->GetY() - kSideItemTop;
    for (auto it = m_sideItems.rbegin(); it != m_sideItems.rend(); ++it) {
        Duv::Component* token = it->token.Get();
        // Above the frame only while the frame is shown, and only where there is room.
        token->SetVisible(m_frame->IsVisible() && height > 0 && token->GetHeight() > 0);
        // Tokens are scaled to fill the room above the frame. With the frame at 320 the room is
        // 150, so a token 100 high and 60 wide gets scale 1.5 and takes 90 of the width.
        const float scale = token->GetHeight() > 0 && height > 0 ? height / token->GetHeight() : 1.0f;
        token->SetScale(scale, scale);
        x -= token->GetWidth() * scale;
        if (token->GetParent() != this) {
            token->RemoveFromParent();
            AddChild(token);
        }
        token->SetPosition(x, kSideItemTop);
    }
}

void ZoomArea::ClearSideItems()
{
    for (SideItem& item : m_sideItems) {
        item.token->RemoveFromParent();
        // Undoes the scale LayoutSideItems gave, so the token leaves at its own size.
        item.token->SetScale(1, 1);
    }
    m_sideItems.clear();
}

float ZoomArea::Bottom() const
{
    if (!m_tokenBanks) return m_bottomReserve;
    // Lifted banks can need more room than the fixed reserve. At 200 high and scale 0.9 they take
    // 180 + 20 = 200, which beats a reserve of 160.
    return std::max(m_bottomReserve, m_tokenBanks->GetHeight() * m_tokenBanks->GetScaleY() + 20);
}

bool ZoomArea::IsRowModeCard(const ZoomCard& card) const
{
    // Tells PlaceCard which formula to use in the units grid. The player's own private tactic
    // shares the grid with the unit cards, so it is spaced as they are.
    if (card.tactic) return !(card.ownCurrentTactic && !card.commonTactic);
    return card.civil && card.civil->GetId() == kHesku;
}

void ZoomArea::PlaceCard(Duv::Component* card, float column, float row, float sizeFactor, bool rowMode,
                         bool unitTech, bool wonder)
{
    if (!card) return;
    const float W = GetWidth(), H = GetHeight();
    const float lw = ArrowWidth(m_leftArrow), rw = ArrowWidth(m_rightArrow);
    // The width left between the arrows and the right margin. With 2048 wide, a margin of 150 and
    // arrows of 150 it is 1588, so four columns get 397 each.
    const float usableW = W - m_rightMargin - lw - rw - 10;
    const float leftX = lw + 10;
    const float usableH = H - 200 - Bottom();
    float colW = usableW / float(std::max(1, m_columns));
    // The view moves under the zoom here, so its old parent must have been recorded by now.
    if (card->GetParent() != this) {
        if (card->GetParent()) card->RemoveFromParent();
        AddChild(card);
    }
    card->SetByCenter(true);
    // At least 1, because both sizes are divisors below.
    const float cw = std::max(1.0f, card->GetWidth()), ch = std::max(1.0f, card->GetHeight());
    float s = 0, x = 0, y = 0;
    // Narrows columns that are much wider than their cards and returns the shift that keeps the
    // block centred. Four columns of 397 with cards 200 wide shrink to 300 each, and the block
    // moves right by 97 * 4 / 2 = 194. The units page is left out, as its frame is sized from the
    // full column width.
    auto widen = [&](float scaled) {
        if (colW > 1.5f * scaled && m_page != kZoomUnits) {
            const float extra = (colW - 1.5f * scaled) * float(m_columns) * 0.5f;
            colW = 1.5f * scaled;
            return extra;
        }
        return 0.0f;
    };
    if (m_rows > 2 && !rowMode) {
        // Rows stand two cells apart and a card may be three cells high, so neighbouring rows
        // overlap by one cell. With 900 of height and four rows a cell is 100: cards reach 300,
        // row 0 is centred at 930 and row 1 at 730. Row numbers grow upwards.
        const float cellH = usableH / float(2 * m_rows + 1);
        s = 0.96f * colW / cw;
        if (s > 3 * cellH * sizeFactor / ch) s = 3 * cellH / ch;
        // Unit cards sit a fifth of a column further right than other cards.
        const float x0 = column + (unitTech ? 0.7f : 0.5f);
        const float extra = widen(cw * s);
        bool pointer = card == m_tacticArrow.Get();
        for (const auto& p : m_pointers) pointer = pointer || card == p.Get();
        const float k = pointer ? 0.0f : 10.0f;
        // Higher rows step to the left: row 0 is shifted 10 to the right, row 1 not at all, row 2
        // 10 to the left.
        x = extra + leftX + x0 * colW - (row - 1) * k;
        y = usableH - (2 * row + 1) * cellH + 130;
    } else {
        const float yOffset = wonder ? 100.0f : 200.0f;
        // A single row may use only 80% of the height: of 900 it gets 720, while two rows get 450
        // each.
        const float m = std::min(0.8f * usableH, usableH / float(std::max(1, m_rows)));
        // The tighter of height and width wins. A card of 300 by 420 with m = 720 and columns of
        // 397 could grow 1.68 times by height but only 1.27 by width, so it gets 1.27.
        s = std::min((m * sizeFactor - 0.04f * colW) / ch, 0.96f * colW / cw);
        const float extra = widen(cw * s);
        x = extra + leftX + (column + 0.5f) * colW;
        // Row 0 is again the lowest. Wonders stand 100 higher than other cards in this mode.
        y = usableH - (row + 0.5f) * m + yOffset;
    }
    // No card is taller than 60% of the area at full UI scale. The position stays as computed, so
    // a capped card shrinks around its centre.
    const float cap = 0.6f * H * UIScale();
    if (ch * s > cap) s = cap / ch;
    card->SetScale(s, s);
    card->SetPosition(x, y);
}

void ZoomArea::ShowLeaderCard(bool animate, float column, float row, const char* id, bool large, float sizeFactor)
{
    // One leader card is kept and made anew only for another id. A new one starts edge-on and
    // clear, and the end of this method turns it to face the player.
    if (!m_leaderCard || m_leaderId != id) {
        m_leaderCard = m_source.MakeLeaderCard(id, large);
        m_leaderId = id;
        // The source made no card for this id, so there is nothing to place.
        if (!m_leaderCard) return;
        m_leaderCard->SetAngleX(float(M_PI) / 2);
        m_leaderCard->SetAlpha(0);
    } else if (animate) {
        m_leaderCard->ApplyChanges();
    }
    PlaceCard(m_leaderCard, column, row, sizeFactor, true);
    // The place is applied at once. What is left for Layout to animate is the turn and the fade.
    if (animate) m_leaderCard->ApplyChanges();
    m_leaderCard->SetVisible(true);
    m_leaderCard->SetAngleX(0);
    m_leaderCard->SetAlpha(255);
}

void ZoomArea::Layout(bool animate)
{
    // Everything a previous page may have used is hidden first, and each page's layout shows again
    // only what it needs.
    if (m_leaderCard) m_leaderCard->SetVisible(false);
    m_frame->SetVisible(false);
    m_tacticArrow->SetVisible(false);
    // The tokens stand only above the units page's frame: every layout decides again.
    ClearSideItems();
    for (auto& pointer : m_pointers) pointer->SetVisible(false);
    if (m_cards.empty() && !m_tokenBanks) return;
    if (animate) {
        // Applies pending values first, so that the animation at the end starts from them.
        for (ZoomCard& card : m_cards)
            if (card.view) card.view->ApplyChanges();
        if (m_tokenBanks) {
            m_tokenBanks->StopAnimations();
            m_tokenBanks->ApplyChanges();
        }
    }
    if (m_tokenBanks) {
        // The banks follow only a third of the UI's reduction: a UI scale of 0.7 gives them 0.9.
        const float s = 1 - (1 - UIScale()) / 3;
        m_tokenBanks->SetScale(s, s);
        m_tokenBanks->SetDrawLayer(-999);
        m_tokenBanks->SetAnimLayer(-999);
        if (m_tokenBanks->GetParent() != this) {
            if (m_tokenBanks->GetParent()) m_tokenBanks->RemoveFromParent();
            AddChild(m_tokenBanks);
        }
        m_tokenBanks->SetPosition(IsWideLayout() ? 20.0f : 75.0f, GetHeight() - m_tokenBanks->GetHeight() * s);
    }
    // Runs after the banks are scaled, because Bottom takes their scaled height off the room for
    // the cards.
    switch (m_page) {
    case kZoomUnits: LayoutUnits(); break;
    case kZoomBuildings: LayoutBuildings(); break;
    case kZoomSpecialTechs: LayoutSpecialTechs(); break;
    case kZoomWonders: LayoutWonders(); break;
    case kZoomColonies:
    case kZoomPacts: LayoutRows(); break;
    default: break;
    }
    if (animate) {
        if (m_leaderCard) m_leaderCard->AnimateChanges(kLayoutSeconds, 0, false);
        for (ZoomCard& card : m_cards)
            if (card.view) card.view->AnimateChanges(kLayoutSeconds, 0, false);
        if (m_tokenBanks) m_tokenBanks->AnimateChanges(kLayoutSeconds, 0, false);
    }
}

void ZoomArea::LayoutSpecialTechs()
{
    // Colonization, civil, construction, military, then the government.
    std::vector<std::pair<int, ZoomCard*>> slots;
    for (ZoomCard& card : m_cards) {
        // The last slot takes the government and also any card without a known special type.
        int slot = 4;
        if (card.civil && card.civil->IsSpecialTech()) {
            switch (card.civil->GetSpecialTechType()) {
            case SpecialColonization: slot = 0; break;
            case SpecialCivil: slot = 1; break;
            case SpecialConstruction: slot = 2; break;
            case SpecialMilitary: slot = 3; break;
            default: break;
            }
        }
        slots.push_back({slot, &card});
    }
    // A stable sort, so cards sharing a slot keep the order the source gave. Only cards that exist
    // get a column: a civil tech and a government stand in columns 0 and 1.
    std::stable_sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_columns = int(slots.size());
    m_rows = 1;
    // The row of 0.18 lifts the line a little above the place of row 0.
    for (size_t i = 0; i < slots.size(); ++i) PlaceCard(slots[i].second->view, float(i), 0.18f, 1.0f, true);
}

void ZoomArea::LayoutBuildings()
{
    // Columns: farm, mine, lab, temple, then the other urban kinds in the
    // order they reach the board.
    int columnOf[kAreaCount];
    // -1 marks a building kind that has no column yet.
    std::fill(std::begin(columnOf), std::end(columnOf), -1);
    columnOf[Zov::Area::Farm] = 0;
    columnOf[Zov::Area::Mine] = 1;
    columnOf[Zov::Area::Lab] = 2;
    columnOf[Zov::Area::Temple] = 3;
    int nextColumn = 4;
    ZoomCard* grid[kAgeCount][7] = {};
    bool columnUsed[7] = {}, ageUsed[kAgeCount] = {};
    for (ZoomCard& card : m_cards) {
        if (!card.civil || !(card.civil->IsProductionTech() || card.civil->IsUrbanTech())) continue;
        const int kind = card.civil->GetBuildingKind();
        const int age = card.civil->GetAge();
        // Both values index the arrays below, so anything out of range is left out.
        if (kind < 0 || kind > Zov::Area::Arena || age < 0 || age >= kAgeCount) continue;
        if (columnOf[kind] < 0) columnOf[kind] = nextColumn++;
        grid[age][columnOf[kind]] = &card;
        columnUsed[columnOf[kind]] = true;
        ageUsed[age] = true;
    }
    // Columns and ages without a card are not counted, which leaves the others more room. With
    // only farms and temples the temples stand in column 1.
    m_columns = int(std::count(std::begin(columnUsed), std::end(columnUsed), true));
    m_rows = int(std::count(std::begin(ageUsed), std::end(ageUsed), true));
    int row = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        if (!ageUsed[age]) continue;
        int column = 0;
        for (int c = 0; c < 7; ++c) {
            if (grid[age][c]) PlaceCard(grid[age][c]->view, float(column), float(row), 1.0f, false);
            // A cell that is empty in this age still takes its place if another age fills the
            // column, so equal kinds stay in line. Columns empty in every age are skipped.
            if (grid[age][c] || columnUsed[c]) ++column;
        }
        // Ages rise with the rows, so the earliest age shown is at the bottom.
        ++row;
    }
}

void ZoomArea::LayoutWonders()
{
    m_columns = int(m_cards.size());
    m_rows = 1;
    const PlayerImage* image = m_player ? m_player->GetImage() : nullptr;
    for (size_t i = 0; i < m_cards.size(); ++i) {
        // The leader card shares the column of the wonder it adorns.
        if (image && image->adornedWonder && m_cards[i].civil == image->adornedWonder)
            ShowLeaderCard(true, float(i), 0, kSulkiro, true, 1.0f);
        PlaceCard(m_cards[i].view, float(i), 0, 1.0f, true, false, true);
    }
}

void ZoomArea::LayoutRows()
{
    const int count = int(m_cards.size());
    const int cap = IsWideLayout() ? (Vesk::IsWideScreen() ? 7 : 6) : 5;
    float row = 0.18f;
    if (count > cap) {
        m_columns = cap;
        // Full lines are filled from the top down. Eight cards with a cap of 5 make two rows: row
        // starts at 1, five cards go there and the other three on row 0.
        m_rows = count / cap + 1;
        row = float(count / cap);
    } else {
        m_columns = count;
        m_rows = 1;
    }
    int column = 0;
    for (ZoomCard& card : m_cards) {
        PlaceCard(card.view, float(column), row, 1.0f, true);
        if (++column == cap) {
            column = 0;
            row -= 1;
        }
    }
}

void ZoomArea::LayoutUnits()
{
    // The units grid: ages by kinds (infantry, cavalry, artillery, air force).
    ZoomCard* grid[kAgeCount][4] = {};
    // The fourth kind always counts as used, because the player's private tactic may stand in its
    // column.
    bool ageUsed[kAgeCount] = {}, kindUsed[4] = {false, false, false, true};
    std::vector<ZoomCard*> common, others;
    ZoomCard* ownCommon = nullptr;
    ZoomCard* currentTactic = nullptr;
    for (ZoomCard& card : m_cards) {
        if (card.civil && card.civil->IsMilitaryUnitTech()) {
            const int kind = card.civil->GetBuildingKind() - Zov::Area::Infantry;
            const int age = card.civil->GetAge();
            // A unit outside the grid is skipped, as both values index it.
            if (kind < 0 || kind > 3 || age < 0 || age >= kAgeCount) continue;
            grid[age][kind] = &card;
            ageUsed[age] = kindUsed[kind] = true;
        } else if (card.tactic && card.privateTactic) {
            if (card.ownCurrentTactic) {
                grid[0][3] = &card;  // the air-force cell of age A: no unit takes it
                ageUsed[0] = true;
                currentTactic = &card;
            } else {
                others.push_back(&card);
            }
        } else if (card.tactic && card.commonTactic) {
            if (card.ownCurrentTactic) {
                ownCommon = &card;
                currentTactic = &card;
            } else if (card.heskuMark) {
                // A card with the Hesku mark goes to the front of the common tactics and so takes
                // the first place in the frame.
                common.insert(common.begin(), &card);
            } else {
                common.push_back(&card);
            }
        }
    }
    const bool anyAge = std::find(std::begin(ageUsed), std::end(ageUsed), true) != std::end(ageUsed);
    if (!anyAge && common.empty() && others.empty()) return;
    // The two extra columns on the left belong to the tactics frame. The units begin at column 2.
    m_columns = int(std::count(std::begin(kindUsed), std::end(kindUsed), true)) + 2;

    const bool anyTactic = ownCommon || currentTactic || !common.empty() || !others.empty();
    if (anyTactic) {
        const int n = int(common.size());
        // Counts the rows of common tactics, at least two, plus one above the frame for the other
        // players' tactics. Five common cards give 3 + 1 = 4 rows, with or without the player's
        // own among them.
        const int r = (ownCommon ? std::max((n + 6) / 3, 2) : std::max((n + 1) / 2, 2)) + 1;
        // Holds for the tactics only: PlaceCard reads m_rows, and the value is replaced below
        // before the units are placed.
        m_rows = r;
        m_frame->SetVisible(true);
        const float lw = ArrowWidth(m_leftArrow);
        const float hb = GetHeight() - Bottom();
        const float wb = GetWidth() - m_rightMargin - 2 * lw - 10;
        // The frame starts below the top row. With hb = 1143 and four rows its top is at 305.75
        // and its height is 827.25.
        m_frame->SetPosition(lw + 10 + 25, hb / float(r) + 20);
        m_frame->SetSize(wb / float(m_columns) * 2 - 50, float(r - 1) * hb / float(r) - 30);
        m_titlePlate->CenterHorizontally();
        m_helpButton->SetPosition(m_frame->GetWidth() - m_helpButton->GetWidth() * m_helpButton->GetScaleX(),
                                  m_helpButton->GetY());
        if (ownCommon) {
            // The player's own common tactic is shown at double size, beside the first two rows of
            // the frame.
            PlaceCard(ownCommon->view, 0.9f, 0.66f, 2.0f, true);
            if (ownCommon->heskuMark) ShowLeaderCard(true, 0.9f, 0.38f, kHesku, true, 2.0f);
        }
        for (int i = 0; i < n; ++i) {
            float column = 0, row = 0;
            if (ownCommon) {
                // The first two cards stack in the left column beside the large one. The rest go
                // three to a row at half-column steps: card 4 gets column 1.0 on row 2, card 5
                // starts row 3 at column 0.
                if (i < 2) {
                    column = 0;
                    row = float(i);
                } else {
                    column = float((i - 2) % 3) * 0.5f;
                    row = float((i - 2) / 3 + 2);
                }
            } else {
                column = float(i % 2);
                row = float(i / 2);
            }
            PlaceCard(common[size_t(i)]->view, column, row + 0.16f, 1.0f, true);
            if (common[size_t(i)]->heskuMark) ShowLeaderCard(true, column, row, kHesku, false, 1.0f);
        }
        const int m = int(others.size());
        for (int j = 0; j < m; ++j) {
            // Spreads any number of cards evenly over columns 0 to 1: three stand at 0, 0.5 and 1.
            // A single card stays at 0, which also avoids dividing by zero.
            const float column = m > 1 ? float(j) / float(m - 1) : 0.0f;
            ZoomCard* card = others[size_t(j)];
            PlaceCard(card->view, column, float(r) - 0.35f, 0.95f, true);
            if (card->heskuMark) ShowLeaderCard(true, column, float(r) - 0.51f, kHesku, false, 0.95f);
            Duv::Area* pointer = GetPointer(size_t(j));
            SetPointerImage(pointer, card->ownerHasHesku);
            // The pointer sits half a row below its card.
            PlaceCard(pointer, column, float(r) - (card->heskuMark ? 1.01f : 0.85f), 1.0f, true);
            // PlaceCard has stretched the arrow like a card, so its own scale is put back.
            pointer->SetScale(1, 1);
            pointer->SetVisible(true);
        }
    }
    // From here on the rows are the ages that have cards. This must come after the tactics and
    // before the grid.
    m_rows = int(std::count(std::begin(ageUsed), std::end(ageUsed), true));
    // The arrow marks only a private current tactic. A common one is already shown large in the
    // frame.
    if (currentTactic && !currentTactic->commonTactic) {
        PlaceCard(m_tacticArrow, 1.45f, 0, 1.0f, true);
        m_tacticArrow->SetScale(1, 1);
        m_tacticArrow->SetVisible(true);
    }
    // Left to right on screen: air force, artillery, cavalry, infantry.
    int row = 0;
    for (int age = 0; age < kAgeCount; ++age) {
        bool had = false;
        int column = 2;
        for (int kind = 3; kind >= 0; --kind) {
            ZoomCard* card = grid[age][kind];
            if (card) {
                if (card->tactic && card->heskuMark) ShowLeaderCard(true, float(column), float(row) - 0.16f, kHesku, true, 1.0f);
                PlaceCard(card->view, float(column), float(row), 1.0f, IsRowModeCard(*card),
                          card->civil && card->civil->IsMilitaryUnitTech());
                had = true;
                ++column;
            } else if (kindUsed[kind]) {
                ++column;
            }
        }
        if (had) ++row;
    }
    // Comes last, because the tokens are measured from the frame, which has its final place only
    // now.
    for (const ZoomSource::SideToken& side : m_source.CollectSideItems(m_player)) AddSideItem(side.token, side.owner);
}

}  // namespace Zov
