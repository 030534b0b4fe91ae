#include "KtDbTextStyleTable.h"

#include "KtDbFunctions.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtFontServices.h"
#include "KtFontTable.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtRxDictionary.h"
#include "KtShxFont.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbRegStyleTestSupport.h"
#include "PvDbSymtabTestSupport.h"
#include "PvDbTestHost.h"
#include "PvFlatMemBufWrapper.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kTextStylePi = 3.141592653589793;

// The record's angles are in radians; the tables give degrees to stay readable.
double textStyleDegrees(double degrees)
{
    return degrees * kTextStylePi / 180.0;
}

// The cast is not checked at run time, so the object passed must be a text style record. The
// parameter is the general object type, so that an object opened by id can be passed directly.
KtDbTextStyleTableRecordImp *styleImp(KtDbObject *record)
{
    return static_cast<KtDbTextStyleTableRecordImp *>(KtDbSystemInternals::getImpObject(record));
}

// The "ACAD" extended data of record as (code, text or number) pairs after the 1001 group.
std::vector<std::wstring> acadData(const KtDbObject *record)
{
    std::vector<std::wstring> out;
    resbuf *data = record->xData(L"ACAD");
    // The first node names the application and is skipped. A null chain, from a record without
    // such data, gives an empty result.
    for (const resbuf *rb = data ? data->rbnext : nullptr; rb; rb = rb->rbnext) {
        // Groups of other types are passed over, so they do not show up in a comparison.
        if (rb->restype == 1000)
            out.push_back(L"1000 " + std::wstring(rb->resval.rstring ? rb->resval.rstring : L""));
        else if (rb->restype == 1071)
            out.push_back(L"1071 " + std::to_wstring(rb->resval.rlong));
    }
    (void)ktutRelRb(data);
    return out;
}

// GoogleTest builds a new fixture for each test, so styles, settings and names do not carry over
// from one test to the next.
class TextStyleTable : public ::testing::Test
{
protected:
    // Styles keep their TrueType data as extended data under the name ACAD, so that application is
    // registered before any record is made.
    void SetUp() override { base.addRegApp(L"ACAD"); }

    // A new style record added to the table under name, left open for write.
    KtDbTextStyleTableRecord *addStyle(const wchar_t *name, KtDbObjectId *id = nullptr)
    {
        KtDbTextStyleTable *table = nullptr;
        // EXPECT is used in this helper because the ASSERT macros need a function that returns
        // void.
        EXPECT_EQ(base.db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbTextStyleTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId added;
        // After add() the table owns the record, but the record stays open. The table is closed at
        // once, so a test can open it for write again.
        EXPECT_EQ(table->add(added, record), Tavo::eOk);
        (void)table->close();
        if (id)
            *id = added;
        return record;
    }

    PvDbRegStyleDatabase base;
};

} // namespace

// Angles are brought into 0 to 360 degrees first. Then those more than 85 degrees from upright are
// replaced by 0, with eOk all the same.
TEST_F(TextStyleTable, ObliquingAnglesAreNormalisedAndSteepOnesDropped)
{
    struct Case
    {
        const char *name;
        double degrees;
        double stored;
    };

    // For example, -10 becomes 350 and 390 becomes 30. 275 equals -85 and is just kept, while 85.5
    // is dropped to 0.
    const Case cases[] = {
            {"right angle", 90.0, 0.0}, {"negative", -10.0, 350.0},  {"85 kept", 85.0, 85.0},
            {"275 kept", 275.0, 275.0}, {"just over 85", 85.5, 0.0}, {"full turn", 390.0, 30.0},
            {"zero", 0.0, 0.0},
    };
    // The cases share one record, so "just over 85" follows a stored 275: its 0 shows that a steep
    // angle resets the value and does not leave the old one.
    KtDbTextStyleTableRecord *record = addStyle(L"Slanted");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(record->setObliquingAngle(textStyleDegrees(c.degrees)), Tavo::eOk);
        EXPECT_NEAR(record->obliquingAngle(), textStyleDegrees(c.stored), 1e-12);
    }
    EXPECT_EQ(record->setObliquingAngle(kTextStylePi / 2), Tavo::eOk);
    EXPECT_EQ(record->obliquingAngle(), 0.0);
    (void)record->close();
}

TEST_F(TextStyleTable, SizesFlagsAndDefaults)
{
    KtDbTextStyleTableRecord *record = addStyle(L"Sizes");
    EXPECT_EQ(record->xScale(), 1.0);
    EXPECT_EQ(record->textSize(), 0.0);
    EXPECT_EQ(record->priorSize(), 0.0);
    wchar_t *typeface = nullptr;
    // The outputs start with values other than the defaults, so each check proves that font()
    // wrote them.
    bool bold = true, italic = true;
    int charset = 0, pitch = 7;
    ASSERT_EQ(record->font(typeface, bold, italic, charset, pitch), Tavo::eOk);
    EXPECT_STREQ(typeface, L"");
    EXPECT_FALSE(bold || italic);
    EXPECT_EQ(charset, 1);
    EXPECT_EQ(pitch, 0);
    // The typeface comes back in a buffer that the caller must free, unlike the pointers from
    // fileName().
    ktutDelBuffer(reinterpret_cast<void *&>(typeface));

    EXPECT_EQ(record->setTextSize(2.5), Tavo::eOk);
    // A rejected size leaves the stored 2.5 untouched.
    EXPECT_EQ(record->setTextSize(-1.0), Tavo::eInvalidInput);
    EXPECT_EQ(record->textSize(), 2.5);
    // The check for negative sizes has a tolerance, so rounding noise just below zero passes.
    EXPECT_EQ(record->setTextSize(-1e-11), Tavo::eOk);
    // A negative factor is answered with eOk, yet the factor reads 1.0 afterwards.
    EXPECT_EQ(record->setXScale(-2.0), Tavo::eOk);
    EXPECT_EQ(record->xScale(), 1.0);
    EXPECT_EQ(record->setXScale(0.75), Tavo::eOk);
    EXPECT_EQ(record->xScale(), 0.75);
    // Only the bits 2 and 4 are kept: 0xFF & 6 = 6.
    record->setFlagBits(0xFF);
    EXPECT_EQ(record->flagBits(), 6);

    // Flags 1 and 4 live in the shape-file and vertical settings, not the common flags.
    KtDbTextStyleTableRecordImp *imp = styleImp(record);
    // 5 is 1 + 4, so this one call sets both the shape-file and the vertical setting.
    EXPECT_EQ(imp->setFlags(5), 5);
    EXPECT_TRUE(record->isShapeFile());
    EXPECT_TRUE(record->isVertical());
    // The qualified call reads the flags held by the base class, where neither bit may appear.
    EXPECT_EQ(imp->KtDbSymbolTableRecordImp::flags(), 0);
    // A bit that is missing clears its setting: without 1 the record is no longer a shape file.
    // Bit 0x10 goes to the base class, and the return value joins both parts.
    EXPECT_EQ(imp->setFlags(0x10 | 4), 0x14);
    EXPECT_FALSE(record->isShapeFile());
    EXPECT_EQ(imp->KtDbSymbolTableRecordImp::flags(), 0x10);
    (void)record->close();
}

