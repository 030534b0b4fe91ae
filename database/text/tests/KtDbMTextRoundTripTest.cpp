// MText in older file versions: the round-trip records a save writes, what a load takes back
// from them, the drawing left as it was by every save, and the column drawings of the corpus.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbField.h"
#include "KtDbFieldImp.h"
#include "KtDbFunctions.h"
#include "KtDbImpXrecord.h"
#include "KtDbMText.h"
#include "KtDbMTextImp.h"
#include "KtDbObjectPointer.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "PvCharMapper.h"
#include "PvDbDxfCorpusWalk.h"
#include "PvDbMTextRoundTripFuzzDriver.h"
#include "PvEntityTestSupport.h"
#include "PvTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

/// Keeps the three texts of every finding, one string each.
class MTextRoundTripAuditInfo : public KtDbAuditInfo
{
public:
    using KtDbAuditInfo::printError;

    // Joins the three texts with " | " into one string, so a test can compare a whole finding at
    // once. The using line above keeps the other printError overloads visible, which this override
    // would otherwise hide.
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *validation,
                    const wchar_t *repair) override
    {
        findings.push_back(std::wstring(value) + L" | " + validation + L" | " + repair);
    }

    std::vector<std::wstring> findings;
};

// The cast is unchecked, so it relies on the argument being a real MText. The tests go through it
// to reach the save and load steps and the held members that the public class does not offer.
KtDbMTextImp *roundTripImp(KtDbMText *text)
{
    return static_cast<KtDbMTextImp *>(KtDbSystemInternals::getImpObject(text));
}

// Copies the text out before the buffer is released, because contents points to freed memory
// afterwards. A null result reads as an empty string.
std::wstring roundTripContents(const KtDbMText &text)
{
    wchar_t *contents = text.contents();
    std::wstring out = contents ? contents : L"";
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return out;
}

/// The items of an object's "ACAD" extended data as text, one an item.
std::vector<std::wstring> roundTripXData(const KtDbObject &object)
{
    std::vector<std::wstring> items;
    resbuf *chain = object.xData(L"ACAD");
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        // Each item becomes its group code, a space and its value, so expected chains can be
        // written as plain string lists. Reals go through to_wstring with six decimals: 1.5 under
        // 1040 gives "1040 1.500000". Handles become the word "handle", because their values
        // depend on the drawing; a test that needs the object resolves the 1005 item itself.
        std::wstring item = std::to_wstring(rb->restype) + L" ";
        if (rb->restype == 1070)
            item += std::to_wstring(rb->resval.rint);
        else if (rb->restype == 1071)
            item += std::to_wstring(rb->resval.rlong);
        else if (rb->restype == 1040)
            item += std::to_wstring(rb->resval.rreal);
        else if (rb->restype == 1005)
            item += L"handle";
        else if (rb->resval.rstring)
            item += rb->resval.rstring;
        items.push_back(item);
    }
    (void)ktutRelRb(chain);
    return items;
}

/// The group 1 items of the xrecord key of the text's extension dictionary, and its group 40.
std::vector<std::wstring> roundTripRecord(KtDbMText *text, const wchar_t *key, double *checksum)
{
    // A missing dictionary, key or record gives an empty list and leaves *checksum untouched, so
    // callers set it beforehand. The pieces keep the order of the chain, so joining them gives
    // back the stored text.
    std::vector<std::wstring> pieces;
    KtDbObjectPointer<KtDbDictionary> dictionary(text->extensionDictionary(), KtDb::kForRead);
    if (dictionary.openStatus() != Tavo::eOk)
        return pieces;
    KtDbObjectId id;
    if (dictionary->getAt(key, id) != Tavo::eOk)
        return pieces;
    KtDbObjectPointer<KtDbXrecord> record(id, KtDb::kForRead);
    if (record.openStatus() != Tavo::eOk)
        return pieces;
    resbuf *chain = nullptr;
    (void)record->rbChain(&chain);
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        if (rb->restype == 1 && rb->resval.rstring)
            pieces.emplace_back(rb->resval.rstring);
        else if (rb->restype == 40 && checksum)
            *checksum = rb->resval.rreal;
    }
    (void)ktutRelRb(chain);
    return pieces;
}

// Uses the checksum function on the characters without the terminating null. Records built by hand
// in the tests take their sum from here, so it must count the same characters that a load counts.
double roundTripSum(const std::wstring &text)
{
    return PvCharMapper::getCheckSumUnicode(text.c_str(), static_cast<int>(text.size()));
}

/// What a save must leave as it was.
struct RoundTripState
{
    std::wstring contents;
    KtGePoint3d location;
    std::vector<std::wstring> xdata;
    // Just whether there is an extension dictionary, not what is in it. A save that adds one for
    // its records and leaves it behind shows up here.
    bool dictionary = false;
    // Entities of the current space, so a column text or block reference that a save adds and does
    // not take away changes the state.
    int entities = 0;
    /// As held, without laying the text out: a DWG save writes it so.
    double extentsHeight = 0.0;

    // The location is compared within the default tolerance of isEqualTo, but extentsHeight
    // exactly: even a rounding difference means that a save touched the held value.
    bool operator==(const RoundTripState &o) const
    {
        return contents == o.contents && location.isEqualTo(o.location) && xdata == o.xdata
               && dictionary == o.dictionary && entities == o.entities
               && extentsHeight == o.extentsHeight;
    }
};

int roundTripModelCount(KtDbDatabase *db)
{
    KtDbObjectPointer<KtDbBlockTableRecord> model(db->currentSpaceId(), KtDb::kForRead);
    int count = 0;
    KtDbBlockTableRecordIterator *it = nullptr;
    // -1 can never be a real count, so a space that fails to open cannot pass for an empty one.
    if (model.openStatus() != Tavo::eOk || model->newIterator(it) != Tavo::eOk)
        return -1;
    for (; !it->done(); it->step())
        ++count;
    // The iterator belongs to the caller once newIterator has handed it out.
    delete it;
    return count;
}

RoundTripState roundTripState(KtDbDatabase *db, KtDbObjectId id)
{
    // The text is opened for read here, so callers close their own write-open pointer first. If it
    // does not open, the default state comes back, with empty contents and no entities.
    RoundTripState state;
    KtDbObjectPointer<KtDbMText> text(id, KtDb::kForRead);
    if (text.openStatus() != Tavo::eOk)
        return state;
    state.contents = roundTripContents(*text.object());
    state.location = text->location();
    state.xdata = roundTripXData(*text.object());
    state.dictionary = !text->extensionDictionary().isNull();
    state.extentsHeight = roundTripImp(text.object())->m_extentsHeight;
    (void)text.close();
    state.entities = roundTripModelCount(db);
    return state;
}

