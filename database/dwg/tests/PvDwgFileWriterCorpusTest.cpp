// Drawings of the corpus saved as DWG and read back: what a save to an older version keeps, what
// a second save of the drawing read back writes again, and the lineweights of R14 drawings.

#include "KtDbAnnotationScale.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVar.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbEntity.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLayoutImp.h"
#include "KtDbPlaceHolder.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTableRecord.h"
#include "PvDbRoundTrip.h"
#include "PvDbSaveLoadTestSupport.h"
#include "PvDbSpaceContents.h"
#include "PvDwgCorpusFixture.h"
#include "PvDwgExampleDrawing.h"
#include "PvDwgR21FileController.h"
#include "PvDwgRecordMap.h"
#include "PvDwgTestSupport.h"
#include "PvFlatMemBuf.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const struct
{
    KtDb::KtDbDwgVersion number;
    const char *text;
} kWriterCorpusVersions[] = {{KtDb::kDwgAC1014, "AC1014"}, {KtDb::kDwgAC1015, "AC1015"},
                             {KtDb::kDwgAC1018, "AC1018"}, {KtDb::kDwgAC1021, "AC1021"},
                             {KtDb::kDwgAC1024, "AC1024"}, {KtDb::kDwgAC1027, "AC1027"}};

std::string writerCorpusScratch(const std::string &tag)
{
    return (std::filesystem::temp_directory_path()
            / ("pv-dwg-writer-" + tag + "-" + std::to_string(::getpid()) + ".dwg"))
            .string();
}

Tavo::ErrorStatus writerCorpusSave(KtDbDatabase &db, const std::string &path,
                                   KtDb::KtDbDwgVersion version)
{
    const std::wstring wide = std::filesystem::path(path).wstring();
    return db.saveAs(wide.c_str(), false, version);
}

Tavo::ErrorStatus writerCorpusLoad(KtDbDatabase &db, const std::string &path)
{
    if (path.size() > 4 && path.substr(path.size() - 4) == ".dxf") {
        const std::wstring wide = std::filesystem::path(path).wstring();
        return db.dxfIn(wide.c_str(), nullptr);
    }
    const PvDwgLoad load = pvDwgReadAndClose(db, path);
    return load.read != Tavo::eOk ? load.read : load.close;
}

// The handles of a space's entities in their order.
std::vector<std::uint64_t> writerCorpusHandles(KtDbDatabase &db, bool paper)
{
    std::vector<std::uint64_t> handles;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return handles;
    const KtDbObjectId space = paper ? table->paperSpaceId() : table->modelSpaceId();
    (void)table->close();
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, space, KtDb::kForRead) != Tavo::eOk)
        return handles;
    KtDbBlockTableRecordIterator *it = nullptr;
    if (KtDbBlockTableRecord::cast(object)->newIterator(it) == Tavo::eOk) {
        for (; !it->done(); it->step()) {
            KtDbObjectId id;
            if (it->getEntityId(id) == Tavo::eOk)
                handles.push_back(id.handle().value());
        }
        delete it;
    }
    (void)object->close();
    return handles;
}

// Calls check with every entity of every block of db.
template <class Check> void writerCorpusEachEntity(KtDbDatabase &db, Check check)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db.getBlockTable(table, KtDb::kForRead), Tavo::eOk);
    KtDbBlockTableIterator *blocks = nullptr;
    ASSERT_EQ(table->newIterator(blocks), Tavo::eOk);
    for (; !blocks->done(); blocks->step()) {
        KtDbBlockTableRecord *block = nullptr;
        if (blocks->getRecord(block, KtDb::kForRead) != Tavo::eOk)
            continue;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (block->newIterator(it) == Tavo::eOk) {
            for (; !it->done(); it->step()) {
                KtDbEntity *entity = nullptr;
                if (it->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                    continue;
                check(entity);
                (void)entity->close();
            }
            delete it;
        }
        (void)block->close();
    }
    delete blocks;
    (void)table->close();
}

// The class of every object of db that opens, by handle.
std::map<std::uint64_t, std::string> writerCorpusObjects(KtDbDatabase &db)
{
    std::map<std::uint64_t, std::string> objects;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        objects[value] = saveLoadNarrow(object->isA()->name());
        (void)object->close();
    }
    return objects;
}

