// Shapes: placement in their plane, lookups in a shape file, filing, drawing, editing and audit.

#include "KtDbShape.h"

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDxfInFiler.h"
#include "KtDbExtents.h"
#include "KtDbFunctions.h"
#include "KtDbShapeImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFontServices.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtRxDictionary.h"
#include "KtShxFont.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbShapeFuzzDriver.h"
#include "PvEntityHostedTest.h"
#include "PvFlatMemBufWrapper.h"
#include "PvPlanarTestDraw.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Checks a shape entity through its setters, name lookup, filing, drawing, transforms and audit,
// against a small font built from a test data file. The fixture hosts a drawing, registers a font
// service that hands the font to styles of that file, and adds two styles on it. Tests use the
// public calls or, for DXF fields and stored coordinates, the implementation object. Recording
// subclasses turn findings and drawn texts into vectors to compare. The font and service must
// exist before the styles are used, and go after the drawing. The final test works without that
// fixture and sends a corpus drawing through save and reload.
constexpr double kShapePi = 3.14159265358979323846;

/// The shape file of the tests: shape 1 "BOX" and shape 2 "DIODE".
std::vector<std::uint8_t> shapeTestFileBytes()
{
    // A file that cannot be opened gives an empty vector and no exception; SetUp turns that into a
    // failed assertion.
    std::ifstream in(std::string(PV_TESTDATA_DIR) + "/shapes.shx", std::ios::binary);
    // Stream buffer iterators read raw bytes, so values that look like white space are kept.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
}

/// A font service that gives a style of the file "shapes.shx" the test's shape file, as the
/// real service does once it found the file, and no font to any other style.
class ShapeTestFontService : public KtFontServices
{
public:
    // Styles that match all get the same font pointer. The shape-loaded mark goes on top for
    // styles flagged as shape files, so "PLAIN" ends up with the font but without the mark. The
    // drawing test relies on this difference.
    void loadStyleRec(KtGiTextStyle &style, KtDbDatabase *) const override
    {
        // The comparison is exact, including case; a style with another file name is returned
        // untouched.
        if (std::wstring(style.fileName()) != L"shapes.shx")
            return;
        KtGiImpTextStyle *imp = style.imp();
        imp->setFontPtr(font);
        imp->setShxFont(true);
        if (imp->isShape())
            imp->setShapeLoaded(true);
    }

    // No search takes place: the path is the file name the style already holds.
    KtString getFontFilePath(KtGiTextStyle &style, KtDbDatabase *) const override
    {
        return KtString(style.fileName());
    }

    KtString getBigFontFilePath(KtGiTextStyle &, KtDbDatabase *) const override
    {
        return KtString();
    }

    KtFont *defaultFont() const override { return nullptr; }

    bool getTTFParamFromFile(KtString, PvTtfDescriptor &) const override { return false; }

    // The font references are left as they came in; loading goes through loadStyleRec here.
    bool loadFont(KtGiTextStyle &, KtDbDatabase *, KtFont *&, KtFont *&, bool,
                  const wchar_t *) const override
    {
        return false;
    }

    void setDefaultTextstyle(const KtGiTextStyle *) override {}

    const KtGiTextStyle *getDefaultTextStyle() override { return nullptr; }

    // Null until the fixture's SetUp fills it. The fixture, not the service, releases it.
    KtFont *font = nullptr;
};

/// Notes every finding as "message|validation|repair".
class ShapeTestAudit : public KtDbAuditInfo
{
public:
    // The flag decides whether the audited object repairs what it finds or just reports it.
    explicit ShapeTestAudit(bool fix) { setFixErrors(fix); }

    using KtDbAuditInfo::printError;

    // Overriding one overload would hide the others of the base class, which the using-declaration
    // above brings back.
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *repair) override
    {
        // Joining the three parts lets a finding be compared as one string, for example "Shape
        // number is not set|Invalid|Removed".
        lines.push_back(std::wstring(value) + L"|" + validation + L"|" + repair);
    }

    std::vector<std::wstring> lines;
};

/// A world draw that keeps the one-character texts it is given with their style.
class ShapeTestDraw : public PvPlanarWorldDraw
{
public:
    // Holds plain copies of the style's values, because the style is passed by reference and need
    // not outlive the call. The member order must match the braces in text().
    struct Text
    {
        KtGePoint3d position;
        KtGeVector3d normal;
        KtGeVector3d direction;
        std::wstring message;
        bool raw;
        double size;
        double xScale;
        double oblique;
        bool backward;
    };

    // Records the call in place of drawing glyphs, so a test can see what the shape handed over.
    bool text(const KtGePoint3d &position, const KtGeVector3d &normal,
              const KtGeVector3d &direction, const wchar_t *message, int length, bool raw,
              const KtGiTextStyle &style) const override
    {
        // The message is cut by its length and not by a terminator, so a character with a control
        // code such as 2 is kept as it is.
        texts.push_back({position, normal, direction, std::wstring(message, length), raw,
                         style.textSize(), style.xScale(), style.obliquingAngle(),
                         style.isBackward()});
        // The false result does not make the shape's own draw fail: the drawing test gets a
        // recorded text and still expects true from worldDraw.
        return false;
    }

