// Attributes and attribute definitions: flags, placement from a block, transform, visibility,
// the definition's drawing, alignment and LIST, DWG and DXF filing, and the multiline form.

#include "KtDbAttribute.h"

#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbIdMapping.h"
#include "KtDbImpBlockTableRecord.h"
#include "KtDbMText.h"
#include "KtDbSystemInternals.h"
#include "KtDbText.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtGeMatrix3d.h"
#include "KtGiTypes.h"
#include "PvBlockTestSupport.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbTestHost.h"
#include "PvEntityTestSupport.h"
#include "PvGiRecordingGeometry.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kAttTestPi = 3.14159265358979323846;

// The cast is unchecked, so pass only an attribute or an attribute definition: both keep their
// state in a KtDbAttributeImp, and a plain KtDbText must not come here.
KtDbAttributeImp *attTestImp(KtDbText *text)
{
    return static_cast<KtDbAttributeImp *>(KtDbSystemInternals::getImpObject(text));
}

/// Records the strings drawn as text.
class AttTestGeometry : public PvGiRecordingGeometry
{
public:
    // The two overrides append to the same list, so a test sees the drawn strings in order without
    // knowing which overload the entity chose.
    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
              const wchar_t *message, int, bool, const KtGiTextStyle &) const override
    {
        texts.emplace_back(message);
        return false;
    }

    bool text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &, double, double,
              double, const wchar_t *message) const override
    {
        texts.emplace_back(message);
        return false;
    }

    // The drawing callbacks are const, so the list must be mutable for them to append to it.
    mutable std::vector<std::wstring> texts;
};

using AttTestDraw = PvBlockWorldDraw<AttTestGeometry>;

/// Keeps what LIST shows.
class AttTestListHost : public PvDbTestHost
{
public:
    // Takes exactly the given number of characters and does not look for a terminator. Successive
    // pieces are joined, so a search in the collected text also finds a line that was shown in
    // several calls.
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    // Grows over every listing made with this host; a test that lists twice has to clear it in
    // between, or a search can match the earlier listing.
    std::wstring shown;
};

/// Keeps the 8-bit and 32-bit groups too, which the version and lock groups use.
class AttTestOutFiler : public PvDbDxfRecordingOutFiler
{
public:
    // The type decides how the writer sees this filer. Left at 0 it takes the output meant for a
    // file; with KtDb::kBagFiler the same object writes extra groups, such as 73 and 74 of a
    // definition.
    AttTestOutFiler(KtDbDatabase *db, KtDb::KtDbDwgVersion version, int type = 0)
        : PvDbDxfRecordingOutFiler(version), m_db(db), m_type(type)
    {}

    int filerType() const override { return m_type; }

    KtDbDatabase *database() const override { return m_db; }

