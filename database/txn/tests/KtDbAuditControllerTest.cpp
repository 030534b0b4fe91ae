// The audit run: the ownership walk with its owner and twice-owned checks, the value checks of
// the audit filer, the guard around object audits, report-only runs and corpus drawings audited
// twice.

#include "KtDbAuditController.h"

#include "KtDbAuditDwgFiler.h"
#include "KtDbAuditInfo.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbEntity.h"
#include "KtDbFunctions.h"
#include "KtDbHandleTable.h"
#include "KtDbIdFiler.h"
#include "KtDbIdRemoveFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbLine.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbStub.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtGeScale3d.h"
#include "KtRxClass.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDwgTestSupport.h"
#include "PvEntityTestSupport.h"
#include "PvException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

// An object of the tests: it owns the objects in its list and files one double and one scale;
// its audit throws on request, a status or a plain exception as filers do.
class PvAuditTestObject : public KtDbObject
{
public:
    KTRX_DECLARE_CLASS(PvAuditTestObject)

    enum class Throw { nothing, status, plain };

    // The exception leaves before the base audit is called, so a throwing object reports nothing
    // of its own and the line about it has to come from whoever called the audit.
    Tavo::ErrorStatus audit(KtDbAuditInfo *info) override
    {
        if (throwOnAudit == Throw::status)
            throw PvErrorStatus(Tavo::eInvalidInput);
        if (throwOnAudit == Throw::plain)
            throw PvException();
        return KtDbObject::audit(info);
    }

    // The order base fields, double, scale, count, ids is a contract with dwgInFields below; a
    // change to one needs the same change in the other.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override
    {
        Tavo::ErrorStatus es = KtDbObject::dwgOutFields(filer);
        if (es != Tavo::eOk)
            return es;
        (void)filer->writeDouble(value);
        (void)filer->writeScale3d(scale);
        (void)filer->writeInt32(static_cast<int>(owned.size()));
        // Filing the ids as hard ownership is the only way this class shows what it owns, so an
        // ownership walk finds the children through this loop alone.
        for (const KtDbObjectId &id : owned)
            (void)filer->writeHardOwnershipId(id);
        return filer->filerStatus();
    }

    // Besides loading, this is how a repair reaches the object: a filer knows nothing of the
    // members, so a corrected value or a nulled id can only arrive by being read back here.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override
    {
        Tavo::ErrorStatus es = KtDbObject::dwgInFields(filer);
        if (es != Tavo::eOk)
            return es;
        (void)filer->readDouble(&value);
        (void)filer->readScale3d(&scale);
        int count = 0;
        (void)filer->readInt32(&count);
        // The object may already hold a list when it is read into again. Without the clear, the
        // ids read back would be added behind the old ones.
        owned.clear();
        for (int i = 0; i < count; ++i) {
            KtDbHardOwnershipId id;
            (void)filer->readHardOwnershipId(&id);
            // A null id is dropped rather than kept as an empty place, so an id nulled by a filer
            // really shortens the list: three ids filed with one of them nulled read back as two,
            // and the next write files the count 2.
            if (!id.isNull())
                owned.push_back(id);
        }
        return filer->filerStatus();
    }

    // The defaults of this field and of the scale pass the value checks, so a fresh object adds no
    // errors and a test sees just those it has planted.
    double value = 1.0;
    KtGeScale3d scale = KtGeScale3d(1, 1, 1);
    std::vector<KtDbObjectId> owned;
    // Not filed, so the setting survives a read into the same object and never shows in its DWG
    // image.
    Throw throwOnAudit = Throw::nothing;
};

namespace {
KtRxObject *makeAuditTestObject()
{
    return new PvAuditTestObject;
}
} // namespace

KTRX_DEFINE_CLASS(PvAuditTestObject, KtDbObject, L"PvAuditTestObject", L"AcDbObject", 0, 0, 0,
                  makeAuditTestObject, L"PVAUDITTESTOBJECT", L"Tests")

namespace {

// Audit information that keeps the lines it is given, four texts joined by blanks.
class AuditCtlLog : public KtDbAuditInfo
{
public:
    explicit AuditCtlLog(bool fix) { setFixErrors(fix); }

    using KtDbAuditInfo::printError;

    // Overriding one overload hides the others of the base class, which is why the using
    // declaration above brings them back.
    void printError(const wchar_t *name, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        // The blanks are added even when a text is empty. An empty default therefore leaves a
        // blank at the end of the line, and a comparison with the whole line has to include it.
        lines.push_back(std::wstring(name) + L" " + value + L" " + validation + L" "
                        + defaultValue);
    }

    void printInfo(const wchar_t *) override {}

    // Matches a piece of a line, so a test can leave out parts it can't know beforehand, such as
    // the handle that follows a class name.
    bool has(const std::wstring &part) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const std::wstring &line) {
            return line.find(part) != std::wstring::npos;
        });
    }

    std::vector<std::wstring> lines;
};

