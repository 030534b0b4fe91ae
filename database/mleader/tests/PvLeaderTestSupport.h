#pragma once

// A drawing for the leader tests: the default contents with the product's object services (so
// that persistent reactors hear erasing and closing), host services whose working database is
// the drawing, helpers that add leaders and annotations to model space, a tolerance frame that
// answers a fixed placement, and a memory DWG filer of a chosen version.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbFcf.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLeader.h"
#include "KtDbLeaderImp.h"
#include "KtDbMText.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbTestHost.h"
#include "PvEntityHostedTest.h"

#include <gtest/gtest.h>

#include <initializer_list>

inline KtDbLeaderImp *pvLeaderImp(KtDbLeader *leader)
{
    return static_cast<KtDbLeaderImp *>(KtDbSystemInternals::getImpObject(leader));
}

class PvLeaderTest : public PvEntityHostedTest
{
protected:
    void SetUp() override
    {
        PvEntityHostedTest::SetUp();
        KtDbDimStyleTable *table = nullptr;
        ASSERT_EQ(db->getDimStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *style = new KtDbDimStyleTableRecord;
        ASSERT_EQ(style->setName(L"Standard"), Tavo::eOk);
        ASSERT_EQ(table->add(m_standard, style), Tavo::eOk);
        ASSERT_EQ(style->close(), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        ASSERT_EQ(db->setDimstyle(m_standard), Tavo::eOk);
    }

    /// The drawing's "Standard" dimension style, which SetUp adds as the current one.
    KtDbObjectId standardStyle() const { return m_standard; }

    /// A leader through the points, in the database.
    KtDbObjectId addLeader(std::initializer_list<KtGePoint3d> points)
    {
        auto *leader = new KtDbLeader;
        leader->setDatabaseDefaults(db.get());
        leader->setDimensionStyle(standardStyle());
        for (const KtGePoint3d &p : points)
            EXPECT_TRUE(leader->appendVertex(p));
        return appendToModelSpace(leader);
    }

    /// An MText of the contents at location, with the attachment and the width.
    KtDbObjectId addMText(const KtGePoint3d &location, KtDbMText::AttachmentPoint attachment,
                          const wchar_t *contents = L"Leader text", double width = 0.0)
    {
        auto *mtext = new KtDbMText;
        mtext->setDatabaseDefaults(db.get());
        EXPECT_EQ(mtext->setContents(contents), Tavo::eOk);
        EXPECT_EQ(mtext->setTextHeight(2.5), Tavo::eOk);
        EXPECT_EQ(mtext->setWidth(width), Tavo::eOk);
        EXPECT_EQ(mtext->setAttachment(attachment), Tavo::eOk);
        EXPECT_EQ(mtext->setLocation(location), Tavo::eOk);
        return appendToModelSpace(mtext);
    }

    KtDbLeader *openLeader(const KtDbObjectId &id, KtDb::OpenMode mode)
    {
        KtDbLeader *leader = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, leader, mode), Tavo::eOk);
        return leader;
    }

private:
    KtDbObjectId m_standard;
};

/// A tolerance frame at location along the X axis whose text-measured box is height by width
/// whatever its text: the frame's own placement, corners in the frame's order (top left, top
/// right, bottom right, bottom left), so that the box does not hang on font measurement.
class PvLeaderTestFrame : public KtDbFcf
{
public:
    PvLeaderTestFrame(const KtGePoint3d &location, double height, double width)
        : KtDbFcf(L"", location, KtGeVector3d::kZAxis, KtGeVector3d::kXAxis),
          m_height(height),
          m_width(width)
    {}

    void getBoundingPoints(KtArray<KtGePoint3d> &points) const override
    {
        const KtGePoint3d topLeft = location() + KtGeVector3d(0, m_height / 2.0, 0);
        const KtGeVector3d across(m_width, 0, 0);
        const KtGeVector3d down(0, -m_height, 0);
        points.append(topLeft);
        points.append(topLeft + across);
        points.append(topLeft + across + down);
        points.append(topLeft + down);
    }

private:
    double m_height;
    double m_width;
};

/// A DWG memory filer of a given version and filer type.
class PvLeaderDwgFiler : public PvDbMemoryTestFiler
{
public:
    explicit PvLeaderDwgFiler(KtDb::KtDbDwgVersion version, int type = KtDb::kFileFiler)
        : m_type(type)
    {
        m_version = version;
    }

    int filerType() const override { return m_type; }

    void rewind() { rewindForRead(); }

private:
    int m_type;
};
