// A drawing whose layout-block record the file left under another name (its true name kept in
// extended data): every read takes the record as that space with its entities, a recover also
// reports what it mended.
#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbFilesUtil.h"
#include "KtDbImpDatabase.h"
#include "KtDbOpenObjectAs.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Audit information that keeps every finding as its four texts joined by " | ".
class RecoverAuditInfo : public KtDbAuditInfo
{
public:
    explicit RecoverAuditInfo(bool fix) { setFixErrors(fix); }

    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        const auto text = [](const wchar_t *t) { return std::wstring(t ? t : L""); };
        lines.push_back(text(name) + L" | " + text(value) + L" | " + text(validation) + L" | "
                        + text(defaultValue));
    }

    using KtDbAuditInfo::printError;

    std::vector<std::wstring> lines;
};

std::wstring recoverFixture(const char *name)
{
    const std::filesystem::path path =
            std::filesystem::path(PV_TEST_SOURCE_DIR) / "tests" / "testdata" / name;
    return path.wstring();
}

// The model-space record's stored name and whether it still carries a true name.
struct RecoverSpace
{
    std::wstring name;
    bool trueNameKept = false;
    bool anonymous = false;
};

RecoverSpace recoverModelSpace(KtDbDatabase &db)
{
    RecoverSpace out;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return out;
    const KtDbObjectId id = table->modelSpaceId();
    (void)table->close();
    KtDbBlockTableRecord *record = nullptr;
    if (ktdbOpenObjectAs(id, record, KtDb::kForRead) != Tavo::eOk)
        return out;
    const wchar_t *name = nullptr;
    (void)record->getName(name);
    out.name = name ? name : L"";
    out.anonymous = record->isAnonymous();
    for (const wchar_t *app : {L"ACDBDYNAMICBLOCKTRUENAME2", L"AcDbDynamicBlockTrueName"}) {
        if (resbuf *xdata = record->xData(app)) {
            out.trueNameKept = true;
            (void)ktutRelRb(xdata);
        }
    }
    (void)record->close();
    return out;
}

// The entities of the block record stored under name counted by their DXF name, with the
// record's handle; empty where no record has that name.
std::map<std::wstring, int> recoverBlockCounts(KtDbDatabase &db, const wchar_t *name,
                                               KtDbHandle *handle = nullptr)
{
    std::map<std::wstring, int> counts;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return counts;
    KtDbObjectId id;
    const bool found = table->getAt(name, id) == Tavo::eOk && id.isValid();
    (void)table->close();
    if (!found)
        return counts;
    if (handle)
        *handle = id.handle();
    pvForEachSpaceEntity(id, [&](KtDbEntity *entity) {
        const wchar_t *type = entity->isA()->dxfName();
        ++counts[type ? type : L"?"];
    });
    return counts;
}

KtDbHandle recoverSpaceHandle(KtDbDatabase &db, bool paper)
{
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return KtDbHandle();
    const KtDbObjectId id = paper ? table->paperSpaceId() : table->modelSpaceId();
    (void)table->close();
    return id.handle();
}

class PvDbDxfRecoverTest : public PvDbDxfRuntimeTest
{
protected:
    PvTempDir m_temp{"dxfrecover"};
};

} // namespace

