// Dictionaries saved to older versions: short upper-case keys with the full keys in the key
// record, the hard-ownership flag in extended data, and both taken back after loading and after
// the save itself.

#include "KtDbDictionary.h"
#include "KtDbImpDictionary.h"
#include "KtDbImpXrecord.h"
#include "KtDbOpenObjectAs.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "PvDbDwgClasses.h"
#include "PvDbSaveLoadTestSupport.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// One item of a key record as a group code and its text. Items whose value is not text carry an
// empty text, so for them just the code is compared.
struct DictRtItem
{
    short code;
    std::wstring text;

    // Needed for EXPECT_EQ on whole vectors of items.
    bool operator==(const DictRtItem &other) const
    {
        return code == other.code && text == other.text;
    }
};

class KtDbDictionaryOldVersionTest : public PvDbSaveLoadDrawingTest
{
protected:
    KtDbDictionaryOldVersionTest() : PvDbSaveLoadDrawingTest(true) {}

    void SetUp() override
    {
        PvDbSaveLoadDrawingTest::SetUp();
        ktdbRxInitDwgClasses();
    }

    // A new dictionary under "MY_DICT" of the named-objects dictionary with an xrecord under
    // each key.
    KtDbObjectId dictionaryWith(const std::vector<std::wstring> &keys)
    {
        KtDbDictionary *named = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(named, KtDb::kForWrite), Tavo::eOk);
        auto *dict = new KtDbDictionary;
        KtDbObjectId id;
        EXPECT_EQ(named->setAt(L"MY_DICT", dict, id), Tavo::eOk);
        EXPECT_EQ(named->close(), Tavo::eOk);
        // The dictionary is still open after setAt entered it, so the keys go in through the same
        // pointer.
        for (const std::wstring &key : keys) {
            auto *xrecord = new KtDbXrecord;
            KtDbObjectId entry;
            EXPECT_EQ(dict->setAt(key.c_str(), xrecord, entry), Tavo::eOk);
            EXPECT_EQ(xrecord->close(), Tavo::eOk);
        }
        EXPECT_EQ(dict->close(), Tavo::eOk);
        return id;
    }

    // Gives the keys in the order of the iterator. That order is sorted without regard to case,
    // not the order of entry, and the expected lists below are written to match.
    static std::vector<std::wstring> keysOf(KtDbObjectId id)
    {
        std::vector<std::wstring> keys;
        KtDbDictionary *dict = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, dict, KtDb::kForRead), Tavo::eOk);
        if (dict == nullptr)
            return keys;
        KtDbDictionaryIterator *it = dict->newIterator();
        for (; it && !it->done(); it->next())
            keys.emplace_back(it->name());
        // The iterator belongs to the caller and is freed before the dictionary it walks is
        // closed.
        delete it;
        (void)dict->close();
        return keys;
    }

    // The items of the key record of dictionary id; empty when it has none.
    static std::vector<DictRtItem> keyRecordOf(KtDbObjectId id)
    {
        std::vector<DictRtItem> items;
        KtDbObject *dict = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(dict, id, KtDb::kForRead), Tavo::eOk);
        // Only the id is taken, so the dictionary can be closed before its extension dictionary is
        // opened.
        const KtDbObjectId extension = dict ? dict->extensionDictionary() : KtDbObjectId();
        if (dict)
            (void)dict->close();
        KtDbDictionary *ext = nullptr;
        // A missing or erased extension dictionary is a normal result here, as loading is expected
        // to remove it.
        if (extension.isNull() || extension.isErased()
            || ktdbOpenObjectAs(extension, ext, KtDb::kForRead) != Tavo::eOk)
            return items;
        KtDbObject *entry = nullptr;
        if (ext->getAt(L"ACAD_XREC_ROUNDTRIP", entry, KtDb::kForRead) == Tavo::eOk) {
            // Stays null when the entry is no xrecord, and the result is then empty.
            resbuf *chain = nullptr;
            if (auto *xrecord = KtDbXrecord::cast(entry))
                (void)xrecord->rbChain(&chain);
            // The value of a resbuf is a union, so the string pointer may be read only when the
            // group code stands for text. With a number in it, the pointer would be garbage.
            for (const resbuf *rb = chain; rb; rb = rb->rbnext)
                items.push_back({rb->restype, ktdbGroupCodeToType(rb->restype) == KtDb::kDataText
                                                              && rb->resval.rstring
                                                      ? rb->resval.rstring
                                                      : L""});
            (void)ktutRelRb(chain);
            (void)entry->close();
        }
        (void)ext->close();
        return items;
    }

    static KtDbImpDictionary *impOf(KtDbDictionary *dict)
    {
        return static_cast<KtDbImpDictionary *>(KtDbSystemInternals::getImpObject(dict));
    }

    // Runs just the conversion that precedes a save, without writing a file, so that the tests can
    // look at the converted state. The dictionary keeps that state until compose is called for it.
    static Tavo::ErrorStatus decompose(KtDbObjectId id, KtDb::KtDbDwgVersion version)
    {
        KtDbDictionary *dict = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, dict, KtDb::kForWrite), Tavo::eOk);
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        const Tavo::ErrorStatus es =
                impOf(dict)->decomposeForSave(version, replacement, replacementId, exchange);
        // A dictionary is converted in place, so no other object may be put forward to be saved
        // instead of it.
        EXPECT_EQ(replacement, nullptr);
        (void)dict->close();
        return es;
    }

    // The counterpart of decompose: runs the conversion that follows a load on the dictionary in
    // memory. The version tells it which older forms to look for.
    static Tavo::ErrorStatus compose(KtDbObjectId id, KtDb::KtDbDwgVersion version)
    {
        KtDbDictionary *dict = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(id, dict, KtDb::kForWrite), Tavo::eOk);
        const Tavo::ErrorStatus es = impOf(dict)->composeForLoad(dict, 0, version);
        (void)dict->close();
        return es;
    }

    // Flattens the extended data under "ACAD" to text such as "1070=1;", so that one comparison
    // covers codes, values and order. No data gives an empty text.
    static std::wstring acadXData(KtDbObjectId id)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        resbuf *chain = object ? object->xData(L"ACAD") : nullptr;
        std::wstring text;
        for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
            text += std::to_wstring(rb->restype) + L"=";
            // Code 1070 holds a short integer; the other codes met here hold strings, and the
            // union must be read accordingly.
            if (rb->restype == 1070)
                text += std::to_wstring(rb->resval.rint);
            else if (rb->resval.rstring)
                text += rb->resval.rstring;
            text += L";";
        }
        (void)ktutRelRb(chain);
        if (object)
            (void)object->close();
        return text;
    }
};

