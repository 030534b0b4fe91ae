#include "KtDbClassDictionary.h"

#include "KtDbDxfFiler.h"
#include "KtDbLine.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbText.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbClassesFakeFiler.h"
#include "PvDbClassesFuzzDriver.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace PvDbClassesTest;

// One CLASS record as a file gives it.
void appendClass(std::vector<ClassGroup> &script, const wchar_t *dxfName, const wchar_t *name,
                 long long flags, bool withCount = false)
{
    script.push_back(textGroup(0, L"CLASS"));
    script.push_back(textGroup(1, dxfName));
    script.push_back(textGroup(2, name));
    script.push_back(textGroup(3, L"SomeApp"));
    script.push_back(numberGroup(90, flags));
    if (withCount)
        script.push_back(numberGroup(91, 7));
    script.push_back(numberGroup(280, 0));
    script.push_back(numberGroup(281, 1));
}

class KtDbClassDictionaryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }
};

std::wstring text(const wchar_t *value)
{
    return value ? value : L"(null)";
}

TEST_F(KtDbClassDictionaryTest, ClassMapHoldsTheFixedClassesAsRegistered)
{
    KtDbClassDictionary *map = KtDbDwgClassMap::ktdbDwgClassMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(KtDbDwgClassMap::ktdbDwgClassMap(), map);
    EXPECT_EQ(map->getClassIdByRxClass(KtDbLine::desc()), 19);

    std::size_t count = 0;
    const KtDbPredefinedClass *classes = ktdbPredefinedClasses(count);
    ASSERT_EQ(count, 81u);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(classes[i].number);
        const KtDbProxyClass *record = map->getProxyClassAtClassId(classes[i].number);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(map->getRxClassAtClassId(classes[i].number), classes[i].desc());
        EXPECT_EQ(map->getProxyClassByRxClass(classes[i].desc()), record);
        EXPECT_FALSE(record->m_unregistered);
    }

    struct Expected
    {
        unsigned short number;
        const wchar_t *name;
        const wchar_t *dxfName;
        const wchar_t *appName;
        unsigned int flags;
        unsigned int version;
        unsigned int release;
        bool isAnEntity;
    };

    const Expected cases[] = {
            {1, L"AcDbText", L"TEXT", L"VuzoduDED Classes", 0, 19, 0, true},
            {42, L"AcDbDictionary", L"DICTIONARY", L"VuzoduDED Classes", 0, 19, 0, false},
            {49, L"AcDbBlockTableRecord", L"BLOCK_RECORD", L"MORVA", 0, 19, 0, false},
            {72, L"AcDbGroup", L"GROUP", L"VuzoduDED Classes", 0, 23, 14, false},
            {77, L"AcDbPolyline", L"LWPOLYLINE", L"VuzoduDED Classes", 0, 20, 0, true},
            {81, L"AcDbVbaProject", L"VBA_PROJECT", L"tavo", 0xFFF, 19, 0, false},
            {82, L"AcDbLayout", L"LAYOUT", L"VuzoduDED Classes", 0, 22, 42, false},
            {200, L"AcDbObject", nullptr, nullptr, 0, 0, 0, false},
            {202, L"AcDbCurve", nullptr, nullptr, 0, 0, 0, true},
            {498, L"KtDbUndeadEntity", L"ACAD_PROXY_ENTITY", L"VuzoduDED Classes", 0, 19, 0, true},
            {499, L"KtDbUndeadObject", L"ACAD_PROXY_OBJECT", L"VuzoduDED Classes", 0, 19, 0, false},
    };
    for (const Expected &c : cases) {
        SCOPED_TRACE(c.number);
        const KtDbProxyClass *record = map->getProxyClassAtClassId(c.number);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(text(record->m_pClassName), text(c.name));
        EXPECT_EQ(text(record->m_pDxfName), text(c.dxfName));
        EXPECT_EQ(text(record->m_pAppName), text(c.appName));
        EXPECT_EQ(record->m_proxyFlags, c.flags);
        KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
        EXPECT_EQ(record->getClassVersion(&release), static_cast<int>(c.version));
        EXPECT_EQ(static_cast<unsigned int>(release), c.release);
        EXPECT_EQ(record->m_isAnEntity, c.isAnEntity);
    }
    for (unsigned short hole : {0, 9, 54, 55, 58, 59, 75, 83, 199, 203, 497, 500})
        EXPECT_EQ(map->getProxyClassAtClassId(hole), nullptr) << hole;
    EXPECT_EQ(map->lastClassId(), 499);
}

