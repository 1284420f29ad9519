// The level map's object tree and its wiring.
//
// Components that read their settings when they wake are made on an inactive
// object, given their settings, and woken by activating it (Kit::Wake).
#include "game/scenes/LevelMapScene.h"

#include <string>

#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/component/common/Alpha.h"
#include "game/component/common/Move.h"
#include "game/component/common/ScrollPanel.h"
#include "game/component/common/ShakeScale.h"
#include "game/component/common/UpRiseAnimation.h"
#include "game/component/layout/CoverTarget.h"
#include "game/component/layout/LandscapeLayout.h"
#include "game/component/layout/PageGrid.h"
#include "game/component/level/BoosterToggle.h"
#include "game/component/level/LevelButton.h"
#include "game/component/level/LevelInfo.h"
#include "game/component/level/LevelStars.h"
#include "game/component/level/LevelTotalScore.h"
#include "game/component/level/LevelWindow.h"
#include "game/component/level/PanelPage.h"
#include "game/component/shop/PurchaseBooster.h"
#include "game/component/shop/RubyCount.h"
#include "game/component/shop/ShopWindow.h"
#include "game/controller/LoadController.h"
#include "game/entity/Level.h"
#include "game/managers/EventManager.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ShopSection.h"
#include "game/services/SceneLoader.h"

