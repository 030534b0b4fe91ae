// Dictionaries: key order, entries, iterators, audit, and DWG and DXF filing.
#include "KtDbDictionary.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbDwgUndoFiler.h"
#include "KtDbDxfInFiler.h"
#include "KtDbDxfInputStreamImp.h"
#include "KtDbDxfOutFiler.h"
#include "KtDbFilerController.h"
#include "KtDbImpDictionary.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSystemInternals.h"
#include "KtRxModuleGlobal.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDwgR21FSplitStreamFiler.h"
#include "PvDwgStreamFiler.h"
#include "PvFlatMemBuf.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// Both steps are guarded, so the fixture's SetUp and the corpus test can each call this without
// knowing whether another test ran first. The runtime system has to exist before the classes are
// registered with it.
void startDictionaryRuntime()
{
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    // The flag lives as long as the process, not the test, so registration happens once however
    // many tests run.
    static bool registered = false;
    if (!registered) {
        ktdbRxInitPredefinedClasses();
        registered = true;
    }
}

// The in-memory filer with a chosen type and version.
class DictMemoryFiler : public KtDbDwgFilerBase<KtDbMemoryBlockBuffer>
{
public:
    DictMemoryFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type), m_version(version) {}

    // The type selects the record layout a dictionary writes and expects. In the tests below a
    // kCopyFiler record carries the counter of anonymous keys, whereas the hand-made kFileFiler
    // record has none.
    int filerType() const override { return m_type; }

    Tavo::ErrorStatus dwgVersion(KtDb::KtDbDwgVersion &version,
                                 KtDb::MaintenanceReleaseVersion &release) const override
    {
        version = m_version;
        release = KtDb::kMaintenanceReleaseCurrent;
        return Tavo::eOk;
    }

    // Writing and reading share one buffer and one position. Call this between dwgOutFields and
    // dwgInFields, or the read would start behind the last byte written.
    void rewind() { (void)buffer().setPosition(0); }

private:
    int m_type;
    KtDb::KtDbDwgVersion m_version;
};

// Objects after a header, read through the real input filer over the database.
struct DictDxfObjects
{
    // The member order matters: members are destroyed in reverse, so the filer goes before the
    // stream it points to, and the stream before the text it was opened on.
    std::string bytes;
    KtDbDxfInputStreamImp stream;
    std::unique_ptr<KtDbDxfInFiler> filer;

    // Takes complete records, each group ending in a newline, since the closing ENDSEC is appended
    // directly. On return the 0 group with the first record's type name is already consumed, so a
    // following dxfIn starts at the record's next group, such as its handle in group 5.
    DictDxfObjects(KtDbDatabase *db, const std::string &objects)
    {
        bytes = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1018\n0\nENDSEC\n"
                "0\nSECTION\n2\nOBJECTS\n"
                + objects + "0\nENDSEC\n0\nEOF\n";
        stream.openBytes(bytes.data(), bytes.size());
        EXPECT_EQ(stream.setUp(), Tavo::eOk);
        EXPECT_EQ(stream.preParseHeader(false), Tavo::eOk);
        filer = std::make_unique<KtDbDxfInFiler>(&stream, nullptr, db);
        resbuf rb{};
        int sections = 0;
        // Runs through the header to the section name, then stops at the next 0 group. With "0
        // DICTIONARY, 5 7F" after OBJECTS, the name sets sections to 1, "0 DICTIONARY" breaks the
        // loop, and the next group read is 5. The 0 groups before OBJECTS do not stop it because
        // sections is still 0.
        while (filer->readResBuf(&rb) == Tavo::eOk) {
            if (rb.restype == 2 && std::wcscmp(rb.resval.rstring, L"OBJECTS") == 0)
                ++sections;
            else if (sections && rb.restype == 0)
                break;
        }
    }
};

// An audit record that keeps the values of the printed errors.
class RecordingAuditInfo : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // Drops the first argument and keeps the other three in the order the audit test indexes them:
    // value, validation, default. None of the three may be null, since each is turned into a
    // std::wstring. The using declaration above keeps other overloads of the base visible, which
    // this override would otherwise hide.
    void printError(const wchar_t *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *defaultValue) override
    {
        lines.push_back({value, validation, defaultValue});
    }

    // One element per printed error. Audits append and nothing here empties it, so a test that
    // reuses the record clears it between audits.
    std::vector<std::vector<std::wstring>> lines;
};

// Returns the keys in iterator order, so comparing the result with a list checks the sort order
// along with the contents. The iterator belongs to the caller and is freed on return. name() is
// null once the iterator is done, hence done() is asked first.
std::vector<std::wstring> keysOf(const KtDbDictionary *dict)
{
    std::vector<std::wstring> keys;
    std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
    for (; !it->done(); it->next())
        keys.emplace_back(it->name());
    return keys;
}

