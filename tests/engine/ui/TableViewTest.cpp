#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TableView.h"
#include "support/LogCapture.h"

namespace {

using engine::TableView;
using engine::TableViewRow;
using engine::Vec2;

constexpr int kRows = 20;
constexpr float kRowHeight = 100;

// Rows of 100 points, each with a full-width menu item (in a menu at priority 20, after the table,
// as the level map has them). Reuses rows the table hands back.
struct Rows : engine::TableViewDataSource, engine::TableViewDelegate {
    int numberOfRows(TableView*) override { return count; }
    engine::Size rowSize(TableView*, int) override { return engine::Size(720, kRowHeight); }
    TableViewRow* rowAtIndex(TableView* table, int index) override {
        asked.push_back(index);
        TableViewRow* row = table->dequeueRow();
        if (row) {
            row->removeAllChildren();
        } else {
            row = TableViewRow::create();
            ++built;
        }
        engine::Menu* menu = engine::Menu::create();
        menu->setTouchPriority(20);
        menu->setPosition(Vec2());
        engine::MenuItem* item =
            engine::MenuItem::create([this, index](engine::Ref*) { activated.push_back(index); });
        item->setContentSize(engine::Size(720, kRowHeight));
        item->setPosition(Vec2(360, kRowHeight / 2));
        menu->addChild(item);
        row->addChild(menu);
        return row;
    }
    void rowTouched(TableView*, TableViewRow* row) override { touched.push_back(row->getIndex()); }
    void tableDidScroll(TableView*) override { ++scrolls; }

    int count = kRows;
    int built = 0;
    int scrolls = 0;
    std::vector<int> asked, touched, activated;
};

class TableViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        scene = runScene();
        // The view: x 0..720, y 100..600 in the world; the content is 2000 high.
        table = TableView::create(&rows, engine::Size(720, 500));
        table->setDelegate(&rows);
        table->setPosition(Vec2(0, 100));
        scene->addChild(table);
        table->reloadData();
        table->setContentOffset(Vec2(0, table->minOffsetY()));  // the top, row 0
        runFrames(1);
        rows.asked.clear();
    }
    float offset() const { return table->getContentOffset().y; }
    // A drag in even steps, one step per frame.
    void drag(Vec2 from, Vec2 to, int steps) {
        began(from);
        for (int i = 1; i <= steps; ++i) {
            moved(Vec2::lerp(from, to, static_cast<float>(i) / steps));
            runFrames(1);
        }
        ended(to);
    }

    Rows rows;
    engine::Scene* scene = nullptr;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, BuildsOnlyTheRowsInViewTopDown) {
    EXPECT_EQ(table->minOffsetY(), -1500);
    EXPECT_EQ(table->maxOffsetY(), 0);
    EXPECT_EQ(table->numberOfLiveRows(), 5u);  // rows 0..4; row 5 only touches the bottom edge
    for (int i = 0; i < 5; ++i) ASSERT_NE(table->rowAtIndex(i), nullptr) << i;
    EXPECT_EQ(table->rowAtIndex(5), nullptr);
    // Row 0 fills the top of the view, row 4 its bottom.
    EXPECT_EQ(table->rowAtIndex(0)->convertToWorldSpace(Vec2()), Vec2(0, 500));
    EXPECT_EQ(table->rowAtIndex(4)->convertToWorldSpace(Vec2()), Vec2(0, 100));

    table->setContentOffset(Vec2(0, -1450));  // half a row down
    EXPECT_EQ(rows.asked, (std::vector<int>{5}));
    EXPECT_EQ(table->numberOfLiveRows(), 6u);

    // Scrolling through everything reuses the rows that left.
    for (float y = -1450; y <= 0; y += 50) table->setContentOffset(Vec2(0, y));
    EXPECT_EQ(table->numberOfLiveRows(), 5u);
    EXPECT_NE(table->rowAtIndex(19), nullptr);
    EXPECT_LE(rows.built, 7);
    EXPECT_EQ(rows.asked.size(), 15u);  // rows 5..19, once each
}

TEST_F(TableViewTest, ShortContentSitsAtTheTopAndReloadKeepsTheOffset) {
    rows.count = 3;
    table->reloadData();
    EXPECT_EQ(table->minOffsetY(), 200);
    EXPECT_EQ(table->maxOffsetY(), 200);
    table->setContentOffset(Vec2(0, 200));
    EXPECT_EQ(table->numberOfLiveRows(), 3u);
    EXPECT_EQ(table->rowAtIndex(0)->convertToWorldSpace(Vec2()), Vec2(0, 500));

    rows.count = 0;
    table->reloadData();
    EXPECT_EQ(table->numberOfLiveRows(), 0u);
    EXPECT_EQ(offset(), 200);
}

