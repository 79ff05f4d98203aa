// The table's own pop-ups and markers: the tip on its scroll, the medal and
// the games token beside the nation ratings.
#include <algorithm>

#include "engine/app/input/Gesture.h"
#include "engine/app/resources/ResourceManager.h"
#include "framework/ui/core/Label.h"
#include "game/table/scene/GameScene.h"
#include "game/table/views/panels/NationRatingsArea.h"
#include "game/table/views/panels/PlayersOverview.h"
#include "game/rules/image/PlayerImage.h"
#include "game/session/session/GameSession.h"
#include "game/tablemodel/TableModel.h"
#include "game/table/scene/GameSceneInternal.h"
#include "game/rules/player/PlayerSession.h"

namespace Zov {

using namespace tablescene;

namespace {

constexpr float kTokenSize = 70.0f;
// Left on every side of the text, so it counts twice in the scroll's width and height, and it
// shrinks with the scroll's damped scale.
constexpr float kTipMargin = 80.0f;

// Null without a resource manager, so the caller tests the result before putting it on an area.
Vesk::Texture* Image(const char* path)
{
    Vesk::ResourceManager* resources = Vesk::GetResourceManager();
    return resources ? resources->GetTexture(path, true) : nullptr;
}

}  // namespace

// Builds a dim over the whole root and a scroll above it, measures the text to size the scroll,
// then places the scroll by its anchor. Only one tip is open at a time.
void GameScene::ShowTip(float x, float y, float width, float height, const Vesk::String& text)
{
    if (!m_root) return;
    // An older tip is sent off first: its closing animation runs on while the two members are free
    // for the new pair.
    CloseTip();
    const float d = Damped();
    m_tipDim = ColourArea("tipDim", 0, 0, 0, 64);
    SetLayers(m_tipDim, 7);
    m_tipDim->SetPosition(0, 0);
    m_tipDim->SetSize(m_root->GetWidth(), m_root->GetHeight());
    m_tipDim->SetTapIgnored(false);
    m_root->AddChild(m_tipDim);
    // Alpha 0 is applied as the start, and the 255 set after it is what the half-second fade runs
    // to. The scroll below opens by the same steps.
    m_tipDim->SetAlpha(0);
    m_tipDim->ApplyChanges();
    m_tipDim->SetAlpha(255);
    m_tipDim->AnimateAllProperties(0.5f, 0, 0);

    m_tipScroll = new Duv::Area("common/TipScroll.png", Duv::kBackgroundImage);
    m_tipScroll->SetName("tipScroll");
    SetLayers(m_tipScroll, 7);
    m_tipScroll->SetTapIgnored(false);
    m_root->AddChild(m_tipScroll);
    Vesk::RefPtr<Duv::BMLabel> label(new Duv::BMLabel());
    label->SetName("tipText");
    label->SetVAlign(2);
    label->SetHAlign(1);
    label->SetLineMode(1);
    label->SetFont("#roboto");
    label->SetFontSize(40);
    label->SetTextColorRGBA(64, 32, 0, 255);
    label->SetPosition(kTipMargin, kTipMargin);
    // At least 600 for the text: a scroll 700 wide leaves 540, so 600 is taken and the scroll is
    // later widened to 760.
    const float labelWidth = std::max(m_tipScroll->GetWidth() - 2 * kTipMargin, 600.0f);
    label->SetSize(labelWidth, 100);
    // A tip quotes names of the game: shown literally.
    label->SetRawText(text.CStr());
    // The height of 100 was provisional. The text is measured at its final width, and the floor of
    // 1 keeps an empty text from giving a label of no height.
    const float textHeight = std::max(label->GetTextSize().y, 1.0f);
    label->SetSize(labelWidth, textHeight);
    m_tipScroll->AddChild(label);
    m_tipScroll->SetSize(labelWidth + 2 * kTipMargin, textHeight + 2 * kTipMargin);

    const float left = std::max(50.0f, x - 200 * d);
    // The scroll ends 50 damped units above the anchor. With y 600, text 240 high and d 0.5, top
    // is 600 - 450 * 0.5 = 375; the scroll is 200 high on screen and ends at 575.
    float top = y - (textHeight + 2 * kTipMargin + 50) * d;
    // No room above the anchor: the tip opens below it.
    if (top < 0) top = y + height + 50;
    // It starts nearly flat and lower than its place, then rises and unrolls to full height.
    m_tipScroll->SetPosition(left, top + (textHeight + 2 * kTipMargin) / 2);
    m_tipScroll->SetVisible(true);
    m_tipScroll->SetScale(d, 0.02f);
    m_tipScroll->ApplyChanges();
    m_tipScroll->SetPosition(left, top);
    m_tipScroll->SetScale(d, d);
    m_tipScroll->AnimateAllProperties(0.3f, 0, 0);
}

// The dim and the scroll are set and dropped together, so testing the scroll answers for both.
// Without a tip nothing happens, not even the table refresh.
void GameScene::CloseTip()
{
    if (!m_tipScroll) return;
    const float d = Damped();
    m_tipDim->ApplyChanges();
    m_tipDim->SetAlpha(0);
    m_tipDim->AnimateAllProperties(0.5f, 0, 0);
    m_tipDim->RemoveWhenAnimationsEnd();
    // While it fades, the dim must no longer catch taps meant for the table.
    m_tipDim->SetTapIgnored(true);
    m_tipScroll->ApplyChanges();
    m_tipScroll->SetScale(d, 0);
    m_tipScroll->SetPosition(m_tipScroll->GetX(), m_tipScroll->GetY() + m_tipScroll->GetHeight() / 2);
    m_tipScroll->AnimateAllProperties(0.3f, 0, 0);
    m_tipScroll->RemoveWhenAnimationsEnd();
    m_tipScroll->SetTapIgnored(true);
    m_tipDim.Reset();
    m_tipScroll.Reset();
    m_session->RefreshTable();
}

// Adding a token already among the markers changes nothing, so the show methods may be called
// repeatedly. Without the ratings panel the token is not placed.
void GameScene::AddRatingToken(Duv::Area* token)
{
    auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get());
    if (!token || !ratings) return;
    const auto& markers = ratings->GetMarkers();
    if (std::find(markers.begin(), markers.end(), static_cast<Duv::Component*>(token)) != markers.end()) return;
    ratings->AddMarker(token);
}