    // Mutable because text() is const in the interface yet has to add to the list.
    mutable std::vector<Text> texts;
};

/// An output filer of the resbuf-chain kind, which writes every group.
class ShapeTestBagFiler : public PvDbDxfRecordingOutFiler
{
public:
    // The kind is all that changes; recording is inherited. A shape asks for it to decide whether
    // values equal to their defaults are written as well.
    int filerType() const override { return KtDb::kBagFiler; }
};

// Copies the name and frees the buffer that name() returns, so callers need not release anything.
// A shape without a name gives "<null>", which tells it from an empty name.
std::wstring shapeName(const KtDbShape &shape)
{
    wchar_t *name = shape.name();
    const std::wstring text = name ? name : L"<null>";
    void *buffer = name;
    // The release has to follow the copy into text, which would otherwise read freed memory.
    ktutDelBuffer(buffer);
    return text;
}

/// An audit line of a normal, its value printed as audits print it.
std::wstring shapeNormalLine(double x, double y, double z, const wchar_t *repair)
{
    // For (0, 0, 2) and "Normalized" the line reads "Normal direction (0 0 2)|Invalid|Normalized".
    // The formatted temporary lives until the end of the full expression, long enough to be
    // copied.
    return std::wstring(ktdbFormatErrMessage(L"Normal direction (%g %g %g)", x, y, z).kwszPtr())
           + L"|Invalid|" + repair;
}

/// A tolerance of points and vectors alike.
KtGeTol shapeTol(double tol)
{
    // Both parts are set because points and vectors are compared with different members. With
    // 1e-15 the audit test can tell a normal of length 1 + 1e-10 from a unit one.
    KtGeTol t;
    t.setPointTol(tol);
    t.setVectorTol(tol);
    return t;
}

KtDbShapeImp *shapeImp(KtDbShape &shape)
{
    // The cast is unchecked and holds because the argument is a KtDbShape. The result belongs to
    // the shape and must not be kept beyond it.
    return static_cast<KtDbShapeImp *>(KtDbSystemInternals::getImpObject(&shape));
}

/// A drawing whose host works on it, with a shape-file style "SHAPES" of the test's shape file
/// and a text style "PLAIN" of the same file that is no shape file.
class KtDbShapeTest : public PvEntityHostedTest
{
protected:
    void SetUp() override
    {
        // The base must run first: it provides the drawing that addStyle writes to.
        PvEntityHostedTest::SetUp();
        m_bytes = shapeTestFileBytes();
        // An assertion, so that no font is built from an empty buffer.
        ASSERT_FALSE(m_bytes.empty());
        auto *stream = new PvFlatMemBufWrapper;
        // The stream is given the address of the member's bytes. Keeping them in the fixture
        // rather than in a local makes them outlive the font, which TearDown releases.
        stream->open(m_bytes.data(), static_cast<std::uint32_t>(m_bytes.size()), 0);
        m_service.font = KtShxFont::createFont(stream);
        ASSERT_NE(m_service.font, nullptr);
        (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &m_service);
        // Both styles name the same file and differ in the shape-file flag alone, so a different
        // result between them comes from the flag.
        shapesId = addStyle(L"SHAPES", true);
        plainId = addStyle(L"PLAIN", false);
    }

    void TearDown() override
    {
        // The drawing goes first, while the service is still registered and the font still exists,
        // because its styles were handed that font.
        PvEntityHostedTest::TearDown();
        (void)ktrxSysRegistry()->remove(L"KtDbFontService");
        // Released last, when neither the drawing nor the registry can lead to it any more.
        KtFont::release(m_service.font);
    }

    // Returns the id of a new, closed style record. The checks are EXPECTs because the ASSERT
    // macros cannot be used in a function that returns a value.
    KtDbObjectId addStyle(const wchar_t *name, bool shapeFile)
    {
        KtDbTextStyleTable *table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        record->setIsShapeFile(shapeFile);
        EXPECT_EQ(record->setFileName(L"shapes.shx"), Tavo::eOk);
        KtDbObjectId id;
        // Once added, the record belongs to the table and is closed, not deleted.
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    /// A shape of the shape file with that number, in model space, closed.
    KtDbObjectId addShape(short number, KtDbObjectId style)
    {
        auto *shape = new KtDbShape(KtGePoint3d(1, 2, 0), 2.0);
        // The setters must also accept "not set", a null style id and the number 0, with eOk: the
        // audit test files incomplete shapes this way.
        EXPECT_EQ(shape->setStyleId(style), Tavo::eOk);
        EXPECT_EQ(shape->setShapeNumber(number), Tavo::eOk);
        // From here the drawing owns the shape; tests reach it again by its id.
        return appendToModelSpace(shape);
    }

    KtDbObjectId shapesId;
    KtDbObjectId plainId;

private:
    // Backs the stream that the font was created from, so it must not be changed or resized while
    // the font is in use.
    std::vector<std::uint8_t> m_bytes;
    ShapeTestFontService m_service;
};

} // namespace