// The two keys differ only after their 32nd character, so once cut to 26 they are the same and
// must be told apart in another way.
const std::wstring kLongA = L"a long key of forty characters, first..";
const std::wstring kLongB = L"a long key of forty characters, second.";

} // namespace

TEST_F(KtDbDictionaryOldVersionTest, KeysAnOlderFileCannotHoldAreWrittenShortAndComeBack)
{
    ASSERT_EQ(kLongA.size(), 39u);
    const std::wstring longA = kLongA + L"A";
    const std::wstring longB = kLongB + L"B";
    // One key with a blank and small letters, two that are too long and collide, one that differs
    // only in case from its short form, and one that needs no change.
    const KtDbObjectId id = dictionaryWith({L"My Style 1", longA, longB, L"abc", L"PLAIN"});
    // The short form is in upper case, has underscores for blanks and ends after 26 characters.
    // The second key that arrives at this stem has its last character replaced by a digit, so
    // ...CHARAC becomes ...CHARA0.
    const std::wstring stem = L"A_LONG_KEY_OF_FORTY_CHARAC";
    ASSERT_EQ(stem.size(), 26u);

    // The refused version comes first and must change nothing, as the next conversion starts from
    // the full keys.
    EXPECT_EQ(decompose(id, KtDb::kDwgAC1009), Tavo::eUnsupportedFileFormat);
    ASSERT_EQ(decompose(id, KtDb::kDwgAC1014), Tavo::eOk);
    // "abc" is recorded, but the container holds ABC as the same key.
    EXPECT_EQ(keysOf(id), (std::vector<std::wstring>{stem.substr(0, 25) + L"0", stem, L"abc",
                                                     L"MY_STYLE_1", L"PLAIN"}));
    // The block opens with the 102 item. Each changed key then gives a pair, the short key under 1
    // and the full one under 2, in the order of the dictionary before the change. PLAIN is the
    // same in both forms and has no pair.
    const std::vector<DictRtItem> expected = {
            {102, L"EXTNAMES"}, {1, stem},   {2, longA},  {1, stem.substr(0, 25) + L"0"},
            {2, longB},         {1, L"ABC"}, {2, L"abc"}, {1, L"MY_STYLE_1"},
            {2, L"My Style 1"}};
    EXPECT_EQ(keyRecordOf(id), expected);
    // The AC1014 file has its own flag field.
    EXPECT_EQ(acadXData(id), L"");

    // Works from the record alone: each short key is looked up and renamed to its full key, and
    // then the record goes.
    ASSERT_EQ(compose(id, KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_EQ(keysOf(id),
              (std::vector<std::wstring>{longA, longB, L"abc", L"My Style 1", L"PLAIN"}));
    EXPECT_TRUE(keyRecordOf(id).empty());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    // The extension dictionary held nothing but the key record, so it must not be left behind
    // empty. Either no id or an erased object will do.
    EXPECT_TRUE(object->extensionDictionary().isNull() || object->extensionDictionary().isErased());
    ASSERT_EQ(object->close(), Tavo::eOk);
}

TEST_F(KtDbDictionaryOldVersionTest, TheFlagOfFilesBeforeAC1013TravelsInExtendedData)
{
    const KtDbObjectId id = dictionaryWith({L"KEY"});
    ASSERT_EQ(decompose(id, KtDb::kDwgAC1012), Tavo::eOk);
    EXPECT_EQ(acadXData(id), L"1001=ACAD;1000=TREAT_AS_HARD;1070=0;");
    // A second save replaces the pair.
    {
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, dict, KtDb::kForWrite), Tavo::eOk);
        // The changed flag makes the second save distinguishable from the first: the value must
        // turn from 0 to 1 within a single pair.
        dict->setTreatElementsAsHard(true);
        ASSERT_EQ(dict->close(), Tavo::eOk);
    }
    ASSERT_EQ(decompose(id, KtDb::kDwgAC1012), Tavo::eOk);
    EXPECT_EQ(acadXData(id), L"1001=ACAD;1000=TREAT_AS_HARD;1070=1;");
    {
        KtDbDictionary *dict = nullptr;
        ASSERT_EQ(ktdbOpenObjectAs(id, dict, KtDb::kForWrite), Tavo::eOk);
        // Cleared in memory while the extended data still says 1, so the flag found set at the end
        // can only have come from that data.
        dict->setTreatElementsAsHard(false);
        ASSERT_EQ(dict->close(), Tavo::eOk);
    }
    // Loading takes the flag and leaves no pair; other versions do not look for it.
    ASSERT_EQ(compose(id, KtDb::kDwgAC1014), Tavo::eOk);
    // The pair is still there, because a load as AC1014 takes the flag from elsewhere.
    EXPECT_EQ(acadXData(id), L"1001=ACAD;1000=TREAT_AS_HARD;1070=1;");
    ASSERT_EQ(compose(id, KtDb::kDwgAC1012), Tavo::eOk);
    EXPECT_EQ(acadXData(id), L"");
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, dict, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(dict->isTreatElementsAsHard());
    ASSERT_EQ(dict->close(), Tavo::eOk);
}