    // The number is stored as a double in the group's value list and the text stays empty, the
    // same shape for both integer widths, so the recorded groups can be compared alike.
    Tavo::ErrorStatus writeInt32(short code, int value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeUInt8(short code, unsigned char value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    // Gives the codes of one class's groups in the order written. Comparing the whole list checks
    // presence, absence and order at once, which matters because code 280 can occur twice with
    // different meanings.
    std::vector<short> codesAfter(const wchar_t *marker) const
    {
        std::vector<short> codes;
        for (const PvDbDxfGroup &group : pvDbDxfOwnGroups(groups, marker))
            codes.push_back(group.code);
        return codes;
    }

private:
    KtDbDatabase *m_db;
    int m_type;
};

// Supplies the database and block helpers through its base, and one shared definition. The
// definition belongs to the caller until it is released into a database.
class KtDbAttributeTest : public PvBlockDatabaseTest
{
protected:
    /// A definition with the usual test values: position (1, 2, 0), tag "TAG", value "v".
    static std::unique_ptr<KtDbAttributeDefinition> definition()
    {
        auto def = std::make_unique<KtDbAttributeDefinition>(KtGePoint3d(1, 2, 0), L"v", L"TAG",
                                                             L"Value?");
        // EXPECT is used here because ASSERT returns without a value and so cannot stand in a
        // function that returns a pointer. The four values differ from one another, so a property
        // that is swapped or lost on the way shows up in the tests.
        EXPECT_EQ(def->setHeight(2.5), Tavo::eOk);
        EXPECT_EQ(def->setWidthFactor(0.8), Tavo::eOk);
        EXPECT_EQ(def->setRotation(0.5), Tavo::eOk);
        EXPECT_EQ(def->setOblique(15.0 * kAttTestPi / 180.0), Tavo::eOk);
        return def;
    }
};

} // namespace

TEST_F(KtDbAttributeTest, FlagsTagAndPromptAreKeptApart)
{
    KtDbAttributeDefinition def(KtGePoint3d(1, 2, 3), L"default", L"TAG", L"Prompt?");
    EXPECT_STREQ(def.tagConst(), L"TAG");
    EXPECT_STREQ(def.promptConst(), L"Prompt?");
    EXPECT_STREQ(def.textStringConst(), L"default");
    EXPECT_TRUE(def.position().isEqualTo(KtGePoint3d(1, 2, 3)));
    // tag() hands out a new buffer that the caller has to release with ktutDelBuffer, while
    // tagConst() points at a string the object keeps. The differing addresses prove the copy.
    wchar_t *copy = def.tag();
    EXPECT_STREQ(copy, L"TAG");
    EXPECT_NE(copy, def.tagConst());
    void *buffer = copy;
    ktutDelBuffer(buffer);

    // Three flags are set and then one is cleared, to show that each setter touches its own bit:
    // preset and lock must survive the change of the invisible flag.
    ASSERT_EQ(def.setInvisible(true), Tavo::eOk);
    ASSERT_EQ(def.setPreset(true), Tavo::eOk);
    ASSERT_EQ(def.setLockPositionInBlock(true), Tavo::eOk);
    EXPECT_TRUE(def.isInvisible() && def.isPreset() && def.lockPositionInBlock());
    EXPECT_FALSE(def.isConstant() || def.isVerifiable());
    ASSERT_EQ(def.setInvisible(false), Tavo::eOk);
    EXPECT_FALSE(def.isInvisible());
    EXPECT_TRUE(def.isPreset() && def.lockPositionInBlock());

    // The filed flags replace the four classic bits and keep the lock bit.
    KtDbAttributeImp *imp = attTestImp(&def);
    // 0xF5 is 1111 0101 in binary. Only the low four bits count: 1 is invisible and 4 is
    // verifiable, so the result is 5. Bit 8 is absent, so preset is cleared, while the lock set
    // earlier is held apart from these bits and survives.
    imp->disassembleFlags(0xF5);
    EXPECT_EQ(imp->assembleFlags(), 5);
    EXPECT_TRUE(def.isInvisible() && def.isVerifiable() && def.lockPositionInBlock());
    EXPECT_FALSE(def.isPreset());

    KtDbAttribute attribute(KtGePoint3d(4, 5, 0), L"value", L"T2");
    EXPECT_STREQ(attribute.tagConst(), L"T2");
    EXPECT_STREQ(attribute.textStringConst(), L"value");
    EXPECT_EQ(attribute.fieldLength(), 0);
    ASSERT_EQ(attribute.setFieldLength(12), Tavo::eOk);
    EXPECT_EQ(attribute.fieldLength(), 12);
    ASSERT_EQ(attribute.setLockPositionInBlock(true), Tavo::eOk);
    EXPECT_TRUE(attribute.isReallyLocked());

    _GUID a{};
    _GUID d{};
    ASSERT_EQ(attribute.getClassID(&a), Tavo::eOk);
    ASSERT_EQ(def.getClassID(&d), Tavo::eOk);
    // Attributes and definitions answer with the same class id here; only its first field is
    // compared.
    EXPECT_EQ(a.Data1, 0xF54C9E9FU);
    EXPECT_EQ(d.Data1, 0xF54C9E9FU);
}

TEST_F(KtDbAttributeTest, SetAttributeFromBlockMapsTheDefinitionThroughTheBlock)
{
    // Each case gives the block's matrix and the placement expected after it. The definition
    // starts at (1, 2, 0) with height 2.5 and rotation 0.5, so the half turn, for example, has to
    // give (-1, -2, 0) and 0.5 plus pi.
    struct Case
    {
        const char *name;
        KtGeMatrix3d block;
        KtGePoint3d position;
        KtGeVector3d normal;
        double rotation;
        double height;
    };

    const double oblique = 15.0 * kAttTestPi / 180.0;
    KtGeMatrix3d mirror;
    // Negating the x scale turns (1, 2, 0) into (-1, 2, 0). A reflection cannot be expressed by
    // rotation alone, so the attribute's normal is expected to flip to -z.
    mirror(0, 0) = -1.0;
    const Case cases[] = {
            {"identity", KtGeMatrix3d::kIdentity, {1, 2, 0}, {0, 0, 1}, 0.5, 2.5},
            {"half turn",
             KtGeMatrix3d::rotation(kAttTestPi, KtGeVector3d::kZAxis),
             {-1, -2, 0},
             {0, 0, 1},
             0.5 + kAttTestPi,
             2.5},
            {"scaled", KtGeMatrix3d::scaling(2.0), {2, 4, 0}, {0, 0, 1}, 0.5, 5.0},
            {"mirrored", mirror, {-1, 2, 0}, {0, 0, -1}, 0.5, 2.5},
    };
    std::unique_ptr<KtDbAttributeDefinition> def = definition();
    // Flags, field length and alignment point are set besides the placement, so the test also
    // notices if the mapping carries over the geometry but drops the attribute's own data.
    ASSERT_EQ(def->setConstant(true), Tavo::eOk);
    ASSERT_EQ(def->setLockPositionInBlock(true), Tavo::eOk);
    ASSERT_EQ(def->setFieldLength(7), Tavo::eOk);
    ASSERT_EQ(def->setAlignmentPoint(KtGePoint3d(4, 6, 0)), Tavo::eOk);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new attribute for each matrix keeps the results independent; mapping one attribute
        // repeatedly could hide a value left over from the case before.
        KtDbAttribute attribute;
        ASSERT_EQ(attribute.setAttributeFromBlock(def.get(), c.block), Tavo::eOk);
        EXPECT_STREQ(attribute.tagConst(), L"TAG");
        EXPECT_STREQ(attribute.textStringConst(), L"v");
        EXPECT_TRUE(attribute.isConstant() && attribute.lockPositionInBlock());
        EXPECT_EQ(attribute.fieldLength(), 7);
        EXPECT_TRUE(attribute.position().isEqualTo(c.position));
        // The expected point is computed with the same matrix instead of being listed per case;
        // the half turn takes (4, 6, 0) to (-4, -6, 0).
        KtGePoint3d alignment(4, 6, 0);
        alignment.transformBy(c.block);
        EXPECT_TRUE(attribute.alignmentPoint().isEqualTo(alignment));
        EXPECT_TRUE(attribute.normal().isEqualTo(c.normal));
        EXPECT_NEAR(attribute.height(), c.height, 1e-9);
        // Width factor and oblique angle are relative to the text itself, so they stay at 0.8 and
        // 15 degrees even where the height doubles.
        EXPECT_NEAR(attribute.widthFactor(), 0.8, 1e-9);
        EXPECT_NEAR(attribute.oblique(), oblique, 1e-9);
        // The rotation is measured in the plane given by the normal, so the plain number is
        // compared only while that plane faces up. The mirrored case relies on the direction check
        // below.
        if (c.normal.z > 0) {
            EXPECT_NEAR(attribute.rotation(), c.rotation, 1e-9);
        }
        // The text's own direction, whatever plane it lies in, is the mapped one.
        KtGeVector3d direction = KtGeVector3d::kXAxis;
        direction.rotateBy(0.5, KtGeVector3d::kZAxis);
        // The matrix may scale, and doubling would leave a vector of length 2, so it is normalized
        // before it is compared with a unit vector.
        direction.transformBy(c.block).normalize();
        KtGeVector3d own = KtGeVector3d::kXAxis;
        own.rotateBy(attribute.rotation(), KtGeVector3d::kZAxis);
        // For the normal -z the plane's x axis is the world's -x and its y axis stays y. A
        // rotation of 0.5 then points to (-cos 0.5, sin 0.5), which is the definition's direction
        // after the mirror.
        own.transformBy(KtGeMatrix3d::planeToWorld(attribute.normal()));
        EXPECT_TRUE(own.isEqualTo(direction)) << own.x << " " << own.y << " " << own.z;
    }

    // Without a definition the attribute is mapped from its own values.
    KtDbAttribute own(KtGePoint3d(1, 0, 0), L"x", L"T");
    ASSERT_EQ(own.setHeight(1.0), Tavo::eOk);
    // The null definition leaves the attribute's own values as the source: x goes from 1 to 3 and
    // the height from 1 to 3, while the width factor is a ratio and stays at 1.
    ASSERT_EQ(own.setAttributeFromBlock(nullptr, KtGeMatrix3d::scaling(3.0)), Tavo::eOk);
    EXPECT_TRUE(own.position().isEqualTo(KtGePoint3d(3, 0, 0)));
    EXPECT_NEAR(own.height(), 3.0, 1e-9);
    EXPECT_NEAR(own.widthFactor(), 1.0, 1e-9);
}