TEST_F(TextStyleTable, TrueTypeDescriptionTravelsAsAcadExtendedData)
{
    KtDbTextStyleTableRecord *record = addStyle(L"Arial");
    ASSERT_EQ(record->setFileName(L"arial.ttf"), Tavo::eOk);
    // Naming a font file alone already creates the data, with an empty typeface and the default
    // flags. 256 is character set 1 in the second byte, with pitch and family 0 in the lowest.
    EXPECT_EQ(acadData(record), (std::vector<std::wstring>{L"1000 ", L"1071 256"}));
    ASSERT_EQ(record->setFont(L"Arial", false, true, 0, 34), Tavo::eOk);
    // Italic is bit 24 and character set 0 adds nothing, so the number is 16777216 + 34 =
    // 16777250.
    const std::wstring italicFlags = std::to_wstring((1 << 24) | 34);
    EXPECT_EQ(acadData(record), (std::vector<std::wstring>{L"1000 Arial", L"1071 " + italicFlags}));
    const wchar_t *file = nullptr;
    // Setting a typeface does not disturb the font file name set before it.
    ASSERT_EQ(record->fileName(file), Tavo::eOk);
    EXPECT_STREQ(file, L"arial.ttf");
    wchar_t *typeface = nullptr;
    bool bold = true, italic = false;
    int charset = -1, pitch = -1;
    ASSERT_EQ(record->font(typeface, bold, italic, charset, pitch), Tavo::eOk);
    EXPECT_STREQ(typeface, L"Arial");
    EXPECT_FALSE(bold);
    EXPECT_TRUE(italic);
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(pitch, 34);
    ktutDelBuffer(reinterpret_cast<void *&>(typeface));

    // A font file after a typeface empties it and resets the flags.
    ASSERT_EQ(record->setFileName(L"txt.shx"), Tavo::eOk);
    EXPECT_EQ(acadData(record), (std::vector<std::wstring>{L"1000 ", L"1071 256"}));
    EXPECT_TRUE(styleImp(record)->isShxFont());
    (void)record->close();
}

