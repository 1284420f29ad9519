// The level scene's object tree and its wiring.
//
// Components that read their settings when they wake are made on an inactive
// object, given their settings, and woken by activating it (Kit::Wake).
#include "game/scenes/LevelScene.h"

#include <string>

#include "engine/i18n/LocalizedText.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/component/booster/Booster.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/Counter.h"
#include "game/component/common/DestroyWith.h"
#include "game/component/common/Fader.h"
#include "game/component/common/Fly.h"
#include "game/component/common/Pool.h"
#include "game/component/common/ShakeScale.h"
#include "game/component/common/TextTimer.h"
#include "game/component/common/UpRiseAnimation.h"
#include "game/component/game/BonusEffect.h"
#include "game/component/game/BonusSlider.h"
#include "game/component/game/BonusTime.h"
#include "game/component/game/BonusTurn.h"
#include "game/component/game/CameraField.h"
#include "game/component/game/FirstWord.h"
#include "game/component/game/GameField.h"
#include "game/component/game/GameTime.h"
#include "game/component/game/GameTurn.h"
#include "game/component/game/LayerInfo.h"
#include "game/component/game/LevelComplete.h"
#include "game/component/game/LevelDefeat.h"
#include "game/component/game/LevelPause.h"
#include "game/component/game/NewAchievement.h"
#include "game/component/game/NewRecord.h"
#include "game/component/game/ScoreEffect.h"
#include "game/component/game/ScoreSlider.h"
#include "game/component/game/StarImage.h"
#include "game/component/game/Tile.h"
#include "game/component/game/TileBackground.h"
#include "game/component/game/Tutorial.h"
#include "game/component/layout/BoosterRowLayout.h"
#include "game/component/layout/FieldFit.h"
#include "game/component/layout/LandscapeLayout.h"
#include "game/component/level/LevelStars.h"
#include "game/controller/LoadController.h"
#include "game/controller/MusicController.h"
#include "game/managers/AchievementManager.h"
#include "game/managers/EventManager.h"
#include "game/managers/GameManager.h"
#include "game/managers/TutorialManager.h"
#include "game/scenes/LevelMapScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ShopSection.h"
#include "game/scenes/ThemedBoard.h"
#include "game/services/PlayRecorder.h"
#include "game/services/SceneLoader.h"

