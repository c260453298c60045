#include "skins/skins_layout.h"

#include <string>

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/resource_store.h"
#include "platform/ui/show_hidable.h"
#include "platform/ui/ui.h"
#include "presentation/ui_kit.h"
#include "presentation/ui_style.h"
#include "skins/popup_get_skin.h"
#include "skins/skin_item.h"
#include "skins/skins_panel.h"

namespace Vialora {
namespace {

using Engine::GameObject;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::Transform;
using glm::vec2;
using glm::vec4;

// The game's colours (presentation/ui_style.h): deep blue cards over the starry backgrounds,
// amber for what is chosen or paid in coins, green for what a video pays.
using namespace Style::Skins;

constexpr vec2 kBottleTile{270.0f, 480.0f}, kBottleCell{300.0f, 500.0f};
constexpr vec2 kBackgroundTile{205.0f, 320.0f}, kBackgroundCell{225.0f, 340.0f};

RectTransform& Box(GameObject& go, vec2 position, vec2 size) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

GameObject& Node(const std::string& name, Transform* parent, vec2 position, vec2 size) {
    GameObject& go = GameObject::Create(name, parent);
    Box(go, position, size);
    return go;
}

// Stretched over the parent, grown by `grow` on every side.
GameObject& Fill(const std::string& name, Transform* parent, float grow = 0.0f) {
    GameObject& go = GameObject::Create(name, parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.SetSizeDelta({2.0f * grow, 2.0f * grow});
    return go;
}

Image& Paint(GameObject& go, vec4 colour, bool catchesPointer = false) {
    auto& image = go.AddComponent<Image>();
    image.SetColor(colour);
    image.SetRaycastTarget(catchesPointer);
    return image;
}

Image& Picture(GameObject& go, const std::string& sprite) {
    auto& image = go.AddComponent<Image>(Engine::ResourceStore::Instance().LoadSprite(sprite));
    image.SetRaycastTarget(false);
    image.SetPreserveAspect(true);
    return image;
}

Text& Label(const std::string& name, Transform* parent, const std::string& text, int size, vec4 colour,
            vec2 position = {0.0f, 0.0f}, vec2 box = {0.0f, 0.0f}) {
    GameObject& go = GameObject::Create(name, parent);
    auto& rt = go.AddComponent<RectTransform>();
    if (box == vec2(0.0f)) {
        rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rt.SetSizeDelta({0.0f, 0.0f});
    } else {
        rt.SetSizeDelta(box);
    }
    rt.SetAnchoredPosition(position);
    auto& label = go.AddComponent<Text>(text);
    label.SetFontSize(size);
    label.SetColor(colour);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

Engine::Button& MakeButton(GameObject& go, vec4 colour) {
    Paint(go, colour, true);
    return go.AddComponent<Engine::Button>();
}

// The game's art on an image, when the assets have it; without it the image stays a flat colour.
bool WithArt(Image& image, const char* sprite, glm::vec4 border = glm::vec4(0.0f), float scale = 1.0f) {
    Engine::SpritePtr art = Engine::ResourceStore::Instance().LoadSprite(sprite);
    if (!art) {
        Engine::Debug::LogError(std::string("ui: no sprite \"") + sprite + "\", drawn as a plain rectangle");
        return false;
    }
    image.SetSprite(std::move(art));
    if (border != glm::vec4(0.0f)) {
        image.SetType(Engine::ImageType::Sliced);
        image.SetBorder(border);
        image.SetBorderScale(scale);
    }
    return true;
}

// A raised button in the game's style, tinted `colour`, its face pushed down while held.
Engine::Button& RaisedButton(GameObject& go, vec4 colour) {
    Engine::Button& b = MakeButton(go, colour);
    if (WithArt(*go.GetComponent<Image>(), Style::Sprites::kButton, Style::Sprites::kButtonBorder,
                Style::Sprites::kButtonScale))
        b.SetPressedSprite(Engine::ResourceStore::Instance().LoadSprite(Style::Sprites::kButtonPressed));
    return b;
}

Engine::Button& CloseButton(Transform* parent, vec2 position) {
    GameObject& go = Node("btnClose", parent, position, {110.0f, 110.0f});
    Engine::Button& b = MakeButton(go, kClose);
    if (WithArt(*go.GetComponent<Image>(), Style::Sprites::kRoundButton))
        b.SetPressedSprite(Engine::ResourceStore::Instance().LoadSprite(Style::Sprites::kRoundButtonPressed));
    Label("Label", &go.transform(), "X", 60, kWhite);
    return b;
}

// The hidden panel root with its tap blocker and dimmed backdrop, and the framed card on top.
GameObject& PanelRoot(const std::string& name, Transform* parent, vec2 cardSize, GameObject*& card) {
    GameObject& root = GameObject::Create(name, parent);
    root.SetActive(false);
    auto& rt = root.AddComponent<RectTransform>();
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.SetSizeDelta({0.0f, 0.0f});
    Engine::AddTapBlocker(root);
    Paint(Fill("Backdrop", &root.transform(), 2000.0f), kBackdrop);
    card = &Node("Card", &root.transform(), {0.0f, Style::Placement::kTallPanelY}, cardSize);
    Image& edge = Paint(*card, kCardEdge);
    Image& face = Paint(Fill("Face", &card->transform(), -8.0f), kCard);
    // The frame art reaches past the card by its shadow, so it is drawn on a grown face.
    if (WithArt(face, Style::Sprites::kPanel, Style::Sprites::kPanelBorder)) {
        edge.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        face.SetColor(kWhite);
        face.gameObject().GetComponent<RectTransform>()->SetSizeDelta(glm::vec2(2.0f * Style::Sprites::kPanelShadow));
    }
    return root;
}

// A tab button: its On and Off looks are children that the panel switches.
Engine::Button& Tab(const std::string& name, Transform* parent, vec2 position, const std::string& caption,
                    GameObject*& on, GameObject*& off) {
    GameObject& go = Node(name, parent, position, {430.0f, 120.0f});
    Engine::Button& b = MakeButton(go, {1.0f, 1.0f, 1.0f, 0.0f});
    on = &Fill(name + "On", &go.transform());
    WithArt(Paint(*on, kAmber), Style::Sprites::kButton, Style::Sprites::kButtonBorder, Style::Sprites::kButtonScale);
    Label("Label", &on->transform(), caption, 48, kAmberInk);
    off = &Fill(name + "Off", &go.transform());
    WithArt(Paint(*off, kTabOff), Style::Sprites::kButton, Style::Sprites::kButtonBorder, Style::Sprites::kButtonScale);
    Label("Label", &off->transform(), caption, 48, kTabOffInk);
    return b;
}

// Four thin edges inside the parent: a frame drawn over a tile without hiding its picture.
void Frame(GameObject& parent, vec4 colour, float width) {
    const struct {
        vec2 min, max, pivot, size;
    } edges[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, width}},
                 {{0, 0}, {1, 0}, {0.5f, 0}, {0, width}},
                 {{0, 0}, {0, 1}, {0, 0.5f}, {width, 0}},
                 {{1, 0}, {1, 1}, {1, 0.5f}, {width, 0}}};
    int i = 0;
    for (const auto& e : edges) {
        GameObject& go = GameObject::Create("Edge" + std::to_string(i++), &parent.transform());
        auto& rt = go.AddComponent<RectTransform>();
        rt.SetAnchors(e.min, e.max);
        rt.SetPivot(e.pivot);
        rt.SetSizeDelta(e.size);
        Paint(go, colour);
    }
}

}  // namespace

SkinItem& BuildSkinItem(Transform* parent) {
    GameObject& root = Node("Skin", parent, {0.0f, 0.0f}, kBottleTile);
    root.SetActive(false);
    Engine::Button& button = MakeButton(root, kTile);
    Paint(Fill("Well", &root.transform(), -6.0f), kWell);

    GameObject& contentBottle = Fill("ContentBottle", &root.transform());
    GameObject& bottle = Node("ImgBottle", &contentBottle.transform(), {0.0f, 0.0f}, {130.0f, 460.0f});
    bottle.transform().SetLocalScale({0.9f, 0.9f, 1.0f});
    Image& imgBottle = Paint(bottle, kWhite);
    imgBottle.SetPreserveAspect(true);

    GameObject& contentBG = Fill("ContentBG", &root.transform());
    Image& imgBG = Paint(Fill("ImgBG", &contentBG.transform(), -14.0f), kWhite);
    imgBG.SetPreserveAspect(true);

    GameObject& bgLock = Fill("BgLock", &root.transform());
    Paint(bgLock, kLockShade);
    GameObject& iconLock = Node("IconLock", &root.transform(), {0.0f, 0.0f}, {110.0f, 110.0f});
    Picture(iconLock, "Images/UI/lock");

    GameObject& select = Fill("Select", &root.transform());
    Frame(select, kAmber, 10.0f);
    GameObject& tick = GameObject::Create("Tick", &select.transform());
    auto& tickRt = tick.AddComponent<RectTransform>();
    tickRt.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    tickRt.SetAnchoredPosition({-8.0f, -8.0f});
    tickRt.SetSizeDelta({84.0f, 84.0f});
    Picture(tick, "Images/UI/tick");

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

void PlaceSkinItem(SkinItem& item, int index, int count, bool isBottle) {
    auto* rt = item.gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const int columns = isBottle ? 3 : 4;
    const vec2 cell = isBottle ? kBottleCell : kBackgroundCell;
    const int rows = (count + columns - 1) / columns;
    const int row = index / columns, column = index % columns;
    const int inRow = row == rows - 1 ? count - row * columns : columns;
    const float x = (static_cast<float>(column) - 0.5f * static_cast<float>(inRow - 1)) * cell.x;
    const float y = (0.5f * static_cast<float>(rows - 1) - static_cast<float>(row)) * cell.y;
    rt->SetAnchoredPosition({x, y});
    rt->SetSizeDelta(isBottle ? kBottleTile : kBackgroundTile);
}

GameObject& BuildSkinsPanel(Transform* parent) {
    GameObject* card = nullptr;
    GameObject& root = PanelRoot("SkinsPanel", parent, {980.0f, 1660.0f}, card);
    Transform* c = &card->transform();

    Label("Title", c, "Skins", 80, kWhite, {0.0f, 720.0f}, {600.0f, 120.0f});
    Engine::Button& close = CloseButton(c, {420.0f, 760.0f});

    GameObject *tabBottleOn = nullptr, *tabBottleOff = nullptr, *tabBGOn = nullptr, *tabBGOff = nullptr;
    Engine::Button& tabBottle = Tab("tabBottle", c, {-225.0f, 585.0f}, "Bottles", tabBottleOn, tabBottleOff);
    Engine::Button& tabBackground = Tab("tabBackground", c, {225.0f, 585.0f}, "Backgrounds", tabBGOn, tabBGOff);

    GameObject& grid = Node("Items", c, {0.0f, -10.0f}, {920.0f, 1020.0f});
    Paint(grid, kWell);

    GameObject& random = Node("btnUnlockItem", c, {-235.0f, -680.0f}, {430.0f, 160.0f});
    Engine::Button& randomButton = RaisedButton(random, kAmber);
    Label("Label", &random.transform(), "Random", 50, kAmberInk, {0.0f, 28.0f}, {400.0f, 70.0f});
    GameObject& coin = Node("Coin", &random.transform(), {-28.0f, -38.0f}, {56.0f, 56.0f});
    Picture(coin, "Images/UI/coin");
    Label("Price", &random.transform(), std::to_string(SkinsPanel::kRandomUnlockPrice), 44, kAmberInk, {22.0f, -38.0f},
          {60.0f, 60.0f});

    // A child of the random unlock: the two unlock ways appear and disappear together.
    GameObject& ads = Node("btnViewAds", &random.transform(), {470.0f, 0.0f}, {430.0f, 160.0f});
    Engine::Button& adsButton = RaisedButton(ads, kGreen);
    Label("Label", &ads.transform(), "Unlock", 50, kGreenInk, {0.0f, 28.0f}, {400.0f, 70.0f});
    Label("Hint", &ads.transform(), "Watch a video", 34, kGreenInk, {0.0f, -38.0f}, {400.0f, 60.0f});

    auto& panel = root.AddComponent<SkinsPanel>();
    panel.anim = &Ui::PopAnimation(*card);
    panel.tabBottleOn = tabBottleOn;
    panel.tabBottleOff = tabBottleOff;
    panel.tabBGOn = tabBGOn;
    panel.tabBGOff = tabBGOff;
    panel.btnUnlockItem = &random;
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
    GameObject* card = nullptr;
    GameObject& root = PanelRoot("PopupGetSkin", parent, {860.0f, 1200.0f}, card);
    Transform* c = &card->transform();

    Label("Title", c, "New bottle!", 76, kWhite, {0.0f, 480.0f}, {640.0f, 110.0f});
    Label("Message", c, "Play this level with it. Keep it for good?", 38, kTabOffInk, {0.0f, 395.0f}, {760.0f, 60.0f});
    Engine::Button& close = CloseButton(c, {355.0f, 525.0f});

    GameObject& glow = Node("Glow", c, {0.0f, 40.0f}, {420.0f, 560.0f});
    Paint(glow, kWell);
    Frame(glow, kAmber, 8.0f);
    GameObject& bottle = Node("ImgBottle", c, {0.0f, 40.0f}, {130.0f, 460.0f});
    Image& imgBottle = Paint(bottle, kWhite);
    imgBottle.SetPreserveAspect(true);

    GameObject& get = Node("btnGet", c, {0.0f, -430.0f}, {560.0f, 170.0f});
    Engine::Button& getButton = RaisedButton(get, kGreen);
    Label("Label", &get.transform(), "Get it", 58, kGreenInk, {0.0f, 30.0f}, {500.0f, 80.0f});
    Label("Hint", &get.transform(), "Watch a video", 34, kGreenInk, {0.0f, -42.0f}, {500.0f, 60.0f});

    auto& popup = root.AddComponent<PopupGetSkin>();
    popup.anim = &Ui::PopAnimation(*card);
    popup.btnClose = &close;
    popup.btnGet = &getButton;
    popup.imgBottle = &imgBottle;
    popup.ListenForOffers();
    return root;
}

}  // namespace Vialora
