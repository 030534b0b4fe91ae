// The common part every object files: DWG fields by filer type and version, the object record
// with its extended-data block, DXF groups out and in, and the common groups of real drawings.
#include "KtDbClassDictionary.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbDxfOutFiler.h"
#include "KtDbFilerController.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpObject.h"
#include "KtDbObject.h"
#include "KtDbObjectReactor.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbReactorCollection.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbXDataTestSupport.h"
#include "PvDwgFSplitStreamFiler.h"
#include "PvDwgProxyAuxFiler.h"
#include "PvException.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs from SetUp before each test. The two steps are guarded apart from each other: a system
// already brought up elsewhere in the process skips the first, and the predefined classes are
// still registered once from here.
void startFilingRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    // Lives as long as the process, not the fixture, so the registration is done by whichever test
    // runs first and skipped by the rest.
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        registered = true;
    }
}

// Accepts each class instance and keeps no count of them, so objects can be added to the test
// database without any bookkeeping behind it.
struct FilingDbServices : KtDbImpDatabaseServices
{
    bool addClassInstance(KtDbDatabase *, const KtRxClass *) override { return true; }

    void removeClassInstance(KtDbDatabase *, const KtRxClass *) override {}
};

// The in-memory filer with a chosen type and version that logs each common-field call.
class LoggingMemoryFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    LoggingMemoryFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type), m_version(version) {}

    // The type given to the constructor decides which reference kind, if any, the owner is filed
    // with.
    int filerType() const override { return m_type; }

    // Only the version varies between cases; the maintenance release is fixed at the current one.
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // The entry is logged before the base call and the base still writes the reference, so one
    // filer serves both as a record of the calls and, after rewind, as the data to read back. Null
    // references get their own entry, which tells an absent target from a real one.
    Tavo::ErrorStatus writeSoftPointerId(const KtDbSoftPointerId &id) override
    {
        log.push_back(id.isNull() ? "soft:null" : "soft");
        return KtDbDwgFilerBase::writeSoftPointerId(id);
    }

    Tavo::ErrorStatus writeHardPointerId(const KtDbHardPointerId &id) override
    {
        log.push_back(id.isNull() ? "hard:null" : "hard");
        return KtDbDwgFilerBase::writeHardPointerId(id);
    }

    Tavo::ErrorStatus writeHardOwnershipId(const KtDbHardOwnershipId &id) override
    {
        log.push_back(id.isNull() ? "own:null" : "own");
        return KtDbDwgFilerBase::writeHardOwnershipId(id);
    }

    Tavo::ErrorStatus writeBool(bool value) override
    {
        log.push_back(value ? "bool:1" : "bool:0");
        return KtDbDwgFilerBase::writeBool(value);
    }

    // The value goes into the entry, so a reactor count of two shows as "int32:2".
    Tavo::ErrorStatus writeInt32(int value) override
    {
        log.push_back("int32:" + std::to_string(value));
        return KtDbDwgFilerBase::writeInt32(value);
    }

    // Among the fields checked here this is the size of an extended-data block, or the 0 that
    // closes the record.
    Tavo::ErrorStatus writeInt16(short value) override
    {
        log.push_back("int16:" + std::to_string(value));
        return KtDbDwgFilerBase::writeInt16(value);
    }

    // Moves the buffer back to its start for reading. The log is left as it is, so entries made
    // while writing can still be checked afterwards.
    void rewind() { (void)buffer().setPosition(0); }

    // Joins the entries with single blanks, so one comparison covers both which fields were
    // written and their order. Entries "soft" and "int32:0" give "soft int32:0"; an empty log
    // gives an empty string.
    std::string joined() const
    {
        std::string all;
        for (const std::string &entry : log)
            all += (all.empty() ? "" : " ") + entry;
        return all;
    }

    std::vector<std::string> log;

private:
    int m_type;
    KtDb::KtDbDwgVersion m_version;
};

// Adds nothing to its base: it only has to be a reactor known by its address, with no object id
// that could be filed.
class TransientReactor : public KtDbObjectReactor
{};

// The two ways filers fail by a throw: a status (here one that says eOk) and the plain
// exception of a stream read past its end.
[[noreturn]] void filingThrow(bool status)
{
    // The status thrown says success, so a caller that merely handed on what it caught would
    // report a failed record as eOk.
    if (status)
        throw PvErrorStatus(Tavo::eOk);
    throw PvException();
}

// A memory filer that fails when the record asks for its version.
class ThrowingMemoryFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    explicit ThrowingMemoryFiler(bool status) : m_status(status) {}

    int filerType() const override { return KtDb::kFileFiler; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &,
                                 KtDb::MaintenanceReleaseVersion &) const override
    {
        // Neither output argument is set. No return follows because filingThrow is declared
        // noreturn; the same holds for the other overrides that call it.
        filingThrow(m_status);
    }

private:
    bool m_status;
};

// A DXF filer that fails when the record asks for its version or for extended data.
class ThrowingDxfFiler : public PvDbDxfFilerStub
{
public:
    explicit ThrowingDxfFiler(bool status) : m_status(status) {}

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &,
                                 KtDb::MaintenanceReleaseVersion &) const override
    {
        filingThrow(m_status);
    }

    bool atExtendedData() override { filingThrow(m_status); }

private:
    bool m_status;
};

