// The multileader's context data in DWG records and DXF groups: what goes out in each version,
// what comes back, and how damaged counts and replaced content are handled.

#include "KtDbBlockReference.h"
#include "KtDbMLeader.h"
#include "KtDbMLeaderImp.h"
#include "KtDbMLeaderObjectContextData.h"
#include "KtDbMLeaderObjectContextDataImp.h"
#include "KtDbMText.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbObjectFuzzSupport.h"
#include "PvMLeaderTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

/// Answers the n-th int32 read (from 0) as `to`: a record with one damaged count.
class MLeaderCtxTamperFiler : public PvMLeaderDwgFiler
{
public:
    // which counts the int32 reads from 0, and to is the value handed back at that one read. Other
    // reads and writes go through the base filer as they are.
    MLeaderCtxTamperFiler(KtDb::KtDbDwgVersion version, int which, int to)
        : PvMLeaderDwgFiler(version), m_which(which), m_to(to)
    {}

    // The base class reads first, so the position in the record moves on as usual and its status
    // is passed through. A damaged count therefore arrives with a good status, and the reading
    // code has to refuse it by its value.
    Tavo::ErrorStatus readInt32(int *value) override
    {
        const Tavo::ErrorStatus es = PvMLeaderDwgFiler::readInt32(value);
        if (m_read++ == m_which)
            *value = m_to;
        return es;
    }

private:
    int m_which;
    int m_to;
    // Counts the calls of readInt32. Nothing here sets it back, not even a rewind, so a filer
    // serves one reading of a record.
    int m_read = 0;
};

// Reaches the implementation object, whose fields the tests set and compare directly. The cast is
// unchecked, so the context must be one whose implementation really is a
// KtDbMLeaderAnnotContextImp.
KtDbMLeaderAnnotContextImp *ctxImp(KtDbMLeaderObjectContextData *context)
{
    return static_cast<KtDbMLeaderAnnotContextImp *>(KtDbSystemInternals::getImpObject(context));
}

class KtDbMLeaderContextFilingTest : public PvMLeaderTest
{
protected:
    /// A multileader of two leaders: leader 0 with lines 0 and 1 (a break on line 0's first
    /// segment and on the dogleg), leader 7 with line 2.
    std::unique_ptr<KtDbMLeader> twoLeaders()
    {
        // Leader index 7 sits at position 1 and line index 2 at position 0 of its leader, so a
        // mix-up of index and position shows in the tests.
        std::unique_ptr<KtDbMLeader> mleader(makeMLeader(
                {{0,
                  KtGePoint3d(8, 5, 0),
                  KtGeVector3d::kXAxis,
                  1.0,
                  {{0, {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 4, 0), KtGePoint3d(8, 5, 0)}},
                   {1, {KtGePoint3d(1, 9, 0), KtGePoint3d(8, 5, 0)}}}},
                 {7,
                  KtGePoint3d(30, 5, 0),
                  -KtGeVector3d::kXAxis,
                  2.0,
                  {{2, {KtGePoint3d(40, 0, 0), KtGePoint3d(30, 5, 0)}}}}}));
        KtDbMLeaderAnnotContextImp *imp =
                ctxImp(pvMLeaderImp(mleader.get())->getMleaderContextData());
        ML_LeaderRoot *first = imp->m_leaderRoots[0];
        // The dogleg runs from (8, 5) along X for a length of 1, so a gap from 8.2 to 8.4 lies on
        // it.
        first->breaks.push_back({KtGePoint3d(8.2, 5, 0), KtGePoint3d(8.4, 5, 0)});
        // Differs from the 0 a reader leaves when the record has no direction, so a lost value is
        // noticed.
        first->attachmentDirection = 1;
        ML_Leader *line = first->leaderLines[0];
        // Line breaks are keyed by segment: key 0 is the stretch from vertex 0 to vertex 1, here
        // (0, 0) to (4, 4), which passes through both break points. The subscript creates the
        // entry when it is missing.
        line->breaks[0].push_back({KtGePoint3d(1, 1, 0), KtGePoint3d(2, 2, 0)});
        // This and the next values differ from those of a line read without per-line data
        // (straight, line weight -2, arrow size 0), which is what the 2007 test expects to find.
        line->leaderType = KtDbMLeaderStyle::kLeaderSpline;
        line->lineWeight = static_cast<KtDb::LineWeight>(35);
        line->arrowSize = 0.7;
        line->lineOverrideFlags = 5;
        // Top and bottom get different values, so writing or reading them in swapped order fails a
        // test.
        imp->m_styleTopAttachment = KtDbMLeaderStyle::kAttachCenterWithLine;
        imp->m_styleBottomAttachment = KtDbMLeaderStyle::kAttachBottomLine;
        imp->m_landingGap = 0.3;
        imp->m_arrowHeadSize = 0.9;
        imp->m_plane.set(KtGePoint3d(1, 2, 3), KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
        // Reversal is a state of the plane besides its origin and axes, and it has to survive the
        // record as well.
        imp->m_plane.reverseNormal();
        return mleader;
    }

