/*
 * Exercises the layer table and its records: switches, names, undo, extended data, audit, and the
 * trip through DWG and DXF fields in several versions. Filers in memory take the place of files:
 * one layer writes its fields, the filer is set back to its start, and another layer reads them.
 * Saving to an older version runs in a fixed order: decomposeForSave parks what that version
 * cannot hold in the layer's extension dictionary, the fields are written and read, and
 * composeForLoad takes the parked data back. Between those steps the tests look into the
 * dictionary through the fixture's helper.
 */
#include "KtDbLayerTable.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFilerBase.h"
#include "KtDbFunctions.h"
#include "KtDbImpDatabase.h"
#include "KtDbLayerTableImp.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbLayerTableRecordImp.h"
#include "KtDbRegAppTable.h"
#include "KtDbSystemInternals.h"
#include "KtDbXrecord.h"
#include "KtString.h"
#include "PvDbDxfFilerStub.h"
#include "PvDbSymtabTestSupport.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A memory filer of a drawing file version that also notes the 16-bit values and booleans
// written.
class LayerTestDwgFiler : public PvDbSymtabMemoryFiler
{
public:
    // The version decides which form of the fields a record writes. The type defaults to a file
    // filer, and the undo test passes the undo type instead.
    explicit LayerTestDwgFiler(KtDb::KtDbDwgVersion version, int type = KtDb::kFileFiler)
        : PvDbSymtabMemoryFiler(type, version)
    {}

    std::vector<short> shorts;
    std::vector<bool> bools;

    // The value is noted and also passed on to the memory filer, so the same object can be rewound
    // and read from.
    Tavo::ErrorStatus writeInt16(short value) override
    {
        shorts.push_back(value);
        return KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeInt16(value);
    }

    Tavo::ErrorStatus writeBool(bool value) override
    {
        bools.push_back(value);
        return KtDbDwgFilerBase<KtDbMemoryBlockBuffer>::writeBool(value);
    }
};

// A DXF filer over a list of groups: writes append, reads take them in order and stop at
// subclass markers, which atSubclassData steps over.
class LayerTestDxfFiler : public PvDbSymtabDxfFiler
{
public:
    // One written item. Numbers and booleans use number and leave the text empty; strings use text
    // and leave number at 0.
    struct Group
    {
        short code;
        long long number;
        std::wstring text;
    };

    explicit LayerTestDxfFiler(KtDb::KtDbDwgVersion version, int type = KtDb::kFileFiler)
        : PvDbSymtabDxfFiler(version, type)
    {}

    std::vector<Group> groups;
    // Index of the group the next read returns. Writing does not move it, so a test that wrote 0
    // to n can read them at once, or set it to begin elsewhere.
    size_t next = 0;

    // Gives the first group with that code, or null. The pointer leads into the vector and may
    // dangle after a further write.
    const Group *find(short code) const
    {
        for (const Group &group : groups)
            if (group.code == code)
                return &group;
        return nullptr;
    }

    Tavo::ErrorStatus writeString(short code, const wchar_t *text) override
    {
        groups.push_back({code, 0, text ? text : L""});
        return Tavo::eOk;
    }

    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        return writeString(code, text.kwszPtr());
    }

    Tavo::ErrorStatus writeInt16(short code, short value) override { return put(code, value); }

    Tavo::ErrorStatus writeInt32(short code, int value) override { return put(code, value); }

    Tavo::ErrorStatus writeBool(short code, bool value) override { return put(code, value); }

    // The id itself is dropped and 0 is stored, so a test can check that the group was written but
    // not what it refers to.
    Tavo::ErrorStatus writeObjectId(short code, const KtDbObjectId &) override
    {
        return put(code, 0);
    }

    // Consumes the marker if group 100 with exactly this name comes next. On a mismatch the
    // position stays, and the caller may try another name.
    bool atSubclassData(const wchar_t *name) override
    {
        if (next < groups.size() && groups[next].code == 100 && groups[next].text == name) {
            ++next;
            return true;
        }
        return false;
    }

    bool atEndOfObject() override { return next >= groups.size(); }

    // Steps back over the group read last; at the start of the list it does nothing.
    Tavo::ErrorStatus pushBackItem() override
    {
        if (next > 0)
            --next;
        return Tavo::eOk;
    }

    // A subclass marker ends the reading just like the end of the list does. A reader has to get
    // past it through atSubclassData, which keeps the data of one class from running into the
    // next.
    Tavo::ErrorStatus readResBuf(resbuf *rb) override
    {
        if (next >= groups.size() || groups[next].code == 100)
            return Tavo::eEndOfFile;
        const Group &group = groups[next++];
        // The code selects which member of the value union is filled: text for 1, 2, 6 and 430, a
        // 32-bit number for 420, and a 16-bit number for the rest.
        rb->restype = group.code;
        rb->rbnext = nullptr;
        // Text stays the filer's, as with the DXF input filer.
        if (group.code == 2 || group.code == 6 || group.code == 1 || group.code == 430)
            rb->resval.rstring = const_cast<wchar_t *>(group.text.c_str());
        else if (group.code == 420)
            rb->resval.rlong = static_cast<std::int32_t>(group.number);
        else
            rb->resval.rint = static_cast<short>(group.number);
        return Tavo::eOk;
    }

private:
    // Shared by the numeric and boolean writers, which widen their value to one type here.
    Tavo::ErrorStatus put(short code, long long value)
    {
        groups.push_back({code, value, L""});
        return Tavo::eOk;
    }
};

// Audit findings as "value|default" lines.
class LayerTestAudit : public KtDbAuditInfo
{
public:
    std::vector<std::wstring> lines;

    // The third argument is left out of the line. Null texts become empty, so a line has its "|"
    // in every case, as in "Layer 0 missing|Created".
    void printError(const KtDbObject *, const wchar_t *value, const wchar_t *,
                    const wchar_t *defaultValue) override
    {
        lines.push_back(std::wstring(value ? value : L"") + L"|"
                        + (defaultValue ? defaultValue : L""));
    }
};

