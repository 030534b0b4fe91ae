// Editing single-line text: grips, stretch points, snaps, transformation with MIRRTEXT, audit
// and LIST.

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbImpText.h"
#include "KtDbObjectContextData.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFont.h"
#include "KtFontServices.h"
#include "KtGeExtents3d.h"
#include "KtGeMatrix3d.h"
#include "KtGePlane.h"
#include "KtGePoint2d.h"
#include "KtGiGeometry.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtRxClass.h"
#include "KtRxDictionary.h"
#include "PvDbTestHost.h"
#include "PvDbTextBoxFont.h"
#include "PvEntityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// A record whose scale is set by the test rather than read from a SCALE object.
template <class Base> class TextEditScaled : public Base
{
public:
    void setScale(double scale) { m_scale = scale; }

    // The override is virtual, so code that holds only a pointer to the base class still gets the
    // number chosen by the test. It reports success even if setScale was never called, in which
    // case the scale is 1.0.
    Tavo::ErrorStatus getScale(double &scale) const override
    {
        scale = m_scale;
        return Tavo::eOk;
    }

private:
    double m_scale = 1.0;
};

constexpr double kTextEditTestPi = 3.141592653589793;

/// Reaches the stored values that the setters would refuse.
struct TextEditAccess : KtDbImpText
{
    // Naming the protected member through the derived struct is what the access rules allow, yet
    // the resulting pointer has type double KtDbImpText::*. It can therefore be applied to a
    // KtDbImpText that is not a TextEditAccess.
    static double KtDbImpText::*oblique() { return &TextEditAccess::m_oblique; }

    static double KtDbImpText::*height() { return &TextEditAccess::m_height; }
};

KtArray<int> textEditIndices(std::initializer_list<int> values)
{
    KtArray<int> indices;
    for (int value : values)
        indices.append(value);
    return indices;
}

// The cast is unchecked and relies on a KtDbText having a KtDbImpText behind it. The pointer
// refers to the text's own implementation object, so callers must not delete it or keep it longer
// than the text.
KtDbImpText *textEditImp(KtDbText &text)
{
    return static_cast<KtDbImpText *>(KtDbSystemInternals::getImpObject(&text));
}

/// Where the next character would start after the whole text, and its box, as the text
/// measures itself.
void textEditMeasure(KtDbText &text, KtGePoint3d &min, KtGePoint3d &max, KtGePoint3d &end,
                     bool &shx)
{
    KtGiTextStyle style;
    // The text fills in the style it would use to measure itself, and the record is loaded before
    // the box is requested. Measuring this way ties the expected values to the text's own settings
    // and not to a second, hand-built style.
    textEditImp(text)->measuringStyle(style);
    (void)style.loadStyleRec();
    (void)style.imp()->textExtentsBox(text.textStringConst(), -1, 0, min, max,
                                      getMtextExtentWorldDraw(), &end);
    // Callers need this to choose the width: the right edge of the box for an SHX font, otherwise
    // the x of the point where the next character would start.
    shx = style.imp()->isShxFont();
}

// The strings are copied out of the pointers handed to printError, so a finding stays readable
// after the audit has returned.
struct TextEditFinding
{
    std::wstring value;
    std::wstring validation;
    std::wstring defaultValue;
};

/// The first finding whose value starts with item, or null.
const TextEditFinding *textEditFind(const std::vector<TextEditFinding> &findings,
                                    const std::wstring &item)
{
    // Only the start is compared, so "Height" finds "Height (0.000000)" without knowing the
    // number. The returned pointer leads into the vector and is valid only until another finding
    // is added.
    for (const TextEditFinding &finding : findings)
        if (finding.value.compare(0, item.size(), item) == 0)
            return &finding;
    return nullptr;
}

class TextEditAuditInfo : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // Declaring this overload would hide the others of the same name, which is why the using
    // declaration above brings them back. The first argument is dropped because the tests identify
    // a finding by its value text.
    void printError(const wchar_t *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        findings.push_back({value, validation, defaultValue});
    }

    std::vector<TextEditFinding> findings;
};