    /// The context record of source written at version and read into a fresh context.
    std::unique_ptr<KtDbMLeaderObjectContextData> dwgRoundTrip(KtDbMLeaderObjectContextData &source,
                                                               KtDb::KtDbDwgVersion version,
                                                               Tavo::ErrorStatus &read)
    {
        PvMLeaderDwgFiler filer(version);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
        // compile in a function that returns one. For the same reason the read status goes out
        // through a parameter, for the caller to assert on.
        EXPECT_EQ(source.dwgOut(&filer), Tavo::eOk);
        // The same filer holds the written record, so it must go back to the start before it can
        // be read.
        filer.rewind();
        auto copy = std::make_unique<KtDbMLeaderObjectContextData>();
        read = copy->dwgIn(&filer);
        return copy;
    }
};

} // namespace

TEST_F(KtDbMLeaderContextFilingTest, ADwgRecordOf2013KeepsLeadersLinesBreaksContentAndPlane)
{
    auto mleader = twoLeaders();
    // Points to data held by the multileader, so mleader has to live as long as source is used.
    KtDbMLeaderObjectContextData *source = pvMLeaderImp(mleader.get())->getMleaderContextData();
    Tavo::ErrorStatus read = Tavo::eOk;
    auto copy = dwgRoundTrip(*source, KtDb::kDwgAC1027, read);
    ASSERT_EQ(read, Tavo::eOk);
    KtDbMLeaderAnnotContextImp *imp = ctxImp(copy.get());
    // The lengths are asserted before the elements are used, so a short result ends the test here
    // instead of indexing past the end.
    ASSERT_EQ(imp->m_leaderRoots.length(), 2);
    const ML_LeaderRoot *first = imp->m_leaderRoots[0];
    ASSERT_EQ(first->leaderLines.length(), 2);
    ASSERT_EQ(first->breaks.size(), 1u);
    EXPECT_EQ(first->attachmentDirection, 1);
    EXPECT_TRUE(first->hasLastLeaderPoint);
    EXPECT_DOUBLE_EQ(first->doglegLength, 1.0);
    const ML_Leader *line = first->leaderLines[0];
    // The back pointer must lead to the root in the copy, not to the one in the source.
    EXPECT_EQ(line->root, first);
    ASSERT_EQ(line->points.length(), 3);
    EXPECT_TRUE(line->points[1].isEqualTo(KtGePoint3d(4, 4, 0)));
    // at(0) throws when the key is missing, so its presence is asserted first.
    ASSERT_EQ(line->breaks.count(0), 1u);
    EXPECT_TRUE(line->breaks.at(0).front().endPoint.isEqualTo(KtGePoint3d(2, 2, 0)));
    EXPECT_EQ(line->leaderType, KtDbMLeaderStyle::kLeaderSpline);
    EXPECT_EQ(static_cast<int>(line->lineWeight), 35);
    EXPECT_DOUBLE_EQ(line->arrowSize, 0.7);
    EXPECT_EQ(line->lineOverrideFlags, 5u);
    EXPECT_EQ(imp->m_leaderRoots[1]->leaderIndex, 7);
    EXPECT_EQ(imp->m_leaderRoots[1]->leaderLines[0]->leaderLineIndex, 2);
    // The lookup goes by line index across the leaders: 2 is found under the second one, though it
    // is that leader's first line.
    EXPECT_EQ(copy->getLeaderLineByLeaderLineIndex(2)->root, imp->m_leaderRoots[1]);
    EXPECT_EQ(imp->m_styleTopAttachment, KtDbMLeaderStyle::kAttachCenterWithLine);
    EXPECT_EQ(imp->m_styleBottomAttachment, KtDbMLeaderStyle::kAttachBottomLine);
    EXPECT_DOUBLE_EQ(imp->m_landingGap, 0.3);
    EXPECT_DOUBLE_EQ(imp->m_arrowHeadSize, 0.9);
    ASSERT_NE(imp->m_mtext, nullptr);
    // contents() hands out a buffer that the test has to release, and it may do so once the
    // comparison is done.
    wchar_t *contents = imp->m_mtext->contents();
    EXPECT_STREQ(contents, L"Multileader text");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    EXPECT_DOUBLE_EQ(imp->m_mtext->textHeight(), 2.5);
    EXPECT_TRUE(imp->m_plane.pointOnPlane().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_TRUE(imp->m_plane.isNormalReversed());
}

TEST_F(KtDbMLeaderContextFilingTest, ADwgRecordOf2007HoldsNoPerLinePropertiesNorDirections)
{
    auto mleader = twoLeaders();
    KtDbMLeaderObjectContextData *source = pvMLeaderImp(mleader.get())->getMleaderContextData();
    Tavo::ErrorStatus read = Tavo::eOk;
    // AC1021 is the 2007 format. The source is the same as in the 2013 test, so the differences
    // below come from the version alone.
    auto copy = dwgRoundTrip(*source, KtDb::kDwgAC1021, read);
    ASSERT_EQ(read, Tavo::eOk);
    KtDbMLeaderAnnotContextImp *imp = ctxImp(copy.get());
    ASSERT_EQ(imp->m_leaderRoots.length(), 2);
    const ML_Leader *line = imp->m_leaderRoots[0]->leaderLines[0];
    EXPECT_EQ(line->leaderType, KtDbMLeaderStyle::kLeaderStraight);
    EXPECT_EQ(static_cast<int>(line->lineWeight), -2);
    EXPECT_DOUBLE_EQ(line->arrowSize, 0.0);
    EXPECT_EQ(imp->m_leaderRoots[0]->attachmentDirection, 0);
    // The top and bottom attachments keep the defaults of new data.
    EXPECT_EQ(imp->m_styleTopAttachment, KtDbMLeaderStyle::kAttachCenter);
    // The dogleg break pairs travel from 2004 on.
    EXPECT_EQ(imp->m_leaderRoots[0]->breaks.size(), 1u);
}

TEST_F(KtDbMLeaderContextFilingTest, ADamagedCountEndsTheRecordWithAnErrorAndAllocatesNothingBig)
{
    auto mleader = twoLeaders();
    KtDbMLeaderObjectContextData *source = pvMLeaderImp(mleader.get())->getMleaderContextData();
    PvMLeaderDwgFiler written(KtDb::kDwgAC1027);
    ASSERT_EQ(source->dwgOut(&written), Tavo::eOk);

    // The int32 reads of the record in order: 0 roots, 1 dogleg breaks, 2 leader index,
    // 3 lines, 4 points of the first line, 5 its broken segments, 6 the first segment's index,
    // 7 its breaks.
    const struct
    {
        // Position of the read to damage. Positions 2 and 6 are left out because they hold
        // indexes, not counts.
        int which;
        // The values are negative, just above 5000, or huge up to the largest int32. The case {1,
        // 100000000}, for example, claims a hundred million dogleg breaks where the record has
        // one.
        int value;
    } cases[] = {{0, -1},   {0, 0x7fffffff}, {0, 5001},       {1, 100000000},
                 {3, 5001}, {3, -7},         {4, 0x40000000}, {4, -1},
                 {5, -1},   {5, 5001},       {7, -2},         {7, 0x7fffffff}};

    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.which) + " " + std::to_string(c.value));
        MLeaderCtxTamperFiler filer(KtDb::kDwgAC1027, c.which, c.value);
        // The record is written intact, since the filer alters reads only. Everything but the one
        // count stays valid, so an error can be put down to that count.
        ASSERT_EQ(source->dwgOut(&filer), Tavo::eOk);
        filer.rewind();
        // A fresh context for each case keeps a half-read state from reaching the next one. Its
        // destructor also runs on whatever the failed read left behind.
        KtDbMLeaderObjectContextData copy;
        EXPECT_NE(copy.dwgIn(&filer), Tavo::eOk);
    }
}