namespace App::Scenes {
using Component::Common::DestroyWith;
using Component::Layout::BoosterRowLayout;
using Component::Layout::FieldFit;
using Component::Layout::LandscapeLayout;

namespace {

using engine::SceneObject;
using engine::Vec2;
namespace P = Kit::Palette;
namespace Common = Component::Common;
namespace Game = Component::Game;
using Common::Pool;

// Where the parts of the screen sit, in canvas units (y up). The top panel
// hangs from the top edge and the booster row stands on the bottom edge; the
// board takes the room between them, whatever the window's shape. Across the
// top, the pause button, the score and the limit keep 40 units from the
// reference width's edges.
constexpr float kTopPanelHeight = 400;
// The room of the board's frame (see FieldFit).
constexpr float kRoomTop = 522;     // below the multiplier bar
constexpr float kRoomBottom = 296;  // above the booster row
constexpr float kRoomSide = 40;
// The width of the column of the panels beside the board in a landscape window.
constexpr float kHudWidth = 1080;
constexpr float kBoosterRowHeight = 280;
constexpr float kBoosterSide = 200;
constexpr float kBoosterGap = 150;  // each button's centre from the middle

using Kit::Wake;

using Screen = LevelScene::Parts;

// ---- the board ----

void BuildBoardSection(Screen& s) {
    auto* root = SceneObject::Create("Board");
    Game::GameField* board = nullptr;
    // The board wears the theme chosen in the main menu's mods window.
    const auto& theme = Component::MainMenu::BoardTheme::Current();
    Wake(root, [&] {
        auto* background = SceneObject::Create("Background", root)->AddComponent<Game::TileBackground>();
        background->tileSize = LevelScene::kCell;
        background->UseBoardSprites();
        ThemedBoard::Frame(*background, theme);
        auto* tilePool = SceneObject::Create("TilePool", root)->AddComponent<Pool>();
        auto* jokerPool = SceneObject::Create("JokerPool", root)->AddComponent<Pool>();
        jokerPool->Generate(Game::Tile::JokerDesign(LevelScene::kCell), 1);
        auto* bombPool = SceneObject::Create("BombPool", root)->AddComponent<Pool>();
        bombPool->Generate(Game::Tile::BombDesign(LevelScene::kCell), 1);
        auto* scorePool = SceneObject::Create("ScorePool", root)->AddComponent<Pool>();
        scorePool->Generate(Game::ScoreEffect::Design(), 4);

        board = root->AddComponent<Game::GameField>();
        board->background = background;
        board->tilePool = tilePool;
        board->jokerPool = jokerPool;
        board->bombPool = bombPool;
        board->scorePool = scorePool;
        board->music = root->AddComponent<Controller::MusicController>();
        board->tile3 = ThemedBoard::Tile(Game::Tile::Design(3, LevelScene::kCell), theme);
        board->tile4 = ThemedBoard::Tile(Game::Tile::Design(4, LevelScene::kCell), theme);
        board->tile5 = ThemedBoard::Tile(Game::Tile::Design(5, LevelScene::kCell), theme);
    });
    s.manager->gameField = board;
    // How the level is played, for the data folder's play records.
    auto* recorder = root->AddComponent<Services::PlayRecorder>();
    recorder->manager = s.manager;
    recorder->board = board;
}

// A pool under `parent` of `count` copies of `design`.
Pool* MakePool(const std::string& name, SceneObject* parent, Pool::Template design, int count) {
    auto* pool = SceneObject::Create(name, parent)->AddComponent<Pool>();
    pool->Generate(std::move(design), count);
    return pool;
}

// ---- the top panel ----

void BuildScorePill(Screen& s) {
    auto* pill = Kit::Node("Score", s.top, {0.5f, 1}, {0.5f, 0.5f}, {-25, -147}, {560, 182});
    Kit::AddSliced(pill, "Hud/score_label", {320, 112}, {56, 0}, 182.0f / 112.0f)->raycastTarget = false;
    auto* scoreTitle = Kit::Node("ScoreTitle", pill, {0.36f, 1}, {0.5f, 1}, {0, -20}, {320, 50});
    Kit::AddLabel(scoreTitle, "Localization/game.score", 40, P::Muted, false);
    auto* scoreValue = Kit::Node("ScoreValue", pill, {0.36f, 0}, {0.5f, 0}, {0, 24}, {330, 96});
    auto* scoreText = Kit::AddText(scoreValue, "0", 80, P::White);
    Kit::OneLine(scoreText, 44);
    auto* scoreCounter = scoreValue->AddComponent<Common::Counter>();

    auto* rule = Kit::Node("Rule", pill, {0.655f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {3, 112});
    Kit::AddImage(rule, "", engine::Color{1, 1, 1, 0.14f})->raycastTarget = false;

    auto* goalTitle = Kit::Node("GoalTitle", pill, {0.82f, 1}, {0.5f, 1}, {0, -20}, {190, 50});
    Kit::AddLabel(goalTitle, "Localization/game.goal", 40, P::Muted, false);
    auto* goalValue = Kit::Node("GoalValue", pill, {0.82f, 0}, {0.5f, 0}, {0, 30}, {200, 84});
    auto* goalText = Kit::AddText(goalValue, "0", 56, P::Gold);
    Kit::OneLine(goalText);
    auto* goalCounter = goalValue->AddComponent<Common::Counter>();

    s.manager->scoreCounter = scoreCounter;
    s.manager->goalCounter = goalCounter;
}

// A glass plate with an icon over the number of turns or the time left. The
// number's object carries the limit; the plate goes when the limit removes
// it on a level of the other kind.
SceneObject* BuildLimitPlate(Screen& s, const std::string& name, const std::string& icon) {
    auto* plate = Kit::Node(name, s.top, {0.5f, 1}, {0.5f, 0.5f}, {400, -147}, {200, 182});
    Kit::AddSliced(plate, "Hud/plate", {128, 128}, {44, 44})->raycastTarget = false;
    auto* picture = Kit::Node("Icon", plate, {0.5f, 1}, {0.5f, 1}, {0, -12}, {84, 84});
    Kit::AddImage(picture, icon)->raycastTarget = false;
    // Inside the plate's rounded corners: a time such as "01:12" is set a
    // little smaller rather than touching the plate's edges.
    auto* value = Kit::Node("Value", plate, {0.5f, 0}, {0.5f, 0}, {0, 16}, {164, 76});
    auto* number = Kit::AddText(value, "", 56, P::White);
    Kit::OneLine(number);
    plate->AddComponent<DestroyWith>()->target = value;
    return value;
}

void BuildLimits(Screen& s) {
    SceneObject* turnValue = BuildLimitPlate(s, "Turns", "Item/turns");
    auto* turn = turnValue->AddComponent<Game::GameTurn>();
    turn->bonusPool = MakePool("TurnLabels", s.effects, Game::BonusTurn::Design(), 2);

    SceneObject* timeValue = BuildLimitPlate(s, "Time", "Item/timer");
    // The last ten seconds are counted out in red, with a beat each.
    auto* timeText = timeValue->AddComponent<Common::TextTimer>();
    timeText->warnBelow = 10;
    timeText->warnColor = P::Red;
    auto* time = timeValue->AddComponent<Game::GameTime>();
    time->bonusPool = MakePool("TimeLabels", s.effects, Game::BonusTime::Design(), 2);

    s.manager->turn = turn;
    s.manager->timer = time;
    s.timePlate = timeValue->Parent();
    s.turnPlate = turnValue->Parent();
}

// A star mark of the score bar: the empty mark, the glow that bursts when
// the star is earned, and the star that drops in.
SceneObject* BuildStarMark(SceneObject* bar, int i) {
    auto* mark = Kit::Node("Star" + std::to_string(i + 1), bar, {0.3f * (i + 1), 0.5f}, {0.5f, 0.5f}, {0, 0},
                           {90, 90});
    Wake(mark, [&] {
        Kit::AddImage(mark, "Hud/star_mark")->raycastTarget = false;
        auto* glowObject = Kit::Centered("Glow", mark, {0, 0}, {190, 190});
        auto* glow = Kit::AddImage(glowObject, "Effect/star_glow");
        glow->raycastTarget = false;
        glow->SetAlpha(0);
        auto* starObject = Kit::Centered("Star", mark, {0, 2}, {86, 86});
        Kit::AddImage(starObject, "Item/star_full")->raycastTarget = false;
        starObject->AddComponent<engine::CanvasGroup>();
        auto* drop = starObject->AddComponent<Common::UpRiseAnimation>();
        drop->easeType = engine::Ease::OutBack;
        auto* star = mark->AddComponent<Game::StarImage>();
        star->image = drop;
        star->flash = glow;
    });
    return mark;
}

void BuildScoreBar(Screen& s) {
    auto* bar = Kit::Node("ScoreBar", s.top, {0.5f, 1}, {0.5f, 0.5f}, {0, -322}, {940, 104});
    Game::ScoreSlider* scoreSlider = nullptr;
    Wake(bar, [&] {
        Kit::AddSliced(bar, "Hud/score_bar_frame", {600, 72}, {40, 0}, 104.0f / 72.0f)->raycastTarget = false;
        auto* fillObject = Kit::Stretch("Fill", bar);
        auto* fill = Kit::AddImage(fillObject, "Hud/score_bar_fill", P::Gold);
        fill->fillMethod = engine::FillMethod::Horizontal;
        fill->raycastTarget = false;
        Kit::AddGauge(bar, fill);
        scoreSlider = bar->AddComponent<Game::ScoreSlider>();
        for (int i = 0; i < 3; ++i) scoreSlider->stars[static_cast<size_t>(i)] = BuildStarMark(bar, i);
        scoreSlider->starPool = MakePool("FlyingStars", s.effects, Game::ScoreSlider::StarDesign(), 3);
    });
    s.manager->scoreSlider = scoreSlider;
}

void BuildTopPanel(Screen& s) {
    s.top = Kit::Node("Top", s.hud, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, kTopPanelHeight});
    s.pause = Kit::RoundButton("Pause", s.top, {0.5f, 1}, {-424, -147}, "pause", P::Indigo, 1.05f);
    auto* wobble = s.pause->Object()->AddComponent<Common::ShakeScale>();
    wobble->shakeDelay = 0.5f;
    BuildScorePill(s);
    BuildLimits(s);
    BuildScoreBar(s);
    s.manager->top = s.top;
    s.manager->pauseButton = s.pause;
}

// ---- the multiplier ----

void BuildBonusBar(Screen& s) {
    auto* panel = Kit::Node("Bonus", s.hud, {0.5f, 1}, {0.5f, 0.5f}, {0, -446}, {940, 120});
    Game::BonusSlider* bonus = nullptr;
    Wake(panel, [&] {
        panel->AddComponent<engine::CanvasGroup>();
        // Pivot in the middle: the rising label starts from the bar's middle.
        auto* bar = Kit::Node("Bar", panel, {1, 0.5f}, {0.5f, 0.5f}, {-360, 0}, {720, 80});
        const float scale = 80.0f / 72.0f;
        Kit::AddSliced(bar, "Hud/bonus_bar_frame", {600, 72}, {40, 0}, scale)->raycastTarget = false;
        // The track shows warm red where the bar has drained.
        auto* redObject = Kit::Node("Red", bar, {0, 0}, {1, 0.5f}, {0, 0}, {720, 0});
        redObject->EnsureRect().anchorMax = {1, 1};
        auto* red = Kit::AddImage(redObject, "Hud/bonus_bar_red");
        red->raycastTarget = false;
        red->SetAlpha(0.45f);
        auto* fillArea = Kit::Stretch("FillArea", bar);
        auto* fill = Kit::AddImage(fillArea, "Hud/bonus_bar_fill", P::Accent);
        fill->fillMethod = engine::FillMethod::Horizontal;
        fill->raycastTarget = false;
        // The hold zone: the upper end of the bar, where the multiplier holds.
        auto* zoneObject = Kit::Stretch("Zone", bar);
        auto* zone = Kit::AddImage(zoneObject, "Hud/bonus_bar_zone");
        zone->fillMethod = engine::FillMethod::Horizontal;
        zone->fillOrigin = engine::FillOrigin::Right;
        zone->raycastTarget = false;
        auto* frostObject = Kit::Stretch("Frost", bar);
        auto* frost = Kit::AddImage(frostObject, "Hud/bonus_bar_frost");
        frost->raycastTarget = false;
        auto* slider = Kit::AddGauge(bar, fill);

        auto* badge = Kit::Node("Badge", panel, {0, 0.5f}, {0, 0.5f}, {0, 0}, {196, 112});
        Kit::AddSliced(badge, "Ui/button_pill", {384, 136}, {64, 0}, 112.0f / 136.0f, P::Accent)
            ->raycastTarget = false;
        auto* times = Kit::Node("Times", badge, {0.26f, 0.56f}, {0.5f, 0.5f}, {0, 0}, {50, 60});
        Kit::AddText(times, "×", 46, P::AccentInk);
        auto* valueObject = Kit::Node("Value", badge, {0.6f, 0.56f}, {0.5f, 0.5f}, {0, 0}, {126, 64});
        auto* value = Kit::AddText(valueObject, "1.0", 50, P::AccentInk);
        Kit::OneLine(value);

        bonus = panel->AddComponent<Game::BonusSlider>();
        bonus->slider = slider;
        bonus->fill = fillArea;
        bonus->red = redObject;
        bonus->mask = zone;
        bonus->freeze = frost;
        bonus->text = value;
        // The label is placed at the bar's middle; standing on that point
        // instead of around it, it rises over the bar's edge rather than
        // across the accent fill, which is its own colour.
        Pool::Template label = [design = Game::BonusEffect::Design()]() -> SceneObject* {
            SceneObject* made = design();
            made->EnsureRect().pivot = {0.5f, 0};
            return made;
        };
        bonus->bonusPool = MakePool("BonusLabels", s.effects, std::move(label), 2);
    });
    s.manager->bonusSlider = bonus;
    s.bonusPanel = panel;
}

// ---- the booster row ----

// A booster button: the booster's token, the overlay that empties turn by
// turn while the booster works, and the badge with the stock. It carries the
// tag by which the booster's tutorial finds it.
Game::Boosters::Template BoosterButton(Game::Booster::TypeList type, const std::string& picture) {
    return [type, picture]() -> SceneObject* {
        auto* root =
            Kit::Node("Booster", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kBoosterSide, kBoosterSide});
        using Type = Game::Booster::TypeList;
        root->SetTag(type == Type::Freeze ? "FreezeBooster"
                     : type == Type::Help ? "HelpBooster"
                                          : "X2Booster");
        Wake(root, [&] {
            Kit::AddImage(root, picture);
            auto* button = root->AddComponent<engine::Button>();
            auto* overlayObject = Kit::Stretch("Overlay", root);
            auto* overlay = Kit::AddImage(overlayObject, "Hud/booster_overlay");
            overlay->fillMethod = engine::FillMethod::Radial360;
            overlay->fillOrigin = engine::FillOrigin::Top;
            overlay->SetFillAmount(0);
            overlay->raycastTarget = false;
            auto* badge = Kit::Node("Badge", root, {0.86f, 0.86f}, {0.5f, 0.5f}, {0, 0}, {76, 76});
            Kit::AddImage(badge, "Ui/badge", P::Red)->raycastTarget = false;
            auto* countObject = Kit::Stretch("Count", badge);
            auto* count = Kit::AddText(countObject, "0", 42, P::White);
            count->wrap = false;
            auto* booster = root->AddComponent<Game::Booster>();
            booster->type = type;
            booster->disableImage = overlay;
            booster->counter = badge;
            booster->countText = count;
            Kit::OnClick(button, booster, &Game::Booster::Activate);
        });
        return root;
    };
}

// The icon of a won booster, flying from the board to its button.
Pool::Template FlyingBooster(const std::string& picture) {
    return [picture]() -> SceneObject* {
        auto* root = Kit::Node("FlyingBooster", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {150, 150});
        root->SetActive(false);
        Kit::AddImage(root, picture)->raycastTarget = false;
        root->AddComponent<Common::Fly>();
        return root;
    };
}

void BuildBoosterRow(Screen& s) {
    auto* panel = Kit::Node("Boosters", s.hud, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, kBoosterRowHeight});
    Game::Boosters* boosters = nullptr;
    Wake(panel, [&] {
        auto* first = Kit::Centered("FirstPosition", panel, {-kBoosterGap, 0}, {kBoosterSide, kBoosterSide});
        auto* second = Kit::Centered("SecondPosition", panel, {kBoosterGap, 0}, {kBoosterSide, kBoosterSide});
        auto* layout = panel->AddComponent<BoosterRowLayout>();
        layout->firstPosition = first;
        layout->gap = kBoosterGap;
        boosters = panel->AddComponent<Game::Boosters>();
        boosters->firstPosition = first;
        boosters->secondPosition = second;
        using Type = Game::Booster::TypeList;
        boosters->freezeTemplate = BoosterButton(Type::Freeze, "Item/booster_freeze");
        boosters->helpTemplate = BoosterButton(Type::Help, "Item/booster_help");
        boosters->x2Template = BoosterButton(Type::X2, "Item/booster_x2");
        boosters->freezePool = MakePool("FreezeIcons", s.effects, FlyingBooster("Item/booster_freeze"), 1);
        boosters->helpPool = MakePool("HelpIcons", s.effects, FlyingBooster("Item/booster_help"), 1);
        boosters->x2Pool = MakePool("X2Icons", s.effects, FlyingBooster("Item/booster_x2"), 1);
    });
    s.manager->boosters = boosters;
    s.boosterRow = panel;
}