// Each test starts with an empty dictionary that is in the database and open for write. A test
// that closes it must either open it again into dict or set dict to null, because TearDown closes
// whatever dict points to.
class KtDbDictionaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startDictionaryRuntime();
        db = new KtDbDatabase(false, true);
        dict = newDictionary(new KtDbDictionary);
    }

    // The dictionary is closed while its database still exists. A null dict means the test has
    // closed it already.
    void TearDown() override
    {
        if (dict) {
            EXPECT_EQ(dict->close(), Tavo::eOk);
        }
        delete db;
    }

    // Adds object to the database; it stays open for write.
    template <class T> T *newDictionary(T *object)
    {
        // The id is not returned, because callers can ask the object itself through objectId().
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        return object;
    }

    // Stores a new dictionary under key and closes it.
    KtDbObjectId store(KtDbDictionary *into, const wchar_t *key)
    {
        auto *entry = new KtDbDictionary;
        KtDbObjectId id;
        // EXPECT is used because a function that returns a value cannot contain ASSERT. It also
        // lets the cleanup below run when setAt fails.
        EXPECT_EQ(into->setAt(key, entry, id), Tavo::eOk);
        // The id tells who owns the new object. If it is null, setAt failed before adding it to
        // the database, so it is deleted here. Otherwise the database owns it and it may only be
        // closed.
        if (entry->objectId().isNull()) {
            delete entry;
        } else {
            EXPECT_EQ(entry->close(), Tavo::eOk);
        }
        return id;
    }

    KtDbDatabase *db = nullptr;
    KtDbDictionary *dict = nullptr;
};

} // namespace

