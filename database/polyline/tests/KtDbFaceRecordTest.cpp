// The face record of a polyface mesh: its vertex numbers and edge visibility, their DWG and DXF
// filing and the LIST lines.

#include "KtDbFaceRecord.h"

#include "KtDbDwgFiler.h"
#include "KtDbPolyFaceMesh.h"
#include "KtDbSystemInternals.h"
#include "KtGePoint2d.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvEntityTestSupport.h"
#include "PvPolylineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Drives a face record through its accessors, a DWG round trip in memory, DXF output and input,
// and the LIST text, then loads a whole drawing and saves it as DXF. Most checks come down to the
// same measure: the four signed numbers, read back in order by one helper. Output is caught by
// small recording classes, a DXF filer that keeps groups and a host that keeps displayed text, so
// the tests compare plain lists and strings. The two whole-drawing tests need the corpus, are
// skipped without it, and write a temporary file that they remove again.
class KtDbFaceRecordTest : public PvEntityDatabaseTest
{};

/// Answers as the filer kind asked for, and keeps 2D points too.
class FaceRecordDxfOut : public PvDbDxfRecordingOutFiler
{
public:
    FaceRecordDxfOut(KtDb::KtDbDwgVersion version, int type = KtDb::kFileFiler)
        : PvDbDxfRecordingOutFiler(version), m_type(type)
    {}

    // Decides which groups the record writes: the same numbers give five groups for a file filer
    // but nine for a bag filer.
    int filerType() const override { return m_type; }

    // Stores two numbers, not three, so a test can tell a 2D dummy point {0, 0} from a 3D one {0,
    // 0, 0}. The last argument is ignored.
    Tavo::ErrorStatus writePoint2d(short code, const KtGePoint2d &value, int) override
    {
        groups.push_back({code, {value.x, value.y}, {}});
        return Tavo::eOk;
    }

    // Keeps the order of writing, so comparing the whole list also catches a swapped or surplus
    // group, such as a 74 after 73 for a triangle.
    std::vector<short> codes(const wchar_t *marker) const
    {
        std::vector<short> out;
        for (const PvDbDxfGroup &group : pvDbDxfOwnGroups(groups, marker))
            out.push_back(group.code);
        return out;
    }

private:
    int m_type;
};

/// Keeps what LIST shows.
class FaceRecordListHost : public PvDbTestHost
{
public:
    // Appends, so text that arrives in several calls ends up as one string to search. The count
    // comes from length, not from a terminating null.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

std::vector<short> faceRecordNumbers(const KtDbFaceRecord &record)
{
    std::vector<short> out;
    for (unsigned short i = 0; i < 4; ++i) {
        // No test here uses 99 as a vertex number, so a getter that reports success without
        // writing shows up in the list.
        short number = 99;
        EXPECT_EQ(record.getVertexAt(i, number), Tavo::eOk);
        out.push_back(number);
    }
    return out;
}

} // namespace