// ---- the banners ----

// A band across the screen that slides in from the right, stays, and leaves
// to the left: the limit before play, the result after it.
Game::LayerInfo* BuildBanner(Screen& s, const std::string& name, const std::string& title,
                             const std::string& icon, Common::Fader* fader) {
    auto* banner = Kit::Node(name, s.windows, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 300});
    auto& rect = banner->EnsureRect();
    rect.anchorMin.x = 0;
    rect.anchorMax.x = 1;
    Game::LayerInfo* layer = nullptr;
    Wake(banner, [&] {
        Kit::AddImage(banner, "Ui/banner")->raycastTarget = false;
        const bool withNumber = !icon.empty();
        auto* titleObject = Kit::Node("Title", banner, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0, withNumber ? 52.0f : 0.0f}, {1000, 90});
        // One line across the band in every language: a longer text is set smaller.
        auto* titleText = Kit::AddLabel(titleObject, title, withNumber ? 60.0f : 76.0f, P::White)->Target();
        Kit::OneLine(titleText, 44);
        layer = banner->AddComponent<Game::LayerInfo>();
        if (withNumber) {
            auto* row = Kit::Node("Row", banner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -52}, {420, 100});
            auto* iconObject = Kit::Node("Icon", row, {0, 0.5f}, {0, 0.5f}, {40, 0}, {92, 92});
            Kit::AddImage(iconObject, icon)->raycastTarget = false;
            auto* numberObject = Kit::Node("Number", row, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {260, 100});
            auto* number = Kit::AddText(numberObject, "", 84, P::Gold, true, engine::TextAnchor::MiddleLeft);
            number->wrap = false;
            layer->infoText = number;
        }
        layer->fader = fader;
        const float offscreen = s.canvasSize.x + 200;
        layer->startPosition = {offscreen, 120};
        layer->showPosition = {0, 120};
        layer->hidePosition = {-offscreen, 120};
        layer->parkBeyondCanvas = true;
        layer->duration = 0.7f;
        layer->freezeTime = 1.2f;
    });
    return layer;
}

