// The DWG and DXF records of dimension associations: their fields and references through a
// memory record, a saved drawing and hand-made groups, the records a damaged file may hold, the
// fuzz harness's seeds, and every association of the corpus's text DXF files.

#include "KtDbDictionary.h"
#include "KtDbDimAssoc.h"
#include "KtDbDimAssocImp.h"
#include "KtDbDxfInFiler.h"
#include "KtDbFullSubentPath.h"
#include "KtDbHandle.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbPointRef.h"
#include "KtDbProxyObject.h"
#include "KtDbSystemInternals.h"
#include "PvDbDimAssocFuzzDriver.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDimCorpusSupport.h"
#include "PvDimensionTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using AssocFileFiler = PvDbDimAssocFuzz::FileFiler;

KtDbOsnapPointRef *newOsnapRef(KtDbPointRef::OsnapType type, const KtDbObjectId &entity,
                               double param)
{
    auto *ref = new KtDbOsnapPointRef;
    EXPECT_EQ(ref->setOsnapType(type), Tavo::eOk);
    EXPECT_EQ(ref->setIdPath(KtDbFullSubentPath(entity, 2, 1)), Tavo::eOk);
    EXPECT_EQ(ref->setNearPointParam(param), Tavo::eOk);
    return ref;
}

const KtDbOsnapPointRef *osnapIn(const KtDbDimAssoc &assoc, int slot)
{
    return KtDbOsnapPointRef::cast(assoc.pointRef(slot));
}

/// What a saved association keeps: its fields and, per slot, the snap type, the main path's
/// last id and the parameter.
struct AssocRecord
{
    int flags = 0;
    bool transSpatial = false;
    int rotatedType = 0;
    KtDbHandle dimension;
    std::vector<int> snaps;
    std::vector<KtDbHandle> entities;
    std::vector<double> params;

    bool operator==(const AssocRecord &other) const
    {
        return flags == other.flags && transSpatial == other.transSpatial
               && rotatedType == other.rotatedType && dimension == other.dimension
               && snaps == other.snaps && entities == other.entities && params == other.params;
    }
};

std::ostream &operator<<(std::ostream &os, const AssocRecord &record)
{
    os << "flags " << record.flags << " trans " << record.transSpatial << " type "
       << record.rotatedType << " refs";
    for (std::size_t i = 0; i < record.snaps.size(); ++i)
        os << " (" << record.snaps[i] << " " << pvDimCorpusHex(record.entities[i].value()) << " "
           << record.params[i] << ")";
    return os;
}

AssocRecord recordOf(const KtDbDimAssoc &assoc)
{
    AssocRecord record;
    record.flags = assoc.assocFlag();
    record.transSpatial = assoc.isTransSpatial();
    record.rotatedType = assoc.rotatedDimType();
    record.dimension = assoc.dimObjId().handle();
    for (int i = 0; i < 4; ++i) {
        const KtDbOsnapPointRef *ref = osnapIn(assoc, i);
        if (!ref)
            continue;
        KtDbFullSubentPath path;
        EXPECT_EQ(ref->getIdPath(path), Tavo::eOk);
        record.snaps.push_back(ref->osnapType());
        record.entities.push_back(path.objectIds().isEmpty() ? KtDbHandle()
                                                             : path.objectIds().last().handle());
        record.params.push_back(ref->nearPointParam());
    }
    return record;
}

