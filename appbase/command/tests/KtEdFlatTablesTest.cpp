// The symbol tables and dictionaries of the active drawing through the function interface.

#include "KtDbBlockBegin.h"
#include "KtDbBlockEnd.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDictFunctions.h"
#include "KtDbDictionary.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbRegAppTable.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbXrecord.h"
#include "KtEdFlatFunctions.h"
#include "PvDbTestRecords.h"
#include "PvSysvarTestSupport.h"
#include "PvSysvarValue.h"
#include "PvTestDocShell.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

/// A list the test frees.
struct TablesList
{
    // Takes over the list it is given. The head may be null, as it is when a walk has ended, and
    // the release is then called with null.
    explicit TablesList(resbuf *items = nullptr) : head(items) {}

    ~TablesList() { (void)ktutRelRb(head); }

    // Copying is barred because two holders of one head would release the same chain twice.
    TablesList(const TablesList &) = delete;
    TablesList &operator=(const TablesList &) = delete;

    /// The first item of code; null when there is none.
    const resbuf *find(int code) const
    {
        // The null test comes first, so a list without the code runs to its end and gives null.
        // The item found still belongs to the list and must not be used after the holder goes.
        const resbuf *item = head;
        while (item && item->restype != code)
            item = item->rbnext;
        return item;
    }

    /// The string of the first item of code; empty when there is none.
    std::wstring text(int code) const
    {
        // The value is read as a string pointer with no look at its kind, so ask only for codes
        // that carry text, such as 0 or 2.
        const resbuf *item = find(code);
        return item && item->resval.rstring ? item->resval.rstring : L"";
    }

    const resbuf *last() const { return ktutLastResBuf(head); }

    resbuf *head;
};

/// A document of the test shell, active, whose drawing is the working database.
class KtEdFlatTables : public ::testing::Test
{
public:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works without the
        // variable maps.
        ASSERT_TRUE(sysvars.started);
        // The document gets the fixture's own drawing, so the active document and the working
        // database lead to the same tables.
        doc = pvTestAddDrawingDocument(shell, nullptr, nullptr, drawing.database());
        ASSERT_NE(doc, nullptr);
    }

    void TearDown() override
    {
        // This runs before the fixture's members are destroyed, so the documents go while the
        // drawing they refer to still exists.
        shell.docTemplate.docs.clear();
        TavoDocContext::UninitialSharedData();
    }

    KtDbDatabase *db() const { return drawing.database(); }

    /// The names group 2 gives in every list of a walk of the table from its start.
    static std::vector<std::wstring> walk(const wchar_t *table)
    {
        std::vector<std::wstring> names;
        // Only the first call rewinds; the later ones pass 0 and carry on from the place the last
        // call left. The walk is left at its end, which the callers build on.
        for (int rewind = 1;; rewind = 0) {
            TablesList record(ktdbTblNext(table, rewind));
            // The size test keeps a walk that never answers null from looping for ever. It follows
            // the fetch, so at most 101 names are gathered.
            if (!record.head || names.size() > 100)
                break;
            names.push_back(record.text(2));
        }
        return names;
    }

    KtDbObjectId addLayer(const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        // The fatal form of the check returns without a value, so a helper that returns an id has
        // to use the plain one.
        EXPECT_EQ(db()->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        return pvDbTestAddRecord<KtDbLayerTableRecord>(table, name);
    }

    KtDbObjectId addBlock(const wchar_t *name) { return pvDbTestAddBlock(db(), name); }

    /// A new xrecord in the named-object dictionary under key.
    KtDbObjectId addEntry(const wchar_t *key)
    {
        KtDbDictionary *dict = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(db()->namedObjectsDictionaryId(), dict, KtDb::kForWrite),
                  Tavo::eOk);
        // Once the dictionary has taken the record, the record belongs to the database: it is
        // closed, not deleted.
        auto *record = new KtDbXrecord;
        KtDbObjectId id;
        EXPECT_EQ(dict->setAt(key, record, id), Tavo::eOk);
        (void)record->close();
        (void)dict->close();
        return id;
    }

    static std::vector<long long> nameOf(const KtDbObjectId &id)
    {
        // An object's name is a pair of numbers. It is returned as a vector so that a comparison
        // looks at both values, where plain arrays would compare addresses.
        long long name[2] = {0, 0};
        EXPECT_EQ(ktdbGetHqsName(name, id), Tavo::eOk);
        return {name[0], name[1]};
    }

    // Members are built from top to bottom and destroyed in reverse, so the variable maps stand
    // before the drawing is made and outlast it, and the shell goes before the drawing.
    PvSysvarMapsScope sysvars;
    PvSysvarTestDrawing drawing;
    PvTestAppShell shell;
    PvTestDwgDoc *doc = nullptr;
};

} // namespace