TEST(KtDbDictContainer, KeysCompareWithoutCaseAndAnonymousKeysByNumber)
{
    struct Case
    {
        const wchar_t *a;
        const wchar_t *b;
        int order; // -1 a first, 0 the same key, 1 b first
    };

    // "*A10" equals "*a010" because case and leading zeros do not count, and equals "*A10X"
    // because text after the digits is ignored. The letter is compared before the number, so "*A6"
    // precedes "*B5", and a key without a number precedes a numbered one. 4294967297 is 2^32 + 1,
    // whose low 32 bits are 1, so it sorts before "*A2".
    const Case cases[] = {
            {L"abc", L"ABC", 0},           {L"STANDARD", L"Standard", 0},
            {L"*A2", L"*A10", -1},         {L"*A10", L"*a010", 0},
            {L"*A10", L"*A10X", 0},        {L"*A6", L"*B5", -1},
            {L"*A", L"*A1", -1},           {L"A2", L"A10", 1}, // plain keys compare as text
            {L"*A4294967297", L"*A2", -1},                     // the low 32 bits of the number
    };
    const KtDbDictContainer::lessNoCase less;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::wstring(c.a) + L" " + c.b);
        // The comparator only answers "less", so it is asked both ways round. Two keys of which
        // neither is less than the other count as the same key.
        const int order = less(c.a, c.b) ? -1 : (less(c.b, c.a) ? 1 : 0);
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(KtDbDictionaryTest, KeysFindEntriesWithoutCase)
{
    const KtDbObjectId first = store(dict, L"abc");
    KtDbObjectId id;
    EXPECT_EQ(dict->getAt(L"ABC", id), Tavo::eOk);
    EXPECT_EQ(id, first);
    EXPECT_EQ(dict->getAt(L"", id), Tavo::eInvalidKey);
    // id still held the first entry from the lookup above, so this shows that a failed getAt
    // clears its output and does not leave an old id behind.
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(dict->getAt(nullptr, id), Tavo::eInvalidKey);
    EXPECT_EQ(dict->getAt(L"abd", id), Tavo::eKeyNotFound);
    KtDbObject *object = nullptr;
    EXPECT_EQ(dict->getAt(L"Abc", object, KtDb::kForRead), Tavo::eOk);
    ASSERT_NE(object, nullptr);
    // Must be closed before the next store: replacing an entry opens the old object for write,
    // which fails while a reader holds it.
    EXPECT_EQ(object->close(), Tavo::eOk);

    // Storing under ABC replaces the entry's object and erases the old one; the key stays abc.
    const KtDbObjectId second = store(dict, L"ABC");
    EXPECT_EQ(dict->numEntries(), 1);
    EXPECT_TRUE(first.isErased());
    EXPECT_TRUE(dict->has(second));
    EXPECT_FALSE(dict->has(first));
    KtString name;
    EXPECT_EQ(dict->nameAt(second, name), Tavo::eOk);
    EXPECT_STREQ(name.kwszPtr(), L"abc");
    EXPECT_EQ(dict->nameAt(first, name), Tavo::eKeyNotFound);
    // name held "abc" from the call before, so a failed nameAt empties the string.
    EXPECT_TRUE(name.isEmpty());
    wchar_t *copy = nullptr;
    EXPECT_EQ(dict->nameAt(second, copy), Tavo::eOk);
    EXPECT_STREQ(copy, L"abc");
    // This overload of nameAt hands over a copy that the caller releases with free, not with
    // delete.
    free(copy);

    // The stored object is owned by the dictionary, which is its persistent reactor.
    KtDbObject *entry = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(entry, second, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(entry->ownerId(), dict->objectId());
    EXPECT_TRUE(entry->hasPersistentReactor(dict->objectId()));
    EXPECT_EQ(entry->close(), Tavo::eOk);
}

TEST_F(KtDbDictionaryTest, SetAtRefusesBadInput)
{
    KtDbObjectId id;
    // One object serves all the refused calls. None of them may add it to a database, which is why
    // the test can still delete it at the end.
    auto *object = new KtDbDictionary;
    EXPECT_EQ(dict->setAt(L"", object, id), Tavo::eInvalidKey);
    EXPECT_EQ(dict->setAt(nullptr, object, id), Tavo::eInvalidKey);
    EXPECT_EQ(dict->setAt(L"k", nullptr, id), Tavo::eNullEntityPointer);
    // It may live on the stack because it never joins a database, which would take over its
    // ownership.
    KtDbDictionary loose; // in no database
    EXPECT_EQ(loose.setAt(L"k", object, id), Tavo::eNoDatabase);
    EXPECT_TRUE(object->objectId().isNull());
    delete object;

    // An object with an id must be open for write.
    const KtDbObjectId stored = store(dict, L"k");
    // This reader stays open until the end of the test. It serves first as an object that is not
    // open for write, then as the lock that makes the replacement of its entry fail.
    KtDbObject *reader = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(reader, stored, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(dict->setAt(L"other", reader, id), Tavo::eNotOpenForWrite);
    // Replacing an entry whose object cannot be opened for write fails before the new object
    // is added: it is neither in the database nor an entry.
    auto *replacement = new KtDbDictionary;
    // "K" finds the entry stored as "k", so this takes the replacing path and not that of a new
    // key.
    EXPECT_NE(dict->setAt(L"K", replacement, id), Tavo::eOk);
    EXPECT_TRUE(replacement->objectId().isNull());
    EXPECT_TRUE(id.isNull());
    delete replacement;
    EXPECT_EQ(reader->close(), Tavo::eOk);
    EXPECT_FALSE(stored.isErased());
    EXPECT_EQ(dict->numEntries(), 1);
}

TEST_F(KtDbDictionaryTest, AnonymousKeysAreGeneratedInOrder)
{
    // Each of these keys begins with an asterisk and is replaced by the next generated one. The
    // letters and number passed in are not used: "*X12" is the third such key and becomes "*A2".
    // Numbering through setAt starts at 0.
    store(dict, L"*");
    store(dict, L"*U");
    store(dict, L"*X12");
    EXPECT_EQ(keysOf(dict), (std::vector<std::wstring>{L"*A0", L"*A1", L"*A2"}));
    // Brings the highest number to 10, the first with two digits. In text order "*A10" would come
    // right after "*A1" and the last key would be "*A9".
    for (int i = 3; i <= 10; ++i)
        store(dict, L"*");
    const std::vector<std::wstring> keys = keysOf(dict);
    EXPECT_EQ(keys[2], L"*A2");
    EXPECT_EQ(keys.back(), L"*A10"); // by number, not as text
}

TEST_F(KtDbDictionaryTest, SetNameMovesOnlyToAFreeKey)
{
    store(dict, L"abc");
    store(dict, L"def");
    // The new key is looked up without case, so "ABC" counts as taken by the very entry that is to
    // be renamed.
    EXPECT_FALSE(dict->setName(L"abc", L"ABC"));
    EXPECT_FALSE(dict->setName(L"abc", L""));
    EXPECT_FALSE(dict->setName(L"abc", L"DEF"));
    EXPECT_FALSE(dict->setName(L"xyz", L"new"));
    EXPECT_TRUE(dict->setName(L"abc", L"new"));
    // Besides the one successful rename, this shows that the refused calls before it changed
    // nothing.
    EXPECT_EQ(keysOf(dict), (std::vector<std::wstring>{L"def", L"new"}));
}

TEST_F(KtDbDictionaryTest, RemovingKeepsTheObjectAndMovesIteratorsOn)
{
    const KtDbObjectId a = store(dict, L"a");
    const KtDbObjectId b = store(dict, L"b");
    store(dict, L"c");
    // Created before the removals, because the test is about a live iterator following changes in
    // its dictionary.
    std::unique_ptr<KtDbDictionaryIterator> it(dict->newIterator());
    ASSERT_TRUE(it->setPosition(b));
    EXPECT_STREQ(it->name(), L"b");

    KtDbObjectId removed;
    EXPECT_EQ(dict->remove(L"B", removed), Tavo::eOk);
    EXPECT_EQ(removed, b);
    // The iterator stood on the removed entry and now stands on its successor without a call to
    // next(). A loop that removes the current entry and then calls next() would therefore skip
    // one.
    EXPECT_STREQ(it->name(), L"c");
    EXPECT_FALSE(b.isErased());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, b, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(object->hasPersistentReactor(dict->objectId()));
    EXPECT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(dict->remove(L"b"), Tavo::eKeyNotFound);
    EXPECT_EQ(dict->remove(b), Tavo::eKeyNotFound);

    // The last entry removed by id: the iterator is done.
    EXPECT_EQ(dict->remove(it->objectId()), Tavo::eOk);
    EXPECT_TRUE(it->done());
    EXPECT_EQ(it->name(), nullptr);
    EXPECT_TRUE(it->objectId().isNull());
    EXPECT_EQ(it->getObject(object, KtDb::kForRead), Tavo::eIteratorDone);
    // object still held the address of the object closed above, so getObject must null its output
    // when the iterator is done.
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(it->next());
    EXPECT_FALSE(it->setPosition(KtDbObjectId()));
    // A finished iterator is not spent: setPosition with the id of an entry that is left puts it
    // back to work.
    EXPECT_TRUE(it->setPosition(a));
    EXPECT_EQ(dict->numEntries(), 1);
}

TEST_F(KtDbDictionaryTest, ErasingAnEntryObjectOrTheDictionary)
{
    const KtDbObjectId a = store(dict, L"a");
    const KtDbObjectId b = store(dict, L"b");
    // The object is erased while the test does not hold the dictionary open. The pointer in dict
    // is kept and is asked for its id below.
    EXPECT_EQ(dict->close(), Tavo::eOk);

    // The dictionary hears the erase of its entry object and drops the entry.
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, a, KtDb::kForWrite), Tavo::eOk);
    EXPECT_EQ(object->erase(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, dict->objectId(), KtDb::kForWrite), Tavo::eOk);
    // dict is set again so that the checks below and TearDown work on the dictionary as it is now
    // open.
    dict = KtDbDictionary::cast(opened);
    EXPECT_FALSE(dict->has(L"a"));
    EXPECT_EQ(dict->numEntries(), 1);

    // Erasing the dictionary erases what it owns.
    EXPECT_EQ(dict->erase(), Tavo::eOk);
    EXPECT_TRUE(b.isErased());
    EXPECT_EQ(dict->numEntries(), 0);
}