class KtDbDimAssocFilingTest : public PvDimensionTest
{
protected:
    KtDbObjectId addLine()
    {
        return appendToModelSpace(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 0, 0)));
    }

    /// An association of line in slots 0 and 1 (start and nearest at a quarter), trans-spatial,
    /// with rotated-dimension type 2.
    static void fill(KtDbDimAssoc &assoc, const KtDbObjectId &dim, const KtDbObjectId &line)
    {
        EXPECT_EQ(assoc.setDimObjId(dim), Tavo::eOk);
        EXPECT_EQ(assoc.setPointRef(0, newOsnapRef(KtDbPointRef::kSnapStartpoint, line, 0.0)),
                  Tavo::eOk);
        EXPECT_EQ(assoc.setPointRef(1, newOsnapRef(KtDbPointRef::kSnapNearest, line, 0.25)),
                  Tavo::eOk);
        EXPECT_EQ(assoc.setTransSpatial(true), Tavo::eOk);
        EXPECT_EQ(assoc.setRotatedDimType(KtDbDimAssoc::kParallel), Tavo::eOk);
    }

    static void expectFilled(const KtDbDimAssoc &assoc, const KtDbObjectId &dim,
                             const KtDbObjectId &line)
    {
        EXPECT_EQ(assoc.dimObjId(), dim);
        EXPECT_EQ(assoc.assocFlag(), 0b11);
        EXPECT_TRUE(assoc.isTransSpatial());
        EXPECT_EQ(assoc.rotatedDimType(), KtDbDimAssoc::kParallel);
        EXPECT_EQ(assoc.pointRef(2), nullptr);
        EXPECT_EQ(assoc.pointRef(3), nullptr);
        const double params[] = {0.0, 0.25};
        const KtDbPointRef::OsnapType types[] = {KtDbPointRef::kSnapStartpoint,
                                                 KtDbPointRef::kSnapNearest};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const KtDbOsnapPointRef *ref = osnapIn(assoc, i);
            ASSERT_NE(ref, nullptr);
            EXPECT_EQ(ref->osnapType(), types[i]);
            EXPECT_DOUBLE_EQ(ref->nearPointParam(), params[i]);
            KtDbFullSubentPath path;
            ASSERT_EQ(ref->getIdPath(path), Tavo::eOk);
            ASSERT_EQ(path.objectIds().length(), 1);
            EXPECT_EQ(path.objectIds()[0], line);
            EXPECT_EQ(path.subentId(), KtDbSubentId(2, 1));
        }
    }

    /// Reads the groups of one DIMASSOC object after its common groups.
    Tavo::ErrorStatus readGroups(KtDbDimAssoc &assoc, const std::string &groups)
    {
        PvEntityDxfGroups dxf(db.get(), groups, false, "DIMASSOC");
        dxf.filer->haltAtClassBoundries(true);
        return assoc.dxfInFields(dxf.filer.get());
    }

    std::wstring tempPath(const char *extension) const
    {
        return pvWiden(m_temp.path(std::string("assoc") + extension));
    }

    PvTempDir m_temp{"pvdimassoc"};
};

const std::string kAssocOsnapGroups =
        "1\nAcDbOsnapPointRef\n72\n1\n73\n0\n91\n0\n40\n0.5\n10\n0.0\n20\n0.0\n30\n0.0\n75\n0\n";

} // namespace

TEST_F(KtDbDimAssocFilingTest, DwgRecordRestoresFlagsAndBothReferences)
{
    const KtDbObjectId line = addLine();
    const KtDbObjectId dim = addDimension(addStandard());
    KtDbDimAssoc assoc;
    fill(assoc, dim, line);
    AssocFileFiler filer;
    ASSERT_EQ(assoc.dwgOutFields(&filer), Tavo::eOk);

    // What the slots held before goes: slot 3 was occupied, the record names only 0 and 1.
    KtDbDimAssoc read;
    ASSERT_EQ(read.setPointRef(3, newOsnapRef(KtDbPointRef::kSnapEndpoint, line, 1.0)), Tavo::eOk);
    filer.rewindForRead();
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    expectFilled(read, dim, line);
}

