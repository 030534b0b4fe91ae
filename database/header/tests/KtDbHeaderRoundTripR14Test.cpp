/*
 * Exercises the header values that travel through older drawing files as xrecords.
 * HeaderRoundTripForR14 files them in a dictionary below the named-objects dictionary, and
 * ResolveHeaderRoundTripForR14 takes them back into the header and erases the entries it read. A
 * test either saves, alters the header and resolves, or builds the entries by hand to feed the
 * reader unusual forms. ResolveHeaderForR21 is checked the same way on the 2007 dictionary. The
 * fixture's helpers open objects by id and close them again before they return, so the functions
 * under test can open them freely.
 */
#include "KtCmColor.h"
#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDictionaryVarImp.h"
#include "KtDbFunctions.h"
#include "KtDbHandle.h"
#include "KtDbHeaderVar.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbPredefinedClasses.h"
#include "KtDbSymbolTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbXrecord.h"
#include "KtGiLineAttrUtils.h"
#include "KtRxModuleGlobal.h"
#include "PvException.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

class KtDbHeaderRoundTripR14 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library start-up is process-wide while SetUp runs before each test, so it is skipped
        // once an instance exists.
        if (!KtRxModuleGlobal::GetInstance())
            InitializeKtRxSystem();
        ktdbRxInitPredefinedClasses();
        db = new KtDbDatabase(false, false);
        auto *named = new KtDbDictionary;
        // The new dictionary is closed right after it is added, because the helpers and the
        // functions under test open it again by its id. The block table below is treated the same
        // way.
        ASSERT_EQ(db->addKtDbObject(namedId, named), Tavo::eOk);
        ASSERT_EQ(named->close(), Tavo::eOk);
        header()._setnamedObjectsDictionary(namedId);
        auto *blocks = new KtDbBlockTable;
        ASSERT_EQ(db->addKtDbObject(blocksId, blocks), Tavo::eOk);
        ASSERT_EQ(blocks->close(), Tavo::eOk);
        header()._setblockTable(blocksId);
    }

    // Objects added to the database go with it, which is why the tests never delete the records
    // and dictionaries they create.
    void TearDown() override { delete db; }

    // The reference points into the database's implementation object and is good only while db
    // lives.
    KtDbHeaderVar &header() { return KtDbSystemInternals::getImpDatabase(db)->headerVar(); }

    // The object is closed before this returns, so callers go on with the id and not with the
    // pointer they passed in.
    KtDbObjectId add(KtDbObject *object)
    {
        KtDbObjectId id;
        EXPECT_EQ(db->addKtDbObject(id, object), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // A block record of that name in the block table, as arrowheads are.
    KtDbObjectId addBlock(const wchar_t *name)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, blocksId, KtDb::kForWrite), Tavo::eOk);
        auto *record = new KtDbBlockTableRecord;
        EXPECT_EQ(record->setName(name), Tavo::eOk);
        KtDbObjectId id;
        // Adding leaves the record open, so the record and the table each need a close of their
        // own.
        EXPECT_EQ(KtDbSymbolTable::cast(object)->add(id, record), Tavo::eOk);
        EXPECT_EQ(record->close(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // The dictionary stored under key in the named-objects dictionary, null when there is none.
    KtDbObjectId namedEntry(const wchar_t *key)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, namedId, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        (void)KtDbDictionary::cast(object)->getAt(key, id);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // A new dictionary under key in the named-objects dictionary.
    KtDbObjectId addDictionary(const wchar_t *key)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, namedId, KtDb::kForWrite), Tavo::eOk);
        auto *dict = new KtDbDictionary;
        KtDbObjectId id;
        // Calling this again with the same key puts a new, empty dictionary in the place of the
        // old one. Tests that feed the reader several forms rely on that for a clean start.
        EXPECT_EQ(KtDbDictionary::cast(object)->setAt(key, dict, id), Tavo::eOk);
        EXPECT_EQ(dict->close(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return id;
    }

    // Stores chain (released here) as an xrecord under key in the dictionary dictId.
    KtDbObjectId putEntry(KtDbObjectId dictId, const wchar_t *key, resbuf *chain)
    {
        EXPECT_NE(chain, nullptr);
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, dictId, KtDb::kForWrite), Tavo::eOk);
        auto *xrecord = new KtDbXrecord;
        KtDbObjectId id;
        EXPECT_EQ(KtDbDictionary::cast(object)->setAt(key, xrecord, id), Tavo::eOk);
        EXPECT_EQ(xrecord->setFromRbChain(*chain, db), Tavo::eOk);
        EXPECT_EQ(xrecord->close(), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        (void)ktutRelRb(chain);
        return id;
    }

    // The chain of the xrecord under key in dictId; null when there is no such entry.
    resbuf *entryChain(KtDbObjectId dictId, const wchar_t *key)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, dictId, KtDb::kForRead), Tavo::eOk);
        KtDbObjectId id;
        // The result is judged after the dictionary has been closed, so the early return for a
        // missing key does not leave it open.
        const Tavo::ErrorStatus found = KtDbDictionary::cast(object)->getAt(key, id);
        EXPECT_EQ(object->close(), Tavo::eOk);
        if (found != Tavo::eOk)
            return nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, KtDb::kForRead), Tavo::eOk);
        resbuf *chain = nullptr;
        // The chain is made for the caller, who has to free it with ktutRelRb.
        EXPECT_EQ(KtDbXrecord::cast(object)->rbChain(&chain, db), Tavo::eOk);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return chain;
    }

    int entryCount(KtDbObjectId dictId)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, dictId, KtDb::kForRead), Tavo::eOk);
        const int count = KtDbDictionary::cast(object)->numEntries();
        EXPECT_EQ(object->close(), Tavo::eOk);
        return count;
    }

    static KtDbObjectId idOf(const resbuf *rb)
    {
        KtDbObjectId id;
        (void)ktdbGetObjectId(id, rb->resval.rlname);
        return id;
    }

    // Makes a one-entry list of group 340, the form in which the round trip stores object
    // references. A null id becomes the null name and is not looked up.
    static resbuf *nameEntry(KtDbObjectId id)
    {
        long long name[2] = {0, 0};
        if (id.isNull())
            ktdbInitHqsNameKey(name);
        else
            (void)ktdbGetHqsName(name, id);
        return ktutBuildList(340, name, RB_NONE);
    }

    KtDbDatabase *db = nullptr;
    // Ids are kept and not pointers, because the objects are opened and closed around every use.
    KtDbObjectId namedId;
    KtDbObjectId blocksId;
};