void BuildBanners(Screen& s) {
    s.manager->gameTurnInfo =
        BuildBanner(s, "TurnBanner", "Localization/game.banner.turns", "Item/turns", nullptr);
    s.manager->gameTimeInfo =
        BuildBanner(s, "TimeBanner", "Localization/game.banner.time", "Item/timer", nullptr);
    s.manager->gameFailInfo = BuildBanner(s, "FailBanner", "Localization/game.banner.fail", "", s.fader);
    s.manager->gameCompleteInfo =
        BuildBanner(s, "CompleteBanner", "Localization/game.banner.complete", "", s.fader);
}

// ---- the windows ----

// A window panel: the ivory panel with a title ribbon; `titleText` takes the
// level number.
struct Panel {
    SceneObject* root;
    engine::LocalizedText* title;
};

Panel BuildPanel(Screen& s, const std::string& name, Vec2 size, const std::string& title,
                 engine::Color ribbon, engine::Color ribbonInk) {
    auto* root = Kit::Centered(name, s.windows, {0, 0}, size);
    root->SetActive(false);
    Kit::AddPanel(root, P::Ivory);
    auto* titleObject = Kit::Ribbon(root, 0, {800, 260}, {560, 100}, ribbon);
    Kit::OneLine(Kit::AddText(titleObject, "", 56, ribbonInk));
    auto* text = titleObject->AddComponent<engine::LocalizedText>();
    // The window gives the level number when it opens; until then the title
    // has an empty one, so that it is never made without its argument.
    text->SetArguments(std::string());
    text->SetAsset(title);
    return {root, text};
}