namespace App::Scenes {
using Component::Layout::CoverTarget;
using Component::Layout::LandscapeLayout;
using Component::Layout::PageGrid;

namespace {

using engine::SceneObject;
using engine::Vec2;
namespace P = Kit::Palette;
namespace Common = Component::Common;
namespace Level = Component::Level;

// Where the parts of the screen sit, in canvas units (y up, from the centre
// unless said otherwise).
constexpr float kMapY = -60;          // the paged view's centre
constexpr Vec2 kPage{1080, 980};      // one page of the view
constexpr Vec2 kNode{250, 266};       // a level button (the node sprite's shape)
constexpr Vec2 kNodeGap{60, 50};      // between buttons of a page
constexpr float kArrowX = 390;        // the arrows' centres, either side of the indicators
constexpr float kPagesY = -640;       // the page indicators and the arrows
constexpr Vec2 kRubies{320, 140};     // the ruby pill, top right
constexpr Vec2 kRubiesAt{350, -140};  // its centre from the top edge's middle
// The same in a landscape window (a 1920 × 1080 canvas).
constexpr float kLandscapeMapY = -70;
constexpr float kLandscapeMapScale = 0.7f;
constexpr float kLandscapeArrowX = 560;
constexpr float kLandscapePagesY = -460;
// The windows' canvas's height in a landscape window: the level information
// panel where it comes to rest, its ribbon, and 40 units clear of the edges.
constexpr float kLandscapeWindowsHeight = 1730;
// The level information panel's booster rows: the first one's top from the
// panel's top edge, their size and the room between them.
constexpr float kBoostersTop = 740;
constexpr Vec2 kBoosterRow{860, 136};
constexpr float kBoosterRowGap = 14;

using Kit::Wake;

struct Screen {
    SceneObject* controller = nullptr;  // the map's controller and the scene changes
    SceneObject* canvas = nullptr;
    SceneObject* windows = nullptr;
    Common::Fader* fader = nullptr;
    Controller::LoadController* load = nullptr;
    Level::LevelWindow* window = nullptr;
    Level::LevelInfo* info = nullptr;
    ShopSection shop;
};

// ---- the top ----

void BuildTop(Screen& s) {
    auto* top = Kit::Node("Top", s.canvas, {0.5f, 1}, {0.5f, 1}, {0, 0}, {1080, 480});
    auto* back = Kit::RoundButton("Back", top, {0.5f, 1}, {-424, -140}, "back", P::Indigo, 1.05f);
    back->Object()->AddComponent<Common::ShakeScale>()->shakeDelay = 0.3f;
    back->onClick.Add([] {
        auto& loader = Services::SceneLoader::Instance();
        if (!loader.IsLoading()) loader.StartLoadScene();
    });

    // The rubies: the same pill the pop-ups' ruby count covers; a tap opens the shop.
    auto* rubies = Kit::Node("Rubies", top, {0.5f, 1}, {0.5f, 0.5f}, kRubiesAt, kRubies);
    Kit::AddPanel(rubies, P::Navy, 0.7f);
    auto* ruby = Kit::Node("Ruby", rubies, {0, 0.5f}, {0, 0.5f}, {22, 0}, {90, 90});
    Kit::AddImage(ruby, "Item/ruby")->raycastTarget = false;
    auto* countObject = Kit::Node("Value", rubies, {0, 0.5f}, {0, 0.5f}, {124, 0}, {120, 90});
    auto* count = Kit::AddText(countObject, "0", 60, P::White, true, engine::TextAnchor::MiddleLeft);
    Kit::OneLine(count);
    rubies->AddComponent<Common::RubyCount>()->countText = count;
    auto* plus = Kit::Node("Plus", rubies, {1, 0.5f}, {0.5f, 0.5f}, {-44, 0}, {64, 64});
    Kit::AddImage(plus, "Ui/badge", P::Accent)->raycastTarget = false;
    auto* plusIcon = Kit::Stretch("Icon", plus, 10);
    Kit::AddImage(plusIcon, "Icon/plus", P::AccentInk)->raycastTarget = false;
    Kit::OnClick(rubies->AddComponent<engine::Button>(), s.shop.shop, &Component::Shop::ShopWindow::Open);

    auto* title = Kit::Node("Title", top, {0.5f, 1}, {0.5f, 0.5f}, {0, -290}, {900, 90});
    auto* titleText = Kit::AddLabel(title, "Localization/levelMap.title", 68, P::White)->Target();
    Kit::OneLine(titleText, 44);

    // The total score: a star, the caption and the sum of the best scores.
    auto* total = Kit::Node("TotalScore", top, {0.5f, 1}, {0.5f, 0.5f}, {0, -410}, {640, 100});
    Kit::AddSliced(total, "Hud/score_label", {320, 112}, {56, 0}, 100.0f / 112.0f)->raycastTarget = false;
    auto* star = Kit::Node("Star", total, {0, 0.5f}, {0, 0.5f}, {34, 2}, {70, 70});
    Kit::AddImage(star, "Item/star_full")->raycastTarget = false;
    auto* caption = Kit::Node("Caption", total, {0, 0.5f}, {0, 0.5f}, {120, 0}, {300, 70});
    Kit::AddLabel(caption, "Localization/levelMap.totalScore", 40, P::Muted, false,
                  engine::TextAnchor::MiddleLeft)
        ->Target()
        ->bestFit = true;
    auto* value = Kit::Node("Value", total, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {190, 80});
    auto* valueText = Kit::AddText(value, "0", 56, P::Gold, true, engine::TextAnchor::MiddleRight);
    Kit::OneLine(valueText);
    total->AddComponent<Level::LevelTotalScore>()->scoreText = valueText;
    // The pop-ups' ruby count lies over this one.
    s.shop.rubies->AddComponent<CoverTarget>()->target = rubies;

    // In a landscape window the top is one band across the screen: the back
    // button and the rubies in its corners, the title and the total score
    // between them.
    auto* landscape = LandscapeLayout::Of(s.canvas);
    auto topBand = LandscapeLayout::Placement::At({0.5f, 1}, {0.5f, 1}, {0, 0}, {0, 480});
    topBand.rect.anchorMin = {0, 1};
    topBand.rect.anchorMax = {1, 1};
    landscape->Place(top, topBand);
    landscape->Place(back->Object(), {0, 1}, {0.5f, 0.5f}, {130, -110},
                     back->Object()->EnsureRect().sizeDelta);
    landscape->Place(rubies, {1, 1}, {0.5f, 0.5f}, {-210, -110}, kRubies);
    landscape->Place(title, {0.5f, 1}, {0.5f, 0.5f}, {0, -95}, {900, 90});
    landscape->Place(total, {0.5f, 1}, {0.5f, 0.5f}, {0, -200}, {640, 100});
}

// ---- the paged view ----

// A level button: the node, its number and the row of three small stars.
SceneObject* LevelButtonDesign() {
    auto* root = Kit::Node("LevelButton", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kNode);
    Wake(root, [&] {
        auto* image = Kit::AddImage(root, "Menu/level_node_locked");
        auto* button = root->AddComponent<engine::Button>();
        // The number sits at 0.36 of the node's height from the top, the stars at 0.68.
        auto* number = Kit::Node("Number", root, {0.5f, 0.64f}, {0.5f, 0.5f}, {0, 0}, {200, 110});
        auto* text = Kit::AddText(number, "", 90, P::Ink);
        Kit::OneLine(text, 44);
        auto* row = Kit::Node("Stars", root, {0.5f, 0.32f}, {0.5f, 0.5f}, {0, 0}, {180, 56});
        auto* level = root->AddComponent<Level::LevelButton>();
        for (int i = 0; i < 3; ++i) {
            const Vec2 at{(static_cast<float>(i) - 1) * 54, i == 1 ? 5.0f : 0.0f};
            auto* slot = Kit::Centered("Slot" + std::to_string(i + 1), row, at, {50, 50});
            Kit::AddImage(slot, "Item/star_small_empty")->raycastTarget = false;
            auto* star = Kit::Centered("Star" + std::to_string(i + 1), slot, {0, 0}, {50, 50});
            Kit::AddImage(star, "Item/star_small")->raycastTarget = false;
            level->stars.emplace_back(star);
        }
        level->text = text;
        level->starRow = row;
        level->image = image;
        level->openSprite = Kit::Sprite("Menu/level_node");
        level->currentSprite = Kit::Sprite("Menu/level_node_current");
        level->lockedSprite = Kit::Sprite("Menu/level_node_locked");
        Kit::OnClick(button, level, &Level::LevelButton::Click);
        auto* wobble = root->AddComponent<Common::ShakeScale>();
        wobble->eventDisabled = true;
    });
    return root;
}

SceneObject* PageDesign() {
    auto* page = Kit::Node("Page", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kPage);
    auto* grid = page->AddComponent<PageGrid>();
    grid->cell = kNode;
    grid->gap = kNodeGap;
    return page;
}

// A page indicator: a dot that lights for its page; the toggle's cell is
// larger than the dot, so that it is easy to tap.
SceneObject* IndicatorDesign() {
    auto* root = Kit::Node("PageDot", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {96, 96});
    Wake(root, [&] {
        auto* hit = Kit::AddImage(root, "", engine::Color{1, 1, 1, 0});
        auto* dotObject = Kit::Centered("Dot", root, {0, 0}, {44, 44});
        Kit::AddImage(dotObject, "Ui/page_dot")->raycastTarget = false;
        auto* onObject = Kit::Centered("On", root, {0, 0}, {48, 48});
        auto* on = Kit::AddImage(onObject, "Ui/page_dot_on", P::Accent);
        on->raycastTarget = false;
        auto* toggle = root->AddComponent<engine::Toggle>();
        toggle->targetGraphic = hit;
        toggle->graphic = on;
        root->AddComponent<Level::PanelPage>();
    });
    return root;
}

void BuildMap(Screen& s) {
    auto* view = Kit::Node("Map", s.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kMapY}, kPage);
    // Drags that start between the buttons reach the view.
    Kit::AddImage(view, "", engine::Color{1, 1, 1, 0});
    auto* content = Kit::Node("Content", view, {0.5f, 0.5f}, {0, 0.5f}, {-kPage.x * 0.5f, 0}, {0, kPage.y});
    auto* layout = content->AddComponent<engine::HorizontalLayoutGroup>();
    layout->childAlignment = engine::TextAnchor::MiddleLeft;
    layout->fitWidth = true;
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->content = content;

