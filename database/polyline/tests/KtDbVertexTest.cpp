// The 2D vertex: its type bits, transformation, DWG and DXF filing against its polyline, and the
// identifier carried through older formats.

#include "KtDb2dPolyline.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbPoint.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvPolylineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

KtDb2dVertexImp *vertexTestImp(KtDb2dVertex *vertex)
{
    return static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex));
}

/// The memory filer as a filer of any kind.
class VertexTestMemoryFiler : public PvDbMemoryTestFiler
{
public:
    VertexTestMemoryFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type)
    {
        // The version belongs to the base class, so it has to be assigned in the body and not in
        // the initializer list.
        m_version = version;
    }

    // The filer kind decides how the vertex writes itself, for example whether equal widths are
    // stored once, so the tests have to be able to choose it.
    int filerType() const override { return m_type; }

private:
    int m_type;
};

/// Records 32-bit groups too, and answers as the filer kind asked for.
class VertexTestDxfOut : public PvDbDxfRecordingOutFiler
{
public:
    VertexTestDxfOut(KtDb::KtDbDwgVersion version, int type = KtDb::kFileFiler)
        : PvDbDxfRecordingOutFiler(version), m_type(type)
    {}

    int filerType() const override { return m_type; }

    // The value is kept as a double, the form the other recorded numbers have. A double holds
    // every 32-bit integer exactly, so nothing is lost.
    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    // Returns the first group with the code, or null when it was not written. The pointer refers
    // into `groups`, so it should be fetched after the output is finished.
    const PvDbDxfGroup *find(short code) const
    {
        for (const PvDbDxfGroup &group : groups)
            if (group.code == code)
                return &group;
        return nullptr;
    }

private:
    int m_type;
};

} // namespace

class KtDbVertexTest : public PvPolylineDatabaseTest
{
protected:
    /// A database-resident polyline with default widths (0.5, 0.25) and elevation 7, closed,
    /// owning one vertex (also resident, open for write in `vertex`).
    KtDbObjectId addPolylineWithVertex(KtDb2dVertex *&vertex)
    {
        // The defaults set here are what the vertex tests compare against: a start width of 0.5,
        // an end width of 0.25 and elevation 7 against the vertex's own z of 3. All of them
        // differ, so a value from the wrong source shows.
        auto *polyline = new KtDb2dPolyline;
        EXPECT_EQ(polyline->setDefaultStartWidth(0.5), Tavo::eOk);
        EXPECT_EQ(polyline->setDefaultEndWidth(0.25), Tavo::eOk);
        EXPECT_EQ(polyline->setElevation(7.0), Tavo::eOk);
        KtDbObjectId id;
        // The polyline is added to the database first, so that appending the vertex can make it
        // resident too and give it an id. EXPECT is used because the function returns a value.
        EXPECT_EQ(db->addKtDbObject(id, polyline), Tavo::eOk);
        polyline->setDatabaseDefaults(db.get());
        vertex = new KtDb2dVertex(KtGePoint3d(1, 2, 3));
        KtDbObjectId vertexId;
        EXPECT_EQ(polyline->appendVertex(vertexId, vertex), Tavo::eOk);
        EXPECT_FALSE(vertexId.isNull());
        // Only the polyline is closed. The vertex stays open, and each test has to close it when
        // done.
        EXPECT_EQ(polyline->close(), Tavo::eOk);
        return id;
    }
};

