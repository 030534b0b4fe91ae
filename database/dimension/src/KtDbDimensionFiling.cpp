// The data every dimension kind shares: DWG and DXF filing in every file generation, and what
// older file versions cannot hold, kept aside before a save and taken back after a load.

#include "KtDbBlockTable.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDimStyleTable.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDimStyleTableRecordImp.h"
#include "KtDbDimTableLookUp.h"
#include "KtDbDimension.h"
#include "KtDbDimensionImp.h"
#include "KtDbDimensionXData.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbExtents.h"
#include "KtDbFilerController.h"
#include "KtDbFilesUtil.h"
#include "KtDbFunctions.h"
#include "KtDbImpXrecord.h"
#include "KtDbObjectContext.h"
#include "KtDbObjectContextData.h"
#include "KtDbObjectContextDataImp.h"
#include "KtDbOrdinateDimension.h"
#include "KtDbStub.h"
#include "KtDbSymbolTableRecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbTextStyleTable.h"
#include "KtDbXrecord.h"
#include "KtGeMatrix3d.h"
#include "KtMTextCodePage.h"
#include "KtRxClass.h"
#include "PvCharMapper.h"
#include "PvDbDwgFilerHelper.h"
#include "TavoResBuf.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

constexpr int kDimFilingR2000 = 22;     // the development format before AC1015
constexpr int kDimFilingR2004 = 25;     // AC1018, the last format without the flip fields
constexpr int kDimFilingNarrowTo = 26;  // text of this version and older is 8-bit
constexpr int kDimFilingR2007 = 26;     // the flip fields from the R2007 development format
constexpr int kDimFilingR2007Last = 27; // AC1021
constexpr int kDimFilingR2010 = 28;     // the class version byte from the R2010 development format
constexpr int kDimFilingR2010Last = 29; // AC1024, the last version without strikethrough
// The largest difference at which two text checksums still count as equal.
constexpr double kDimFilingTiny = 1e-10;

// The extension dictionary key under which the save steps put their record and the load steps look
// for it. The two markers that follow are the record's first item and tell which step wrote it.
const wchar_t *const kDimFilingRoundTrip = L"ACAD_XREC_ROUNDTRIP";
const wchar_t *const kDimFilingStrikeMarker = L"ACAD_STRIKETHROUGH_RT";
const wchar_t *const kDimFilingDynamicMarker = L"ISDYNAMIC";
const wchar_t *const kDimFilingFlipApp = L"ACAD_DSTYLE_DIMFLIPARROW_SYMBOL";
const wchar_t *const kDimFilingFlipWhichApp = L"ACAD_DSTYLE_DIMFLIPARROW_WHICH_SYMBOL";
const wchar_t *const kDimFilingAnnotationScales = L"ACDB_ANNOTATIONSCALES";

// The bits of the flag byte in the DWG data. The first one is stored the other way round from its
// member: it is set when the text is not placed by the user. A byte of 0x42 therefore means text
// placed by the user, a block of the dimension's own and a dynamic dimension.
enum : unsigned char {
    kDimFilingDefaultText = 0x01,
    kDimFilingSingleBlock = 0x02,
    kDimFilingRecompute = 0x04,
    kDimFilingStyleReactor = 0x08,
    kDimFilingStyleNotify = 0x10,
    kDimFilingSkipRecompute = 0x20,
    kDimFilingDynamic = 0x40
};

// These bits are added to the dimension's kind value in DXF group 70. A kind value of 1 with a
// single-reference block and user-placed text is written as 1 + 32 + 128 = 161.
enum : short {
    kDimFilingDxfSingleBlock = 32,
    kDimFilingDxfOrdinateX = 64,
    kDimFilingDxfUserText = 128
};

/// The text of an 8-bit file: runs in the code page of their font, every character that page
/// lacks as a "\U+" escape, so that nothing is lost on the way.
KtString dimFilingNarrowText(const KtString &text, KtDbDatabase *db, const KtDbObjectId &styleId)
{
    return convertMTextToDwgCodePage(text, db, styleId);
}

/// The name of a symbol table record; empty when it does not open.
KtString dimFilingRecordName(const KtDbObjectId &id)
{
    // A null id, a failed open and an object that is no symbol table record all give the empty
    // name. Callers that must not write an empty style name test for it.
    KtString name;
    KtDbObject *object = nullptr;
    if (id.isNull() || ktdbOpenKtDbObject(object, id, KtDb::kForRead) != Tavo::eOk || !object)
        return name;
    if (auto *record = KtDbSymbolTableRecord::cast(object))
        (void)record->getName(name);
    (void)object->close();
    return name;
}

// Turns the block name of a DXF group back into an id. The member pointer tells the shared lookup
// which table of the database to search.
KtDbObjectId dimFilingBlockNamed(KtDbDatabase *db, const wchar_t *name)
{
    return ktdbDimTableLookUp<KtDbBlockTable>(db, name, &KtDbDatabase::getBlockTable);
}

KtDbObjectId dimFilingStyleNamed(KtDbDatabase *db, const wchar_t *name)
{
    return ktdbDimTableLookUp<KtDbDimStyleTable>(db, name, &KtDbDatabase::getDimStyleTable);
}

// The style correctTextCoding falls back on when the dimension yields no text style id.
KtDbObjectId dimFilingStandardTextStyle(KtDbDatabase *db)
{
    return ktdbDimTableLookUp<KtDbTextStyleTable>(db, L"Standard",
                                                  &KtDbDatabase::getTextStyleTable);
}

// The save stores this value for the stripped text and the load computes it again for the text it
// read, so both sides must use the same function. A text without a pointer counts as 0.0.
double dimFilingChecksum(const KtString &text)
{
    const wchar_t *wide = text.kwszPtr();
    return wide ? PvCharMapper::getCheckSumUnicode(wide, static_cast<int>(std::wcslen(wide))) : 0.0;
}

