// A DXF file names its current table and multileader styles in the variable dictionary, not in
// its header: the drawing read makes those style records current (the standard ones when a name
// is missing or unknown), never the dictionaries that hold them, so AUDIT of a sound file has
// nothing to say about them, and what DXF and DWG saves of the drawing write reads back alike.
#include "KtDbAuditInfo.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbMLeaderStyle.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbTableStyle.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Audit information that keeps the findings on the current styles.
class CurrentStylesAuditInfo : public KtDbAuditInfo
{
public:
    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        const std::wstring found = value ? value : L"";
        if (found.find(L"CTABLESTYLE") != std::wstring::npos
            || found.find(L"CMLEADERSTYLE") != std::wstring::npos)
            findings.push_back(saveLoadNarrow(name) + " " + saveLoadNarrow(value) + " "
                               + saveLoadNarrow(validation));
    }

    using KtDbAuditInfo::printError;

    std::vector<std::string> findings;
};

// What a report-only AUDIT of db finds wrong with its current styles, one text a finding.
std::string currentStyleFindings(KtDbDatabase &db)
{
    CurrentStylesAuditInfo info;
    (void)KtDbImpDatabase::of(&db)->auditDatabase(&info);
    std::string all;
    for (const std::string &finding : info.findings)
        all += finding + "\n";
    return all;
}

// The key under which the dictionary dictId holds id: "(null)" for a null id, "(not held)" when
// it holds no such entry, "(the dictionary)" for the dictionary itself.
std::string styleKey(KtDbObjectId dictId, KtDbObjectId id)
{
    if (id.isNull())
        return "(null)";
    if (id == dictId)
        return "(the dictionary)";
    KtDbDictionary *dict = nullptr;
    if (ktdbOpenObjectAs(dictId, dict, KtDb::kForRead) != Tavo::eOk)
        return "(no dictionary)";
    KtString key;
    const bool held = dict->nameAt(id, key) == Tavo::eOk;
    (void)dict->close();
    return held ? saveLoadNarrow(key.kwszPtr()) : "(not held)";
}

struct CurrentStyles
{
    std::string table;
    std::string mleader;
    std::string tableHandle;
    std::string mleaderHandle;
};

CurrentStyles currentStyles(KtDbDatabase &db)
{
    const KtDbHeaderVar &header = KtDbImpDatabase::of(&db)->headerVar();
    return {styleKey(header.tableStyleDictionary(), header.tablestyle()),
            styleKey(header.mleaderStyleDictionary(), header.mleaderstyle()),
            saveLoadHandle(header.tablestyle()), saveLoadHandle(header.mleaderstyle())};
}

// A drawing with a second table style and a second multileader style beside the standard ones.
class PvDbDxfCurrentStylesTest : public PvDbSaveLoadDrawingTest
{
protected:
    PvDbDxfCurrentStylesTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        addStyle(db->tableStyleDictionaryId(), new KtDbTableStyle);
        addStyle(db->mleaderStyleDictionaryId(), new KtDbMLeaderStyle);
    }

    static void addStyle(KtDbObjectId dictId, KtDbObject *style)
    {
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(dictId, dict, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        ASSERT_EQ(dict->setAt(L"Second", style, id), Tavo::eOk);
        (void)style->close();
        (void)dict->close();
    }

    // Names the current style of variable in the variable dictionary; a null text removes it.
    void nameCurrent(const wchar_t *variable, const wchar_t *name)
    {
        KtDbDictionary *vars = nullptr;
        ASSERT_EQ(
                KtDbDictionaryVarImp::getVariableDictionary(db.get(), vars, KtDb::kForWrite, true),
                Tavo::eOk);
        ASSERT_NE(vars, nullptr);
        if (!name) {
            KtDbObjectId gone;
            if (vars->has(variable)) {
                EXPECT_EQ(vars->remove(variable, gone), Tavo::eOk);
                KtDbObject *var = nullptr;
                if (ktdbOpenKtDbObject(var, gone, KtDb::kForWrite) == Tavo::eOk) {
                    (void)var->erase();
                    (void)var->close();
                }
            }
            (void)vars->close();
            return;
        }
        KtDbDictionaryVar *var = nullptr;
        ASSERT_EQ(KtDbDictionaryVarImp::getDictVarFromDict(vars, variable, var, KtDb::kForWrite,
                                                           true),
                  Tavo::eOk);
        var->setValue(KtString(name));
        (void)var->close();
        (void)vars->close();
    }
};

} // namespace

