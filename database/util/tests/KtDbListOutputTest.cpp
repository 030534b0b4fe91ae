#include "KtDbListOutput.h"

#include "KtDbDatabase.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLine.h"
#include "KtDbMlineStyle.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbUcsConversion.h"
#include "PvDbTestHost.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>

namespace {

// Keeps everything shown, and each piece apart.
class ListShowingHost : public PvDbTestHost
{
public:
    Tavo::ErrorStatus displayString(const wchar_t *text, int length) override
    {
        pieces.emplace_back(text, static_cast<std::size_t>(length));
        shown.append(text, static_cast<std::size_t>(length));
        return Tavo::eOk;
    }

    std::vector<std::wstring> pieces;
    std::wstring shown;
};

class KtDbListOutputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        (void)ktdbSetHostApplicationServices(&host);
    }

    void TearDown() override { (void)ktdbSetHostApplicationServices(nullptr); }

    ListShowingHost host;
};

// String ids of a few labels.
constexpr unsigned kLayerLabel = 11006;
constexpr unsigned kColorLabel = 11007;

} // namespace

TEST_F(KtDbListOutputTest, HeadingLineCentresTheNameBetweenDashes)
{
    list_printfDxfName(L"LINE");
    EXPECT_EQ(host.shown, L"\n" + std::wstring(27, L'-') + L" LINE " + std::wstring(34, L'-'));
    // The line feed goes first, on its own.
    ASSERT_EQ(host.pieces.size(), 2u);
    EXPECT_EQ(host.pieces[0], L"\n");

    // Format characters in the name are shown as they are.
    host.shown.clear();
    list_printfDxfName(L"%s%d");
    EXPECT_EQ(host.shown.size(), 68u);
    EXPECT_NE(host.shown.find(L" %s%d "), std::wstring::npos);
}

TEST_F(KtDbListOutputTest, LabelledLinesAlignTheLabelIn32Columns)
{
    list_printfStr(L"0", kLayerLabel);
    EXPECT_EQ(host.shown, L"\n" + std::wstring(26, L' ') + L"Layer:  0");

    host.shown.clear();
    list_printfInt(-12, kColorLabel);
    EXPECT_EQ(host.shown, L"\n" + std::wstring(26, L' ') + L"Color:  -12");

    // A label without text prints no new line; an empty value prints the default alone.
    host.shown.clear();
    list_printfStr(L"x", 1);
    EXPECT_EQ(host.shown, L"  x");
    host.shown.clear();
    list_printfStrWithDefault(KtString(), kLayerLabel, 10007);
    EXPECT_EQ(host.shown, L"Default");

    // A point brings its own blanks after a label given as text.
    host.shown.clear();
    list_printfPoint3d(KtGePoint3d(0, 0, 1), KtString(L"at point"));
    EXPECT_EQ(host.shown, L"\n" + std::wstring(24, L' ')
                                  + L"at point  X=   0.000000  Y=   0.000000  Z=   1.000000");
}

TEST_F(KtDbListOutputTest, RealsAndAreasUseThePlainFormatWithoutTheMainProgram)
{
    EXPECT_STREQ(convertRealToStr(1.5).kwszPtr(), L"1.500000");
    EXPECT_STREQ(convertAngleToStr(-0.25).kwszPtr(), L"-0.250000");
    EXPECT_STREQ(convertPoint3dToStr(KtGePoint3d(1, 2, 3)).kwszPtr(),
                 L"  X=   1.000000  Y=   2.000000  Z=   3.000000");

    KtDbDatabase db(false, true);
    list_printfArea(1e-11, 0, &db);
    EXPECT_EQ(host.shown, L"  0.000000");
    host.shown.clear();
    list_printfArea(-2.0, 0, &db);
    EXPECT_EQ(host.shown, L"  -2.000000");
}

