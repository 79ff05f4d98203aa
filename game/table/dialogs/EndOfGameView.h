#pragma once
// The final results over the table: one scoring row per player, stacked and
// kept sorted by score while the scores count up (players who resigned sink
// below everyone, the later resigner first), a header with a title and a
// subtitle, and a continue button. The end-of-game state drives it through
// its model (EndOfGameDialog); the continue button goes back to that state.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/table/dialogs/Dialog.h"

namespace Duv {
class AnimNumLabel;
class BMLabel;
}  // namespace Duv

namespace Zov {

class Avatar;
class CardInstance;
class EndOfGameDialog;
class Label;
class Player;
class PlayerImage;
class RankPages;
class RankUpdate;

class EndOfGameView : public Dialog {
public:
    static constexpr float kRowHeight = 254;
    static constexpr float kMinHeight = 1200;

    class PlayerScoringPanel : public Duv::MultiArea {
    public:
        // Resigned: his place in the list of resigned players (1 first), 0 for none.
        PlayerScoringPanel(Player* player, int resignedPosition);
        void AddScore(int points, float delay);
        // The sort key: the shown score, or the resigned place - 10.
        int GetKey() const;
        // The same from the score the count ends on.
        int GetFinalKey() const;
        void FinishCounting();
        void PlayWinnerFlare();
        Player* GetPlayer() const { return m_player; }
        Duv::AnimNumLabel* GetCounter() const { return m_counter; }
        Duv::BMLabel* GetPointsLabel() const { return m_points; }
        bool IsResigned() const { return m_resigned > 0; }
        bool HasFlare() const { return m_flared; }
        // The layers named "avatar_N" of the row's picture.
        static bool IsLeaderLayerShown(const std::string& name, int leaders);
        static constexpr float kPortraitScale = 1.1337f;
        void PulseBonusLeader();
        const std::vector<Vesk::RefPtr<Avatar>>& GetPortraits() const { return m_portraits; }
        Avatar* GetBonusPortrait() const { return m_bonusPortrait; }
        Duv::Component* GetWondersRow() const { return m_wonders; }
        Duv::Area* GetCircle() const { return m_circle; }

    private:
        Player* m_player;
        int m_resigned;
        Vesk::RefPtr<Duv::Area> m_circle;
        Vesk::RefPtr<Duv::AnimNumLabel> m_counter;
        Vesk::RefPtr<Duv::BMLabel> m_points;
        bool m_flared = false;
        // The completed wonders, then the one being built, side by side.
        Vesk::RefPtr<Duv::Component> m_wonders;
        std::vector<Vesk::RefPtr<CardInstance>> m_wonderCards;
        void AddWonders(const PlayerImage* image);
        // One portrait per leader he had, in that order; TEVRO_DOMBREL's is the bonus one.
        void AddLeaderPortraits(Player* player);
        std::vector<Vesk::RefPtr<Avatar>> m_portraits;
        Vesk::RefPtr<Avatar> m_bonusPortrait;
    };

    // Every player of the game (seated ones, then the resigned ones) and the
    // resigned ones in the order they left.
    EndOfGameView(const std::vector<Player*>& players, const std::vector<Player*>& resigned);
    ~EndOfGameView() override;

    bool Update(float elapsedMs) override;
    void Show() override;
    void Hide(bool remove) override;
    void RefreshControls() override;
    bool OnGesture(Duv::Component* sender, Vesk::GestureEvent* event) override;

    void SetTitleText(const char* text);
    void SetSubtitle(const char* text);
    void ShowPage(int page);
    // Seconds until the last row has counted.
    float AddScores(const std::map<const Player*, int>& points);
    void AddBonusScore(const Player* player, int points);
    void FinishScoreCounting();
    // Flares the rows tied for the highest final score.
    void HighlightWinners();
    void SetContinueVisible(bool visible);
    void SortPanels();

    // The model's state shown: its page, texts, the gains since the last
    // refresh, the winners and the continue button.
    void Refresh(const EndOfGameDialog& model);
    // Where the continue button goes (the end-of-game state's button 0 by default).
    void SetOnContinue(std::function<void()> onContinue) { m_onContinue = std::move(onContinue); }
    // Where the online ranking's pages read the server's rank update (the
    // end-of-game state's by default).
    void SetRankSource(std::function<RankUpdate*()> source) { m_rankSource = std::move(source); }
    RankPages& GetRankPages() const { return *m_rankPages; }

    const std::vector<Vesk::RefPtr<PlayerScoringPanel>>& GetPanels() const { return m_panels; }
    float GetTopOffset() const { return m_topOffset; }
    int GetPage() const { return m_page; }
    Duv::Component* GetContainer() const { return m_container; }
    Duv::Area* GetContinueButton() const { return m_continue; }
    Label* GetTitleLabel() const { return m_title; }
    Label* GetSubtitleLabel() const { return m_subtitle; }

private:
    float PageWidth() const;

    std::vector<Vesk::RefPtr<PlayerScoringPanel>> m_panels;
    Vesk::RefPtr<Duv::Area> m_header;
    Vesk::RefPtr<Label> m_title, m_subtitle;
    Vesk::RefPtr<Duv::Component> m_container;
    Vesk::RefPtr<Duv::Area> m_continue;
    float m_scale = 1;
    float m_topOffset = 0;
    int m_page = 1;
    float m_wait = 0;
    std::map<const Player*, int> m_counted;  // the model's gains already added
    bool m_winnersShown = false;
    bool m_bonusShown = false;
    std::function<void()> m_onContinue;
    std::unique_ptr<RankPages> m_rankPages;
    std::function<RankUpdate*()> m_rankSource;
};

}  // namespace Zov