TEST_F(KtDbDictionaryTest, AnObjectMovedToAnotherDictionaryIsWatchedByItsNewOwner)
{
    const KtDbObjectId a = store(dict, L"a");
    // Kept because dict is nulled below, while the reactor check further down still needs the old
    // owner's id.
    const KtDbObjectId former = dict->objectId();
    EXPECT_EQ(dict->close(), Tavo::eOk);
    // Keeps TearDown from closing the dictionary a second time.
    dict = nullptr;
    auto *other = newDictionary(new KtDbDictionary);
    const KtDbObjectId otherId = other->objectId();
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, a, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId stored;
    // The object already has an id and an owner. setAt accepts it because it is open for write,
    // then changes the owner and moves the persistent reactor from the former dictionary to this
    // one. Without the reactor, the new owner would not hear of the erase below.
    ASSERT_EQ(other->setAt(L"moved", object, stored), Tavo::eOk);
    EXPECT_EQ(object->ownerId(), otherId);
    EXPECT_FALSE(object->hasPersistentReactor(former));
    EXPECT_TRUE(object->hasPersistentReactor(otherId));
    EXPECT_EQ(other->close(), Tavo::eOk);

    // Erasing it takes it out of the dictionary that holds it now.
    EXPECT_EQ(object->erase(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    KtDbObject *opened = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(opened, otherId, KtDb::kForRead), Tavo::eOk);
    EXPECT_FALSE(KtDbDictionary::cast(opened)->has(L"moved"));
    EXPECT_EQ(opened->close(), Tavo::eOk);
}

TEST_F(KtDbDictionaryTest, IteratorsOutlivingTheirDictionaryAreDetached)
{
    // In no database, so the test owns it and can delete it while the iterator still exists.
    auto *loose = new KtDbDictionary;
    KtDbDictionaryIterator *it = loose->newIterator();
    delete loose;
    // Deleting the dictionary turns the iterator into a finished one: it answers as at the end and
    // does not reach into the freed dictionary.
    EXPECT_TRUE(it->done());
    EXPECT_EQ(it->name(), nullptr);
    KtDbObject *object = nullptr;
    EXPECT_EQ(it->getObject(object, KtDb::kForRead), Tavo::eIteratorDone);
    EXPECT_FALSE(it->next());
    delete it;
}

TEST_F(KtDbDictionaryTest, AuditReportsABadMergeStyleAndEntriesThatDoNotOpen)
{
    RecordingAuditInfo auditInfo;
    // The setter takes any value without a check, so the range 0..5 is enforced only by the audit.
    dict->setMergeStyle(static_cast<KtDb::DuplicateRecordCloning>(7));
    EXPECT_EQ(dict->audit(&auditInfo), Tavo::eLeftErrorsUnfixed);
    EXPECT_EQ(auditInfo.numErrors(), 1);
    ASSERT_EQ(auditInfo.lines.size(), 1u);
    EXPECT_EQ(auditInfo.lines[0],
              (std::vector<std::wstring>{L"Duplicate record cloning (merge) flag (7)", L"Not 0..5",
                                         L"Set to 1"}));
    // Without fixing, the audit reports the value it would set but leaves the field as it was.
    EXPECT_EQ(dict->mergeStyle(), 7);

    // The same record now goes through an audit that fixes. The flag becomes 1, and the audit
    // after it finds nothing more to report.
    auditInfo.setFixErrors(true);
    EXPECT_EQ(dict->audit(&auditInfo), Tavo::eFixedAllErrors);
    EXPECT_EQ(auditInfo.numFixes(), 1);
    EXPECT_EQ(dict->mergeStyle(), 1);
    EXPECT_EQ(dict->audit(&auditInfo), Tavo::eOk);

    // An entry erased without the dictionary hearing of it is invalid and removed.
    const KtDbObjectId a = store(dict, L"a");
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, a, KtDb::kForWrite), Tavo::eOk);
    // This cuts the notification. With the reactor in place, the erase would take the entry out of
    // the dictionary and the audit would have nothing to find.
    EXPECT_EQ(object->removePersistentReactor(dict->objectId()), Tavo::eOk);
    EXPECT_EQ(object->erase(), Tavo::eOk);
    EXPECT_EQ(object->close(), Tavo::eOk);
    ASSERT_TRUE(dict->has(L"a"));
    // The record still holds the lines of the two merge style audits, which would spoil the count
    // below.
    auditInfo.lines.clear();
    EXPECT_EQ(dict->audit(&auditInfo), Tavo::eFixedAllErrors);
    ASSERT_EQ(auditInfo.lines.size(), 1u);
    // rfind with position 0 can only match at the start, so this tests the prefix and leaves the
    // rest of the text open.
    EXPECT_EQ(auditInfo.lines[0][0].rfind(L"Entry object ", 0), 0u);
    EXPECT_EQ(auditInfo.lines[0][1], L"Invalid");
    EXPECT_EQ(auditInfo.lines[0][2], L"Removed");
    EXPECT_FALSE(dict->has(L"a"));

    // Without audit record nothing is examined.
    dict->setMergeStyle(static_cast<KtDb::DuplicateRecordCloning>(9));
    EXPECT_EQ(dict->audit(nullptr), Tavo::eInvalidInput);
    EXPECT_EQ(dict->mergeStyle(), 9);
}

