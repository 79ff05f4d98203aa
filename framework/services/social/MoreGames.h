#pragma once
// The maker's other games: the list the account service sends
// ("moreGames/config_d.yaml", kept as the server last sent it and asked for
// again whenever the main menu is built), and the window that shows it in
// sections of game tiles, each opening its game's page. Titles from the
// server are shown literally; pictures are plain file names under
// "moreGames/images/"; pages open only as allowed https addresses.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Config.h"
#include "engine/core/DataProvider.h"
#include "engine/net/HttpRequest.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/scroll/UIScrollArea.h"
#include "framework/ui/widgets/UITextArea.h"
#include "framework/ui/widgets/UITextButton.h"
#include "framework/ui/widgets/UIWindow.h"

namespace Duv {

extern const char kMoreGamesDataTypeName[];    // "MoreGamesData"
extern const char kMoreGamesWindowTypeName[];  // "MoreGamesWindow"
extern const char kMoreGamesFile[];            // "moreGames/config_d.yaml"
extern const char kMoreGamesImageFolder[];     // "moreGames/images/"

// The picture of a game: "moreGames/images/" + a plain file name; "" when the
// name is not a plain file name.
Vesk::String MoreGamesPicture(const Vesk::String& image);

class MoreGamesData : public Vesk::DataProvider {
public:
    // gameId and storeCode go with the update check; serverName is the game
    // server's name ("production" sends none).
    MoreGamesData(int32_t gameId, int32_t storeCode, std::function<Vesk::String()> serverName);
    ~MoreGamesData() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kMoreGamesDataTypeName; }
    void OnListenerAdded(Vesk::DataListener*) override {}

    Vesk::RefPtr<Vesk::Config> GetSections() const;
    int64_t GetTimestamp() const;
    // An account service address is set up to ask for the list.
    bool CanUpdate() const;
    // Asks the account service whether a newer list exists (one check at a time).
    void RequestUpdate();
    bool IsUpdatePending() const { return m_request != nullptr; }

private:
    static void OnUpdateReply(Vesk::HttpRequest* request, void* self);
    Vesk::String ServerName() const;
    int32_t m_gameId;
    int32_t m_storeCode;
    std::function<Vesk::String()> m_serverName;
    std::unique_ptr<Vesk::HttpRequest> m_request;
};

struct MoreGamesStyle {
    struct AreaStyle {
        int32_t kind = kBackgroundNone;
        Vesk::String image;
    };
    AreaStyle frame, close, sectionTitle;
    // From the right edge, from the top, width, height.
    float closeRight = 70, closeTop = 70, closeWidth = 100, closeHeight = 100;
    Vesk::String sectionFont = "#merri";
    int32_t sectionSize = 58;
    uint32_t sectionColour = 0xff17263a;
    Vesk::String gameFont = "#merri";
    int32_t gameSize = 35;
    uint32_t gameColour = 0xff274182;
    float left = 90, top = 55, right = 90, bottom = 50;
    // Shown in the middle when the list gives nothing to show.
    Vesk::String emptyText;
    std::map<int32_t, Vesk::String> sectionTitles;
    std::map<int32_t, bool> shownSections;
    std::function<Vesk::RefPtr<Component>(const Vesk::String& name)> customTile;
    std::function<void()> shown, closed;
    std::function<void(const Vesk::String& link)> tileTapped;
};

class MoreGamesWindow : public UIWindow {
public:
    class Row : public Component {
    public:
        float summedWidth = 0;
        void Layout();
    };
    class Item : public UITextButton {
    public:
        void SetSize(float width, float height) override;
        Vesk::RefPtr<UITextArea> title;
        Vesk::RefPtr<Area> picture;
        Vesk::String image;  // the picture's path
        Vesk::String link;
    };

    explicit MoreGamesWindow(const MoreGamesStyle& style);
    ~MoreGamesWindow() override;
    bool IsKindOf(const char* typeName) const override;
    const char* GetTypeName() const override { return kMoreGamesWindowTypeName; }
    void SetSize(float width, float height) override;
    void BuildSections(const Vesk::Config* sections);
    void Show(bool animated) override;
    void Close(bool animated) override;
    bool OnUIEvent(Component* sender, Vesk::GestureEvent* event) override;

    UIScrollArea* GetScrollArea() const { return m_scroll.Get(); }
    // The frame, and the note shown instead of an empty list (null while the list shows something).
    Area* GetFrame() const { return m_frame.Get(); }
    UITextArea* GetEmptyNote() const { return m_emptyNote.Get(); }
    const std::vector<Vesk::RefPtr<Item>>& GetTiles() const { return m_tiles; }
    const std::vector<Vesk::RefPtr<Row>>& GetRows() const { return m_rows; }

private:
    Vesk::RefPtr<Component> MakeTile(const Vesk::Config& game, Row& row);
    void StyleCloseButton();
    void ShowEmptyNote(bool show);
    Vesk::RefPtr<Area> m_frame;
    Vesk::RefPtr<UIScrollArea> m_scroll;
    Vesk::RefPtr<UITextArea> m_emptyNote;
    MoreGamesStyle m_style;
    std::vector<Vesk::RefPtr<Item>> m_tiles;
    std::vector<Vesk::RefPtr<Row>> m_rows;
};

}  // namespace Duv