// A flag word that names slots the object does not hold (the raw setter writes any word) is
// filed with bits for exactly the occupied slots, so the record reads back; higher bits stay.
TEST_F(KtDbDimAssocFilingTest, RecordsNameExactlyTheOccupiedSlots)
{
    const KtDbObjectId line = addLine();
    KtDbDimAssoc assoc;
    fill(assoc, addDimension(addStandard()), line);
    assoc.setAssocFlag(0x104);
    AssocFileFiler filer;
    ASSERT_EQ(assoc.dwgOutFields(&filer), Tavo::eOk);
    filer.rewindForRead();
    KtDbDimAssoc read;
    ASSERT_EQ(read.dwgInFields(&filer), Tavo::eOk);
    EXPECT_EQ(read.assocFlag(), 0x103);
    EXPECT_NE(read.pointRef(0), nullptr);
    EXPECT_NE(read.pointRef(1), nullptr);
}

// A DWG record whose flags name a slot that no reference record follows, or one whose class
// name is no point reference, fails to read.
TEST_F(KtDbDimAssocFilingTest, DwgRecordsWithoutTheirReferencesFail)
{
    struct Case
    {
        const char *name;
        int flags;
        const wchar_t *className;
        Tavo::ErrorStatus status;
    };

    const Case cases[] = {{"no reference record", 0b1, nullptr, Tavo::eOk},
                          {"an unknown class", 0b1, L"AcDbNoSuchPointRef", Tavo::eMakeMeProxy},
                          {"a class of no reference", 0b1, L"AcDbDimAssoc", Tavo::eMakeMeProxy}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AssocFileFiler filer;
        KtDbDimAssoc source;
        ASSERT_EQ(KtDbSystemInternals::getImpObject(&source)->KtDbImpObject::dwgOutFields(&filer),
                  Tavo::eOk);
        (void)filer.writeInt32(c.flags);
        (void)filer.writeBool(false);
        (void)filer.writeUInt8(0);
        (void)filer.writeSoftPointerId(KtDbSoftPointerId());
        if (c.className)
            (void)filer.writeString(c.className);
        filer.rewindForRead();
        KtDbDimAssoc read;
        const Tavo::ErrorStatus es = read.dwgInFields(&filer);
        if (c.status == Tavo::eOk)
            EXPECT_NE(es, Tavo::eOk);
        else
            EXPECT_EQ(es, c.status);
        EXPECT_EQ(read.pointRef(0), nullptr);
    }
}

