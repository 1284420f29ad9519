// The level map's object tree and its wiring.
//
// Components that read their settings when they wake are made on an inactive
// object, given their settings, and woken by activating it (Wake below).
#include "game/scenes/LevelMapScene.h"

#include <functional>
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
#include "game/scenes/PageGrid.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ShopSection.h"
#include "game/services/SceneLoader.h"

namespace App::Scenes {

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

void Wake(SceneObject* object, const std::function<void()>& setup) {
    object->SetActive(false);
    setup();
    object->SetActive(true);
}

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
    Kit::AddSliced(rubies, "Ui/panel", {192, 192}, {64, 64}, 0.7f, P::Navy);
    auto* ruby = Kit::Node("Ruby", rubies, {0, 0.5f}, {0, 0.5f}, {22, 0}, {90, 90});
    Kit::AddImage(ruby, "Item/ruby")->raycastTarget = false;
    auto* countObject = Kit::Node("Value", rubies, {0, 0.5f}, {0, 0.5f}, {124, 0}, {120, 90});
    auto* count = Kit::AddText(countObject, "0", 60, P::White, true, engine::TextAnchor::MiddleLeft);
    count->wrap = false;
    count->bestFit = true;
    count->minFontSize = 40;
    rubies->AddComponent<Common::RubyCount>()->countText = count;
    auto* plus = Kit::Node("Plus", rubies, {1, 0.5f}, {0.5f, 0.5f}, {-44, 0}, {64, 64});
    Kit::AddImage(plus, "Ui/badge", P::Accent)->raycastTarget = false;
    auto* plusIcon = Kit::Stretch("Icon", plus, 10);
    Kit::AddImage(plusIcon, "Icon/plus", P::AccentInk)->raycastTarget = false;
    Component::Shop::ShopWindow* shop = s.shop.shop;
    rubies->AddComponent<engine::Button>()->onClick.Add([shop] { shop->Open(); });

    auto* title = Kit::Node("Title", top, {0.5f, 1}, {0.5f, 0.5f}, {0, -290}, {900, 90});
    auto* titleText = Kit::AddLabel(title, "Localization/levelMap.title", 68, P::White)->Target();
    titleText->wrap = false;
    titleText->bestFit = true;
    titleText->minFontSize = 44;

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
    valueText->wrap = false;
    valueText->bestFit = true;
    total->AddComponent<Level::LevelTotalScore>()->scoreText = valueText;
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
        text->wrap = false;
        text->bestFit = true;
        text->minFontSize = 44;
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
        panel->leftButton = left->Object();
        panel->rightButton = right->Object();
        panel->pageText = pageText;
    });
    Kit::OnClick(left, panel, &Common::ScrollPanel::PrevPage);
    Kit::OnClick(right, panel, &Common::ScrollPanel::NextPage);

    SceneObject* object = s.controller;
    Wake(object, [&] {
        s.window = object->AddComponent<Level::LevelWindow>();
        s.window->scrollPanel = panel;
        s.window->levelButton = LevelButtonDesign;
        s.window->levelInfo = s.info;
    });
}

// ---- the level information panel ----

// The three stars of the level: dark slots with the gold stars.
Level::LevelStars* BuildStarRow(SceneObject* parent, float y) {
    auto* row = Kit::Node("Stars", parent, {0.5f, 1}, {0.5f, 0.5f}, {0, y}, {600, 200});
    auto* stars = row->AddComponent<Level::LevelStars>();
    const Vec2 places[3] = {{-180, -14}, {0, 12}, {180, -14}};
    const float sides[3] = {160, 190, 160};
    for (int i = 0; i < 3; ++i) {
        const Vec2 side{sides[i], sides[i]};
        auto* slot = Kit::Centered("Slot" + std::to_string(i + 1), row, places[i], side);
        Kit::AddImage(slot, "Item/star_empty")->raycastTarget = false;
        auto* star = Kit::Centered("Star" + std::to_string(i + 1), row, places[i], side);
        Wake(star, [&] {
            Kit::AddImage(star, "Item/star_full")->raycastTarget = false;
            star->AddComponent<engine::CanvasGroup>();
            auto* drop = star->AddComponent<Common::UpRiseAnimation>();
            drop->isIndependentUpdate = true;
            drop->easeType = engine::Ease::OutBack;
            stars->stars[static_cast<size_t>(i)] = drop;
        });
    }
    return stars;
}

