// The 2D polyline's filing: the DWG record by version, the DXF groups of both forms, the corpus's
// POLYLINE records, the older-version adaptation and copyFrom.

#include "KtDb2dPolyline.h"
#include "KtDb2dPolylineImp.h"
#include "KtDb2dVertex.h"
#include "KtDb2dVertexImp.h"
#include "KtDbCloneHooks.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbSystemInternals.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The memory filer as a file filer of a chosen version.
class Poly2dFilingMemoryFiler : public PvDbMemoryTestFiler
{
public:
    // m_version belongs to the base filer, so it can't go in the initialiser list and is assigned
    // in the body, after the base has been constructed.
    Poly2dFilingMemoryFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type)
    {
        m_version = version;
    }

    // The type given by the test is reported here, so one memory filer can stand for a file filer
    // or a copy filer in the round-trip cases.
    int filerType() const override { return m_type; }

private:
    int m_type;
};

/// A DXF output filer that keeps the codes written after the 2D polyline's marker and the last
/// value of each (a real, the z of a point, the x, y, z of a vector, an integer as a real).
class Poly2dFilingDxfRecorder : public PvDbDxfSinkFiler
{
public:
    // The defaults describe a plain file filer for AC1027 that leaves default values out. A test
    // passes another type or version where the output depends on it, as the bag and R12 tests do.
    explicit Poly2dFilingDxfRecorder(int type = KtDb::kFileFiler, bool defaults = false,
                                     KtDb::KtDbDwgVersion version = KtDb::kDwgAC1027)
        : PvDbDxfSinkFiler(version), m_type(type), m_defaults(defaults)
    {}

    int filerType() const override { return m_type; }

    bool includesDefaultValues() const override { return m_defaults; }

    // The marker is looked for before the group is kept, so the 100 that starts the recording is
    // itself the first entry: a default polyline gives {100, 66, 10}. Strings are recorded by code
    // alone, with zeros for a value.
    Tavo::ErrorStatus writeString(short code, const wchar_t *value) override
    {
        if (code == 100 && value && std::wstring(value) == L"AcDb2dPolyline")
            m_started = true;
        keep(code, {0, 0, 0});
        return Tavo::eOk;
    }

    // A short converts to a double without loss, so tests can compare flags exactly, such as 129
    // with 129.0.
    Tavo::ErrorStatus writeInt16(short code, short value) override
    {
        keep(code, {double(value), 0, 0});
        return Tavo::eOk;
    }

    // The unnamed last argument is ignored here and in the point and vector writers, so values are
    // kept at full double precision.
    Tavo::ErrorStatus writeDouble(short code, double value, int) override
    {
        keep(code, {value, 0, 0});
        return Tavo::eOk;
    }

    // The three coordinates are kept under the one code, which is why the elevation is found at
    // values[10][2].
    Tavo::ErrorStatus writePoint3d(short code, const KtGePoint3d &p, int) override
    {
        keep(code, {p.x, p.y, p.z});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeVector3d(short code, const KtGeVector3d &v, int) override
    {
        keep(code, {v.x, v.y, v.z});
        return Tavo::eOk;
    }

    // Holds the codes in writing order with repeats, so a test can compare the order as well as
    // the presence of groups. The map below keeps one value per code, and a later write replaces
    // an earlier one.
    std::vector<short> codes;
    std::map<int, std::array<double, 3>> values;

private:
    // Drops what comes before the marker, such as the groups of the base entity. Recording is not
    // switched off again once it has started. A write method that this class does not override
    // leaves no trace in codes or values.
    void keep(short code, std::array<double, 3> value)
    {
        if (!m_started)
            return;
        codes.push_back(code);
        values[code] = value;
    }

    int m_type;
    bool m_defaults;
    bool m_started = false;
};

// Gives the tests access to setters and filing steps of the implementation object. The cast is
// static and unchecked, so it relies on the argument being a real KtDb2dPolyline.
KtDb2dPolylineImp *poly2dFilingImp(KtDb2dPolyline &pline)
{
    return static_cast<KtDb2dPolylineImp *>(KtDbSystemInternals::getImpObject(&pline));
}

class KtDb2dPolylineFilingTest : public PvEntityDatabaseTest
{
protected:
    KtDb2dPolylineFilingTest() : PvEntityDatabaseTest(true) {}
};

/// An R12 POLYLINE record: the filer past its group 0, over a database of its own.
struct Poly2dR12Record
{
    // The stream is opened on this string's buffer, so the string is a member and is declared
    // first. Members are destroyed in reverse order: the filer goes first, then the stream, the
    // database and last the text.
    std::string bytes;
    KtDbDatabase fileDb{false, true};
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    // The groups must be whole pairs of code line and value line, each ended by a newline, since
    // they are pasted between the layer group and SEQEND. EXPECT is used because ASSERT macros
    // return from the function and do not compile in a constructor.
    explicit Poly2dR12Record(const std::string &groups)
    {
        bytes = "0\nPOLYLINE\n8\n0\n" + groups + "0\nSEQEND\n0\nEOF\n";
        stream.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, &fileDb);
        // Consumes the "0 POLYLINE" pair, so the R12 reader starts at the first group after the
        // entity's name. The restype check confirms that this was the group taken.
        resbuf rb{};
        EXPECT_EQ(filer->readResBuf(&rb), Tavo::eOk);
        EXPECT_EQ(rb.restype, 0);
    }
};

} // namespace

