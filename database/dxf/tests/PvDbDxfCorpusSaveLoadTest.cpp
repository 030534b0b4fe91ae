// Drawings of the corpus rich in records without filing yet, loaded, saved as their own version
// and loaded again: every record keeps its kind and its handle, and the CLASSES section keeps the
// file's classes and lists no built-in type. Records kept as their groups go out in their own
// form to later versions too, and attributes stay in their INSERT's sequence.
#include "KtDb2dPolyline.h"
#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbObjectIterator.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyInfo.h"
#include "KtDbRegAppTable.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "PvDbDxfRuntimeTest.h"
#include "PvDbSpaceContents.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string corpusSaveLoadDir()
{
    if (const char *dir = std::getenv("PV_CORPUS_DIR"))
        return dir;
    return pvCorpusDir();
}

std::string corpusSaveLoadNarrow(const wchar_t *text)
{
    std::string out;
    for (const wchar_t *p = text; p && *p; ++p)
        out += static_cast<char>(*p);
    return out;
}

// The type name a record is written under: a placeholder's is the DXF name of its class.
std::string corpusSaveLoadTypeName(const KtDbObject *object)
{
    const KtDbProxyClass *record = nullptr;
    if (const auto *entity = KtDbUndeadEntity::cast(object))
        record = entity->proxyInfo().originalClass();
    else if (const auto *undead = KtDbUndeadObject::cast(object))
        record = undead->proxyInfo().originalClass();
    if (record && record->m_pDxfName)
        return corpusSaveLoadNarrow(record->m_pDxfName);
    return corpusSaveLoadNarrow(object->isA()->dxfName());
}

// Every object of the database that opens: its handle and type name.
std::map<std::string, std::string> corpusSaveLoadObjects(KtDbDatabase &db)
{
    std::map<std::string, std::string> objects;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        const KtDbHandle handle(value);
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, handle) != Tavo::eOk || id.isNull())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        wchar_t text[17];
        handle.getIntoAsciiBuffer(text);
        objects[corpusSaveLoadNarrow(text)] = corpusSaveLoadTypeName(object);
        (void)object->close();
    }
    return objects;
}

/// Takes out of objects (those of saved, read back from a file of version 27 or older) the
/// application record "ACAD_MLEADERVER" that the save registers for the multileader styles'
/// version mark when source has none.
void corpusSaveLoadDropVersionMark(KtDbDatabase &source, KtDbDatabase &saved,
                                   std::map<std::string, std::string> &objects)
{
    auto markId = [](KtDbDatabase &db) {
        KtDbObjectId id;
        KtDbRegAppTable *table = nullptr;
        if (db.getSymbolTable(table, KtDb::kForRead) != Tavo::eOk || !table)
            return id;
        (void)table->getAt(L"ACAD_MLEADERVER", id);
        (void)table->close();
        return id;
    };
    const KtDbObjectId added = markId(saved);
    if (added.isNull() || !markId(source).isNull())
        return;
    wchar_t text[17];
    added.handle().getIntoAsciiBuffer(text);
    objects.erase(corpusSaveLoadNarrow(text));
}

std::map<std::string, int> corpusSaveLoadCounts(const std::map<std::string, std::string> &objects)
{
    std::map<std::string, int> counts;
    for (const auto &entry : objects)
        ++counts[entry.second];
    return counts;
}

std::string corpusSaveLoadTrim(std::string line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first);
}

// The DXF names of the CLASS records of a text DXF file's CLASSES section, in order.
std::vector<std::string> corpusSaveLoadClasses(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> names;
    std::string code, value;
    bool inClasses = false;
    bool inClass = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        code = corpusSaveLoadTrim(code);
        value = corpusSaveLoadTrim(value);
        if (code == "2" && value == "CLASSES") {
            inClasses = true;
            continue;
        }
        if (!inClasses)
            continue;
        if (code == "0") {
            if (value == "ENDSEC")
                break;
            inClass = value == "CLASS";
        } else if (code == "1" && inClass) {
            names.push_back(value);
            inClass = false;
        }
    }
    return names;
}