// Every live object's DWG image through the copy filer, by handle.
std::map<std::uint64_t, std::vector<unsigned char>> auditCtlImages(KtDbDatabase *db)
{
    std::map<std::uint64_t, std::vector<unsigned char>> images;
    KtDbHandleTable *handles = KtDbSystemInternals::getImpDatabase(db)->handleTable();
    KtDbStubTableIterator it(handles);
    // The iterator already stands on its first stub after construction, so the loop takes stub()
    // first and calls next() only to move on.
    for (KtDbStub *stub = it.stub(); stub != nullptr; stub = it.next()) {
        KtDbObject *object = nullptr;
        const KtDbObjectId id(stub);
        // An object that doesn't open is left out of the map, so comparing two maps takes their
        // sizes as well as their entries.
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead, true) != Tavo::eOk)
            continue;
        KtDbDwgCopyFiler filer;
        (void)object->dwgOutFields(&filer);
        (void)object->close();
        // After the writing, the position is the length of the image. It has to be taken before
        // the filer is wound back to the start for reading.
        const long long length = filer.tell();
        std::vector<unsigned char> bytes(static_cast<std::size_t>(length));
        (void)filer.seek(0, 0);
        // An object may file nothing. The vector is then empty and its data() may be null, so no
        // read is tried and an empty image is kept.
        if (length > 0)
            (void)filer.readBytes(bytes.data(), static_cast<unsigned int>(length));
        // The handle is the key because it names the same object in two pictures taken at
        // different times, which lets the tests compare them entry by entry.
        images[id.handle().value()] = bytes;
    }
    return images;
}

class AuditController : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvEntityStartRuntime();
        // SetUp runs before each test, but the class may join the runtime only once in the
        // process. The hierarchy is rebuilt after rxInit so that it includes the new class.
        static bool registered = false;
        if (!registered) {
            PvAuditTestObject::rxInit();
            ktrxBuildClassHierarchy();
            registered = true;
        }
        former = KtDbImpObject::setDatabaseServices(&services);
        // steps() hands out a reference to settings shared by all controllers. The copy lets a
        // test replace single steps freely, since TearDown puts the whole set back.
        formerSteps = KtDbAuditController::steps();
        // The walk alone: the database-level audits have tests of their own.
        KtDbAuditController::steps().databaseAudits = [](KtDbDatabase *, KtDbAuditInfo *) {};
        // The database is made last, once the runtime, the test class and the services are in
        // place.
        db = new KtDbDatabase(true, true);
    }

    void TearDown() override
    {
        // The database goes first, while the services it was built with are still set; only then
        // are the former steps and services put back.
        delete db;
        KtDbAuditController::steps() = formerSteps;
        KtDbImpObject::setDatabaseServices(former);
    }

    // A test object owned by owner (the named object dictionary when null) under key.
    KtDbObjectId add(const wchar_t *key, KtDbObjectId owner = KtDbObjectId())
    {
        // The returned object is already closed, so a test can open it again at once. The key
        // matters only for entries of the named object dictionary; under another owner it is
        // ignored.
        auto *object = new PvAuditTestObject;
        KtDbObjectId id;
        if (owner.isNull()) {
            KtDbDictionary *nod = nullptr;
            EXPECT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
            EXPECT_EQ(nod->setAt(key, object, id), Tavo::eOk);
            (void)nod->close();
        } else {
            EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
            // Ownership is kept on both sides, as the owner id in the child and as an entry in the
            // parent's list. Both are set here, since either one alone would be a finding of the
            // audit. The parent must not be open when add is called, as it is opened for writing.
            object->setOwnerId(owner);
            PvAuditTestObject *parent = open(owner);
            parent->owned.push_back(id);
            (void)parent->close();
        }
        (void)object->close();
        return id;
    }

    // The caller has to close what it gets before an audit, which must be able to open the same
    // object. The result is null for an object of another class.
    PvAuditTestObject *open(const KtDbObjectId &id, KtDb::OpenMode mode = KtDb::kForWrite)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode), Tavo::eOk);
        return dynamic_cast<PvAuditTestObject *>(object);
    }

    // Each run gets a controller of its own, so nothing a former run noted about owners or visited
    // objects can colour the next one.
    void audit(KtDbAuditInfo &info)
    {
        KtDbAuditController controller(db);
        EXPECT_EQ(controller.auditDatabase(nullptr, &info), Tavo::eOk);
    }

    void throwingAuditsAreReported(PvAuditTestObject::Throw kind);

    PvEntityTestServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbAuditController::Steps formerSteps{};
    KtDbDatabase *db = nullptr;
};

} // namespace

TEST_F(AuditController, NewDrawingAuditsCleanAndWalksEveryBranch)
{
    int graphRuns = 0;
    // A lambda without captures converts to a plain function pointer, and a static needs no
    // capture. The static pointer is thus the way from the step to the local counter.
    static int *s_runs = nullptr;
    // Assigned apart from the declaration, because a static is initialised only once; when the
    // test is repeated in one process, the pointer must lead to the new counter.
    s_runs = &graphRuns;
    KtDbAuditController::steps().blockGraph = [](KtDbDatabase *, KtDbAuditInfo *) { ++*s_runs; };
    AuditCtlLog info(true);
    audit(info);
    // The first reported line goes into the failure message, so a failing run tells what was found
    // and not just how many.
    EXPECT_EQ(info.numErrors(), 0) << (info.lines.empty() ? L"" : info.lines[0]).c_str();
    EXPECT_EQ(info.numFixes(), 0);
    EXPECT_EQ(graphRuns, 1);
    // The header and at least the nine tables, the dictionaries and the spaces.
    EXPECT_GT(info.numEntities(), 20);
}