TEST_F(PvDbDxfCurrentStylesTest, ReadDrawingMakesTheNamedOrStandardStyleCurrent)
{
    struct Case
    {
        const wchar_t *table;   // the name CTABLESTYLE gives; null: no variable
        const wchar_t *mleader; // the same for CMLEADERSTYLE
        const char *tableKey;
        const char *mleaderKey;
    };

    const Case cases[] = {
            {L"Second", L"second", "Second", "Second"},
            {L"STANDARD", L"Second", "Standard", "Second"},
            {nullptr, nullptr, "Standard", "Standard"},
            {L"Nowhere", L"", "Standard", "Standard"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(saveLoadNarrow(c.table ? c.table : L"(none)") + " / "
                     + saveLoadNarrow(c.mleader ? c.mleader : L"(none)"));
        nameCurrent(L"CTABLESTYLE", c.table);
        nameCurrent(L"CMLEADERSTYLE", c.mleader);
        for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
            SCOPED_TRACE(version);
            KtDbDatabase read(false, true);
            ASSERT_EQ(saveAndLoad(read, "styles", 16, version), Tavo::eOk);
            const CurrentStyles dxf = currentStyles(read);
            EXPECT_EQ(dxf.table, c.tableKey);
            EXPECT_EQ(dxf.mleader, c.mleaderKey);
            EXPECT_EQ(currentStyleFindings(read), "");

            // A DWG save of the drawing read names the same style records in its header.
            const std::wstring dwg = tempPath("styles", ".dwg");
            ASSERT_EQ(read.saveAs(dwg.c_str(), false, KtDb::kDwgAC1021), Tavo::eOk);
            KtDbDatabase fromDwg(false, true);
            ASSERT_EQ(fromDwg.readDwgFile(dwg.c_str()), Tavo::eOk);
            std::filesystem::remove(std::filesystem::path(dwg));
            EXPECT_EQ(currentStyleFindings(fromDwg), "");
            // The DWG reader takes an unknown name as no current style at all.
            if (!c.table || std::wstring(c.table) != L"Nowhere")
                EXPECT_EQ(currentStyles(fromDwg).tableHandle, dxf.tableHandle);
            EXPECT_EQ(currentStyles(fromDwg).mleaderHandle, dxf.mleaderHandle);
        }
    }
}

TEST_F(PvDbDxfCurrentStylesTest, CorpusDrawingsAuditWithoutCurrentStyleFindings)
{
    if (!std::filesystem::exists(pvCorpusPath("INDEX.tsv")))
        GTEST_SKIP() << "no corpus at " << pvCorpusDir();

    struct Case
    {
        const char *dxf;
        const char *dwg; // the same drawing as DWG, or null
    };

    const Case cases[] = {
            // Names "STANDARD" for both styles in the variable dictionary.
            {"dxf/libredwg/test__test-data__example_2007.dxf",
             "dwg/libredwg/test__test-data__example_2007.dwg"},
            {"dxf/libredwg/test__test-data__example_2000.dxf",
             "dwg/libredwg/test__test-data__example_2000.dwg"},
            // Style dictionaries without a variable naming the current styles.
            {"dxf/ezdxf/examples_dxf__acad_table_simple.dxf", nullptr},
            // A 2000 file without style dictionaries: the read makes the standard ones.
            {"dxf/libredwg/test__test-data__2000__entities-2d.dxf", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dxf);
        KtDbDatabase read(false, true);
        const std::string path = pvCorpusPath(c.dxf);
        ASSERT_EQ(read.dxfIn(std::filesystem::path(path).wstring().c_str()), Tavo::eOk);
        const CurrentStyles styles = currentStyles(read);
        EXPECT_EQ(styles.table, "Standard");
        EXPECT_EQ(styles.mleader, "Standard");
        EXPECT_EQ(currentStyleFindings(read), "");
        if (!c.dwg)
            continue;
        KtDbDatabase fromDwg(false, true);
        const std::string dwgPath = pvCorpusPath(c.dwg);
        ASSERT_EQ(fromDwg.readDwgFile(std::filesystem::path(dwgPath).wstring().c_str()), Tavo::eOk);
        EXPECT_EQ(currentStyles(fromDwg).tableHandle, styles.tableHandle);
        EXPECT_EQ(currentStyles(fromDwg).mleaderHandle, styles.mleaderHandle);
        EXPECT_EQ(currentStyleFindings(fromDwg), "");
    }
}