// The base class supplies the database, the table and addRecord; the helpers here open single
// layers and look at what a save leaves in them.
class LayerTableTest : public PvDbSymtabTableTest<KtDbLayerTable, KtDbLayerTableRecord>
{
protected:
    // The record comes back open and the caller has to close it. It is opened for write unless
    // another mode is given.
    static KtDbLayerTableRecord *open(KtDbObjectId id, KtDb::OpenMode mode = KtDb::kForWrite)
    {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, id, mode), Tavo::eOk);
        return KtDbLayerTableRecord::cast(object);
    }

    // Opens the layer itself, so callers close their own pointer to it first.
    static KtString nameOf(KtDbObjectId id)
    {
        KtDbLayerTableRecord *layer = open(id, KtDb::kForRead);
        KtString name;
        (void)layer->getName(name);
        (void)layer->close();
        return name;
    }

    // Reaches members that the tests call on the implementation object, such as composeForLoad and
    // isPlottableBit. The cast is unchecked and holds because the argument is a layer record.
    static KtDbLayerTableRecordImp *impOf(KtDbLayerTableRecord *layer)
    {
        return static_cast<KtDbLayerTableRecordImp *>(KtDbSystemInternals::getImpObject(layer));
    }

    // The round-trip data of the layer as "key=value" texts; empty when there is none.
    static std::vector<std::wstring> roundTrip(KtDbObjectId id)
    {
        std::vector<std::wstring> entries;
        KtDbLayerTableRecord *layer = open(id, KtDb::kForRead);
        // The id is fetched first and the layer closed, so nothing but the dictionary and its
        // entry is open during the walk.
        const KtDbObjectId dictionaryId = layer->extensionDictionary();
        (void)layer->close();
        KtDbObject *object = nullptr;
        // A layer without an extension dictionary is an ordinary case and gives an empty list.
        if (dictionaryId.isNull()
            || ktdbOpenKtDbObject(object, dictionaryId, KtDb::kForRead) != Tavo::eOk)
            return entries;
        KtDbObject *entry = nullptr;
        if (KtDbDictionary::cast(object)->getAt(L"ACAD_XREC_ROUNDTRIP", entry, KtDb::kForRead)
            == Tavo::eOk) {
            resbuf *chain = nullptr;
            (void)KtDbXrecord::cast(entry)->rbChain(&chain, nullptr);
            // The chain alternates between a key and its value, so the walk moves two items at a
            // time, and a key without a value after it ends the walk.
            for (resbuf *rb = chain; rb && rb->rbnext; rb = rb->rbnext->rbnext) {
                const resbuf *value = rb->rbnext;
                std::wstring text = std::wstring(rb->resval.rstring) + L"=";
                // Codes 280 and 70 are printed as numbers and code 1 as text. Another type leaves
                // the value blank, so COLORTRUE, stored under 90, comes out as "COLORTRUE=".
                if (value->restype == 280 || value->restype == 70)
                    text += std::to_wstring(value->resval.rint);
                else if (value->restype == 1)
                    text += value->resval.rstring;
                entries.push_back(text);
            }
            (void)ktutRelRb(chain);
            (void)entry->close();
        }
        (void)object->close();
        return entries;
    }
};

TEST_F(LayerTableTest, ANewLayerHasTheDefaults)
{
    // The record is not added to a table, so the values below are those a newly constructed one
    // has by itself.
    KtDbLayerTableRecord layer;
    EXPECT_EQ(layer.color().colorIndex(), 7);
    EXPECT_EQ(layer.lineWeight(), static_cast<KtDb::LineWeight>(-3));
    EXPECT_TRUE(layer.isInUse());
    EXPECT_FALSE(layer.isOff());
    EXPECT_FALSE(layer.isFrozen());
    EXPECT_FALSE(layer.isLocked());
    EXPECT_TRUE(layer.isPlottable());
    EXPECT_FALSE(layer.isHidden());
    // No description is reported as null, not as empty text.
    EXPECT_EQ(layer.description(), nullptr);
    EXPECT_EQ(layer.transparency().method(), 0);
    EXPECT_EQ(layer.transparency().alpha(), 255);
    GUID *none = nullptr;
    EXPECT_EQ(layer.getClassID(none), Tavo::eNotImplementedYet);
    EXPECT_EQ(table->dxfTableTypeName(), std::wstring(L"LAYER"));
}

TEST_F(LayerTableTest, TheCurrentLayerCannotBeFrozenOrThawed)
{
    const KtDbObjectId id = addRecord(L"Walls");
    ASSERT_EQ(db->setClayer(id), Tavo::eOk);
    KtDbLayerTableRecord *layer = open(id);
    EXPECT_EQ(layer->setIsFrozen(true), Tavo::eInvalidLayer);
    EXPECT_FALSE(layer->isFrozen());
    // Thawing is refused as well, although the layer is not frozen and the call would change
    // nothing.
    EXPECT_EQ(layer->setIsFrozen(false), Tavo::eInvalidLayer);
    // Turning it off is allowed.
    layer->setIsOff(true);
    EXPECT_TRUE(layer->isOff());
    (void)layer->close();

    // The same call succeeds on a layer that is not current.
    const KtDbObjectId other = addRecord(L"Doors");
    layer = open(other);
    EXPECT_EQ(layer->setIsFrozen(true), Tavo::eOk);
    EXPECT_TRUE(layer->isFrozen());
    (void)layer->close();
}

TEST_F(LayerTableTest, NamesBeyondAsciiMatchInEitherCase)
{
    // The name starts with a capital A umlaut and is looked up with the small one, so case folding
    // that stopped at ASCII would miss it.
    const KtDbObjectId id = addRecord(L"\u00C4RGER");
    KtDbObjectId found;
    EXPECT_EQ(table->getAt(L"\u00E4rger", found), Tavo::eOk);
    EXPECT_EQ(found, id);
    KtDbLayerTableRecord *opened = nullptr;
    EXPECT_EQ(table->getAt(L"\u00E4RGER", opened, KtDb::kForRead), Tavo::eOk);
    ASSERT_NE(opened, nullptr);
    (void)opened->close();

    auto *twin = new KtDbLayerTableRecord;
    (void)twin->setName(L"\u00E4rger");
    // The twin differs from the existing name by case alone, which is enough to count as a
    // duplicate.
    EXPECT_EQ(table->add(twin), Tavo::eDuplicateRecordName);
    EXPECT_TRUE(twin->objectId().isNull());
    // The refused record was not taken over by the table, so it is still the test's to delete.
    delete twin;
}

