// Curve boundaries: elements and flags kept, ownership of copies, bad counts.
#include "KtGeCurveBoundary.h"

#include "KtGeLineSeg2d.h"
#include "KtGeLineSeg3d.h"
#include "KtGePosition3d.h"

#include <gtest/gtest.h>

namespace {

// A closed triangle in model space and its image in parameter space.
struct Loop
{
    // Going round the loop, each segment starts where the one before it ends. The parameter curves
    // below follow the same order with x and y doubled, so model end (0, 1, 0) pairs with
    // parameter end (0, 2).
    KtGeLineSeg3d model[3] = {
            KtGeLineSeg3d(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)),
            KtGeLineSeg3d(KtGePoint3d(1, 0, 0), KtGePoint3d(0, 1, 0)),
            KtGeLineSeg3d(KtGePoint3d(0, 1, 0), KtGePoint3d(0, 0, 0)),
    };
    KtGeLineSeg2d param[3] = {
            KtGeLineSeg2d(KtGePoint2d(0, 0), KtGePoint2d(2, 0)),
            KtGeLineSeg2d(KtGePoint2d(2, 0), KtGePoint2d(0, 2)),
            KtGeLineSeg2d(KtGePoint2d(0, 2), KtGePoint2d(0, 0)),
    };
    // These point into this same Loop, so the Loop has to outlive a boundary that borrows its
    // curves.
    const KtGeEntity3d *modelList[3] = {&model[0], &model[1], &model[2]};
    const KtGeCurve2d *paramList[3] = {&param[0], &param[1], &param[2]};
    // The two flag arrays are opposite at each index, so mixing up the model and parameter sides
    // fails at once.
    bool modelFlags[3] = {true, false, true};
    bool paramFlags[3] = {false, true, false};
};

// Takes over what getContour hands out, both the arrays and the elements in them, and frees it on
// scope exit. The pointers must have no second owner. Starting n at -1 lets a test tell a written
// 0 from no write at all.
struct Contour
{
    int n = -1;
    KtGeEntity3d **model = nullptr;
    KtGeCurve2d **param = nullptr;
    bool *modelFlags = nullptr;
    bool *paramFlags = nullptr;

    explicit Contour(const KtGeCurveBoundary &boundary)
    {
        boundary.getContour(n, model, param, modelFlags, paramFlags);
    }

    ~Contour()
    {
        // A side that getContour did not fill is still null here, and the null test keeps the loop
        // from indexing it even when n is 3.
        for (int i = 0; model && i < n; ++i)
            delete model[i];
        for (int i = 0; param && i < n; ++i)
            delete param[i];
        delete[] model;
        delete[] param;
        delete[] modelFlags;
        delete[] paramFlags;
    }
};

// The contour holds copies equal to the loop's curves, with the loop's flags.
void expectLoop(const KtGeCurveBoundary &boundary, const Loop &loop)
{
    Contour contour(boundary);
    // A failed ASSERT returns from this helper before null arrays are indexed, and the destructor
    // of contour still runs. The calling test carries on.
    ASSERT_EQ(contour.n, 3);
    ASSERT_NE(contour.model, nullptr);
    ASSERT_NE(contour.param, nullptr);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The pointers must differ even for a borrowing boundary, because Contour deletes its
        // elements and the loop's curves are not heap objects.
        EXPECT_NE(contour.model[i], &loop.model[i]);
        EXPECT_TRUE(contour.model[i]->isEqualTo(loop.model[i]));
        EXPECT_EQ(contour.param[i]->evalPoint(1.0), loop.param[i].evalPoint(1.0));
        EXPECT_EQ(contour.modelFlags[i], loop.modelFlags[i]);
        EXPECT_EQ(contour.paramFlags[i], loop.paramFlags[i]);
    }
}

} // namespace

TEST(KtGeCurveBoundary, DefaultBoundaryIsEmpty)
{
    const KtGeCurveBoundary boundary;
    EXPECT_EQ(boundary.numElements(), 0);
    EXPECT_FALSE(boundary.isOwnerOfCurves());
    EXPECT_FALSE(boundary.isDegenerate());
    Contour contour(boundary);
    EXPECT_EQ(contour.n, 0);
    EXPECT_EQ(contour.model, nullptr);
    EXPECT_EQ(contour.modelFlags, nullptr);
}

TEST(KtGeCurveBoundary, KeepsCurvesAndFlagsBorrowedOrCopied)
{
    Loop loop;
    for (bool makeCopy : {false, true}) {
        SCOPED_TRACE(makeCopy ? "copied" : "borrowed");
        const KtGeCurveBoundary boundary(3, loop.modelList, loop.paramList, loop.modelFlags,
                                         loop.paramFlags, makeCopy);
        EXPECT_EQ(boundary.numElements(), 3);
        EXPECT_EQ(boundary.isOwnerOfCurves(), makeCopy);
        expectLoop(boundary, loop);

        // Both arguments go in with recognisable values, so the checks after the call show that a
        // false result leaves them as they were.
        KtGePosition3d point(1, 2, 3);
        KtGeCurve2d *curve = &loop.param[0];
        EXPECT_FALSE(boundary.isDegenerate(point, curve));
        EXPECT_EQ(point.point3d(), KtGePoint3d(1, 2, 3));
        EXPECT_EQ(curve, &loop.param[0]);
    }
}