/// Every MText of a database by handle with its contents.
std::map<std::uint64_t, KtDbMText *> roundTripTexts(KtDbDatabase &db,
                                                    std::vector<KtDbObject *> &opened)
{
    // Tries each handle value from 1 up to, but not including, the next free one, so texts of any
    // block are found and not just those of the current space. The returned pointers are still
    // open for read: the caller closes the objects in opened when done and must not use the map's
    // pointers after that.
    std::map<std::uint64_t, KtDbMText *> texts;
    const std::uint64_t seed = db.handseed().value();
    for (std::uint64_t value = 1; value < seed; ++value) {
        KtDbObjectId id;
        if (db.getKtDbObjectId(id, false, KtDbHandle(value)) != Tavo::eOk || id.isNull()
            || id.isErased())
            continue;
        KtDbObject *object = nullptr;
        if (ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk)
            continue;
        if (KtDbMText *text = KtDbMText::cast(object)) {
            texts[value] = text;
            opened.push_back(object);
        } else {
            (void)object->close();
        }
    }
    return texts;
}

class KtDbMTextRoundTripTest : public PvEntityDatabaseTest
{
protected:
    KtDbMTextRoundTripTest() : PvEntityDatabaseTest(true) {}

    // The new text comes back still open for write, so a test can go on setting it up, and the
    // test has to close it. The block table record is closed when this returns.
    KtDbMText *addText(const wchar_t *contents, KtDbObjectId &id)
    {
        auto *text = new KtDbMText;
        (void)text->setTextHeight(1.0);
        (void)text->setContents(contents);
        KtDbObjectPointer<KtDbBlockTableRecord> model(db->currentSpaceId(), KtDb::kForWrite);
        EXPECT_EQ(model.openStatus(), Tavo::eOk);
        EXPECT_EQ(model->appendKtDbEntity(id, text), Tavo::eOk);
        return text;
    }

    /// Saves as DXF of version and reads the file into reread (not an R12 file); the file's
    /// text.
    std::string saveAndRead(KtDb::KtDbDwgVersion version, KtDbDatabase &reread)
    {
        // Each call writes to the same path, so a save overwrites the file of the one before. The
        // bytes of the earlier file live on just in the string returned.
        const std::string path = m_temp.path("saved.dxf");
        EXPECT_EQ(db->dxfOut(pvWiden(path).c_str(), 16, version), Tavo::eOk);
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Without the carriage returns, a search such as "\nabcdef" matches the start of a line
        // whichever line ending the file has.
        bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
        if (version != KtDb::kDwgAC1009)
            EXPECT_EQ(reread.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
        return bytes;
    }

    // Runs the save step alone and leaves the text in its lowered form, so a test can look at what
    // a file would get. A full dxfOut is different: there the tests expect the drawing to be put
    // back. The ASSERT inside ends just this helper, so the calling test goes on after a failure.
    static void decompose(KtDbMText *text, KtDb::KtDbDwgVersion version)
    {
        // The call needs these outputs, but the tests read the result from the text itself.
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        ASSERT_EQ(
                roundTripImp(text)->decomposeForSave(version, replacement, replacementId, exchange),
                Tavo::eOk);
    }

    PvTempDir m_temp{"pvmtextroundtrip"};
};

} // namespace

TEST_F(KtDbMTextRoundTripTest, StrikeThroughGoesIntoARecordAndComesBackFromAnAC1024File)
{
    KtDbObjectId id;
    KtDbMText *text = addText(L"abc\\Kdef\\k", id);
    (void)text->close();
    // Taken after the text is closed, because roundTripState opens it again by its id.
    const RoundTripState before = roundTripState(db.get(), id);

    KtDbDatabase reread(false, true);
    const std::string file = saveAndRead(KtDb::kDwgAC1024, reread);
    EXPECT_NE(file.find("ACAD_MTEXT_2013_RT"), std::string::npos);
    // The leading newline ties the match to the start of a value line. "abc\Kdef\k" without its
    // two codes is "abcdef", so a file still holding the codes would not match.
    EXPECT_NE(file.find("\nabcdef"), std::string::npos) << "the file holds the plain text";
    EXPECT_TRUE(roundTripState(db.get(), id) == before) << "the drawing is left as it was";

    KtDbObjectId readId;
    // The handle survives the trip through the file, so the handle of the source text finds its
    // counterpart in the other database.
    ASSERT_EQ(reread.getKtDbObjectId(readId, false, id.handle()), Tavo::eOk);
    KtDbObjectPointer<KtDbMText> read(readId, KtDb::kForRead);
    ASSERT_EQ(read.openStatus(), Tavo::eOk);
    EXPECT_EQ(roundTripContents(*read.object()), L"abc\\Kdef\\k");
    EXPECT_TRUE(read->extensionDictionary().isNull()) << "the record is gone after the load";

    // The record itself: the entry text and the checksum of what the file holds.
    KtDbObject *object = nullptr;
    // The save above put the drawing back, so the record has to be made again here by decomposing
    // the text directly.
    ASSERT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForWrite), Tavo::eOk);
    KtDbMText *again = KtDbMText::cast(object);
    ASSERT_NE(again, nullptr);
    decompose(again, KtDb::kDwgAC1024);
    double checksum = 0.0;
    EXPECT_EQ(roundTripRecord(again, L"ACAD_MTEXT_2013_RT", &checksum),
              std::vector<std::wstring>{L"abc\\Kdef\\k"});
    // The sum belongs to the lowered "abcdef" and not to the stored "abc\Kdef\k". On load it is
    // compared with the text in the file, which tells whether that text is still the one that was
    // saved.
    EXPECT_DOUBLE_EQ(checksum, roundTripSum(L"abcdef"));
    (void)again->close();
}

TEST_F(KtDbMTextRoundTripTest, StrikeThroughStepLeavesAnEscapedBackslashBeforeK)
{
    KtDbObjectId id;
    // The contents are the characters a, \, \, K, b: an escaped backslash followed by an ordinary
    // K. A step that looked for "\K" without pairing backslashes from the left would take the
    // second one for the start of a code and drop it.
    KtDbMText *text = addText(L"a\\\\Kb", id);
    decompose(text, KtDb::kDwgAC1024);
    EXPECT_EQ(roundTripContents(*text), L"a\\\\Kb");
    // Nothing was lowered, so there is nothing to restore, and neither a record nor a dictionary
    // to hold one may appear.
    EXPECT_TRUE(text->extensionDictionary().isNull());
    (void)text->close();
}

