// The code page of a drawing: a drawing read keeps the one its file names, a new one takes the
// system's, and files name it again when saved. The 8-bit text of DXF files before R2007 and of
// DWG files before 2007 is written in it, with \U+XXXX for the characters it lacks.
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDxfCodePage.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbImpDatabase.h"
#include "KtDbText.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

std::string codePageFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The value of $DWGCODEPAGE in a text DXF file; empty without one.
std::string codePageOfDxf(const std::string &bytes)
{
    const std::size_t at = bytes.find("$DWGCODEPAGE\r\n  3\r\n");
    if (at == std::string::npos)
        return std::string();
    const std::size_t start = at + 19;
    return bytes.substr(start, bytes.find('\r', start) - start);
}

// The code page of a DWG file's header.
int codePageOfDwg(const std::string &bytes)
{
    if (bytes.size() < 0x15)
        return -1;
    return static_cast<unsigned char>(bytes[0x13]) | static_cast<unsigned char>(bytes[0x14]) << 8;
}

std::string codePageNarrow(const wchar_t *text)
{
    std::string out;
    for (const wchar_t *p = text; p && *p; ++p)
        out += *p < 128 ? static_cast<char>(*p) : '?';
    return out;
}

class PvDbDrawingCodePageTest : public PvDbDxfRuntimeTest
{
protected:
    // The database's own services number the classes of the objects added, as a DWG file
    // needs.
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        ktdbRxInitDwgClasses();
        m_former = KtDbImpObject::setDatabaseServices(&m_services);
    }

    void TearDown() override
    {
        (void)KtDbImpObject::setDatabaseServices(m_former);
        PvDbDxfRuntimeTest::TearDown();
    }

    std::string tempPath(const std::string &suffix) const
    {
        const char *dir = std::getenv("TMPDIR");
        return std::string(dir && *dir ? dir : "/tmp") + "/pvcodepage_" + std::to_string(getpid())
               + "_" + suffix;
    }

    /// Adds a text to the model space of db; its handle.
    static KtDbHandle addText(KtDbDatabase &db, const wchar_t *text)
    {
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        if (table) {
            EXPECT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
            (void)table->close();
        }
        if (!model)
            return KtDbHandle();
        auto *entity = new KtDbText(KtGePoint3d(1, 2, 0), text, KtDbObjectId::kNull, 2.5);
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)model->close();
        return id.handle();
    }

    /// The string of the text under handle in db; "missing" when there is none.
    static std::wstring textAt(KtDbDatabase &db, const KtDbHandle &handle)
    {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        if (db.getKtDbObjectId(id, false, handle) != Tavo::eOk
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return L"missing";
        std::wstring text = L"not a text";
        if (auto *entity = KtDbText::cast(object))
            text = entity->textStringConst();
        (void)object->close();
        return text;
    }

private:
    KtDbImpDatabaseServices m_services;
    KtDbObjectDatabaseServices *m_former = nullptr;
};

} // namespace