/// An object-context extension over the data a test gives it.
class TextEditContextPE : public KtDbObjectContextPE
{
public:
    KtDbObjectContextData *createContextData(const KtDbObject *, const KtDbObjectContext &,
                                             const KtDbObjectContext &) const override
    {
        return nullptr;
    }

    KtDbObjectContextData *getContextData(const KtDbObject *,
                                          const KtDbObjectContext &) const override
    {
        return nullptr;
    }

    KtDbObjectContextData *getDefaultContextData(const KtDbObject *,
                                                 const KtString &) const override
    {
        // The object and the collection name are ignored: each caller gets the same data, or null
        // while the test has set none.
        return defaultData;
    }

    Tavo::ErrorStatus getContextDataList(const KtDbObject *, const KtString &,
                                         KtArray<KtDbObjectContextData *> &data) const override
    {
        // Items are added to what the caller's array already holds, in the order of the list. An
        // empty list leaves the array as it was and still reports success.
        for (KtDbObjectContextData *item : list)
            data.append(item);
        return Tavo::eOk;
    }

    // These are borrowed pointers. The test owns the context data and must keep it alive for as
    // long as the extension is registered.
    std::vector<KtDbObjectContextData *> list;
    KtDbObjectContextData *defaultData = nullptr;
};

class TextEditListHost : public PvDbTestHost
{
public:
    // Exactly length characters are taken, so the piece needs no terminator. Pieces are joined in
    // the order of arrival, which lets a test search for words across the whole listing.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::wstring shown;
};

class KtDbTextEditTest : public ::testing::Test
{
protected:
    // The text member is constructed together with the fixture and already exists here. The
    // runtime is started before the predefined classes are initialised, and both come before the
    // first setter call.
    void SetUp() override
    {
        pvDbTestStartRuntime();
        ktdbRxInitPredefinedClasses();
        (void)text.setPosition(KtGePoint3d(5.0, 3.0, 0.0));
        (void)text.setTextString(L"ABC");
        (void)text.setHeight(1.0);
    }

    /// A fit or aligned text from (0, 0) to (10, 0).
    void justify(KtDb::TextHorzMode mode)
    {
        (void)text.setHorizontalMode(mode);
        (void)text.setPosition(KtGePoint3d(0.0, 0.0, 0.0));
        (void)text.setAlignmentPoint(KtGePoint3d(10.0, 0.0, 0.0));
        // The points are written again directly in the implementation object, so the baseline is
        // exactly 10 long whatever the public setters made of the values for this mode.
        KtDbImpText *imp = textEditImp(text);
        imp->setOcsPosition(KtGePoint3d(0.0, 0.0, 0.0));
        imp->setOcsAlignmentPoint(KtGePoint3d(10.0, 0.0, 0.0));
    }

    // It is never added to a database and gets no style from the fixture. The audit, list and
    // MIRRTEXT tests depend on that.
    KtDbText text;
};

using KtDbTextEditMeasuredTest = PvDbTextBoxFixture;

} // namespace

TEST_F(KtDbTextEditTest, GripsFollowJustificationAndThickness)
{
    KtArray<KtGePoint3d> grips;
    KtArray<int> modes;
    KtArray<int> ids;
    ASSERT_EQ(text.getGripPoints(grips, modes, ids), Tavo::eOk);
    ASSERT_EQ(grips.length(), 1);
    EXPECT_TRUE(grips[0].isEqualTo(KtGePoint3d(5.0, 3.0, 0.0)));

    (void)text.setThickness(2.0);
    // Emptying the array makes the next length count the points of one call only.
    grips.setLogicalLength(0);
    ASSERT_EQ(text.getGripPoints(grips, modes, ids), Tavo::eOk);
    // Thickness adds a second copy of the grip, raised along z by the thickness: 0 + 2 = 2.
    ASSERT_EQ(grips.length(), 2);
    EXPECT_TRUE(grips[1].isEqualTo(KtGePoint3d(5.0, 3.0, 2.0)));

    justify(KtDb::kTextFit);
    grips.setLogicalLength(0);
    ASSERT_EQ(text.getGripPoints(grips, modes, ids), Tavo::eOk);
    // Fit text has a grip at both ends of the baseline, and thickness doubles that to four. The
    // two base points come first, so the alignment point is at index 1 and its raised copy at
    // index 3.
    ASSERT_EQ(grips.length(), 4);
    EXPECT_TRUE(grips[1].isEqualTo(KtGePoint3d(10.0, 0.0, 0.0)));
    EXPECT_TRUE(grips[3].isEqualTo(KtGePoint3d(10.0, 0.0, 2.0)));
}

