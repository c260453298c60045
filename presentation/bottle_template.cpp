#include "presentation/bottle_template.h"

#include "core/holder.h"
#include "core/liquid.h"
#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/physics2d.h"
#include "platform/resource_store.h"
#include "platform/sprite_renderer.h"
#include "presentation/ballon.h"
#include "presentation/pour_stream.h"
#include "presentation/surface.h"
#include "presentation/surface_ripple.h"

namespace Vialora {
namespace {

using Engine::GameObject;
using Engine::SpriteMaskInteraction;
using Engine::SpriteRenderer;

SpriteRenderer& Renderer(GameObject& parent, const char* name, Engine::SpritePtr sprite, bool masked) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    auto& r = go.AddComponent<SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    if (masked) r.SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    return r;
}

Engine::Transform& Point(GameObject& parent, const char* name, glm::vec3 local) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    go.transform().SetLocalPosition(local);
    return go.transform();
}

Engine::SpritePtr Art(const char* path) { return Engine::ResourceStore::Instance().LoadSprite(path); }

}  // namespace

Liquid& BuildLiquid(Engine::Transform* content) {
    GameObject& go = GameObject::Create("Liquid", content);
    go.SetActive(false);
    auto block = Art("Images/Liquid/block");
    // The block is a unit square; the glass's mask trims it to the cavity of whichever skin is on.
    const glm::vec3 blockScale{1.0f, 1.0f, 1.0f};
    SpriteRenderer& body = Renderer(go, "_renderer", block, true);
    body.transform().SetLocalScale(blockScale);
    SpriteRenderer& receiving = Renderer(go, "_surfaceRenderer", block, true);
    receiving.transform().SetLocalScale(blockScale);
    receiving.gameObject().SetActive(false);
    SpriteRenderer& draining = Renderer(go, "_surfaceDeepRenderer", block, true);
    draining.transform().SetLocalScale(blockScale);
    draining.gameObject().SetActive(false);
    SpriteRenderer& idle = Renderer(go, "_surfaceIdle", nullptr, true);
    // Made last so that, at the layer's sorting order, it draws over the layer's blocks.
    SpriteRenderer& symbol = Renderer(go, "_symbol", nullptr, true);

    Liquid& liquid = go.AddComponent<Liquid>();
    liquid._renderer = &body;
    liquid._surfaceRenderer = &receiving;
    liquid._surfaceDeepRenderer = &draining;
    liquid._surfaceIdle = &idle;
    liquid._surfaceIdleTransform = &idle.transform();
    liquid._symbol = &symbol;
    go.SetActive(true);
    return liquid;
}

