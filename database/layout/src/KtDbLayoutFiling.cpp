// Layouts: DWG and DXF fields, the preview bitmap and audit.

#include "KtDbAuditInfo.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbImpDatabase.h"
#include "KtDbImpXrecord.h"
#include "KtDbLayout.h"
#include "KtDbLayoutImp.h"
#include "KtDbViewport.h"
#include "KtDbXrecord.h"
#include "KtRxClass.h"
#include "KtStringImp.h"
#include "PvStreamBuf.h"
#include "TavoMemory.h"
#include "TavoResBuf.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <string>

namespace {
// Bitmap bytes go into binary items of this many bytes, the last holding the remainder.
constexpr std::size_t kLayoutChunkBytes = 127;
constexpr std::size_t kBitmapHeaderBytes = 40;

std::uint32_t layoutLe32(const unsigned char *bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8)
           | (static_cast<std::uint32_t>(bytes[2]) << 16)
           | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// A chain of 310 items holding size bytes, 127 to an item; null when memory runs out.
resbuf *layoutChunkChain(const unsigned char *bytes, std::size_t size)
{
    resbuf *head = nullptr;
    resbuf *tail = nullptr;
    for (std::size_t at = 0; at < size; at += kLayoutChunkBytes) {
        const std::size_t n = size - at < kLayoutChunkBytes ? size - at : kLayoutChunkBytes;
        resbuf *rb = ktutNewRb(310);
        char *buf = rb ? static_cast<char *>(std::malloc(n)) : nullptr;
        if (!buf) {
            if (rb)
                (void)ktutRelRb(rb);
            (void)ktutRelRb(head);
            return nullptr;
        }
        std::memcpy(buf, bytes + at, n);
        rb->resval.rbinary.clen = static_cast<short>(n);
        rb->resval.rbinary.buf = buf;
        if (tail)
            tail->rbnext = rb;
        else
            head = rb;
        tail = rb;
    }
    return head;
}

// The bytes of the leading 310 items of xrecord appended to out.
void layoutChunkBytes(const KtDbXrecord *xrecord, KtArray<unsigned char> &out)
{
    resbuf *chain = nullptr;
    if (xrecord->rbChain(&chain) != Tavo::eOk)
        return;
    for (const resbuf *rb = chain; rb && rb->restype == 310; rb = rb->rbnext) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(rb->resval.rbinary.buf);
        for (short i = 0; bytes && i < rb->resval.rbinary.clen; ++i)
            out.append(bytes[i]);
    }
    (void)ktutRelRb(chain);
}

