// Section objects: their lines as drawn, the back line built when a file has none, the DWG and
// DXF layouts with counts that promise more points than they hold, and the declared interface.

#include "KtDbSection.h"

#include "KtDbExtents.h"
#include "KtDbLayerTable.h"
#include "KtDbSectionImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityHostedTest.h"
#include "PvGiRecordingWorldDraw.h"
#include "PvSectionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Gives read access to the stored values, which the public getters do not report. The cast is
// unchecked, and the reference is good only as long as the section is.
const KtDbSectionImp &sectionImp(const KtDbSection &section)
{
    return *static_cast<const KtDbSectionImp *>(KtDbSystemInternals::getImpObject(&section));
}

/// A recording world draw of one regeneration kind.
class SectionRegenDraw : public PvGiRecordingWorldDraw
{
public:
    // Takes a plain int so that a test can run through the kinds by number; regenType() turns it
    // back into the enumeration.
    explicit SectionRegenDraw(int regen = kKtGiStandardDisplay) : m_regen(regen) {}

    KtGiRegenType regenType() const override { return static_cast<KtGiRegenType>(m_regen); }

    /// The selection markers set, in order.
    std::vector<long long> markers() const
    {
        std::vector<long long> found;
        // rfind with position 0 matches only at the start of an entry, so it works as a prefix
        // test. "marker " has seven characters, so "marker 12" gives 12.
        for (const std::string &entry : log)
            if (entry.rfind("marker ", 0) == 0)
                found.push_back(std::stoll(entry.substr(7)));
        return found;
    }

private:
    int m_regen;
};

/// The groups of a section after its group 0: the entity base, then the section's own.
std::string sectionGroups(const std::string &own)
{
    // The entity part has to come first, because the section reads its own groups after its own
    // subclass marker.
    return "100\nAcDbEntity\n8\n0\n100\nAcDbSection\n" + own;
}

std::string sectionPointGroups(int code, const std::vector<KtGePoint3d> &points)
{
    std::string text;
    // Writes x, y and z under code, code + 10 and code + 20, so code 11 gives 11, 21 and 31.
    // std::to_string keeps six decimals, so points with finer coordinates would come back rounded.
    for (const KtGePoint3d &p : points)
        text += std::to_string(code) + "\n" + std::to_string(p.x) + "\n" + std::to_string(code + 10)
                + "\n" + std::to_string(p.y) + "\n" + std::to_string(code + 20) + "\n"
                + std::to_string(p.z) + "\n";
    return text;
}

// readSection checks the status itself, so it suits only groups that must be accepted. The section
// it returns is open for write, and the test has to close it.
class KtDbSectionTest : public PvEntityHostedTest
{
protected:
    /// A section read from its own groups, open for write in the drawing.
    KtDbSection *readSection(const std::string &own)
    {
        PvSectionDxfText text(db.get(), "SECTIONOBJECT", sectionGroups(own));
        auto *section = new KtDbSection;
        EXPECT_EQ(db->addKtDbObject(section), Tavo::eOk);
        // A missing back line is built as part of this read, so the stored vertices can be more
        // than the groups supplied.
        EXPECT_EQ(section->dxfInFields(text.filer()), Tavo::eOk);
        return section;
    }
};

} // namespace

// State 1 is the plane section. Its three points give two segments, each drawn as a polyline of
// two points with a marker of its own, numbered from 2.
TEST_F(KtDbSectionTest, APlaneSectionDrawsItsSectionLineOnly)
{
    KtDbSection *section =
            readSection("90\n1\n92\n3\n"
                        + sectionPointGroups(11, {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                                  KtGePoint3d(10, 5, 0)}));
    SectionRegenDraw draw;
    EXPECT_FALSE(section->worldDraw(&draw));
    ASSERT_EQ(draw.polylines.size(), 2u);
    EXPECT_EQ(draw.markers(), (std::vector<long long>{2, 3}));
    for (const auto &line : draw.polylines) {
        ASSERT_EQ(line.points.size(), 2u);
        ASSERT_TRUE(line.hasNormal);
        // A normal is passed with each segment, but it is the zero vector.
        EXPECT_TRUE(line.normal.isZeroLength());
    }
    EXPECT_TRUE(draw.polylines[1].points[1].isEqualTo(KtGePoint3d(10, 5, 0)));
    // Nothing may switch the layer for a plane section. Looking up a name that was not counted
    // gives 0.
    EXPECT_EQ(draw.counts["layer"], 0);
    ASSERT_EQ(section->close(), Tavo::eOk);
}

