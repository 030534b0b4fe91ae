// Multiline text: defaults, corrected and refused values, the attachment move, columns, the
// renderer data's mode setters, the measure of a style whose font is missing and contents with a
// "TEXT" field of two children.

#include "KtDbMText.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbExtents.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbMTextImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvEntityTestSupport.h"
#include "PvException.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Exercises KtDbMText mostly through its setters and getters, reading the implementation object or
// the renderer data directly where a public getter does not show the state. The plain tests work
// on texts made on the stack; the missing-font test and the field tests put their objects in the
// fixture's database, where they are reached by id and opened and closed around each use. The
// field tests share a builder that links a text to a parent field with two children, then rewrite
// the contents and follow what happens to the field. Buffers handed out by the text and field
// getters are released by the test.
constexpr double kMTextTestPi = 3.141592653589793;

// The cast is unchecked and holds because the argument is a KtDbMText. The implementation object
// stays with the text, so callers do not delete it or use it after the text is gone.
KtDbMTextImp *mtextTestImp(KtDbMText &text)
{
    return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(&text));
}

class KtDbMTextTest : public PvEntityDatabaseTest
{};

// Adds a named objects dictionary to the base fixture's database, so the field tests start from a
// database whose header names one.
class KtDbMTextFieldTest : public PvEntityDatabaseTest
{
protected:
    void SetUp() override
    {
        // The base runs first because the lines below already use db.
        PvEntityDatabaseTest::SetUp();
        auto *named = new KtDbDictionary;
        EXPECT_EQ(db->addKtDbObject(named), Tavo::eOk);
        // The header stores the dictionary's id, which exists once the dictionary has been added
        // to the database, so this step has to follow addKtDbObject.
        KtDbSystemInternals::getImpDatabase(db.get())->headerVar()._setnamedObjectsDictionary(
                named->objectId());
        EXPECT_EQ(named->close(), Tavo::eOk);
    }

    /// No evaluator is part of the system: a field shows the value a drawing stored with it,
    /// set here where the loader puts it.
    static void setStoredValue(KtDbField *field, const wchar_t *value)
    {
        // Writes the member directly, leaving the field code as it is. The text that quotes this
        // field does not change by itself; its contents follow when the field is read or
        // converted.
        mtextTestFieldImp(field)->m_valueText = value;
    }

    /// A new field outside the database that shows value.
    static KtDbField *newValueField(const wchar_t *value)
    {
        // The caller gets a bare pointer to a field without an id. In mtextWithTwoChildren,
        // setFieldCode takes such fields as children, and from then on they are closed rather than
        // deleted.
        auto *field = new KtDbField;
        EXPECT_EQ(field->setFieldCode(L"\\AcVar Filename"), Tavo::eOk);
        setStoredValue(field, value);
        return field;
    }

    /// An MText in the database, open for write, whose "TEXT" field shows its children of the
    /// two values joined by a hyphen; their ids in childIds.
    KtDbMText *mtextWithTwoChildren(const wchar_t *first, const wchar_t *second,
                                    KtDbObjectId &fieldId, std::vector<KtDbObjectId> &childIds)
    {
        auto *mtext = new KtDbMText;
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, mtext), Tavo::eOk);
        auto *field = new KtDbField;
        // The parent is in the database before it receives its children, and right after
        // setFieldCode the children have ids that can be read and opened later.
        EXPECT_EQ(db->addKtDbObject(field), Tavo::eOk);
        KtArray<KtDbField *> children;
        children.append(newValueField(first));
        children.append(newValueField(second));
        // The number after _FldIdx is the zero-based position in the children array, and the
        // characters between placeholders are literal. With the values "first" and "second" this
        // code reads as "first-second".
        EXPECT_EQ(field->setFieldCode(L"%<\\_FldIdx 0>%-%<\\_FldIdx 1>%",
                                      KtDbField::kFieldPlainText, &children),
                  Tavo::eOk);
        childIds.clear();
        for (KtDbField *child : children) {
            // The id is read before close, since the pointer must not be used once the child is
            // closed. Later steps open the child through this id.
            childIds.push_back(child->objectId());
            EXPECT_EQ(child->close(), Tavo::eOk);
        }
        // The field is still open while it is attached and is closed just after. The text itself
        // stays open for write, and the calling test closes it at its end.
        EXPECT_EQ(mtext->setField(L"TEXT", field, fieldId), Tavo::eOk);
        EXPECT_EQ(field->close(), Tavo::eOk);
        return mtext;
    }

    // Passing the class descriptor makes the open fail for an object of another class, which is
    // what makes the unchecked cast valid. The pointer starts as null, so callers test it before
    // use. The caller closes the field.
    KtDbField *openField(KtDbObjectId id, KtDb::OpenMode mode = KtDb::kForRead)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode, KtDbField::desc()), Tavo::eOk);
        return static_cast<KtDbField *>(object);
    }

    // Defined after its first use in setStoredValue, which is allowed because member function
    // bodies see the whole class.
    static KtDbFieldImp *mtextTestFieldImp(KtDbField *field)
    {
        return static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(field));
    }
};