TEST_F(LayerTableTest, DefpointsIsNeverPlottableButKeepsItsBit)
{
    const KtDbObjectId id = addRecord(L"defpoints");
    KtDbLayerTableRecord *layer = open(id);
    // The answer depends on the layer's name, matched here in lower case, while the stored bit
    // stays set.
    EXPECT_FALSE(layer->isPlottable());
    EXPECT_TRUE(impOf(layer)->isPlottableBit());
    (void)layer->close();
}

// Whether a layer is hidden is kept in its name, as a leading "*". Hiding and unhiding are
// therefore renames and can fail on a duplicate.
TEST_F(LayerTableTest, HidingRenamesOnceAndAnswersTheRename)
{
    const KtDbObjectId a = addRecord(L"A");
    KtDbLayerTableRecord *layer = open(a);
    EXPECT_EQ(layer->setIsHidden(true), Tavo::eOk);
    // Hiding a hidden layer succeeds without adding a second star.
    EXPECT_EQ(layer->setIsHidden(true), Tavo::eOk);
    (void)layer->close();
    EXPECT_STREQ(nameOf(a).kwszPtr(), L"*A");
    EXPECT_TRUE(KtDbLayerTableRecord::isHidden(a));

    // Unhiding onto a name that is taken fails and says so.
    const KtDbObjectId plain = addRecord(L"a");
    layer = open(a);
    // Unhiding "*A" would give "A", which the layer "a" occupies, since case does not count.
    EXPECT_EQ(layer->setIsHidden(false), Tavo::eDuplicateRecordName);
    (void)layer->close();
    EXPECT_STREQ(nameOf(a).kwszPtr(), L"*A");
    layer = open(plain);
    // The other direction clashes too: "a" would become "*a", which matches "*A".
    EXPECT_EQ(layer->setIsHidden(true), Tavo::eDuplicateRecordName);
    (void)layer->close();
}

// An undo record is a 16-bit code followed by the old value. The test writes such records by hand
// into one filer and lets the layer take them back one at a time.
TEST_F(LayerTableTest, PartialUndoRecordsRestoreTheirProperty)
{
    const KtDbObjectId id = addRecord(L"L");
    KtDbLayerTableRecord *layer = open(id);
    layer->setIsOff(true);
    layer->setLineWeight(static_cast<KtDb::LineWeight>(25));
    KtCmColor red;
    (void)red.setColorIndex(1);
    layer->setColor(red);

    LayerTestDwgFiler undo(KtDb::kDwgCurrent, KtDb::kUndoFiler);
    (void)undo.writeInt16(KtDbLayerTableRecordImp::kUndoFlags);
    (void)undo.writeUInt8(0x30); // in use and plottable, nothing else
    (void)undo.writeInt16(KtDbLayerTableRecordImp::kUndoLineWeight);
    (void)undo.writeInt16(-3);
    (void)undo.writeInt16(KtDbLayerTableRecordImp::kUndoColor);
    KtCmColor seven;
    (void)seven.setColorIndex(7);
    (void)seven.dwgOut(&undo);
    (void)undo.writeInt16(99);
    undo.rewind();
    // Each call consumes one record: flags, lineweight, colour and lastly the lone code 99, which
    // carries no value and must answer eOk as well.
    for (int record = 0; record < 4; ++record)
        EXPECT_EQ(layer->applyPartialUndo(&undo, KtDbLayerTableRecord::desc()), Tavo::eOk)
                << record;
    // The flags byte 0x30 replaces the switches as a whole, so the off switch set above is
    // cleared.
    EXPECT_FALSE(layer->isOff());
    EXPECT_TRUE(layer->isPlottable());
    EXPECT_TRUE(layer->isInUse());
    EXPECT_EQ(layer->lineWeight(), static_cast<KtDb::LineWeight>(-3));
    EXPECT_EQ(layer->color().colorIndex(), 7);
    EXPECT_EQ(layer->applyPartialUndo(nullptr, KtDbLayerTableRecord::desc()), Tavo::eInvalidInput);
    (void)layer->close();
}

