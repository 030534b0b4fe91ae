// Input containers: empty values, sharing, and the interval checks of the numeric containers.
#include <gtest/gtest.h>

#include <cmath>

#include "ContainerBase.h"
#include "NumericContainers.h"

namespace {

constexpr double kContainerTestPi = 3.14159265358979323846;

// A container whose set keeps what it was given, as the prompt and text containers do.
class CountingTextContainer : public ContainerBase<OrelString>
{
public:
    void set(const OrelString &value) override
    {
        ++sets;
        ContainerBase<OrelString>::set(value);
    }

    int sets = 0;
};

} // namespace

TEST(ContainerBase, StartsEmptyHoldsTheValueSetAndEmptiesToTheEmptyValue)
{
    ContainerBase<int> number;
    EXPECT_TRUE(number.isEmpty());
    EXPECT_EQ(number.get(), 0);
    number.set(7);
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(number.get(), 7);
    EXPECT_EQ(number.take(), 7);
    number.empty();
    EXPECT_TRUE(number.isEmpty());
    EXPECT_EQ(number.get(), 0);

    // Setting the empty value still counts as a value given.
    ContainerBase<OrelString> text;
    text.set(OrelString(L""));
    EXPECT_FALSE(text.isEmpty());

    ContainerBase<KtGePoint3d> point;
    point.set(KtGePoint3d(1.0, 2.0, 3.0));
    point.empty();
    EXPECT_TRUE(point.get() == KtGePoint3d::kOrigin);
}

TEST(ContainerBase, ASharingContainerWritesThroughAndEmptiesTheOther)
{
    ContainerBase<int> other;
    ContainerBase<int> sharing;
    sharing.set(3);
    sharing.useSharedContainer(other);
    // From now on the sharing container answers the other's state, not its own.
    EXPECT_TRUE(sharing.isEmpty());
    sharing.set(5);
    EXPECT_FALSE(other.isEmpty());
    EXPECT_EQ(other.get(), 5);
    other.set(6);
    EXPECT_EQ(sharing.get(), 6);
    EXPECT_EQ(sharing.take(), 6);
    sharing.empty();
    EXPECT_TRUE(other.isEmpty());
    EXPECT_EQ(other.get(), 0);
    EXPECT_TRUE(sharing.isEmpty());

    // A later link replaces the first.
    ContainerBase<int> third;
    third.set(9);
    sharing.useSharedContainer(third);
    EXPECT_EQ(sharing.get(), 9);
    EXPECT_TRUE(other.isEmpty());
}

TEST(ContainerBase, SetThroughASharedContainerRunsItsOverride)
{
    CountingTextContainer prompt;
    ContainerBase<OrelString> sharing;
    sharing.useSharedContainer(prompt);
    sharing.set(OrelString(L"Next"));
    EXPECT_EQ(prompt.sets, 1);
    EXPECT_STREQ(prompt.get().WChar_str(), L"Next");
}

TEST(ContainerBase, AColourEmptiesToIndexZeroNotByLayer)
{
    ContainerBase<KtCmColor> colour;
    EXPECT_EQ(colour.get().colorIndex(), 0);
    EXPECT_FALSE(colour.get().isByLayer());
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    colour.set(red);
    EXPECT_EQ(colour.get().colorIndex(), 1);
    colour.empty();
    EXPECT_EQ(colour.get().colorIndex(), 0);
    EXPECT_FALSE(colour.get().isByLayer());
}

TEST(ContainerBase, ASelectionContainerForgetsItsSetWithoutDeletingIt)
{
    // Not a set at all: deleting it would be a bad free, which the sanitizer reports.
    int notASet = 0;
    auto *set = reinterpret_cast<UdEdSelectionSet *>(&notASet);
    ContainerBase<UdEdSelectionSet *> selection;
    EXPECT_EQ(selection.get(), nullptr);
    selection.set(set);
    EXPECT_EQ(selection.get(), set);
    selection.empty();
    EXPECT_EQ(selection.get(), nullptr);
    EXPECT_TRUE(selection.isEmpty());
}