TEST_F(KtDbFaceRecordTest, TheSignOfANumberIsTheVisibilityOfItsEdge)
{
    KtDbFaceRecord fresh;
    EXPECT_EQ(faceRecordNumbers(fresh), (std::vector<short>{0, 0, 0, 0}));
    EXPECT_STREQ(fresh.isA()->name(), L"AcDbFaceRecord");
    EXPECT_TRUE(fresh.isA()->isDerivedFrom(KtDbVertex::desc()));

    KtDbFaceRecord record(1, -2, 3, 0);
    ASSERT_EQ(record.makeEdgeInvisibleAt(0), Tavo::eOk);
    // The repeated call shows that hiding is not a toggle: 1 becomes -1 and stays -1, where a
    // plain negation would bring back 1.
    ASSERT_EQ(record.makeEdgeInvisibleAt(0), Tavo::eOk);
    ASSERT_EQ(record.makeEdgeVisibleAt(1), Tavo::eOk);
    // Zero has no sign to change: both calls on corner 3 succeed and the number stays 0.
    ASSERT_EQ(record.makeEdgeVisibleAt(3), Tavo::eOk);
    ASSERT_EQ(record.makeEdgeInvisibleAt(3), Tavo::eOk);
    EXPECT_EQ(faceRecordNumbers(record), (std::vector<short>{-1, 2, 3, 0}));
    // An edge is visible just when its number is above zero: -1 no, 2 yes, 3 yes, and 0 no, even
    // though it was asked to be visible before.
    const bool want[4] = {false, true, true, false};
    for (unsigned short i = 0; i < 4; ++i) {
        // Starts as the opposite of the wanted answer, so a call that leaves it untouched fails
        // the check.
        bool visible = !want[i];
        ASSERT_EQ(record.isEdgeVisibleAt(i, visible), Tavo::eOk);
        EXPECT_EQ(visible, want[i]) << i;
    }
    // The signed number is taken as it is, so one call sets vertex 7 and hides its edge.
    ASSERT_EQ(record.setVertexAt(3, -7), Tavo::eOk);

    short number = 42;
    bool visible = true;
    // Index 4 is the first one past the end. The getter must leave its output at 42, and the
    // setters must leave the four numbers alone, which the last line of the test confirms.
    EXPECT_EQ(record.getVertexAt(4, number), Tavo::eInvalidIndex);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(record.setVertexAt(4, 5), Tavo::eInvalidIndex);
    EXPECT_EQ(record.isEdgeVisibleAt(4, visible), Tavo::eInvalidIndex);
    EXPECT_EQ(record.makeEdgeVisibleAt(4), Tavo::eInvalidIndex);
    EXPECT_EQ(record.makeEdgeInvisibleAt(4), Tavo::eInvalidIndex);
    EXPECT_EQ(faceRecordNumbers(record), (std::vector<short>{-1, 2, 3, -7}));
}

TEST_F(KtDbFaceRecordTest, DwgFilesTheFourNumbersForEveryFiler)
{
    for (int version : {19, 23, 31}) {
        SCOPED_TRACE(version);
        // Four different numbers with mixed signs and a used fourth corner: a swapped order, a
        // lost sign or a dropped number would each change the result.
        KtDbFaceRecord record(4, -5, 6, -7);
        PvDbMemoryTestFiler filer;
        filer.m_version = static_cast<KtDb::KtDbDwgVersion>(version);
        ASSERT_EQ(record.dwgOutFields(&filer), Tavo::eOk);
        // One filer serves both directions, so it has to go back to its start before the copy can
        // read what the record wrote.
        filer.rewindForRead();
        KtDbFaceRecord copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(faceRecordNumbers(copy), (std::vector<short>{4, -5, 6, -7}));
    }
}

TEST_F(KtDbFaceRecordTest, DxfWritesTheFourthNumberOnlyWhenUsed)
{
    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        int type;
        short fourth;
        std::vector<short> codes;
    };

    // The fourth number alone decides about group 74. The bag filer adds 40, 41, 42 and 50, with
    // 50 between 70 and 71, but still leaves out a fourth number of 0.
    const Case cases[] = {
            {"a triangle", KtDb::kDwgAC1027, KtDb::kFileFiler, 0, {10, 70, 71, 72, 73}},
            {"a quadrilateral", KtDb::kDwgAC1015, KtDb::kFileFiler, 4, {10, 70, 71, 72, 73, 74}},
            {"a bag filer",
             KtDb::kDwgAC1027,
             KtDb::kBagFiler,
             0,
             {10, 40, 41, 42, 70, 50, 71, 72, 73}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbFaceRecord record(1, -2, 3, c.fourth);
        FaceRecordDxfOut out(c.version, c.type);
        ASSERT_EQ(record.dxfOutFields(&out), Tavo::eOk);
        EXPECT_EQ(out.codes(L"AcDbFaceRecord"), c.codes);
        const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, L"AcDbFaceRecord");
        EXPECT_EQ(own[0].numbers, (std::vector<double>{0, 0, 0}));
        for (const PvDbDxfGroup &group : own) {
            if (group.code == 70) {
                EXPECT_EQ(group.numbers[0], 128);
            }
            if (group.code == 72) {
                EXPECT_EQ(group.numbers[0], -2);
            }
        }
    }
    // Before AC1005 the dummy point is a 2D point.
    KtDbFaceRecord record(1, 2, 3, 0);
    // Here the point arrives through writePoint2d, so the first group holds two numbers where the
    // cases above hold three.
    FaceRecordDxfOut old(static_cast<KtDb::KtDbDwgVersion>(11));
    ASSERT_EQ(record.dxfOutFields(&old), Tavo::eOk);
    EXPECT_EQ(pvDbDxfOwnGroups(old.groups, L"AcDbFaceRecord")[0].numbers,
              (std::vector<double>{0, 0}));

    // R12: every number that is 0 is left out, the first one too.
    KtDbFaceRecord gaps(0, 2, 3, 0);
    FaceRecordDxfOut r12(KtDb::kDwgAC1009);
    // The R12 form is called on the implementation object. From 0, 2, 3, 0 it writes 72 and 73
    // beside the flags in 70.
    ASSERT_EQ(KtDbSystemInternals::getImpObject(&gaps)->dxfOutFields_R12(&r12), Tavo::eOk);
    EXPECT_FALSE(r12.has(71));
    EXPECT_TRUE(r12.has(72));
    EXPECT_TRUE(r12.has(73));
    EXPECT_FALSE(r12.has(74));
    EXPECT_TRUE(r12.has(70));
}

