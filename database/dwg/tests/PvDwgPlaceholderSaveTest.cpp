// Records of classes whose filing is not built yet, read from drawings of the corpus and saved:
// written back as read at their own version, as proxy records at another, and read again as
// placeholders under the same handles.
#include "KtDbAbstractViewTableRecord.h"
#include "KtDbBlockReference.h"
#include "KtDbDatabase.h"
#include "KtDbHandle.h"
#include "KtDbMline.h"
#include "KtDbMlineImp.h"
#include "KtDbObject.h"
#include "KtDbObjectIterator.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbProxyClass.h"
#include "KtDbProxyInfo.h"
#include "KtDbStub.h"
#include "KtDbUndeadEntity.h"
#include "KtDbUndeadObject.h"
#include "KtRxClass.h"
#include "PvDwgCorpusFixture.h"
#include "PvDwgRecordMap.h"
#include "PvSpaModelerMgr.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// What a test compares of one object: its class (a placeholder's is the class it stands for)
// and, for a placeholder, what it keeps of the record.
struct PhObject
{
    std::string type;
    bool placeholder = false;
    std::uint32_t originalClass = 0;
    std::uint32_t format = 0;
    bool dxf = false;
    std::uint64_t bits = 0;
    std::vector<unsigned char> data;
    std::size_t references = 0;
    std::size_t xdataItems = 0;
    // Not compared: the owner (an object owned by an erased one is read back without) and the
    // DXF record name of the class a placeholder stands for.
    std::uint64_t owner = 0;
    std::string dxfName;

    bool operator==(const PhObject &other) const
    {
        return type == other.type && placeholder == other.placeholder
               && originalClass == other.originalClass && format == other.format && dxf == other.dxf
               && bits == other.bits && data == other.data && references == other.references
               && xdataItems == other.xdataItems;
    }
};

std::string phNarrow(const wchar_t *text)
{
    std::string out;
    for (const wchar_t *p = text; p && *p; ++p)
        out += static_cast<char>(*p);
    return out;
}

std::ostream &operator<<(std::ostream &os, const PhObject &object)
{
    os << std::dec << object.type;
    if (object.placeholder)
        os << " kept as class " << object.originalClass << " format " << object.format
           << (object.dxf ? " (DXF), " : ", ") << object.bits << " bits, " << object.references
           << " references";
    return os << ", owner " << std::hex << object.owner << std::dec << ", " << object.xdataItems
              << " extended data items";
}

const KtDbProxyInfo *phInfoOf(const KtDbObject *object)
{
    if (const auto *entity = KtDbUndeadEntity::cast(object))
        return &entity->proxyInfo();
    if (const auto *plain = KtDbUndeadObject::cast(object))
        return &plain->proxyInfo();
    return nullptr;
}

// Every object of the drawing that opens, by handle.
std::map<std::uint64_t, PhObject> phSnapshot(KtDbDatabase &db)
{
    std::map<std::uint64_t, PhObject> objects;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        PhObject &entry = objects[value];
        entry.type = phNarrow(object->isA()->name());
        entry.owner = object->ownerId().handle().value();
        if (resbuf *xdata = object->xData()) {
            for (const resbuf *item = xdata; item; item = item->rbnext)
                ++entry.xdataItems;
            (void)ktutRelRb(xdata);
        }
        if (const KtDbProxyInfo *info = phInfoOf(object)) {
            entry.placeholder = true;
            if (const KtDbProxyClass *record = info->originalClass()) {
                entry.type = phNarrow(record->m_pClassName);
                entry.dxfName = phNarrow(record->m_pDxfName);
            }
            entry.originalClass = info->originalClassNumber() & 0xFFFF;
            // A file read again tells its own maintenance release: the version is compared.
            entry.format = info->drawingFormat();
            entry.dxf = info->isDataDxf();
            entry.bits = info->data().bitCount;
            entry.data = info->data().bytes;
            entry.references = info->references().size();
        }
        (void)object->close();
    }
    return objects;
}