TEST(KtGeCurveBoundary, SetToOwnCurvesCopiesAndLeavesTheCallersCurves)
{
    Loop loop;
    // Held on the heap so that it can be destroyed while the loop is still there to be inspected.
    auto *boundary = new KtGeCurveBoundary(3, loop.modelList, loop.paramList, loop.modelFlags,
                                           loop.paramFlags, false);
    boundary->setToOwnCurves();
    EXPECT_TRUE(boundary->isOwnerOfCurves());
    // The flags were copied too: changing the caller's array no longer shows.
    loop.modelFlags[1] = true;
    Contour contour(*boundary);
    EXPECT_FALSE(contour.modelFlags[1]);
    // Put back because expectLoop compares against the loop's current flags, and index 1 would
    // otherwise differ.
    loop.modelFlags[1] = false;
    expectLoop(*boundary, loop);
    delete boundary;
    // Only the copies went with the boundary.
    EXPECT_EQ(loop.model[1].endPoint(), KtGePoint3d(0, 1, 0));
}

TEST(KtGeCurveBoundary, MissingSideIsLeftUnwritten)
{
    Loop loop;
    // Parameter flags are passed without parameter curves, and the checks expect neither to come
    // back.
    const KtGeCurveBoundary boundary(3, loop.modelList, nullptr, loop.modelFlags, loop.paramFlags,
                                     true);
    // Contour starts its pointers at null, so it cannot tell an untouched output from one set to
    // null. These non-null locals can.
    KtGeCurve2d *untouched[1] = {nullptr};
    bool flag = false;
    Contour contour(boundary);
    EXPECT_EQ(contour.param, nullptr);
    EXPECT_EQ(contour.paramFlags, nullptr);
    ASSERT_NE(contour.model, nullptr);
    EXPECT_TRUE(contour.model[2]->isEqualTo(loop.model[2]));

    int n = 0;
    KtGeEntity3d **model = nullptr;
    KtGeCurve2d **param = untouched;
    bool *modelFlags = nullptr;
    bool *paramFlags = &flag;
    boundary.getContour(n, model, param, modelFlags, paramFlags);
    EXPECT_EQ(param, untouched);
    EXPECT_EQ(paramFlags, &flag);
    // Freed by hand as no Contour holds this result. Here param and paramFlags point at locals and
    // must not be deleted.
    for (int i = 0; i < n; ++i)
        delete model[i];
    delete[] model;
    delete[] modelFlags;
}

TEST(KtGeCurveBoundary, NegativeCountIsTakenAsEmpty)
{
    Loop loop;
    for (bool makeCopy : {false, true}) {
        SCOPED_TRACE(makeCopy ? "copied" : "borrowed");
        KtGeCurveBoundary boundary(-4, loop.modelList, loop.paramList, loop.modelFlags,
                                   loop.paramFlags, makeCopy);
        EXPECT_EQ(boundary.numElements(), 0);
        // The second call goes through set on an existing object, this time with the parameter
        // side null as well.
        boundary.set(-1, loop.modelList, nullptr, loop.modelFlags, nullptr, makeCopy);
        EXPECT_EQ(boundary.numElements(), 0);
        boundary.setToOwnCurves();
        EXPECT_EQ(Contour(boundary).n, 0);
    }
}

TEST(KtGeCurveBoundary, CopiesAndAssignmentAreDeep)
{
    Loop loop;
    auto *owning = new KtGeCurveBoundary(3, loop.modelList, loop.paramList, loop.modelFlags,
                                         loop.paramFlags, true);
    const KtGeCurveBoundary copy(*owning);
    EXPECT_TRUE(copy.isOwnerOfCurves());
    KtGeCurveBoundary assigned;
    assigned = *owning;
    // Destroyed before the comparisons, so curves shared with the source would be dangling when
    // expectLoop reads them.
    delete owning;
    expectLoop(copy, loop);
    expectLoop(assigned, loop);

    // A borrower's copy borrows the same curves, and outlives the borrower it came from.
    auto *borrowing = new KtGeCurveBoundary(3, loop.modelList, loop.paramList, loop.modelFlags,
                                            loop.paramFlags, false);
    const KtGeCurveBoundary borrowCopy(*borrowing);
    delete borrowing;
    EXPECT_FALSE(borrowCopy.isOwnerOfCurves());
    expectLoop(borrowCopy, loop);

    // Re-setting an owning boundary releases the copies it held.
    assigned.set(2, loop.modelList, loop.paramList, loop.modelFlags, loop.paramFlags, true);
    EXPECT_EQ(assigned.numElements(), 2);
    // Self-assignment on an owning boundary: releasing the held curves before copying them would
    // lose the source. The count must stay 2.
    assigned = assigned;
    EXPECT_EQ(assigned.numElements(), 2);
}
