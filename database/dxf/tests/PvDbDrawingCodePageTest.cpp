// The code page of a drawing: a drawing read keeps the one its file names, a new one takes the
// system's, and files name it again when saved. The 8-bit text of DXF files before R2007 and of
// DWG files before 2007 is written in it, with \U+XXXX for the characters it lacks.
#include "KtDbDxfCodePage.h"
#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDwgClasses.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

class PvDbDrawingCodePageTest : public PvDbSaveLoadDrawingTest
{
protected:
    // With numbered classes, as a DWG file needs.
    PvDbDrawingCodePageTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
    }

    /// The bytes of the file at path, which is removed.
    static std::string takeFile(const std::wstring &path)
    {
        const std::string narrow(path.begin(), path.end());
        std::ifstream in(narrow, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        std::remove(narrow.c_str());
        return bytes;
    }

    /// The value of $DWGCODEPAGE in a text DXF file; empty without one.
    static std::string codePageOfDxf(const std::string &bytes)
    {
        const std::string variable = "$DWGCODEPAGE\r\n  3\r\n";
        const std::size_t at = bytes.find(variable);
        if (at == std::string::npos)
            return std::string();
        const std::size_t start = at + variable.size();
        return bytes.substr(start, bytes.find('\r', start) - start);
    }

    /// The code page of a DWG file's header.
    static int codePageOfDwg(const std::string &bytes)
    {
        if (bytes.size() < 0x15)
            return -1;
        return static_cast<unsigned char>(bytes[0x13])
               | static_cast<unsigned char>(bytes[0x14]) << 8;
    }

    /// Adds a text to the model space of db; its handle.
    void addText(KtDbDatabase &db, const wchar_t *text, KtDbHandle &handle)
    {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecord *model = nullptr;
        ASSERT_EQ(table->getAt(L"*Model_Space", model, KtDb::kForWrite), Tavo::eOk);
        (void)table->close();
        auto *entity = new KtDbText(KtGePoint3d(1, 2, 0), text, KtDbObjectId::kNull, 2.5);
        KtDbObjectId id;
        EXPECT_EQ(model->appendKtDbEntity(id, entity), Tavo::eOk);
        (void)entity->close();
        (void)model->close();
        handle = id.handle();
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
            {"dxf/libredwg/test__test-data__2000__PolyLine2D.dxf", "ANSI_1251", 29,
             L"\u041F\u0440\u0438\u0432\u0435\u0442 \u00E9", "\xCF\xF0\xE8\xE2\xE5\xF2 \\U+00E9"},
            // The same character set under the name every reader knows.
            {"dxf/ezdxf/integration_tests__data__small_r13.dxf", "ANSI_932", 38,
             L"\u65E5\u672C \u00E9", "\x93\xFA\x96\x7B \\U+00E9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string source = pvCorpusPath(c.file);
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.dxfIn(std::wstring(source.begin(), source.end()).c_str()), Tavo::eOk);
        KtDbHandle handle;
        addText(read, c.text, handle);

        // DXF before R2007: the code page named, the text in it.
        const std::wstring dxf = tempPath("r2000");
        ASSERT_EQ(read.dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
        KtDbDatabase fromDxf(false, true);
        EXPECT_EQ(fromDxf.dxfIn(dxf.c_str()), Tavo::eOk);
        const std::string written = takeFile(dxf);
        EXPECT_EQ(codePageOfDxf(written), c.name);
        EXPECT_NE(written.find("\r\n" + c.bytes + "\r\n"), std::string::npos);
        EXPECT_EQ(textAt(fromDxf, handle), c.text);

        // From R2007 the text is UTF-8 and the code page is still named.
        const std::wstring dxf2013 = tempPath("r2013");
        ASSERT_EQ(read.dxfOut(dxf2013.c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        EXPECT_EQ(codePageOfDxf(takeFile(dxf2013)), c.name);

        // DWG: the file header names the code page, 8-bit text of 2000 and 2004 is in it, and
        // the drawing read from it keeps it.
        for (const KtDb::KtDbDwgVersion version :
             {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021}) {
            SCOPED_TRACE(version);
            const std::wstring dwg = tempPath(std::to_string(version), ".dwg");
            ASSERT_EQ(read.saveAs(dwg.c_str(), false, version), Tavo::eOk);
            const std::wstring again = tempPath("again");
            {
                KtDbDatabase fromDwg(false, true);
                EXPECT_EQ(fromDwg.readDwgFile(dwg.c_str()), Tavo::eOk);
                EXPECT_EQ(textAt(fromDwg, handle), c.text);
                ASSERT_EQ(fromDwg.dxfOut(again.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
            }
            EXPECT_EQ(codePageOfDwg(takeFile(dwg)), c.id);
            EXPECT_EQ(codePageOfDxf(takeFile(again)), c.name);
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
    const std::wstring dxf = tempPath("new");
    ASSERT_EQ(db->dxfOut(dxf.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_EQ(codePageOfDxf(takeFile(dxf)), saveLoadNarrow(codePageNameFromId(system)));
    const std::wstring dwg = tempPath("new", ".dwg");
    ASSERT_EQ(db->saveAs(dwg.c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    EXPECT_EQ(codePageOfDwg(takeFile(dwg)), static_cast<int>(system));
}

TEST_F(PvDbDrawingCodePageTest, NamesHoldingAnEscapeAsItStandsReadBackUnchanged)
{
    // The readers of 8-bit files turn \U+XXXX into its character: a backslash of a name that
    // starts such a form is written as the escape of a backslash. Backslashes that start no
    // such form stay as they are.
    const std::vector<std::wstring> names = {L"Tsch\u00FCss mit \\U+00FC", L"\\u+4e2d \u4E2D",
                                             L"\\U+00F", L"ends in \\"};
    KtDbLayerTable *layers = nullptr;
    ASSERT_EQ(db->getLayerTable(layers, KtDb::kForWrite), Tavo::eOk);
    for (const std::wstring &name : names) {
        auto *layer = new KtDbLayerTableRecord;
        ASSERT_EQ(layer->setName(name.c_str()), Tavo::eOk);
        ASSERT_EQ(layers->add(layer), Tavo::eOk);
        (void)layer->close();
    }
    (void)layers->close();
    const auto expectLayers = [&names](KtDbDatabase &in) {
        KtDbLayerTable *table = nullptr;
        ASSERT_EQ(in.getLayerTable(table, KtDb::kForRead), Tavo::eOk);
        for (const std::wstring &name : names)
            EXPECT_TRUE(table->has(name.c_str())) << saveLoadNarrow(name.c_str());
        (void)table->close();
    };

    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018}) {
        SCOPED_TRACE(version);
        const std::wstring dxf = tempPath("escape" + std::to_string(version));
        ASSERT_EQ(db->dxfOut(dxf.c_str(), 16, version), Tavo::eOk);
        KtDbDatabase fromDxf(false, true);
        ASSERT_EQ(fromDxf.dxfIn(dxf.c_str()), Tavo::eOk);
        const std::string written = takeFile(dxf);
        EXPECT_NE(written.find("\r\nTsch\xFCss mit \\U+005CU+00FC\r\n"), std::string::npos);
        EXPECT_NE(written.find("\r\n\\U+00F\r\n"), std::string::npos);
        expectLayers(fromDxf);

        const std::wstring dwg = tempPath("escape" + std::to_string(version), ".dwg");
        ASSERT_EQ(db->saveAs(dwg.c_str(), false, version), Tavo::eOk);
        KtDbDatabase fromDwg(false, true);
        ASSERT_EQ(fromDwg.readDwgFile(dwg.c_str()), Tavo::eOk);
        (void)takeFile(dwg);
        expectLayers(fromDwg);
    }

    // An R14 file keeps names longer than its tables allow in a round-trip record of the
    // drawing, which holds them in the same 8-bit form.
    const std::wstring r14 = tempPath("escape14", ".dwg");
    ASSERT_EQ(db->saveAs(r14.c_str(), false, KtDb::kDwgAC1014), Tavo::eOk);
    KtDbDatabase fromR14(false, true);
    ASSERT_EQ(fromR14.readDwgFile(r14.c_str()), Tavo::eOk);
    (void)takeFile(r14);
    expectLayers(fromR14);
}
