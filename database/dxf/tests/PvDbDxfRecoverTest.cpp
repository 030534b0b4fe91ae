// A recover of a DXF file: a plain read refuses a drawing whose model-space record the file left
// under another name; the recover reads it, reports what it mended and keeps its entities.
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

class PvDbDxfRecoverTest : public PvDbDxfRuntimeTest
{
protected:
    PvTempDir m_temp{"dxfrecover"};
};

} // namespace

TEST_F(PvDbDxfRecoverTest, TrueNameOfTheModelSpaceRecordIsTakenOnlyByARecover)
{
    const std::wstring path = recoverFixture("recover_model_space_true_name.dxf");
    {
        KtDbDatabase plain(false, true);
        EXPECT_EQ(plain.dxfIn(path.c_str()), Tavo::eInvalidInput);
    }
    {
        // Report only: the finding is told and nothing is mended, so the file stays refused.
        KtDbDatabase db(false, true);
        RecoverAuditInfo report(false);
        EXPECT_EQ(KtDbImpDatabase::of(&db)->dxfIn(path.c_str(), nullptr, &report),
                  Tavo::eInvalidInput);
        ASSERT_EQ(report.lines.size(), 1u);
        EXPECT_EQ(report.numErrors(), 1);
        EXPECT_EQ(report.numFixes(), 0);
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
    const std::map<std::wstring, int> expected{{L"LINE", 1}, {L"CIRCLE", 1}, {L"INSERT", 1}};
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

// The corpus drawing whose model-space record is "*U": refused by a plain read, recovered whole.
TEST_F(PvDbDxfRecoverTest, CorpusDrawingWithAnonymousModelSpaceRecordIsRecovered)
{
    const std::string file = pvCorpusPath("dxf/libredwg/test__test-data__example_r14.dxf");
    if (!std::ifstream(file).good())
        GTEST_SKIP() << "no corpus";
    const std::wstring path = pvUtf8ToWide(file.c_str());
    {
        KtDbDatabase plain(false, true);
        EXPECT_EQ(plain.dxfIn(path.c_str()), Tavo::eInvalidInput);
    }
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
