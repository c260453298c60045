#pragma once
// The game's one interface style: colours, type sizes and the generated art every screen is built
// from, low enough in the folders that the menu and game screens, the skins, services and daily
// panels all read it from here. A new panel picks its colours and sprites from this list rather
// than inventing its own, so the game keeps one look.
//
// The frames, buttons, badges and the bar's fill are drawn in greys and tinted with the colours
// below (one image for every button colour); the tiles, icons and the ribbon carry their colours.
#include <glm/vec4.hpp>

namespace Vialora::Style {

namespace Colors {
// Frames and panels: deep indigo under a periwinkle rim, the scene behind dimmed.
inline constexpr glm::vec4 kFrame{0.09f, 0.13f, 0.27f, 0.96f};
inline constexpr glm::vec4 kFrameEdge{0.36f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
// Buttons: warm orange for the main way on, green for what a video pays or confirms, blue for
// the ways around, grey for "no"; red marks a count or a close.
inline constexpr glm::vec4 kButton{0.98f, 0.62f, 0.16f, 1.0f};
inline constexpr glm::vec4 kButtonGreen{0.22f, 0.74f, 0.42f, 1.0f};
inline constexpr glm::vec4 kButtonBlue{0.22f, 0.52f, 0.95f, 1.0f};
inline constexpr glm::vec4 kButtonGrey{0.42f, 0.46f, 0.56f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTitle{1.0f, 0.86f, 0.42f, 1.0f};  // the game's name on the menu, warm gold
inline constexpr glm::vec4 kBadge{0.90f, 0.20f, 0.26f, 1.0f};
// The booster buttons: a light face, so the coloured icons stand out.
inline constexpr glm::vec4 kBoosterFace{0.74f, 0.80f, 1.0f, 1.0f};
inline constexpr glm::vec4 kTrack{0.2f, 0.25f, 0.4f, 1.0f};
inline constexpr glm::vec4 kLoadingBackdrop{0.05f, 0.07f, 0.16f, 1.0f};
inline constexpr glm::vec4 kHintBackdrop{0.0f, 0.0f, 0.0f, 0.8f};
inline constexpr glm::vec4 kPressed{0.8f, 0.8f, 0.8f, 1.0f};
// A level tile's number, dark on the gold tile of the level to play and on the green of a won
// one, white on a locked tile's slate: each reads at a glance against its own tile.
inline constexpr glm::vec4 kTileInkCurrent{0.40f, 0.18f, 0.02f, 1.0f};
inline constexpr glm::vec4 kTileInkDone{0.05f, 0.27f, 0.11f, 1.0f};
inline constexpr glm::vec4 kTileInkLocked{1.0f, 1.0f, 1.0f, 0.92f};
}  // namespace Colors

// How a modal panel is drawn around the frame art: the dimmer over the scene behind, the frame's
// rim and face when the art is missing, and an accent strip under the frame's top rim (transparent:
// none). The screens, the services and the skins each keep their own.
struct PanelLook {
    glm::vec4 dim;
    glm::vec4 edge, fill;
    glm::vec4 strip{0.0f};
};
inline constexpr PanelLook kPanel{Colors::kDim, Colors::kFrameEdge, Colors::kFrame};

// The services' consent and rating cards: a flat card with an amber strip over a darker dimmer.
namespace Services {
inline constexpr glm::vec4 kCardColor{0.15f, 0.18f, 0.33f, 1.0f};
inline constexpr glm::vec4 kHeaderColor{0.98f, 0.72f, 0.20f, 1.0f};
inline constexpr glm::vec4 kPrimaryColor{0.29f, 0.74f, 0.36f, 1.0f};
inline constexpr glm::vec4 kSecondaryColor{0.42f, 0.47f, 0.62f, 1.0f};
inline constexpr glm::vec4 kLinkColor{0.62f, 0.80f, 1.0f, 1.0f};
inline constexpr PanelLook kPanel{{0.0f, 0.0f, 0.0f, 0.62f}, kCardColor, kCardColor, kHeaderColor};
}  // namespace Services

// The skins panel: deep blue cards over the backgrounds, amber for what is chosen or paid in
// coins, green for what a video pays.
namespace Skins {
inline constexpr glm::vec4 kBackdrop{0.03f, 0.04f, 0.12f, 0.72f};
inline constexpr glm::vec4 kCardEdge{0.45f, 0.52f, 0.92f, 1.0f};
inline constexpr glm::vec4 kCard{0.15f, 0.18f, 0.40f, 0.98f};
inline constexpr glm::vec4 kWell{0.10f, 0.12f, 0.30f, 1.0f};
inline constexpr glm::vec4 kTile{0.24f, 0.28f, 0.58f, 1.0f};
inline constexpr glm::vec4 kAmber{0.98f, 0.74f, 0.22f, 1.0f};
inline constexpr glm::vec4 kAmberInk{0.22f, 0.14f, 0.04f, 1.0f};
inline constexpr glm::vec4 kGreen{0.30f, 0.78f, 0.46f, 1.0f};
inline constexpr glm::vec4 kGreenInk{0.05f, 0.20f, 0.10f, 1.0f};
inline constexpr glm::vec4 kTabOff{0.24f, 0.28f, 0.56f, 1.0f};
inline constexpr glm::vec4 kTabOffInk{0.72f, 0.78f, 1.0f, 1.0f};
inline constexpr glm::vec4 kClose{0.90f, 0.34f, 0.38f, 1.0f};
inline constexpr glm::vec4 kLockShade{0.03f, 0.04f, 0.12f, 0.62f};
inline constexpr glm::vec4 kWhite{1.0f};
inline constexpr PanelLook kPanel{kBackdrop, kCardEdge, kCard};
}  // namespace Skins

// The calendar's day numbers: pickable days in ink, the others greyed.
namespace Daily {
inline constexpr glm::vec4 kDayColor{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr glm::vec4 kDayColorOff{0.5f, 0.5f, 0.5f, 1.0f};
}  // namespace Daily

// Type sizes on the 1080 × 1920 reference canvas.
namespace Font {
inline constexpr int kTitle = 60;        // a panel's title strip
inline constexpr int kButton = 52;       // a button's caption
inline constexpr int kSmallButton = 44;  // a caption beside an icon, a toggle's ON / OFF
inline constexpr int kBody = 46;         // a message
}  // namespace Font

// The generated images (content/art_ui.cpp draws them) and how they stretch.
namespace Sprites {
inline constexpr const char* kPanel = "Images/UI/panel";
inline constexpr const char* kWell = "Images/UI/well";
inline constexpr const char* kButton = "Images/UI/button";
inline constexpr const char* kButtonPressed = "Images/UI/button_pressed";
inline constexpr const char* kRoundButton = "Images/UI/button_round";
inline constexpr const char* kRoundButtonPressed = "Images/UI/button_round_pressed";
inline constexpr const char* kBadge = "Images/UI/badge";
inline constexpr const char* kRibbon = "Images/UI/ribbon";
inline constexpr const char* kBarTrack = "Images/UI/bar_track";
inline constexpr const char* kBarFill = "Images/UI/bar_fill";
inline constexpr const char* kTileOpen = "Images/UI/tile_open";
inline constexpr const char* kTileCurrent = "Images/UI/tile_current";
inline constexpr const char* kTileLocked = "Images/UI/tile_locked";
inline constexpr const char* kTileDone = "Images/UI/tile_done";
inline constexpr const char* kIconPause = "Images/UI/icon_pause";
inline constexpr const char* kIconSettings = "Images/UI/icon_settings";
inline constexpr const char* kIconHome = "Images/UI/icon_home";
inline constexpr const char* kIconRestart = "Images/UI/icon_restart";
inline constexpr const char* kIconSkip = "Images/UI/icon_skip";
inline constexpr const char* kIconLevels = "Images/UI/icon_levels";
inline constexpr const char* kTitle = "Images/UI/title";  // the game's name as art
inline constexpr const char* kIconShare = "Images/UI/icon_share";
inline constexpr const char* kIconRate = "Images/UI/icon_rate";
inline constexpr const char* kIconSound = "Images/UI/icon_sound";
inline constexpr const char* kIconMusic = "Images/UI/icon_music";
inline constexpr const char* kIconVibration = "Images/UI/icon_vibration";
inline constexpr const char* kIconBlind = "Images/UI/icon_blind";
inline constexpr const char* kIconClose = "Images/UI/icon_close";
inline constexpr const char* kIconVideo = "Images/UI/icon_video";
inline constexpr const char* kIconCheck = "Images/UI/icon_check";
inline constexpr const char* kCoin = "Images/UI/coin";
inline constexpr const char* kLock = "Images/UI/lock";
inline constexpr const char* kTick = "Images/UI/tick";
inline constexpr const char* kGift = "Images/Gift/frame1";
inline constexpr const char* kConfettiStrip = "Images/Effect/confetti_strip";
inline constexpr const char* kConfettiSquare = "Images/Effect/confetti_square";
inline constexpr const char* kSparkle = "Images/Effect/sparkle";

// 9-slice margins in sprite pixels (left, bottom, right, top) and the UI units a pixel is drawn at.
inline constexpr glm::vec4 kPanelBorder{88.0f, 88.0f, 88.0f, 88.0f};
inline constexpr float kPanelShadow = 24.0f;  // the panel image reaches this far past the visible frame
inline constexpr glm::vec4 kWellBorder{40.0f, 40.0f, 40.0f, 40.0f};
inline constexpr glm::vec4 kButtonBorder{52.0f, 66.0f, 52.0f, 66.0f};
inline constexpr float kButtonScale = 0.75f;
inline constexpr glm::vec4 kBarBorder{18.0f, 16.0f, 18.0f, 16.0f};

// Every image the interface asks for, for the check that the shipped assets hold them all.
inline constexpr const char* kAll[] = {
    kPanel,         kWell,       kButton,    kButtonPressed, kRoundButton,    kRoundButtonPressed,
    kBadge,         kRibbon,     kBarTrack,  kBarFill,       kTileOpen,       kTileCurrent,
    kTileLocked,    kTileDone,   kIconPause, kIconSettings,  kIconHome,       kIconRestart,
    kIconSkip,      kIconLevels, kIconShare, kIconRate,      kIconSound,      kIconMusic,
    kIconVibration, kIconBlind,  kIconClose, kIconVideo,     kIconCheck,      kCoin,
    kLock,          kTick,       kGift,      kConfettiStrip, kConfettiSquare, kSparkle};
}  // namespace Sprites

// The game screen's bars, in canvas units (1080 wide): the board keeps its bottles out of them.
// The bottom strip a banner ad takes (the demo banner's height) and where a tall panel stands: the
// middle of the screen above that strip, so its edges and corners stay in view on every shape.
namespace Placement {
inline constexpr float kBannerHeight = 160.0f;
inline constexpr float kTallPanelY = kBannerHeight / 2;
}  // namespace Placement

namespace GameBars {
inline constexpr float kTopBarCentre = 130.0f;  // below the top
inline constexpr float kTopBarHeight = 110.0f;
inline constexpr float kBoosterBarCentre = 270.0f;  // above the bottom, over the banner strip
inline constexpr float kBoosterBarHeight = 200.0f;
inline constexpr float kCanvasWidth = 1080.0f;  // the reference the game's canvases expand from
inline constexpr float kCanvasHeight = 1920.0f;
inline constexpr float kTopBarBottom = kTopBarCentre + kTopBarHeight / 2;
inline constexpr float kBoosterBarTop = kBoosterBarCentre + kBoosterBarHeight / 2;
}  // namespace GameBars

}  // namespace Vialora::Style
