/*
 * Builds the object trees of the skins panel, its tile and the get-skin pop-up, and computes where
 * a tile sits in its tab. Small helpers make painted faces, captions and tabs; each builder
 * assembles its parts and then hands pointers to them to the component that runs them. The panel
 * also receives the tile builder and the placement function, so it can make and arrange tiles
 * without knowing their look.
 */
#include "skins/skins_layout.h"

#include <string>

#include "platform/game_object.h"
#include "presentation/ui_kit.h"
#include "presentation/ui_style.h"
#include "skins/popup_get_skin.h"
#include "skins/skin_item.h"
#include "skins/skins_panel.h"

namespace Vialora {
namespace {

using Engine::GameObject;
using Engine::Image;
using Engine::Transform;
using glm::vec2;
using glm::vec4;

// The game's colours (presentation/ui_style.h): deep blue cards over the starry backgrounds,
// amber for what is chosen or paid in coins, green for what a video pays.
using namespace Style::Skins;
namespace Sprites = Style::Sprites;

// A cell is the step from one tile to the next, so its surplus over the tile is the gap: 30 across
// and 20 down for bottles, 20 both ways for backgrounds.
constexpr vec2 kBottleTile{270.0f, 480.0f}, kBottleCell{300.0f, 500.0f};
constexpr vec2 kBackgroundTile{205.0f, 320.0f}, kBackgroundCell{225.0f, 340.0f};

// Pictures do not catch the pointer unless asked, so layers laid over a button leave the tap to
// it.
Image& Paint(GameObject& go, vec4 colour, bool catchesPointer = false) {
    auto& image = go.AddComponent<Image>();
    image.SetColor(colour);
    image.SetRaycastTarget(catchesPointer);
    return image;
}

// A flat face that takes taps (a tile, a tab's hit area).
Engine::Button& Tappable(GameObject& go, vec4 colour) {
    Paint(go, colour, true);
    return go.AddComponent<Engine::Button>();
}

Engine::Text& Caption(const std::string& name, Transform& parent, const std::string& text, int size, vec4 colour,
                      vec2 position, vec2 box) {
    Engine::Text& label = Ui::Label(name, parent, text, size, position, box);
    label.SetColor(colour);
    return label;
}

Engine::Button& CloseButton(Transform& parent, vec2 position) {
    Engine::Button& b = Ui::MakeButton("btnClose", parent, "", position, {110.0f, 110.0f}, kClose);
    Ui::FillLabel("Label", b.transform(), "X", 60, kWhite);
    return b;
}

// A tab button: its On and Off looks are children that the panel switches.
Engine::Button& Tab(const std::string& name, Transform& parent, vec2 position, const std::string& caption,
                    GameObject*& on, GameObject*& off) {
    GameObject& go = Ui::Node(name, parent, position, {430.0f, 120.0f});
    // Alpha 0 makes the hit area invisible; what is seen are the two faces below, while the taps
    // stay with this one object whichever face is active.
    Engine::Button& b = Tappable(go, {1.0f, 1.0f, 1.0f, 0.0f});
    const struct {
        GameObject*& face;
        const char* suffix;
        vec4 colour, ink;
    } looks[] = {{on, "On", kAmber, kAmberInk}, {off, "Off", kTabOff, kTabOffInk}};
    // Writing look.face fills the caller's on or off pointer, because the table holds references.
    // For "tabBottle" the faces are named "tabBottleOn" and "tabBottleOff". Neither is hidden
    // here; SkinsPanel::UpdateButtonsState later shows one of them.
    for (const auto& look : looks) {
        look.face = &Ui::Stretch(name + look.suffix, go.transform());
        Ui::SetSliced(Paint(*look.face, look.colour), Sprites::kButton, Sprites::kButtonBorder, Sprites::kButtonScale);
        Ui::FillLabel("Label", look.face->transform(), caption, 48, look.ink);
    }
    return b;
}

}  // namespace

SkinItem& BuildSkinItem(Transform* parent) {
    GameObject& root = Ui::Node("Skin", *parent, {0.0f, 0.0f}, kBottleTile);
    root.SetActive(false);
    Engine::Button& button = Tappable(root, kTile);
    Paint(Ui::Stretch("Well", root.transform(), -6.0f), kWell);

    // Both contents are built in the tile because it may serve either tab; SkinItem::SetData
    // activates the one that applies.
    GameObject& contentBottle = Ui::Stretch("ContentBottle", root.transform());
    GameObject& bottle = Ui::Node("ImgBottle", contentBottle.transform(), {0.0f, 0.0f}, {130.0f, 460.0f});
    // ShowThumbnail resizes this image to the sprite's own size, but the scale stays, so a sprite
    // 400 units high appears 360 high.
    bottle.transform().SetLocalScale({0.9f, 0.9f, 1.0f});
    Image& imgBottle = Paint(bottle, kWhite);
    imgBottle.SetPreserveAspect(true);

    GameObject& contentBG = Ui::Stretch("ContentBG", root.transform());
    Image& imgBG = Paint(Ui::Stretch("ImgBG", contentBG.transform(), -14.0f), kWhite);
    imgBG.SetPreserveAspect(true);

    GameObject& bgLock = Ui::Stretch("BgLock", root.transform());
    Paint(bgLock, kLockShade);
    GameObject& iconLock =
        Ui::Icon("IconLock", root.transform(), Sprites::kLock, {0.0f, 0.0f}, {110.0f, 110.0f}).gameObject();

    GameObject& select = Ui::Stretch("Select", root.transform());
    Ui::Outline(select, kAmber, 10.0f);
    Ui::MakeImage("Tick", select.transform(), {-8.0f, -8.0f}, {84.0f, 84.0f}, kWhite, Sprites::kTick, {1.0f, 1.0f})
        .SetRaycastTarget(false);

    auto& item = root.AddComponent<SkinItem>();
    item.button = &button;
    item.bgLock = &bgLock;
    item.iconLock = &iconLock;
    item.objSelect = &select;
    item.contentBottle = &contentBottle;
    item.imgBottle = &imgBottle;
    item.contentBG = &contentBG;
    item.imgBG = &imgBG;
    return item;
}

// Expects index from 0 to count - 1. The rows are centred as a block and each row on its own
// width, so tiles must be placed again when count changes.
void PlaceSkinItem(SkinItem& item, int index, int count, bool isBottle) {
    auto* rt = item.gameObject().GetComponent<Engine::RectTransform>();
    if (!rt) return;
    const int columns = isBottle ? 3 : 4;
    const vec2 cell = isBottle ? kBottleCell : kBackgroundCell;
    // Rounds up: 10 backgrounds in 4 columns give (10 + 3) / 4 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const int row = index / columns, column = index % columns;
    // For those 10, the last row holds 10 - 2 * 4 = 2; a full last row comes out as 4.
    const int inRow = row == rows - 1 ? count - row * columns : columns;
    // Two tiles in a row sit half a cell either side of the middle, for backgrounds at x = -112.5
    // and 112.5.
    const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * cell.x;
    // Y grows upwards, so row 0 is on top: three background rows sit at 340, 0 and -340.
    const float y = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * cell.y;
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta(isBottle ? kBottleTile : kBackgroundTile);
}

GameObject& BuildSkinsPanel(Transform* parent) {
    auto [root, panel, card] = Ui::ModalPanel<SkinsPanel>("SkinsPanel", *parent, {0.0f, Style::Placement::kTallPanelY},
                                                          {980.0f, 1660.0f}, "", kPanel);
    Transform& c = card.transform();

    Ui::Label("Title", c, "Skins", 80, {0.0f, 720.0f}, {600.0f, 120.0f});
    Engine::Button& close = CloseButton(c, {420.0f, 760.0f});

    GameObject *tabBottleOn = nullptr, *tabBottleOff = nullptr, *tabBGOn = nullptr, *tabBGOff = nullptr;
    Engine::Button& tabBottle = Tab("tabBottle", c, {-225.0f, 585.0f}, "Bottles", tabBottleOn, tabBottleOff);
    Engine::Button& tabBackground = Tab("tabBackground", c, {225.0f, 585.0f}, "Backgrounds", tabBGOn, tabBGOff);

    // Just holds 3 by 2 bottle cells (900 by 1000) or 4 by 3 background cells (900 by 1020); a
    // further row would run over the well.
    GameObject& grid = Ui::Node("Items", c, {0.0f, -10.0f}, {920.0f, 1020.0f});
    Paint(grid, kWell);

    // The video button below is offset by 470 from this one, which puts it at x = 235, mirroring
    // -235 with a gap of 40.
    Engine::Button& randomButton = Ui::MakeButton("btnUnlockItem", c, "", {-235.0f, -680.0f}, {430.0f, 160.0f}, kAmber);
    Transform& random = randomButton.transform();
    // Two lines on the button's face, which stands above its lip: the lower one clear of the lip.
    Caption("Label", random, "Random", 50, kAmberInk, {0.0f, 34.0f}, {400.0f, 70.0f});
    Ui::Icon("Coin", random, Sprites::kCoin, {-28.0f, -28.0f}, {56.0f, 56.0f});
    Caption("Price", random, std::to_string(SkinsPanel::kRandomUnlockPrice), 44, kAmberInk, {22.0f, -28.0f},
            {60.0f, 60.0f});

    // A child of the random unlock: the two unlock ways appear and disappear together.
    Engine::Button& adsButton = Ui::MakeButton("btnViewAds", random, "", {470.0f, 0.0f}, {430.0f, 160.0f}, kGreen);
    Caption("Label", adsButton.transform(), "Unlock", 50, kGreenInk, {0.0f, 34.0f}, {400.0f, 70.0f});
    Caption("Hint", adsButton.transform(), "Watch a video", 34, kGreenInk, {0.0f, -28.0f}, {400.0f, 60.0f});

    panel.tabBottleOn = tabBottleOn;
    panel.tabBottleOff = tabBottleOff;
    panel.tabBGOn = tabBGOn;
    panel.tabBGOff = tabBGOff;
    // The same object is handed over twice: as a GameObject to hide both unlock ways, and as
    // btnRandomBuy for its clicks.
    panel.btnUnlockItem = &randomButton.gameObject();
    panel.itemContentTransform = &grid.transform();
    panel.itemTemplate = [](Transform* p) -> SkinItem& { return BuildSkinItem(p); };
    panel.itemPlacement = PlaceSkinItem;
    panel.btnTabBottle = &tabBottle;
    panel.btnTabBackground = &tabBackground;
    panel.btnRandomBuy = &randomButton;
    panel.btnViewAds = &adsButton;
    panel.btnClose = &close;
    return root;
}

GameObject& BuildPopupGetSkin(Transform* parent) {
    auto [root, popup, card] = Ui::ModalPanel<PopupGetSkin>(
        "PopupGetSkin", *parent, {0.0f, Style::Placement::kTallPanelY}, {860.0f, 1200.0f}, "", kPanel);
    Transform& c = card.transform();

    Ui::Label("Title", c, "New bottle!", 76, {0.0f, 480.0f}, {640.0f, 110.0f});
    Caption("Message", c, "Play this level with it. Keep it for good?", 38, kTabOffInk, {0.0f, 395.0f},
            {760.0f, 60.0f});
    Engine::Button& close = CloseButton(c, {355.0f, 525.0f});

    GameObject& glow = Ui::Node("Glow", c, {0.0f, 40.0f}, {420.0f, 560.0f});
    Paint(glow, kWell);
    Ui::Outline(glow, kAmber, 8.0f);
    GameObject& bottle = Ui::Node("ImgBottle", c, {0.0f, 40.0f}, {130.0f, 460.0f});
    Image& imgBottle = Paint(bottle, kWhite);
    imgBottle.SetPreserveAspect(true);

    Engine::Button& getButton = Ui::MakeButton("btnGet", c, "", {0.0f, -430.0f}, {560.0f, 170.0f}, kGreen);
    Caption("Label", getButton.transform(), "Get it", 58, kGreenInk, {0.0f, 36.0f}, {500.0f, 80.0f});
    Caption("Hint", getButton.transform(), "Watch a video", 34, kGreenInk, {0.0f, -30.0f}, {500.0f, 60.0f});

    popup.btnClose = &close;
    popup.btnGet = &getButton;
    popup.imgBottle = &imgBottle;
    // Done last, when the buttons and image are set, so Instance first returns this pop-up fully
    // wired.
    popup.MakeCurrent();
    return root;
}

}  // namespace Vialora
