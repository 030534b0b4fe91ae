// The common data of a dimension in DWG, DXF and R12 DXF, and what it keeps aside for older
// versions before a save and takes back after a load.

#include "KtDbBlockTableRecord.h"
#include "KtDbDictionary.h"
#include "KtDbDwgCopyFiler.h"
#include "KtDbDxfInFiler.h"
#include "KtDbIdMapping.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayerTable.h"
#include "KtDbLayerTableRecord.h"
#include "KtDbObjectContextData.h"
#include "KtDbRotatedDimension.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbTextStyleTableRecord.h"
#include "KtDbXrecord.h"
#include "KtMTextCodePage.h"
#include "KtStringImp.h"
#include "PvCharMapper.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDbDxfGroupRecorder.h"
#include "PvDbMemoryTestFiler.h"
#include "PvDimensionTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

/// The memory filer as a filer of any type and version.
class DimFilingMemoryFiler : public PvDbMemoryTestFiler
{
public:
    // The version is a member of the base class, so it is assigned in the body; the type is kept
    // here and returned by filerType. The two together decide which branch of the filing code a
    // test runs through, while the buffer behind them stays the same.
    DimFilingMemoryFiler(int type, KtDb::KtDbDwgVersion version) : m_type(type)
    {
        m_version = version;
    }

    int filerType() const override { return m_type; }

private:
    int m_type;
};

/// The recording DXF filer with a database, for the style and block names.
class DimFilingDxfOut : public PvDbDxfRecordingOutFiler
{
public:
    // The database is kept as a plain pointer and not owned, so it must outlive the filer.
    DimFilingDxfOut(KtDbDatabase *db, KtDb::KtDbDwgVersion version)
        : PvDbDxfRecordingOutFiler(version), m_db(db)
    {}

    KtDbDatabase *database() const override { return m_db; }

    // Records the value as a group of one number without text, the shape in which the tests read
    // numeric groups through numbers[0].
    Tavo::ErrorStatus writeInt8(short code, char value) override
    {
        groups.push_back({code, {static_cast<double>(value)}, {}});
        return Tavo::eOk;
    }

    /// Keeps the 8-bit form of texts too: what an 8-bit file gets.
    Tavo::ErrorStatus writeString(short code, const KtString &text) override
    {
        // The map has one entry for a code, so a later text of the same code replaces the earlier
        // one. A null pointer is kept as an empty string, since a std::string can't be made from
        // null.
        const char *bytes = text.kszPtr();
        narrow[code] = bytes ? bytes : "";
        return PvDbDxfRecordingOutFiler::writeString(code, text);
    }

    std::map<short, std::string> narrow;

    std::vector<PvDbDxfGroup> own() const { return pvDbDxfOwnGroups(groups, L"AcDbDimension"); }

    std::vector<short> codes() const
    {
        std::vector<short> out;
        for (const PvDbDxfGroup &group : own())
            out.push_back(group.code);
        return out;
    }

    // Looks through all recorded groups, those of the entity part included, and gives the first
    // match; own() and codes() are limited to the dimension's class. The pointer leads into
    // groups, so recording another group can make it invalid.
    const PvDbDxfGroup *find(short code) const
    {
        for (const PvDbDxfGroup &group : groups)
            if (group.code == code)
                return &group;
        return nullptr;
    }

private:
    KtDbDatabase *m_db;
};

// The caller of dimensionText owns the buffer, so it is copied and freed here. Null and empty text
// both come out as an empty string and can't be told apart through this helper.
std::wstring dimFilingText(const KtDbDimension &dimension)
{
    wchar_t *text = dimension.dimensionText();
    std::wstring out = text ? text : L"";
    delete[] text;
    return out;
}

bool dimFilingHas(const std::vector<short> &codes, short code)
{
    for (short c : codes)
        if (c == code)
            return true;
    return false;
}

class KtDbDimensionFilingTest : public PvDimensionTest
{
protected:
    /// A test dimension of the groups given after "0 DIMENSION" of an AC1027 file, read with
    /// the current or the R12 reader.
    Tavo::ErrorStatus readDxf(KtDbDimension &dimension, const std::string &groups, bool r12)
    {
        PvEntityDxfGroups dxf(db.get(), groups, false, "DIMENSION");
        // R12 groups have no "100" subclass markers, so they go straight to the R12 reader of the
        // imp. The current reader is made to halt at class boundaries, so its groups must bring
        // the markers for AcDbEntity and AcDbDimension or the fields are not found where they are
        // expected.
        if (r12)
            return pvTestDimensionImp(&dimension)->dxfInFields_R12(dxf.filer.get());
        dxf.filer->haltAtClassBoundries(true);
        return dimension.dxfInFields(dxf.filer.get());
    }

    /// A layer of that name, made when missing.
    KtDbObjectId layerNamed(const wchar_t *name)
    {
        KtDbLayerTable *table = nullptr;
        EXPECT_EQ(db->getLayerTable(table, KtDb::kForWrite), Tavo::eOk);
        KtDbObjectId id;
        // A second call with the same name finds the layer and returns its id, so no duplicate is
        // added. For a new layer the id comes from add.
        if (table->getAt(name, id) != Tavo::eOk) {
            auto *layer = new KtDbLayerTableRecord;
            EXPECT_EQ(layer->setName(name), Tavo::eOk);
            EXPECT_EQ(table->add(id, layer), Tavo::eOk);
            EXPECT_EQ(layer->close(), Tavo::eOk);
        }
        EXPECT_EQ(table->close(), Tavo::eOk);
        return id;
    }

    /// The handles of the entities of the block the dimension id of in draws, in order.
    static std::vector<std::uint64_t> blockHandles(KtDbDatabase *in, std::uint64_t handle)
    {
        // An empty list stands for a dimension or block that can't be opened as well as for an
        // empty block. Tests that compare two lists therefore assert first that the one taken at
        // the start is not empty; otherwise two failures would count as equal.
        std::vector<std::uint64_t> handles;
        KtDbObjectId id;
        KtDbDimension *dimension = nullptr;
        if (in->getKtDbObjectId(id, false, KtDbHandle(handle)) != Tavo::eOk
            || ktdbOpenObjectAs(id, dimension, KtDb::kForRead) != Tavo::eOk)
            return handles;
        // The id is all that is needed from the dimension, so it is closed again before the block
        // is opened. The handles of the block's entities are what matters to the callers: a block
        // drawn anew holds new entities with other handles, even when it looks the same.
        const KtDbObjectId blockId = dimension->dimBlockId();
        (void)dimension->close();
        KtDbBlockTableRecord *block = nullptr;
        if (ktdbOpenObjectAs(blockId, block, KtDb::kForRead) != Tavo::eOk)
            return handles;
        KtDbBlockTableRecordIterator *it = nullptr;
        if (block->newIterator(it) == Tavo::eOk) {
            for (; !it->done(); it->step()) {
                KtDbObjectId entityId;
                if (it->getEntityId(entityId) == Tavo::eOk)
                    handles.push_back(entityId.handle().value());
            }
            delete it;
        }
        (void)block->close();
        return handles;
    }

    /// The round-trip xrecord's items of the dimension; empty without one.
    std::vector<short> roundTripCodes(KtDbDimension *dimension)
    {
        std::vector<short> codes;
        KtDbObject *dictObject = nullptr;
        // Three states give an empty list: no extension dictionary, a dictionary that can't be
        // opened, and one without the round-trip entry. The last is what remains after a load has
        // taken the record back.
        if (dimension->extensionDictionary().isNull()
            || ktdbOpenKtDbObject(dictObject, dimension->extensionDictionary(), KtDb::kForRead)
                       != Tavo::eOk)
            return codes;
        KtDbObject *entry = nullptr;
        if (auto *dict = KtDbDictionary::cast(dictObject)) {
            if (dict->getAt(L"ACAD_XREC_ROUNDTRIP", entry, KtDb::kForRead) == Tavo::eOk) {
                resbuf *chain = nullptr;
                if (auto *xrecord = KtDbXrecord::cast(entry))
                    (void)xrecord->rbChain(&chain, db.get());
                // Keeps the types of the items and not their values, so a test can check the
                // layout of a record, such as 102, 40, 1 for strikethrough or 102, 70 for a hidden
                // constraint.
                for (const resbuf *rb = chain; rb; rb = rb->rbnext)
                    codes.push_back(rb->restype);
                (void)ktutRelRb(chain);
                (void)entry->close();
            }
        }
        (void)dictObject->close();
        return codes;
    }
};

} // namespace

