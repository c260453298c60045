/*
 * Builds the start-up and gameplay scenes in code and registers the game's three scenes with the
 * runtime. The start-up scene creates the managers, the ads and services, and one canvas of shared
 * panels, then a Splash object whose Start asks for the menu. The gameplay scene lays a playing
 * panel and a level-complete panel over the board. Several builders keep an owner inactive while
 * its component's fields are filled and switch it on last, so the component wakes fully wired;
 * keep that order when adding a field.
 */
#include <algorithm>

#include "ads/ads_scene.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/resource_manager.h"
#include "daily/daily_challenge.h"
#include "economy/boosters.h"
#include "economy/coin_updator.h"
#include "economy/game_config.h"
#include "platform/debug.h"
#include "platform/particle_system.h"
#include "platform/resource_store.h"
#include "platform/runtime.h"
#include "platform/sprite_renderer.h"
#include "platform/subscriptions.h"
#include "platform/ui/keyframe_animation.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/toast.h"
#include "presentation/full_bottle_effect.h"
#include "presentation/game_scenes.h"
#include "presentation/particle_position.h"
#include "presentation/ui_kit.h"
#include "screens/arrow_animation.h"
#include "screens/booster_buttons.h"
#include "screens/effects.h"
#include "screens/game_play_panel.h"
#include "screens/game_ui_manager.h"
#include "screens/gift.h"
#include "screens/level_complete_panel.h"
#include "screens/main_menu.h"
#include "screens/pause_panel.h"
#include "screens/scene_pieces.h"
#include "screens/screen_actions.h"
#include "screens/shared_ui_manager.h"
#include "screens/shop_panel.h"
#include "screens/splash.h"
#include "services/services.h"
#include "skins/skins_layout.h"