// The three stars of a result.
Component::Level::LevelStars* BuildStarRow(SceneObject* parent, float y) {
    return Kit::StarRow(
        parent, y,
        {.row = {640, 230}, .spacing = 200, .drop = 16, .rise = 14, .side = 180, .middleSide = 216});
}

// The score box of a window, its number counting up on real time.
Common::Counter* BuildScoreBox(SceneObject* parent, float y) {
    auto* box = Kit::Node("ScoreBox", parent, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {620, 176});
    Kit::AddSliced(box, "Ui/panel_inset", {96, 96}, {32, 32}, 1.0f, engine::Color::White())->raycastTarget =
        false;
    auto* title = Kit::Node("Title", box, {0.5f, 1}, {0.5f, 1}, {0, -16}, {500, 50});
    Kit::AddLabel(title, "Localization/game.score", 40, P::Grey, false);
    auto* value = Kit::Node("Value", box, {0.5f, 0}, {0.5f, 0}, {0, 18}, {560, 96});
    Kit::AddText(value, "0", 84, P::Ink)->wrap = false;
    auto* counter = value->AddComponent<Common::Counter>();
    counter->isIndependentUpdate = true;
    counter->stepTime = 0.8f;
    return counter;
}

// A row of round buttons along the bottom of a window.
engine::Button* WindowButton(SceneObject* panel, int index, int count, const std::string& name,
                             const std::string& icon, engine::Color tint) {
    const float spacing = 240;
    const float x = (static_cast<float>(index) - (count - 1) * 0.5f) * spacing;
    return Kit::RoundButton(name, panel, {0.5f, 0}, {x, 150}, icon, tint, 1.25f);
}

// Leaving the level: to the start scene (the main menu once the game has one).
void WireLeave(engine::Button* button) {
    button->onClick.Add([] { Services::SceneLoader::Instance().StartLoadScene(); });
}

void WireReplay(Screen& s, engine::Button* button) {
    Kit::OnClick(button, s.load, [](Controller::LoadController& load) { load.LoadScene(LevelScene::kName); });
}