// Runs the same point through two normals. For Z the stored and the world coordinates agree; for X
// they differ, while position() must give the world point back in both cases.
TEST_F(KtDbShapeTest, PositionIsKeptInThePlaneOfTheNormal)
{
    KtDbShape shape;
    EXPECT_DOUBLE_EQ(shape.size(), 1.0);
    EXPECT_DOUBLE_EQ(shape.widthFactor(), 1.0);
    EXPECT_EQ(shape.shapeNumber(), 0);
    EXPECT_TRUE(shape.styleId().isNull());
    EXPECT_EQ(shapeName(shape), L"<null>");
    const KtGePoint3d p(3, -4, 5);
    for (const KtGeVector3d &normal : {KtGeVector3d::kZAxis, KtGeVector3d::kXAxis}) {
        // The normal is set before the position so that the point is converted with the normal in
        // force.
        ASSERT_EQ(shape.setNormal(normal), Tavo::eOk);
        ASSERT_EQ(shape.setPosition(p), Tavo::eOk);
        EXPECT_TRUE(shape.position().isEqualTo(p));
        // By the arbitrary axis rule of DXF the plane of normal X has the axes Y and Z, so the
        // world point (3, -4, 5) is (-4, 5, 3) in that plane.
        EXPECT_EQ(shapeImp(shape)->ocsPosition().isEqualTo(p), normal == KtGeVector3d::kZAxis);
        KtGePlane plane;
        KtDb::Planarity planarity = KtDb::kNonPlanar;
        ASSERT_EQ(shape.getPlane(plane, planarity), Tavo::eOk);
        EXPECT_EQ(planarity, KtDb::kPlanar);
        EXPECT_TRUE(plane.normal().isEqualTo(normal));
        // A matching normal alone would not do: the plane also has to pass through the position.
        EXPECT_TRUE(plane.isOn(p));
    }
    GUID id{};
    ASSERT_EQ(shape.getClassID(&id), Tavo::eOk);
    EXPECT_EQ(id.Data1, 0x0ACFC00Bu);
    EXPECT_EQ(id.Data4[7], 0x07);
}

// One shape is carried through the steps, so each lookup starts from the style, number and name
// the step before left behind.
TEST_F(KtDbShapeTest, NamesAndNumbersAreLookedUpInTheShapeFiles)
{
    KtDbShape shape;
    // Without a style the shape files of the drawing are searched: the first that knows the
    // name becomes the style, and the name is spelt as the file spells it.
    EXPECT_EQ(shape.setName(L"diode"), Tavo::eOk);
    // The search ignores case: "diode" finds shape 2.
    EXPECT_EQ(shape.shapeNumber(), 2);
    EXPECT_EQ(shape.styleId(), shapesId);
    EXPECT_EQ(shapeName(shape), L"DIODE");

    // A new number or style forgets the name; it is looked up again.
    ASSERT_EQ(shape.setShapeNumber(1), Tavo::eOk);
    EXPECT_EQ(shapeName(shape), L"BOX");
    ASSERT_EQ(shape.setStyleId(plainId), Tavo::eOk);
    // The number 1 and the font are unchanged, yet the name is gone, because "PLAIN" is not
    // flagged as a shape file.
    EXPECT_EQ(shapeName(shape), L"<null>");

    // A text style of the same font is no shape file: the search goes on to the shape files.
    EXPECT_EQ(shape.setName(L"BOX"), Tavo::eOk);
    // A successful search replaces the style that was set before, here "PLAIN".
    EXPECT_EQ(shape.styleId(), shapesId);
    // The failed lookup still changes the shape: the number falls from 1 to 0 and the unknown name
    // is kept. Callers must not read the error as "nothing happened".
    EXPECT_EQ(shape.setName(L"RESISTOR"), Tavo::eRecordNotInTable);
    EXPECT_EQ(shape.shapeNumber(), 0);
    EXPECT_EQ(shapeName(shape), L"RESISTOR");

    // Without any database nothing can be searched.
    m_host.setWorkingDatabase(nullptr);
    // Created after the working database is cleared, so neither the shape nor the host offers a
    // drawing to search.
    KtDbShape loose;
    EXPECT_EQ(loose.setName(L"BOX"), Tavo::eNoDatabase);
    EXPECT_EQ(loose.shapeNumber(), 0);
}