TEST_F(KtDbDictionaryTest, DwgFieldsRoundTripThroughTheMemoryAndStreamFilers)
{
    // The keys go in out of order and in mixed case to show the sorting. "*" becomes "*A0" and
    // raises the counter to 1, the value checked on the copy.
    store(dict, L"beta");
    store(dict, L"Alpha");
    store(dict, L"*");
    dict->setMergeStyle(KtDb::kDrcXrefMangleName);
    dict->setTreatElementsAsHard(true);

    // The copy filer keeps keys, counter and flag.
    DictMemoryFiler copy(KtDb::kCopyFiler, KtDb::kDwgCurrent);
    ASSERT_EQ(dict->dwgOutFields(&copy), Tavo::eOk);
    copy.rewind();
    auto *back = newDictionary(new KtDbDictionary);
    ASSERT_EQ(back->dwgInFields(&copy), Tavo::eOk);
    EXPECT_EQ(keysOf(back), (std::vector<std::wstring>{L"*A0", L"Alpha", L"beta"}));
    EXPECT_EQ(back->mergeStyle(), 3);
    EXPECT_TRUE(back->isTreatElementsAsHard());
    EXPECT_EQ(KtDbSystemInternals::getImpObject(back) != nullptr, true);
    EXPECT_EQ(static_cast<KtDbImpDictionary *>(KtDbSystemInternals::getImpObject(back))
                      ->anonymousCounter(),
              1u);

    // The bit stream filer.
    PvFlatMemBuf buf;
    PvDwgStreamFiler writer;
    (void)writer.setDatabase(db);
    writer.openW(&buf);
    ASSERT_EQ(dict->dwgOutFields(&writer), Tavo::eOk);
    writer.close();
    PvDwgStreamFiler reader;
    (void)reader.setDatabase(db);
    reader.openR(&buf);
    auto *streamed = newDictionary(new KtDbDictionary);
    ASSERT_EQ(streamed->dwgInFields(&reader), Tavo::eOk);
    // Comparing with the source dictionary shows that this filer keeps "*A0" as well, unlike the
    // file record in the next test, whose anonymous keys get new numbers.
    EXPECT_EQ(keysOf(streamed), keysOf(dict));
    EXPECT_EQ(streamed->mergeStyle(), 3);
    EXPECT_EQ(back->close(), Tavo::eOk);
    EXPECT_EQ(streamed->close(), Tavo::eOk);
}

TEST_F(KtDbDictionaryTest, DwgFileReadNumbersAnonymousKeysAnewAndSkipsNullEntries)
{
    // A record as a drawing file holds it: the common fields, no counter, soft ids, one null.
    const KtDbObjectId a = store(dict, L"a");
    // A bare object stands in for the common part of a record: its dwgOutFields writes the fields
    // that precede the dictionary's own.
    auto *plain = new KtDbObject;
    KtDbObjectId plainId;
    ASSERT_EQ(db->addKtDbObject(plainId, plain), Tavo::eOk);
    DictMemoryFiler record(KtDb::kFileFiler, KtDb::kDwgAC1018);
    ASSERT_EQ(plain->dwgOutFields(&record), Tavo::eOk);
    EXPECT_EQ(plain->close(), Tavo::eOk);
    // The count includes the entry with the null id, which takes up its place in the record but
    // yields no entry.
    ASSERT_EQ(record.writeInt32(4), Tavo::eOk);
    ASSERT_EQ(record.writeInt16(1), Tavo::eOk);
    ASSERT_EQ(record.writeUInt8(0), Tavo::eOk);
    const std::pair<const wchar_t *, KtDbObjectId> entries[] = {
            {L"*A5", a}, {L"gone", KtDbObjectId()}, {L"*A7", a}, {L"x", a}};
    for (const auto &entry : entries) {
        ASSERT_EQ(record.writeString(entry.first), Tavo::eOk);
        ASSERT_EQ(record.writeSoftOwnershipId(entry.second), Tavo::eOk);
    }
    record.rewind();
    auto *loaded = newDictionary(new KtDbDictionary);
    ASSERT_EQ(loaded->dwgInFields(&record), Tavo::eOk);
    // New numbers follow the order of reading and start at 1: "*A5" becomes "*A1", "gone" has a
    // null id and is dropped without using a number, "*A7" becomes "*A2", and "x" keeps its key.
    // Three keys may lead to the same object.
    EXPECT_EQ(keysOf(loaded), (std::vector<std::wstring>{L"*A1", L"*A2", L"x"}));
    // The counter goes on from the numbers given while reading, so the next generated key is "*A3"
    // and meets no existing one.
    store(loaded, L"*");
    EXPECT_EQ(keysOf(loaded), (std::vector<std::wstring>{L"*A1", L"*A2", L"*A3", L"x"}));
    EXPECT_EQ(loaded->close(), Tavo::eOk);
}

