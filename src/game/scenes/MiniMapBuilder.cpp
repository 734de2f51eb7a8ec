#include "game/scenes/MiniMapBuilder.h"

#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/hud/Cursors.h"
#include "game/hud/LookAtBehaviour.h"
#include "game/hud/LookAtCameraBehaviour.h"
#include "game/hud/LookSpeed.h"
#include "game/hud/MapMarker.h"
#include "game/hud/MiniMap.h"
#include "game/hud/PointerAnchor.h"
#include "game/hud/RotateBehaviour.h"
#include "game/hud/ScrollBehaviour.h"
#include "game/hud/SiteCameraAim.h"
#include "game/hud/mouse.h"
#include "game/levels/MapController.h"
#include "game/levels/MapManager.h"
#include "game/levels/MiniMapManager.h"
#include "game/scenes/LevelLayouts.h"
#include "game/scenes/MachineTuning.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/SiteLayout.h"

namespace game {
namespace {

using sw::Color;
using sw::Vector2;
using sw::Vector3;

constexpr Color kSlate = Color::hex(0x1E2A36, 0.85f);
constexpr Color kYellow = Color::hex(0xF2B705);
constexpr Color kOrange = Color::hex(0xF26B1D);

// ---- Map art, drawn in code -----------------------------------------------------------------

sw::TexturePtr drawTexture(int size, const char* name,
                           const std::function<Color(float, float)>& f) {
    auto t = std::make_shared<sw::Texture2D>(size, size, name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->setPixel(x, y, f((x + 0.5f) / size, (y + 0.5f) / size));
    t->wrap = sw::Texture2D::Wrap::Clamp;
    return t;
}

// Whether p lies inside the triangle abc (either winding).
bool inTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto side = [](Vector2 p, Vector2 a, Vector2 b) {
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    float d1 = side(p, a, b), d2 = side(p, b, c), d3 = side(p, c, a);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// "You are here": a yellow arrowhead with a dark rim, its tip on the picture's first rows, which
// a plane lays along its +z (the vehicle's forward).
sw::TexturePtr arrowTexture() {
    return drawTexture(64, "mapArrow", [](float u, float v) {
        // The arrowhead, scaled about its middle: 1 the rim's outline, smaller the yellow fill.
        auto inside = [&](float scale) {
            const Vector2 mid{0.5f, 0.45f};
            Vector2 p{mid.x + (u - mid.x) / scale, mid.y + ((1.0f - v) - mid.y) / scale};
            const Vector2 tip{0.5f, 0.96f}, right{0.9f, 0.06f}, notch{0.5f, 0.3f},
                left{0.1f, 0.06f};
            return inTriangle(p, tip, notch, left) || inTriangle(p, tip, right, notch);
        };
        if (inside(0.8f))
            return kYellow;
        if (inside(1.0f))
            return Color::hex(0x2B2F33);
        return Color(0, 0, 0, 0);
    });
}

// A disc with a rim: the other machine, the pond, the pins.
sw::TexturePtr discTexture(const char* name, Color fill, Color rim) {
    return drawTexture(64, name, [=](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        if (d < 0.72f)
            return fill;
        if (d < 0.96f)
            return rim;
        return Color(0, 0, 0, 0);
    });
}

// A parking zone on the map: a bold orange frame round a see-through yellow fill.
sw::TexturePtr zoneTexture() {
    return drawTexture(64, "mapZone", [](float u, float v) {
        float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
        if (edge < 0.12f)
            return kOrange;
        return Color(kYellow.r, kYellow.g, kYellow.b, 0.45f);
    });
}

// A round blue parking sign with a white "P".
sw::TexturePtr parkingSignTexture() {
    return drawTexture(128, "parkingSign", [](float u, float v) {
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2.0f;
        if (d > 0.98f)
            return Color(0, 0, 0, 0);
        if (d > 0.9f)
            return Color::white();
        // Row 0 is the top of the picture: y grows downwards.
        float x = u, y = v;
        bool stem = x > 0.33f && x < 0.45f && y > 0.22f && y < 0.8f;
        float bx = x - 0.5f, by = y - 0.37f;
        float r = std::hypot(bx * 1.05f, by);
        bool bowl = x >= 0.45f && r > 0.06f && r < 0.16f;
        bool join =
            x >= 0.39f && x < 0.5f && ((y > 0.21f && y < 0.27f) || (y > 0.47f && y < 0.53f));
        if (stem || bowl || join)
            return Color::white();
        return Color::hex(0x1F5FAF);
    });
}

// Chevrons for the arrow board: one ">" per texture width, amber on black.
sw::TexturePtr chevronTexture() {
    auto t = drawTexture(64, "chevrons", [](float u, float v) {
        float c = 0.75f - std::abs(v - 0.5f) * 0.8f;  // the chevron's centre line
        bool on = std::abs(u - c) < 0.12f && v > 0.12f && v < 0.88f;
        return on ? Color::hex(0xFFB000) : Color::hex(0x141414);
    });
    t->wrap = sw::Texture2D::Wrap::Repeat;
    return t;
}

sw::MaterialPtr mapMaterial(const std::string& key, sw::TexturePtr texture) {
    auto m = SceneKit::textured(key, Color::white(), std::move(texture));
    m->unlit = true;
    m->setTransparent(true);
    return m;
}

// A flat marker mesh on the marker layer: only the map cameras draw it, and it casts no shadow.
sw::GameObject& flatMarker(sw::Scene& scene, sw::GameObject* parent, const std::string& name,
                           float width, float depth, sw::MaterialPtr material) {
    sw::GameObject& o = scene.createObject(name, parent);
    o.setLayer(MiniMap::kMarkerLayer);
    auto& r = o.addComponent<sw::MeshRenderer>(sw::MeshFactory::plane(width, depth, 1),
                                               std::move(material));
    r.castShadows = false;
    r.receiveShadows = false;
    return o;
}

// ---- Markers --------------------------------------------------------------------------------

static_assert(MiniMap::kMarkerLayer == kMinimapLayer, "the machines' map markers share the layer");

// Each vehicle: "VMapPoint" (the machine builders make it; made here for one that lacks it) kept
// level above it, whose first child is the "you are here" arrow (hidden until the vehicle becomes
// active), and a plain dot every machine on the site shows.
void buildVehicleMarkers(sw::Scene& scene, sw::GameObject& vehicles) {
    auto arrow = mapMaterial("mapArrow", arrowTexture());
    auto dot = mapMaterial("mapMachine",
                           discTexture("mapMachine", Color::hex(0xF2F2EE), Color::hex(0x2B2F33)));
    for (int i = 0; i < vehicles.transform().childCount(); ++i) {
        sw::GameObject& v = *vehicles.child(i);
        sw::GameObject* point = v.transform().find("VMapPoint")
                                    ? &v.transform().find("VMapPoint")->gameObject()
                                    : nullptr;
        if (!point)
            point = &scene.createObject("VMapPoint", &v);
        point->setLayer(MiniMap::kMarkerLayer);
        point->addComponent<MapMarker>().height = MiniMap::kMarkerHeight + 2.0f;
        sw::GameObject* marker = point->child(0);
        if (!marker)
            marker = &scene.createObject("Marker", point);
        // The arrow replaces whatever shape the marker had, so it reads as a heading.
        marker->setLayer(MiniMap::kMarkerLayer);
        marker->transform().setLocalPosition({0, 1.0f, 0});
        marker->transform().setLocalRotation(sw::Quaternion::identity());
        auto* r = marker->getComponent<sw::MeshRenderer>();
        if (!r)
            r = &marker->addComponent<sw::MeshRenderer>();
        r->mesh = sw::MeshFactory::plane(11.0f, 11.0f, 1);
        r->setSharedMaterial(arrow);
        r->castShadows = false;
        r->receiveShadows = false;
        marker->setActive(false);
        flatMarker(scene, point, "Dot", 6.0f, 6.0f, dot);
        // The machine's body, named for views that follow its speed.
        if (auto* rb = v.getComponent<sw::RigidBody>())
            v.addComponent<LookSpeed>().rig = rb;
    }
}

// Every level's parking zones get a map frame and a parking sign; they show with their level.
void buildZoneMarkers(sw::Scene& scene, sw::GameObject& levels) {
    auto zone = mapMaterial("mapZone", zoneTexture());
    auto sign = SceneKit::textured("parkingSign", Color::white(), parkingSignTexture());
    sign->setTransparent(true);
    sign->unlit = true;
    const auto& layouts = levelLayouts();
    for (size_t l = 0; l < layouts.size(); ++l) {
        sw::GameObject* level = levels.child(static_cast<int>(l));
        if (!level)
            break;
        for (size_t i = 0; i < layouts[l].zones.size(); ++i) {
            sw::GameObject* z = level->child("ParkingZone" + std::to_string(i));
            if (!z)
                continue;
            const ZoneSpec& spec = layouts[l].zones[i];
            sw::GameObject& m = flatMarker(scene, z, "MapZone", spec.width, spec.length, zone);
            Vector3 p = z->transform().position();
            m.transform().setPosition({p.x, MiniMap::kMarkerHeight, p.z});
            // A parking sign over the zone that always faces the driver.
            sw::GameObject& billboard = scene.createObject("ParkingSign", z);
            billboard.transform().setPosition({p.x, p.y + 4.2f, p.z});
            billboard.addComponent<LookAtCameraBehaviour>();
            // The quad shows its face along -z: turned round, it faces where the billboard looks.
            SceneKit::shape(scene, &billboard, "Face", sw::MeshFactory::quad(1.6f, 1.6f), sign, {},
                            {0, 180, 0})
                .getComponent<sw::MeshRenderer>()
                ->castShadows = false;
        }
    }
}

void buildPondMarker(sw::Scene& scene, sw::GameObject& parent) {
    const SiteCircle& pond = SiteLayout::pond;
    auto water = mapMaterial(
        "mapPond", discTexture("mapPond", Color::hex(0x3FB6B0, 0.8f), Color::hex(0xF2F2EE)));
    sw::GameObject& m =
        flatMarker(scene, &parent, "Pond", pond.radius * 2.0f, pond.radius * 2.0f, water);
    m.transform().setPosition({pond.x, MiniMap::kMarkerHeight - 1.0f, pond.z});
}

// ---- Site dressing the player meets -----------------------------------------------------------

// Amber beacons turning on the gate posts, and an arrow board beside the gate road whose
// chevrons point and run towards the road.
void buildGateDressing(sw::Scene& scene, sw::GameObject& parent) {
    auto post = SceneKit::colour(Color::hex(0x2B2F33));
    auto lamp = std::make_shared<sw::Material>(Color::hex(0xFFB000));
    lamp->emission = Color::hex(0xFF9A00);
    auto glass = std::make_shared<sw::Material>(Color(1.0f, 0.75f, 0.2f, 0.35f));
    glass->setTransparent(true);
    const float z = SiteLayout::compound.z0 - 1.5f;
    for (float side : {-1.0f, 1.0f}) {
        float x = SiteLayout::gateX + side * (SiteLayout::gateHalfWidth + 1.2f);
        float ground = siteHeight(x, z);
        SceneKit::cylinder(scene, &parent, "BeaconPost", {x, ground, z}, 0.12f, 3.0f, post,
                           Solid::No);
        sw::GameObject& beacon = scene.createObject("Beacon", &parent);
        beacon.transform().setPosition({x, ground + 3.2f, z});
        SceneKit::shape(scene, &beacon, "Dome", sw::MeshFactory::cylinder(0.22f, 0.35f, 16), glass,
                        {});
        // The reflector: a bright blade that sweeps round inside the dome.
        SceneKit::shape(scene, &beacon, "Reflector", sw::MeshFactory::box({0.36f, 0.22f, 0.06f}),
                        lamp, {});
        beacon.addComponent<RotateBehaviour>().RotationAmount = {0.0f, 240.0f, 0.0f};
    }

    // The arrow board stands west of the gate road, by its approach from the south.
    const float bx = SiteLayout::gateRoad.x0 - 3.0f, bz = SiteLayout::gateRoad.z0 + 6.0f;
    const float ground = siteHeight(bx, bz);
    for (float dx : {-1.1f, 1.1f})
        SceneKit::cylinder(scene, &parent, "BoardLeg", {bx + dx, ground, bz}, 0.07f, 1.6f, post,
                           Solid::No);
    auto chevrons = std::make_shared<sw::Material>(Color::white(), "chevrons");
    chevrons->mainTexture = chevronTexture();
    chevrons->mainTextureScale = {4.0f, 1.0f};
    chevrons->unlit = true;
    sw::GameObject& board =
        SceneKit::shape(scene, &parent, "ArrowBoard", sw::MeshFactory::quad(3.0f, 0.9f), chevrons,
                        {bx, ground + 2.0f, bz}, {0, 0, 0});
    // The quad faces south (-z), where drivers come from; its u runs east, towards the road.
    // A falling offset moves the picture towards +u: one chevron (one texture width) a second.
    board.addComponent<ScrollBehaviour>().uvAnimationRate = {-1.0f, 0.0f};
}

void buildSiteCamera(sw::Scene& scene, sw::GameObject& parent) {
    const float x = SiteLayout::padHuts.x0 - 2.0f, z = SiteLayout::padHuts.z1 + 2.0f;
    const float ground = siteHeight(x, z);
    SceneKit::cylinder(scene, &parent, "CameraPole", {x, ground, z}, 0.1f, 5.0f,
                       SceneKit::colour(Palette::steel), Solid::No);
    sw::GameObject& head = scene.createObject("SiteCamera", &parent);
    head.transform().setPosition({x, ground + 5.2f, z});
    SceneKit::shape(scene, &head, "Body", sw::MeshFactory::box({0.3f, 0.3f, 0.7f}),
                    SceneKit::colour(Palette::white), {0, 0, 0.1f});
    SceneKit::shape(scene, &head, "Lens", sw::MeshFactory::box({0.2f, 0.2f, 0.1f}),
                    SceneKit::colour(Color::hex(0x101418)), {0, 0, 0.5f});
    auto& look = head.addComponent<LookAtBehaviour>();
    head.addComponent<SiteCameraAim>().look = &look;
}

// ---- The HUD pieces ---------------------------------------------------------------------------

sw::RectTransform& rect(sw::GameObject& o, Vector2 anchor, Vector2 pivot, Vector2 position,
                        Vector2 size) {
    auto& rt = o.addComponent<sw::RectTransform>();
    rt.setAnchors(anchor, anchor);
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

sw::Image& image(sw::GameObject& o, sw::SpritePtr sprite, Color color, bool raycast) {
    auto& im = o.addComponent<sw::Image>();
    im.sprite = std::move(sprite);
    im.color = color;
    im.raycastTarget = raycast;
    if (im.sprite && im.sprite->hasBorder())
        im.type = sw::Image::Type::Sliced;
    return im;
}

// The pin the player drops on the full map: a flag on the ground for the driving view and a
// red dot for the maps.
sw::GameObject& buildPin(sw::Scene& scene) {
    static sw::MaterialPtr dot =
        mapMaterial("mapPin", discTexture("mapPin", Color::hex(0xE53935), Color::hex(0xF2F2EE)));
    sw::GameObject& pin = scene.createObject("MapPin");
    SceneKit::shape(scene, &pin, "Pole", sw::MeshFactory::cylinder(0.05f, 2.4f, 8),
                    SceneKit::colour(Palette::white), {0, 1.2f, 0});
    SceneKit::shape(scene, &pin, "Flag", sw::MeshFactory::box({0.02f, 0.5f, 0.8f}),
                    SceneKit::colour(Color::hex(0xE53935)), {0, 2.1f, 0.4f});
    sw::GameObject& mark = flatMarker(scene, &pin, "Dot", 5.0f, 5.0f, dot);
    mark.addComponent<MapMarker>().height = MiniMap::kMarkerHeight + 1.0f;
    return pin;
}

}  // namespace

void MiniMapBuilder::build(sw::Scene& scene) {
    sw::GameObject* hud = scene.find("Canvas");
    sw::GameObject* mainCamObject = scene.find("Main Camera");
    sw::GameObject* vehicles = scene.find("Vehicles");
    sw::GameObject* levels = scene.find("LevelManager");
    if (!hud || !mainCamObject || !vehicles || !levels) {
        sw::Log::error("MiniMapBuilder: the HUD, camera, vehicles and levels must be built first");
        return;
    }
    sw::Camera* mainCamera = mainCamObject->getComponent<sw::Camera>();
    // The driving view never draws map markers.
    mainCamera->cullingMask &= ~(1u << MiniMap::kMarkerLayer);

    sw::GameObject& markers = scene.createObject("MapMarkers");
    buildVehicleMarkers(scene, *vehicles);
    buildZoneMarkers(scene, *levels);
    buildPondMarker(scene, markers);
    sw::GameObject& dressing = scene.createObject("SiteSigns");
    buildGateDressing(scene, dressing);
    buildSiteCamera(scene, dressing);

    // The minimap's camera: small picture, no haze or shadows, redrawn every other frame.
    auto texture = std::make_shared<sw::RenderTexture>(kTextureSize, kTextureSize, "minimap");
    sw::GameObject& mmCam = scene.createObject("MiniMapCamera");
    auto& cam = mmCam.addComponent<sw::Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 45.0f;  // 90 m across
    cam.nearClipPlane = 1.0f;
    cam.farClipPlane = MiniMap::kCameraHeight + 20.0f;
    cam.clearFlags = sw::CameraClear::SolidColor;
    cam.backgroundColor = Color::hex(0x5E7F4A);
    cam.targetTexture = texture;
    cam.redrawInterval = 2;
    cam.fog = false;
    cam.shadows = false;
    mmCam.transform().setPositionAndRotation({128, MiniMap::kCameraHeight, 128},
                                             sw::Quaternion::Euler(90, 0, 0));
    auto& miniMap = mmCam.addComponent<MiniMap>();
    miniMap.mapCamera = &cam;

    // The full-screen map: north up over the whole compound and what surrounds it.
    sw::GameObject& fullCam = scene.createObject("MapCamera");
    auto& full = fullCam.addComponent<sw::Camera>();
    full.orthographic = true;
    full.orthographicSize = 86.0f;
    full.nearClipPlane = 1.0f;
    full.farClipPlane = MiniMap::kCameraHeight + 20.0f;
    full.clearFlags = sw::CameraClear::SolidColor;
    full.backgroundColor = Color::hex(0x24313D);
    full.depth = 10.0f;
    full.fog = false;
    full.shadows = false;
    fullCam.transform().setPositionAndRotation(SiteLayout::compound.centre(MiniMap::kCameraHeight),
                                               sw::Quaternion::Euler(90, 0, 0));
    full.setEnabled(false);

    // The maps' own canvas, drawn under the HUD's so the HUD's dialogs cover the corner map.
    // Its name keeps the map's paths beside the HUD's: Canvas/MiniMap, Canvas/FullMap/Close.
    sw::GameObject& canvasObj = scene.createObject("Canvas");
    canvasObj.addComponent<sw::RectTransform>();
    canvasObj.addComponent<sw::Canvas>().sortOrder = -1;

    sw::GameObject& frame = scene.createObject("MiniMap", &canvasObj);
    rect(frame, {1, 1}, {1, 1}, {-132, -12}, {212, 212});
    image(frame, sw::SpriteFactory::roundedPanel(18), kSlate, true);
    sw::GameObject& view = scene.createObject("View", &frame);
    view.addComponent<sw::RectTransform>().stretchToParent();
    view.getComponent<sw::RectTransform>()->sizeDelta = {-14, -14};
    image(view, sw::Sprite::whole(texture->texture(), "minimap"), Color::white(), true);
    sw::GameObject& rim = scene.createObject("Rim", &frame);
    rim.addComponent<sw::RectTransform>().stretchToParent();
    image(rim, sw::SpriteFactory::roundedOutline(18, 3), Color(1, 1, 1, 0.6f), false);
    sw::GameObject& mapButton = scene.createObject("MapButton", &frame);
    rect(mapButton, {0, 0}, {0.5f, 0.5f}, {26, 26}, {64, 64});
    image(mapButton, sw::SpriteFactory::circle(), Color::white(), true);
    auto& mapButtonB = mapButton.addComponent<sw::Button>();
    mapButtonB.normalColor = kSlate;
    mapButtonB.pressedColor = Color::hex(0xF2B705, 0.95f);
    sw::GameObject& expand = scene.createObject("Icon", &mapButton);
    rect(expand, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 40});
    auto& expandText = expand.addComponent<sw::Text>();
    expandText.fontSize = 22;
    expandText.alignment = sw::TextAnchor::MiddleCenter;
    expandText.raycastTarget = false;
    expandText.setText("地图");

    sw::GameObject& fullMap = scene.createObject("FullMap", &canvasObj);
    fullMap.addComponent<sw::RectTransform>().stretchToParent();
    sw::GameObject& title = scene.createObject("Title", &fullMap);
    rect(title, {0.5f, 1}, {0.5f, 1}, {0, -14}, {240, 60});
    image(title, sw::SpriteFactory::roundedPanel(16), kSlate, false);
    sw::GameObject& titleText = scene.createObject("Text", &title);
    titleText.addComponent<sw::RectTransform>().stretchToParent();
    auto& tt = titleText.addComponent<sw::Text>();
    tt.fontSize = 34;
    tt.alignment = sw::TextAnchor::MiddleCenter;
    tt.raycastTarget = false;
    tt.setText("工地地图");
    sw::GameObject& close = scene.createObject("Close", &fullMap);
    rect(close, {1, 1}, {0.5f, 0.5f}, {-60, -60}, {84, 84});
    image(close, sw::SpriteFactory::circle(), Color::white(), true);
    auto& closeB = close.addComponent<sw::Button>();
    closeB.normalColor = kSlate;
    closeB.pressedColor = Color::hex(0xF2B705, 0.95f);
    sw::GameObject& cross = scene.createObject("Icon", &close);
    rect(cross, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 40});
    image(cross, sw::SpriteFactory::close(), Color::white(), false);
    // Pins: a press on the open map drops one where the pointer meets the ground.
    sw::GameObject& pins = scene.createObject("Pins", &fullMap);
    pins.addComponent<mouse>();
    pins.addComponent<PointerAnchor>();
    auto& dropper = pins.addComponent<Cursors>();
    dropper.PointofI = [](sw::Scene& s) -> sw::GameObject& { return buildPin(s); };
    // Off the site the pointer meets nothing: no pin on the last point it did meet.
    dropper.canPlace = [] { return mouse::hitThisFrame; };
    fullMap.setActive(false);

    // The logic: outside both canvases, so hiding either leaves it running.
    sw::GameObject& logic = scene.createObject("MapLogic");
    logic.addComponent<MiniMapManager>().target = &miniMap;
    logic.addComponent<MapManager>();
    auto& controller = logic.addComponent<MapController>();
    controller.mainCanvas = hud;
    controller.minimapCanvas = &frame;
    controller.mapCamera = &full;
    controller.MainCamera = mainCamera;
    controller.crossBtn = &fullMap;
    mapButtonB.onClick.addListener(controller, [&controller] { controller.zoom(); });
    view.addComponent<sw::Button>().onClick.addListener(controller,
                                                        [&controller] { controller.zoom(); });
    closeB.onClick.addListener(controller, [&controller] { controller.Cross(); });
}

}  // namespace game