TEST_F(KtDbMLeaderContextFilingTest, ReadingReplacesTheLeadersAndContentHeldBefore)
{
    auto mleader = twoLeaders();
    KtDbMLeaderObjectContextData *source = pvMLeaderImp(mleader.get())->getMleaderContextData();
    PvMLeaderDwgFiler filer(KtDb::kDwgAC1027);
    ASSERT_EQ(source->dwgOut(&filer), Tavo::eOk);
    // Read twice into the same data: the second read leaves one set of leaders and one text,
    // and nothing of the first leaks.
    std::unique_ptr<KtDbMLeader> target(
            makeMLeader({{3,
                          KtGePoint3d(),
                          KtGeVector3d::kXAxis,
                          0.0,
                          {{9, {KtGePoint3d(), KtGePoint3d(1, 1, 0)}}}}}));
    KtDbMLeaderObjectContextData *context = pvMLeaderImp(target.get())->getMleaderContextData();
    // Handed over to the context by setBlockRef and not deleted here.
    auto *block = new KtDbBlockReference;
    ASSERT_EQ(context->setBlockRef(block), Tavo::eOk);
    for (int pass = 0; pass < 2; ++pass) {
        // Needed on both passes: the write leaves the filer at the end of the record, and so does
        // the first read.
        filer.rewind();
        ASSERT_EQ(context->dwgIn(&filer), Tavo::eOk);
    }
    // Reading that appended instead of replacing would give 1 + 2 + 2 = 5 leaders.
    EXPECT_EQ(context->numberMLeaders(), 2);
    // getLeaderRoot takes a leader index, not a position. Index 3 belonged to the leader held
    // before; the record brings 0 and 7.
    EXPECT_EQ(context->getLeaderRoot(3), nullptr);
    EXPECT_NE(context->mtext(), nullptr);
    // The record holds no block content: the block reference held before is gone.
    EXPECT_EQ(context->blockRef(), nullptr);
}

