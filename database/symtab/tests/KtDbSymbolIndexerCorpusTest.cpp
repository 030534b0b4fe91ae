#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolIndexer.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The record names of the LAYER, LTYPE, STYLE and APPID tables of a text DXF file, by kind,
// read through the DXF input filer up to the end of the TABLES section.
std::map<std::wstring, std::vector<std::wstring>> tableNames(const std::string &path,
                                                             KtDbDatabase *db)
{
    std::map<std::wstring, std::vector<std::wstring>> names;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    if (stream.setUp() != Tavo::eOk || stream.preParseHeader(false) != Tavo::eOk) {
        ADD_FAILURE() << "not readable: " << path;
        return names;
    }
    KtDbDxfInFiler filer(&stream, nullptr, db);
    resbuf rb{};
    bool inTables = false;
    bool sectionName = false;
    std::wstring kind;
    while (filer.readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 0) {
            const std::wstring value = rb.resval.rstring ? rb.resval.rstring : L"";
            if (inTables && value == L"ENDSEC")
                break;
            sectionName = value == L"SECTION";
            kind = inTables
                                   && (value == L"LAYER" || value == L"LTYPE" || value == L"STYLE"
                                       || value == L"APPID")
                           ? value
                           : std::wstring();
        } else if (rb.restype == 2 && rb.resval.rstring) {
            if (sectionName)
                inTables = std::wcscmp(rb.resval.rstring, L"TABLES") == 0;
            else if (!kind.empty())
                names[kind].emplace_back(rb.resval.rstring);
            sectionName = false;
            kind.clear();
        }
    }
    return names;
}

std::wstring withCase(const std::wstring &name, bool upper)
{
    std::wstring out = name;
    for (wchar_t &c : out)
        c = upper ? pvTowUpper(c) : pvTowLower(c);
    return out;
}

class SymbolIndexerCorpusTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
    }
};

} // namespace

// Every LAYER, LTYPE, STYLE and APPID name of the text DXF files from R12 to 2013 joins an index
// as a drawing read adds them, and is found in upper and in lower case.
TEST_F(SymbolIndexerCorpusTest, TableNamesOfRealFilesAreFoundInOtherCase)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    bool sawIdeographLayer = false;
    const int files = pvDbForEachCorpusDxf(
            "AC1009", "AC1027", [&](const std::string &path, const std::string &) {
                KtDbDatabase db(false, true);
                for (const auto &table : tableNames(pvDbCorpusPath() + "/" + path, &db)) {
                    KtDbSymbolIndexer names(0, 8, true);
                    names.beginAdd();
                    for (const std::wstring &name : table.second) {
                        auto *record = new KtDbLayerTableRecord;
                        if (record->setName(name.c_str()) != Tavo::eOk) {
                            delete record; // shape entries of STYLE have no name
                            continue;
                        }
                        KtDbObjectId id;
                        EXPECT_EQ(db.addKtDbObject(id, record), Tavo::eOk);
                        EXPECT_EQ(record->close(), Tavo::eOk);
                        EXPECT_TRUE(names.addRecord(id, false));
                    }
                    names.endAdd();
                    for (const std::wstring &name : table.second) {
                        if (name.empty())
                            continue;
                        if (table.first == L"LAYER" && name == L"\u6D01\u5177")
                            sawIdeographLayer = true;
                        EXPECT_GE(names.getIndexBySymbol(withCase(name, true).c_str()), 0)
                                << "upper case of a name of " << table.second.size();
                        EXPECT_GE(names.getIndexBySymbol(withCase(name, false).c_str()), 0)
                                << "lower case of a name of " << table.second.size();
                    }
                }
                return true;
            });
    EXPECT_GT(files, 100);
    EXPECT_TRUE(sawIdeographLayer);
}
