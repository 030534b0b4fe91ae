// The lightweight polyline's DWG and DXF fields, the identifier round trip through older
// versions, and the corpus's LWPOLYLINE records read and written back.

#include "KtDb2dPolyline.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDxfInFiler.h"
#include "KtDbImpObject.h"
#include "KtDbImpXrecord.h"
#include "KtDbPolyline.h"
#include "KtDbPolylineImp.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtGePoint2d.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDwgFileStreamFiler.h"
#include "PvEntityTestSupport.h"
#include "PvFlatMemBuf.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes polylines through DWG and DXF filers, reads them into other polylines and compares the
// fields, under several file versions. The usual path is to fill a polyline, file it out, rewind,
// file it in and compare; the tests call the implementation object for the steps and vertex
// identifiers they need from it. Versions without identifiers take a detour: decomposeForSave puts
// them in an extension record before filing, and composeForLoad must run after reading to bring
// them back. The last test applies the DXF path to a corpus and compares the groups read with the
// groups written.
KtDbPolylineImp *lwFilingImp(KtDbPolyline &pline)
{
    return static_cast<KtDbPolylineImp *>(KtDbSystemInternals::getImpObject(&pline));
}

/// A memory DWG filer of one kind and version that counts raw points and the two-bit codes of
/// default-coded doubles.
class LwFilingDwgFiler : public PvDbMemoryTestFiler
{
public:
    // The filer type matters as well as the version: a file filer brings a polyline with one
    // vertex up to two, while an undo filer restores it as it was.
    LwFilingDwgFiler(KtDb::KtDbDwgVersion version, int type = KtDb::kFileFiler) : m_type(type)
    {
        m_version = version;
    }

    int filerType() const override { return m_type; }

    Tavo::ErrorStatus writePoint2d(const KtGePoint2d &value) override
    {
        // Counts first and then passes the value on to the base, so the record can still be read
        // back after the counts were checked.
        ++rawPoints;
        return PvDbMemoryTestFiler::writePoint2d(value);
    }

    Tavo::ErrorStatus writeBool(bool value) override
    {
        // Counts single bits, so one two-bit code adds 2. The counters are not reset by rewinding,
        // hence a new filer for each case.
        ++bits;
        return PvDbMemoryTestFiler::writeBool(value);
    }

    int rawPoints = 0;
    int bits = 0;

private:
    int m_type;
};

/// A DXF output filer that keeps every group, the 32-bit and 2D ones too.
class LwFilingDxfOut : public PvDbDxfRecordingOutFiler
{
public:
    using PvDbDxfRecordingOutFiler::PvDbDxfRecordingOutFiler;

    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        // Integers are kept as doubles so that one number list serves all groups. A 32-bit value
        // fits a double exactly, so comparing with == is sound.
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &value, int) override
    {
        groups.push_back({code, {value.x, value.y}, {}});
        return Tavo::eOk;
    }

    int count(short code) const
    {
        int found = 0;
        for (const PvDbDxfGroup &group : groups)
            found += group.code == code ? 1 : 0;
        return found;
    }

    double first(short code) const
    {
        for (const PvDbDxfGroup &group : groups)
            if (group.code == code && !group.numbers.empty())
                return group.numbers[0];
        // NAN is unequal to everything including itself, so an equality check on a missing group
        // fails instead of passing by chance.
        return NAN;
    }
};

/// A polyline with every kind of field set.
void lwFilingFill(KtDbPolyline &pline)
{
    // The arguments after the point are bulge, start width and end width. The widths vary along
    // the polyline, so they cannot be folded into one constant width.
    ASSERT_EQ(pline.addVertexAt(0, KtGePoint2d(0, 0), 0.5, 1, 2), Tavo::eOk);
    ASSERT_EQ(pline.addVertexAt(1, KtGePoint2d(10, 0), 0, 3, 4), Tavo::eOk);
    // The x of 10 repeats the previous vertex and the y does not, while vertex 1 repeats the y of
    // vertex 0. Both outcomes of default coding, value repeated and value written, are therefore
    // exercised.
    ASSERT_EQ(pline.addVertexAt(2, KtGePoint2d(10, 7.25), -1, 0, 0), Tavo::eOk);
    pline.setClosed(true);
    pline.setPlinegen(true);
    pline.setElevation(2.5);
    ASSERT_EQ(pline.setThickness(-3), Tavo::eOk);
    // Differs from the default normal (0, 0, 1), so it has to be filed to survive the round trip.
    ASSERT_EQ(pline.setNormal(KtGeVector3d(0, 1, 0)), Tavo::eOk);
    KtDbPolylineImp *imp = lwFilingImp(pline);
    // Vertex 1 is left without an identifier and must read back as 0. The -9 on vertex 2 checks
    // that the sign survives.
    ASSERT_EQ(imp->setVertexIdentifierAt(0, 7), Tavo::eOk);
    ASSERT_EQ(imp->setVertexIdentifierAt(2, -9), Tavo::eOk);
}