TEST_F(KtDbMLeaderContextFilingTest, BlockContentWithoutBlockIsAbsentInDwgAndPresentInDxf)
{
    auto mleader = twoLeaders();
    KtDbMLeaderObjectContextData *source = pvMLeaderImp(mleader.get())->getMleaderContextData();
    // A default-constructed block reference names no block table record, which is the case under
    // test.
    ASSERT_EQ(source->setBlockRef(new KtDbBlockReference), Tavo::eOk);
    Tavo::ErrorStatus read = Tavo::eOk;
    auto copy = dwgRoundTrip(*source, KtDb::kDwgAC1027, read);
    ASSERT_EQ(read, Tavo::eOk);
    EXPECT_EQ(copy->blockRef(), nullptr);
    PvMLeaderDxfOut out(KtDb::kDwgAC1027);
    ASSERT_EQ(ctxImp(source)->dxfOutFields(&out, false), Tavo::eOk);
    const std::vector<short> codes = out.codes();
    int matrix = 0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // codes and groups run in parallel, so one position serves both. Group 296 must say that
        // there is block content even though no block is named.
        if (codes[i] == 296)
            EXPECT_EQ(out.groups[i].numbers.front(), 1.0);
        matrix += codes[i] == 47 ? 1 : 0;
    }
    // The block transform is a 4 by 4 matrix written as one group 47 for each entry.
    EXPECT_EQ(matrix, 16);
}