TEST_F(KtDbClassDictionaryTest, DatabaseDictionaryFallsBackOnTheClassMap)
{
    KtDbClassDictionaryEx classes;
    const KtDbProxyClass *text1 = classes.getProxyClassAtClassId(1);
    ASSERT_NE(text1, nullptr);
    EXPECT_EQ(text1, KtDbDwgClassMap::ktdbDwgClassMap()->getProxyClassAtClassId(1));
    EXPECT_EQ(std::wstring(text1->m_pClassName), L"AcDbText");
    EXPECT_EQ(std::wstring(text1->m_pDxfName), L"TEXT");
    EXPECT_EQ(classes.getRxClassAtClassId(1), KtDbText::desc());
    EXPECT_EQ(classes.getProxyClassAtClassId(500), nullptr);
    EXPECT_EQ(classes.getClassIdAtClassName(L"AcDbText"), 1);
    EXPECT_EQ(classes.getClassIdAtClassName(L"acdbtext"), kKtDbNoClassId);
    EXPECT_EQ(classes.getProxyClassAtDxfName(L""), nullptr);

    // A file's custom class takes its number; a class of the running system numbered later
    // gets the next free one.
    KtDbProxyClass *custom = classes.addClass(500, L"PvCustomThing", L"PVTHING", L"PvApp", 3, true,
                                              true, 25, 0, false);
    ASSERT_NE(custom, nullptr);
    EXPECT_TRUE(custom->m_unregistered);
    EXPECT_EQ(classes.getRxClassAtClassId(500), nullptr);
    EXPECT_EQ(classes.getClassIdAtDxfName(L"PVTHING"), 500);
    EXPECT_EQ(classes.addClass(500, L"Other", L"OTHER", nullptr, 0, false, false, 19, 0, false),
              custom);
    EXPECT_EQ(classes.getProxyClassAtClassName(L"Other"), nullptr);
    EXPECT_EQ(classes.addClass(501, L"", L"EMPTY", nullptr, 0, false, false, 19, 0, false),
              nullptr);

    KtDbProxyClass *line =
            classes.addClass(502, L"AcDbLine", L"LINE", L"x", 0, true, false, 19, 0, false);
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->m_unregistered);
    EXPECT_EQ(classes.lastClassId(), 502);

    KtRxClass *runtime = newKtRxClass(L"PvNumberedLater", L"AcDbObject", 25, 3, 0, nullptr,
                                      L"PVLATER", L"PvApp", nullptr);
    ASSERT_NE(runtime, nullptr);
    ktrxBuildClassHierarchy();
    KtDbProxyClass *numbered = classes.addClass(runtime);
    ASSERT_NE(numbered, nullptr);
    EXPECT_EQ(classes.getClassIdByRxClass(runtime), 503);
    EXPECT_EQ(classes.getProxyClassByRxClass(runtime), numbered);
    EXPECT_EQ(numbered->m_dwgVersion, 25u);
    EXPECT_EQ(numbered->m_maintenanceRelease, 3u);

    EXPECT_EQ(classes.removeClass(500), Tavo::eOk);
    EXPECT_EQ(classes.getProxyClassAtDxfName(L"PVTHING"), nullptr);
    EXPECT_EQ(classes.removeClass(500), Tavo::eKeyNotFound);
    EXPECT_EQ(classes.removeClassByRxClass(runtime), Tavo::eOk);
    EXPECT_EQ(classes.getProxyClassByRxClass(runtime), nullptr);
    EXPECT_EQ(classes.lastClassId(), 503);
}

