#include "app/App.h"

#include <SDL.h>

#include <cstdio>
#include <memory>

#include "app/AppIcon.h"
#include "app/AutoPlayer.h"
#include "app/HostSetup.h"
#include "app/InputRecorder.h"
#include "app/QaRunner.h"
#include "app/SaveFolder.h"
#include "app/StartChecks.h"
#include "app/StoreWarningOverlay.h"
#include "app/WindowState.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundExport.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/platform/HostBridge.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/store/Store.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SaveKeys.h"
#include "game/hud/FPSDisplay.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameplayScene.h"

namespace app {
namespace {

// Input, host messages and drawing, plugged into the engine's frame.
// "auto" (or a damaged setting) lets the renderer choose from its measured frame time.
void applyQuality(sw::Renderer& renderer, const std::string& setting) {
    if (auto level = sw::RenderQuality::parse(setting)) {
        renderer.setAutoQuality(false);
        renderer.setQuality(*level);
    } else {
        renderer.setAutoQuality(true);
    }
}

class Platform : public sw::EngineHooks {
public:
    sw::RenderDevice* device = nullptr;
    sw::Window* window = nullptr;
    // The GL renderer, whose quality follows the saved setting when the settings dialog
    // changes it (null headless).
    sw::Renderer* renderer = nullptr;
    // The saved quality setting the renderer was last given (or that a --quality choice
    // overrode at start).
    std::string appliedQuality;