// Compares the group codes in order, which checks both what is written and what is left out.
TEST_F(KtDbShapeTest, DxfOutputWritesTheNameOrTheNumberAndOnlyValuesThatDiffer)
{
    KtDbShape shape;
    // Without a style the number 9 has no name, so it has to go out as group 70.
    ASSERT_EQ(shape.setShapeNumber(9), Tavo::eOk);
    PvDbDxfRecordingOutFiler out;
    ASSERT_EQ(shapeImp(shape)->dxfOutFields(&out), Tavo::eOk);
    const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(out.groups, L"AcDbShape");
    std::vector<short> codes;
    for (const PvDbDxfGroup &group : own)
        codes.push_back(group.code);
    // Position, size and number are always needed; thickness 39, rotation 50, width 41, oblique 51
    // and normal 210 still have their defaults and are omitted.
    EXPECT_EQ(codes, (std::vector<short>{10, 40, 70}));
    EXPECT_DOUBLE_EQ(own.back().numbers[0], 9.0);

    ShapeTestBagFiler bag;
    ASSERT_EQ(shapeImp(shape)->dxfOutFields(&bag), Tavo::eOk);
    codes.clear();
    for (const PvDbDxfGroup &group : pvDbDxfOwnGroups(bag.groups, L"AcDbShape"))
        codes.push_back(group.code);
    // The bag filer gets the defaults as well, with the thickness ahead of the position.
    EXPECT_EQ(codes, (std::vector<short>{39, 10, 40, 70, 50, 41, 51, 210}));

    // A known name goes out in place of the number, in both forms; release 12 always has one.
    ASSERT_EQ(shape.setStyleId(shapesId), Tavo::eOk);
    // Number 2 in the style "SHAPES" makes the name "DIODE" known, which switches the output from
    // group 70 to group 2.
    ASSERT_EQ(shape.setShapeNumber(2), Tavo::eOk);
    ASSERT_EQ(shape.setRotation(0.5), Tavo::eOk);
    ASSERT_EQ(shape.setNormal(KtGeVector3d::kXAxis), Tavo::eOk);
    for (const bool release12 : {false, true}) {
        SCOPED_TRACE(release12);
        PvDbDxfRecordingOutFiler named(release12 ? KtDb::kDwgAC1009 : KtDb::kDwgAC1027);
        ASSERT_EQ(release12 ? shapeImp(shape)->dxfOutFields_R12(&named)
                            : shapeImp(shape)->dxfOutFields(&named),
                  Tavo::eOk);
        codes.clear();
        // Release 12 has no subclass markers, so the whole output is looked at and common entity
        // groups must be filtered out. Codes not expected below, such as 39, 41, 51 and 70, are
        // listed so that writing them would fail the test.
        const std::vector<short> shapeCodes = {2, 10, 39, 40, 41, 50, 51, 70, 210};
        for (const PvDbDxfGroup &group :
             pvDbDxfOwnGroups(named.groups, release12 ? nullptr : L"AcDbShape")) {
            if (group.code == 2) {
                EXPECT_EQ(group.text, L"DIODE");
            }
            if (std::count(shapeCodes.begin(), shapeCodes.end(), group.code))
                codes.push_back(group.code);
        }
        // Rotation and normal appear because they were changed; 70 is absent because the name
        // stands in for it.
        EXPECT_EQ(codes, (std::vector<short>{10, 40, 2, 50, 210}));
    }
    KtDbShape unnamed;
    PvDbDxfRecordingOutFiler release12(KtDb::kDwgAC1009);
    ASSERT_EQ(shapeImp(unnamed)->dxfOutFields_R12(&release12), Tavo::eOk);
    // Even a shape with no name and no number writes group 2 in this form, and never falls back to
    // 70.
    ASSERT_TRUE(release12.has(2));
    EXPECT_FALSE(release12.has(70));
}

// Reads the fields from text through the two readers, one with subclass markers and one for
// release 12, and compares number, name, stored position and normal.
TEST_F(KtDbShapeTest, DxfInputLooksUpNamesAndNumbersAndChecksTheNormal)
{
    struct Case
    {
        const char *name;
        // Code and value take turns, a line each: "10\n1\n20\n2\n30\n3\n" is the point (1, 2, 3).
        std::string groups;
        bool release12;
        short number;
        std::wstring shapeName;
        // In the coordinates of the shape's plane, as ocsPosition() gives them.
        KtGePoint3d position;
        KtGeVector3d normal;
    };

    // No case names a style, so even the plain number 1 has to find "BOX" through the drawing's
    // shape file. A normal of length 2 or 3 comes in as a unit vector. An unknown name is no read
    // error: the name stays and the number is 0. In release 12, group 38 gives z = 5 when group 30
    // is missing, while a group 30 of 2 wins over it.
    const Case cases[] = {
            {"a name",
             "100\nAcDbShape\n10\n1\n20\n2\n30\n3\n40\n2\n2\nDIODE\n50\n30\n",
             false,
             2,
             L"DIODE",
             {1, 2, 3},
             KtGeVector3d::kZAxis},
            {"a number",
             "100\nAcDbShape\n10\n0\n20\n0\n30\n0\n40\n1\n70\n1\n",
             false,
             1,
             L"BOX",
             {0, 0, 0},
             KtGeVector3d::kZAxis},
            {"a long normal",
             "100\nAcDbShape\n10\n0\n20\n0\n30\n0\n40\n1\n2\nBOX\n210\n0\n220\n0\n230\n2\n",
             false,
             1,
             L"BOX",
             {0, 0, 0},
             KtGeVector3d::kZAxis},
            {"an unknown name",
             "100\nAcDbShape\n10\n0\n20\n0\n30\n0\n40\n1\n2\nGATE\n",
             false,
             0,
             L"GATE",
             {0, 0, 0},
             KtGeVector3d::kZAxis},
            {"release 12 elevation",
             "10\n4\n20\n5\n38\n5\n40\n1\n2\nBOX\n",
             true,
             1,
             L"BOX",
             {4, 5, 5},
             KtGeVector3d::kZAxis},
            {"release 12 z wins over the elevation",
             "10\n4\n20\n5\n30\n2\n38\n5\n40\n1\n2\nBOX\n",
             true,
             1,
             L"BOX",
             {4, 5, 2},
             KtGeVector3d::kZAxis},
            {"release 12 normal",
             "10\n0\n20\n0\n40\n1\n2\nBOX\n210\n3\n220\n0\n230\n0\n",
             true,
             1,
             L"BOX",
             {0, 0, 0},
             KtGeVector3d::kXAxis},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvEntityDxfGroups groups(db.get(), c.groups, false, "SHAPE");
        // Makes the filer stop at a subclass boundary, so the reader sees the end of its own
        // section.
        groups.filer->haltAtClassBoundries(true);
        KtDbShape shape;
        ASSERT_EQ(c.release12 ? shapeImp(shape)->dxfInFields_R12(groups.filer.get())
                              : shapeImp(shape)->dxfInFields(groups.filer.get()),
                  Tavo::eOk);
        EXPECT_EQ(shape.shapeNumber(), c.number);
        EXPECT_EQ(shapeName(shape), c.shapeName);
        EXPECT_TRUE(shapeImp(shape)->ocsPosition().isEqualTo(c.position));
        EXPECT_TRUE(shape.normal().isEqualTo(c.normal));
    }
}