// Reads count ids of the kind the reader gives, checking the count against what the record
// still holds. A file record keeps its ids in a stream of their own, after its data: the count
// may well be the last value of the data, so it is measured against the ids left.
template <typename Id, typename Reader>
Tavo::ErrorStatus layoutReadIds(KtDbDwgFiler *filer, KtArray<KtDbObjectId> &ids, Reader read)
{
    int count = 0;
    (void)filer->readInt32(&count);
    if (count < 0 || !KtDbDwgFilerUtil::idsMayFollow(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    if (filer->filerType() != KtDb::kFileFiler && left >= 0 && count > left)
        return Tavo::eDwgObjectImproperlyRead;
    ids.removeAll();
    for (int i = 0; i < count && filer->filerStatus() == Tavo::eOk; ++i) {
        Id id;
        (void)read(&id);
        ids.append(id);
    }
    return filer->filerStatus();
}

void layoutWriteIds(KtDbDwgFiler *filer, const KtArray<KtDbObjectId> &ids)
{
    (void)filer->writeInt32(ids.length());
    for (const KtDbObjectId &id : ids)
        (void)filer->writeSoftPointerId(id);
}

KtDbObjectId layoutGroupId(const resbuf &rb)
{
    KtDbObjectId id;
    (void)ktdbGetObjectId(id, rb.resval.rlname);
    return id;
}

// Drops the ids of erased objects.
void layoutDropErased(KtArray<KtDbObjectId> &ids)
{
    for (int i = ids.length() - 1; i >= 0; --i) {
        if (ids[i].isErased())
            ids.removeAt(i);
    }
}
} // namespace

// ---- Preview bitmap ---------------------------------------------------------------------------

std::uint64_t KtDbLayoutImp::bitmapLength(const unsigned char *bitmap, std::size_t size)
{
    if (!bitmap || size < kBitmapHeaderBytes)
        return 0;
    const std::uint64_t header = layoutLe32(bitmap);
    const unsigned bits =
            static_cast<unsigned>(bitmap[14]) | (static_cast<unsigned>(bitmap[15]) << 8);
    const std::uint64_t image = layoutLe32(bitmap + 20);
    const std::uint64_t colours = bits <= 8 ? 4ull << bits : 0;
    return header + image + colours;
}

Tavo::ErrorStatus KtDbLayoutImp::setThumbnail(const unsigned char *bitmap, std::size_t size)
{
    if (!bitmap) {
        KtDbXrecord *xrecord = KtDbImpXrecord::open(
                facade(), KtString(L"ADSK_XREC_LAYOUTTHUMBNAIL"), 0, KtDb::kDrcIgnore);
        if (!xrecord)
            return Tavo::eNotApplicable;
        resbuf none{};
        none.restype = RB_NONE;
        const Tavo::ErrorStatus es = xrecord->setFromRbChain(none);
        (void)xrecord->close();
        return es;
    }
    // The header tells the length; it must not reach past the bytes given.
    const std::uint64_t length = bitmapLength(bitmap, size);
    if (length < kBitmapHeaderBytes || length > size)
        return Tavo::eInvalidInput;
    resbuf *chain = layoutChunkChain(bitmap, static_cast<std::size_t>(length));
    if (!chain)
        return Tavo::eOutOfMemory;
    KtDbXrecord *xrecord = KtDbImpXrecord::open(facade(), KtString(L"ADSK_XREC_LAYOUTTHUMBNAIL"), 1,
                                                KtDb::kDrcIgnore);
    if (!xrecord) {
        (void)ktutRelRb(chain);
        return Tavo::eNotApplicable;
    }
    const Tavo::ErrorStatus es = xrecord->setFromRbChain(*chain);
    (void)xrecord->close();
    (void)ktutRelRb(chain);
    return es;
}

Tavo::ErrorStatus KtDbLayoutImp::getThumbnail(unsigned char *&bitmap, std::size_t &size) const
{
    bitmap = nullptr;
    size = 0;
    KtDbXrecord *xrecord = KtDbImpXrecord::open(facade(), KtString(L"ADSK_XREC_LAYOUTTHUMBNAIL"), 0,
                                                KtDb::kDrcIgnore);
    if (!xrecord)
        return Tavo::eNotApplicable;
    KtArray<unsigned char> bytes;
    layoutChunkBytes(xrecord, bytes);
    (void)xrecord->close();
    if (bytes.isEmpty())
        return Tavo::eOk;
    void *buffer = nullptr;
    if (ktutNewBuffer(buffer, static_cast<std::size_t>(bytes.length())) != Tavo::eOk)
        return Tavo::eOutOfMemory;
    bitmap = static_cast<unsigned char *>(buffer);
    std::memcpy(bitmap, bytes.asArrayPtr(), static_cast<std::size_t>(bytes.length()));
    size = static_cast<std::size_t>(bytes.length());
    return Tavo::eOk;
}

// ---- DWG fields -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    Tavo::ErrorStatus es = KtDbPlotSettingsImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    auto *self = const_cast<KtDbLayoutImp *>(this);
    const int type = filer->filerType();
    if (type != KtDb::kIdXlateFiler)
        (void)self->validateLists();
    (void)filer->writeString(m_layoutName);
    if (type == KtDb::kPurgeFiler)
        (void)filer->writeHardPointerId(m_blockId);
    else
        (void)filer->writeSoftPointerId(m_blockId);
    (void)filer->writeInt32(m_tabOrder);
    (void)filer->writeInt16(static_cast<short>(m_layoutFlags));
    if (type == KtDb::kFileFiler)
        (void)filer->writeSoftPointerId(m_viewportStack.isEmpty() ? KtDbObjectId()
                                                                  : m_viewportStack.first());
    (void)filer->writePoint3d(m_insertionBase);
    (void)filer->writePoint2d(m_limitsMin);
    (void)filer->writePoint2d(m_limitsMax);
    (void)filer->writePoint3d(m_ucsOrigin);
    (void)filer->writeVector3d(m_ucsXAxis);
    (void)filer->writeVector3d(m_ucsYAxis);
    (void)filer->writeDouble(m_elevation);
    (void)filer->writeInt16(static_cast<short>(m_ucsOrthoType));
    (void)filer->writePoint3d(m_extentsMin);
    (void)filer->writePoint3d(m_extentsMax);
    (void)filer->writeHardPointerId(m_baseUcsId);
    (void)filer->writeHardPointerId(m_namedUcsId);
    if (filerVersion(filer) >= 24) {
        layoutWriteIds(filer, m_viewports);
        if (type != KtDb::kFileFiler)
            layoutWriteIds(filer, m_viewportStack);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayoutImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbPlotSettingsImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus();
    const int type = filer->filerType();
    (void)filer->readString(m_layoutName);
    // Names of files before 2007 are 8-bit text of the drawing's code page.
    if (type == KtDb::kFileFiler && filerVersion(filer) < 26 && !m_layoutName.isEmpty()
        && KtStringImp::isUnicodeNotInSync(m_layoutName))
        convertContent();
    if (type == KtDb::kPurgeFiler) {
        KtDbHardPointerId id;
        (void)filer->readHardPointerId(&id);
        m_blockId = id;
    } else {
        KtDbSoftPointerId id;
        (void)filer->readSoftPointerId(&id);
        m_blockId = id;
    }
    (void)filer->readInt32(&m_tabOrder);
    short flags = 0;
    (void)filer->readInt16(&flags);
    m_layoutFlags = static_cast<std::uint16_t>(flags);
    KtDbObjectId active;
    if (type == KtDb::kFileFiler) {
        KtDbSoftPointerId id;
        (void)filer->readSoftPointerId(&id);
        active = id;
        m_lastActiveVp = active;
    }
    (void)filer->readPoint3d(&m_insertionBase);
    (void)filer->readPoint2d(&m_limitsMin);
    (void)filer->readPoint2d(&m_limitsMax);
    (void)filer->readPoint3d(&m_ucsOrigin);
    (void)filer->readVector3d(&m_ucsXAxis);
    (void)filer->readVector3d(&m_ucsYAxis);
    (void)filer->readDouble(&m_elevation);
    short ortho = 0;
    (void)filer->readInt16(&ortho);
    m_ucsOrthoType = ortho;
    (void)filer->readPoint3d(&m_extentsMin);
    (void)filer->readPoint3d(&m_extentsMax);
    KtDbHardPointerId baseUcs, namedUcs;
    (void)filer->readHardPointerId(&baseUcs);
    (void)filer->readHardPointerId(&namedUcs);
    m_baseUcsId = baseUcs;
    m_namedUcsId = namedUcs;
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    const auto readSoft = [filer](KtDbSoftPointerId *id) { return filer->readSoftPointerId(id); };
    if (filerVersion(filer) < 24) {
        if (type == KtDb::kFileFiler) {
            // The lists come from the viewport-entity table later.
            m_viewports.removeAll();
            m_viewportStack.removeAll();
            if (!isModelLayout())
                m_viewportStack.append(active);
        }
        return filer->filerStatus();
    }
    es = layoutReadIds<KtDbSoftPointerId>(filer, m_viewports, readSoft);
    if (es != Tavo::eOk)
        return es;
    if (type != KtDb::kFileFiler) {
        es = layoutReadIds<KtDbSoftPointerId>(filer, m_viewportStack, readSoft);
        if (es != Tavo::eOk)
            return es;
        if (type != KtDb::kUndoFiler) {
            layoutDropErased(m_viewports);
            layoutDropErased(m_viewportStack);
        }
        return filer->filerStatus();
    }
    layoutDropErased(m_viewports);
    m_viewportStack = m_viewports;
    if (isModelLayout())
        return filer->filerStatus();
    if (m_viewports.isEmpty()) {
        // A null active viewport counts as erased: the block tells what viewports there are.
        if (!active.isErased())
            m_viewportStack.append(active);
        else
            buildListsFromDXF();
        return filer->filerStatus();
    }
    if (active.isNull())
        return filer->filerStatus();
    int at = 0;
    if (m_viewportStack.find(active, at))
        m_viewportStack.removeAt(at);
    m_viewportStack.insertAt(0, active);
    return filer->filerStatus();
}

// ---- DXF fields -------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbPlotSettingsImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, KtDbLayout::desc()->name());
    (void)filer->writeString(1, m_layoutName);
    (void)filer->writeInt16(70, static_cast<short>(m_layoutFlags));
    (void)filer->writeInt16(71, static_cast<short>(m_tabOrder));
    (void)filer->writePoint2d(10, m_limitsMin);
    (void)filer->writePoint2d(11, m_limitsMax);
    (void)filer->writePoint3d(12, m_insertionBase);
    (void)filer->writePoint3d(14, m_extentsMin);
    (void)filer->writePoint3d(15, m_extentsMax);
    (void)filer->writeDouble(146, m_elevation);
    (void)filer->writePoint3d(13, m_ucsOrigin);
    (void)filer->writeVector3d(16, m_ucsXAxis);
    (void)filer->writeVector3d(17, m_ucsYAxis);
    (void)filer->writeInt16(76, static_cast<short>(m_ucsOrthoType));
    (void)filer->writeObjectId(330, m_blockId);
    const KtDbObjectId active =
            m_viewportStack.isEmpty() ? KtDbObjectId() : m_viewportStack.first();
    const bool defaults = filer->includesDefaultValues();
    if (defaults || !active.isNull())
        (void)filer->writeObjectId(331, active);
    if (defaults || !m_namedUcsId.isNull())
        (void)filer->writeObjectId(345, m_namedUcsId);
    if (defaults || !m_baseUcsId.isNull())
        (void)filer->writeObjectId(346, m_baseUcsId);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayoutImp::dxfInFields(KtDbDxfFiler *filer)
{
    Tavo::ErrorStatus es = KtDbPlotSettingsImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(KtDbLayout::desc()->name()))
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    invalidateLists();
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        const double *p = rb.resval.rpoint;
        switch (rb.restype) {
        case 1:
            m_layoutName = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 10:
            m_limitsMin.set(p[0], p[1]);
            break;
        case 11:
            m_limitsMax.set(p[0], p[1]);
            break;
        case 12:
            m_insertionBase.set(p[0], p[1], p[2]);
            break;
        case 13:
            m_ucsOrigin.set(p[0], p[1], p[2]);
            break;
        case 14:
            m_extentsMin.set(p[0], p[1], p[2]);
            break;
        case 15:
            m_extentsMax.set(p[0], p[1], p[2]);
            break;
        case 16:
            m_ucsXAxis.set(p[0], p[1], p[2]);
            break;
        case 17:
            m_ucsYAxis.set(p[0], p[1], p[2]);
            break;
        case 70:
            m_layoutFlags = static_cast<std::uint16_t>(rb.resval.rint);
            break;
        case 71:
            m_tabOrder = rb.resval.rint;
            break;
        case 72:
            m_plotPaperUnits = rb.resval.rint;
            break;
        case 76:
            m_ucsOrthoType = rb.resval.rint;
            break;
        case 146:
            m_elevation = rb.resval.rreal;
            break;
        case 330:
            m_blockId = layoutGroupId(rb);
            break;
        case 331: {
            const KtDbObjectId id = layoutGroupId(rb);
            m_lastActiveVp = id;
            // The model layout's block (group 330) comes before.
            if (!isModelLayout() && !m_viewportStack.isEmpty())
                m_viewportStack[0] = id;
            break;
        }
        case 345:
            m_namedUcsId = layoutGroupId(rb);
            break;
        case 346:
            m_baseUcsId = layoutGroupId(rb);
            break;
        default:
            break;
        }
    }
    if (filer->filerType() == KtDb::kFileFiler)
        buildListsFromDXF();
    return filer->filerStatus();
}