TEST_F(PvDbDrawingCodePageTest, ADrawingReadKeepsItsCodePageThroughEverySave)
{
    if (!std::ifstream(pvCorpusPath("INDEX.tsv")).good())
        GTEST_SKIP() << "no corpus";

    struct Case
    {
        const char *file;
        const char *name; // $DWGCODEPAGE
        int id;           // the DWG file header's
        const wchar_t *text;
        std::string bytes; // the text in a DXF file before R2007
    };

    const Case cases[] = {
            {"dxf/ezdxf/integration_tests__data__dxf_unicode.dxf", "ANSI_1252", 30,
             L"Gr\u00FC\u00DFe \u65E5",
             "Gr\xFC\xDF"
             "e \\U+65E5"},
            {"dxf/libredwg/test__test-data__2000__entities-2d.dxf", "ANSI_1250", 28,
             L"Za\u017C\u00F3\u0142\u0107 \u00DF", "Za\xBF\xF3\xB3\xE6 \xDF"},
            // The same character set under the name every reader knows.
            {"dxf/ezdxf/integration_tests__data__small_r13.dxf", "ANSI_932", 38,
             L"\u65E5\u672C \u00E9", "\x93\xFA\x96\x7B \\U+00E9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string source = pvCorpusPath(c.file);
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(std::wstring(source.begin(), source.end()).c_str()), Tavo::eOk);
        const KtDbHandle handle = addText(db, c.text);

        // DXF before R2007: the code page named, the text in it.
        const std::string dxf = tempPath("r2000.dxf");
        ASSERT_EQ(db.dxfOut(std::wstring(dxf.begin(), dxf.end()).c_str(), 16, KtDb::kDwgAC1015),
                  Tavo::eOk);
        const std::string written = codePageFileBytes(dxf);
        EXPECT_EQ(codePageOfDxf(written), c.name);
        EXPECT_NE(written.find("\r\n" + c.bytes + "\r\n"), std::string::npos);
        KtDbDatabase fromDxf(false, true);
        EXPECT_EQ(fromDxf.dxfIn(std::wstring(dxf.begin(), dxf.end()).c_str()), Tavo::eOk);
        std::remove(dxf.c_str());
        EXPECT_EQ(textAt(fromDxf, handle), c.text);

        // From R2007 the text is UTF-8 and the code page is still named.
        const std::string dxf2013 = tempPath("r2013.dxf");
        ASSERT_EQ(db.dxfOut(std::wstring(dxf2013.begin(), dxf2013.end()).c_str(), 16,
                            KtDb::kDwgAC1027),
                  Tavo::eOk);
        EXPECT_EQ(codePageOfDxf(codePageFileBytes(dxf2013)), c.name);
        std::remove(dxf2013.c_str());

        // DWG: the file header names the code page, 8-bit text of 2000 and 2004 is in it, and
        // the drawing read from it keeps it.
        for (const KtDb::KtDbDwgVersion version :
             {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
            SCOPED_TRACE(version);
            const std::string dwg = tempPath(std::to_string(version) + ".dwg");
            const std::wstring wide(dwg.begin(), dwg.end());
            ASSERT_EQ(db.saveAs(wide.c_str(), false, version), Tavo::eOk);
            EXPECT_EQ(codePageOfDwg(codePageFileBytes(dwg)), c.id);
            {
                KtDbDatabase fromDwg(false, true);
                EXPECT_EQ(fromDwg.readDwgFile(wide.c_str()), Tavo::eOk);
                EXPECT_EQ(textAt(fromDwg, handle), c.text);
                const std::string again = tempPath("again.dxf");
                ASSERT_EQ(fromDwg.dxfOut(std::wstring(again.begin(), again.end()).c_str(), 16,
                                         KtDb::kDwgAC1015),
                          Tavo::eOk);
                EXPECT_EQ(codePageOfDxf(codePageFileBytes(again)), c.name);
                std::remove(again.c_str());
            }
            std::remove(dwg.c_str());
        }
    }
}

TEST_F(PvDbDrawingCodePageTest, ANewDrawingTakesTheSystemCodePage)
{
    const code_page_id system =
            s_pServices ? s_pServices->systemCodePage() : _getDefaultSystemCodePage();
    // The system's is an 8-bit code page the locale maps to, never UTF-16.
    EXPECT_NE(system, CPID_ANSI_1200);
    EXPECT_NE(system, CPID_UNDEFINED);
    KtDbDatabase db(true, true);
    const std::string dxf = tempPath("new.dxf");
    ASSERT_EQ(db.dxfOut(std::wstring(dxf.begin(), dxf.end()).c_str(), 16, KtDb::kDwgAC1015),
              Tavo::eOk);
    EXPECT_EQ(codePageOfDxf(codePageFileBytes(dxf)), codePageNarrow(codePageNameFromId(system)));
    std::remove(dxf.c_str());
    const std::string dwg = tempPath("new.dwg");
    ASSERT_EQ(db.saveAs(std::wstring(dwg.begin(), dwg.end()).c_str(), false, KtDb::kDwgAC1015),
              Tavo::eOk);
    EXPECT_EQ(codePageOfDwg(codePageFileBytes(dwg)), static_cast<int>(system));
    std::remove(dwg.c_str());
}
