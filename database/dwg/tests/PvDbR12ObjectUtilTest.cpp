/*
 * Checks that copyDbObject hands one line's extended data over to another, leaving the source with
 * none, and that ktrxCreateObject answers null for an unknown or null class name.
 */
#include "PvDbR12ObjectUtil.h"

#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
#include "KtDbXData.h"
#include "PvDbTestHost.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

TEST(PvDbR12ObjectUtil, ExtendedDataMovesToTheTarget)
{
    pvDbTestStartRuntime();
    KtDbLine source;
    KtDbLine target;
    KtDbImpObject *from = KtDbSystemInternals::getImpObject(&source);
    KtDbImpObject *to = KtDbSystemInternals::getImpObject(&target);

    copyDbObject(&target, &source); // nothing to move: neither changes
    EXPECT_EQ(from->getXDataPtr(), nullptr);
    EXPECT_EQ(to->getXDataPtr(), nullptr);

    // The closing 0 ends the variable-length list of code and value pairs.
    resbuf *xdata = ktutBuildList(1001, L"APP", 1070, short(3), 0);
    ASSERT_NE(xdata, nullptr);
    ASSERT_EQ(source.setXData(xdata), Tavo::eOk);
    (void)ktutRelRb(xdata);
    // The target now holds extended data of its own, so this move has to replace it, not fill an
    // empty slot.
    to->setXDataPtr(new KtDbXData); // released, not leaked
    copyDbObject(&target, &source);
    EXPECT_EQ(from->getXDataPtr(), nullptr);
    resbuf *moved = target.xData(L"APP");
    ASSERT_NE(moved, nullptr);
    // The 1001 application name heads the list, so the 1070 value 3 is its second node.
    ASSERT_NE(moved->rbnext, nullptr);
    EXPECT_EQ(moved->rbnext->restype, 1070);
    EXPECT_EQ(moved->rbnext->resval.rint, 3);
    (void)ktutRelRb(moved);

    EXPECT_EQ(ktrxCreateObject(L"NoSuchClassAnywhere"), nullptr);
    EXPECT_EQ(ktrxCreateObject(nullptr), nullptr);
}