// A checksum alone lets "ab" and "ca" pass for each other; the edit of an older program stays.
TEST_F(KtDbMTextRoundTripTest, EditedTextWhoseChecksumCollidesKeepsTheEditAndLosesTheRecord)
{
    struct Case
    {
        const wchar_t *inFile;
        bool restored;
    };

    // The record holds "\Kab\k" with the sum of "ab". In the first row the file still has "ab",
    // which is what those contents lower to, so they come back. In the second the file has "ca",
    // whose sum is the same but whose characters differ, so "ca" stays.
    const Case cases[] = {{L"ab", true}, {L"ca", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.restored ? "as saved" : "edited"));
        KtDbObjectId id;
        KtDbMText *text = addText(c.inFile, id);
        KtDbMTextImp::addRoundTripXRecord(text, L"ACAD_MTEXT_2013_RT", KtString(L"\\Kab\\k"),
                                          roundTripSum(L"ab"));
        // Guards the premise: if the two sums ever differed, the second row would be refused by
        // the checksum alone and would no longer show that the characters are compared.
        ASSERT_DOUBLE_EQ(roundTripSum(L"ab"), roundTripSum(L"ca"));
        ASSERT_EQ(roundTripImp(text)->composeForLoad(text, 1, KtDb::kDwgAC1024), Tavo::eOk);
        EXPECT_EQ(roundTripContents(*text), c.restored ? L"\\Kab\\k" : c.inFile);
        // The record goes in both rows, restored or refused, and the dictionary made for it goes
        // with it.
        EXPECT_TRUE(text->extensionDictionary().isNull());
        (void)text->close();
    }
}

// The records of the older contents are written only by saves below 2007. A file of 2007 or later
// that holds one was passed on by a program that did not take it: there it gives the text back
// if it matches, and otherwise stays the file's, as in a file of the newest version.
TEST_F(KtDbMTextRoundTripTest, AnOlderContentsRecordAFileOf2007OrLaterCarriesStaysUnlessItRestores)
{
    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        const wchar_t *key;
        const wchar_t *inFile; // the record was written for "abc"
        const wchar_t *contents;
        // Whether the record is still on the text after the load.
        bool kept;
    };

    // Each record was made for "abc". With "xyz" in the file the sums do not match, so the
    // contents stay "xyz": AC1018 drops the stale record, while AC1021 and AC1024 keep it. In the
    // last row the file has "abc", the record gives back "\pxr0.75;abc", and it is used up even
    // though the file is AC1024.
    const Case cases[] = {
            {"2004, edited since", KtDb::kDwgAC1018, L"ACAD_MTEXT_2008_RT", L"xyz", L"xyz", false},
            {"2007, edited since", KtDb::kDwgAC1021, L"ACAD_MTEXT_2008_RT", L"xyz", L"xyz", true},
            {"2010, edited since", KtDb::kDwgAC1024, L"ACAD_MTEXT_2008_RT", L"xyz", L"xyz", true},
            {"2010, R15 record", KtDb::kDwgAC1024, L"ACAD_MTEXT_RT", L"xyz", L"xyz", true},
            {"2010, as saved", KtDb::kDwgAC1024, L"ACAD_MTEXT_2008_RT", L"abc", L"\\pxr0.75;abc",
             false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbObjectId id;
        KtDbMText *text = addText(c.inFile, id);
        KtDbMTextImp::addRoundTripXRecord(text, c.key, KtString(L"\\pxr0.75;abc"),
                                          roundTripSum(L"abc"));
        ASSERT_EQ(roundTripImp(text)->composeForLoad(text, 0, c.version), Tavo::eOk);
        EXPECT_EQ(roundTripContents(*text), c.contents);
        // The stored text is short enough for one piece, so a kept record shows one item. A record
        // that is gone shows none, because roundTripRecord finds no entry for the key.
        EXPECT_EQ(roundTripRecord(text, c.key, nullptr).size(), c.kept ? 1u : 0u);
        (void)text->close();
    }
}

TEST_F(KtDbMTextRoundTripTest, LineSpacingBlockForR14TakesEffectOnlyFromAnOlderDwg)
{
    KtDbObjectId id;
    KtDbMText *text = addText(L"x", id);
    (void)text->setLineSpacingFactor(1.5);
    decompose(text, KtDb::kDwgAC1014);
    const std::vector<std::wstring> block = {L"1000 MTEXTBEGIN", L"1070 44", L"1040 1.500000",
                                             L"1000 MTEXTEND"};
    const std::vector<std::wstring> xdata = roundTripXData(*text);
    // Looks for the four items as an unbroken run, because the chain also holds the "1001 ACAD"
    // item and may hold other blocks.
    EXPECT_NE(std::search(xdata.begin(), xdata.end(), block.begin(), block.end()), xdata.end());

    struct Case
    {
        int fileType;
        KtDb::KtDbDwgVersion version;
        double factor;
    };

    // Just the first row, file type 0 with AC1014, takes the 1.5 from the block. Changing either
    // the file type or the version leaves the factor at 1.0.
    const Case cases[] = {
            {0, KtDb::kDwgAC1014, 1.5}, {1, KtDb::kDwgAC1014, 1.0}, {0, KtDb::kDwgAC1015, 1.0}};
    // composeForLoad strips the block from the text, so a copy of the chain is kept and put back
    // before each row. The factor is reset to 1.0 as well, so that 1.5 can come from nowhere but
    // the block.
    resbuf *saved = text->xData(L"ACAD");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.fileType << " " << static_cast<int>(c.version));
        (void)text->setXData(saved);
        (void)text->setLineSpacingFactor(1.0);
        ASSERT_EQ(roundTripImp(text)->composeForLoad(text, c.fileType, c.version), Tavo::eOk);
        EXPECT_DOUBLE_EQ(text->lineSpacingFactor(), c.factor);
        // The block is removed in each row, also where its value is not used; otherwise it would
        // stay behind as stray extended data.
        for (const std::wstring &item : roundTripXData(*text))
            EXPECT_NE(item, L"1000 MTEXTBEGIN");
    }
    (void)ktutRelRb(saved);
    (void)text->close();
}