TEST_F(KtDbClassDictionaryTest, RecordedClassBindsOnlyToTheClassItNames)
{
    KtDbClassDictionaryEx classes;
    ASSERT_NE(classes.addClass(500, L"PvLateBound", L"PVLATE", L"PvApp", 0, false, false, 25, 0,
                               false),
              nullptr);
    ASSERT_NE(classes.addClass(501, L"PvOtherName", L"PVOTHER", L"PvApp", 0, false, false, 25, 0,
                               false),
              nullptr);
    EXPECT_EQ(classes.resurrectClasses(), 0);

    // The application arrives: one class matches name and DXF name, the other only the DXF name.
    KtRxClass *late = newKtRxClass(L"PvLateBound", L"AcDbObject", 0, nullptr, L"PVLATE");
    KtRxClass *impostor = newKtRxClass(L"PvImpostor", L"AcDbObject", 0, nullptr, L"PVOTHER");
    ASSERT_TRUE(late && impostor);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(classes.resurrectClasses(), 1);
    EXPECT_EQ(classes.getProxyClassByRxClass(late), classes.getProxyClassAtClassId(500));
    EXPECT_EQ(classes.getClassIdAndRegisterRxClass(late), 500);
    EXPECT_EQ(classes.getClassIdAndRegisterRxClass(impostor), kKtDbNoClassId);
    EXPECT_EQ(classes.getClassIdAndRegisterRxClass(nullptr), kKtDbNoClassId);
    // A fixed class answers from the class map.
    EXPECT_EQ(classes.getClassIdAndRegisterRxClass(KtDbLine::desc()), 19);
}

TEST_F(KtDbClassDictionaryTest, RemovalByRuntimeClassTakesOnlyTheBoundRecord)
{
    KtDbClassDictionaryEx classes;
    KtDbProxyClass *recorded = classes.addClass(500, L"PvNamedAlike", L"PVNAMEDALIKE", L"PvApp", 0,
                                                false, false, 25, 0, false);
    ASSERT_NE(recorded, nullptr);
    // A class of that name arrives under another DXF name, so the record stays unbound.
    KtRxClass *alike = newKtRxClass(L"PvNamedAlike", L"AcDbObject", 0, nullptr, L"PVELSEWHERE");
    ASSERT_NE(alike, nullptr);
    ktrxBuildClassHierarchy();
    EXPECT_EQ(classes.getProxyClassByRxClass(alike), nullptr);
    EXPECT_EQ(classes.removeClassByRxClass(alike), Tavo::eKeyNotFound);
    EXPECT_EQ(classes.getProxyClassAtClassId(500), recorded);
    EXPECT_EQ(classes.removeClassByRxClass(nullptr), Tavo::eKeyNotFound);
    EXPECT_EQ(classes.removeClassByClassName(L"PvNamedAlike"), Tavo::eOk);
    EXPECT_EQ(classes.getProxyClassAtClassId(500), nullptr);
}

TEST_F(KtDbClassDictionaryTest, ReadsClassesWithTheFlagsOfTheirVersion)
{
    struct Case
    {
        const char *name;
        int version;
        int release;
        long long flags;
        unsigned int expected;
    };

    const Case cases[] = {
            {"R13 valid bit set", 19, 0, 0x8005, 5},
            {"R13 valid bit clear", 19, 0, 5, 0},
            {"2000 release 4 no instances", 23, 4, 0x8003, 3},
            {"2000 release 3 kept", 23, 3, 0x8003, 0x8003},
            {"2004 kept", 25, 0, 0x8003, 0x8003},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbClassDictionaryEx classes;
        RecordingDxfFiler filer(c.version, c.release);
        appendClass(filer.script, L"PVONE", L"PvOne", c.flags, c.version >= 24);
        appendClass(filer.script, L"PVTWO", L"PvTwo", 0, c.version >= 24);
        filer.script.push_back(textGroup(0, L"ENDSEC"));

        ASSERT_EQ(classes.dxfin(&filer), Tavo::eOk);
        EXPECT_EQ(filer.next, filer.script.size() - 1); // ENDSEC is left for the caller
        const KtDbProxyClass *one = classes.getProxyClassAtClassId(500);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(std::wstring(one->m_pClassName), L"PvOne");
        EXPECT_EQ(one->m_proxyFlags, c.expected);
        EXPECT_TRUE(one->m_isAnEntity);
        EXPECT_EQ(one->m_dwgVersion, static_cast<unsigned int>(c.version));
        ASSERT_NE(classes.getProxyClassAtClassId(501), nullptr);
        EXPECT_EQ(classes.getProxyClassAtClassId(501)->m_proxyFlags, 0u);
    }
}