// Gives each test its own database. The order matters: the runtime is started first, then the
// services are installed, then the database is created, and TearDown undoes the last two in
// reverse. Objects from added() are open for write, and the test closes them itself.
class ObjectFiling : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startFilingRuntime();
        // The services pointer is global to the process, so the one found here is kept for
        // TearDown to put back.
        former = KtDbImpObject::setDatabaseServices(&services);
        db = new KtDbDatabase(false, true);
    }

    void TearDown() override
    {
        // The database goes first, while the services it was created under are still installed.
        // Those are a member of this fixture, so the global pointer must be moved off them before
        // the fixture itself is destroyed.
        delete db;
        KtDbImpObject::setDatabaseServices(former);
    }

    // filer set up for a record of version, its references going through controller.
    void prepare(PvDwgStreamFiler &filer, KtDbFilerController &controller,
                 KtDb::KtDbDwgVersion version)
    {
        (void)filer.setDwgVer(version, KtDb::kMaintenanceReleaseCurrent);
        (void)filer.setDatabase(db);
        (void)filer.setController(&controller);
    }

    // A record written by write through a split filer of version, its references in their own
    // stream, then handed to read in a split reader over its data, the record's set-up read.
    template <class Write, class Read>
    void splitRoundTrip(KtDbFilerController &controller, KtDb::KtDbDwgVersion version,
                        Write &&write, Read &&read)
    {
        // Both buffers are local to this call, so the reader is usable only inside the read
        // callback. The reader is opened on data alone, which means the references collected in
        // handles must have reached data by the time the writer has been closed.
        PvFlatMemBuf data;
        PvFlatMemBuf handles;
        PvDwgFSplitStreamFiler writer;
        prepare(writer, controller, version);
        writer.openW(&data, &handles, &controller);
        // Comes ahead of the record's first field, just as readInitData comes ahead of the first
        // read on the other side. The two have to stay paired, or the reader would start at the
        // wrong place.
        writer.reserveDataSizePos();
        writer.separateIds(true);
        write(writer);
        writer.close();
        // Writing left the position at the end, so the buffer has to go back to its start before
        // the reader opens it.
        data.rewind();
        PvDwgFSplitStreamFiler reader;
        prepare(reader, controller, version);
        reader.openR(&data, &controller);
        reader.readInitData();
        read(reader);
    }

    // A new object of the database, still open for write.
    KtDbObject *added(KtDbObject *object = nullptr)
    {
        // Without an argument a plain KtDbObject is made, enough for tests that need only the
        // common part.
        if (!object)
            object = new KtDbObject;
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has to return the object.
        EXPECT_EQ(db->addKtDbObject(object), Tavo::eOk);
        return object;
    }

    // Makes a real object to point at and closes it at once, so that only its id is passed on as
    // an owner, reactor or dictionary. It stays in the database until TearDown.
    KtDbObjectId addedId()
    {
        KtDbObject *object = added();
        const KtDbObjectId id = object->objectId();
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // The extension dictionary id, the extended data and the class number for filing are reached
    // through the implementation object.
    static KtDbImpObject *imp(KtDbObject *object)
    {
        return KtDbSystemInternals::getImpObject(object);
    }

    FilingDbServices services;
    KtDbObjectDatabaseServices *former = nullptr;
    KtDbDatabase *db = nullptr;
};

} // namespace