TEST_F(LayerTableTest, DwgFlagsCarryTheSwitchesAndTheLineweightIndex)
{
    const KtDbObjectId id = addRecord(L"Plot");
    KtDbLayerTableRecord *layer = open(id);
    layer->setIsOff(true);
    layer->setIsLocked(true);
    (void)layer->setIsPlottable(true);
    layer->setLineWeight(static_cast<KtDb::LineWeight>(35));

    LayerTestDwgFiler out2000(KtDb::kDwgAC1015);
    ASSERT_EQ(layer->dwgOutFields(&out2000), Tavo::eOk);
    // The weight 35 has index 9, the number the LINEWEIGHT entry holds in the R14 test. Moved up
    // five bits it gives 9 * 32 = 0x120, and the off, locked and plottable switches add the three
    // bits of 0x1A, together 0x13A.
    EXPECT_NE(std::find(out2000.shorts.begin(), out2000.shorts.end(), 0x13A), out2000.shorts.end());

    LayerTestDwgFiler outR14(KtDb::kDwgAC1014);
    ASSERT_EQ(layer->dwgOutFields(&outR14), Tavo::eOk);
    // Checked before the last four are taken, as going back four from the end of a shorter vector
    // would be undefined.
    ASSERT_GE(outR14.bools.size(), 4U);
    const std::vector<bool> switches(outR14.bools.end() - 4, outR14.bools.end());
    // The R14 form writes the switches as separate booleans at the end of the record and has no
    // combined flags word, hence no 0x13A below.
    EXPECT_EQ(switches, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(std::find(outR14.shorts.begin(), outR14.shorts.end(), 0x13A), outR14.shorts.end());
    (void)layer->close();

    // Read back, the 2000 form gives every switch and the weight.
    const KtDbObjectId copyId = addRecord(L"Copy");
    KtDbLayerTableRecord *copy = open(copyId);
    // The memory filer serves as the file: set back to its start, it gives the fields to the
    // second layer in the order they were written.
    out2000.rewind();
    ASSERT_EQ(copy->dwgInFields(&out2000), Tavo::eOk);
    EXPECT_TRUE(copy->isOff());
    EXPECT_TRUE(copy->isLocked());
    EXPECT_FALSE(copy->isFrozen());
    EXPECT_TRUE(copy->isPlottable());
    EXPECT_EQ(copy->lineWeight(), static_cast<KtDb::LineWeight>(35));
    (void)copy->close();
}

// Follows one lineweight through a save to a version without that property: parked by the
// decomposing, missing from the fields, and put back by the composing.
TEST_F(LayerTableTest, ALineweightSavedAsR14ComesBackFromTheRoundTripData)
{
    const KtDbObjectId id = addRecord(L"HEAVY");
    KtDbLayerTableRecord *layer = open(id);
    layer->setLineWeight(static_cast<KtDb::LineWeight>(35));
    layer->setIsOff(true);
    // Results that the call asks for; these tests do not look at them.
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // Has to run before the fields are written, since the extension dictionary it may create is
    // referred to by the written record.
    ASSERT_EQ(layer->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId, exchange),
              Tavo::eOk);
    LayerTestDwgFiler out(KtDb::kDwgAC1014);
    ASSERT_EQ(layer->dwgOutFields(&out), Tavo::eOk);
    (void)layer->close();
    // Colour-dependent plot styles name the layer's one too.
    const std::vector<std::wstring> entries = roundTrip(id);
    // The weight is stored by its index, 9 for 35, and the plot style name follows from the
    // layer's colour 7.
    EXPECT_EQ(entries, (std::vector<std::wstring>{L"LINEWEIGHT=9", L"PLOTSTYLENAMESTR=Color_7"}));

    // A second save does not repeat the entries.
    layer = open(id);
    ASSERT_EQ(layer->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId, exchange),
              Tavo::eOk);
    (void)layer->close();
    EXPECT_EQ(roundTrip(id), entries);

    // The file read into a fresh layer, with the round-trip data the file carries.
    const KtDbObjectId loadedId = addRecord(L"Loaded");
    KtDbLayerTableRecord *loaded = open(loadedId);
    out.rewind();
    ASSERT_EQ(loaded->dwgInFields(&out), Tavo::eOk);
    // The fields alone bring the default weight; the off switch, which R14 does hold, is there at
    // once.
    EXPECT_EQ(loaded->lineWeight(), static_cast<KtDb::LineWeight>(-3));
    EXPECT_TRUE(loaded->isOff());
    // The record read refers to the extension dictionary written with it.
    ASSERT_FALSE(loaded->extensionDictionary().isNull());
    // Moves the parked weight from the dictionary into the record and removes the entries, as the
    // check of the empty list shows.
    EXPECT_EQ(impOf(loaded)->composeForLoad(loaded, 0, KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_EQ(loaded->lineWeight(), static_cast<KtDb::LineWeight>(35));
    (void)loaded->close();
    EXPECT_TRUE(roundTrip(loadedId).empty());
}

// An extension dictionary of the layer's own, empty, stays through composing, a save that puts
// the round-trip data in it, and the file read back; one made for the save alone goes again.
TEST_F(LayerTableTest, AnEmptyExtensionDictionaryOfItsOwnOutlivesASave)
{
    const KtDbObjectId own = addRecord(L"OWN");
    const KtDbObjectId plain = addRecord(L"PLAIN");
    KtDbLayerTableRecord *layer = open(own);
    // Made by the test and left empty, which is the case that could be mistaken for a dictionary
    // created by the save.
    ASSERT_EQ(layer->createExtensionDictionary(), Tavo::eOk);
    const KtDbObjectId dictionaryId = layer->extensionDictionary();
    // Composed with no round-trip data, as after any load.
    EXPECT_EQ(impOf(layer)->composeForLoad(layer, 0, KtDb::kDwgAC1027), Tavo::eOk);
    EXPECT_EQ(layer->extensionDictionary(), dictionaryId);
    (void)layer->close();

    // Receives the fields of OWN alone; PLAIN goes through the decomposing but is not written.
    LayerTestDwgFiler out(KtDb::kDwgAC1014);
    for (const KtDbObjectId &id : {own, plain}) {
        layer = open(id);
        layer->setLineWeight(static_cast<KtDb::LineWeight>(35));
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        ASSERT_EQ(layer->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId, exchange),
                  Tavo::eOk);
        if (id == own) {
            ASSERT_EQ(layer->dwgOutFields(&out), Tavo::eOk);
        }
        (void)layer->close();
    }
    // One entry more than the two in the test before this, where the layer had the same weight but
    // no dictionary of its own.
    EXPECT_EQ(roundTrip(own).size(), 3u);

    // The file read into a fresh layer keeps the dictionary once its data is taken back.
    const KtDbObjectId loadedId = addRecord(L"Loaded");
    KtDbLayerTableRecord *loaded = open(loadedId);
    out.rewind();
    ASSERT_EQ(loaded->dwgInFields(&out), Tavo::eOk);
    EXPECT_EQ(impOf(loaded)->composeForLoad(loaded, 0, KtDb::kDwgAC1014), Tavo::eOk);
    EXPECT_EQ(loaded->lineWeight(), static_cast<KtDb::LineWeight>(35));
    // The read takes place in the same database, so Loaded refers to the very dictionary that OWN
    // has.
    EXPECT_EQ(loaded->extensionDictionary(), dictionaryId);
    (void)loaded->close();

    // The drawing after the save: the own dictionary stays, the one made for it goes.
    for (const KtDbObjectId &id : {own, plain}) {
        layer = open(id);
        EXPECT_EQ(impOf(layer)->composeForLoad(layer, 0, KtDb::kDwgAC1014), Tavo::eOk);
        // OWN keeps its dictionary although Loaded has already taken the shared entries out of it.
        // PLAIN is back to a null id, as it had no dictionary before its save.
        EXPECT_EQ(layer->extensionDictionary(), id == own ? dictionaryId : KtDbObjectId());
        (void)layer->close();
    }
    EXPECT_TRUE(roundTrip(own).empty());
}

