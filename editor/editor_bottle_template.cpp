/*
 * Assembles an editor bottle from the game's sprites: glass, liquid mask, content holder, pour
 * stream and collider, with a HolderEditor component on the root to run them. The glass object
 * alone carries the vertical stretch as a scale; the collider and the deliver points belong to the
 * unscaled root and get their heights multiplied by the same factor instead. The root stays
 * inactive until the wiring is complete.
 */
#include "editor/editor_bottle_template.h"

#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "editor/holder_editor.h"
#include "platform/game_object.h"
#include "platform/physics2d.h"
#include "platform/resource_store.h"
#include "platform/sprite_renderer.h"
#include "presentation/bottle_template.h"

namespace LevelEditor {
namespace {

using Engine::GameObject;
using Engine::SpriteRenderer;

SpriteRenderer& Renderer(Engine::Transform& parent, const char* name, Engine::SpritePtr sprite, int order) {
    GameObject& go = GameObject::Create(name, &parent);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.SetSprite(std::move(sprite));
    r.SetSortingOrder(order);
    return r;
}

Engine::Transform& Point(GameObject& parent, const char* name, glm::vec3 local) {
    GameObject& go = GameObject::Create(name, &parent.transform());
    go.transform().SetLocalPosition(local);
    return go.transform();
}

}  // namespace

// With the editor's liquid 3.8 units tall and the game's column 3.2, this is 3.8 / 3.2 = 1.1875.
float EditorGlassStretch() { return HolderEditor::heightTube / Vialora::BottleGeometry::kColumnHeight; }

HolderEditor& BuildHolderEditor(Engine::Transform* parent) {
    const int skin = Vialora::GameConfig::ID_BOTTLE_SELECT;
    const float stretch = EditorGlassStretch();
    GameObject& root = GameObject::Create("HolderEditor", parent);
    // Kept inactive so that HolderEditor does not come to life before its fields and capacity are
    // set.
    root.SetActive(false);

    // The glass is drawn from the game's art; only its height changes, about the liquid's base.
    GameObject& glass = GameObject::Create("Glass", &root.transform());
    glass.transform().SetLocalScale({1.0f, stretch, 1.0f});
    SpriteRenderer& back = Renderer(glass.transform(), "Back", Vialora::ResourceManager::LoadBack(skin), 0);
    GameObject& maskObject = GameObject::Create("Mask", &glass.transform());
    auto& mask = maskObject.AddComponent<Engine::SpriteMask>();
    mask.SetSprite(Vialora::ResourceManager::LoadMask(skin));
    // The back glass at order 0 and the skin at 5 lie outside this range of 1 to 4, so the mask
    // leaves both whole.
    mask.SetCustomRangeActive(true);
    mask.SetBackSortingOrder(1);
    mask.SetFrontSortingOrder(4);

    // Hangs from the root and not from the glass, so the stretch does not distort the liquid.
    GameObject& content = GameObject::Create("Content", &root.transform());
    SpriteRenderer& front = Renderer(glass.transform(), "Skin", Vialora::ResourceManager::LoadBottle(skin), 5);

    SpriteRenderer& stream = Renderer(root.transform(), "LiquidLine",
                                      Engine::ResourceStore::Instance().LoadSprite("Images/Liquid/stream"), 1);
    stream.SetSize({0.1f, 1.0f});
    stream.gameObject().SetActive(false);

    const float lip = Vialora::BottleGeometry::kLipHeight * stretch;
    auto& collider = root.AddComponent<Engine::BoxCollider2D>();
    // At a stretch of 1.1875 the box is 5.225 high and its centre sits at 2.25625.
    collider.SetSize({1.3f, 4.4f * stretch});
    collider.SetOffset({0.0f, 1.9f * stretch});

    HolderEditor& holder = root.AddComponent<HolderEditor>();
    holder.liquidTemplate = [](Engine::Transform* c) -> Vialora::Liquid& { return Vialora::BuildLiquid(c); };
    holder._content = &content.transform();
    holder._leftSideDeliverPoint = &Point(root, "LeftSide", {-0.42f, lip, 0.0f});
    holder._rightSideDeliverPoint = &Point(root, "RightSide", {0.42f, lip, 0.0f});
    holder._liquidLine = &stream;
    holder._sprites = {&back, &front};
    holder.mask = &mask;
    holder.SetMaxWater(4);
    root.SetActive(true);
    return holder;
}

}  // namespace LevelEditor