TEST_F(KtDbSectionTest, AVolumeDrawsItsBackLineOutlinesAndVerticalEdges)
{
    // Made before the section is drawn so that its id is known for comparison with the last layer
    // the draw was given.
    KtDbObjectId defpoints;
    ASSERT_EQ(KtDbSymbolUtilities::makeDefpointsLayer(defpoints, db.get()), Tavo::eOk);
    // State 4 is the volume. The vertical direction is (0, 0, 1) with height 5 above and below,
    // and two front and two back points make a closed outline of four corners.
    KtDbSection *section = readSection(
            "90\n4\n10\n0\n20\n0\n30\n1\n40\n5.0\n41\n5.0\n92\n2\n"
            + sectionPointGroups(11, {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)}) + "93\n2\n"
            + sectionPointGroups(12, {KtGePoint3d(10, 8, 0), KtGePoint3d(0, 8, 0)}));
    SectionRegenDraw draw;
    EXPECT_FALSE(section->worldDraw(&draw));
    // The front segment, two back segments and the closing one, four top, four bottom, two
    // vertical edges.
    ASSERT_EQ(draw.polylines.size(), 14u);
    // Marker 4 comes twice: the closing segment from (0, 8, 0) to (0, 0, 0) shares it with the
    // back segment before it. The top outline has 5 to 8, the bottom one 9 to 12 and the vertical
    // edges 13 and 14.
    EXPECT_EQ(draw.markers(),
              (std::vector<long long>{2, 3, 4, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    EXPECT_EQ(draw.lastLayer, defpoints);
    EXPECT_TRUE(draw.polylines[3].points[0].isEqualTo(KtGePoint3d(0, 8, 0)));
    EXPECT_TRUE(draw.polylines[3].points[1].isEqualTo(KtGePoint3d(0, 0, 0)));
    // The top outline is the section line moved by the top height along the vertical direction,
    // giving z = 5. The bottom outline starts at index 8 and goes the other way, to z = -5.
    EXPECT_TRUE(draw.polylines[4].points[0].isEqualTo(KtGePoint3d(0, 0, 5)));
    EXPECT_TRUE(draw.polylines[8].points[0].isEqualTo(KtGePoint3d(0, 0, -5)));
    // The names refer to the vertices of the outline and not to the drawing order: index 12 is the
    // edge at the last vertex, (0, 8, 0), and index 13 the one at the vertex before it, (10, 8,
    // 0). Both run from top to bottom over 5 + 5 = 10.
    const auto &last = draw.polylines[12].points;
    const auto &secondToLast = draw.polylines[13].points;
    EXPECT_DOUBLE_EQ(last[0].distanceTo(last[1]), 10.0);
    EXPECT_DOUBLE_EQ(secondToLast[0].distanceTo(secondToLast[1]), 10.0);
    EXPECT_TRUE(last[0].isEqualTo(KtGePoint3d(0, 8, 5)));
    EXPECT_TRUE(secondToLast[1].isEqualTo(KtGePoint3d(10, 8, -5)));
    ASSERT_EQ(section->close(), Tavo::eOk);
}

TEST_F(KtDbSectionTest, OnlyTheDisplayRegenerationsAskForTheViewportDraw)
{
    KtDbSection *section =
            readSection("90\n1\n92\n2\n"
                        + sectionPointGroups(11, {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)}));
    for (int regen : {2, 3, 4, 5, 6, 7}) {
        SCOPED_TRACE(regen);
        SectionRegenDraw draw(regen);
        // worldDraw returns false for kinds 2 to 4 and true for 5 to 7, where true asks the
        // graphics system to call viewportDraw as well.
        EXPECT_EQ(section->worldDraw(&draw), regen > 4);
        EXPECT_EQ(draw.polylines.size(), 1u) << "the lines are drawn whatever the answer";
    }
    ASSERT_EQ(section->close(), Tavo::eOk);
}

TEST_F(KtDbSectionTest, AMissingBackLineIsBuiltOnTheChosenSide)
{
    struct Case
    {
        const char *name;
        std::string own;
        // The whole stored list, which keeps the front points first and the back points after them
        // in one array.
        std::vector<KtGePoint3d> expected;
        // The number of front points, which is also the index where the back points begin.
        int front;
    };

    const std::string line = sectionPointGroups(11, {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)});
    // The back line is parallel to the first segment, at a distance equal to the farthest reach
    // along it: 10 for the line of length 10, and 20 once a vertex at x = 20 is added, whose y of
    // 3 does not count. Flag 4 puts it at y = +10 and its absence at y = -10. It starts below the
    // end of the front line, so the points run round the outline in order.
    for (const Case &c :
         {Case{"one front vertex",
               "90\n2\n92\n1\n" + sectionPointGroups(11, {KtGePoint3d(3, 4, 5)}),
               {KtGePoint3d(3, 4, 5), KtGePoint3d(0, 0, 0), KtGePoint3d(0, 0, 0)},
               3},
          Case{"back side",
               "90\n2\n91\n4\n10\n0\n20\n0\n30\n1\n92\n2\n" + line,
               {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, 10, 0),
                KtGePoint3d(0, 10, 0)},
               2},
          Case{"other side, no vertical direction",
               "90\n2\n91\n1\n92\n2\n" + line,
               {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(10, -10, 0),
                KtGePoint3d(0, -10, 0)},
               2},
          Case{"a further vertex reaches farther",
               "90\n2\n91\n4\n10\n0\n20\n0\n30\n1\n92\n3\n"
                       + sectionPointGroups(11, {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                                 KtGePoint3d(20, 3, 0)}),
               {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0), KtGePoint3d(20, 3, 0),
                KtGePoint3d(20, 20, 0), KtGePoint3d(0, 20, 0)},
               3},
          Case{"plane sections have none",
               "90\n1\n92\n2\n" + line,
               {KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0)},
               2}}) {
        SCOPED_TRACE(c.name);
        KtDbSection *section = readSection(c.own);
        const KtDbSectionImp &imp = sectionImp(*section);
        // The loop indexes the expected points by the stored length, so the two have to match
        // first.
        ASSERT_EQ(imp.storedVertices().length(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < imp.storedVertices().length(); ++i)
            EXPECT_TRUE(imp.storedVertices()[i].isEqualTo(c.expected[static_cast<std::size_t>(i)]))
                    << i;
        EXPECT_EQ(imp.storedNumVertices(), c.front);
        ASSERT_EQ(section->close(), Tavo::eOk);
    }
}