// The values are unlike those of a new shape, for instance size 2.5 against 1, so a field lost or
// swapped on the way would show.
TEST_F(KtDbShapeTest, DwgFieldsComeBackWhole)
{
    KtDbShape source(KtGePoint3d(1, 2, 3), 2.5, 0.75, -1.5);
    ASSERT_EQ(source.setNormal(KtGeVector3d(0, 1, 1).normal()), Tavo::eOk);
    ASSERT_EQ(source.setOblique(0.25), Tavo::eOk);
    ASSERT_EQ(source.setThickness(4.0), Tavo::eOk);
    ASSERT_EQ(source.setShapeNumber(2), Tavo::eOk);
    ASSERT_EQ(source.setStyleId(shapesId), Tavo::eOk);
    PvDbMemoryTestFiler filer;
    ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
    // The same filer holds the written data; reading has to start from its beginning.
    filer.rewindForRead();
    KtDbShape copy;
    ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
    EXPECT_TRUE(copy.position().isEqualTo(source.position()));
    EXPECT_DOUBLE_EQ(copy.size(), 2.5);
    EXPECT_DOUBLE_EQ(copy.rotation(), 0.75);
    // The sign must survive, as it carries the mirroring.
    EXPECT_DOUBLE_EQ(copy.widthFactor(), -1.5);
    EXPECT_DOUBLE_EQ(copy.oblique(), 0.25);
    EXPECT_DOUBLE_EQ(copy.thickness(), 4.0);
    EXPECT_EQ(copy.shapeNumber(), 2);
    EXPECT_EQ(copy.styleId(), shapesId);
    EXPECT_TRUE(copy.normal().isEqualTo(source.normal()));
    // The name follows from the number and style that were read, looked up in the shape file
    // again.
    EXPECT_EQ(shapeName(copy), L"DIODE");
}

TEST_F(KtDbShapeTest, DrawsOneRawCharacterOfTheShapeFont)
{
    // A quarter turn and a negative width: the text direction must become the Y axis, and -2 must
    // split into a scale of 2 and the backward flag.
    KtDbShape shape(KtGePoint3d(1, 2, 0), 3.0, kShapePi / 2, -2.0);
    ASSERT_EQ(shape.setOblique(0.2), Tavo::eOk);
    ShapeTestDraw unstyled;
    // A shape without a style draws nothing and still succeeds, unlike one whose style cannot be
    // read, further down.
    EXPECT_TRUE(shape.worldDraw(&unstyled));
    EXPECT_TRUE(unstyled.texts.empty());

    ASSERT_EQ(shape.setStyleId(shapesId), Tavo::eOk);
    ASSERT_EQ(shape.setShapeNumber(2), Tavo::eOk);
    ShapeTestDraw draw;
    EXPECT_TRUE(shape.worldDraw(&draw));
    ASSERT_EQ(draw.texts.size(), 1u);
    const ShapeTestDraw::Text &text = draw.texts[0];
    // The shape travels as a single character whose code is the shape number.
    EXPECT_EQ(text.message, std::wstring(1, wchar_t(2)));
    // Raw keeps the character code from being taken for text with control sequences.
    EXPECT_TRUE(text.raw);
    EXPECT_TRUE(text.position.isEqualTo(KtGePoint3d(1, 2, 0)));
    EXPECT_TRUE(text.direction.isEqualTo(KtGeVector3d::kYAxis));
    EXPECT_DOUBLE_EQ(text.size, 3.0);
    EXPECT_DOUBLE_EQ(text.xScale, 2.0);
    EXPECT_DOUBLE_EQ(text.oblique, 0.2);
    EXPECT_TRUE(text.backward);

    // A text style that is no shape file has no shape font loaded: nothing is drawn.
    ASSERT_EQ(shape.setStyleId(plainId), Tavo::eOk);
    ShapeTestDraw plain;
    EXPECT_TRUE(shape.worldDraw(&plain));
    EXPECT_TRUE(plain.texts.empty());
    // A style that is no text style record cannot be read: the draw fails.
    ASSERT_EQ(shape.setStyleId(db->layerZero()), Tavo::eOk);
    // The layer's id is accepted by setStyleId; the mismatch of class comes out when the draw
    // tries to open the record.
    EXPECT_FALSE(shape.worldDraw(&plain));
    EXPECT_TRUE(plain.texts.empty());
}