TEST_F(KtDbFaceRecordTest, DxfInputTakesTheNumbersAndPassesOverTheRest)
{
    // The point, the 40 to 50 groups and a flag value of 64 differ from what the record writes
    // itself, yet reading succeeds and just 71 to 74 show in the numbers.
    PvEntityDxfGroups groups(db.get(),
                             "100\nAcDbEntity\n8\n0\n100\nAcDbFaceRecord\n"
                             "10\n5\n20\n6\n30\n7\n40\n1.5\n41\n2.5\n42\n3\n50\n45\n70\n64\n"
                             "71\n3\n72\n-1\n73\n2\n74\n-4\n",
                             false, "VERTEX");
    // Has to be set before reading: it makes the filer stop at the subclass markers, so each class
    // level reads its own groups.
    groups.filer->haltAtClassBoundries(true);
    KtDbFaceRecord record;
    ASSERT_EQ(record.dxfInFields(groups.filer.get()), Tavo::eOk);
    EXPECT_EQ(faceRecordNumbers(record), (std::vector<short>{3, -1, 2, -4}));

    // R12 text has no subclass markers, and this one has no 74 either, so the fourth number keeps
    // the 0 of a new record.
    PvEntityDxfGroups r12(db.get(),
                          "8\n0\n67\n1\n10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n", false,
                          "VERTEX");
    r12.filer->haltAtClassBoundries(true);
    KtDbFaceRecord old;
    ASSERT_EQ(KtDbSystemInternals::getImpObject(&old)->dxfInFields_R12(r12.filer.get()), Tavo::eOk);
    EXPECT_EQ(faceRecordNumbers(old), (std::vector<short>{1, 2, 3, 0}));
}

TEST_F(KtDbFaceRecordTest, ListShowsEachUsedNumberUnderItsVisibility)
{
    // The host is a local object, so it is installed just around list() and taken out again before
    // it goes out of scope.
    FaceRecordListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    KtDbFaceRecord record(1, -2, 3, 0);
    record.list();
    (void)ktdbSetHostApplicationServices(nullptr);
    const std::wstring &shown = host.shown;
    // Finds the label, skips the blanks behind it and converts at most eight characters. std::stoi
    // stops at the first character that is not part of the number, so following text does no harm.
    auto valueAfter = [&](const wchar_t *label) {
        const size_t at = shown.find(label);
        EXPECT_NE(at, std::wstring::npos) << label << "\n" << shown;
        if (at == std::wstring::npos)
            return 0;
        return std::stoi(shown.substr(shown.find_first_not_of(L' ', at + wcslen(label)), 8));
    };
    EXPECT_NE(shown.find(L"Face definition vertex."), std::wstring::npos) << shown;
    EXPECT_EQ(valueAfter(L" First Vertex:"), 1);
    EXPECT_EQ(valueAfter(L"Invisible Second Vertex:"), -2);
    EXPECT_EQ(valueAfter(L" Third Vertex:"), 3);
    EXPECT_EQ(shown.find(L"Fourth"), std::wstring::npos);
    // The label " First Vertex:" would also match inside "Invisible First Vertex:", so the visible
    // form needs this second check.
    EXPECT_EQ(shown.find(L"Invisible First"), std::wstring::npos);
}