// Checks which common fields go out, and in which order: owner, reactor count, extension
// dictionary, data-storage flag. The owner is a soft reference for file, undo and purge filers, a
// hard one for id translation and wblock cloning, and is left out for copy and deep clone.
TEST_F(ObjectFiling, DwgFieldsByFilerTypeAndVersion)
{
    KtDbObject *object = added();
    // A real owner makes its field log as "soft" or "hard" without ":null", so it can't be
    // confused with the null dictionary id later in the string.
    object->setOwnerId(addedId());

    struct Case
    {
        int type;
        KtDb::KtDbDwgVersion version;
        const char *expected;
    };

    // Take the file filer at kDwgAC1027: "soft" is the owner, "int32:0" the reactor count,
    // "bool:1" says there is no extension dictionary and "bool:0" that there is no stored data. At
    // kDwgAC1024 the last entry is missing, and at kDwgAC1015 the flag gives way to the reference
    // itself, "own:null".
    const Case cases[] = {
            // Without extension dictionary: a null id before 2004, the absence flag from then on;
            // the data-storage flag above 2010.
            {KtDb::kFileFiler, KtDb::kDwgAC1015, "soft int32:0 own:null"},
            {KtDb::kFileFiler, KtDb::kDwgAC1018, "soft int32:0 bool:1"},
            {KtDb::kFileFiler, KtDb::kDwgAC1024, "soft int32:0 bool:1"},
            {KtDb::kFileFiler, KtDb::kDwgAC1027, "soft int32:0 bool:1 bool:0"},
            {KtDb::kCopyFiler, KtDb::kDwgAC1027, "int32:0 bool:1 bool:0"},
            {KtDb::kDeepCloneFiler, KtDb::kDwgAC1015, "int32:0 own:null"},
            {KtDb::kUndoFiler, KtDb::kDwgAC1015, "soft int32:0 own:null"},
            {KtDb::kIdXlateFiler, KtDb::kDwgAC1015, "hard int32:0 own:null"},
            {KtDb::kWblockCloneFiler, KtDb::kDwgAC1015, "hard int32:0 own:null"},
            {KtDb::kPurgeFiler, KtDb::kDwgAC1015, "soft int32:0 own:null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.version));
        // A fresh filer per case keeps the log down to one run. The object can be shared, since
        // filing out leaves it unchanged.
        LoggingMemoryFiler filer(c.type, c.version);
        EXPECT_EQ(object->dwgOutFields(&filer), Tavo::eOk);
        EXPECT_EQ(filer.joined(), c.expected);
    }
    // Entities, tables and records have no owner in id-translation records.
    auto *record = new KtDbDimStyleTableRecord;
    // The record is given an owner on purpose: if none shows in the log, that comes from the kind
    // of object and not from a null owner.
    added(record)->setOwnerId(addedId());
    LoggingMemoryFiler xlate(KtDb::kIdXlateFiler, KtDb::kDwgAC1015);
    EXPECT_EQ(record->dwgOutFields(&xlate), Tavo::eOk);
    // The generic record's fields come first: the null xref block of an independent record;
    // the dimension variables follow.
    EXPECT_EQ(xlate.joined().rfind("int32:0 own:null hard:null ", 0), 0u) << xlate.joined();
    EXPECT_EQ(record->close(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

// The three versions stand for three layouts: the dictionary reference alone, an absence flag
// ahead of it, and the same with the data-storage flag added. One object is written and a second,
// empty one is filled from the same buffer.
TEST_F(ObjectFiling, DwgFieldsRoundTripAtEachLayout)
{
    const KtDbObjectId owner = addedId();
    const KtDbObjectId first = addedId();
    const KtDbObjectId second = addedId();
    const KtDbObjectId dictionary = addedId();
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(version);
        KtDbObject *source = added();
        source->setOwnerId(owner);
        // Lives on the stack for one pass of the loop, so it has to be taken off the object again
        // before the pass ends.
        TransientReactor transient;
        source->addReactor(&transient);
        source->addPersistentReactor(first);
        source->addPersistentReactor(second);
        imp(source)->setXDictionaryId(dictionary);
        LoggingMemoryFiler filer(KtDb::kFileFiler, version);
        // Entry 0 of the log is the owner and entry 1 the reactor count. Three reactors are
        // attached but only two have object ids, so the count has to be 2.
        ASSERT_EQ(source->dwgOutFields(&filer), Tavo::eOk);
        // Transient reactors are never written.
        EXPECT_EQ(filer.log[1], "int32:2");
        source->removeReactor(&transient);
        EXPECT_EQ(source->close(), Tavo::eOk);

        KtDbObject *target = added();
        filer.rewind();
        ASSERT_EQ(target->dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(target->ownerId(), owner);
        const KtDbReactorCollection *reactors = target->reactors();
        ASSERT_NE(reactors, nullptr);
        // Two reactors come back in the order in which they were added, not merely the right
        // number of them.
        ASSERT_EQ(reactors->length(), 2);
        EXPECT_EQ(reactors->entry(0)->persistentId(), first);
        EXPECT_EQ(reactors->entry(1)->persistentId(), second);
        EXPECT_EQ(imp(target)->getXDictionaryId(), dictionary);
        // The read must use up exactly what was written. A field skipped or read twice shows up
        // here even when the values compared above happen to match.
        EXPECT_EQ(filer.tell(), static_cast<long long>(filer.buffer().length()));
        EXPECT_EQ(target->close(), Tavo::eOk);
    }
}

// The data is written field by field instead of through dwgOutFields, so that it can hold reactor
// lists a real object would not file. The same target reads both records, one after the other.
TEST_F(ObjectFiling, DwgReadSkipsNullAndOwnReactorsAndStopsAtTheEndOfTheData)
{
    KtDbObject *target = added();
    const KtDbObjectId other = addedId();
    // Reactors in the data: null, the object itself, another; the object's old ones go.
    target->addPersistentReactor(addedId());
    {
        LoggingMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1018);
        (void)filer.writeSoftPointerId(KtDbObjectId());
        (void)filer.writeInt32(3);
        (void)filer.writeSoftPointerId(KtDbObjectId());
        (void)filer.writeSoftPointerId(target->objectId());
        (void)filer.writeSoftPointerId(other);
        (void)filer.writeBool(true);
        // The record now holds a null owner, a count of 3 with three references, and the flag true
        // for no extension dictionary.
        filer.rewind();
        ASSERT_EQ(target->dwgInFields(&filer), Tavo::eOk);
        ASSERT_NE(target->reactors(), nullptr);
        // Of the three references the null one and the object's own id are dropped, which leaves
        // one. The reactor attached before the read is gone as well.
        ASSERT_EQ(target->reactors()->length(), 1);
        EXPECT_EQ(target->reactors()->entry(0)->persistentId(), other);
        // A null owner from a file leaves the owner as it was.
        EXPECT_TRUE(target->ownerId().isNull());
    }
    {
        // A count far beyond the data: reading ends at the first failed read.
        LoggingMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1018);
        (void)filer.writeSoftPointerId(KtDbObjectId());
        (void)filer.writeInt32(0x7FFFFFFF);
        (void)filer.writeSoftPointerId(other);
        filer.rewind();
        // The count promises 2147483647 references and the data holds one. The first read
        // succeeds, the second fails, and its status is returned at once instead of the loop
        // running on to the count. The dictionary flag, which would come next, is not even in the
        // data.
        EXPECT_EQ(target->dwgInFields(&filer), Tavo::eEndOfFile);
        ASSERT_NE(target->reactors(), nullptr);
        EXPECT_EQ(target->reactors()->length(), 1);
    }
    EXPECT_EQ(target->close(), Tavo::eOk);
}

TEST_F(ObjectFiling, DwgReadReplacesReactorsAndR2000DictionaryWhetherTheObjectHadThemOrNot)
{
    // Each object reads the same R2000 data, once holding no reactor nor dictionary, once
    // holding both: the data's reactors and dictionary replace what it held, and a list left
    // empty goes.
    const KtDbObjectId held = addedId();
    const KtDbObjectId heldDictionary = addedId();
    const KtDbObjectId read = addedId();
    const KtDbObjectId readDictionary = addedId();

    // What the object holds before the read, and what the data brings. The outcome must depend on
    // the last two alone.
    struct Case
    {
        bool holds;
        bool dataHasReactor;
        bool dataHasDictionary;
    };

    const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, false},
                          {true, true, true},    {true, false, true}, {false, true, false}};
    for (const Case &c : cases) {
        // Reads as three digits: "101" is an object that held both, with no reactor but a
        // dictionary in the data.
        SCOPED_TRACE(std::to_string(c.holds) + std::to_string(c.dataHasReactor)
                     + std::to_string(c.dataHasDictionary));
        KtDbObject *target = added();
        if (c.holds) {
            target->addPersistentReactor(held);
            imp(target)->setXDictionaryId(heldDictionary);
        }
        // This version files the dictionary as a bare reference with no flag, so a null id in the
        // data is a value of its own and clears a dictionary the object held.
        LoggingMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1015);
        (void)filer.writeSoftPointerId(KtDbObjectId());
        (void)filer.writeInt32(c.dataHasReactor ? 1 : 0);
        // The reference must follow only when the count is 1; otherwise the reader would take it
        // for the dictionary, which is the next field.
        if (c.dataHasReactor)
            (void)filer.writeSoftPointerId(read);
        (void)filer.writeHardOwnershipId(c.dataHasDictionary ? readDictionary : KtDbObjectId());
        filer.rewind();
        ASSERT_EQ(target->dwgInFields(&filer), Tavo::eOk);
        if (c.dataHasReactor) {
            ASSERT_NE(target->reactors(), nullptr);
            ASSERT_EQ(target->reactors()->length(), 1);
            EXPECT_EQ(target->reactors()->entry(0)->persistentId(), read);
        } else {
            // The collection itself must be gone, not just empty: a null pointer is expected even
            // where the object held a reactor before.
            EXPECT_EQ(target->reactors(), nullptr);
        }
        // A dictionary held before the read does not survive: the id is either the one in the data
        // or null.
        EXPECT_EQ(imp(target)->getXDictionaryId(),
                  c.dataHasDictionary ? readDictionary : KtDbObjectId());
        EXPECT_EQ(filer.tell(), static_cast<long long>(filer.buffer().length()));
        EXPECT_EQ(target->close(), Tavo::eOk);
    }
}