// The same objects under the same handles; each difference is reported once.
void writerCorpusExpectSameObjects(const std::map<std::uint64_t, std::string> &actual,
                                   const std::map<std::uint64_t, std::string> &expected)
{
    for (const auto &[handle, type] : expected) {
        const auto found = actual.find(handle);
        if (found == actual.end())
            ADD_FAILURE() << std::hex << handle << " " << type << " is gone";
        else if (found->second != type)
            ADD_FAILURE() << std::hex << handle << " " << type << " became " << found->second;
    }
    for (const auto &[handle, type] : actual) {
        if (expected.count(handle) == 0)
            ADD_FAILURE() << std::hex << handle << " " << type << " came";
    }
}

// The thumbnail the model layout of db keeps for an R2000 file, as that save prepares it.
std::vector<unsigned char> writerCorpusModelThumbnail(KtDbDatabase &db)
{
    std::vector<unsigned char> bytes;
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(&db);
    (void)imp->decomposeAllObject(KtDb::kDwgAC1015);
    KtDbDictionary *layouts = nullptr;
    KtDbObject *layout = nullptr;
    if (db.getLayoutDictionary(layouts, KtDb::kForRead) == Tavo::eOk) {
        (void)layouts->getAt(L"Model", layout, KtDb::kForRead);
        (void)layouts->close();
    }
    if (layout) {
        unsigned char *bitmap = nullptr;
        std::size_t size = 0;
        const auto *layoutImp =
                static_cast<const KtDbLayoutImp *>(KtDbSystemInternals::getImpObject(layout));
        if (layoutImp->getThumbnail(bitmap, size) == Tavo::eOk && bitmap) {
            bytes.assign(bitmap, bitmap + size);
            void *buffer = bitmap;
            ktutDelBuffer(buffer);
        }
        (void)layout->close();
    }
    imp->restoreAfterSave(KtDb::kDwgAC1015);
    return bytes;
}

// The names in the section map of a 2007 file; empty when the maps do not read.
std::set<std::wstring> writerCorpusR21Sections(const std::string &path)
{
    std::set<std::wstring> names;
    PvFlatMemBuf file;
    pvDwgFillStream(file, pvDwgFileContents(path));
    PvDwgR21FileController container;
    container.setRawStream(&file);
    if (container.loadHeaderPage() != Tavo::eOk || container.loadMaps() != Tavo::eOk)
        return names;
    for (const PvDwgR21SectionInfo &section : container.sections())
        names.insert(section.name.kwszPtr());
    return names;
}

using PvDwgFileWriterCorpus = PvDwgCorpusSaveFixture;

} // namespace

// Entities loaded from a DXF file as placeholders went out as proxies whose conversion on reading
// lost the links of the R14 entity chain: the model space of the file read back ended there.
TEST_F(PvDwgFileWriterCorpus, ExampleDrawingSavedAsR14KeepsItsEntitiesAndHandles)
{
    const std::string scratch = writerCorpusScratch("r14");
    for (const char *source : {"dxf/libredwg/test__test-data__example_2000.dxf",
                               "dwg/libredwg/test__test-data__example_2000.dwg"}) {
        SCOPED_TRACE(source);
        KtDbDatabase db(false, true);
        ASSERT_EQ(writerCorpusLoad(db, m_dir + "/" + source), Tavo::eOk);
        ASSERT_EQ(writerCorpusSave(db, scratch, KtDb::kDwgAC1014), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(writerCorpusLoad(read, scratch), Tavo::eOk);
        pvDwgExpectExampleDrawing(read);
        EXPECT_EQ(writerCorpusHandles(read, false), writerCorpusHandles(db, false));
        EXPECT_EQ(writerCorpusHandles(read, true), writerCorpusHandles(db, true));
    }
    std::filesystem::remove(scratch);
}

// A 2007 drawing saved at its version holds every section its file held: without
// "AcDb:AppInfoHistory", which every 2007 file of the corpus carries, other readers took the
// output as damaged.
TEST_F(PvDwgFileWriterCorpus, A2007DrawingSavedAgainHoldsEverySectionOfItsFile)
{
    const std::string scratch = writerCorpusScratch("r21-sections");
    const std::vector<std::string> paths = pvDwgCorpusPaths(m_dir, "dwg", {"AC1021"});
    ASSERT_FALSE(paths.empty());
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        KtDbDatabase db(false, true);
        ASSERT_EQ(writerCorpusLoad(db, m_dir + "/" + path), Tavo::eOk);
        ASSERT_EQ(writerCorpusSave(db, scratch, KtDb::kDwgAC1021), Tavo::eOk);
        const std::set<std::wstring> written = writerCorpusR21Sections(scratch);
        const std::set<std::wstring> native = writerCorpusR21Sections(m_dir + "/" + path);
        ASSERT_FALSE(native.empty());
        EXPECT_EQ(native.count(L"AcDb:AppInfoHistory"), 1u);
        for (const std::wstring &name : native)
            EXPECT_EQ(written.count(name), 1u) << std::string(name.begin(), name.end());
    }
    std::filesystem::remove(scratch);
}

