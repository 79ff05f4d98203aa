/*
 * Shows one picture scaled to cover the whole root and, from the second build on, a caption hung
 * on that picture. Build makes the picture and the label anew each time, with the resource
 * manager's current group switched while it loads. The caption is a child of the picture, so it
 * shares the picture's scale.
 */
#include "game/table/widgets/LoadingScene.h"

#include "engine/app/resources/ResourceManager.h"
#include "game/table/widgets/Label.h"

namespace Zov {

namespace {

constexpr char kPermanentGroup[] = "permanent";

void SetGroup(const char* name)
{
    if (Vesk::ResourceManager* resources = Vesk::GetResourceManager()) resources->SetCurrentGroup(name);
}

}  // namespace

LoadingScene::LoadingScene() = default;

LoadingScene::~LoadingScene()
{
    m_text.Reset();
    m_picture.Reset();
}

void LoadingScene::Build()
{
    // The picture and its font stay loaded across scene changes.
    SetGroup(kPermanentGroup);
    Duv::Scene::Build();
    Duv::Area* root = GetRoot();

    m_picture = new Duv::Area(kLoadingPicture, Duv::kBackgroundImage);
    const float imageW = m_picture->GetWidth(), imageH = m_picture->GetHeight();
    if (imageW > 0 && imageH > 0) {
        // Covers the whole screen, cropped at the sides or at the bottom.
        float s = root->GetWidth() / imageW;
        // The larger of the two ratios wins. A 2000 by 1000 picture on a 1000 by 800 root starts
        // at 0.5, is then only 500 high, and so takes 0.8.
        if (imageH * s < root->GetHeight()) s = root->GetHeight() / imageH;
        m_picture->SetScale(s, s);
    }
    m_picture->SetByCenter(true);
    m_picture->SetDrawLayer(7);
    m_picture->SetAnimLayer(7);
    root->AddChild(m_picture);
    m_picture->CenterHorizontally();
    m_picture->SetPosition(m_picture->GetX(), 0.5f * imageH * m_picture->GetScaleY());

    if (m_firstBuild) {
        m_firstBuild = false;
    } else {
        m_text = new Label(CommonText("loading_scene_text").CStr(), root->GetWidth() - 400, 350, kStyleNote, 800, 50);
        m_text->SetFontSize(100);
        m_text->SetHAlign(Duv::BMLabel::kAlignCentre);
        m_picture->AddChild(m_text);
        m_text->CenterHorizontally();
        m_text->CenterVertically();
        m_text->SetPosition(m_text->GetX(), 466);
    }
    // The group is shared state of the resource manager, so an early return above this line would
    // leave later loads in the permanent group.
    SetGroup(Vesk::kDefaultResourceGroup);
}

void LoadingScene::OnRemoved()
{
    m_root.Reset();
    Duv::Scene::OnRemoved();
}

}  // namespace Zov
