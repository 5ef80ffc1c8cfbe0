/*
 * Checks the knob geometry helpers against worked numbers. TickStep and TickProportions turn a
 * knob's interval and range into tick positions as proportions of the travel. ZoneArcs cuts the
 * travel from the start angle up to the value into arcs coloured by zone. Measure places and sizes
 * a knob in a box. The first two run from parameterised tables, so a new case is one more row.
 */
#include "editor/KnobGeometry.h"

#include <gtest/gtest.h>

namespace
{
struct TickCase
{
    const char* name;
    double interval, minimum, maximum;
    // Expected tick count: one per step where the steps fit, otherwise eleven, as at tenths.
    size_t ticks;
};

class TickCount : public ::testing::TestWithParam<TickCase>
{
};

TEST_P (TickCount, OneTickPerStepUnlessStepsCrowdOrCollapse)
{
    const auto& c = GetParam();
    // Positions are proportions of the travel, so whatever the range the first is 0 and the last
    // 1; the checks cover only the count and these two ends.
    const auto ticks = knob::TickProportions (knob::TickStep (c.interval, c.minimum, c.maximum));

    ASSERT_EQ (ticks.size(), c.ticks);
    EXPECT_FLOAT_EQ (ticks.front(), 0.0f);
    EXPECT_NEAR (ticks.back(), 1.0f, 1.0e-5f);
}

// Knob ranges as a parameter slider sets them: modes cover only their named positions.
INSTANTIATE_TEST_SUITE_P (
    Knobs, TickCount,
    ::testing::Values (TickCase{ "continuous", 0.0, 0.0, 1.0, 11 },
                       TickCase{ "fiveNamesOverTenSteps", 1.0 / 9, 0.0, 4.0 / 9, 5 },
                       TickCase{ "sixNamesOverThirtySteps", 1.0 / 29, 0.0, 5.0 / 29, 6 },
                       TickCase{ "seventeenNamesOverSeventeenSteps", 1.0 / 16, 0.0, 1.0, 17 },
                       TickCase{ "threeModes", 0.5, 0.0, 1.0, 3 },
                       TickCase{ "fiftyThreeModes", 1.0 / 52, 0.0, 1.0, 53 },
                       TickCase{ "fiftyFourModesFallBackToTenths", 1.0 / 53, 0.0, 1.0, 11 },
                       TickCase{ "twoModesFallBackToTenths", 1.0 / 9, 0.0, 1.0 / 9, 11 },
                       TickCase{ "emptyRange", 0.0, 0.0, 0.0, 11 }),
    [] (const auto& test) { return std::string (test.param.name); });

// The rotary travel these cases use runs from 1.2π to 2.8π, a span of 1.6π; angleAt maps a
// proportion into it, so 0.5 gives 2.0π.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;
constexpr float range = endAngle - startAngle;
const juce::Colour zoneA{ 0xff60b030 };
const juce::Colour zoneB{ 0xffff4000 };

float angleAt (float proportion)
{
    return startAngle + range * proportion;
}

struct ArcCase
{
    const char* name;
    // Each entry is the proportion where a zone ends, with its colour; a zone starts where the one
    // before ends, and travel past the last entry gets no arc.
    knob::ZoneMap zones;
    float position;
    std::vector<knob::Arc> expected;
};

class ZoneArcs : public ::testing::TestWithParam<ArcCase>
{
};

TEST_P (ZoneArcs, RunFromStartToValueInTheColourOfEachZone)
{
    const auto& c = GetParam();
    const auto arcs = knob::ZoneArcs (c.zones, startAngle, range, angleAt (c.position));

    ASSERT_EQ (arcs.size(), c.expected.size());

    for (size_t i = 0; i < arcs.size(); ++i)
    {
        EXPECT_NEAR (arcs[i].fromAngle, c.expected[i].fromAngle, 1.0e-5f) << "arc " << i;
        EXPECT_NEAR (arcs[i].toAngle, c.expected[i].toAngle, 1.0e-5f) << "arc " << i;
        EXPECT_EQ (arcs[i].colour, c.expected[i].colour) << "arc " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Travel, ZoneArcs,
    ::testing::Values (ArcCase{ "atStartNothing", { { 0.5f, zoneA }, { 1.0f, zoneB } }, 0.0f, {} },
                       ArcCase{ "threeQuartersSplitAtZoneEnd",
                                { { 0.5f, zoneA }, { 1.0f, zoneB } },
                                0.75f,
                                { { angleAt (0.0f), angleAt (0.5f), zoneA },
                                  { angleAt (0.5f), angleAt (0.75f), zoneB } } },
                       ArcCase{ "pastLastZoneStaysBare",
                                { { 0.5f, zoneA } },
                                1.0f,
                                { { angleAt (0.0f), angleAt (0.5f), zoneA } } },
                       ArcCase{ "withinFirstZone",
                                { { 0.5f, zoneA }, { 1.0f, zoneB } },
                                0.25f,
                                { { angleAt (0.0f), angleAt (0.25f), zoneA } } },
                       ArcCase{ "noZones", {}, 1.0f, {} }),
    [] (const auto& test) { return std::string (test.param.name); });

TEST (KnobMeasure, SizesFromTheSmallerSideAndSitsBelowTheMiddle)
{
    // Read as a box at (10, 20) of 100 by 60: the smaller side, 60, gives radius 24; the centre
    // lies at the middle across (60) but 6 below the middle down (50 + 6 = 56).
    const auto k = knob::Measure (10, 20, 100, 60);

    EXPECT_DOUBLE_EQ (k.radius, 24.0);
    EXPECT_DOUBLE_EQ (k.unit, 0.96);
    EXPECT_DOUBLE_EQ (k.centreX, 60.0);
    EXPECT_DOUBLE_EQ (k.centreY, 56.0);
}
} // namespace
