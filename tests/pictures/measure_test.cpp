// The measurements the manual's pictures are drawn from, against what the processing is
// known to do.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/pictures/measure.h"

namespace {

// Value of the curve at x (the point nearest to it).
double at(const std::vector<Point>& curve, double x) {
    return std::min_element(curve.begin(), curve.end(),
                            [x](const Point& a, const Point& b) { return std::abs(a.x - x) < std::abs(b.x - x); })
        ->y;
}

// The first frequency where the response has fallen by 3 dB.
double cornerHz(const std::vector<Point>& response) {
    for (const Point& p : response)
        if (p.y < -3.0) return p.x;
    return 0.0;
}

TEST(SoundMeasures, TheDefaultProgramPassesTheSineUntouched) {
    // Both stages' gains are 0 and the dry signal is mixed in at 1.
    const std::vector<double> levels = harmonicLevels(0);
    ASSERT_EQ(levels.size(), static_cast<std::size_t>(kHarmonics));
    EXPECT_NEAR(levels[0], kSpectrumLevel, 0.05);
    for (int k = 1; k < kHarmonics; ++k) EXPECT_LT(levels[k], -100.0) << "harmonic " << k + 1;

    const std::vector<Point> curve = levelCurve(0);
    EXPECT_EQ(curve.front().x, -60.0);
    EXPECT_EQ(curve.back().x, 0.0);
    for (const Point& p : curve) EXPECT_NEAR(p.y, p.x, 0.05);
}

TEST(SoundMeasures, ADrivenProgramAddsHarmonics) {
    const std::vector<double> levels = harmonicLevels(7);  // Broken nasty
    EXPECT_GT(levels[1], -60.0);
    EXPECT_GT(levels[2], -60.0);
}

TEST(SoundMeasures, TheOutputStageCurveIsTheStagesCurve) {
    // The curve's known values, through a ladder whose gain at DC is 1.000164.
    struct Case {
        double v, normal, alt;
    };
    for (const Case& c : {Case{0.5, 0.5, 0.8}, Case{-0.5, -1.0 / 3.0, 0.0}, Case{1.0, 0.8, 0.99329},
                          Case{-1.0, -2.0 / 3.0, -0.93333}, Case{0.0, 0.0, 0.0}}) {
        EXPECT_NEAR(at(outputStageCurve(false), c.v), c.normal, 2e-4) << c.v;
        EXPECT_NEAR(at(outputStageCurve(true), c.v), c.alt, 2e-4) << c.v;
    }
}

TEST(SoundMeasures, TheBandFilterOpensAsTheFreqKnobTurnsUp) {
    double previous = 0.0;
    for (float v : {0.1f, 0.3f, 0.5f, 0.8f}) {
        const std::vector<Point> response = bandResponse(v);
        EXPECT_NEAR(response.front().y, 0.0, 0.5) << v;  // flat at low frequencies
        const double corner = cornerHz(response);
        EXPECT_GT(corner, previous * 1.5) << v;
        previous = corner;
    }
}

}  // namespace