TEST(NumericContainers, IntegerIntervalsCheckTheHeldValue)
{
    struct Case
    {
        int value;
        bool belongs;
    };

    // Nothing configured: every value belongs, also the empty value of an empty container.
    IntContainer open;
    EXPECT_TRUE(open.isValueBelongToInterval());
    open.set(-123456);
    EXPECT_TRUE(open.isValueBelongToInterval());

    // 1 included to 10 excluded.
    IntContainer bounded;
    bounded.setMinimum(1, true);
    bounded.setMaximum(10, false);
    EXPECT_FALSE(bounded.isValueBelongToInterval()) << "the empty value 0 is checked";
    for (const Case &c : {Case{1, true}, Case{9, true}, Case{0, false}, Case{10, false}}) {
        bounded.set(c.value);
        EXPECT_EQ(bounded.isValueBelongToInterval(), c.belongs) << c.value;
    }

    // The only values decide alone: 3 inside the bounds is refused, 4 outside them taken.
    IntContainer only;
    only.setMinimum(0, true);
    only.setMaximum(3, true);
    only.addOnlyValue(2);
    only.addOnlyValue(4);
    for (const Case &c : {Case{3, false}, Case{4, true}, Case{2, true}, Case{0, false}}) {
        only.set(c.value);
        EXPECT_EQ(only.isValueBelongToInterval(), c.belongs) << c.value;
    }

    // 0 to 10 included without 5.
    IntContainer excluded;
    excluded.setInterval(10, true, 0, true);
    excluded.addNotEqualValue(5);
    for (const Case &c :
         {Case{5, false}, Case{6, true}, Case{0, true}, Case{10, true}, Case{11, false}}) {
        excluded.set(c.value);
        EXPECT_EQ(excluded.isValueBelongToInterval(), c.belongs) << c.value;
    }
}

TEST(NumericContainers, RealsAndDistancesTakeBoundsWithinTheirTolerance)
{
    RealContainer real;
    real.setMaximum(1.0, true);
    real.set(1.0 + 5e-16);
    EXPECT_TRUE(real.isValueBelongToInterval());
    real.set(1.0 + 1e-14);
    EXPECT_FALSE(real.isValueBelongToInterval());

    // An open bound refuses the bound value itself and nothing below it.
    DistanceContainer distance;
    distance.setMinimum(0.0, false);
    EXPECT_FALSE(distance.isValueBelongToInterval()) << "the empty value 0.0";
    distance.set(1e-300);
    EXPECT_TRUE(distance.isValueBelongToInterval());
    distance.set(-1.0);
    EXPECT_FALSE(distance.isValueBelongToInterval());
}

TEST(NumericContainers, AnglesAreReducedToOneTurnBeforeTheCheck)
{
    AngleContainer angle;
    angle.setInterval(1.5 * kContainerTestPi, true, kContainerTestPi, true);
    angle.set(-kContainerTestPi / 2.0);
    EXPECT_TRUE(angle.isValueBelongToInterval()) << "-pi/2 is tested as 3pi/2";
    EXPECT_DOUBLE_EQ(angle.get(), -kContainerTestPi / 2.0) << "the value itself is kept";
    angle.set(1.5 * kContainerTestPi + 4e-6);
    EXPECT_TRUE(angle.isValueBelongToInterval()) << "within 5e-6 of the bound";
    angle.set(kContainerTestPi / 2.0);
    EXPECT_FALSE(angle.isValueBelongToInterval());

    // The only angles are reduced as well.
    AngleContainer only;
    only.addOnlyValue(-kContainerTestPi / 2.0);
    only.set(-kContainerTestPi / 2.0);
    EXPECT_TRUE(only.isValueBelongToInterval());
    only.set(0.0);
    EXPECT_FALSE(only.isValueBelongToInterval());
}
