// Committing a new entity: the block it goes to (owner, paper or model space), an entity that
// is resident already, and the services it cannot do without.
#include "KtApLongTransactionManager.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCloneHooks.h"
#include "KtDbHeaderVar.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDeepCloneFiler.h"
#include "KtDbLine.h"
#include "KtDbLongTransaction.h"
#include "PvBiCmdsExTestSupport.h"
#include "PvDbTestRecords.h"
#include "PvEntityTestSupport.h"
#include "PvTestDocShell.h"

#include <gtest/gtest.h>

#include <memory>

#include "IOrelDocInternal.h"
#include "OrelCommonServices.h"
#include "UdDbUtil.h"

namespace {

/// The document service of a test: only its database is read.
class UtilTestDocument : public IOrelDocInternal
{
public:
    UdEdSelectionSet *getPrevSSet() override { return nullptr; }

    UdEdSelectionSet *getPickFirstSSet() override { return nullptr; }

    KtDbDatabase *database() const override { return db; }

    KtDbObjectId getLastDimension() const override { return {}; }

    void setLastDimension(const KtDbObjectId &) override {}

    KtDbObjectId getLastAttributeDefinition() const override { return {}; }

    void setLastAttributeDefinition(const KtDbObjectId &) override {}

    CUCSHistoryManager *getUCSHistoryManager() const override { return nullptr; }

    bool saveForZoomPrevious() override { return false; }

    bool saveForZoomPrevious(const KtDbObjectId &) override { return false; }

    int getDBModified() const override { return 0; }

    int setDBModified(int) override { return 0; }

    int GetFileType() const override { return 1; }

    void SetFileType(int) override {}

    int setVersionForSave(int) override { return 0; }

    int versionForSave() const override { return 0; }

    KtDbDatabase *db = nullptr;
};

/// The test registry with a document service beside the input and the variables.
class UtilTestInterfaces : public PvBiCmdsExTestInterfaces
{
public:
    UtilTestInterfaces(IOrelIOManager *io, IOrelSysvarManager *sysvars)
        : PvBiCmdsExTestInterfaces(io, sysvars)
    {}

    void *getInterface(OrelInterfaceIID::OrelIID id) override
    {
        if (id == OrelInterfaceIID::kDocInternal)
            return withDocument ? &document : nullptr;
        return PvBiCmdsExTestInterfaces::getInterface(id);
    }

    UtilTestDocument document;
    bool withDocument = true;
};

class UtilTestContext : public PvBiCmdsExTestContext
{
public:
    IOrelInterfaces *getIOrelInterfaces() override { return &registry; }

    UtilTestInterfaces registry{&io, &sysvars};
};

class UdDbUtilCommitTest : public PvEntityDatabaseTest
{
protected:
    UdDbUtilCommitTest() : PvEntityDatabaseTest(true, false) {}

    void SetUp() override
    {
        PvEntityDatabaseTest::SetUp();
        context.registry.document.db = db.get();
        context.sysvars.defineInt(L"CVPORT", 2);
    }

    void setTilemode(bool on)
    {
        ASSERT_EQ(KtDbSystemInternals::getImpDatabase(db.get())->headerVar().setTilemodeOnlyDbValue(
                          on, false),
                  Tavo::eOk);
        ASSERT_EQ(db->tilemode(), on);
    }

    KtDbObjectId spaceId(bool paper) const
    {
        const KtDbHeaderVar &header = KtDbSystemInternals::getImpDatabase(db.get())->headerVar();
        return paper ? KtDbObjectId(header.paperSpace()) : KtDbObjectId(header.modelSpace());
    }

    UtilTestContext context;
};

} // namespace

TEST_F(UdDbUtilCommitTest, PaperSpaceOnlyWithCvportOneAndTilemodeOff)
{
    ASSERT_FALSE(spaceId(true).isNull());
    ASSERT_NE(spaceId(true), spaceId(false));

    const struct
    {
        int cvport;
        bool tilemode;
        bool paper;
    } cases[] = {{1, false, true}, {1, true, false}, {2, false, false}, {2, true, false}};

    for (const auto &row : cases) {
        context.sysvars.defineInt(L"CVPORT", row.cvport);
        setTilemode(row.tilemode);
        KtDbEntity *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
        // A null database is the current document's.
        const KtDbObjectId id = UdDbUtil::udCommitToDB(line, nullptr, &context);
        ASSERT_FALSE(id.isNull());
        EXPECT_EQ(line->ownerId(), spaceId(row.paper)) << row.cvport << " " << row.tilemode;
        EXPECT_EQ(line->objectId(), id);
        EXPECT_EQ(line->close(), Tavo::eOk);
    }
}