TEST_F(LayerTableTest, HiddenLayersSavedInAnOlderVersionGetTheirNameBack)
{
    // Occupies the name that the hidden layer would get without its star, which forces the save to
    // pick another.
    const KtDbObjectId taken = addRecord(L"ADSK_SYSTEM_LIGHTS");
    const KtDbObjectId lights = addRecord(L"*ADSK_SYSTEM_LIGHTS");
    const KtDbObjectId star = addRecord(L"*");
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;

    KtDbLayerTableRecord *layer = open(lights);
    // In this older version the star is dropped from the name, and the layer is frozen and locked
    // instead. With the plain name taken, a 1 is added to it.
    ASSERT_EQ(layer->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
              Tavo::eOk);
    EXPECT_TRUE(layer->isFrozen());
    EXPECT_TRUE(layer->isLocked());
    (void)layer->close();
    EXPECT_STREQ(nameOf(lights).kwszPtr(), L"ADSK_SYSTEM_LIGHTS1");
    EXPECT_STREQ(nameOf(taken).kwszPtr(), L"ADSK_SYSTEM_LIGHTS");

    layer = open(lights);
    // Undoes all of it: the star returns, the suffix goes, and the layer is thawed and unlocked.
    EXPECT_EQ(impOf(layer)->composeForLoad(layer, 0, KtDb::kDwgAC1018), Tavo::eOk);
    EXPECT_FALSE(layer->isFrozen());
    EXPECT_FALSE(layer->isLocked());
    (void)layer->close();
    EXPECT_STREQ(nameOf(lights).kwszPtr(), L"*ADSK_SYSTEM_LIGHTS");

    // A layer called "*" alone stays in the drawing under a made-up name.
    layer = open(star);
    // Without its star this name would be empty, so the layer gets the name that ktdbAuditGenName
    // makes from its id.
    EXPECT_EQ(layer->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
              Tavo::eOk);
    EXPECT_FALSE(layer->isErased());
    (void)layer->close();
    EXPECT_STREQ(nameOf(star).kwszPtr(), ktdbAuditGenName(star).kwszPtr());
}

// A layer made for an annotation scale names another layer in its xrecord. When such a layer is
// composed while it is current, that other layer becomes current in its place.
TEST_F(LayerTableTest, LoadingAnAnnotationScaleLayerHandsTheCurrentLayerOn)
{
    const KtDbObjectId kept = addRecord(L"Kept");
    const KtDbObjectId scaled = addRecord(L"Scaled");
    // The layer has to be current, or there would be nothing to hand on.
    ASSERT_EQ(db->setClayer(scaled), Tavo::eOk);
    KtDbLayerTableRecord *layer = open(scaled);
    ASSERT_EQ(layer->createExtensionDictionary(), Tavo::eOk);
    KtDbObject *dictionary = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(dictionary, layer->extensionDictionary(), KtDb::kForWrite),
              Tavo::eOk);
    // Both 340 items are built with a blank value and filled in through the chain below: the first
    // refers to the scale, the second to the layer Kept.
    resbuf *chain = ktutBuildList(70, 1, 340, 0, 340, 0, RB_NONE);
    // Any object stands for the scale here.
    ASSERT_EQ(ktdbGetHqsName(chain->rbnext->resval.rlname, tableId), Tavo::eOk);
    ASSERT_EQ(ktdbGetHqsName(chain->rbnext->rbnext->resval.rlname, kept), Tavo::eOk);
    auto *xrecord = new KtDbXrecord;
    (void)xrecord->setFromRbChain(*chain, db);
    (void)ktutRelRb(chain);
    KtDbObjectId xrecordId;
    ASSERT_EQ(KtDbDictionary::cast(dictionary)
                      ->setAt(L"ASDK_XREC_ANNO_SCALE_INFO", xrecord, xrecordId),
              Tavo::eOk);
    (void)xrecord->close();
    (void)dictionary->close();
    KtDbObjectId found;
    // Returns the scale and, through the second argument, the layer to use instead. The composing
    // below relies on the same data.
    EXPECT_EQ(KtdbGetScaleFromLayer(layer, &found), tableId);
    EXPECT_EQ(found, kept);
    EXPECT_EQ(impOf(layer)->composeForLoad(layer, 0, KtDb::kDwgCurrent), Tavo::eOk);
    (void)layer->close();
    EXPECT_EQ(db->clayer(), kept);
    EXPECT_TRUE(KtdbGetScaleFromLayer(nullptr).isNull());
}

TEST_F(LayerTableTest, DxfGroupsOfALayer)
{
    const KtDbObjectId id = addRecord(L"Walls");
    KtDbLayerTableRecord *layer = open(id);
    layer->setIsOff(true);
    KtCmColor color;
    (void)color.setColorIndex(3);
    layer->setColor(color);
    layer->setLineWeight(static_cast<KtDb::LineWeight>(50));

    LayerTestDxfFiler text(KtDb::kDwgAC1027);
    ASSERT_EQ(layer->dxfOutFields(&text), Tavo::eOk);
    ASSERT_NE(text.find(62), nullptr);
    // Group 62 holds the colour with its sign as the off switch: colour 3 on a layer that is off
    // gives -3.
    EXPECT_EQ(text.find(62)->number, -3);
    // A plottable layer leaves group 290 out of a file, while the filer of type 3 below gets it
    // even so.
    EXPECT_EQ(text.find(290), nullptr);
    ASSERT_NE(text.find(370), nullptr);
    EXPECT_EQ(text.find(370)->number, 50);

    LayerTestDxfFiler bag(KtDb::kDwgAC1027, 3);
    ASSERT_EQ(layer->dxfOutFields(&bag), Tavo::eOk);
    ASSERT_NE(bag.find(290), nullptr);
    EXPECT_EQ(bag.find(290)->number, 1);

    LayerTestDxfFiler r14(KtDb::kDwgAC1014);
    ASSERT_EQ(layer->dxfOutFields(&r14), Tavo::eOk);
    // The R14 form has no lineweight group.
    EXPECT_EQ(r14.find(370), nullptr);
    (void)layer->close();

    // Read back into another layer: name, flags, colour and the off switch.
    const KtDbObjectId copyId = addRecord(L"Copy");
    KtDbLayerTableRecord *copy = open(copyId);
    // Sets the reading back to the first group without touching what was written.
    text.next = 0;
    // This second 62 comes after the -3 and overrides it. The minus sign turns the layer off, and
    // 300, beyond the highest index, is read as 256.
    text.groups.push_back({62, -300, L""});
    ASSERT_EQ(copy->dxfInFields(&text), Tavo::eOk);
    EXPECT_TRUE(copy->isOff());
    EXPECT_EQ(copy->color().colorIndex(), 256);
    EXPECT_EQ(copy->lineWeight(), static_cast<KtDb::LineWeight>(50));
    KtString name;
    (void)copy->getName(name);
    EXPECT_STREQ(name.kwszPtr(), L"Walls");
    (void)copy->close();
}