TEST_F(KtDbTextEditTest, DraggingTheFitGripDoublesTheWidthFactor)
{
    justify(KtDb::kTextFit);
    // Index 1 is the alignment point. Moving it from x = 10 to x = 20 stretches the baseline from
    // 10 to 20, and fit text absorbs the change in its width factor, 20 / 10 = 2.
    ASSERT_EQ(text.moveGripPointsAt(textEditIndices({1}), KtGeVector3d(10.0, 0.0, 0.0)), Tavo::eOk);
    EXPECT_NEAR(text.widthFactor(), 2.0, 1e-12);
    EXPECT_NEAR(text.rotation(), 0.0, 1e-12);
    EXPECT_TRUE(textEditImp(text)->ocsAlignmentPoint().isEqualTo(KtGePoint3d(20.0, 0.0, 0.0)));
}

TEST_F(KtDbTextEditTest, DraggingBothAlignedGripsMovesTheWholeText)
{
    justify(KtDb::kTextAlign);
    const double height = text.height();
    // Both ends must move before the text is fitted again. With only the first end moved, the
    // baseline would run from (0, 4) to (10, 0), tilted and longer, and aligned text would change
    // its rotation and height.
    ASSERT_EQ(text.moveGripPointsAt(textEditIndices({0, 1}), KtGeVector3d(0.0, 4.0, 0.0)),
              Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.height(), height);
    EXPECT_NEAR(text.rotation(), 0.0, 1e-12);
    EXPECT_TRUE(textEditImp(text)->ocsPosition().isEqualTo(KtGePoint3d(0.0, 4.0, 0.0)));
    EXPECT_TRUE(textEditImp(text)->ocsAlignmentPoint().isEqualTo(KtGePoint3d(10.0, 4.0, 0.0)));
}

TEST_F(KtDbTextEditTest, OneGripOfRightTextMovesItAndBadMovesAreRefused)
{
    KtDbImpText *imp = textEditImp(text);
    (void)imp->setHorizontalMode(KtDb::kTextRight);
    imp->setOcsAlignmentPoint(KtGePoint3d(8.0, 3.0, 0.0));
    // Right text has no baseline to stretch, so a single grip carries both points by the same
    // offset: (5, 3) becomes (6, 4) and (8, 3) becomes (9, 4).
    ASSERT_EQ(imp->moveGripPointsAt(textEditIndices({1}), KtGeVector3d(1.0, 1.0, 0.0)), Tavo::eOk);
    EXPECT_TRUE(imp->ocsPosition().isEqualTo(KtGePoint3d(6.0, 4.0, 0.0)));
    EXPECT_TRUE(imp->ocsAlignmentPoint().isEqualTo(KtGePoint3d(9.0, 4.0, 0.0)));

    // An empty index list and a zero offset are reported as invalid input, not accepted as a move
    // that does nothing. The stretch call below treats a zero offset the same way.
    EXPECT_EQ(imp->moveGripPointsAt(KtArray<int>(), KtGeVector3d(1.0, 0.0, 0.0)),
              Tavo::eInvalidInput);
    EXPECT_EQ(imp->moveGripPointsAt(textEditIndices({0}), KtGeVector3d::kIdentity),
              Tavo::eInvalidInput);
    EXPECT_EQ(imp->moveStretchPointsAt(textEditIndices({0}), KtGeVector3d::kIdentity),
              Tavo::eInvalidInput);
}