TEST_F(ObjectFiling, DwgStreamReadReplacesReactorsAndDictionaryWhetherTheObjectHadThemOrNot)
{
    // The same through the loader's split filer, whose empty reactor count is taken in place:
    // R2000 files the dictionary reference alone, 2004 after its absence flag.
    const KtDbObjectId held = addedId();
    const KtDbObjectId heldDictionary = addedId();
    const KtDbObjectId read = addedId();
    const KtDbObjectId readDictionary = addedId();
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018}) {
        // Made anew for each version, and shared by the writer and the reader of each round trip,
        // so that both sides work under the same version.
        KtDbFilerController controller;
        controller.setDatabase(db);
        controller.setDwgVersion(version);
        // Eight combinations for each version, sixteen in all. Those with a count of 0 take the
        // path on which no reference follows the count.
        for (const int reactors : {0, 1})
            for (const bool dictionary : {false, true})
                for (const bool holds : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << "version " << version << " reactors " << reactors
                                 << " dictionary " << dictionary << " holds " << holds);
                    KtDbObject *target = added();
                    if (holds) {
                        target->addPersistentReactor(held);
                        imp(target)->setXDictionaryId(heldDictionary);
                    }
                    // Writes the fields in the order in which dwgInFields expects them: owner,
                    // reactor count, references, extension dictionary. The 0x1234 after them
                    // belongs to no field; it marks the spot where the read has to stop.
                    const auto write = [&](PvDwgFSplitStreamFiler &writer) {
                        (void)writer.writeSoftPointerId(KtDbObjectId());
                        (void)writer.writeInt32(reactors);
                        if (reactors != 0)
                            (void)writer.writeSoftPointerId(read);
                        // Below kDwgAC1018 the reference is written in every case, null when there
                        // is no dictionary. From there on a flag comes first, true meaning absent,
                        // and the reference follows only when the flag is false.
                        if (version < KtDb::kDwgAC1018) {
                            (void)writer.writeHardOwnershipId(dictionary ? readDictionary
                                                                         : KtDbObjectId());
                        } else {
                            (void)writer.writeBool(!dictionary);
                            if (dictionary)
                                (void)writer.writeHardOwnershipId(readDictionary);
                        }
                        (void)writer.writeInt16(0x1234);
                    };
                    splitRoundTrip(controller, version, write, [&](PvDwgFSplitStreamFiler &reader) {
                        // A fatal assertion in here leaves only the callback, so the object is
                        // still closed after splitRoundTrip returns.
                        ASSERT_EQ(target->dwgInFields(&reader), Tavo::eOk);
                        if (reactors != 0) {
                            ASSERT_NE(target->reactors(), nullptr);
                            ASSERT_EQ(target->reactors()->length(), 1);
                            EXPECT_EQ(target->reactors()->entry(0)->persistentId(), read);
                        } else {
                            EXPECT_EQ(target->reactors(), nullptr);
                        }
                        // 2004 keeps a held dictionary the data does not name.
                        const KtDbObjectId expected =
                                dictionary
                                        ? readDictionary
                                        : (holds && version >= KtDb::kDwgAC1018 ? heldDictionary
                                                                                : KtDbObjectId());
                        EXPECT_EQ(imp(target)->getXDictionaryId(), expected);
                        // The read ends where the next field starts.
                        short next = 0;
                        (void)reader.readInt16(&next);
                        // A data field read too often or left out would put the reader somewhere
                        // else and give another value. References have their own stream, so this
                        // checks the data stream alone.
                        EXPECT_EQ(next, 0x1234);
                    });
                    EXPECT_EQ(target->close(), Tavo::eOk);
                }
    }
}

TEST_F(ObjectFiling, DwgReactorCountBeyondTheStreamEndsAtItsEnd)
{
    // Stream filers read past their end without a status: a hostile count must still end there,
    // in the stream the references come from.
    KtDbObject *target = added();
    const KtDbObjectId other = addedId();
    KtDbFilerController controller;
    controller.setDatabase(db);
    controller.setDwgVersion(KtDb::kDwgAC1021);
    // Takes the base filer type so that the inline and the split writer can share it. One
    // reference stands against a count of 0x7FFFFFFF, and nothing follows, since the read must not
    // get beyond the reactors.
    auto writeRecord = [&](KtDbDwgFiler &filer) {
        (void)filer.writeSoftPointerId(KtDbObjectId());
        (void)filer.writeInt32(0x7FFFFFFF);
        (void)filer.writeSoftPointerId(other);
    };
    {
        SCOPED_TRACE("references inline");
        PvFlatMemBuf data;
        // This filer keeps references in between the data, so a single buffer is enough and its
        // end is also the end of the references.
        PvDwgFileStreamFiler writer;
        prepare(writer, controller, KtDb::kDwgAC1021);
        writer.openW(&data, &controller);
        writeRecord(writer);
        writer.close();
        data.rewind();
        PvDwgFileStreamFiler reader;
        prepare(reader, controller, KtDb::kDwgAC1021);
        reader.openR(&data, &controller);
        // The end has to be noticed by looking at the stream, because the filer's reads report no
        // failure. The one reference that was really there is still attached.
        EXPECT_EQ(target->dwgInFields(&reader), Tavo::eEndOfFile);
        ASSERT_NE(target->reactors(), nullptr);
        EXPECT_EQ(target->reactors()->length(), 1);
    }
    {
        // Here the count lies in the data stream and the reference in the other one, so the
        // position in the data says nothing about how many references are left. The end that
        // counts is that of the handle stream.
        SCOPED_TRACE("references in the handle stream");
        splitRoundTrip(controller, KtDb::kDwgAC1021, writeRecord,
                       [&](PvDwgFSplitStreamFiler &reader) {
                           EXPECT_EQ(target->dwgInFields(&reader), Tavo::eEndOfFile);
                           ASSERT_NE(target->reactors(), nullptr);
                           EXPECT_EQ(target->reactors()->length(), 1);
                       });
    }
    EXPECT_EQ(target->close(), Tavo::eOk);
}