TEST_F(PvDbDxfRecoverTest, TrueNameOfTheModelSpaceRecordIsTakenByEveryRead)
{
    const std::wstring path = recoverFixture("recover_model_space_true_name.dxf");
    const std::map<std::wstring, int> expected{{L"LINE", 1}, {L"CIRCLE", 1}, {L"INSERT", 1}};
    {
        KtDbDatabase plain(false, true);
        ASSERT_EQ(plain.dxfIn(path.c_str()), Tavo::eOk);
        EXPECT_EQ(pvSpaceCounts(plain), expected);
        const RecoverSpace space = recoverModelSpace(plain);
        EXPECT_FALSE(space.trueNameKept);
        EXPECT_FALSE(space.anonymous);
        EXPECT_EQ(recoverSpaceHandle(plain, false), KtDbHandle(L"1F"));
    }
    {
        // Report only: the finding is told, none is counted as mended.
        KtDbDatabase db(false, true);
        RecoverAuditInfo report(false);
        EXPECT_EQ(KtDbImpDatabase::of(&db)->dxfIn(path.c_str(), nullptr, &report), Tavo::eOk);
        ASSERT_EQ(report.lines.size(), 1u);
        EXPECT_EQ(report.numErrors(), 1);
        EXPECT_EQ(report.numFixes(), 0);
        EXPECT_EQ(pvSpaceCounts(db), expected);
    }

    KtDbDatabase db(false, true);
    RecoverAuditInfo fixing(true);
    ASSERT_EQ(KtDbImpDatabase::of(&db)->dxfIn(path.c_str(), nullptr, &fixing), Tavo::eOk);
    ASSERT_FALSE(fixing.lines.empty());
    EXPECT_EQ(fixing.lines.front(), L"AcDbBlockTableRecord | Name *U (true name *MODEL_SPACE) | "
                                    L"Invalid | Set to *Model_Space");
    EXPECT_EQ(fixing.numFixes(), fixing.numErrors());

    const RecoverSpace space = recoverModelSpace(db);
    EXPECT_TRUE(space.name == L"*Model_Space" || space.name == L"*MODEL_SPACE")
            << std::string(space.name.begin(), space.name.end());
    EXPECT_FALSE(space.trueNameKept);
    EXPECT_FALSE(space.anonymous);
    EXPECT_EQ(pvSpaceCounts(db), expected);

    // Saved and read back by a plain read, the drawing is the same.
    const std::wstring out = m_temp.wpath("recovered.dxf");
    ASSERT_EQ(db.dxfOut(out.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
    KtDbDatabase again(false, true);
    ASSERT_EQ(again.dxfIn(out.c_str()), Tavo::eOk);
    EXPECT_EQ(pvSpaceCounts(again), expected);
}

TEST_F(PvDbDxfRecoverTest, RecoverEntryReadsAuditsAndFixes)
{
    const std::wstring path = recoverFixture("recover_model_space_true_name.dxf");
    KtDbDatabase db(false, true);
    EXPECT_EQ(ktdbAuditDxfFile(&db, path.c_str(), 0, true, true, nullptr), Tavo::eOk);
    const std::map<std::wstring, int> expected{{L"LINE", 1}, {L"CIRCLE", 1}, {L"INSERT", 1}};
    EXPECT_EQ(pvSpaceCounts(db), expected);
    // A second audit finds nothing more.
    RecoverAuditInfo again(true);
    EXPECT_EQ(db.audit(&again), Tavo::eOk);
    EXPECT_EQ(again.numErrors(), 0);
}

// The corpus drawing whose model-space record is "*U": recovered whole.
TEST_F(PvDbDxfRecoverTest, CorpusDrawingWithAnonymousModelSpaceRecordIsRecovered)
{
    const std::string file = pvCorpusPath("dxf/libredwg/test__test-data__example_r14.dxf");
    if (!std::ifstream(file).good())
        GTEST_SKIP() << "no corpus";
    const std::wstring path = pvUtf8ToWide(file.c_str());
    KtDbDatabase db(false, true);
    EXPECT_EQ(ktdbAuditDxfFile(&db, path.c_str(), 0, true, true, nullptr), Tavo::eOk);
    // Every entity of the ENTITIES section outside paper space; the proxy counts under the
    // class it stands for.
    const std::map<std::wstring, int> expected{
            {L"3DFACE", 2},      {L"3DSOLID", 1},     {L"ARC", 2},      {L"ATTDEF", 2},
            {L"DIMENSION", 9},   {L"ELLIPSE", 1},     {L"HATCH", 1},    {L"INSERT", 12},
            {L"LINE", 8},        {L"LWPOLYLINE", 11}, {L"MLINE", 1},    {L"MTEXT", 1},
            {L"MULTILEADER", 1}, {L"POINT", 1},       {L"POLYLINE", 2}, {L"RAY", 1},
            {L"REGION", 2},      {L"SOLID", 1},       {L"SPLINE", 2},   {L"TEXT", 2},
            {L"TOLERANCE", 1},   {L"WIPEOUT", 2},     {L"XLINE", 1}};
    EXPECT_EQ(pvSpaceCounts(db), expected);
    EXPECT_FALSE(recoverModelSpace(db).trueNameKept);
    RecoverAuditInfo again(true);
    EXPECT_EQ(db.audit(&again), Tavo::eOk);
    EXPECT_EQ(again.numErrors(), 0);

    const std::wstring out = m_temp.wpath("example_r14.dxf");
    ASSERT_EQ(db.dxfOut(out.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
    KtDbDatabase reread(false, true);
    ASSERT_EQ(reread.dxfIn(out.c_str()), Tavo::eOk);
    EXPECT_EQ(pvSpaceCounts(reread), expected);
}

// An anonymous record marked as paper space that comes before the paper space's own record stays
// the block it is stored as, entities and all; the model space left as "*U" keeps its handle.
TEST_F(PvDbDxfRecoverTest, RecordOfTheSpaceOwnNameKeepsTheSpaceOverATrueNamedOne)
{
    const std::wstring path = recoverFixture("r14_true_named_spaces.dxf");
    KtDbDatabase db(false, true);
    ASSERT_EQ(db.dxfIn(path.c_str()), Tavo::eOk);
    EXPECT_EQ(recoverSpaceHandle(db, false), KtDbHandle(L"1F"));
    EXPECT_EQ(recoverSpaceHandle(db, true), KtDbHandle(L"55"));
    EXPECT_EQ(recoverModelSpace(db).name, L"*Model_Space");
    const std::map<std::wstring, int> model{{L"LINE", 1}, {L"INSERT", 1}};
    const std::map<std::wstring, int> paper{{L"CIRCLE", 1}};
    const std::map<std::wstring, int> point{{L"POINT", 1}};
    EXPECT_EQ(pvSpaceCounts(db), model);
    EXPECT_EQ(pvSpaceCounts(db, true), paper);
    KtDbHandle held;
    EXPECT_EQ(recoverBlockCounts(db, L"*U7", &held), point);
    EXPECT_EQ(held, KtDbHandle(L"30"));
    EXPECT_EQ(recoverBlockCounts(db, L"PIN"), point);
    EXPECT_EQ(pvBlockRecordCount(db), 4);

    const std::wstring out = m_temp.wpath("true_named.dxf");
    ASSERT_EQ(db.dxfOut(out.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
    KtDbDatabase again(false, true);
    ASSERT_EQ(again.dxfIn(out.c_str()), Tavo::eOk);
    EXPECT_EQ(pvSpaceCounts(again), model);
    EXPECT_EQ(pvSpaceCounts(again, true), paper);
    EXPECT_EQ(recoverBlockCounts(again, L"*U7"), point);
}