// A drawing read back and saved again writes its text style and block records as they were: an
// empty extension dictionary the drawing had stayed when the file was read again, and a
// dictionary entry of an erased object no longer made a file's dictionary unreadable.
TEST_F(PvDwgFileWriterCorpus, ASecondSaveWritesTheSameStyleAndBlockRecords)
{
    const std::string first = writerCorpusScratch("first");
    const std::string second = writerCorpusScratch("second");
    KtDbDatabase source(false, true);
    ASSERT_EQ(writerCorpusLoad(source, m_dir + "/dwg/libredwg/test__test-data__2013__Arc.dwg"),
              Tavo::eOk);
    for (const auto &v : kWriterCorpusVersions) {
        SCOPED_TRACE(v.text);
        ASSERT_EQ(writerCorpusSave(source, first, v.number), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(writerCorpusLoad(read, first), Tavo::eOk);
        ASSERT_EQ(writerCorpusSave(read, second, v.number), Tavo::eOk);
        const auto before = pvDwgObjectRecords(pvDwgFileContents(first));
        const auto after = pvDwgObjectRecords(pvDwgFileContents(second));
        int compared = 0;
        for (const auto &[handle, bytes] : before) {
            KtDbObjectId id;
            KtDbObject *object = nullptr;
            if (read.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk
                || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
                continue;
            const bool kept = KtDbTextStyleTableRecord::cast(object) != nullptr
                              || KtDbBlockTableRecord::cast(object) != nullptr;
            (void)object->close();
            if (!kept)
                continue;
            ++compared;
            const auto found = after.find(handle);
            ASSERT_NE(found, after.end()) << std::hex << handle;
            EXPECT_EQ(found->second, bytes) << std::hex << handle;
        }
        EXPECT_GE(compared, 4);
    }
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

// Files before 2000 hold no lineweight; the entities of one read the not-set value before.
TEST_F(PvDwgFileWriterCorpus, R14DrawingsCarryOnlyStandardLineweights)
{
    // R14 has no lineweight field: an entity has the weight its round-trip record names, else
    // by layer; a 2000 file holds the same weights.
    const std::set<int> standard = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                    50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    const std::string scratch = writerCorpusScratch("lineweights");
    for (const std::string &path : pvDwgCorpusPaths(m_dir, "dwg", {"AC1014"})) {
        SCOPED_TRACE(path);
        KtDbDatabase db(false, true);
        ASSERT_EQ(writerCorpusLoad(db, m_dir + "/" + path), Tavo::eOk);
        std::map<std::uint64_t, int> weights;
        writerCorpusEachEntity(db, [&](KtDbEntity *entity) {
            weights[entity->objectId().handle().value()] = entity->lineWeight();
            EXPECT_EQ(standard.count(entity->lineWeight()), 1u) << entity->lineWeight();
            resbuf *acad = entity->xData(L"ACAD");
            for (const resbuf *rb = acad; rb; rb = rb->rbnext)
                EXPECT_FALSE(rb->restype == 1000 && rb->resval.rstring
                             && std::wstring(rb->resval.rstring) == L"RTLwPs");
            (void)ktutRelRb(acad);
        });
        EXPECT_FALSE(weights.empty());
        if (path.find("example_r14") == std::string::npos)
            continue;
        ASSERT_EQ(writerCorpusSave(db, scratch, KtDb::kDwgAC1015), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(writerCorpusLoad(read, scratch), Tavo::eOk);
        writerCorpusEachEntity(read, [&](KtDbEntity *entity) {
            EXPECT_EQ(entity->lineWeight(), weights[entity->objectId().handle().value()]);
        });
    }
    std::filesystem::remove(scratch);
}

namespace {

// The names of db's block records as they present them, by handle.
std::map<std::uint64_t, std::string> writerCorpusBlockNames(KtDbDatabase &db)
{
    std::map<std::uint64_t, std::string> names;
    KtDbBlockTable *table = nullptr;
    if (db.getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return names;
    pvForEachBlockRecord(table, [&](KtDbBlockTableRecord *block, const wchar_t *name) {
        if (name)
            names[block->objectId().handle().value()] = std::filesystem::path(name).string();
    });
    (void)table->close();
    return names;
}

} // namespace

// These R13 and R14 files name a block record BLOKO and keep the name it had before, bloko, in
// its round-trip data; a later paper space is *PAPER_SPACE there and *Paper_Space0 in its
// round-trip data. The record took the kept name but went on presenting the short one, so the
// drawing read back from any save named its blocks otherwise.
TEST_F(PvDwgFileWriterCorpus, BlockNamesComeBackFromEveryVersionAsTheyWere)
{
    const std::string scratch = writerCorpusScratch("names");
    for (const char *source : {"dwg/libredwg/test__test-data__example_r13.dwg",
                               "dwg/libredwg/test__test-data__example_r14.dwg"}) {
        SCOPED_TRACE(source);
        KtDbDatabase db(false, true);
        ASSERT_EQ(writerCorpusLoad(db, m_dir + "/" + source), Tavo::eOk);
        const auto names = writerCorpusBlockNames(db);
        ASSERT_GT(names.size(), 2u);
        // The name the drawing's 2000 version holds.
        EXPECT_EQ(names.at(0x17D), "bloko");
        for (const auto &v : kWriterCorpusVersions) {
            SCOPED_TRACE(v.text);
            ASSERT_EQ(writerCorpusSave(db, scratch, v.number), Tavo::eOk);
            KtDbDatabase read(false, true);
            ASSERT_EQ(writerCorpusLoad(read, scratch), Tavo::eOk);
            EXPECT_EQ(writerCorpusBlockNames(read), names);
        }
    }
    std::filesystem::remove(scratch);
}

// A 2000 DXF file writes a data table and its class as ACDBDATATABLE; read back, the object
// came as a placeholder of that name, not of DATATABLE as before. (The data table of a table's
// round-trip record that the file lists for recomposition goes with the record on load: the
// drawing keeps a data table of its own here.)
TEST_F(PvDwgFileWriterCorpus, DataTableComesBackFromA2000DxfUnderItsName)
{
    const std::string scratch = writerCorpusScratch("datatable") + ".dxf";
    KtDbDatabase db(false, true);
    ASSERT_EQ(writerCorpusLoad(db, m_dir + "/dwg/libredwg/test__test-data__2010__gh209_1.dwg"),
              Tavo::eOk);
    const KtDbHandle table(0x91);
    auto typeAt = [&table](KtDbDatabase &in) {
        KtDbObjectId id;
        KtDbObject *object = nullptr;
        if (in.getKtDbObjectId(id, false, table) != Tavo::eOk
            || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            return std::string();
        const std::string type = pvRoundTripTypeName(object);
        (void)object->close();
        return type;
    };
    ASSERT_EQ(typeAt(db), "DATATABLE");
    const std::wstring wide = std::filesystem::path(scratch).wstring();
    ASSERT_EQ(db.dxfOut(wide.c_str(), 16, KtDb::kDwgAC1015), Tavo::eOk);
    KtDbDatabase read(false, true);
    ASSERT_EQ(writerCorpusLoad(read, scratch), Tavo::eOk);
    EXPECT_EQ(typeAt(read), "DATATABLE");
    std::filesystem::remove(scratch);
}

namespace {

class PvDwgDictionaryWithDefaultSave : public PvDbSaveLoadDrawingTest
{
protected:
    PvDwgDictionaryWithDefaultSave() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
    }
};

// The plot style name dictionary of a drawing, found among the named objects (R14 files keep
// no header entry for it); null when there is none.
KtDbDictionaryWithDefault *writerCorpusPlotStyles(KtDbDatabase &db)
{
    KtDbDictionary *named = nullptr;
    if (db.getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk)
        return nullptr;
    KtDbObject *object = nullptr;
    (void)named->getAt(L"ACAD_PLOTSTYLENAME", object, KtDb::kForRead);
    (void)named->close();
    KtDbDictionaryWithDefault *styles = KtDbDictionaryWithDefault::cast(object);
    if (object && !styles)
        (void)object->close();
    return styles;
}

} // namespace

// The dictionary is written in its own class's version into older files; it was read in the
// file's, which lost its entries in R13 and R14 files.
TEST_F(PvDwgDictionaryWithDefaultSave, EntriesAndDefaultComeBackFromEveryVersion)
{
    KtDbDictionaryWithDefault *styles = writerCorpusPlotStyles(*db);
    ASSERT_NE(styles, nullptr);
    ASSERT_EQ(styles->upgradeOpen(), Tavo::eOk);
    auto *dashed = new KtDbPlaceHolder;
    KtDbObjectId dashedId;
    ASSERT_EQ(styles->setAt(L"Dashed", dashed, dashedId), Tavo::eOk);
    ASSERT_EQ(dashed->close(), Tavo::eOk);
    ASSERT_EQ(styles->setDefaultId(dashedId), Tavo::eOk);
    const int entries = styles->numEntries();
    ASSERT_EQ(styles->close(), Tavo::eOk);

    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1013, KtDb::kDwgAC1014, KtDb::kDwgAC1018, KtDb::kDwgAC1021}) {
        SCOPED_TRACE(int(version));
        const std::wstring path = tempPath("styles", ".dwg");
        ASSERT_EQ(db->saveAs(path.c_str(), false, version), Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(writerCorpusLoad(read, std::string(path.begin(), path.end())), Tavo::eOk);
        std::filesystem::remove(std::filesystem::path(path));
        KtDbDictionaryWithDefault *back = writerCorpusPlotStyles(read);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->numEntries(), entries);
        KtDbObjectId id;
        EXPECT_EQ(back->getAt(L"Dashed", id), Tavo::eOk);
        EXPECT_EQ(back->getAt(L"Normal", id), Tavo::eOk);
        EXPECT_EQ(back->defaultId().handle().value(), dashedId.handle().value());
        (void)back->close();
    }
}

// A save to an older version gives the layouts' thumbnails to the file, and afterwards the
// drawing is as it was. The layouts were left unprepared, which lost their thumbnails, and the
// viewport table's extension dictionary, erased when the file was read, came back after a save.
TEST_F(PvDwgFileWriterCorpus, ASaveKeepsLayoutThumbnailsAndLeavesTheDrawingAsItWas)
{
    const std::string scratch = writerCorpusScratch("thumbnail");
    KtDbDatabase db(false, true);
    ASSERT_EQ(writerCorpusLoad(db, m_dir + "/dwg/libredwg/test__test-data__example_2000.dwg"),
              Tavo::eOk);
    const std::map<std::uint64_t, std::string> before = writerCorpusObjects(db);
    const std::vector<unsigned char> thumbnail = writerCorpusModelThumbnail(db);
    EXPECT_GT(thumbnail.size(), 1000u);
    writerCorpusExpectSameObjects(writerCorpusObjects(db), before);
    // R14 last: its viewports keep sections in their extension dictionaries that nothing takes
    // back, neither loading nor the end of a save.
    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024, KtDb::kDwgAC1027,
          KtDb::kDwgAC1014}) {
        SCOPED_TRACE(int(version));
        ASSERT_EQ(writerCorpusSave(db, scratch, version), Tavo::eOk);
        if (version != KtDb::kDwgAC1014)
            writerCorpusExpectSameObjects(writerCorpusObjects(db), before);
        // 2013 files keep the thumbnail in their data storage, and it comes back from there.
        KtDbDatabase read(false, true);
        ASSERT_EQ(writerCorpusLoad(read, scratch), Tavo::eOk);
        EXPECT_EQ(writerCorpusModelThumbnail(read), thumbnail);
    }
    std::filesystem::remove(scratch);
}

// Reading these drawings adds the material records a drawing of today holds, whose class the
// files' class lists lack: with the database's own services the class gets its record and number,
// so the drawings save at every version and read back.
TEST_F(PvDwgFileWriterCorpus, DrawingsThatGainMaterialsOnReadingSaveAtEveryVersion)
{
    const std::string scratch = writerCorpusScratch("materials");
    for (const char *source : {"dwg/libredwg/test__test-data__2000__entities-2d.dwg",
                               "dwg/libredwg/test__test-data__r14__v.dwg",
                               "dxf/libredwg/test__test-data__2000__entities-3d.dxf",
                               "dxf/ezdxf/examples_dxf__Minimal_DXF_AC1021.dxf"}) {
        KtDbDatabase db(false, true);
        ASSERT_EQ(writerCorpusLoad(db, m_dir + "/" + source), Tavo::eOk) << source;
        for (const auto &v : kWriterCorpusVersions) {
            SCOPED_TRACE(std::string(source) + " as " + v.text);
            ASSERT_EQ(writerCorpusSave(db, scratch, v.number), Tavo::eOk);
            KtDbDatabase read(false, true);
            ASSERT_EQ(writerCorpusLoad(read, scratch), Tavo::eOk);
            EXPECT_EQ(writerCorpusHandles(read, false), writerCorpusHandles(db, false));
        }
    }
    std::filesystem::remove(scratch);
}

namespace {

// The value of the variable name in the drawing's variable dictionary; "-" when there is none.
std::string writerCorpusVariable(KtDbDatabase &db, const wchar_t *name)
{
    KtDbDictionary *named = nullptr;
    if (db.getNamedObjectsDictionary(named, KtDb::kForRead) != Tavo::eOk)
        return "-";
    KtDbObjectId variablesId;
    (void)named->getAt(L"AcDbVariableDictionary", variablesId);
    (void)named->close();
    KtDbObject *object = nullptr;
    if (variablesId.isNull()
        || ktdbOpenKtDbObject(object, variablesId, KtDb::kForRead) != Tavo::eOk)
        return "-";
    std::string text = "-";
    KtDbObjectId varId;
    KtDbObject *var = nullptr;
    if (auto *variables = KtDbDictionary::cast(object);
        variables && variables->getAt(name, varId) == Tavo::eOk
        && ktdbOpenKtDbObject(var, varId, KtDb::kForRead) == Tavo::eOk) {
        if (auto *dictVar = KtDbDictionaryVar::cast(var))
            text = saveLoadNarrow(dictVar->value().kwszPtr());
        (void)var->close();
    }
    (void)object->close();
    return text;
}

} // namespace

// A 2000 drawing keeps its current annotation scale through saves of every version, DWG and DXF,
// as the variable every file carries it in. Read from a 2000 file the variable was taken out of
// its dictionary, and only 2000 and R14 saves wrote it back.
TEST_F(PvDwgFileWriterCorpus, TheCurrentAnnotationScaleGoesToEveryVersion)
{
    KtDbDatabase db(false, true);
    ASSERT_EQ(writerCorpusLoad(db, m_dir + "/dwg/libredwg/test__test-data__example_2000.dwg"),
              Tavo::eOk);
    ASSERT_EQ(writerCorpusVariable(db, L"CANNOSCALE"), "1:1");
    const std::string scratch = writerCorpusScratch("cannoscale");
    const std::string dxfScratch = scratch + ".dxf";
    for (const auto &version : kWriterCorpusVersions) {
        for (const bool dxf : {false, true}) {
            SCOPED_TRACE(std::string(version.text) + (dxf ? " DXF" : " DWG"));
            if (dxf && version.number == KtDb::kDwgAC1014)
                continue;
            KtDbDatabase read(false, true);
            if (dxf) {
                const std::wstring wide = std::filesystem::path(dxfScratch).wstring();
                ASSERT_EQ(db.dxfOut(wide.c_str(), 16, version.number), Tavo::eOk);
                ASSERT_EQ(read.dxfIn(wide.c_str()), Tavo::eOk);
            } else {
                ASSERT_EQ(writerCorpusSave(db, scratch, version.number), Tavo::eOk);
                ASSERT_EQ(writerCorpusLoad(read, scratch), Tavo::eOk);
            }
            // The file gives it to the header; the dictionary keeps it too.
            {
                KtDbAnnotationScale *scale = read.cannoscale();
                ASSERT_NE(scale, nullptr);
                KtString name;
                EXPECT_EQ(scale->getName(name), Tavo::eOk);
                delete scale;
                EXPECT_STREQ(name.kwszPtr(), L"1:1");
            }
            EXPECT_EQ(writerCorpusVariable(read, L"CANNOSCALE"), "1:1");
            EXPECT_EQ(writerCorpusVariable(db, L"CANNOSCALE"), "1:1");
        }
    }
    std::filesystem::remove(scratch);
    std::filesystem::remove(dxfScratch);
}