// The same placeholders under the same handles, keeping the same records; each difference is
// reported once.
void phExpectSameKept(const std::map<std::uint64_t, PhObject> &actual,
                      const std::map<std::uint64_t, PhObject> &expected)
{
    for (const auto &[handle, object] : expected) {
        if (!object.placeholder)
            continue;
        const auto found = actual.find(handle);
        if (found == actual.end())
            ADD_FAILURE() << std::hex << handle << " missing: " << object;
        else if (!(found->second == object))
            ADD_FAILURE() << std::hex << handle << " is " << found->second << ", was " << object;
    }
    for (const auto &[handle, object] : actual) {
        const auto found = expected.find(handle);
        if (object.placeholder && (found == expected.end() || !found->second.placeholder))
            ADD_FAILURE() << std::hex << handle << " became " << object;
    }
}

// The object record of handle in a DWG file, as the file holds it (its data, without the size
// and CRC), found through the object map; empty when there is none.
std::string phRecordBytes(const std::string &path, std::uint64_t handle)
{
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), {});
    const std::map<std::uint64_t, std::string> records = pvDwgObjectRecords(file);
    const auto found = records.find(handle);
    if (found == records.end() || found->second.empty())
        return {};
    // The last byte holds the pad bits after the last handle, which writers fill as they like.
    return found->second.substr(0, found->second.size() - 1);
}

class PvDwgPlaceholderSave : public PvDwgCorpusSaveFixture
{
protected:
    // Regions stand for the records kept by placeholders: without the modeler module, which
    // these tests switch off, a region is read by a placeholder.
    void SetUp() override
    {
        PvDwgCorpusSaveFixture::SetUp();
        m_hadModeler = pvSetHasSpaModeler(false);
    }

    void TearDown() override
    {
        (void)pvSetHasSpaModeler(m_hadModeler);
        PvDwgCorpusSaveFixture::TearDown();
    }

    bool m_hadModeler = true;

    void load(KtDbDatabase &db, const std::string &path)
    {
        const PvDwgLoad load = pvDwgReadAndClose(db, path);
        ASSERT_EQ(load.read, Tavo::eOk);
        ASSERT_EQ(load.close, Tavo::eOk);
    }

    PvTempDir m_temp{"pvdwgplaceholder"};
};

} // namespace

TEST(PvDbClassFilingPending, NamesTheClassesThatFileOnlyTheirCommonFields)
{
    pvDwgTestStartRuntime();
    for (const KtRxClass *cls : {KtDbUndeadEntity::desc(),
                                 KtDbUndeadObject::desc(),
                                 ktrxFindClass(L"AcDbLine"),
                                 ktrxFindClass(L"AcDbText"),
                                 ktrxFindClass(L"AcDbMText"),
                                 ktrxFindClass(L"AcDb2dPolyline"),
                                 ktrxFindClass(L"AcDb3dPolyline"),
                                 ktrxFindClass(L"AcDb3dPolylineVertex"),
                                 ktrxFindClass(L"AcDbHatch"),
                                 ktrxFindClass(L"AcDbXrecord"),
                                 ktrxFindClass(L"AcDbLayout"),
                                 ktrxFindClass(L"AcDbGroup"),
                                 ktrxFindClass(L"AcDbSortentsTable"),
                                 ktrxFindClass(L"AcDbMline"),
                                 ktrxFindClass(L"AcDbPolyFaceMesh"),
                                 ktrxFindClass(L"AcDbPolyFaceMeshVertex"),
                                 ktrxFindClass(L"AcDbFaceRecord"),
                                 ktrxFindClass(L"AcDbPolygonMesh"),
                                 ktrxFindClass(L"AcDbPolygonMeshVertex"),
                                 ktrxFindClass(L"AcDbAlignedDimension"),
                                 ktrxFindClass(L"AcDbRotatedDimension"),
                                 ktrxFindClass(L"AcDbOrdinateDimension"),
                                 ktrxFindClass(L"AcDb3PointAngularDimension"),
                                 ktrxFindClass(L"AcDb2LineAngularDimension"),
                                 ktrxFindClass(L"AcDbRadialDimension"),
                                 ktrxFindClass(L"AcDbDiametricDimension"),
                                 ktrxFindClass(L"AcDbShape"),
                                 static_cast<KtRxClass *>(nullptr)})
        EXPECT_FALSE(pvDbClassFilingPending(cls)) << (cls ? phNarrow(cls->name()) : "null");
    for (const wchar_t *name : {L"AcDbOleFrame", L"AcDbLongTransaction"}) {
        const KtRxClass *cls = ktrxFindClass(name);
        ASSERT_NE(cls, nullptr) << phNarrow(name);
        EXPECT_TRUE(pvDbClassFilingPending(cls)) << phNarrow(name);
    }
}

