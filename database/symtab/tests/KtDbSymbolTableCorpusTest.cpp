// The LAYER, LTYPE, STYLE and APPID records of real text DXF files: read through the DXF input
// filer, added to a table of their kind, found by name in other case, and written to DXF and
// read back unchanged.
#include "KtDbDatabase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbDxfOutFiler.h"
#include "KtDbDxfOutStream.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLinetypeTable.h"
#include "KtDbLinetypeTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbRegAppTable.h"
#include "KtDbRegAppTableRecord.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvCrtShims.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbRegStyleTestSupport.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cwchar>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// One kind of table record the test reads.
struct SymtabCorpusKind
{
    const wchar_t *type;
    const char *narrowType;
    KtDbSymbolTableRecord *(*make)();
    KtDbSymbolTable *(*makeTable)();
    void (KtDbHeaderVar::*install)(const KtDbObjectId &);
};

const SymtabCorpusKind kSymtabCorpusKinds[] = {
        {L"LTYPE", "LTYPE",
         [] { return static_cast<KtDbSymbolTableRecord *>(new KtDbLinetypeTableRecord); },
         [] { return static_cast<KtDbSymbolTable *>(new KtDbLinetypeTable); },
         &KtDbHeaderVar::_setlinetypeTable},
        {L"LAYER", "LAYER",
         [] { return static_cast<KtDbSymbolTableRecord *>(new KtDbLayerTableRecord); },
         [] { return static_cast<KtDbSymbolTable *>(new KtDbLayerTable); },
         &KtDbHeaderVar::_setlayerTable},
        {L"STYLE", "STYLE",
         [] { return static_cast<KtDbSymbolTableRecord *>(new KtDbTextStyleTableRecord); },
         [] { return static_cast<KtDbSymbolTable *>(new KtDbTextStyleTable); },
         &KtDbHeaderVar::_settextStyleTable},
        {L"APPID", "APPID",
         [] { return static_cast<KtDbSymbolTableRecord *>(new KtDbRegAppTableRecord); },
         [] { return static_cast<KtDbSymbolTable *>(new KtDbRegAppTable); },
         &KtDbHeaderVar::_setregAppTable},
};

std::wstring symtabCorpusOtherCase(const std::wstring &name)
{
    std::wstring out = name;
    for (wchar_t &c : out)
        c = pvTowUpper(c) == c ? pvTowLower(c) : pvTowUpper(c);
    return out;
}

// The groups of a DXF text as (code, value) pairs, line ends and code padding taken off.
std::vector<std::pair<int, std::string>> symtabCorpusGroups(const std::string &text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    std::vector<std::pair<int, std::string>> groups;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2)
        groups.emplace_back(std::stoi(lines[i]), lines[i + 1]);
    return groups;
}

struct SymtabCorpusCounts
{
    std::map<std::wstring, int> records;
    int linetypesWithDashes = 0;
    int layersWithLinetype = 0;
    bool sawIdeographLayer = false;
};

// A database holding an empty table of each kind (and "ACAD" among the applications), the
// tables installed in its header.
class SymtabCorpusDatabase
{
public:
    SymtabCorpusDatabase()
    {
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(false, false);
        for (const SymtabCorpusKind &kind : kSymtabCorpusKinds) {
            KtDbObjectId id;
            KtDbSymbolTable *table = kind.makeTable();
            EXPECT_EQ(db->addKtDbObject(id, table), Tavo::eOk);
            EXPECT_EQ(table->close(), Tavo::eOk);
            (KtDbSystemInternals::getImpDatabase(db)->headerVar().*kind.install)(id);
            tables[kind.type] = id;
        }
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, tables[L"APPID"], KtDb::kForWrite), Tavo::eOk);
        auto *acad = new KtDbRegAppTableRecord;
        EXPECT_EQ(acad->setName(L"ACAD"), Tavo::eOk);
        EXPECT_EQ(KtDbSymbolTable::cast(object)->add(acad), Tavo::eOk);
        EXPECT_EQ(acad->close(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
    }

    ~SymtabCorpusDatabase() { delete db; }

    SymtabCorpusDatabase(const SymtabCorpusDatabase &) = delete;
    SymtabCorpusDatabase &operator=(const SymtabCorpusDatabase &) = delete;

    KtDbDatabase *db = nullptr;
    std::map<std::wstring, KtDbObjectId> tables;
};