TEST_F(KtDbTextEditTest, StretchingMovesTheAlignmentPointOnlyForJustifiedText)
{
    KtDbImpText *imp = textEditImp(text);
    ASSERT_EQ(imp->moveStretchPointsAt(textEditIndices({0}), KtGeVector3d(1.0, 2.0, 3.0)),
              Tavo::eOk);
    EXPECT_TRUE(imp->ocsPosition().isEqualTo(KtGePoint3d(6.0, 5.0, 3.0)));
    // For left text the alignment point ignores the x and y of the offset but takes its z, so both
    // points stay at the same elevation, here 3.
    EXPECT_TRUE(imp->ocsAlignmentPoint().isEqualTo(KtGePoint3d(0.0, 0.0, 3.0)));

    (void)imp->setHorizontalMode(KtDb::kTextCenter);
    imp->setOcsAlignmentPoint(KtGePoint3d(7.0, 5.0, 3.0));
    KtArray<KtGePoint3d> points;
    ASSERT_EQ(imp->getStretchPoints(points), Tavo::eOk);
    ASSERT_EQ(points.length(), 1);
    // Once the text is justified, its only stretch point is the alignment point, not the insertion
    // point.
    EXPECT_TRUE(points[0].isEqualTo(KtGePoint3d(7.0, 5.0, 3.0)));
    ASSERT_EQ(imp->moveStretchPointsAt(textEditIndices({0}), KtGeVector3d(1.0, 0.0, 0.0)),
              Tavo::eOk);
    EXPECT_TRUE(imp->ocsAlignmentPoint().isEqualTo(KtGePoint3d(8.0, 5.0, 3.0)));
}

TEST_F(KtDbTextEditTest, SnapsByModeAndJustification)
{
    struct Case
    {
        KtDb::TextHorzMode horizontal;
        KtDb::TextVertMode vertical;
        KtDb::OsnapMode mode;
        int expected; // 0 none, 1 the insertion point, 2 the alignment point
    };

    // The rows pair the two snap modes with the justification: left and fit text give the
    // insertion point for the insertion snap, right text the alignment point. The node snap gives
    // the other point where there is one, and nothing for plain left text.
    const Case cases[] = {
            {KtDb::kTextLeft, KtDb::kTextBase, KtDb::kOsModeIns, 1},
            {KtDb::kTextFit, KtDb::kTextBase, KtDb::kOsModeIns, 1},
            {KtDb::kTextRight, KtDb::kTextBase, KtDb::kOsModeIns, 2},
            {KtDb::kTextLeft, KtDb::kTextBase, KtDb::kOsModeNode, 0},
            {KtDb::kTextAlign, KtDb::kTextBase, KtDb::kOsModeNode, 2},
            {KtDb::kTextCenter, KtDb::kTextTop, KtDb::kOsModeNode, 1},
            {KtDb::kTextCenter, KtDb::kTextTop, KtDb::kOsModeEnd, 0},
    };
    KtDbImpText *imp = textEditImp(text);
    // The insertion point keeps x = 5 from the fixture and this one has x = 9, so x alone tells
    // which of the two was returned.
    imp->setOcsAlignmentPoint(KtGePoint3d(9.0, 3.0, 0.0));
    for (const Case &c : cases) {
        (void)imp->setHorizontalMode(c.horizontal);
        (void)imp->setVerticalMode(c.vertical);
        KtArray<KtGePoint3d> points;
        KtArray<int> ids;
        // A mode that has no point for this text is still a success with an empty array, so the
        // status is the same for each row.
        ASSERT_EQ(imp->getOsnapPoints(c.mode, 0, KtGePoint3d(), KtGePoint3d(),
                                      KtGeMatrix3d::kIdentity, points, ids),
                  Tavo::eOk);
        ASSERT_EQ(points.length(), c.expected == 0 ? 0 : 1) << c.horizontal << c.mode;
        if (c.expected != 0) {
            EXPECT_DOUBLE_EQ(points[0].x, c.expected == 1 ? 5.0 : 9.0) << c.horizontal << c.mode;
        }
    }
}

TEST_F(KtDbTextEditTest, MirroringAboutYWithMirrtextSetsTheBackwardBit)
{
    KtDbImpText *imp = textEditImp(text);
    const KtGeMatrix3d mirror =
            KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
    // The reflection is stored in the flag, not in the rotation, which stays 0. The insertion
    // point is simply reflected from x = 5 to x = -5.
    ASSERT_EQ(imp->transformBy(mirror, true, false), Tavo::eOk);
    EXPECT_NE(imp->generationFlags() & KtDbImpText::kMirroredInX, 0);
    EXPECT_NEAR(imp->rotation(), 0.0, 1e-12);
    EXPECT_TRUE(imp->ocsPosition().isEqualTo(KtGePoint3d(-5.0, 3.0, 0.0)));

    // Without a database the public transformation mirrors the text as well.
    ASSERT_EQ(text.transformBy(mirror), Tavo::eOk);
    // The bit is toggled, not just set: mirroring a second time brings the text back to its normal
    // direction.
    EXPECT_EQ(imp->generationFlags() & KtDbImpText::kMirroredInX, 0);
}