TEST_F(KtDbVertexTest, TypeReadsBits16Then8Then1AndSimpleClearsEveryBit)
{
    struct Case
    {
        const char *name;
        std::uint8_t flags;
        KtDb::Vertex2dType type;
    };

    // The higher bit wins when several are set: 9 = 8 + 1 reads as spline fit and 24 = 16 + 8 as a
    // control vertex. Bit 2 marks a tangent in use and is no type by itself.
    const Case cases[] = {
            {"none", 0, KtDb::kSimpleVertex2d},
            {"tangent only", 2, KtDb::kSimpleVertex2d},
            {"curve fit", 1, KtDb::kCurveFitVertex2d},
            {"spline fit over curve fit", 9, KtDb::kSplineFitVertex2d},
            {"control over spline fit", 24, KtDb::kSplineCtlVertex2d},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDb2dVertex vertex;
        vertexTestImp(&vertex)->setVertexFlags(c.flags);
        EXPECT_EQ(vertex.vertexType(), c.type);
    }

    KtDb2dVertex vertex;
    ASSERT_EQ(vertex.useTangent(), Tavo::eOk);
    vertexTestImp(&vertex)->setVertexType(KtDb::kSplineFitVertex2d);
    EXPECT_TRUE(vertex.isTangentUsed()); // another type keeps the other bits
    // 7 is not one of the types, so the call is ignored and the earlier type stays.
    vertexTestImp(&vertex)->setVertexType(static_cast<KtDb::Vertex2dType>(7));
    EXPECT_EQ(vertex.vertexType(), KtDb::kSplineFitVertex2d);
    // The simple type has no bit of its own. Setting it clears the whole flag byte, so the tangent
    // mark, which the change to spline fit kept, is lost here.
    vertexTestImp(&vertex)->setVertexType(KtDb::kSimpleVertex2d);
    EXPECT_FALSE(vertex.isTangentUsed());
    EXPECT_EQ(vertexTestImp(&vertex)->vertexFlags(), 0);
}