TEST_F(UdDbUtilCommitTest, AnOwnerGivenWinsAndResidentEntitiesKeepTheirIds)
{
    context.sysvars.defineInt(L"CVPORT", 1);
    setTilemode(false);
    KtDbEntity *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    const KtDbObjectId modelSpace = spaceId(false);
    const KtDbObjectId id = udCommitToDB(line, db.get(), modelSpace, &context);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(line->ownerId(), modelSpace);
    // Already resident: left alone.
    EXPECT_EQ(udCommitToDB(line, db.get(), &context), id);
    EXPECT_EQ(line->close(), Tavo::eOk);
}

TEST_F(UdDbUtilCommitTest, WithoutItsServicesNothingIsAdded)
{
    std::unique_ptr<KtDbEntity> line(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)));
    KtDbEntity *entity = line.get();
    KtDbEntity *none = nullptr;
    EXPECT_TRUE(UdDbUtil::udCommitToDB(none, db.get(), &context).isNull());

    // An unreadable CVPORT counts as not 1.
    PvBiCmdsExTestSysvars empty;
    UtilTestContext withoutCvport;
    withoutCvport.registry = UtilTestInterfaces(&withoutCvport.io, &empty);
    withoutCvport.registry.document.db = db.get();
    setTilemode(false);
    KtDbEntity *other = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(2, 2, 0));
    ASSERT_FALSE(UdDbUtil::udCommitToDB(other, nullptr, &withoutCvport).isNull());
    EXPECT_EQ(other->ownerId(), spaceId(false));
    EXPECT_EQ(other->close(), Tavo::eOk);

    UtilTestContext noVariables;
    noVariables.registry = UtilTestInterfaces(&noVariables.io, nullptr);
    noVariables.registry.document.db = db.get();
    EXPECT_TRUE(UdDbUtil::udCommitToDB(entity, db.get(), &noVariables).isNull());

    context.registry.withDocument = false;
    EXPECT_TRUE(UdDbUtil::udCommitToDB(entity, db.get(), &context).isNull());
    context.registry.withDocument = true;

    // An owner that is no block.
    EXPECT_TRUE(udCommitToDB(entity, db.get(), db->layerTableId(), &context).isNull());
    // The entity stayed the caller's.
    EXPECT_TRUE(entity->objectId().isNull());
}

namespace {

/// A document whose database has a reference edit open: the lines of block "Door" checked out
/// into model space.
class UdDbUtilCommitRefeditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        formerHooks = KtDbCloneHooks::current();
        ktdbInstallCloneFilers(true);
        db = new KtDbDatabase(true, true);
        doc = shell.addDocument();
        doc->SetDatabase(db);
        ASSERT_NE(doc->document()->undoController(), nullptr);
        KtApImpLongTransactionManager::setLTMObj(&manager);
        const KtDbObjectId door = pvDbTestAddBlock(db, L"Door");
        KtDbObject *object = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(object, door, KtDb::kForWrite), Tavo::eOk);
        auto *leaf = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
        KtDbObjectId leafId;
        ASSERT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(leafId, leaf), Tavo::eOk);
        (void)leaf->close();
        (void)object->close();
        KtArray<KtDbObjectId> ids;
        ids.append(leafId);
        KtDbIdMapping errors;
        ASSERT_EQ(manager.checkOut(transId, ids, modelSpace(), errors), Tavo::eOk);
        ASSERT_EQ(manager.currentLongTransactionFor(doc->document()), transId);
        context.registry.document.db = db;
        context.sysvars.defineInt(L"CVPORT", 2);
    }

    void TearDown() override
    {
        if (!transId.isNull())
            (void)manager.abortLongTransaction(transId);
        KtApImpLongTransactionManager::setLTMObj(nullptr);
        shell.docTemplate.docs.clear();
        delete db;
        KtDbCloneHooks::install(&formerHooks);
    }

    KtDbObjectId modelSpace() const { return KtDbImpDatabase::of(db)->headerVar().modelSpace(); }

    bool workSetHas(const KtDbObjectId &id) const
    {
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, transId, KtDb::kForRead) != Tavo::eOk)
            return false;
        const bool has = KtDbLongTransaction::cast(object)->workSetHas(id);
        (void)object->close();
        return has;
    }

    PvTestAppShell shell;
    KtDbCloneHooks formerHooks;
    KtDbDatabase *db = nullptr;
    PvTestDwgDoc *doc = nullptr;
    KtApImpLongTransactionManager manager;
    KtDbObjectId transId;
    UtilTestContext context;
};

} // namespace

TEST_F(UdDbUtilCommitRefeditTest, NewEntitiesJoinTheOpenReferenceEdit)
{
    KtDbEntity *line = new KtDbLine(KtGePoint3d(5, 5, 0), KtGePoint3d(6, 6, 0));
    const KtDbObjectId id = udCommitToDB(line, nullptr, &context);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(line->close(), Tavo::eOk);
    EXPECT_TRUE(workSetHas(id));
}
