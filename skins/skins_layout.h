#pragma once
// The layouts of the skins panel, its tile and the get-skin pop-up, for a 1080 × 1920 portrait
// canvas. Each builder makes the panel hidden (inactive); the shared-panel manager builds them under
// its canvas once and opens them through Show.
//
//   Engine::GameObject& skins = BuildSkinsPanel(&canvas.transform());
//   skins.GetComponent<SkinsPanel>()->Show(true, nullptr);
//
// Control names (what the scripted driver's `button` command finds): "tabBottle",
// "tabBackground", "Skin 0".."Skin 9", "btnUnlockItem" (the random unlock, which carries the
// video button "btnViewAds"), "btnClose"; on the pop-up "btnGet" and "btnClose".
namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Vialora {

class SkinItem;

Engine::GameObject& BuildSkinsPanel(Engine::Transform* parent);
Engine::GameObject& BuildPopupGetSkin(Engine::Transform* parent);
// One tile, as the panel makes them on demand.
SkinItem& BuildSkinItem(Engine::Transform* parent);
// Sizes tile `index` of `count` and puts it in the tab's grid: bottles three to a row, backgrounds
// four, a short last row centred.
void PlaceSkinItem(SkinItem& item, int index, int count, bool isBottle);

}  // namespace Vialora