TEST_F(KtDbDimAssocFilingTest, DxfGroupsEndAtTheRotatedType)
{
    struct Case
    {
        const char *name;
        std::string groups;
        Tavo::ErrorStatus status;
        int flags;
        bool transSpatial;
        int type;
        bool hasRef;
    };

    const std::string subclass = "100\nAcDbDimAssoc\n";
    const Case cases[] = {
            {"in order", subclass + "90\n1\n70\n1\n71\n2\n" + kAssocOsnapGroups, Tavo::eOk, 1, true,
             2, true},
            {"unknown groups skipped",
             subclass + "90\n1\n999\nx\n70\n0\n71\n257\n" + kAssocOsnapGroups, Tavo::eOk, 1, false,
             1, true},
            // The flags after 71 are taken as the first reference, which is not one.
            {"71 before 90", subclass + "71\n1\n90\n1\n" + kAssocOsnapGroups, Tavo::eMakeMeProxy, 0,
             false, 1, false},
            {"flags naming a missing record", subclass + "90\n2\n70\n0\n71\n0\n", Tavo::eEndOfFile,
             2, false, 0, false},
            {"an unknown class", subclass + "90\n1\n70\n0\n71\n0\n1\nAcDbNoSuchRef\n72\n1\n",
             Tavo::eMakeMeProxy, 1, false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDimAssoc read;
        EXPECT_EQ(readGroups(read, c.groups), c.status);
        EXPECT_EQ(read.assocFlag(), c.flags);
        EXPECT_EQ(read.isTransSpatial(), c.transSpatial);
        EXPECT_EQ(int(read.rotatedDimType()), c.type);
        EXPECT_EQ(read.pointRef(0) != nullptr, c.hasRef);
    }

    // Without the subclass marker nothing is read.
    KtDbDimAssoc read;
    read.setAssocFlag(0x40);
    (void)readGroups(read, "90\n1\n70\n1\n71\n1\n");
    EXPECT_EQ(read.assocFlag(), 0x40);
    EXPECT_FALSE(read.isTransSpatial());
}

// Posted on a line's extension dictionary (the record does not care what the dimension is), an
// association goes through a drawing saved as DXF and as DWG and comes back as it was.
TEST_F(KtDbDimAssocFilingTest, SurvivesADrawingSavedAndReadAgain)
{
    ASSERT_TRUE(m_temp.isValid());
    const KtDbObjectId line = addLine();
    const KtDbObjectId owner = addLine();
    auto *assoc = new KtDbDimAssoc;
    fill(*assoc, owner, line);
    KtDbObjectId assocId;
    ASSERT_EQ(ktdbPostDimAssoc(owner, assoc, assocId, true), Tavo::eOk);
    const KtDbHandle lineHandle = line.handle();
    const KtDbHandle ownerHandle = owner.handle();

    for (const bool dwg : {false, true}) {
        SCOPED_TRACE(dwg ? "DWG" : "DXF");
        const std::wstring path = tempPath(dwg ? ".dwg" : ".dxf");
        ASSERT_EQ(dwg ? db->saveAs(path.c_str(), false, KtDb::kDwgAC1027)
                      : db->dxfOut(path.c_str(), 16, KtDb::kDwgAC1027),
                  Tavo::eOk);
        KtDbDatabase read(false, true);
        ASSERT_EQ(dwg ? read.readDwgFile(path.c_str(), 32, false, nullptr)
                      : read.dxfIn(path.c_str()),
                  Tavo::eOk);
        KtDbObjectId readLine;
        KtDbObjectId readOwner;
        ASSERT_EQ(read.getKtDbObjectId(readLine, false, lineHandle), Tavo::eOk);
        ASSERT_EQ(read.getKtDbObjectId(readOwner, false, ownerHandle), Tavo::eOk);
        KtDbObjectId readId;
        ASSERT_EQ(ktdbGetDimAssocId(readOwner, readId), Tavo::eOk);
        KtDbDimAssoc *readAssoc = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(readId, readAssoc, KtDb::kForRead), Tavo::eOk);
        expectFilled(*readAssoc, readOwner, readLine);
        EXPECT_EQ(readAssoc->close(), Tavo::eOk);
        // The reactor lists are filed with their objects.
        KtDbObject *entity = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(entity, readLine, KtDb::kForRead), Tavo::eOk);
        EXPECT_TRUE(entity->hasPersistentReactor(readId));
        EXPECT_EQ(entity->close(), Tavo::eOk);
    }
}

