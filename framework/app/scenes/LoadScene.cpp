/*
 * Lets the player pick a saved session and hands its name to the game object. Build makes the
 * widgets and leaves the window hidden; Show reads the save folder into m_fileNames and turns the
 * names into rows. OnEvent then sorts gestures by sender: a tap on the list stores the row's text
 * in m_selectedName, a tap on the load button passes that name to LoadGame, and the close button
 * goes through HandleCommand, which hides the window and resumes the game's root scene. Drags are
 * passed on to the list.
 */
#include "framework/app/scenes/LoadScene.h"

#include <algorithm>
#include <cstring>

#include "engine/app/app/EngineServices.h"
#include "engine/app/resources/ResourceManager.h"
#include "framework/app/game/Game.h"
#include "framework/app/hotkeys/HotkeyManager.h"
#include "framework/ui/core/Button.h"
#include "framework/ui/core/Label.h"
#include "framework/ui/scroll/LogArea.h"
#include "platform/s3eFile.h"

namespace Duv {

namespace {

constexpr char kGroup[] = "loadscene";
// The platform's listing copies at most this many bytes of a name.
constexpr int kNameBuffer = 50;

void SetGroup(const char* group)
{
    if (Vesk::ResourceService* resources = Vesk::GetResourceService()) resources->SetCurrentGroup(group);
}

}  // namespace

LoadScene::LoadScene(const char* windowImage, const char* buttonImage, const char* closeImage, const char* fontName)
    : m_windowImage(windowImage ? windowImage : ""),
      m_buttonImage(buttonImage ? buttonImage : ""),
      m_closeImage(closeImage ? closeImage : ""),
      m_fontName(fontName ? fontName : "")
{
}

LoadScene::~LoadScene() = default;

void LoadScene::Build()
{
    // What Build loads is filed under the scene's own group, which OnRemoved releases as a whole.
    // The default group is set again at the end, so that later loads by other code do not go with
    // it.
    SetGroup(kGroup);
    Scene::Build();
    const char* font = m_fontName.IsEmpty() ? nullptr : m_fontName.CStr();

    m_window = new Area(m_windowImage.CStr(), kBackgroundImage);
    // A root 1080 high gives 970, so the window placed at 100 ends at 1070, 10 above the edge;
    // from a root of 1510 up the height stays at 1400.
    const float height = std::min(m_root->GetHeight() - 110, 1400.0f);
    m_window->SetSize(700, height);
    m_window->SetPosition((m_root->GetWidth() - 700) * 0.5f, 100);
    m_root->AddChild(m_window);

    // Its commands reach this scene through OnEvent, never through a held reference.
    Button::CreateImageButton(m_root, m_closeButton, kCloseCommand, m_closeImage.CStr(),
                              m_window->GetX() + m_window->GetWidth() + 20, 100, false, nullptr);
    m_closeButton->SetSize(52, 52);
    m_closeButton->SetExtensionMargins(70, 70, 70, 70);

    m_title = new BMLabel(font, 200, 20, 600, 80, "Load files", false);
    m_title->SetTextColor(Color4{0, 190, 220, 255});
    m_window->AddChild(m_title);

    m_fileList = new TextScrollArea;
    m_fileList->SetPosition(50, 100);
    // In a window 970 high the list is 720 high and ends at 820; the load button below it runs
    // from 840 to 950.
    m_fileList->SetSize(600, height - 250);
    if (Vesk::ResourceManager* resources = Vesk::GetResourceManager(); resources && font)
        m_fileList->font = resources->GetFont(font);
    m_fileList->SetIndentWidth(40);
    m_fileList->fontSize = 50;
    m_fileList->UpdateLineStyles();
    m_fileList->lineHeight = 70;
    m_fileList->UpdateLineStyles();
    m_fileList->SetSelectionColor(120, 80, 0, 255);
    m_fileList->AcceptGesture(Vesk::kTapGestureEvent);
    m_fileList->AcceptGesture(Vesk::kDragGestureEvent);
    m_window->AddChild(m_fileList);

    m_loadButton = new Area(m_buttonImage.CStr(), kBackgroundImage);
    m_loadButton->SetPosition(200, height - 130);
    m_loadButton->SetSize(300, 110);
    m_loadButton->AcceptGesture(Vesk::kTapGestureEvent);
    m_window->AddChild(m_loadButton);
    Button::CreateTextButton(m_window, m_browseButton, kBrowseCommand, font, "[...]", 40, Color4{255, 255, 255, 255},
                             510, height - 130, false, nullptr);
    m_browseButton->SetSize(50, 50);

    Hide();
    SetGroup(Vesk::kDefaultResourceGroup);
}

void LoadScene::OnRemoved()
{
    if (Vesk::ResourceService* resources = Vesk::GetResourceService()) resources->ReleaseGroup(kGroup);
    if (HotkeyManager* hotkeys = GetHotkeyManager()) hotkeys->RemoveScene(this);
}

void LoadScene::RefreshFileNames()
{
    if (m_saveFolder.IsEmpty()) {
        Game* game = Game::Get();
        ShellServices* services = game ? game->GetShellServices() : nullptr;
        // Without a profile the folder stays empty, so the next call tries again; the names listed
        // so far stay.
        if (!services || !services->HasActiveProfile()) return;
        Vesk::Config* config = game->GetConfig();
        // Joined with no separator, so one of the two parts has to bring it. The folder is then
        // kept for later calls.
        m_saveFolder = services->GetActiveProfileDirectory() + (config ? config->GetString("savePath", "") : "");
    }
    // Cleared first, so a folder that cannot be listed gives an empty list, not the old names.
    m_fileNames.clear();
    s3eFileList* listing = s3eFileListDirectory(m_saveFolder.CStr());
    if (!listing) return;
    char name[kNameBuffer];
    while (s3eFileListNext(listing, name, kNameBuffer) == 0) {
        // Ends the text even if a name fills the whole buffer, which leaves at most 49 characters.
        name[kNameBuffer - 1] = '\0';
        // The last dot counts: "a.b.events" is listed as "a.b", and a name without a dot is
        // skipped.
        const char* dot = std::strrchr(name, '.');
        if (!dot || m_fileExtension != dot + 1) continue;
        m_fileNames.push_back(Vesk::String(name, 0, int(dot - name)));
    }
    s3eFileListClose(listing);
}

void LoadScene::FillList()
{
    if (!m_fileList) return;
    m_fileList->RemoveAllItems();
    // Names come from the disk: shown as they are, never read as mark-up.
    for (const Vesk::String& name : m_fileNames)
        if (ScrollItem* item = m_fileList->AddTextLine("")) {
            // OnEvent reads the name back from this label, so its text has to be the listed name
            // unchanged.
            if (auto* label = dynamic_cast<BMLabel*>(item->GetContent())) label->SetRawText(name.CStr());
        }
}

void LoadScene::Show()
{
    // Has to come before FillList, which only copies m_fileNames into rows.
    RefreshFileNames();
    FillList();
    for (Component* c : std::initializer_list<Component*>{m_root, m_window, m_fileList, m_title, m_loadButton,
                                                          m_closeButton})
        if (c) c->SetVisible(true);
}

void LoadScene::Hide()
{
    for (Component* c : std::initializer_list<Component*>{m_root, m_window, m_fileList, m_title, m_loadButton,
                                                          m_closeButton})
        if (c) c->SetVisible(false);
}

int32_t LoadScene::HandleCommand(int32_t code)
{
    if (code != kCloseCommand) return 0;
    Hide();
    if (Vesk::BaseGame* game = m_game ? m_game : Vesk::GetGame())
        if (Vesk::BaseScene* current = game->GetRootScene()) current->Resume();
    return 1;
}

void LoadScene::LoadGame(const Vesk::String& name)
{
    // The name from the list has neither folder nor extension. Without a game nothing happens.
    if (Game* game = Game::Get()) game->LoadSavedSession(name);
}

bool LoadScene::OnEvent(Vesk::GestureAccepter* sender, Vesk::GestureEvent* event)
{
    if (!event) return false;
    const char* type = event->GetTypeName();
    for (Button* button : {m_closeButton.Get(), m_browseButton.Get()}) {
        if (!button || sender != static_cast<Vesk::GestureAccepter*>(button)) continue;
        if (type == Vesk::kTapGestureEvent && button->IsEnabled()) {
            HandleCommand(button->GetCommand());
            return true;
        }
        // Other gestures, and taps on a disabled button, are left to the base scene.
        return Scene::OnEvent(sender, event);
    }
    if (m_loadButton && sender == static_cast<Vesk::GestureAccepter*>(m_loadButton.Get()) &&
        type == Vesk::kTapGestureEvent) {
        // With nothing selected the tap is used up and nothing is loaded.
        if (m_selectedName.IsEmpty()) return true;
        LoadGame(m_selectedName);
        return Scene::OnEvent(sender, event);
    }
    if (m_fileList && sender == static_cast<Vesk::GestureAccepter*>(m_fileList.Get())) {
        if (type == Vesk::kTapGestureEvent) {
            auto* tap = static_cast<Vesk::TapGestureEvent*>(event);
            // When no item comes back, m_selectedName keeps the earlier choice.
            if (ScrollItem* item = m_fileList->SelectItemAt(tap->x, tap->y))
                if (auto* label = dynamic_cast<BMLabel*>(item->GetContent())) m_selectedName = label->GetText();
            return Scene::OnEvent(sender, event);
        }
        // Start, move and end of a drag share this family, while the type tells them apart.
        if (event->GetFamily() == Vesk::kDragGestureEvent) {
            auto* drag = static_cast<Vesk::DragGestureEvent*>(event);
            if (type == Vesk::kDragStartGestureEvent) {
                // The scene's drag is requested only when the list accepts the start; moves and
                // ends are ignored unless a drag is active.
                if (m_fileList->BeginDrag(drag->x, drag->y)) RequestDrag(m_fileList->GetGrabbedItem(), drag->x, drag->y);
            } else if (type == Vesk::kDragMoveGestureEvent && IsDragActive()) {
                m_fileList->DragTo(m_fileList->GetGrabbedItem(), drag->x, drag->y);
            } else if (type == Vesk::kDragEndGestureEvent && IsDragActive()) {
                m_fileList->EndDrag();
                EndDrag(nullptr);
            }
            return true;
        }
    }
    return Scene::OnEvent(sender, event);
}

}  // namespace Duv