TEST_F(KtDbHeaderRoundTripR14, ChangedDimensionVariablesSurviveASaveAndLoad)
{
    // The first save runs on an untouched header. It creates the round-trip dictionary, but with
    // no changed dimension variable there is nothing to put under DIMSTYLEDATA.
    ASSERT_EQ(HeaderRoundTripForR14(db), Tavo::eOk);
    KtDbObjectId roundTrip = namedEntry(L"ACDBHEADERROUNDTRIPXREC");
    ASSERT_FALSE(roundTrip.isNull());
    EXPECT_EQ(entryChain(roundTrip, L"DIMSTYLEDATA"), nullptr) << "all defaults: no entry";

    const KtDbObjectId block = addBlock(L"Arrow");
    ASSERT_EQ(header().setDimscale(2.0), Tavo::eOk);
    ASSERT_EQ(header().setDimblk(KtDbHardPointerId(block)), Tavo::eOk);
    ASSERT_EQ(HeaderRoundTripForR14(db), Tavo::eOk);
    // The id is fetched again because the second save may have put another dictionary under the
    // key.
    roundTrip = namedEntry(L"ACDBHEADERROUNDTRIPXREC");
    resbuf *chain = entryChain(roundTrip, L"DIMSTYLEDATA");
    ASSERT_NE(chain, nullptr);

    // The chain is flattened to "type:value " pieces in one string, so a single comparison covers
    // the order, the values and the absence of anything extra.
    std::wstring seen;
    for (const resbuf *rb = chain; rb; rb = rb->rbnext) {
        seen += std::to_wstring(rb->restype) + L":";
        switch (rb->restype) {
        case 1000:
        case 1002:
            seen += rb->resval.rstring;
            break;
        case 1070:
            seen += std::to_wstring(rb->resval.rint);
            break;
        case 40:
            seen += std::to_wstring(rb->resval.rreal);
            break;
        case 340:
            // Entity names differ from run to run, so the reference is turned into an id and
            // compared with the block.
            seen += idOf(rb) == block ? L"block" : L"other";
            break;
        default:
            seen += L"?";
            break;
        }
        seen += L" ";
    }
    // Inside the braces each variable is a pair: a 1070 with its code, then the value in a group
    // of its own type. Code 342 carries the arrow block as a 340, and code 40 carries the scale as
    // a real. Variables still at their defaults do not appear.
    EXPECT_EQ(seen, L"1000:DSTYLE 1002:{ 1070:342 340:block 1070:40 40:2.000000 1002:} ");
    (void)ktutRelRb(chain);

    // Both variables go back to their defaults, so the scale of 2.0 and the block found afterwards
    // must come from the xrecord.
    ASSERT_EQ(header().setDimscale(1.0), Tavo::eOk);
    ASSERT_EQ(header().setDimblk(KtDbHardPointerId()), Tavo::eOk);
    ASSERT_EQ(ResolveHeaderRoundTripForR14(db), Tavo::eOk);
    EXPECT_EQ(header().dimstyleData().dimscale(), 2.0);
    EXPECT_EQ(header().dimstyleData().dimblk(), block);
    EXPECT_EQ(entryCount(roundTrip), 0) << "every entry read is erased";
}