// The group code is tested before the string is touched, since resval is a union and holds a
// string only for codes such as 102. A null item is simply no marker, which lets callers pass an
// empty chain.
bool dimFilingIsMarker(const resbuf *rb, const wchar_t *marker)
{
    return rb && rb->restype == 102 && rb->resval.rstring
           && std::wcscmp(rb->resval.rstring, marker) == 0;
}

/// The text with every strikethrough switch ("\K" and "\k") taken out; an escaped backslash
/// ("\\K") is text and stays.
KtString dimFilingStripStrike(const KtString &text)
{
    // Stands in for an escaped backslash pair while the switches are erased. It contains no
    // backslash, so it cannot form a switch with the letter behind it, and it is as long as the
    // pair it replaces.
    const wchar_t placeholder[] = {wchar_t(0xFFFE), wchar_t(0xEFFE), 0};
    std::wstring s = text.kwszPtr() ? text.kwszPtr() : L"";
    bool placed = false;
    // Pairs are taken from the left, which decides odd runs: of three backslashes before a K, the
    // first two are text and the third starts a switch. The text \\\KA thus ends as \\A, while
    // \\KA stays whole.
    for (std::size_t at = s.find(L"\\\\"); at != std::wstring::npos; at = s.find(L"\\\\", at)) {
        s.replace(at, 2, placeholder);
        at += 2;
        placed = true;
    }
    for (const wchar_t *code : {L"\\K", L"\\k"}) {
        // The position is not moved on after an erase, because the rest of the text has shifted
        // down to it and may start with the next switch, as in \K\K.
        for (std::size_t at = s.find(code); at != std::wstring::npos; at = s.find(code, at))
            s.erase(at, 2);
    }
    if (placed) {
        // Puts the pairs back only after both switches are gone; done earlier, the second
        // backslash of a pair could be erased together with a K that is text.
        for (std::size_t at = s.find(placeholder); at != std::wstring::npos;
             at = s.find(placeholder, at)) {
            s.replace(at, 2, L"\\\\");
            at += 2;
        }
    }
    return KtString(s.c_str());
}

/// The round-trip xrecord of the extension dictionary, open for write (the dictionary too;
/// both closed by the caller); false when there is none.
bool dimFilingOpenRoundTrip(const KtDbObjectId &dictionaryId, KtDbObject *&dictionary,
                            KtDbXrecord *&xrecord)
{
    // True means that both objects are open for write and the caller has to close them. On false
    // both pointers are null and nothing is left open, so the caller can return at once.
    dictionary = nullptr;
    xrecord = nullptr;
    if (dictionaryId.isNull()
        || ktdbOpenKtDbObject(dictionary, dictionaryId, KtDb::kForWrite) != Tavo::eOk
        || !dictionary)
        return false;
    auto *dict = KtDbDictionary::cast(dictionary);
    KtDbObject *entry = nullptr;
    if (dict && dict->getAt(kDimFilingRoundTrip, entry, KtDb::kForWrite) == Tavo::eOk && entry) {
        // An entry of another type under this key is not used. It is closed here because the
        // caller gets no pointer to it.
        xrecord = KtDbXrecord::cast(entry);
        if (!xrecord)
            (void)entry->close();
    }
    if (!xrecord) {
        (void)dictionary->close();
        dictionary = nullptr;
        return false;
    }
    return true;
}

/// Hands the chain of the round-trip xrecord to take, which answers whether the record is this
/// step's to erase; false when there is no record or take keeps it.
template <class Take>
bool dimFilingTakeRoundTrip(const KtDbObjectId &dictionaryId, KtDbDatabase *db, Take take)
{
    // take may get a null chain if the record yields no items, so it must test before it reads.
    // The chain is freed right after the call: strings that are to last must be copied inside
    // take. The result also tells the caller that the record was erased, upon which it lets the
    // extension dictionary go.
    KtDbObject *dictionary = nullptr;
    KtDbXrecord *xrecord = nullptr;
    if (!dimFilingOpenRoundTrip(dictionaryId, dictionary, xrecord))
        return false;
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, db);
    const bool erase = take(chain, xrecord);
    (void)ktutRelRb(chain);
    if (erase)
        (void)xrecord->erase();
    (void)xrecord->close();
    (void)dictionary->close();
    return erase;
}

/// Puts chain (freed here) into a new round-trip xrecord of object; false when none is made.
bool dimFilingPutRoundTrip(KtDbObject *object, KtDbDatabase *db, resbuf *chain)
{
    // The chain is released whether or not a record was made, so the caller never frees it. The
    // steps of decomposeForSave change the dimension only on true, because without a record the
    // load could not bring the old state back.
    KtDbXrecord *xrecord = createXrecord(object, kDimFilingRoundTrip);
    if (xrecord) {
        if (chain)
            (void)xrecord->setFromRbChain(*chain, db);
        (void)xrecord->close();
    }
    (void)ktutRelRb(chain);
    return xrecord != nullptr;
}

/// Erases the object a round-trip item names, but only a round-trip record of this dimension's
/// own extension dictionary: an item of a damaged or foreign file must not reach other objects.
void dimFilingEraseNamed(const resbuf *item, const KtDbObjectId &dictionaryId,
                         const KtDbObjectId &xrecordId)
{
    KtDbObjectId id;
    // The record being read is open for write in dimFilingTakeRoundTrip, which erases it itself,
    // so an item that names this very record is passed over.
    if (ktdbGetObjectId(id, item->resval.rlname) != Tavo::eOk || id.isNull() || id == xrecordId)
        return;
    KtDbObject *named = nullptr;
    if (ktdbOpenKtDbObject(named, id, KtDb::kForRead) != Tavo::eOk || !named)
        return;
    // The object is opened for read until both tests are passed: its owner is this dimension's
    // dictionary and it is an xrecord. Only then is it upgraded, so a stranger is never opened for
    // write.
    const bool ours = named->ownerId() == dictionaryId && KtDbXrecord::cast(named) != nullptr;
    if (ours && named->upgradeOpen() == Tavo::eOk)
        (void)named->erase();
    (void)named->close();
}