// contents() hands out a buffer that the caller releases, so the characters are copied into a
// string before the buffer goes. A null result is treated as empty text.
std::wstring mtextTestContents(const KtDbMText &text)
{
    wchar_t *copy = text.contents();
    std::wstring result = copy ? copy : L"";
    void *buffer = copy;
    ktutDelBuffer(buffer);
    return result;
}

} // namespace

TEST_F(KtDbMTextTest, ANewTextHasTheDefaultsAndItsClass)
{
    KtDbMText text;
    EXPECT_STREQ(KtDbMText::desc()->name(), L"AcDbMText");
    EXPECT_STREQ(KtDbMText::desc()->dxfName(), L"MTEXT");
    GUID id{};
    EXPECT_EQ(text.getClassID(&id), Tavo::eOk);
    // The class id is sampled at its first field and its last byte, so a truncated or byte-swapped
    // id shows up without listing all of it.
    EXPECT_EQ(id.Data1, 0xC73F5263u);
    EXPECT_EQ(id.Data4[7], 0x5B);
    EXPECT_EQ(text.attachment(), KtDbMText::kTopLeft);
    EXPECT_EQ(text.flowDirection(), KtDbMText::kLtoR);
    EXPECT_EQ(text.lineSpacingStyle(), KtDb::kAtLeast);
    EXPECT_DOUBLE_EQ(text.lineSpacingFactor(), 1.0);
    EXPECT_TRUE(text.direction().isEqualTo(KtGeVector3d::kXAxis));
    EXPECT_TRUE(text.normal().isEqualTo(KtGeVector3d::kZAxis));
    EXPECT_DOUBLE_EQ(text.width(), 0.0);
    EXPECT_DOUBLE_EQ(text.textHeight(), 0.0);
    EXPECT_TRUE(text.textStyle().isNull());
    EXPECT_FALSE(text.backgroundFillOn());
    double factor = 0.0;
    // The scale factor can be read while the fill is off, and it already has its default of 1.5.
    EXPECT_EQ(text.getBackgroundScaleFactor(factor), Tavo::eOk);
    EXPECT_DOUBLE_EQ(factor, 1.5);
    // Starts from a value other than the expected one, so a getter that returned eOk without
    // writing its result would be noticed.
    KtDbMText::ColumnType type = KtDbMText::kStaticColumns;
    EXPECT_EQ(text.getColumnType(type), Tavo::eOk);
    EXPECT_EQ(type, KtDbMText::kNoColumns);
    EXPECT_FALSE(text.useWordBreak());
    // Two calls with different answers: word break is refused with eNotImplementedYet, while the
    // spelling call reports success.
    EXPECT_EQ(text.setUseWordBreak(true), Tavo::eNotImplementedYet);
    EXPECT_EQ(text.correctSpelling(), Tavo::eOk);
}