TEST_F(KtDbShapeTest, ExtentsHoldTheDrawnShape)
{
    // The box shape is a unit square at the insertion point, scaled by the size.
    KtDbShape shape(KtGePoint3d(10, 20, 0), 2.0);
    ASSERT_EQ(shape.setStyleId(shapesId), Tavo::eOk);
    ASSERT_EQ(shape.setShapeNumber(1), Tavo::eOk);
    KtDbExtents box;
    ASSERT_EQ(shape.getGeomExtents(box), Tavo::eOk);
    // The lower corner must be the insertion point, with a tolerance of 1e-6 for values that went
    // through the font geometry.
    EXPECT_TRUE(box.minPoint().isEqualTo(KtGePoint3d(10, 20, 0), shapeTol(1e-6)))
            << box.minPoint().x << " " << box.minPoint().y;
    EXPECT_LT(box.minPoint().x, box.maxPoint().x);
    EXPECT_LT(box.minPoint().y, box.maxPoint().y);
}

// One shape goes through all the steps, so later numbers build on earlier ones: the position runs
// (2, 1), (-2, 1), (2, 1), (4, 2) and finally (-2, 4).
TEST_F(KtDbShapeTest, MirrorsTurnTheWidthFactorAndScalesKeepIt)
{
    KtDbShape shape(KtGePoint3d(2, 1, 0), 1.0);
    // The plane through the origin with normal X turns x into -x and leaves y alone.
    const KtGeMatrix3d aboutY =
            KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
    ASSERT_EQ(shape.transformBy(aboutY), Tavo::eOk);
    // The mirroring is held in the sign of the width factor, so the rotation can stay 0.
    EXPECT_DOUBLE_EQ(shape.widthFactor(), -1.0);
    EXPECT_NEAR(shape.rotation(), 0.0, 1e-12);
    EXPECT_TRUE(shape.position().isEqualTo(KtGePoint3d(-2, 1, 0)));
    // Mirrored back the shape is as it was, not turned upside down.
    ASSERT_EQ(shape.transformBy(aboutY), Tavo::eOk);
    EXPECT_DOUBLE_EQ(shape.widthFactor(), 1.0);
    // The remainder takes whole turns away, so 0 and 2 pi both pass while a half turn fails.
    EXPECT_NEAR(std::remainder(shape.rotation(), 2 * kShapePi), 0.0, 1e-12);
    EXPECT_NEAR(std::remainder(shape.oblique(), 2 * kShapePi), 0.0, 1e-12);

    ASSERT_EQ(shape.setThickness(1.5), Tavo::eOk);
    ASSERT_EQ(shape.setWidthFactor(0.5), Tavo::eOk);
    ASSERT_EQ(shape.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(shape.size(), 2.0);
    EXPECT_DOUBLE_EQ(shape.thickness(), 3.0);
    // Size and thickness are lengths and double; the width factor is a ratio and stays.
    EXPECT_DOUBLE_EQ(shape.widthFactor(), 0.5);
    ASSERT_EQ(shape.transformBy(KtGeMatrix3d::rotation(kShapePi / 2, KtGeVector3d::kZAxis)),
              Tavo::eOk);
    EXPECT_NEAR(shape.rotation(), kShapePi / 2, 1e-12);
    EXPECT_TRUE(shape.position().isEqualTo(KtGePoint3d(-2, 4, 0)));

    KtGeMatrix3d skew;
    // A new matrix is the identity, so this stretches x alone.
    skew(0, 0) = 2.0;
    EXPECT_EQ(shape.transformBy(skew), Tavo::eCannotScaleNonUniformly);
    // A refused transform must leave the shape as it was.
    EXPECT_DOUBLE_EQ(shape.size(), 2.0);
}

TEST_F(KtDbShapeTest, OneGripAtThePositionAndOnlyAnInsertionSnap)
{
    KtDbShape shape(KtGePoint3d(1, 1, 0), 1.0);
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes, ids;
    ASSERT_EQ(shape.getGripPoints(grips, modes, ids), Tavo::eOk);
    ASSERT_EQ(grips.length(), 1);
    EXPECT_TRUE(grips[0].isEqualTo(KtGePoint3d(1, 1, 0)));
    KtArray<int> first;
    first.append(0);
    // An empty index list and a zero offset are both refused as input, not treated as a move that
    // does nothing.
    EXPECT_EQ(shape.moveGripPointsAt(KtArray<int>(), KtGeVector3d(1, 0, 0)), Tavo::eInvalidInput);
    EXPECT_EQ(shape.moveGripPointsAt(first, KtGeVector3d()), Tavo::eInvalidInput);
    ASSERT_EQ(shape.moveGripPointsAt(first, KtGeVector3d(2, 3, 0)), Tavo::eOk);
    EXPECT_TRUE(shape.position().isEqualTo(KtGePoint3d(3, 4, 0)));

    for (const KtDb::OsnapMode mode : {KtDb::kOsModeIns, KtDb::kOsModeEnd, KtDb::kOsModeNear}) {
        KtArray<KtGePoint3d> snaps;
        ASSERT_EQ(
                shape.getOsnapPoints(mode, 0, KtGePoint3d(), KtGePoint3d(), KtGeMatrix3d(), snaps),
                Tavo::eOk);
        // A snap mode the shape does not support answers eOk with no points, so callers must look
        // at the list and not at the status.
        EXPECT_EQ(snaps.length(), mode == KtDb::kOsModeIns ? 1 : 0) << mode;
    }
}

// Runs each case once without and once with repair. The findings are the same both times; the
// status and the values left in the shape differ.
TEST_F(KtDbShapeTest, AuditNormalisesTheNormalWithinTheReadersTolerance)
{
    struct Case
    {
        const char *name;
        KtGeVector3d normal;
        double thickness;
        std::vector<std::wstring> lines;
        KtGeVector3d fixed;
    };

    // A length of 1 + 1e-10 passes as rounding: no finding, and even a repairing audit leaves it
    // alone. A length of 2 is normalised, a null normal becomes Z and a thickness of -1 becomes 0.
    const Case cases[] = {
            {"rounded in a file", KtGeVector3d(0, 0, 1 + 1e-10), 0, {}, {0, 0, 1 + 1e-10}},
            {"long",
             KtGeVector3d(0, 0, 2),
             0,
             {shapeNormalLine(0, 0, 2, L"Normalized")},
             KtGeVector3d::kZAxis},
            {"null",
             KtGeVector3d(0, 0, 0),
             0,
             {shapeNormalLine(0, 0, 0, L"Set to (0 0 1)")},
             KtGeVector3d::kZAxis},
            {"negative thickness",
             KtGeVector3d::kZAxis,
             -1,
             {L"Invalid Thickness|Not >=0|Set to 0"},
             KtGeVector3d::kZAxis},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool fix : {false, true}) {
            // A new shape for each run, because a repairing audit changes it.
            const KtDbObjectId id = addShape(1, shapesId);
            KtDbShape *shape = nullptr;
            ASSERT_EQ(ktdbOpenObjectAs(id, shape, KtDb::kForWrite), Tavo::eOk);
            // The setter stores the vector as given, even a null one; otherwise the audit would
            // have nothing to find.
            ASSERT_EQ(shape->setNormal(c.normal), Tavo::eOk);
            ASSERT_EQ(shape->setThickness(c.thickness), Tavo::eOk);
            ShapeTestAudit audit(fix);
            const Tavo::ErrorStatus es = shape->audit(&audit);
            EXPECT_EQ(audit.lines, c.lines);
            EXPECT_EQ(audit.numErrors(), static_cast<int>(c.lines.size()));
            // No findings give eOk whether or not repair is on; the flag matters once there is at
            // least one line.
            const Tavo::ErrorStatus want = c.lines.empty() ? Tavo::eOk
                                           : fix           ? Tavo::eFixedAllErrors
                                                           : Tavo::eLeftErrorsUnfixed;
            EXPECT_EQ(es, want);
            // The fine tolerance shows that the normal of length 1 + 1e-10 really was left alone.
            EXPECT_TRUE(shape->normal().isEqualTo(fix ? c.fixed : c.normal, shapeTol(1e-15)));
            EXPECT_DOUBLE_EQ(shape->thickness(), fix ? 0.0 : c.thickness);
            ASSERT_EQ(shape->close(), Tavo::eOk);
        }
    }
}

