// The point request's session: its base point, read and emptied through a shared container, and
// its dragger, with and without its lock.

#include "UdAskForPointSession.h"

#include "KtGeMatrix3d.h"

#include <gtest/gtest.h>

TEST(UdAskForPointSessionTest, BasePointIsStoredTransformedAndEmptied)
{
    for (bool threadSafe : {false, true}) {
        SCOPED_TRACE(threadSafe);
        UdAskForPointSession session(threadSafe);
        EXPECT_FALSE(session.isBasePointSpecified());
        EXPECT_TRUE(session.getBasePointUcs().isEqualTo(KtGePoint3d::kOrigin));
        EXPECT_EQ(session.getDragger(), nullptr);

        session.setBasePointUcs(KtGePoint3d(1, 2, 3));
        EXPECT_TRUE(session.isBasePointSpecified());
        EXPECT_TRUE(session.getBasePointUcs().isEqualTo(KtGePoint3d(1, 2, 3)));

        const KtGeMatrix3d worldToUcs = KtGeMatrix3d::translation(KtGeVector3d(-10, 0, 5));
        session.setBasePointWcs(KtGePoint3d(10, 1, 0), &worldToUcs);
        EXPECT_TRUE(session.getBasePointUcs().isEqualTo(KtGePoint3d(0, 1, 5)));
        session.setBasePointWcs(KtGePoint3d(4, 4, 4), nullptr);
        EXPECT_TRUE(session.getBasePointUcs().isEqualTo(KtGePoint3d(4, 4, 4)));

        session.emptyBasePoint();
        EXPECT_FALSE(session.isBasePointSpecified());
        EXPECT_TRUE(session.getBasePointUcs().isEqualTo(KtGePoint3d::kOrigin));

        auto *dragger = reinterpret_cast<IOrelDragger *>(&session);
        session.setDragger(dragger);
        EXPECT_EQ(session.getDragger(), dragger);
    }
}

TEST(UdAskForPointSessionTest, ASharedContainerIsWrittenAndEmptiedThrough)
{
    ContainerBase<KtGePoint3d> other;
    UdAskForPointSession session(true);
    session.basePointContainer().useSharedContainer(other);

    session.setBasePointUcs(KtGePoint3d(7, 8, 9));
    EXPECT_FALSE(other.isEmpty());
    EXPECT_TRUE(other.get().isEqualTo(KtGePoint3d(7, 8, 9)));

    other.set(KtGePoint3d(1, 1, 1));
    EXPECT_TRUE(session.getBasePointUcs().isEqualTo(KtGePoint3d(1, 1, 1)));

    session.emptyBasePoint();
    EXPECT_TRUE(other.isEmpty());
    EXPECT_TRUE(other.get().isEqualTo(KtGePoint3d::kOrigin));
    EXPECT_FALSE(session.isBasePointSpecified());
}