// A new drawing's linetypes start with Continuous: ByLayer and ByBlock are passed over, as are
// the two space blocks; the walk ends with null and stays there until a rewind.
TEST_F(KtEdFlatTables, WalkPassesOverReservedRecordsAndEnds)
{
    const std::vector<std::wstring> linetypes = walk(L"ltype");
    ASSERT_FALSE(linetypes.empty());
    EXPECT_EQ(linetypes.front(), L"Continuous");
    for (const std::wstring &name : linetypes) {
        EXPECT_NE(name, L"ByLayer");
        EXPECT_NE(name, L"ByBlock");
    }
    // The walk made under the lower-case name is carried on here in upper case, and asking twice
    // shows that it does not start over by itself.
    EXPECT_EQ(ktdbTblNext(L"LTYPE", 0), nullptr);
    EXPECT_EQ(ktdbTblNext(L"LTYPE", 0), nullptr);
    TablesList again(ktdbTblNext(L"LTYPE", 1));
    EXPECT_EQ(again.text(2), L"Continuous");
    EXPECT_EQ(again.find(-1), nullptr) << "the older layout has no leading -1 group";

    const KtDbObjectId empty = addBlock(L"EMPTY");
    const std::vector<std::wstring> blocks = walk(L"block");
    // The whole list is compared, so a space block let through would fail the test as surely as a
    // missing EMPTY.
    EXPECT_EQ(blocks, std::vector<std::wstring>{L"EMPTY"});
    TablesList block(ktdbTblSearch(L"BLOCK", L"empty", 0));
    ASSERT_NE(block.head, nullptr);
    const resbuf *first = block.last();
    // The last group, -2, names the first entity of the block. This block has no entities, so the
    // name given is that of its end entity, which is opened below for comparison.
    ASSERT_EQ(first->restype, -2);
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(empty, record, KtDb::kForRead), Tavo::eOk);
    KtDbBlockEnd *end = nullptr;
    ASSERT_EQ(record->openBlockEnd(end, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(std::vector<long long>(first->resval.rlname, first->resval.rlname + 2),
              nameOf(end->objectId()));
    (void)end->close();
    (void)record->close();

    // The cast gives the three elements one type; a bare nullptr beside the literals would keep
    // the list's type from being deduced.
    for (const wchar_t *table : {L"", L"TABLE", static_cast<const wchar_t *>(nullptr)})
        EXPECT_EQ(ktdbTblNext(table, 1), nullptr);
}

// A search with its set-next flag puts the walk behind the record found.
TEST_F(KtEdFlatTables, SearchFindsByNameAndSetsTheWalk)
{
    (void)addLayer(L"Alpha");
    (void)addLayer(L"Beta");
    (void)addLayer(L"Gamma");
    TablesList found(ktdbTblSearch(L"layer", L"BETA", 1));
    EXPECT_EQ(found.text(2), L"Beta");
    // Without a rewind the walk goes on behind Beta, the record the search has just set it to, and
    // so gives Gamma.
    TablesList next(ktdbTblNext(L"LAYER", 0));
    EXPECT_EQ(next.text(2), L"Gamma");

    TablesList exact(ktdbTblSearch(L"LAYER", L"Alpha", 0));
    EXPECT_EQ(exact.text(2), L"Alpha");
    // Gamma was the last layer, so the walk now stands at its end. Had the search for Alpha moved
    // it, this call would give Beta instead of null.
    TablesList stillGamma(ktdbTblNext(L"LAYER", 0));
    EXPECT_EQ(stillGamma.head, nullptr) << "a plain search leaves the walk where it was";
    EXPECT_EQ(ktdbTblSearch(L"LAYER", L"Delta", 0), nullptr);
    // An empty name finds nothing, even with the set-next flag on.
    EXPECT_EQ(ktdbTblSearch(L"LAYER", L"", 1), nullptr);

    KtDbObjectId id;
    // This form also hands back the id of the record found, which is compared below with the
    // drawing's standard text style.
    TablesList style(ktdbTblSearchImpl(L"STYLE", L"Standard", 0, &id));
    ASSERT_NE(style.head, nullptr);
    EXPECT_EQ(style.head->restype, -1) << "a style comes in the full layout";
    EXPECT_EQ(id, ktdbGetSymbolSvc()->textStyleStandardId(db()));
}

// A lookup answers 5100 and fills in the pair, or -5001 when the table or the record is not found.
// For most tables the pair names the record itself; a block is the exception shown here.
TEST_F(KtEdFlatTables, RecordNames)
{
    long long name[2] = {0, 0};
    ASSERT_EQ(ktdbTblObjName(L"layer", L"0", name), 5100);
    EXPECT_EQ(std::vector<long long>(name, name + 2),
              nameOf(ktdbGetSymbolSvc()->layerZeroId(db())));

    const KtDbObjectId block = addBlock(L"B1");
    ASSERT_EQ(ktdbTblObjName(L"BLOCK", L"B1", name), 5100);
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForRead), Tavo::eOk);
    KtDbBlockBegin *begin = nullptr;
    ASSERT_EQ(record->openBlockBegin(begin, KtDb::kForRead), Tavo::eOk);
    // For a block the name is that of its begin entity, not of the table record, so the expected
    // value comes from the opened record.
    EXPECT_EQ(std::vector<long long>(name, name + 2), nameOf(begin->objectId()));
    (void)begin->close();
    (void)record->close();

    // TABLE is refused like an unknown record, although 0 is a name that the layer table does
    // hold.
    EXPECT_EQ(ktdbTblObjName(L"TABLE", L"0", name), -5001);
    EXPECT_EQ(ktdbTblObjName(L"LAYER", L"Missing", name), -5001);
    EXPECT_EQ(ktdbTblObjName(nullptr, L"0", name), -5001);
}