TEST_F(KtDbMTextRoundTripTest, DefinedHeightComesBackOnlyFromAnR2004OrOlderFile)
{
    KtDbObjectId id;
    KtDbMText *text = addText(L"x", id);
    (void)text->setHeight(2.0);
    decompose(text, KtDb::kDwgAC1024);
    const std::vector<std::wstring> block = {L"1001 ACAD", L"1000 ACAD_MTEXT_DEFINED_HEIGHT_BEGIN",
                                             L"1070 46", L"1040 2.000000",
                                             L"1000 ACAD_MTEXT_DEFINED_HEIGHT_END"};
    // Compares the whole chain, application name included, so a save to AC1024 may write this
    // block and nothing else for a text whose one special setting is its height.
    EXPECT_EQ(roundTripXData(*text), block);
    resbuf *saved = text->xData(L"ACAD");
    // The height is cleared and the block put back before each round, so 2.0 can only come from
    // the block. AC1018 takes it, AC1024 leaves the height at 0, and both remove the block.
    for (const auto &[version, height] :
         {std::pair{KtDb::kDwgAC1018, 2.0}, std::pair{KtDb::kDwgAC1024, 0.0}}) {
        (void)text->setXData(saved);
        (void)text->setHeight(0.0);
        ASSERT_EQ(roundTripImp(text)->composeForLoad(text, 0, version), Tavo::eOk);
        EXPECT_DOUBLE_EQ(text->height(), height) << static_cast<int>(version);
        EXPECT_TRUE(roundTripXData(*text).empty());
    }
    (void)ktutRelRb(saved);
    (void)text->close();
}

TEST_F(KtDbMTextRoundTripTest, LongTextIsStoredInPiecesOfFewerThan250Characters)
{
    KtDbObjectId id;
    KtDbMText *text = addText(L"x", id);
    const std::wstring long600(600, L'a');
    // Adds the record directly, without a save. The sum of 1.0 plays no part, since the test reads
    // back the pieces alone.
    KtDbMTextImp::addRoundTripXRecord(text, L"ACAD_MTEXT_2013_RT", KtString(long600.c_str()), 1.0);
    const std::vector<std::wstring> pieces = roundTripRecord(text, L"ACAD_MTEXT_2013_RT", nullptr);
    // With at most 250 characters a piece, two pieces hold no more than 500, so 600 characters
    // need a third.
    ASSERT_EQ(pieces.size(), 3u);
    std::wstring joined;
    for (const std::wstring &piece : pieces) {
        EXPECT_LE(piece.size(), 250u);
        joined += piece;
    }
    // Joined in chain order the pieces must give the same text, with no character lost or doubled
    // at a cut.
    EXPECT_EQ(joined, long600);
    (void)text->close();
}

TEST_F(KtDbMTextRoundTripTest, ThreeColumnsBecomeThreeTextsForAC1024AndMergeBackOnLoad)
{
    KtDbObjectId id;
    // The column height of 1.2 set below has room for one line of text height 1.0, so each of the
    // three paragraphs fills a column of its own.
    KtDbMText *text = addText(L"one\\Ptwo\\Pthree", id);
    (void)text->setWidth(30.0);
    (void)text->setStaticColumns(10.0, 1.0, 3);
    (void)text->setHeight(1.2);
    decompose(text, KtDb::kDwgAC1024);
    // The text keeps the first column, and the paragraph break that ended it stays with it. The
    // merge can therefore join the columns by putting them one after another.
    EXPECT_EQ(roundTripContents(*text), L"one\\P");
    const std::vector<std::wstring> xdata = roundTripXData(*text);
    // The 3 counts the text itself as the first column, so two handles follow and not three.
    const std::vector<std::wstring> columns = {
            L"1000 ACAD_MTEXT_COLUMNS_BEGIN", L"1070 47", L"1070 3", L"1005 handle", L"1005 handle",
            L"1000 ACAD_MTEXT_COLUMNS_END"};
    const auto at = std::search(xdata.begin(), xdata.end(), columns.begin(), columns.end());
    EXPECT_NE(at, xdata.end());
    EXPECT_EQ(roundTripModelCount(db.get()), 3);

    // The extra texts stand one column width and gutter apart.
    resbuf *chain = text->xData(L"ACAD");
    std::vector<KtDbObjectId> extra;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        KtDbObjectId columnId;
        // The handle in the chain is resolved against this database, and the ids are gathered in
        // column order, which the positions checked below depend on.
        if (rb->restype == 1005 && ktdbGetObjectIdFromResbuf(columnId, rb, db.get()) == Tavo::eOk)
            extra.push_back(columnId);
    }
    (void)ktutRelRb(chain);
    ASSERT_EQ(extra.size(), 2u);
    for (std::size_t i = 0; i < extra.size(); ++i) {
        KtDbObjectPointer<KtDbMText> column(extra[i], KtDb::kForRead);
        ASSERT_EQ(column.openStatus(), Tavo::eOk);
        // The column is 10 wide and the gutter 1, so the steps are 11: the second text stands at x
        // = 11 and the third at x = 22, counted from the first text at 0.
        EXPECT_NEAR(column->location().x, 11.0 * static_cast<double>(i + 1), 1e-9);
    }

    ASSERT_EQ(roundTripImp(text)->composeForLoad(text, 1, KtDb::kDwgAC1024), Tavo::eOk);
    EXPECT_EQ(roundTripContents(*text), L"one\\Ptwo\\Pthree");
    // After the merge the column texts must be erased, or their words would stand in the drawing
    // twice.
    for (const KtDbObjectId &columnId : extra)
        EXPECT_TRUE(columnId.isErased());
    KtDbMText::ColumnType type = KtDbMText::kNoColumns;
    int count = 0;
    (void)text->getColumnType(type);
    (void)text->getColumnCount(count);
    EXPECT_EQ(type, KtDbMText::kStaticColumns);
    EXPECT_EQ(count, 3);
    (void)text->close();
}

TEST_F(KtDbMTextRoundTripTest, EverySaveLeavesTheDrawingAsItWas)
{
    KtDbObjectId id;
    // Columns, a strike-through code, a line spacing factor and a centred attachment together make
    // the older versions go through several lowering steps in one save, and each must be undone.
    KtDbMText *text = addText(L"one\\Ptwo\\Pthree \\Kstruck\\k", id);
    (void)text->setWidth(30.0);
    (void)text->setStaticColumns(10.0, 1.0, 3);
    (void)text->setHeight(1.2);
    (void)text->setLineSpacingFactor(1.5);
    (void)text->setAttachment(KtDbMText::kMiddleCenter);
    // Laid out, as on screen: the height it holds then is what a later DWG save writes. Each
    // paragraph fits a column, so the text box is the column height.
    EXPECT_NEAR(text->actualHeight(), 1.2, 1e-9);
    (void)text->close();
    // Taken once, before the loop: each later save is compared with this first state, so small
    // changes cannot add up unseen from one version to the next.
    const RoundTripState before = roundTripState(db.get(), id);
    for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1009, KtDb::kDwgAC1015, KtDb::kDwgAC1018,
                                               KtDb::kDwgAC1024, KtDb::kDwgAC1027}) {
        SCOPED_TRACE(static_cast<int>(version));
        KtDbDatabase reread(false, true);
        const std::string file = saveAndRead(version, reread);
        EXPECT_TRUE(roundTripState(db.get(), id) == before);
        if (version == KtDb::kDwgAC1009) {
            // R12 holds a reference to a block of the pieces instead of the text.
            EXPECT_EQ(file.find("\nMTEXT\n"), std::string::npos);
            // The newlines on both sides make the match a whole line, so a longer name that merely
            // contains the word does not count.
            EXPECT_NE(file.find("\nINSERT\n"), std::string::npos);
        }
    }
}

