/*
 * Builds the daily challenge's pop-up as a tree of UI objects and hands the pieces, as plain
 * pointers, to the components that run them. BuildPopupDailyChallenge makes the frame, the tabs
 * and the calendar view, then calls BuildPopupDailyCollection for the trophy list in the same
 * frame. Day cells, blank cells and trophy entries are passed on as builder functions, to be
 * called when one is needed. The list and the grid are inactive while their fields are filled,
 * because a component may use those fields as soon as it is enabled.
 */
#include "daily/daily_popups_layout.h"

#include <string>

#include "daily/callender_day.h"
#include "daily/callender_month.h"
#include "daily/popup_daily_challenge.h"
#include "daily/popup_daily_collection.h"
#include "platform/resource_store.h"
#include "platform/subscriptions.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui_sounds.h"
#include "presentation/ui_kit.h"

namespace Vialora {
namespace {

using namespace Ui;

// The grid: 7 columns by 6 rows of 120-unit cells, 130 apart.
constexpr int kColumns = 7, kRows = 6;
constexpr float kPitch = 130.0f, kCell = 120.0f;
constexpr glm::vec2 kGridCentre{0.0f, -70.0f};
constexpr glm::vec2 kGridSize{kColumns * kPitch, kRows* kPitch};
constexpr glm::vec4 kDimCup{0.30f, 0.33f, 0.45f, 0.9f};

// Offset of a slot from the grid's centre, counted row by row from the top left, y upwards: slot 0
// gives (-390, 325), slot 41 gives (390, -325).
glm::vec2 SlotPosition(int slot) {
    const int col = slot % kColumns, row = slot / kColumns;
    return {(col - (kColumns - 1) / 2.0f) * kPitch, ((kRows - 1) / 2.0f - row) * kPitch};
}

Engine::SpritePtr Sprite(const char* path) { return Engine::ResourceStore::Instance().LoadSprite(path); }

// The button's own image is the cell; the marks and the number are its children. The cell is made
// at the origin, so whoever asks for it has to place it.
CallenderDay& BuildDayCell(Transform& grid) {
    Engine::Button& b = MakeButton("Day", grid, "", {0.0f, 0.0f}, {kCell, kCell}, glm::vec4(1.0f));
    Engine::Image& cellImage = *b.gameObject().GetComponent<Engine::Image>();
    cellImage.SetSprite(Sprite("Images/Calendar/day"));
    cellImage.SetPreserveAspect(true);
    b.SetPressedColor({0.85f, 0.85f, 0.85f, 1.0f});
    Transform& t = b.transform();
    auto mark = [&](const char* name, const char* sprite) -> GameObject& {
        Engine::Image& image = MakeImage(name, t, {0.0f, 0.0f}, {kCell, kCell}, glm::vec4(1.0f), sprite);
        // The marks cover the whole button, so they must let a tap through to it.
        image.SetRaycastTarget(false);
        image.gameObject().SetActive(false);
        return image.gameObject();
    };
    GameObject& completed = mark("objCompleted", "Images/Calendar/day_done");
    GameObject& selected = mark("objSelected", "Images/Calendar/day_today");
    GameObject& selected2 = mark("objSelected2", "Images/Calendar/select");
    Engine::Text& number = Label("txtDay", t, "", 54, {0.0f, 4.0f}, {kCell, kCell});
    auto& day = b.gameObject().AddComponent<CallenderDay>();
    day.txtDay = &number;
    day.objCompleted = &completed;
    day.objSelected = &selected;
    day.objSelected2 = &selected2;
    day.imgCell = &cellImage;
    day.cellSprite = Sprite("Images/Calendar/day");
    day.cellSpriteOff = Sprite("Images/Calendar/day_locked");
    return day;
}

GameObject& BuildBlankCell(Transform& grid) { return Node("Blank", grid, {0.0f, 0.0f}, {kCell, kCell}); }

// PopupDailyCollection finds the children by these names (txtYear, iconCup, txtMonth, txtProgress)
// and skips a name it can't find, so a renamed child would stay unfilled without an error. Entries
// run left to right in rows: index 4 is column 1 of row 1, at x = 0 and y = -170 - 10 - 340 =
// -520.
GameObject& BuildTrophyEntry(Transform& content, int index) {
    // Columns and height must match the columns and rowHeight given to the list below, which sizes
    // its scrolling content from them.
    constexpr int columns = 3;
    constexpr float width = 300.0f, height = 340.0f;
    // The first row as far under the list's top edge as the rows are apart.
    const glm::vec2 at{(index % columns - 1) * width, -height / 2.0f - 10.0f - (index / columns) * height};
    Engine::Image& box =
        MakeImage("Trophy", content, at, {width - 20.0f, height - 20.0f}, {1.0f, 1.0f, 1.0f, 0.07f}, "", {0.5f, 1.0f});
    Transform& t = box.transform();
    Label("txtYear", t, "", 32, {0.0f, 135.0f}, {260.0f, 40.0f}).SetColor({0.75f, 0.8f, 0.95f, 1.0f});
    MakeImage("iconCup", t, {0.0f, 25.0f}, {190.0f, 190.0f}, glm::vec4(1.0f)).SetPreserveAspect(true);
    Label("txtMonth", t, "", 40, {0.0f, -90.0f}, {270.0f, 50.0f});
    Label("txtProgress", t, "", 40, {0.0f, -135.0f}, {270.0f, 50.0f}).SetColor(Colors::kButton);
    box.gameObject().SetActive(false);
    return box.gameObject();
}

}  // namespace

// The view starts inactive and is opened by the trophies tab; enabling it refreshes the list,
// which needs the template and the content set by then. The list keeps the address of `popup` to
// ask it for cups, so the pop-up must live as long as the list.
Engine::GameObject& BuildPopupDailyCollection(Transform& parent, PopupDailyChallenge& popup) {
    GameObject& view = Node("PopupDailyCollection", parent, {0.0f, 0.0f}, {1000.0f, 1560.0f});
    view.SetActive(false);
    // The list's well starts clear of the tabs above it.
    auto& contentRect = ScrollList(view.transform(), {0.0f, -115.0f}, {940.0f, 1190.0f});
    auto& list = view.AddComponent<PopupDailyCollection>();
    list.poupDaily = &popup;
    list.trophyContent = &contentRect;
    list.trophyTemplate = BuildTrophyEntry;
    list.columns = 3;
    list.rowHeight = 340.0f;
    return view;
}

Engine::GameObject& BuildPopupDailyChallenge(Transform& canvas) {
    GameObject& root = PanelRoot("PopupDailyChallenge", canvas, true);
    auto& popup = root.AddComponent<PopupDailyChallenge>();
    GameObject& frame = Frame(root, {0.0f, Style::Placement::kTallPanelY}, {1000.0f, 1560.0f}, "Daily Challenge");
    AddShowHideAnimation(popup, frame);
    Transform& f = frame.transform();

    Engine::Button& tabCalendar =
        MakeButton("tabCalendar", f, "Calendar", {-235.0f, 570.0f}, {430.0f, 100.0f}, Colors::kButton);
    Engine::Button& tabTrophies =
        MakeButton("tabTrophies", f, "Trophies", {235.0f, 570.0f}, {430.0f, 100.0f}, Colors::kButtonGrey);
    GameObject& calendar = Node("CalendarView", f, {0.0f, 0.0f}, {1000.0f, 1560.0f});
    Transform& c = calendar.transform();

    // The month and its steps, the year under the month with air between it and the weekdays.
    Engine::Button& prev = MakeButton("btnPrevMonth", c, "<", {-410.0f, 448.0f}, {110.0f, 110.0f}, Colors::kButtonBlue);
    Engine::Button& next = MakeButton("btnNextMonth", c, ">", {410.0f, 448.0f}, {110.0f, 110.0f}, Colors::kButtonBlue);
    // Awake binds the clicks of the buttons it finds in these fields, so they have to be set
    // before the pop-up is first activated.
    popup.btnPrevMonth = &prev;
    popup.btnNextMonth = &next;
    popup.txtMonth = &Label("txtMonth", c, "", 66, {0.0f, 474.0f}, {600.0f, 80.0f});
    popup.txtYear = &Label("txtYear", c, "", 42, {0.0f, 412.0f}, {600.0f, 50.0f});
    popup.txtYear->SetColor({0.75f, 0.8f, 0.95f, 1.0f});

    // The weekdays over the grid, Sunday first.
    static constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    // The labels take their x from slots 0 to 6, the grid's first row, so they stay over their
    // columns if the pitch changes; y is -70 + 390 + 35 = 355.
    for (int d = 0; d < kColumns; ++d) {
        Engine::Text& w = Label(std::string("txt") + kWeekdays[d], c, kWeekdays[d], 36,
                                {SlotPosition(d).x, kGridCentre.y + kGridSize.y / 2.0f + 35.0f}, {kCell, 50.0f});
        if (d == 0) w.SetColor({1.0f, 0.45f, 0.35f, 1.0f});
    }

    // The slot markers lie over the grid, so a cell copies its marker's place as it is.
    GameObject& markers = Node("tempModelPosDays", c, kGridCentre, kGridSize);
    // 42 slots cover the longest case: a month of 31 days that starts on a Saturday needs 6 + 31 =
    // 37, which reaches into the sixth row.
    for (int s = 0; s < kColumns * kRows; ++s)
        Node("Slot " + std::to_string(s), markers.transform(), SlotPosition(s), {kCell, kCell});
    GameObject& grid = Node("CallenderMonth", c, kGridCentre, kGridSize);
    grid.SetActive(false);
    auto& month = grid.AddComponent<CallenderMonth>();
    month.dayTemplate = BuildDayCell;
    month.emptyTemplate = BuildBlankCell;
    month.tempModelPosDays = &markers.transform();
    grid.SetActive(true);
    popup.callenderMonth = &month;

    // The month's trophy filling up from its base, its glow when full, and the challenge button.
    const glm::vec2 cupAt{-290.0f, -610.0f};
    Engine::Image& light =
        MakeImage("objRewardLight", c, cupAt, {300.0f, 300.0f}, glm::vec4(1.0f), "Images/Calendar/reward_light");
    light.SetRaycastTarget(false);
    popup.objRewardLight = &light.gameObject();
    popup.trophyCup = &MakeImage("trophyCup", c, cupAt, {230.0f, 230.0f}, kDimCup, "Images/Trophy/cup1");
    // The same cup twice in one place: the dim one whole, the bright one over it cut off at the
    // fill amount. With 15 of 30 days completed, the lower half is bright.
    popup.trophyFill = &MakeImage("trophyFill", c, cupAt, {230.0f, 230.0f}, glm::vec4(1.0f), "Images/Trophy/cup1");
    popup.trophyFill->SetType(Engine::ImageType::Filled);
    popup.trophyFill->SetFillMethod(Engine::FillMethod::Vertical);
    popup.trophyFill->SetFillOrigin(0);
    popup.trophyCup->SetRaycastTarget(false);
    popup.trophyFill->SetRaycastTarget(false);
    popup.txtProgress = &Label("txtProgress", c, "", 50, {cupAt.x + 235.0f, cupAt.y}, {180.0f, 70.0f});
    popup.txtProgress->SetColor(Colors::kButton);
    // Awake logs an error when the cup list is empty, so the cups are loaded before the pop-up is
    // activated.
    popup.LoadCups();
    Engine::Button& play =
        MakeButton("btnChallenge", c, "Play", {240.0f, -610.0f}, {420.0f, 150.0f}, Colors::kButtonGreen);
    play.gameObject().GetComponentInChildren<Engine::Text>()->SetFontSize(72);
    popup.btnChallenge = &play;

    GameObject& trophies = BuildPopupDailyCollection(f, popup);

    Engine::Button& close = MakeButton("btnClose", f, "X", {440.0f, 710.0f}, {100.0f, 100.0f}, Colors::kBadge);
    auto& subs = root.AddComponent<Engine::Subscriptions>();
    PopupDailyChallenge* p = &popup;
    // A second press while the closing animation runs still clicks but doesn't start the hiding
    // again.
    subs.Add(close.onClick.Subscribe([p] {
        if (p->Showing() && p->CurrentShowState() != Engine::ShowState::HideAnimation) p->Hide(true, nullptr);
        Engine::UiSounds::Click();
    }));
    // Makes the handler for either tab. The handler outlives this function, so it holds copied
    // pointers rather than the outer lambda's references.
    auto tab = [&calendar, &trophies, &tabCalendar, &tabTrophies](bool showTrophies) {
        return [cal = &calendar, list = &trophies, a = &tabCalendar, b = &tabTrophies, showTrophies] {
            cal->SetActive(!showTrophies);
            list->SetActive(showTrophies);
            a->gameObject().GetComponent<Engine::Image>()->SetColor(showTrophies ? Colors::kButtonGrey
                                                                                 : Colors::kButton);
            b->gameObject().GetComponent<Engine::Image>()->SetColor(showTrophies ? Colors::kButton
                                                                                 : Colors::kButtonGrey);
            Engine::UiSounds::Click();
        };
    };
    subs.Add(tabCalendar.onClick.Subscribe(tab(false)));
    subs.Add(tabTrophies.onClick.Subscribe(tab(true)));
    return root;
}

}  // namespace Vialora