// ---- Round trip through older versions ------------------------------------------------------

namespace {
constexpr const wchar_t *kLayoutSelfRefKey = L"ACAD_LAYOUTSELFREF";
constexpr const wchar_t *kLayoutThumbnailKey = L"ADSK_XREC_LAYOUTTHUMBNAIL";

// Erases the entry key of object's extension dictionary and removes it; the bytes of its
// leading 310 items go to bytes when asked. The extension dictionary goes when it is left empty,
// unless keepDictionary.
void layoutTakeEntry(KtDbObject *object, const wchar_t *key, KtArray<unsigned char> *bytes,
                     bool keepDictionary = false)
{
    const KtDbObjectId dictId = object->extensionDictionary();
    KtDbObject *opened = nullptr;
    if (dictId.isNull() || ktdbOpenKtDbObject(opened, dictId, KtDb::kForWrite) != Tavo::eOk
        || !opened)
        return;
    KtDbDictionary *dict = KtDbDictionary::cast(opened);
    KtDbObject *entry = nullptr;
    const bool taken = dict && dict->getAt(key, entry, KtDb::kForWrite) == Tavo::eOk && entry;
    if (taken) {
        if (bytes) {
            if (const KtDbXrecord *xrecord = KtDbXrecord::cast(entry))
                layoutChunkBytes(xrecord, *bytes);
        }
        (void)entry->erase();
        (void)entry->close();
        (void)dict->remove(key);
    }
    (void)opened->close();
    if (taken && !keepDictionary)
        (void)object->releaseExtensionDictionary();
}

// Whether the self-reference xrecord (or the one of key) of object's extension dictionary carries
// the note that the dictionary was the layout's own before the save that wrote it (a group 280
// of 1 after the reference or the thumbnail's chunks).
bool layoutSelfRefNotesOwnDictionary(KtDbObject *object, const wchar_t *key = kLayoutSelfRefKey)
{
    const KtDbObjectId dictId = object->extensionDictionary();
    KtDbObject *opened = nullptr;
    if (dictId.isNull() || ktdbOpenKtDbObject(opened, dictId, KtDb::kForRead) != Tavo::eOk
        || !opened)
        return false;
    bool noted = false;
    KtDbObject *entry = nullptr;
    KtDbDictionary *dict = KtDbDictionary::cast(opened);
    if (dict && dict->getAt(key, entry, KtDb::kForRead) == Tavo::eOk && entry) {
        resbuf *chain = nullptr;
        if (const KtDbXrecord *xrecord = KtDbXrecord::cast(entry))
            (void)xrecord->rbChain(&chain, object->database());
        for (const resbuf *rb = chain; rb != nullptr; rb = rb->rbnext)
            noted = noted || (rb->restype == 280 && rb->resval.rint == 1);
        (void)ktutRelRb(chain);
        (void)entry->close();
    }
    (void)opened->close();
    return noted;
}

// Takes the data-storage record of handle out of the database into bitmap; a record too long
// for a byte array is dropped and leaves bitmap as it was.
void layoutTakeDsBitmap(KtDbDatabase *database, const KtDbHandle &handle,
                        KtArray<unsigned char> &bitmap)
{
    KtDbImpDatabase *db = KtDbImpDatabase::of(database);
    PvStreamBuf *record = db ? db->extractDsAcisData(handle) : nullptr;
    if (!record)
        return;
    const std::uint64_t size = record->length();
    if (size <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        KtArray<unsigned char> bytes;
        bytes.setLogicalLength(static_cast<int>(size));
        record->seek(0, PvIO::eSeekBegin);
        if (size > 0)
            record->readBytes(bytes.asArrayPtr(), static_cast<std::uint32_t>(size));
        bitmap = bytes;
    }
    delete record;
}
} // namespace