// The records of a text DXF file's ENTITIES section in order: each type name, with " 66" added
// to one that says sub-entities follow.
std::vector<std::string> corpusSaveLoadEntitySequence(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> records;
    std::string code, value;
    bool inEntities = false;
    while (std::getline(in, code) && std::getline(in, value)) {
        code = corpusSaveLoadTrim(code);
        value = corpusSaveLoadTrim(value);
        if (code == "2" && value == "ENTITIES") {
            inEntities = true;
        } else if (inEntities && code == "0") {
            if (value == "ENDSEC")
                break;
            records.push_back(value);
        } else if (inEntities && code == "66" && value == "1" && !records.empty()) {
            records.back() += " 66";
        }
    }
    return records;
}

// Whether the file holds the text anywhere (a text or binary DXF file).
bool corpusSaveLoadHolds(const std::string &path, const std::string &text)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find(text) != std::string::npos;
}

// Makes an empty file from pattern, whose XXXXXX before the ".dxf" is made unique; its path,
// empty when it cannot be made.
std::string corpusSaveLoadTempFile(const char *pattern)
{
    std::string name = pattern;
    const int fd = mkstemps(name.data(), 4);
    if (fd < 0)
        return {};
    close(fd);
    return name;
}

// Saves db as version (precision -1: binary) to a temporary file and loads it into reloaded;
// the text file's ENTITIES sequence goes to sequence. The file is removed.
void corpusSaveLoadAgain(KtDbDatabase &db, KtDb::KtDbDwgVersion version, int precision,
                         KtDbDatabase &reloaded, std::vector<std::string> &sequence,
                         bool &holdsProxy)
{
    const std::string name = corpusSaveLoadTempFile("/tmp/pvCorpusKeptXXXXXX.dxf");
    ASSERT_FALSE(name.empty());
    const std::wstring saved = std::filesystem::path(name).wstring();
    const Tavo::ErrorStatus written = db.dxfOut(saved.c_str(), precision, version);
    const Tavo::ErrorStatus read = written == Tavo::eOk ? reloaded.dxfIn(saved.c_str()) : written;
    if (precision >= 0)
        sequence = corpusSaveLoadEntitySequence(name);
    holdsProxy = corpusSaveLoadHolds(name, "ACAD_PROXY_ENTITY");
    std::remove(name.c_str());
    ASSERT_EQ(written, Tavo::eOk);
    ASSERT_EQ(read, Tavo::eOk);
}

// Every test here reads drawings of the corpus and skips without it.
class PvDbDxfCorpusSaveLoadTest : public PvDbDxfRuntimeTest
{
protected:
    void SetUp() override
    {
        PvDbDxfRuntimeTest::SetUp();
        if (!std::ifstream(corpusSaveLoadDir() + "/INDEX.tsv").good())
            GTEST_SKIP() << "no corpus";
    }
};

} // namespace