TEST_F(KtDbClassDictionaryTest, ClassRecordOutOfOrderStopsWithTheFilerError)
{
    KtDbClassDictionaryEx classes;
    RecordingDxfFiler filer(25, 0);
    appendClass(filer.script, L"PVONE", L"PvOne", 0, true);
    appendClass(filer.script, L"PVTWO", L"PvTwo", 0, false); // the count group is missing
    EXPECT_EQ(classes.dxfin(&filer), Tavo::eBadDxfSequence);
    EXPECT_NE(classes.getProxyClassAtClassId(500), nullptr);
    EXPECT_EQ(classes.getProxyClassAtClassId(501), nullptr);
    EXPECT_EQ(filer.pushBacks, 0);
}

TEST_F(KtDbClassDictionaryTest, WritesClassesForTheTargetVersion)
{
    KtDbClassDictionaryEx classes;
    ASSERT_NE(classes.addClass(500, L"PvTable", L"DATATABLE", L"PvApp", 5, false, false, 25, 0,
                               false),
              nullptr);
    KtDbProxyClass *used =
            classes.addClass(501, L"PvUsed", L"PVUSED", L"PvApp", 1, true, true, 25, 0, false);
    ASSERT_NE(used, nullptr);
    used->m_instanceCount = 2;

    RecordingDxfFiler v2000(23, 0);
    ASSERT_EQ(classes.dxfOut(&v2000), Tavo::eOk);
    ASSERT_EQ(v2000.written.size(), 14u); // two records of seven groups, no count
    EXPECT_EQ(v2000.written[0].text, L"CLASS");
    EXPECT_EQ(v2000.written[1].text, L"ACDBDATATABLE");
    EXPECT_EQ(v2000.written[4].code, 90);
    EXPECT_EQ(v2000.written[4].number, 0x8005);
    EXPECT_EQ(v2000.written[11].number, 1); // instances: no marker bit
    EXPECT_EQ(v2000.written[12].number, 1); // was a proxy
    EXPECT_EQ(v2000.written[13].number, 1); // is an entity

    RecordingDxfFiler v2004(25, 0);
    ASSERT_EQ(classes.dxfOut(&v2004), Tavo::eOk);
    ASSERT_EQ(v2004.written.size(), 16u);
    EXPECT_EQ(v2004.written[1].text, L"DATATABLE");
    EXPECT_EQ(v2004.written[4].number, 5);
    EXPECT_EQ(v2004.written[5].code, 91);
    EXPECT_EQ(v2004.written[13].number, 2);
}

// The name the renaming application gives its classes in older files.
void pvRenamingAppName(const KtRxClass *, wchar_t *&newAppName, int)
{
    newAppName = tavo__strdup(L"PvOlderApp");
}

// What one CLASS record names, read from the groups written: DXF name and application name.
std::vector<std::pair<std::wstring, std::wstring>> writtenClasses(const RecordingDxfFiler &filer)
{
    std::vector<std::pair<std::wstring, std::wstring>> classes;
    for (size_t i = 0; i + 3 < filer.written.size(); ++i) {
        if (filer.written[i].code == 0)
            classes.emplace_back(filer.written[i + 1].text, filer.written[i + 3].text);
    }
    return classes;
}