// Registering adds a name once and compares without regard to case, so the second spelling counts
// as a duplicate. A name with a vertical bar and an empty name are refused too.
TEST_F(KtEdFlatTables, ApplicationNamesAndSymbolNames)
{
    EXPECT_EQ(ktdbRegApp(L"PV_TEST_APP"), 5100);
    EXPECT_EQ(ktdbRegApp(L"pv_test_app"), -5001) << "already there";
    EXPECT_EQ(ktdbRegApp(L"PV|APP"), -5001);
    EXPECT_EQ(ktdbRegApp(L""), -5001);
    KtDbRegAppTable *apps = nullptr;
    ASSERT_EQ(db()->getRegAppTable(apps, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(apps->has(L"PV_TEST_APP"));
    (void)apps->close();

    short errorNumber = 0;
    EXPECT_EQ(ktdbSNValid(L"Walls", 0), 5100);
    // The second argument decides about the vertical bar: the same text passes with 1 and fails
    // with 0 further down.
    EXPECT_EQ(ktdbSNValid(L"Walls|Doors", 1), 5100);
    // ERRNO is read straight after the call it belongs to: 0 follows the accepted name and 1 the
    // refused one.
    ASSERT_TRUE(tavoGetShortSysvar(L"ERRNO", errorNumber));
    EXPECT_EQ(errorNumber, 0);
    EXPECT_EQ(ktdbSNValid(L"Walls|Doors", 0), -5001);
    ASSERT_TRUE(tavoGetShortSysvar(L"ERRNO", errorNumber));
    EXPECT_EQ(errorNumber, 1);
}

// Each document walks a dictionary on its own: a rewind starts at the first entry, and past the
// last one the answer is null.
TEST_F(KtEdFlatTables, DictionaryWalkKeepsAPlacePerDocument)
{
    (void)addEntry(L"PV_A");
    (void)addEntry(L"PV_B");
    const std::vector<long long> dict = nameOf(db()->namedObjectsDictionaryId());

    std::vector<std::wstring> keys;
    std::vector<long long> firstEntry;
    // The limit of 100 ends the loop even if the walk never answers null; the count compared below
    // holds only for a dictionary with no more entries than that.
    for (int rewind = 1; keys.size() < 100; rewind = 0) {
        TablesList entry(ktdbDictNext(dict.data(), rewind));
        if (!entry.head)
            break;
        // Group 0 gives the kind of object, XRECORD for the two entries added here, so only the
        // number of texts is compared later and not the texts themselves.
        keys.push_back(entry.text(0));
        if (firstEntry.empty())
            firstEntry.assign(entry.head->resval.rlname, entry.head->resval.rlname + 2);
    }
    std::size_t entries = 0;
    KtDbDictionary *named = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(db()->namedObjectsDictionaryId(), named, KtDb::kForRead), Tavo::eOk);
    entries = std::size_t(named->numEntries());
    (void)named->close();
    // The expected number comes from the dictionary itself, so entries that a new drawing already
    // has do not upset the test.
    EXPECT_EQ(keys.size(), entries) << "every entry once";
    EXPECT_EQ(ktdbDictNext(dict.data(), 0), nullptr);

    // A second document starts its own walk; the first one's stays at its end.
    PvTestDwgDoc *other = shell.addDocument();
    // The rewind flag is 0, yet the first entry comes back, because this document has not walked
    // the dictionary before.
    TablesList otherFirst(ktdbDictNext(dict.data(), 0));
    ASSERT_NE(otherFirst.head, nullptr);
    EXPECT_EQ(std::vector<long long>(otherFirst.head->resval.rlname,
                                     otherFirst.head->resval.rlname + 2),
              firstEntry);
    // Back in the first document the walk must still be at its end: the other document's step has
    // not moved it, and only the rewind below starts it again.
    ASSERT_TRUE(GetTavoCtxMgr()->switchDocContextTo(doc->GetKtApDocument()));
    EXPECT_EQ(ktdbDictNext(dict.data(), 0), nullptr);
    TablesList rewound(ktdbDictNext(dict.data(), 1));
    ASSERT_NE(rewound.head, nullptr);
    EXPECT_EQ(std::vector<long long>(rewound.head->resval.rlname, rewound.head->resval.rlname + 2),
              firstEntry);
    (void)other;

    TablesList found(ktdbDictSearch(dict.data(), L"pv_b", 0));
    ASSERT_NE(found.head, nullptr);
    EXPECT_EQ(found.text(0), L"XRECORD");
    EXPECT_EQ(ktdbDictSearch(dict.data(), L"PV_C", 0), nullptr);
    // The second number is off by one, so the pair no longer names the dictionary, and both the
    // search and the walk must answer null.
    const long long forged[2] = {dict[0], dict[1] + 1};
    EXPECT_EQ(ktdbDictSearch(forged, L"PV_B", 0), nullptr);
    EXPECT_EQ(ktdbDictNext(forged, 1), nullptr);
}

// The dictionary edits are found by their plain names in the running program.
TEST_F(KtEdFlatTables, DictionaryEditsByPlainName)
{
    using Add = int (*)(const long long *, const wchar_t *, const long long *);
    using Remove = int (*)(const long long *, const wchar_t *);
    // The lookup gives an untyped address, so the signatures above are written by hand and must
    // match the functions; the compiler cannot check them.
    const auto add = reinterpret_cast<Add>(dlsym(RTLD_DEFAULT, "ktdbDictAdd"));
    const auto remove = reinterpret_cast<Remove>(dlsym(RTLD_DEFAULT, "ktdbDictRemove"));
    ASSERT_NE(add, nullptr);
    ASSERT_NE(remove, nullptr);
    ASSERT_NE(dlsym(RTLD_DEFAULT, "ktdbTblNext"), nullptr);
    ASSERT_NE(dlsym(RTLD_DEFAULT, "ktdbDictNext"), nullptr);

    const std::vector<long long> dict = nameOf(db()->namedObjectsDictionaryId());
    const KtDbObjectId entry = addEntry(L"PV_MOVED");
    const std::vector<long long> object = nameOf(entry);
    // The add is refused although the object offered is the very one stored under that key.
    EXPECT_EQ(add(dict.data(), L"PV_MOVED", object.data()), -5001) << "the key is taken";
    const long long forged[2] = {dict[0], dict[1] + 1};
    // A wrong dictionary name must leave the entry alone, which the successful removal on the next
    // line proves. The second removal then fails because the key is gone.
    EXPECT_EQ(remove(forged, L"PV_MOVED"), -5001);
    EXPECT_EQ(remove(dict.data(), L"PV_MOVED"), 5100);
    EXPECT_EQ(remove(dict.data(), L"PV_MOVED"), -5001);
}

// A block of an external reference that nothing references any more goes when it is searched.
TEST_F(KtEdFlatTables, SearchErasesAnUnusedReferenceBlock)
{
    // The block is marked as external and given a path, but no insert of it is made, which is the
    // state the search cleans up.
    const KtDbObjectId block = addBlock(L"XREF1");
    KtDbBlockTableRecord *record = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(block, record, KtDb::kForWrite), Tavo::eOk);
    ASSERT_EQ(record->setIsFromExternalReference(true), Tavo::eOk);
    ASSERT_EQ(record->setPathName(L"x.dwg"), Tavo::eOk);
    (void)record->close();

    EXPECT_EQ(ktdbTblSearch(L"BLOCK", L"XREF1", 0), nullptr);
    KtDbObject *object = nullptr;
    // The last argument lets an erased object be opened. Without it the open would fail, and the
    // erasure could not be told from a bad id.
    ASSERT_EQ(ktdbOpenKtDbObject(object, block, KtDb::kForRead, true), Tavo::eOk);
    EXPECT_TRUE(object->isErased());
    (void)object->close();
}