TEST_F(AuditController, TwoBlocksInsertingEachOtherLoseExactlyOneReference)
{
    KtDbBlockTable *table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
    // The table stays open for writing while both blocks are added, and the new record is closed
    // before its id is used to open it again.
    auto addBlock = [&](const wchar_t *name) {
        auto *record = new KtDbBlockTableRecord;
        (void)record->setName(name);
        KtDbObjectId id;
        EXPECT_EQ(table->add(id, record), Tavo::eOk);
        (void)record->close();
        return id;
    };
    const KtDbObjectId a = addBlock(L"A");
    const KtDbObjectId b = addBlock(L"B");
    KtDbObjectId modelSpace;
    ASSERT_EQ(table->getAt(L"*Model_Space", modelSpace), Tavo::eOk);
    (void)table->close();
    // Puts a reference to block into the block table record named by into, and closes both so that
    // the audit can open them.
    auto insert = [&](KtDbObjectId into, KtDbObjectId block) {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, into, KtDb::kForWrite), Tavo::eOk);
        auto *reference = new KtDbBlockReference(KtGePoint3d(0, 0, 0), block);
        KtDbObjectId id;
        EXPECT_EQ(KtDbBlockTableRecord::cast(object)->appendKtDbEntity(id, reference), Tavo::eOk);
        (void)reference->close();
        (void)object->close();
        return id;
    };
    // The chain is model space to A, A to B and B to A. Walked from the model space, A and B are
    // both on the path when B's reference names A again, so that last reference is the one to go.
    const KtDbObjectId fromModel = insert(modelSpace, a);
    const KtDbObjectId aToB = insert(a, b);
    const KtDbObjectId bToA = insert(b, a);

    // The block graph step is the subject here and has to be the real one; the database-level
    // audits stay replaced as SetUp left them.
    KtDbAuditController::steps().blockGraph = formerSteps.blockGraph;
    AuditCtlLog info(true);
    audit(info);
    EXPECT_TRUE(info.has(L"is cyclic")) << info.lines.size();
    // Seen from the model layout the cycle closes at B's reference back to A.
    EXPECT_FALSE(fromModel.isErased());
    EXPECT_FALSE(aToB.isErased());
    EXPECT_TRUE(bToA.isErased());

    // A second run proves that erasing one reference was enough to open the cycle.
    AuditCtlLog again(true);
    audit(again);
    EXPECT_FALSE(again.has(L"is cyclic"));
}

TEST_F(AuditController, ValuesAreCheckedAndRepairedOnlyInFixMode)
{
    const KtDbObjectId id = add(L"VALUES");
    PvAuditTestObject *object = open(id);
    // Two independent faults in one object: a double far beyond the accepted size, to be set to 0,
    // and a zero X scale, to be taken from Y, which is 2.
    object->value = 1e200;
    object->scale = KtGeScale3d(0, 2, 3);
    (void)object->close();

    AuditCtlLog report(false);
    audit(report);
    EXPECT_EQ(report.numErrors(), 2);
    EXPECT_EQ(report.numFixes(), 0);
    EXPECT_TRUE(report.has(L"PvAuditTestObject double - 1e+200 Invalid Set to 0"));
    EXPECT_TRUE(report.has(L"PvAuditTestObject X scale - 0 Invalid Set to 2"));
    // The report names the new values as if they had been set, yet the object still holds the old
    // one.
    object = open(id, KtDb::kForRead);
    EXPECT_EQ(object->value, 1e200);
    (void)object->close();

    AuditCtlLog fix(true);
    audit(fix);
    EXPECT_EQ(fix.numErrors(), 2);
    EXPECT_EQ(fix.numFixes(), 2);
    object = open(id, KtDb::kForRead);
    EXPECT_EQ(object->value, 0.0);
    // Only X changes: (0, 2, 3) becomes (2, 2, 3), with the sound components left as they were.
    EXPECT_EQ(object->scale.sx, 2.0);
    EXPECT_EQ(object->scale.sy, 2.0);
    EXPECT_EQ(object->scale.sz, 3.0);
    (void)object->close();

    AuditCtlLog again(true);
    audit(again);
    EXPECT_EQ(again.numErrors(), 0);
}

TEST_F(AuditController, ScaleComponentsTakeTheFirstUsableOther)
{
    // One scale as filed, the scale expected after the repair, and the number of components that
    // had to be replaced.
    struct Case
    {
        const char *name;
        KtGeScale3d in;
        KtGeScale3d out;
        int errors;
    };

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A replaced component takes the first usable one, and 1 when none is left: (0, 0, 5) gives 5
    // twice and two errors. Both ends of the range count, so in (1e-10, 4, 1e100) the first and
    // the last are replaced by 4. The last case shows that the size decides and not the sign, as
    // -2e-10 passes.
    const Case cases[] = {
            {"x zero", {0, 2, 3}, {2, 2, 3}, 1},
            {"x and y zero", {0, 0, 5}, {5, 5, 5}, 2},
            {"all zero", {0, 0, 0}, {1, 1, 1}, 3},
            {"within the zero band", {1e-10, 4, 1e100}, {4, 4, 4}, 2},
            {"not a number", {nan, 7, 1}, {7, 7, 1}, 1},
            {"just outside the band", {-2e-10, 1, 1}, {-2e-10, 1, 1}, 0},
    };
    // One object serves all the cases; each sets the whole scale anew, so nothing carries over
    // from the case before.
    const KtDbObjectId id = add(L"SCALES");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PvAuditTestObject *object = open(id);
        object->scale = c.in;
        (void)object->close();
        AuditCtlLog info(true);
        KtDbAuditFiler inner;
        // The filer is used here without a controller. It gets the object's id, as it needs to
        // reach the object again after the filing is over.
        KtDbAuditDwgFiler filer(id, &inner, &info, false);
        // Filing opens the object for reading only and collects the findings. It is closed before
        // applyFixes, which has to change the object and so needs it free.
        object = open(id, KtDb::kForRead);
        (void)object->dwgOutFields(&filer);
        (void)object->close();
        EXPECT_EQ(filer.numErrors(), c.errors);
        // The result tells whether something was changed, so a case without errors expects false.
        EXPECT_EQ(filer.applyFixes(), c.errors > 0);
        EXPECT_EQ(info.numErrors(), c.errors);
        EXPECT_EQ(info.numFixes(), c.errors);
        object = open(id, KtDb::kForRead);
        EXPECT_EQ(object->scale.sx, c.out.sx);
        EXPECT_EQ(object->scale.sy, c.out.sy);
        EXPECT_EQ(object->scale.sz, c.out.sz);
        (void)object->close();
    }

    // A double that is not a number passes; a filer that was asked to seek elsewhere repairs
    // nothing.
    PvAuditTestObject *object = open(id);
    // Both values would be suspect, but the double isn't counted: the single error expected below
    // comes from the zero X scale.
    object->value = nan;
    object->scale = KtGeScale3d(0, 1, 1);
    (void)object->close();
    AuditCtlLog info(true);
    KtDbAuditDwgFiler filer(id, nullptr, &info, false);
    object = open(id, KtDb::kForRead);
    (void)object->dwgOutFields(&filer);
    (void)object->close();
    EXPECT_EQ(filer.numErrors(), 1);
    // The call is refused, and the attempt alone is remembered: from then on the collected data is
    // no longer taken as a faithful picture of the object.
    EXPECT_NE(filer.seek(4, 0), Tavo::eOk);
    EXPECT_FALSE(filer.applyFixes());
    // The filer has counted one error while the audit information still shows none. Findings
    // gathered during the filing reach it through applyFixes, and that gave up here.
    EXPECT_EQ(info.numErrors(), 0);
    EXPECT_THROW(KtDbAuditDwgFiler(), PvErrorStatus);
}