    auto* pages = Kit::Node("Pages", s.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kPagesY}, {560, 96});
    pages->AddComponent<engine::ToggleGroup>();
    auto* pagesLayout = pages->AddComponent<engine::HorizontalLayoutGroup>();
    pagesLayout->childAlignment = engine::TextAnchor::MiddleCenter;
    auto* pageNumber =
        Kit::Node("PageNumber", s.canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kPagesY - 84}, {400, 60});
    auto* pageText = Kit::AddText(pageNumber, "", 44, P::Muted, false);

    auto* left =
        Kit::RoundButton("Prev", s.canvas, {0.5f, 0.5f}, {-kArrowX, kPagesY}, "arrow_left", P::Indigo, 0.9f);
    auto* right =
        Kit::RoundButton("Next", s.canvas, {0.5f, 0.5f}, {kArrowX, kPagesY}, "arrow_right", P::Indigo, 0.9f);

    Common::ScrollPanel* panel = nullptr;
    Wake(view, [&] {
        panel = view->AddComponent<Common::ScrollPanel>();
        panel->pages = pages;
        panel->content = content;
        panel->pageTemplate = IndicatorDesign;
        panel->panelTemplate = PageDesign;
        panel->arrangePanel = [](SceneObject* page) {
            if (auto* grid = page->GetComponent<PageGrid>()) grid->Apply();
        };
        panel->leftButton = left->Object();
        panel->rightButton = right->Object();
        panel->pageText = pageText;
    });
    Kit::OnClick(left, panel, &Common::ScrollPanel::PrevPage);
    Kit::OnClick(right, panel, &Common::ScrollPanel::NextPage);

    // In a landscape window the page is set smaller under the top band, the
    // arrows either side of it and the indicators under it.
    auto* landscape = LandscapeLayout::Of(s.canvas);
    landscape->Place(view, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kLandscapeMapY}, kPage, kLandscapeMapScale);
    landscape->Place(pages, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kLandscapePagesY}, {560, 96});
    landscape->Place(pageNumber, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kLandscapePagesY}, {400, 60});
    const Vec2 arrow = left->Object()->EnsureRect().sizeDelta;
    landscape->Place(left->Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-kLandscapeArrowX, kLandscapeMapY}, arrow);
    landscape->Place(right->Object(), {0.5f, 0.5f}, {0.5f, 0.5f}, {kLandscapeArrowX, kLandscapeMapY}, arrow);

    SceneObject* object = s.controller;
    Wake(object, [&] {
        s.window = object->AddComponent<Level::LevelWindow>();
        s.window->scrollPanel = panel;
        s.window->levelButton = LevelButtonDesign;
        s.window->levelInfo = s.info;
    });
}