/// After a DWG load, the default annotation-scale record of an annotative dimension takes what
/// the DWG form of the record does not hold (block, text placement, arrow flips) from the
/// dimension itself.
void dimFilingSyncDefaultContextData(KtDbObject *object, int fileType)
{
    if (fileType != 0 || !object)
        return;
    KtDbDatabase *db = object->database();
    KtDbObjectContextManager *manager = db ? db->objectContextManager() : nullptr;
    // A drawing without a collection of annotation scales has no default record to fill.
    if (!manager || !manager->contextCollection(kDimFilingAnnotationScales))
        return;
    KtDbImpObject *imp = KtDbSystemInternals::getImpObject(object);
    // Only a dimension that keeps records: asking one that keeps none would make it a manager.
    if (!imp || !imp->isAnnotative())
        return;
    auto *extension = KtDbObjectContextPE::cast(object->queryX(KtDbObjectContextInterface::desc()));
    KtDbObjectContextData *data =
            extension ? extension->getDefaultContextData(object, kDimFilingAnnotationScales)
                      : nullptr;
    if (auto *record = KtDbDimensionObjectContextData::cast(data))
        (void)record->copyFrom(object);
}

// Keeps a dimension's graphics-changed mark clear when a save lends an older file what it needs,
// or takes it back: the block in memory was drawn for the drawing as it is, and a rebuild at the
// next close would replace it with a new one. A mark set before stays as the steps leave it (a
// block built on the way clears it).
class DimFilingKeepGraphicsMark
{
public:
    // Remembers the mark as it is now, so the guard has to be created before the first step that
    // may set it.
    explicit DimFilingKeepGraphicsMark(KtDbDimensionImp &dimension)
        : m_dimension(dimension), m_modified(dimension.isModifiedGraphics())
    {}

    // Runs on every way out of the function, the early returns included. It only ever clears the
    // mark; if the mark was set at the start, nothing is done here.
    ~DimFilingKeepGraphicsMark()
    {
        if (!m_modified)
            m_dimension.setGraphicsModifiedMark(false);
    }

    // A copied guard would clear the mark at the end of its own life, possibly before the steps it
    // should cover are over.
    DimFilingKeepGraphicsMark(const DimFilingKeepGraphicsMark &) = delete;
    DimFilingKeepGraphicsMark &operator=(const DimFilingKeepGraphicsMark &) = delete;

private:
    KtDbDimensionImp &m_dimension;
    const bool m_modified;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// DWG.

Tavo::ErrorStatus KtDbDimensionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    // The DWG form has no group codes, so dwgInFields can tell the values apart only by their
    // order. Each write here, and each version test around it, needs its match at the same place
    // there; a field added on one side alone would shift all that follow.
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    // Undo and copies also run through this method but use other filer types. They get the text
    // unconverted and keep the block id, since the narrowing and the dropping of the block are
    // meant for real files.
    const bool file = filer->filerType() == KtDb::kFileFiler;
    // The class version is written as 0; the reader takes the byte to stay in step but does not
    // use its value.
    if (version >= kDimFilingR2010)
        (void)filer->writeUInt8(0);
    (void)PvDbDwgFilerHelper::writeR13Extrusion(filer, m_normal);
    (void)filer->writePoint2d(m_textMidPoint);
    (void)filer->writeDouble(m_elevation);
    unsigned char flags = 0;
    if (!m_userTextPosition)
        flags |= kDimFilingDefaultText;
    if (m_singleReferencedBlock)
        flags |= kDimFilingSingleBlock;
    if (m_recomputeFlag)
        flags |= kDimFilingRecompute;
    if (m_styleReactorAttached)
        flags |= kDimFilingStyleReactor;
    if (m_closingFromStyleNotify)
        flags |= kDimFilingStyleNotify;
    if (m_skipNextRecompute)
        flags |= kDimFilingSkipRecompute;
    if (m_dynamicDimension)
        flags |= kDimFilingDynamic;
    (void)filer->writeUInt8(flags);
    // The text style of the dimension is passed along because the code page may depend on the font
    // of the text.
    if (file && version <= kDimFilingNarrowTo)
        (void)filer->writeString(dimFilingNarrowText(m_dimensionText, database(), dimtxsty()));
    else
        (void)filer->writeString(m_dimensionText);
    (void)filer->writeDouble(m_textRotation);
    (void)filer->writeDouble(m_horizontalRotation);
    (void)filer->writeDouble(m_blockScale.sx);
    (void)filer->writeDouble(m_blockScale.sy);
    (void)filer->writeDouble(m_blockScale.sz);
    (void)filer->writeDouble(m_overallRotation);
    if (version >= kDimFilingR2000) {
        (void)filer->writeInt32(m_textAttachment);
        (void)filer->writeInt32(m_lineSpacingStyle);
        (void)filer->writeDouble(m_lineSpacingFactor);
        (void)filer->writeDouble(m_measurement);
    }
    // The leading false says that the second flip is stored as it is. The reader turns the second
    // flip round when it finds true there.
    if (version >= kDimFilingR2007) {
        (void)filer->writeBool(false);
        (void)filer->writeBool(m_arrowFirstFlipped);
        (void)filer->writeBool(m_arrowSecondFlipped);
    }
    (void)filer->writePoint2d(m_dimBlockPosition);
    (void)filer->writeHardPointerId(KtDbHardPointerId(m_dimStyleId));
    // A constraint's block is not kept in the file; undo and copies keep it.
    const bool dropBlock = file && isConstraintDynamic();
    (void)filer->writeHardPointerId(KtDbHardPointerId(dropBlock ? KtDbObjectId() : m_dimBlockId));
    processOverrideReferences(filer, facade(), 340, 347);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    if (version >= kDimFilingR2010) {
        unsigned char classVersion = 0;
        (void)filer->readUInt8(&classVersion);
    }
    KtGeVector3d normal = KtGeVector3d::kZAxis;
    (void)PvDbDwgFilerHelper::readR13Extrusion(filer, normal);
    m_normal = normal;
    (void)filer->readPoint2d(&m_textMidPoint);
    (void)filer->readDouble(&m_elevation);
    // The flags come early in the data but are applied only after the last field is read. If the
    // byte cannot be read they stay 0, which means user-placed text and all other marks off.
    unsigned char flags = 0;
    (void)filer->readUInt8(&flags);
    (void)filer->readString(m_dimensionText);
    (void)filer->readDouble(&m_textRotation);
    (void)filer->readDouble(&m_horizontalRotation);
    (void)filer->readDouble(&m_blockScale.sx);
    (void)filer->readDouble(&m_blockScale.sy);
    (void)filer->readDouble(&m_blockScale.sz);
    (void)filer->readDouble(&m_overallRotation);
    if (version >= kDimFilingR2000) {
        // The numbers go through a local, so a failed read leaves the member with the value it
        // had.
        int value = 0;
        if (filer->readInt32(&value) == Tavo::eOk)
            m_textAttachment = value;
        value = 0;
        if (filer->readInt32(&value) == Tavo::eOk)
            m_lineSpacingStyle = value;
        (void)filer->readDouble(&m_lineSpacingFactor);
        (void)filer->readDouble(&m_measurement);
    }
    if (version >= kDimFilingR2007) {
        bool invert = false;
        (void)filer->readBool(&invert);
        (void)filer->readBool(&m_arrowFirstFlipped);
        (void)filer->readBool(&m_arrowSecondFlipped);
        // With invert true and a stored second flip of false, the dimension ends up with its
        // second arrow flipped. The first arrow is not affected.
        if (invert)
            m_arrowSecondFlipped = !m_arrowSecondFlipped;
    }
    (void)filer->readPoint2d(&m_dimBlockPosition);
    KtDbHardPointerId style;
    (void)filer->readHardPointerId(&style);
    m_dimStyleId = KtDbObjectId(style);
    // Kept for the id translation case below, which can tell whether the block was cloned only by
    // comparing the id before and after this read.
    const KtDbObjectId blockBefore = m_dimBlockId;
    KtDbHardPointerId block;
    (void)filer->readHardPointerId(&block);
    m_dimBlockId = KtDbObjectId(block);