// The four record calls must turn whatever a filer throws into a returned status, so that no
// exception reaches their caller and no failure comes back as eOk.
TEST_F(ObjectFiling, RecordsThroughAFilerThatThrowsFailWithAStatus)
{
    KtDbFilerController controller;
    controller.setDatabase(db);

    struct Case
    {
        const char *name;
        // Gets a new object, open for write, and returns the status of the one call under test.
        // The filer is built inside, so nothing is carried over from one case to the next.
        std::function<Tavo::ErrorStatus(KtDbObject *)> run;
    };

    const Case cases[] = {
            {"dwgIn of a record too short for the object",
             [&](KtDbObject *object) {
                 // Nothing is ever put into this buffer, so the first field read already lies
                 // beyond its end.
                 PvFlatMemBuf empty;
                 PvDwgProxyAuxFiler filer;
                 filer.openR(&empty, &controller, nullptr);
                 return object->dwgIn(&filer);
             }},
            {"dwgOut, a thrown status of eOk",
             [](KtDbObject *object) {
                 ThrowingMemoryFiler filer(true);
                 return object->dwgOut(&filer);
             }},
            {"dwgOut, a plain exception",
             [](KtDbObject *object) {
                 ThrowingMemoryFiler filer(false);
                 return object->dwgOut(&filer);
             }},
            {"dxfIn, a thrown status of eOk",
             [](KtDbObject *object) {
                 ThrowingDxfFiler filer(true);
                 return object->dxfIn(&filer);
             }},
            {"dxfIn, a plain exception",
             [](KtDbObject *object) {
                 ThrowingDxfFiler filer(false);
                 return object->dxfIn(&filer);
             }},
            {"dxfOut, a plain exception",
             [](KtDbObject *object) {
                 ThrowingDxfFiler filer(false);
                 return object->dxfOut(&filer);
             }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbObject *object = added();
        // Starts as eOk so that a call which throws, and so never assigns, also fails the check
        // for a failure status.
        Tavo::ErrorStatus es = Tavo::eOk;
        EXPECT_NO_THROW(es = c.run(object));
        // Which status comes out is left open; it only must not be eOk, not even where eOk is what
        // was thrown.
        EXPECT_NE(es, Tavo::eOk);
        // The failed call must leave the object in a state in which it can still be closed
        // normally.
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
}

TEST_F(ObjectFiling, DwgRecordEndsWithTheExtendedDataBlock)
{
    KtDbObject *object = added();
    LoggingMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1018);
    // dwgOut files the same fields as dwgOutFields and then the extended-data block. With no
    // extended data the block is just the closing "int16:0".
    ASSERT_EQ(object->dwgOut(&filer), Tavo::eOk);
    EXPECT_EQ(filer.joined(), "soft:null int32:0 bool:1 int16:0");
    filer.rewind();
    EXPECT_EQ(object->dwgIn(&filer), Tavo::eOk);

    // Extended data goes ahead of the closing 0: its size, its application and its items.
    resbuf *list = ktutBuildList(1001, L"APP", 1000, L"ab", RB_NONE);
    // The application has to be registered before its extended data can be set. The refused call
    // leaves the list with the test, which uses it again once APP has a record and then releases
    // it.
    EXPECT_EQ(object->setXData(list), Tavo::eRegappIdNotFound) << "no record of APP yet";
    pvXdRegisterApps(db, {L"APP"});
    ASSERT_EQ(object->setXData(list), Tavo::eOk);
    (void)ktutRelRb(list);
    // A second filer, because the first one still holds the record with the empty block that is
    // read back at the end.
    LoggingMemoryFiler written(KtDb::kFileFiler, KtDb::kDwgAC1018);
    EXPECT_EQ(object->dwgOut(&written), Tavo::eOk);
    // The 7 is the block's size, "hard" the reference to the application's record, and the last 0
    // closes the record. The items leave no entry, since they are written through calls this filer
    // does not log.
    EXPECT_EQ(written.joined(), "soft:null int32:0 bool:1 int16:7 hard int16:0");
    // A block of size 0 read back removes the extended data.
    filer.rewind();
    EXPECT_EQ(object->dwgIn(&filer), Tavo::eOk);
    // The object had extended data a moment ago. The null pointer shows that the closing 0 took it
    // away instead of being passed over.
    EXPECT_EQ(imp(object)->getXDataPtr(), nullptr);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

namespace {

// A DXF filer that logs the group codes written.
class GroupLog : public PvDbDxfFilerStub
{
public:
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override { return add(code); }

    // A null text is kept as an empty one, so each string group has an entry in texts whether or
    // not it had a value.
    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        texts.push_back(text ? text : L"");
        return add(code);
    }

    Tavo::ErrorStatus writeKtDbHandle(short code, const KtDbHandle &) override { return add(code); }

    // Reports success for every group, so the writing side runs through to its end and the log is
    // complete.
    Tavo::ErrorStatus add(short code)
    {
        codes.push_back(code);
        return Tavo::eOk;
    }

    // The two lists do not run in parallel: codes grows with each logged group, texts with string
    // groups only. An index into one is therefore no index into the other.
    std::vector<short> codes;
    std::vector<std::wstring> texts;
};

} // namespace

TEST_F(ObjectFiling, DxfGroupsOut)
{
    GroupLog bare;
    // Never added to a database, so it has no id and no handle to write.
    KtDbObject loose;
    EXPECT_EQ(loose.dxfOutFields(&bare), Tavo::eNullObjectId);
    // The missing id has to be noticed ahead of the first group, so that no half-written object
    // goes out. This also leaves the log empty for its next use.
    EXPECT_TRUE(bare.codes.empty());

    KtDbObject *object = added();
    EXPECT_EQ(object->dxfOutFields(&bare), Tavo::eOk);
    // Type name, handle and owner. An object without reactors or extension dictionary writes no
    // 102 group at all, not even an empty pair.
    EXPECT_EQ(bare.codes, (std::vector<short>{0, 5, 330}));

    imp(object)->setXDictionaryId(addedId());
    object->addPersistentReactor(addedId());
    object->addPersistentReactor(addedId());
    GroupLog full;
    EXPECT_EQ(object->dxfOut(&full), Tavo::eOk);
    // Type, handle, then the dictionary's brace group 102 360 102, the reactors' group 102 330 330
    // 102, and the owner last. The string groups are the type and the four braces, so texts[1]
    // opens the first brace group, texts[2] closes it and texts[3] opens the second.
    EXPECT_EQ(full.codes, (std::vector<short>{0, 5, 102, 360, 102, 102, 330, 330, 102, 330}));
    EXPECT_EQ(full.texts[1], L"{ACAD_XDICTIONARY");
    EXPECT_EQ(full.texts[3], L"{ACAD_REACTORS");
    EXPECT_EQ(object->close(), Tavo::eOk);

    auto *record = new KtDbDimStyleTableRecord;
    ASSERT_EQ(record->setName(L"Standard"), Tavo::eOk);
    GroupLog dimStyle;
    EXPECT_EQ(added(record)->dxfOutFields(&dimStyle), Tavo::eOk);
    // Fatal, because the next check builds a vector from the first three codes and would run past
    // the end of a shorter log.
    ASSERT_GE(dimStyle.codes.size(), 3U);
    // A dimension style writes its handle as group 105 instead of 5. Only the start is compared,
    // as the record's own groups follow.
    EXPECT_EQ(std::vector<short>(dimStyle.codes.begin(), dimStyle.codes.begin() + 3),
              (std::vector<short>{0, 105, 330}));
    EXPECT_EQ(record->close(), Tavo::eOk);
}

namespace {

// A group log that writes as a filer of the given version.
class VersionedGroupLog : public GroupLog
{
public:
    explicit VersionedGroupLog(KtDb::KtDbDwgVersion version) : m_version(version) {}

    // The group 0 text of a data table depends on the version reported here.
    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

private:
    KtDb::KtDbDwgVersion m_version;
};

// A table that knows its DXF type name, as each kind of table does.
class NamedTable : public KtDbSymbolTable
{
public:
    // Goes out as the table's group 2, where a plain KtDbSymbolTable writes an empty text.
    const wchar_t *dxfTableTypeName() const override { return L"LAYER"; }
};

// Stands in as a data table: what counts is the runtime class name it is defined with below, since
// it adds no behaviour to KtDbObject.
class PvTestDataTable : public KtDbObject
{
    KTRX_DECLARE_CLASS(PvTestDataTable)
};

KTRX_DEFINE_CLASS(PvTestDataTable, KtDbObject, L"AcDbDataTable", L"AcDbObject", 0, 0, 0, nullptr,
                  L"DATATABLE", L"PvTest")

} // namespace

TEST_F(ObjectFiling, DxfTypeGroupsOfTablesAndDataTables)
{
    KtDbObject *named = added(new NamedTable);
    GroupLog table;
    EXPECT_EQ(named->dxfOutFields(&table), Tavo::eOk);
    // The object's groups, then the table's subclass.
    EXPECT_EQ(table.codes, (std::vector<short>{0, 2, 5, 330, 100}));
    EXPECT_EQ(table.texts[1], L"LAYER");
    EXPECT_EQ(named->close(), Tavo::eOk);

    // A table that names no type still writes its group 2.
    KtDbObject *plain = added(new KtDbSymbolTable);
    GroupLog plainTable;
    EXPECT_EQ(plain->dxfOutFields(&plainTable), Tavo::eOk);
    EXPECT_EQ(plainTable.codes, (std::vector<short>{0, 2, 5, 330, 100}));
    EXPECT_EQ(plainTable.texts[1], L"");
    EXPECT_EQ(plain->close(), Tavo::eOk);

    // Registered only when the name is not taken yet. The hierarchy has to be rebuilt after rxInit
    // and before the first object of the class is used.
    if (!ktrxFindClass(L"AcDbDataTable")) {
        PvTestDataTable::rxInit();
        ktrxBuildClassHierarchy();
    }
    KtDbObject *data = added(new PvTestDataTable);
    // Taken from the class itself, so the cases below compare with whatever name it was registered
    // under.
    const wchar_t *ownName = data->isA()->dxfName();

    struct Case
    {
        KtDb::KtDbDwgVersion version;
        const wchar_t *expected;
    };

    // The versions on both sides of kDwgAC1015 write the class's own name. The replaced name thus
    // belongs to that one version, not to it and everything older.
    for (const Case &c : {Case{KtDb::kDwgAC1015, L"ACDBDATATABLE"}, Case{KtDb::kDwgAC1018, ownName},
                          Case{KtDb::kDwgAC1014, ownName}}) {
        VersionedGroupLog log(c.version);
        EXPECT_EQ(data->dxfOutFields(&log), Tavo::eOk);
        ASSERT_FALSE(log.texts.empty());
        EXPECT_EQ(log.texts[0], c.expected) << c.version;
    }
    EXPECT_EQ(data->close(), Tavo::eOk);
}

namespace {

// Objects after a header, read through the real input filer over the database.
struct DxfObjects
{
    // The stream reads from this string's memory, so it has to live at least as long. Declared
    // first, it is destroyed last, after the filer and the stream that depend on it; the order of
    // the members must stay.
    std::string bytes;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    // Wraps the given groups in a header that names the version and in an OBJECTS section. The
    // text passed in must end with a line break, since the closing groups are appended directly.
    // On return the first object's group 0 has been read, so dxfIn starts with the group after it.
    DxfObjects(KtDbDatabase *db, const std::string &objects)
    {
        const std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n0\nENDSEC\n"
                                 "0\nSECTION\n2\nOBJECTS\n"
                                 + objects + "0\nENDSEC\n0\nEOF\n";
        bytes = text;
        stream.openBytes(bytes.data(), bytes.size());
        // Not fatal, as a constructor cannot use the assertions that return.
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        // Up to the first object's group 0.
        resbuf rb{};
        // Stays 0 until the name OBJECTS has been seen, so the group 0 lines of the header section
        // do not end the search.
        int sections = 0;
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            // The code is checked before the text: only with a string group does resval hold a
            // string pointer that may be compared.
            if (rb.restype == 2 && std::wcscmp(rb.resval.rstring, L"OBJECTS") == 0)
                ++sections;
            else if (sections && rb.restype == 0)
                break;
        }
    }
};

} // namespace