void KtDbLayoutImp::takeDsThumbnail()
{
    layoutTakeDsBitmap(database(), objectId().handle(), m_previewBitmap);
}

Tavo::ErrorStatus KtDbLayoutImp::decomposeForSave(KtDb::KtDbDwgVersion version,
                                                  KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                                  bool &exchangeXData)
{
    // The plot settings note the extension dictionary the layout has before anything is put in it.
    const Tavo::ErrorStatus es =
            KtDbPlotSettingsImp::decomposeForSave(version, replaceObj, replaceId, exchangeXData);
    if (version <= KtDb::kDwgAC1014) {
        // A reader of the file learns from the 280 after the reference that the layout's
        // dictionary was its own, so that taking the entry back leaves it.
        resbuf kept{};
        kept.restype = 280;
        kept.resval.rint = 1;
        resbuf self{};
        self.restype = 340;
        self.rbnext = m_xDictionaryBeforeSave ? &kept : nullptr;
        if (ktdbGetHqsName(self.resval.rlname, m_blockId) == Tavo::eOk) {
            if (KtDbXrecord *xrecord = createXrecord(facade(), kLayoutSelfRefKey)) {
                (void)xrecord->setFromRbChain(self, database());
                (void)xrecord->close();
            }
        }
    }
    if (!m_previewBitmap.isEmpty() && version < 30) {
        resbuf *chain = layoutChunkChain(m_previewBitmap.asArrayPtr(),
                                         static_cast<std::size_t>(m_previewBitmap.length()));
        // After R14 a reader learns from a 280 after the chunks that the dictionary was the
        // layout's own, so that taking the thumbnail back leaves it (R14 files note it with the
        // self-reference).
        if (chain && version > KtDb::kDwgAC1014 && m_xDictionaryBeforeSave) {
            resbuf *last = chain;
            while (last->rbnext)
                last = last->rbnext;
            if ((last->rbnext = ktutNewRb(280)) != nullptr)
                last->rbnext->resval.rint = 1;
        }
        KtDbXrecord *xrecord = chain ? createXrecord(facade(), kLayoutThumbnailKey) : nullptr;
        if (xrecord) {
            (void)xrecord->setFromRbChain(*chain);
            (void)xrecord->close();
        }
        (void)ktutRelRb(chain);
    } else if (!m_previewBitmap.isEmpty()) {
        // Newer files keep the bitmap in their data storage, under the layout's handle.
        KtDbImpDatabase *db = KtDbImpDatabase::of(database());
        const KtDbHandle handle = objectId().handle();
        if (db && !db->hasDsRecords(handle))
            (void)db->addDsRecord(handle, m_previewBitmap.asArrayPtr(),
                                  static_cast<std::size_t>(m_previewBitmap.length()));
    }
    return es;
}