TEST_F(AuditController, ChainReadsCheckTheirTypes)
{
    const KtDbObjectId id = add(L"CHAIN");
    // Nothing of the object is filed here. The test writes items by hand, and the filer works
    // without an inner filer and without audit information.
    KtDbAuditDwgFiler filer(id, nullptr, nullptr, true);
    EXPECT_EQ(filer.writeInt16(-5), Tavo::eOk);
    EXPECT_EQ(filer.writeInt32(70000), Tavo::eOk);
    EXPECT_EQ(filer.writeString(L"text"), Tavo::eOk);
    EXPECT_EQ(filer.writeHardOwnershipId(KtDbHardOwnershipId(id)), Tavo::eOk);
    EXPECT_EQ(filer.writeBytes("abc", 3), Tavo::eOk);
    // Winding back to the start is the seek that is allowed, and it makes the items readable in
    // the order they were written.
    ASSERT_EQ(filer.seek(0, 0), Tavo::eOk);
    short small = 0;
    EXPECT_EQ(filer.readInt16(&small), Tavo::eOk);
    EXPECT_EQ(small, -5);
    // A 32-bit item reads as 16 bits too, cut.
    EXPECT_EQ(filer.readInt16(&small), Tavo::eOk);
    // Only the low 16 bits stay: 70000 - 65536 = 4464.
    EXPECT_EQ(small, static_cast<short>(70000));
    KtString text;
    EXPECT_EQ(filer.readString(text), Tavo::eOk);
    EXPECT_EQ(std::wstring(text.kwszPtr()), L"text");
    KtDbHardOwnershipId read;
    EXPECT_EQ(filer.readHardOwnershipId(&read), Tavo::eOk);
    EXPECT_EQ(static_cast<KtDbObjectId>(read), id);
    char bytes[2] = {};
    // The item holds three bytes and just two are asked for. The read throws instead of handing
    // over a part.
    EXPECT_THROW((void)filer.readBytes(bytes, 2), PvErrorStatus) << "longer than the room";
    EXPECT_THROW((void)filer.readInt16(&small), PvErrorStatus) << "past the end";
    ASSERT_EQ(filer.seek(0, 0), Tavo::eOk);
    double value = 0;
    // The first item was written as a 16-bit integer. Integers may be read in a narrower width, as
    // above, but there is no conversion to a double.
    EXPECT_THROW((void)filer.readDouble(&value), PvErrorStatus) << "a 16-bit item";
}

TEST_F(AuditController, OwnerIdNamingAnotherObjectIsSetToTheOwner)
{
    const KtDbObjectId other = add(L"OTHER");
    const KtDbObjectId stray = add(L"STRAY");
    PvAuditTestObject *object = open(stray);
    // The dictionary still lists the object, while its owner id now names another one. The two
    // sides of the ownership disagree.
    object->setOwnerId(other);
    (void)object->close();

    AuditCtlLog report(false);
    audit(report);
    EXPECT_EQ(report.numErrors(), 1);
    const std::wstring recorded = ktdbGetObjectHNameI(other).kwszPtr();
    // The line is compared up to the opening bracket, as the handle of the dictionary follows it.
    EXPECT_TRUE(report.has(L"PvAuditTestObject Owner Id " + recorded
                           + L" Invalid Set to AcDbDictionary("));
    object = open(stray, KtDb::kForRead);
    EXPECT_EQ(object->ownerId(), other);
    (void)object->close();

    AuditCtlLog fix(true);
    audit(fix);
    EXPECT_EQ(fix.numFixes(), 1);
    object = open(stray, KtDb::kForRead);
    // The object that lists the stray wins over the id recorded in it; the dictionary's entry
    // stays as it is.
    EXPECT_EQ(object->ownerId(), db->namedObjectsDictionaryId());
    (void)object->close();
    AuditCtlLog again(false);
    audit(again);
    EXPECT_EQ(again.numErrors(), 0);
}