void BuildPause(Screen& s) {
    Panel panel =
        BuildPanel(s, "PauseWindow", {880, 900}, "Localization/game.pause.title", P::Indigo, P::White);
    auto* stars = BuildStarRow(panel.root, -290);
    auto* score = BuildScoreBox(panel.root, -520);
    auto* window = panel.root->AddComponent<Game::LevelPause>();
    window->titleText = panel.title;
    window->fader = s.fader;
    window->score = score;
    window->stars = stars;
    WireLeave(WindowButton(panel.root, 0, 3, "Menu", "home", P::Indigo));
    WireReplay(s, WindowButton(panel.root, 1, 3, "Replay", "replay", P::Gold));
    Kit::OnClick(WindowButton(panel.root, 2, 3, "Continue", "play", P::Accent), window,
                 &Game::LevelPause::Hide);
    panel.root->SetActive(true);
    Kit::OnClick(s.pause, window, &Game::LevelPause::Show);
}

void BuildComplete(Screen& s) {
    Panel panel =
        BuildPanel(s, "WinWindow", {880, 960}, "Localization/game.win.title", P::Accent, P::AccentInk);
    auto* rays = Kit::Node("Rays", panel.root, {0.5f, 1}, {0.5f, 0.5f}, {0, -280}, {460, 460});
    auto* light = Kit::AddImage(rays, "Effect/light_rays", engine::Color::Hex(0xFFE594, 0.8f));
    light->raycastTarget = false;
    auto* stars = BuildStarRow(panel.root, -290);
    auto* score = BuildScoreBox(panel.root, -540);

    auto* badge = Kit::Node("NewRecord", panel.root, {0.5f, 1}, {0.5f, 0.5f}, {290, -470}, {190, 190});
    Common::UpRiseAnimation* drop = nullptr;
    Wake(badge, [&] {
        Kit::AddImage(badge, "Menu/new_record")->raycastTarget = false;
        badge->AddComponent<engine::CanvasGroup>();
        drop = badge->AddComponent<Common::UpRiseAnimation>();
        drop->isIndependentUpdate = true;
        drop->easeType = engine::Ease::OutBack;
    });
    auto* record = badge->AddComponent<Game::NewRecord>();
    record->upRiseAnimation = drop;

    auto* window = panel.root->AddComponent<Game::LevelComplete>();
    window->titleText = panel.title;
    window->fader = s.fader;
    window->score = score;
    window->stars = stars;
    window->newRecord = record;
    WireLeave(WindowButton(panel.root, 0, 3, "Menu", "home", P::Indigo));
    WireReplay(s, WindowButton(panel.root, 1, 3, "Replay", "replay", P::Gold));
    // The next level is opened on the level map, which shows it unlocking
    // and then its information panel.
    Kit::OnClick(WindowButton(panel.root, 2, 3, "Next", "next", P::Accent), std::tuple{window, s.load},
                 [](Game::LevelComplete& complete, Controller::LoadController& load) {
                     complete.OpenNextLevel();
                     load.LoadScene(LevelMapScene::kName);
                 });
    panel.root->SetActive(true);
    s.manager->levelComplete = window;
}

void BuildDefeat(Screen& s) {
    Panel panel =
        BuildPanel(s, "DefeatWindow", {880, 860}, "Localization/game.defeat.title", P::Red, P::White);
    auto* text = Kit::Node("Text", panel.root, {0.5f, 1}, {0.5f, 0.5f}, {0, -230}, {720, 120});
    auto* message = Kit::AddLabel(text, "Localization/game.defeat.text", 46, P::Ink, false);
    auto* score = BuildScoreBox(panel.root, -420);
    // The record of a level passed before, under the score: its stars and
    // its best score. The window grows to hold it only when it shows.
    auto* record = Kit::Node("Record", panel.root, {0.5f, 1}, {0.5f, 0.5f}, {0, -590}, {720, 110});
    auto* starPlace = Kit::Node("StarPlace", record, {0, 0.5f}, {0, 0.5f}, {0, 0}, {250, 110});
    auto* recordStars =
        Kit::StarRow(starPlace, -55,
                     {.row = {250, 110}, .spacing = 78, .drop = 6, .rise = 6, .side = 66, .middleSide = 80});
    auto* best = Kit::Node("Best", record, {1, 0.5f}, {1, 0.5f}, {0, 0}, {460, 90});
    auto* bestText = Kit::AddLabel(best, "", 48, P::Ink, true, engine::TextAnchor::MiddleLeft);
    Kit::OneLine(bestText, 36);
    auto* window = panel.root->AddComponent<Game::LevelDefeat>();
    window->titleText = panel.title;
    window->fader = s.fader;
    window->score = score;
    window->messageText = message;
    window->record = record;
    window->recordStars = recordStars;
    window->recordText = bestText;
    window->recordHeight = 130;
    WireLeave(WindowButton(panel.root, 0, 2, "Menu", "home", P::Indigo));
    WireReplay(s, WindowButton(panel.root, 1, 2, "Replay", "replay", P::Gold));
    panel.root->SetActive(true);
    s.manager->levelDefeat = window;
}

void BuildFader(Screen& s) {
    s.windows = Kit::MakeCanvas("Windows", 20);
    // Before the banners: on a resize they park beyond the canvas's new edges.
    LandscapeLayout::Add(s.windows, {1920, ShopSection::kLandscapeHeight});
    s.fader = ShopSection::MakeBackdrop(s.windows, true);
}