// Files a default polyline and then reads the raw record by hand, rather than through dwgInFields,
// so that the layout itself is pinned. A matching mistake in writer and reader would pass a round
// trip but not this test.
TEST_F(KtDb2dPolylineFilingTest, DwgRecordCodesThicknessAndNormalByVersion)
{
    KtDb2dPolyline pline;
    KtDb2dPolylineImp *imp = poly2dFilingImp(pline);

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        bool bits;
    };

    // The bits flag tells which layout to expect: AC1015 files a default thickness and normal as
    // one bool each, while AC1014 files the full double and the full vector.
    const Case cases[] = {{KtDb::kDwgAC1015, true}, {KtDb::kDwgAC1014, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        Poly2dFilingMemoryFiler filer(KtDb::kFileFiler, c.version);
        ASSERT_EQ(pline.dwgOutFields(&filer), Tavo::eOk);
        // Read back past the curve's part, field by field.
        filer.rewindForRead();
        KtDb2dPolyline scratch;
        // The qualified call bypasses the polyline's own override and reads just the curve's part
        // into a scratch object. The filer then stands at the first field of the polyline.
        ASSERT_EQ(poly2dFilingImp(scratch)->KtDbCurveImp::dwgInFields(&filer), Tavo::eOk);
        short flags = -1, type = -1;
        double start = -1, end = -1, value = -1;
        // The record has no field names, so these reads must follow the order of writing: flags,
        // curve type, start width, end width. One read of the wrong kind would shift everything
        // after it.
        ASSERT_EQ(filer.readInt16(&flags), Tavo::eOk);
        ASSERT_EQ(filer.readInt16(&type), Tavo::eOk);
        ASSERT_EQ(filer.readDouble(&start), Tavo::eOk);
        ASSERT_EQ(filer.readDouble(&end), Tavo::eOk);
        // A true bool takes the place of a zero thickness, and a second one takes the place of the
        // normal (0, 0, 1). The elevation between them is a full double.
        if (c.bits) {
            bool zero = false;
            ASSERT_EQ(filer.readBool(&zero), Tavo::eOk);
            EXPECT_TRUE(zero);
            ASSERT_EQ(filer.readDouble(&value), Tavo::eOk); // the elevation
            bool zAxis = false;
            ASSERT_EQ(filer.readBool(&zAxis), Tavo::eOk);
            EXPECT_TRUE(zAxis);
        } else {
            ASSERT_EQ(filer.readDouble(&value), Tavo::eOk); // the thickness
            EXPECT_EQ(value, 0.0);
            ASSERT_EQ(filer.readDouble(&value), Tavo::eOk); // the elevation
            KtGeVector3d normal;
            ASSERT_EQ(filer.readVector3d(&normal), Tavo::eOk);
            EXPECT_TRUE(normal.isEqualTo(KtGeVector3d::kZAxis));
        }
        (void)imp;
    }
}

