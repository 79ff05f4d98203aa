/*
 * Shows a player's blue tokens, yellow tokens and free workers as three banks, together with the
 * faces, the raise-population button and the penalty numbers. The tokens held by each bank are the
 * count itself; no separate counter has to be kept in step. Layout derives token positions and
 * penalty numbers from those counts, asking TokenBanksModel for the values. The happiness and
 * population updates are separate: they take their numbers from the caller or a PlayerImage, so
 * changing tokens does not refresh them.
 */
#include "game/table/views/board/TokenBanks.h"

#include <algorithm>
#include <cmath>

#include "engine/app/input/Gesture.h"
#include "framework/ui/core/Area.h"
#include "framework/ui/core/Label.h"
#include "game/rules/image/PlayerImage.h"
#include "game/tablemodel/TokenBanksModel.h"
#include "game/table/views/faces/FaceArt.h"

namespace Zov {

using namespace faceart;

namespace {

Duv::BMLabel* NumberLabel(const char* name, uint8_t r, uint8_t g, uint8_t b)
{
    auto* label = new Duv::BMLabel;
    label->SetName(name);
    label->SetFont("fonts/myriadNums.fnt");
    label->SetTextColorRGBA(r, g, b, 255);
    label->SetVAlign(3);
    label->SetHAlign(1);
    // Starts hidden; the bank's Layout shows the label once there is a penalty above zero.
    label->SetVisible(false);
    return label;
}

// A mark sized to height h with the picture's proportions.
void SizeByHeight(Duv::Area* area, const char* image, float h)
{
    const Size s = ImageSize(image);
    // Keeps the proportions: a 100 by 50 picture at h = 64 becomes 128 by 64. A picture of zero
    // height would divide by zero, so it gets a square instead.
    area->SetSize(s.h > 0 ? h * s.w / s.h : h, h);
}

// Adds no sign of its own. The layouts pass the negated penalty, so 4 is shown as -4.
std::string Signed(int v) { return std::to_string(v); }

}  // namespace

TokenBanks::BlueTokenBank::BlueTokenBank() : Duv::TokenBank(faceart::LoadTexture("GameScene/TokenBlue.png"))
{
    m_label = NumberLabel("corruption_label", 225, 236, 247);
    m_mark = MakeImage("corruption", "GameScene/corruption.png");
    m_mark->SetVisible(false);
    AddChild(m_label);
    AddChild(m_mark);
}

// The first ten tokens form two groups of five: one in the middle row, then two columns filled
// upper before lower. From index 10 on they stand in plain pairs, three columns to a group, so 16
// tokens fill the three groups. In a bank of 729 by 80, token 7 is in group 1, column 1, lower
// row, at about (249, 15.2).
void TokenBanks::BlueTokenBank::Layout()
{
    const float W = GetWidth(), H = GetHeight();
    const float c = 0.7f * H, e = 0.244f * W, a = 0.014f * W, G = a + e, f = (e - 3 * c) / 4;
    const float upper = -0.21f * H, lower = 0.19f * H, middle = -0.01f * H;
    const auto& tokens = GetTokens();
    for (size_t n = 0; n < tokens.size(); ++n) {
        const int i = int(n);
        Duv::Token* t = tokens[n];
        t->SetByCenter(false);
        t->SetSize(c, c);
        float x, y;
        if (i < 10) {
            const int g = i / 5, k = i % 5;
            const int m = k == 0 ? 0 : k <= 2 ? 1 : 2;
            x = float(g) * G + f + float(m) * (f + c);
            y = k == 0 ? middle : (k == 1 || k == 3) ? upper : lower;
        } else {
            x = float((i - 10) / 2) * (f + c) + 2 * G + f;
            y = i % 2 == 0 ? upper : lower;
        }
        t->SetPosition(x, y);
    }
    // A last token without a partner below it drops to the lower row. With 7 tokens, index 6 was
    // placed upper and moves down. The exact float comparison relies on the value being the one
    // just set above.
    if (!tokens.empty() && tokens.back()->GetY() == upper) tokens.back()->SetPosition(tokens.back()->GetX(), lower);
    if (!m_showCorruption) return;
    const int v = GetCorruption(GetTokenCount());
    m_label->SetVisible(v > 0);
    m_mark->SetVisible(v > 0);
    if (v <= 0) return;
    // Slots use the same step G as the token groups, and a larger penalty moves the number left: v
    // = 2 gives slot 2, where the tokens from index 10 on stand, v = 4 gives slot 1 and v = 6
    // gives slot 0.
    const float slot = 3 - float(v) / 2;
    m_label->SetText(Signed(-v).c_str());
    m_label->SetPosition(0.02f * W + slot * G, 0);
    m_label->SetSize(W / 5 - 0.04f * W, H);
    m_label->SetFontSize(int(0.9f * H));
    SizeByHeight(m_mark, "GameScene/corruption.png", 0.8f * H);
    m_mark->SetPosition(0.44f * e + slot * G, 0.1f * H);
}

TokenBanks::YellowTokenBank::YellowTokenBank() : Duv::TokenBank(faceart::LoadTexture("GameScene/TokenYellow.png"))
{
    m_label = NumberLabel("consumption_label", 235, 226, 217);
    m_mark = MakeImage("consumption", "GameScene/sack_yellow_bank.png");
    m_mark->SetVisible(false);
    AddChild(m_label);
    AddChild(m_mark);
}

void TokenBanks::YellowTokenBank::SetDetailLayout(bool detail)
{
    m_detail = detail;
    Layout();
}

// Tokens stand in groups of four, two columns of two, and five groups span the bank. Outside the
// detail layout the tokens are taller than the bank and overlap it upwards.
void TokenBanks::YellowTokenBank::Layout()
{
    const float W = GetWidth(), H = GetHeight();
    const float s = (m_detail ? 0.66f : 1.133f) * H;
    const float even = (m_detail ? -0.21f : -0.627f) * H, odd = (m_detail ? 0.29f : -0.04f) * H;
    const float g = 0.192f * W, m = (m_detail ? 0.02f : -0.01f) * W, G = (W - 5 * g) / 4 + g;
    const auto& tokens = GetTokens();
    for (size_t n = 0; n < tokens.size(); ++n) {
        const int i = int(n);
        Duv::Token* t = tokens[n];
        t->SetByCenter(false);
        t->SetSize(s, s);
        // The integer divisions are deliberate. Token 6 gives group 1, right column, upper row; at
        // 729 by 75 that is about (209.5, -47). If it is also the last token, the step below
        // lowers it to y = -3.
        t->SetPosition(float(i / 4) * G + ((i / 2) % 2 == 0 ? m : g - m - s), i % 2 == 0 ? even : odd);
    }
    if (!tokens.empty() && tokens.back()->GetY() == even) tokens.back()->SetPosition(tokens.back()->GetX(), odd);
    if (!m_showConsumption) return;
    const int count = GetTokenCount();
    const int v = GetFoodConsumption(count);
    m_label->SetVisible(v > 0);
    m_mark->SetVisible(v > 0);
    if (v <= 0) return;
    // Rounds up to the number of groups that hold a token, which is the index of the first empty
    // one. 12 tokens give 3 and 13 give 4.
    const float k = std::ceil(float(count) / 4);
    m_label->SetText(Signed(-v).c_str());
    m_label->SetPosition(W / 5 * k + 0.02f * W, 0);
    m_label->SetSize(W / 5 - 0.04f * W, H);
    m_label->SetFontSize(int(0.9f * H));
    SizeByHeight(m_mark, "GameScene/sack_yellow_bank.png", 0.8f * H);
    m_mark->SetPosition(W / 5 * k + 0.44f * g, 0.1f * H);
}

// With hidden set, the parts are still built and attached, so tokens can be added and counted
// before anything is shown.
TokenBanks::TokenBanks(bool hidden)
{
    SetName("_tokenBanks");
    SetSize(1080, 290);
    m_pool = new Duv::TokenBank(faceart::LoadTexture("GameScene/TokenYellow.png"));
    m_pool->SetName("FreeWorkers");
    m_pool->SetTexture(faceart::LoadTexture("GameScene/WorkerPool.png"));
    m_pool->SetKind(Duv::kBackgroundImage);
    m_pool->SetAreaColor({128, 128, 128, 140});
    m_pool->SetPadding(5, 5, 5, 5);
    m_pool->SetByCenter(true);
    m_pool->SetSize(150, 150);
    AddChildAt(m_pool, kPoolHomeX, 75);
    m_blue = new BlueTokenBank;
    m_blue->SetName("BlueTokens");
    m_blue->SetTexture(faceart::LoadTexture("GameScene/TokenBankBlue.png"));
    m_blue->SetKind(Duv::kBackgroundImage);
    m_blue->SetAreaColor({255, 255, 255, 140});
    m_blue->SetSize(729, 80);
    AddChildAt(m_blue, kBlueHomeX, 0);
    m_yellow = new YellowTokenBank;
    m_yellow->SetName("YellowTokens");
    m_yellow->SetTexture(faceart::LoadTexture("GameScene/TokenBankYellow.png"));
    m_yellow->SetKind(Duv::kBackgroundImage);
    m_yellow->SetAreaColor({255, 255, 255, 140});
    m_yellow->SetSize(729, 75);
    AddChildAt(m_yellow, kYellowHomeX, 150);
    m_button = MakeImage("raise_population", "GameScene/raise_population.png", 180, 186, true);
    m_button->AcceptGesture(Vesk::kTapGestureEvent);
    AddChildAt(m_button, kButtonHomeX, 143);
    // Four parts are enough: the cost label and the sack hang under the button, and the faces
    // under the yellow bank.
    if (hidden)
        for (Duv::Component* c : {static_cast<Duv::Component*>(m_pool.Get()), static_cast<Duv::Component*>(m_button.Get()),
                                  static_cast<Duv::Component*>(m_blue.Get()), static_cast<Duv::Component*>(m_yellow.Get())})
            c->SetVisible(false);
    m_sack = MakeImage("sack", "GameScene/sack_yellow_bank.png", 116, 116);
    m_button->AddChildAt(m_sack, 50, 35);
    m_costLabel = new Duv::BMLabel;
    m_costLabel->SetName("cost");
    m_costLabel->SetFont("fonts/myriadNums.fnt");
    m_costLabel->SetSize(150, 176);
    m_costLabel->SetText("2");
    m_costLabel->SetTextColorRGBA(235, 226, 217, 255);
    m_costLabel->SetVAlign(3);
    m_costLabel->SetHAlign(3);
    m_costLabel->SetFontSize(100);
    m_button->AddChildAt(m_costLabel, -72, 10);
    const float Wy = m_yellow->GetWidth(), Hy = m_yellow->GetHeight();
    // Runs downwards so that m_faces[0] is the rightmost face, and UpdateHappiness therefore fills
    // from the right. At width 729 the first face is at about 632, the second at 486 and the last
    // at 12; the two rightmost have places of their own outside the even step of a tenth.
    for (int i = 7; i >= 0; --i) {
        float x = Wy / 10 * float(i) + Wy * 0.016f;
        if (i == 6) x = Wy * 0.667f;
        if (i == 7) x = Wy * 0.867f;
        Vesk::RefPtr<Duv::Area> face(MakeImage("face", "GameScene/smile.png", Hy * 0.64f, Hy * 0.64f));
        face->SetVisible(false);
        m_yellow->AddChildAt(face, x, Hy * 1.05f);
        m_faces.push_back(face);
    }
    m_lower = MakePanel("lower", Wy, Hy * 0.8f);
    // Placed once, against the yellow bank's scale at this moment; ScaleYellowBank does not move
    // it later.
    AddChildAt(m_lower, m_yellow->GetX(), m_yellow->GetY() + Hy * m_yellow->GetScaleY());
}

TokenBanks::~TokenBanks() { HideReminderTag(); }

// Adds to whatever the banks already hold, so it belongs on a fresh object. Use SetCounts to reach
// given totals.
void TokenBanks::FillStartingBanks()
{
    AddBlueTokens(16);
    AddYellowTokens(18);
    AddWorkers(1);
}

void TokenBanks::AddBlueTokens(int count)
{
    for (int i = 0; i < count; ++i) AddBlueToken(new Duv::Token(faceart::LoadTexture("GameScene/TokenBlue.png")));
}

void TokenBanks::AddYellowTokens(int count)
{
    for (int i = 0; i < count; ++i) AddYellowToken(new Duv::Token(faceart::LoadTexture("GameScene/TokenYellow.png")));
}

void TokenBanks::AddWorkers(int count)
{
    for (int i = 0; i < count; ++i) AddWorker(new Duv::Token(faceart::LoadTexture("GameScene/TokenYellow.png")));
}

void TokenBanks::AddBlueToken(Duv::Token* token)
{
    if (token) m_blue->AddToken(token);
}

Vesk::RefPtr<Duv::Token> TokenBanks::TakeBlueToken() { return m_blue->TakeToken(); }

// Fits ten columns of two at full size. Beyond 20 tokens the bank shrinks by the number of
// columns, rounded up: 21 tokens make 11 columns and a scale of 10/11, 24 make 12 and 10/12.
void TokenBanks::ScaleYellowBank()
{
    const int n = m_yellow->GetTokenCount();
    const float scale = n <= 20 ? 1.0f : 10.0f / float((n + 1) / 2);
    m_yellow->SetScale(scale, scale);
}

void TokenBanks::AddYellowToken(Duv::Token* token)
{
    if (token) m_yellow->AddToken(token);
    ScaleYellowBank();
}

Vesk::RefPtr<Duv::Token> TokenBanks::TakeYellowToken()
{
    Vesk::RefPtr<Duv::Token> token = m_yellow->TakeToken();
    // The count has just dropped, so the bank may grow back towards full size.
    ScaleYellowBank();
    return token;
}

void TokenBanks::SizeWorker(Duv::Token& token) const
{
    // Half the pool's height, so 75 in the pool of 150 made by the constructor.
    token.SetSize(m_pool->GetHeight() / 2, m_pool->GetHeight() / 2);
    token.SetByCenter(false);
}

void TokenBanks::AddWorker(Duv::Token* token)
{
    if (!token) return;
    SizeWorker(*token);
    m_pool->AddToken(token);
}

Vesk::RefPtr<Duv::Token> TokenBanks::TakeWorker()
{
    Vesk::RefPtr<Duv::Token> token = m_pool->TakeToken();
    // UpdateHappiness may have tinted this worker. The colour is reset so the tint does not travel
    // with the token, and the test covers a pool that had none to give.
    if (token) token->SetColor(255, 255, 255, 255);
    return token;
}

// Adds or takes one token at a time until each count matches. Negative targets count as zero;
// without std::max an empty bank would still exceed the target and the loop would not end.
void TokenBanks::SetCounts(int blue, int yellow, int workers)
{
    while (GetBlueTokenCount() < blue) AddBlueTokens(1);
    while (GetBlueTokenCount() > std::max(blue, 0)) TakeBlueToken();
    while (GetYellowTokenCount() < yellow) AddYellowTokens(1);
    while (GetYellowTokenCount() > std::max(yellow, 0)) TakeYellowToken();
    while (GetWorkerCount() < workers) AddWorkers(1);
    while (GetWorkerCount() > std::max(workers, 0)) TakeWorker();
}

// Workers get their size before the pool is laid out, so the layout sees the final sizes.
void TokenBanks::LayoutBanks()
{
    for (const auto& worker : m_pool->GetTokens()) SizeWorker(*worker);
    ScaleYellowBank();
    m_blue->Layout();
    m_yellow->Layout();
    m_pool->Layout();
}

int TokenBanks::GetBlueTokenCount() const { return m_blue->GetTokenCount(); }
int TokenBanks::GetYellowTokenCount() const { return m_yellow->GetTokenCount(); }
int TokenBanks::GetWorkerCount() const { return m_pool->GetTokenCount(); }
Duv::Token* TokenBanks::GetLastYellowToken() const { return m_yellow->GetLastToken(); }

Vesk::Texture* TokenBanks::GetYellowTokenTexture(bool detail)
{
    return faceart::LoadTexture(detail ? "GameScene/token_yellow_detail.png" : "GameScene/TokenYellow.png");
}

// Face n is a smile below h, unhappy below r, suppressed below r0 and hidden from there on. Of the
// unhappy ones, the first w are matched by a free worker and the rest use the bad picture. With h
// = 2, r = 5, r0 = 6 and w = 2: two smiles, two discontent, one bad, one suppressed, two hidden,
// and two workers tinted.
void TokenBanks::UpdateHappiness(int h, int r, int r0, int w)
{
    int discontent = 0;
    for (size_t i = 0; i < m_faces.size(); ++i) {
        Duv::Area* face = m_faces[i];
        const int n = int(i);
        const char* image = nullptr;
        if (n < h) image = "GameScene/smile.png";
        else if (n < r) {
            if (discontent < w) ++discontent, image = "GameScene/smile_discontent.png";
            else image = "GameScene/smile_bad.png";
        } else if (n < r0) {
            image = "GameScene/smile_suppressed.png";
        }
        face->SetVisible(image != nullptr);
        if (image) face->SetTexture(faceart::LoadTexture(image));
    }
    // Repaints all the workers, not just the tinted ones, so a tint from an earlier call is
    // cleared when discontent falls.
    const auto& workers = m_pool->GetTokens();
    for (size_t i = 0; i < workers.size(); ++i)
        if (int(i) < discontent) workers[i]->SetColor(241, 115, 10, 255);
        else workers[i]->SetColor(255, 255, 255, 255);
}

void TokenBanks::RefreshHappiness(const PlayerImage& image)
{
    const int r0 = PlayerImage::RequiredHappinessFor(image.yellowBank);
    // The bank's own requirement may exceed the player's actual one, and the difference appears as
    // suppressed faces: 6 against 5 gives one. std::max keeps the upper limit from falling below
    // the requirement.
    UpdateHappiness(image.happiness, image.GetRequiredHappiness(), std::max(r0, image.GetRequiredHappiness()),
                    image.freeWorkers);
}

// A cost of 100 is the marker for having no cost to show, and hides both label and sack. For
// liner, 0 means none, 1 shows the ready picture and any other value the used one.
void TokenBanks::UpdateRaisePopulation(int cost, bool foodCostOption, int liner)
{
    if (cost == 100) {
        m_costLabel->SetVisible(false);
        m_sack->SetVisible(false);
    } else {
        if (foodCostOption) m_costLabel->SetTextColorRGBA(219, 232, 164, 255);
        m_costLabel->SetVisible(true);
        m_sack->SetVisible(true);
        m_costLabel->SetText(std::to_string(cost).c_str());
        // Back to the places without a liner, since an earlier call may have raised both by 30.
        m_costLabel->SetPosition(-72, 10);
        m_sack->SetPosition(50, 35);
    }
    if (liner == 0) {
        if (m_liner) m_liner->SetVisible(false);
        return;
    }
    m_costLabel->SetPosition(-72, -20);
    m_sack->SetPosition(50, 5);
    // Made the first time it is needed; afterwards it is only hidden or given another picture.
    if (!m_liner) {
        m_liner = MakeImage("liner", "GameScene/liner.png", 180, 82);
        m_button->AddChild(m_liner);
    }
    m_liner->SetTexture(faceart::LoadTexture(liner == 1 ? "GameScene/liner.png" : "GameScene/liner_used.png"));
    m_liner->SetVisible(true);
    m_liner->SetPosition(-10, 100);
}

void TokenBanks::UpdateRaisePopulation(const PlayerImage& image, bool foodCostOption)
{
    const bool liner = image.HasWonder("OCEAN_LINER_SERVICE") || image.HasWonder("OCEAN_LINER_SERVICE_2");
    UpdateRaisePopulation(image.GetPopulationCost(), foodCostOption, !liner ? 0 : image.linerUsed ? 2 : 1);
}

void TokenBanks::ShowReminderTag()
{
    if (!m_tag) return;
    const float P = m_pool->GetScaleX() * m_pool->GetWidth();
    // Makes the tag 1/1.6 of the pool's width: 93.75 for a pool of 150. The x used below then
    // centres it on the pool's right edge. A tag of zero width keeps scale 1.
    const float scale = m_tag->GetWidth() > 0 ? P / 1.6f / m_tag->GetWidth() : 1;
    m_tag->SetScale(scale, scale);
    m_tag->SetAlpha(0);
    m_tag->RemoveFromParent();
    m_pool->AddChildAt(m_tag, P - scale * m_tag->GetWidth() / 2, 0);
    // Settles the transparent state as the starting point; without this step there would be
    // nothing for the fade to 255 to start from.
    m_tag->ApplyChanges();
    m_tag->SetAlpha(255);
    m_tag->AnimateChanges(0.3f, 0, false);
}

void TokenBanks::HideReminderTag()
{
    if (!m_tag) return;
    m_tag->ApplyChanges();
    m_tag->SetAlpha(0);
    m_tag->AnimateChanges(0.3f, 0, false);
    // Removal is deferred so that the tag is still attached while it fades.
    m_tag->RemoveFromParentLater();
}

// The pool takes the same token picture as the yellow bank because workers are yellow tokens; the
// blue bank changes nothing but its tint. Passing false brings back the area colours set in the
// constructor.
void TokenBanks::SetDetailMode(bool detail)
{
    Vesk::Texture* texture = GetYellowTokenTexture(detail);
    m_yellow->SetTokenTexture(texture);
    m_pool->SetTokenTexture(texture);
    m_yellow->SetDetailLayout(detail);
    m_pool->SetAreaColor(detail ? Duv::Color4{255, 255, 255, 204} : Duv::Color4{128, 128, 128, 140});
    const Duv::Color4 tint = detail ? Duv::Color4{255, 255, 255, 204} : Duv::Color4{255, 255, 255, 140};
    m_blue->SetAreaColor(tint);
    m_yellow->SetAreaColor(tint);
}

void TokenBanks::PrepareForDialog()
{
    const float Hy = m_yellow->GetHeight();
    for (auto& face : m_faces) {
        // Taken before the anchor changes, while GetX and GetY still mean the top left corner.
        // Call this once per object: on faces already centred, the same sum would push them
        // further right and down.
        const Duv::Vec2f centre{face->GetX() + face->GetWidth() / 2, face->GetY() + face->GetHeight() / 2 + 20};
        face->SetByCenter(true);
        face->SetSize(Hy, Hy);
        face->SetPosition(centre.x, centre.y);
    }
    // A later Layout of the yellow bank decides the visibility of both again, unless
    // m_showConsumption is off.
    m_yellow->GetMark()->SetVisible(false);
    m_yellow->GetLabel()->SetVisible(false);
}

// These forward to the model so that the numbers drawn here follow the same rules as the rest of
// the game.
int TokenBanks::GetCorruption(int n) { return TokenBanksModel::GetCorruption(n); }
int TokenBanks::GetFoodConsumption(int n) { return TokenBanksModel::GetFoodConsumption(n); }
int TokenBanks::GetPopulationCost(int n) { return TokenBanksModel::GetPopulationCost(n); }
double TokenBanks::GetFoodConsumptionSmooth(double x) { return TokenBanksModel::GetFoodConsumptionSmooth(x); }
double TokenBanks::GetPopulationCostSmooth(double x) { return TokenBanksModel::GetPopulationCostSmooth(x); }

}  // namespace Zov