unsigned symtabCorpusFlags(KtDbSymbolTableRecord *record)
{
    return static_cast<KtDbSymbolTableRecordImp *>(KtDbSystemInternals::getImpObject(record))
            ->flags();
}

// The record written through a DXF output filer of the file's form into memory: its groups.
std::string symtabCorpusWritten(KtDbSymbolTableRecord *record, bool r12, KtDbDatabase *db)
{
    auto *buffer = new PvFlatMemBuf;
    KtDbDxfFileOutStream stream(buffer, 16);
    {
        KtDbDxfOutFiler out(&stream, db, -1, r12 ? KtDb::kDwgAC1009 : KtDb::kDwgAC1027,
                            KtDb::kMaintenanceReleaseCurrent);
        const Tavo::ErrorStatus es =
                r12 ? KtDbSystemInternals::getImpObject(record)->dxfOutFields_R12(&out)
                    : record->dxfOutFields(&out);
        EXPECT_EQ(es, Tavo::eOk);
        EXPECT_EQ(out.filerStatus(), Tavo::eOk);
        stream.flushBuffer();
    }
    std::string text(reinterpret_cast<const char *>(buffer->buffer()),
                     static_cast<std::size_t>(buffer->length()));
    // The reader puts the group 0 with the type in front itself.
    const std::vector<std::pair<int, std::string>> groups = symtabCorpusGroups(text);
    if (!groups.empty() && groups.front().first == 0) {
        std::size_t end = 0;
        for (int line = 0; line < 2 && end != std::string::npos; ++line) {
            end = text.find('\n', end);
            end = end == std::string::npos ? end : end + 1;
        }
        text.erase(0, end);
    }
    return text;
}