TEST_F(KtDbHeaderRoundTripR14, LineweightAndFlagsTravelInOneWord)
{
    struct Case
    {
        KtDb::LineWeight written;
        // The number expected in the low five bits of the stored word.
        unsigned int index;
        // Differs from the written weight in one case: 17 is no weight of the stored table, goes
        // out as index 31 and comes back as kLnWtByLwDefault.
        KtDb::LineWeight read;
    };

    const Case cases[] = {
            {KtDb::kLnWt035, 9, KtDb::kLnWt035},
            {KtDb::kLnWtByBlock, 30, KtDb::kLnWtByBlock},
            {KtDb::kLnWtByLayer, 29, KtDb::kLnWtByLayer},
            {static_cast<KtDb::LineWeight>(17), 31, KtDb::kLnWtByLwDefault},
    };
    // The three flags stay on for all cases. In the word, bits 9 and 10 mean "on" when they are
    // clear, while bit 11 means "on" when it is set.
    ASSERT_EQ(header().setLineWeightDisplay(true), Tavo::eOk);
    ASSERT_EQ(header().setXrefEditEnabled(true), Tavo::eOk);
    ASSERT_EQ(header().setExtNames(true), Tavo::eOk);
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.written));
        ASSERT_EQ(header().setCelweight(c.written), Tavo::eOk);
        ASSERT_EQ(HeaderRoundTripForR14(db), Tavo::eOk);
        const KtDbObjectId roundTrip = namedEntry(L"ACDBHEADERROUNDTRIPXREC");
        resbuf *chain = entryChain(roundTrip, L"LWETCUNION");
        ASSERT_NE(chain, nullptr);
        ASSERT_EQ(chain->restype, 90);
        // The value is copied out before the chain is released, and made unsigned so that masking
        // does not depend on the sign.
        const auto word = static_cast<std::uint32_t>(chain->resval.rlong);
        (void)ktutRelRb(chain);
        // The mask 0x1f leaves bits 0 to 4, room for the indexes 0 to 31. For kLnWt035 with these
        // flags the word has 9 in those bits, bits 9 and 10 clear and bit 11 set.
        EXPECT_EQ(word & 0x1fu, c.index);
        EXPECT_EQ(word & (1u << 9), 0u) << "LWDISPLAY on";
        EXPECT_EQ(word & (1u << 10), 0u) << "XEDIT on";
        EXPECT_NE(word & (1u << 11), 0u) << "EXTNAMES";

        // Another weight is put in so that the comparison below cannot pass on what the header
        // already held. The flags are not changed here, so their checks show that reading does not
        // switch them off.
        ASSERT_EQ(header().setCelweight(KtDb::kLnWt200), Tavo::eOk);
        ASSERT_EQ(ResolveHeaderRoundTripForR14(db), Tavo::eOk);
        EXPECT_EQ(header().celweight(), c.read);
        EXPECT_TRUE(header().lineWeightDisplay());
        EXPECT_TRUE(header().extnames());
    }
}