// The same record is filed through two kinds of filer. The typeface must survive the undo filer,
// while the other settings must survive both.
TEST_F(TextStyleTable, DwgFilingCarriesTheTypefaceInFieldsOnlyOutsideFiles)
{
    KtDbTextStyleTableRecord *record = addStyle(L"Filed");
    // The settings all differ from a new record's defaults, so a field that is skipped or read out
    // of order shows up in the copy.
    ASSERT_EQ(record->setFont(L"Arial", true, false, 0, 34), Tavo::eOk);
    ASSERT_EQ(record->setBigFontFileName(L"big.shx"), Tavo::eOk);
    ASSERT_EQ(record->setTextSize(3.0), Tavo::eOk);
    ASSERT_EQ(record->setXScale(0.8), Tavo::eOk);
    ASSERT_EQ(record->setObliquingAngle(textStyleDegrees(15)), Tavo::eOk);
    ASSERT_EQ(record->setPriorSize(4.0), Tavo::eOk);
    record->setFlagBits(2);
    record->setIsVertical(true);

    struct Case
    {
        const char *name;
        int type;
        const wchar_t *typeface;
    };

    const Case cases[] = {{"undo filer", KtDb::kUndoFiler, L"Arial"},
                          // Without extended data of its own, a record read from a drawing
                          // file has no typeface: the file carries it only as extended data.
                          {"file filer", KtDb::kFileFiler, L""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvDbSymtabMemoryFiler filer(c.type);
        ASSERT_EQ(styleImp(record)->dwgOutFields(&filer), Tavo::eOk);
        // Writing leaves the filer at its end; without the rewind the copy would not read from the
        // first field.
        filer.rewind();
        auto *copy = new KtDbTextStyleTableRecord;
        // The copy joins the database but not the table, so no name is needed and none can clash.
        ASSERT_EQ(base.db->addKtDbObject(copy), Tavo::eOk);
        ASSERT_EQ(styleImp(copy)->dwgInFields(&filer), Tavo::eOk);
        EXPECT_STREQ(styleImp(copy)->typeface(), c.typeface);
        EXPECT_EQ(copy->textSize(), 3.0);
        EXPECT_EQ(copy->xScale(), 0.8);
        EXPECT_NEAR(copy->obliquingAngle(), textStyleDegrees(15), 1e-12);
        EXPECT_EQ(copy->priorSize(), 4.0);
        EXPECT_EQ(copy->flagBits(), 2);
        EXPECT_TRUE(copy->isVertical());
        const wchar_t *big = nullptr;
        ASSERT_EQ(copy->bigFontFileName(big), Tavo::eOk);
        EXPECT_STREQ(big, L"big.shx");
        (void)copy->close();
    }
    (void)record->close();
}

// The font layer resolves a shape file as shapes only when the drawing style says it is one.
TEST_F(TextStyleTable, TheDrawingStyleOfAShapeFileIsAShapeStyle)
{
    struct Case
    {
        const char *name;
        // A function per row lets the table reach the same setting through the public setter and
        // through the flags.
        std::function<void(KtDbTextStyleTableRecord *)> set;
        bool shape;
    };

    // In "flags cleared" the second call passes 4, which lacks bit 1, and so takes the shape
    // setting away again.
    const Case cases[] = {
            {"setter", [](KtDbTextStyleTableRecord *r) { r->setIsShapeFile(true); }, true},
            {"flags", [](KtDbTextStyleTableRecord *r) { (void)styleImp(r)->setFlags(1); }, true},
            {"setter cleared",
             [](KtDbTextStyleTableRecord *r) {
                 r->setIsShapeFile(true);
                 r->setIsShapeFile(false);
             },
             false},
            {"flags cleared",
             [](KtDbTextStyleTableRecord *r) {
                 (void)styleImp(r)->setFlags(1);
                 (void)styleImp(r)->setFlags(4);
             },
             false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The table refuses a name it already holds, so each case gets its own: Shapes1, Shapes2
        // and so on.
        const std::wstring name = L"Shapes" + std::to_wstring(++n);
        KtDbTextStyleTableRecord *record = addStyle(name.c_str());
        ASSERT_EQ(record->setFileName(L"shapes.shx"), Tavo::eOk);
        c.set(record);
        KtGiTextStyle drawn;
        ASSERT_EQ(styleImp(record)->getGiTextStyle(drawn), Tavo::eOk);
        // The file name is the same in all rows, so only the record's setting can decide the
        // result.
        EXPECT_EQ(drawn.imp()->isShape(), c.shape);

        // A copy read back from the record's fields hands out the same kind of style.
        PvDbSymtabMemoryFiler filer(KtDb::kUndoFiler);
        ASSERT_EQ(styleImp(record)->dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        auto *copy = new KtDbTextStyleTableRecord;
        ASSERT_EQ(base.db->addKtDbObject(copy), Tavo::eOk);
        ASSERT_EQ(styleImp(copy)->dwgInFields(&filer), Tavo::eOk);
        KtGiTextStyle copied;
        ASSERT_EQ(styleImp(copy)->getGiTextStyle(copied), Tavo::eOk);
        EXPECT_EQ(copied.imp()->isShape(), c.shape);
        (void)copy->close();
        (void)record->close();
    }
}

TEST_F(TextStyleTable, DxfInputReadsGroupsAndTheFirstCloseTakesTheTypeface)
{
    auto *record = new KtDbTextStyleTableRecord;
    // The id is kept because the record is closed and opened again before it is checked.
    KtDbObjectId id;
    ASSERT_EQ(base.db->addKtDbObject(id, record), Tavo::eOk);
    // The text alternates group codes and values. It holds an unusable height (-3.0) and a steep
    // angle (90.0) on purpose, and ends with the typeface as extended data.
    PvDbRegStyleDxfReader reader(
            base.db, "AC1027", "STYLE",
            "5\n11\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n"
            "2\nNotes\n70\n4\n40\n-3.0\n41\n0.9\n50\n90.0\n71\n6\n42\n2.5\n"
            "3\narial.ttf\n4\n\n1001\nACAD\n1000\nArial\n1071\n34\n");
    ASSERT_EQ(styleImp(record)->dxfIn(reader.filer.get()), Tavo::eOk);
    // The typeface and font flags are checked only after this close, as it is the step that moves
    // them from the extended data into the record. The record pointer must not be used after it.
    ASSERT_EQ(record->close(), Tavo::eOk);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    auto *style = KtDbTextStyleTableRecord::cast(object);
    const wchar_t *name = nullptr;
    (void)style->getName(name);
    EXPECT_STREQ(name, L"Notes");
    EXPECT_TRUE(style->isVertical());
    EXPECT_EQ(style->textSize(), 0.0); // a negative height is ignored
    EXPECT_EQ(style->xScale(), 0.9);
    // The right angle in group 50 is dropped as it is by the setter.
    EXPECT_EQ(style->obliquingAngle(), 0.0);
    EXPECT_EQ(style->flagBits(), 6);
    EXPECT_EQ(style->priorSize(), 2.5);
    EXPECT_STREQ(styleImp(style)->typeface(), L"Arial");
    // The value of group 1071 replaces the default flags of 256.
    EXPECT_EQ(styleImp(style)->fontFlags(), 34u);
    (void)object->close();
}

TEST_F(TextStyleTable, R12DxfInputAndOutput)
{
    auto *record = new KtDbTextStyleTableRecord;
    ASSERT_EQ(base.db->addKtDbObject(record), Tavo::eOk);
    // This input has no AcDbTextStyleTableRecord marker and an empty name, and its fields must be
    // read all the same. Flag 1 in group 70 makes it a shape file.
    PvDbRegStyleDxfReader reader(
            base.db, "AC1009", "STYLE",
            "5\n2C\n100\nAcDbSymbolTableRecord\n2\n\n70\n1\n40\n0.0\n41\n1.0\n50\n0."
            "0\n71\n0\n42\n0.2\n3\nltypeshp.shx\n"
            "4\n\n");
    ASSERT_EQ(styleImp(record)->dxfIn(reader.filer.get()), Tavo::eOk);
    EXPECT_TRUE(record->isShapeFile());
    const wchar_t *file = nullptr;
    (void)record->fileName(file);
    EXPECT_STREQ(file, L"ltypeshp.shx");

    PvDbRegStyleDxfRecorder out(KtDb::kDwgAC1009, KtDb::kFileFiler);
    ASSERT_EQ(styleImp(record)->dxfOutFields_R12(&out), Tavo::eOk);
    // The R12 form opens with group 0 and holds no subclass markers (group 100). The order is part
    // of the check.
    EXPECT_EQ(out.codes(), (std::vector<short>{0, 2, 70, 40, 41, 50, 71, 42, 3, 4}));
    EXPECT_EQ(out.find(70)->integer, 1);
    (void)record->close();
}

TEST_F(TextStyleTable, DxfOutputOfStylesAndUnnamedShapeFiles)
{
    KtDbTextStyleTableRecord *record = addStyle(L"Out");
    ASSERT_EQ(record->setFileName(L"romans.shx"), Tavo::eOk);
    ASSERT_EQ(record->setObliquingAngle(textStyleDegrees(10)), Tavo::eOk);
    record->setIsVertical(true);
    PvDbRegStyleDxfRecorder out(KtDb::kDwgAC1027, KtDb::kFileFiler);
    ASSERT_EQ(styleImp(record)->dxfOutFields(&out), Tavo::eOk);
    const std::vector<short> codes = out.codes();
    // Only the style's own nine groups are compared; what the base classes write before them is
    // left open. The list must hold at least nine codes for this range to be valid.
    const std::vector<short> tail(codes.end() - 9, codes.end());
    EXPECT_EQ(tail, (std::vector<short>{2, 70, 40, 41, 50, 71, 42, 3, 4}));
    EXPECT_EQ(out.find(70)->integer, 4);
    // The filer is handed the angle in radians, not in degrees.
    EXPECT_NEAR(out.find(50)->real, textStyleDegrees(10), 1e-12);
    EXPECT_EQ(out.find(3)->text, L"romans.shx");
    (void)record->close();

    // A shape file read without a name still goes out.
    auto *shapes = new KtDbTextStyleTableRecord;
    ASSERT_EQ(base.db->addKtDbObject(shapes), Tavo::eOk);
    shapes->setIsShapeFile(true);
    PvDbRegStyleDxfRecorder shapeOut(KtDb::kDwgAC1027, KtDb::kFileFiler);
    ASSERT_EQ(styleImp(shapes)->dxfOutFields(&shapeOut), Tavo::eOk);
    // The pointer is checked first, since a missing group would otherwise be dereferenced in the
    // next line.
    ASSERT_NE(shapeOut.find(2), nullptr);
    EXPECT_EQ(shapeOut.find(2)->text, L"");
    EXPECT_EQ(shapeOut.find(70)->integer, 1);

    // Styles of an xref stay out of DXF files.
    (void)styleImp(shapes)->setFlags(0x10 | 1);
    PvDbRegStyleDxfRecorder dependent(KtDb::kDwgAC1027, KtDb::kFileFiler);
    // The refusal comes before any output, so the recorder stays empty rather than holding half a
    // record.
    EXPECT_EQ(styleImp(shapes)->dxfOutFields(&dependent), Tavo::eXRefDependent);
    EXPECT_TRUE(dependent.groups.empty());
    (void)shapes->close();
}

// Each case runs twice, first reporting only and then repairing. The messages and the error count
// must be the same in both runs; only the values, the fix count and the status differ.
TEST_F(TextStyleTable, AuditRepairsLastHeightAndWidthFactor)
{
    struct Case
    {
        const char *name;
        double priorSize;
        double xScale;
        std::vector<std::wstring> lines;
    };

    // Both ends of the range 0.01 to 100 are allowed, and so is a last height of 0. The last row
    // breaks two rules and fixes the order of the messages: height first, then width.
    const Case cases[] = {
            {"lower edge", 0.0, 0.01, {}},
            {"upper edge", 1.0, 100.0, {}},
            {"narrow", 1.0, 0.005, {L"Scale factor 0.005 not in range|Not 0.01..100|Set to 1"}},
            {"wide and negative last height",
             -1.0,
             150.0,
             {L"Last height -1|Not >0|Set to 2.5",
              L"Scale factor 150 not in range|Not 0.01..100|Set to 1"}},
    };
    // The cases are checked in a metric drawing, where a last height of -1 is replaced by 2.5.
    ASSERT_EQ(base.db->setMeasurement(KtDb::kMetric), Tavo::eOk);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (bool fix : {false, true}) {
            // Each record is erased at the end of its run, so the next case can add the same name
            // again.
            KtDbTextStyleTableRecord *record = addStyle(fix ? L"Fixed" : L"Kept");
            ASSERT_EQ(record->setPriorSize(c.priorSize), Tavo::eOk);
            ASSERT_EQ(record->setXScale(c.xScale), Tavo::eOk);
            PvDbSymtabAudit info;
            info.setFixErrors(fix);
            const Tavo::ErrorStatus es = record->audit(&info);
            EXPECT_EQ(info.lines, c.lines);
            EXPECT_EQ(info.numErrors(), static_cast<int>(c.lines.size()));
            if (c.lines.empty()) {
                EXPECT_EQ(info.numFixes(), 0);
            } else if (fix) {
                EXPECT_EQ(es, Tavo::eFixedAllErrors);
                EXPECT_EQ(info.numFixes(), static_cast<int>(c.lines.size()));
                EXPECT_EQ(record->xScale(), 1.0);
                // A valid last height stays as it was, as in "narrow", where only the width factor
                // is repaired.
                EXPECT_EQ(record->priorSize(), c.priorSize < 0 ? 2.5 : c.priorSize);
            } else {
                // Without fixing, the messages still read "Set to", but the bad values stay in the
                // record.
                EXPECT_EQ(es, Tavo::eLeftErrorsUnfixed);
                EXPECT_EQ(record->xScale(), c.xScale);
                EXPECT_EQ(record->priorSize(), c.priorSize);
            }
            (void)record->erase();
            (void)record->close();
        }
    }
}

TEST_F(TextStyleTable, AuditOfARecordOpenForReadRepairsIt)
{
    KtDbObjectId id;
    KtDbTextStyleTableRecord *record = addStyle(L"ReadOnly", &id);
    ASSERT_EQ(record->setXScale(0.005), Tavo::eOk);
    // The record has to be closed first, so that it can be opened again for read.
    ASSERT_EQ(record->close(), Tavo::eOk);
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    PvDbSymtabAudit info;
    info.setFixErrors(true);
    EXPECT_EQ(object->audit(&info), Tavo::eFixedAllErrors);
    EXPECT_EQ(KtDbTextStyleTableRecord::cast(object)->xScale(), 1.0);
    // The repair went through although the record was open for read only, and the audit must hand
    // it back in that state.
    EXPECT_FALSE(object->isWriteEnabled());
    ASSERT_EQ(object->close(), Tavo::eOk);
}

TEST_F(TextStyleTable, ShapeFilesNeedNoUniqueNameButAddStillChecks)
{
    KtDbObjectId standardId;
    KtDbTextStyleTableRecord *standard = addStyle(L"Standard", &standardId);
    (void)standard->close();
    KtDbTextStyleTable *table = nullptr;
    ASSERT_EQ(base.db->getTextStyleTable(table, KtDb::kForWrite), Tavo::eOk);
    EXPECT_STREQ(table->dxfTableTypeName(), L"STYLE");
    auto *tableImp = static_cast<KtDbTextStyleTableImp *>(KtDbSystemInternals::getImpObject(table));
    auto *shapes = new KtDbTextStyleTableRecord;
    shapes->setIsShapeFile(true);
    // A shape file is exempt from unique names, while a null record is treated like an ordinary
    // style.
    EXPECT_FALSE(tableImp->needNameUnicity(shapes));
    EXPECT_TRUE(tableImp->needNameUnicity(nullptr));
    ASSERT_EQ(shapes->setName(L"STANDARD"), Tavo::eOk);
    // add() does its own check, ignoring case and the exemption above, so "STANDARD" clashes with
    // "Standard".
    EXPECT_EQ(table->add(shapes), Tavo::eDuplicateRecordName);
    // A record that was refused still belongs to the caller and is deleted; one that was accepted
    // belongs to the table and is only closed. The loop below follows the same rule.
    delete shapes;

    // One unnamed shape file joins; a second is refused.
    for (Tavo::ErrorStatus expected : {Tavo::eOk, Tavo::eDuplicateRecordName}) {
        auto *unnamed = new KtDbTextStyleTableRecord;
        unnamed->setIsShapeFile(true);
        KtDbObjectId unnamedId;
        EXPECT_EQ(table->add(unnamedId, unnamed), expected);
        if (expected == Tavo::eOk)
            (void)unnamed->close();
        else
            delete unnamed;
    }
    // Standard and the one unnamed shape file; the refused records left no trace.
    EXPECT_EQ(table->numRecords(), 2);

    KtDbTextStyleTableRecord *found = nullptr;
    ASSERT_EQ(table->getAt(L"standard", found, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(found->objectId(), standardId);
    (void)found->close();
    KtDbTextStyleTableIterator *iterator = nullptr;
    // A new iterator already stands on the first record, which is the one added first.
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    KtDbTextStyleTableRecord *first = nullptr;
    ASSERT_EQ(iterator->getRecord(first), Tavo::eOk);
    EXPECT_EQ(first->objectId(), standardId);
    (void)first->close();
    // The caller owns the iterator and frees it.
    delete iterator;
    (void)table->close();
}

TEST_F(TextStyleTable, DrawingTextStyleTakesTheDatabaseTextSizeWhenNotFixed)
{
    // The new style keeps its default size of 0, meaning not fixed, so the drawing style falls
    // back to this value.
    ASSERT_EQ(base.db->setTextsize(0.35), Tavo::eOk);
    KtDbTextStyleTableRecord *record = addStyle(L"Drawn");
    ASSERT_EQ(record->setFileName(L"romans.shx"), Tavo::eOk);
    KtGiTextStyle drawn;
    ASSERT_EQ(styleImp(record)->getGiTextStyle(drawn), Tavo::eOk);
    EXPECT_EQ(drawn.textSize(), 0.35);
    EXPECT_STREQ(drawn.styleName(), L"Drawn");
    EXPECT_STREQ(drawn.fileName(), L"romans.shx");
    // Once the record has a size of its own, the database value no longer counts. The same drawing
    // style is filled again, so the old 0.35 must be overwritten.
    ASSERT_EQ(record->setTextSize(5.0), Tavo::eOk);
    ASSERT_EQ(styleImp(record)->getGiTextStyle(drawn), Tavo::eOk);
    EXPECT_EQ(drawn.textSize(), 5.0);
    (void)record->close();
}

// The record's font flags reach the drawing style whether it names a typeface or a font file;
// a style without a big font leaves the drawing style's kind and big font path alone.
TEST_F(TextStyleTable, DrawingTextStyleTakesTheFontFlagsAndNoEmptyBigFont)
{
    KtDbTextStyleTableRecord *record = addStyle(L"Flagged");
    ASSERT_EQ(record->setFileName(L"romans.shx"), Tavo::eOk);
    // The typeface is left empty and only the flags are given: bold, character set 2 (0x200 in the
    // second byte) and 34 for pitch and family. The cast matters because a variadic call does not
    // convert its arguments to the 32-bit type that group 1071 holds.
    resbuf *flags =
            ktutBuildList(1000, L"", 1071,
                          static_cast<std::int32_t>(PvTtfDescriptor::kBold | 0x200 | 34), RB_NONE);
    styleImp(record)->setTtfParams(flags);
    (void)ktutRelRb(flags);
    KtGiTextStyle drawn;
    // A path is planted beforehand, so the check below shows that it does not survive a record
    // without a big font.
    drawn.imp()->setBigFontFilePath(KtString(L"stale.shx"));
    ASSERT_EQ(styleImp(record)->getGiTextStyle(drawn), Tavo::eOk);
    EXPECT_STREQ(drawn.fileName(), L"romans.shx");
    const PvTtfDescriptor &fileFont = drawn.imp()->descriptor();
    EXPECT_TRUE(fileFont.isBold());
    EXPECT_FALSE(fileFont.isItalic());
    EXPECT_EQ(fileFont.charSet(), 2);
    EXPECT_EQ(fileFont.pitchAndFamily(), 34);
    EXPECT_TRUE(drawn.imp()->bigFontFilePathCache().isEmpty());

    ASSERT_EQ(record->setFont(L"Arial", false, true, 0, 34), Tavo::eOk);
    KtGiTextStyle trueType;
    ASSERT_EQ(styleImp(record)->getGiTextStyle(trueType), Tavo::eOk);
    // A typeface makes the drawing style a TrueType one, although the record named an shx file
    // before.
    EXPECT_FALSE(trueType.imp()->isShxFont());
    EXPECT_TRUE(trueType.imp()->descriptor().isItalic());

    ASSERT_EQ(record->setBigFontFileName(L"bigfont.shx"), Tavo::eOk);
    ASSERT_EQ(styleImp(record)->getGiTextStyle(trueType), Tavo::eOk);
    EXPECT_STREQ(trueType.bigFontFileName(), L"bigfont.shx");
    (void)record->close();
}

// Records write no extended data to R12 files: the style's TrueType data stays out of them.
TEST_F(TextStyleTable, ExtendedDataStaysOutOfR12Files)
{
    KtDbTextStyleTableRecord *record = addStyle(L"Carried");
    // Naming a font file is enough to give the record extended data under ACAD, so there is
    // something to leave out.
    ASSERT_EQ(record->setFileName(L"romans.shx"), Tavo::eOk);
    for (const auto version : {KtDb::kDwgAC1009, KtDb::kDwgAC1015}) {
        SCOPED_TRACE(static_cast<int>(version));
        PvDbDxfRecordingOutFiler out(version);
        ASSERT_EQ(record->dxfOut(&out, true, nullptr), Tavo::eOk);
        bool application = false;
        // Extended data is recognised by its opening group, 1001 with the application name.
        for (const PvDbDxfGroup &group : out.groups)
            application = application || (group.code == 1001 && group.text == L"ACAD");
        EXPECT_EQ(application, version != KtDb::kDwgAC1009);
    }
    (void)record->close();
}

namespace {

// A font service that gives every style it loads one shape file.
class TextStyleShapeService : public KtFontServices
{
public:
    void loadStyleRec(KtGiTextStyle &style, KtDbDatabase *) const override
    {
        // Sets whatever the test supplied, so a null font plays the part of a font that was not
        // found.
        style.imp()->setFontPtr(font);
    }

    KtString getFontFilePath(KtGiTextStyle &, KtDbDatabase *) const override
    {
        return KtString(L"shapes.shx");
    }

    KtString getBigFontFilePath(KtGiTextStyle &, KtDbDatabase *) const override
    {
        return KtString();
    }

    KtFont *defaultFont() const override { return nullptr; }

    bool getTTFParamFromFile(KtString, PvTtfDescriptor &) const override { return false; }

    bool loadFont(KtGiTextStyle &, KtDbDatabase *, KtFont *&, KtFont *&, bool,
                  const wchar_t *) const override
    {
        return false;
    }

    void setDefaultTextstyle(const KtGiTextStyle *) override {}

    const KtGiTextStyle *getDefaultTextStyle() override { return nullptr; }

    // Set by the test, which also releases it where it made the font itself; the service never
    // frees it.
    KtFont *font = nullptr;
};

// A shape file of one shape, code 0x81 named TRACK1.
KtShxFont *textStyleShapeFile()
{
    static const std::string signature = "SHXFMT-086 shapes 1.0\r\n\x1A";
    std::vector<std::uint8_t> bytes(signature.begin(), signature.end());
    const std::string name = "TRACK1";
    // The length covers the name and the three bytes added after it: 6 + 3 = 9.
    const std::uint16_t length = static_cast<std::uint16_t>(name.size() + 3);
    for (std::uint16_t word : {std::uint16_t(0x81), std::uint16_t(0x81), std::uint16_t(1),
                               std::uint16_t(0x81), length}) {
        // Words are stored low byte first, so 0x81 becomes 81 00.
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    bytes.insert(bytes.end(), name.begin(), name.end());
    // The first zero ends the name; the other two bytes complete the nine counted in the length.
    for (std::uint8_t b : {0x00, 0x14, 0x00})
        bytes.push_back(b);
    auto *stream = new PvFlatMemBufWrapper;
    stream->open(bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
    return KtShxFont::createFont(stream);
}

} // namespace

// Two styles name the same font file, and only one is marked as a shape file, so the setting alone
// separates a hit from 0.
TEST_F(TextStyleTable, ShapesAreFoundByNameInAShapeFileStyleOnly)
{
    TextStyleShapeService service;
    service.font = textStyleShapeFile();
    ASSERT_NE(service.font, nullptr);
    (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &service);
    KtDbObjectId shapesId;
    KtDbTextStyleTableRecord *shapes = addStyle(L"Shapes", &shapesId);
    shapes->setIsShapeFile(true);
    ASSERT_EQ(shapes->setFileName(L"shapes.shx"), Tavo::eOk);
    // Both records are closed before the lookups, which are given only an id and must reach the
    // record themselves.
    ASSERT_EQ(shapes->close(), Tavo::eOk);
    KtDbObjectId textId;
    KtDbTextStyleTableRecord *text = addStyle(L"Text", &textId);
    ASSERT_EQ(text->setFileName(L"shapes.shx"), Tavo::eOk);
    ASSERT_EQ(text->close(), Tavo::eOk);

    // The stored name is TRACK1, so the lookup ignores case. An unknown name, a text style and a
    // null id all give 0.
    EXPECT_EQ(KtDbTextStyleTableRecordImp::shapeIndexByName(shapesId, L"track1"), 0x81);
    EXPECT_EQ(KtDbTextStyleTableRecordImp::shapeIndexByName(shapesId, L"TRACK2"), 0);
    EXPECT_EQ(KtDbTextStyleTableRecordImp::shapeIndexByName(textId, L"TRACK1"), 0);
    EXPECT_EQ(KtDbTextStyleTableRecordImp::shapeIndexByName(KtDbObjectId(), L"TRACK1"), 0);
    (void)ktrxSysRegistry()->remove(L"KtDbFontService");
    // Released only after the service has left the registry, so that no lookup can still reach the
    // font.
    KtFont::release(service.font);
}

namespace {

// A font service that counts the resolutions it is asked for and finds the font it is given,
// under the path it is given.
class TextStyleCountingService : public TextStyleShapeService
{
public:
    void loadStyleRec(KtGiTextStyle &style, KtDbDatabase *) const override
    {
        ++loads;
        style.imp()->setFontPtr(font);
    }

    KtString getFontFilePath(KtGiTextStyle &, KtDbDatabase *) const override { return path; }

    // Mutable because loadStyleRec() is const and still has to count.
    mutable int loads = 0;
    // Empty by default, which stands for a font that has no file.
    KtString path;
};

} // namespace

TEST_F(TextStyleTable, AStyleWhoseFontWasNotFoundIsResolvedAgainOnlyAfterAChange)
{
    // With no font and no path set, each resolution by this service finds nothing.
    TextStyleCountingService service;
    (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &service);
    KtDbTextStyleTableRecord *record = addStyle(L"Missing");
    ASSERT_EQ(record->setFileName(L"nowhere.shx"), Tavo::eOk);
    // Each call starts with a new drawing style, so an answer without a load can only come from
    // what the record remembers. The file name then falls back to the one in the record.
    auto resolve = [&] {
        KtGiTextStyle style;
        EXPECT_EQ(styleImp(record)->getGiTextStyle(style), Tavo::eOk);
        EXPECT_EQ(style.imp()->getFont(), nullptr);
        EXPECT_STREQ(style.fileName(), styleImp(record)->fileName());
    };
    resolve();
    resolve();
    resolve();
    // The failure itself is remembered: three requests cost one load.
    EXPECT_EQ(service.loads, 1);

    // A new file name discards the remembered failure, and the big font below does the same. That
    // gives one load per change, however many requests follow.
    ASSERT_EQ(record->setFileName(L"elsewhere.shx"), Tavo::eOk);
    resolve();
    resolve();
    EXPECT_EQ(service.loads, 2);
    ASSERT_EQ(record->setBigFontFileName(L"big.shx"), Tavo::eOk);
    resolve();
    EXPECT_EQ(service.loads, 3);

    // A font found without a file path is not kept: every request resolves it, as before.
    service.font = textStyleShapeFile();
    ASSERT_NE(service.font, nullptr);
    // The new name also clears the earlier failure; otherwise the font now supplied would not be
    // looked for.
    ASSERT_EQ(record->setFileName(L"pathless.shx"), Tavo::eOk);
    for (int i = 0; i < 3; ++i) {
        KtGiTextStyle style;
        EXPECT_EQ(styleImp(record)->getGiTextStyle(style), Tavo::eOk);
        EXPECT_EQ(style.imp()->getFont(), service.font);
    }
    // Three loads from before plus one for each of the three requests.
    EXPECT_EQ(service.loads, 6);
    (void)record->close();
    (void)ktrxSysRegistry()->remove(L"KtDbFontService");
    KtFont::release(service.font);
}

TEST_F(TextStyleTable, TheDrawStyleFollowsEveryChangeOfTheRecordAndOfTheFontService)
{
    PvDbTestHostScope host;
    // The fixture's database is the working database during the test and is withdrawn at the end,
    // before either object goes away.
    host.host.setWorkingDatabase(base.db);
    TextStyleCountingService service;
    service.font = textStyleShapeFile();
    // A path that is not empty makes this a font found in a file, unlike in the test before.
    service.path = KtString(L"found.shx");
    ASSERT_NE(service.font, nullptr);
    (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &service);
    KtDbObjectId id;
    KtDbTextStyleTableRecord *added = addStyle(L"Drawn", &id);
    ASSERT_EQ(added->setFileName(L"a.shx"), Tavo::eOk);
    ASSERT_EQ(added->close(), Tavo::eOk);

    // What one draw saw. The names are copied because the style they come from ends with the
    // lambda; the font is kept only for comparing.
    struct Drawn
    {
        std::wstring file;
        std::wstring bigFont;
        double xScale;
        double oblique;
        bool vertical;
        const KtFont *font;
        bool resolved;
    };

    // The record is closed before the style is read, so the style has to stand on its own.
    const auto draw = [&] {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        KtGiTextStyle style;
        EXPECT_EQ(styleImp(object)->getDrawGiTextStyle(style), Tavo::eOk);
        (void)object->close();
        // A style without a big font may return null, which must not reach the std::wstring.
        const wchar_t *big = style.bigFontFileName();
        return Drawn{style.fileName(),        big ? big : L"",    style.xScale(),
                     style.obliquingAngle(),  style.isVertical(), style.imp()->getFont(),
                     style.imp()->preLoaded()};
    };
    // Each edit is a full open, change and close, so the next draw meets a finished record. An
    // ASSERT in here leaves only the lambda, not the test.
    const auto change = [&](const std::function<void(KtDbTextStyleTableRecord &)> &edit) {
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
        edit(*KtDbTextStyleTableRecord::cast(object));
        ASSERT_EQ(object->close(), Tavo::eOk);
    };

    const Drawn first = draw();
    EXPECT_EQ(first.file, L"a.shx");
    EXPECT_EQ(first.font, service.font);
    EXPECT_TRUE(first.resolved);
    // The count is taken after the first draw rather than fixed, since only the lack of further
    // loads matters.
    const int loads = service.loads;
    (void)draw();
    (void)draw();
    EXPECT_EQ(service.loads, loads); // texts of one style share its resolution

    // Each change is followed by its own draw, so a setter that fails to refresh the shared style
    // is caught by itself.
    change([](KtDbTextStyleTableRecord &r) { ASSERT_EQ(r.setFileName(L"b.shx"), Tavo::eOk); });
    EXPECT_EQ(draw().file, L"b.shx");
    change([](KtDbTextStyleTableRecord &r) {
        ASSERT_EQ(r.setBigFontFileName(L"big.shx"), Tavo::eOk);
    });
    EXPECT_EQ(draw().bigFont, L"big.shx");
    change([](KtDbTextStyleTableRecord &r) { ASSERT_EQ(r.setXScale(0.5), Tavo::eOk); });
    EXPECT_DOUBLE_EQ(draw().xScale, 0.5);
    change([](KtDbTextStyleTableRecord &r) { ASSERT_EQ(r.setObliquingAngle(0.25), Tavo::eOk); });
    EXPECT_DOUBLE_EQ(draw().oblique, 0.25);
    change([](KtDbTextStyleTableRecord &r) { r.setIsVertical(true); });
    EXPECT_TRUE(draw().vertical);

    // Another service, registered in its place, resolves the draw style; none leaves it
    // unresolved.
    TextStyleCountingService replacement;
    replacement.font = textStyleShapeFile();
    replacement.path = KtString(L"other.shx");
    ASSERT_NE(replacement.font, nullptr);
    (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &replacement);
    // The record has not changed since the last draw, so only the new service can be the reason to
    // resolve again.
    const Drawn replaced = draw();
    (void)ktrxSysRegistry()->remove(L"KtDbFontService");
    const Drawn removed = draw();
    host.host.setWorkingDatabase(nullptr);

    EXPECT_EQ(replaced.font, replacement.font);
    EXPECT_EQ(replacement.loads, 1);
    // Without a service the earlier result must not be handed out either, and the count of the
    // former one stays at 1.
    EXPECT_FALSE(removed.resolved);
    EXPECT_EQ(replacement.loads, 1);
    // The fonts go last, after every draw and comparison that uses their addresses.
    KtFont::release(service.font);
    KtFont::release(replacement.font);
}

// A missing font that the service stands another in for, without a file, comes out the same
// for every text of the style: the texts get the style resolved and do not ask the service one
// by one, until the record changes.
TEST_F(TextStyleTable, TheTextsOfAStyleShareTheStandInForItsMissingFont)
{
    PvDbTestHostScope host;
    host.host.setWorkingDatabase(base.db);
    // The stand-in is the font table's built-in text font, which lives as long as the table.
    KtFontTable *table = KtFontTable::fontTable();
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->textFont(), nullptr);
    TextStyleCountingService service;
    service.font = table->textFont();
    (void)ktrxSysRegistry()->atPut(L"KtDbFontService", &service);
    KtDbObjectId id;
    KtDbTextStyleTableRecord *added = addStyle(L"StandIn", &id);
    ASSERT_EQ(added->setFileName(L"missing.shx"), Tavo::eOk);
    ASSERT_EQ(added->close(), Tavo::eOk);

    // As a text takes its style: the draw style, then its own resolution.
    const auto drawText = [&] {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        KtGiTextStyle style;
        EXPECT_EQ(styleImp(object)->getDrawGiTextStyle(style), Tavo::eOk);
        (void)object->close();
        // A text sets its own height and then asks for a resolution. With a style that arrives
        // resolved, neither step may lead to another call to the service.
        style.setTextSize(2.5);
        (void)style.loadStyleRec();
        EXPECT_EQ(style.imp()->getFont(), service.font);
        EXPECT_TRUE(style.imp()->getFontFilePath(base.db).isEmpty());
        return std::wstring(style.fileName());
    };
    EXPECT_EQ(drawText(), L"missing.shx");
    const int loads = service.loads;
    // The first text may cost more than one load; what counts is that the following texts add
    // none.
    EXPECT_GE(loads, 1);
    EXPECT_EQ(drawText(), L"missing.shx");
    EXPECT_EQ(drawText(), L"missing.shx");
    EXPECT_EQ(service.loads, loads);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(KtDbTextStyleTableRecord::cast(object)->setFileName(L"gone.shx"), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(drawText(), L"gone.shx");
    const int again = service.loads;
    // The new name makes the style resolve again, once more for all its texts together.
    EXPECT_GT(again, loads);
    EXPECT_EQ(drawText(), L"gone.shx");
    EXPECT_EQ(service.loads, again);
    (void)ktrxSysRegistry()->remove(L"KtDbFontService");
    host.host.setWorkingDatabase(nullptr);
}

TEST_F(TextStyleTable, UndoRestoresTheSettings)
{
    KtDbTextStyleTableRecord *record = addStyle(L"Undone");
    ASSERT_EQ(record->setFont(L"Arial", true, false, 0, 34), Tavo::eOk);
    ASSERT_EQ(record->setObliquingAngle(textStyleDegrees(20)), Tavo::eOk);
    // The kind of filer matters: the undo filer carries the typeface in the fields, whereas a file
    // filer would bring back an empty one.
    PvDbSymtabMemoryFiler saved(KtDb::kUndoFiler);
    ASSERT_EQ(styleImp(record)->dwgOutFields(&saved), Tavo::eOk);
    // This empties the typeface and resets the font flags, so finding Arial again proves that it
    // was read back.
    ASSERT_EQ(record->setFileName(L"txt.shx"), Tavo::eOk);
    ASSERT_EQ(record->setObliquingAngle(0.0), Tavo::eOk);
    saved.rewind();
    // The saved fields are read into the same record and overwrite its present settings.
    ASSERT_EQ(styleImp(record)->dwgInFields(&saved), Tavo::eOk);
    EXPECT_STREQ(styleImp(record)->typeface(), L"Arial");
    EXPECT_NEAR(record->obliquingAngle(), textStyleDegrees(20), 1e-12);
    (void)record->close();
}

TEST_F(TextStyleTable, AFixedHeightOfZeroStaysZeroThroughSettersFilesAndUndo)
{
    // 0 means "not fixed": it must not turn into the drawing's TEXTSIZE on the way in.
    KtDbTextStyleTableRecord *record = addStyle(L"Unfixed");
    ASSERT_EQ(record->setTextSize(2.0), Tavo::eOk);
    // The 2.0 set before makes sure that 0 is really stored and not just left over from the start.
    ASSERT_EQ(record->setTextSize(0.0), Tavo::eOk);
    EXPECT_EQ(record->textSize(), 0.0);

    // The casts give both values the same type, which the braced list needs.
    for (int type : {int(KtDb::kFileFiler), int(KtDb::kUndoFiler)}) {
        SCOPED_TRACE(type);
        PvDbSymtabMemoryFiler filer(type);
        ASSERT_EQ(styleImp(record)->dwgOutFields(&filer), Tavo::eOk);
        filer.rewind();
        auto *copy = new KtDbTextStyleTableRecord;
        ASSERT_EQ(base.db->addKtDbObject(copy), Tavo::eOk);
        // The copy starts with another height, so a 0 afterwards must come from the filer and not
        // from the default.
        ASSERT_EQ(copy->setTextSize(7.0), Tavo::eOk);
        ASSERT_EQ(styleImp(copy)->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(copy->textSize(), 0.0);
        (void)copy->close();
    }
    (void)record->close();

    auto *read = new KtDbTextStyleTableRecord;
    ASSERT_EQ(base.db->addKtDbObject(read), Tavo::eOk);
    // The same rule for DXF input, where a height of 0.0 in group 40 must be stored as 0. Groups
    // such as 50, 71 and 42 are simply absent here.
    PvDbRegStyleDxfReader reader(
            base.db, "AC1027", "STYLE",
            "5\n12\n100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord\n"
            "2\nPlain\n70\n0\n40\n0.0\n41\n1.0\n3\ntxt\n");
    ASSERT_EQ(styleImp(read)->dxfIn(reader.filer.get()), Tavo::eOk);
    EXPECT_EQ(read->textSize(), 0.0);
    (void)read->close();
}

// Values that the font layer stores in the record must be passed on to the drawing style.
TEST_F(TextStyleTable, FontLayerCachesReachTheDrawingTextStyle)
{
    KtDbTextStyleTableRecord *record = addStyle(L"Cached");
    KtDbTextStyleTableRecordImp *imp = styleImp(record);
    imp->setBigFontFilePath(L"/fonts/big.shx");
    imp->setCodepage(30);
    EXPECT_EQ(imp->codepage(), 30);
    KtGiTextStyle drawn;
    ASSERT_EQ(imp->getGiTextStyle(drawn), Tavo::eOk);
    // The cast allows a comparison with the plain number set above.
    EXPECT_EQ(static_cast<int>(drawn.imp()->codePage()), 30);
    (void)record->close();
}