TEST_F(KtDbDictionaryOldVersionTest, AMalformedBlockOfNamesFailsTheLoadAndKeepsTheKeys)
{
    const KtDbObjectId id = dictionaryWith({L"MY_STYLE_1"});
    KtDbDictionary *dict = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(id, dict, KtDb::kForWrite), Tavo::eOk);
    KtDbXrecord *xrecord = createXrecord(dict, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    // The full key must follow its short key under code 2; the 3 in its place breaks the pair.
    resbuf *chain = ktutBuildList(102, L"EXTNAMES", 1, L"MY_STYLE_1", 3, L"My Style 1", RB_NONE);
    ASSERT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
    (void)ktutRelRb(chain);
    ASSERT_EQ(xrecord->close(), Tavo::eOk);
    // Called directly because the dictionary is already open for writing; the compose helper would
    // open it again.
    EXPECT_EQ(impOf(dict)->composeForLoad(dict, 0, KtDb::kDwgAC1014), Tavo::eInvalidResBuf);
    ASSERT_EQ(dict->close(), Tavo::eOk);
    // The failed load has renamed nothing, so the short key is still usable.
    EXPECT_EQ(keysOf(id), std::vector<std::wstring>{L"MY_STYLE_1"});

    // Items other parts keep in the record before and after the block stay.
    ASSERT_EQ(ktdbOpenObjectAs(id, dict, KtDb::kForWrite), Tavo::eOk);
    xrecord = createXrecord(dict, L"ACAD_XREC_ROUNDTRIP");
    // The first 102 item has another name and is passed over. The block runs from EXTNAMES through
    // its pairs of 1 and 2 and ends at the first other code, here 70.
    chain = ktutBuildList(102, L"OTHER", 102, L"EXTNAMES", 1, L"MY_STYLE_1", 2, L"My Style 1", 70,
                          5, RB_NONE);
    ASSERT_EQ(xrecord->setFromRbChain(*chain), Tavo::eOk);
    (void)ktutRelRb(chain);
    ASSERT_EQ(xrecord->close(), Tavo::eOk);
    EXPECT_EQ(impOf(dict)->composeForLoad(dict, 0, KtDb::kDwgAC1014), Tavo::eOk);
    ASSERT_EQ(dict->close(), Tavo::eOk);
    EXPECT_EQ(keysOf(id), std::vector<std::wstring>{L"My Style 1"});
    // Only the block is cut out, so its neighbours now stand side by side. The 5 does not show,
    // since 70 is not a text code.
    EXPECT_EQ(keyRecordOf(id), (std::vector<DictRtItem>{{102, L"OTHER"}, {70, L""}}));
}