TEST_F(KtDbHeaderRoundTripR14, UnusedLineweightIndexesReadAsByLayer)
{
    // The stored table has no weight at 24 to 28; those indexes stand for ByLayer.
    for (int index = 24; index <= 28; ++index) {
        SCOPED_TRACE(index);
        // Resolving erases the entries it reads, so each index gets a fresh dictionary under the
        // key.
        const KtDbObjectId roundTrip = addDictionary(L"ACDBHEADERROUNDTRIPXREC");
        putEntry(roundTrip, L"LWETCUNION", ktutBuildList(90, index, RB_NONE));
        // The header starts from a weight other than ByLayer, so the expected result has to come
        // from the reading.
        ASSERT_EQ(header().setCelweight(KtDb::kLnWt035), Tavo::eOk);
        ASSERT_EQ(ResolveHeaderRoundTripForR14(db), Tavo::eOk);
        EXPECT_EQ(header().celweight(), KtDb::kLnWtByLayer);
    }
}

TEST_F(KtDbHeaderRoundTripR14, UcsReferencesMustNameUcsRecords)
{
    // The first UCS record is the value already in the header, the second is the one to be taken
    // over, and the layer is a valid object of the wrong class.
    const KtDbObjectId ucs = add(new KtDbUCSTableRecord);
    const KtDbObjectId other = add(new KtDbUCSTableRecord);
    const KtDbObjectId layer = add(new KtDbLayerTableRecord);

    // A null PUCSBASE goes out as the null reference and leaves the value alone when read.
    ASSERT_EQ(HeaderRoundTripForR14(db), Tavo::eOk);
    const KtDbObjectId roundTrip = namedEntry(L"ACDBHEADERROUNDTRIPXREC");
    resbuf *chain = entryChain(roundTrip, L"PUCSBASE");
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, 340);
    EXPECT_EQ(chain->resval.rlname[0], 0);
    (void)ktutRelRb(chain);
    // Set after the save, so the null reference in the file meets a header value that is not null.
    // The resolve below must leave that value as it is.
    ASSERT_EQ(header().setPucsBase(KtDbHardPointerId(ucs)), Tavo::eOk);

    // UCSBASE naming a layer is refused; UCSORTHOREF naming a UCS record is taken.
    ASSERT_EQ(header().setUcsBase(KtDbHardPointerId(ucs)), Tavo::eOk);
    // These entries go in after the save, so the reader sees them and not what the writer stored.
    // The layer exists and its name resolves; it is refused for its class alone.
    putEntry(roundTrip, L"UCSBASE", nameEntry(layer));
    putEntry(roundTrip, L"UCSORTHOREF", nameEntry(other));
    // The value 3 sits in an integer group where a real is expected. It must not be converted, so
    // the header keeps 0.0.
    putEntry(roundTrip, L"PSVPSCALE", ktutBuildList(70, 3, RB_NONE));
    ASSERT_EQ(ResolveHeaderRoundTripForR14(db), Tavo::eOk);
    EXPECT_EQ(header().pucsBase(), ucs);
    EXPECT_EQ(header().ucsBase(), ucs);
    EXPECT_EQ(header().ucsOrthoRef(), other);
    EXPECT_EQ(header().psvpscale(), 0.0) << "an entry of another group is ignored";
}

