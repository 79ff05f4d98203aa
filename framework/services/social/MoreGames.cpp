/*
 * Fetches a list of other games, stores it as a file and shows it as a scrolling window of tiles.
 * MoreGamesData posts the stored list's timestamp and overwrites the file when the reply carries a
 * new list; its getters read the file again on each call. The window never touches the stored list
 * itself: BuildSections is handed the sections and lays them out from top to bottom, using the
 * scroll area's width, so SetSize has to run first. A tapped tile is matched to its link in
 * OnUIEvent.
 */
#include "framework/services/social/MoreGames.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/app/text/TextMarkup.h"
#include "engine/core/FileUtils.h"
#include "engine/core/NameTables.h"
#include "framework/ui/core/Label.h"
#include "framework/services/social/SafeLinks.h"
#include "platform/s3eFile.h"

namespace Duv {

const char kMoreGamesDataTypeName[] = "MoreGamesData";
const char kMoreGamesWindowTypeName[] = "MoreGamesWindow";
const char kMoreGamesFile[] = "moreGames/config_d.yaml";
const char kMoreGamesImageFolder[] = "moreGames/images/";

namespace {

// Only the height a row starts with; MakeTile raises it for a taller tile.
constexpr float kRowHeight = 300;
constexpr float kRowGap = 50;
// BuildSections applies this minimum too when it tests whether a tile fits, so both places must
// use the same rule.
constexpr float kMinTileWidth = 400;
constexpr float kMinTileHeight = 200;

// Null when the file is missing, cannot be loaded or does not hold a mapping at its root. Callers
// treat these cases alike, as having no list.
Vesk::RefPtr<Vesk::Config> LoadStored()
{
    if (!s3eFileCheckExists(kMoreGamesFile)) return nullptr;
    Vesk::RefPtr<Vesk::Config> tree = Vesk::Config::Load(kMoreGamesFile);
    return tree && tree->IsMapping() ? tree : nullptr;
}

Vesk::RefPtr<Area> StyledArea(const MoreGamesStyle::AreaStyle& style)
{
    if (style.image.IsEmpty()) return Vesk::RefPtr<Area>(new Area());
    // An image with no kind set is drawn as a plain image rather than not at all.
    return Vesk::RefPtr<Area>(new Area(style.image.CStr(), style.kind == kBackgroundNone ? kBackgroundImage : style.kind));
}

}  // namespace

// Turns a name from the list into a path directly inside the image folder, or an empty string if
// the name is refused. "cover.png" gives "moreGames/images/cover.png", while "../cover.png" and
// "a/cover.png" are refused. Callers must test for the empty result.
Vesk::String MoreGamesPicture(const Vesk::String& image)
{
    const std::string name = image.CStr();
    // A plain file name: no folder, drive, parent or hidden file.
    if (name.empty() || name.size() > 128 || name[0] == '.' || name.find_first_of("/\\:") != std::string::npos)
        return Vesk::String();
    // Read as unsigned so that bytes above 0x7F, as in UTF-8 names, do not turn negative and pass
    // for control characters.
    for (unsigned char c : name)
        if (c < ' ' || c == 0x7F) return Vesk::String();
    return Vesk::String(kMoreGamesImageFolder) + name.c_str();
}

// --- the list ----------------------------------------------------------------------------------------

MoreGamesData::MoreGamesData(int32_t gameId, int32_t storeCode, std::function<Vesk::String()> serverName)
    : m_gameId(gameId), m_storeCode(storeCode), m_serverName(std::move(serverName))
{
}

// The manager holds a raw pointer to a pending request, whose userData is this object, so the
// request is withdrawn before both go away.
MoreGamesData::~MoreGamesData()
{
    if (m_request)
        if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(m_request.get());
}

bool MoreGamesData::IsKindOf(const char* typeName) const
{
    return typeName == kMoreGamesDataTypeName || (typeName && std::strcmp(typeName, kMoreGamesDataTypeName) == 0) ||
           Vesk::DataProvider::IsKindOf(typeName);
}

// The returned reference keeps the sequence alive after the tree loaded here is released. Null
// when there is no list or it has no sections.
Vesk::RefPtr<Vesk::Config> MoreGamesData::GetSections() const
{
    Vesk::RefPtr<Vesk::Config> stored = LoadStored();
    return stored && stored->HasSequence("sections") ? stored->GetRef("sections") : nullptr;
}

int64_t MoreGamesData::GetTimestamp() const
{
    // RequestUpdate sends this value, so having no list is reported as 0.
    Vesk::RefPtr<Vesk::Config> stored = LoadStored();
    return stored ? stored->GetInt64("ts", 0) : 0;
}

Vesk::String MoreGamesData::ServerName() const
{
    return m_serverName ? m_serverName() : Vesk::String("production");
}

bool MoreGamesData::CanUpdate() const { return !HttpsHost(AccountServiceAddress(ServerName())).IsEmpty(); }

void MoreGamesData::RequestUpdate()
{
    Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get();
    // A request stays in m_request until its reply has been handled, so at most one is pending and
    // further calls do nothing meanwhile.
    if (m_request || !manager || !CanUpdate()) return;
    // Read once for both the address and the form field, so the two agree even if the callback's
    // answer changes.
    const Vesk::String server = ServerName();
    const Vesk::String base = AccountServiceAddress(server);
    m_request = std::make_unique<Vesk::HttpRequest>();
    m_request->method = Vesk::HttpRequest::kPost;
    m_request->url = base + "/games.php";
    // The cast matches %lld on platforms where int64_t is a plain long.
    m_request->AddFormField("timestamp", Vesk::String::Format("%lld", (long long)GetTimestamp()));
    m_request->AddFormField("gameID", Vesk::String::Format("%d", int(m_gameId)));
    m_request->AddFormField("store", Vesk::GetStoreName(m_storeCode));
    if (!(server == "production")) m_request->AddFormField("server", server);
    m_request->callback = &MoreGamesData::OnUpdateReply;
    m_request->userData = this;
    manager->Add(m_request.get());
}

void MoreGamesData::OnUpdateReply(Vesk::HttpRequest* request, void* self)
{
    auto* data = static_cast<MoreGamesData*>(self);
    // Only the reply to the pending request is handled.
    if (!data || request != data->m_request.get()) return;
    const std::string body(request->reply.CStr(), size_t(request->reply.Length()));
    // An unknown server is reported in the text of a reply with status 200, so the status alone
    // does not tell success.
    if (request->error == 0 && request->status == 200 && !body.empty() && body.find("unknown server") == std::string::npos) {
        Vesk::RefPtr<Vesk::Config> tree = Vesk::ParseYaml(request->reply);
        // An "uptodate" reply carries no new list; saving it would overwrite the stored one.
        if (tree && tree->IsMapping() && !tree->GetBool("uptodate", false)) {
            Vesk::CreateRamDirectories(kMoreGamesFile);
            tree->Save(kMoreGamesFile);
        }
    }
    // Reached after failures as well, so that a later RequestUpdate can try again. The manager
    // lets go of the pointer first, because the reset destroys the request.
    if (Vesk::HttpRequestManager* manager = Vesk::HttpRequestManager::Get()) manager->Remove(request);
    data->m_request.reset();
}

// --- the window --------------------------------------------------------------------------------------

MoreGamesWindow::MoreGamesWindow(const MoreGamesStyle& style) : UIWindow(), m_style(style)
{
    SetName("moreGamesWindow");
    if (!m_style.frame.image.IsEmpty()) {
        m_frame = StyledArea(m_style.frame);
        m_frame->SetName("moreGamesFrame");
        m_frame->SetTapIgnored(true);
        AddChild(m_frame.Get());
    }
    m_scroll = new UIScrollArea();
    m_scroll->SetName("moreGamesList");
    AddChild(m_scroll.Get());
    StyleCloseButton();
}

// Restyles the close button and moves it to the end of the children. It is called again after
// content is added, since a later child would be drawn over the button.
void MoreGamesWindow::StyleCloseButton()
{
    UITextButton* close = GetCloseButton();
    if (!close) return;
    close->SetText("");
    if (!m_style.close.image.IsEmpty()) {
        close->SetAreaColor({255, 255, 255, 255});
        close->SetKind(m_style.close.kind == kBackgroundNone ? kBackgroundImage : m_style.close.kind);
        close->SetNormalImage(m_style.close.image.CStr());
    }
    close->SetPadding(0, 0, 0, 0);
    close->SetExtensionMargins(50, 50, 50, 50);
    close->Enable();
    // Drawn over the list.
    Vesk::RefPtr<Component> keep(close);
    // The reference in keep holds the button while it has no parent; without it, the removal could
    // release the last one.
    close->RemoveFromParent();
    AddChild(close);
}

MoreGamesWindow::~MoreGamesWindow() = default;

bool MoreGamesWindow::IsKindOf(const char* typeName) const
{
    return typeName == kMoreGamesWindowTypeName || UIWindow::IsKindOf(typeName);
}

// Fits the list inside the style's margins and keeps the close button at the top right. A width of
// 1000 with margins of 60 and 40 leaves 900. Existing rows are not laid out again, and the canvas
// goes back to the visible size until BuildSections sets its full height.
void MoreGamesWindow::SetSize(float width, float height)
{
    if (m_frame) m_frame->SetSize(width, height);
    const float w = std::max(1.0f, width - m_style.left - m_style.right);
    const float h = std::max(1.0f, height - m_style.top - m_style.bottom);
    m_scroll->SetPosition(m_style.left, m_style.top);
    m_scroll->SetSize(w, h);
    m_scroll->ResizeCanvas(w, h);
    if (UITextButton* close = GetCloseButton()) {
        close->SetSize(m_style.closeWidth, m_style.closeHeight);
        close->SetPosition(width - m_style.closeWidth - m_style.closeRight, m_style.closeTop);
    }
    if (m_emptyNote) {
        m_emptyNote->SetPosition(m_style.left, m_style.top);
        m_emptyNote->SetSize(w, h);
    }
    UIWindow::SetSize(width, height);
}

// Spreads the tiles with equal gaps between them and at both ends, and stretches them to the row's
// height. Two tiles of 400 in a row of 1400 leave (1400 - 800) / 3 = 200, so they stand at 200 and
// 800. A single tile of 1500 gives a gap of -50 and overhangs both sides equally.
void MoreGamesWindow::Row::Layout()
{
    const auto& tiles = GetChildren();
    if (tiles.empty()) return;
    const float gap = (GetWidth() - summedWidth) / float(tiles.size() + 1);
    float x = gap;
    for (const auto& tile : tiles) {
        tile->SetSize(tile->GetWidth(), GetHeight());
        tile->SetPosition(x, 0);
        x += tile->GetWidth() + gap;
    }
}

// Puts the title at the bottom and centres the picture in the space above it. Row::Layout calls
// this again with the final row height, which lines up titles of equal height along a row.
void MoreGamesWindow::Item::SetSize(float width, float height)
{
    const float titleHeight = title ? title->GetHeight() : 0.0f;
    if (title) title->SetPosition(0, height - titleHeight);
    if (picture)
        picture->SetPosition((width - picture->GetWidth()) / 2, (height - titleHeight) / 2 - picture->GetHeight() / 2);
    UITextButton::SetSize(width, height);
}

// Adds one tile to the row and returns it, or null for a custom game that the style's callback
// does not supply. BuildSections has already dropped games whose picture is missing, so the
// picture path is not tested again here.
Vesk::RefPtr<Component> MoreGamesWindow::MakeTile(const Vesk::Config& game, Row& row)
{
    const float w = game.GetFloat("width", 0), h = game.GetFloat("height", 0), T = game.GetFloat("titleHeight", 0);
    const float tileWidth = std::max(w, kMinTileWidth);
    // Twice the title height leaves half of it free above and below the picture. A picture of 200
    // with a title of 40 makes a tile of 280: picture from 20 to 220, title from 240.
    const float tileHeight = std::max(h + 2 * T, kMinTileHeight);
    if (row.GetHeight() < tileHeight) row.SetSize(row.GetWidth(), tileHeight);
    Vesk::RefPtr<Component> tile;
    if (game.GetBool("custom", false)) {
        if (m_style.customTile) tile = m_style.customTile(game.GetString("name", ""));
        if (!tile) return nullptr;
    } else {
        Vesk::RefPtr<Item> item(new Item());
        item->SetName("moreGamesTile");
        item->image = MoreGamesPicture(game.GetString("image", ""));
        item->picture = new Area(item->image.CStr(), kBackgroundImage);
        item->picture->SetSize(w, h);
        item->picture->SetTapIgnored(true);
        item->AddChild(item->picture.Get());
        if (game.HasScalar("title")) {
            // Titles come from the server: shown as they are, never as mark-up.
            item->title = new UITextArea("", UITextArea::kFitShrinkText, m_style.gameFont.CStr());
            // Switched on before the text is set further down.
            item->title->SetRawText(true);
            item->title->SetTextColor(m_style.gameColour);
            item->title->SetSize(tileWidth, T);
            if (BMLabel* text = item->title->GetLabel()) text->SetFontSize(m_style.gameSize);
            item->title->SetText(game.GetString("title", "").CStr());
            item->title->SetTapIgnored(true);
            item->AddChild(item->title.Get());
        }
        item->link = game.GetString("url", "");
        item->AddListener(kUIButtonEvent, this);
        // OnUIEvent searches this list for the sender. Custom tiles are not in it, so their events
        // are not handled as links.
        m_tiles.push_back(item);
        tile = Vesk::RefPtr<Component>(item.Get());
    }
    // Comes after the picture and title are attached, because Item::SetSize places them. The
    // position below is provisional; Row::Layout sets the final one.
    tile->SetSize(tileWidth, tileHeight);
    tile->SetPosition(row.summedWidth, 0);
    row.AddChild(tile.Get());
    row.summedWidth += tileWidth;
    return tile;
}

// Walks the sections with y as the running top edge, adding dividers, titles and rows to the
// scroll area. Entries of the wrong type are skipped one by one rather than ending the walk.
void MoreGamesWindow::BuildSections(const Vesk::Config* sections)
{
    if (!sections || !sections->IsSequence()) {
        StyleCloseButton();
        ShowEmptyNote(true);
        return;
    }
    const float W = m_scroll->GetWidth();
    float y = 0;
    const auto newRow = [&](float at) {
        Vesk::RefPtr<Row> row(new Row());
        row->SetSize(W, kRowHeight);
        row->SetPosition(0, at);
        m_scroll->AddChild(row.Get());
        m_rows.push_back(row);
        return row;
    };
    for (const auto& section : sections->GetItems()) {
        if (!section || !section->IsMapping()) continue;
        // Handled before the visibility test below, so a divider is placed even when its section
        // is then left out. A refused path takes up no space.
        if (section->HasMapping("divider") && section->Get("divider")->HasScalar("path")) {
            const Vesk::Config* d = section->Get("divider");
            const Vesk::String path = MoreGamesPicture(d->GetString("path", ""));
            if (!path.IsEmpty()) {
                Vesk::RefPtr<Area> divider(new Area(path.CStr(), kBackgroundImage));
                divider->SetSize(d->GetFloat("width", 0), d->GetFloat("height", 0));
                // yModifier moves the divider itself and offset adds space after it. From y 500,
                // with yModifier -20, height 60, scale 1 and offset 10, the divider stands at 480
                // and the next item at 550.
                y += d->GetFloat("yModifier", 0);
                divider->SetPosition((W - divider->GetWidth()) / 2, y);
                m_scroll->AddChild(divider.Get());
                y += divider->GetHeight() * divider->GetScaleY() + d->GetFloat("offset", 0);
            }
        }
        if (section->HasScalar("section_id")) {
            const int32_t id = section->GetInt("section_id", 0);
            auto shown = m_style.shownSections.find(id);
            // An id that the style does not list counts as hidden. A section without any id skips
            // this test and gets no title.
            if (shown == m_style.shownSections.end() || !shown->second) continue;
            // Section -1 is shown without a title.
            if (id != -1) {
                auto title = m_style.sectionTitles.find(id);
                Vesk::RefPtr<UITextArea> label(new UITextArea(
                    "", m_style.sectionTitle.image.IsEmpty() ? nullptr : m_style.sectionTitle.image.CStr(),
                    UITextArea::kFitShrinkText, m_style.sectionFont.CStr()));
                label->SetName("moreGamesSection");
                label->SetTextColor(m_style.sectionColour);
                // Clear of the title picture's border.
                label->SetPadding(16, 40, 16, 40);
                label->SetSize(W * 2 / 3, 120);
                if (BMLabel* text = label->GetLabel()) text->SetFontSize(m_style.sectionSize);
                if (title != m_style.sectionTitles.end()) label->SetText(title->second.CStr());
                // Two thirds of the width, centred: with W at 900 the title is 600 wide and starts
                // at 150.
                label->SetPosition((W - W * 2 / 3) / 2, y);
                m_scroll->AddChild(label.Get());
                y += 120;
            }
        }
        if (!section->HasSequence("games")) continue;
        Vesk::RefPtr<Row> row = newRow(y);
        for (const auto& game : section->GetItemsOf("games")) {
            if (!game || !game->IsMapping()) continue;
            const bool custom = game->GetBool("custom", false);
            const Vesk::String picture = MoreGamesPicture(game->GetString("image", ""));
            // A picture that is not on the device yet leaves its game out of this build. Custom
            // games bring their own tile and need none.
            if (!custom && (picture.IsEmpty() || !s3eFileCheckExists(picture.CStr()))) continue;
            // The row is full when the tile, not the picture, no longer fits.
            const float tileWidth = std::max(game->GetFloat("width", 0), kMinTileWidth);
            // An exact fit wraps too, as it would leave no gaps: with W at 1200 and tiles of 400,
            // the third gives 800 + 400 and starts a new row. An empty row takes a tile of any
            // width, so an oversized one still gets placed.
            if (!row->GetChildren().empty() && W <= row->summedWidth + tileWidth) {
                y += row->GetHeight() + kRowGap;
                // The gaps and heights depend on all of a row's tiles, so layout waits until the
                // row is complete.
                row->Layout();
                row = newRow(y);
            }
            MakeTile(*game, *row);
        }
        y += row->GetHeight() + kRowGap;
        row->Layout();
    }
    // Only now is the full height known; it includes the gap after the last row.
    m_scroll->ResizeCanvas(W, y);
    StyleCloseButton();
    ShowEmptyNote(m_scroll->GetChildren().empty());
}

// Creates the note on first need and reuses it afterwards. Hiding it, or having no text in the
// style, removes it from the window and drops the reference.
void MoreGamesWindow::ShowEmptyNote(bool show)
{
    if (!show || m_style.emptyText.IsEmpty()) {
        if (m_emptyNote) m_emptyNote->RemoveFromParent();
        m_emptyNote.Reset();
        return;
    }
    if (!m_emptyNote) {
        m_emptyNote = new UITextArea("", UITextArea::kFitShrinkIfOverflow, m_style.sectionFont.CStr());
        m_emptyNote->SetName("moreGamesEmpty");
        m_emptyNote->SetTapIgnored(true);
        m_emptyNote->SetTextColor(m_style.sectionColour);
        m_emptyNote->SetPadding(40, 60, 40, 60);
        AddChild(m_emptyNote.Get());
    }
    m_emptyNote->SetPosition(m_style.left, m_style.top);
    m_emptyNote->SetSize(m_scroll->GetWidth(), m_scroll->GetHeight());
    if (BMLabel* label = m_emptyNote->GetLabel()) {
        label->SetLineMode(2);
        label->SetFontSize(m_style.sectionSize);
    }
    m_emptyNote->SetText(m_style.emptyText.CStr());
    // The note was added after the close button, so the button is raised above it again.
    StyleCloseButton();
}

void MoreGamesWindow::Show(bool animated)
{
    // The style's callback is optional and runs before the window starts to show; Close follows
    // the same order.
    if (m_style.shown) m_style.shown();
    UIWindow::Show(animated);
}

void MoreGamesWindow::Close(bool animated)
{
    if (m_style.closed) m_style.closed();
    UIWindow::Close(animated);
}

bool MoreGamesWindow::OnUIEvent(Component* sender, Vesk::GestureEvent* event)
{
    if (event && event->GetTypeName() == kUIButtonEvent)
        for (const auto& tile : m_tiles)
            if (tile.Get() == sender) {
                // The callback is told of non-empty links only, and before the link is opened.
                if (m_style.tileTapped && !tile->link.IsEmpty()) m_style.tileTapped(tile->link);
                OpenAllowedLink(tile->link);
                return true;
            }
    return UIWindow::OnUIEvent(sender, event);
}

}  // namespace Duv