// Gives the fields distinct values that are not defaults, files them, and reads them into a fresh
// polyline. A dropped field or a swapped pair, such as the two widths, would then show up as a
// mismatch.
TEST_F(KtDb2dPolylineFilingTest, DwgRoundTripGivesBackEveryField)
{
    struct Case
    {
        int type;
        KtDb::KtDbDwgVersion version;
    };

    // The file versions cover both layouts of thickness and normal, and the last case goes through
    // a copy filer.
    const Case cases[] = {{KtDb::kFileFiler, KtDb::kDwgAC1015},
                          {KtDb::kFileFiler, KtDb::kDwgAC1014},
                          {KtDb::kFileFiler, KtDb::kDwgAC1024},
                          {KtDb::kCopyFiler, KtDb::kDwgCurrent}};
    for (const Case &c : cases) {
        // Joins filer type and version into one number, because three of the four cases share the
        // same filer type.
        SCOPED_TRACE(c.type * 100 + static_cast<int>(c.version));
        KtDb2dPolyline pline;
        KtDb2dPolylineImp *imp = poly2dFilingImp(pline);
        // 0x81 is 1 + 128: bit 1 reads back as isClosed and bit 128 as isLinetypeGenerationOn.
        imp->setPolylineFlags(0x81);
        imp->setCurveType(6);
        imp->setDefaultStartWidth(0.5);
        imp->setDefaultEndWidth(0.25);
        imp->setEDThickness(2.0);
        imp->setElevation(3.5);
        // A normal along z that is not a unit vector is filed as (0, 0, -1).
        imp->setNormalVector(KtGeVector3d(0, 0, -0.5));
        Poly2dFilingMemoryFiler filer(c.type, c.version);
        ASSERT_EQ(pline.dwgOutFields(&filer), Tavo::eOk);
        // The same filer is written and then read, so it has to go back to the start of the record
        // first.
        filer.rewindForRead();
        KtDb2dPolyline copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        EXPECT_TRUE(copy.isClosed());
        EXPECT_TRUE(copy.isLinetypeGenerationOn());
        EXPECT_EQ(poly2dFilingImp(copy)->curveType(), 6);
        EXPECT_EQ(copy.defaultStartWidth(), 0.5);
        EXPECT_EQ(copy.defaultEndWidth(), 0.25);
        EXPECT_EQ(copy.thickness(), 2.0);
        EXPECT_EQ(copy.elevation(), 3.5);
        EXPECT_TRUE(copy.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    }
}

// Compares complete code lists, so an extra group, a missing one or a changed order fails the
// test.
TEST_F(KtDb2dPolylineFilingTest, DxfOutputLeavesOutDefaultsExceptForTheBag)
{
    KtDb2dPolyline pline;
    Poly2dFilingDxfRecorder file;
    ASSERT_EQ(pline.dxfOutFields(&file), Tavo::eOk);
    // The marker, 66 and the point of group 10 are written even when the polyline holds nothing
    // but defaults.
    EXPECT_EQ(file.codes, (std::vector<short>{100, 66, 10}));

    Poly2dFilingDxfRecorder bag(KtDb::kBagFiler);
    ASSERT_EQ(pline.dxfOutFields(&bag), Tavo::eOk);
    // A bag filer also receives the groups that a file filer omits as defaults, including 71 to
    // 74. Group 39 is absent here while the thickness is zero.
    EXPECT_EQ(bag.codes, (std::vector<short>{100, 66, 10, 70, 40, 41, 71, 72, 73, 74, 210, 75}));

    // Flags, widths, thickness and elevation now differ from their defaults, but the normal and
    // the curve type do not. So 39, 70, 40 and 41 join the list, while 210 and 75 stay out.
    KtDb2dPolylineImp *imp = poly2dFilingImp(pline);
    imp->setPolylineFlags(129);
    imp->setDefaultStartWidth(2.0);
    imp->setDefaultEndWidth(2.0);
    imp->setEDThickness(1.5);
    imp->setElevation(4.0);
    Poly2dFilingDxfRecorder set;
    ASSERT_EQ(pline.dxfOutFields(&set), Tavo::eOk);
    EXPECT_EQ(set.codes, (std::vector<short>{100, 66, 10, 39, 70, 40, 41}));
    // The elevation has no group of its own in this form: it travels as the z of the point in
    // group 10.
    EXPECT_EQ(set.values[10][2], 4.0);
    EXPECT_EQ(set.values[70][0], 129.0);
}

TEST_F(KtDb2dPolylineFilingTest, DxfInputReadsTheGroupsOfItsMarker)
{
    // The record holds the entity's part first and then the polyline's marker, so dxfInFields has
    // to pass through the base class before it reaches the polyline's groups.
    PvEntityDxfGroups groups(db.get(),
                             "100\nAcDbEntity\n8\n0\n100\nAcDb2dPolyline\n66\n1\n10\n0.0\n20\n0.0\n"
                             "30\n2.5\n39\n1.0\n70\n129\n40\n0.5\n41\n0.75\n75\n6\n"
                             "210\n0.0\n220\n0.0\n230\n-1.0\n",
                             false, "POLYLINE");
    groups.filer->haltAtClassBoundries(true);
    KtDb2dPolyline pline;
    ASSERT_EQ(pline.dxfInFields(groups.filer.get()), Tavo::eOk);
    // Both answers come from group 70: 129 is 1 (closed) + 128 (linetype generation).
    EXPECT_TRUE(pline.isClosed());
    EXPECT_TRUE(pline.isLinetypeGenerationOn());
    // Groups 10, 20 and 30 form one point, and its z of 2.5 becomes the elevation.
    EXPECT_EQ(pline.elevation(), 2.5);
    EXPECT_EQ(pline.thickness(), 1.0);
    EXPECT_EQ(pline.defaultStartWidth(), 0.5);
    EXPECT_EQ(pline.defaultEndWidth(), 0.75);
    // 129 contains neither bit 2 nor bit 4, so the polyline is a simple one. The 6 in group 75
    // sets the curve type without changing that.
    EXPECT_EQ(pline.polyType(), KtDb::kSimplePoly2d);
    EXPECT_EQ(poly2dFilingImp(pline)->curveType(), 6);
    EXPECT_TRUE(pline.normal().isEqualTo(KtGeVector3d(0, 0, -1)));

    // A 3D polyline's record leaves the fields alone.
    PvEntityDxfGroups other(db.get(), "100\nAcDbEntity\n8\n0\n100\nAcDb3dPolyline\n70\n8\n", false,
                            "POLYLINE");
    other.filer->haltAtClassBoundries(true);
    KtDb2dPolyline untouched;
    // A marker of another class is not an error: the call still returns eOk.
    ASSERT_EQ(untouched.dxfInFields(other.filer.get()), Tavo::eOk);
    EXPECT_FALSE(untouched.isClosed());
}

// Calls the R12 reader directly, since this form has no subclass markers. Each case builds its own
// record and polyline, so nothing carries over between cases.
TEST_F(KtDb2dPolylineFilingTest, R12InputTakesElevationFlagsAndNormal)
{
    struct Case
    {
        const char *name;
        std::string groups;
        double elevation;
        int flags;
        KtGeVector3d normal;
    };

    // In the first case 38 comes after 30 in the record, yet the elevation stays 2.0, so the later
    // group does not win. Without a group 10 point, 38 supplies the 5.0. In the last case (0, 0,
    // -2) becomes (0, 0, -1).
    const Case cases[] = {
            {"group 30 wins over 38", "66\n1\n10\n0.0\n20\n0.0\n30\n2.0\n38\n5.0\n70\n1\n", 2.0, 1,
             KtGeVector3d::kZAxis},
            {"only 38", "66\n1\n38\n5.0\n70\n6\n", 5.0, 6, KtGeVector3d::kZAxis},
            {"a normal of length 2 is made a unit one", "70\n0\n210\n0.0\n220\n0.0\n230\n-2.0\n",
             0.0, 0, KtGeVector3d(0, 0, -1)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Poly2dR12Record record(c.groups);
        KtDb2dPolyline pline;
        EXPECT_EQ(poly2dFilingImp(pline)->dxfInFields_R12(record.filer.get()), Tavo::eOk);
        EXPECT_EQ(pline.elevation(), c.elevation);
        EXPECT_EQ(poly2dFilingImp(pline)->polylineFlags(), c.flags);
        EXPECT_TRUE(pline.normal().isEqualTo(c.normal));
    }
}

// Sets flags, thickness and elevation and leaves widths, normal and curve type at their defaults,
// then checks which of the polyline's groups the R12 form writes.
TEST_F(KtDb2dPolylineFilingTest, R12OutputWritesTheGroupsOfItsVersion)
{
    KtDb2dPolyline pline;
    KtDb2dPolylineImp *imp = poly2dFilingImp(pline);
    imp->setPolylineFlags(1);
    imp->setEDThickness(1.0);
    imp->setElevation(2.0);

    // The R12 form has no marker: record everything from the start.
    class R12Recorder : public Poly2dFilingDxfRecorder
    {
    public:
        // Feeds the recorder a marker by hand, which switches recording on before the polyline
        // writes anything. This also leaves a 100 at the front of codes, which the filter below
        // drops.
        R12Recorder() : Poly2dFilingDxfRecorder(KtDb::kFileFiler, false, KtDb::kDwgAC1009)
        {
            (void)Poly2dFilingDxfRecorder::writeString(100, L"AcDb2dPolyline");
        }
    };

    R12Recorder out;
    ASSERT_EQ(imp->dxfOutFields_R12(&out), Tavo::eOk);
    std::vector<short> own;
    // Keeps the polyline's eight own codes in their order. The hand-fed 100 and groups of the
    // common entity part, such as the layer, don't take part in the comparison.
    for (short code : out.codes) {
        if (code == 66 || code == 10 || code == 39 || code == 70 || code == 40 || code == 41
            || code == 210 || code == 75)
            own.push_back(code);
    }
    // 40, 41, 210 and 75 are missing because their values are defaults.
    EXPECT_EQ(own, (std::vector<short>{66, 10, 39, 70}));
    EXPECT_EQ(out.values[10][2], 2.0);
}

// The status shows whether a version needs adapting: AC1024 gives eNotHandled and AC1018 gives
// eOk, even for a polyline that has no vertices.
TEST_F(KtDb2dPolylineFilingTest, OlderVersionsFileOnlyTheIdentifiersThatAreSet)
{
    KtDb2dPolyline pline;
    // Starts out pointing at the polyline, so the null check below proves that decomposeForSave
    // cleared it.
    KtDbObject *replacement = &pline;
    KtDbObjectId replacementId;
    bool exchange = false;
    EXPECT_EQ(poly2dFilingImp(pline)->decomposeForSave(KtDb::kDwgAC1024, replacement, replacementId,
                                                       exchange),
              Tavo::eNotHandled);
    EXPECT_EQ(replacement, nullptr);
    EXPECT_EQ(poly2dFilingImp(pline)->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId,
                                                       exchange),
              Tavo::eOk);
}

// The elevation is set to 7.0 beforehand, so a copy that changed the fields before refusing the
// line's class would be noticed.
TEST_F(KtDb2dPolylineFilingTest, CopyFromRefusesAnotherClass)
{
    KtDb2dPolyline pline;
    poly2dFilingImp(pline)->setElevation(7.0);
    KtDbLine line;
    EXPECT_EQ(pline.copyFrom(&line), Tavo::eWrongObjectType);
    EXPECT_EQ(pline.elevation(), 7.0);
}

// Copies a polyline that belongs to no database and checks both its fields and its vertices.
TEST_F(KtDb2dPolylineFilingTest, CopyFromTakesTheFieldsAndClonesOfTheVertices)
{
    KtArray<KtGePoint3d> points;
    points.append(KtGePoint3d(0, 0, 0));
    points.append(KtGePoint3d(2, 1, 0));
    // The elevation of 1.25 is an argument of its own; the points have z 0. The last three
    // arguments are the closed flag and the two default widths.
    KtDb2dPolyline source(KtDb::kSimplePoly2d, points, 1.25, true, 0.5, 0.5);
    // Starts from the hooks now in force, so replacing the one entry leaves the others as they
    // were.
    KtDbCloneHooks hooks = KtDbCloneHooks::current();
    hooks.newShallowCopyFiler = [](KtDbDatabase *) -> KtDbDwgFiler * {
        return new PvDbMemoryTestFiler;
    };
    // The installed hooks are shared beyond this test, so the former ones are kept to be put back.
    const KtDbCloneHooks former = KtDbCloneHooks::install(&hooks);
    KtDb2dPolyline copy;
    // The status is stored and asserted after the hooks are restored. An ASSERT placed here would
    // leave the test on failure with the replacement still installed.
    const Tavo::ErrorStatus es = copy.copyFrom(&source);
    KtDbCloneHooks::install(&former);
    ASSERT_EQ(es, Tavo::eOk);
    EXPECT_TRUE(copy.isClosed());
    EXPECT_EQ(copy.elevation(), 1.25);
    EXPECT_EQ(copy.defaultStartWidth(), 0.5);
    std::vector<KtDb2dVertex *> originals, clones;
    // Walks both polylines with the same loop, so equal indexes in the two lists stand for the
    // same place along the line.
    for (KtDb2dPolyline *pline : {&source, &copy}) {
        std::unique_ptr<KtDbObjectIterator> it(pline->vertexIterator());
        for (it->start(); !it->done(); it->step())
            (pline == &source ? originals : clones).push_back(KtDb2dVertex::cast(it->entity()));
    }
    ASSERT_EQ(clones.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(clones[i], nullptr);
        // A clone must be a separate object without an identifier, since the copy is in no
        // database, but with the original's position.
        EXPECT_NE(clones[i], originals[i]);
        EXPECT_TRUE(clones[i]->objectId().isNull());
        EXPECT_TRUE(clones[i]->position().isEqualTo(originals[i]->position()));
    }
}

// Reads the corpus's POLYLINE records, files each 2D one back through the recorder and compares
// the groups read with the groups written. It uses no fixture, so it starts the runtime itself.
TEST(KtDb2dPolylineCorpusTest, PolylinesLoadAndFileBackWhatWasRead)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    pvEntityStartRuntime();

    /// Keeps the last value read of each of the polyline's own groups.
    class Poly2dCorpusInFiler : public KtDbDxfInFiler
    {
    public:
        using KtDbDxfInFiler::KtDbDxfInFiler;

        // Sees the groups as dxfInFields pulls them, so the values are taken from the file before
        // the polyline interprets them.
        Tavo::ErrorStatus readResBuf(resbuf *rb) override
        {
            const Tavo::ErrorStatus es = KtDbDxfInFiler::readResBuf(rb);
            // After a failed read the buffer has no group to record, so the status is passed on as
            // it is.
            if (es != Tavo::eOk || !rb)
                return es;
            // The result buffer is a union, so each code must be read from the member that fits
            // its type: points from rpoint, reals from rreal, integers from rint.
            switch (rb->restype) {
            case 10:
            case 210:
                values[rb->restype] = {rb->resval.rpoint[0], rb->resval.rpoint[1],
                                       rb->resval.rpoint[2]};
                break;
            case 39:
            case 40:
            case 41:
                values[rb->restype] = {rb->resval.rreal, 0, 0};
                break;
            case 70:
            case 75:
                values[rb->restype] = {double(rb->resval.rint), 0, 0};
                break;
            default:
                break;
            }
            return es;
        }

        std::map<int, std::array<double, 3>> values;
    };

    long loaded = 0;
    (void)pvDbWalkCorpusDxfObjects<Poly2dCorpusInFiler>(
            "AC1012", "AC1027", nullptr, pvDbIsEntitySection,
            [&](const std::wstring &type, Poly2dCorpusInFiler &filer, const PvDbCorpusDxfFile &) {
                // Records of other types are passed over with true. The callback returns false
                // once a check has failed.
                if (type != L"POLYLINE")
                    return true;
                // The same map serves record after record, so values left from the previous one
                // would be compared with the wrong polyline.
                filer.values.clear();
                filer.haltAtClassBoundries(true);
                KtDb2dPolyline pline;
                EXPECT_EQ(pline.dxfInFields(&filer), Tavo::eOk);
                // Undoes the halting and clears the status that reading the record left, before
                // the filer goes back to the walk.
                filer.haltAtClassBoundries(false);
                filer.resetFilerStatus();
                // 3D polylines and meshes carry a marker of their own and read nothing here.
                if (filer.values.find(70) == filer.values.end()
                    && filer.values.find(10) == filer.values.end())
                    return true;
                // Counts the records compared and also serves as the record's number in failure
                // messages.
                ++loaded;
                Poly2dFilingDxfRecorder out;
                EXPECT_EQ(pline.dxfOutFields(&out), Tavo::eOk);
                for (const auto &group : filer.values) {
                    // The recorder leaves defaults out, so a group that was read but not written
                    // is compared with its default: zero, or (0, 0, 1) for the normal. A file's
                    // explicit width of 0.0 therefore matches a missing 40.
                    std::array<double, 3> expected = {0, 0, group.first == 210 ? 1.0 : 0.0};
                    const auto written = out.values.find(group.first);
                    if (written != out.values.end())
                        expected = written->second;
                    // Only the z of group 10 is the polyline's.
                    const int first = group.first == 10 ? 2 : 0;
                    for (int i = first; i < 3; ++i)
                        EXPECT_NEAR(group.second[i], expected[i], 1e-9)
                                << "group " << group.first << " of POLYLINE " << loaded;
                }
                return !::testing::Test::HasFailure();
            });
    std::printf("2D POLYLINE records compared: %ld\n", loaded);
    // Without this check, a walk that found no 2D polyline would pass without comparing anything.
    EXPECT_GT(loaded, 0);
}

