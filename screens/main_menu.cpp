#include "screens/main_menu.h"

#include "core/resource_manager.h"
#include "daily/daily_popups_layout.h"
#include "economy/ads_seam.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/subscriptions.h"
#include "platform/tween_manager.h"
#include "platform/ui/ui_tweens.h"
#include "presentation/game_scenes.h"
#include "presentation/ui_kit.h"
#include "screens/effects.h"
#include "screens/game_mode_panel.h"
#include "screens/gift.h"
#include "screens/level_list.h"
#include "screens/menu_panel.h"
#include "screens/scene_pieces.h"
#include "screens/screen_actions.h"

namespace Vialora {

// --- the scene root -------------------------------------------------------------------------------

namespace MainMenu {

void UIManager::Awake() { instance_ = this; }
void UIManager::OnDestroy() {
    // Clears the pointer only if it is still this object, so an old root destroyed after a new one
    // has awoken does not wipe the new instance.
    if (instance_ == this) instance_ = nullptr;
}

void UIManager::Start() {
    // Comes before the early return, so the banner does not depend on there being a fade image.
    AdsSeam::ShowBanner();
    if (!effectLoadIn) return;
    effectLoadIn->gameObject().SetActive(true);
    // Copied to a local so that the completion callback captures the image and not this.
    Engine::Image* fade = effectLoadIn;
    // Holds the black for 0.3 s and clears it over 0.7 s, about one second in all. The image is
    // then switched off, as a transparent one would otherwise stay active over the menu.
    Engine::UiTweens::Color(*fade, {0.0f, 0.0f, 0.0f, 0.0f}, 0.7f)
        .SetDelay(0.3f)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([fade] { fade->gameObject().SetActive(false); });
}

void UIManager::ShowChallengePopup() {
    if (_challengePanel)
        _challengePanel->SetActive(true);
    else
        Engine::Debug::Log("No daily challenge pop-up in this build");
}

}  // namespace MainMenu

// --- the layout -----------------------------------------------------------------------------------

namespace {

LevelTileUI& BuildTile(Engine::Transform& content, int index) {
    using namespace Ui;
    const int col = index % 5, row = index / 5;
    Engine::Button& b = MakeButton("Level", content, "", {-360.0f + col * 180.0f, -120.0f - row * 190.0f},
                                   {160.0f, 160.0f}, Colors::kButtonBlue, {0.5f, 1.0f});
    auto& tile = b.gameObject().AddComponent<LevelTileUI>();
    tile._fillImg = b.gameObject().GetComponent<Engine::Image>();
    // Tiles are fixed-size pictures of their own, one per state, not tinted buttons.
    tile.spriteOpen = UiSprite(Sprites::kTileOpen);
    tile.spriteCurrent = UiSprite(Sprites::kTileCurrent);
    tile.spriteLocked = UiSprite(Sprites::kTileLocked);
    tile.spriteCompleted = UiSprite(Sprites::kTileDone);
    if (tile.spriteOpen) {
        tile._fillImg->SetType(Engine::ImageType::Simple);
        tile._fillImg->SetSprite(tile.spriteOpen);
        tile._fillImg->SetColor(Colors::kText);
        b.SetPressedSprite(nullptr);
    }
    // The number sits above the lock, so a locked tile still says which level it is.
    tile._txt = &Label("Text", b.transform(), "", 64, {0, 22}, {150, 90});
    tile._txt->SetFace(Engine::FontFace::Display);
    tile._completeMark =
        &MakeImage("Complete", b.transform(), {52, -48}, {64, 64}, Colors::kText, Sprites::kTick).gameObject();
    tile._lockMark = &MakeImage("Lock", b.transform(), {0, -38}, {60, 60}, Colors::kText, Sprites::kLock).gameObject();
    tile._completeMark->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    tile._lockMark->GetComponent<Engine::Image>()->SetRaycastTarget(false);
    return tile;
}

}  // namespace

void BuildMenuScene() {
    using namespace Ui;
    BuildCameraAndBackground();
    BuildCornerGlint(0.0f);
    Engine::Canvas& canvas = MakeCanvas("Canvas", 0);
    Transform& c = SafeRoot(canvas);

    GameObject& root = GameObject::Create("UIManager");
    root.SetActive(false);
    auto& ui = root.AddComponent<MainMenu::UIManager>();

    // One column centred on the screen above the banner strip: the title art, the subtitle, Play
    // as the largest button, Levels under it, Daily and Skins side by side as wide together as
    // Play, then the low grey row of Rate and Share, which is Rate alone across the column's width
    // while Share is not offered (with ads on). Every row is as wide as Play, so none is half
    // empty. A taller phone or a tablet adds room above and below the column, never inside it; the
    // gift and the coins keep their corners.
    // The column's middle (its content spans 605 above to 465 below its origin) is that of the room.
    GameObject& column = Node("MenuColumn", c, {0.0f, Style::Placement::kTallPanelY - 70.0f}, {1080.0f, 1400.0f});
    Transform& col = column.transform();
    if (!Icon("imgTitle", col, Sprites::kTitle, {0.0f, 480.0f}, {880.0f, 250.0f}).sprite())
        Label("txtTitle", col, "VIALORA", 150, {0.0f, 480.0f}, {1000.0f, 200.0f}).SetColor(Colors::kTitle);
    Label("txtSubtitle", col, "Colour sort", 60, {0.0f, 330.0f}, {800.0f, 80.0f}).SetFace(Engine::FontFace::Display);

    GameObject& bar = Stretch("MenuPanel", col);
    bar.SetActive(false);
    auto& menu = bar.AddComponent<MenuPanel>();
    Transform& b = bar.transform();
    menu.btnPlay = &MakeButton("btnPlay", b, "Play", {0.0f, 150.0f}, {580.0f, 200.0f}, Colors::kButtonGreen);
    if (auto* caption = menu.btnPlay->gameObject().GetComponentInChildren<Engine::Text>()) {
        caption->SetFontSize(96);
        caption->SetFace(Engine::FontFace::Display);
    }
    menu.btnLevels = &MakeButton("btnLevels", b, "Levels", {0.0f, -50.0f}, {580.0f, 130.0f});
    AddButtonIcon(*menu.btnLevels, Sprites::kIconLevels);
    menu.btnDailyChallenge =
        &MakeButton("btnDailyChallenge", b, "Daily", {-150.0f, -235.0f}, {280.0f, 170.0f}, Colors::kButtonBlue);
    // The day sits inside the button under its caption, clear of the button's lower edge.
    menu.txtCurrentDay =
        &Label("txtCurrentDay", menu.btnDailyChallenge->transform(), "", 32, {0.0f, -38.0f}, {260, 44});
    menu.btnDailyChallenge->gameObject().GetComponentInChildren<Engine::Text>()->transform().SetLocalPosition(
        {0, 30, 0});
    menu.btnSkin = &MakeButton("btnSkin", b, "Skins", {150.0f, -235.0f}, {280.0f, 170.0f}, Colors::kButtonBlue);
    // The row's gaps are the column's: 35 under each row.
    const bool shareOffered = !ResourceManager::EnableAds();
    menu.btnRate = shareOffered
                       ? &MakeButton("btnRate", b, "Rate", {-150.0f, -410.0f}, {280.0f, 110.0f}, Colors::kButtonGrey)
                       : &MakeButton("btnRate", b, "Rate", {0.0f, -410.0f}, {580.0f, 110.0f}, Colors::kButtonGrey);
    menu.btnShare = &MakeButton("btnShare", b, "Share", {150.0f, -410.0f}, {280.0f, 110.0f}, Colors::kButtonGrey);
    AddButtonIcon(*menu.btnRate, Sprites::kIconRate);
    AddButtonIcon(*menu.btnShare, Sprites::kIconShare);
    // The last row reads as the least: the small caption of a caption beside an icon.
    for (Engine::Button* small : {menu.btnRate, menu.btnShare})
        small->gameObject().GetComponentInChildren<Engine::Text>()->SetFontSize(Style::Font::kSmallButton);
    menu.btnTestLevels =
        &MakeButton("btnTestLevels", b, "Test levels", {0.0f, -550.0f}, {400.0f, 100.0f}, Colors::kButtonGrey);

    // The gift (top left) and the coins (top right).
    Engine::Button& gift = MakeButton("btnGift", c, "", {140.0f, -150.0f}, {190.0f, 190.0f}, Colors::kButton, {0, 1});
    Icon("imgGift", gift.transform(), Sprites::kGift, {0, 14}, {150, 150});
    // The countdown and "FREE" sit on a ribbon across the box's foot.
    Engine::Image& ribbon = Icon("imgRibbon", gift.transform(), Sprites::kRibbon, {0, -110}, {250, 78});
    auto& giftButton = gift.gameObject().AddComponent<UIButtonGift>();
    giftButton.txtCountTime = &Label("txtCountTime", ribbon.transform(), "", 40, {0, 2}, {200, 60});
    giftButton.objFree = &Label("objFree", ribbon.transform(), "FREE", 40, {0, 2}, {200, 60}).gameObject();
    auto& subs = root.AddComponent<Engine::Subscriptions>();
    subs.Add(gift.onClick.Subscribe([g = &giftButton] { g->OnClick(); }));
    Screens::BuildCoinCounter(c);

    // The level list and the mode picker (only the numbered sequence has levels).
    GameObject& listRoot = PanelRoot("LevelsPanel", c, true);
    auto& levels = listRoot.AddComponent<LevelsPanel>();
    GameObject& frame = Frame(listRoot, {0.0f, Style::Placement::kTallPanelY}, {1000.0f, 1600.0f}, "Levels");
    AddShowHideAnimation(levels, frame);
    levels._content = &ScrollList(frame.transform(), {0.0f, -60.0f}, {960.0f, 1380.0f});
    levels.tileTemplate = BuildTile;
    Engine::Button& closeList =
        MakeButton("btnClose", frame.transform(), "X", {440.0f, 740.0f}, {100, 100}, Colors::kBadge);
    subs.Add(closeList.onClick.Subscribe([l = &levels] {
        if (l->Showing() && l->CurrentShowState() != Engine::ShowState::HideAnimation) l->Hide(true, nullptr);
        Screens::Click();
    }));
    GameObject& modes = Stretch("GameModePanel", c);
    modes.SetActive(false);
    ui._gameModePanel = &modes.AddComponent<GameModePanel>();
    ui._levelsPanel = &levels;
    ui._challengePanel = &BuildPopupDailyChallenge(c);

    // The fade from black as the menu appears.
    Engine::Image& fade = MakeImage("effectLoadIn", canvas.transform(), {0, 0}, {0, 0}, {0, 0, 0, 1});
    fade.gameObject().GetComponent<Engine::RectTransform>()->SetAnchors({0, 0}, {1, 1});
    fade.SetRaycastTarget(false);
    fade.gameObject().SetActive(false);
    ui.effectLoadIn = &fade;

    bar.SetActive(true);
    root.SetActive(true);
}

}  // namespace Vialora