    m_userTextPosition = (flags & kDimFilingDefaultText) == 0;
    m_singleReferencedBlock = (flags & kDimFilingSingleBlock) != 0;
    m_recomputeFlag = (flags & kDimFilingRecompute) != 0;
    m_styleReactorAttached = (flags & kDimFilingStyleReactor) != 0;
    m_closingFromStyleNotify = (flags & kDimFilingStyleNotify) != 0;
    m_skipNextRecompute = (flags & kDimFilingSkipRecompute) != 0;
    m_dynamicDimension = (flags & kDimFilingDynamic) != 0;

    // A copy builds itself a new block at its first rebuild rather than refill its source's.
    switch (filer->filerType()) {
    // A plain copy still names its source's block. With the flag off, the block is not taken for
    // the copy's own and is not refilled.
    case KtDb::kCopyFiler:
        m_styleReactorAttached = false;
        m_singleReferencedBlock = false;
        break;
    // At this point the ids are still those of the source, so it is open whether the block will be
    // cloned as well. The source's flag is put aside in m_cloneOfSingleBlock for the translation
    // pass to decide.
    case KtDb::kDeepCloneFiler:
        m_styleReactorAttached = false;
        m_cloneOfSingleBlock = m_singleReferencedBlock;
        m_singleReferencedBlock = false;
        break;
    case KtDb::kIdXlateFiler:
        m_styleReactorAttached = false;
        // A block cloned along with the dimension is the clone's alone and shows it as it is;
        // one left where it was stays its source's.
        if (m_cloneOfSingleBlock && !m_dimBlockId.isNull() && m_dimBlockId != blockBefore) {
            // If the block was A before the read and is B now, B was made for this clone: the flag
            // returns and no rebuild is needed. If it is still A, the clone shares it and must not
            // claim it. The note put aside is used up either way.
            m_singleReferencedBlock = true;
            setGraphicsModifiedMark(false);
        }
        m_cloneOfSingleBlock = false;
        break;
    // Puts the flag aside as a deep clone does, but leaves the style reactor mark set where the
    // other clone cases clear it.
    case KtDb::kWblockCloneFiler:
        m_styleReactorAttached = true;
        m_cloneOfSingleBlock = m_singleReferencedBlock;
        m_singleReferencedBlock = false;
        break;
    // Files, undo and the remaining filers keep the marks just as they were read.
    default:
        break;
    }
    return filer->filerStatus();
}

// ---------------------------------------------------------------------------------------------
// DXF, current form.

short KtDbDimensionImp::dxfTypeFlags() const
{
    // The kind value comes first and the shared bits are laid over it. Both DXF forms use this
    // method, so they write the same group 70.
    short flags = static_cast<short>(getDimTypeFlag());
    if (m_singleReferencedBlock)
        flags |= kDimFilingDxfSingleBlock;
    if (m_ordinateXType)
        flags |= kDimFilingDxfOrdinateX;
    if (m_userTextPosition)
        flags |= kDimFilingDxfUserText;
    return flags;
}