// The banner that announces an achievement tier: the tier's picture in front
// of the turning light, the achievement's name and its goal. It waits below
// the screen between announcements.
void BuildNewAchievement(Screen& s) {
    auto* root = Kit::Centered("NewAchievement", s.windows, {0, 0}, {860, 820});
    Game::NewAchievement* banner = nullptr;
    Wake(root, [&] {
        Kit::AddPanel(root, P::Ivory)->raycastTarget = false;
        auto* titleObject = Kit::Ribbon(root, 0, {760, 240}, {560, 96}, P::Gold);
        Kit::OneLine(Kit::AddLabel(titleObject, "Localization/achievements.new", 56, P::GoldInk));
        auto* rays = Kit::Node("Light", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -330}, {470, 470});
        Kit::AddImage(rays, "Effect/light_rays", engine::Color::Hex(0xFFE594, 0.85f))->raycastTarget = false;
        auto* iconObject = Kit::Node("Icon", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -330}, {290, 290});
        auto* icon = Kit::AddImage(iconObject, "");
        icon->raycastTarget = false;
        icon->preserveAspect = true;
        auto* nameObject = Kit::Node("Name", root, {0.5f, 0}, {0.5f, 0.5f}, {0, 250}, {760, 84});
        auto* name = Kit::AddLabel(nameObject, "", 60, P::Ink);
        Kit::OneLine(name);
        auto* goalObject = Kit::Node("Goal", root, {0.5f, 0}, {0.5f, 0.5f}, {0, 120}, {760, 140});
        auto* goal = Kit::AddLabel(goalObject, "", 46, P::Grey, false);
        goal->Target()->bestFit = true;
        goal->Target()->minFontSize = 40;
        // Made with an empty argument, so that it is never shown without one.
        goal->SetArguments(std::string());

        banner = root->AddComponent<Game::NewAchievement>();
        banner->fader = s.fader;
        banner->effectImage = rays;
        banner->iconImage = icon;
        banner->localizedNameText = name;
        banner->localizedDescriptionText = goal;
    });
    auto* tracker = SceneObject::Create("AchievementManager")->AddComponent<Managers::AchievementManager>();
    tracker->newAchievement = banner;
}

// The tutorial: its text box over the backdrop, the container drawn over
// the dimming for the element it explains, and the manager.
void BuildTutorial(Screen& s) {
    auto* box = Kit::Centered("Tutorial", s.windows, {0, 0}, {940, 360});
    Game::Tutorial* overlay = nullptr;
    Wake(box, [&] {
        // The panel catches the tap that ends a step.
        Kit::AddPanel(box, P::Ivory, 0.8f);
        auto* bar = Kit::Node("Accent", box, {0.5f, 1}, {0.5f, 1}, {0, -22}, {180, 12});
        Kit::AddSliced(bar, "Ui/button_pill", {384, 136}, {64, 0}, 12.0f / 136.0f, P::Accent)->raycastTarget =
            false;
        auto* textObject = Kit::Stretch("Text", box, 56);
        auto* text = Kit::AddLabel(textObject, "", 46, P::Ink, false);
        text->Target()->bestFit = true;
        text->Target()->minFontSize = 40;
        overlay = box->AddComponent<Game::Tutorial>();
        overlay->fader = s.fader;
        overlay->tutorialText = text;
    });

    // Over the windows' canvas; it only shows, so taps go through it to the
    // backdrop, which ends the step.
    auto* modalCanvas = Kit::MakeCanvas("TutorialModal", 21);
    modalCanvas->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    // The parts it lifts keep their size: it is laid out as the level screen.
    LandscapeLayout::Add(modalCanvas);
    auto* modal = Kit::Stretch("Modal", modalCanvas);

    auto* manager = SceneObject::Create("TutorialManager")->AddComponent<Managers::TutorialManager>();
    manager->tutorial = overlay;
    manager->modal = modal;
    manager->timer = s.timePlate;
    manager->bonus = s.bonusPanel;
    manager->top = s.top;
    // The room between the multiplier and the booster row, which only a
    // landscape window gives (the column beside the board): the text box
    // stands there, clear of the board.
    if (s.hud) {
        auto* aside = Kit::Centered("TutorialPlace", s.hud, {0, 0}, {0, 0});
        LandscapeLayout::Of(s.hud)->Place(
            aside, LandscapeLayout::Placement::Inset(kRoomSide, kBoosterRowHeight + 20, kRoomSide, kRoomTop));
        manager->aside = aside;
    }
}