TEST_F(KtDbDictionaryOldVersionTest, ALongKeySavedAsR14ReadsBackAndTheDrawingStaysAsItWas)
{
    const KtDbObjectId id = dictionaryWith({L"My Style 1", L"PLAIN"});
    const std::vector<std::wstring> before = keysOf(id);
    // What the save's conversion gives the file, and takes back after it.
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    // Converts the whole database as a save would. The drawing then holds short keys until
    // restoreAfterSave is called with the same version.
    ASSERT_EQ(imp->decomposeAllObject(KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_EQ(keysOf(id), (std::vector<std::wstring>{L"MY_STYLE_1", L"PLAIN"}));
    EXPECT_EQ(
            keyRecordOf(id),
            (std::vector<DictRtItem>{{102, L"EXTNAMES"}, {1, L"MY_STYLE_1"}, {2, L"My Style 1"}}));
    imp->restoreAfterSave(KtDb::kDwgAC1014);
    EXPECT_EQ(keysOf(id), before);
    EXPECT_TRUE(keyRecordOf(id).empty());

    // R14 is written as DWG only.
    const std::wstring path = tempPath("dictr14", ".dwg");
    // The same two conversions now run inside the save itself, around the writing of a real file.
    ASSERT_EQ(db->saveAs(path.c_str(), false, KtDb::kDwgAC1014), Tavo::eOk);
    // The drawing in memory is untouched by the save.
    EXPECT_EQ(keysOf(id), before);
    EXPECT_TRUE(keyRecordOf(id).empty());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
    EXPECT_TRUE(object->extensionDictionary().isNull() || object->extensionDictionary().isErased());
    ASSERT_EQ(object->close(), Tavo::eOk);

    {
        KtDbDatabase read(false, true);
        ASSERT_EQ(read.readDwgFile(path.c_str()), Tavo::eOk);
        // The file is deleted before the checks, so a failing one does not leave it behind.
        // Narrowing the path character by character is right only while the path is plain ASCII.
        std::remove(std::string(path.begin(), path.end()).c_str());
        KtDbObjectId readId;
        // An object id is valid only within its own database in memory. The handle is stored in
        // the file, so it finds the same dictionary again.
        ASSERT_EQ(read.getKtDbObjectId(readId, false, id.handle()), Tavo::eOk);
        // The short keys and the record went through the file, and the load has turned them back
        // into full keys and dropped the record.
        EXPECT_EQ(keysOf(readId), before);
        EXPECT_TRUE(keyRecordOf(readId).empty());
    }
}