// ---- DWG ------------------------------------------------------------------------------------

TEST_F(KtDbDimensionFilingTest, EveryDwgVersionGivesBackWhatItHolds)
{
    // The two booleans say what the layout of a version has room for: attachment, spacing and
    // measurement from AC1015 on, the arrow flips from AC1021 on. Where there is no room, the
    // value must read back as its default, not as the one that was set.
    const struct
    {
        KtDb::KtDbDwgVersion version;
        bool textFields; // attachment, spacing and measurement
        bool flips;
    } cases[] = {
            {KtDb::kDwgAC1014, false, false}, {KtDb::kDwgAC1015, true, false},
            {KtDb::kDwgAC1018, true, false},  {KtDb::kDwgAC1021, true, true},
            {KtDb::kDwgAC1024, true, true},   {KtDb::kDwgAC1027, true, true},
    };

    const KtDbObjectId style = addStyle(L"Filing");
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        PvTestDimension dimension(L"<> mm", style);
        KtDbDimensionImp *imp = pvTestDimensionImp(&dimension);
        // With the normal along Y, the text point (4, 7, 5) set below lies 7 along the normal and
        // not at its Z of 5. Code that mistakes world Z for the elevation gives a wrong point
        // here, while the usual normal (0, 0, 1) would hide it.
        ASSERT_EQ(dimension.setNormal(KtGeVector3d(0, 1, 0)), Tavo::eOk);
        imp->setDefiningPoint(KtGePoint3d(1, 2, 3));
        ASSERT_EQ(dimension.setTextPosition(KtGePoint3d(4, 7, 5)), Tavo::eOk);
        ASSERT_EQ(dimension.setTextRotation(0.5), Tavo::eOk);
        ASSERT_EQ(dimension.setHorizontalRotation(0.25), Tavo::eOk);
        // Three different factors, so that swapped axes show. The other values are also chosen
        // away from their defaults, for a field that is skipped would otherwise go unnoticed.
        imp->setBlockScale(KtGeScale3d(2, 3, 4));
        imp->setOverallRotation(0.75);
        imp->setTextAttachment(1);
        imp->setTextLineSpacingStyle(2);
        imp->setTextLineSpacingFactor(1.5);
        imp->setMeasurement(12.5);
        imp->setArrowFirstFlipped(true);
        imp->setArrowSecondFlipped(true);

        DimFilingMemoryFiler filer(KtDb::kFileFiler, c.version);
        ASSERT_EQ(dimension.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        PvTestDimension back;
        ASSERT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        KtDbDimensionImp *read = pvTestDimensionImp(&back);
        // The reader must use up exactly what the writer wrote. One field too many or too few in a
        // version's branch shows here even if the values checked below happen to be right.
        EXPECT_EQ(filer.buffer().position(), filer.buffer().length());
        EXPECT_TRUE(back.normal().isEqualTo(KtGeVector3d(0, 1, 0)));
        EXPECT_TRUE(back.textPosition().isEqualTo(dimension.textPosition()));
        EXPECT_DOUBLE_EQ(back.elevation(), dimension.elevation());
        EXPECT_EQ(dimFilingText(back), L"<> mm");
        EXPECT_DOUBLE_EQ(back.textRotation(), 0.5);
        EXPECT_DOUBLE_EQ(back.horizontalRotation(), 0.25);
        EXPECT_DOUBLE_EQ(read->blockScale().sx, 2.0);
        EXPECT_DOUBLE_EQ(read->blockScale().sz, 4.0);
        EXPECT_DOUBLE_EQ(read->overallRotation(), 0.75);
        EXPECT_EQ(back.dimensionStyle(), style);
        // AC1014 falls back to the defaults 5, 1, 1.0 and -1.0 in these four checks, while the
        // later versions return the 1, 2, 1.5 and 12.5 set above.
        EXPECT_EQ(read->textAttachment(), c.textFields ? 1 : 5);
        EXPECT_EQ(read->textLineSpacingStyle(), c.textFields ? 2 : 1);
        EXPECT_DOUBLE_EQ(read->textLineSpacingFactor(), c.textFields ? 1.5 : 1.0);
        EXPECT_DOUBLE_EQ(read->storedMeasurement(), c.textFields ? 12.5 : -1.0);
        EXPECT_EQ(read->arrowFirstFlipped(), c.flips);
        EXPECT_EQ(read->arrowSecondFlipped(), c.flips);
    }
}

TEST_F(KtDbDimensionFilingTest, DwgFlagByte0x24KeepsRecomputeSkipAndTheUserTextPosition)
{
    // The entity part is written by the real code of the base class, and the dimension's part
    // follows by hand. The order of the writes below is therefore the order in which dwgInFields
    // has to read, and must change together with it.
    PvTestDimension source;
    DimFilingMemoryFiler filer(KtDb::kFileFiler, KtDb::kDwgAC1027);
    ASSERT_EQ(pvTestDimensionImp(&source)->KtDbEntityImp::dwgOutFields(&filer), Tavo::eOk);
    // The common data as a file holds it, with the first R2007 boolean inverting the second
    // arrow's flip.
    (void)filer.writeUInt8(0);
    (void)PvDbDwgFilerHelper::writeR13Extrusion(&filer, KtGeVector3d::kZAxis);
    (void)filer.writePoint2d(KtGePoint2d(3, 4));
    (void)filer.writeDouble(0.0);
    (void)filer.writeUInt8(0x24);
    (void)filer.writeString(KtString(L"t"));
    // Six doubles in a row, whose number matters as much as their values. One more or less would
    // shift what follows, and the measurement expected as 7.0 would be read from another place.
    for (double value : {0.0, 0.0, 1.0, 1.0, 1.0, 0.0})
        (void)filer.writeDouble(value);
    (void)filer.writeInt32(5);
    (void)filer.writeInt32(1);
    (void)filer.writeDouble(1.0);
    (void)filer.writeDouble(7.0);
    // The leading true turns round the last value: true, false, false reads as a first arrow that
    // is not flipped and a second that is. Group 73 does the same to group 75 in DXF.
    for (bool value : {true, false, false})
        (void)filer.writeBool(value);
    (void)filer.writePoint2d(KtGePoint2d(0, 0));
    (void)filer.writeHardPointerId(KtDbHardPointerId());
    (void)filer.writeHardPointerId(KtDbHardPointerId());
    filer.rewindForRead();

    PvTestDimension dimension;
    ASSERT_EQ(dimension.dwgInFields(&filer), Tavo::eOk);
    KtDbDimensionImp *imp = pvTestDimensionImp(&dimension);
    // 0x24 has two bits set, 0x20 and 0x04. This one byte has to yield a set recompute flag, a set
    // skip flag and a text position that is not the default one.
    EXPECT_TRUE(imp->recomputeFlag());
    EXPECT_TRUE(imp->skipNextRecompute());
    EXPECT_FALSE(imp->isUsingDefaultTextPosition());
    EXPECT_FALSE(imp->singleReferencedBlock());
    EXPECT_FALSE(imp->isDynamicDimension());
    EXPECT_FALSE(imp->arrowFirstFlipped());
    EXPECT_TRUE(imp->arrowSecondFlipped());
    EXPECT_DOUBLE_EQ(imp->storedMeasurement(), 7.0);
    // The text point is stored in two parts, the 2D point (3, 4) and the elevation 0.0 written
    // after it, and is put together again on reading.
    EXPECT_TRUE(dimension.textPosition().isEqualTo(KtGePoint3d(3, 4, 0)));
}