// Takes the groups whose meaning does not depend on the form of the record and answers whether rb
// was one of them; the caller handles the rest.
bool KtDbDimensionImp::dxfInSharedGroup(const resbuf &rb, bool readsOrdinate,
                                        KtGePoint3d &blockPosition)
{
    switch (rb.restype) {
    case 1:
        m_dimensionText = KtString(rb.resval.rstring ? rb.resval.rstring : L"");
        return true;
    case 10:
        m_definingPoint.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        return true;
    // One 3D point holds two members: x and y are the text's middle in the dimension's plane, z is
    // the elevation. The writers join them again in the same way.
    case 11:
        m_textMidPoint.set(rb.resval.rpoint[0], rb.resval.rpoint[1]);
        m_elevation = rb.resval.rpoint[2];
        return true;
    // The point is in world coordinates and needs the normal to be brought into the plane. The
    // normal may follow later in the record, so the point is only handed back and the caller
    // converts it at the end.
    case 12:
        blockPosition.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
        return true;
    case 51:
        m_horizontalRotation = rb.resval.rreal;
        return true;
    case 53:
        m_textRotation = rb.resval.rreal;
        return true;
    case 54:
        m_overallRotation = rb.resval.rreal;
        return true;
    case 70:
        m_singleReferencedBlock = (rb.resval.rint & kDimFilingDxfSingleBlock) != 0;
        // Bit 64 is taken over only for an ordinate dimension; for other kinds the member keeps
        // its value.
        if (readsOrdinate)
            m_ordinateXType = (rb.resval.rint & kDimFilingDxfOrdinateX) != 0;
        m_userTextPosition = (rb.resval.rint & kDimFilingDxfUserText) != 0;
        return true;
    default:
        return false;
    }
}

Tavo::ErrorStatus KtDbDimensionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    // A bag filer gets the optional values even where they equal their defaults. Other filers
    // leave most defaults out, unless the filer asks for them.
    const bool bag = filer->filerType() == KtDb::kBagFiler;
    const bool defaults = filer->includesDefaultValues();
    (void)filer->writeString(100, KtDbDimension::desc()->name());
    if (version >= kDimFilingR2010)
        (void)filer->writeInt8(280, 0);
    // The block goes out by name, so an erased or missing one writes no group at all.
    if (!m_dimBlockId.isNull() && !m_dimBlockId.isErased())
        (void)filer->writeString(2, dimFilingRecordName(m_dimBlockId));
    (void)filer->writePoint3d(10, m_definingPoint);
    (void)filer->writePoint3d(11, KtGePoint3d(m_textMidPoint.x, m_textMidPoint.y, m_elevation));
    if (bag || !m_dimBlockPosition.isEqualTo(KtGePoint2d::kOrigin)) {
        // The stored position lies in the dimension's plane, and the elevation gives it its third
        // coordinate before it is turned into world coordinates. dxfInFields goes the opposite
        // way.
        KtGePoint3d position(m_dimBlockPosition.x, m_dimBlockPosition.y, m_elevation);
        position.transformBy(KtGeMatrix3d::planeToWorld(m_normal));
        (void)filer->writePoint3d(12, position);
    }
    const short flags = dxfTypeFlags();
    if (bag || flags != 0 || defaults)
        (void)filer->writeInt16(70, flags);
    if (bag || !m_dimensionText.isEmpty()) {
        // Unlike in the DWG form, the version alone decides here, whatever the type of the filer.
        if (version <= kDimFilingNarrowTo)
            (void)filer->writeString(1,
                                     dimFilingNarrowText(m_dimensionText, database(), dimtxsty()));
        else
            (void)filer->writeString(1, m_dimensionText);
    }
    if (version >= kDimFilingR2000) {
        (void)filer->writeInt16(71, static_cast<short>(m_textAttachment));
        // A spacing style of 1 and a factor of 1.0 are the values left out as defaults, while the
        // attachment and the measurement are written whatever they are.
        if (bag || m_lineSpacingStyle != 1 || defaults)
            (void)filer->writeInt16(72, static_cast<short>(m_lineSpacingStyle));
        if (bag || m_lineSpacingFactor != 1.0 || defaults)
            (void)filer->writeDouble(41, m_lineSpacingFactor);
        (void)filer->writeDouble(42, m_measurement);
    }
    if (version >= kDimFilingR2007) {
        (void)filer->writeInt16(73, 0);
        (void)filer->writeInt16(74, m_arrowFirstFlipped ? 1 : 0);
        (void)filer->writeInt16(75, m_arrowSecondFlipped ? 1 : 0);
    }
    if (bag || m_obliqueAngle != 0.0 || defaults)
        (void)filer->writeDouble(52, m_obliqueAngle);
    if (bag || m_textRotation != 0.0 || defaults)
        (void)filer->writeDouble(53, m_textRotation);
    if (bag || m_blockScale.sx != 1.0 || m_blockScale.sy != 1.0 || m_blockScale.sz != 1.0)
        (void)filer->writeDouble(43, m_blockScale.sz);
    if (bag || m_overallRotation != 0.0 || defaults)
        (void)filer->writeDouble(54, m_overallRotation);
    if (bag || m_horizontalRotation != 0.0 || defaults)
        (void)filer->writeDouble(51, m_horizontalRotation);
    if (bag || defaults || !m_normal.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, m_normal);
    // The name is fetched before the group is written, so a style that cannot be opened leaves
    // group 3 out rather than writing it empty.
    const KtString styleName = dimFilingRecordName(m_dimStyleId);
    if (!styleName.isEmpty())
        (void)filer->writeString(3, styleName);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDimensionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // A record without this subclass section is accepted: the dimension keeps the values it has,
    // and the steps after the loop are not run.
    if (!filer->atSubclassData(KtDbDimension::desc()->name()))
        return Tavo::eOk;
    // A dimension still being read may belong to no database yet. The names of its block and style
    // are then looked up in the filer's database.
    KtDbDatabase *db = database() ? database() : filer->database();
    const bool ordinate = KtDbOrdinateDimension::cast(facade()) != nullptr;
    KtGePoint3d blockPosition;
    bool invert = false;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // The shared groups are tried first, and the switch sees only what that method refused.
        if (dxfInSharedGroup(rb, ordinate, blockPosition))
            continue;
        switch (rb.restype) {
        case 2:
            m_dimBlockId = dimFilingBlockNamed(db, rb.resval.rstring);
            break;
        case 3:
            m_dimStyleId = dimFilingStyleNamed(db, rb.resval.rstring);
            break;
        case 41:
            m_lineSpacingFactor = rb.resval.rreal;
            break;
        case 42:
            m_measurement = rb.resval.rreal;
            break;
        case 43:
            m_blockScale.sz = rb.resval.rreal;
            break;
        case 52:
            m_obliqueAngle = rb.resval.rreal;
            break;
        case 71:
            m_textAttachment = rb.resval.rint;
            break;
        case 72:
            m_lineSpacingStyle = rb.resval.rint;
            break;
        case 73:
            invert = rb.resval.rint != 0;
            break;
        case 74:
            m_arrowFirstFlipped = rb.resval.rint != 0;
            break;
        case 75:
            // Comparing with invert flips the value only when group 73 was set: 73 = 1 and 75 = 0
            // give a flipped second arrow. This relies on 73 coming before 75, the order in which
            // dxfOutFields writes them. The switch is then reset so that it acts once.
            m_arrowSecondFlipped = (rb.resval.rint != 0) != invert;
            invert = false;
            break;
        case 210: {
            KtGeVector3d normal(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            // The matrices below need a direction of length one: (0, 0, 2) becomes (0, 0, 1), and
            // a zero vector, which has no direction, is replaced by the Z axis.
            m_normal = normal.isZeroLength() ? KtGeVector3d::kZAxis : normal.normal();
            break;
        }
        // Takes the class version so that it does not reach dxfReadData as an unknown group.
        case 280:
            break;
        default:
            (void)dxfReadData(filer, rb.restype, rb);
            break;
        }
    }
    // Has to wait for the end of the loop, because dxfOutFields writes group 210 after group 12.
    // Converted on the spot, the point would use the normal from before the read. Without a group
    // 12 the position stays at the origin.
    blockPosition.transformBy(KtGeMatrix3d::worldToPlane(m_normal));
    m_dimBlockPosition.set(blockPosition.x, blockPosition.y);
    // Data from a filer other than a file may no longer match the drawn block, so a rebuild is
    // asked for first. The file case below takes both marks back.
    m_recomputeFlag = true;
    recordGraphicsModified(true);
    // A dimension read from a file keeps the block the file holds.
    if (filer->filerType() == KtDb::kFileFiler) {
        setGraphicsModifiedMark(false);
        m_recomputeFlag = false;
    }
    m_styleReactorAttached = false;
    return filer->filerStatus();
}