TEST_F(AuditController, ObjectOwnedTwiceIsDroppedByItsSecondOwner)
{
    // The keys are chosen for their order: the dictionary is walked by key, so the first object
    // claims the shared one before the second is reached.
    const KtDbObjectId first = add(L"A_FIRST");
    const KtDbObjectId second = add(L"B_SECOND");
    const KtDbObjectId shared = add(nullptr, first);
    // The same owner filing an object twice owns it once.
    const KtDbObjectId own = add(nullptr, second);
    PvAuditTestObject *object = open(second);
    // The second object's list is now own, shared, own. Only the middle entry is a fault, as the
    // repeated one comes from the same owner.
    object->owned.push_back(shared);
    object->owned.push_back(own);
    (void)object->close();

    // A layer record keeps the default plot style the first time it is asked for it; that fill
    // is no repair, so the images are taken once everything has been asked once.
    AuditCtlLog warmUp(false);
    audit(warmUp);
    const auto before = auditCtlImages(db);
    AuditCtlLog report(false);
    audit(report);
    EXPECT_EQ(report.numErrors(), 1);
    EXPECT_EQ(report.numFixes(), 0);
    const std::wstring line = L"PvAuditTestObject Duplicate ownership of reference "
                              + std::wstring(ktdbGetObjectHNameI(shared).kwszPtr())
                              + L" Invalid Removed";
    EXPECT_TRUE(report.has(line));
    const auto after = auditCtlImages(db);
    // Equal sizes together with a match for every former handle mean that no object was added or
    // lost. The size is tested first, as at() throws on a missing handle.
    ASSERT_EQ(after.size(), before.size());
    for (const auto &entry : before) {
        SCOPED_TRACE(entry.first);
        EXPECT_TRUE(after.at(entry.first) == entry.second) << "report-only changes no object";
    }

    AuditCtlLog fix(true);
    audit(fix);
    EXPECT_EQ(fix.numErrors(), 1);
    EXPECT_EQ(fix.numFixes(), 1);
    object = open(second, KtDb::kForRead);
    EXPECT_EQ(std::count(object->owned.begin(), object->owned.end(), shared), 0);
    // Three entries less the shared one. Both entries of own remain, since owning an object twice
    // from one place is no finding.
    EXPECT_EQ(object->owned.size(), 2u);
    (void)object->close();
    object = open(first, KtDb::kForRead);
    EXPECT_EQ(object->owned, std::vector<KtDbObjectId>{shared});
    (void)object->close();

    AuditCtlLog again(true);
    audit(again);
    EXPECT_EQ(again.numErrors(), 0);
}

TEST_F(AuditController, EntityOfTwoBlocksLeavesTheSecondInFixModeOnly)
{
    // A line of block "B" that block "C", walked after it, lists too; its owner stays "B".
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0));
    KtDbObjectId lineId;
    KtDbObjectId first;
    KtDbObjectId second;
    {
        // The raw pointers live in a scope of their own, and all are closed at its end, so the
        // audits below find nothing open.
        KtDbBlockTable *table = nullptr;
        ASSERT_EQ(db->getBlockTable(table, KtDb::kForWrite), Tavo::eOk);
        auto *b = new KtDbBlockTableRecord;
        (void)b->setName(L"B");
        ASSERT_EQ(table->add(first, b), Tavo::eOk);
        ASSERT_EQ(b->appendKtDbEntity(lineId, line), Tavo::eOk);
        (void)b->close();
        auto *c = new KtDbBlockTableRecord;
        (void)c->setName(L"C");
        ASSERT_EQ(table->add(second, c), Tavo::eOk);
        // The owner is cleared for the moment so that the second block takes the line as if it
        // were free. Afterwards it is set back to the first block, which leaves two lists with the
        // line but one recorded owner.
        line->setOwnerId(KtDbObjectId());
        KtDbObjectId again;
        ASSERT_EQ(c->appendKtDbEntity(again, line), Tavo::eOk);
        line->setOwnerId(first);
        (void)c->close();
        (void)table->close();
        (void)line->close();
    }
    // Gives the ids in a block in its own order. The iterator belongs to the caller and is deleted
    // while the record it walks is still open.
    auto entitiesOf = [&](const KtDbObjectId &id) {
        std::vector<KtDbObjectId> ids;
        KtDbBlockTableRecord *record = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, record, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableRecordIterator *it = nullptr;
        EXPECT_EQ(record->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbObjectId entity;
            (void)it->getEntityId(entity);
            ids.push_back(entity);
        }
        delete it;
        (void)record->close();
        return ids;
    };
    // Confirms that the setup has really put the line into both blocks; otherwise the audit would
    // have nothing to find.
    ASSERT_EQ(entitiesOf(second), std::vector<KtDbObjectId>{lineId});
    const std::wstring finding = L"AcDbBlockTableRecord Duplicate ownership of reference "
                                 + std::wstring(ktdbGetObjectHNameI(lineId).kwszPtr())
                                 + L" Invalid Removed";

    // As in the test before, one report run lets late defaults be filled in before the first
    // images are taken.
    AuditCtlLog warmUp(false);
    audit(warmUp);
    const auto before = auditCtlImages(db);
    AuditCtlLog report(false);
    audit(report);
    EXPECT_EQ(report.numErrors(), 1) << (report.lines.empty() ? L"" : report.lines[0]).c_str();
    EXPECT_TRUE(report.has(finding));
    EXPECT_EQ(report.numFixes(), 0);
    const auto after = auditCtlImages(db);
    ASSERT_EQ(after.size(), before.size());
    for (const auto &entry : before) {
        SCOPED_TRACE(entry.first);
        EXPECT_TRUE(after.at(entry.first) == entry.second) << "report-only changes no object";
    }
    EXPECT_EQ(entitiesOf(second), std::vector<KtDbObjectId>{lineId});

    AuditCtlLog fix(true);
    audit(fix);
    EXPECT_EQ(fix.numErrors(), 1);
    EXPECT_EQ(fix.numFixes(), 1);
    EXPECT_TRUE(entitiesOf(second).empty()) << "the second owner lets go";
    EXPECT_EQ(entitiesOf(first), std::vector<KtDbObjectId>{lineId});
    // Letting go takes only the entry out of the second block. The line itself lives on, still
    // openable and owned by the first.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, lineId, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(object->ownerId(), first);
    (void)object->close();

    AuditCtlLog clean(true);
    audit(clean);
    EXPECT_EQ(clean.numErrors(), 0) << (clean.lines.empty() ? L"" : clean.lines[0]).c_str();
}