TEST_F(KtDbDimensionFilingTest, CopiesLoseTheSingleReferencedBlockAndClonesTheirStyleReactor)
{
    // The type of the filer decides whether the flag survives. A file, an undo record and an id
    // translation bring back the same dimension, so it keeps its claim on the block. A copy or
    // clone is a second dimension that refers to the same block, and neither may then count as the
    // only user.
    const struct
    {
        int type;
        bool single;
    } cases[] = {
            {KtDb::kFileFiler, true},    {KtDb::kUndoFiler, true},
            {KtDb::kCopyFiler, false},   {KtDb::kDeepCloneFiler, false},
            {KtDb::kIdXlateFiler, true}, {KtDb::kWblockCloneFiler, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        PvTestDimension dimension;
        pvTestDimensionImp(&dimension)->setSingleReferencedBlock(true);
        DimFilingMemoryFiler filer(c.type, KtDb::kDwgCurrent);
        ASSERT_EQ(dimension.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        // The same filer serves for writing and reading, so both sides see the same type. The test
        // doesn't care on which of them the flag is dropped.
        PvTestDimension copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        EXPECT_EQ(pvTestDimensionImp(&copy)->singleReferencedBlock(), c.single);
    }
}

TEST_F(KtDbDimensionFilingTest, AConstraintKeepsItsBlockOutOfTheFileOnly)
{
    const KtDbObjectId id = addDimension(KtDbObjectId(), L"x");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    // The layer's name is what makes this dimension a constraint; nothing else about it is
    // changed.
    ASSERT_EQ(dimension->setLayer(layerNamed(L"*ADSK_CONSTRAINTS")), Tavo::eOk);
    const KtDbObjectId block = dimension->dimBlockId();
    // Without a block at the start, the null id expected from the file would prove nothing.
    ASSERT_FALSE(block.isNull());
    for (int type : {KtDb::kFileFiler, KtDb::kCopyFiler}) {
        SCOPED_TRACE(type);
        DimFilingMemoryFiler filer(type, KtDb::kDwgCurrent);
        ASSERT_EQ(dimension->dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        PvTestDimension copy;
        ASSERT_EQ(copy.dwgInFields(&filer), Tavo::eOk);
        // A file gets a null block id for a constraint. A copy in memory still carries the id, so
        // copying in a running drawing doesn't lose the graphics.
        EXPECT_EQ(copy.dimBlockId(), type == KtDb::kFileFiler ? KtDbObjectId() : block);
    }
    (void)dimension->close();
}

TEST_F(KtDbDimensionFilingTest, OldFilesGetTextInTheCodePageOfItsFontWithEscapes)
{
    // The test needs a font whose code page differs from the drawing's. In a Shift-JIS drawing the
    // character could be stored in the drawing's own code page, and the \M+ escape expected below
    // would not be due.
    const code_page_id page = KtDbImpDatabase::of(db.get())->drawingCodePage();
    if (page == CPID_ANSI_932 || page == CPID_DOS932)
        GTEST_SKIP() << "the drawing's code page is the big font's";
    // A text style whose big font implies Shift-JIS, as the dimension's text style.
    KtDbTextStyleTable *styles = nullptr;
    ASSERT_EQ(db->getTextStyleTable(styles, KtDb::kForWrite), Tavo::eOk);
    auto *japanese = new KtDbTextStyleTableRecord;
    ASSERT_EQ(japanese->setName(L"Japanese"), Tavo::eOk);
    ASSERT_EQ(japanese->setFileName(L"txt.shx"), Tavo::eOk);
    // The big font supplies the code page for the double-byte characters; txt.shx alone would not
    // point to Shift-JIS.
    ASSERT_EQ(japanese->setBigFontFileName(L"bigfont.shx"), Tavo::eOk);
    KtDbObjectId japaneseId;
    ASSERT_EQ(styles->add(japaneseId, japanese), Tavo::eOk);
    (void)japanese->close();
    (void)styles->close();

    const KtDbObjectId id = addDimension(KtDbObjectId(), L"a\x3042");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    // The literal is split because b is a hexadecimal digit: written in one piece, \x3042b would
    // be read as a single, longer escape. The parts are joined after the escapes are read, so the
    // text is a, U+3042, b, U+00E9.
    ASSERT_EQ(dimension->setDimensionText(L"a\x3042"
                                          L"b\x00E9"),
              Tavo::eOk);
    // The override is set on the dimension itself, so the code page has to be found through the
    // dimension's effective text style and not through that of its dimension style alone.
    ASSERT_EQ(dimension->setDimtxsty(japaneseId), Tavo::eOk);
    // AC1018 is the last version with 8-bit text and AC1021 the first that holds Unicode, so the
    // same text must take two forms on the two sides of this border.
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1018, KtDb::kDwgAC1021}) {
        SCOPED_TRACE(static_cast<int>(version));
        DimFilingDxfOut out(db.get(), version);
        ASSERT_EQ(dimension->dxfOutFields(&out), Tavo::eOk);
        ASSERT_NE(out.find(1), nullptr);
        // \M+1 stands for Shift-JIS, where U+3042 has the code 82A0, hence \M+182A0. Calling rfind
        // with position 0 tests the start of the text only: the form of the accented letter after
        // it depends on the drawing's code page and is left open, apart from the question mark.
        if (version == KtDb::kDwgAC1018) {
            // The character of the big font as its double-byte code, the accented letter in
            // the drawing's code page or as an escape: nothing becomes a question mark.
            EXPECT_EQ(out.narrow[1].rfind("a\\M+182A0b", 0), 0u) << out.narrow[1];
            EXPECT_EQ(out.narrow[1].find('?'), std::string::npos) << out.narrow[1];
        } else {
            EXPECT_EQ(out.find(1)->text, L"a\x3042"
                                         L"b\x00E9");
        }
    }
    DimFilingDxfOut r12(db.get(), KtDb::kDwgAC1009);
    // R12 has its own writer in the imp, so the conversion is checked there a second time.
    ASSERT_EQ(pvTestDimensionImp(dimension)->dxfOutFields_R12(&r12), Tavo::eOk);
    EXPECT_EQ(r12.narrow[1].rfind("a\\M+182A0b", 0), 0u) << r12.narrow[1];
    (void)dimension->close();
}

namespace {

/// A file filer of an old version whose text "MARK" reads as the 8-bit text given, as the
/// reader of such a file hands it over.
class DimFilingNarrowFiler : public DimFilingMemoryFiler
{
public:
    // The bytes are kept as a pointer and not copied, so they must live as long as the filer. The
    // tests pass a string literal.
    DimFilingNarrowFiler(KtDb::KtDbDwgVersion version, const char *bytes)
        : DimFilingMemoryFiler(KtDb::kFileFiler, version), m_bytes(bytes)
    {}

    Tavo::ErrorStatus readString(KtString &text) override
    {
        // The string is read in the normal way first, so the position in the buffer stays right.
        // Then a text equal to "MARK" is replaced by the 8-bit bytes; other strings pass
        // unchanged.
        const Tavo::ErrorStatus es = DimFilingMemoryFiler::readString(text);
        if (es == Tavo::eOk && text.compare(L"MARK") == 0)
            KtStringImp::SetFromMBCS(text, m_bytes, 0, -1);
        return es;
    }

private:
    const char *m_bytes;
};

} // namespace

TEST_F(KtDbDimensionFilingTest, TextOfOldDwgFilesIsDecodedAfterLoadingOnly)
{
    // In the font run, c134 is the GB2312 character set, in which the bytes B0 A1 are U+554A. The
    // first case must therefore decode by the character set in the text and not by the drawing's
    // code page.
    const struct
    {
        KtDb::KtDbDwgVersion version;
        bool narrow;
        const wchar_t *text;
    } cases[] = {
            {KtDb::kDwgAC1018, true, L"ab{\\fSimSun|b0|i0|c134|p2;\x554A}cd"},
            // Text in memory, as after a save, stays as it is.
            {KtDb::kDwgAC1018, false, L"MARK"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.narrow);
        PvTestDimension source(L"MARK", KtDbObjectId());
        DimFilingNarrowFiler filer(c.version, "ab{\\fSimSun|b0|i0|c134|p2;\xB0\xA1}cd");
        ASSERT_EQ(source.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        PvTestDimension dimension;
        // Both cases go through composeForLoad with AC1018. The first brings 8-bit text from the
        // filer, the second text set in memory, so the version alone must not be taken as the sign
        // that decoding is due; decoding text twice would damage it.
        if (c.narrow)
            ASSERT_EQ(dimension.dwgInFields(&filer), Tavo::eOk);
        else
            ASSERT_EQ(dimension.setDimensionText(L"MARK"), Tavo::eOk);
        ASSERT_EQ(pvTestDimensionImp(&dimension)->composeForLoad(&dimension, 0, c.version),
                  Tavo::eOk);
        EXPECT_EQ(dimFilingText(dimension), c.text);
    }
}

// ---- DXF ------------------------------------------------------------------------------------

TEST_F(KtDbDimensionFilingTest, DxfWritesDefaultsOnlyWhereTheyAreAlwaysDue)
{
    // The lists are compared in order, not just as sets. They grow with the version: 71 and 42
    // come with AC1015, 73 to 75 with AC1021, and 280 is expected in AC1027. The dimension has a
    // null text, so no group 1 is due, and the style name in group 3 comes last.
    const struct
    {
        KtDb::KtDbDwgVersion version;
        std::vector<short> codes;
    } cases[] = {
            {KtDb::kDwgAC1014, {10, 11, 70, 3}},
            {KtDb::kDwgAC1015, {10, 11, 70, 71, 42, 3}},
            {KtDb::kDwgAC1021, {10, 11, 70, 71, 42, 73, 74, 75, 3}},
            {KtDb::kDwgAC1027, {280, 10, 11, 70, 71, 42, 73, 74, 75, 3}},
    };

    const KtDbObjectId style = addStyle(L"Plain");
    PvTestDimension dimension(nullptr, style);
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.version));
        DimFilingDxfOut out(db.get(), c.version);
        ASSERT_EQ(dimension.dxfOutFields(&out), Tavo::eOk);
        EXPECT_EQ(out.codes(), c.codes);
        EXPECT_EQ(out.find(3)->text, L"Plain");
    }
    // With defaults every optional group is there.
    PvDbDxfRecordingOutFiler all(KtDb::kDwgAC1027, true);
    ASSERT_EQ(dimension.dxfOutFields(&all), Tavo::eOk);
    const std::vector<PvDbDxfGroup> own = pvDbDxfOwnGroups(all.groups, L"AcDbDimension");
    std::vector<short> codes;
    for (const PvDbDxfGroup &group : own)
        codes.push_back(group.code);
    for (short code : {72, 41, 52, 53, 54, 51, 210})
        EXPECT_TRUE(dimFilingHas(codes, code)) << code;
    // Group 43, the z scale of the block, stays out even when defaults are asked for. A scale
    // other than 1 does travel, as the round trip below shows with 3.
    EXPECT_FALSE(dimFilingHas(codes, 43));
}