TEST_F(ObjectFiling, DxfGroupsInThroughTheInputFiler)
{
    KtDbObject *object = added();
    // Reactors (one null), a nested brace group and the extension dictionary; the object's
    // fields end at its first subclass marker, which leaves groups unread.
    DxfObjects in(
            db,
            "0\nXRECORD\n5\n1F\n102\n{ACAD_REACTORS\n330\nC\n330\n0\n102\n{INNER\n330\nE\n102\n}\n"
            "102\n}\n102\n{ACAD_XDICTIONARY\n360\nD\n102\n}\n330\nC\n"
            "100\nAcDbDictionary\n281\n1\n0\nDICTIONARY\n5\n20\n330\nC\n");
    // The groups 100 and 281 belong to a subclass that a plain object does not read, so they are
    // left over and the status says so. The common fields have been read all the same.
    EXPECT_EQ(object->dxfIn(in.filer.get()), Tavo::eSomeInputDataLeftUnread);
    EXPECT_EQ(in.filer->handle(), KtDbHandle(0x1F));
    KtDbObjectId c, d, e;
    // The text names its references by handle. They are looked up after the read to get the ids
    // that the object's fields are compared with.
    ASSERT_EQ(db->getKtDbObjectId(c, false, KtDbHandle(0xC)), Tavo::eOk);
    ASSERT_EQ(db->getKtDbObjectId(d, false, KtDbHandle(0xD)), Tavo::eOk);
    ASSERT_EQ(db->getKtDbObjectId(e, false, KtDbHandle(0xE)), Tavo::eOk);
    // Group 330 has two meanings: inside the reactors' braces it is a reactor, outside any braces
    // it is the owner.
    EXPECT_EQ(object->ownerId(), c);
    EXPECT_EQ(imp(object)->getXDictionaryId(), d);
    ASSERT_NE(object->reactors(), nullptr);
    // The reactors' group holds C, 0 and E. The null handle is dropped, while E counts although it
    // sits in the nested group: the brace that closes INNER must not end the reactors' group
    // around it.
    ASSERT_EQ(object->reactors()->length(), 2);
    EXPECT_EQ(object->reactors()->entry(0)->persistentId(), c);
    EXPECT_EQ(object->reactors()->entry(1)->persistentId(), e);

    // An object whose groups all belong to the common part reads to its end.
    in.filer->resetFilerStatus();
    resbuf rb{};
    // Skips what the first object left unread and stops once the next object's group 0 has been
    // taken, the same position in which the constructor left the filer.
    while (in.filer->readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
    }
    KtDbObject *second = added();
    // Handle and owner are all this object has, and the group 0 after them ends it, so nothing is
    // left unread.
    EXPECT_EQ(second->dxfIn(in.filer.get()), Tavo::eOk);
    EXPECT_EQ(in.filer->handle(), KtDbHandle(0x20));
    EXPECT_EQ(second->ownerId(), c);
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(second->close(), Tavo::eOk);
}

