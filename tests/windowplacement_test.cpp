/*
 * Checks where a 640 x 480 window's top-left corner goes on a screen's available area: centred
 * when it fits, and pinned to the area's left or top edge in a direction where the window is
 * larger than the area. Areas offset by panels or by a second screen show that the area's origin
 * is added.
 */
#include "core/windowplacement.h"

#include <gtest/gtest.h>

namespace rowsmith {
namespace {

// An available area on the screen and the corner expected for the fixed 640 x 480 window.
struct PlacementCase {
    const char* name;
    QRect available;
    QPoint topLeft;
};

class WindowPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(WindowPlacementTest, PutsTheTopLeftCornerOnTheAvailableArea) {
    EXPECT_EQ(windowTopLeft(QSize(640, 480), GetParam().available), GetParam().topLeft);
}

// Centring halves the spare room and adds the area's origin: (1280 - 640) / 2 = 320 and (1024 -
// 480) / 2 = 272. Below a 28-pixel panel, 28 + (996 - 480) / 2 = 286; on the second screen, 1280 +
// (1024 - 640) / 2 = 1472 and (768 - 480) / 2 = 144. Where the area is narrower or shorter than
// the window, that coordinate is the area's own edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPlacementTest,
    ::testing::Values(
        PlacementCase{"FitsAndIsCentred", QRect(0, 0, 1280, 1024), QPoint(320, 272)},
        PlacementCase{"FitsExactly", QRect(0, 0, 640, 480), QPoint(0, 0)},
        PlacementCase{"WiderThanTheAreaStartsAtItsLeftEdge", QRect(0, 0, 600, 1024),
                      QPoint(0, 272)},
        PlacementCase{"TallerThanTheAreaStartsAtItsTopEdge", QRect(0, 0, 1280, 400),
                      QPoint(320, 0)},
        // 1280 x 1024 pixels at three times the scale.
        PlacementCase{"LargerBothWaysStartsAtItsCorner", QRect(0, 0, 426, 341), QPoint(0, 0)},
        PlacementCase{"BelowATopPanelCentredInWhatIsLeft", QRect(0, 28, 1280, 996),
                      QPoint(320, 286)},
        PlacementCase{"TallerThanTheAreaBelowATopPanel", QRect(0, 28, 1280, 400), QPoint(320, 28)},
        PlacementCase{"LargerThanTheAreaBesideTwoPanels", QRect(64, 28, 400, 300), QPoint(64, 28)},
        PlacementCase{"OnASecondScreenToTheRight", QRect(1280, 0, 1024, 768), QPoint(1472, 144)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace rowsmith