void lwFilingExpectSame(KtDbPolyline &a, KtDbPolyline &b, bool identifiers)
{
    // Asserted because the loop below indexes both polylines with the count of the first.
    ASSERT_EQ(a.numVerts(), b.numVerts());
    EXPECT_EQ(a.isClosed(), b.isClosed());
    EXPECT_EQ(a.hasPlinegen(), b.hasPlinegen());
    EXPECT_DOUBLE_EQ(a.elevation(), b.elevation());
    EXPECT_DOUBLE_EQ(a.thickness(), b.thickness());
    EXPECT_TRUE(a.normal().isEqualTo(b.normal()));
    for (unsigned int i = 0; i < a.numVerts(); ++i) {
        SCOPED_TRACE(i);
        KtGePoint2d pa, pb;
        double ba = 0, bb = 0, sa = 0, sb = 0, ea = 0, eb = 0;
        (void)a.getPointAt(i, pa);
        (void)b.getPointAt(i, pb);
        (void)a.getBulgeAt(i, ba);
        (void)b.getBulgeAt(i, bb);
        (void)a.getWidthsAt(i, sa, ea);
        (void)b.getWidthsAt(i, sb, eb);
        // Vertex values are compared bit for bit, since filing copies them without arithmetic.
        EXPECT_EQ(pa.x, pb.x);
        EXPECT_EQ(pa.y, pb.y);
        EXPECT_EQ(ba, bb);
        EXPECT_EQ(sa, sb);
        EXPECT_EQ(ea, eb);
        // The first argument is the polyline read back and the second is the source. With
        // identifiers set to false, the version is expected to lose them, so every vertex must
        // then answer 0.
        EXPECT_EQ(lwFilingImp(a)->getVertexIdentifierAt(i),
                  identifiers ? lwFilingImp(b)->getVertexIdentifierAt(i) : 0);
    }
}

class KtDbPolylineFilingTest : public PvEntityDatabaseTest
{};

} // namespace

namespace {

/// Reads the LWPOLYLINE groups into pline through an AC1027 file filer.
Tavo::ErrorStatus lwFilingDxfIn(KtDbDatabase *db, KtDbPolyline &pline, const std::string &groups)
{
    // Supplies the entity part with layer 0 and opens the AcDbPolyline part, so the given groups
    // start right after the class marker where the polyline expects them.
    PvEntityDxfGroups in(db, "100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n" + groups, false,
                         "LWPOLYLINE");
    // Set before reading, so that the polyline's fields stop at the next class marker.
    in.filer->haltAtClassBoundries(true);
    return pline.dxfInFields(in.filer.get());
}

} // namespace

TEST_F(KtDbPolylineFilingTest, DwgPointsAreRawUpToAC1014AndDefaultCodedFromAC1015)
{
    KtDbPolyline pline;
    lwFilingFill(pline);

    const struct
    {
        KtDb::KtDbDwgVersion version;
        int rawPoints;
        // The first case stores three raw points. From AC1015 on, the first point is raw and the
        // others are coded against the one before. Of these versions only AC1027 files the
        // identifiers.
        bool identifiers;
    } cases[] = {{KtDb::kDwgAC1014, 3, false},
                 {KtDb::kDwgAC1015, 1, false},
                 {KtDb::kDwgAC1027, 1, true}};

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        LwFilingDwgFiler out(c.version);
        ASSERT_EQ(lwFilingImp(pline)->dwgOutPolyline(&out), Tavo::eOk);
        EXPECT_EQ(out.rawPoints, c.rawPoints);
        // Two coordinates of each further point take two code bits each.
        EXPECT_EQ(out.bits, c.rawPoints == 1 ? 8 : 0);
        out.rewindForRead();
        KtDbPolyline back;
        ASSERT_EQ(lwFilingImp(back)->dwgInPolyline(&out), Tavo::eOk);
        lwFilingExpectSame(back, pline, c.identifiers);
    }
}