TEST_F(KtDbMTextTest, FormatCodeStrings)
{
    // The codes come from static functions, so plain function pointers can call them without a
    // text. Case carries meaning: "\O" starts an overline and "\o" ends it, while "\P" breaks a
    // paragraph and "\p" a line.
    const struct
    {
        const wchar_t *(*code)();
        const wchar_t *text;
    } cases[] = {
            {&KtDbMText::nonBreakSpace, L"\\~"},    {&KtDbMText::overlineOn, L"\\O"},
            {&KtDbMText::overlineOff, L"\\o"},      {&KtDbMText::underlineOn, L"\\L"},
            {&KtDbMText::underlineOff, L"\\l"},     {&KtDbMText::colorChange, L"\\C"},
            {&KtDbMText::fontChange, L"\\F"},       {&KtDbMText::heightChange, L"\\H"},
            {&KtDbMText::widthChange, L"\\W"},      {&KtDbMText::obliqueChange, L"\\Q"},
            {&KtDbMText::trackChange, L"\\T"},      {&KtDbMText::lineBreak, L"\\p"},
            {&KtDbMText::paragraphBreak, L"\\P"},   {&KtDbMText::stackStart, L"\\S"},
            {&KtDbMText::alignChange, L"\\A"},      {&KtDbMText::blockBegin, L"{"},
            {&KtDbMText::blockEnd, L"}"},           {&KtDbMText::strikethroughOn, L"\\K"},
            {&KtDbMText::strikethroughOff, L"\\k"},
    };

    for (const auto &c : cases)
        EXPECT_STREQ(c.code(), c.text);
}

TEST_F(KtDbMTextTest, ValuesOutOfRangeAreCorrectedOrRefused)
{
    KtDbMText text;

    // The range 0.25 to 4.0 is accepted with both ends included. A value outside it is replaced by
    // 1.0, not moved to the nearest end: 5.0 is stored as 1.0, not 4.0. The setter returns eOk
    // either way, so callers cannot learn of the correction from the status.
    const struct
    {
        double given;
        double stored;
    } factors[] = {{5.0, 1.0}, {0.2, 1.0}, {0.25, 0.25}, {4.0, 4.0}, {2.5, 2.5}};

    for (const auto &c : factors) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(text.setLineSpacingFactor(c.given), Tavo::eOk);
        EXPECT_DOUBLE_EQ(text.lineSpacingFactor(), c.stored);
    }
    EXPECT_EQ(text.setLineSpacingStyle(KtDb::kExactly), Tavo::eOk);
    EXPECT_EQ(text.lineSpacingStyle(), KtDb::kExactly);
    // The style was set to kExactly just before, so reading kAtLeast shows that the value 3 was
    // replaced by the default and not simply ignored.
    EXPECT_EQ(text.setLineSpacingStyle(static_cast<KtDb::LineSpacingStyle>(3)), Tavo::eOk);
    EXPECT_EQ(text.lineSpacingStyle(), KtDb::kAtLeast);

    EXPECT_EQ(text.setHeight(-1.0), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.height(), 0.0);
    // A tiny positive height counts as zero and is stored as exactly 0.0, like a negative one.
    EXPECT_EQ(text.setHeight(1e-11), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.height(), 0.0);

    // Unlike the line spacing factor, a bad scale is refused with an error. Negative factors are
    // accepted too, but the limits are not mirrored: 1.0 passes while -1.0 is refused, and -1.25
    // and -2.2 pass.
    const struct
    {
        double factor;
        Tavo::ErrorStatus status;
    } scales[] = {{0.5, Tavo::eInvalidInput}, {-1.25, Tavo::eOk},         {1.0, Tavo::eOk},
                  {5.0, Tavo::eOk},           {5.1, Tavo::eInvalidInput}, {-2.2, Tavo::eOk},
                  {-1.0, Tavo::eInvalidInput}};

    // Follows the value the text should hold, starting at the default because the first row is
    // refused. After 5.0 is stored, the refused 5.1 must still read back 5.0, so the order of the
    // rows matters.
    double kept = 1.5;
    for (const auto &c : scales) {
        SCOPED_TRACE(c.factor);
        EXPECT_EQ(text.setBackgroundScaleFactor(c.factor), c.status);
        if (c.status == Tavo::eOk)
            kept = c.factor;
        double factor = 0.0;
        EXPECT_EQ(text.getBackgroundScaleFactor(factor), Tavo::eOk);
        EXPECT_DOUBLE_EQ(factor, kept);
    }
}