Tavo::ErrorStatus KtDbLayoutImp::composeForLoad(KtDbObject *object, int fileType,
                                                KtDb::KtDbDwgVersion version)
{
    const KtDbImpDatabase *db = KtDbImpDatabase::of(database());
    const bool afterSave = db && db->isTakingBackSave();
    KtDbObject *blockObject = nullptr;
    const bool blockOpen =
            ktdbOpenKtDbObject(blockObject, m_blockId, KtDb::kForWrite, true) == Tavo::eOk
            && blockObject;
    // Read from a file, a layout whose block does not open is left as it is; after a save it
    // still takes back what the save put in its own dictionary.
    if (!blockOpen && !afterSave)
        return Tavo::eOk;
    // Files of R14 and older hang the self-reference from the block record; in a newer file an
    // entry of that name is the drawing's own and stays. A save puts none there: after one, an
    // entry the block record has is the drawing's own too.
    m_xDictionaryKeptByFile =
            version <= KtDb::kDwgAC1014 && !afterSave && layoutSelfRefNotesOwnDictionary(facade());
    const Tavo::ErrorStatus es = KtDbPlotSettingsImp::composeForLoad(object, fileType, version);
    if (blockOpen) {
        if (version <= KtDb::kDwgAC1014) {
            if (!afterSave)
                layoutTakeEntry(blockObject, kLayoutSelfRefKey, nullptr);
            if (KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(blockObject))
                (void)block->setLayoutId(objectId());
        }
        (void)blockObject->close();
    }
    if (version > 29)
        takeDsThumbnail();
    // What this library wrote for R14 and older lies in the layout's own dictionary.
    const bool keep = keepsDictionaryAfterSave();
    if (version <= KtDb::kDwgAC1014)
        layoutTakeEntry(facade(), kLayoutSelfRefKey, nullptr, keep);
    KtArray<unsigned char> bytes;
    const bool keepForThumbnail =
            keep
            || (version > KtDb::kDwgAC1014 && !afterSave
                && layoutSelfRefNotesOwnDictionary(facade(), kLayoutThumbnailKey));
    layoutTakeEntry(facade(), kLayoutThumbnailKey, version < 30 ? &bytes : nullptr,
                    keepForThumbnail);
    if (!bytes.isEmpty())
        m_previewBitmap = bytes;
    m_xDictionaryKeptByFile = false;
    return es;
}