// A 2007 record takes its keys and ids from streams of their own. Entries the file keeps with
// neither key nor id (removed ones) come before the live entry and do not end the read: the
// entries end only where the references do, and a count beyond them ends there too.
TEST_F(KtDbDictionaryTest, DwgFileOf2007ReadsPastEntriesWithoutKeyOrId)
{
    const KtDbObjectId a = store(dict, L"a");
    auto *plain = new KtDbObject;
    KtDbObjectId plainId;
    ASSERT_EQ(db->addKtDbObject(plainId, plain), Tavo::eOk);
    KtDbFilerController controller;
    controller.setDatabase(db);
    controller.setDwgVersion(KtDb::kDwgAC1021);
    // Writer and reader must agree on version, database and controller, so both go through this
    // one setup.
    auto setUp = [&](PvDwgR21FSplitStreamFiler &filer) {
        (void)filer.setDwgVer(KtDb::kDwgAC1021, static_cast<KtDb::MaintenanceReleaseVersion>(0));
        (void)filer.setDatabase(db);
        (void)filer.setController(&controller);
    };

    struct Case
    {
        const char *name;
        int count; // entries the record claims
        Tavo::ErrorStatus status;
    };

    for (const Case &c : {Case{"as many as written", 3, Tavo::eOk},
                          Case{"a count beyond the references", 1000, Tavo::eEndOfFile}}) {
        SCOPED_TRACE(c.name);
        // The writer fills three buffers, but the reader below gets only data. The handles and
        // strings must have been joined to it by the time the writer is closed.
        PvFlatMemBuf data, handles, strings;
        {
            PvDwgR21FSplitStreamFiler writer;
            setUp(writer);
            writer.openW(&data, &handles, &strings, &controller);
            // Comes before the first field, as its counterpart readInitData does on the reading
            // side.
            writer.reserveDataSizePos();
            ASSERT_EQ(plain->dwgOutFields(&writer), Tavo::eOk);
            ASSERT_EQ(writer.writeInt32(c.count), Tavo::eOk);
            ASSERT_EQ(writer.writeInt16(1), Tavo::eOk);
            ASSERT_EQ(writer.writeUInt8(0), Tavo::eOk);
            // The live entry is last on purpose: a read that stopped at the first empty entry
            // would lose "kept".
            const std::pair<const wchar_t *, KtDbObjectId> entries[] = {
                    {L"", KtDbObjectId()}, {L"", KtDbObjectId()}, {L"kept", a}};
            for (const auto &entry : entries) {
                ASSERT_EQ(writer.writeString(entry.first), Tavo::eOk);
                ASSERT_EQ(writer.writeSoftOwnershipId(entry.second), Tavo::eOk);
            }
            writer.close();
        }
        data.rewind();
        PvDwgR21FSplitStreamFiler reader;
        setUp(reader);
        reader.openR(&data, &controller);
        reader.readInitData();
        // Checked before the dictionary reads, so that a badly assembled record is not mistaken
        // for a failure of dwgInFields.
        ASSERT_EQ(reader.filerStatus(), Tavo::eOk);
        auto *loaded = newDictionary(new KtDbDictionary);
        EXPECT_EQ(loaded->dwgInFields(&reader), c.status);
        // Holds for both cases. With a count of 1000 the read ends in eEndOfFile, yet the entry
        // read before that point stays in the dictionary.
        EXPECT_EQ(keysOf(loaded), (std::vector<std::wstring>{L"kept"}));
        EXPECT_EQ(loaded->close(), Tavo::eOk);
    }
    // Closed only here because every round of the loop writes its common fields again.
    EXPECT_EQ(plain->close(), Tavo::eOk);
}

TEST_F(KtDbDictionaryTest, DxfKeysAndFlagsAreRead)
{
    const KtDbObjectId a = store(dict, L"a");
    // DXF gives handles as hexadecimal text, so the handle of a real object is formatted that way
    // to make the 350 groups below lead to it.
    const std::string handle = [&] {
        char text[32];
        std::snprintf(text, sizeof text, "%llX",
                      static_cast<unsigned long long>(a.handle().value()));
        return std::string(text);
    }();
    // Group 280 holds the hard-ownership flag and 281 the merge style. After them each entry is a
    // key in group 3 and a handle in group 350. "*A5" and "*A7" are renumbered to "*A1" and "*A2",
    // and "null" with handle 0 is left out.
    DictDxfObjects in(db, "0\nDICTIONARY\n5\n7F\n100\nAcDbDictionary\n280\n1\n281\n2\n3\n*A5\n350\n"
                                  + handle + "\n3\n*A7\n350\n" + handle + "\n3\nnull\n350\n0\n");
    auto *loaded = newDictionary(new KtDbDictionary);
    EXPECT_EQ(loaded->dxfIn(in.filer.get()), Tavo::eOk);
    EXPECT_EQ(keysOf(loaded), (std::vector<std::wstring>{L"*A1", L"*A2"}));
    EXPECT_TRUE(loaded->isTreatElementsAsHard());
    EXPECT_EQ(loaded->mergeStyle(), 2);
    store(loaded, L"*");
    EXPECT_EQ(keysOf(loaded).back(), L"*A3");
    EXPECT_EQ(loaded->close(), Tavo::eOk);
}