TEST_F(KtDbVertexTest, TransformScalesWidthsMirrorsBulgeAndTurnsUsedTangent)
{
    // The arguments after the position are bulge 0.5, start width 1, end width 2 and tangent 0.
    KtDb2dVertex vertex(KtGePoint3d(1, 0, 0), 0.5, 1.0, 2.0, 0.0);
    ASSERT_EQ(vertex.useTangent(), Tavo::eOk);
    // Widths are lengths and double with the scale. The bulge is a ratio that describes the arc's
    // sweep, so scaling leaves it at 0.5.
    ASSERT_EQ(vertex.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_TRUE(vertex.position().isEqualTo(KtGePoint3d(2, 0, 0)));
    EXPECT_DOUBLE_EQ(vertex.startWidth(), 2.0);
    EXPECT_DOUBLE_EQ(vertex.endWidth(), 4.0);
    EXPECT_DOUBLE_EQ(vertex.bulge(), 0.5);

    // Mirrored in the y axis: the arc turns the other way and the tangent (0 rad) points back.
    KtGeMatrix3d mirror;
    mirror.setToMirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
    ASSERT_EQ(vertex.transformBy(mirror), Tavo::eOk);
    EXPECT_DOUBLE_EQ(vertex.bulge(), -0.5);
    // pi and -pi are the same direction, so either sign is accepted. The widths stay as they were,
    // since mirroring does not change lengths.
    EXPECT_NEAR(std::fabs(vertex.tangent()), M_PI, 1e-12);
    EXPECT_DOUBLE_EQ(vertex.startWidth(), 2.0);
}

TEST_F(KtDbVertexTest, DwgWidthsAndIdentifierByFilerKindAndVersion)
{
    struct Case
    {
        const char *name;
        int filerType;
        KtDb::KtDbDwgVersion version;
        // `start` and `end` are the widths given to the vertex; the read values are what must come
        // back, which differ where the format cannot hold the original.
        double start, end;
        double readStart, readEnd;
        std::int32_t readId;
    };

    // In DWG a negative start width marks a single width that serves both ends. A real -2
    // therefore has to be written as 2, or reading would take it for that mark and lose the end
    // width 1.
    const Case cases[] = {
            {"file filer, equal widths as one", KtDb::kFileFiler, KtDb::kDwgAC1027, 3, 3, 3, 3, 9},
            {"copy filer keeps both", KtDb::kCopyFiler, KtDb::kDwgAC1027, 3, 3, 3, 3, 9},
            {"negative start written absolute", KtDb::kFileFiler, KtDb::kDwgAC1027, -2, 1, 2, 1, 9},
            {"no identifier before AC1024", KtDb::kFileFiler, KtDb::kDwgAC1021, 1, 2, 1, 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDb2dVertex source(KtGePoint3d(1, 2, 3), 0.25, c.start, c.end, 0.75);
        vertexTestImp(&source)->setVertexIdentifier(9);
        // 0x11 is 16 + 1, a control vertex that also has the curve fit bit. The whole byte must
        // survive, not just the type read from it.
        vertexTestImp(&source)->setVertexFlags(0x11);
        VertexTestMemoryFiler filer(c.filerType, c.version);
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        // Output and input share one filer, so reading has to start again at the first value
        // written. It works only if dwgInFields reads in the order in which dwgOutFields wrote.
        filer.rewindForRead();
        KtDb2dVertex copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        EXPECT_TRUE(copy.position().isEqualTo(KtGePoint3d(1, 2, 3)));
        EXPECT_DOUBLE_EQ(copy.startWidth(), c.readStart);
        EXPECT_DOUBLE_EQ(copy.endWidth(), c.readEnd);
        EXPECT_DOUBLE_EQ(copy.bulge(), 0.25);
        EXPECT_DOUBLE_EQ(copy.tangent(), 0.75);
        EXPECT_EQ(vertexTestImp(&copy)->vertexFlags(), 0x11);
        EXPECT_EQ(vertexTestImp(&copy)->vertexIdentifier(), c.readId);
    }
}

TEST_F(KtDbVertexTest, DxfOutputUsesTheOwnersElevationAndDefaults)
{
    KtDb2dVertex *vertex = nullptr;
    addPolylineWithVertex(vertex);
    ASSERT_EQ(vertex->setStartWidth(0.5), Tavo::eOk); // the polyline's default: left out
    ASSERT_EQ(vertex->setEndWidth(1.0), Tavo::eOk);
    ASSERT_EQ(vertex->setBulge(0.5), Tavo::eOk);
    vertexTestImp(vertex)->setVertexIdentifier(4);

    VertexTestDxfOut out(KtDb::kDwgAC1027);
    ASSERT_EQ(vertex->dxfOutFields(&out), Tavo::eOk);
    const PvDbDxfGroup *position = out.find(10);
    ASSERT_NE(position, nullptr);
    // The z is the polyline's elevation 7, not the 3 the vertex was created with.
    EXPECT_EQ(position->numbers, (std::vector<double>{1, 2, 7}));
    EXPECT_FALSE(out.has(40));
    // The end width 1 differs from the polyline's 0.25, so it is written; the start width equals
    // its default and is left out.
    ASSERT_NE(out.find(41), nullptr);
    EXPECT_DOUBLE_EQ(out.find(41)->numbers[0], 1.0);
    EXPECT_TRUE(out.has(42));
    // Group 91 carries the identifier and appears for AC1027 but not for AC1021 below. Flags and
    // tangent are both 0 here, so a file leaves out 70 and 50.
    ASSERT_NE(out.find(91), nullptr);
    EXPECT_FALSE(out.has(70));
    EXPECT_FALSE(out.has(50));

    VertexTestDxfOut older(KtDb::kDwgAC1021);
    ASSERT_EQ(vertex->dxfOutFields(&older), Tavo::eOk);
    EXPECT_FALSE(older.has(91));
    // A bag filer gets the groups a file omits, including the width that equals the polyline's
    // default and the zero flags and tangent.
    VertexTestDxfOut bag(KtDb::kDwgAC1027, KtDb::kBagFiler);
    ASSERT_EQ(vertex->dxfOutFields(&bag), Tavo::eOk);
    EXPECT_TRUE(bag.has(40) && bag.has(70) && bag.has(50));
    EXPECT_EQ(vertex->close(), Tavo::eOk);

    KtDb2dVertex orphan;
    VertexTestDxfOut lone(KtDb::kDwgAC1027);
    // Without an owning polyline there is no elevation or default width to compare with. The call
    // fails before it writes the position, so no partial record is left.
    EXPECT_EQ(orphan.dxfOutFields(&lone), Tavo::eWrongSubentityType);
    EXPECT_FALSE(lone.has(10));
}

// A VERTEX record leaves out the widths equal to its POLYLINE's 40/41, so reading must give them
// back rather than 0.
TEST_F(KtDbVertexTest, DxfInputTakesTheOwnersWidthsForMissingGroups)
{
    struct Case
    {
        const char *name;
        std::string widths;
        double start, end;
    };

    // Each missing width is replaced on its own: with only group 40 present the start is 2 as read
    // and the end is the polyline's 0.25.
    const Case cases[] = {
            {"neither", "", 0.5, 0.25},
            {"start only", "40\n2.0\n", 2.0, 0.25},
            {"both", "40\n2.0\n41\n3.0\n", 2.0, 3.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDb2dVertex *vertex = nullptr;
        addPolylineWithVertex(vertex);
        // The vertex starts with a width that neither the record nor the polyline has. If a
        // missing group left the old value alone, 9 would show up in the result.
        ASSERT_EQ(vertex->setStartWidth(9.0), Tavo::eOk);
        // The text alternates group codes and values, one per line, so `c.widths` has to bring
        // whole pairs with a trailing newline.
        PvEntityDxfGroups groups(db.get(),
                                 "100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDb2dVertex\n10\n"
                                 "4.0\n20\n5.0\n30\n6.0\n"
                                         + c.widths + "42\n1.0\n91\n12\n70\n16\n",
                                 false, "VERTEX");
        groups.filer->haltAtClassBoundries(true);
        EXPECT_EQ(vertex->dxfInFields(groups.filer.get()), Tavo::eOk);
        EXPECT_DOUBLE_EQ(vertex->startWidth(), c.start);
        EXPECT_DOUBLE_EQ(vertex->endWidth(), c.end);
        // On input the position keeps the record's z of 6; the polyline's elevation 7 is used for
        // output only.
        EXPECT_TRUE(vertex->position().isEqualTo(KtGePoint3d(4, 5, 6)));
        EXPECT_DOUBLE_EQ(vertex->bulge(), 1.0);
        EXPECT_EQ(vertexTestImp(vertex)->vertexIdentifier(), 12);
        EXPECT_EQ(vertex->vertexType(), KtDb::kSplineCtlVertex2d);
        EXPECT_EQ(vertex->close(), Tavo::eOk);
    }

    // Begins with widths of 4, so that the negative marks below can only come from the read.
    KtDb2dVertex orphan(KtGePoint3d::kOrigin, 0.0, 4.0, 4.0);
    PvEntityDxfGroups groups(db.get(), "100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDb2dVertex\n",
                             false, "VERTEX");
    groups.filer->haltAtClassBoundries(true);
    // Without a polyline to ask, a missing width keeps the negative mark the file reader's join
    // replaces by the default of the polyline the vertex follows.
    EXPECT_EQ(orphan.dxfInFields(groups.filer.get()), Tavo::eOk);
    EXPECT_DOUBLE_EQ(orphan.startWidth(), -1.0);
    EXPECT_DOUBLE_EQ(orphan.endWidth(), -1.0);
}

TEST_F(KtDbVertexTest, IdentifierRoundTripsThroughTheExtensionDictionary)
{
    KtDb2dVertex *vertex = nullptr;
    addPolylineWithVertex(vertex);
    vertexTestImp(vertex)->setVertexIdentifier(0);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // AC1018 has no place for the identifier in the vertex record, so it is put into the extension
    // dictionary. No replacement object is made; the vertex itself is still what gets saved.
    ASSERT_EQ(vertexTestImp(vertex)->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId,
                                                      exchange),
              Tavo::eOk);
    EXPECT_EQ(replacement, nullptr);
    // Even identifier 0 is stored.
    const KtDbObjectId dictionaryId = vertex->extensionDictionary();
    ASSERT_FALSE(dictionaryId.isNull());
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(KtDbDictionary::cast(object)->has(L"ACAD_XREC_ROUNDTRIP"));
        // The dictionary has to be closed again before the compose call below, which removes it.
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
    vertexTestImp(vertex)->setVertexIdentifier(0);
    // Takes the identifier back from the dictionary and cleans up behind itself, so the vertex has
    // no extension dictionary afterwards. A second call finds nothing and returns eNullObjectId.
    EXPECT_EQ(vertexTestImp(vertex)->composeVertexId(vertex), Tavo::eOk);
    EXPECT_EQ(vertexTestImp(vertex)->vertexIdentifier(), 0);
    EXPECT_TRUE(vertex->extensionDictionary().isNull());
    EXPECT_EQ(vertexTestImp(vertex)->composeVertexId(vertex), Tavo::eNullObjectId);

    // A value other than 0 is needed to tell a restored identifier from a cleared one. It is
    // stored, set to 0 and then brought back through composeForLoad, the entry used when a file of
    // an older version is loaded.
    vertexTestImp(vertex)->setVertexIdentifier(41);
    ASSERT_EQ(vertexTestImp(vertex)->decomposeVertexId(vertex), Tavo::eOk);
    vertexTestImp(vertex)->setVertexIdentifier(0);
    EXPECT_EQ(vertexTestImp(vertex)->composeForLoad(vertex, 0, KtDb::kDwgAC1018), Tavo::eOk);
    EXPECT_EQ(vertexTestImp(vertex)->vertexIdentifier(), 41);
    EXPECT_EQ(vertex->close(), Tavo::eOk);
}

TEST_F(KtDbVertexTest, IntersectsAsAPointAtTheOwnersElevation)
{
    KtDb2dVertex *vertex = nullptr;
    addPolylineWithVertex(vertex);
    KtArray<KtGePoint3d> points;
    // The vertex was created at (1,2,3), but its height is taken from the polyline, so the point
    // at z = 7 meets it and the one at z = 3 does not.
    KtDbPoint atElevation(KtGePoint3d(1, 2, 7));
    ASSERT_EQ(vertex->intersectWith(&atElevation, KtDb::kExtendNeither, points), Tavo::eOk);
    ASSERT_EQ(points.length(), 1);
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(1, 2, 7)));
    KtDbPoint atOwnZ(KtGePoint3d(1, 2, 3));
    points.setLogicalLength(0);
    ASSERT_EQ(vertex->intersectWith(&atOwnZ, KtDb::kExtendNeither, points), Tavo::eOk);
    EXPECT_EQ(points.length(), 0);
    EXPECT_EQ(vertex->close(), Tavo::eOk);

    KtDb2dVertex orphan;
    // A vertex outside a database has no polyline to take the elevation from and reports an error,
    // not an empty result.
    EXPECT_EQ(orphan.intersectWith(&atOwnZ, KtDb::kExtendNeither, points), Tavo::eNoDatabase);
}