// ---------------------------------------------------------------------------------------------
// DXF, R12 form.

Tavo::ErrorStatus KtDbDimensionImp::dxfOutFields_R12(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields_R12(filer);
    if (es != Tavo::eOk)
        return es;
    const int version = filerVersion(filer);
    (void)filer->writeString(2, dimFilingRecordName(m_dimBlockId));
    const KtGePoint3d text(m_textMidPoint.x, m_textMidPoint.y, m_elevation);
    // Versions numbered below 12 get plane points without a height, the later ones full 3D points.
    // The block position further down follows the same rule and is turned into world coordinates
    // only in its 3D form.
    if (version < 12) {
        (void)filer->writePoint2d(10, KtGePoint2d(m_definingPoint.x, m_definingPoint.y));
        (void)filer->writePoint2d(11, m_textMidPoint);
    } else {
        (void)filer->writePoint3d(10, m_definingPoint);
        (void)filer->writePoint3d(11, text);
    }
    if (!m_dimBlockPosition.isEqualTo(KtGePoint2d::kOrigin)) {
        if (version < 12) {
            (void)filer->writePoint2d(12, m_dimBlockPosition);
        } else {
            KtGePoint3d position(m_dimBlockPosition.x, m_dimBlockPosition.y, m_elevation);
            position.transformBy(KtGeMatrix3d::planeToWorld(m_normal));
            (void)filer->writePoint3d(12, position);
        }
    }
    const short flags = dxfTypeFlags();
    (void)filer->writeInt16(70, flags);
    // The text is always converted in this form, with no test of the version.
    if (!m_dimensionText.isEmpty())
        (void)filer->writeString(1, dimFilingNarrowText(m_dimensionText, database(), dimtxsty()));
    if (version >= 12 && m_horizontalRotation != 0.0)
        (void)filer->writeDouble(51, m_horizontalRotation);
    if (version >= 12 && !m_normal.isEqualTo(KtGeVector3d::kZAxis))
        (void)filer->writeVector3d(210, m_normal);
    if (m_textRotation != 0.0)
        (void)filer->writeDouble(53, m_textRotation);
    if (m_overallRotation != 0.0)
        (void)filer->writeDouble(54, m_overallRotation);
    // The style name is added only from version 14 on, and again only if the style can be opened.
    if (version >= 14) {
        const KtString styleName = dimFilingRecordName(m_dimStyleId);
        if (!styleName.isEmpty())
            (void)filer->writeString(3, styleName);
    }
    return filer->filerStatus();
}

// Reading is left to the flat record reader. Block names and style names are both looked up in the
// same database here: the dimension's own or, if it has none, the filer's.
Tavo::ErrorStatus KtDbDimensionImp::dxfInFields_R12(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    KtDbDatabase *db = database() ? database() : filer->database();
    DxfFlatNames names;
    names.blockDb = db;
    names.styleDb = db;
    return dxfInFlatRecord(filer, names);
}

// ---------------------------------------------------------------------------------------------
// Older versions: what they cannot hold, put aside before a save and taken back after a load.

