// The loading scene's object tree.
#include "game/scenes/LoadingScene.h"

// Text first: LocalizedText.h uses it in an inline member.
#include "engine/ui/Text.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/Configuration.h"
#include "game/component/common/ActivateWhenClipsReady.h"
#include "game/component/common/DestroyWith.h"
#include "game/component/common/LoadDataWhenShown.h"
#include "game/component/common/Version.h"
#include "game/component/layout/LandscapeLayout.h"
#include "game/component/loading/LoadSlider.h"
#include "game/controller/LoadController.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/managers/MusicManager.h"
#include "game/scenes/SceneKit.h"
#include "game/services/DataProvider.h"
#include "game/services/SceneLoader.h"

namespace App::Scenes {
using Component::Common::ActivateWhenClipsReady;
using Component::Common::DestroyWith;
using Component::Common::LoadDataWhenShown;
using Component::Layout::LandscapeLayout;

namespace {

using engine::SceneObject;
using engine::Vec2;
namespace P = Kit::Palette;

// The loading bar: a track, an accent fill that the slider crops, the bar's
// component. Its maximum is 100, one unit per percent of the data loaded.
SceneObject* BuildBar(SceneObject* canvas) {
    auto* bar = Kit::Centered("LoadingBar", canvas, {0, -110}, {720, 72});
    Kit::AddSliced(bar, "Ui/loading_bar_frame", {640, 64}, {36, 0}, 72.0f / 64.0f)->raycastTarget = false;
    auto* fillObject = Kit::Stretch("Fill", bar);
    auto* fill = Kit::AddImage(fillObject, "Ui/loading_bar_fill", P::Accent);
    fill->fillMethod = engine::FillMethod::Horizontal;
    fill->raycastTarget = false;
    // The bar shows progress; the player cannot drag it.
    auto* slider = Kit::AddGauge(bar, fill);
    slider->minValue = 0;
    slider->maxValue = 100;
    bar->AddComponent<Component::Loading::LoadSlider>();
    return bar;
}

constexpr const char* kCanvasTag = "LoadingCanvas";

void BuildScreen() {
    auto* canvas = Kit::MakeCanvas("Canvas", 0);
    canvas->SetTag(kCanvasTag);
    auto* layout = LandscapeLayout::Add(canvas);

    // The logo and the title stand where the main menu shows them, and the
    // bar where its play button comes up.
    Kit::Masthead(canvas, "Localization/loading.title");
    SceneObject* bar = BuildBar(canvas);
    auto* progress = Kit::Centered("Progress", canvas, {0, -210}, {900, 70});
    Kit::AddLabel(progress, "Localization/loading.progress", 46, P::Muted, false);
    // The bar leaves once the loading is done; "Loading..." goes with it, so a
    // screen held for a notice does not read as still loading.
    progress->AddComponent<DestroyWith>()->target = bar;
    layout->Place(bar, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -150}, {720, 72});
    layout->Place(progress, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -250}, {900, 70});

    auto* version = Kit::Node("Version", canvas, {0.5f, 0}, {0.5f, 0}, {0, 60}, {900, 60});
    Kit::AddText(version, "", 40, P::Muted, false)->color.a = 0.7f;
    auto* versionText = version->AddComponent<engine::LocalizedText>();
    // The argument before the text, so that the label never shows without it.
    versionText->SetArguments(Configuration::version);
    versionText->SetAsset("Localization/menu.version");
    version->AddComponent<Component::Common::Version>()->versionText = versionText;

    canvas->AddComponent<Controller::LoadController>();
}

// The curtain of every scene change: the game's background over everything,
// see-through until a change begins.
void BuildSceneLoader() {
    auto* object = Kit::MakeCanvas("SceneLoader", 10000);
    object->AddComponent<engine::CanvasGroup>()->alpha = 0;
    auto* cover = Kit::Stretch("Curtain", object);
    Kit::AddImage(cover, "", P::Deep);  // a plain fill: nothing to rasterise
    auto* picture = Kit::Stretch("Picture", object);
    Kit::AddImage(picture, "Background/background")->raycastTarget = false;
    auto* loader = object->AddComponent<Services::SceneLoader>();
    loader->startSceneName = LoadingScene::StartSceneName();
}

}  // namespace

std::string LoadingScene::StartSceneName() {
    return kMainMenu;
}

void LoadingScene::Build() {
    // A first run speaks the device's language from its first frame (the data
    // store, made a frame later, would choose the same).
    auto& prefs = engine::Prefs();
    if (prefs.GetInt(Services::DataProvider::SessionCountKey, 0) == 0 &&
        !prefs.HasKey(engine::Localization::kLanguageKey))
        engine::Localization::Instance().SelectSystemLanguage();
    Kit::MakeCamera();
    BuildScreen();
    BuildSceneLoader();
    Managers::EventManager::Instance();
    // The clips are made on a worker thread while the loading screen shows
    // (read back from the data folder after the first run; the music renders
    // for a moment the first time), and the music's manager starts once the
    // music is ready. A channel turned down to nothing is not rendered for
    // (nor waited on); without sound nothing is made at all.
    const bool musicOn = prefs.GetFloat(Managers::MusicManager::kMusicVolumeKey,
                                        Managers::MusicManager::kDefaultMusicVolume) > 0;
    const bool soundOn = prefs.GetFloat(Managers::MusicManager::kSoundVolumeKey,
                                        Managers::MusicManager::kDefaultSoundVolume) > 0;
    std::vector<std::string> clips;
    // The effects first: they take no time, and the first taps may want them.
    if (soundOn) clips.insert(clips.end(), {"tile", "wrong"});
    if (musicOn) clips.emplace_back("music");
    engine::Engine::Current().Get<engine::Audio>().PreloadAsync(clips);
    // Both last the run, so the music starts even if the loading is over first.
    auto* music = Kit::MakeMusicManager(false);
    music->DontDestroyOnLoad();
    auto* start = SceneObject::Create("MusicStart");
    start->DontDestroyOnLoad();
    auto* waiter = start->AddComponent<ActivateWhenClipsReady>();
    waiter->target = music;
    if (musicOn) waiter->clips = {"music"};
    // The data store reads every level file: it is made once the first frame
    // is up, and reports its progress to the bar, which already listens. A
    // saved progress that could not be read is kept aside by the store; the
    // player is told so then, in one line under the bar.
    auto* loader = SceneObject::Create("DataLoader");
    loader->AddComponent<LoadDataWhenShown>()->onLoaded = [] {
        if (!Managers::DataManager::Instance().ProgressProblem()) return;
        auto* canvas = engine::SceneObject::FindWithTag(kCanvasTag);
        if (!canvas) return;
        auto* notice = Kit::Centered("ProgressNotice", canvas, {0, -420}, {940, 200});
        if (auto* layout = LandscapeLayout::Of(canvas))
            layout->Place(notice, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -370}, {940, 200});
        // The light red of the palette: the deep red is too dark to read on the background.
        Kit::AddLabel(notice, Managers::DataManager::ProgressUnreadableText, 44, engine::Color::Hex(0xFF8A70),
                      false);
    };
}

}  // namespace App::Scenes
