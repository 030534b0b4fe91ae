#include "PvDbR12ObjectUtil.h"

#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbSystemInternals.h"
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

    resbuf *xdata = ktutBuildList(1001, L"APP", 1070, short(3), 0);
    ASSERT_NE(xdata, nullptr);
    from->setXDataPtr(xdata);
    to->setXDataPtr(ktutBuildList(1001, L"OLD", 0)); // released, not leaked
    copyDbObject(&target, &source);
    EXPECT_EQ(from->getXDataPtr(), nullptr);
    EXPECT_EQ(to->getXDataPtr(), xdata);

    EXPECT_EQ(ktrxCreateObject(L"NoSuchClassAnywhere"), nullptr);
    EXPECT_EQ(ktrxCreateObject(nullptr), nullptr);
}