TEST_F(AuditController, ThrowingAuditsAreReportedAndTheRunGoesOn)
{
    for (const auto kind : {PvAuditTestObject::Throw::status, PvAuditTestObject::Throw::plain}) {
        SCOPED_TRACE(kind == PvAuditTestObject::Throw::status ? "a thrown status"
                                                              : "a plain exception");
        // Each kind starts with a new database, because the round before has erased an object and
        // left others set to throw. TearDown deletes the last one.
        delete db;
        db = new KtDbDatabase(true, true);
        throwingAuditsAreReported(kind);
    }
}

// The body of the test above, for one kind of exception.
void AuditController::throwingAuditsAreReported(PvAuditTestObject::Throw kind)
{
    // A chain of three: the root owns the child, and the child owns the grandchild. The first two
    // throw in their audits.
    const KtDbObjectId root = add(L"ROOT");
    const KtDbObjectId child = add(nullptr, root);
    const KtDbObjectId grandChild = add(nullptr, child);
    PvAuditTestObject *object = open(root);
    object->throwOnAudit = kind;
    (void)object->close();
    object = open(child);
    object->throwOnAudit = kind;
    (void)object->close();
    object = open(grandChild);
    // A marker: if the grandchild were filed, its double would add a third error to the count
    // below.
    object->value = 1e300;
    (void)object->close();

    // As a branch root the object is reported and kept, and what it owns is still walked.
    {
        AuditCtlLog info(true);
        // The branch audit is called directly, so the ties that a whole run would set up,
        // controller to information and filer to controller, are made by hand.
        KtDbAuditController controller(db);
        controller.setAuditInfo(&info);
        KtDbAuditFiler filer;
        filer.setAuditController(&controller);
        EXPECT_NO_THROW(controller.auditBranch(root, &info, filer));
        // The default text is empty for the root, as it isn't removed, so the line ends in a
        // blank. The child's line says Removed. With at(), a missing line fails the test rather
        // than reading past the end.
        EXPECT_EQ(info.lines.at(0), L"PvAuditTestObject Audit Failed Invalid ");
        EXPECT_EQ(info.lines.at(1), L"PvAuditTestObject Audit Failed Invalid Removed");
        // Root and child count as errors, but only the child is repaired, by erasing it.
        EXPECT_EQ(info.numErrors(), 2);
        EXPECT_EQ(info.numFixes(), 1);
        EXPECT_EQ(info.numEntities(), 2) << "the erased child files nothing further";
    }
    object = open(root, KtDb::kForRead);
    EXPECT_FALSE(object->isErased());
    (void)object->close();
    EXPECT_TRUE(child.isErased());

    // Within the whole run the throwing root-owned object is walked from the dictionary.
    AuditCtlLog whole(false);
    // Nothing throws out of the run here either. The root is now an object reached through its
    // owner, so the line proposes its removal, though a report-only run carries none out.
    audit(whole);
    EXPECT_TRUE(whole.has(L"PvAuditTestObject Audit Failed Invalid Removed"));
    EXPECT_EQ(whole.numFixes(), 0);
}

TEST_F(AuditController, NamedDictionaryEntriesOfAnotherClassAreRemoved)
{
    KtDbDictionary *nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KtDb::kForWrite), Tavo::eOk);
    // The entry's name calls for a dictionary, and an extension record is put there instead.
    auto *record = new KtDbXrecord;
    KtDbObjectId recordId;
    ASSERT_EQ(nod->setAt(L"ACAD_GROUP", record, recordId), Tavo::eOk);
    (void)record->close();
    (void)nod->close();

    AuditCtlLog info(true);
    audit(info);
    // The third text names the class that was expected, the first two the class found and the
    // object with its key.
    EXPECT_TRUE(info.has(L"AcDbXrecord AcDbXrecord (ACAD_GROUP) AcDbDictionary Removed"));
    EXPECT_TRUE(recordId.isErased());
}

namespace {

// Adds nothing to its base; the name gives the corpus tests a suite of their own, which a test
// filter can choose or leave out.
class AuditControllerCorpus : public AuditController
{};

// Live entities of every block, by block name.
std::map<std::wstring, int> auditCtlBlockCounts(KtDbDatabase *db)
{
    std::map<std::wstring, int> counts;
    KtDbBlockTable *table = nullptr;
    // A table that can't be opened gives an empty map, and a block that can't be opened is left
    // out of it.
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return counts;
    KtDbBlockTableIterator *it = nullptr;
    if (table->newIterator(it) == Tavo::eOk && it != nullptr) {
        for (; !it->done(); it->step()) {
            KtDbBlockTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
                continue;
            const wchar_t *name = nullptr;
            (void)record->getName(name);
            int count = 0;
            KtDbBlockTableRecordIterator *entities = nullptr;
            if (record->newIterator(entities) == Tavo::eOk && entities != nullptr) {
                for (; !entities->done(); entities->step())
                    ++count;
                delete entities;
            }
            counts[name ? name : L""] = count;
            (void)record->close();
        }
        delete it;
    }
    (void)table->close();
    return counts;
}

} // namespace