// A 2013 file carries columns only through the column-settings block, which a save of that
// version writes too and a load of it takes back.
TEST_F(KtDbMTextRoundTripTest, ColumnsReachAnAC1027FileAndComeBack)
{
    KtDbObjectId id;
    KtDbMText *text = addText(L"one\\Ptwo\\Pthree", id);
    (void)text->setWidth(30.0);
    (void)text->setStaticColumns(10.0, 1.5, 3);
    (void)text->setHeight(1.2);
    (void)text->close();
    const RoundTripState before = roundTripState(db.get(), id);
    KtDbDatabase reread(false, true);
    const std::string file = saveAndRead(KtDb::kDwgAC1027, reread);
    // Shows that the block was really written, so the columns read back below come from the file's
    // block.
    EXPECT_NE(file.find("ACAD_MTEXT_COLUMN_INFO_BEGIN"), std::string::npos);
    EXPECT_TRUE(roundTripState(db.get(), id) == before);

    KtDbObjectId readId;
    ASSERT_EQ(reread.getKtDbObjectId(readId, false, id.handle()), Tavo::eOk);
    KtDbObjectPointer<KtDbMText> read(readId, KtDb::kForRead);
    ASSERT_EQ(read.openStatus(), Tavo::eOk);
    KtDbMText::ColumnType type = KtDbMText::kNoColumns;
    int count = 0;
    double gutter = 0.0;
    (void)read->getColumnType(type);
    (void)read->getColumnCount(count);
    (void)read->getColumnGutterWidth(gutter);
    EXPECT_EQ(type, KtDbMText::kStaticColumns);
    EXPECT_EQ(count, 3);
    // The gutter of 1.5 is one of the settings the block has to carry. The texts of the other
    // column tests use 1.0.
    EXPECT_DOUBLE_EQ(gutter, 1.5);
    EXPECT_EQ(roundTripContents(*read.object()), L"one\\Ptwo\\Pthree");
    // Once its settings are taken, the block leaves the extended data, so the loaded text looks
    // like one that was never saved.
    EXPECT_TRUE(roundTripXData(*read.object()).empty());
}

TEST_F(KtDbMTextRoundTripTest, LoweredContentsJoinTheLinesOfPlainParagraphs)
{
    struct Case
    {
        const wchar_t *contents;
        const wchar_t *lowered;
    };

    // Neither text has a code that needs lowering, so both ways of lowering must give it back
    // unchanged, keeping the "\P" and adding no line breaks of their own.
    const Case cases[] = {{L"abc", L"abc"}, {L"a\\Pb", L"a\\Pb"}};
    for (const Case &c : cases) {
        KtDbObjectId id;
        KtDbMText *text = addText(c.contents, id);
        KtDbMTextImp *imp = roundTripImp(text);
        // A copy of the text's renderer data, so what the lowering writes into it does not reach
        // the text.
        KtMTextRendererData data = *imp;
        EXPECT_STREQ(imp->getLowVersionString(db.get(), data, false).kwszPtr(), c.lowered);
        EXPECT_STREQ(imp->getR15String(db.get(), data).kwszPtr(), c.lowered);
        (void)text->close();
    }
}

// Without paragraph spacing the lowering measures the text as drawing does: its last line ends
// by the text's spacing style.
TEST_F(KtDbMTextRoundTripTest, LoweringMeasuresTheHeightThatDrawingLaysOut)
{
    for (const wchar_t *contents : {L"abc", L"a\\Pb\\Pc"}) {
        for (const KtDb::LineSpacingStyle style : {KtDb::kAtLeast, KtDb::kExactly}) {
            KtDbObjectId id;
            KtDbMText *text = addText(contents, id);
            ASSERT_EQ(text->setLineSpacingStyle(style), Tavo::eOk);
            const double drawn = text->actualHeight();
            KtDbMTextImp *imp = roundTripImp(text);
            // The lowered string is dropped below; the test is after the height that data holds
            // once the lowering is through.
            KtMTextRendererData data = *imp;
            (void)imp->getLowVersionString(db.get(), data, false);
            // Two heights of zero would agree with each other, so the drawn one must first be a
            // real height.
            EXPECT_GT(drawn, 0.0);
            EXPECT_NEAR(data.m_extentsHeight, drawn, 1e-9) << contents << " style " << style;
            (void)text->close();
        }
    }
}

// The file may name any object: only MTexts and entities of the text's own block are taken.
namespace {

/// The stored code of the "TEXT" field of an object, and the ids of its children.
struct RoundTripField
{
    KtDbObjectId id;
    std::wstring code;
    std::vector<KtDbObjectId> children;
};

// A text without a field gives a null id, an empty code and no children. If the field is there but
// does not open, just the id is filled in.
RoundTripField roundTripField(const KtDbObject &object)
{
    RoundTripField out;
    if (object.getField(L"TEXT", out.id) != Tavo::eOk)
        return out;
    KtDbObjectPointer<KtDbField> field(out.id, KtDb::kForRead);
    if (field.openStatus() != Tavo::eOk)
        return out;
    // Reads the code as it is stored, with its "\_FldIdx n" placeholders. Placeholder n stands for
    // children[n], so code and children have to be checked together.
    const auto *imp =
            static_cast<const KtDbFieldImp *>(KtDbSystemInternals::getImpObject(field.object()));
    out.code = imp->m_fieldCode.kwszPtr() ? imp->m_fieldCode.kwszPtr() : L"";
    for (int i = 0; i < imp->childCount(); ++i)
        out.children.push_back(imp->childFields()[i]);
    return out;
}

// Gives a null id when the object does not open, so a comparison with a real owner fails instead
// of passing.
KtDbObjectId roundTripOwner(KtDbObjectId id)
{
    KtDbObjectPointer<KtDbObject> object(id, KtDb::kForRead);
    return object.openStatus() == Tavo::eOk ? object->ownerId() : KtDbObjectId();
}

} // namespace