Tavo::ErrorStatus KtDbDimensionImp::composeForLoad(KtDbObject *object, int fileType,
                                                   KtDb::KtDbDwgVersion version)
{
    const DimFilingKeepGraphicsMark keepMark(*this);
    const Tavo::ErrorStatus es = KtDbEntityImp::composeForLoad(object, fileType, version);
    // eNotImplementedYet from the base means only that it had nothing to do, so the dimension's
    // own steps still run. Any other failure stops the load here.
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    const int v = static_cast<int>(version);

    if (v <= kDimFilingR2010Last) {
        const KtDbObjectId dictionaryId = getXDictionaryId();
        // The items are expected in the order decomposeForSave writes them: the marker, the
        // checksum (40) and the full text (1), then any ids (340). A record with another marker is
        // refused, so one that marks a dynamic dimension survives for the next step.
        const auto takeStrike = [&](const resbuf *chain, const KtDbXrecord *xrecord) {
            // Another application's group: not this step's to take.
            if (chain && chain->restype == 102 && !dimFilingIsMarker(chain, kDimFilingStrikeMarker))
                return false;
            if (dimFilingIsMarker(chain, kDimFilingStrikeMarker)) {
                const resbuf *rb = chain->rbnext;
                double checksum = 0.0;
                bool haveChecksum = false;
                KtString full;
                bool haveFull = false;
                if (rb && rb->restype == 40) {
                    checksum = rb->resval.rreal;
                    haveChecksum = true;
                    rb = rb->rbnext;
                }
                if (rb && rb->restype == 1) {
                    full = KtString(rb->resval.rstring ? rb->resval.rstring : L"");
                    haveFull = true;
                    rb = rb->rbnext;
                }
                for (; rb && rb->restype == 340; rb = rb->rbnext)
                    dimFilingEraseNamed(rb, dictionaryId, xrecord->objectId());
                // The full text returns only if the text is still the one that was saved. With
                // \KA\k stored as A, an unchanged A matches and regains its strikethrough; if an
                // older program made it B, the checksum differs and B stays. The record is used up
                // in both cases.
                if (haveChecksum && haveFull
                    && std::fabs(dimFilingChecksum(m_dimensionText) - checksum) <= kDimFilingTiny)
                    m_dimensionText = full;
            }
            return true;
        };
        if (dimFilingTakeRoundTrip(dictionaryId, database(), takeStrike))
            (void)releaseExtensionDictionary();
    }

    if (v <= kDimFilingR2007Last) {
        const auto takeDynamic = [&](const resbuf *chain, const KtDbXrecord *) {
            // Undoes what the save did for such a dimension: there setVisibility is called with 1,
            // here with 0. The null test on the next item covers a chain that ends after the
            // marker.
            if (dimFilingIsMarker(chain, kDimFilingDynamicMarker) && chain->rbnext
                && chain->rbnext->restype == 70 && chain->rbnext->resval.rint != 0)
                (void)setVisibility(0, true);
            return true;
        };
        if (dimFilingTakeRoundTrip(getXDictionaryId(), database(), takeDynamic))
            (void)releaseExtensionDictionary();
        // Only DWG text of the 8-bit versions is decoded. This comes after the strikethrough step,
        // so it works on whichever text that step left.
        if (fileType == 0 && v <= kDimFilingNarrowTo)
            correctTextCoding();
    }

    // The arrow flips an older format kept in extended data.
    if (v <= kDimFilingR2004)
        getRFA(object);

    auto *dim = KtDbDimension::cast(object);
    // getDimBlock hands back an open block or null, and an object that is no dimension is not
    // asked. The block is closed again once its stub is marked.
    if (KtDbBlockTableRecord *block = dim ? getDimBlock(dim, this, true, nullptr) : nullptr) {
        // Purge must keep the block a dimension draws.
        if (KtDbStub *stub = block->objectId())
            stub->setBits(KtDbStub::kHardReferenced);
        (void)block->close();
    }
    // Runs last because the record copies the arrow flips, which getRFA may just have set from
    // extended data.
    dimFilingSyncDefaultContextData(object, fileType);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimensionImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                     KtDbObject *&replaceObj,
                                                     KtDbObjectId &replaceId, bool &exchangeXData)
{
    // The outputs are cleared first, so they name a replacement only if the base supplies one. The
    // dimension's own steps change it in place instead.
    replaceObj = nullptr;
    replaceId = KtDbObjectId();
    // The lineweight and colour records the base lends an older file go into extended data;
    // they rebuild no block either.
    const DimFilingKeepGraphicsMark keepMark(*this);
    const Tavo::ErrorStatus es =
            KtDbEntityImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (es != Tavo::eOk && es != Tavo::eNotImplementedYet)
        return es;
    // A dimension without an id is not in a database, so none of the steps below is tried for it.
    if (objectId().isNull())
        return Tavo::eOk;
    const int v = static_cast<int>(version);
    bool changed = false;

    if (v >= kDimFilingR2000 && v <= kDimFilingR2004) {
        KtDbObject *styleObject = nullptr;
        if (!m_dimStyleId.isNull()
            && ktdbOpenKtDbObject(styleObject, m_dimStyleId, KtDb::kForWrite) == Tavo::eOk
            && styleObject) {
            // The type is tested before the static_cast, which checks nothing itself. With an
            // object that is no dimension style the step is skipped, but the object is still
            // closed.
            auto *styleImp = KtDbDimStyleTableRecord::cast(styleObject)
                                     ? static_cast<KtDbDimStyleTableRecordImp *>(
                                             KtDbSystemInternals::getImpObject(styleObject))
                                     : nullptr;
            if (styleImp) {
                KtDbObject *dim = facade();
                styleImp->setRtArcSymbolType(dim);
                styleImp->setRtJogAngle(dim);
                styleImp->setRtBgrndTxtColor(dim);
                styleImp->setRtExtLineFixLenEnable(dim);
                styleImp->setRtExtLineFixLen(dim);
                styleImp->setRtDimLinetype(dim);
                styleImp->setRtDimExt1Linetype(dim);
                styleImp->setRtDimExt2Linetype(dim);
                // Stores the arrow flips that these versions have no fields for; composeForLoad
                // reads them back through getRFA for the same versions.
                setRFA(dim);
                changed = true;
            }
            (void)styleObject->close();
        }
        // What the file needs must not rebuild the block.
        setGraphicsModifiedMark(false);
    }
    if (v > kDimFilingR2010Last) {
        if (changed)
            takeBackAfterSave();
        return Tavo::eOk;
    }

    const wchar_t *text = m_dimensionText.kwszPtr();
    if (text && std::wcsstr(text, L"\\K")) {
        const KtString stripped = dimFilingStripStrike(m_dimensionText);
        // The search above also finds the K of an escaped pair. A text such as \\K strips to
        // itself, so it needs no record and is left alone.
        if (stripped.compare(m_dimensionText) != 0) {
            (void)assertWriteEnabled(true, true);
            // The checksum is that of the stripped text, because that is what the file holds and
            // the load will see. The full text goes along in the same chain, so the member may be
            // replaced only after the record has been made.
            if (dimFilingPutRoundTrip(facade(), database(),
                                      ktutBuildList(102, kDimFilingStrikeMarker, 40,
                                                    dimFilingChecksum(stripped), 1,
                                                    m_dimensionText.kwszPtr(), RB_NONE))) {
                m_dimensionText = stripped;
                changed = true;
            }
            setGraphicsModifiedMark(false);
        }
    }

    if (v <= kDimFilingR2007Last && isConstraintDynamic()) {
        // The record must exist before the visibility changes; otherwise the load would have no
        // sign that the dimension has to be shown again.
        if (dimFilingPutRoundTrip(facade(), database(),
                                  ktutBuildList(102, kDimFilingDynamicMarker, 70, 1, RB_NONE))) {
            (void)setVisibility(1, true);
            changed = true;
        }
        setGraphicsModifiedMark(false);
    }
    // The object in memory takes back what it lent the file once the save is done.
    if (changed)
        takeBackAfterSave();
    return Tavo::eOk;
}