void GameScene::RemoveRatingToken(Duv::Area* token)
{
    if (auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get())) ratings->RemoveMarker(token);
}

const std::vector<Vesk::RefPtr<Duv::Component>>& GameScene::GetRatingTokens() const
{
    // Static, because the method returns a reference and a local empty list would be gone by then.
    static const std::vector<Vesk::RefPtr<Duv::Component>> kNone;
    auto* ratings = dynamic_cast<NationRatingsArea*>(m_nationRatings.Get());
    return ratings ? ratings->GetMarkers() : kNone;
}

// A medal already made is reused: only its owner changes, and its shine stays until the turn
// player's next refresh.
void GameScene::ShowGolstavMedal(CardInstance* owner)
{
    m_golstavOwner = owner;
    if (!m_golstavMedal) {
        m_golstavMedal = new Duv::Area("GameScene/golstav-medal.png", Duv::kBackgroundImage);
        m_golstavMedal->SetName("golstavMedal");
        m_golstavMedal->SetSize(kTokenSize, kTokenSize);
        m_golstavMedal->SetByCenter(true);
        SetLayers(m_golstavMedal, 2);
    }
    m_golstavMedal->SetTapIgnored(false);
    AddRatingToken(m_golstavMedal);
}

void GameScene::RemoveGolstavMedal()
{
    if (m_golstavMedal) RemoveRatingToken(m_golstavMedal);
    m_golstavMedal.Reset();
    m_golstavOwner = nullptr;
    // A new medal starts with the plain picture. Were this left true, a later call to make it
    // shine would return early and the medal would stay plain.
    m_golstavShining = false;
}

void GameScene::SetGolstavMedalShining(bool shining)
{
    if (!m_golstavMedal || shining == m_golstavShining) return;
    m_golstavShining = shining;
    if (Vesk::Texture* texture = Image(shining ? "GameScene/golstav-medal-shine.png" : "GameScene/golstav-medal.png"))
        m_golstavMedal->SetTexture(texture);
}