// A text with a field split into columns: each column's field takes the children its text
// shows, numbered anew; the load gives them all back to one field with the code it had; a save
// leaves the field, its children and their owners as they were.
TEST_F(KtDbMTextRoundTripTest, FieldChildrenFollowTheirColumnsAndComeBackTogether)
{
    KtDbObjectId id;
    KtDbMText *text = addText(L"", id);
    (void)text->setWidth(30.0);
    (void)text->setStaticColumns(10.0, 1.0, 3);
    (void)text->setHeight(1.2);
    auto *field = new KtDbField;
    ASSERT_EQ(db->addKtDbObject(field), Tavo::eOk);
    KtArray<KtDbField *> children;
    for (const wchar_t *value : {L"A1", L"B2", L"C3"}) {
        auto *child = new KtDbField;
        (void)child->setFieldCode(L"\\AcVar Filename");
        // The value is set directly in place of an evaluation, so the shown text is known in
        // advance and does not depend on a file name.
        static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(child))->m_valueText = value;
        children.append(child);
    }
    // The indexes appear in the order 0, 2, 1, so the last paragraph shows C3 before B2. With the
    // indexes in rising order, a split that mixed up position and index would go unnoticed.
    const std::wstring code = L"one %<\\_FldIdx 0>%\\Ptwo\\Pthree %<\\_FldIdx 2>% %<\\_FldIdx 1>%";
    ASSERT_EQ(field->setFieldCode(code.c_str(), KtDbField::kFieldPlainText, &children), Tavo::eOk);
    std::vector<KtDbObjectId> childIds;
    for (KtDbField *child : children) {
        // Kept in index order, so childIds[n] is the child that placeholder n stands for
        // throughout the test.
        childIds.push_back(child->objectId());
        (void)child->close();
    }
    KtDbObjectId fieldId;
    ASSERT_EQ(text->setField(L"TEXT", field, fieldId), Tavo::eOk);
    (void)field->close();
    const std::wstring shown = L"one A1\\Ptwo\\Pthree C3 B2";
    EXPECT_EQ(roundTripContents(*text), shown);
    (void)text->close();

    const RoundTripState before = roundTripState(db.get(), id);
    {
        // This scope ends the read access of kept before split opens the same text for write
        // further down.
        KtDbDatabase reread(false, true);
        (void)saveAndRead(KtDb::kDwgAC1024, reread);
        EXPECT_TRUE(roundTripState(db.get(), id) == before);
        KtDbObjectPointer<KtDbMText> kept(id, KtDb::kForRead);
        ASSERT_EQ(kept.openStatus(), Tavo::eOk);
        const RoundTripField after = roundTripField(*kept.object());
        // The very same field must be back after the save, not an equal copy. The split further
        // down shows that decomposing the text gives it a field with another id.
        EXPECT_EQ(after.id, fieldId);
        EXPECT_EQ(after.code, code);
        EXPECT_EQ(after.children, childIds);
        for (const KtDbObjectId &child : childIds)
            EXPECT_EQ(roundTripOwner(child), fieldId);
        // The field sits two levels below the extension dictionary, with one owner in between,
        // hence the two steps up.
        EXPECT_EQ(roundTripOwner(roundTripOwner(fieldId)), kept->extensionDictionary());
        // The file's columns merge into one text that shows all three values.
        std::vector<KtDbObject *> opened;
        const auto texts = roundTripTexts(reread, opened);
        // The file held three column texts. Finding one here means that the load merged them and
        // left no column text behind.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(roundTripContents(*texts.begin()->second), shown);
        const RoundTripField merged = roundTripField(*texts.begin()->second);
        EXPECT_EQ(merged.code, code);
        EXPECT_EQ(merged.children.size(), 3u);
        for (KtDbObject *object : opened)
            (void)object->close();
    }

    // The split itself, and the merge that takes it back.
    KtDbObjectPointer<KtDbMText> split(id, KtDb::kForWrite);
    ASSERT_EQ(split.openStatus(), Tavo::eOk);
    decompose(split.object(), KtDb::kDwgAC1024);
    EXPECT_EQ(roundTripContents(*split.object()), L"one A1\\P");
    const RoundTripField first = roundTripField(*split.object());
    EXPECT_NE(first.id, fieldId);
    // The first column shows only A1, so its field has placeholder 0 and child 0 and nothing of
    // the other two.
    EXPECT_EQ(first.code, L"one %<\\_FldIdx 0>%\\P");
    EXPECT_EQ(first.children, std::vector<KtDbObjectId>{childIds[0]});
    resbuf *chain = split->xData(L"ACAD");
    std::vector<KtDbObjectId> extra;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        KtDbObjectId columnId;
        if (rb->restype == 1005 && ktdbGetObjectIdFromResbuf(columnId, rb, db.get()) == Tavo::eOk)
            extra.push_back(columnId);
    }
    (void)ktutRelRb(chain);
    ASSERT_EQ(extra.size(), 2u);
    {
        KtDbObjectPointer<KtDbMText> second(extra[0], KtDb::kForRead);
        KtDbObjectPointer<KtDbMText> third(extra[1], KtDb::kForRead);
        ASSERT_EQ(second.openStatus(), Tavo::eOk);
        ASSERT_EQ(third.openStatus(), Tavo::eOk);
        EXPECT_EQ(roundTripContents(*second.object()), L"two\\P");
        // "two\P" has no placeholder, so no child may be assigned to this column.
        EXPECT_TRUE(roundTripField(*second.object()).children.empty());
        EXPECT_EQ(roundTripContents(*third.object()), L"three C3 B2");
        const RoundTripField last = roundTripField(*third.object());
        // This column takes the old children 1 and 2, kept in their order as its own 0 and 1. The
        // old code had 2 and then 1, which becomes 1 and then 0, and the text still reads "three
        // C3 B2".
        EXPECT_EQ(last.code, L"three %<\\_FldIdx 1>% %<\\_FldIdx 0>%");
        EXPECT_EQ(last.children, (std::vector<KtDbObjectId>{childIds[1], childIds[2]}));
        // The children change owner along with their placeholders: a child belongs to the field of
        // the column that shows it.
        EXPECT_EQ(roundTripOwner(childIds[1]), last.id);
    }
    ASSERT_EQ(roundTripImp(split.object())->composeForLoad(split.object(), 1, KtDb::kDwgAC1024),
              Tavo::eOk);
    EXPECT_EQ(roundTripContents(*split.object()), shown);
    const RoundTripField whole = roundTripField(*split.object());
    // The merge gathers everything into the field of the first column and does not bring back the
    // original id. The code and the children, though, are numbered as they were before the split.
    EXPECT_EQ(whole.id, first.id);
    EXPECT_EQ(whole.code, code);
    EXPECT_EQ(whole.children, childIds);
    for (const KtDbObjectId &child : childIds)
        EXPECT_EQ(roundTripOwner(child), first.id);
    for (const KtDbObjectId &columnId : extra)
        EXPECT_TRUE(columnId.isErased());
}