// The leading :: on the last call is needed: without it the name would find this member instead of
// the free function that does the decoding. An empty text needs neither a style nor a database and
// returns first.
void KtDbDimensionImp::correctTextCoding()
{
    if (m_dimensionText.isEmpty())
        return;
    KtDbDatabase *db = database();
    KtDbObjectId style = dimtxsty();
    if (style.isNull())
        style = dimFilingStandardTextStyle(db);
    // Only text that holds its 8-bit form alone is decoded; text in memory already stays.
    (void)::correctTextCoding(m_dimensionText, db, style);
}

void KtDbDimensionImp::setRFA(KtDbObject *object)
{
    KtDbDatabase *db = database();
    auto *dim = KtDbDimension::cast(object);
    if (!db || !dim)
        return;
    // The first arrow counts 1 and the second 2, so both flipped give 3. With 0 nothing is stored,
    // and getRFA, finding no data, then leaves the flips as they are.
    const int flags =
            (dim->getArrowFirstIsFlipped() ? 1 : 0) + (dim->getArrowSecondIsFlipped() ? 2 : 0);
    if (flags == 0)
        return;
    (void)ktdbSetDimFlipArrow(object, 0, false);
    (void)ktdbSetDimFlipArrowWhich(object, flags, false);
}

void KtDbDimensionImp::getRFA(KtDbObject *object)
{
    auto *dim = KtDbDimension::cast(object);
    resbuf *data = dim ? object->xData(kDimFilingFlipWhichApp) : nullptr;
    if (!data)
        return;
    const resbuf *code = data->rbnext;
    // The item after the application name must be the code 386 and the one behind it the flags,
    // both in group 1070. Flags of 2 give an unflipped first and a flipped second arrow. Data of
    // any other shape sets nothing but is removed below all the same.
    if (code && code->restype == 1070 && code->resval.rint == 386 && code->rbnext
        && code->rbnext->restype == 1070) {
        const int flags = code->rbnext->resval.rint;
        (void)dim->setArrowFirstIsFlipped((flags & 1) != 0);
        (void)dim->setArrowSecondIsFlipped((flags & 2) != 0);
    }
    (void)ktutRelRb(data);
    KtDbDatabase *db = object->database();
    // The data has served its purpose once the members are set. A list with nothing but the
    // application name deletes that application's data from the object; the name is registered
    // first, since extended data needs a registered application.
    for (const wchar_t *app : {kDimFilingFlipApp, kDimFilingFlipWhichApp}) {
        if (db)
            (void)addRecToRegAppTable(app, db);
        resbuf *bare = ktutBuildList(1001, app, RB_NONE);
        if (bare)
            (void)object->setXData(bare);
        (void)ktutRelRb(bare);
    }
}

// ---------------------------------------------------------------------------------------------
// The annotation-scale record of a dimension, filled from its dimension.

bool KtDbDimensionObjectContextDataImp::copyFromDimension(const KtRxObject *other)
{
    // An object that is no dimension gives false before any field is touched. The cast drops const
    // because the dimension is not only read: its single-reference flag is changed at the end.
    const KtDbDimension *dim = KtDbDimension::cast(other);
    KtDbDimensionImp *imp = dim ? KtDbDimensionImp::of(const_cast<KtDbDimension *>(dim)) : nullptr;
    if (!imp)
        return false;
    m_blockId = imp->dimBlockId();
    m_defTextLocation = imp->isUsingDefaultTextPosition();
    m_arrowFirstFlipped = imp->arrowFirstFlipped();
    m_arrowSecondFlipped = imp->arrowSecondFlipped();
    KtGePoint3d text = imp->textPosition();
    // The text position is in world coordinates, while the record holds a plane point. After the
    // turn into the plane of the normal, x and y are kept and the height is dropped.
    text.transformBy(KtGeMatrix3d::worldToPlane(imp->normal()));
    m_textLocation.set(text.x, text.y);
    m_textRotation = imp->textRotation();
    // The record starts without overrides of its own, so these fields are reset rather than copied
    // from the dimension.
    m_dimatfit = 0;
    m_dimtmove = 0;
    m_overrides = 0;
    m_dimsoxd = false;
    m_dimtofl = false;
    m_dimtix = false;
    m_flag295 = false;
    // The record now names the same block as the dimension, so the block no longer belongs to the
    // dimension alone.
    imp->setSingleReferencedBlock(false);
    return true;
}