TEST_F(KtDbAttributeTest, TransformRefusesANonUniformScale)
{
    KtDbAttribute attribute(KtGePoint3d(1, 1, 0), L"x", L"T");
    KtGeMatrix3d stretch;
    // Only x is doubled. Text has a single height and cannot follow a stretch along one axis, so
    // both ways of applying the matrix must refuse it.
    stretch(0, 0) = 2.0;
    EXPECT_EQ(attribute.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_EQ(attribute.setAttributeFromBlock(stretch), Tavo::eCannotScaleNonUniformly);
    // The refusal must come before anything is changed. The move that follows starts from the same
    // (1, 1, 0) and so ends at (2, 1, 0).
    EXPECT_TRUE(attribute.position().isEqualTo(KtGePoint3d(1, 1, 0)));
    ASSERT_EQ(attribute.setAttributeFromBlock(KtGeMatrix3d::translation(KtGeVector3d(1, 0, 0))),
              Tavo::eOk);
    EXPECT_TRUE(attribute.position().isEqualTo(KtGePoint3d(2, 1, 0)));
}

TEST_F(KtDbAttributeTest, TheMultilineFormMovesWithTheAttribute)
{
    KtDbAttribute attribute(KtGePoint3d(1, 0, 0), L"x", L"T");
    // The attribute keeps this very object rather than a copy, as the pointer comparison below
    // shows, so the test must not delete it after handing it over.
    auto *mtext = new KtDbMText;
    ASSERT_EQ(mtext->setLocation(KtGePoint3d(1, 1, 0)), Tavo::eOk);
    ASSERT_EQ(mtext->setTextHeight(1.0), Tavo::eOk);
    ASSERT_EQ(mtext->setWidth(4.0), Tavo::eOk);
    ASSERT_EQ(mtext->setContents(L"{\\C1;a}\\Pb"), Tavo::eOk);
    ASSERT_EQ(attribute.setMTextAttribute(mtext), Tavo::eOk);

    // A quarter turn about the origin at twice the size, then a move.
    const KtGeMatrix3d xform = KtGeMatrix3d::translation(KtGeVector3d(10, 0, 0))
                               * KtGeMatrix3d::rotation(M_PI / 2, KtGeVector3d::kZAxis)
                               * KtGeMatrix3d::scaling(2.0);
    // The matrices act from right to left. The form's point (1, 1, 0) is scaled to (2, 2, 0),
    // turned to (-2, 2, 0) and moved to (8, 2, 0); the attribute's (1, 0, 0) goes through (2, 0,
    // 0) and (0, 2, 0) to (10, 2, 0).
    ASSERT_EQ(attribute.transformBy(xform), Tavo::eOk);
    const KtDbMText *form = attribute.getMTextAttributeConst();
    ASSERT_EQ(form, mtext);
    EXPECT_TRUE(form->location().isEqualTo(KtGePoint3d(8, 2, 0)));
    EXPECT_TRUE(form->direction().isEqualTo(KtGeVector3d::kYAxis));
    EXPECT_TRUE(form->normal().isEqualTo(KtGeVector3d::kZAxis));
    // Lengths follow the scale alone: the height goes from 1 to 2 and the width from 4 to 8. The
    // turn shows only in the direction, which goes from x to y.
    EXPECT_NEAR(form->textHeight(), 2.0, 1e-9);
    EXPECT_NEAR(form->width(), 8.0, 1e-9);
    EXPECT_TRUE(attribute.position().isEqualTo(KtGePoint3d(10, 2, 0)));

    // A refused matrix leaves the form where it was.
    KtGeMatrix3d stretch;
    stretch(0, 0) = 2.0;
    // The attribute and its form have to stay together, so a matrix that the attribute refuses
    // must not have reached the form first.
    EXPECT_EQ(attribute.transformBy(stretch), Tavo::eCannotScaleNonUniformly);
    EXPECT_TRUE(form->location().isEqualTo(KtGePoint3d(8, 2, 0)));
}

TEST_F(KtDbAttributeTest, AttmodeDecidesWhetherAnAttributeIsHidden)
{
    struct Case
    {
        short attmode;
        bool invisible;
        bool hidden;
    };

    // Mode 0 hides even an attribute that is not invisible, mode 1 follows the attribute's own
    // flag, and mode 2 shows even an invisible one.
    const Case cases[] = {{0, false, true},
                          {1, false, false},
                          {1, true, true},
                          {2, true, false},
                          {2, false, false}};
    auto *attribute = new KtDbAttribute(KtGePoint3d::kOrigin, L"v", L"T");
    KtDbObject *object = attribute;
    ASSERT_EQ(db->addKtDbObject(attribute), Tavo::eOk);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.attmode << " " << c.invisible);
        ASSERT_EQ(db->setAttmode(c.attmode), Tavo::eOk);
        ASSERT_EQ(attribute->setInvisible(c.invisible), Tavo::eOk);
        // Bit 16 of the returned flags says that the attribute is hidden. Null traits are enough
        // here because only the return value is examined.
        EXPECT_EQ((attTestImp(attribute)->setAttributes(nullptr) & 16) != 0, c.hidden);
    }
    // Once added, the attribute belongs to the database. The test closes it and must not delete
    // it.
    EXPECT_EQ(object->close(), Tavo::eOk);

    // Outside a database the attribute's own flag decides.
    KtDbAttribute loose;
    ASSERT_EQ(loose.setInvisible(true), Tavo::eOk);
    EXPECT_NE(attTestImp(&loose)->setAttributes(nullptr) & 16, 0U);
}

namespace {

/// Answers ATTMODE with the value under test, or reads nothing.
class AttTestAttmodeServices : public PvDbTestInternalServices
{
public:
    // Answers only ATTMODE, and only with a place to write to; otherwise the result buffer is left
    // untouched. A null name is replaced before the string is built, because constructing a
    // std::wstring from a null pointer is undefined.
    int pvGetSystemVar(const wchar_t *name, resbuf *value) override
    {
        if (!answers || !value || std::wstring(name ? name : L"") != L"ATTMODE")
            return -5001;
        value->restype = RB_SHORT;
        value->resval.rint = attmode;
        return 5100;
    }

    bool answers = true;
    short attmode = 1;
};

} // namespace