// The first word on a mechanic: a small box with its line and the hint that
// a tap goes on, over a lighter dimming. Made after the tutorial's manager,
// so that a tutorial of the start of play comes before it.
void BuildFirstWord(Screen& s) {
    auto* box = Kit::Centered("FirstWordBox", s.windows, {0, 0}, {940, 290});
    engine::LocalizedText* line = nullptr;
    Wake(box, [&] {
        // Taps go through the box to the backdrop, which dismisses it.
        Kit::AddPanel(box, P::Ivory, 0.8f)->raycastTarget = false;
        auto* bar = Kit::Node("Accent", box, {0.5f, 1}, {0.5f, 1}, {0, -22}, {180, 12});
        Kit::AddSliced(bar, "Ui/button_pill", {384, 136}, {64, 0}, 12.0f / 136.0f, P::Accent)->raycastTarget =
            false;
        auto* lineObject = Kit::StretchEdges("Line", box, 48, 84, 48, 44);
        line = Kit::AddLabel(lineObject, "", 46, P::Ink, false);
        line->Target()->bestFit = true;
        line->Target()->minFontSize = 40;
        auto* hint = Kit::Node("Continue", box, {0.5f, 0}, {0.5f, 0}, {0, 22}, {860, 56});
        Kit::AddLabel(hint, "Localization/common.tap_to_continue", 40, P::Grey, false);
    });
    auto* word = SceneObject::Create("FirstWord")->AddComponent<Game::FirstWord>();
    word->box = box;
    word->fader = s.fader;
    word->lineText = line;
    word->board = s.field;
    word->top = s.top;
    word->turnPlate = s.turnPlate;
    word->timePlate = s.timePlate;
    word->bonus = s.bonusPanel;
    word->boosters = s.boosterRow;
    box->SetActive(false);
}

void BuildWindowsSection(Screen& s) {
    BuildBanners(s);
    BuildPause(s);
    BuildDefeat(s);
    BuildComplete(s);
    // The shop's pop-ups hold the clock, so that a purchase made while the
    // time runs costs no seconds; the ruby count covers the score pill.
    ShopSection::Settings shop;
    shop.stopTimer = true;
    ShopSection::Build(s.windows, s.fader, shop);
    BuildNewAchievement(s);
    BuildTutorial(s);
    BuildFirstWord(s);
}

}  // namespace

void LevelScene::Build() {
    Parts s;
    BuildServices();
    // The backdrop before the manager: components run each frame in the
    // order their objects were made, and Escape must reach an open window's
    // backdrop (which closes it) before the manager (which opens the pause
    // window), or one press would close and open it again.
    BuildBackdrop(s);
    // The manager next, so that every part can be handed to it; it begins
    // its work when it starts, once the whole scene stands.
    BuildManager(s);
    BuildCanvases(s);
    BuildTop(s);
    BuildBonus(s);
    BuildBoosters(s);
    BuildWindows(s);
    BuildCamera(s);
    BuildBoard(s);
}

void LevelScene::BuildServices() {
    // Entered straight (a test, a run that names this scene), the scene brings
    // its own loader, with the start scene the loading scene would give it.
    if (!Services::SceneLoader::Exists())
        Services::SceneLoader::Instance().startSceneName = LoadingScene::StartSceneName();
    Managers::EventManager::Instance();
    Kit::MakeMusicManager();
}

void LevelScene::BuildBackdrop(Parts& s) {
    BuildFader(s);
}

void LevelScene::BuildManager(Parts& s) {
    s.manager = SceneObject::Create("GameManager")->AddComponent<Managers::GameManager>();
    s.load = s.manager->Object()->AddComponent<Controller::LoadController>();
}

void LevelScene::BuildCanvases(Parts& s) {
    // Flying effects find their canvas when they wake.
    // The effects fly between the board and the level screen, at its size:
    // both are laid out alike for the window's shape.
    s.effects = Kit::MakeCanvas("Effects", 10);
    s.effects->SetTag("CanvasEffect");
    LandscapeLayout::Add(s.effects);

    s.canvas = Kit::MakeCanvas("LevelScreen", 0);
    auto* layout = LandscapeLayout::Add(s.canvas);
    s.canvasSize = s.canvas->GetComponent<engine::Canvas>()->Size();
    // The top panel, the multiplier and the booster row: over the whole
    // screen in an upright window, a column down its right side in a
    // landscape one, the board beside it.
    s.hud = Kit::Stretch("Hud", s.canvas);
    auto column = LandscapeLayout::Placement::At({1, 0.5f}, {1, 0.5f}, {0, 0}, {kHudWidth, 0});
    column.rect.anchorMin = {1, 0};
    column.rect.anchorMax = {1, 1};
    layout->Place(s.hud, column);
    // Where the board is to appear; the camera fits the board into the field,
    // which takes the board's shape inside the room when the level is set.
    auto* room = Kit::StretchEdges("BoardRoom", s.canvas, kRoomSide, kRoomBottom, kRoomSide, kRoomTop);
    layout->Place(room, LandscapeLayout::Placement::Inset(kRoomSide, kRoomSide, kHudWidth, kRoomSide));
    s.field = Kit::Stretch("Field", room);
    s.field->AddComponent<FieldFit>()->room = room;
}

void LevelScene::BuildTop(Parts& s) {
    BuildTopPanel(s);
}

void LevelScene::BuildBonus(Parts& s) {
    BuildBonusBar(s);
}

void LevelScene::BuildBoosters(Parts& s) {
    BuildBoosterRow(s);
}

void LevelScene::BuildWindows(Parts& s) {
    BuildWindowsSection(s);
}

void LevelScene::BuildCamera(Parts& s) {
    auto* camera = Kit::MakeCamera();
    auto* fit = camera->AddComponent<Component::Game::CameraField>();
    fit->fieldRect = s.field;
    fit->canvasRect = s.canvas;
}

void LevelScene::BuildBoard(Parts& s) {
    BuildBoardSection(s);
}

}  // namespace App::Scenes