// A booster card: the switch over the whole card with its check box, the
// booster's picture and name, the stock badge and the add button.
Level::BoosterToggle* BuildBoosterRow(Screen& s, SceneObject* parent, const std::string& key, int type,
                                      float x) {
    auto* card = Kit::Node("Booster_" + key, parent, {0.5f, 1}, {0.5f, 1}, {x, -760}, {290, 420});
    Level::BoosterToggle* row = nullptr;
    Wake(card, [&] {
        auto* face = Kit::AddSliced(card, "Ui/panel_inset", {96, 96}, {32, 32}, 1.0f, engine::Color::White());
        card->AddComponent<engine::CanvasGroup>();
        auto* picture = Kit::Node("Picture", card, {0.5f, 1}, {0.5f, 1}, {0, -22}, {150, 150});
        Kit::AddImage(picture, "Item/booster_" + key)->raycastTarget = false;
        auto* badge = Kit::Node("Count", picture, {0.9f, 0.9f}, {0.5f, 0.5f}, {0, 0}, {64, 64});
        Kit::AddImage(badge, "Ui/badge", P::Red)->raycastTarget = false;
        auto* countObject = Kit::Stretch("Value", badge);
        auto* count = Kit::AddText(countObject, "0", 36, P::White);
        count->wrap = false;
        count->bestFit = true;
        count->minFontSize = 24;
        auto* name = Kit::Node("Name", card, {0.5f, 1}, {0.5f, 1}, {0, -178}, {270, 100});
        Kit::AddLabel(name, "Localization/booster.type." + key, 40, P::Ink);

        auto* check = Kit::Node("Check", card, {0, 0}, {0.5f, 0.5f}, {78, 70}, {96, 96});
        Kit::AddImage(check, "Ui/check_off")->raycastTarget = false;
        auto* mark = Kit::Stretch("On", check);
        auto* on = Kit::AddImage(mark, "Ui/check_on");
        on->raycastTarget = false;

        auto* add = Kit::RoundButton("Add", card, {1, 0}, {-74, 72}, "plus", P::Accent, 0.78f);
        Component::Booster::PurchaseBooster* purchase = s.shop.purchase;
        add->onClick.Add([purchase, key] { purchase->Open(key); });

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
        Kit::AddSliced(root, "Ui/panel", {192, 192}, {64, 64}, 1.0f, P::Ivory);
        root->AddComponent<engine::CanvasGroup>();
        auto* move = root->AddComponent<Common::Move>();
        // From below any window's bottom to just under the middle.
        move->start = {0, -3600};
        move->end = {0, -20};
        move->duration = 0.45f;
        move->easeType = engine::Ease::OutCubic;

        auto* ribbonObject = Kit::Node("Ribbon", root, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {700, 250});
        Kit::AddSliced(ribbonObject, "Ui/ribbon", {512, 176}, {128, 0}, 250.0f / 176.0f, P::Accent)
            ->raycastTarget = false;
        auto* titleObject = Kit::Node("Title", ribbonObject, {0.5f, 0.58f}, {0.5f, 0.5f}, {0, 0}, {480, 96});
        auto* title = Kit::AddLabel(titleObject, "", 60, P::AccentInk);
        title->Target()->wrap = false;
        title->Target()->bestFit = true;
        title->SetArguments(std::string());
        title->SetAsset("Localization/levelInfo.title");

        auto* close = Kit::Node("Close", root, {1, 1}, {0.5f, 0.5f}, {-30, -30}, {132, 140});
        Kit::AddImage(close, "Ui/button_close");
        auto* closeButton = close->AddComponent<engine::Button>();
        // The shop, in the other corner: boosters for the level in the making.
        auto* shopButton = Kit::RoundButton("Shop", root, {0, 1}, {30, -30}, "shop", P::Gold, 0.9f);
        Component::Shop::ShopWindow* shop = s.shop.shop;
        shopButton->onClick.Add([shop] { shop->Open(); });

        // The limit: the clock or the turns, and how much of it.
        auto* limit = Kit::Node("Limit", root, {0.5f, 1}, {0.5f, 0.5f}, {0, -180}, {560, 80});
        auto* clock = Kit::Node("Timed", limit, {0, 0.5f}, {0, 0.5f}, {30, 0}, {88, 88});
        Kit::AddImage(clock, "Item/timer")->raycastTarget = false;
        auto* turns = Kit::Node("Turns", limit, {0, 0.5f}, {0, 0.5f}, {30, 0}, {88, 88});
        Kit::AddImage(turns, "Item/turns")->raycastTarget = false;
        auto* limitObject = Kit::Node("Text", limit, {0, 0.5f}, {0, 0.5f}, {140, 0}, {400, 70});
        auto* limitText = Kit::AddLabel(limitObject, "", 48, P::Ink, true, engine::TextAnchor::MiddleLeft);
        limitText->SetArguments(std::string());

        auto* stars = BuildStarRow(root, -330);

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
        boosterTitle->Target()->wrap = false;
        boosterTitle->Target()->bestFit = true;

        using Flags = Entity::Level::Boosters;
        auto* freeze = BuildBoosterRow(s, root, "freeze", Flags::Freeze, -305);
        auto* help = BuildBoosterRow(s, root, "help", Flags::Help, 0);
        auto* x2 = BuildBoosterRow(s, root, "x2", Flags::X2, 305);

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
        Controller::LoadController* load = s.load;
        start->onClick.Add([info, load] {
            if (Services::SceneLoader::Instance().IsLoading()) return;
            info->SaveOpenLevel();
            load->LoadScene(LevelScene::kName);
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
    s.canvas = Kit::MakeCanvas("LevelMapScreen", 0);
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