TEST_F(KtDbVertexTest, R12GroupsHaveNoMarkersNorIdentifier)
{
    KtDb2dVertex *vertex = nullptr;
    addPolylineWithVertex(vertex);
    ASSERT_EQ(vertex->setEndWidth(1.0), Tavo::eOk);
    vertexTestImp(vertex)->setVertexIdentifier(4);
    VertexTestDxfOut out(KtDb::kDwgAC1009);
    // Unlike the newer output, this one has no class markers (group 100) and no identifier (group
    // 91), although the vertex has identifier 4. Elevation and default widths are still taken from
    // the polyline.
    ASSERT_EQ(vertexTestImp(vertex)->dxfOutFields_R12(&out), Tavo::eOk);
    EXPECT_FALSE(out.has(100));
    EXPECT_FALSE(out.has(91));
    ASSERT_NE(out.find(10), nullptr);
    EXPECT_EQ(out.find(10)->numbers, (std::vector<double>{1, 2, 7}));
    EXPECT_TRUE(out.has(40)); // 0 differs from the polyline's 0.5
    EXPECT_TRUE(out.has(41));

    // Group 40 is missing on purpose, so the start width must come from the polyline. Group 67 is
    // not part of the vertex's own data, and the read has to accept it without failing.
    PvEntityDxfGroups groups(db.get(), "10\n4.0\n20\n5.0\n30\n6.0\n41\n2.0\n42\n0.5\n67\n1\n",
                             false, "VERTEX");
    groups.filer->haltAtClassBoundries(true);
    EXPECT_EQ(vertexTestImp(vertex)->dxfInFields_R12(groups.filer.get()), Tavo::eOk);
    EXPECT_TRUE(vertex->position().isEqualTo(KtGePoint3d(4, 5, 6)));
    EXPECT_DOUBLE_EQ(vertex->startWidth(), 0.5); // the polyline's
    EXPECT_DOUBLE_EQ(vertex->endWidth(), 2.0);
    EXPECT_DOUBLE_EQ(vertex->bulge(), 0.5);
    EXPECT_EQ(vertex->close(), Tavo::eOk);
}