Holder& BuildHolder(Engine::Transform* parent, glm::vec3 position) {
    const int skin = GameConfig::ID_BOTTLE_SELECT;
    GameObject& root = GameObject::Create("Holder", parent);
    root.SetActive(false);
    root.transform().SetPosition(position);

    SpriteRenderer& back = Renderer(root, "Back", ResourceManager::LoadBack(skin), false);
    GameObject& maskObject = GameObject::Create("Mask", &root.transform());
    auto& mask = maskObject.AddComponent<Engine::SpriteMask>();
    mask.SetSprite(ResourceManager::LoadMask(skin));
    mask.SetCustomRangeActive(true);

    GameObject& content = GameObject::Create("Content", &root.transform());

    GameObject& surfaceObject = GameObject::Create("Surface", &root.transform());
    auto& surface = surfaceObject.AddComponent<Surface>();
    SpriteRenderer& top = Renderer(surfaceObject, "_surface", nullptr, true);
    SpriteRenderer& topAlpha = Renderer(top.gameObject(), "_anphaSurface", nullptr, true);
    topAlpha.SetColor({1.0f, 1.0f, 1.0f, 0.35f});
    surface._surface = &top;
    surface._anphaSurface = &topAlpha;

    GameObject& ballonObject = GameObject::Create("Ballon", &root.transform());
    auto& ballon = ballonObject.AddComponent<Ballon>();
    GameObject& emitter = GameObject::Create("Bubbles", &ballonObject.transform());
    emitter.transform().SetLocalPosition({0.0f, 0.15f, 0.0f});
    auto& ps = emitter.AddComponent<Engine::ParticleSystem>();
    ps.sprite = Art("Images/Liquid/bubble");
    ps.maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    ps.startSpeed = 0.35f;
    ps.startSize = 0.07f;
    ps.startColor = {1.0f, 1.0f, 1.0f, 0.45f};
    ps.emissionRate = 2.5f;
    ps.maxParticles = 24;
    ps.emitBoxSize = {BottleGeometry::kInnerWidth * 0.7f, 0.1f};
    ballon._particleSystem = &ps;

    SpriteRenderer& front = Renderer(root, "Skin", ResourceManager::LoadBottle(skin), false);

    // The stream: a still object on the bottle holding the chain of pieces, the first of them the
    // bottle's `_liquidLine`, and the round front, all made here once (see PourStream).
    const Engine::SpritePtr streamArt = Art("Images/Liquid/stream");
    GameObject& streamObject = GameObject::Create("LiquidLine", &root.transform());
    auto& pourStream = streamObject.AddComponent<PourStream>();
    for (auto& piece : pourStream._segments) {
        piece = &Renderer(streamObject, "Segment", streamArt, false);
        piece->SetSize({0.1f, 0.1f});
    }
    SpriteRenderer& stream = *pourStream._segments[0];
    pourStream._end = &Renderer(streamObject, "End", Art("Images/Liquid/stream_end"), false);
    pourStream._end->SetSize({0.1f, 0.1f});
    streamObject.SetActive(false);
    // Waves on this bottle's own liquid while a stream lands in it; the glass trims them.
    SpriteRenderer& wave = Renderer(root, "Ripple", Art("Images/Liquid/ripple"), true);
    auto& ripple = wave.gameObject().AddComponent<SurfaceRipple>();
    ripple._wave = &wave;
    wave.gameObject().SetActive(false);
    // Shown by the bottle itself wherever its stream lands (see Holder::LateUpdate).
    SpriteRenderer& splash = Renderer(root, "Splash", Art("Images/Liquid/splash"), false);
    splash.gameObject().SetActive(false);

    SpriteRenderer& marker = Renderer(root, "ActiveBottom", Art("Images/Bottle/marker_bottom"), false);
    // On the glass's base, over the layer a pour from the bottom takes: under the bottle it would
    // stand on the booster bar of a low board and under a bottle of the upper row pouring between
    // the rows.
    marker.transform().SetLocalPosition({0.0f, 0.3f, 0.0f});

    auto& collider = root.AddComponent<Engine::BoxCollider2D>();
    collider.SetSize({1.3f, 4.4f});
    collider.SetOffset({0.0f, 1.9f});

    Holder& holder = root.AddComponent<Holder>();
    holder.liquidTemplate = [](Engine::Transform* c) -> Liquid& { return BuildLiquid(c); };
    holder._content = &content.transform();
    holder._leftSideDeliverPoint = &Point(root, "LeftSide", {-0.42f, BottleGeometry::kLipHeight, 0.0f});
    holder._rightSideDeliverPoint = &Point(root, "RightSide", {0.42f, BottleGeometry::kLipHeight, 0.0f});
    // At the highest glass bottom of the skins, so the stream of a pour from the bottom always
    // leaves from the glass (the glass, drawn over it, hides where it starts).
    holder._bottomSideDeliverPoint = &Point(root, "BottomSide", {0.0f, -0.06f, 0.0f});
    // Far enough out that the tilt into any skin's pouring pose stays clear of the receiver, and just
    // high enough that the upright glass waits clear over the rims of the bottles beside it, one
    // lifted by a tap too (a pour coming home from there would otherwise cut through it). The table's
    // tilted poses rise higher still, so this costs the board no size; the old 5.2 did.
    holder._transferNearOffset = {4.2f, 4.7f};
    holder._speed = PourTiming::kTemplateSpeed;
    holder.backRenderer = &back;
    holder._liquidLine = &stream;
    holder._splash = &splash;
    holder._pourStream = &pourStream;
    holder._ripple = &ripple;
    holder.skinRenderer = &front;
    holder.mask = &mask;
    holder._surface = &surface;
    holder._ballon = &ballon;
    holder.objActiveBottom = &marker;
    root.SetActive(true);
    return holder;
}

}  // namespace Vialora