TEST_F(KtDbDimensionFilingTest, DxfRoundTripOfTheCommonData)
{
    const KtDbObjectId style = addStyle(L"Round");
    PvTestDimension dimension(L"<>\\P2", style);
    KtDbDimensionImp *imp = pvTestDimensionImp(&dimension);
    // The normal points down, so a point at Z -2 lies at elevation 2. The text point, the block
    // position and the elevation set below agree on this; with mismatched values the round trip
    // could not return all three.
    ASSERT_EQ(dimension.setNormal(KtGeVector3d(0, 0, -1)), Tavo::eOk);
    imp->setDefiningPoint(KtGePoint3d(1, 2, 3));
    ASSERT_EQ(dimension.setTextPosition(KtGePoint3d(4, 5, -2)), Tavo::eOk);
    ASSERT_EQ(dimension.setDimBlockPosition(KtGePoint3d(6, 7, -2)), Tavo::eOk);
    ASSERT_EQ(dimension.setElevation(2.0), Tavo::eOk);
    ASSERT_EQ(dimension.setTextRotation(0.5), Tavo::eOk);
    // Only z differs from 1, because group 43 carries the z scale alone and other factors for x
    // and y would not come back.
    imp->setBlockScale(KtGeScale3d(1, 1, 3));
    imp->setOverallRotation(0.75);
    imp->setObliqueAngle(0.2);
    imp->setTextAttachment(2);
    imp->setTextLineSpacingFactor(1.25);
    imp->setMeasurement(9.5);
    imp->setArrowSecondFlipped(true);
    imp->setSingleReferencedBlock(true);

    DimFilingDxfOut out(db.get(), KtDb::kDwgAC1027);
    ASSERT_EQ(dimension.dxfOutFields(&out), Tavo::eOk);
    // The recorder's groups are turned into the text form of a file. own() doesn't include the
    // subclass marker, so the entity part and the marker of AcDbDimension are put in front by
    // hand.
    std::string groups = "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n";
    for (const PvDbDxfGroup &group : out.own()) {
        groups += std::to_string(group.code) + "\n";
        if (!group.numbers.empty()
            && (group.code == 10 || group.code == 11 || group.code == 12 || group.code == 210)) {
            // A point is recorded as one group of three numbers, but a file has a code for each
            // axis, 10 higher every time. Code 11 becomes 11, x, 21, y, 31, z, and 210 goes on to
            // 220 and 230. The code of the next axis is added after x and y but not after z.
            for (int axis = 0; axis < 3; ++axis) {
                char value[64];
                // 17 significant digits are enough to bring back any double exactly, so the text
                // form adds no rounding of its own.
                std::snprintf(value, sizeof value, "%.17g", group.numbers[axis]);
                groups += std::string(value) + "\n";
                if (axis < 2)
                    groups += std::to_string(group.code + 10 * (axis + 1)) + "\n";
            }
        } else if (!group.numbers.empty()) {
            // Files hold angles in degrees.
            const bool angle = group.code >= 50 && group.code <= 58;
            char value[64];
            // The recorder has radians: 0.5 goes out as about 28.6479 degrees, and the reader has
            // to turn it back. EXPECT_DOUBLE_EQ leaves room for the last digits lost in the two
            // conversions.
            std::snprintf(value, sizeof value, "%.17g",
                          angle ? group.numbers[0] * 180.0 / 3.141592653589793 : group.numbers[0]);
            groups += std::string(value) + "\n";
        } else {
            // Characters are narrowed one by one, which is right for the plain ASCII texts used
            // here but would spoil others.
            groups += std::string(group.text.begin(), group.text.end()) + "\n";
        }
    }

    PvTestDimension back;
    ASSERT_EQ(readDxf(back, groups, false), Tavo::eOk);
    KtDbDimensionImp *read = pvTestDimensionImp(&back);
    EXPECT_EQ(dimFilingText(back), L"<>\\P2");
    EXPECT_EQ(back.dimensionStyle(), style);
    EXPECT_TRUE(back.normal().isEqualTo(KtGeVector3d(0, 0, -1)));
    EXPECT_TRUE(read->definingPoint().isEqualTo(imp->definingPoint()));
    EXPECT_TRUE(back.textPosition().isEqualTo(dimension.textPosition()));
    EXPECT_TRUE(back.dimBlockPosition().isEqualTo(dimension.dimBlockPosition()));
    EXPECT_DOUBLE_EQ(back.elevation(), 2.0);
    EXPECT_DOUBLE_EQ(back.textRotation(), 0.5);
    EXPECT_DOUBLE_EQ(read->blockScale().sz, 3.0);
    EXPECT_DOUBLE_EQ(read->overallRotation(), 0.75);
    EXPECT_DOUBLE_EQ(read->obliqueAngle(), 0.2);
    EXPECT_EQ(read->textAttachment(), 2);
    EXPECT_DOUBLE_EQ(read->textLineSpacingFactor(), 1.25);
    EXPECT_DOUBLE_EQ(read->storedMeasurement(), 9.5);
    EXPECT_FALSE(read->arrowFirstFlipped());
    EXPECT_TRUE(read->arrowSecondFlipped());
    EXPECT_TRUE(read->singleReferencedBlock());
    // The text point was set explicitly, and that state has to come back along with the point
    // itself. If it were lost, the text could be moved to its default place at the next rebuild.
    EXPECT_FALSE(read->isUsingDefaultTextPosition());
    // A dimension of a file keeps the block the file holds.
    EXPECT_FALSE(read->recomputeFlag());
}