// Characters of the text that could pass for placeholders while its columns are laid out keep
// the text whole, with its field, rather than mix them up with the children.
TEST_F(KtDbMTextRoundTripTest, FieldTextThatCouldPassForPlaceholdersStaysWhole)
{
    KtDbObjectId id;
    KtDbMText *text = addText(L"", id);
    (void)text->setWidth(30.0);
    (void)text->setStaticColumns(10.0, 1.0, 3);
    (void)text->setHeight(1.2);
    auto *field = new KtDbField;
    ASSERT_EQ(db->addKtDbObject(field), Tavo::eOk);
    KtArray<KtDbField *> children;
    auto *child = new KtDbField;
    (void)child->setFieldCode(L"\\AcVar Filename");
    static_cast<KtDbFieldImp *>(KtDbSystemInternals::getImpObject(child))->m_valueText = L"A1";
    children.append(child);
    ASSERT_EQ(field->setFieldCode(L"one %<\\_FldIdx 0>%\\Ptwo\\Pthree \uE001",
                                  KtDbField::kFieldPlainText, &children),
              Tavo::eOk);
    (void)child->close();
    KtDbObjectId fieldId;
    ASSERT_EQ(text->setField(L"TEXT", field, fieldId), Tavo::eOk);
    (void)field->close();
    const std::wstring shown = roundTripContents(*text);
    decompose(text, KtDb::kDwgAC1024);
    EXPECT_EQ(roundTripContents(*text), shown);
    // The same field id, together with the entity count of 1 below, shows that no split took
    // place: a split would have given the text a new field and added column texts.
    EXPECT_EQ(roundTripField(*text).id, fieldId);
    EXPECT_EQ(roundTripModelCount(db.get()), 1);
    (void)text->close();
}

TEST_F(KtDbMTextRoundTripTest, LoadActsOnlyOnObjectsOfTheTextsOwnBlock)
{
    KtDbObjectId id;
    KtDbMText *text = addText(L"a", id);
    // A text of another block, named as a column text and as one to erase.
    auto *block = new KtDbBlockTableRecord;
    (void)block->setName(L"OTHER");
    KtDbObjectId blockId;
    {
        // The block table is open for write just long enough to add the block.
        KtDbObjectPointer<KtDbBlockTable> blocks(db->blockTableId(), KtDb::kForWrite);
        ASSERT_EQ(blocks->add(blockId, block), Tavo::eOk);
    }
    auto *stranger = new KtDbMText;
    (void)stranger->setContents(L"b");
    KtDbObjectId strangerId;
    ASSERT_EQ(block->appendKtDbEntity(strangerId, stranger), Tavo::eOk);
    (void)stranger->close();
    (void)block->close();

    (void)text->setStaticColumns(10.0, 1.0, 2);
    // The chain is put together from three parts: the opening items, this handle and the end
    // marker. The 2 in it says that the text has one further column, and the handle names the
    // stranger as that column. Once linked, the parts are released together with chain.
    resbuf *handle = ktutNewRb(1005);
    ASSERT_EQ(ktdbSetObjectIdToResbuf(strangerId, handle), Tavo::eOk);
    resbuf *chain = ktutBuildList(1001, L"ACAD", 1000, L"ACAD_MTEXT_COLUMNS_BEGIN", 1070, 47, 1070,
                                  2, RB_NONE);
    resbuf *tail = chain;
    while (tail->rbnext)
        tail = tail->rbnext;
    tail->rbnext = handle;
    handle->rbnext = ktutBuildList(1000, L"ACAD_MTEXT_COLUMNS_END", RB_NONE);
    ASSERT_EQ(text->setXData(chain), Tavo::eOk);
    (void)ktutRelRb(chain);

    // This record lists, under group 340, objects that a load is to erase. Naming the stranger
    // here is the second way in which the file points outside the text's block.
    KtDbXrecord *strike = createXrecord(text, L"ACAD_MTEXT_STRIKE_RT");
    long long name[2];
    ASSERT_EQ(ktdbGetHqsName(name, strangerId), Tavo::eOk);
    resbuf *names = ktutBuildList(340, name, RB_NONE);
    (void)strike->setFromRbChain(*names, db.get());
    (void)ktutRelRb(names);
    (void)strike->close();
    // A record that matches the text "a", so the load goes through a successful restore as well
    // and still has to refuse both references.
    KtDbMTextImp::addRoundTripXRecord(text, L"ACAD_MTEXT_2013_RT", KtString(L"a"),
                                      roundTripSum(L"a"));

    ASSERT_EQ(roundTripImp(text)->composeForLoad(text, 1, KtDb::kDwgAC1024), Tavo::eOk);
    EXPECT_FALSE(strangerId.isErased());
    // The "b" of the stranger was not merged in, although the column block named it.
    EXPECT_EQ(roundTripContents(*text), L"a");

    // The next audit tells of both refusals, the one to erase and the column text, once.
    const std::wstring refused = L"Round-trip reference "
                                 + std::wstring(ktdbGetObjectHNameI(strangerId).kwszPtr())
                                 + L" | Not of this text's block | Ignored";
    // Counts just this finding, so whatever else an audit reports does not disturb the result.
    auto refusals = [&](const MTextRoundTripAuditInfo &audit) {
        return std::count(audit.findings.begin(), audit.findings.end(), refused);
    };
    // An audit that does not fix must leave the refusals in place, so the fixing one after it
    // still finds both. That one clears them, and the third finds none.
    MTextRoundTripAuditInfo looked;
    (void)text->audit(&looked);
    EXPECT_EQ(refusals(looked), 2);
    MTextRoundTripAuditInfo fixing;
    fixing.setFixErrors(true);
    EXPECT_EQ(text->audit(&fixing), Tavo::eFixedAllErrors);
    EXPECT_EQ(refusals(fixing), 2);
    MTextRoundTripAuditInfo again;
    (void)text->audit(&again);
    EXPECT_EQ(refusals(again), 0);
    EXPECT_FALSE(strangerId.isErased());
    (void)text->close();
}