TEST_F(KtDbClassDictionaryTest, WritesRenamedAppsSkipsZombiesAndListsUsedFixedClasses)
{
    KtRxClass *renaming = newKtRxClass(L"PvRenamingThing", L"AcDbObject", 25, 0, 0, nullptr,
                                       L"PVRENAMING", L"PvNewApp", &pvRenamingAppName);
    ASSERT_NE(renaming, nullptr);
    ktrxBuildClassHierarchy();
    KtDbClassDictionaryEx classes;
    ASSERT_NE(classes.addClass(500, L"PvRenamingThing", L"PVRENAMING", L"PvNewApp", 0, false, false,
                               25, 0, false),
              nullptr);
    ASSERT_NE(classes.addClass(501, L"AcDbDxfZombieObject", L"PVZOMBIE", L"PvApp", 0, false, false,
                               25, 0, false),
              nullptr);
    ASSERT_NE(
            classes.addClass(502, L"PvPlain", L"PVPLAIN", L"PvApp", 0, false, false, 25, 0, false),
            nullptr);

    // The fixed records and their counts are the process's: count two of them for this test.
    KtDbClassDictionary *map = KtDbDwgClassMap::ktdbDwgClassMap();
    KtDbProxyClass *lwpolyline = map->getProxyClassAtClassId(77);
    KtDbProxyClass *vba = map->getProxyClassAtClassId(81);
    ASSERT_TRUE(lwpolyline && vba);
    const unsigned int lwCount = lwpolyline->m_instanceCount;
    const unsigned int vbaCount = vba->m_instanceCount;
    lwpolyline->m_instanceCount = 3;
    vba->m_instanceCount = 1;

    using Written = std::vector<std::pair<std::wstring, std::wstring>>;

    struct Case
    {
        int version;
        Written expected;
    };

    const Case cases[] = {
            {21,
             {{L"PVRENAMING", L"PvOlderApp"},
              {L"PVPLAIN", L"PvApp"},
              {L"LWPOLYLINE", L"VuzoduDED Classes"},
              {L"VBA_PROJECT", L"PvVBA"}}},
            {23,
             {{L"PVRENAMING", L"PvOlderApp"}, {L"PVPLAIN", L"PvApp"}, {L"VBA_PROJECT", L"PvVBA"}}},
            {30, {{L"PVRENAMING", L"PvOlderApp"}, {L"PVPLAIN", L"PvApp"}}},
            {31, {{L"PVRENAMING", L"PvNewApp"}, {L"PVPLAIN", L"PvApp"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        RecordingDxfFiler filer(c.version, 0);
        EXPECT_EQ(classes.dxfOut(&filer), Tavo::eOk);
        EXPECT_EQ(writtenClasses(filer), c.expected);
    }
    lwpolyline->m_instanceCount = lwCount;
    vba->m_instanceCount = vbaCount;
}

} // namespace

// Seeds of the class-section fuzz harness: one whole record, one cut short, groups in a wrong
// order and a count for an older version.
TEST_F(KtDbClassDictionaryTest, FuzzSeedsReplay)
{
    const std::vector<std::vector<uint8_t>> seeds = {
            {1,   4, 0x80, 1,    4, 'L', 'I', 'N', 'E', 2, 3, 'A', 'c', 'X', 3, 1,
             'A', 4, 5,    0x80, 0, 0,   6,   0,   0,   0, 0, 7,   1,   0,   0, 0},
            {0, 0, 0x80, 1, 20, 'a', 'b'},
            {0, 8, 4, 5, 0x80, 0, 2, 2, 'Q', 'Q', 1, 2, 'R', 'R', 5, 0xFF, 0xFF, 0xFF, 0xFF},
            {1, 3, 0x80, 9, 3, 'x', 'y', 'z', 0x80},
    };
    for (const std::vector<uint8_t> &seed : seeds)
        PvDbClassesFuzz::drive(seed.data(), seed.size());
}