// ---- Audit ------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbLayoutImp::audit(KtDbAuditInfo *auditInfo)
{
    Tavo::ErrorStatus es = KtDbPlotSettingsImp::audit(auditInfo);
    if (es == Tavo::eUnrecoverableErrors || !auditInfo)
        return es;
    if (m_viewports.isEmpty() || m_viewports.first().isNull())
        return es;
    const KtDbObjectId overall = m_viewports.first();
    bool sound = false;
    KtDbObject *object = nullptr;
    if (ktdbOpenKtDbObject(object, overall, KtDb::kForRead) == Tavo::eOk && object) {
        sound = KtDbViewport::cast(object) != nullptr;
        (void)object->close();
    }
    if (sound) {
        sound = false;
        KtDbObject *blockObject = nullptr;
        if (ktdbOpenKtDbObject(blockObject, m_blockId, KtDb::kForRead) == Tavo::eOk
            && blockObject) {
            KtDbBlockTableRecord *block = KtDbBlockTableRecord::cast(blockObject);
            KtDbBlockTableRecordIterator *it = nullptr;
            if (block && block->newIterator(it) == Tavo::eOk && it) {
                for (; !it->done() && !sound; it->step()) {
                    KtDbObjectId id;
                    sound = it->getEntityId(id) == Tavo::eOk && id == overall;
                }
            }
            delete it;
            (void)blockObject->close();
        }
    }
    if (sound)
        return es;
    wchar_t handle[32] = {};
    overall.handle().getIntoAsciiBuffer(handle);
    const std::wstring value = L"Overall viewport Id " + std::wstring(handle);
    auditInfo->printError(facade(), value.c_str(), L"Invalid", L"Updated");
    auditInfo->errorsFound(1);
    if (!auditInfo->fixErrors())
        return Tavo::eLeftErrorsUnfixed;
    (void)assertWriteEnabled(true, true);
    invalidateLists();
    auditInfo->errorsFixed(1);
    return es == Tavo::eOk ? Tavo::eFixedAllErrors : es;
}