// ---- the level information panel ----

// A booster row: the switch over the whole row with its check box, the
// booster's picture with the stock badge, its name on one line and the add
// button at the right end.
Level::BoosterToggle* BuildBoosterRow(Screen& s, SceneObject* parent, const std::string& key, int type,
                                      int index) {
    const float top = kBoostersTop + static_cast<float>(index) * (kBoosterRow.y + kBoosterRowGap);
    auto* card = Kit::Node("Booster_" + key, parent, {0.5f, 1}, {0.5f, 1}, {0, -top}, kBoosterRow);
    Level::BoosterToggle* row = nullptr;
    Wake(card, [&] {
        auto* face = Kit::AddSliced(card, "Ui/panel_inset", {96, 96}, {32, 32}, 1.0f, engine::Color::White());
        card->AddComponent<engine::CanvasGroup>();
        auto* check = Kit::Node("Check", card, {0, 0.5f}, {0, 0.5f}, {20, 0}, {96, 96});
        engine::Image* on = Kit::AddCheckBox(check).on;
        auto* picture = Kit::Node("Picture", card, {0, 0.5f}, {0, 0.5f}, {136, 0}, {112, 112});
        Kit::AddImage(picture, "Item/booster_" + key)->raycastTarget = false;
        auto* badge = Kit::Node("Count", picture, {0.9f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
        Kit::AddImage(badge, "Ui/badge", P::Red)->raycastTarget = false;
        auto* countObject = Kit::Stretch("Value", badge);
        auto* count = Kit::OneLine(Kit::AddText(countObject, "0", 36, P::White), 24);
        auto* name = Kit::Node("Name", card, {0, 0.5f}, {0, 0.5f}, {280, 0}, {440, 80});
        Kit::OneLine(Kit::AddLabel(name, "Localization/booster.type." + key, 46, P::Ink, true,
                                   engine::TextAnchor::MiddleLeft));

        auto* add = Kit::RoundButton("Add", card, {1, 0.5f}, {-76, 4}, "plus", P::Accent, 0.78f);
        Kit::OnClick(add, s.shop.purchase,
                     [key](Component::Booster::PurchaseBooster& purchase) { purchase.Open(key); });

        auto* toggle = card->AddComponent<engine::Toggle>();
        toggle->targetGraphic = face;
        toggle->graphic = on;
        // A fixed switch is not a disabled one: it keeps its colours.
        toggle->disabledTint = engine::Color::White();
        row = card->AddComponent<Level::BoosterToggle>();
        row->type = type;
        row->count = badge;
        row->countText = count;
        row->addButton = add->Object();
    });
    return row;
}

void BuildInfo(Screen& s) {
    // The dimming under the panel: a tap beside the panel closes it.
    auto* shadeObject = Kit::Stretch("Shade", s.windows);
    Common::Alpha* shade = nullptr;
    Wake(shadeObject, [&] {
        Kit::AddImage(shadeObject, "", engine::Color::Hex(0x050920, 0.6f));  // a plain fill
        auto* group = shadeObject->AddComponent<engine::CanvasGroup>();
        group->alpha = 0;
        group->blocksRaycasts = false;
        shade = shadeObject->AddComponent<Common::Alpha>();
        shadeObject->AddComponent<engine::Button>()->pressedScale = 1;
    });

    auto* root = Kit::Centered("LevelInfo", s.windows, {0, 0}, {960, 1440});
    Wake(root, [&] {
        Kit::AddPanel(root, P::Ivory);
        root->AddComponent<engine::CanvasGroup>();
        auto* move = root->AddComponent<Common::Move>();
        // From below any window's bottom to just under the middle.
        move->start = {0, -3600};
        move->end = {0, -20};
        move->duration = 0.45f;
        move->easeType = engine::Ease::OutCubic;

        auto* titleObject = Kit::Ribbon(root, 0, {700, 250}, {480, 96}, P::Accent);
        auto* title = Kit::AddLabel(titleObject, "", 60, P::AccentInk);
        Kit::OneLine(title);
        title->SetArguments(std::string());
        title->SetAsset("Localization/levelInfo.title");

        auto* closeButton = Kit::CloseButton(root);
        // The shop, in the other corner: boosters for the level in the making.
        auto* shopButton = Kit::RoundButton("Shop", root, {0, 1}, {30, -30}, "shop", P::Gold, 0.9f);
        Kit::OnClick(shopButton, s.shop.shop, &Component::Shop::ShopWindow::Open);

        // The limit: the clock or the turns, and how much of it.
        auto* limit = Kit::Node("Limit", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -180}, {560, 80});
        auto* clock = Kit::Node("Timed", limit, {0, 0.5f}, {0, 0.5f}, {30, 0}, {88, 88});
        Kit::AddImage(clock, "Item/timer")->raycastTarget = false;
        auto* turns = Kit::Node("Turns", limit, {0, 0.5f}, {0, 0.5f}, {30, 0}, {88, 88});
        Kit::AddImage(turns, "Item/turns")->raycastTarget = false;
        auto* limitObject = Kit::Node("Text", limit, {0, 0.5f}, {0, 0.5f}, {140, 0}, {400, 70});
        auto* limitText = Kit::AddLabel(limitObject, "", 48, P::Ink, true, engine::TextAnchor::MiddleLeft);
        limitText->SetArguments(std::string());

        // The three stars of the level, smaller than a result window's.
        auto* stars = Kit::StarRow(
            root, -330,
            {.row = {600, 200}, .spacing = 180, .drop = 14, .rise = 12, .side = 160, .middleSide = 190});

        auto* box = Kit::Node("ScoreBox", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -530}, {600, 170});
        Kit::AddSliced(box, "Ui/panel_inset", {96, 96}, {32, 32}, 1.0f, engine::Color::White())
            ->raycastTarget = false;
        auto* captionObject = Kit::Node("Caption", box, {0.5f, 1}, {0.5f, 1}, {0, -14}, {540, 50});
        auto* caption = Kit::AddLabel(captionObject, "Localization/levelInfo.goal", 40, P::Grey, false);
        auto* scoreObject = Kit::Node("Value", box, {0.5f, 0}, {0.5f, 0}, {0, 16}, {540, 92});
        auto* score = Kit::AddText(scoreObject, "0", 80, P::Ink);
        score->wrap = false;

        auto* boosterObject = Kit::Node("BoosterTitle", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -680}, {880, 70});
        auto* boosterTitle = Kit::AddLabel(boosterObject, "", 46, P::Ink);
        Kit::OneLine(boosterTitle);

        using Flags = Entity::Level::Boosters;
        auto* freeze = BuildBoosterRow(s, root, "freeze", Flags::Freeze, 0);
        auto* help = BuildBoosterRow(s, root, "help", Flags::Help, 1);
        auto* x2 = BuildBoosterRow(s, root, "x2", Flags::X2, 2);

        auto* start = Kit::PillButton("Start", root, {0, -590}, {540, 170}, "Localization/levelInfo.start",
                                      P::Accent, P::AccentInk);
        start->Object()->AddComponent<engine::CanvasGroup>();

        s.info = root->AddComponent<Level::LevelInfo>();
        s.info->stars = stars;
        s.info->timeImage = clock;
        s.info->turnImage = turns;
        s.info->limitText = limitText;
        s.info->turnsLocalizedText = engine::LocalizedString("Localization/levelInfo.turns");
        s.info->timeLocalizedText = engine::LocalizedString("Localization/levelInfo.time");
        s.info->startButton = start;
        s.info->titleText = title;
        s.info->scoreText = score;
        s.info->scoreTitleText = caption;
        s.info->goalLocalizedText = engine::LocalizedString("Localization/levelInfo.goal");
        s.info->recordLocalizedText = engine::LocalizedString("Localization/levelInfo.record");
        s.info->boosterTitle = boosterTitle;
        s.info->boosterDisableLocalizedText =
            engine::LocalizedString("Localization/levelInfo.booster.disable");
        s.info->boosterOneLocalizedText = engine::LocalizedString("Localization/levelInfo.booster.one");
        s.info->boosterTwoLocalizedText = engine::LocalizedString("Localization/levelInfo.booster.two");
        s.info->boosterSelectLocalizedText = engine::LocalizedString("Localization/levelInfo.booster.select");
        s.info->boosterFreeze = freeze;
        s.info->boosterHelp = help;
        s.info->boosterX2 = x2;
        s.info->shade = shade;

        Level::LevelInfo* info = s.info;
        Kit::OnClick(closeButton, info, &Level::LevelInfo::Hide);
        Kit::OnClick(shadeObject->GetComponent<engine::Button>(), info, &Level::LevelInfo::Hide);
        Kit::OnClick(start, std::tuple{info, s.load},
                     [](Level::LevelInfo& info, Controller::LoadController& load) {
                         if (Services::SceneLoader::Instance().IsLoading()) return;
                         info.SaveOpenLevel();
                         load.LoadScene(LevelScene::kName);
                     });
    });
}

}  // namespace