TEST_F(KtDbDimensionFilingTest, DxfGroupsThatWorkOnOthers)
{
    // The order of groups matters in these cases. In the fourth one, 73 with 1 arms the inversion,
    // the first 75 with 0 uses it up and gives true, and the second 75 with 0 is taken as it is
    // and gives false.
    const struct
    {
        const char *groups;
        bool second;
        double sz;
    } cases[] = {
            {"73\n1\n75\n0\n", true, 4.0},  // 73 before 75 inverts it
            {"75\n0\n73\n1\n", false, 4.0}, // 73 after 75 does nothing
            {"73\n1\n75\n1\n", false, 4.0},
            {"73\n1\n75\n0\n75\n0\n", false, 4.0}, // the inversion is used once
            {"43\n2.5\n", false, 2.5},             // only the z scale
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        PvTestDimension dimension;
        // The scale is set before reading to show what the groups leave alone: x stays 2 and y
        // stays 3 in every case, and z stays 4 unless group 43 comes.
        pvTestDimensionImp(&dimension)->setBlockScale(KtGeScale3d(2, 3, 4));
        const std::string groups =
                std::string("100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n10\n0\n20\n0\n30\n0\n")
                + c.groups;
        ASSERT_EQ(readDxf(dimension, groups, false), Tavo::eOk);
        KtDbDimensionImp *imp = pvTestDimensionImp(&dimension);
        EXPECT_EQ(imp->arrowSecondFlipped(), c.second);
        EXPECT_DOUBLE_EQ(imp->blockScale().sx, 2.0);
        EXPECT_DOUBLE_EQ(imp->blockScale().sy, 3.0);
        EXPECT_DOUBLE_EQ(imp->blockScale().sz, c.sz);
    }
}

TEST_F(KtDbDimensionFilingTest, R12ElevationGoesToThePointsOfTheDimension)
{
    // In the first case the points have no z groups, and 38 gives them all the elevation 5. In the
    // second case there is no 38, 30 and 31 are 0 and the point of group 12 has no z at all;
    // everything ends at 0.
    const struct
    {
        const char *groups;
        double z;
    } cases[] = {
            {"10\n1\n20\n2\n11\n3\n21\n4\n12\n5\n22\n6\n38\n5\n70\n128\n", 5.0},
            {"10\n1\n20\n2\n30\n0\n11\n3\n21\n4\n31\n0\n12\n5\n22\n6\n70\n128\n", 0.0},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.groups);
        PvTestDimension dimension;
        ASSERT_EQ(readDxf(dimension, c.groups, true), Tavo::eOk);
        KtDbDimensionImp *imp = pvTestDimensionImp(&dimension);
        EXPECT_TRUE(imp->definingPoint().isEqualTo(KtGePoint3d(1, 2, c.z)));
        EXPECT_TRUE(dimension.textPosition().isEqualTo(KtGePoint3d(3, 4, c.z)));
        EXPECT_TRUE(dimension.dimBlockPosition().isEqualTo(KtGePoint3d(5, 6, c.z)));
        EXPECT_DOUBLE_EQ(dimension.elevation(), c.z);
        // The 128 in group 70 marks the text as placed by the user, so the point of group 11 must
        // not be treated as a default.
        EXPECT_FALSE(dimension.isUsingDefaultTextPosition());
        // Here the flag is expected to be set, unlike after the current reader in the round trip
        // above: a dimension read by the R12 reader from these groups is still due for a rebuild
        // of its block.
        EXPECT_TRUE(imp->recomputeFlag());
    }
}

TEST_F(KtDbDimensionFilingTest, R12WritesItsGroupsForTheVersion)
{
    const KtDbObjectId style = addStyle(L"Old");
    PvTestDimension dimension(L"t", style);
    ASSERT_EQ(dimension.setDimBlockPosition(KtGePoint3d(5, 6, 0)), Tavo::eOk);
    ASSERT_EQ(dimension.setTextRotation(0.5), Tavo::eOk);
    // R12 output has no subclass markers to cut at. The entity part is therefore written once on
    // its own, and its number of groups tells where the dimension's groups start in the full
    // output.
    DimFilingDxfOut base(db.get(), KtDb::kDwgAC1009);
    ASSERT_EQ(pvTestDimensionImp(&dimension)->KtDbEntityImp::dxfOutFields_R12(&base), Tavo::eOk);
    DimFilingDxfOut out(db.get(), KtDb::kDwgAC1009);
    ASSERT_EQ(pvTestDimensionImp(&dimension)->dxfOutFields_R12(&out), Tavo::eOk);
    std::vector<short> codes;
    for (size_t i = base.groups.size(); i < out.groups.size(); ++i)
        codes.push_back(out.groups[i].code);
    // Attachment, spacing, measurement and flips have no group here, even though the dimension
    // holds them. Group 2 is expected although no block was set, and 53 because the text rotation
    // is not 0.
    EXPECT_EQ(codes, (std::vector<short>{2, 10, 11, 12, 70, 1, 53, 3}));
    EXPECT_EQ(out.find(70)->numbers[0], 7.0);
}

// ---- Older versions -------------------------------------------------------------------------

TEST_F(KtDbDimensionFilingTest, StrikethroughGoesAsideForR2010AndComesBack)
{
    // \K starts strikethrough and \k ends it, so the plain text behind this is "abc".
    const KtDbObjectId id = addDimension(KtDbObjectId(), L"a\\Kb\\kc");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    ASSERT_EQ(dimension->decomposeForSave(KtDb::kDwgAC1024, replacement, replacementId, exchange),
              Tavo::eOk);
    // No replacement means that the dimension itself goes into the file, changed in place. That is
    // why it has to be restored by composeForLoad afterwards.
    EXPECT_EQ(replacement, nullptr);
    EXPECT_EQ(dimFilingText(*dimension), L"abc");
    // 102 is the heading of the record, 40 a checksum of the stripped text "abc" and 1 the
    // original text. The checksum lets a later load find out whether the stripped text is still
    // the one the original belongs to.
    EXPECT_EQ(roundTripCodes(dimension), (std::vector<short>{102, 40, 1}));
    ASSERT_EQ(pvTestDimensionImp(dimension)->composeForLoad(dimension, 0, KtDb::kDwgAC1024),
              Tavo::eOk);
    EXPECT_EQ(dimFilingText(*dimension), L"a\\Kb\\kc");
    EXPECT_TRUE(roundTripCodes(dimension).empty());

    // Text edited after the save: the record goes, the text stays.
    ASSERT_EQ(dimension->decomposeForSave(KtDb::kDwgAC1024, replacement, replacementId, exchange),
              Tavo::eOk);
    // "abd" no longer fits the checksum kept for "abc". Putting the original back would undo the
    // edit, so the record must be dropped without being used.
    ASSERT_EQ(dimension->setDimensionText(L"abd"), Tavo::eOk);
    ASSERT_EQ(pvTestDimensionImp(dimension)->composeForLoad(dimension, 0, KtDb::kDwgAC1024),
              Tavo::eOk);
    EXPECT_EQ(dimFilingText(*dimension), L"abd");
    EXPECT_TRUE(roundTripCodes(dimension).empty());

    // An escaped backslash is text; R2013 holds strikethrough itself.
    for (auto [text, version] :
         {std::pair<const wchar_t *, KtDb::KtDbDwgVersion>{L"a\\\\Kb", KtDb::kDwgAC1024},
          {L"a\\Kb", KtDb::kDwgAC1027}}) {
        // The record of the step before is gone at this point, so an empty list afterwards means
        // that this save made none.
        ASSERT_EQ(dimension->setDimensionText(text), Tavo::eOk);
        ASSERT_EQ(dimension->decomposeForSave(version, replacement, replacementId, exchange),
                  Tavo::eOk);
        EXPECT_EQ(dimFilingText(*dimension), text);
        EXPECT_TRUE(roundTripCodes(dimension).empty());
    }
    (void)dimension->close();
}