TEST_F(KtDbMLeaderContextFilingTest, DxfGroupsBracketAndCloseEachLeaderAsTheVersionAsks)
{
    auto mleader = twoLeaders();
    KtDbMLeaderObjectContextData *source = pvMLeaderImp(mleader.get())->getMleaderContextData();
    KtDbMLeaderAnnotContextImp *imp = ctxImp(source);
    PvMLeaderDxfOut out(KtDb::kDwgAC1024);
    ASSERT_EQ(imp->dxfOutFields(&out, false), Tavo::eOk);
    const std::vector<PvDbDxfGroup> &groups = out.groups;
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front().code, 300);
    EXPECT_EQ(groups.front().text, L"CONTEXT_DATA{");
    EXPECT_EQ(groups.back().code, 301);
    // Each "}" of a leader is followed by the bottom and top attachments.
    int closes = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].code != 303)
            continue;
        ++closes;
        // Keeps the two subscripts below inside the list.
        ASSERT_LT(i + 2, groups.size());
        EXPECT_EQ(groups[i + 1].code, 272);
        // 272 carries the bottom attachment and 273 the top one. twoLeaders() sets them
        // differently, so a swap would fail here.
        EXPECT_EQ(groups[i + 1].numbers.front(), KtDbMLeaderStyle::kAttachBottomLine);
        EXPECT_EQ(groups[i + 2].code, 273);
        EXPECT_EQ(groups[i + 2].numbers.front(), KtDbMLeaderStyle::kAttachCenterWithLine);
    }
    EXPECT_EQ(closes, 2);

    // Without leaders there is nothing to follow; 2007 has neither the pair nor the per-line
    // groups.
    std::unique_ptr<KtDbMLeader> bare(makeMLeader({}));
    PvMLeaderDxfOut none(KtDb::kDwgAC1024);
    ASSERT_EQ(pvMLeaderContextImp(bare.get())->dxfOutFields(&none, true), Tavo::eOk);
    EXPECT_FALSE(none.has(272));
    EXPECT_FALSE(none.has(300));
    EXPECT_FALSE(none.has(301));
    // Written from the same two leaders as above, with a direction and line properties set, so the
    // groups are missing because of the version and not for want of data.
    PvMLeaderDxfOut old(KtDb::kDwgAC1021);
    ASSERT_EQ(imp->dxfOutFields(&old, false), Tavo::eOk);
    EXPECT_FALSE(old.has(272));
    EXPECT_FALSE(old.has(271));
    EXPECT_FALSE(old.has(93));
}