TEST_F(TableViewTest, TapsReachTheRowAndItsMenuDragsMoveTheContent) {
    // Row 2 spans y 300..400 in the world.
    began(Vec2(300, 350));
    moved(Vec2(319, 369));  // 19 points on both axes: still a tap
    ended(Vec2(319, 369));
    EXPECT_EQ(rows.touched, (std::vector<int>{2}));
    EXPECT_EQ(rows.activated, (std::vector<int>{2}));
    EXPECT_EQ(offset(), -1500);

    rows.touched.clear();
    began(Vec2(300, 350));
    moved(Vec2(300, 370));  // 20 points: a drag, the content follows the finger
    ended(Vec2(300, 370));
    EXPECT_TRUE(rows.touched.empty());
    EXPECT_FLOAT_EQ(offset(), -1480);

    // Outside the view the table takes nothing.
    runSeconds(2);
    rows.touched.clear();
    tap(Vec2(300, 650));
    tap(Vec2(300, 50));
    EXPECT_TRUE(rows.touched.empty());
    table->setVisible(false);
    tap(Vec2(300, 350));
    EXPECT_TRUE(rows.touched.empty());
}

TEST_F(TableViewTest, ContentOffsetIsTakenAsGivenAndAnimatesOnRequest) {
    table->setContentOffset(Vec2(0, 50));  // past the bottom end, as asked
    EXPECT_EQ(offset(), 50);
    EXPECT_NE(table->rowAtIndex(19), nullptr);
    runSeconds(1);
    EXPECT_EQ(offset(), 50);  // nothing moves it without a touch
    table->bounceBack();
    runSeconds(TableView::kBounceDuration);
    EXPECT_EQ(offset(), 0);

    const int scrollsBefore = rows.scrolls;
    table->setContentOffset(Vec2(0, -1000), true);
    EXPECT_EQ(offset(), 0);
    runFrames(4);
    EXPECT_LT(offset(), 0);
    EXPECT_GT(offset(), -1000);
    runSeconds(TableView::kScrollDuration);
    EXPECT_EQ(offset(), -1000);
    EXPECT_GT(rows.scrolls, scrollsBefore);
}

TEST_F(TableViewTest, PulledPastAnEndItSpringsBack) {
    // Pull the top row down by 120 points, slowly, then hold still before letting go.
    began(Vec2(300, 300));
    for (int i = 1; i <= 12; ++i) {
        moved(Vec2(300, 300 - 10.0f * i));
        runFrames(1);
    }
    runFrames(10);
    ended(Vec2(300, 180));
    EXPECT_FLOAT_EQ(offset(), -1620);
    runFrames(1);
    EXPECT_GT(offset(), -1620);
    runSeconds(TableView::kBounceDuration);
    EXPECT_EQ(offset(), -1500);
    EXPECT_FALSE(table->isMoving());
}

TEST_F(TableViewTest, AFlickGlidesOnDeterministicallyAndStopsInsideTheEnds) {
    auto flick = [&] {
        table->setContentOffset(Vec2(0, -1500));
        drag(Vec2(300, 150), Vec2(300, 450), 5);  // 60 points a frame: 3600 points a second
        const float released = offset();
        runFrames(1);
        const float glide = offset() - released;
        runSeconds(5);
        return std::vector<float>{released, glide, offset()};
    };
    const std::vector<float> first = flick();
    EXPECT_FLOAT_EQ(first[0], -1200);
    EXPECT_GT(first[1], 30);  // keeps going upwards after the finger left
    EXPECT_FALSE(table->isMoving());
    EXPECT_GE(first[2], table->minOffsetY());
    EXPECT_LE(first[2], table->maxOffsetY());
    EXPECT_GT(first[2], -1200);
    EXPECT_EQ(flick(), first);

    // A flick towards the bottom end overshoots and comes back to it.
    table->setContentOffset(Vec2(0, -300));
    drag(Vec2(300, 150), Vec2(300, 450), 5);
    runSeconds(5);
    EXPECT_EQ(offset(), 0);
}

TEST_F(TableViewTest, WithoutBouncingItNeverPassesAnEnd) {
    table->setBounceable(false);
    drag(Vec2(300, 300), Vec2(300, 100), 4);
    EXPECT_EQ(offset(), -1500);
    table->setContentOffset(Vec2(0, -100));
    drag(Vec2(300, 150), Vec2(300, 450), 5);
    runSeconds(3);
    EXPECT_EQ(offset(), 0);
}

TEST_F(TableViewTest, DrawsClippedToItsView) {
    RecordingRenderer renderer;
    director().setRenderer(&renderer);
    runFrames(1);
    director().setRenderer(nullptr);
    ASSERT_EQ(renderer.clips.size(), 1u);
    EXPECT_EQ(renderer.clips[0], engine::Rect(0, 100, 720, 500));
    EXPECT_EQ(renderer.clipDepth, 0);
}

TEST_F(TableViewTest, AMissingRowLeavesItsSlotEmptyWithOneLine) {
    struct Sparse : Rows {
        TableViewRow* rowAtIndex(TableView* table, int index) override {
            return index % 2 ? nullptr : Rows::rowAtIndex(table, index);
        }
    } sparse;
    testing_support::LogCapture log;
    table->setDataSource(&sparse);
    table->reloadData();
    EXPECT_EQ(table->numberOfLiveRows(), 3u);
    table->setContentOffset(Vec2(0, -1000));
    EXPECT_EQ(log.lines().size(), 1u);
    table->setDataSource(&rows);
}

}  // namespace