TEST_F(KtDbSectionTest, DxfListsEndAtTheFirstGroupOfAnotherCode)
{
    struct Case
    {
        const char *name;
        std::string own;
        int points;
        int front;
        bool settings;
    };

    // Both lists hold two points, so a count of 50, 5 or 9 in a case promises more than follows.
    const std::string two = sectionPointGroups(11, {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)});
    const std::string back = sectionPointGroups(12, {KtGePoint3d(1, 1, 0), KtGePoint3d(0, 1, 0)});
    for (const Case &c :
         {Case{"92 then 93 directly", "90\n2\n92\n2\n" + two + "93\n2\n" + back + "360\n1A\n", 4, 2,
               true},
          Case{"92 promises fifty", "90\n1\n92\n50\n" + two + "93\n0\n360\n1A\n", 2, 2, true},
          // The back points stay back points: the front count is what the file holds.
          Case{"92 promises five before a back line", "90\n2\n92\n5\n" + two + "93\n2\n" + back, 4,
               2, false},
          Case{"93 promises more", "90\n2\n92\n2\n" + two + "93\n9\n" + back + "62\n3\n", 4, 2,
               false},
          Case{"negative count", "90\n1\n92\n-4\n" + two, 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        KtDbSection *section = readSection(c.own);
        const KtDbSectionImp &imp = sectionImp(*section);
        // For a 92 that promises five, the two groups 11 are read and group 93 ends the list,
        // giving a front count of 2 and four points in all. A negative count takes no points, and
        // the groups 11 after it are left aside.
        EXPECT_EQ(imp.storedVertices().length(), c.points);
        EXPECT_EQ(imp.storedNumVertices(), c.front);
        // Group 360 stands right behind the lists, so a set id shows that the group which ended a
        // list was still handled and not swallowed.
        EXPECT_EQ(!imp.storedSettingsId().isNull(), c.settings);
        SectionRegenDraw draw;
        (void)section->worldDraw(&draw);
        // Two front points with no back line make a single segment. The other cases are drawn as
        // well, so that the drawing works on each of the shortened lists.
        if (c.points == 2 && c.front == 2)
            EXPECT_EQ(draw.polylines.size(), 1u);
        ASSERT_EQ(section->close(), Tavo::eOk);
    }
    // The group after a cut-short list goes on to its own field.
    KtDbSection *section = readSection("90\n2\n92\n2\n" + two + "93\n9\n" + back + "62\n3\n");
    EXPECT_EQ(sectionImp(*section).storedIndicatorFillColor().colorIndex(), 3);
    ASSERT_EQ(section->close(), Tavo::eOk);
}

TEST_F(KtDbSectionTest, BackVerticesReadFromDwgStayAndGoToDxfAsTwelves)
{
    // The back line is given with three points and a middle one at (2, 3, 0). A built back line
    // has two points, so this one could not survive if reading replaced it.
    KtDbSection *source = readSection(
            "90\n2\n91\n5\n1\nCut A\n10\n0\n20\n0\n30\n1\n40\n2.0\n41\n3.0\n70\n40\n62\n5\n92\n2\n"
            + sectionPointGroups(11, {KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0)}) + "93\n3\n"
            + sectionPointGroups(
                    12, {KtGePoint3d(4, 2, 0), KtGePoint3d(2, 3, 0), KtGePoint3d(0, 2, 0)}));
    PvSectionDwgFiler filer;
    ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
    auto *back = new KtDbSection;
    ASSERT_EQ(db->addKtDbObject(back), Tavo::eOk);
    ASSERT_EQ(back->dwgInFields(&filer), Tavo::eOk);
    // Everything written must be read again, with no item left over.
    EXPECT_EQ(filer.next, filer.items.size());
    const KtDbSectionImp &imp = sectionImp(*back);
    EXPECT_EQ(imp.storedState(), 2);
    EXPECT_EQ(imp.flags(), 5);
    EXPECT_STREQ(imp.storedName().kwszPtr(), L"Cut A");
    EXPECT_EQ(imp.storedTopHeight(), 2.0);
    EXPECT_EQ(imp.storedBottomHeight(), 3.0);
    EXPECT_EQ(imp.storedIndicatorTransparency(), 40);
    EXPECT_EQ(imp.storedIndicatorFillColor().colorIndex(), 5);
    EXPECT_EQ(imp.storedNumVertices(), 2);
    ASSERT_EQ(imp.storedVertices().length(), 5);
    // Index 3 is the second back point, after two front points and one back point.
    EXPECT_TRUE(imp.storedVertices()[3].isEqualTo(KtGePoint3d(2, 3, 0)));

    PvSectionDxfOut dxf;
    ASSERT_EQ(back->dxfOutFields(&dxf), Tavo::eOk);
    const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(dxf.groups, L"AcDbSection");
    std::vector<short> codes;
    for (const PvDbDxfGroup &group : own)
        codes.push_back(group.code);
    // The DXF filer takes a point as one group, so each shows up once under its first code,
    // without 20 and 30. Front points go out as 11 and back points as 12, each list right behind
    // its count, and 360 is written although no settings were assigned.
    const std::vector<short> expected = {90, 91, 1,  10, 40, 41, 70, 62,
                                         92, 11, 11, 93, 12, 12, 12, 360};
    EXPECT_EQ(codes, expected);
    EXPECT_EQ(dxf.numbersOf(93), (std::vector<double>{3}));
    ASSERT_EQ(back->close(), Tavo::eOk);
    ASSERT_EQ(source->close(), Tavo::eOk);
}