TEST_F(ObjectFiling, DxfReadReplacesPersistentReactorsWhetherTheObjectHadThemOrNot)
{
    const KtDbObjectId held = addedId();
    KtDbObjectId c;
    for (const bool hadOne : {false, true}) {
        for (const bool fileHasOne : {false, true}) {
            SCOPED_TRACE(testing::Message() << "held " << hadOne << ", in the file " << fileHasOne);
            KtDbObject *object = added();
            if (hadOne)
                object->addPersistentReactor(held);
            // A second object follows so that the first one ends at a group 0 within the section.
            // The owner is present in every case; only the reactors' group comes and goes.
            DxfObjects in(db, std::string("0\nXRECORD\n5\n1F\n")
                                      + (fileHasOne ? "102\n{ACAD_REACTORS\n330\nC\n102\n}\n" : "")
                                      + "330\nC\n0\nDICTIONARY\n5\n20\n330\nC\n");
            EXPECT_EQ(object->dxfIn(in.filer.get()), Tavo::eOk);
            ASSERT_EQ(db->getKtDbObjectId(c, false, KtDbHandle(0xC)), Tavo::eOk);
            EXPECT_EQ(object->ownerId(), c);
            if (fileHasOne) {
                ASSERT_NE(object->reactors(), nullptr);
                ASSERT_EQ(object->reactors()->length(), 1);
                EXPECT_EQ(object->reactors()->entry(0)->persistentId(), c);
            } else {
                // Either form of having no reactors is accepted here, whereas the DWG tests insist
                // on a null collection.
                EXPECT_TRUE(object->reactors() == nullptr || object->reactors()->length() == 0);
            }
            EXPECT_EQ(object->close(), Tavo::eOk);
        }
    }
}

TEST_F(ObjectFiling, CommonGroupsOfEveryObjectOfTheTextCorpus)
{
    // The skip macro returns from the test, so without a corpus none of the expectations below are
    // evaluated.
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    const PvDbDxfCorpusCount count =
            pvDbWalkDxfCorpus([](const std::wstring &, PvDbGroupKeepingInFiler &filer) {
                // Not in any database: only the reading of the fields is under test, and the
                // object is thrown away after each call.
                KtDbObject object;
                // Has to be set before the read, so that it stops at the first subclass marker and
                // the code it stopped at can be checked.
                filer.haltAtClassBoundries(true);
                EXPECT_EQ(object.dxfInFields(&filer), Tavo::eOk);
                EXPECT_EQ(filer.filerStatus(), Tavo::eOk);
                // Either 100, where the object's first subclass begins, or 0, where an object
                // without one gives way to the next.
                const short halted = filer.getCurrentGroupCode();
                EXPECT_TRUE(halted == 100 || halted == 0) << halted;
                // Follows the braces of the 102 groups that were read: "{" adds one, "}" takes one
                // off. Below 0 a group would have been closed that was never opened; other than 0
                // at the end, the read would have stopped inside a group.
                int depth = 0;
                for (std::size_t i = 0; i < filer.read.size(); ++i) {
                    if (filer.read[i] != 102)
                        continue;
                    if (!filer.texts[i].empty() && filer.texts[i][0] == L'{')
                        ++depth;
                    else if (!filer.texts[i].empty() && filer.texts[i][0] == L'}')
                        --depth;
                    EXPECT_GE(depth, 0);
                }
                EXPECT_EQ(depth, 0);
                // HasFailure looks at the whole test so far, so after the first failed expectation
                // this callback returns false from then on.
                return !::testing::Test::HasFailure();
            });
    // Lower bounds, so that a walk which finds next to nothing does not pass merely because
    // nothing was checked.
    EXPECT_GT(count.files, 50);
    EXPECT_GT(count.objects, 1000);
}