TEST_F(LayerTableTest, AuditPutsLayerZeroFirstOrCreatesIt)
{
    {
        // The fixture's table starts without a layer 0, so the audit has something to create.
        LayerTestAudit audit;
        audit.setFixErrors(true);
        EXPECT_EQ(table->audit(&audit), Tavo::eFixedAllErrors);
        ASSERT_EQ(audit.lines.size(), 1U);
        EXPECT_EQ(audit.lines[0], L"Layer 0 missing|Created");
        EXPECT_STREQ(nameOf(table->recordAt(0)).kwszPtr(), L"0");
    }
    const KtDbObjectId a = addRecord(L"A");
    const KtDbObjectId b = addRecord(L"B");
    const KtDbObjectId zero = table->recordAt(0);
    // The record changes places with the first one: 0, A, B becomes B, A, 0, which puts layer 0 at
    // index 2.
    ASSERT_EQ(static_cast<KtDbLayerTableImp *>(KtDbSystemInternals::getImpObject(table))
                      ->makeRecordFirst(b, 0),
              Tavo::eOk);
    // Order now B, A, 0.
    ASSERT_EQ(table->recordAt(2), zero);
    // Fixing is off by default, so this audit reports the wrong place and leaves it, and the next
    // audit finds it again.
    LayerTestAudit report;
    EXPECT_EQ(table->audit(&report), Tavo::eLeftErrorsUnfixed);
    ASSERT_EQ(report.lines.size(), 1U);
    EXPECT_EQ(report.lines[0], L"Layer 0 has invalid index 2|Set to 0");
    LayerTestAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(table->audit(&fix), Tavo::eFixedAllErrors);
    EXPECT_EQ(table->recordAt(0), zero);
    (void)a;
}

// The flags can be set and read back, but the walk does not apply them.
TEST_F(LayerTableTest, IteratorFlagsAreKeptAndChangeNothing)
{
    const KtDbObjectId hidden = addRecord(L"*H");
    const KtDbObjectId shown = addRecord(L"S");
    KtDbLayerTableIterator *iterator = nullptr;
    ASSERT_EQ(table->newIterator(iterator), Tavo::eOk);
    // Skipping hidden layers is on from the start, and still "*H" turns up among the layers seen.
    EXPECT_TRUE(iterator->getSkipHidden());
    EXPECT_FALSE(iterator->getSkipReconciled());
    iterator->setSkipReconciled(true);
    EXPECT_TRUE(iterator->getSkipReconciled());
    std::vector<KtDbObjectId> seen;
    for (; !iterator->done(); iterator->step()) {
        KtDbLayerTableRecord *layer = nullptr;
        ASSERT_EQ(iterator->getRecord(layer), Tavo::eOk);
        seen.push_back(layer->objectId());
        (void)layer->close();
    }
    // The caller owns the iterator and deletes it.
    delete iterator;
    EXPECT_EQ(seen, (std::vector<KtDbObjectId>{hidden, shown}));

    KtArray<KtDbObjectId> unreconciled;
    EXPECT_EQ(table->getUnreconciledLayers(unreconciled), Tavo::eOk);
    // Newly added layers count as not reconciled, the hidden one included.
    EXPECT_EQ(unreconciled.length(), 2);
    EXPECT_TRUE(table->hasUnreconciledLayers());
}

// A version without true colours gets the nearest indexed colour, and the real one is parked
// beside that index. On loading, an index that still matches shows that the colour was not edited
// meanwhile, so the parked one may return.
TEST_F(LayerTableTest, ATrueColourComesBackUnlessTheOlderProgramChangedIt)
{
    const KtDbObjectId id = addRecord(L"Orange");
    KtDbLayerTableRecord *layer = open(id);
    KtCmColor orange;
    (void)orange.setRGB(255, 128, 0);
    layer->setColor(orange);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(layer->decomposeForSave(KtDb::kDwgAC1015, replacement, replacementId, exchange),
              Tavo::eOk);
    (void)layer->close();
    const int nearest = KtCmEntityColor::lookUpACI(255, 128, 0);
    const std::vector<std::wstring> entries = roundTrip(id);
    // The second entry holds the true colour under a type that the helper prints without a value,
    // so its presence is checked by the count.
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0], L"COLORACI=" + std::to_wstring(nearest));

    // The colour index found in the file, and whether the parked colour should win over it.
    struct Case
    {
        int indexInFile;
        bool trueColourBack;
    };

    // The second case needs an index other than the nearest one: it uses 3, or 4 if the nearest
    // happens to be 3.
    const Case cases[] = {{nearest, true}, {nearest == 3 ? 4 : 3, false}};
    int n = 0;
    for (const Case &c : cases) {
        const KtDbObjectId loadedId = addRecord((L"Loaded" + std::to_wstring(n++)).c_str());
        KtDbLayerTableRecord *loaded = open(loadedId);
        KtCmColor aci;
        (void)aci.setColorIndex(static_cast<unsigned short>(c.indexInFile));
        loaded->setColor(aci);
        ASSERT_EQ(loaded->createExtensionDictionary(), Tavo::eOk);
        KtDbObject *dictionary = nullptr;
        ASSERT_EQ(ktdbOpenKtDbObject(dictionary, loaded->extensionDictionary(), KtDb::kForWrite),
                  Tavo::eOk);
        auto *xrecord = new KtDbXrecord;
        // Builds by hand the entries the save would have made, a 102 item with the key before each
        // value. Both cases store the same pair, and the layer's own index alone differs.
        resbuf *chain = ktutBuildList(102, L"COLORACI", 70, nearest, 102, L"COLORTRUE", 90,
                                      static_cast<int>(orange.color()), RB_NONE);
        (void)xrecord->setFromRbChain(*chain, db);
        (void)ktutRelRb(chain);
        KtDbObjectId xrecordId;
        ASSERT_EQ(
                KtDbDictionary::cast(dictionary)->setAt(L"ACAD_XREC_ROUNDTRIP", xrecord, xrecordId),
                Tavo::eOk);
        (void)xrecord->close();
        (void)dictionary->close();
        EXPECT_EQ(impOf(loaded)->composeForLoad(loaded, 0, KtDb::kDwgAC1015), Tavo::eOk);
        if (c.trueColourBack)
            EXPECT_TRUE(loaded->color() == orange) << c.indexInFile;
        else
            EXPECT_EQ(loaded->color().colorIndex(), c.indexInFile);
        (void)loaded->close();
        // The entries are removed in both cases, also when the parked colour was not used.
        EXPECT_TRUE(roundTrip(loadedId).empty());
    }
}