TEST_F(KtDbShapeTest, AuditRemovesAShapeWithoutStyleOrNumber)
{
    struct Case
    {
        const char *name;
        short number;
        bool styled;
        std::vector<std::wstring> lines;
    };

    // With both parts missing there are two findings, the style before the number, although the
    // shape can be removed just once.
    const Case cases[] = {
            {"no style", 1, false, {L"Shape style (font file) is not set|Invalid|Removed"}},
            {"no number", 0, true, {L"Shape number is not set|Invalid|Removed"}},
            {"neither",
             0,
             false,
             {L"Shape style (font file) is not set|Invalid|Removed",
              L"Shape number is not set|Invalid|Removed"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool fix : {false, true}) {
            const KtDbObjectId id = addShape(c.number, c.styled ? shapesId : KtDbObjectId());
            KtDbShape *shape = nullptr;
            // Opened for read: the audit has to get from there to erasing the shape by itself.
            ASSERT_EQ(ktdbOpenObjectAs(id, shape, KtDb::kForRead), Tavo::eOk);
            ShapeTestAudit audit(fix);
            // Removal counts as unrecoverable, not as fixed, although the fixes are counted below,
            // two of them for "neither".
            EXPECT_EQ(shape->audit(&audit),
                      fix ? Tavo::eUnrecoverableErrors : Tavo::eLeftErrorsUnfixed);
            EXPECT_EQ(audit.lines, c.lines);
            EXPECT_EQ(audit.numErrors(), static_cast<int>(c.lines.size()));
            EXPECT_EQ(audit.numFixes(), fix ? static_cast<int>(c.lines.size()) : 0);
            EXPECT_EQ(shape->isErased(), fix);
            ASSERT_EQ(shape->close(), Tavo::eOk);
        }
    }
    // A whole shape passes.
    KtDbShape *whole = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(addShape(2, shapesId), whole, KtDb::kForRead), Tavo::eOk);
    ShapeTestAudit audit(true);
    EXPECT_EQ(whole->audit(&audit), Tavo::eOk);
    EXPECT_TRUE(audit.lines.empty());
    ASSERT_EQ(whole->close(), Tavo::eOk);
}