// Every seed of the association fuzz harness runs through its driver, and so does the DWG
// record of a filled association cut at every length.
TEST_F(KtDbDimAssocFilingTest, FuzzSeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("dim-assoc");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbDimAssoc(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_GE(seeds.size(), 3u);

    KtDbDimAssoc assoc;
    fill(assoc, addDimension(addStandard()), addLine());
    AssocFileFiler filer;
    KtDbDimAssoc empty;
    ASSERT_EQ(KtDbSystemInternals::getImpObject(&empty)->KtDbImpObject::dwgOutFields(&filer),
              Tavo::eOk);
    const std::size_t common = filer.bytes().size();
    AssocFileFiler whole;
    ASSERT_EQ(assoc.dwgOutFields(&whole), Tavo::eOk);
    std::vector<unsigned char> bytes = whole.bytes();
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(common));
    for (std::size_t length = 0; length <= bytes.size(); ++length) {
        std::vector<std::uint8_t> input(1, 0);
        input.insert(input.end(), bytes.begin(),
                     bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_EQ(pvFuzzDbDimAssoc(input.data(), input.size()), 0);
    }
}

namespace {

class KtDbDimAssocCorpusTest : public PvDimCorpusFixture
{
protected:
    // The association records of a drawing by handle; proxies of the class counted apart.
    std::map<std::uint64_t, AssocRecord> associations(KtDbDatabase &db, int &proxies)
    {
        std::map<std::uint64_t, AssocRecord> found;
        proxies = 0;
        const std::uint64_t last = db.handseed().value();
        for (std::uint64_t h = 1; h < last; ++h) {
            KtDbObjectId id;
            if (db.getKtDbObjectId(id, false, KtDbHandle(h)) != Tavo::eOk || id.isNull())
                continue;
            KtDbObject *object = nullptr;
            if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
                continue;
            if (const KtDbDimAssoc *assoc = KtDbDimAssoc::cast(object)) {
                found[h] = recordOf(*assoc);
            } else if (const KtDbProxyObject *proxy = KtDbProxyObject::cast(object)) {
                const wchar_t *name = proxy->originalClassName();
                if (name && std::wstring(name) == L"AcDbDimAssoc")
                    ++proxies;
            }
            EXPECT_EQ(object->close(), Tavo::eOk);
        }
        return found;
    }
};

} // namespace

// The class records (group 1 DIMASSOC) and objects (group 0 DIMASSOC) of a text DXF file.
std::pair<int, int> assocDeclaredIn(const std::string &file)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    std::string previous;
    std::pair<int, int> counts{0, 0};
    while (std::getline(in, line)) {
        const std::size_t first = line.find_first_not_of(" \t\r");
        const std::size_t last = line.find_last_not_of(" \t\r");
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        if (line == "DIMASSOC") {
            if (previous == "1")
                ++counts.first;
            else if (previous == "0")
                ++counts.second;
        }
        previous = line;
    }
    return counts;
}

// Every text DXF file of the corpus that declares the class, of the versions the reader takes
// (2018 files are refused as a whole; the 2013 copy of the corpus's drawing of every dimension
// kind stands for one of them): each DIMASSOC object loads as an association, none as a proxy,
// and comes back the same from a DXF saved for 2013.
TEST_F(KtDbDimAssocCorpusTest, EveryCorpusAssociationLoadsAndSurvivesADxfRoundTrip)
{
    PvTempDir temp("pvdimassoccorpus");
    ASSERT_TRUE(temp.isValid());
    int files = 0;
    int objects = 0;
    const auto check = [&](const std::string &file, const std::string &version) {
        SCOPED_TRACE(file);
        const std::pair<int, int> declared = assocDeclaredIn(file);
        // Before 2000 a file holds the class's objects as proxies of its own.
        if (declared.first == 0 || version < "AC1015")
            return;
        ++files;
        KtDbDatabase db(false, true);
        struct Unhost
        {
            PvDbTestHost &host;
            ~Unhost() { host.setWorkingDatabase(nullptr); }
        } unhost{m_host};
        ASSERT_NO_FATAL_FAILURE(loadFile(db, file));
        int proxies = 0;
        const std::map<std::uint64_t, AssocRecord> before = associations(db, proxies);
        EXPECT_EQ(proxies, 0);
        EXPECT_EQ(static_cast<int>(before.size()), declared.second);
        objects += static_cast<int>(before.size());
        const std::string saved = temp.path("saved.dxf");
        ASSERT_EQ(db.dxfOut(pvWiden(saved).c_str(), 16, KtDb::kDwgAC1027), Tavo::eOk);
        KtDbDatabase reread(false, true);
        ASSERT_NO_FATAL_FAILURE(loadFile(reread, saved));
        m_host.setWorkingDatabase(&db);
        const std::map<std::uint64_t, AssocRecord> after = associations(reread, proxies);
        EXPECT_EQ(proxies, 0);
        EXPECT_EQ(after, before);
    };
    pvDbForEachCorpusDxf("AC1009", "AC1027",
                         [&](const std::string &path, const std::string &version) {
                             check(m_dir + "/" + path, version);
                             return !HasFatalFailure();
                         });
    check(pvTestDataPath("dimensions-of-every-kind-2013.dxf"), "AC1027");
    EXPECT_EQ(files, 11);
    EXPECT_EQ(objects, 53);
}