// Brings the medal in line with the golstav card the table keeps: none kept removes it, a
// different one changes its owner.
void GameScene::FollowGolstavMedal(Player* refreshed)
{
    TableModel* table = m_session ? m_session->GetTable() : nullptr;
    CardInstance* kept = table ? table->GetKeptGolstav() : nullptr;
    if (!kept) {
        if (m_golstavMedal) RemoveGolstavMedal();
        return;
    }
    if (!m_golstavMedal || m_golstavOwner != kept) ShowGolstavMedal(kept);
    // The medal pays the turn's player for his second development; another
    // player's refresh says nothing of it.
    const PlayerImage* image = refreshed ? refreshed->GetImage() : nullptr;
    // The session is not null here, since the kept card was reached through it.
    if (image && refreshed == m_session->GetTurnPlayer())
        SetGolstavMedalShining(image->specialTechCounter >= kGolstavTechnologies);
}

// One token serves the whole table, whichever player's hook asked for it.
void GameScene::ShowOlympicGamesToken(bool shown)
{
    if (shown) {
        if (!m_olympicToken) {
            m_olympicToken = new Duv::Area("GameScene/olympic_games_token.png", Duv::kBackgroundImage);
            m_olympicToken->SetName("olympicToken");
            m_olympicToken->SetSize(kTokenSize, kTokenSize);
            m_olympicToken->SetByCenter(true);
            SetLayers(m_olympicToken, 2);
        }
        AddRatingToken(m_olympicToken);
    } else if (m_olympicToken) {
        // Kept for a later showing.
        RemoveRatingToken(m_olympicToken);
    }
}

GameScene::AIIcon* GameScene::GetAIIcon(const Player* player) const
{
    // Looked up with find, so asking about a player without an icon adds no empty entry to the
    // map.
    auto it = m_aiIcons.find(player);
    return it == m_aiIcons.end() ? nullptr : it->second.Get();
}

// A negative fraction means he is not thinking; 0 already counts as thinking.
void GameScene::SetThinkingProgress(Player* player, float fraction)
{
    if (!player || !player->HasAI() || m_session->IsReplaying() || !m_root) return;
    const bool thinking = fraction >= 0;
    // This inserts an empty entry for a new player, which is why the early return below erases it.
    // The reference must not be used after that.
    Vesk::RefPtr<AIIcon>& icon = m_aiIcons[player];
    if (!icon) {
        // Made the first time he is seen thinking, kept for the game.
        if (!thinking) {
            m_aiIcons.erase(player);
            return;
        }
        const PlayerController* controller = player->GetAIController();
        icon = new AIIcon(controller ? controller->GetLevel() : -1, player->GetGender() == 1, m_session->IsTutorialGame());
        icon->SetByCenter(true);
        SetLayers(icon, 6);
        m_root->AddChild(icon);
        // The icon must already be in the map, because the placing finds icons there. It takes its
        // place at once, without sliding.
        PlaceAIIcons(false);
    }
    icon->SetThinking(thinking);
    icon->SetProgress(fraction);
}

void GameScene::PlaceAIIcons(bool animate)
{
    Duv::Area* column = GetOverviewColumn();
    if (!column) return;
    PlayersOverview* overview = GetViewOverview();
    const std::vector<Player*> seated = m_session->GetSeatedPlayers();
    // At least one row is counted, so an empty table does not divide by zero.
    const float rowHeight = column->GetHeight() / float(std::max<size_t>(1, seated.size()));
    // Left of the avatar column, a gap of half an icon between; with the
    // details window open, touching its left edge.
    const bool expanded = overview && m_overviewExpanded && overview->GetWindow();
    // x is the icon's centre. With an icon 100 wide and the edge at 900, the closed overview gives
    // 800, leaving a gap of 50, and the open window gives 850, leaving none.
    const float x = expanded ? LeftEdge(*overview->GetWindow()) - AIIcon::kWidth / 2 : LeftEdge(*column) - AIIcon::kWidth;
    for (size_t i = 0; i < seated.size(); ++i) {
        AIIcon* icon = GetAIIcon(seated[i]);
        if (!icon) continue;
        if (animate) icon->ApplyChanges();
        // Level with the middle of the player's avatar.
        float y = TopEdge(*column) + rowHeight * (float(i) + 0.5f);
        // The avatar's real centre wins; the even share of the column serves only while there is
        // no avatar for this seat. Avatars are matched to seated players by index.
        if (overview && i < overview->GetAvatars().size()) y = overview->GetAvatars()[i]->GetWorldCenter().y;
        icon->SetPosition(x, y);
        if (animate) icon->AnimateAllProperties(0.4f, 0, 0);
    }
}

}  // namespace Zov
