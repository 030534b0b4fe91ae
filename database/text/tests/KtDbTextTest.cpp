// Single-line text: its properties, the text style reference of the text entities and the measure
// of a style whose font is missing.

#include "KtDbText.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbExtents.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbImpText.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGePlane.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvEntityTestSupport.h"
#include "PvException.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Sets properties of single-line text and reads them back, then follows how a text finds its text
// style by id, by name and during an audit. The fixture puts a "Standard" record into a text style
// table before a test body runs, since that is the style a text falls back to. Texts on the stack
// stay outside the database, where the style reads as null and setting one by name throws. Texts
// passed to append belong to the database and must be closed by the test. Calls on the
// implementation object go through textTestImp, and TextTestAudit collects what an audit prints.
constexpr double kTextTestPi = 3.141592653589793;

// The tables are written in degrees while the text API works in radians; 85 degrees becomes about
// 1.4835.
double textTestDegrees(double degrees)
{
    return degrees * kTextTestPi / 180.0;
}

class KtDbTextTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base class sets up first, the table is added next, and addStyle
        // can then open that table for write.
        PvEntityDatabaseTest::SetUp();
        addTextStyleTable();
        standard = addStyle(L"Standard");
    }

    /// A record of the text style table; a shape-file style when shape.
    KtDbObjectId addStyle(const wchar_t *name, bool shape = false)
    {
        KtDbTextStyleTable *table = nullptr;
        // The function returns a value, so it uses EXPECT: the ASSERT macros need a function
        // returning void. A failure here is recorded but does not stop the helper.
        EXPECT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        (void)record->setName(name);
        if (shape)
            (void)record->setIsShapeFile(true);
        // The id is filled in by the table when the record is added. Record and table are both
        // closed before returning, so a test can open the same record for write later.
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    }

    /// Appends text to the database; the object stays open.
    KtDbObjectId append(KtDbText *text)
    {
        // After this call the database owns the object, so the caller closes it and must not
        // delete it.
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, text), Tavo::eOk);
        return id;
    }

    KtDbObjectId standard;
};

KtDbImpText *textTestImp(KtDbText &text)
{
    // The cast is unchecked and relies on the argument being a KtDbText. The pointer is of use
    // while that text exists.
    return static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(&text));
}

/// Keeps what is printed.
class TextTestAudit : public KtDbAuditInfo
{
public:
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        // The three parts are joined with "|" so that a test can compare a whole report as one
        // string. The object itself is not recorded.
        lines.push_back(std::wstring(value) + L"|" + validation + L"|" + defaultValue);
    }

    std::vector<std::wstring> lines;
};

} // namespace