// The text alternates a line with a group code and a line with its value. A code's meaning depends
// on the enclosing bracket: 10 is the content base point at the top level, the landing point in
// LEADER and a vertex in LEADER_LINE; 90 is the leader index in LEADER and a segment index in
// LEADER_LINE.
TEST_F(KtDbMLeaderContextFilingTest, DxfGroupsReadBackIntoLeadersLinesContentAndPlane)
{
    // The context groups of a multileader of one leader with one line, block content, and a
    // plane after the block groups.
    const std::string groups =
            "300\nCONTEXT_DATA{\n40\n1.0\n10\n1\n20\n2\n30\n0\n41\n0.5\n140\n0.2\n145\n0.1\n"
            "174\n1\n175\n1\n176\n0\n177\n0\n290\n0\n296\n1\n341\n0\n14\n0\n24\n0\n34\n1\n"
            "15\n3\n25\n4\n35\n0\n16\n2\n26\n2\n36\n2\n46\n0.5\n93\n-1056964608\n"
            "47\n1\n47\n0\n47\n0\n47\n0\n47\n0\n47\n1\n47\n0\n47\n0\n"
            "47\n0\n47\n0\n47\n1\n47\n0\n47\n5\n47\n6\n47\n7\n47\n1\n"
            "110\n7\n120\n8\n130\n0\n111\n1\n121\n0\n131\n0\n112\n0\n122\n1\n132\n0\n297\n0\n"
            "302\nLEADER{\n290\n1\n291\n1\n10\n5\n20\n5\n30\n0\n11\n1\n21\n0\n31\n0\n"
            "12\n5.1\n22\n5\n32\n0\n13\n5.2\n23\n5\n33\n0\n90\n4\n40\n0.36\n"
            "304\nLEADER_LINE{\n10\n0\n20\n0\n30\n0\n10\n5\n20\n5\n30\n0\n"
            "90\n0\n11\n1\n21\n1\n31\n0\n12\n2\n22\n2\n32\n0\n90\n0\n11\n3\n21\n3\n31\n0\n"
            "12\n4\n22\n4\n32\n0\n91\n6\n170\n2\n305\n}\n271\n1\n303\n}\n272\n9\n273\n10\n"
            "301\n}\n";
    KtDbMLeaderObjectContextData context;
    // Starts as an error, so the test fails if the callback is not run or gives up before reading.
    Tavo::ErrorStatus es = Tavo::eNotImplementedYet;
    const std::string entity = "100\nAcDbMLeader\n" + groups;
    PvDbObjectFuzz::readDxfEntity(*db, "AC1027", "MULTILEADER",
                                  reinterpret_cast<const std::uint8_t *>(entity.data()),
                                  entity.size(), [&](KtDbDxfFiler *filer) {
                                      // A fatal assertion in the lambda leaves the lambda only;
                                      // the test goes on, and the untouched es then stops it.
                                      ASSERT_TRUE(filer->atSubclassData(L"AcDbMLeader"));
                                      es = ctxImp(&context)->dxfInFields(filer, false);
                                  });
    ASSERT_EQ(es, Tavo::eOk);
    KtDbMLeaderAnnotContextImp *imp = ctxImp(&context);
    EXPECT_TRUE(imp->m_contentBasePoint.isEqualTo(KtGePoint3d(1, 2, 0)));
    EXPECT_EQ(imp->m_mtext, nullptr);
    // The block handle in group 341 is 0, yet 296 is 1, so a block reference has to be created,
    // positioned by group 15.
    ASSERT_NE(imp->m_blockRef, nullptr);
    EXPECT_TRUE(imp->m_blockRef->position().isEqualTo(KtGePoint3d(3, 4, 0)));
    // The sixteen 47 groups fill the matrix row by row: entry[3][1] is number 3 * 4 + 1 = 13
    // counted from 0, which is the 6 in the last row 5, 6, 7, 1.
    EXPECT_DOUBLE_EQ(imp->m_blockTransform.entry[3][1], 6.0);
    EXPECT_TRUE(imp->m_plane.pointOnPlane().isEqualTo(KtGePoint3d(7, 8, 0)));
    ASSERT_EQ(imp->m_leaderRoots.length(), 1);
    const ML_LeaderRoot *root = imp->m_leaderRoots[0];
    EXPECT_EQ(root->leaderIndex, 4);
    EXPECT_EQ(root->breaks.size(), 1u);
    // Group 271 comes after the line's closing 305, so the reader must be back at the leader's
    // level to take it.
    EXPECT_EQ(root->attachmentDirection, 1);
    ASSERT_EQ(root->leaderLines.length(), 1);
    const ML_Leader *line = root->leaderLines[0];
    // Only the repeated 10 groups are vertices; the 11 and 12 groups inside the line are the ends
    // of its breaks.
    EXPECT_EQ(line->points.length(), 2);
    EXPECT_EQ(line->leaderLineIndex, 6);
    EXPECT_EQ(line->leaderType, KtDbMLeaderStyle::kLeaderSpline);
    // Segment 0 came twice: one entry, both pairs.
    ASSERT_EQ(line->breaks.size(), 1u);
    // Both 90 groups name segment 0, with the pairs (1, 1) to (2, 2) and (3, 3) to (4, 4). The
    // second must be added to the entry, not replace it.
    EXPECT_EQ(line->breaks.at(0).size(), 2u);
    // 272 and 273 stand behind the leader's closing 303, but their values belong to the context
    // and not to the leader.
    EXPECT_EQ(imp->m_styleBottomAttachment, 9);
    EXPECT_EQ(imp->m_styleTopAttachment, 10);
}

TEST_F(KtDbMLeaderContextFilingTest, ADxfContextStartingWithAnotherGroupIsRefused)
{
    // Begins with group 41 where the reader expects the opening 300; the closing 301 is there, so
    // the start alone is wrong.
    const std::string entity = "100\nAcDbMLeader\n41\n0.5\n301\n}\n";
    KtDbMLeaderObjectContextData context;
    // Starts as success, so the error checked at the end can come only from dxfInFields.
    Tavo::ErrorStatus es = Tavo::eOk;
    PvDbObjectFuzz::readDxfEntity(*db, "AC1027", "MULTILEADER",
                                  reinterpret_cast<const std::uint8_t *>(entity.data()),
                                  entity.size(), [&](KtDbDxfFiler *filer) {
                                      ASSERT_TRUE(filer->atSubclassData(L"AcDbMLeader"));
                                      es = ctxImp(&context)->dxfInFields(filer, false);
                                  });
    EXPECT_EQ(es, Tavo::eInvalidInput);
}
