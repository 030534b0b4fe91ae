// The lightweight polyline audit's checks of bulge, width and identifier arrays longer than the
// vertex list. Only a DWG record can give such arrays, so the tests write one by hand.

#include "KtDbAuditInfo.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgFileStreamFiler.h"
#include "PvEntityTestSupport.h"
#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

KtDbPolylineImp *lwAuditImp(KtDbPolyline &pline)
{
    return static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(&pline));
}

/// Keeps the array-length findings reported on polylines.
class LwAuditTestInfo : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    void printError(const KtDbObject *object, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        if (KtDbPolyline::cast(object) && std::wcsstr(value, L", but "))
            lines.push_back(std::wstring(value) + L" | " + validation + L" | " + defaultValue);
    }

    std::vector<std::wstring> lines;
};

class KtDbPolylineAuditTest : public PvEntityDatabaseTest
{
protected:
    /// Reads into pline a record of two vertices (0,0) and (4,0) with a constant width of 0.25,
    /// four bulges of 0.5, three identifiers of 7 and five width pairs of (1,2).
    void readOverlongRecord(KtDbPolyline &pline)
    {
        const KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027;
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(db.get());
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        // Constant width, bulges, widths and identifiers present.
        ASSERT_EQ(out.writeUInt16(0x0004 | 0x0010 | 0x0020 | 0x0400), Tavo::eOk);
        ASSERT_EQ(out.writeDouble(0.25), Tavo::eOk);
        ASSERT_EQ(out.writeInt32(2), Tavo::eOk);
        ASSERT_EQ(out.writeUInt32(4), Tavo::eOk);
        ASSERT_EQ(out.writeUInt32(3), Tavo::eOk);
        ASSERT_EQ(out.writeUInt32(5), Tavo::eOk);
        ASSERT_EQ(out.writePoint2d(KtGePoint2d(0, 0)), Tavo::eOk);
        ASSERT_EQ(PvDbDwgFilerHelper::writeDoubleWithDefault(&out, 4.0, 0.0), Tavo::eOk);
        ASSERT_EQ(PvDbDwgFilerHelper::writeDoubleWithDefault(&out, 0.0, 0.0), Tavo::eOk);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(out.writeDouble(0.5), Tavo::eOk);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(out.writeInt32(7), Tavo::eOk);
        for (int i = 0; i < 5; ++i) {
            ASSERT_EQ(out.writeDouble(1.0), Tavo::eOk);
            ASSERT_EQ(out.writeDouble(2.0), Tavo::eOk);
        }
        out.close();
        buf.rewind();
        PvDwgFileStreamFiler in;
        (void)in.setDatabase(db.get());
        (void)in.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        in.openR(&buf, nullptr);
        ASSERT_EQ(lwAuditImp(pline)->dwgInPolyline(&in), Tavo::eOk);
        ASSERT_EQ(pline.numVerts(), 2u);
    }

    /// The values of vertex 1: bulge, start and end width, identifier.
    static void expectVertex(KtDbPolyline &pline, double bulge, double startWidth, double endWidth,
                             std::int32_t identifier)
    {
        double b = -1.0;
        ASSERT_EQ(pline.getBulgeAt(1, b), Tavo::eOk);
        EXPECT_EQ(b, bulge);
        double ws = -1.0;
        double we = -1.0;
        ASSERT_EQ(pline.getWidthsAt(1, ws, we), Tavo::eOk);
        EXPECT_EQ(ws, startWidth);
        EXPECT_EQ(we, endWidth);
        EXPECT_EQ(lwAuditImp(pline)->getVertexIdentifierAt(1), identifier);
    }
};

const wchar_t *const kLwAuditExpected[] = {
        L"Has 2 vertices, but 4 bulges | num bulges > num vertices | Set num bulges to num "
        L"vertices",
        L"Has 2 vertices, but 5 widths | num widths > num vertices | Set num widths to num "
        L"vertices",
        L"Has 2 vertices, but 3 vertex identifiers | num identifiers > num vertices | Set num "
        L"identifiers to num vertices",
};

} // namespace

TEST_F(KtDbPolylineAuditTest, OverlongArraysAreReportedWithoutFixing)
{
    // Outside a database the entity base reports things of its own: count on top of them.
    KtDbPolyline sound;
    ASSERT_EQ(sound.addVertexAt(0, KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(sound.addVertexAt(1, KtGePoint2d(4, 0)), Tavo::eOk);
    LwAuditTestInfo base;
    (void)sound.audit(&base);

    KtDbPolyline pline;
    readOverlongRecord(pline);
    LwAuditTestInfo report;
    EXPECT_EQ(pline.audit(&report), Tavo::eLeftErrorsUnfixed);
    ASSERT_EQ(report.lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(report.lines[i], kLwAuditExpected[i]) << i;
    EXPECT_EQ(report.numErrors(), base.numErrors() + 3);
    EXPECT_EQ(report.numFixes(), base.numFixes());
    // Nothing was touched: the values read stay, and a second audit finds the same.
    expectVertex(pline, 0.5, 1.0, 2.0, 7);
    LwAuditTestInfo again;
    (void)pline.audit(&again);
    EXPECT_EQ(again.lines.size(), 3u);
}

TEST_F(KtDbPolylineAuditTest, OverlongArraysAreCutToTheVertexCount)
{
    KtDbPolyline sound;
    ASSERT_EQ(sound.addVertexAt(0, KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(sound.addVertexAt(1, KtGePoint2d(4, 0)), Tavo::eOk);
    LwAuditTestInfo base;
    base.setFixErrors(true);
    (void)sound.audit(&base);

    KtDbPolyline pline;
    readOverlongRecord(pline);
    LwAuditTestInfo fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(pline.audit(&fixing), Tavo::eFixedAllErrors);
    ASSERT_EQ(fixing.lines.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(fixing.lines[i], kLwAuditExpected[i]) << i;
    EXPECT_EQ(fixing.numErrors(), base.numErrors() + 3);
    EXPECT_EQ(fixing.numFixes(), base.numFixes() + 3);
    // Bulges and identifiers are cleared; every vertex takes the constant width.
    expectVertex(pline, 0.0, 0.25, 0.25, 0);
    LwAuditTestInfo again;
    again.setFixErrors(true);
    (void)pline.audit(&again);
    EXPECT_TRUE(again.lines.empty());
}