TEST_F(KtDbMTextTest, DirectionNormalAndRotation)
{
    KtDbMText text;
    // The length is dropped: (0, 3, 0) is stored as (0, 1, 0), a quarter turn from the X axis
    // about the default Z normal.
    ASSERT_EQ(text.setDirection(KtGeVector3d(0, 3, 0)), Tavo::eOk);
    EXPECT_TRUE(text.direction().isEqualTo(KtGeVector3d(0, 1, 0)));
    EXPECT_NEAR(text.rotation(), kMTextTestPi / 2, 1e-12);
    // A null direction would be the Z axis, the normal itself: the present direction stays.
    ASSERT_EQ(text.setDirection(KtGeVector3d(0, 0, 0)), Tavo::eOk);
    EXPECT_TRUE(text.direction().isEqualTo(KtGeVector3d(0, 1, 0)));

    // This direction lies about 1e-13 below the X axis. Wrapped into a full turn without a
    // tolerance, the angle would come out near 6.283; it has to come out near zero.
    ASSERT_EQ(text.setDirection(KtGeVector3d(1, -1e-13, 0)), Tavo::eOk);
    EXPECT_GE(text.rotation(), -1e-10);
    EXPECT_LT(text.rotation(), 1e-10);
    // Pointing down gives three quarters of a turn, not minus a quarter: clearly negative angles
    // are reported as their positive equivalent.
    ASSERT_EQ(text.setDirection(KtGeVector3d(0, -1, 0)), Tavo::eOk);
    EXPECT_NEAR(text.rotation(), 3 * kMTextTestPi / 2, 1e-12);

    ASSERT_EQ(text.setNormal(KtGeVector3d(0, 0, -4)), Tavo::eOk);
    EXPECT_TRUE(text.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    // A null normal is answered with eOk and leaves the stored normal alone, as a null direction
    // does.
    ASSERT_EQ(text.setNormal(KtGeVector3d(0, 0, 0)), Tavo::eOk);
    EXPECT_TRUE(text.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    // The rotation is measured in the plane of the normal, and set through it.
    ASSERT_EQ(text.setRotation(0.5), Tavo::eOk);
    EXPECT_NEAR(text.rotation(), 0.5, 1e-12);
    // The expected direction is built in the coordinates of the normal's plane and then carried to
    // world coordinates, since with the normal at -Z the plane's axes are not the world axes.
    KtGeVector3d expected(std::cos(0.5), std::sin(0.5), 0);
    expected.transformBy(KtGeMatrix3d::planeToWorld(KtGeVector3d(0, 0, -1)));
    EXPECT_TRUE(text.direction().isEqualTo(expected));
    KtGeMatrix3d ecs;
    // The coordinate system depends on the normal alone: the rotation of 0.5 set above does not
    // turn it.
    text.getEcs(ecs);
    EXPECT_TRUE(ecs.isEqualTo(KtGeMatrix3d::planeToWorld(KtGeVector3d(0, 0, -1))));
}

TEST_F(KtDbMTextTest, TheDirectionCheckOfFilesMakesUnitVectors)
{
    // Three outcomes: a vector within tolerance of unit length is kept bit for bit, a longer or
    // shorter one is normalised, and one too short to give a direction becomes the X axis. The
    // length test works on squares: (1e-6, 1e-6, 0) has a squared length of 2e-12 and is still
    // normalised, while 1e-25 squares to 1e-50 and is replaced.
    const struct
    {
        const char *name;
        KtGeVector3d given;
        KtGeVector3d stored;
    } cases[] = {
            {"unit", {0, 1, 0}, {0, 1, 0}},
            {"long", {0, 0, 2}, {0, 0, 1}},
            {"almost unit", {1 + 1e-13, 0, 0}, {1 + 1e-13, 0, 0}},
            {"below the squared tolerance", {1e-25, 0, 0}, {1, 0, 0}},
            {"short", {1e-6, 1e-6, 0}, {std::sqrt(0.5), std::sqrt(0.5), 0}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KtMTextRendererData data;
        data.setXDirWithCheck(c.given, nullptr, KtDbObjectId::kNull);
        // The tolerance is tighter than the 1e-13 excess of the "almost unit" row, so rounding
        // that vector to exactly 1 would fail here.
        EXPECT_NEAR(data.m_direction.x, c.stored.x, 1e-15);
        EXPECT_NEAR(data.m_direction.y, c.stored.y, 1e-15);
        EXPECT_NEAR(data.m_direction.z, c.stored.z, 1e-15);
    }
}

TEST_F(KtDbMTextTest, ModeSettersChangeOneCoordinateOfTheAttachment)
{
    // Attachments 1 to 9 fill a grid of three rows from the top left, so the column is (n - 1) % 3
    // and the row (n - 1) / 3. Setting 5 to the left keeps the middle row and gives 4; setting it
    // to the bottom keeps the middle column and gives 8. A stored 0 is treated like 1: right gives
    // 3 and bottom gives 7.
    const struct
    {
        int from;
        int horizontal; // -1: not set
        int vertical;   // -1: not set
        int to;
    } cases[] = {
            {5, KtDb::kTextLeft, -1, 4},    {8, KtDb::kTextRight, -1, 9},
            {2, KtDb::kTextCenter, -1, 2},  {0, KtDb::kTextRight, -1, 3},
            {5, -1, KtDb::kTextBottom, 8},  {6, -1, KtDb::kTextTop, 3},
            {1, -1, KtDb::kTextVertMid, 4}, {0, -1, KtDb::kTextBottom, 7},
    };

    for (const auto &c : cases) {
        // Packs the row into one number so that a failure message points at the table entry.
        SCOPED_TRACE(c.from * 100 + c.horizontal * 10 + c.vertical);
        KtMTextRendererData data;
        data.m_attachment = static_cast<std::uint8_t>(c.from);
        if (c.horizontal >= 0)
            data.setHorizontalMode(static_cast<KtDb::TextHorzMode>(c.horizontal));
        else
            data.setVerticalMode(static_cast<KtDb::TextVertMode>(c.vertical));
        EXPECT_EQ(data.m_attachment, c.to);
    }
    KtMTextRendererData data;
    // kTextAlign names no column and kTextBase no row of the grid. The two setters throw different
    // types, a wide string pointer and a PvErrorStatus, so code catching one does not catch the
    // other. The attachment keeps its initial 1 after both.
    EXPECT_THROW(data.setHorizontalMode(KtDb::kTextAlign), const wchar_t *);
    EXPECT_THROW(data.setVerticalMode(KtDb::kTextBase), PvErrorStatus);
    EXPECT_EQ(data.m_attachment, 1);
}

TEST_F(KtDbMTextTest, ColumnsCheckTheirValues)
{
    KtDbMText text;
    // The text has no columns yet, so the two answers show the order of the checks: 101 fails the
    // range test first, while 2 is in range and fails because there are no columns to count.
    EXPECT_EQ(text.setColumnCount(101), Tavo::eInvalidInput);
    EXPECT_EQ(text.setColumnCount(2), Tavo::eNotApplicable);
    EXPECT_EQ(text.setColumnWidth(3.0), Tavo::eNotApplicable);
    EXPECT_EQ(text.setColumnGutterWidth(1.0), Tavo::eNotApplicable);
    EXPECT_EQ(text.setColumnFlowReversed(true), Tavo::eNotApplicable);

    ASSERT_EQ(text.setStaticColumns(10.0, 1.0, 3), Tavo::eOk);
    KtDbMText::ColumnType type = KtDbMText::kNoColumns;
    EXPECT_EQ(text.getColumnType(type), Tavo::eOk);
    EXPECT_EQ(type, KtDbMText::kStaticColumns);
    int count = 0;
    EXPECT_EQ(text.getColumnCount(count), Tavo::eOk);
    EXPECT_EQ(count, 3);
    for (int i = 0; i < 3; ++i) {
        // Starts at -1.0 so that the zero must have been written by the getter.
        double height = -1.0;
        EXPECT_EQ(text.getColumnHeight(i, height), Tavo::eOk);
        EXPECT_DOUBLE_EQ(height, 0.0);
    }
    EXPECT_EQ(text.setColumnHeight(2, 4.0), Tavo::eOk);
    double height = 0.0;
    EXPECT_EQ(text.getColumnHeight(2, height), Tavo::eOk);
    EXPECT_DOUBLE_EQ(height, 4.0);
    // With three columns the valid indexes are 0 to 2. The setter refuses an index on either side
    // and also a negative height.
    EXPECT_EQ(text.setColumnHeight(3, 4.0), Tavo::eInvalidInput);
    EXPECT_EQ(text.setColumnHeight(-1, 4.0), Tavo::eInvalidInput);
    EXPECT_EQ(text.setColumnHeight(0, -1.0), Tavo::eInvalidInput);
    // The getter is more lenient than the setter: an index past the end is answered with eOk and
    // 0. The variable still held 4.0, so the zero was really written.
    EXPECT_EQ(text.getColumnHeight(7, height), Tavo::eOk);
    EXPECT_DOUBLE_EQ(height, 0.0);
    // Automatic height belongs to dynamic columns; the same call succeeds below once the type has
    // changed.
    EXPECT_EQ(text.setColumnAutoHeight(true), Tavo::eNotApplicable);

    // A width must be greater than zero beyond a small tolerance, so 1e-11 is refused. A gutter
    // may be exactly zero but not negative.
    EXPECT_EQ(text.setColumnWidth(1e-11), Tavo::eInvalidInput);
    EXPECT_EQ(text.setColumnGutterWidth(-0.5), Tavo::eInvalidInput);
    EXPECT_EQ(text.setColumnWidth(7.0), Tavo::eOk);
    EXPECT_EQ(text.setColumnGutterWidth(0.0), Tavo::eOk);
    double width = 0.0;
    EXPECT_EQ(text.getColumnWidth(width), Tavo::eOk);
    EXPECT_DOUBLE_EQ(width, 7.0);

    // The count keeps the heights it had and adds zeros.
    EXPECT_EQ(text.setColumnCount(5), Tavo::eOk);
    EXPECT_EQ(text.getColumnHeight(2, height), Tavo::eOk);
    EXPECT_DOUBLE_EQ(height, 4.0);
    EXPECT_EQ(text.getColumnHeight(4, height), Tavo::eOk);
    EXPECT_DOUBLE_EQ(height, 0.0);
    // A count out of range leaves the columns as they were.
    EXPECT_EQ(text.setStaticColumns(5.0, 1.0, 0), Tavo::eOk);
    EXPECT_EQ(text.getColumnCount(count), Tavo::eOk);
    EXPECT_EQ(count, 5);

    ASSERT_EQ(text.setDynamicColumns(8.0, 0.5, false), Tavo::eOk);
    EXPECT_EQ(text.setColumnAutoHeight(true), Tavo::eOk);
    bool autoHeight = false;
    EXPECT_EQ(text.getColumnAutoHeight(autoHeight), Tavo::eOk);
    EXPECT_TRUE(autoHeight);
}

TEST_F(KtDbMTextTest, ContentsBackgroundAndTheMultileader)
{
    KtDbMText text;
    ASSERT_EQ(text.setContents(L"a\\Pb"), Tavo::eOk);
    wchar_t *contents = text.contents();
    wchar_t *same = text.text();
    EXPECT_STREQ(contents, L"a\\Pb");
    EXPECT_STREQ(same, contents);
    // Compares addresses, not characters: each call returns its own buffer, so each has to be
    // released separately.
    EXPECT_NE(same, contents);
    void *buffer = contents;
    ktutDelBuffer(buffer);
    buffer = same;
    ktutDelBuffer(buffer);
    // The control word and the space that ends it are removed, but the braces stay, so the stored
    // contents are "{x}".
    EXPECT_EQ(text.setContentsRTF(L"{\\rtf1 x}"), Tavo::eOk);
    EXPECT_EQ(mtextTestContents(text), L"{x}");
    // Puts two plain paragraphs back, as the width check further down lays out these contents.
    ASSERT_EQ(text.setContents(L"a\\Pb"), Tavo::eOk);

    ASSERT_EQ(text.setBackgroundFill(true), Tavo::eOk);
    ASSERT_EQ(text.setUseBackgroundColor(true), Tavo::eOk);
    // Fill and background colour are separate bits of one member, together 3. Switching the fill
    // off must clear its own bit and leave the colour choice, which the next lines check.
    EXPECT_EQ(mtextTestImp(text)->m_backgroundFlags, 3);
    ASSERT_EQ(text.setBackgroundFill(false), Tavo::eOk);
    EXPECT_TRUE(text.useBackgroundColorOn());
    EXPECT_FALSE(text.backgroundFillOn());

    KtDbMText leader;
    KtDbImpObject *leaderImp = KtDbSystemInternals::getImpObject(&leader);
    text.SetMLeaderImpl(leaderImp);
    EXPECT_EQ(text.GetMLeaderImpl(), leaderImp);

    // The answers come from a layout.
    EXPECT_GT(text.actualWidth(), 0.0);

    KtDbMTextImp *imp = mtextTestImp(text);
    // The getter returns a pointer that can be read even before a thickness has been set. It is
    // fetched again after each change, so the test does not rely on an old pointer staying valid.
    EXPECT_DOUBLE_EQ(*imp->getEDThickness(), 0.0);
    imp->setEDThickness(2.5);
    EXPECT_DOUBLE_EQ(*imp->getEDThickness(), 2.5);
    imp->setEDThickness(0.0);
    EXPECT_DOUBLE_EQ(*imp->getEDThickness(), 0.0);
}

// A dimension lays its text out from these extents: a style whose font file is not on the machine
// must measure with the built-in text font, not as an empty text.
TEST_F(KtDbMTextTest, AStyleWhoseFontIsMissingMeasuresWithTheBuiltInTextFont)
{
    // Has to come first, because addStyle opens this table in the database.
    addTextStyleTable();
    // Closes both the record and the table before returning, so the next call can open the table
    // for write again and the text can use the style by its id.
    const auto addStyle = [&](const wchar_t *name, const wchar_t *fileName) {
        KtDbTextStyleTable *table = nullptr;
        EXPECT_EQ(db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        (void)record->setName(name);
        (void)record->setFileName(fileName);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        (void)table->close();
        return id;
    };
    // Creates a text of two paragraphs in the given style, closes it into the database and opens
    // it again for read, so the box and width come from a stored object. The width goes out
    // through the reference and the box is returned.
    const auto measure = [&](KtDbObjectId style, double &actualWidth) {
        auto *text = new KtDbMText;
        // The defaults come before the style and height, so that they cannot replace the values
        // under test.
        text->setDatabaseDefaults(db.get());
        EXPECT_EQ(text->setTextStyle(style), Tavo::eOk);
        EXPECT_EQ(text->setTextHeight(2.5), Tavo::eOk);
        EXPECT_EQ(text->setContents(L"Width 12.5\\Ptwo"), Tavo::eOk);
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, text), Tavo::eOk);
        (void)text->close();
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        KtDbExtents box;
        EXPECT_EQ(KtDbMText::cast(object)->getGeomExtents(box), Tavo::eOk);
        actualWidth = KtDbMText::cast(object)->actualWidth();
        (void)object->close();
        return box;
    };
    // A style that names no font keeps the built-in text font every new style starts with.
    double builtInWidth = 0.0;
    const KtDbExtents builtIn = measure(addStyle(L"Plain", L""), builtInWidth);
    // Guards the comparisons below: if the reference itself measured as empty, an empty result for
    // a missing font would equal it and pass.
    ASSERT_GT(builtInWidth, 1.0);

    // Each row names a font file in a different form. The style names differ from one another and
    // from "Plain" because all the records go into the same table.
    const struct
    {
        const char *name;
        const wchar_t *style;
        const wchar_t *fileName;
    } cases[] = {
            {"the drawing's default style", L"Standard", L"txt.shx"},
            {"a shape font named without extension", L"Bare", L"txt"},
            {"a TrueType file", L"Face", L"nosuchface.ttf"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        double width = 0.0;
        const KtDbExtents box = measure(addStyle(c.style, c.fileName), width);
        // The match is exact to rounding, not merely close, because both sides should have been
        // measured with the same font.
        EXPECT_DOUBLE_EQ(width, builtInWidth);
        EXPECT_TRUE(box.minPoint().isEqualTo(builtIn.minPoint()));
        EXPECT_TRUE(box.maxPoint().isEqualTo(builtIn.maxPoint()));
    }
}

TEST_F(KtDbMTextFieldTest, ContentsKeepTheChildrenWhoseValuesTheyHold)
{
    KtDbObjectId fieldId;
    std::vector<KtDbObjectId> childIds;
    KtDbMText *mtext = mtextWithTwoChildren(L"first", L"second", fieldId, childIds);
    EXPECT_EQ(mtextTestContents(*mtext), L"first-second");
    ASSERT_TRUE(mtext->hasFields());

    // The new contents are searched for the children's values. "first" is found and turns back
    // into a placeholder, while "second" is not, so the field drops from two children to one.
    ASSERT_EQ(mtext->setContents(L"A first B"), Tavo::eOk);
    EXPECT_EQ(mtextTestContents(*mtext), L"A first B");
    KtDbField *field = openField(fieldId);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->isTextField());
    // The words around the value become literal parts of the field code, and the remaining child
    // keeps index 0.
    EXPECT_STREQ(mtextTestFieldImp(field)->m_fieldCode.kwszPtr(), L"A %<\\_FldIdx 0>% B");
    ASSERT_EQ(field->childCount(), 1);
    EXPECT_EQ(mtextTestFieldImp(field)->childFields()[0], childIds[0]);
    wchar_t *value = field->getFieldCode(KtDbField::kFieldValueText);
    EXPECT_STREQ(value, L"A first B");
    void *buffer = value;
    ktutDelBuffer(buffer);
    // Closed before the contents are set again, since that call removes the field and would
    // otherwise meet it still open for read.
    EXPECT_EQ(field->close(), Tavo::eOk);
    // The child whose value went is no longer the field's.
    KtDbObjectId owner;
    // A default id is null as well, so the status matters: with eOk, the null owner is an answer
    // and not just an untouched variable.
    ASSERT_EQ(KtDbImpObject::getOwnerIdById(childIds[1], owner, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(owner.isNull());

    // Neither value left: the field goes, and with it the field dictionary.
    ASSERT_EQ(mtext->setContents(L"plain"), Tavo::eOk);
    EXPECT_FALSE(mtext->hasFields());
    EXPECT_EQ(mtextTestContents(*mtext), L"plain");
    // With no field left there is nothing to convert, and the call says so instead of reporting
    // success.
    EXPECT_EQ(mtext->convertFieldToText(), Tavo::eNotApplicable);
    EXPECT_EQ(mtext->close(), Tavo::eOk);
}

TEST_F(KtDbMTextFieldTest, BothValuesNumberTheirPlaceholdersInOrder)
{
    KtDbObjectId fieldId;
    std::vector<KtDbObjectId> childIds;
    // The values appear in the new contents in the reverse of the children's order. An index names
    // a child, not a place in the text, so "y2 and x1" becomes placeholder 1, " and ", placeholder
    // 0.
    KtDbMText *mtext = mtextWithTwoChildren(L"x1", L"y2", fieldId, childIds);
    ASSERT_EQ(mtext->setContents(L"y2 and x1"), Tavo::eOk);
    KtDbField *field = openField(fieldId);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->childCount(), 2);
    EXPECT_STREQ(mtextTestFieldImp(field)->m_fieldCode.kwszPtr(),
                 L"%<\\_FldIdx 1>% and %<\\_FldIdx 0>%");
    EXPECT_EQ(field->close(), Tavo::eOk);

    // Converting makes the field's value the contents and detaches the field.
    KtDbField *first = openField(childIds[0], KtDb::kForWrite);
    ASSERT_NE(first, nullptr);
    // The child now shows "X" while the text was last given "x1". Conversion must therefore build
    // the contents from the field code and the current child values, which gives "y2 and X".
    setStoredValue(first, L"X");
    // The child is closed before the conversion, which has to read its value.
    EXPECT_EQ(first->close(), Tavo::eOk);
    EXPECT_EQ(mtext->convertFieldToText(), Tavo::eOk);
    EXPECT_EQ(mtextTestContents(*mtext), L"y2 and X");
    EXPECT_FALSE(mtext->hasFields());
    EXPECT_EQ(mtext->close(), Tavo::eOk);
}