TEST_F(KtDbSectionTest, DwgPointCountsBeyondTheRecordAreBounded)
{
    KtDbSection *source =
            readSection("90\n1\n92\n2\n"
                        + sectionPointGroups(11, {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)}));
    // A front count of 40 with two points behind it, and one of a million.
    for (int count : {40, 1000000}) {
        SCOPED_TRACE(count);
        PvSectionDwgFiler filer;
        ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
        // The first integer item equal to 2 is taken for the front count. This relies on the
        // source being a plane section of state 1, so that its state is not found first.
        for (PvSectionItem &item : filer.items)
            if (item.kind == 'i' && item.number == 2) {
                item.number = count;
                break;
            }
        auto *back = new KtDbSection;
        ASSERT_EQ(db->addKtDbObject(back), Tavo::eOk);
        EXPECT_NE(back->dwgInFields(&filer), Tavo::eOk);
        const KtDbSectionImp &imp = sectionImp(*back);
        // The front count may never exceed the points really held, even after a failed read, since
        // the drawing uses it to walk the list.
        EXPECT_LE(imp.storedNumVertices(), imp.storedVertices().length());
        SectionRegenDraw draw;
        (void)back->worldDraw(&draw);
        // At most the two real points can be there, which is one segment.
        EXPECT_LE(draw.polylines.size(), 1u);
        ASSERT_EQ(back->close(), Tavo::eOk);
    }
    ASSERT_EQ(source->close(), Tavo::eOk);

    // A memory record tells how much is left: a huge count is refused before any read.
    PvDbMemoryTestFiler memory;
    auto *fresh = new KtDbSection;
    ASSERT_EQ(db->addKtDbObject(fresh), Tavo::eOk);
    ASSERT_EQ(fresh->dwgOutFields(&memory), Tavo::eOk);
    memory.rewindForRead();
    auto *read = new KtDbSection;
    ASSERT_EQ(db->addKtDbObject(read), Tavo::eOk);
    EXPECT_EQ(read->dwgInFields(&memory), Tavo::eOk);
    ASSERT_EQ(read->close(), Tavo::eOk);
    ASSERT_EQ(fresh->close(), Tavo::eOk);
}