// Follows an identifier out of a vertex into the record made for AC1018 and back into the vertex.
// The polyline and its vertices are in the database because the vertices are opened by id.
TEST_F(KtDb2dPolylineFilingTest, VertexIdentifiersTravelThroughTheRoundTripRecord)
{
    auto *pline = new KtDb2dPolyline;
    KtDbObjectId id;
    ASSERT_EQ(db->addKtDbObject(id, pline), Tavo::eOk);
    pline->setDatabaseDefaults(db.get());
    KtDbObjectId vertexIds[2];
    for (int i = 0; i < 2; ++i) {
        auto *vertex = new KtDb2dVertex(KtGePoint3d(i, 0, 0));
        // The first vertex keeps identifier 0, which counts as not set, and the second gets 7.
        static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))
                ->setVertexIdentifier(i == 0 ? 0 : 7);
        ASSERT_EQ(pline->appendVertex(vertexIds[i], vertex), Tavo::eOk);
        // The vertex is closed here so that it can be opened again by its id later on.
        ASSERT_EQ(vertex->close(), Tavo::eOk);
    }
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(poly2dFilingImp(*pline)->decomposeForSave(KtDb::kDwgAC1018, replacement,
                                                        replacementId, exchange),
              Tavo::eOk);
    // Only the vertex with an identifier got the record.
    KtDbObjectId dictionaries[2];
    for (int i = 0; i < 2; ++i) {
        KtDb2dVertex *vertex = nullptr;
        ASSERT_EQ(pline->openVertex(vertex, vertexIds[i], KtDb::kForWrite), Tavo::eOk);
        dictionaries[i] = vertex->extensionDictionary();
        // Clears the identifier after the record was made, so the 7 expected at the end can only
        // have come from the record.
        static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))
                ->setVertexIdentifier(0);
        ASSERT_EQ(vertex->close(), Tavo::eOk);
    }
    // The dictionary is where the record lives, so the vertex with identifier 0 must not have been
    // given one.
    EXPECT_TRUE(dictionaries[0].isNull());
    ASSERT_FALSE(dictionaries[1].isNull());

    // Loading a DXF file of that version reads it back.
    ASSERT_EQ(poly2dFilingImp(*pline)->composeForLoad(pline, 1, KtDb::kDwgAC1018), Tavo::eOk);
    KtDb2dVertex *vertex = nullptr;
    ASSERT_EQ(pline->openVertex(vertex, vertexIds[1], KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(static_cast<KtDb2dVertexImp *>(KtDbSystemInternals::getImpObject(vertex))
                      ->vertexIdentifier(),
              7);
    ASSERT_EQ(vertex->close(), Tavo::eOk);
    EXPECT_EQ(pline->close(), Tavo::eOk);
}