TEST_F(KtDbDimensionFilingTest, ARoundTripRecordErasesOnlyRecordsOfTheDimensionsOwnDictionary)
{
    const KtDbObjectId id = addDimension(KtDbObjectId(), L"abc");
    const KtDbObjectId strangerId = addDimension(KtDbObjectId(), L"other");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    // This record hangs in the extension dictionary of the dimension under test, which makes it
    // the one object of the three that the round-trip record may erase.
    KtDbXrecord *mine = createXrecord(dimension, L"MINE");
    ASSERT_NE(mine, nullptr);
    const KtDbObjectId mineId = mine->objectId();
    (void)mine->close();
    // An xrecord of another object's dictionary and an entity of model space.
    KtDbDimension *stranger = open(strangerId, KtDb::kForWrite);
    KtDbXrecord *theirs = createXrecord(stranger, L"THEIRS");
    ASSERT_NE(theirs, nullptr);
    const KtDbObjectId theirsId = theirs->objectId();
    (void)theirs->close();
    (void)stranger->close();

    KtDbXrecord *xrecord = createXrecord(dimension, L"ACAD_XREC_ROUNDTRIP");
    ASSERT_NE(xrecord, nullptr);
    // An object in a resbuf chain is given by a name of two integers. The three names must stay
    // alive until ktutBuildList has used them.
    long long names[3][2];
    ASSERT_EQ(ktdbGetHqsName(names[0], strangerId), Tavo::eOk);
    ASSERT_EQ(ktdbGetHqsName(names[1], theirsId), Tavo::eOk);
    ASSERT_EQ(ktdbGetHqsName(names[2], mineId), Tavo::eOk);
    // The record is valid in itself: the checksum belongs to "abc", the dimension's present text,
    // so the original with \K is taken back. What happens to the three objects in the 340 items
    // then depends on their owners and not on a rejected record. RB_NONE ends the argument list.
    resbuf *chain = ktutBuildList(102, L"ACAD_STRIKETHROUGH_RT", 40,
                                  PvCharMapper::getCheckSumUnicode(L"abc", 3), 1, L"a\\Kbc", 340,
                                  names[0], 340, names[1], 340, names[2], RB_NONE);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(xrecord->setFromRbChain(*chain, db.get()), Tavo::eOk);
    (void)ktutRelRb(chain);
    (void)xrecord->close();

    ASSERT_EQ(pvTestDimensionImp(dimension)->composeForLoad(dimension, 0, KtDb::kDwgAC1024),
              Tavo::eOk);
    EXPECT_EQ(dimFilingText(*dimension), L"a\\Kbc");
    // The record comes from a file and can name any object. An entity and a record of another
    // dictionary must survive the load; the record in the dimension's own dictionary goes together
    // with the round-trip record.
    EXPECT_FALSE(strangerId.isErased());
    EXPECT_FALSE(theirsId.isErased());
    EXPECT_TRUE(mineId.isErased());
    EXPECT_TRUE(roundTripCodes(dimension).empty());
    (void)dimension->close();
}

TEST_F(KtDbDimensionFilingTest, AConstraintIsHiddenInR2007FilesAndShownAgain)
{
    const KtDbObjectId id = addDimension(KtDbObjectId(), L"x");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    ASSERT_EQ(dimension->setLayer(layerNamed(L"*ADSK_CONSTRAINTS")), Tavo::eOk);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // R2007 is given no sign that this is a constraint, so the dimension would show up there as an
    // ordinary one. The save makes it invisible instead.
    ASSERT_EQ(dimension->decomposeForSave(KtDb::kDwgAC1021, replacement, replacementId, exchange),
              Tavo::eOk);
    EXPECT_EQ(dimension->visibility(), 1);
    // The record has its heading and one 70 item. composeForLoad needs it to know that the save
    // hid the dimension; without it, the visibility would stay at 1 after loading.
    EXPECT_EQ(roundTripCodes(dimension), (std::vector<short>{102, 70}));
    ASSERT_EQ(pvTestDimensionImp(dimension)->composeForLoad(dimension, 0, KtDb::kDwgAC1021),
              Tavo::eOk);
    EXPECT_EQ(dimension->visibility(), 0);
    EXPECT_TRUE(roundTripCodes(dimension).empty());
    (void)dimension->close();
}

TEST_F(KtDbDimensionFilingTest, FlippedArrowsTravelInExtendedDataOfR2004Files)
{
    const KtDbObjectId style = addStyle(L"Flip");
    const KtDbObjectId id = addDimension(style, L"x");
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    ASSERT_EQ(dimension->setArrowFirstIsFlipped(true), Tavo::eOk);
    ASSERT_EQ(dimension->setArrowSecondIsFlipped(true), Tavo::eOk);
    KtDbObject *replacement = nullptr;
    KtDbObjectId replacementId;
    bool exchange = false;
    // AC1018 has no fields for the flips, as the table of the DWG test shows, so they have to
    // travel as extended data.
    ASSERT_EQ(dimension->decomposeForSave(KtDb::kDwgAC1018, replacement, replacementId, exchange),
              Tavo::eOk);
    // The chain starts with the name of the application and the items follow, hence the steps
    // along rbnext. It belongs to the caller, who frees it with ktutRelRb.
    resbuf *which = dimension->xData(L"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL");
    ASSERT_NE(which, nullptr);
    ASSERT_NE(which->rbnext, nullptr);
    ASSERT_NE(which->rbnext->rbnext, nullptr);
    EXPECT_EQ(which->rbnext->resval.rint, 386);
    // 3 is the value for both arrows flipped. A test with a single flipped arrow would expect
    // another one.
    EXPECT_EQ(which->rbnext->rbnext->resval.rint, 3);
    (void)ktutRelRb(which);
    resbuf *symbol = dimension->xData(L"ACAD_DSTYLE_DIMFLIPARROW_SYMBOL");
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->rbnext->resval.rint, 385);
    (void)ktutRelRb(symbol);

    // The file's reader has no flip fields: the data brings them back.
    ASSERT_EQ(dimension->setArrowFirstIsFlipped(false), Tavo::eOk);
    ASSERT_EQ(dimension->setArrowSecondIsFlipped(false), Tavo::eOk);
    ASSERT_EQ(pvTestDimensionImp(dimension)->composeForLoad(dimension, 0, KtDb::kDwgAC1018),
              Tavo::eOk);
    EXPECT_TRUE(dimension->getArrowFirstIsFlipped());
    EXPECT_TRUE(dimension->getArrowSecondIsFlipped());
    resbuf *gone = dimension->xData(L"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL");
    // Two results count as gone: no chain at all, or a chain with the application's name and no
    // items.
    EXPECT_TRUE(gone == nullptr || gone->rbnext == nullptr);
    (void)ktutRelRb(gone);
    (void)dimension->close();
}