TEST_F(KtDbDictionaryTest, DictionaryWithDefaultKeepsOnlyAnEntryAsDefault)
{
    auto *withDefault = newDictionary(new KtDbDictionaryWithDefault);
    EXPECT_TRUE(withDefault->defaultId().isNull());
    const KtDbObjectId normal = store(withDefault, L"Normal");
    const KtDbObjectId stranger = store(dict, L"stranger");
    // The call reports eOk although the id is not an entry of this dictionary. Only defaultId()
    // shows that it was not taken.
    EXPECT_EQ(withDefault->setDefaultId(stranger), Tavo::eOk);
    EXPECT_TRUE(withDefault->defaultId().isNull());
    EXPECT_EQ(withDefault->setDefaultId(normal), Tavo::eOk);
    EXPECT_EQ(withDefault->defaultId(), normal);
    KtDb::KtDbDwgVersion version{};
    KtDb::MaintenanceReleaseVersion release{};
    EXPECT_EQ(withDefault->getObjectBirthVersion(version, release), Tavo::eOk);
    EXPECT_EQ(version, 22);
    EXPECT_EQ(release, 37);
    // The same answer through the object interface, which the filers use.
    release = KtDb::MaintenanceReleaseVersion{};
    const KtDbObject *object = withDefault;
    EXPECT_EQ(object->getObjectBirthVersion(version, release), Tavo::eOk);
    EXPECT_EQ(release, 37);

    DictMemoryFiler copy(KtDb::kCopyFiler, KtDb::kDwgCurrent);
    ASSERT_EQ(withDefault->dwgOutFields(&copy), Tavo::eOk);
    copy.rewind();
    auto *back = newDictionary(new KtDbDictionaryWithDefault);
    ASSERT_EQ(back->dwgInFields(&copy), Tavo::eOk);
    EXPECT_EQ(back->defaultId(), normal);
    EXPECT_TRUE(back->has(L"normal"));

    PvFlatMemBuf buf;
    PvDwgStreamFiler writer;
    (void)writer.setDatabase(db);
    writer.openW(&buf);
    ASSERT_EQ(withDefault->dwgOutFields(&writer), Tavo::eOk);
    writer.close();
    PvDwgStreamFiler reader;
    (void)reader.setDatabase(db);
    reader.openR(&buf);
    auto *streamed = newDictionary(new KtDbDictionaryWithDefault);
    ASSERT_EQ(streamed->dwgInFields(&reader), Tavo::eOk);
    EXPECT_EQ(streamed->defaultId(), normal);

    // DXF: the default follows the second subclass marker, which must be there.
    DictDxfObjects in(db, "0\nACDBDICTIONARYWDFLT\n5\n80\n100\nAcDbDictionary\n3\nNormal\n350\n"
                          "0\n100\nAcDbDictionaryWithDefault\n340\n7\n"
                          "0\nACDBDICTIONARYWDFLT\n5\n81\n100\nAcDbDictionary\n340\n7\n");
    auto *read = newDictionary(new KtDbDictionaryWithDefault);
    EXPECT_EQ(read->dxfIn(in.filer.get()), Tavo::eOk);
    KtDbObjectId seven;
    ASSERT_EQ(db->getKtDbObjectId(seven, false, KtDbHandle(7)), Tavo::eOk);
    // Handle 7 belongs to no entry, since "Normal" was read with handle 0. Reading therefore keeps
    // a default that setDefaultId would have ignored.
    EXPECT_EQ(read->defaultId(), seven);
    // Reading the first record left a status in the filer that has to be reset before more groups
    // can be taken from it.
    in.filer->resetFilerStatus();
    resbuf rb{};
    // Steps over the 0 group of the second record, so that dxfIn again begins at group 5, as it
    // did for the first.
    while (in.filer->readResBuf(&rb) == Tavo::eOk && rb.restype != 0) {
    }
    auto *unmarked = newDictionary(new KtDbDictionaryWithDefault);
    EXPECT_EQ(unmarked->dxfIn(in.filer.get()), Tavo::eBadDxfSequence);
    for (KtDbObject *object :
         std::vector<KtDbObject *>{withDefault, back, streamed, read, unmarked})
        EXPECT_EQ(object->close(), Tavo::eOk);
}

TEST(KtDbDictionaryCorpus, EveryDictionaryOfTheTextCorpusReads)
{
    startDictionaryRuntime();
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();
    int dictionaries = 0;
    int withDefault = 0;
    pvDbWalkDxfCorpus([&](const std::wstring &type, PvDbGroupKeepingInFiler &filer) {
        // Read outside any database, so the unique_ptr owns the object and frees it after each
        // record.
        std::unique_ptr<KtDbDictionary> object;
        if (type == L"DICTIONARY")
            object.reset(new KtDbDictionary);
        else if (type == L"ACDBDICTIONARYWDFLT")
            object.reset(new KtDbDictionaryWithDefault);
        else
            return true;
        (type == L"DICTIONARY" ? dictionaries : withDefault)++;
        filer.haltAtClassBoundries(true);
        EXPECT_EQ(object->dxfInFields(&filer), Tavo::eOk) << dictionaries;
        int keys = 0;
        // filer.read holds the codes of the groups taken, and each key is one group 3. The count
        // matches the entries only if no two keys of a record are equal and none of its entries is
        // dropped.
        for (short code : filer.read)
            keys += code == 3 ? 1 : 0;
        EXPECT_EQ(object->numEntries(), keys) << dictionaries;
        // Becomes false after the first failure, so the number in the message is that of the first
        // failing dictionary.
        return !::testing::Test::HasFailure();
    });
    // The lower bounds keep the test from passing when the walk meets no dictionaries at all.
    EXPECT_GT(dictionaries, 100);
    EXPECT_GT(withDefault, 0);
}