TEST_F(KtDbTextEditMeasuredTest, MirroringAboutYWithoutMirrtextKeepsTheTextReadable)
{
    KtDbText text(KtGePoint3d(5.0, 3.0, 0.0), L"ABC", KtDbObjectId::kNull, 1.0, 0.0);
    KtGePoint3d min;
    KtGePoint3d max;
    KtGePoint3d end;
    bool shx = false;
    // The text is measured before it is transformed, because the expected position depends on its
    // original width.
    textEditMeasure(text, min, max, end, shx);
    // Three boxes 0.6 wide at height 1.
    const double width = shx ? max.x : end.x;
    ASSERT_NEAR(width, 1.8, 1e-9);

    KtDbImpText *imp = textEditImp(text);
    const KtGeMatrix3d mirror =
            KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis));
    ASSERT_EQ(imp->transformBy(mirror, false, false), Tavo::eOk);
    EXPECT_EQ(imp->generationFlags() & KtDbImpText::kMirroredInX, 0);
    EXPECT_NEAR(imp->rotation(), 0.0, 1e-12);
    // The text covers x from 5 to 6.8, and its mirror image covers -6.8 to -5. Text that still
    // reads left to right must start at the left end of that range, so the insertion point goes to
    // -5 - 1.8 = -6.8.
    EXPECT_NEAR(imp->ocsPosition().x, -5.0 - width, 1e-9);
    EXPECT_NEAR(imp->ocsPosition().y, 3.0, 1e-12);
}

TEST_F(KtDbTextEditMeasuredTest, MirroringAboutXWithoutMirrtextMovesTheTextDownByItsHeight)
{
    KtDbText text(KtGePoint3d(5.0, 3.0, 0.0), L"ABC", KtDbObjectId::kNull, 1.0, 0.0);
    KtGePoint3d min;
    KtGePoint3d max;
    KtGePoint3d end;
    bool shx = false;
    textEditMeasure(text, min, max, end, shx);
    const double height = max.y - min.y;
    ASSERT_NEAR(height, 1.0, 1e-9);

    KtDbImpText *imp = textEditImp(text);
    const KtGeMatrix3d mirror =
            KtGeMatrix3d::mirroring(KtGePlane(KtGePoint3d::kOrigin, KtGeVector3d::kYAxis));
    ASSERT_EQ(imp->transformBy(mirror, false, false), Tavo::eOk);
    EXPECT_EQ(imp->generationFlags(), 0);
    EXPECT_NEAR(imp->rotation(), 0.0, 1e-12);
    EXPECT_NEAR(imp->ocsPosition().x, 5.0, 1e-12);
    // The text covers y from 3 to 4 and its image -4 to -3. Upright text is inserted at the bottom
    // of its box, so y becomes -3 - 1 = -4.
    EXPECT_NEAR(imp->ocsPosition().y, -3.0 - height, 1e-9);
}

TEST_F(KtDbTextEditTest, ScalingIsUniformOnly)
{
    ASSERT_EQ(text.transformBy(KtGeMatrix3d::scaling(2.0)), Tavo::eOk);
    EXPECT_DOUBLE_EQ(text.height(), 2.0);
    EXPECT_TRUE(text.position().isEqualTo(KtGePoint3d(10.0, 6.0, 0.0)));

    KtGeMatrix3d stretch;
    // Changing one diagonal entry scales x differently from y and z, which a single text height
    // cannot represent.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(text.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    // The refused call must leave no partial change, so the values from the first scaling still
    // hold.
    EXPECT_DOUBLE_EQ(text.height(), 2.0);
    EXPECT_TRUE(text.position().isEqualTo(KtGePoint3d(10.0, 6.0, 0.0)));
}