TEST_F(LayerTableTest, R12DxfKeepsNameFlagsAndColour)
{
    const KtDbObjectId id = addRecord(L"Old");
    KtDbLayerTableRecord *layer = open(id);
    KtCmColor five;
    (void)five.setColorIndex(5);
    layer->setColor(five);
    layer->setIsOff(true);
    layer->setIsLocked(true);
    LayerTestDxfFiler out(KtDb::kDwgAC1009);
    // R12 has its own pair of functions on the implementation object, separate from dxfOutFields
    // and dxfInFields.
    ASSERT_EQ(impOf(layer)->dxfOutFields_R12(&out), Tavo::eOk);
    (void)layer->close();
    ASSERT_NE(out.find(62), nullptr);
    // Colour 5 on a layer that is off, under the same sign rule as in the later versions.
    EXPECT_EQ(out.find(62)->number, -5);
    EXPECT_NE(out.find(6), nullptr);
    EXPECT_EQ(out.find(370), nullptr);

    const KtDbObjectId copyId = addRecord(L"Copy");
    KtDbLayerTableRecord *copy = open(copyId);
    // A reader stands past the object's group 0.
    ASSERT_EQ(out.groups.front().code, 0);
    // The written record begins with its group 0, which a reader has already consumed by the time
    // it reads the fields.
    out.next = 1;
    ASSERT_EQ(impOf(copy)->dxfInFields_R12(&out), Tavo::eOk);
    KtString name;
    (void)copy->getName(name);
    EXPECT_STREQ(name.kwszPtr(), L"Old");
    EXPECT_TRUE(copy->isOff());
    EXPECT_TRUE(copy->isLocked());
    EXPECT_EQ(copy->color().colorIndex(), 5);
    (void)copy->close();
}

TEST_F(LayerTableTest, AuditOfALayerRepairsColourAndLinetype)
{
    const KtDbObjectId id = addRecord(L"Odd");
    KtDbLayerTableRecord *layer = open(id);
    KtCmColor byLayer;
    (void)byLayer.setColorMethod(KtCmEntityColor::kByLayer);
    layer->setColor(byLayer);
    LayerTestAudit report;
    EXPECT_EQ(layer->audit(&report), Tavo::eLeftErrorsUnfixed);
    // The second finding comes from the linetype, which a layer added by this fixture does not
    // have set.
    ASSERT_EQ(report.lines.size(), 2U);
    EXPECT_EQ(report.lines[0], L"Color method 192|Set to ByACI");
    // Searching backwards from position 0 tests for a prefix; the id that follows it differs
    // between runs.
    EXPECT_EQ(report.lines[1].rfind(L"LinetypeId ", 0), 0U);
    EXPECT_NE(report.lines[1].find(L"Set to default linetype \"Continuous\""), std::wstring::npos);
    // Without fixing, the audit reports but leaves the colour as it was.
    EXPECT_TRUE(layer->color().isByLayer());

    LayerTestAudit fix;
    fix.setFixErrors(true);
    EXPECT_EQ(layer->audit(&fix), Tavo::eFixedAllErrors);
    // The repaired colour is the one a new layer has, index 7.
    EXPECT_EQ(layer->color().colorIndex(), 7);
    EXPECT_TRUE(layer->color().isByACI());
    (void)layer->close();
}

TEST_F(LayerTableTest, TheReconciledMarkLivesInTheExtensionDictionary)
{
    const KtDbObjectId id = addRecord(L"New");
    EXPECT_FALSE(KtDbLayerTableRecord::isReconciled(id));
    KtDbLayerTableRecord *layer = open(id);
    EXPECT_EQ(layer->setIsReconciled(true), Tavo::eOk);
    (void)layer->close();
    EXPECT_TRUE(KtDbLayerTableRecord::isReconciled(id));
    // The table holds this one layer, so marking it leaves none to report.
    EXPECT_FALSE(table->hasUnreconciledLayers());
    layer = open(id);
    EXPECT_EQ(layer->setIsReconciled(false), Tavo::eOk);
    (void)layer->close();
    EXPECT_FALSE(KtDbLayerTableRecord::isReconciled(id));
    // A null id is answered with false and needs no layer to open.
    EXPECT_FALSE(KtDbLayerTableRecord::isReconciled(KtDbObjectId()));
}

TEST_F(LayerTableTest, DescriptionAndTransparencyLiveInExtendedData)
{
    // Extended data is filed under a registered application name, so the database needs a table of
    // those names before a description can be stored.
    auto *apps = new KtDbRegAppTable;
    KtDbObjectId appsId;
    ASSERT_EQ(db->addKtDbObject(appsId, apps), Tavo::eOk);
    (void)apps->close();
    // Adding the table is not enough: the header has to refer to it for the database to find it.
    KtDbSystemInternals::getImpDatabase(db)->headerVar()._setregAppTable(appsId);

    const KtDbObjectId id = addRecord(L"Described");
    KtDbLayerTableRecord *layer = open(id);
    EXPECT_EQ(layer->setDescription(L"Outer walls"), Tavo::eOk);
    wchar_t *text = layer->description();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"Outer walls");
    // The description comes in a buffer that the caller frees. The cast is there because the
    // function takes a reference to a void pointer.
    ktutDelBuffer(reinterpret_cast<void *&>(text));

    // Data of that application with a single string gets the description appended.
    resbuf *single = ktutBuildList(1001, L"AcAecLayerStandard", 1000, L"", RB_NONE);
    ASSERT_EQ(layer->setXData(single), Tavo::eOk);
    (void)ktutRelRb(single);
    // One string alone does not count as a description, so the layer reports none until a second
    // string is appended.
    EXPECT_EQ(layer->description(), nullptr);
    EXPECT_EQ(layer->setDescription(L"Second"), Tavo::eOk);
    text = layer->description();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"Second");
    ktutDelBuffer(reinterpret_cast<void *&>(text));

    KtCmTransparency byLayer;
    byLayer.setMethod(KtCmTransparency::kByLayer);
    // A layer has no layer of its own to take the value from, so this method is refused and an
    // alpha value is accepted.
    EXPECT_EQ(layer->setTransparency(byLayer), Tavo::eInvalidInput);
    KtCmTransparency half;
    half.setMethod(KtCmTransparency::kByAlpha);
    half.setAlpha(127);
    EXPECT_EQ(layer->setTransparency(half), Tavo::eOk);
    EXPECT_TRUE(layer->transparency() == half);
    (void)layer->close();
}