TEST_F(KtDbHeaderRoundTripR14, DimStyleDataForms)
{
    const KtDbObjectId handled = addBlock(L"Handled");
    const KtDbObjectId block = addBlock(L"Arrow");
    wchar_t handleText[32] = {};
    handled.handle().getIntoAsciiBuffer(handleText);

    // A handle as text names the block; the handle 0 names nothing.
    KtDbObjectId roundTrip = addDictionary(L"ACDBHEADERROUNDTRIPXREC");
    // The reference is given as a 1005 with the handle as text instead of a 340 with an entity
    // name; code 342 accepts both.
    putEntry(roundTrip, L"DIMSTYLEDATA",
             ktutBuildList(1000, L"DSTYLE", 1002, L"{", 1070, 342, 1005, handleText, 1002, L"}",
                           RB_NONE));
    ASSERT_EQ(ResolveHeaderRoundTripForR14(db), Tavo::eOk);
    EXPECT_EQ(header().dimstyleData().dimblk(), handled);

    roundTrip = addDictionary(L"ACDBHEADERROUNDTRIPXREC");
    // dimblk still holds the block from the step before, so a null id shows that handle 0 was
    // applied and not skipped. The chain also lacks its closing brace, which does not prevent
    // that.
    putEntry(roundTrip, L"DIMSTYLEDATA",
             ktutBuildList(1000, L"DSTYLE", 1002, L"{", 1070, 342, 1005, L"0", RB_NONE));
    ASSERT_EQ(ResolveHeaderRoundTripForR14(db), Tavo::eOk);
    EXPECT_TRUE(header().dimstyleData().dimblk().isNull());

    // The old arrowhead codes name a block by text; one whose value is no text is skipped and
    // the pairs after it still count.
    const KtDbObjectId dot = addBlock(L"_DOT");
    roundTrip = addDictionary(L"ACDBHEADERROUNDTRIPXREC");
    // Read in order: code 5 has the integer 3 where a name belongs and is skipped, 40 sets the
    // scale to 4.0, 343 carries a null name, 6 names a block by the text DOT, and 176 sets colour
    // 1. The last pairs count only if the reader stays in step after the one it skipped.
    putEntry(roundTrip, L"DIMSTYLEDATA",
             ktutBuildList(1000, L"DSTYLE", 1002, L"{", 1070, 5, 70, 3, 1070, 40, 40, 4.0, 1070,
                           343, 340, nullptr, 1070, 6, 1, L"DOT", 1070, 176, 70, 1, 1002, L"}",
                           RB_NONE));
    // Gives dimblk a known value, so that the skipped code 5 can be seen to leave it alone.
    ASSERT_EQ(header().setDimblk(KtDbHardPointerId(block)), Tavo::eOk);
    EXPECT_EQ(ResolveHeaderRoundTripForR14(db), Tavo::eOk);
    EXPECT_EQ(header().dimstyleData().dimblk(), block);
    EXPECT_EQ(header().dimstyleData().dimscale(), 4.0);
    // The stored text DOT finds the block named _DOT; the text leaves out the underscore.
    EXPECT_EQ(header().dimstyleData().dimblk1(), dot);
    EXPECT_EQ(header().dimstyleData().dimclrd().colorIndex(), 1);

    // A chain that does not start with 1000 sets nothing, and its xrecord is erased all the same.
    roundTrip = addDictionary(L"ACDBHEADERROUNDTRIPXREC");
    // The pairs would set the scale to 8.0 if they were read. The 4.0 from the step before stays,
    // because the first entry is 1001 and not 1000.
    const KtDbObjectId xrecord = putEntry(
            roundTrip, L"DIMSTYLEDATA",
            ktutBuildList(1001, L"DSTYLE", 1002, L"{", 1070, 40, 40, 8.0, 1002, L"}", RB_NONE));
    EXPECT_EQ(ResolveHeaderRoundTripForR14(db), Tavo::eOk);
    EXPECT_EQ(header().dimstyleData().dimscale(), 4.0);
    EXPECT_TRUE(xrecord.isErased());
    EXPECT_EQ(entryCount(roundTrip), 0);
}

TEST_F(KtDbHeaderRoundTripR14, ReaderFailures)
{
    EXPECT_EQ(KtDbDictionaryVarImp::updateSomeHeaderVarFromDictionaryForR14(nullptr),
              Tavo::eInvalidInput);
    EXPECT_EQ(KtDbDictionaryVarImp::updateSomeVarDictFromHeaderVarForR14(nullptr),
              Tavo::eInvalidInput);
    // The new database has no round-trip dictionary, which the reader reports and does not take
    // for an empty one.
    EXPECT_EQ(ResolveHeaderRoundTripForR14(db), Tavo::eKeyNotFound);

    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, namedId, KtDb::kForWrite), Tavo::eOk);
    KtDbObjectId id;
    auto *xrecord = new KtDbXrecord;
    // An xrecord now takes the key where a dictionary belongs, so the next resolve gets past the
    // lookup and fails on the class.
    ASSERT_EQ(KtDbDictionary::cast(object)->setAt(L"ACDBHEADERROUNDTRIPXREC", xrecord, id),
              Tavo::eOk);
    ASSERT_EQ(xrecord->close(), Tavo::eOk);
    ASSERT_EQ(object->close(), Tavo::eOk);
    EXPECT_EQ(ResolveHeaderRoundTripForR14(db), Tavo::eNotThatKindOfClass);

    resbuf *number = ktutBuildList(70, 5, RB_NONE);
    // Called directly, the arrow lookup throws for a value that names no block. The DIMSTYLEDATA
    // reader meets such a value in the test above and still returns eOk.
    EXPECT_THROW(KtDbDictionaryVarImp::_getArrowIdFromResBuf(number, db), PvErrorStatus);
    (void)ktutRelRb(number);

    // Without an implementation object there is nothing to do.
    EXPECT_EQ(HeaderRoundTripForR14(nullptr), Tavo::eOk);
    EXPECT_EQ(ResolveHeaderRoundTripForR14(nullptr), Tavo::eOk);
    EXPECT_EQ(ResolveHeaderForR21(nullptr), Tavo::eOk);
}