TEST_F(PvDbDxfCorpusSaveLoadTest, ADrawingSavedAsItsVersionKeepsItsRecordsHandlesAndClasses)
{
    // The types of the fixed class numbers, which CLASSES never lists from 2004 on.
    const std::set<std::string> builtIn = {"TEXT",
                                           "ATTRIB",
                                           "ATTDEF",
                                           "BLOCK",
                                           "ENDBLK",
                                           "SEQEND",
                                           "INSERT",
                                           "VERTEX",
                                           "POLYLINE",
                                           "ARC",
                                           "CIRCLE",
                                           "LINE",
                                           "DIMENSION",
                                           "POINT",
                                           "3DFACE",
                                           "SOLID",
                                           "TRACE",
                                           "SHAPE",
                                           "VIEWPORT",
                                           "ELLIPSE",
                                           "SPLINE",
                                           "REGION",
                                           "3DSOLID",
                                           "BODY",
                                           "RAY",
                                           "XLINE",
                                           "DICTIONARY",
                                           "OLEFRAME",
                                           "MTEXT",
                                           "LEADER",
                                           "TOLERANCE",
                                           "MLINE",
                                           "TABLE",
                                           "BLOCK_RECORD",
                                           "LAYER",
                                           "STYLE",
                                           "LTYPE",
                                           "VIEW",
                                           "UCS",
                                           "VPORT",
                                           "APPID",
                                           "DIMSTYLE",
                                           "GROUP",
                                           "MLINESTYLE",
                                           "OLE2FRAME",
                                           "LWPOLYLINE",
                                           "HATCH",
                                           "XRECORD",
                                           "ACAD_PROXY_ENTITY",
                                           "ACAD_PROXY_OBJECT"};

    struct Case
    {
        const char *path;
        KtDb::KtDbDwgVersion version;
    };

    for (const Case &c : {
                 Case{"dxf/ezdxf/examples_dxf__text_alignments.dxf", KtDb::kDwgAC1018},
                 Case{"dxf/ezdxf/examples_dxf__mtext_columns_R2007.dxf", KtDb::kDwgAC1021},
                 Case{"dxf/ezdxf/integration_tests__data__MODEL.dxf", KtDb::kDwgAC1027},
                 // Paper space blocks after the first (*Paper_Space0) keep their names.
                 Case{"dxf/libredwg/test__test-data__sample_2013.dxf", KtDb::kDwgAC1027},
                 Case{"dxf/ezdxf/examples_dxf__columns_R2007.dxf", KtDb::kDwgAC1021},
                 // Placeholder attributes and vertices go out with their INSERT or POLYLINE,
                 // and the file's SEQENDs keep their handles.
                 Case{"dxf/libredwg/test__test-data__example_2000.dxf", KtDb::kDwgAC1015},
         }) {
        SCOPED_TRACE(c.path);
        const std::string source = corpusSaveLoadDir() + "/" + c.path;
        KtDbDatabase first(false, true);
        ASSERT_EQ(first.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
        const std::map<std::string, std::string> loaded = corpusSaveLoadObjects(first);
        const std::string name = corpusSaveLoadTempFile("/tmp/pvCorpusSaveLoadXXXXXX.dxf");
        ASSERT_FALSE(name.empty());
        const std::wstring saved = std::filesystem::path(name).wstring();
        const Tavo::ErrorStatus written = first.dxfOut(saved.c_str(), 16, c.version);
        if (written != Tavo::eOk)
            std::remove(name.c_str());
        ASSERT_EQ(written, Tavo::eOk);
        // The drawing in memory keeps every record, the empty extension dictionary of
        // example_2000's VPORT table included, which the save fills with round-trip values.
        EXPECT_EQ(corpusSaveLoadObjects(first), loaded);
        // The file notes that the dictionary is the table's own: the reload keeps it too.
        const std::vector<std::string> classes = corpusSaveLoadClasses(name);

        KtDbDatabase second(false, true);
        const Tavo::ErrorStatus es = second.dxfIn(saved.c_str());
        std::remove(name.c_str());
        ASSERT_EQ(es, Tavo::eOk);
        std::map<std::string, std::string> reloaded = corpusSaveLoadObjects(second);
        corpusSaveLoadDropVersionMark(first, second, reloaded);

        // The same records of each kind under the same handles.
        const std::map<std::string, int> counts = corpusSaveLoadCounts(loaded);
        // Built-in types without filing yet are in the drawing as placeholders.
        EXPECT_EQ(counts.count("MATERIAL"), 1u);
        EXPECT_EQ(corpusSaveLoadCounts(reloaded), counts);
        EXPECT_EQ(reloaded, loaded);

        // CLASSES: the file's classes, no built-in type.
        const std::vector<std::string> original = corpusSaveLoadClasses(source);
        const std::set<std::string> originalSet(original.begin(), original.end());
        EXPECT_EQ(std::set<std::string>(classes.begin(), classes.end()), originalSet);
        for (const std::string &cls : classes)
            EXPECT_TRUE(builtIn.count(cls) == 0 || originalSet.count(cls) != 0) << cls;
    }
}

TEST_F(PvDbDxfCorpusSaveLoadTest, AnonymousBlocksKeepTheirNamesAndFramingThroughSaveAndLoad)
{
    const std::string source =
            corpusSaveLoadDir() + "/dxf/libredwg/test__test-data__example_2000.dxf";

    // The file's anonymous blocks and the handles of their record, BLOCK and ENDBLK.
    struct Block
    {
        const wchar_t *name;
        std::uint64_t record, begin, end;
    };

    const Block blocks[] = {{L"*D3", 0x380, 0x381, 0x382},
                            {L"*D12", 0x4B0, 0x4B1, 0x4B2},
                            {L"*T13", 0x4F3, 0x514, 0x515},
                            {L"*Paper_Space0", 0x50, 0x52, 0x53}};
    auto check = [&](KtDbDatabase &db) {
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        for (const Block &block : blocks) {
            SCOPED_TRACE(corpusSaveLoadNarrow(block.name));
            KtDbBlockTableRecord *record = nullptr;
            ASSERT_EQ(table->getAt(block.name, record, KtDb::kForRead), Tavo::eOk);
            EXPECT_EQ(record->objectId().handle().value(), block.record);
            const wchar_t *name = nullptr;
            (void)record->getName(name);
            EXPECT_STREQ(name, block.name);
            KtDbBlockBegin *begin = nullptr;
            KtDbBlockEnd *end = nullptr;
            ASSERT_EQ(record->openBlockBegin(begin, KtDb::kForRead), Tavo::eOk);
            EXPECT_EQ(begin->objectId().handle().value(), block.begin);
            (void)begin->close();
            ASSERT_EQ(record->openBlockEnd(end, KtDb::kForRead), Tavo::eOk);
            EXPECT_EQ(end->objectId().handle().value(), block.end);
            (void)end->close();
            (void)record->close();
        }
        (void)table->close();
    };

    KtDbDatabase first(false, true);
    ASSERT_EQ(first.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    check(first);
    const std::string name = corpusSaveLoadTempFile("/tmp/pvCorpusAnonymousXXXXXX.dxf");
    ASSERT_FALSE(name.empty());
    const std::wstring saved = std::filesystem::path(name).wstring();
    const Tavo::ErrorStatus written = first.dxfOut(saved.c_str(), 16, KtDb::kDwgAC1015);
    KtDbDatabase second(false, true);
    const Tavo::ErrorStatus read = written == Tavo::eOk ? second.dxfIn(saved.c_str()) : written;
    std::remove(name.c_str());
    ASSERT_EQ(written, Tavo::eOk);
    ASSERT_EQ(read, Tavo::eOk);
    check(second);
}

TEST_F(PvDbDxfCorpusSaveLoadTest, KeptRecordsGoOutInTheirOwnFormToLaterVersions)
{
    // Its SHAPE and DIMENSION are kept as their DXF groups; its ATTDEFs and ATTRIB are read.
    const std::string source =
            corpusSaveLoadDir() + "/dxf/libredwg/test__test-data__2000__entities-2d.dxf";
    KtDbDatabase first(false, true);
    ASSERT_EQ(first.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    const std::map<std::string, int> counts = corpusSaveLoadCounts(corpusSaveLoadObjects(first));
    ASSERT_EQ(counts.at("ATTRIB"), 1);

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        int precision;
    };

    for (const Case &c :
         {Case{KtDb::kDwgAC1018, 16}, Case{KtDb::kDwgAC1021, 16}, Case{KtDb::kDwgAC1024, 16},
          Case{KtDb::kDwgAC1027, 16}, Case{KtDb::kDwgAC1027, -1}}) {
        SCOPED_TRACE(std::to_string(c.version) + (c.precision < 0 ? " binary" : " text"));
        KtDbDatabase second(false, true);
        std::vector<std::string> sequence;
        bool holdsProxy = true;
        corpusSaveLoadAgain(first, c.version, c.precision, second, sequence, holdsProxy);
        // No record became a proxy, and the attribute stays in its INSERT's sequence.
        EXPECT_FALSE(holdsProxy);
        std::map<std::string, std::string> reread = corpusSaveLoadObjects(second);
        corpusSaveLoadDropVersionMark(first, second, reread);
        EXPECT_EQ(corpusSaveLoadCounts(reread), counts);
        if (c.precision >= 0) {
            const auto attrib = std::find(sequence.begin(), sequence.end(), "ATTRIB");
            ASSERT_NE(attrib, sequence.end());
            ASSERT_NE(attrib, sequence.begin());
            EXPECT_EQ(*(attrib - 1), "INSERT 66");
            ASSERT_NE(attrib + 1, sequence.end());
            EXPECT_EQ(*(attrib + 1), "SEQEND");
        }
    }
}

TEST_F(PvDbDxfCorpusSaveLoadTest, AttributesOfAKeptInsertFollowItInItsSequence)
{
    // An INSERT kept as its groups, whose ATTRIBs and SEQEND name the space as their owner.
    const std::string source =
            corpusSaveLoadDir() + "/dxf/ezdxf/examples_dxf__multi_insert_with_attribs.dxf";
    KtDbDatabase first(false, true);
    ASSERT_EQ(first.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    const std::map<std::string, std::string> loaded = corpusSaveLoadObjects(first);
    ASSERT_EQ(corpusSaveLoadCounts(loaded).at("ATTRIB"), 3);

    for (int precision : {16, -1}) {
        SCOPED_TRACE(precision);
        KtDbDatabase second(false, true);
        std::vector<std::string> sequence;
        bool holdsProxy = true;
        corpusSaveLoadAgain(first, KtDb::kDwgAC1027, precision, second, sequence, holdsProxy);
        EXPECT_EQ(corpusSaveLoadObjects(second), loaded);
        if (precision >= 0) {
            const std::vector<std::string> chain = {"INSERT 66", "ATTRIB", "ATTRIB", "ATTRIB",
                                                    "SEQEND"};
            EXPECT_NE(std::search(sequence.begin(), sequence.end(), chain.begin(), chain.end()),
                      sequence.end());
        }
    }
}

namespace {

// Each block record of the drawing: its handle, stored name and entity count.
std::vector<std::string> corpusSaveLoadBlockRecords(KtDbDatabase &db)
{
    std::vector<std::string> records;
    KtDbBlockTable *table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *record, const wchar_t *name) {
        wchar_t handle[17];
        record->objectId().handle().getIntoAsciiBuffer(handle);
        int entities = 0;
        KtDbBlockTableRecordIterator *inner = nullptr;
        (void)record->newIterator(inner);
        for (; inner && !inner->done(); inner->step())
            ++entities;
        delete inner;
        records.push_back(corpusSaveLoadNarrow(handle) + " " + corpusSaveLoadNarrow(name) + " "
                          + std::to_string(entities));
    });
    if (table)
        (void)table->close();
    return records;
}

} // namespace

TEST_F(PvDbDxfCorpusSaveLoadTest, AnR12SaveLeavesTheBlockRecordsAsTheyWere)
{

    // The paper space BLOCK and ENDBLK of the second file name records that are not their own:
    // the load gives that record a block end of its own, so both save.
    for (const char *file : {"dxf/ezdxf/examples_dxf__Minimal_DXF_AC1021.dxf",
                             "dxf/ezdxf/integration_tests__data__no_layouts.dxf"}) {
        SCOPED_TRACE(file);
        KtDbDatabase db(false, true);
        const std::string source = corpusSaveLoadDir() + "/" + file;
        ASSERT_EQ(db.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
        // A user block named as R12 names a space, which the file leaves out.
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db.getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *user = new KtDbBlockTableRecord;
        ASSERT_EQ(user->setName(L"$MODEL_SPACE"), Tavo::eOk);
        KtDbObjectId userId;
        ASSERT_EQ(table->add(userId, user), Tavo::eOk);
        ASSERT_EQ(user->close(), Tavo::eOk);
        ASSERT_EQ(table->close(), Tavo::eOk);
        const std::vector<std::string> before = corpusSaveLoadBlockRecords(db);
        for (int precision : {16, -1}) {
            SCOPED_TRACE(precision);
            const std::string name = corpusSaveLoadTempFile("/tmp/pvCorpusR12XXXXXX.dxf");
            ASSERT_FALSE(name.empty());
            const std::wstring saved = std::filesystem::path(name).wstring();
            EXPECT_EQ(db.dxfOut(saved.c_str(), precision, KtDb::kDwgAC1009), Tavo::eOk);
            std::remove(name.c_str());
            EXPECT_EQ(corpusSaveLoadBlockRecords(db), before);
        }
    }
}

namespace {

// The number of vertices of the 2D polyline under handle, -1 when there is none.
int corpusSaveLoadVertexCount(KtDbDatabase &db, std::uint64_t handle)
{
    KtDbObjectId id;
    if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk)
        return -1;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return -1;
    int count = -1;
    if (auto *polyline = KtDb2dPolyline::cast(object)) {
        count = 0;
        KtDbObjectIterator *it = polyline->vertexIterator();
        for (; it && !it->done(); it->step())
            ++count;
        delete it;
    }
    (void)object->close();
    return count;
}

} // namespace

TEST_F(PvDbDxfCorpusSaveLoadTest, VerticesOfAPolylineInABlockStayWithIt)
{
    // The POLYLINE of block FLAG, whose VERTEXes and SEQEND name the block as their owner.
    const std::string source =
            corpusSaveLoadDir() + "/dxf/ezdxf/examples_dxf__multi_insert_with_attribs.dxf";
    KtDbDatabase first(false, true);
    ASSERT_EQ(first.dxfIn(std::filesystem::path(source).wstring().c_str()), Tavo::eOk);
    EXPECT_EQ(corpusSaveLoadVertexCount(first, 0x31), 4);
    // The entities and their sequences (a save as 2000 adds the drawing properties for good).
    const auto entities = [](KtDbDatabase &db) {
        std::map<std::string, int> counts = corpusSaveLoadCounts(corpusSaveLoadObjects(db));
        for (auto it = counts.begin(); it != counts.end();) {
            const bool entity = it->first == "POLYLINE" || it->first == "VERTEX"
                                || it->first == "SEQEND" || it->first == "INSERT"
                                || it->first == "ATTRIB" || it->first == "CIRCLE";
            it = entity ? std::next(it) : counts.erase(it);
        }
        return counts;
    };
    const std::map<std::string, int> counts = entities(first);
    EXPECT_EQ(counts.at("VERTEX"), 4);
    EXPECT_EQ(counts.at("SEQEND"), 2);

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        int precision;
    };

    for (const Case &c :
         {Case{KtDb::kDwgAC1027, 16}, Case{KtDb::kDwgAC1015, 16}, Case{KtDb::kDwgAC1027, -1}}) {
        SCOPED_TRACE(std::to_string(c.version) + (c.precision < 0 ? " binary" : " text"));
        KtDbDatabase second(false, true);
        std::vector<std::string> sequence;
        bool holdsProxy = true;
        corpusSaveLoadAgain(first, c.version, c.precision, second, sequence, holdsProxy);
        EXPECT_EQ(corpusSaveLoadVertexCount(second, 0x31), 4);
        EXPECT_EQ(entities(second), counts);
    }
}
