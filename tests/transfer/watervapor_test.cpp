// Water vapour of air. Expected numbers: transfer_reference.py beside this file.
#include "estimation/watervapor.h"

#include <gtest/gtest.h>

using namespace tarven;

TEST(WaterVapourPressure, ClosedFormAtRoomTemperatureAndBoiling) {
    EXPECT_NEAR(watervaporpressure(25), 23.6956073, 1e-6);
    // The closed form gives 921.7 at the boiling point, not 760.
    EXPECT_NEAR(watervaporpressure(100), 921.6989524, 1e-6);
}

TEST(WaterVapour, MoleFractionAndSecondResult) {
    double T = 25, RH = 1, y = -1, z = -1;
    watervapor(T, RH, y, z);
    EXPECT_NEAR(y, 0.03117843066, 1e-11); // 23.7 mmHg of 760
    EXPECT_NEAR(z, 2.295174198e-07, 1e-16);
    T = 40, RH = 0.5;
    watervapor(T, RH, y, z);
    EXPECT_NEAR(y, 0.03730205944, 1e-11);
    EXPECT_NEAR(z, 1.307215868e-07, 1e-16);
    EXPECT_EQ(T, 40.0);
    EXPECT_EQ(RH, 0.5);
}

TEST(WaterVapour, HumidityAndTemperatureLimitsComeBack) {
    // Over-saturated air counts as saturated.
    double T = 25, RH = 1.5, y = -1, z = -1;
    watervapor(T, RH, y, z);
    EXPECT_EQ(RH, 1.0);
    EXPECT_NEAR(y, 0.03117843066, 1e-11);
    // Below freezing a fixed fraction; the second result is left alone.
    T = -5, RH = 1, y = -1, z = -7;
    watervapor(T, RH, y, z);
    EXPECT_EQ(y, 0.006);
    EXPECT_EQ(z, -7.0);
    EXPECT_EQ(T, -5.0);
    // At or above boiling: all vapour, and the temperature comes back as 100.
    T = 120, z = -7;
    watervapor(T, RH, y, z);
    EXPECT_EQ(T, 100.0);
    EXPECT_EQ(y, 1.0);
    EXPECT_EQ(z, -7.0);
    T = 100;
    watervapor(T, RH, y, z);
    EXPECT_EQ(y, 1.0);
}