// Checks that the record survives a DXF round trip into a fresh record.
void symtabCorpusRoundTrip(SymtabCorpusDatabase &data, const SymtabCorpusKind &kind,
                           KtDbSymbolTableRecord *record, bool r12)
{
    const std::string written = symtabCorpusWritten(record, r12, data.db);
    auto *copy = static_cast<KtDbSymbolTableRecord *>(record->isA()->create());
    ASSERT_EQ(data.db->addKtDbObject(copy), Tavo::eOk);
    PvDbRegStyleDxfReader reader(data.db, r12 ? "AC1009" : "AC1027", kind.narrowType, written);
    EXPECT_EQ(copy->dxfIn(reader.filer.get()), Tavo::eOk);
    const wchar_t *name = nullptr;
    const wchar_t *copyName = nullptr;
    (void)record->getName(name);
    (void)copy->getName(copyName);
    EXPECT_EQ(std::wstring(copyName ? copyName : L""), std::wstring(name ? name : L""));
    // The referenced bit is the reader's to set, not the file's.
    EXPECT_EQ(symtabCorpusFlags(copy), symtabCorpusFlags(record) & ~0x40u);
    if (auto *layer = KtDbLayerTableRecord::cast(record)) {
        const auto *layerCopy = KtDbLayerTableRecord::cast(copy);
        EXPECT_TRUE(layerCopy->color() == layer->color());
        EXPECT_EQ(layerCopy->isOff(), layer->isOff());
        EXPECT_EQ(layerCopy->linetypeObjectId(), layer->linetypeObjectId());
    } else if (auto *linetype = KtDbLinetypeTableRecord::cast(record)) {
        // Every element is written, and the count agrees with them.
        const int count = linetype->numDashes();
        int dashes = 0;
        int declared = -1;
        for (const auto &group : symtabCorpusGroups(written)) {
            dashes += group.first == 49 ? 1 : 0;
            if (group.first == 73)
                declared = std::stoi(group.second);
        }
        EXPECT_EQ(dashes, count);
        EXPECT_EQ(declared, count);
        const auto *linetypeCopy = KtDbLinetypeTableRecord::cast(copy);
        ASSERT_EQ(linetypeCopy->numDashes(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_NEAR(linetypeCopy->dashLengthAt(i), linetype->dashLengthAt(i), 1e-12) << i;
    }
    (void)copy->erase();
    (void)copy->close();
}

// Reads one record of kind from filer, adds it to its table and checks the lookup and the
// round trip.
void symtabCorpusRecord(SymtabCorpusDatabase &data, const SymtabCorpusKind &kind,
                        KtDbDxfInFiler &filer, bool r12, const std::string &path,
                        SymtabCorpusCounts &counts)
{
    KtDbSymbolTableRecord *record = kind.make();
    KtDbObjectId id;
    ASSERT_EQ(data.db->addKtDbObject(id, record), Tavo::eOk);
    EXPECT_EQ(record->dxfIn(&filer), Tavo::eOk);
    filer.resetFilerStatus();
    const wchar_t *read = nullptr;
    (void)record->getName(read);
    const std::wstring name = read ? read : L"";
    ++counts.records[kind.type];
    // Only the shape files among the styles go without a name.
    if (!KtDbTextStyleTableRecord::cast(record)) {
        EXPECT_FALSE(name.empty());
    }

    KtDbObject *tableObject = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(tableObject, data.tables[kind.type], KtDb::kForWrite), Tavo::eOk);
    auto *table = KtDbSymbolTable::cast(tableObject);
    const Tavo::ErrorStatus added = table->add(record);
    bool erase = false;
    if (added != Tavo::eOk) {
        // Only unnamed shape files repeat, and applications that the extended data of a style
        // before them registered already (STYLE comes before APPID): found, not added twice.
        const bool app = KtDbRegAppTableRecord::cast(record) != nullptr;
        EXPECT_TRUE(name.empty() || app) << added;
        if (app) {
            EXPECT_EQ(added, Tavo::eDuplicateRecordName);
            KtDbObjectId found;
            EXPECT_EQ(table->getAt(symtabCorpusOtherCase(name).c_str(), found), Tavo::eOk);
            EXPECT_NE(found, id);
        }
        erase = true;
    } else if (!name.empty()) {
        KtDbObjectId found;
        EXPECT_EQ(table->getAt(symtabCorpusOtherCase(name).c_str(), found), Tavo::eOk);
        EXPECT_EQ(found, id);
        if (KtDbLayerTableRecord::cast(record) && name == L"\u6D01\u5177" && found == id
            && path.size() >= 17 && path.compare(path.size() - 17, 17, "2013__gh109_1.dxf") == 0)
            counts.sawIdeographLayer = true;
    }
    (void)tableObject->close();

    if (auto *linetype = KtDbLinetypeTableRecord::cast(record))
        counts.linetypesWithDashes += linetype->numDashes() > 0 ? 1 : 0;
    if (auto *layer = KtDbLayerTableRecord::cast(record))
        counts.layersWithLinetype += layer->linetypeObjectId().isNull() ? 0 : 1;
    symtabCorpusRoundTrip(data, kind, record, r12);
    if (erase)
        (void)record->erase();
    (void)record->close();
}

// Reads the records of the four kinds of the TABLES section of the file at path, then hands
// the tables to inspect.
void symtabCorpusFile(const std::string &path, const std::string &version,
                      SymtabCorpusCounts &counts,
                      const std::function<void(SymtabCorpusDatabase &)> &inspect = {})
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SymtabCorpusDatabase data;
    KtDbDxfInputStreamImp stream;
    stream.openBytes(bytes.data(), bytes.size());
    ASSERT_EQ(stream.setUp(), Tavo::eOk);
    ASSERT_EQ(stream.preParseHeader(false), Tavo::eOk);
    KtDbDxfInFiler filer(&stream, nullptr, data.db);
    const bool r12 = version < "AC1012";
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
        for (const SymtabCorpusKind &kind : kSymtabCorpusKinds) {
            if (type == kind.type) {
                SCOPED_TRACE(std::string(kind.narrowType) + " record "
                             + std::to_string(counts.records[kind.type]));
                symtabCorpusRecord(data, kind, filer, r12, path, counts);
            }
        }
    }
    if (inspect)
        inspect(data);
}

} // namespace