namespace {

/// The class of the object under handle, "none" when there is none.
std::string faceRecordClassAt(KtDbDatabase &db, std::uint64_t handle)
{
    KtDbObjectId id;
    KtDbObject *object = nullptr;
    // The order matters: the id is tested before it is opened, and object is used only after the
    // open succeeded. The false asks for no new id when the handle is unknown.
    if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk || id.isNull()
        || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return "none";
    std::string name;
    for (const wchar_t *c = object->isA()->name(); *c; ++c)
        name += static_cast<char>(*c);
    (void)object->close();
    return name;
}

} // namespace

// The polyface mesh of a drawing and its face records come back as they were from a DXF save.
TEST_F(KtDbFaceRecordTest, FaceRecordsOfAMeshStayWithItThroughADxfSave)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string path = pvDbCorpusPath() + "/dxf/libredwg/test__test-data__example_2000.dxf";
    KtDbDatabase source(false, true);
    ASSERT_EQ(source.dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
    const char *dir = std::getenv("TMPDIR");
    const std::string out = std::string(dir && *dir ? dir : "/tmp") + "/pvfacerecord_"
                            + std::to_string(getpid()) + ".dxf";
    ASSERT_EQ(source.dxfOut(std::wstring(out.begin(), out.end()).c_str()), Tavo::eOk);
    KtDbDatabase read(false, true);
    // The status is kept and the file removed first, because a failing ASSERT returns at once and
    // would leave the file behind.
    const Tavo::ErrorStatus es = read.dxfIn(std::wstring(out.begin(), out.end()).c_str());
    std::remove(out.c_str());
    ASSERT_EQ(es, Tavo::eOk);
    // 4E4 is the mesh, 4EB to 4ED its face records.
    for (std::uint64_t handle : {0x4E4u, 0x4EBu, 0x4ECu, 0x4EDu}) {
        SCOPED_TRACE(handle);
        const std::string expected = handle == 0x4E4u ? "AcDbPolyFaceMesh" : "AcDbFaceRecord";
        // Checking the source too separates a drawing that did not load as expected from a loss
        // during the save.
        EXPECT_EQ(faceRecordClassAt(source, handle), expected);
        EXPECT_EQ(faceRecordClassAt(read, handle), expected);
    }
}

// An R12 file holds the mesh too, with its vertices and faces.
TEST_F(KtDbFaceRecordTest, AnR12SaveKeepsTheMeshWithItsFaces)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string path = pvDbCorpusPath() + "/dxf/libredwg/test__test-data__example_2000.dxf";
    KtDbDatabase source(false, true);
    ASSERT_EQ(source.dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
    const char *dir = std::getenv("TMPDIR");
    const std::string out = std::string(dir && *dir ? dir : "/tmp") + "/pvfacerecord12_"
                            + std::to_string(getpid()) + ".dxf";
    // The precision of 16 digits matters below, where a coordinate is searched for with all its 16
    // digits.
    ASSERT_EQ(source.dxfOut(std::wstring(out.begin(), out.end()).c_str(), 16, KtDb::kDwgAC1009),
              Tavo::eOk);
    // Read as bytes with carriage returns dropped, so the patterns with a bare \n match either
    // kind of line ending.
    std::ifstream file(out, std::ios::binary);
    std::string text;
    for (std::istreambuf_iterator<char> c(file), end; c != end; ++c)
        if (*c != '\r')
            text += *c;
    file.close();
    std::remove(out.c_str());
    // The mesh's flag word, its first vertex and its three face records (flag byte 128).
    EXPECT_NE(text.find("POLYLINE"), std::string::npos);
    EXPECT_NE(text.find("\n 70\n    64\n"), std::string::npos);
    EXPECT_NE(text.find("7589.907311657487"), std::string::npos);
    std::size_t faces = 0;
    // The search goes on one character after the last hit, because two neighbouring matches may
    // share a newline.
    for (std::size_t at = text.find("\n 70\n   128\n"); at != std::string::npos;
         at = text.find("\n 70\n   128\n", at + 1))
        ++faces;
    EXPECT_EQ(faces, 3u);
}