namespace Vialora {

using Engine::GameObject;

// Splash is the last object the start-up scene creates, so the shared canvas and its loading panel
// already exist when this asks for the menu.
void Splash::Start() { GameManager::LoadScene(kMenuScene, true, 5.0f); }

namespace {

// Builds the cover for scene changes: a full-screen backdrop with a Content node holding the title
// and the progress bar. The panel reaches the bar through its process field.
Engine::LoadingPanel& BuildLoadingPanel(Engine::Transform& parent) {
    using namespace Ui;
    GameObject& root = PanelRoot("LoadingPanel", parent, true);
    // Done while the root holds nothing but what PanelRoot made, so the image found is the
    // backdrop and not the trough or the bar added later.
    root.GetComponentInChildren<Engine::Image>()->SetColor(Colors::kLoadingBackdrop);
    auto& panel = root.AddComponent<Engine::LoadingPanel>();
    GameObject& content = Stretch("Content", root.transform());
    // Has to come before the states below: it puts the Animator on content, and the next lines use
    // that pointer without a check.
    AddShowHideAnimation(panel, content);
    // The loading panel fades rather than pops: it covers a scene change, not a question.
    auto* anim = content.GetComponent<Engine::Animator>();
    // The tint goes from alpha 0 to 1 in a quarter of a second, and Hide runs the same keys
    // backwards, so content ends one state where the other begins.
    anim->AddState("Show", 0.25f, false,
                   {{.time = 0.0f, .color = glm::vec4(1, 1, 1, 0)}, {.time = 0.25f, .color = glm::vec4(1)}});
    anim->AddState("Hide", 0.25f, false,
                   {{.time = 0.0f, .color = glm::vec4(1)}, {.time = 0.25f, .color = glm::vec4(1, 1, 1, 0)}});
    Label("txtLoading", content.transform(), "VIALORA", 130, {0.0f, 200.0f}, {1000.0f, 200.0f});
    Engine::Image& track = SlicedImage("BarBack", content.transform(), {0.0f, -200.0f}, {760.0f, 50.0f}, Colors::kText,
                                       Sprites::kBarTrack, Sprites::kBarBorder);
    // The tint passed above is meant for the trough's artwork. Without the sprite the image is a
    // bare rectangle, so it takes the track colour to stay distinct from the bar.
    if (!track.sprite()) track.SetColor(Colors::kTrack);
    // A filled image cuts its sprite square at the moving end; the trough's rim hides little of it,
    // so the loading bar keeps a plain fill inside the trough.
    Engine::Image& bar = MakeImage("Bar", content.transform(), {0.0f, -200.0f}, {740.0f, 30.0f}, Colors::kButton);
    // The fill starts at 0, so the bar is empty until progress is written to it. At 740 by 30
    // inside a 760 by 50 trough it leaves a margin of 10 on each side.
    bar.SetType(Engine::ImageType::Filled);
    bar.SetFillMethod(Engine::FillMethod::Horizontal);
    bar.SetFillAmount(0.0f);
    panel.process = &bar;
    return panel;
}

// Builds the one shared dialog. Title and message are left empty here because every show supplies
// its own; _buttons is ordered, with index 0 on the left and index 1 on the right.
Engine::PopUpPanel& BuildPopUpPanel(Engine::Transform& parent) {
    using namespace Ui;
    GameObject& root = PanelRoot("PopUpPanel", parent, true);
    auto& popUp = root.AddComponent<Engine::PopUpPanel>();
    GameObject& frame = Frame(root, {0.0f, 60.0f}, {860.0f, 700.0f});
    AddShowHideAnimation(popUp, frame);
    popUp._titleTxt = &Label("txtTitle", frame.transform(), "", 64, {0.0f, 250.0f}, {780.0f, 100.0f});
    popUp._messageTxt = &Label("txtMessage", frame.transform(), "", 46, {0.0f, 50.0f}, {760.0f, 240.0f});
    // Built with a caption, so each has the label every show writes its caption into. The frame's
    // margin stands as wide beside the buttons as under them.
    popUp._buttons.push_back(
        &MakeButton("Button0", frame.transform(), "Yes", {-195.0f, -215.0f}, {330.0f, 130.0f}, Colors::kButtonGreen));
    // The right edge is at 195 + 165 = 360, which leaves 70 of the frame's half width of 430. The
    // lower edge is at 215 + 65 = 280, which leaves 70 of its half height of 350. Change the size
    // and the position together to keep the two equal.
    popUp._buttons.push_back(
        &MakeButton("Button1", frame.transform(), "No", {195.0f, -215.0f}, {330.0f, 130.0f}, Colors::kButtonGrey));
    return popUp;
}

}  // namespace

// The managers and services are created ahead of the shared panels, and Splash comes after
// everything else, since its Start begins leaving this scene.
void BuildStartupScene() {
    BuildStartupManagers();
    GameObject::Create("DailyChallenge").AddComponent<DailyChallenge>();
    Orvik::Ads::BuildAdsController();
    BuildServices();
    // The shared panels live on one canvas above every scene's own.
    Engine::Canvas& canvas = Ui::MakeCanvas("SharedUI", 100);
    GameObject& root = canvas.gameObject();
    // Held inactive until the panel pointers are set, so SharedUIManager does not wake with half
    // of them null.
    root.SetActive(false);
    auto& shared = root.AddComponent<SharedUIManager>();
    Engine::Transform& safe = Ui::SafeRoot(canvas);
    shared._popUpPanel = &BuildPopUpPanel(safe);
    shared._pausePanel = &BuildPausePanel(safe);
    shared._shopPanel = &BuildShopPanel(safe);
    shared._giftPanel = &BuildPopupGift(safe);
    // These builders return the root object, not a typed panel, so the panels are registered under
    // their object names and fetched later with SharedUIManager::Panel. Each root must carry a
    // ShowHidable, because the result is dereferenced unchecked.
    for (GameObject* panel : {&BuildSkinsPanel(&safe), &BuildPopupGetSkin(&safe), &BuildRatingPopUp(&safe)})
        shared.Register(*panel->GetComponent<Engine::ShowHidable>());
    // Built on the same canvas but not registered, so this code gives it no entry for
    // SharedUIManager::Panel.
    BuildConsentPanel(&safe);
    shared._loadingPanel = &BuildLoadingPanel(safe);
    root.SetActive(true);
    // A popped-up dialog above the loading panel would hide it; the loading panel is built last so
    // that it draws over the others.
    GameObject::Create("Splash").AddComponent<Splash>();
}

namespace Screens {

// Anchored to the canvas's top right corner, so the offsets are negative: leftwards and down from
// that corner.
void BuildCoinCounter(Engine::Transform& canvas) {
    using namespace Ui;
    Engine::Image& box = SlicedImage("CoinCounter", canvas, {-190.0f, -150.0f}, {300.0f, 110.0f}, Colors::kText,
                                     Sprites::kWell, Sprites::kWellBorder, 1.0f, {1.0f, 1.0f});
    if (!box.sprite()) box.SetColor(Colors::kFrame);
    Icon("imgCoin", box.transform(), Sprites::kCoin, {-105.0f, 0.0f}, {90.0f, 90.0f});
    Engine::Text& label = Label("txtCoin", box.transform(), "0", 52, {10.0f, 0.0f}, {150.0f, 90.0f});
    label.SetFace(Engine::FontFace::Display);
    Engine::Button& more =
        MakeButton("btnMoreCoin", box.transform(), "+", {120.0f, 0.0f}, {80.0f, 80.0f}, Colors::kButtonGreen);
    // Switched off while CoinUpdator is added, so that it wakes with txtCoin and btnMoreCoin
    // already set when the box is switched on again below.
    box.gameObject().SetActive(false);
    auto& updator = box.gameObject().AddComponent<CoinUpdator>();
    updator.txtCoin = &label;
    updator.btnMoreCoin = &more;
    box.gameObject().SetActive(true);
}

// Asks DailyChallenge for the time so that screens and the challenge agree on which day it is.
// With no instance alive it falls back to the wall clock, so the caller gets a date either way.
Engine::LocalDateTime Today() {
    if (DailyChallenge* daily = DailyChallenge::Instance()) return daily->Now();
    return Engine::WallClock::Now();
}

}  // namespace Screens

namespace {

// Builds one booster button from its table row, centred at x on the bar. The caller's panel root
// is still inactive meanwhile, so the booster component added here wakes after its fields are set.
Engine::Button& BoosterButton(const BoosterInfo& row, Engine::Transform& bar, float x) {
    using namespace Ui;
    Engine::Button& b = MakeButton(row.button, bar, "", {x, 0.0f}, {190.0f, 190.0f}, Colors::kBoosterFace);
    // The component is chosen by kind and handled here through the UIButtonBooster base; the
    // EXPAND one is later fetched as a UIButtonExpand.
    UIButtonBooster& booster = AddBoosterButton(row.kind, b.gameObject());
    booster.button = &b;
    booster.icon = &MakeImage("icon", b.transform(), {0.0f, 0.0f}, {150.0f, 150.0f}, Colors::kText, row.icon);
    // The icon covers much of the button, so it must not catch touches meant for the button under
    // it.
    booster.icon->SetRaycastTarget(false);
    Engine::Image& badge = Badge("objCount", b.transform(), {72.0f, 72.0f}, {84.0f, 84.0f}, Colors::kBadge);
    booster.objCount = &badge.gameObject();
    booster.txtCountItem = &Label("txtCountItem", badge.transform(), "0", 44, {0, 0}, {80, 80});
    // Sits at the same place and size as the count badge and is built after it, so it would cover
    // the count if both were shown. The booster holds both objects, to switch between them.
    Engine::Image& ads = Badge("objAds", b.transform(), {72.0f, 72.0f}, {84.0f, 84.0f}, Colors::kButtonGreen);
    Label("txtAds", ads.transform(), "AD", 34, {0, 0}, {80, 80});
    booster.objAds = &ads.gameObject();
    return b;
}

// Builds the playing screen's bars, hint and boosters under an inactive root, wires the three top
// buttons and then wakes the whole tree at once.
GamePlayPanel& BuildGamePlayPanel(Engine::Transform& canvas) {
    using namespace Ui;
    GameObject& root = Stretch("GamePlayPanel", canvas);
    root.SetActive(false);
    auto& panel = root.AddComponent<GamePlayPanel>();
    Transform& r = root.transform();
    // The top bar: Restart, the level, Menu; Skip under Restart.
    using Style::GameBars::kTopBarCentre, Style::GameBars::kTopBarHeight;
    // Anchored to the top edge, where y grows upwards, hence the negated centre: a positive value
    // would put the label above the screen.
    panel._lvlTxt = &Label("_lvlTxt", r, "", 64, {0.0f, -kTopBarCentre}, {560.0f, kTopBarHeight}, {0.5f, 1.0f});
    panel._lvlTxt->SetFace(Engine::FontFace::Display);
    Engine::Button& restart = MakeButton("btnRestart", r, "Restart", {160.0f, -kTopBarCentre}, {280.0f, kTopBarHeight},
                                         Colors::kButtonBlue, {0.0f, 1.0f});
    Engine::Button& menu = MakeButton("btnMenu", r, "Settings", {-160.0f, -kTopBarCentre}, {280.0f, kTopBarHeight},
                                      Colors::kButtonBlue, {1.0f, 1.0f});
    Engine::Button& skip =
        MakeButton("btnSkip", r, "Skip", {150.0f, -260.0f}, {230.0f, 100.0f}, Colors::kButton, {0.0f, 1.0f});
    AddButtonIcon(restart, Sprites::kIconRestart);
    AddButtonIcon(menu, Sprites::kIconSettings);
    AddButtonIcon(skip, Sprites::kIconSkip);
    panel.btnSkip = &skip.gameObject();
    skip.gameObject().SetActive(false);  // offered only after restarts, from the screen's start
    // The tutorial hint, under the top bar.
    Engine::Image& hint = SlicedImage("tutorialObject", r, {0.0f, -300.0f}, {940.0f, 150.0f}, Colors::kHintBackdrop,
                                      Sprites::kWell, Sprites::kWellBorder, 1.0f, {0.5f, 1.0f});
    // The hint is only to be read, so touches pass through it to whatever lies below.
    hint.SetRaycastTarget(false);
    panel.tutorialObject = &hint.gameObject();
    panel.tutorialObjectColor = &hint;
    panel.txtTutorial = &Label("txtTutorial", hint.transform(), "", 44, {0.0f, 0.0f}, {900.0f, 140.0f});
    // The booster bar along the bottom.
    // Above the banner strip (160 high at the bottom of the screen) so an ad never covers a booster.
    constexpr float kBarWidth = 1000.0f;
    GameObject& bar = Node("bottomObject", r, {0.0f, Style::GameBars::kBoosterBarCentre},
                           {kBarWidth, Style::GameBars::kBoosterBarHeight}, {0.5f, 0.0f});
    panel.bottomObject = &bar;
    // The buttons in the table's order, spread evenly over the bar: 240 apart, closer where the
    // table holds more than the bar's width takes at that step.
    constexpr float kBoosterStep = std::min(240.0f, kBarWidth / static_cast<float>(kItemTypes));
    // Filled in by the loop when it meets the EXPAND row. The table must contain that row, since
    // the pointer is dereferenced right after the loop.
    Engine::Button* expandButton = nullptr;
    for (size_t i = 0; i < Boosters().size(); ++i) {
        // Centres the row on the bar whatever the number of entries. With four and a step of 240,
        // the first is at (0 - 1.5) * 240 = -360 and the last at 360; with five item types the
        // step drops to 1000 / 5 = 200 and the ends are at -400 and 400.
        const float x = (static_cast<float>(i) - static_cast<float>(Boosters().size() - 1) / 2.0f) * kBoosterStep;
        Engine::Button& b = BoosterButton(Boosters()[i], bar.transform(), x);
        if (Boosters()[i].kind == ItemType::EXPAND) expandButton = &b;
    }
    Engine::Button& expand = *expandButton;
    // A child of the expand button, so it moves with it. The button reaches 95 above its centre
    // and the arrow's lower edge is at 160 - 45 = 115, which leaves a gap of 20.
    Engine::Image& arrow =
        MakeImage("arrow", expand.transform(), {0.0f, 160.0f}, {90.0f, 90.0f}, Colors::kText, "Images/Tutorial/arrow");
    arrow.SetRaycastTarget(false);
    arrow.transform().SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    // Hidden at first; UIButtonExpand receives the pointer below and can show it.
    arrow.gameObject().SetActive(false);
    // Relies on AddBoosterButton giving the EXPAND kind a UIButtonExpand; another component type
    // would make this lookup null.
    expand.gameObject().GetComponent<UIButtonExpand>()->arrow = &arrow;

    // The handlers hold a bare pointer to the panel. Keeping their subscriptions on the panel's
    // own object ties the two lifetimes together.
    auto& subs = root.AddComponent<Engine::Subscriptions>();
    GamePlayPanel* p = &panel;
    subs.Add(restart.onClick.Subscribe([p] { p->OnClickRestart(); }));
    subs.Add(menu.onClick.Subscribe([p] { p->OnClickMenu(); }));
    subs.Add(skip.onClick.Subscribe([p] { p->OnClickSkip(); }));
    root.SetActive(true);
    return panel;
}

// Builds every view of the win screen at once: normal, gift and daily challenge. The views share
// space in the frame, so the panel chooses among them by switching objects on and off through the
// pointers handed over at the end.
LevelCompletePanel& BuildLevelCompletePanel(Engine::Transform& canvas) {
    using namespace Ui;
    GameObject& root = PanelRoot("LevelCompletePanel", canvas, true);
    GameObject& frame = Frame(root, {0.0f, 80.0f}, {900.0f, 1240.0f});
    Transform& f = frame.transform();
    Engine::Text& title = Label("_levelTxt", f, "", 84, {0.0f, 500.0f}, {820.0f, 130.0f});
    title.SetFace(Engine::FontFace::Display);
    Label("txtWell", f, "Well done!", 56, {0.0f, 390.0f}, {820.0f, 90.0f});
    // Three stars over the title, the middle one raised.
    std::array<Transform*, 3> stars{};
    // Stored left to right, index i + 1. For i = -1 the star is at x -130, y 610 and 120 across;
    // the middle one is at x 0, y 640 and 150 across.
    for (int i = -1; i <= 1; ++i)
        stars[static_cast<size_t>(i + 1)] =
            &Icon("imgStar", f, Sprites::kIconRate, {i * 130.0f, 640.0f - (i == 0 ? 0.0f : 30.0f)},
                  glm::vec2(i == 0 ? 150.0f : 120.0f))
                 .transform();
    // Under the cup or the gift: the pours taken and the fewest that solve the level.
    Engine::Text& moves = Label("txtMoves", f, "", 44, {0.0f, -35.0f}, {820.0f, 56.0f});
    // The normal content: a cheer; the gift content: the box and its item.
    GameObject& normal = Node("nomalContent", f, {0.0f, 130.0f}, {800.0f, 300.0f});
    MakeImage("imgCup", normal.transform(), {0.0f, 0.0f}, {280.0f, 280.0f}, Colors::kText, "Images/Trophy/cup1");
    GameObject& reward = Node("rewardContent", f, {0.0f, 130.0f}, {800.0f, 300.0f});
    Engine::Image& giftBox =
        MakeImage("gift", reward.transform(), {-150.0f, 0.0f}, {260.0f, 260.0f}, Colors::kText, "Images/Gift/frame1");
    auto& giftAnim = giftBox.gameObject().AddComponent<Engine::KeyframeAnimation>();
    // Unscaled time keeps the gift moving even when the game's time scale is zero.
    giftAnim.SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    giftAnim.AddAnimation("open", {{.time = 0.0f, .scale = glm::vec3(0.6f), .ease = Engine::Ease::OutBack},
                                   {.time = 0.5f, .scale = glm::vec3(1.15f)},
                                   {.time = 0.7f, .scale = glm::vec3(1.0f)}});
    // The last key repeats the first, -4 degrees, so the sway can loop without a jump.
    giftAnim.AddAnimation("idle", {{.time = 0.0f, .rotation = -4.0f, .ease = Engine::Ease::InOutSine},
                                   {.time = 0.6f, .rotation = 4.0f, .ease = Engine::Ease::InOutSine},
                                   {.time = 1.2f, .rotation = -4.0f}});
    GameObject& item = Node("itemReward", reward.transform(), {170.0f, 0.0f}, {300.0f, 200.0f});
    MakeImage("iconItem", item.transform(), {-60.0f, 0.0f}, {140.0f, 140.0f}, Colors::kText, "Images/Booster/expand");
    Label("txtItem", item.transform(), "+1", 72, {90.0f, 0.0f}, {160.0f, 120.0f});
    // The daily challenge's items.
    GameObject& bonus = Node("objBonusItem", f, {0.0f, -155.0f}, {800.0f, 180.0f});
    std::vector<GameObject*> slots;
    for (int i = 0; i < 2; ++i) {
        // The two slots are centred at x -180 and 180. Their children use the same names, iconItem
        // and txtItem, as those of itemReward.
        GameObject& slot =
            Node("bonusItem" + std::to_string(i), bonus.transform(), {-180.0f + i * 360.0f, 0.0f}, {300.0f, 170.0f});
        MakeImage("iconItem", slot.transform(), {-60.0f, 0.0f}, {140.0f, 140.0f}, Colors::kText);
        Label("txtItem", slot.transform(), "", 64, {80.0f, 0.0f}, {150.0f, 110.0f});
        slots.push_back(&slot);
    }
    // The progress towards the next gift.
    GameObject& progress = Node("progressReward", f, {0.0f, -130.0f}, {520.0f, 60.0f});
    Engine::Image& track = SlicedImage("BarBack", progress.transform(), {0.0f, 0.0f}, {492.0f, 40.0f}, Colors::kText,
                                       Sprites::kBarTrack, Sprites::kBarBorder);
    if (!track.sprite()) track.SetColor(Colors::kTrack);
    // The mask stops short of the trough's rounded ends, so the fill's cut edge stays inside it.
    GameObject& mask = Node("BarMask", progress.transform(), {0.0f, 0.0f}, {472.0f, 40.0f});
    mask.AddComponent<Engine::RectMask2D>();
    // Starts one full width to the left, from -738 to -246, while the mask begins at -236, so
    // nothing shows. Progress is made by sliding it right, and at x 0 it fills the mask; that is
    // why the panel is given its RectTransform and not a fill amount.
    Engine::Image& fill = SlicedImage("imgProgress", mask.transform(), {-492.0f, 0.0f}, {492.0f, 40.0f},
                                      Colors::kButton, Sprites::kBarFill, Sprites::kBarBorder);
    fill.SetRaycastTarget(false);

    // One row of ways on under the reward, whatever the view: Next alone, or a video beside the
    // gift view's "No, thanks" or beside the challenge view's Next (which then takes the right half).
    Engine::Button& doubleReward =
        MakeButton("btnDoubleReward", f, "Video: x2", {-200.0f, -320.0f}, {370.0f, 130.0f}, Colors::kButtonGreen);
    // Takes exactly the place of btnDoubleReward, so one of the two must be hidden whenever the
    // other is offered.
    Engine::Button& viewAds =
        MakeButton("btnViewAds", f, "Video: x2", {-200.0f, -320.0f}, {370.0f, 130.0f}, Colors::kButtonGreen);
    Engine::Button& nextSpecial =
        MakeButton("btnNextLevelSpecial", f, "No, thanks", {200.0f, -320.0f}, {370.0f, 130.0f}, Colors::kButtonGrey);
    Engine::Button& next = MakeButton("btnNextLevel", f, "Next", {0.0f, -320.0f}, {520.0f, 140.0f});
    // Home and Rate (or Share) in the lower corners, clear of the frame's rim.
    Engine::Button& home = MakeButton("btnHome", f, "Home", {-285.0f, -525.0f}, {250.0f, 96.0f}, Colors::kButtonBlue);
    Engine::Button& rate = MakeButton("btnRate", f, "Rate", {285.0f, -525.0f}, {250.0f, 96.0f}, Colors::kButtonBlue);
    Engine::Button& share = MakeButton("btnShare", f, "Share", {285.0f, -525.0f}, {250.0f, 96.0f}, Colors::kButtonBlue);
    AddButtonIcon(home, Sprites::kIconHome);
    AddButtonIcon(rate, Sprites::kIconRate);
    AddButtonIcon(share, Sprites::kIconShare);
    AddButtonIcon(doubleReward, Sprites::kIconVideo);
    AddButtonIcon(viewAds, Sprites::kIconVideo);
    // The gift and challenge contents start hidden together with these two buttons, so the panel
    // opens from its normal view.
    nextSpecial.gameObject().SetActive(false);
    viewAds.gameObject().SetActive(false);
    reward.SetActive(false);
    bonus.SetActive(false);

    // The fields are set before the component wakes, so its Awake wires the buttons.
    auto& panel = root.AddComponent<LevelCompletePanel>();
    panel._levelTxt = &title;
    panel.nomalContent = &normal;
    panel.rewardContent = &reward;
    panel.progressReward = &progress;
    // The panel moves this transform, so it has to be the fill itself and not the mask around it.
    panel.imgProgress = fill.gameObject().GetComponent<Engine::RectTransform>();
    panel.itemReward = &item;
    panel.objBonusItem = &bonus;
    panel.bonusItems = slots;
    // Indexed by the numeric ItemType, not by the order of the booster table: spriteItems[k] is
    // the icon of the kind whose value is k. This needs the kinds to run from 0 to kItemTypes - 1
    // without gaps.
    for (int kind = 0; kind < kItemTypes; ++kind)
        panel.spriteItems.push_back(
            Engine::ResourceStore::Instance().LoadSprite(BoosterOf(static_cast<ItemType>(kind)).icon));
    panel.btnDoubleReward = &doubleReward;
    panel.btnViewAds = &viewAds;
    panel.btnNextLevelSpecial = &nextSpecial;
    panel.btnNextLevel = &next;
    panel.btnHome = &home;
    panel.btnRate = &rate;
    panel.btnShare = &share;
    panel.gift = &giftBox.gameObject();
    panel.txtMoves = &moves;
    panel.stars = stars;
    // The animation is given the frame and not the root, so the backdrop does not scale with it.
    AddShowHideAnimation(panel, frame);
    return panel;
}

// Builds the board first, then the canvas over it, and last wakes UIManager once its panel and
// effect hooks are in place.
void BuildGameScene() {
    BuildBoard();
    BuildCornerGlint(ParticlePosition::kDelayInGame);
    // The tutorial's arrow bobs over the bottle it points at.
    if (GameObject* arrow = Engine::Runtime::Get().ActiveScene().FindRoot("TutorialArrow"))
        if (Engine::Transform* art = arrow->transform().Find("ArrowArt")) {
            // Goes on the art child, so the bobbing does not disturb the root, whose position
            // marks the bottle. If either object is absent, the step is skipped.
            auto& bob = art->gameObject().AddComponent<ArrowAnimation>();
            bob.amplitude = 0.25f;
            bob.period = 0.45f;
        }
    using namespace Ui;
    // Order 0 puts this canvas below the shared one at 100, so pause, shop and dialogs cover it.
    Engine::Canvas& canvas = MakeCanvas("Canvas", 0);
    GameObject& root = GameObject::Create("UIManager");
    root.SetActive(false);
    auto& ui = root.AddComponent<Game::UIManager>();
    // Built before the level-complete panel so that the latter draws over it. The returned
    // reference is not needed, as UIManager is given no pointer to this panel here.
    BuildGamePlayPanel(SafeRoot(canvas));
    ui._levelCompletePanel = &BuildLevelCompletePanel(SafeRoot(canvas));
    FullBottleEffects& effects = GameObject::Create("FullBottleEffects").AddComponent<FullBottleEffects>();
    // The capture refers to the component, not to a local, so the hook outlives this function for
    // as long as that object exists. The written return type matters: without it the lambda would
    // return a copy.
    ui._fullBottleEffect = [&effects](glm::vec3 p) -> FullBottleEffect& { return effects.Create(p); };
    ui._winEffect = [](glm::vec3 p) -> GameObject& { return BuildWinEffect(p); };
    root.SetActive(true);
}

}  // namespace

// Hands the runtime a name and a builder function for each scene; the names must be the ones later
// passed to LoadScene.
void RegisterGameScenes() {
    auto& rt = Engine::Runtime::Get();
    rt.RegisterScene(kStartupScene, BuildStartupScene);
    rt.RegisterScene(kMenuScene, BuildMenuScene);
    rt.RegisterScene(kGameScene, BuildGameScene);
}

}  // namespace Vialora
