// The transient drawables the graphics draws over the screen.
#include "KtGiShortTermDrawable.h"

#include "ITavoGsView.h"
#include "ITavoProcInterrupter.h"
#include "KtGeMatrix3d.h"
#include "KtGeVector3d.h"
#include "TavoGraphics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Both recording doubles below fill one of these, so a test reads a view's call and a graphics
// object's call in the same way. It holds the arguments of the latest call, while calls counts
// them all.
struct StdRecordedDraw
{
    std::vector<KtGiDrawable *> drawables;
    bool hadTransform = false;
    // Meaningful only when hadTransform is true; a call with a null transform leaves the former
    // value here.
    KtGeMatrix3d transform;
    ITavoProcInterrupter *interrupter = nullptr;
    int calls = 0;
};

class StdRecordingView : public ITavoGsView
{
public:
    int fastDrawEntities(const PvVector<KtGiDrawable *> &drawables, const KtGeMatrix3d *transform,
                         ITavoProcInterrupter *interrupter) override
    {
        ++record.calls;
        record.drawables.assign(drawables.begin(), drawables.end());
        record.hadTransform = transform != nullptr;
        if (transform)
            record.transform = *transform;
        record.interrupter = interrupter;
        // An arbitrary non-zero result, so that a test can tell the view's return value from the 0
        // that draw gives on its other paths.
        return 7;
    }

    StdRecordedDraw record;
};

class StdRecordingGraphics : public TavoGraphics
{
public:
    void directGenerateInAllView(const std::vector<KtGiDrawable *> &drawables,
                                 const KtGeMatrix3d *transform,
                                 ITavoProcInterrupter *interrupter) override
    {
        ++record.calls;
        record.drawables = drawables;
        record.hadTransform = transform != nullptr;
        if (transform)
            record.transform = *transform;
        record.interrupter = interrupter;
    }

    StdRecordedDraw record;
};

class StdInterrupter : public ITavoProcInterrupter
{
public:
    int procControllerCall() const override { return 0; }
};

KtGiDrawable *stdFakeDrawable(int n)
{
    // Never dereferenced: the list only carries the pointers.
    return reinterpret_cast<KtGiDrawable *>(static_cast<std::uintptr_t>(0x1000 + 0x10 * n));
}

} // namespace

TEST(KtGiShortTermDrawable, KeepsACopyOfTheListAndTheTransform)
{
    KtGeMatrix3d move;
    move.setToTranslation(KtGeVector3d(1.0, 2.0, 3.0));
    KtGiDrawable *array[] = {stdFakeDrawable(1), stdFakeDrawable(2)};
    KtGiShortTermDrawable *fromArray =
            new KtGiShortTermDrawable(array, 2, nullptr, nullptr, &move, nullptr);
    // Both sources change after construction; a drawable that had kept their addresses would now
    // show an identity matrix and a null first entry.
    move.setToIdentity();
    array[0] = nullptr;
    ASSERT_EQ(fromArray->drawables().length(), 2);
    EXPECT_EQ(fromArray->drawables()[0], stdFakeDrawable(1));
    ASSERT_NE(fromArray->transform(), nullptr);
    EXPECT_NE(fromArray->transform(), &move);
    EXPECT_EQ(fromArray->transform()->translation(), KtGeVector3d(1.0, 2.0, 3.0));
    delete fromArray;

    PvVector<KtGiDrawable *> list;
    list.push_back(stdFakeDrawable(3));
    KtGiShortTermDrawable fromList(list, nullptr, nullptr, nullptr, nullptr);
    list.push_back(stdFakeDrawable(4));
    EXPECT_EQ(fromList.drawables().length(), 1);
    EXPECT_EQ(fromList.transform(), nullptr);

    // A null array or a count below 1 gives an empty list.
    for (int count : {0, -3, 5}) {
        // The count 5 stands for the null array case; 0 and -3 go with a real array, so there the
        // count alone must empty the list.
        KtGiShortTermDrawable none(count == 5 ? nullptr : array, count, nullptr, nullptr, nullptr,
                                   nullptr);
        EXPECT_TRUE(none.drawables().isEmpty()) << count;
    }
}

TEST(KtGiShortTermDrawable, DrawsIntoItsViewOrIntoEveryViewWithItsOwnInterrupterFirst)
{
    StdInterrupter own, given;
    KtGeMatrix3d scale;
    scale.setToScaling(2.0);
    KtGiDrawable *array[] = {stdFakeDrawable(1), stdFakeDrawable(2)};

    StdRecordingView view;
    StdRecordingGraphics graphics;
    // Both a view and a graphics object are given: the view takes the draw and the graphics object
    // must stay at 0 calls.
    KtGiShortTermDrawable intoView(array, 2, &graphics, &own, &scale, &view);
    EXPECT_EQ(intoView.draw(&given), 7);
    EXPECT_EQ(view.record.calls, 1);
    EXPECT_EQ(graphics.record.calls, 0);
    EXPECT_EQ(view.record.interrupter, &own);
    EXPECT_EQ(view.record.drawables, std::vector<KtGiDrawable *>(array, array + 2));
    EXPECT_TRUE(view.record.hadTransform);
    EXPECT_EQ(view.record.transform, scale);

    // Without a view every view of the graphics object; the argument serves without an own
    // interrupter.
    KtGiShortTermDrawable everywhere(array, 2, &graphics, nullptr, nullptr, nullptr);
    // directGenerateInAllView returns nothing, so draw has no result to pass on and gives 0.
    EXPECT_EQ(everywhere.draw(&given), 0);
    EXPECT_EQ(graphics.record.calls, 1);
    EXPECT_EQ(graphics.record.interrupter, &given);
    EXPECT_FALSE(graphics.record.hadTransform);
    EXPECT_EQ(graphics.record.drawables.size(), 2u);

    // Neither a view nor a graphics object: nothing to draw with.
    KtGiShortTermDrawable nowhere(array, 2, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(nowhere.draw(&given), 0);
}