// Every LAYER, LTYPE, STYLE and APPID record of the text DXF files from R12 to 2013 reads
// through the DXF input filer, joins a table of its kind, is found by its name in other case
// and keeps name, flags, colour, linetype and elements through DXF output and input.
TEST(KtDbSymbolTableCorpus, RecordsOfRealFilesReadJoinAndRoundTrip)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    SymtabCorpusCounts counts;
    const int files = pvDbForEachCorpusDxf(
            "AC1009", "AC1027", [&counts](const std::string &path, const std::string &version) {
                symtabCorpusFile(pvDbCorpusPath() + "/" + path, version, counts);
                return true;
            });
    EXPECT_GT(files, 100);
    for (const SymtabCorpusKind &kind : kSymtabCorpusKinds)
        EXPECT_GT(counts.records[kind.type], files) << kind.narrowType;
    EXPECT_GT(counts.linetypesWithDashes, 0);
    EXPECT_GT(counts.layersWithLinetype, files);
    EXPECT_TRUE(counts.sawIdeographLayer);
}

// Small files that showed reader faults: a layer read through the DXF input filer leaves its
// text groups to the filer (several layers in a row read without freeing them twice), and the
// subclass markers some writers put into R12 files end no layer there.
TEST(KtDbSymbolTableCorpus, FixturesOfReaderFaults)
{
    struct Case
    {
        const char *file;
        const char *version;
        int linetypesWithDashes;
    };

    for (const Case &c :
         {Case{"layer-strings.dxf", "AC1015", 1}, Case{"r12-subclass-markers.dxf", "AC1009", 1}}) {
        SCOPED_TRACE(c.file);
        SymtabCorpusCounts counts;
        bool inspected = false;
        symtabCorpusFile(
                pvTestDataPath(c.file), c.version, counts, [&](SymtabCorpusDatabase &data) {
                    inspected = true;
                    KtDbObject *object = nullptr;
                    ASSERT_EQ(ktdbOpenKtDbObject(object, data.tables[L"LAYER"], KtDb::kForRead),
                              Tavo::eOk);
                    KtDbObjectId walls;
                    EXPECT_EQ(KtDbSymbolTable::cast(object)->getAt(L"WALLS", walls), Tavo::eOk);
                    (void)object->close();
                    KtDbObject *layerObject = nullptr;
                    ASSERT_EQ(ktdbOpenKtDbObject(layerObject, walls, KtDb::kForRead), Tavo::eOk);
                    const auto *layer = KtDbLayerTableRecord::cast(layerObject);
                    EXPECT_TRUE(layer->isOff());
                    EXPECT_TRUE(layer->isLocked());
                    EXPECT_EQ(layer->color().colorIndex(), 5);
                    KtDbObject *linetype = nullptr;
                    ASSERT_EQ(
                            ktdbOpenKtDbObject(linetype, layer->linetypeObjectId(), KtDb::kForRead),
                            Tavo::eOk);
                    const wchar_t *name = nullptr;
                    (void)KtDbSymbolTableRecord::cast(linetype)->getName(name);
                    EXPECT_STREQ(name, L"DASHED");
                    (void)linetype->close();
                    (void)layerObject->close();
                });
        EXPECT_TRUE(inspected);
        EXPECT_EQ(counts.records[L"LTYPE"], 2);
        EXPECT_EQ(counts.records[L"LAYER"], 2);
        EXPECT_EQ(counts.records[L"STYLE"], 1);
        EXPECT_EQ(counts.records[L"APPID"], 1);
        EXPECT_EQ(counts.layersWithLinetype, 2);
        EXPECT_EQ(counts.linetypesWithDashes, c.linetypesWithDashes);
    }
}