// The column drawings of the corpus: their column texts merge on load, and the merged texts
// survive DXF saves of an older and of the newest version.
TEST_F(KtDbMTextRoundTripTest, CorpusColumnDrawingsMergeAndSurviveSaves)
{
    if (!pvDbHasCorpus())
        GTEST_SKIP() << "no corpus at " << pvDbCorpusPath();

    struct Case
    {
        const char *file;
        std::size_t texts;
    };

    const Case cases[] = {{"dxf/ezdxf/examples_dxf__mtext_columns_R2000.dxf", 3},
                          {"dxf/ezdxf/examples_dxf__mtext_columns_R2007.dxf", 3},
                          {"dxf/ezdxf/examples_dxf__columns_R2007.dxf", 25}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        KtDbDatabase loaded(false, true);
        ASSERT_EQ(loaded.dxfIn(pvWiden(pvDbCorpusPath() + "/" + c.file).c_str()), Tavo::eOk);
        std::vector<KtDbObject *> opened;
        // Contents and types are copied by handle so the objects can be closed before the saves,
        // and so each text can be compared with its counterpart in the file read back.
        std::map<std::uint64_t, std::wstring> contents;
        std::map<std::uint64_t, int> columnTypes;
        for (const auto &[handle, text] : roundTripTexts(loaded, opened)) {
            contents[handle] = roundTripContents(*text);
            KtDbMText::ColumnType type = KtDbMText::kNoColumns;
            (void)text->getColumnType(type);
            columnTypes[handle] = type;
        }
        for (KtDbObject *object : opened)
            (void)object->close();
        EXPECT_EQ(contents.size(), c.texts);
        // The count of 3 also picks out the two drawings whose column settings are checked in
        // detail. The map is sorted by handle, so begin() is the text with the lowest one.
        if (c.texts == 3) {
            KtDbObjectId firstId;
            ASSERT_EQ(loaded.getKtDbObjectId(firstId, false, KtDbHandle(contents.begin()->first)),
                      Tavo::eOk);
            KtDbObjectPointer<KtDbMText> first(firstId, KtDb::kForRead);
            ASSERT_EQ(first.openStatus(), Tavo::eOk);
            KtDbMText::ColumnType type = KtDbMText::kNoColumns;
            double width = 0.0;
            double gutter = 0.0;
            int count = 0;
            (void)first->getColumnType(type);
            (void)first->getColumnWidth(width);
            (void)first->getColumnGutterWidth(gutter);
            (void)first->getColumnCount(count);
            EXPECT_EQ(type, KtDbMText::kStaticColumns);
            EXPECT_EQ(count, 3);
            EXPECT_DOUBLE_EQ(width, 20.0);
            EXPECT_DOUBLE_EQ(gutter, 1.0);
            EXPECT_DOUBLE_EQ(first->height(), 100.0);
        }

        for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1027}) {
            SCOPED_TRACE(static_cast<int>(version));
            const std::string path = m_temp.path("columns.dxf");
            ASSERT_EQ(loaded.dxfOut(pvWiden(path).c_str(), 16, version), Tavo::eOk);
            KtDbDatabase reread(false, true);
            ASSERT_EQ(reread.dxfIn(pvWiden(path).c_str()), Tavo::eOk);
            std::vector<KtDbObject *> again;
            std::map<std::uint64_t, std::wstring> readContents;
            std::map<std::uint64_t, int> readTypes;
            for (const auto &[handle, text] : roundTripTexts(reread, again)) {
                readContents[handle] = roundTripContents(*text);
                KtDbMText::ColumnType type = KtDbMText::kNoColumns;
                (void)text->getColumnType(type);
                readTypes[handle] = type;
            }
            for (KtDbObject *object : again)
                (void)object->close();
            // Comparing the whole maps covers handles as well as contents, so a text that is lost,
            // or a column text that was not merged, fails the test too.
            EXPECT_EQ(readContents, contents);
            // The column types are compared for the newest version alone; for AC1015 the test asks
            // only that the contents come back.
            if (version == KtDb::kDwgAC1027)
                EXPECT_EQ(readTypes, columnTypes);
        }
    }
}

// Every seed of the round-trip fuzzer runs through its driver, so the driver is built and kept
// sound.
TEST(PvDbMTextRoundTripFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("mtext-round-trip");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbMTextRoundTrip(seed.bytes.data(), seed.bytes.size()), 0);
    }
    // With no seeds the loop above would pass without running anything.
    EXPECT_FALSE(seeds.empty());
}

// Paragraph codes and strike-through codes, alone and together, come back from the records of
// an R2000 and an R2004 file: each record undoes one step of the save.
TEST_F(KtDbMTextRoundTripTest, ParagraphAndStrikeThroughCodesComeBackFromOlderFiles)
{
    // One text with a paragraph code, one with a strike-through code and one with both. In the
    // last, the records have to undo their steps in the right order to arrive at the first
    // contents.
    for (const wchar_t *contents : {L"\\pxi1;abc", L"a\\Kb\\k", L"\\pxi1;a\\Kb\\k"}) {
        KtDbObjectId id;
        KtDbMText *text = addText(contents, id);
        (void)text->close();
        for (const KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1015, KtDb::kDwgAC1018}) {
            SCOPED_TRACE(static_cast<int>(version));
            // A fresh database for each version, so a text read from the earlier file cannot stand
            // in for this one. The source drawing is the same in both rounds, so the second also
            // relies on the first save having put it back.
            KtDbDatabase reread(false, true);
            (void)saveAndRead(version, reread);
            KtDbObjectId readId;
            ASSERT_EQ(reread.getKtDbObjectId(readId, false, id.handle()), Tavo::eOk);
            KtDbObjectPointer<KtDbMText> read(readId, KtDb::kForRead);
            ASSERT_EQ(read.openStatus(), Tavo::eOk);
            EXPECT_EQ(roundTripContents(*read.object()), contents);
        }
    }
}

// Cut from a real drawing: characters beyond ASCII in its 8-bit form, a paragraph and a
// strike-through code. Each older file gives back the contents, not the lowered ones.
TEST_F(KtDbMTextRoundTripTest, EightBitCharactersDoNotStopTheContentsComingBackFromOlderFiles)
{
    // The bullet and the degree sign are the characters beyond ASCII. If a checksum were taken
    // over different forms of them on save and on load, it would not match, and the file's lowered
    // text would stay.
    const wchar_t *contents = L"\\pxi-3,l4t4;{\\A1;\u2022^Ifirst item}\\P{\\A1;strike through: "
                              L"\\K\\C4;test}\\P{\\Q15;slanted text 15\u00b0}";
    KtDbObjectId id;
    KtDbMText *text = addText(contents, id);
    (void)text->close();
    // DXF text is in an 8-bit code page up to AC1018 and in UTF-8 from AC1021 on, so the four
    // versions cover both encodings, two on each side.
    for (const KtDb::KtDbDwgVersion version :
         {KtDb::kDwgAC1015, KtDb::kDwgAC1018, KtDb::kDwgAC1021, KtDb::kDwgAC1024}) {
        SCOPED_TRACE(static_cast<int>(version));
        KtDbDatabase reread(false, true);
        (void)saveAndRead(version, reread);
        KtDbObjectId readId;
        ASSERT_EQ(reread.getKtDbObjectId(readId, false, id.handle()), Tavo::eOk);
        KtDbObjectPointer<KtDbMText> read(readId, KtDb::kForRead);
        ASSERT_EQ(read.openStatus(), Tavo::eOk);
        EXPECT_EQ(roundTripContents(*read.object()), contents);
    }
}