TEST_F(KtDbShapeTest, TheFuzzSeedsReplay)
{
    // A missing seed folder makes the iterator throw, which fails the test. The order of the files
    // is unspecified, so the trace names the seed.
    for (const fs::directory_entry &seed :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "shape")) {
        SCOPED_TRACE(seed.path().filename().string());
        std::ifstream in(seed.path(), std::ios::binary);
        // The extra parentheses keep this from being parsed as a function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(pvFuzzDbShape(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), 0);
    }
}

namespace {

// Unlike KtDbShapeTest, it adds no font service and no shape-file style of its own.
class KtDbShapeCorpusTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbShapeCorpusTest() : PvDbSaveLoadDrawingTest(true) {}
};

/// The shapes of model space.
std::vector<std::wstring> shapeCorpusValues(KtDbDatabase &db)
{
    // Stays empty when model space cannot be reached, which then fails against the expected list
    // in the test.
    std::vector<std::wstring> shapes;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return shapes;
    // The status of the lookup is ignored; a pointer that is still null tells that it failed.
    KtDbBlockTableRecord *model = nullptr;
    (void)table->getAt(L"*Model_Space", model, KtDb::kForRead);
    (void)table->close();
    if (!model)
        return shapes;
    KtDbBlockTableRecordIterator *it = nullptr;
    (void)model->newIterator(it);
    // Stepping in the loop header lets the continue below move on as well, so an entity that
    // cannot be opened is skipped.
    for (; it && !it->done(); it->step()) {
        KtDbEntity *entity = nullptr;
        if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (auto *shape = KtDbShape::cast(entity)) {
            const KtGePoint3d p = shape->position();
            wchar_t text[160];
            // The rotation gets twelve digits because it is an irrational number of radians; the
            // other values print short.
            std::swprintf(text, 160, L"%ls (%g,%g,%g) %g %.12g %d", shapeName(*shape).c_str(), p.x,
                          p.y, p.z, shape->size(), shape->rotation(), shape->shapeNumber());
            shapes.push_back(text);
        }
        (void)entity->close();
    }
    // The iterator is deleted before the record it walks is closed; deleting null does nothing.
    delete it;
    (void)model->close();
    return shapes;
}

} // namespace

TEST_F(KtDbShapeCorpusTest, ADiodeKeepsItsNameWithoutItsShapeFile)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus";
    const std::string path =
            pvDbCorpusPath() + "/dxf/libredwg/test__test-data__2000__entities-2d.dxf";
    KtDbDatabase source(false, true);
    ASSERT_EQ(source.dxfIn(std::wstring(path.begin(), path.end()).c_str()), Tavo::eOk);
    wchar_t want[160];
    // A rotation of 30 degrees is pi / 6 in radians. The number is 0 because the name cannot be
    // looked up without the shape file, while the name itself comes from the drawing.
    std::swprintf(want, 160, L"DIODE (6,6,0) 1 %.12g 0", kShapePi / 6);
    ASSERT_EQ(shapeCorpusValues(source), std::vector<std::wstring>{want});
    const std::wstring out = tempPath("shapecorpus");
    ASSERT_EQ(source.dxfOut(out.c_str()), Tavo::eOk);
    KtDbDatabase read(false, true);
    EXPECT_EQ(read.dxfIn(out.c_str()), Tavo::eOk);
    EXPECT_EQ(shapeCorpusValues(read), std::vector<std::wstring>{want});

    // A release-12 file, which this system does not read back, names the shape too.
    ASSERT_EQ(source.dxfOut(out.c_str(), 16, KtDb::kDwgAC1009), Tavo::eOk);
    std::ifstream in(std::string(out.begin(), out.end()));
    const auto trimmed = [](std::string line) {
        // For a blank line the search gives npos, and erasing that many characters empties the
        // string.
        line.erase(0, line.find_first_not_of(" \t\r"));
        // On an empty string npos + 1 wraps to 0, so the erase starts at the front and has nothing
        // to remove.
        line.erase(line.find_last_not_of(" \t\r") + 1);
        return line;
    };
    std::string code, value, shapeText;
    bool inShape = false;
    // Reads code and value as a pair; reading single lines would lose step and take values for
    // codes.
    while (std::getline(in, code) && std::getline(in, value)) {
        code = trimmed(code);
        value = trimmed(value);
        // Group 0 starts a new entity or section, so a group 2 counts only until the next one.
        // Names of blocks or tables, which use the same code, are passed over.
        if (code == "0")
            inShape = value == "SHAPE";
        else if (inShape && code == "2")
            shapeText = value;
    }
    EXPECT_EQ(shapeText, "DIODE");
    std::remove(std::string(out.begin(), out.end()).c_str());
}
