// Latitude, longitude and metres of a unit from its sheet's map settings.
// Expected values are worked out by hand in the comments.
#include "core/mapposition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tarven {
namespace {

// The texts of an angle: degrees, the degree sign, minutes and seconds.
std::string angle(const std::string& deg, const std::string& min, const std::string& sec) {
    return deg + "\xB0 " + min + "' " + sec + "\"";
}

class MapPosition : public ::testing::Test {
protected:
    MapPosition() {
        auto map = p->sheetMap(2);
        map.xDegrees() = 79;
        map.yDegrees() = 36;
        map.screenWidth() = 1000;
        map.screenHeight() = 500;
        unit().sheet = 2;
    }
    unitrec& unit() { return p->units[9]; }
    std::unique_ptr<Project> p = std::make_unique<Project>();
    std::string lat, lon;
};

TEST_F(MapPosition, LatitudeAndLongitudeTexts) {
    // At the corner the unit reads the corner; 0 seconds with " #0.##".
    unitlatlong(*p, 9, lat, lon);
    EXPECT_EQ(lat, angle("36", "0", "0."));
    EXPECT_EQ(lon, angle("79", "0", "0."));

    // At the foot of the screen: 500 m / 29.8 m per second = 16.78 seconds
    // south of 36 degrees: 35 degrees 59 minutes 43.22 seconds.
    unit().ystart = 5895;
    unitlatlong(*p, 9, lat, lon);
    EXPECT_EQ(lat, angle("35", "59", "43.22"));

    // Corner seconds beyond 60 carry into the minutes.
    unit().ystart = 0;
    p->sheetMap(2).xSeconds() = 75;
    unitlatlong(*p, 9, lat, lon);
    EXPECT_EQ(lon, angle("79", "1", "15."));

    // Half the width east: 500 m / (29.8 cos 36 = 24.109 m) = 20.739 s west
    // of 79 degrees 1 minute 15 seconds: 79 degrees 0 minutes 54.26 seconds.
    unit().xstart = 4388;
    unitlatlong(*p, 9, lat, lon);
    const double m = 29.8 * std::cos(36 * 3.141592 / 180);
    const double s = 75 - 1000.0 * 4388 / m / 8775;
    EXPECT_NEAR(s, 54.26, 0.005);
    EXPECT_EQ(lon, angle("79", "0", "54.26"));

    // A width of 0 keeps the corner's longitude.
    p->sheetMap(2).screenWidth() = 0;
    unitlatlong(*p, 9, lat, lon);
    EXPECT_EQ(lon, angle("79", "1", "15."));
}

TEST_F(MapPosition, ManyMinutesAreBorrowedAtOnceAndAPoleEnds) {
    // 30000 m south at 29.8 m per second: 1006.71 s = 16 minutes 46.71 s,
    // from 36 degrees 0 minutes 10 seconds: 35 degrees 43 minutes 23.29 s.
    p->sheetMap(2).ySeconds() = 10;
    p->sheetMap(2).screenHeight() = 30000;
    unit().ystart = 5895;
    unitlatlong(*p, 9, lat, lon);
    EXPECT_EQ(lat, angle("35", "43", "23.29"));

    // At the pole a second of longitude is next to nothing wide; the texts
    // still come back.
    p->sheetMap(2).yDegrees() = 90;
    p->sheetMap(2).screenWidth() = 30000;
    unit().xstart = 8775;
    unitlatlong(*p, 9, lat, lon);
    EXPECT_FALSE(lon.empty());
    p->sheetMap(2).yDegrees() = 90;
    p->sheetMap(2).yMinutes() = 0;
    p->sheetMap(2).ySeconds() = 1; // cos below 1e-6 / 29.8: the corner's longitude
    unitlatlong(*p, 9, lat, lon);
    EXPECT_FALSE(lon.empty());
}

TEST_F(MapPosition, MetresFromTheCorner) {
    // The corner of sheet 1 (n = -1): 36 degrees 10 minutes north, 79 west.
    auto one = p->sheetMap(1);
    one.yDegrees() = 36;
    one.yMinutes() = 10;
    one.xDegrees() = 79;
    float x = 0, y = 0;
    unitposition(*p, -1, x, y);
    // 30.922 x (36 x 3600 + 600) = 4026044.4; x: 30.922 cos(36.1667 deg) x 284400.
    EXPECT_NEAR(y, 4026044.4, 0.5);
    EXPECT_NEAR(x, 30.922 * std::cos(36.1666667 * 3.141592 / 180) * 284400, 1.0);

    // Unit 9 on sheet 2 at (8775, 5895): the full width and height off the corner.
    unit().xstart = 8775;
    unit().ystart = 5895;
    float x0 = 0, y0 = 0;
    unitposition(*p, 9, x, y);
    unit().xstart = unit().ystart = 0;
    unitposition(*p, 9, x0, y0);
    EXPECT_NEAR(x0 - x, 1000, 0.5);
    EXPECT_NEAR(y0 - y, 500, 0.5);
    // Width and height of 0.1 m or less count as 100 m and 60 m.
    p->sheetMap(2).screenWidth() = 0;
    p->sheetMap(2).screenHeight() = 0;
    unit().xstart = 8775;
    unit().ystart = 5895;
    unitposition(*p, 9, x, y);
    EXPECT_NEAR(x0 - x, 100, 0.5);
    EXPECT_NEAR(y0 - y, 60, 0.5);
}

TEST_F(MapPosition, AUnitOffTheSheetsHasNoPosition) {
    for (int sheet : {0, 8, -1, 300}) {
        unit().sheet = static_cast<std::int16_t>(sheet);
        lat = lon = "x";
        unitlatlong(*p, 9, lat, lon);
        EXPECT_EQ(lat, "");
        EXPECT_EQ(lon, "");
        float x = 1, y = 1;
        unitposition(*p, 9, x, y);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
    }
    for (int n : {-2, 402, 30000}) {
        unitlatlong(*p, n, lat, lon);
        EXPECT_EQ(lat, "");
    }
}

} // namespace
} // namespace tarven