void LevelMapScene::Build() {
    Screen s;
    // Entered straight (a test, a run that names this scene), the scene
    // brings its own loader, with the start scene the loading scene would
    // give it.
    if (!Services::SceneLoader::Exists())
        Services::SceneLoader::Instance().startSceneName = LoadingScene::StartSceneName();
    Managers::EventManager::Instance();
    Kit::MakeMusicManager();
    Kit::MakeCamera();

    // The windows' backdrop first: its Escape (which closes an open pop-up)
    // comes before the panel's and the map's in every frame. A pop-up puts
    // the backdrop and itself above the panel when it opens.
    s.windows = Kit::MakeCanvas("Windows", 20);
    // The level information is the tallest pop-up here.
    LandscapeLayout::Add(s.windows, {1920, kLandscapeWindowsHeight});
    s.canvas = Kit::MakeCanvas("LevelMapScreen", 0);
    LandscapeLayout::Add(s.canvas);
    s.fader = ShopSection::MakeBackdrop(s.windows);
    ShopSection::Settings shop;
    shop.rubyAnchor = {0.5f, 1};
    shop.rubyPosition = kRubiesAt;
    shop.rubySize = kRubies;
    s.shop = ShopSection::Build(s.windows, s.fader, shop);
    // The scene changes of the buttons go through the controller's object.
    s.controller = SceneObject::Create("LevelMap");
    s.load = s.controller->AddComponent<Controller::LoadController>();
    BuildInfo(s);
    BuildTop(s);
    BuildMap(s);
}

}  // namespace App::Scenes