// Saved as its own version, a drawing keeps its regions, dimensions, polylines and the rest record
// for record; the drawing in memory is the same before and after the save.
TEST_F(PvDwgPlaceholderSave, RecordsWithoutFilingGoBackAsReadAtTheirOwnVersion)
{
    ASSERT_TRUE(m_temp.isValid());

    struct Kept
    {
        std::uint64_t handle;
        const char *type;
        std::uint32_t classNumber;
    };

    struct Case
    {
        const char *path;
        std::vector<Kept> kept;
        // Dimensions of the kinds that file themselves, read as their classes.
        std::vector<std::pair<std::uint64_t, const char *>> filed;
    };

    const Case cases[] = {
            {"dwg/libredwg/test__test-data__example_2000.dwg",
             {{0x176, "AcDbRegion", 37}},
             {{0x37E, "AcDbAlignedDimension"},
              {0x43B, "AcDb2LineAngularDimension"},
              {0x467, "AcDbRotatedDimension"},
              {0x420, "AcDbOrdinateDimension"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const std::string source = m_dir + "/" + c.path;
        KtDbDatabase db(false, true);
        ASSERT_NO_FATAL_FAILURE(load(db, source));
        const std::map<std::uint64_t, PhObject> before = phSnapshot(db);
        for (const Kept &k : c.kept) {
            ASSERT_TRUE(before.count(k.handle)) << std::hex << k.handle;
            const PhObject &object = before.at(k.handle);
            EXPECT_TRUE(object.placeholder) << object;
            EXPECT_EQ(object.type, k.type);
            EXPECT_EQ(object.originalClass, k.classNumber);
        }
        for (const auto &[handle, type] : c.filed) {
            ASSERT_TRUE(before.count(handle)) << std::hex << handle;
            EXPECT_FALSE(before.at(handle).placeholder) << before.at(handle);
            EXPECT_EQ(before.at(handle).type, type);
        }
        const std::string saved = m_temp.path("own.dwg");
        ASSERT_EQ(db.saveAs(pvWiden(saved).c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
        phExpectSameKept(phSnapshot(db), before);

        // The records go to the file under the class numbers they came with, as they were read.
        for (const Kept &k : c.kept) {
            const std::string original = phRecordBytes(source, k.handle);
            ASSERT_FALSE(original.empty()) << std::hex << k.handle;
            EXPECT_EQ(phRecordBytes(saved, k.handle), original) << std::hex << k.handle;
        }

        KtDbDatabase reread(false, true);
        ASSERT_NO_FATAL_FAILURE(load(reread, saved));
        phExpectSameKept(phSnapshot(reread), before);
    }
}

// Saved as another version, a record kept by a placeholder goes as a proxy record that names
// its class and the version of its data, and is read back as the same placeholder.
TEST_F(PvDwgPlaceholderSave, RecordsWithoutFilingGoAsProxiesToAnotherVersion)
{
    ASSERT_TRUE(m_temp.isValid());

    struct Case
    {
        const char *path;
        KtDb::KtDbDwgVersion version;
        const char *kept;
    };

    const Case cases[] = {
            {"dwg/libredwg/test__test-data__example_2000.dwg", KtDb::kDwgAC1018, "AcDbRegion"},
            {"dwg/libredwg/test__test-data__example_2004.dwg", KtDb::kDwgAC1015, "AcDbRegion"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.path) + " as " + std::to_string(c.version));
        KtDbDatabase db(false, true);
        ASSERT_NO_FATAL_FAILURE(load(db, m_dir + "/" + c.path));
        const std::map<std::uint64_t, PhObject> before = phSnapshot(db);
        int kept = 0;
        for (const auto &entry : before)
            kept += entry.second.placeholder && entry.second.type == c.kept;
        EXPECT_GT(kept, 0);

        const std::string saved = m_temp.path("other.dwg");
        ASSERT_EQ(db.saveAs(pvWiden(saved).c_str(), false, c.version), Tavo::eOk);
        phExpectSameKept(phSnapshot(db), before);

        KtDbDatabase reread(false, true);
        ASSERT_NO_FATAL_FAILURE(load(reread, saved));
        const std::map<std::uint64_t, PhObject> after = phSnapshot(reread);
        phExpectSameKept(after, before);
    }
}

// Records kept from a DXF file hold DXF items: a DWG file of the same version takes them as
// proxy records, never under the class number of the class they stand for.
TEST_F(PvDwgPlaceholderSave, RecordsKeptFromDxfGoAsProxiesToDwg)
{
    ASSERT_TRUE(m_temp.isValid());
    KtDbDatabase db(false, true);
    const std::string source = m_dir + "/dxf/libredwg/test__test-data__example_2000.dxf";
    ASSERT_EQ(db.dxfIn(pvWiden(source).c_str()), Tavo::eOk);
    // The entities of the spaces; sub-entities and objects follow their owners' own ways.
    std::map<std::uint64_t, PhObject> before;
    for (const auto &[handle, object] : phSnapshot(db)) {
        for (const char *type : {"AcDbRegion"})
            if (object.placeholder && object.dxf && object.type == type)
                before[handle] = object;
    }
    EXPECT_EQ(before.size(), 2u);

    const std::string saved = m_temp.path("fromdxf.dwg");
    ASSERT_EQ(db.saveAs(pvWiden(saved).c_str(), false, KtDb::kDwgAC1015), Tavo::eOk);
    KtDbDatabase reread(false, true);
    ASSERT_NO_FATAL_FAILURE(load(reread, saved));
    const std::map<std::uint64_t, PhObject> after = phSnapshot(reread);
    for (const auto &[handle, object] : before) {
        const auto found = after.find(handle);
        ASSERT_NE(found, after.end()) << std::hex << handle << " " << object;
        EXPECT_EQ(found->second, object) << std::hex << handle;
    }
}

// An R14 file holds newer data behind the proxy header and the round-trip data that name the
// class and version: read back, the record is the one that was saved.
TEST_F(PvDwgPlaceholderSave, ARecordOfNewerDataComesBackFromAnR14File)
{
    ASSERT_TRUE(m_temp.isValid());
    KtDbDatabase db(false, true);
    ASSERT_NO_FATAL_FAILURE(load(db, m_dir + "/dwg/libredwg/test__test-data__example_2000.dwg"));
    const PhObject region = phSnapshot(db)[0x176];
    ASSERT_TRUE(region.placeholder);
    const std::string saved = m_temp.path("r14.dwg");
    ASSERT_EQ(db.saveAs(pvWiden(saved).c_str(), false, KtDb::kDwgAC1014), Tavo::eOk);

    KtDbDatabase reread(false, true);
    ASSERT_NO_FATAL_FAILURE(load(reread, saved));
    EXPECT_EQ(phSnapshot(reread)[0x176], region);
}

namespace {

// Whether member stands in the chain of owner in db: the sub-entity list of a block reference,
// or the references of a placeholder's record.
bool phInOwnersChain(KtDbDatabase &db, std::uint64_t owner, std::uint64_t member)
{
    KtDbObjectId ownerId;
    KtDbObject *object = nullptr;
    if (db.getKtDbObjectId(ownerId, false, KtDbHandle(owner)) != Tavo::eOk
        || ktdbOpenKtDbObject(object, ownerId, KtDb::kForRead) != Tavo::eOk)
        return false;
    bool found = false;
    if (const KtDbProxyInfo *info = phInfoOf(object)) {
        for (const KtDbProxyInfo::Reference &ref : info->references())
            found = found || ref.id.handle().value() == member;
    } else if (const auto *reference = KtDbBlockReference::cast(object)) {
        std::unique_ptr<KtDbObjectIterator> it(reference->attributeIterator());
        for (; it && !it->done(); it->step())
            found = found || it->objectId().handle().value() == member;
    }
    (void)object->close();
    return found;
}

} // namespace

// Attributes and kept vertices from a DXF file go to a DWG file in their owners' chains: in the
// attribute list of a block reference, or owned by the record of a kept owner (a multiple
// insert), whose sequence end follows them. They were left out of the file.
TEST_F(PvDwgPlaceholderSave, SubEntitiesKeptFromDxfGoInTheirOwnersChains)
{
    ASSERT_TRUE(m_temp.isValid());
    // The multiple insert of the second file is filed itself: only its three attributes are
    // kept, in its chain.
    const std::pair<const char *, std::size_t> files[] = {
            {"dxf/libredwg/test__test-data__example_2000.dxf", 2},
            {"dxf/ezdxf/examples_dxf__multi_insert_with_attribs.dxf", 3}};
    for (const auto &[path, kept] : files) {
        SCOPED_TRACE(path);
        KtDbDatabase db(false, true);
        ASSERT_EQ(db.dxfIn(pvWiden(m_dir + "/" + path).c_str()), Tavo::eOk);
        const std::map<std::uint64_t, PhObject> before = phSnapshot(db);
        std::map<std::uint64_t, PhObject> members;
        for (const auto &[handle, object] : before) {
            const auto owner = before.find(object.owner);
            const bool keptOwner = owner != before.end() && owner->second.placeholder;
            if (object.type == "AcDbAttribute" || (object.placeholder && object.dxfName == "VERTEX")
                || (object.type == "AcDbSequenceEnd" && keptOwner))
                members[handle] = object;
        }
        EXPECT_GE(members.size(), kept);

        for (const KtDb::KtDbDwgVersion version :
             {KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
            SCOPED_TRACE(int(version));
            const std::string saved = m_temp.path("members.dwg");
            ASSERT_EQ(db.saveAs(pvWiden(saved).c_str(), false, version), Tavo::eOk);
            KtDbDatabase reread(false, true);
            ASSERT_NO_FATAL_FAILURE(load(reread, saved));
            const std::map<std::uint64_t, PhObject> after = phSnapshot(reread);
            for (const auto &[handle, object] : members) {
                const auto found = after.find(handle);
                if (found == after.end()) {
                    ADD_FAILURE() << std::hex << handle << " missing: " << object;
                    continue;
                }
                EXPECT_EQ(found->second.type, object.type) << std::hex << handle;
                EXPECT_EQ(found->second.placeholder, object.placeholder) << std::hex << handle;
                EXPECT_EQ(found->second.owner, object.owner) << std::hex << handle;
                EXPECT_TRUE(phInOwnersChain(reread, object.owner, handle)) << std::hex << handle;
            }
        }
    }
}

// A save to R14 or older gives the placeholders of newer data their round-trip data and the
// wrapper class for the time of the write: afterwards the drawing holds them as before (a
// second save finds them so), and the file gives the same records back, objects of custom
// classes as well as entities. They kept the wrapper class and the data, objects went without
// round-trip data, and an R13 file lost the sun.
TEST_F(PvDwgPlaceholderSave, ASaveToR14LeavesThePlaceholdersAsTheyWere)
{
    ASSERT_TRUE(m_temp.isValid());
    KtDbDatabase db(false, true);
    ASSERT_NO_FATAL_FAILURE(load(db, m_dir + "/dwg/libredwg/test__test-data__example_2000.dwg"));
    const std::map<std::uint64_t, PhObject> before = phSnapshot(db);
    std::map<std::string, int> kept;
    for (const auto &entry : before)
        kept[entry.second.type] += entry.second.placeholder;
    // Table styles, materials and visual styles load as their classes now, not as placeholders.
    EXPECT_GT(kept["AcDbRegion"], 0);
    EXPECT_EQ(kept["AcDbVisualStyle"], 0);

    // R13 files also keep the sun of a viewport record, which no other record owns there.
    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1014, KtDb::kDwgAC1014, KtDb::kDwgAC1013}) {
        SCOPED_TRACE(int(version));
        const std::string saved = m_temp.path("old.dwg");
        ASSERT_EQ(db.saveAs(pvWiden(saved).c_str(), false, version), Tavo::eOk);
        phExpectSameKept(phSnapshot(db), before);
        KtDbDatabase reread(false, true);
        ASSERT_NO_FATAL_FAILURE(load(reread, saved));
        phExpectSameKept(phSnapshot(reread), before);
    }
}

// A file of the layouts before 2007 keeps the sun of a viewport record although no field of the
// record names it: the record takes it back when it is read, and every save keeps it.
TEST_F(PvDwgPlaceholderSave, TheSunOfAViewportRecordOfAnOlderLayoutIsSavedWithIt)
{
    ASSERT_TRUE(m_temp.isValid());
    const std::uint64_t kSun = 0x761;
    const std::uint64_t kRecord = 0x25A;
    const auto expectSun = [&](KtDbDatabase &db) {
        const std::map<std::uint64_t, PhObject> objects = phSnapshot(db);
        ASSERT_TRUE(objects.count(kSun));
        EXPECT_EQ(objects.at(kSun).type, "AcDbSun");
        EXPECT_EQ(objects.at(kSun).owner, kRecord);
        KtDbObjectId recordId;
        ASSERT_EQ(db.getKtDbObjectId(recordId, false, KtDbHandle(kRecord)), Tavo::eOk);
        KtDbObject *record = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(record, recordId, KtDb::kForRead), Tavo::eOk);
        ASSERT_NE(KtDbAbstractViewTableRecord::cast(record), nullptr);
        EXPECT_EQ(KtDbAbstractViewTableRecord::cast(record)->sunId().handle().value(), kSun);
        (void)record->close();
    };

    KtDbDatabase db(false, true);
    ASSERT_NO_FATAL_FAILURE(load(db, m_dir + "/dwg/libredwg/test__test-data__example_r13.dwg"));
    ASSERT_NO_FATAL_FAILURE(expectSun(db));

    struct Case
    {
        const char *name;
        bool dxf;
        KtDb::KtDbDwgVersion version;
    };

    const Case cases[] = {
            {"r14.dwg", false, KtDb::kDwgAC1014},  {"2000.dwg", false, KtDb::kDwgAC1015},
            {"2004.dwg", false, KtDb::kDwgAC1018}, {"2007.dwg", false, KtDb::kDwgAC1021},
            {"2000.dxf", true, KtDb::kDwgAC1015},  {"2007.dxf", true, KtDb::kDwgAC1021},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string saved = m_temp.path(c.name);
        if (c.dxf)
            ASSERT_EQ(db.dxfOut(pvWiden(saved).c_str(), 16, c.version), Tavo::eOk);
        else
            ASSERT_EQ(db.saveAs(pvWiden(saved).c_str(), false, c.version), Tavo::eOk);
        KtDbDatabase reread(false, true);
        if (c.dxf)
            ASSERT_EQ(reread.dxfIn(pvWiden(saved).c_str()), Tavo::eOk);
        else
            ASSERT_NO_FATAL_FAILURE(load(reread, saved));
        expectSun(reread);
    }
}

namespace {

// Everything a multiline keeps: style, scale, justification, flags, normal and per vertex its
// position, directions and the parameters of each element, exactly or to nine decimal places;
// empty when the handle names none.
std::string phMlineText(KtDbDatabase &db, std::uint64_t handle, bool exact)
{
    KtDbObjectId id;
    KtDbObject *object = nullptr;
    if (db.getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk
        || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
        return {};
    std::ostringstream out;
    if (exact)
        out.precision(17);
    else
        out << std::fixed << std::setprecision(9);
    if (const auto *mline = KtDbMline::cast(object)) {
        const KtGeVector3d normal = mline->normal();
        out << mline->style().handle().value() << " " << mline->scale() << " "
            << int(mline->justification()) << " " << mline->supressStartCaps()
            << mline->supressEndCaps() << mline->closedMline() << " " << normal.x << "," << normal.y
            << "," << normal.z;
        for (int i = 0; i < mline->numVertices(); ++i) {
            const KtGePoint3d p = mline->vertexAt(i);
            const KtGeVector3d axis = mline->axisAt(i);
            const KtGeVector3d miter = mline->miterAt(i);
            out << "\n"
                << p.x << "," << p.y << "," << p.z << " " << axis.x << "," << axis.y << " "
                << miter.x << "," << miter.y;
            KtArray<PvVector<KtMLSegment> *> params;
            if (mline->getParametersAt(i, params) == Tavo::eOk && params.length() == 1)
                for (const KtMLSegment &segment : *params[0]) {
                    out << " [";
                    for (double value : segment.elementParams)
                        out << value << " ";
                    out << "|";
                    for (double value : segment.areaFillParams)
                        out << " " << value;
                    out << "]";
                }
        }
    }
    (void)object->close();
    return out.str();
}

} // namespace

// Multilines of DWG files load as multilines, not as kept records, and keep every value
// through saves in each DWG and DXF version that holds them.
TEST_F(PvDwgPlaceholderSave, MultilinesOfDwgFilesLoadAsMultilinesAndKeepTheirValues)
{
    ASSERT_TRUE(m_temp.isValid());

    struct Case
    {
        const char *path;
        std::uint64_t handle;
    };

    const Case cases[] = {
            {"dwg/libredwg/test__test-data__example_r14.dwg", 0x75C},
            {"dwg/libredwg/test__test-data__2000__TS1.dwg", 0x22F},
            {"dwg/libredwg/test__test-data__2013__Multiline.dwg", 0x1BD},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        KtDbDatabase db(false, true);
        ASSERT_NO_FATAL_FAILURE(load(db, m_dir + "/" + c.path));
        const PhObject loaded = phSnapshot(db)[c.handle];
        EXPECT_EQ(loaded.type, "AcDbMline");
        EXPECT_FALSE(loaded.placeholder);
        // DWG files keep the values exactly, DXF files to the 16 places they are written with.
        const std::string exact = phMlineText(db, c.handle, true);
        const std::string rounded = phMlineText(db, c.handle, false);
        ASSERT_NE(exact.find('\n'), std::string::npos) << exact;

        for (const KtDb::KtDbDwgVersion version :
             {KtDb::kDwgAC1014, KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021,
              KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
            for (const bool dxf : {false, true}) {
                SCOPED_TRACE(std::to_string(int(version)) + (dxf ? " DXF" : " DWG"));
                if (dxf && version == KtDb::kDwgAC1014)
                    continue;
                const std::string saved = m_temp.path(dxf ? "mline.dxf" : "mline.dwg");
                KtDbDatabase reread(false, true);
                if (dxf) {
                    ASSERT_EQ(db.dxfOut(pvWiden(saved).c_str(), 16, version), Tavo::eOk);
                    ASSERT_EQ(reread.dxfIn(pvWiden(saved).c_str()), Tavo::eOk);
                } else {
                    ASSERT_EQ(db.saveAs(pvWiden(saved).c_str(), false, version), Tavo::eOk);
                    ASSERT_NO_FATAL_FAILURE(load(reread, saved));
                }
                EXPECT_EQ(phMlineText(db, c.handle, true), exact);
                EXPECT_EQ(phMlineText(reread, c.handle, !dxf), dxf ? rounded : exact);
            }
        }
    }
}