TEST_F(KtDbTextEditTest, RotationTurnsTheText)
{
    ASSERT_EQ(text.transformBy(KtGeMatrix3d::rotation(kTextEditTestPi / 2.0, KtGeVector3d::kZAxis)),
              Tavo::eOk);
    EXPECT_NEAR(text.rotation(), kTextEditTestPi / 2.0, 1e-12);
    // A quarter turn counterclockwise maps (x, y) to (-y, x), so (5, 3) becomes (-3, 5).
    EXPECT_TRUE(text.position().isEqualTo(KtGePoint3d(-3.0, 5.0, 0.0)));
}

TEST_F(KtDbTextEditTest, AuditRepairsHeightWithTextsizeObliqueAndStyle)
{
    KtDbDatabase db(true, true);
    (void)db.setTextsize(3.5);
    PvDbTestHostScope scope;
    // The text belongs to no database, so the working database supplies the replacement height and
    // text style. Its text size of 3.5 differs from the fixture's height of 1, which shows where
    // the repaired value came from.
    scope.host.setWorkingDatabase(&db);

    KtDbImpText *imp = textEditImp(text);
    imp->*TextEditAccess::height() = 0.0;
    // One degree beyond the limit of 85. The value is stored in radians, while the audit reports
    // it in degrees.
    imp->*TextEditAccess::oblique() = 86.0 * kTextEditTestPi / 180.0;
    TextEditAuditInfo audit;
    audit.setFixErrors(true);
    EXPECT_EQ(text.audit(&audit), Tavo::eFixedAllErrors);
    EXPECT_EQ(audit.numErrors(), audit.numFixes());
    const TextEditFinding *height = textEditFind(audit.findings, L"Height");
    ASSERT_NE(height, nullptr);
    EXPECT_EQ(height->value, L"Height (0.000000)");
    EXPECT_EQ(height->validation, L"Not >0");
    EXPECT_EQ(height->defaultValue, L"Set to 3.500000");
    const TextEditFinding *oblique = textEditFind(audit.findings, L"ObliqueAngle");
    ASSERT_NE(oblique, nullptr);
    EXPECT_EQ(oblique->value, L"ObliqueAngle (86.000000)");
    EXPECT_EQ(oblique->validation, L"Not -85.000000..85.000000 degrees");
    EXPECT_EQ(oblique->defaultValue, L"Set to 0.000000 degrees");
    // No damage is done to the style here: the text was never given one, and that alone counts as
    // an error.
    const TextEditFinding *style = textEditFind(audit.findings, L"Text Style");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->validation, L"Invalid");
    EXPECT_EQ(style->defaultValue, L"Set to Default");
    // The width factor was left intact, so a finding for it would mean that the audit reports
    // valid values too.
    EXPECT_EQ(textEditFind(audit.findings, L"WidthFactor"), nullptr);
    EXPECT_DOUBLE_EQ(text.height(), 3.5);
    EXPECT_DOUBLE_EQ(text.oblique(), 0.0);
    EXPECT_EQ(imp->textStyleId(), db.textstyle());
    // The host lets go of the database while it still exists, so no pointer to a local object
    // remains.
    scope.host.setWorkingDatabase(nullptr);
}