namespace {

// A DIMTFILLCLR chunk: count little-endian 32-bit integers, the last the packed colour word.
resbuf *rtr14FillColorChunk(std::uint32_t word, int count)
{
    // Room for three integers; the first two stay zero and the colour word fills bytes 8 to 11,
    // lowest byte first.
    char bytes[12] = {};
    for (int i = 0; i < 4; ++i)
        bytes[8 + i] = static_cast<char>((word >> (8 * i)) & 0xffu);
    // The chunk is cut from the end of the buffer, so the colour word is the last integer whatever
    // the count. A count of 3 gives 12 bytes from offset 0, a count of 2 gives 8 bytes from offset
    // 4.
    hqs_binary chunk{static_cast<short>(4 * count), bytes + 12 - 4 * count};
    return ktutBuildList(1004, &chunk, RB_NONE);
}

} // namespace

TEST_F(KtDbHeaderRoundTripR14, DimensionVariablesOf2007AreTakenBack)
{
    KtCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Tavo::eOk);
    const KtDbObjectId vars = addDictionary(L"ACAD_2007HEADERVARS_RT");
    putEntry(vars, L"DIMFXL", ktutBuildList(40, 1.5, RB_NONE));
    putEntry(vars, L"DIMFXLON", ktutBuildList(290, 1, RB_NONE));
    putEntry(vars, L"DIMARCSYM", ktutBuildList(40, 2.0, RB_NONE));
    putEntry(vars, L"DIMTFILL", ktutBuildList(70, 2, RB_NONE));
    putEntry(vars, L"DIMTFILLCLR", rtr14FillColorChunk(red.color(), 3));
    // Taken before the resolve as the value to compare with, because the DIMARCSYM entry is stored
    // in a group the reader does not accept for it.
    const short arcsym = header().dimstyleData().dimarcsym();

    ASSERT_EQ(ResolveHeaderForR21(db), Tavo::eOk);
    EXPECT_EQ(header().dimstyleData().dimfxlen(), 1.5);
    EXPECT_TRUE(header().dimstyleData().dimfxlenOn());
    EXPECT_EQ(header().dimstyleData().dimarcsym(), arcsym) << "stored as a real: skipped";
    EXPECT_EQ(header().dimstyleData().dimtfill(), 2);
    EXPECT_EQ(header().dimstyleData().dimtfillclr().colorIndex(), 1);
    // The whole dictionary is gone after the resolve, not just its entries, so the next step has
    // to add it again.
    EXPECT_TRUE(namedEntry(L"ACAD_2007HEADERVARS_RT").isNull());

    // A chunk too short for its three integers leaves the colour as it is.
    const KtDbObjectId shortVars = addDictionary(L"ACAD_2007HEADERVARS_RT");
    KtCmColor green;
    ASSERT_EQ(green.setColorIndex(3), Tavo::eOk);
    // Eight bytes hold the green colour word, but as the second integer and not the third. The
    // header keeps the red, index 1, from the first resolve.
    putEntry(shortVars, L"DIMTFILLCLR", rtr14FillColorChunk(green.color(), 2));
    ASSERT_EQ(ResolveHeaderForR21(db), Tavo::eOk);
    EXPECT_EQ(header().dimstyleData().dimtfillclr().colorIndex(), 1);
}