TEST_F(KtDbPolylineFilingTest, DwgBitStreamRoundTripOfEveryField)
{
    KtDbPolyline pline;
    lwFilingFill(pline);
    // Same fields as above, but through the real bit stream, where the reader must follow the
    // writer's layout exactly: one field read too much or too little would shift the rest. AC1021
    // is added as a version that still drops identifiers.
    for (KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1021, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler out;
        (void)out.setDatabase(db.get());
        (void)out.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        out.openW(&buf, nullptr);
        ASSERT_EQ(lwFilingImp(pline)->dwgOutPolyline(&out), Tavo::eOk);
        // The writer is finished before the shared buffer is rewound. The reader then has to be
        // given the same version, because the layout depends on it.
        out.close();
        buf.rewind();
        PvDwgFileStreamFiler in;
        (void)in.setDatabase(db.get());
        (void)in.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        in.openR(&buf, nullptr);
        KtDbPolyline back;
        ASSERT_EQ(lwFilingImp(back)->dwgInPolyline(&in), Tavo::eOk);
        lwFilingExpectSame(back, pline, version == KtDb::kDwgAC1027);
    }
}

TEST_F(KtDbPolylineFilingTest, DwgFlagWordAndDefaultsOfAPlainPolyline)
{
    KtDbPolyline pline;
    ASSERT_EQ(pline.addVertexAt(0, KtGePoint2d(1, 2)), Tavo::eOk);
    // Spells out the zeros that vertex 0 gets by default. Either way of adding must count as
    // having no bulge and no width.
    ASSERT_EQ(pline.addVertexAt(1, KtGePoint2d(3, 4), 0.0, 0.0, 0.0), Tavo::eOk);
    pline.setClosed(true);
    pline.setPlinegen(true);
    LwFilingDwgFiler out(KtDb::kDwgAC1027);
    ASSERT_EQ(lwFilingImp(pline)->dwgOutPolyline(&out), Tavo::eOk);
    out.rewindForRead();
    unsigned short flags = 0;
    unsigned int count = 0;
    ASSERT_EQ(out.readUInt16(&flags), Tavo::eOk);
    ASSERT_EQ(out.readUInt32(&count), Tavo::eOk);
    // Just the closed and plinegen bits are set. The other fields have their defaults, so no bit
    // announces them and no value stands between the flag word and the vertex count read next.
    EXPECT_EQ(flags, 0x0300);
    EXPECT_EQ(count, 2u);

    // A negative constant width, which only a file can give, is not filed and reads back as 0.
    KtDbPolyline negative;
    ASSERT_EQ(
            lwFilingDxfIn(db.get(), negative, "90\n2\n70\n0\n43\n-1\n10\n0\n20\n0\n10\n1\n20\n0\n"),
            Tavo::eOk);
    LwFilingDwgFiler second(KtDb::kDwgAC1027);
    ASSERT_EQ(lwFilingImp(negative)->dwgOutPolyline(&second), Tavo::eOk);
    second.rewindForRead();
    ASSERT_EQ(second.readUInt16(&flags), Tavo::eOk);
    // This bit announces a constant width. It stays clear for -1, so the reader is left with the
    // default width of 0.
    EXPECT_EQ(flags & 0x0004, 0);
    // The flag word has already been taken from the record, so a second rewind is needed before
    // the polyline can read it from the start.
    second.rewindForRead();
    KtDbPolyline back;
    ASSERT_EQ(lwFilingImp(back)->dwgInPolyline(&second), Tavo::eOk);
    double width = -1;
    ASSERT_EQ(back.getConstantWidth(width), Tavo::eOk);
    EXPECT_EQ(width, 0.0);
}