TEST_F(AuditControllerCorpus, DrawingsAuditedInFixModeAuditCleanAfterwards)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    const char *files[] = {
            "dxf/ezdxf/integration_tests__data__duplicate_handles.dxf",
            "dxf/libredwg/test__test-data__example_2000.dxf",
    };
    for (const char *file : files) {
        SCOPED_TRACE(file);
        // Built without default contents, since the file brings its own, and made anew for each
        // file.
        KtDbDatabase drawing(false, true);
        const std::wstring path = std::filesystem::path(pvDbCorpusPath() + "/" + file).wstring();
        ASSERT_EQ(drawing.dxfIn(path.c_str(), nullptr), Tavo::eOk);
        // Counted before the first audit, as the losses are measured against what the load
        // delivered.
        const auto before = auditCtlBlockCounts(&drawing);

        AuditCtlLog fix(true);
        KtDbAuditController first(&drawing);
        ASSERT_EQ(first.auditDatabase(nullptr, &fix), Tavo::eOk);
        // Every error reported in this run has to be repaired; a finding that is only reported
        // would show as a difference here.
        EXPECT_EQ(fix.numErrors(), fix.numFixes());
        AuditCtlLog again(true);
        KtDbAuditController second(&drawing);
        ASSERT_EQ(second.auditDatabase(nullptr, &again), Tavo::eOk);
        EXPECT_EQ(again.numErrors(), 0) << (again.lines.empty() ? L"" : again.lines[0]).c_str();
        EXPECT_GT(again.numEntities(), 50);
        // Counts every line that speaks of a removal, including those of objects outside the
        // blocks. It is therefore an upper bound for lost entities, not their exact number.
        int removed = 0;
        for (const std::wstring &line : fix.lines)
            removed += line.find(L"Removed") != std::wstring::npos ? 1 : 0;
        const auto after = auditCtlBlockCounts(&drawing);
        int lost = 0;
        // A block that is gone afterwards counts as having lost all its entities.
        for (const auto &entry : before)
            lost += entry.second - (after.count(entry.first) ? after.at(entry.first) : 0);
        EXPECT_LE(lost, removed);
        EXPECT_GE(lost, 0);
    }
}

TEST_F(AuditController, IdRemoveFilerNullsOnlyTheGivenId)
{
    const KtDbObjectId owner = add(L"OWNER");
    const KtDbObjectId a = add(nullptr, owner);
    const KtDbObjectId b = add(nullptr, owner);
    const KtDbObjectId other = add(L"OTHER");
    // Takes a fresh picture of the whole database and picks one object from it, so the object must
    // be closed when this is called.
    const auto imageOf = [&](const KtDbObjectId &id) {
        const auto images = auditCtlImages(db);
        return images.at(id.handle().value());
    };
    const auto before = imageOf(owner);
    PvAuditTestObject *object = open(owner);
    KtDbIdRemoveFiler filer;
    EXPECT_EQ(filer.filerType(), 4);
    EXPECT_FALSE(filer.usesReferences());
    // The id belongs to an object that is alive but not in the list, so the object passes through
    // the filer with nothing to null.
    EXPECT_EQ(filer.removeId(object, other), Tavo::eOk);
    (void)object->close();
    EXPECT_TRUE(imageOf(owner) == before) << "an id it does not hold changes nothing";

    object = open(owner);
    EXPECT_EQ(filer.removeId(object, a), Tavo::eOk) << "one filer serves twice";
    // The nulled id is dropped when the object reads itself back, so b moves up and no gap
    // remains.
    EXPECT_EQ(object->owned, std::vector<KtDbObjectId>{b});
    (void)object->close();

    // An entity's graphics are not marked changed by the removal.
    auto *line = new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 0, 0));
    KtDbObjectId lineId;
    KtDbBlockTableRecord *space = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(db->currentSpaceId(), space, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(space->appendKtDbEntity(lineId, line), Tavo::eOk);
    (void)space->close();
    (void)line->close();
    KtDbObject *opened = nullptr;
    // The line is closed and opened again so that only the removal lies between this open and the
    // test of the flag.
    ASSERT_EQ(ktdbOpenKtDbObject(opened, lineId, KtDb::kForWrite), Tavo::eOk);
    KtDbIdRemoveFiler lineFiler;
    EXPECT_EQ(lineFiler.removeId(opened, other), Tavo::eOk);
    EXPECT_EQ(KtDbSystemInternals::getImpObject(opened)->state() & KtDbImpObject::kGraphicsModified,
              0u);
    (void)opened->close();
}