TEST_F(KtDbAttributeTest, TheHostsAttmodeGovernsAttributesAndDefinitions)
{
    // The host is a local object registered for the whole process, so the test ends by setting the
    // registration back to null before the object goes out of scope.
    PvDbTestHostWith<AttTestAttmodeServices> host;
    (void)ktdbSetHostApplicationServices(&host);

    struct Case
    {
        bool answers;
        short attmode;
        bool hidden;
    };

    // The drawing says 1; the host's answer, when it gives one, decides instead.
    const Case cases[] = {{true, 0, true}, {true, 2, false}, {true, 1, true}, {false, 2, true}};
    // Both objects below are invisible, so the drawing's mode 1 would hide them. An answer of 2
    // therefore shows them, while in the last case the host refuses, its 2 is ignored and they are
    // hidden after all.
    ASSERT_EQ(db->setAttmode(1), Tavo::eOk);
    auto *attribute = new KtDbAttribute(KtGePoint3d::kOrigin, L"v", L"T");
    ASSERT_EQ(attribute->setInvisible(true), Tavo::eOk);
    ASSERT_EQ(db->addKtDbObject(attribute), Tavo::eOk);
    const KtDbObjectId block = addClosedRecord(L"Block");
    std::unique_ptr<KtDbAttributeDefinition> made = definition();
    // Inside a block only a constant definition is drawn. Without this flag no text would be
    // recorded even in mode 2, and the visible case could not be told from the hidden ones.
    ASSERT_EQ(made->setConstant(true), Tavo::eOk);
    ASSERT_EQ(made->setInvisible(true), Tavo::eOk);
    // The release hands the definition over to the database; from here on it is reached only
    // through its id.
    const KtDbObjectId inBlock = appendClosed(block, made.release());
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.answers << " " << c.attmode);
        host.internal.answers = c.answers;
        host.internal.attmode = c.attmode;
        // The attribute was opened once, before the loop, and stays open, so its answer has to
        // follow the host's setting at the time of the call and not one read earlier.
        EXPECT_EQ((attTestImp(attribute)->setAttributes(nullptr) & 16) != 0, c.hidden);
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, inBlock, KtDb::kForRead), Tavo::eOk);
        AttTestDraw draw(kKtGiStandardDisplay);
        // Drawing reports success even when the definition is hidden, so visibility is judged from
        // the recorded strings. Each pass has its own recorder, which starts empty.
        EXPECT_TRUE(object->worldDraw(&draw));
        EXPECT_EQ(draw.recorder().texts.empty(), c.hidden);
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
    EXPECT_EQ(attribute->close(), Tavo::eOk);
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST_F(KtDbAttributeTest, DefinitionDrawsItsTagOutsideBlocksAndOnlyConstantsInside)
{
    // Not in a database: the tag.
    {
        std::unique_ptr<KtDbAttributeDefinition> loose = definition();
        // Being in no database, this definition has no owning block to consult, and its tag is
        // what a user placing it would see.
        AttTestDraw draw(kKtGiStandardDisplay);
        EXPECT_TRUE(loose->worldDraw(&draw));
        EXPECT_EQ(draw.recorder().texts, (std::vector<std::wstring>{L"TAG"}));
    }
    // In model space: the tag.
    const KtDbObjectId model = addClosedRecord(L"*Model_Space");
    // The database has to know the record's id as its model space; this is what sets the
    // definition appended next apart from one in an ordinary block.
    KtDbSystemInternals::getImpDatabase(db.get())->setModelSpace(model);
    const KtDbObjectId inModel = appendClosed(model, definition().release());
    {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, inModel, KtDb::kForRead), Tavo::eOk);
        AttTestDraw draw(kKtGiStandardDisplay);
        EXPECT_TRUE(object->worldDraw(&draw));
        EXPECT_EQ(draw.recorder().texts, (std::vector<std::wstring>{L"TAG"}));
        EXPECT_EQ(object->close(), Tavo::eOk);
    }

    // In a block: the default value of a constant definition, by ATTMODE.
    struct Case
    {
        bool constant;
        bool invisible;
        short attmode;
        bool drawn;
    };

    // A definition that is not constant stays undrawn although it is visible, since each block
    // insertion shows its own attribute instead. For a constant one the invisible flag counts in
    // mode 1 and is overridden in mode 2.
    const Case cases[] = {{false, false, 1, false},
                          {true, false, 1, true},
                          {true, true, 0, false},
                          {true, true, 1, false},
                          {true, true, 2, true}};
    const KtDbObjectId block = addClosedRecord(L"Block");
    const KtDbObjectId inBlock = appendClosed(block, definition().release());
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.constant << c.invisible << c.attmode);
        ASSERT_EQ(db->setAttmode(c.attmode), Tavo::eOk);
        KtDbObject *object = nullptr;
        // Opened for writing because each case changes the flags, and closed at the end of the
        // pass so that the next one can open it again.
        ASSERT_EQ(ktdbOpenKtDbObject(object, inBlock, KtDb::kForWrite), Tavo::eOk);
        auto *def = KtDbAttributeDefinition::cast(object);
        ASSERT_EQ(def->setConstant(c.constant), Tavo::eOk);
        ASSERT_EQ(def->setInvisible(c.invisible), Tavo::eOk);
        AttTestDraw draw(kKtGiStandardDisplay);
        EXPECT_TRUE(def->worldDraw(&draw));
        // What appears in a block is the value "v", not the tag "TAG" that the same definition
        // draws in model space.
        EXPECT_EQ(draw.recorder().texts,
                  c.drawn ? std::vector<std::wstring>{L"v"} : std::vector<std::wstring>{});
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
}