TEST_F(KtDbPolylineFilingTest, DwgCountsBeyondTheRecordAreRefusedAndShortPolylinesGrow)
{
    // A record that claims a million vertices but holds two points.
    LwFilingDwgFiler lying(KtDb::kDwgAC1014);
    // This flag announces a bulge count, so the record goes on with two counts, vertices and
    // bulges, before the points. Both counts claim a million.
    ASSERT_EQ(lying.writeUInt16(0x0010), Tavo::eOk);
    ASSERT_EQ(lying.writeInt32(1000000), Tavo::eOk);
    ASSERT_EQ(lying.writeUInt32(1000000), Tavo::eOk);
    ASSERT_EQ(lying.writePoint2d(KtGePoint2d(1, 1)), Tavo::eOk);
    ASSERT_EQ(lying.writePoint2d(KtGePoint2d(2, 2)), Tavo::eOk);
    lying.rewindForRead();
    KtDbPolyline damaged;
    // The count is not believed beyond what the record holds. The read fails as a whole and the
    // polyline keeps no vertices, not even the two points that were there.
    EXPECT_EQ(lwFilingImp(damaged)->dwgInPolyline(&lying), Tavo::eDwgObjectImproperlyRead);
    EXPECT_EQ(damaged.numVerts(), 0u);

    // One vertex from a file gets a copy of it; an undo filer restores exactly one.
    for (int type : {KtDb::kFileFiler, KtDb::kUndoFiler}) {
        SCOPED_TRACE(type);
        KtDbPolyline one;
        ASSERT_EQ(one.addVertexAt(0, KtGePoint2d(5, 6)), Tavo::eOk);
        LwFilingDwgFiler filer(KtDb::kDwgAC1018, type);
        ASSERT_EQ(lwFilingImp(one)->dwgOutPolyline(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbPolyline back;
        ASSERT_EQ(lwFilingImp(back)->dwgInPolyline(&filer), Tavo::eOk);
        // A file must yield a usable polyline of two vertices, while undo has to bring back the
        // exact former state even if that is a single vertex.
        ASSERT_EQ(back.numVerts(), type == KtDb::kFileFiler ? 2u : 1u);
        KtGePoint2d last;
        ASSERT_EQ(back.getPointAt(back.numVerts() - 1, last), Tavo::eOk);
        EXPECT_TRUE(last.isEqualTo(KtGePoint2d(5, 6)));
    }
}

TEST_F(KtDbPolylineFilingTest, DxfReadingRules)
{
    const struct
    {
        const char *name;
        std::string groups;
        // The number expected after reading, which can differ from group 90: a claim of 2147483647
        // with two points gives 2, and a claim of 0 without points also gives 2.
        unsigned int vertices;
        // Closed is bit 1 of group 70 and plinegen is bit 128, so 129 sets both and 2 sets
        // neither.
        bool closed;
        bool plinegen;
        // True when widths are kept per vertex. With 43 at 2, a vertex of 2 and 2 adds nothing and
        // is dropped, while a vertex of 1 and 2 makes the widths vary.
        bool widths;
        // In the dropped-bulge case 0.5 comes before there is a vertex, 1e17 is too large, and
        // 0.25 belongs to vertex 1, which leaves vertex 0 with 0.
        double bulge0;
    } cases[] = {
            {"one vertex doubles", "90\n1\n70\n0\n10\n3\n20\n4\n", 2, false, false, false, 0},
            {"no vertex gives two at the origin", "90\n0\n70\n0\n", 2, false, false, false, 0},
            {"129 is closed and plinegen", "90\n2\n70\n129\n10\n0\n20\n0\n10\n1\n20\n0\n", 2, true,
             true, false, 0},
            {"2 is neither", "90\n2\n70\n2\n10\n0\n20\n0\n10\n1\n20\n0\n", 2, false, false, false,
             0},
            {"a start width alone is no width", "90\n2\n70\n0\n10\n0\n20\n0\n40\n3\n10\n1\n20\n0\n",
             2, false, false, false, 0},
            {"widths equal to 43 are not kept",
             "90\n2\n70\n0\n43\n2\n10\n0\n20\n0\n40\n2\n41\n2\n10\n1\n20\n0\n40\n2\n41\n2\n", 2,
             false, false, false, 0},
            {"different widths are kept",
             "90\n2\n70\n0\n43\n2\n10\n0\n20\n0\n40\n1\n41\n2\n10\n1\n20\n0\n", 2, false, false,
             true, 0},
            {"bulges before the first vertex and huge ones are dropped",
             "90\n2\n70\n0\n42\n0.5\n10\n0\n20\n0\n42\n1e17\n10\n1\n20\n0\n42\n0.25\n", 2, false,
             false, false, 0},
            {"a huge count is only a hint",
             "90\n2147483647\n70\n0\n10\n0\n20\n0\n42\n0.75\n10\n1\n20\n0\n", 2, false, false,
             false, 0.75},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPolyline pline;
        ASSERT_EQ(lwFilingDxfIn(db.get(), pline, c.groups), Tavo::eOk);
        ASSERT_EQ(pline.numVerts(), c.vertices);
        EXPECT_EQ(pline.isClosed(), c.closed);
        EXPECT_EQ(pline.hasPlinegen(), c.plinegen);
        double constant = 0;
        // Asking for a constant width is refused exactly when the vertices carry their own widths,
        // so the status serves as the test for them.
        EXPECT_EQ(pline.getConstantWidth(constant) == Tavo::eInvalidInput, c.widths);
        double bulge = -1;
        ASSERT_EQ(pline.getBulgeAt(0, bulge), Tavo::eOk);
        EXPECT_EQ(bulge, c.bulge0);
    }
}

TEST_F(KtDbPolylineFilingTest, DxfWidthRuleChoosesGroup43OrPerVertexWidths)
{
    KtDbPolyline uniform;
    for (unsigned int i = 0; i < 3; ++i)
        ASSERT_EQ(uniform.addVertexAt(i, KtGePoint2d(i, 0), 0, 2, 2), Tavo::eOk);
    LwFilingDxfOut out;
    ASSERT_EQ(lwFilingImp(uniform)->dxfOutFields(&out), Tavo::eOk);
    EXPECT_EQ(out.first(43), 2.0);
    // The two forms exclude each other: once group 43 speaks for all the vertices, no group 40 or
    // 41 may follow.
    EXPECT_EQ(out.count(40) + out.count(41), 0);
    EXPECT_EQ(out.count(10), 3);
    EXPECT_EQ(out.first(90), 3.0);

    KtDbPolyline firstOnly;
    for (unsigned int i = 0; i < 3; ++i)
        ASSERT_EQ(firstOnly.addVertexAt(i, KtGePoint2d(i, 0)), Tavo::eOk);
    // Vertices 1 and 2 keep width 0, so there is no common value. Groups 40 and 41 are then
    // written for all three vertices, the zero ones included.
    ASSERT_EQ(firstOnly.setWidthsAt(0, 2, 2), Tavo::eOk);
    LwFilingDxfOut perVertex;
    ASSERT_EQ(lwFilingImp(firstOnly)->dxfOutFields(&perVertex), Tavo::eOk);
    EXPECT_EQ(perVertex.count(43), 0);
    EXPECT_EQ(perVertex.count(40), 3);
    EXPECT_EQ(perVertex.count(41), 3);

    // Identifiers go to group 91 only after AC1021.
    ASSERT_EQ(lwFilingImp(firstOnly)->setVertexIdentifierAt(1, 5), Tavo::eOk);
    LwFilingDxfOut old(KtDb::kDwgAC1021);
    ASSERT_EQ(lwFilingImp(firstOnly)->dxfOutFields(&old), Tavo::eOk);
    EXPECT_EQ(old.count(91), 0);
    LwFilingDxfOut current(KtDb::kDwgAC1027);
    ASSERT_EQ(lwFilingImp(firstOnly)->dxfOutFields(&current), Tavo::eOk);
    // One group for three vertices: those whose identifier is 0 are left out.
    EXPECT_EQ(current.count(91), 1);
    EXPECT_EQ(current.first(91), 5.0);
}

namespace {

/// The 310 chunks of the polyline's round-trip record, their lengths in order.
std::vector<int> lwFilingChunks(KtDbPolyline &pline, std::wstring &marker)
{
    std::vector<int> lengths;
    KtDbObject *dictObject = nullptr;
    // A polyline without the dictionary gives an empty list, which matches none of the expected
    // chunk lists and so fails the caller's comparison.
    if (ktdbOpenKtDbObject(dictObject, pline.extensionDictionary(), KtDb::kForRead) != Tavo::eOk)
        return lengths;
    KtDbObject *entry = nullptr;
    if (KtDbDictionary::cast(dictObject)->getAt(L"ACAD_XREC_ROUNDTRIP", entry, KtDb::kForRead)
                == Tavo::eOk
        && entry) {
        // The chain is handed to this function, which releases it after the loop. The entry and
        // the dictionary were opened for read here and are closed before returning.
        resbuf *chain = nullptr;
        (void)KtDbXrecord::cast(entry)->rbChain(&chain);
        for (resbuf *rb = chain; rb; rb = rb->rbnext) {
            if (rb->restype == 102 && rb->resval.rstring)
                marker = rb->resval.rstring;
            if (rb->restype == 310)
                lengths.push_back(rb->resval.rbinary.clen);
        }
        (void)ktutRelRb(chain);
        (void)entry->close();
    }
    (void)dictObject->close();
    return lengths;
}

} // namespace

TEST_F(KtDbPolylineFilingTest, IdentifiersRideARoundTripRecordThroughAC1015)
{
    const struct
    {
        int identifiers;
        // The block is a 4-byte count followed by 4 bytes per identifier, cut into chunks of 127.
        // For 40 identifiers that is 164 = 127 + 37. For 126 it is 508 = 4 * 127, and an exact
        // multiple ends with an empty chunk.
        std::vector<int> chunks;
    } cases[] = {{40, {127, 37}}, {126, {127, 127, 127, 127, 0}}, {2, {12}}};

    for (const auto &c : cases) {
        SCOPED_TRACE(c.identifiers);
        auto *pline = new KtDbPolyline;
        for (int i = 0; i < c.identifiers; ++i) {
            ASSERT_EQ(pline->addVertexAt(static_cast<unsigned int>(i), KtGePoint2d(i, i % 3)),
                      Tavo::eOk);
            // Runs from -69999 upwards in steps of 1000, covering both signs without ever hitting
            // 0, the value that means no identifier.
            ASSERT_EQ(lwFilingImp(*pline)->setVertexIdentifierAt(static_cast<unsigned int>(i),
                                                                 1000 * i - 70000 + 1),
                      Tavo::eOk);
        }
        KtDbObjectId id;
        ASSERT_EQ(db->addKtDbObject(id, pline), Tavo::eOk);
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        ASSERT_EQ(lwFilingImp(*pline)->decomposeForSave(KtDb::kDwgAC1015, replacement,
                                                        replacementId, exchange),
                  Tavo::eOk);
        // AC1015 knows this entity, so nothing takes its place. The call's effect is the record in
        // the extension dictionary.
        EXPECT_EQ(replacement, nullptr);
        std::wstring marker;
        EXPECT_EQ(lwFilingChunks(*pline, marker), c.chunks);
        EXPECT_EQ(marker, L"VERTEXIDENTIFIER");

        // The file holds no identifiers; loading takes them from the record and drops it.
        LwFilingDwgFiler filer(KtDb::kDwgAC1015);
        ASSERT_EQ(lwFilingImp(*pline)->dwgOutPolyline(&filer), Tavo::eOk);
        filer.rewindForRead();
        // Reads into the same object on purpose, since its extension dictionary carries the
        // record. The read clears the identifiers, so what appears later can only come from
        // composeForLoad.
        ASSERT_EQ(lwFilingImp(*pline)->dwgInPolyline(&filer), Tavo::eOk);
        EXPECT_FALSE(lwFilingImp(*pline)->hasVertexIdentifiers());
        ASSERT_EQ(lwFilingImp(*pline)->composeForLoad(pline, 0, KtDb::kDwgAC1015), Tavo::eOk);
        for (int i = 0; i < c.identifiers; ++i)
            ASSERT_EQ(lwFilingImp(*pline)->getVertexIdentifierAt(static_cast<unsigned int>(i)),
                      1000 * i - 70000 + 1);
        // The record was the dictionary's one entry, so the dictionary goes with it and loading
        // leaves no trace on the polyline.
        EXPECT_TRUE(pline->extensionDictionary().isNull());
        (void)pline->close();
    }
}

TEST_F(KtDbPolylineFilingTest, RoundTripBlockThatMisstatesItsSizeIsIgnoredAndRemoved)
{
    auto *pline = new KtDbPolyline;
    ASSERT_EQ(pline->addVertexAt(0, KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(pline->addVertexAt(1, KtGePoint2d(1, 0)), Tavo::eOk);
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, pline), Tavo::eOk);
    KtDbXrecord *xrecord = createXrecord(pline, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    // Says four integers, holds three.
    const char block[] = {4, 0, 0, 0, 9, 0, 0, 0, 8, 0, 0, 0};
    resbuf *chain = ktutBuildList(102, L"VERTEXIDENTIFIER", RB_NONE);
    chain->rbnext = ktutNewRb(310);
    ktutBuildRbBin(chain->rbnext, static_cast<int>(sizeof block), block);
    // The chain still belongs to the test after this call and is released separately.
    ASSERT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    // A bad block does not fail the load: the polyline comes through without identifiers, and the
    // unusable record is removed all the same.
    ASSERT_EQ(lwFilingImp(*pline)->composeForLoad(pline, 0, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_FALSE(lwFilingImp(*pline)->hasVertexIdentifiers());
    EXPECT_TRUE(pline->extensionDictionary().isNull());
    (void)pline->close();
}

TEST_F(KtDbPolylineFilingTest, SavingToAC1012AnswersTheConversionsStatus)
{
    auto *pline = new KtDbPolyline;
    ASSERT_EQ(pline->addVertexAt(0, KtGePoint2d(0, 0)), Tavo::eOk);
    ASSERT_EQ(pline->addVertexAt(1, KtGePoint2d(1, 0)), Tavo::eOk);
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, pline), Tavo::eOk);
    KtDb2dPolyline *probe = nullptr;
    // Runs the conversion directly to learn its status. The save must give the same answer, so the
    // test holds whether or not the conversion succeeds.
    const Tavo::ErrorStatus converted = pline->convertTo(probe, false);
    delete probe;
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    EXPECT_EQ(lwFilingImp(*pline)->decomposeForSave(KtDb::kDwgAC1012, replacement, replacementId,
                                                    exchange),
              converted);
    // A replacement exists exactly when the conversion worked. It has no database id yet, so the
    // caller owns it and deletes it.
    EXPECT_EQ(replacement != nullptr, converted == Tavo::eOk);
    EXPECT_TRUE(replacementId.isNull());
    delete replacement;
    // AC1013 has the entity: nothing replaces it.
    EXPECT_EQ(lwFilingImp(*pline)->decomposeForSave(KtDb::kDwgAC1013, replacement, replacementId,
                                                    exchange),
              Tavo::eOk);
    (void)pline->close();
}

namespace {

/// What one LWPOLYLINE's own groups say, with the defaults of groups left out.
struct LwFilingRecord
{
    double closedFlags = 0;
    double elevation = 0;
    double thickness = 0;
    std::vector<double> normal{0, 0, 1};
    std::vector<std::vector<double>> vertices; // x, y, start, end, bulge, identifier
};

LwFilingRecord lwFilingDescribe(const std::vector<PvDbDxfGroup> &groups)
{
    LwFilingRecord record;
    double constant = 0;
    // A pass of its own, because each vertex starts with the constant width and group 43 has to be
    // known before the first vertex is built.
    for (const PvDbDxfGroup &g : groups)
        if (g.code == 43 && !g.numbers.empty())
            constant = g.numbers[0];
    for (const PvDbDxfGroup &g : groups) {
        const double v = g.numbers.empty() ? 0 : g.numbers[0];
        switch (g.code) {
        case 70:
            // Keeps bits 1 and 128, the two a polyline stores. A file's 131 is therefore compared
            // as 129, and other bits cause no mismatch.
            record.closedFlags = static_cast<double>(static_cast<int>(v) & 129);
            break;
        case 38:
            record.elevation = v;
            break;
        case 39:
            record.thickness = v;
            break;
        case 210:
            record.normal = g.numbers;
            break;
        case 10:
            // Begins with the constant width on both ends. A file that gives 43 and one that
            // repeats the same width per vertex thus end up with equal records.
            record.vertices.push_back({g.numbers[0], g.numbers[1], constant, constant, 0, 0});
            break;
        case 40:
        case 41:
        case 42:
        case 91:
            // Groups before the first vertex have no owner and are skipped, as the polyline itself
            // does. Codes 40, 41 and 42 map to places 2, 3 and 4 by subtracting 38, and 91 goes to
            // place 5.
            if (!record.vertices.empty())
                record.vertices.back()[g.code == 91 ? 5 : g.code - 38] = v;
            break;
        default:
            break;
        }
    }
    return record;
}

/// An input filer that keeps the LWPOLYLINE's own groups with their values.
class LwFilingCorpusFiler : public KtDbDxfInFiler
{
public:
    using KtDbDxfInFiler::KtDbDxfInFiler;

    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        // The base reads first and its status is returned unchanged, so the polyline sees the
        // normal flow. A failed read is not recorded.
        const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
        if (es == Tavo::eOk && rb) {
            PvDbDxfGroup group = pvDbDxfDescribe(*rb);
            // These two groups hold 32-bit integers, so their value is taken from rlong.
            if (rb->restype == 90 || rb->restype == 91)
                group.numbers = {static_cast<double>(rb->resval.rlong)};
            // The class marker's name is kept, as the polyline's own groups are later picked out
            // by "AcDbPolyline".
            if (rb->restype == 100 && rb->resval.rstring)
                group.text = rb->resval.rstring;
            groups.push_back(group);
        }
        return es;
    }

    std::vector<PvDbDxfGroup> groups;
};

} // namespace

TEST_F(KtDbPolylineFilingTest, CorpusLwpolylinesLoadAndFileBackWhatWasRead)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    long loaded = 0;
    (void)pvDbWalkCorpusDxfObjects<LwFilingCorpusFiler>(
            "AC1012", "AC1027", nullptr, pvDbIsEntitySection,
            [&](const std::wstring &type, LwFilingCorpusFiler &filer, const PvDbCorpusDxfFile &) {
                // Returning true lets the walk go on to the next object.
                if (type != L"LWPOLYLINE")
                    return true;
                // The filer may hold groups recorded before this point. Without clearing them, the
                // comparison would mix in another entity's values.
                filer.groups.clear();
                KtDbPolyline pline;
                filer.haltAtClassBoundries(true);
                EXPECT_EQ(pline.dxfInFields(&filer), Tavo::eOk) << loaded;
                filer.haltAtClassBoundries(false);
                // Stopping at a class boundary leaves a status behind. It is reset and the halt
                // switched off so that the walk can go on reading from the same filer.
                filer.resetFilerStatus();
                ++loaded;
                const LwFilingRecord read =
                        lwFilingDescribe(pvDbDxfOwnGroups(filer.groups, L"AcDbPolyline"));
                // Loading fills such polylines up to two vertices, so what is written would
                // rightly differ from what was read.
                if (read.vertices.size() < 2)
                    return true;
                LwFilingDxfOut out;
                EXPECT_EQ(pline.dxfOutFields(&out), Tavo::eOk);
                // Both sides go through the same description, so differences in form are levelled
                // out and the values alone are compared, exactly.
                const LwFilingRecord written =
                        lwFilingDescribe(pvDbDxfOwnGroups(out.groups, L"AcDbPolyline"));
                EXPECT_EQ(written.closedFlags, read.closedFlags) << loaded;
                EXPECT_EQ(written.elevation, read.elevation) << loaded;
                EXPECT_EQ(written.thickness, read.thickness) << loaded;
                EXPECT_EQ(written.normal, read.normal) << loaded;
                EXPECT_EQ(written.vertices, read.vertices) << loaded;
                // Ends the walk at the first failure, so one fault does not repeat itself across
                // the corpus. The number printed with a failure tells which polyline it was.
                return !::testing::Test::HasFailure();
            });
    // Guards against a walk that finds hardly any polylines and would pass without having compared
    // much.
    EXPECT_GT(loaded, 100);
}