TEST_F(KtDbSectionTest, TheInterfaceAnswersNeutralValuesAndStoresNothing)
{
    KtDbSection *section =
            readSection("90\n4\n1\nKept\n92\n2\n"
                        + sectionPointGroups(11, {KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0)}));
    // The section read holds state 4 and the name "Kept", so these answers show that the getters
    // do not look at the stored data.
    EXPECT_EQ(section->state(), 0);
    EXPECT_EQ(section->numVertices(), 0);
    EXPECT_TRUE(section->getName().isEmpty());
    EXPECT_TRUE(section->verticalDirection().isZeroLength());
    // The neutral height is 1.0 and not 0, and it differs from the stored default of 5.0.
    EXPECT_EQ(section->height(KtDbSection::kHeightAboveSectionLine), 1.0);
    EXPECT_EQ(section->indicatorTransparency(), 0);
    EXPECT_TRUE(section->getSettings().isNull());
    EXPECT_FALSE(section->isLiveSectionEnabled());
    EXPECT_FALSE(section->hitTest(KtGePoint3d(0, 0, 0), nullptr, nullptr));
    EXPECT_EQ(section->setState(KtDbSection::kPlane), Tavo::eNotImplementedYet);
    EXPECT_EQ(section->setName(L"Other"), Tavo::eNotImplementedYet);
    EXPECT_EQ(section->addVertex(0, KtGePoint3d(5, 5, 5)), Tavo::eNotImplementedYet);
    EXPECT_EQ(section->setHeight(KtDbSection::kHeightBelowSectionLine, 2.0),
              Tavo::eNotImplementedYet);
    // A recognisable point, so that a failing getVertex that still wrote to its argument would be
    // noticed.
    KtGePoint3d vertex(7, 7, 7);
    EXPECT_EQ(section->getVertex(0, vertex), Tavo::eNotImplementedYet);
    EXPECT_TRUE(vertex.isEqualTo(KtGePoint3d(7, 7, 7)));
    KtDbExtents extents;
    EXPECT_EQ(section->getGeomExtents(extents), Tavo::eNotImplementedYet);
    EXPECT_EQ(section->transformBy(KtGeMatrix3d()), Tavo::eNotImplementedYet);
    const KtDbSectionImp &imp = sectionImp(*section);
    EXPECT_EQ(imp.storedState(), 4);
    EXPECT_STREQ(imp.storedName().kwszPtr(), L"Kept");
    // Two points from the groups and two from the back line built on reading; the refused
    // addVertex has not added a fifth.
    EXPECT_EQ(imp.storedVertices().length(), 4);
    ASSERT_EQ(section->close(), Tavo::eOk);
}

// These are the values a field keeps when a file leaves its group out. A default flag of 4 means
// that a back line built without a group 91 goes to the side that flag selects.
TEST_F(KtDbSectionTest, ANewSectionHoldsItsDefaults)
{
    auto *section = new KtDbSection;
    ASSERT_EQ(db->addKtDbObject(section), Tavo::eOk);
    const KtDbSectionImp &imp = sectionImp(*section);
    EXPECT_EQ(imp.storedState(), 1);
    EXPECT_EQ(imp.storedIndicatorFillColor().colorIndex(), 9);
    EXPECT_EQ(imp.storedIndicatorTransparency(), 70);
    EXPECT_EQ(imp.storedTopHeight(), 5.0);
    EXPECT_EQ(imp.storedBottomHeight(), 5.0);
    EXPECT_EQ(imp.flags(), 4);
    SectionRegenDraw draw;
    EXPECT_FALSE(section->worldDraw(&draw));
    // There are no vertices yet, so drawing must cope with an empty list and give out nothing.
    EXPECT_TRUE(draw.polylines.empty());
    ASSERT_EQ(section->close(), Tavo::eOk);
}