TEST_F(KtDbAttributeTest, DefinitionAlignsForItsTagAndKeepsItsValue)
{
    KtDbAttributeDefinition def(KtGePoint3d::kOrigin, L"v", L"A LONG TAG", L"");
    ASSERT_EQ(def.setHeight(1.0), Tavo::eOk);
    ASSERT_EQ(def.setHorizontalMode(KtDb::kTextRight), Tavo::eOk);
    ASSERT_EQ(def.setAlignmentPoint(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    // A plain text holding the tag serves as the yardstick, with the same height, justification
    // and point. Comparing positions avoids a fixed number that would depend on the font's widths.
    KtDbText asTag(KtGePoint3d::kOrigin, L"A LONG TAG");
    ASSERT_EQ(asTag.setHeight(1.0), Tavo::eOk);
    ASSERT_EQ(asTag.setHorizontalMode(KtDb::kTextRight), Tavo::eOk);
    ASSERT_EQ(asTag.setAlignmentPoint(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    ASSERT_EQ(def.adjustAlignment(db.get()), Tavo::eOk);
    ASSERT_EQ(asTag.adjustAlignment(db.get()), Tavo::eOk);
    EXPECT_TRUE(def.position().isEqualTo(asTag.position()))
            << def.position().x << " " << asTag.position().x;
    // The tag is only what gets measured; the alignment must not leave it behind as the
    // definition's text.
    EXPECT_STREQ(def.textStringConst(), L"v");
    // The value alone would have been placed elsewhere.
    KtDbText asValue(KtGePoint3d::kOrigin, L"v");
    ASSERT_EQ(asValue.setHeight(1.0), Tavo::eOk);
    ASSERT_EQ(asValue.setHorizontalMode(KtDb::kTextRight), Tavo::eOk);
    ASSERT_EQ(asValue.setAlignmentPoint(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    ASSERT_EQ(asValue.adjustAlignment(db.get()), Tavo::eOk);
    // Right-justified text starts to the left of x = 10 by its own width. The single letter is
    // narrower than the tag, so its start lies elsewhere, and equal positions would mean that the
    // value had been measured.
    EXPECT_FALSE(def.position().isEqualTo(asValue.position()));
}

TEST_F(KtDbAttributeTest, DefinitionListShowsItsFlagsAndPrompt)
{
    AttTestListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    std::unique_ptr<KtDbAttributeDefinition> def = definition();
    ASSERT_EQ(def->setInvisible(true), Tavo::eOk);
    ASSERT_EQ(def->setPreset(true), Tavo::eOk);
    def->list();
    // Each fragment is searched for on its own, so the test fixes the wording and the spacing but
    // not the order of the lines.
    for (const wchar_t *line : {L"Tag:  TAG", L"Prompt:  Value?", L"Default Value:  v",
                                L"Attribute Flags:  Invisible, Preset (no prompting)",
                                L"Field length:", L"Relative X scale factor:", L"Oblique angle:"})
        EXPECT_NE(host.shown.find(line), std::wstring::npos) << line << "\n" << host.shown;

    // Needed for the negative check below: the first listing contains "Value?" and would otherwise
    // still be found.
    host.shown.clear();
    ASSERT_EQ(def->setInvisible(false), Tavo::eOk);
    ASSERT_EQ(def->setPreset(false), Tavo::eOk);
    // A constant attribute is never asked for, so its prompt is left out of the listing.
    ASSERT_EQ(def->setConstant(true), Tavo::eOk);
    def->list();
    EXPECT_NE(host.shown.find(L"Attribute Flags:  Constant"), std::wstring::npos) << host.shown;
    EXPECT_EQ(host.shown.find(L"Value?"), std::wstring::npos) << host.shown;

    host.shown.clear();
    // With no flag left, the line has to say Normal rather than end after its heading.
    ASSERT_EQ(def->setConstant(false), Tavo::eOk);
    def->list();
    EXPECT_NE(host.shown.find(L"Attribute Flags:  Normal"), std::wstring::npos) << host.shown;
    (void)ktdbSetHostApplicationServices(nullptr);
}

// The position lines follow the horizontal mode, the generation line the mirror flags and the
// style's vertical flag, and the fitted modes name themselves only on the baseline.
TEST_F(KtDbAttributeTest, DefinitionListNamesPlacementGenerationAndAlignment)
{
    // The database needs a style table before one can be opened for writing and the two styles
    // added.
    addTextStyleTable();
    KtDbObjectId plainId;
    KtDbObjectId verticalId;
    {
        KtDbTextStyleTable *styles = nullptr;
        ASSERT_EQ(db->getTextStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
        // The pointer itself tells the styles apart: the pass for verticalId makes the vertical
        // one. Adding the record to the table fills in the id, which the cases use later.
        for (KtDbObjectId *id : {&plainId, &verticalId}) {
            auto *style = new KtDbTextStyleTableRecord;
            ASSERT_EQ(style->setName(id == &plainId ? L"Plain" : L"Upright"), Tavo::eOk);
            style->setIsVertical(id == &verticalId);
            ASSERT_EQ(styles->add(*id, style), Tavo::eOk);
            ASSERT_EQ(style->close(), Tavo::eOk);
        }
        ASSERT_EQ(styles->close(), Tavo::eOk);
    }

    struct Case
    {
        int horizontal;
        int vertical;
        bool mirroredX;
        bool mirroredY;
        bool verticalStyle;
        // Parts of the expected output, matched letter for letter including the blanks that pad
        // the numbers. A case lists only the lines it is concerned with.
        std::vector<std::wstring> lines;
    };

    // The position is (1, 2) and the alignment point (7, 8), so the coordinates printed reveal
    // which point was chosen: left text shows the first, aligned and fitted text both, and the
    // rest the second. Mirroring in X reads as Backward, mirroring in Y as Upside-down.
    const Case cases[] = {
            {0,
             0,
             false,
             false,
             false,
             {L"Text style:  Plain", L"Insertion point:  X=   1.000000  Y=   2.000000",
              L"Generation:  Normal", L"Vertical alignment:  Baseline",
              L"Horizontal alignment:  Left"}},
            {1,
             3,
             true,
             false,
             false,
             {L"Insertion point:  X=   7.000000  Y=   8.000000", L"Generation:  Backward",
              L"Vertical alignment:  Top", L"Horizontal alignment:  Center"}},
            {2,
             1,
             false,
             true,
             false,
             {L"Insertion point:  X=   7.000000", L"Generation:  Upside-down",
              L"Vertical alignment:  Bottom", L"Horizontal alignment:  Right"}},
            {3,
             0,
             true,
             true,
             false,
             {L"First alignment point:  X=   1.000000  Y=   2.000000",
              L"Second alignment point:  X=   7.000000  Y=   8.000000",
              L"Generation:  Backward and Upside-down", L"Horizontal alignment:  Aligned"}},
            {4,
             0,
             true,
             true,
             true,
             {L"Insertion point:  X=   7.000000",
              L"Generation:  Backward ,Upside-down and Vertical",
              L"Horizontal alignment:  Middle"}},
            {5,
             0,
             true,
             false,
             true,
             {L"First fit point:  X=   1.000000", L"Second fit point:  X=   7.000000",
              L"Generation:  Backward and Vertical", L"Horizontal alignment:  Fitted"}},
            {5,
             2,
             false,
             true,
             true,
             {L"Generation:  Upside-down and Vertical", L"Vertical alignment:  Middle",
              L"Horizontal alignment:"}},
            {0, 0, false, false, true, {L"Generation:  Vertical"}},
    };
    AttTestListHost host;
    (void)ktdbSetHostApplicationServices(&host);
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.horizontal << " " << c.vertical);
        std::unique_ptr<KtDbAttributeDefinition> def = definition();
        ASSERT_EQ(def->setTextStyle(c.verticalStyle ? verticalId : plainId), Tavo::eOk);
        ASSERT_EQ(def->setHorizontalMode(static_cast<KtDb::TextHorzMode>(c.horizontal)), Tavo::eOk);
        ASSERT_EQ(def->setVerticalMode(static_cast<KtDb::TextVertMode>(c.vertical)), Tavo::eOk);
        ASSERT_EQ(def->setAlignmentPoint(KtGePoint3d(7, 8, 0)), Tavo::eOk);
        ASSERT_EQ(def->mirrorInX(c.mirroredX), Tavo::eOk);
        ASSERT_EQ(def->mirrorInY(c.mirroredY), Tavo::eOk);
        // One host serves all the cases, so the text of the previous listing has to go before the
        // next one is searched.
        host.shown.clear();
        def->list();
        for (const std::wstring &line : c.lines)
            EXPECT_NE(host.shown.find(line), std::wstring::npos) << line << "\n" << host.shown;
        // The fitted modes off the baseline name no alignment.
        if (c.horizontal == 5 && c.vertical != 0) {
            // The heading is still expected in this case, but without a name after it. Searching
            // for the name alone tells the two situations apart.
            EXPECT_EQ(host.shown.find(L"Fitted"), std::wstring::npos) << host.shown;
        }
    }
    // Without a style record there is neither a style line nor a generation line.
    std::unique_ptr<KtDbAttributeDefinition> unstyled = definition();
    // The shared definition is given no text style, so no record can be opened for it.
    host.shown.clear();
    unstyled->list();
    EXPECT_EQ(host.shown.find(L"Text style:"), std::wstring::npos) << host.shown;
    EXPECT_EQ(host.shown.find(L"Generation:"), std::wstring::npos) << host.shown;
    (void)ktdbSetHostApplicationServices(nullptr);
}

TEST_F(KtDbAttributeTest, DwgFieldsRoundTripByVersion)
{
    // The three versions lie on both sides of AC1018, the last one without the lock flag, so each
    // pass covers either its loss or its survival.
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1021, KtDb::kDwgAC1024}) {
        SCOPED_TRACE(static_cast<int>(version));
        std::unique_ptr<KtDbAttributeDefinition> def = definition();
        ASSERT_EQ(def->setVerifiable(true), Tavo::eOk);
        ASSERT_EQ(def->setLockPositionInBlock(true), Tavo::eOk);
        ASSERT_EQ(def->setFieldLength(9), Tavo::eOk);
        // The multiline form is not part of the record in a file: the prompt after it reads
        // back all the same.
        ASSERT_EQ(def->convertIntoMTextAttributeDefinition(true), Tavo::eOk);
        // Makes sure that there is a form to leave out; without it the check that the copy is not
        // multiline would prove nothing.
        ASSERT_TRUE(def->isMTextAttributeDefinition());
        KtDbAttributeDefinition copy;
        dwgRoundTrip(*def, copy, version, db.get());
        EXPECT_STREQ(copy.tagConst(), L"TAG");
        EXPECT_STREQ(copy.promptConst(), L"Value?");
        EXPECT_STREQ(copy.textStringConst(), L"v");
        EXPECT_EQ(copy.fieldLength(), 9);
        EXPECT_TRUE(copy.isVerifiable());
        // A definition read from AC1015 comes back unlocked; one read from AC1021 or AC1024 keeps
        // the lock.
        EXPECT_EQ(copy.lockPositionInBlock(), version > KtDb::kDwgAC1018);
        EXPECT_FALSE(copy.isMTextAttributeDefinition());
        // Read from a file without its form, it is a justified single-line definition, which
        // its alignment point places.
        EXPECT_EQ(copy.horizontalMode(), def->horizontalMode());
        EXPECT_EQ(copy.verticalMode(), def->verticalMode());
        EXPECT_TRUE(copy.alignmentPoint().isEqualTo(def->alignmentPoint()));

        KtDbAttribute attribute(KtGePoint3d(3, 4, 0), L"value", L"T");
        ASSERT_EQ(attribute.setInvisible(true), Tavo::eOk);
        KtDbAttribute attributeCopy;
        dwgRoundTrip(attribute, attributeCopy, version, db.get());
        EXPECT_STREQ(attributeCopy.tagConst(), L"T");
        EXPECT_STREQ(attributeCopy.textStringConst(), L"value");
        EXPECT_TRUE(attributeCopy.isInvisible());
    }
}

TEST_F(KtDbAttributeTest, DxfDefinitionWritesVersionAndLockAndReadsThemBack)
{
    std::unique_ptr<KtDbAttributeDefinition> def = definition();
    ASSERT_EQ(def->setLockPositionInBlock(true), Tavo::eOk);
    ASSERT_EQ(def->setInvisible(true), Tavo::eOk);
    ASSERT_EQ(def->setFieldLength(4), Tavo::eOk);
    AttTestOutFiler file(db.get(), KtDb::kDwgAC1024);
    ASSERT_EQ(def->dxfOutFields(&file), Tavo::eOk);
    // The first 280 is the version and the last the lock, told apart only by their place; between
    // them stand prompt, tag and flags. The field length of 4 was set but gets no 73 group in a
    // file.
    EXPECT_EQ(file.codesAfter(L"AcDbAttributeDefinition"),
              (std::vector<short>{280, 3, 2, 70, 280}));
    AttTestOutFiler bag(db.get(), KtDb::kDwgAC1024, KtDb::kBagFiler);
    ASSERT_EQ(def->dxfOutFields(&bag), Tavo::eOk);
    // A bag filer receives two more groups, 73 for the field length and 74 for the vertical mode,
    // placed between the flags and the lock.
    EXPECT_EQ(bag.codesAfter(L"AcDbAttributeDefinition"),
              (std::vector<short>{280, 3, 2, 70, 73, 74, 280}));

    // Groups of an embedded object do not reach the definition's own values.
    PvEntityDxfGroups input(db.get(),
                            "8\n0\n100\nAcDbText\n10\n1\n20\n2\n30\n0\n40\n2\n1\nv\n"
                            "100\nAcDbAttributeDefinition\n280\n0\n3\nAsk\n2\nTAG\n70\n1\n"
                            "73\n5\n280\n1\n101\nEmbedded Object\n3\nOther\n73\n9\n",
                            false, "ATTDEF");
    // Lets each class's reader stop at the next 100 marker, so that the text groups and the
    // definition's groups, which reuse codes, are read by their own class.
    input.filer->haltAtClassBoundries(true);
    KtDbAttributeDefinition read;
    // The definition's own groups give the prompt "Ask" and the field length 5. The 3 and 73
    // behind the 101 marker carry "Other" and 9 and must not overwrite them.
    ASSERT_EQ(read.dxfInFields(input.filer.get()), Tavo::eOk);
    EXPECT_STREQ(read.tagConst(), L"TAG");
    EXPECT_STREQ(read.promptConst(), L"Ask");
    EXPECT_TRUE(read.isInvisible());
    // Two 280 groups come in, first 0 and then 1. The lock must come from the second; taking it
    // from the first would leave the definition unlocked.
    EXPECT_TRUE(read.lockPositionInBlock());
    EXPECT_EQ(read.fieldLength(), 5);
    EXPECT_TRUE(read.position().isEqualTo(KtGePoint3d(1, 2, 0)));
}

TEST_F(KtDbAttributeTest, DxfAttributeRoundTripsItsGroups)
{
    KtDbAttribute attribute(KtGePoint3d(3, 4, 0), L"value", L"T");
    ASSERT_EQ(attribute.setLockPositionInBlock(true), Tavo::eOk);
    // The vertical mode is moved off the baseline so that group 74 is written; an attribute left
    // on the baseline writes none.
    ASSERT_EQ(attribute.setVerticalMode(KtDb::kTextTop), Tavo::eOk);
    AttTestOutFiler file(db.get(), KtDb::kDwgAC1027);
    ASSERT_EQ(attribute.dxfOutFields(&file), Tavo::eOk);
    // Unlike a definition, an attribute writes no version group in front of its tag, so the only
    // 280 here is the lock.
    EXPECT_EQ(file.codesAfter(L"AcDbAttribute"), (std::vector<short>{2, 70, 74, 280}));
    AttTestOutFiler old(db.get(), KtDb::kDwgAC1018);
    ASSERT_EQ(attribute.dxfOutFields(&old), Tavo::eOk);
    // For AC1018 the lock group is left out although the attribute is locked; the other groups
    // stay the same.
    EXPECT_EQ(old.codesAfter(L"AcDbAttribute"), (std::vector<short>{2, 70, 74}));

    PvEntityDxfGroups input(db.get(),
                            "8\n0\n100\nAcDbText\n10\n3\n20\n4\n30\n0\n40\n2\n1\nvalue\n"
                            "100\nAcDbAttribute\n280\n0\n2\nT\n70\n8\n74\n3\n280\n1\n",
                            false, "ATTRIB");
    input.filer->haltAtClassBoundries(true);
    KtDbAttribute read;
    // The input does begin with a 280 of value 0, so the reader has to accept a version group that
    // the writer does not produce. Flags of 8 mean preset, and 74 with 3 means top.
    ASSERT_EQ(read.dxfInFields(input.filer.get()), Tavo::eOk);
    EXPECT_STREQ(read.tagConst(), L"T");
    EXPECT_STREQ(read.textStringConst(), L"value");
    EXPECT_TRUE(read.isPreset());
    EXPECT_TRUE(read.lockPositionInBlock());
    EXPECT_EQ(read.verticalMode(), KtDb::kTextTop);
}

TEST_F(KtDbAttributeTest, R12ReadersPlaceThePointsAndFillTheHeight)
{
    // Read back below: the input gives a height of 0, which the reader replaces with the drawing's
    // text size, 3.5.
    ASSERT_EQ(db->setTextsize(3.5), Tavo::eOk);
    PvEntityDxfGroups defInput(db.get(),
                               "8\n0\n10\n1\n20\n2\n11\n4\n21\n2\n38\n5\n40\n0\n1\nv\n3\nAsk\n"
                               "2\nTAG\n70\n2\n72\n2\n",
                               false, "ATTDEF");
    KtDbAttributeDefinition def;
    // Called on the implementation object directly because the R12 form has its own reader. It
    // holds no class markers, and group 38 carries the elevation, here 5, that becomes the z of
    // both points.
    ASSERT_EQ(attTestImp(&def)->dxfInFields_R12(defInput.filer.get()), Tavo::eOk);
    // Right-justified, its tag ends at its alignment point: its first point is placed left of
    // it on the same baseline, whatever the file held.
    EXPECT_TRUE(def.alignmentPoint().isEqualTo(KtGePoint3d(4, 2, 5)));
    EXPECT_LT(def.position().x, 4.0);
    EXPECT_DOUBLE_EQ(def.position().y, 2.0);
    EXPECT_DOUBLE_EQ(def.position().z, 5.0);
    EXPECT_DOUBLE_EQ(def.height(), 3.5);
    EXPECT_STREQ(def.promptConst(), L"Ask");
    // Flags of 2 mean constant, and 72 with 2 means right-justified.
    EXPECT_TRUE(def.isConstant());
    EXPECT_EQ(def.horizontalMode(), KtDb::kTextRight);

    // An attribute lies in the plane of its elevation as its definition does, and takes the
    // other coordinates and the normal alike.
    PvEntityDxfGroups attInput(db.get(),
                               "8\n0\n10\n1\n20\n2\n11\n4\n21\n2\n38\n5\n40\n2\n1\nv\n2\nT\n"
                               "70\n0\n72\n2\n210\n0\n220\n0\n230\n-1\n",
                               false, "ATTRIB");
    KtDbAttribute attribute;
    ASSERT_EQ(attTestImp(&attribute)->dxfInFields_R12(attInput.filer.get()), Tavo::eOk);
    // With the normal -z the file's x is counted along the world's -x and the elevation downwards,
    // so (4, 2) at elevation 5 becomes (-4, 2, -5).
    EXPECT_TRUE(attribute.normal().isEqualTo(-KtGeVector3d::kZAxis));
    EXPECT_TRUE(attribute.alignmentPoint().isEqualTo(KtGePoint3d(-4, 2, -5)));
    // The plane's x runs along the world's -x.
    EXPECT_GT(attribute.position().x, -4.0);
    EXPECT_DOUBLE_EQ(attribute.position().y, 2.0);
    EXPECT_DOUBLE_EQ(attribute.position().z, -5.0);
    EXPECT_STREQ(attribute.tagConst(), L"T");

    // The vertical mode goes as 74 alone: 73 is the field length of both kinds.
    ASSERT_EQ(def.setVerticalMode(KtDb::kTextTop), Tavo::eOk);
    // The vertical mode was set to top just before, because a definition on the baseline would
    // give no 74 to look for.
    AttTestOutFiler out(db.get(), KtDb::kDwgAC1009);
    ASSERT_EQ(attTestImp(&def)->dxfOutFields_R12(&out), Tavo::eOk);
    // Picks the attribute groups by code, since these R12 groups are not cut at a class marker.
    // The other codes belong to the text part and would only clutter the comparison.
    const auto ownCodes = [](const AttTestOutFiler &filer) {
        std::vector<short> own;
        for (const PvDbDxfGroup &group : filer.groups)
            if (group.code == 2 || group.code == 3 || group.code == 70 || group.code == 73
                || group.code == 74)
                own.push_back(group.code);
        return own;
    };
    EXPECT_EQ(ownCodes(out), (std::vector<short>{3, 2, 70, 74}));
    // An attribute has no prompt.
    AttTestOutFiler attOut(db.get(), KtDb::kDwgAC1009);
    ASSERT_EQ(attTestImp(&attribute)->dxfOutFields_R12(&attOut), Tavo::eOk);
    // This attribute is still on the baseline, so 74 is absent along with the prompt.
    EXPECT_EQ(ownCodes(attOut), (std::vector<short>{2, 70}));
}

TEST_F(KtDbAttributeTest, MultilineFormConvertsBothWays)
{
    KtDbAttribute attribute(KtGePoint3d(1, 1, 0), L"line", L"T");
    ASSERT_EQ(attribute.setHeight(2.0), Tavo::eOk);
    // The conversion builds a form from the single line. The baseline start (1, 1, 0) plus the
    // height of 2 gives the top left corner (1, 3, 0), and the attribute's vertical mode turns to
    // top to match.
    ASSERT_EQ(attribute.convertIntoMTextAttribute(true), Tavo::eOk);
    ASSERT_TRUE(attribute.isMTextAttribute());
    const KtDbMText *held = attribute.getMTextAttributeConst();
    EXPECT_EQ(attribute.verticalMode(), KtDb::kTextTop);
    EXPECT_EQ(held->attachment(), KtDbMText::kTopLeft);
    EXPECT_TRUE(held->location().isEqualTo(KtGePoint3d(1, 3, 0)));
    EXPECT_DOUBLE_EQ(held->textHeight(), 2.0);
    // Converting again changes nothing.
    ASSERT_EQ(attribute.convertIntoMTextAttribute(true), Tavo::eOk);
    // The same pointer shows that the existing form was kept and not rebuilt.
    EXPECT_EQ(attribute.getMTextAttributeConst(), held);
    // Unlike the Const getter, this one returns a copy that the caller must delete, hence the
    // unique_ptr.
    std::unique_ptr<KtDbMText> copy(attribute.getMTextAttribute());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), held);

    auto *mtext = new KtDbMText;
    ASSERT_EQ(mtext->setContents(L"{\\Lone}\\Ptwo \\{x\\} \\\\ end"), Tavo::eOk);
    // Replaces the form obtained earlier, so the pointer held must not be used from here on. The
    // attribute's text becomes the raw contents, formatting codes included.
    ASSERT_EQ(attribute.setMTextAttribute(mtext), Tavo::eOk);
    EXPECT_STREQ(attribute.textStringConst(), L"{\\Lone}\\Ptwo \\{x\\} \\\\ end");
    ASSERT_EQ(attribute.convertIntoMTextAttribute(false), Tavo::eOk);
    EXPECT_FALSE(attribute.isMTextAttribute());
    // Going back to a single line strips the formatting. The group braces, the \L code and the \P
    // break vanish with nothing in their place, so "one" and "two" join, while the escaped braces
    // and the doubled backslash become plain characters.
    EXPECT_STREQ(attribute.textStringConst(), L"onetwo {x} \\ end");

    // A definition's form is replaced as given, null included, and its value stays.
    KtDbAttributeDefinition def(KtGePoint3d::kOrigin, L"d", L"T", L"");
    // The definition takes over the new object. Its text remains "d" throughout, whereas an
    // attribute adopts the contents of the form it is given.
    ASSERT_EQ(def.setMTextAttributeDefinition(new KtDbMText), Tavo::eOk);
    EXPECT_TRUE(def.isMTextAttributeDefinition());
    ASSERT_EQ(def.setMTextAttributeDefinition(nullptr), Tavo::eOk);
    EXPECT_FALSE(def.isMTextAttributeDefinition());
    EXPECT_STREQ(def.textStringConst(), L"d");
}

TEST_F(KtDbAttributeTest, CopyAndBagFilersCarryTheMultilineForm)
{
    KtDbAttribute attribute(KtGePoint3d(1, 1, 0), L"first", L"T");
    auto *mtext = new KtDbMText;
    ASSERT_EQ(mtext->setContents(L"first\\Psecond"), Tavo::eOk);
    ASSERT_EQ(attribute.setMTextAttribute(mtext), Tavo::eOk);

    KtDbDwgCopyFiler copy;
    ASSERT_EQ(attribute.dwgOutFields(&copy), Tavo::eOk);
    // Writing leaves the filer at its end; it has to go back to the start before the same data can
    // be read.
    ASSERT_EQ(copy.seek(0, 0), Tavo::eOk);
    KtDbAttribute read;
    ASSERT_EQ(read.dwgInFields(&copy), Tavo::eOk);
    ASSERT_TRUE(read.isMTextAttribute());
    wchar_t *contents = read.getMTextAttributeConst()->contents();
    EXPECT_STREQ(contents, L"first\\Psecond");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    EXPECT_STREQ(read.tagConst(), L"T");

    // A single-line state read over a multiline one drops the form.
    KtDbAttribute single(KtGePoint3d(1, 1, 0), L"one", L"S");
    KtDbDwgCopyFiler second;
    ASSERT_EQ(single.dwgOutFields(&second), Tavo::eOk);
    ASSERT_EQ(second.seek(0, 0), Tavo::eOk);
    // Reads into the attribute that already holds a form. The new state has none, so the old form
    // must be dropped and not linger beside the text "one".
    ASSERT_EQ(read.dwgInFields(&second), Tavo::eOk);
    EXPECT_FALSE(read.isMTextAttribute());

    AttTestOutFiler bag(db.get(), KtDb::kDwgAC1027, KtDb::kBagFiler);
    ASSERT_EQ(attribute.dxfOutFields(&bag), Tavo::eOk);
    std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(bag.groups, L"AcDbAttribute");
    // The checks below index the fifth group, so the test has to stop here if there are fewer.
    ASSERT_GE(own.size(), 5U);
    EXPECT_EQ(own[4].code, 101);
    EXPECT_EQ(own[4].text, L"Embedded Object");
    AttTestOutFiler file(db.get(), KtDb::kDwgAC1027);
    ASSERT_EQ(attribute.dxfOutFields(&file), Tavo::eOk);
    // A file filer of the same version gets no embedded object; the form travels only in the bag
    // and the copy.
    EXPECT_FALSE(file.has(101));
}

TEST_F(KtDbAttributeTest, ClosingAfterAChangeRebuildsTheFormAndForgetsTheLoadedPosition)
{
    auto *attribute = new KtDbAttribute(KtGePoint3d(1, 1, 0), L"value", L"T");
    ASSERT_EQ(attribute->setHeight(1.0), Tavo::eOk);
    ASSERT_EQ(attribute->convertIntoMTextAttribute(true), Tavo::eOk);
    ASSERT_EQ(db->addKtDbObject(attribute), Tavo::eOk);
    const KtDbObjectId id = attribute->objectId();
    // Set by hand to imitate a position taken from a loaded drawing; the attribute is then closed
    // so that the change can be made in a separate open.
    attTestImp(attribute)->m_loadedPositionValid = 1;
    ASSERT_EQ(attribute->close(), Tavo::eOk);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    attribute = KtDbAttribute::cast(object);
    // Set again in this open, so that the 0 found later has to come from the change and the close
    // that follow.
    attTestImp(attribute)->m_loadedPositionValid = 1;
    // Top aligned since it became multiline: the alignment point places it.
    ASSERT_EQ(attribute->setAlignmentPoint(KtGePoint3d(5, 6, 0)), Tavo::eOk);
    // Only the attribute is changed, not its form. The two disagree until the close, which has to
    // bring the form up to date.
    ASSERT_EQ(attribute->setTextString(L"changed"), Tavo::eOk);
    ASSERT_EQ(attribute->close(), Tavo::eOk);

    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    attribute = KtDbAttribute::cast(object);
    EXPECT_EQ(attTestImp(attribute)->m_loadedPositionValid, 0);
    const KtDbMText *form = attribute->getMTextAttributeConst();
    ASSERT_NE(form, nullptr);
    wchar_t *contents = form->contents();
    EXPECT_STREQ(contents, L"changed");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    // Top left, one height above the new baseline.
    const KtGePoint3d expected = attribute->position() + KtGeVector3d(0, 1, 0);
    // The first point began at x = 1. A value beyond 4 shows that it was moved towards the new
    // alignment point at x = 5.
    EXPECT_GT(attribute->position().x, 4.0);
    EXPECT_TRUE(form->location().isEqualTo(expected))
            << form->location().x << " " << form->location().y;
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbAttributeTest, AMultilineDefinitionGivesItsAttributeACopyOfItsForm)
{
    std::unique_ptr<KtDbAttributeDefinition> def = definition();
    auto *mtext = new KtDbMText;
    ASSERT_EQ(mtext->setContents(L"a\\Pb"), Tavo::eOk);
    ASSERT_EQ(def->setMTextAttributeDefinition(mtext), Tavo::eOk);
    KtDbAttribute attribute;
    // The identity matrix leaves the placement alone, so the test is about the form only.
    ASSERT_EQ(attribute.setAttributeFromBlock(def.get(), KtGeMatrix3d::kIdentity), Tavo::eOk);
    ASSERT_TRUE(attribute.isMTextAttribute());
    // Two separate objects are required, since each owner disposes of its own form and a change to
    // one must not show in the other.
    EXPECT_NE(attribute.getMTextAttributeConst(), def->getMTextAttributeDefinitionConst());
    // The attribute's text is the form's raw contents and not the definition's single-line value
    // "v".
    EXPECT_STREQ(attribute.textStringConst(), L"a\\Pb");
}

TEST_F(KtDbAttributeTest, ACloneJoiningARecordMarksItsDefinitions)
{
    struct Case
    {
        bool layout;
        bool marked;
    };

    // An ordinary block must learn that it has definitions; a layout must not be marked, although
    // the same definition joins it.
    for (const Case &c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.layout);
        KtDbBlockTableRecord *record = addRecord(c.layout ? L"Layout" : L"Target");
        if (c.layout) {
            // The record's own id is used as the layout id. The unmarked result shows that having
            // a layout id is what makes the difference.
            ASSERT_EQ(record->setLayoutId(record->objectId()), Tavo::eOk);
        }
        auto *def = new KtDbAttributeDefinition(KtGePoint3d::kOrigin, L"v", L"T", L"");
        ASSERT_EQ(db->addKtDbObject(def), Tavo::eOk);
        // The owner is translated already: the entity base appends nothing.
        KtDbIdPair pair(def->objectId(), def->objectId(), true, false, true);
        KtDbIdMapping mapping;
        // Calls the attribute's own part of the step directly. Marking the record must not depend
        // on the base class having appended the entity.
        ASSERT_EQ(attTestImp(def)->appendToOwner(pair, record, mapping), Tavo::eOk);
        EXPECT_EQ(record->hasAttributeDefinitions(), c.marked);
        EXPECT_EQ(def->close(), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
    }
}