TEST_F(KtDbDictionaryTest, PartialUndoRecordsReplay)
{
    const KtDbObjectId a = store(dict, L"a");
    const KtDbObjectId b = store(dict, L"b");

    struct Case
    {
        const char *name;
        std::function<void(KtDbDwgUndoFiler &)> write;
        std::vector<std::wstring> keys;
    };

    // The cases share one dictionary and build on each other, so their order matters. It starts
    // with a and b; "A" removes a without regard to case, the second case puts it back, and the
    // third gives b the key z. A rename record names the key to return to first, then the present
    // one.
    const Case cases[] = {
            {"added: the entry goes",
             [](KtDbDwgUndoFiler &f) {
                 (void)f.writeInt16(1);
                 (void)f.writeString(L"A");
             },
             {L"b"}},
            {"removed: the entry comes back",
             [&](KtDbDwgUndoFiler &f) {
                 (void)f.writeInt16(2);
                 (void)f.writeString(L"a");
                 (void)f.writeHardOwnershipId(a);
             },
             {L"a", L"b"}},
            {"renamed: back to the old key",
             [](KtDbDwgUndoFiler &f) {
                 (void)f.writeInt16(3);
                 (void)f.writeString(L"z");
                 (void)f.writeString(L"b");
             },
             {L"a", L"z"}},
            {"unknown opcodes are ignored",
             [](KtDbDwgUndoFiler &f) { (void)f.writeInt16(99); },
             {L"a", L"z"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbDwgUndoFiler record(nullptr, TavoUndo::kObjectRecord);
        c.write(record);
        // The filer stands behind what was just written, so it goes back to the start for the
        // replay.
        ASSERT_EQ(record.seek(0, 0), Tavo::eOk);
        EXPECT_EQ(dict->applyPartialUndo(&record, KtDbDictionary::desc()), Tavo::eOk);
        EXPECT_EQ(keysOf(dict), c.keys);
    }

    // The id swap, the flag and the merge style.
    KtDbDwgUndoFiler record(nullptr, TavoUndo::kObjectRecord);
    (void)record.writeInt16(4);
    (void)record.writeString(L"z");
    (void)record.writeHardOwnershipId(a);
    (void)record.writeInt16(5);
    (void)record.writeInt8(1);
    (void)record.writeInt16(6);
    (void)record.writeInt8(4);
    ASSERT_EQ(record.seek(0, 0), Tavo::eOk);
    // Each call takes one opcode with its operands and leaves the filer at the next, so three
    // calls work through the opcodes 4, 5 and 6.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dict->applyPartialUndo(&record, KtDbDictionary::desc()), Tavo::eOk);
    KtDbObjectId id;
    EXPECT_EQ(dict->getAt(L"z", id), Tavo::eOk);
    // z led to b after the rename above and now leads to a. The key stays and only its id is
    // exchanged.
    EXPECT_EQ(id, a);
    EXPECT_NE(id, b);
    EXPECT_TRUE(dict->isTreatElementsAsHard());
    EXPECT_EQ(dict->mergeStyle(), 4);
    // A record of nothing left fails with the filer's status.
    EXPECT_NE(dict->applyPartialUndo(&record, KtDbDictionary::desc()), Tavo::eOk);
}

TEST_F(KtDbDictionaryTest, DxfGroupsRoundTripThroughTheTextFilers)
{
    store(dict, L"beta");
    store(dict, L"ACAD_SORTENTS");
    store(dict, L"*");
    dict->setMergeStyle(KtDb::kDrcReplace);
    PvTempDir dir;
    const std::string path = dir.path() + "/dictionary.dxf";
    {
        // The block ends the filer's life before the file is read, so that its output is complete.
        // The path is widened character by character, which suits plain ASCII paths.
        KtDbDxfOutFiler out(std::wstring(path.begin(), path.end()).c_str(), db);
        ASSERT_EQ(dict->dxfOut(&out), Tavo::eOk);
    }
    std::ifstream file(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Key order, and the sort table's entry hard-owned although the dictionary is not.
    const auto sortents = text.find("ACAD_SORTENTS");
    ASSERT_NE(sortents, std::string::npos) << text;
    EXPECT_LT(text.find("*A0"), sortents) << text;
    EXPECT_LT(sortents, text.find("beta")) << text;
    // Searched from the key onward, so an earlier 360 group cannot satisfy the check.
    EXPECT_NE(text.find("360", sortents), std::string::npos) << text;
    // The flag is written only when it is set, so a dictionary with soft entries has no group 280.
    EXPECT_EQ(text.find("280"), std::string::npos) << text;

    DictDxfObjects in(db, text);
    auto *back = newDictionary(new KtDbDictionary);
    EXPECT_EQ(back->dxfIn(in.filer.get()), Tavo::eOk);
    // Written as "*A0" and read as "*A1": reading DXF numbers anonymous keys from 1, as reading a
    // drawing file does.
    EXPECT_EQ(keysOf(back), (std::vector<std::wstring>{L"*A1", L"ACAD_SORTENTS", L"beta"}));
    EXPECT_EQ(back->mergeStyle(), 2);
    KtDbObjectId original, read;
    EXPECT_EQ(dict->getAt(L"beta", original), Tavo::eOk);
    EXPECT_EQ(back->getAt(L"beta", read), Tavo::eOk);
    // Both dictionaries are in the same database, so the handle in the text leads back to the very
    // object stored at the start.
    EXPECT_EQ(read, original);
    EXPECT_EQ(back->close(), Tavo::eOk);
}