TEST_F(KtDbTextEditTest, AuditWithoutFixingLeavesTheErrors)
{
    // The untouched text may already have errors of its own, such as the absent style. Counting
    // them first lets the later check attribute exactly one more error to the height.
    TextEditAuditInfo before;
    (void)text.audit(&before);

    KtDbImpText *imp = textEditImp(text);
    imp->*TextEditAccess::height() = 0.0;
    TextEditAuditInfo audit;
    EXPECT_EQ(text.audit(&audit), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(audit.numErrors(), before.numErrors() + 1);
    EXPECT_EQ(audit.numFixes(), 0);
    ASSERT_NE(textEditFind(audit.findings, L"Height"), nullptr);
    // Without the fix flag the audit reports the bad height but must not write to it, so the
    // stored zero remains.
    EXPECT_DOUBLE_EQ(text.height(), 0.0);
}

TEST_F(KtDbTextEditTest, ListWithoutAStyleLeavesOutTheStyleLines)
{
    // The host is a local object, so it is installed only around the list call and taken out again
    // before it is destroyed.
    TextEditListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    text.list();
    (void)ktdbSetHostApplicationServices(nullptr);
    EXPECT_NE(host.shown.find(L"ABC"), std::wstring::npos);
    EXPECT_NE(host.shown.find(L"Insertion point"), std::wstring::npos);
    // A text without a style can still be listed. The lines that would need the style record are
    // left out, while the content and insertion point appear.
    EXPECT_EQ(host.shown.find(L"Text style"), std::wstring::npos);
    EXPECT_EQ(host.shown.find(L"Typeface"), std::wstring::npos);
    EXPECT_EQ(host.shown.find(L"Generation"), std::wstring::npos);
}

TEST_F(KtDbTextEditTest, ContextDataLoadsPlacementAndRescalesHeight)
{
    TextEditScaled<KtDbTextObjectContextData> source;
    source.setScale(2.0);
    source.setRotation(1.0);
    source.setPositionInEcs(KtGePoint2d(1.0, 2.0));
    source.setAlignmentPointInEcs(KtGePoint2d(3.0, 4.0));
    source.setHorizontalMode(KtDb::kTextCenter);
    TextEditScaled<KtDbTextObjectContextData> target;
    target.setScale(4.0);

    KtDbImpText *imp = textEditImp(text);
    imp->copyFromContextData(&text, &source, &target);
    // The height follows the ratio of the target scale to the source scale: 1 * 4 / 2 = 2. The
    // placement checked below comes from the source, and the target contributes its scale.
    EXPECT_DOUBLE_EQ(text.height(), 2.0);
    EXPECT_DOUBLE_EQ(text.rotation(), 1.0);
    EXPECT_TRUE(imp->ocsPosition().isEqualTo(KtGePoint3d(1.0, 2.0, 0.0)));
    EXPECT_TRUE(imp->ocsAlignmentPoint().isEqualTo(KtGePoint3d(3.0, 4.0, 0.0)));
    EXPECT_EQ(text.horizontalMode(), KtDb::kTextCenter);

    imp->copyFromContextData(&text, nullptr, &target);
    // With no source there is no ratio to apply, so the height stays at 2 and is not multiplied
    // again.
    EXPECT_DOUBLE_EQ(text.height(), 2.0);
}

TEST_F(KtDbTextEditTest, TransformedAnnotationsMoveEveryScaleAndKeepTheHeight)
{
    TextEditScaled<KtDbTextObjectContextData> first;
    first.setScale(1.0);
    first.setPositionInEcs(KtGePoint2d(5.0, 3.0));
    TextEditScaled<KtDbTextObjectContextData> second;
    // A scale other than the first one's makes a leftover rescaling visible, since going from 1 to
    // 2 would double the height checked at the end.
    second.setScale(2.0);
    second.setPositionInEcs(KtGePoint2d(10.0, 6.0));
    TextEditContextPE extension;
    extension.list = {&first, &second};
    extension.defaultData = &first;
    // The class descriptor is shared by all texts in the process. The extension is a local object,
    // so it has to be removed again before the test ends, or later tests would reach a destroyed
    // object.
    KtDbText::desc()->addX(KtDbObjectContextInterface::desc(), &extension);

    textEditImp(text)->transformAnnotations(
            &text, KtGeMatrix3d::translation(KtGeVector3d(1.0, 0.0, 0.0)), true, false);
    KtDbText::desc()->delX(KtDbObjectContextInterface::desc());

    // Each context moves by the full offset whatever its scale: x goes from 5 to 6 here and from
    // 10 to 11 in the second.
    EXPECT_TRUE(first.positionInEcs().isEqualTo(KtGePoint2d(6.0, 3.0)));
    EXPECT_TRUE(second.positionInEcs().isEqualTo(KtGePoint2d(11.0, 6.0)));
    // The text itself gets back the placement it had: its own transformation follows.
    EXPECT_DOUBLE_EQ(text.height(), 1.0);
    EXPECT_TRUE(textEditImp(text)->ocsPosition().isEqualTo(KtGePoint3d(5.0, 3.0, 0.0)));
}
