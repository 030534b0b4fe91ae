#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbFunctions.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableImp.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableImp.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRxClass.h"
#include "PvCrtShims.h"
#include "PvDbRegStyleTestSupport.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string regStyleCorpusDir()
{
    if (const char *dir = std::getenv("PV_CORPUS_DIR"))
        return dir;
    return pvCorpusDir();
}

std::wstring regStyleOtherCase(const std::wstring &name)
{
    std::wstring out = name;
    for (wchar_t &c : out)
        c = pvTowUpper(c) == c ? pvTowLower(c) : pvTowUpper(c);
    return out;
}

std::string regStyleUtf8(const std::wstring &text)
{
    std::string out;
    for (wchar_t c : text) {
        const auto code = static_cast<unsigned>(c);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

// The groups a record wrote, as the text of a DXF file (angles back in degrees).
std::string regStyleGroupsText(const PvDbRegStyleDxfRecorder &out)
{
    std::string text;
    for (const PvDbRegStyleGroup &group : out.groups) {
        if (group.code == 0)
            continue;
        text += std::to_string(group.code) + "\n";
        const KtDb::DwgDataType type = ktdbGroupCodeToType(group.code);
        char number[64];
        if (type == KtDb::kDataReal) {
            const double value =
                    group.code == 50 ? group.real * 180.0 / 3.141592653589793 : group.real;
            std::snprintf(number, sizeof number, "%.17g", value);
            text += number;
        } else if (type == KtDb::kDataInt16 || type == KtDb::kDataInt32
                   || type == KtDb::kDataInt8) {
            text += std::to_string(group.integer);
        } else {
            text += regStyleUtf8(group.text);
        }
        text += "\n";
    }
    return text;
}

struct RegStyleFileCounts
{
    int styles = 0;
    int apps = 0;
};

class RegStyleCorpus : public ::testing::Test
{
protected:
    // Reads every STYLE and APPID record of the TABLES section into the tables of data, checks
    // the lookup in other case and the DXF round trip of name and flags.
    static void readFile(const std::string &path, const std::string &version,
                         RegStyleFileCounts &counts)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
        PvDbRegStyleDatabase data;
        data.addRegApp(L"ACAD");
        KtDbDxfInputStreamImp stream;
        stream.openBytes(bytes.data(), bytes.size());
        ASSERT_EQ(stream.setUp(), Tavo::eOk);
        ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
        KtDbDxfInFiler filer(&stream, nullptr, data.db);
        resbuf rb{};
        bool inTables = false;
        bool sectionName = false;
        while (filer.readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 2 && sectionName && rb.resval.rstring)
                inTables = std::wcscmp(rb.resval.rstring, L"TABLES") == 0;
            sectionName = false;
            if (rb.restype != 0 || rb.resval.rstring == nullptr)
                continue;
            const std::wstring type = rb.resval.rstring;
            sectionName = type == L"SECTION";
            if (inTables && type == L"ENDSEC")
                break;
            if (!inTables)
                continue;
            if (type == L"STYLE") {
                ++counts.styles;
                readRecord(data, filer, new KtDbTextStyleTableRecord, data.textStyleTableId,
                           version);
            } else if (type == L"APPID") {
                ++counts.apps;
                readRecord(data, filer, new KtDbRegAppTableRecord, data.regAppTableId, version);
            }
        }
    }

    static void readRecord(PvDbRegStyleDatabase &data, KtDbDxfInFiler &filer,
                           KtDbSymbolTableRecord *record, KtDbObjectId tableId,
                           const std::string &version)
    {
        KtDbObjectId id;
        ASSERT_EQ(data.db->addKtDbObject(id, record), Tavo::eOk);
        KtDbImpObject *imp = KtDbSystemInternals::getImpObject(record);
        ASSERT_EQ(imp->dxfIn(&filer), Tavo::eOk);
        const wchar_t *name = nullptr;
        (void)record->getName(name);
        const std::wstring recordName = name ? name : L"";
        const auto *recordImp = static_cast<KtDbSymbolTableRecordImp *>(imp);
        const unsigned flags = recordImp->flags();
        SCOPED_TRACE(regStyleUtf8(recordName));

        KtDbObject *tableObject = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(tableObject, tableId, KtDb::kForWrite), Tavo::eOk);
        auto *table = KtDbSymbolTable::cast(tableObject);
        const Tavo::ErrorStatus added = table->add(record);
        if (added != Tavo::eOk) {
            // Only unnamed shape files repeat, and application names registered already by
            // the extended data of styles before them (STYLE comes before APPID).
            EXPECT_TRUE(recordName.empty() || KtDbRegAppTableRecord::cast(record) != nullptr)
                    << added;
            (void)record->erase();
        } else if (!recordName.empty()) {
            KtDbObjectId found;
            EXPECT_EQ(table->getAt(regStyleOtherCase(recordName).c_str(), found), Tavo::eOk);
            EXPECT_EQ(found, id);
        }
        (void)tableObject->close();

        // Written to DXF and read back, the record keeps name and flags.
        const bool r12 = version < "AC1012";
        PvDbRegStyleDxfRecorder out(r12 ? KtDb::kDwgAC1009 : KtDb::kDwgAC1027, KtDb::kCopyFiler);
        ASSERT_EQ(r12 ? imp->dxfOutFields_R12(&out) : record->dxfOutFields(&out), Tavo::eOk);
        auto *copy = static_cast<KtDbSymbolTableRecord *>(record->isA()->create());
        ASSERT_EQ(data.db->addKtDbObject(copy), Tavo::eOk);
        const std::string type =
                record->isA()->dxfName() == std::wstring(L"STYLE") ? "STYLE" : "APPID";
        PvDbRegStyleDxfReader reader(data.db, r12 ? "AC1009" : "AC1027", type,
                                     regStyleGroupsText(out));
        EXPECT_EQ(KtDbSystemInternals::getImpObject(copy)->dxfIn(reader.filer.get()), Tavo::eOk);
        const wchar_t *copyName = nullptr;
        (void)copy->getName(copyName);
        EXPECT_EQ(std::wstring(copyName ? copyName : L""), recordName);
        EXPECT_EQ(static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(copy))
                          ->flags(),
                  flags & ~0x40u);
        (void)copy->erase();
        (void)copy->close();
        (void)record->close();
    }
};

} // namespace

// Every STYLE and APPID record of the text DXF files from R12 to 2013 reads through the DXF
// input filer, joins its table, is found in other case and survives a DXF round trip.
TEST_F(RegStyleCorpus, RecordsOfRealFilesReadJoinAndRoundTrip)
{
    const std::string dir = regStyleCorpusDir();
    std::ifstream index(dir + "/INDEX.tsv");
    if (!index)
        GTEST_SKIP() << "no corpus at " << dir;
    std::string line;
    RegStyleFileCounts counts;
    int files = 0;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string path, kind, version;
        std::getline(fields, path, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, version, '\t');
        if (kind != "dxf" || version.size() != 6 || version < "AC1009" || version > "AC1027")
            continue;
        SCOPED_TRACE(path);
        ++files;
        readFile(dir + "/" + path, version, counts);
    }
    EXPECT_GT(files, 100);
    EXPECT_GT(counts.styles, files);
    EXPECT_GT(counts.apps, files);
}