TEST_F(KtDbDimensionFilingTest, TheAnnotationScaleRecordTakesTheDimensionsBlockAndPlacement)
{
    PvTestDimension dimension;
    KtDbDimensionImp *imp = pvTestDimensionImp(&dimension);
    // Model space is used because it is a block that surely exists; the test compares its id and
    // doesn't look inside.
    ASSERT_EQ(dimension.setDimBlockId(modelSpaceId()), Tavo::eOk);
    ASSERT_EQ(dimension.setTextPosition(KtGePoint3d(3, 4, 0)), Tavo::eOk);
    ASSERT_EQ(dimension.setTextRotation(0.5), Tavo::eOk);
    imp->setArrowFirstFlipped(true);
    imp->setSingleReferencedBlock(true);

    KtDbDimensionObjectContextData record;
    // These are set before copyFrom to prove that it resets them. The record must end with 0,
    // false and no override, although the dimension itself says nothing about either variable.
    record.setDimatfit(2);
    record.setDimtofl(true);
    // The call works in both directions: the record takes the block and the placement, and the
    // dimension loses its claim to be the block's only user.
    ASSERT_EQ(record.copyFrom(&dimension), Tavo::eOk);
    EXPECT_EQ(record.blockIndex(), modelSpaceId());
    // setTextPosition made the text point a user's choice, so it is not the default location in
    // the record either. The record keeps the point in 2D, and (3, 4, 0) becomes (3, 4).
    EXPECT_FALSE(record.defTextLocation());
    EXPECT_TRUE(record.textLocation().isEqualTo(KtGePoint2d(3, 4)));
    EXPECT_DOUBLE_EQ(record.textRotation(), 0.5);
    EXPECT_TRUE(record.getArrowFirstIsFlipped());
    EXPECT_FALSE(record.getArrowSecondIsFlipped());
    EXPECT_EQ(record.dimatfit(), 0);
    EXPECT_FALSE(record.dimtofl());
    EXPECT_FALSE(record.hasOverride(0x01));
    // The block is shared with the record now.
    EXPECT_FALSE(imp->singleReferencedBlock());
}

// A save in an older version lends the file the style variables that version has no field for
// and gives them back to the style afterwards; a drawing being read gives its style what the
// file kept aside. Neither is a change the dimension's block must follow: it keeps the block it
// has. A change of the style in a drawing at work still rebuilds it.
TEST_F(KtDbDimensionFilingTest, OlderSavesAndLoadsKeepTheBlockOfTheStylesDimension)
{
    const KtDbObjectId styleId = addStyle(L"Lent");
    KtDbDimStyleTableRecord *style = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
    // Four variables whose home in a file differs by version, so each save in the list below has
    // something to lend and to give back.
    ASSERT_EQ(style->setDimlunit(4), Tavo::eOk);      // R14 group
    ASSERT_EQ(style->setDimjogang(0.5), Tavo::eOk);   // extended data up to 2007
    ASSERT_EQ(style->setDimfxlenOn(true), Tavo::eOk); // extended data up to 2007
    ASSERT_EQ(style->setDimmzs(L"cm"), Tavo::eOk);    // R2010 group
    ASSERT_EQ(style->close(), Tavo::eOk);
    const KtDbObjectId id = appendToModelSpace(
            new KtDbRotatedDimension(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                     KtGePoint3d(10, 5, 0), nullptr, styleId));
    const std::uint64_t handle = id.handle().value();
    // The list before any save is the measure for the rest of the test. An equal list later means
    // that the block was not drawn again, since new entities would have new handles.
    const std::vector<std::uint64_t> drawn = blockHandles(db.get(), handle);
    ASSERT_FALSE(drawn.empty());

    // An empty TMPDIR counts as unset. mkdtemp writes the directory's name over the six X in
    // place, so it needs a writable buffer that ends in a null character, which the vector doesn't
    // add by itself.
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvdimsaveXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    const std::string dir(buffer.data());

    // The versions rise through both formats, and all saves use the same open database. A value
    // that one save failed to give back would still be missing in the next.
    const struct
    {
        bool dwg;
        KtDb::KtDbDwgVersion version;
    } saves[] = {{false, KtDb::kDwgAC1009}, {true, KtDb::kDwgAC1014}, {true, KtDb::kDwgAC1015},
                 {false, KtDb::kDwgAC1018}, {true, KtDb::kDwgAC1021}, {false, KtDb::kDwgAC1027}};

    for (const auto &save : saves) {
        SCOPED_TRACE(std::string(save.dwg ? "DWG " : "DXF ")
                     + std::to_string(static_cast<int>(save.version)));
        const std::string file = dir + (save.dwg ? "/lent.dwg" : "/lent.dxf");
        // Each byte is widened to one character, which holds for an ASCII path only.
        const std::wstring path(file.begin(), file.end());
        EXPECT_EQ(save.dwg ? db->saveAs(path.c_str(), false, save.version)
                           : db->dxfOut(path.c_str(), 16, save.version),
                  Tavo::eOk);
        // The file is removed in every pass because std::filesystem::remove at the end deletes a
        // directory only when it is empty.
        std::remove(file.c_str());
        EXPECT_EQ(blockHandles(db.get(), handle), drawn);
    }
    std::filesystem::remove(dir);

    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    // The kind of input is remembered, since setLoadState overwrites it and the state from before
    // has to be restored after the pretended load.
    const std::int32_t inputKind = imp->inputKind();
    imp->setLoadState(true, 1, KtDb::kDwgAC1015);
    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
    // 0.7 differs from the 0.5 set at the start, so this is a real change of the style. It is the
    // load state alone that keeps the block from being rebuilt.
    ASSERT_EQ(style->setDimjogang(0.7), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    imp->setLoadState(false, inputKind, 0);
    EXPECT_EQ(blockHandles(db.get(), handle), drawn) << "while the drawing loads";

    ASSERT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForWrite), Tavo::eOk);
    // The counter-check: with the load state off, a change of the text height must give other
    // handles. Without it, the equal lists above could also mean that dimensions never follow
    // their style.
    ASSERT_EQ(style->setDimtxt(0.5), Tavo::eOk);
    ASSERT_EQ(style->close(), Tavo::eOk);
    EXPECT_NE(blockHandles(db.get(), handle), drawn);
}

// A dimension read from a DXF file finds itself among its style's reactors already (the file
// lists them). Opening it and its style for read changes neither, an open for write leaves the
// style as it is, and it keeps hearing the style.
TEST_F(KtDbDimensionFilingTest, ALookAtADimensionReadFromDxfChangesNothing)
{
    const KtDbObjectId styleId = addStyle(L"Read");
    const KtDbObjectId id = addDimension(styleId);
    // The whole object as DWG bytes, so any change to its data shows without naming the fields.
    // The object is opened for read, which makes taking the image itself one of the looks that
    // must change nothing.
    const auto image = [](const KtDbObjectId &of) {
        KtDbObject *object = nullptr;
        EXPECT_EQ(ktdbOpenKtDbObject(object, of, KtDb::kForRead), Tavo::eOk);
        KtDbDwgCopyFiler filer;
        (void)object->dwgOut(&filer);
        const unsigned char *data = filer.buffer().data();
        // Without data both iterators are null, which gives an empty vector and avoids adding a
        // length to a null pointer.
        std::vector<unsigned char> bytes(data, data ? data + filer.buffer().length() : data);
        EXPECT_EQ(object->close(), Tavo::eOk);
        return bytes;
    };
    const auto styleHearsIt = [&]() {
        KtDbDimStyleTableRecord *style = nullptr;
        EXPECT_EQ(ktdbOpenObjectAs(styleId, style, KtDb::kForRead), Tavo::eOk);
        const bool hears = style->hasPersistentReactor(id);
        EXPECT_EQ(style->close(), Tavo::eOk);
        return hears;
    };
    // The reactor must be there before the pretended load. If it were missing now, the later
    // checks would say nothing about whether it was kept.
    ASSERT_TRUE(styleHearsIt());

    // What the DXF reader leaves: the dimension's data from the file, the style as it was.
    KtDbImpDatabase *imp = KtDbSystemInternals::getImpDatabase(db.get());
    const std::int32_t inputKind = imp->inputKind();
    // While the load state is on, the dimension takes its data without reacting as it would to an
    // edit. The dimension is closed before the state is reset, so the work done on closing also
    // falls within the load.
    imp->setLoadState(true, 1, KtDb::kDwgAC1027);
    KtDbDimension *dimension = open(id, KtDb::kForWrite);
    // The groups name a block "*D9" and the style "Read", as a file would. The style itself is not
    // touched, so it still lists the dimension from before.
    ASSERT_EQ(readDxf(*dimension,
                      "100\nAcDbEntity\n8\n0\n100\nAcDbDimension\n2\n*D9\n10\n0\n20\n0\n30\n0\n"
                      "70\n0\n3\nRead\n",
                      false),
              Tavo::eOk);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    imp->setLoadState(false, inputKind, 0);

    // Both images are taken before they are compared, so opening one object can't hide a change
    // that it causes in the other.
    const std::vector<unsigned char> dimensionImage = image(id);
    const std::vector<unsigned char> styleImage = image(styleId);
    EXPECT_EQ(image(id), dimensionImage);
    EXPECT_EQ(image(styleId), styleImage);
    EXPECT_TRUE(styleHearsIt());

    // An open for write and a close without any edit. This may lead the dimension to register with
    // its style again, and the style must neither lose the entry nor get a second one.
    dimension = open(id, KtDb::kForWrite);
    EXPECT_EQ(dimension->close(), Tavo::eOk);
    EXPECT_TRUE(styleHearsIt());
    EXPECT_EQ(image(styleId), styleImage) << "listed once";
}