TEST_F(KtDbTextTest, DefaultsAndTheConstructorWithArguments)
{
    KtDbText text;
    EXPECT_DOUBLE_EQ(text.height(), 1.0);
    EXPECT_DOUBLE_EQ(text.widthFactor(), 1.0);
    EXPECT_EQ(text.horizontalMode(), KtDb::kTextLeft);
    EXPECT_EQ(text.verticalMode(), KtDb::kTextBase);
    EXPECT_TRUE(text.normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_TRUE(text.isDefaultAlignment());
    EXPECT_STREQ(text.textStringConst(), L"");
    EXPECT_TRUE(text.textStyle().isNull()); // not in a database

    KtDbText made(KtGePoint3d(1, 2, 3), L"abc", KtDbObjectId::kNull, 2.5, 0.5);
    EXPECT_TRUE(made.position().isEqualTo(KtGePoint3d(1, 2, 3)));
    EXPECT_DOUBLE_EQ(made.height(), 2.5);
    EXPECT_DOUBLE_EQ(made.rotation(), 0.5);
    // textString hands out a separate buffer, as the pointer comparison below confirms. The caller
    // has to release it with ktutDelBuffer.
    wchar_t *copy = made.textString();
    EXPECT_STREQ(copy, L"abc");
    EXPECT_NE(copy, made.textStringConst());
    void *buffer = copy;
    ktutDelBuffer(buffer);
}

TEST_F(KtDbTextTest, MiddleIsADefaultAlignmentForEveryVerticalMode)
{
    KtDbText text;
    // With the middle mode the vertical mode has no say in whether the alignment is a default one.
    ASSERT_EQ(text.setHorizontalMode(KtDb::kTextMid), Tavo::eOk);
    for (KtDb::TextVertMode v :
         {KtDb::kTextBase, KtDb::kTextBottom, KtDb::kTextVertMid, KtDb::kTextTop}) {
        ASSERT_EQ(text.setVerticalMode(v), Tavo::eOk);
        EXPECT_TRUE(text.isDefaultAlignment());
    }
    // The loop left the vertical mode at top, so going back to left brings that setting into
    // effect again.
    ASSERT_EQ(text.setHorizontalMode(KtDb::kTextLeft), Tavo::eOk);
    EXPECT_FALSE(text.isDefaultAlignment()); // left with top
}

TEST_F(KtDbTextTest, ObliqueIsReducedAndLimitedTo85Degrees)
{
    struct Case
    {
        double degrees;
        bool taken;
        double stored;
    };

    // Angles above 180 are reduced by a full turn before the limit is applied: 350 becomes -10,
    // and 275 becomes -85, which is just within range. 85.1 exceeds the limit, and 180 is out of
    // range as well.
    const Case cases[] = {
            {85.0, true, 85.0},   {85.1, false, 0.0},   {350.0, true, -10.0},
            {275.0, true, -85.0}, {-30.0, true, -30.0}, {180.0, false, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        // A fresh text per row makes a refused angle show up as the initial 0 instead of a value
        // left by the row before.
        KtDbText text;
        const Tavo::ErrorStatus es = text.setOblique(textTestDegrees(c.degrees));
        EXPECT_EQ(es, c.taken ? Tavo::eOk : Tavo::eInvalidInput);
        EXPECT_NEAR(text.oblique(), textTestDegrees(c.stored), 1e-12);
    }
}

TEST_F(KtDbTextTest, RotationNormalAndMirroring)
{
    KtDbText text;
    // An enormous angle is accepted but stored as 0. An angle such as 7.0, a little over a full
    // turn, is stored unreduced, unlike the oblique angle.
    ASSERT_EQ(text.setRotation(2e16), Tavo::eOk);
    EXPECT_EQ(text.rotation(), 0.0);
    ASSERT_EQ(text.setRotation(7.0), Tavo::eOk);
    EXPECT_EQ(text.rotation(), 7.0);

    // A zero vector has no direction. It is refused by throwing a wide string, not through an
    // error status, and the earlier normal must still be in place afterwards.
    EXPECT_THROW((void)text.setNormal(KtGeVector3d(0, 0, 0)), const wchar_t *);
    EXPECT_TRUE(text.normal().isEqualTo(KtGeVector3d::kZAxis));
    // The normal is stored with unit length, so (0, 0, 2) reads back with z = 1.
    ASSERT_EQ(text.setNormal(KtGeVector3d(0, 0, 2)), Tavo::eOk);
    EXPECT_EQ(text.normal().z, 1.0);

    ASSERT_EQ(text.mirrorInX(true), Tavo::eOk);
    ASSERT_EQ(text.mirrorInY(true), Tavo::eOk);
    // Both mirror settings share one flags value, which is 6 with the two set. Clearing one must
    // leave the other standing, as the next checks show.
    EXPECT_EQ(textTestImp(text)->generationFlags(), 6);
    ASSERT_EQ(text.mirrorInX(false), Tavo::eOk);
    EXPECT_FALSE(text.isMirroredInX());
    EXPECT_TRUE(text.isMirroredInY());
    EXPECT_EQ(text.correctSpelling(), Tavo::eNotImplementedYet);
}

TEST_F(KtDbTextTest, PointsAreKeptInTheObjectCoordinateSystem)
{
    KtDbText text;
    // The normal comes first because it defines the coordinate system in which the points are then
    // stored.
    ASSERT_EQ(text.setNormal(KtGeVector3d(1, 0, 0)), Tavo::eOk);
    ASSERT_EQ(text.setPosition(KtGePoint3d(4, 5, 6)), Tavo::eOk);
    EXPECT_TRUE(text.position().isEqualTo(KtGePoint3d(4, 5, 6)));
    KtDbImpText *imp = textTestImp(text);
    // The OCS z of a point along X is its world x.
    EXPECT_NEAR(imp->elevation(), 4.0, 1e-12);
    // The alignment point shares the elevation of whichever point was set last.
    ASSERT_EQ(text.setAlignmentPoint(KtGePoint3d(7, 8, 9)), Tavo::eOk);
    EXPECT_NEAR(imp->elevation(), 7.0, 1e-12);
    // Position and alignment point share one elevation, so setting the alignment point at x = 7
    // also moves the position from x = 4 to 7.
    EXPECT_NEAR(text.position().x, 7.0, 1e-12);

    KtGePlane plane;
    KtDb::Planarity planarity;
    ASSERT_EQ(text.getPlane(plane, planarity), Tavo::eOk);
    EXPECT_EQ(planarity, KtDb::kPlanar);
    EXPECT_TRUE(plane.normal().isEqualTo(KtGeVector3d(1, 0, 0)));
}

TEST_F(KtDbTextTest, StyleFallsBackToStandardAndKeepsIt)
{
    // Until the text is appended there is no database in which to look up "Standard", so the style
    // is null; the first read after appending finds it.
    auto *text = new KtDbText;
    EXPECT_TRUE(text->textStyle().isNull());
    append(text);
    KtDbImpText *imp = textTestImp(*text);
    const KtDbObjectId first = text->textStyle();
    EXPECT_EQ(first, standard);
    // The name comes back in a buffer that the caller has to release.
    wchar_t *name = nullptr;
    ASSERT_EQ(imp->textStyleName(name), Tavo::eOk);
    EXPECT_STREQ(name, L"Standard");
    void *buffer = name;
    ktutDelBuffer(buffer);
    EXPECT_TRUE(imp->hasDefaultTextStyle(nullptr));

    // Erasing the style switches the next read to "Standard".
    const KtDbObjectId other = addStyle(L"Other");
    ASSERT_EQ(text->setTextStyle(other), Tavo::eOk);
    EXPECT_EQ(text->textStyle(), other);
    KtDbObject *record = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(record, other, KtDb::kForWrite), Tavo::eOk);
    // The text still refers to the erased record. The next read must notice this and answer with
    // "Standard", not with the erased id.
    ASSERT_EQ(record->erase(), Tavo::eOk);
    (void)record->close();
    EXPECT_EQ(text->textStyle(), first);
    (void)text->close();
}

TEST_F(KtDbTextTest, StyleByNameSkipsShapeFilesAndMissingNames)
{
    auto *text = new KtDbText;
    append(text);
    KtDbImpText *imp = textTestImp(*text);
    const KtDbObjectId shape = addStyle(L"Shapes", true);
    const KtDbObjectId named = addStyle(L"Named");

    // A name that is not found, or that belongs to a shape-file style, still returns eOk and
    // leaves "Standard" in use. The status does not tell whether the name was taken, so the style
    // id is read after each call.
    EXPECT_EQ(imp->setTextStyle(L"Missing"), Tavo::eOk);
    EXPECT_EQ(text->textStyle(), standard);
    EXPECT_EQ(imp->setTextStyle(L"Shapes"), Tavo::eOk);
    EXPECT_EQ(text->textStyle(), standard);
    EXPECT_EQ(imp->setTextStyle(L"Named"), Tavo::eOk);
    EXPECT_EQ(text->textStyle(), named);
    // The DXF readers' lookup takes a shape-file style.
    EXPECT_TRUE(
            imp->setTextStyleWithCheck(KtString(L"Shapes"), static_cast<KtDbDxfFiler *>(nullptr)));
    EXPECT_EQ(text->textStyle(), shape);
    // This lookup reports a miss through its result and leaves the style found before in place.
    EXPECT_FALSE(
            imp->setTextStyleWithCheck(KtString(L"Missing"), static_cast<KtDbDxfFiler *>(nullptr)));
    EXPECT_EQ(text->textStyle(), shape);
    (void)text->close();

    KtDbText loose;
    // A text outside a database has no style table to search, so both calls throw instead of
    // returning a status.
    EXPECT_THROW((void)textTestImp(loose)->setTextStyle(L"Named", nullptr), PvErrorStatus);
    EXPECT_THROW(textTestImp(loose)->setDefaultTextStyle(), PvErrorStatus);
}

TEST_F(KtDbTextTest, AStyleWhoseFontIsMissingMeasuresWithTheBuiltInTextFont)
{
    // Position, string and height are the same for every call, so a difference between two boxes
    // can come only from the style. The text is closed and reopened before it is measured.
    const auto extentsWith = [&](KtDbObjectId style) {
        auto *text = new KtDbText(KtGePoint3d(1, 2, 0), L"Width 12.5", style, 2.5, 0.0);
        const KtDbObjectId id = append(text);
        (void)text->close();
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        KtDbExtents box;
        EXPECT_EQ(KtDbText::cast(object)->getGeomExtents(box), Tavo::eOk);
        (void)object->close();
        return box;
    };
    // "Standard" names no font here and keeps the built-in text font a new style starts with.
    const KtDbExtents builtIn = extentsWith(standard);
    // Guards against a false match: two empty boxes would also be equal. The ten characters at
    // height 2.5 must really have a width.
    ASSERT_GT(builtIn.maxPoint().x - builtIn.minPoint().x, 10.0);

    const struct
    {
        const char *name;
        const wchar_t *fileName;
    } cases[] = {
            {"the default drawing's shape font", L"txt.shx"},
            {"a shape font named without extension", L"txt"},
            {"a TrueType file", L"nosuchface.ttf"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const KtDbObjectId style = addStyle(L"Missing");
        KtDbObject *record = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(record, style, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(KtDbTextStyleTableRecord::cast(record)->setFileName(c.fileName), Tavo::eOk);
        (void)record->close();
        const KtDbExtents box = extentsWith(style);
        EXPECT_TRUE(box.minPoint().isEqualTo(builtIn.minPoint()));
        EXPECT_TRUE(box.maxPoint().isEqualTo(builtIn.maxPoint()));
        // The style is erased at the end of the pass because the next pass adds a record under the
        // same name.
        ASSERT_EQ(ktdbOpenKtDbObject(record, style, KtDb::kForWrite), Tavo::eOk);
        ASSERT_EQ(record->erase(), Tavo::eOk);
        (void)record->close();
    }
}

TEST_F(KtDbTextTest, AuditReportsAMissingStyleAndFixesItOnlyWhenAsked)
{
    auto *text = new KtDbText;
    append(text);
    KtDbImpText *imp = textTestImp(*text);
    const KtDbObjectId named = addStyle(L"Named");
    // The style is set to "Named" again in both passes, so the second does not depend on what the
    // first left behind.
    for (bool fix : {false, true}) {
        SCOPED_TRACE(fix);
        ASSERT_EQ(text->setTextStyle(named), Tavo::eOk);
        TextTestAudit audit;
        audit.setFixErrors(fix);
        EXPECT_FALSE(imp->setTextStyleWithCheck(KtString(L"Gone"), db.get(), &audit));
        ASSERT_EQ(audit.lines.size(), 1u);
        // The parts are the name that was not found, the verdict and the name of the style the
        // text had at that moment. The report reads the same with and without fixing.
        EXPECT_EQ(audit.lines[0], L"Text Style (Gone)|Invalid|Named");
        EXPECT_EQ(audit.numErrors(), 1);
        // The error is counted in both passes. With fixing on, one fix is counted too and the text
        // moves to "Standard"; otherwise it keeps "Named".
        EXPECT_EQ(audit.numFixes(), fix ? 1 : 0);
        EXPECT_EQ(text->textStyle(), fix ? standard : named);
    }
    (void)text->close();
}