// The converters of a main program, loaded as the program's own functions are found; a refusal
// (no drawing to take the units from) must not leave a label with an empty value.
TEST_F(KtDbListOutputTest, RealsFollowTheMainProgramOnlyWhenItConverts)
{
    std::error_code error;
    const std::filesystem::path module =
            std::filesystem::read_symlink("/proc/self/exe", error).parent_path()
            / "libPvDbTestListUnits.so";
    void *handle = dlopen(module.c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto setAnswer = reinterpret_cast<void (*)(int)>(dlsym(handle, "pvDbTestSetUnitsAnswer"));
    ASSERT_NE(setAnswer, nullptr);

    setAnswer(RS_NORMAL);
    EXPECT_STREQ(convertRealToStr(1.5).kwszPtr(), L"converted");
    EXPECT_STREQ(convertAngleToStr(0.5).kwszPtr(), L"converted");

    setAnswer(RS_ERROR);
    EXPECT_STREQ(convertRealToStr(1.5).kwszPtr(), L"1.500000");
    EXPECT_STREQ(convertAngleToStr(-0.25).kwszPtr(), L"-0.250000");
    EXPECT_STREQ(convertPoint3dToStr(KtGePoint3d(1, 2, 3)).kwszPtr(),
                 L"  X=   1.000000  Y=   2.000000  Z=   3.000000");
    list_printfReal(2.0, 0);
    EXPECT_EQ(host.shown, L"  2.000000");

    // The lookup by name keeps the module loaded for the process; refusing, it leaves the plain
    // form to the other tests.
    (void)dlclose(handle);
}

// The working drawing's UCS: model space unless the host reports paper space; a displacement
// ignores the origin.
TEST_F(KtDbListOutputTest, WorldPointsAreShownInTheCurrentUcs)
{
    const double world[3] = {10.0, 5.0, 0.0};
    double ucs[3] = {};
    EXPECT_TRUE(ktdbWcs2Ucs(world, ucs, false));
    EXPECT_EQ(ucs[0], 10.0);

    KtDbDatabase db(false, true);
    KtDbHeaderVar &header = KtDbImpDatabase::of(&db)->headerVar();
    ASSERT_EQ(header.setUcsorg(KtGePoint3d(10, 0, 0)), Tavo::eOk);
    const KtGePoint3d paperOrigin(0, 0, 1);
    const KtGeVector3d paperX(0, 2, 0);
    const KtGeVector3d paperY(-1, 0, 0);
    ASSERT_EQ(header._setPucsorg(&paperOrigin), Tavo::eOk);
    ASSERT_EQ(header._setPucsxdir(&paperX), Tavo::eOk);
    ASSERT_EQ(header._setPucsydir(&paperY), Tavo::eOk);
    host.setWorkingDatabase(&db);

    struct Case
    {
        const char *name;
        bool modelSpace;
        bool displacement;
        KtGePoint3d expected;
    };

    const Case cases[] = {
            {"model point", true, false, {0, 5, 0}},
            {"model displacement", true, true, {10, 5, 0}},
            // Paper space turned a quarter about Z, origin one up; the axes count normalised.
            {"paper point", false, false, {5, -10, -1}},
            {"paper displacement", false, true, {5, -10, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        host.internal.modelSpace = c.modelSpace;
        EXPECT_TRUE(ktdbWcs2Ucs(world, ucs, c.displacement));
        EXPECT_TRUE(KtGePoint3d(ucs[0], ucs[1], ucs[2]).isEqualTo(c.expected));
    }

    host.internal.modelSpace = true;
    list_printfWcsPt3dToUcs(KtGePoint3d(10, 5, 0), 0);
    EXPECT_EQ(host.shown, L"  X=   0.000000  Y=   5.000000  Z=   0.000000");
    host.setWorkingDatabase(nullptr);
}

TEST_F(KtDbListOutputTest, ColourTexts)
{
    struct Case
    {
        short index;
        const wchar_t *text;
    };

    const Case cases[] = {
            {1, L"1 (red)"}, {7, L"7 (white)"}, {8, L"8"},
            {255, L"255"},   {256, L"BYLAYER"}, {0, L"BYBLOCK"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        KtCmEntityColor color;
        ASSERT_EQ(color.setColorIndex(c.index), Tavo::eOk);
        EXPECT_STREQ(convertColorIndexToStr(color).kwszPtr(), c.text);
    }
    KtCmEntityColor trueColour;
    ASSERT_EQ(trueColour.setRGB(10, 20, 30), Tavo::eOk);
    EXPECT_STREQ(convertColorIndexToStr(trueColour).kwszPtr(), L"10,20,30");
}

TEST_F(KtDbListOutputTest, LineweightAndTextModeTexts)
{
    EXPECT_STREQ(convertLineWeightToStr(KtDb::kLnWt025).kwszPtr(), L"0.25 mm");
    EXPECT_STREQ(convertLineWeightToStr(KtDb::LineWeight(-3)).kwszPtr(), L"Default");
    EXPECT_STREQ(convertLineWeightToStr(KtDb::LineWeight(-2)).kwszPtr(), L"BYBLOCK");
    EXPECT_STREQ(convertLineWeightToStr(KtDb::LineWeight(-7)).kwszPtr(), L"");

    struct Case
    {
        short flags;
        bool vertical;
        const wchar_t *text;
    };

    const Case cases[] = {
            {0, false, L"Normal"},
            {6, false, L"Backward and Upside-down"},
            {2, false, L"Backward"},
            {1, false, L"Upside-down"},
            {0, true, L"Vertical"},
            {6, true, L"Backward ,Upside-down and Vertical"},
            {4, true, L"Upside-down and Vertical"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_STREQ(convertTextGenerToStr(c.flags, c.vertical).kwszPtr(), c.text);
    }
    EXPECT_STREQ(convertHorizModeToStr(4).kwszPtr(), L"Middle");
    EXPECT_STREQ(convertHorizModeToStr(9).kwszPtr(), L"Left");
    EXPECT_STREQ(converVerticalModeToStr(3).kwszPtr(), L"Top");
    EXPECT_STREQ(converVerticalModeToStr(-1).kwszPtr(), L"Baseline");
}

// Adding to the current space, the multiline-style dictionary and layer unlocking without the
// tables and dictionaries that hold them.
TEST_F(KtDbListOutputTest, DatabaseServicesRefuseWhatTheyCannotReach)
{
    ktdbRxInitPredefinedClasses();
    KtDbObjectId id;
    KtDbLine free;
    EXPECT_EQ(addEntityToCurrentSpace(&free, id), Tavo::eNoDatabase);

    KtDbDatabase db(false, true);
    EXPECT_EQ(ktdbAddEntityToCurrentSpace(&free, id, &db), Tavo::eMissingSymbolTable);
    auto *added = new KtDbLine;
    ASSERT_EQ(db.addKtDbObject(added), Tavo::eOk);
    EXPECT_EQ(ktdbAddEntityToCurrentSpace(added, id, &db), Tavo::eAlreadyInDb);
    (void)added->close();

    EXPECT_NE(createNewMlineStyleTable(&db), Tavo::eOk);
    KtArray<KtDbObjectId> unlocked;
    EXPECT_NE(unLockLayer(&db, unlocked), Tavo::eOk);
    EXPECT_TRUE(unlocked.isEmpty());
    EXPECT_EQ(restoreLayer(unlocked), Tavo::eOk);
    unlocked.append(KtDbObjectId());
    EXPECT_NE(restoreLayer(unlocked), Tavo::eOk);
}

TEST_F(KtDbListOutputTest, DatabaseServicesReachTheirTablesAndDictionaries)
{
    ktdbRxInitPredefinedClasses();
    KtDbDatabase db(true, true);

    auto *line = new KtDbLine;
    KtDbObjectId id;
    ASSERT_EQ(ktdbAddEntityToCurrentSpace(line, id, &db), Tavo::eOk);
    EXPECT_EQ(id, line->objectId());
    EXPECT_EQ(line->ownerId(), KtDbSystemInternals::getImpDatabase(&db)->headerVar().modelSpace());
    (void)line->close();

    ASSERT_EQ(createNewMlineStyleTable(&db), Tavo::eOk);
    EXPECT_FALSE(db.cmlstyleID().isNull());
    host.setWorkingDatabase(&db);
    auto *dashed = new KtDbMlineStyle;
    (void)dashed->setName(L"Dashed");
    KtDbObjectId styleId;
    ASSERT_EQ(addNewMlStyleToDb(dashed, styleId), Tavo::eOk);
    EXPECT_EQ(styleId, dashed->objectId());
    // A name already taken adds nothing.
    KtDbMlineStyle standard;
    (void)standard.setName(L"Standard");
    KtDbObjectId unused;
    EXPECT_EQ(addNewMlStyleToDb(&standard, unused), Tavo::eOk);
    EXPECT_TRUE(standard.objectId().isNull());
    host.setWorkingDatabase(nullptr);

    KtDbSymbolTable *layers = nullptr;
    ASSERT_EQ(db.getLayerTable(layers, KtDb::kForRead), Tavo::eOk);
    KtDbObjectId zero;
    ASSERT_EQ(layers->getAt(L"0", zero), Tavo::eOk);
    (void)layers->close();
    auto lockedState = [&]() {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, zero, KtDb::kForRead), Tavo::eOk);
        const bool locked = KtDbLayerTableRecord::cast(object)->isLocked();
        (void)object->close();
        return locked;
    };
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, zero, KtDb::kForWrite), Tavo::eOk);
    KtDbLayerTableRecord::cast(object)->setIsLocked(true);
    (void)object->close();

    KtArray<KtDbObjectId> unlocked;
    ASSERT_EQ(unLockLayer(&db, unlocked), Tavo::eOk);
    ASSERT_EQ(unlocked.length(), 1);
    EXPECT_EQ(unlocked[0], zero);
    EXPECT_FALSE(lockedState());
    ASSERT_EQ(restoreLayer(unlocked), Tavo::eOk);
    EXPECT_TRUE(lockedState());
}