// A new layer starts out marked as in use. Generating the usage data clears the mark where nothing
// refers to the layer, but the record at index 0 keeps it.
TEST_F(LayerTableTest, UsageDataClearsLayersNothingRefersToButTheFirst)
{
    const KtDbObjectId zero = addRecord(L"0");
    const KtDbObjectId unused = addRecord(L"Unused");
    ASSERT_EQ(table->generateUsageData(), Tavo::eOk);
    KtDbLayerTableRecord *layer = open(unused, KtDb::kForRead);
    EXPECT_FALSE(layer->isInUse());
    (void)layer->close();
    layer = open(zero, KtDb::kForRead);
    EXPECT_TRUE(layer->isInUse());
    (void)layer->close();
}

} // namespace

TEST(LayerRecordAudit, ALostMaterialFallsBackToTheGlobalOneWhileItLives)
{
    // This test runs outside the fixture, so it starts the runtime itself, before the database is
    // constructed.
    pvDbSymtabStartRuntime();
    KtDbDatabase db;
    const KtDbObjectId global = db.globalMaterial();
    ASSERT_FALSE(global.isNull());
    KtDbObject *object = nullptr;
    ASSERT_EQ(ktdbOpenKtDbObject(object, db.layerZero(), KtDb::kForWrite), Tavo::eOk);
    KtDbLayerTableRecord *layer = KtDbLayerTableRecord::cast(object);
    ASSERT_NE(layer, nullptr);
    // The global material first lives, then is erased.
    for (const wchar_t *fix : {L"Set to Global", L"Set to Null"}) {
        SCOPED_TRACE(std::wstring(fix));
        // The id of a linetype opens, but as the wrong kind of object, so the audit has a fault to
        // repair in both passes.
        layer->setMaterialId(db.continuousLinetype()); // no material at all
        LayerTestAudit audit;
        audit.setFixErrors(true);
        EXPECT_EQ(layer->audit(&audit), Tavo::eFixedAllErrors);
        ASSERT_EQ(audit.lines.size(), 1U);
        EXPECT_EQ(audit.lines[0].rfind(L"MaterialId ", 0), 0U);
        // Compares the part after the "|", which names the repair; the part before it contains an
        // id.
        EXPECT_EQ(audit.lines[0].substr(audit.lines[0].find(L'|') + 1), fix);
        if (std::wstring(fix) == L"Set to Global") {
            EXPECT_EQ(layer->materialId(), global);
            // The first pass ends by erasing the global material, so that the second has no
            // material to fall back on and expects null.
            KtDbObject *material = nullptr;
            ASSERT_EQ(ktdbOpenKtDbObject(material, global, KtDb::kForWrite), Tavo::eOk);
            EXPECT_EQ(material->erase(), Tavo::eOk);
            (void)material->close();
        } else {
            EXPECT_TRUE(layer->materialId().isNull());
        }
    }
    (void)layer->close();
}

// Saving to R14 shortens a name to what that version holds, unique in the table; the composing
// after the save gives the record its own name back.
TEST_F(LayerTableTest, NamesAreShortenedForR14AndTakenBack)
{
    // Both names are 26 characters long. They block the plain shortening of "Taken taken..." and
    // its first numbered variant, so the save has to go on to the ending T1.
    addRecord(L"TAKEN_TAKEN_TAKEN_TAKEN_TA");
    addRecord(L"TAKEN_TAKEN_TAKEN_TAKEN_T0");

    // Saved names are upper case with spaces turned to underscores, cut to 26 characters. With a
    // "|" the whole may take 31: a prefix of four leaves 26 after the bar, and a prefix of two
    // leaves 28, as in the third case.
    const struct
    {
        const wchar_t *name;
        const wchar_t *saved;
    } cases[] = {
            {L"Short", L"SHORT"},
            {L"abcdefghijklmnopqrstuvwxyz1234", L"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
            {L"AB|cdefghijklmnopqrstuvwxyz0123456789", L"AB|CDEFGHIJKLMNOPQRSTUVWXYZ0123"},
            // No xref block to name the prefix: the name's first four characters do.
            {L"Xref drawing|abcdefghijklmnopqrstuvwxyz0123", L"XREF|ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
            {L"Taken taken taken taken taken", L"TAKEN_TAKEN_TAKEN_TAKEN_T1"},
            {L"ALREADY_SHORT", L"ALREADY_SHORT"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        const KtDbObjectId id = addRecord(c.name);
        KtDbLayerTableRecord *layer = open(id);
        KtDbObject *replacement = nullptr;
        KtDbObjectId replacementId;
        bool exchange = false;
        // Renames the record in place, so the shortened name can be read from the table right
        // after the call.
        ASSERT_EQ(layer->decomposeForSave(KtDb::kDwgAC1014, replacement, replacementId, exchange),
                  Tavo::eOk);
        (void)layer->close();
        EXPECT_EQ(std::wstring(nameOf(id).kwszPtr()), c.saved);
        layer = open(id);
        ASSERT_EQ(KtDbSystemInternals::getImpObject(layer)->composeForLoad(layer, 0,
                                                                           KtDb::kDwgAC1014),
                  Tavo::eOk);
        (void)layer->close();
        // Case, spaces and length all return, so the name is restored from parked data and not
        // worked out from the short form.
        EXPECT_EQ(std::wstring(nameOf(id).kwszPtr()), c.name);
        EXPECT_TRUE(roundTrip(id).empty());
    }
}