TEST_F(ObjectFiling, ClassNumberForDwgOut)
{
    KtDbClassDictionary *map = KtDbDwgClassMap::ktdbDwgClassMap();
    auto *record = new KtDbDimStyleTableRecord;
    added(record);
    const unsigned short fixed = map->getClassIdByRxClass(record->isA());
    ASSERT_LE(fixed, 76);
    // A class with a low fixed number keeps it even for a version as old as kDwgAC1009.
    EXPECT_EQ(imp(record)->classId4DwgOut(KtDb::kDwgAC1009), fixed);
    EXPECT_EQ(record->close(), Tavo::eOk);

    // A class numbered 80 fits only above 2000; written to 2000 it takes the drawing's number.
    KtRxClass *eighty = map->getRxClassAtClassId(80);
    // The result is null when there is no such class, when it cannot create an instance, or when
    // the instance is no database object. The part above has been checked by then, and only the
    // rest is skipped.
    auto *object = eighty ? dynamic_cast<KtDbObject *>(eighty->create()) : nullptr;
    if (!object)
        GTEST_SKIP() << "no creatable class numbered 80";
    added(object);
    KtDbClassDictionaryEx *own = KtDbSystemInternals::getImpDatabase(db)->classDictionary();
    ASSERT_NE(own, nullptr);
    (void)own->addClass(eighty);
    // The number the drawing has given the class, which exists only after addClass has entered it
    // in the database's own dictionary.
    const unsigned short drawing = own->getClassIdByRxClass(eighty);
    // The same object gets two numbers: 80 at kDwgAC1018, the drawing's own at kDwgAC1015.
    EXPECT_EQ(imp(object)->classId4DwgOut(KtDb::kDwgAC1018), 80);
    EXPECT_EQ(imp(object)->classId4DwgOut(KtDb::kDwgAC1015), drawing);
    EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST_F(ObjectFiling, DxfGroupsRoundTripThroughTheTextFilers)
{
    KtDbObject *object = added();
    const KtDbObjectId owner = addedId();
    const KtDbObjectId reactor = addedId();
    const KtDbObjectId dictionary = addedId();
    object->setOwnerId(owner);
    object->addPersistentReactor(reactor);
    imp(object)->setXDictionaryId(dictionary);
    PvTempDir dir;
    const std::string path = dir.path() + "/object.dxf";
    {
        // In a scope of its own, so that the filer is destroyed, and the file complete, before the
        // text is read back.
        KtDbDxfOutFiler out(std::wstring(path.begin(), path.end()).c_str(), db);
        ASSERT_EQ(object->dxfOut(&out), Tavo::eOk);
    }
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // A missing dictionary group gives npos, the largest value, and fails here. A missing
    // reactors' group would give npos on the right and pass, which is why it gets a check of its
    // own next.
    EXPECT_LT(text.find("{ACAD_XDICTIONARY"), text.find("{ACAD_REACTORS")) << text;
    EXPECT_NE(text.find("{ACAD_REACTORS"), std::string::npos) << text;
    EXPECT_EQ(object->close(), Tavo::eOk);

    // Read back into another object of the same database: same owner, reactor and dictionary.
    KtDbObject *target = added();
    // The written text starts with the object's group 0 and has neither header nor section, so it
    // fits straight into the wrapper.
    DxfObjects in(db, text);
    EXPECT_EQ(target->dxfIn(in.filer.get()), Tavo::eOk);
    // Group 5 carries the handle of the object that was written, not that of the one reading it.
    EXPECT_EQ(in.filer->handle(), object->objectId().handle());
    EXPECT_EQ(target->ownerId(), owner);
    EXPECT_EQ(imp(target)->getXDictionaryId(), dictionary);
    ASSERT_NE(target->reactors(), nullptr);
    ASSERT_EQ(target->reactors()->length(), 1);
    EXPECT_EQ(target->reactors()->entry(0)->persistentId(), reactor);
    EXPECT_EQ(target->close(), Tavo::eOk);
}

TEST_F(ObjectFiling, ComposeForLoadKeepsOnlyADictionaryAsExtensionDictionary)
{
    auto *dictionary = new KtDbDictionary;
    added(dictionary);
    const KtDbObjectId dictionaryId = dictionary->objectId();
    ASSERT_EQ(dictionary->close(), Tavo::eOk);
    const KtDbObjectId plain = addedId();
    auto *erased = new KtDbDictionary;
    added(erased);
    const KtDbObjectId erasedId = erased->objectId();
    // The id remains valid after this but names an erased object.
    ASSERT_EQ(erased->erase(true), Tavo::eOk);
    ASSERT_EQ(erased->close(), Tavo::eOk);

    struct Case
    {
        KtDbObjectId xdict;
        KtDb::KtDbDwgVersion version;
        // True when the id must come through unchanged, false when it must have been reset to
        // null.
        bool kept;
    };

    // The plain object shows that the version matters: its id is cleared at kDwgAC1015, because it
    // is no dictionary, and left alone at kDwgAC1009. The id of the erased dictionary is expected
    // to stay.
    const Case cases[] = {
            {dictionaryId, KtDb::kDwgAC1015, true},
            {plain, KtDb::kDwgAC1015, false},
            // A dictionary erased while its owner composed is none.
            {erasedId, KtDb::kDwgAC1015, true},
            // R12 drawings have no extension dictionaries to compose.
            {plain, KtDb::kDwgAC1009, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        KtDbObject *object = added();
        imp(object)->setXDictionaryId(c.xdict);
        // Dropping an unsuitable id does not count as an error: the status is eOk in all four
        // cases.
        EXPECT_EQ(imp(object)->composeForLoad(object, 0, c.version), Tavo::eOk);
        EXPECT_EQ(imp(object)->getXDictionaryId(), c.kept ? c.xdict : KtDbObjectId());
        EXPECT_EQ(object->close(), Tavo::eOk);
    }
}