    void beginFrame() override {
        sw::Input::beginFrame(sw::Time::unscaledDeltaTime());
        sw::HostBridge::deliver();
    }
    void render() override {
        sw::Scene* scene = sw::Engine::instance().scenes().activeScene();
        if (!scene || !device)
            return;
        // Nothing is drawn headless: building the UI's vertices would be work nobody sees.
        if (device->headless())
            return;
        if (renderer) {
            std::string quality = game::SaveKeys::quality.read();
            if (quality != appliedQuality) {
                applyQuality(*renderer, quality);
                appliedQuality = std::move(quality);
            }
        }
        ui_.clear();
        sw::UiSystem::buildDrawList(ui_);
        device->renderFrame(*scene, ui_);
        if (window)
            window->swap();
    }

private:
    sw::UiDrawList ui_;
};

}  // namespace

App::App(Options options) : options_(std::move(options)) {}

int App::run() {
    sw::Random::initState(options_.seed);
    if (!options_.writeSounds.empty())
        return sw::writeSoundFiles(options_.writeSounds) ? 0 : 1;
    if (!options_.writeIcon.empty())
        return AppIcon::writePng(options_.writeIcon, 256) ? 0 : 1;
    // A window with no display to show it on: say how to run instead (one line, no store
    // opened, nothing started).
    if (!options_.headless && !options_.offscreen) {
        if (std::string noDisplay = StartChecks::noDisplayMessage(); !noDisplay.empty()) {
            std::fprintf(stderr, "%s\n", noDisplay.c_str());
            return 1;
        }
    }

    // Saved progress: one running game per data folder; the store handles files it cannot
    // use itself and never stops the game from starting.
    SaveFolder saves(options_);
    if (!saves.refusal().empty())
        return SaveFolder::kExitFolderInUse;

    std::unique_ptr<sw::Window> window;
    std::unique_ptr<sw::RenderDevice> device;
    sw::Renderer* gl = nullptr;  // the GL renderer behind device, when there is one
    if (options_.headless) {
        device = std::make_unique<sw::NullRenderDevice>(options_.width, options_.height);
    } else {
        sw::WindowOptions wo;
        wo.width = options_.width;
        wo.height = options_.height;
        wo.gles = options_.gles;
        wo.offscreen = options_.offscreen;
        wo.fullscreen = options_.fullscreen;
        if (!options_.offscreen)
            WindowState::restore(wo, options_.sizeGiven, options_.fullscreen);
        window = std::make_unique<sw::Window>(wo);
        if (!window->ok()) {
            if (window->glTooOld())
                sw::Log::error(window->error());
            else
                sw::Log::error("no window: ", window->error(),
                               " (run with --headless, or --offscreen without a display)");
            return 1;
        }
        auto renderer = std::make_unique<sw::Renderer>(*window);
        if (!renderer->ok()) {
            sw::Log::error("the GL renderer could not start on ", window->contextDescription());
            return 1;
        }
        sw::Log::info("rendering with ", window->contextDescription());
        applyQuality(*renderer,
                     options_.quality.empty() ? game::SaveKeys::quality.read() : options_.quality);
        window->setIcon(AppIcon::pixels(64), 64, 64);
        gl = renderer.get();
        device = std::move(renderer);
    }
    sw::Camera::setScreenSize(device->width(), device->height());
    if (window) {
        sw::Input::setWindow(window->sdlWindow());
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
        sw::Input::openDeviceSensors();
    } else {
        sw::Screen::setSize(device->width(), device->height());
    }
    // Every text the game shows needs the CJK font: a missing one stops the start clearly.
    std::string fontError;
    if (!sw::Font::loadDefault(&fontError)) {
        sw::Log::error(fontError);
        return 1;
    }

    // Sound: carries on silently without a sound card. The synthesised clips are made once, on
    // a worker while the first scene loads; headless runs make a clip when first used instead.
    if (!options_.headless) {
        sw::AudioDevice::instance().open();
        sw::SoundBank::preloadInBackground();
    }

    sw::Engine engine;
    sw::ScopedHost host(HostSetup::desktopHost(engine.scenes(), options_));
    Platform platform;
    platform.device = device.get();
    platform.window = window.get();
    platform.renderer = gl;
    platform.appliedQuality = game::SaveKeys::quality.read();
    engine.addHooks(&platform);
    if (window) {
        window->setEventCallback([](const SDL_Event& e) {
            sw::Input::handleEvent(e);
            // The app goes to the background (a phone's home button, a desktop window losing
            // focus): make the progress durable.
            if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND ||
                (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
                sw::Store::flush();
        });
        window->setScreenshotCallback([&device] {
            device->requestScreenshot("sitework-" + std::to_string(SDL_GetTicks()) + ".png");
        });
    }

    std::unique_ptr<QaRunner> qa;
    if (!options_.script.empty()) {
        std::string error = QaRunner::checkFiles(options_.script, options_.dump);
        auto script = error.empty() ? QaScript::load(options_.script, error) : std::nullopt;
        if (!script) {
            sw::Log::error(error);
            return 2;
        }
        qa = std::make_unique<QaRunner>(*script, options_.dump, [&device](const std::string& p) {
            if (device->headless())
                return false;
            device->requestScreenshot(p);
            return true;
        });
        if (qa->failed()) {
            sw::Log::error(qa->error());
            return 2;
        }
        engine.addHooks(qa.get());
    }

    // Hooked after the input layer, the runner and the bot: it reads what they applied each
    // frame.
    std::unique_ptr<InputRecorder> recorder;
    if (!options_.record.empty()) {
        std::string error = InputRecorder::checkPath(
            options_.record, {{"--script", options_.script}, {"--dump", options_.dump}});
        if (!error.empty()) {
            sw::Log::error(error);
            return 2;
        }
        recorder =
            std::make_unique<InputRecorder>(options_.record, InputRecorder::replayHeader(options_));
        if (qa)
            qa->outsideInputObserver = [&recorder](const QaAction& a) {
                recorder->scriptAction(a);
            };
    }

    StoreWarningOverlay::install(engine.scenes());

    std::unique_ptr<AutoPlayer> bot;
    if (options_.autoplay) {
        bot = std::make_unique<AutoPlayer>(options_.level > 0 && options_.scene < 0, stdout);
        engine.addHooks(bot.get());
    }
    if (recorder)
        engine.addHooks(recorder.get());

    game::GameScenes::registerAll(engine.scenes());
    game::FPSDisplay::install(options_.showFps);
    int first = 0;
    if (options_.level > 0) {
        game::SaveKeys::levelno.write(options_.level);
        first = game::GameplayScene::kBuildIndex;
    }
    if (options_.scene >= 0)
        first = options_.scene;
    if (!engine.scenes().hasScene(first)) {
        sw::Log::error("no scene with build index ", first);
        return 2;
    }
    engine.scenes().loadSceneNow(first);

    const bool fixedDt = options_.headless || options_.offscreen || options_.fixedFrameDt;
    // Headless runs without a script or a frame count stop after 10 s of frames rather than
    // running forever.
    int frames = options_.frames;
    if (frames < 0 && options_.headless && !qa && !bot)
        frames = 600;
    long long frame = 0;
    // Start the frame clock now, so loading is not counted as the first frame's time.
    if (window)
        window->waitForNextFrame();
    while (!engine.quitRequested() && (frames < 0 || frame < frames)) {
        float dt = options_.frameDt;
        if (window) {
            if (!window->pollEvents())
                break;
            float measured = window->waitForNextFrame();
            if (!fixedDt)
                dt = measured;
            sw::Camera::setScreenSize(device->width(), device->height());
        }
        bool last = frames >= 0 && frame + 1 == frames;
        if (last && !options_.screenshot.empty())
            device->requestScreenshot(options_.screenshot);
        engine.frame(dt);
        ++frame;
        if (qa && !bot && qa->done() && !qa->failed() && options_.frames < 0)
            engine.requestQuit();
    }
    if (!options_.screenshot.empty() && device->headless())
        sw::Log::warning("--screenshot needs a renderer: nothing written in a headless run");

    int code = 0;
    if (qa) {
        qa->finish();
        if (qa->failed())
            code = 3;
        engine.removeHooks(qa.get());
    }
    // At quit, a closed window or the last --frames frame: the recording is complete.
    if (recorder) {
        if (!recorder->finish() && code == 0)
            code = 3;
        engine.removeHooks(recorder.get());
    }
    if (bot) {
        if (code == 0 && !bot->allCompleted())
            code = 1;
        engine.removeHooks(bot.get());
    }
    engine.removeHooks(&platform);
    if (window && !options_.offscreen)
        WindowState::remember(*window);
    sw::Store::flush();
    engine.scenes().shutdown();
    sw::AudioDevice::instance().close();
    return code;
}

}  // namespace app