// An older DWG file gets the lineweight and the true colour in extended data; the dimension in
// memory keeps its block through the save and the taking back after it.
TEST_F(KtDbDimensionFilingTest, OlderDwgSavesLendingLineweightAndColourKeepTheBlock)
{
    const KtDbObjectId styleId = addStyle(L"Weighted");
    auto *made = new KtDbRotatedDimension(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                          KtGePoint3d(10, 5, 0), nullptr, styleId);
    // Weight and colour are set before the dimension joins the drawing, so the list of handles
    // taken below belongs to a block made with them.
    ASSERT_EQ(made->setLineWeight(KtDb::kLnWt035), Tavo::eOk);
    KtCmColor orange;
    // An RGB colour that is not one of the plain indexed colours, so an older file can't hold it
    // in full and needs the extended data.
    ASSERT_EQ(orange.setRGB(255, 128, 0), Tavo::eOk);
    ASSERT_EQ(made->setColor(orange), Tavo::eOk);
    const KtDbObjectId id = appendToModelSpace(made);
    const std::uint64_t handle = id.handle().value();
    const std::vector<std::uint64_t> drawn = blockHandles(db.get(), handle);
    ASSERT_FALSE(drawn.empty());

    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvdimweightXXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr);
    const std::string dir(buffer.data());
    const std::string file = dir + "/weighted.dwg";
    const std::wstring path(file.begin(), file.end());
    for (KtDb::KtDbDwgVersion version : {KtDb::kDwgAC1014, KtDb::kDwgAC1015}) {
        SCOPED_TRACE(static_cast<int>(version));
        // The second save starts from what the first one left behind. Extended data or a replaced
        // colour that was not taken back would do its harm here.
        for (int time = 0; time < 2; ++time) {
            EXPECT_EQ(db->saveAs(path.c_str(), false, version), Tavo::eOk);
            std::remove(file.c_str());
            EXPECT_EQ(blockHandles(db.get(), handle), drawn);
        }
        KtDbDimension *dimension = open(id, KtDb::kForRead);
        // After the saves the values must be those set at the start, and no lent item may be left
        // under "ACAD". A block with unchanged handles alone would not show either.
        EXPECT_EQ(dimension->lineWeight(), KtDb::kLnWt035);
        EXPECT_EQ(dimension->color(), orange);
        EXPECT_TRUE(pvDimXDataItems(dimension, L"ACAD").empty());
        EXPECT_EQ(dimension->close(), Tavo::eOk);
    }
    std::filesystem::remove(dir);
}

// A dimension that comes into another drawing with its block keeps that block as it was cloned; a copy in the same drawing, whose block stays its source's, builds one of its own and
// leaves the source's alone.
TEST_F(KtDbDimensionFilingTest, ClonesKeepTheBlockClonedWithThemAndCopiesBuildTheirOwn)
{
    const KtDbObjectId styleId = addStyle(L"Cloned");
    const KtDbObjectId id = appendToModelSpace(
            new KtDbRotatedDimension(0.0, KtGePoint3d(0, 0, 0), KtGePoint3d(10, 0, 0),
                                     KtGePoint3d(10, 5, 0), nullptr, styleId));
    const std::uint64_t handle = id.handle().value();
    const std::vector<std::uint64_t> drawn = blockHandles(db.get(), handle);
    ASSERT_FALSE(drawn.empty());
    // Lists the blocks of a database so that the test can count how many were added. The name is
    // copied before the record is closed, because the pointer may lead into the record. The
    // iterator belongs to the caller and is deleted before the table is closed.
    const auto blockNames = [](KtDbDatabase *in) {
        std::vector<std::wstring> names;
        KtDbBlockTable *table = nullptr;
        EXPECT_EQ(in->getBlockTable(table, KtDb::kForRead), Tavo::eOk);
        KtDbBlockTableIterator *it = nullptr;
        EXPECT_EQ(table->newIterator(it), Tavo::eOk);
        for (; !it->done(); it->step()) {
            KtDbBlockTableRecord *record = nullptr;
            if (it->getRecord(record, KtDb::kForRead) != Tavo::eOk)
                continue;
            const wchar_t *name = nullptr;
            (void)record->getName(name);
            names.emplace_back(name ? name : L"");
            (void)record->close();
        }
        delete it;
        (void)table->close();
        return names;
    };
    const std::vector<std::wstring> names = blockNames(db.get());

    KtDbObjectId blockId;
    KtDbDimension *source = open(id, KtDb::kForRead);
    // The id of the source's block is noted first, as it is the key under which the mapping is
    // asked for the cloned block.
    blockId = source->dimBlockId();
    EXPECT_EQ(source->close(), Tavo::eOk);
    KtArray<KtDbObjectId> ids;
    ids.append(id);

    KtDbDatabase written(true, true);
    // A new database has blocks of its own, so the count is taken before the cloning and the
    // difference is what tells.
    const std::vector<std::wstring> writtenNames = blockNames(&written);
    KtDbIdMapping wblockMap;
    ASSERT_EQ(db->wblockCloneObjects(ids, written.currentSpaceId(), wblockMap, KtDb::kDrcIgnore),
              Tavo::eOk);
    // The pair is made with the source as key and a null value; compute looks the key up and fills
    // in the clone's id.
    KtDbIdPair clonePair(id, KtDbObjectId(), false);
    ASSERT_TRUE(wblockMap.compute(clonePair));
    KtDbIdPair blockPair(blockId, KtDbObjectId(), false);
    ASSERT_TRUE(wblockMap.compute(blockPair));
    // Exactly one more block: the one cloned along. If the clone had also built a block of its
    // own, there would be two.
    EXPECT_EQ(blockNames(&written).size(), writtenNames.size() + 1);
    KtDbDimension *clone = nullptr;
    ASSERT_EQ(ktdbOpenObjectAs(clonePair.value(), clone, KtDb::kForRead), Tavo::eOk);
    EXPECT_EQ(clone->dimBlockId(), blockPair.value());
    // The wblock filer drops this flag, as the table of filer types above shows. The clone has a
    // block of its own after the cloning, so the flag has to be set again by then.
    EXPECT_TRUE(pvTestDimensionImp(clone)->singleReferencedBlock());
    EXPECT_EQ(clone->close(), Tavo::eOk);
    // Only the numbers of entities are compared, because handles of two databases have nothing to
    // do with each other.
    EXPECT_EQ(blockHandles(&written, clonePair.value().handle().value()).size(), drawn.size());
    EXPECT_EQ(blockHandles(db.get(), handle), drawn);

    KtDbIdMapping mapping;
    ASSERT_EQ(db->deepCloneObjects(ids, modelSpaceId(), mapping), Tavo::eOk);
    KtDbIdPair pair(id, KtDbObjectId(), false);
    ASSERT_TRUE(mapping.compute(pair));
    // Within one database the handles can be compared: the same number of entities but other
    // handles means a new block with the same content. The source's list must stay as it was, and
    // the count of blocks grows by one.
    const std::vector<std::uint64_t> copied = blockHandles(db.get(), pair.value().handle().value());
    EXPECT_EQ(copied.size(), drawn.size());
    EXPECT_NE(copied, drawn);
    EXPECT_EQ(blockHandles(db.get(), handle), drawn);
    EXPECT_EQ(blockNames(db.get()).size(), names.size() + 1);
}
