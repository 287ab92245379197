/*
 * Runs the widget system through real frames: a scene is loaded or a small canvas is built in
 * code, pointer and key events are queued, frames are run, and positions, values and listener
 * counts are read back. Queued input takes effect only when a frame runs, so the helpers pair the
 * two. Positions are in screen pixels with y growing upwards, while sizes set on widgets are
 * canvas units, which the canvas's scale turns into pixels. The scaler and text layout are also
 * asked directly, without a frame.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_system.h"
#include "support/test_game.h"

namespace {

using engine::Vec2;
using testing_support::TestGame;

/// The widget demo scene, laid out on a screen of the given size.
class WidgetsTest : public ::testing::Test {
protected:
    // The screen size is set before the load so that the scene is laid out for it from the start.
    // The frames let loading and layout finish before positions are read.
    void Open(int width = 1280, int height = 720) {
        Input().SetScreenSize(width, height);
        game->Scenes().Load("Widgets");
        game.Frames(2);
    }
    engine::Input& Input() { return game->Get<engine::Input>(); }
    engine::WidgetSystem& Widgets() { return game->Get<engine::WidgetSystem>(); }
    // Throws for a path that finds nothing, and for an object whose transform is no RectTransform,
    // so a renamed widget fails the test by an exception and not by a null pointer.
    engine::RectTransform& Rect(const std::string& path) {
        engine::SceneObject* o = game->Find(path);
        if (!o) throw std::runtime_error("no " + path);
        return dynamic_cast<engine::RectTransform&>(o->GetTransform());
    }
    /// Counts the clicks of the button at `path`.
    int& Clicks(const std::string& path) {
        auto* button = Rect(path).GetComponent<engine::Button>();
        // The listener keeps a reference into the map, which holds because std::map does not move
        // its entries when others are added. Asking twice for one path adds a second listener, and
        // a click then counts twice.
        int& n = counts_[path];
        button->onClick.AddListener([&n] { ++n; });
        return n;
    }
    // The frame delivers the event. Tap therefore spreads its press and release over two frames,
    // as a finger would.
    void Press(Vec2 at) {
        Input().QueuePointer(0, at, true);
        game.Frames(1);
    }
    void Release(Vec2 at) {
        Input().QueuePointer(0, at, false);
        game.Frames(1);
    }
    void Tap(Vec2 at) {
        Press(at);
        Release(at);
    }
    Vec2 Center(const std::string& path) { return Widgets().ScreenCenter(Rect(path)); }
    /// Screen pixels: lower-left and upper-right corners.
    std::pair<Vec2, Vec2> Bounds(const std::string& path) {
        auto c = Widgets().ScreenCorners(Rect(path));
        return {c[0], c[2]};
    }

    TestGame game;
    std::map<std::string, int> counts_;
};

TEST_F(WidgetsTest, AnchorsAndTheScalerPlaceRectanglesOnEveryScreenShape) {
    struct Case {
        int width, height;
    };
    for (Case c : {Case{1024, 768}, Case{1280, 720}, Case{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Open(c.width, c.height);
        float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // Matched to the height of 1280x720.
        float scale = h / 720;
        auto* canvas = game->Find("Canvas")->GetComponent<engine::Canvas>();
        EXPECT_NEAR(canvas->ScaleFactor(), scale, 1e-4);
        // Stretched to the whole screen.
        auto [bgLo, bgHi] = Bounds("Canvas/Background");
        EXPECT_NEAR(bgLo.x, 0, 0.5);
        EXPECT_NEAR(bgLo.y, 0, 0.5);
        EXPECT_NEAR(bgHi.x, w, 0.5);
        EXPECT_NEAR(bgHi.y, h, 0.5);
        // Pinned to the top centre, 14 units down.
        auto [headLo, headHi] = Bounds("Canvas/Heading");
        // At 2560x1080 the top edge is expected at 1080 - 14 * 1.5 = 1059.
        EXPECT_NEAR(headHi.y, h - 14 * scale, 0.5);
        EXPECT_NEAR((headLo.x + headHi.x) / 2, w / 2, 0.5);
        // Centred panels, 320 units apart, all on the screen.
        EXPECT_NEAR(Center("Canvas/LevelList").x - Center("Canvas/Progress").x, 320 * scale, 0.5);
        EXPECT_NEAR(Center("Canvas/Progress").x, w / 2, 0.5);
        // 1024x768 is the tight case: the canvas is 1024 / 1.067 = 960 units wide, so LevelList,
        // centred 320 right of the middle, has 160 units left to the screen's edge.
        for (const char* panel : {"Canvas/Controls", "Canvas/LevelList"}) {
            auto [lo, hi] = Bounds(panel);
            EXPECT_GE(lo.x, 0) << panel;
            EXPECT_LE(hi.x, w) << panel;
            EXPECT_GE(lo.y, 0) << panel;
        }
        // A stretched child keeps its insets: the title bar spans its panel.
        auto [panelLo, panelHi] = Bounds("Canvas/Controls");
        auto [barLo, barHi] = Bounds("Canvas/Controls/TitleBar");
        EXPECT_NEAR(barLo.x, panelLo.x, 0.5);
        EXPECT_NEAR(barHi.x, panelHi.x, 0.5);
        EXPECT_NEAR(barHi.y, panelHi.y, 0.5);
    }
}

// The scaler's reference size is left at its default, and the numbers follow from 1280x720. At
// 1024x768 the ratios are 0.8 for the width and 1.067 for the height: Expand takes the smaller,
// Shrink the larger. At 2560x1080 they are 2 and 1.5, so Expand gives 1.5 and Shrink 2.
TEST(CanvasScaler, ExpandKeepsTheWholeReferenceInViewAndShrinkFillsTheScreen) {
    using Mode = engine::CanvasScaler::ScreenMatchMode;
    struct Case {
        Mode mode;
        int width, height;
        float scale;
    };
    for (Case c : {Case{Mode::Expand, 1280, 720, 1}, Case{Mode::Expand, 1024, 768, 0.8f},
                   Case{Mode::Expand, 2560, 1080, 1.5f}, Case{Mode::Shrink, 1024, 768, 768 / 720.0f},
                   Case{Mode::Shrink, 2560, 1080, 2}, Case{Mode::MatchWidthOrHeight, 1024, 768, 768 / 720.0f}}) {
        engine::CanvasScaler scaler;
        // Weighs the match fully towards the height. It must not leak into the other modes: Expand
        // at 1024x768 still gives the width's 0.8.
        scaler.matchWidthOrHeight = 1;
        scaler.screenMatchMode = c.mode;
        EXPECT_NEAR(scaler.ScaleFor(c.width, c.height), c.scale, 1e-5) << c.width << "x" << c.height;
    }
}

TEST_F(WidgetsTest, AWindowLayerInsideACanvasCoversTheScreenAndItsStretchedChildrenToo) {
    for (auto [width, height] : {std::pair{1024, 768}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Open(width, height);
        engine::SceneObject* layer = game->Instantiate("UI/FWindow", &game->Find("Canvas")->GetTransform());
        ASSERT_NE(layer, nullptr);
        engine::SceneObject& dim = game->CreateObject("Dim");
        auto& rect = dim.AddComponent<engine::RectTransform>();
        rect.SetParent(&layer->GetTransform(), false);
        // Anchors at opposite corners with no size of its own make the rectangle follow its
        // parent's edges, so Dim covers the screen only if the layer itself does.
        rect.anchorMin = Vec2(0);
        rect.anchorMax = Vec2(1);
        rect.sizeDelta = Vec2(0);
        dim.AddComponent<engine::Image>();
        engine::SceneObject& box = game->CreateObject("Box");
        auto& boxRect = box.AddComponent<engine::RectTransform>();
        boxRect.SetParent(&layer->GetTransform(), false);
        boxRect.sizeDelta = {200, 100};
        boxRect.SetAnchoredPosition({0, 0});
        game.Frames(2);
        auto [lo, hi] = Bounds("Canvas/FWindow/Dim");
        EXPECT_NEAR(lo.x, 0, 0.5);
        EXPECT_NEAR(lo.y, 0, 0.5);
        EXPECT_NEAR(hi.x, width, 0.5);
        EXPECT_NEAR(hi.y, height, 0.5);
        // Sized once, by the outer canvas's scale: a 200 by 100 box in the middle.
        float scale = static_cast<float>(height) / 720;
        auto [boxLo, boxHi] = Bounds("Canvas/FWindow/Box");
        EXPECT_NEAR(boxHi.x - boxLo.x, 200 * scale, 0.5);
        EXPECT_NEAR(boxHi.y - boxLo.y, 100 * scale, 0.5);
        EXPECT_NEAR(Center("Canvas/FWindow/Box").x, width / 2.0f, 0.5);
        game->Destroy(*layer);
    }
}

TEST_F(WidgetsTest, ARowPlacesItsChildrenEdgeToEdgeWhateverTheirPivotsAndScales) {
    Open();
    struct Case {
        Vec2 rowPivot, childPivot;
        float scale;
    };
    // The pivots differ between row and cells, and the scales shrink and enlarge the cells,
    // because a layout that places pivots or ignores scale would still pass the plain centred
    // case.
    for (Case c :
         {Case{{0.5f, 0.5f}, {0.5f, 0.5f}, 1}, Case{{0, 1}, {0, 1}, 1}, Case{{1, 0}, {1, 0}, 1},
          Case{{0.5f, 0.5f}, {0.2f, 0.9f}, 1}, Case{{0, 0}, {0.5f, 0.5f}, 0.5f}, Case{{0.5f, 0.5f}, {1, 1}, 2}}) {
        SCOPED_TRACE(testing::Message() << "pivots " << c.rowPivot.x << "," << c.rowPivot.y << " and " << c.childPivot.x
                                        << "," << c.childPivot.y << ", scale " << c.scale);
        engine::SceneObject& row = game->CreateObject("Row");
        auto& rowRect = row.AddComponent<engine::RectTransform>();
        rowRect.SetParent(&game->Find("Canvas")->GetTransform(), false);
        rowRect.pivot = c.rowPivot;
        rowRect.sizeDelta = {600, 100};
        rowRect.SetAnchoredPosition({0, 0});
        auto& group = row.AddComponent<engine::HorizontalLayoutGroup>();
        group.spacing = 10;
        // With expanding and size control off, the group may move the cells but not resize them,
        // so they stay 100 by 40 before their own scale.
        group.childForceExpandWidth = group.childForceExpandHeight = false;
        group.childControlWidth = group.childControlHeight = false;
        group.padding.left = 20;
        group.padding.top = 5;
        std::vector<engine::RectTransform*> cells;
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& cell = game->CreateObject("Cell" + std::to_string(i));
            auto& rect = cell.AddComponent<engine::RectTransform>();
            rect.SetParent(&rowRect, false);
            rect.pivot = c.childPivot;
            rect.sizeDelta = {100, 40};
            rect.SetLocalScale(engine::Vec3(c.scale));
            cells.push_back(&rect);
        }
        game.Frames(2);
        auto [rowLo, rowHi] = Bounds("Canvas/Row");
        float k = (rowHi.x - rowLo.x) / 600;  // Screen pixels a unit.
        float left = rowLo.x + 20 * k;
        // Walks the row from the left padding, taking the next cell's expected edge from the last
        // one's real right edge. At scale 0.5 and one pixel a unit, the cells start 20, 80 and 140
        // from the row's left: 50 wide with gaps of 10. At scale 2 they start at 20, 230 and 440
        // and run past the row's 600, and are still not squeezed.
        for (auto* cell : cells) {
            auto corners = Widgets().ScreenCorners(*cell);
            EXPECT_NEAR(corners[0].x, left, 0.5) << cell->Object().Name();
            EXPECT_NEAR(corners[2].x - corners[0].x, 100 * c.scale * k, 0.5);
            EXPECT_NEAR(corners[2].y, rowHi.y - 5 * k, 0.5) << "hung from the row's top padding";
            left = corners[2].x + 10 * k;
        }
        game->Destroy(row);
        // Lets the old row go before the next round looks up "Canvas/Row", which must find the new
        // one.
        game.Frames(1);
    }
}

TEST_F(WidgetsTest, ATapClicksTheTopmostButtonAndNotTheOneItCovers) {
    Open();
    int& garage = Clicks("Canvas/Controls/Body/Garage");
    Vec2 at = Center("Canvas/Controls/Body/Garage");
    // The label lets presses through to the button's picture.
    EXPECT_EQ(Widgets().Raycast(at)->Object().Name(), "Garage");
    Tap(at);
    EXPECT_EQ(garage, 1);
    // The button opened the dialog, whose dimmed backdrop now covers the button.
    ASSERT_TRUE(game->Find("Canvas/Dialog"));
    EXPECT_EQ(Widgets().Raycast(at)->Object().Name(), "Dim");
    // The same point as before now lands on the backdrop, which has to swallow the tap; the garage
    // count stays at 1.
    Tap(at);
    EXPECT_EQ(garage, 1);
    // A press that leaves its button before the release is no click either.
    Tap(Center("Canvas/Dialog/Frame/Close"));
    EXPECT_FALSE(game->Find("Canvas/Dialog"));
    Press(at);
    Release(Center("Canvas/Controls/Body/Play"));
    EXPECT_EQ(garage, 1);
}

TEST_F(WidgetsTest, ADragThatTheScrollViewTakesCancelsTheClick) {
    Open();
    const std::string level = "Canvas/LevelList/Body/Levels/Viewport/Content/Level1";
    int& clicks = Clicks(level);
    // A plain tap first, to show that the button does click; otherwise the unchanged count after
    // the drag would prove nothing.
    Tap(Center(level));
    EXPECT_EQ(clicks, 1);

    auto& content = Rect("Canvas/LevelList/Body/Levels/Viewport/Content");
    float before = content.AnchoredPosition().y;
    Vec2 start = Center(level);
    Press(start);
    for (int i = 1; i <= 10; ++i) {
        // Moves 12 pixels a frame, 120 in all, so that the view sees a drag growing step by step
        // and can take it over from the button.
        Input().QueuePointerMove(0, start + Vec2(0, 12.0f * static_cast<float>(i)));
        game.Frames(1);
    }
    // The content follows the pointer, so the button may still lie under it here. Being released
    // over the button must not be enough for a click once the view has the drag.
    Release(start + Vec2(0, 120));
    EXPECT_EQ(clicks, 1);
    // At this screen size a pixel is one unit. Half of the 120 is asked for, which leaves room for
    // the distance spent before the drag is recognised.
    EXPECT_GT(content.AnchoredPosition().y, before + 60);
    auto* view = game->Find("Canvas/LevelList/Body/Levels")->GetComponent<engine::ScrollView>();
    EXPECT_LT(view->VerticalNormalizedPosition(), 0.99f);
}

TEST_F(WidgetsTest, AKeyNamedOnAButtonPressesIt) {
    Open();
    int& play = Clicks("Canvas/Controls/Body/Play");
    int& back = Clicks("Canvas/Progress/Body/Icons/Back");
    Input().QueueKey("Return", true);
    game.Frames(1);
    EXPECT_EQ(play, 0);  // A key clicks on its release, as a finger does.
    Input().QueueKey("Return", false);
    game.Frames(1);
    EXPECT_EQ(play, 1);

    // Escape is the back key: with the dialog open it closes the dialog, not what lies under it.
    Tap(Center("Canvas/Controls/Body/Garage"));
    // Press and release are queued together, before a frame has run; neither may be lost or merged
    // away.
    Input().QueueKey("Escape", true);
    Input().QueueKey("Escape", false);
    game.Frames(2);
    EXPECT_FALSE(game->Find("Canvas/Dialog"));
    EXPECT_EQ(back, 0);
    // With the dialog gone the same key now reaches the Back button beneath, which shows that the
    // dialog had been holding it off.
    Input().QueueKey("Escape", true);
    Input().QueueKey("Escape", false);
    game.Frames(2);
    EXPECT_EQ(back, 1);
}

/// A pedal that a key holds down, as the drive screen's are.
class HeldKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& canvas = game->CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>().sizeDelta = {1280, 720};
        canvas.AddComponent<engine::Canvas>();
        // The canvas is centred, so the pedal spans 200 to 400 across and stays clear of the
        // button, which spans -100 to 100. A key has to reach its widget as a press at its place
        // would, so what lies over it matters.
        pedal = &Widget("Gas", canvas, {200, 200});
        dynamic_cast<engine::RectTransform&>(pedal->GetTransform()).SetAnchoredPosition({300, 0});
        pedal->AddComponent<engine::KeyShortcut>().keys = {"Up"};
        auto& listener = engine::PointerListener::On(*pedal);
        listener.Add(engine::PointerHandler::kDown, [this](engine::SceneObject&, engine::PointerEvent&) { ++downs; });
        listener.Add(engine::PointerHandler::kUp, [this](engine::SceneObject&, engine::PointerEvent&) { ++ups; });
        button = &Widget("Next", canvas, {200, 100});
        button->AddComponent<engine::Button>().onClick.AddListener([this] { ++clicks; });
        button->AddComponent<engine::KeyShortcut>().keys = {"Return"};
        // Added last and as large as the canvas, so while active it lies over the pedal and the
        // button and keeps key presses from them. It starts hidden.
        cover = &Widget("Tip", canvas, {1280, 720});
        cover->SetActive(false);
        game.Frames(1);
    }
    // The Image gives the widget a picture for presses to land on. Widgets made later lie over
    // earlier ones.
    engine::SceneObject& Widget(const std::string& name, engine::SceneObject& parent, Vec2 size) {
        auto& o = game->CreateObject(name, &parent.GetTransform());
        o.AddComponent<engine::RectTransform>().sizeDelta = size;
        o.AddComponent<engine::Image>();
        return o;
    }
    void Key(const char* name, bool down) {
        game->Get<engine::Input>().QueueKey(name, down);
        game.Frames(1);
    }
    TestGame game;
    engine::SceneObject* pedal = nullptr;
    engine::SceneObject* button = nullptr;
    engine::SceneObject* cover = nullptr;
    int downs = 0, ups = 0, clicks = 0;
};

TEST_F(HeldKeyTest, AHeldKeyHoldsItsPedalAgainOnceThePedalIsBack) {
    Key("Up", true);
    EXPECT_EQ(downs, 1);
    pedal->SetActive(false);  // a tip hides the controls
    game.Frames(3);
    pedal->SetActive(true);
    game.Frames(1);
    EXPECT_EQ(downs, 2) << "the key still held presses the pedal again";
    game.Frames(3);
    EXPECT_EQ(downs, 2) << "once";
    Key("Up", false);
    // Two presses but one release: a plain PointerListener hears nothing when its object is
    // hidden, so its counts need not pair up. PressEvents, tested below, does pair them.
    EXPECT_EQ(ups, 1);

    cover->SetActive(true);  // a tip over the controls
    // The key goes down while the cover is on, so the press is held back, not dropped: it arrives
    // in the frame after the cover is gone.
    Key("Up", true);
    EXPECT_EQ(downs, 2) << "covered, the pedal is not pressed";
    cover->SetActive(false);  // tapped away
    game.Frames(1);
    EXPECT_EQ(downs, 3);
    Key("Up", false);
    EXPECT_EQ(ups, 2);
    game.Frames(3);
    // The release also ends the waiting; otherwise the pedal would be pressed again with no key
    // down.
    EXPECT_EQ(downs, 3) << "released, nothing waits";
}

// A held control's bound press and release come in pairs: hiding it while held releases it once,
// and the key still held presses it again when it is back.
TEST_F(HeldKeyTest, AHeldControlIsReleasedWhenItIsHidden) {
    auto& throttle = Widget("Throttle", *game->Find("Canvas"), {200, 200});
    dynamic_cast<engine::RectTransform&>(throttle.GetTransform()).SetAnchoredPosition({-300, 0});
    throttle.AddComponent<engine::KeyShortcut>().keys = {"W"};
    auto& held = throttle.AddComponent<engine::PressEvents>();
    int pressed = 0, released = 0;
    held.onDown.AddListener([&] { ++pressed; });
    held.onUp.AddListener([&] { ++released; });
    game.Frames(1);

    Key("W", true);
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(held.IsHeld());
    // The release has to come from within SetActive, as the next line checks it before a frame has
    // run. A control that waited for the frame would stay held while hidden.
    throttle.SetActive(false);
    EXPECT_EQ(released, 1) << "hidden while held";
    EXPECT_FALSE(held.IsHeld());
    game.Frames(2);
    throttle.SetActive(true);
    game.Frames(1);
    EXPECT_EQ(pressed, 2) << "the key still held presses it again";
    Key("W", false);
    EXPECT_EQ(released, 2);
    throttle.SetActive(false);
    EXPECT_EQ(released, 2) << "a control not held is not released again";
}

// The opposite of the pedal's rule: a pedal may take up a key that is already down, but a click
// needs a press that began on the button. Otherwise the Return that was meant for a tip would also
// press what the tip uncovers.
TEST_F(HeldKeyTest, AHeldKeyNeverClicksAButtonThatTurnsUpUnderIt) {
    cover->SetActive(true);
    Key("Return", true);
    cover->SetActive(false);
    game.Frames(2);
    Key("Return", false);
    EXPECT_EQ(clicks, 0);
    Key("Return", true);
    Key("Return", false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ToggleAndSliderFollowPresses) {
    Open();
    auto* sound = Rect("Canvas/Controls/Body/Sound").GetComponent<engine::Toggle>();
    // Asserted because a tap flips the value: the checks below hold only from a toggle that starts
    // on.
    ASSERT_TRUE(sound->isOn);
    Tap(Center("Canvas/Controls/Body/Sound"));
    EXPECT_FALSE(sound->isOn);
    EXPECT_FALSE(game->Find("Canvas/Controls/Body/Sound/Box/Check"));

    auto* volume = Rect("Canvas/Controls/Body/Volume").GetComponent<engine::Slider>();
    auto [lo, hi] = Bounds("Canvas/Controls/Body/Volume/HandleArea");
    // Taps a quarter of the way along the handle's track: on one from 100 to 300 that is 150. The
    // track is measured, not the whole slider, since the value follows the handle's range.
    Tap({lo.x + (hi.x - lo.x) * 0.25f, (lo.y + hi.y) / 2});
    EXPECT_NEAR(volume->value, 0.25f, 0.02f);
}

/// A text alone on a screen canvas of the reference size.
class TextTest : public ::testing::Test {
protected:
    // Lays nothing out by itself; the tests call LayoutAt with a scale of 1, so pixels equal
    // units. The game owns the returned text.
    engine::Text& MakeText(Vec2 size) {
        auto& root = game->CreateObject("Canvas");
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Canvas>();
        auto& o = game->CreateObject("Label", &root.GetTransform());
        o.AddComponent<engine::RectTransform>().sizeDelta = size;
        return o.AddComponent<engine::Text>();
    }
    TestGame game;
};

TEST_F(TextTest, WrappingAndBestFitKeepALongTextInsideItsRectangle) {
    engine::Text& text = MakeText({220, 70});
    text.text = "Park the bus between the cones without touching a single one of them";
    text.fontSize = 40;
    // Wrapped at 40 the lines keep to the width, but there are too many of them.
    engine::TextLayout wrapped = text.LayoutAt(1);
    EXPECT_LE(wrapped.width, 220);
    // At 40 pixels more than two lines cannot fit into a height of 70, which gives best fit
    // something to solve.
    EXPECT_GT(wrapped.lines.size(), 2u);
    EXPECT_GT(wrapped.height, 70);
    // Best fit shrinks it until it fits both ways.
    text.resizeTextForBestFit = true;
    text.resizeTextMinSize = 8;
    text.resizeTextMaxSize = 40;
    engine::TextLayout fitted = text.LayoutAt(1);
    EXPECT_LE(fitted.width, 220);
    EXPECT_LE(fitted.height, 70);
    EXPECT_LT(fitted.pixelSize, 40);
    // Well above the allowed minimum of 8, so that a fit which simply drops to the smallest size
    // does not pass.
    EXPECT_GE(fitted.pixelSize, 12);
    // A word longer than the line is broken inside it rather than left sticking out.
    text.resizeTextForBestFit = false;
    text.text = "Supercalifragilisticexpialidocious";
    EXPECT_LE(text.LayoutAt(1).width, 220);
}

TEST_F(TextTest, MarkupColoursTheMarkedPart) {
    engine::Text& text = MakeText({400, 60});
    text.text = "<color=#FF0000>Red</color> and <b>bold</b> <wave>";
    text.color = engine::Color(0, 0, 1);
    auto runs = text.Runs();
    // The four are "Red", " and ", "bold" and " <wave>": a run ends where the style changes, and
    // the spaces stay with the unmarked text around the tags.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Red");
    EXPECT_EQ(runs[0].color, engine::Color(1, 0, 0));
    EXPECT_EQ(runs[1].color, engine::Color(0, 0, 1));
    EXPECT_TRUE(runs[2].bold);
    EXPECT_EQ(runs[3].text, " <wave>");  // What is no tag of ours is shown as written.

    // In the drawn picture the marked word is red and the rest blue.
    text.text = "<color=#FF0000>RRRR</color> BBBB";
    engine::TextStyle style = text.StyleAt(1);
    engine::TextLayout layout = text.LayoutAt(1);
    engine::Picture pic = engine::WidgetFonts().Rasterise(layout, style, 400, 60);
    // The x at which the second piece, the unmarked one, begins. Pixels left of it belong to the
    // red word.
    int split = layout.lines[0].pieces[1].x;
    long red[2] = {0, 0}, blue[2] = {0, 0};
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const uint8_t* p = pic.Row(y) + x * 4;
            // Skips the empty ground and the faint edges of the letters, so that solid ink decides
            // the colour. A pixel is four bytes, with red first, blue third and alpha last.
            if (p[3] < 128) continue;
            int side = x < split ? 0 : 1;
            red[side] += p[0];
            blue[side] += p[2];
        }
    // The added 1 makes an empty picture fail: with both sums at 0 the test would be 0 > 1.
    EXPECT_GT(red[0], 10 * blue[0] + 1);
    EXPECT_GT(blue[1], 10 * red[1] + 1);
}

}  // namespace