namespace {

// Live entities of every block by DXF name, over all blocks.
std::map<std::wstring, int> auditCtlEntityKinds(KtDbDatabase *db)
{
    std::map<std::wstring, int> kinds;
    KtDbBlockTable *table = nullptr;
    if (db->getBlockTable(table, KtDb::kForRead) != Tavo::eOk)
        return kinds;
    KtDbBlockTableIterator *it = nullptr;
    if (table->newIterator(it) == Tavo::eOk && it != nullptr) {
        for (; !it->done(); it->step()) {
            KtDbBlockTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
                continue;
            KtDbBlockTableRecordIterator *entities = nullptr;
            if (record->newIterator(entities) == Tavo::eOk && entities != nullptr) {
                for (; !entities->done(); entities->step()) {
                    KtDbEntity *entity = nullptr;
                    if (entities->getEntity(entity, KtDb::kForRead) != Tavo::eOk)
                        continue;
                    const wchar_t *name = entity->isA()->dxfName();
                    // Classes without a DXF name are gathered under the empty name.
                    ++kinds[name ? name : L""];
                    (void)entity->close();
                }
                delete entities;
            }
            (void)record->close();
        }
        delete it;
    }
    (void)table->close();
    return kinds;
}

// Under the address sanitizer every third drawing is taken, to keep the run short.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kAuditCtlCorpusStride = 3;
#else
constexpr int kAuditCtlCorpusStride = 1;
#endif

// The corpus drawings of INDEX.tsv of kind "dwg" or "dxf", in the index's order.
std::vector<std::pair<std::string, bool>> auditCtlCorpusDrawings()
{
    std::vector<std::pair<std::string, bool>> drawings;
    // If the index can't be opened, the first getline fails and the list stays empty. The test
    // then fails on its minimum of loaded drawings instead of passing with nothing done.
    std::ifstream index(pvDbCorpusPath() + "/INDEX.tsv");
    std::string line;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string path, kind;
        // The first two columns are the path and the kind; the rest of the line isn't read, so
        // further columns do no harm.
        std::getline(fields, path, '\t');
        std::getline(fields, kind, '\t');
        // Lines of other kinds are passed over. The flag kept beside the path is true for DWG and
        // chooses the reader later on.
        if (kind == "dwg" || kind == "dxf")
            drawings.emplace_back(path, kind == "dwg");
    }
    return drawings;
}

} // namespace

// Every drawing of the corpus that loads, DWG and DXF, through the whole audit with its real
// steps: fixing once leaves nothing for a second run, and no block loses more entities than
// the first run reported removed.
TEST_F(AuditControllerCorpus, EveryLoadingDrawingAuditsCleanAfterOneFixingRun)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    // SetUp had replaced the database-level audits; here the whole set is put back so that they
    // run too.
    KtDbAuditController::steps() = formerSteps;
    // The first counts DXF and the second DWG drawings.
    int loaded[2] = {0, 0};
    int index = 0;
    for (const auto &[file, isDwg] : auditCtlCorpusDrawings()) {
        const bool duplicates = file.find("duplicate_handles.dxf") != std::string::npos;
        // The index moves on for every drawing, also the skipped ones: with a stride of 3 the
        // drawings 0, 3, 6 and so on are taken. The one with duplicate handles is always kept
        // because its entity counts are checked below.
        if (index++ % kAuditCtlCorpusStride != 0 && !duplicates)
            continue;
        SCOPED_TRACE(file);
        KtDbDatabase drawing(false, true);
        const std::string path = pvDbCorpusPath() + "/" + file;
        if (isDwg) {
            // A drawing that doesn't load isn't a failure of this test. The minimum at the end
            // keeps this from hiding a loader that refuses nearly everything.
            if (pvDwgReadAndClose(drawing, path).read != Tavo::eOk)
                continue;
        } else if (drawing.dxfIn(std::filesystem::path(path).wstring().c_str(), nullptr)
                   != Tavo::eOk) {
            continue;
        }
        ++loaded[isDwg ? 1 : 0];
        const auto before = auditCtlBlockCounts(&drawing);

        AuditCtlLog fix(true);
        KtDbAuditController first(&drawing);
        ASSERT_EQ(first.auditDatabase(nullptr, &fix), Tavo::eOk);
        AuditCtlLog again(true);
        KtDbAuditController second(&drawing);
        ASSERT_EQ(second.auditDatabase(nullptr, &again), Tavo::eOk);
        EXPECT_EQ(again.numErrors(), 0) << (again.lines.empty() ? L"" : again.lines[0]).c_str();

        // The removals are counted over the whole drawing, as the lines don't tell which block
        // they concern. Each block's loss is held against this total.
        int removedAnywhere = 0;
        for (const std::wstring &line : fix.lines)
            removedAnywhere += line.find(L"Removed") != std::wstring::npos ? 1 : 0;
        const auto after = auditCtlBlockCounts(&drawing);
        for (const auto &entry : before) {
            // Each wide character is simply cut to one byte; the text only serves the failure
            // message.
            SCOPED_TRACE(std::string(entry.first.begin(), entry.first.end()));
            const int left = after.count(entry.first) ? after.at(entry.first) : 0;
            // Checked block by block, so entities gained in one block can't make up for those lost
            // in another.
            EXPECT_LE(left, entry.second);
            EXPECT_LE(entry.second - left, removedAnywhere);
        }
        if (duplicates) {
            const auto kinds = auditCtlEntityKinds(&drawing);
            // The model space's 111 and 4 in each of the 6 blocks the load builds for the
            // dimensions that name blocks the file does not hold, so that they show, and the
            // two pieces of the radius dimension's line on either side of its text.
            EXPECT_EQ(kinds.count(L"LINE") ? kinds.at(L"LINE") : 0, 111 + 6 * 4 + 2);
            EXPECT_EQ(kinds.count(L"TEXT") ? kinds.at(L"TEXT") : 0, 19);
        }
    }
    // The minimum shrinks with the stride: more than 100 drawings of each format with a stride of
    // 1, more than 33 with a stride of 3.
    EXPECT_GT(loaded[0], 100 / kAuditCtlCorpusStride);
    EXPECT_GT(loaded[1], 100 / kAuditCtlCorpusStride);
}
