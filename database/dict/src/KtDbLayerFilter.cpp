// The spatial index, the layer index and the layer filter: data of drawing files, kept or
// dropped as they are read.

#include "KtDbLayerFilter.h"

#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLayerTable.h"
#include "KtDbSoftIdListFiling.h"
#include "KtDbSpatialFilterImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvBitFlatMemBuf.h"
#include "PvDbDwgFilerHelper.h"
#include "PvDwgStreamFiler.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <vector>

namespace {
// Carries spatial indexes, layer indexes and layer filters through DWG and DXF, and gives access
// to the names in a layer filter. Each public object forwards to an implementation object that
// holds the data, and each pair of read and write methods must agree on the order of the fields.
// Neither kind of index is ever built here: their rebuild methods answer eNotImplementedYet. A
// spatial index also removes itself from its dictionary once it has been read from a file, whereas
// layer indexes and layer filters stay. Counts read from a DWG filer are checked against what the
// filer has left before they are used.
KtRxObject *makeKtDbSpatialIndex()
{
    return new KtDbSpatialIndex;
}

KtRxObject *makeKtDbLayerIndex()
{
    return new KtDbLayerIndex;
}

KtRxObject *makeKtDbLayerFilter()
{
    return new KtDbLayerFilter;
}

// Closes the run of binary chunks in DXF. The writer emits it even when there is no data, and the
// reader stops at it, so both must use the same text.
constexpr const wchar_t *kSpatialIndexDataEnd = L"END ACDBSPATIALINDEX BINARY DATA";
// The longest chunk a group 310 carries.
constexpr int kSpatialIndexChunk = 127;
} // namespace

/// Six values, the packed index data and the ids, stored as read.
class KtDbSpatialIndexImp : public KtDbImpIndex
{
public:
    explicit KtDbSpatialIndexImp(KtDbObject *facade) : KtDbImpIndex(facade) {}

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    Tavo::ErrorStatus rebuildFull(KtDbIndexUpdateData *) override
    {
        return Tavo::eNotImplementedYet;
    }

    Tavo::ErrorStatus rebuildModified(KtDbBlockChangeIterator *) override
    {
        return Tavo::eNotImplementedYet;
    }

    /// Leaves its dictionary and erases itself; the open status of the owner, else eWasErased.
    Tavo::ErrorStatus removeSelf();

    // Filed in array order, as plain doubles in DWG and as six groups 40 in DXF; no code here
    // interprets them.
    double m_values[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    // Opaque bytes: they are copied in and out with their length and not looked into.
    std::vector<std::uint8_t> m_data;
    // Soft references, so the index does not own the objects named here. Null ids are left out on
    // reading.
    KtArray<KtDbObjectId> m_ids{0, 8};
    std::vector<std::uint8_t> m_trailingBits;
};

/// One entry of a layer index.
struct KtDbLayerIndexEntry
{
    // The layer is held by name, not by id, so an entry does not follow a later renaming of the
    // layer.
    KtString layerName;
    std::int32_t value = 0;
    // Written as a hard ownership reference in DWG and as group 360 in DXF.
    KtDbObjectId ownedId;
};

class KtDbLayerIndexImp : public KtDbImpIndex
{
public:
    explicit KtDbLayerIndexImp(KtDbObject *facade) : KtDbImpIndex(facade) {}

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    Tavo::ErrorStatus rebuildFull(KtDbIndexUpdateData *) override
    {
        return Tavo::eNotImplementedYet;
    }

    Tavo::ErrorStatus rebuildModified(KtDbBlockChangeIterator *) override
    {
        return Tavo::eNotImplementedYet;
    }

    // Kept in the order read, which is also the order in which they are written.
    std::vector<KtDbLayerIndexEntry> m_entries;
};

class KtDbLayerFilterImp : public KtDbFilterImp
{
public:
    explicit KtDbLayerFilterImp(KtDbObject *facade) : KtDbFilterImp(facade) {}

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    // Ties this filter to the index class that serves it; the public indexClass() returns this
    // same value.
    KtRxClass *indexClass() const override { return KtDbLayerIndex::desc(); }

    // Neither sorted nor made unique: add() appends, and positions in getAt() follow this order.
    std::vector<KtString> m_names;
};

// Each base class is named in its registration, so KtDbIndex and KtDbFilter are the parents of the
// classes defined here.
KTRX_DEFINE_CLASS(KtDbSpatialIndex, KtDbIndex, L"AcDbSpatialIndex", L"AcDbIndex", 20, 0, 0,
                  makeKtDbSpatialIndex, L"SPATIAL_INDEX", L"VuzoduDED Classes")
KTRX_DEFINE_CLASS(KtDbLayerIndex, KtDbIndex, L"AcDbLayerIndex", L"AcDbIndex", 20, 0, 0,
                  makeKtDbLayerIndex, L"LAYER_INDEX", L"VuzoduDED Classes")
KTRX_DEFINE_CLASS(KtDbLayerFilter, KtDbFilter, L"AcDbLayerFilter", L"AcDbFilter", 20, 0, 0,
                  makeKtDbLayerFilter, L"LAYER_FILTER", L"VuzoduDED Classes")

// ---- Spatial index ----------------------------------------------------------------------------

KtDbSpatialIndex::KtDbSpatialIndex() : KtDbIndex(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base constructor received null internals, so this is the only implementation object that
    // gets attached, and imp() can rely on its type.
    KtDbSystemInternals::setImpObject(this, new KtDbSpatialIndexImp(this));
}

KtDbSpatialIndex::~KtDbSpatialIndex() = default;

KtDbSpatialIndexImp *KtDbSpatialIndex::imp() const
{
    return static_cast<KtDbSpatialIndexImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbSpatialIndex *>(this)));
}

KtDbFilteredBlockIterator *KtDbSpatialIndex::newIterator(const KtDbFilter *filter) const
{
    return imp()->newIterator(filter);
}

Tavo::ErrorStatus KtDbSpatialIndex::rebuildFull(KtDbIndexUpdateData *updateData)
{
    return imp()->rebuildFull(updateData);
}

Tavo::ErrorStatus KtDbSpatialIndex::rebuildModified(KtDbBlockChangeIterator *changes)
{
    return imp()->rebuildModified(changes);
}

Tavo::ErrorStatus KtDbSpatialIndexImp::removeSelf()
{
    KtDbObject *owner = nullptr;
    // The owner is opened before anything is changed. If that fails, the index is neither taken
    // out of a dictionary nor erased, and the caller gets the open error.
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(owner, ownerId(), KtDb::kForWrite);
    if (es != Tavo::eOk)
        return es;
    // The entry leaves the dictionary before the object is erased, so the dictionary does not keep
    // a reference to an erased index. An owner of another type is simply closed.
    if (auto *dictionary = KtDbDictionary::cast(owner))
        (void)dictionary->remove(objectId());
    (void)owner->close();
    (void)facade()->erase(true);
    // This is the result of success: it tells the code that reads the object that the object no
    // longer exists.
    return Tavo::eWasErased;
}

Tavo::ErrorStatus KtDbSpatialIndexImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpIndex::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    for (double value : m_values)
        (void)filer->writeDouble(value);
    (void)filer->writeInt32(static_cast<int>(m_data.size()));
    // The length before this is written even when it is 0, as the reader always expects it; only
    // the bytes are left out.
    if (!m_data.empty())
        (void)filer->writeBytes(m_data.data(), static_cast<unsigned int>(m_data.size()));
    // A file keeps the references apart from the fields, so their order here does not matter
    // to it; any other filer reads the count first.
    ktdbWriteSoftIdList(filer, m_ids);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSpatialIndexImp::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpIndex::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    for (double &value : m_values)
        (void)filer->readDouble(&value);
    int bytes = 0;
    (void)filer->readInt32(&bytes);
    // The status is tested before the length is used, so a failed read is reported as such and not
    // as bad data.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // A negative result sets no upper limit, so the length is compared only when the filer can say
    // how much is left.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // Rejected before memory is taken: with 120 left, a length of 500 ends here instead of
    // allocating 500 bytes and reading past the data.
    if (bytes < 0 || (left >= 0 && bytes > left))
        return Tavo::eDwgObjectImproperlyRead;
    m_data.assign(static_cast<std::size_t>(bytes), 0);
    if (bytes > 0)
        (void)filer->readBytes(m_data.data(), static_cast<unsigned int>(bytes));
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // The same precaution for the references: the count must be plausible before the loop relies
    // on it.
    if (!KtDbDwgFilerUtil::idsMayFollow(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    m_ids.removeAll();
    for (int i = 0; i < count; ++i) {
        KtDbSoftPointerId id;
        // Leaves the loop but not the method; the failure reaches the caller through
        // filerStatus().
        if (filer->readSoftPointerId(&id) != Tavo::eOk)
            break;
        // The list can therefore end up shorter than the count: three references with one null
        // among them give two ids.
        if (!id.isNull())
            m_ids.append(id);
    }
    // Only reading from a file goes on to remove the index. With any other filer type the object
    // must survive, since its data is just being transferred.
    if (filer->filerType() != KtDb::kFileFiler)
        return filer->filerStatus();
    if (PvDbDwgFilerHelper::IsDwgStreamFiler(filer)) {
        PvBitFlatMemBuf rest;
        const std::uint64_t bits = static_cast<PvDwgStreamFiler *>(filer)->readEndBits(rest);
        // Rounds bits up to whole bytes: 13 bits give (13 + 7) / 8 = 2 bytes. The buffer's own
        // length limits the result, so the copy cannot run past it.
        const std::uint64_t whole = std::min<std::uint64_t>((bits + 7) / 8, rest.length());
        m_trailingBits.assign(rest.data(), rest.data() + whole);
    }
    // Nothing here builds spatial indexes: one read from a file would only go stale.
    return removeSelf();
}

// The ids come before the binary data here, the reverse of the DWG order. Both lists are preceded
// by a group 90, so the reader tells the two counts apart by position alone.
Tavo::ErrorStatus KtDbSpatialIndexImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)KtDbImpIndex::dxfOutFields(filer);
    (void)filer->writeString(100, L"AcDbSpatialIndex");
    for (double value : m_values)
        (void)filer->writeDouble(40, value);
    (void)filer->writeInt32(90, m_ids.length());
    for (int i = 0; i < m_ids.length(); ++i)
        (void)filer->writeObjectId(330, m_ids[i]);
    (void)filer->writeInt32(90, static_cast<int>(m_data.size()));
    // Splits the data to fit the chunk limit: 300 bytes go out as chunks of 127, 127 and 46. Empty
    // data writes no chunk.
    for (std::size_t at = 0; at < m_data.size(); at += kSpatialIndexChunk) {
        const std::size_t length = std::min<std::size_t>(kSpatialIndexChunk, m_data.size() - at);
        // The chunk points into m_data without copying. The const_cast is there because the
        // structure's buffer pointer is not const.
        hqs_binary chunk{static_cast<short>(length),
                         reinterpret_cast<char *>(const_cast<std::uint8_t *>(m_data.data() + at))};
        (void)filer->writeBChunk(310, chunk);
    }
    (void)filer->writeString(1, kSpatialIndexDataEnd);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbSpatialIndexImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpIndex::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbSpatialIndex"))
        return Tavo::eOk;
    m_data.clear();
    resbuf rb{};
    if (!filer->atEOF()) {
        // Takes up to six groups by position. One with a code other than 40 is still consumed and
        // leaves its value unchanged.
        for (double &value : m_values) {
            if (filer->readResBuf(&rb) != Tavo::eOk)
                break;
            if (rb.restype == 40)
                value = rb.resval.rreal;
        }
        // Stays 0 when the next group is not a 90, and then no id groups are skipped.
        int count = 0;
        if (filer->readResBuf(&rb) == Tavo::eOk && rb.restype == 90)
            count = rb.resval.rlong;
        m_ids.removeAll();
        // The ids name entities the index would have to be rebuilt for; they are not kept.
        for (int i = 0; i < count && filer->readResBuf(&rb) == Tavo::eOk; ++i) {
        }
        // The announced size serves only to reserve memory and is capped at 1 << 20, that is
        // 1,048,576 bytes. A file announcing 5,000,000 reserves no more than that, and the vector
        // grows with the chunks that really arrive.
        if (!filer->atEOF() && filer->readResBuf(&rb) == Tavo::eOk && rb.restype == 90
            && rb.resval.rlong > 0)
            m_data.reserve(std::min<std::size_t>(static_cast<std::size_t>(rb.resval.rlong),
                                                 std::size_t(1) << 20));
        while (!filer->atEOF() && filer->readResBuf(&rb) == Tavo::eOk) {
            // The normal end of the data; reaching the end of the file also ends the loop, without
            // an error.
            if (rb.restype == 1 && rb.resval.rstring
                && std::wcscmp(rb.resval.rstring, kSpatialIndexDataEnd) == 0)
                break;
            // Between the size and the end text only groups 310 may appear. Any other group sets
            // an error on the filer and returns before the index is removed.
            if (rb.restype != 310) {
                (void)filer->setError(Tavo::eBadDxfSequence,
                                      L"unexpected group %d in spatial index data", rb.restype);
                return Tavo::eBadDxfSequence;
            }
            if (rb.resval.rbinary.buf && rb.resval.rbinary.clen > 0)
                m_data.insert(m_data.end(), rb.resval.rbinary.buf,
                              rb.resval.rbinary.buf + rb.resval.rbinary.clen);
        }
    }
    (void)removeSelf();
    // The result of the removal is dropped, so unlike the DWG reader this one reports the filer's
    // status and not eWasErased.
    return filer->filerStatus();
}

// ---- Layer index ------------------------------------------------------------------------------

KtDbLayerIndex::KtDbLayerIndex() : KtDbIndex(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbLayerIndexImp(this));
}

KtDbLayerIndex::~KtDbLayerIndex() = default;

KtDbLayerIndexImp *KtDbLayerIndex::imp() const
{
    return static_cast<KtDbLayerIndexImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLayerIndex *>(this)));
}

KtDbFilteredBlockIterator *KtDbLayerIndex::newIterator(const KtDbFilter *filter) const
{
    return imp()->newIterator(filter);
}

Tavo::ErrorStatus KtDbLayerIndex::rebuildFull(KtDbIndexUpdateData *updateData)
{
    return imp()->rebuildFull(updateData);
}

Tavo::ErrorStatus KtDbLayerIndex::rebuildModified(KtDbBlockChangeIterator *changes)
{
    return imp()->rebuildModified(changes);
}

// Takes no action on its arguments; entries come only from reading.
Tavo::ErrorStatus KtDbLayerIndex::compute(KtDbLayerTable *, KtDbBlockTableRecord *)
{
    return Tavo::eNotImplementedYet;
}

int KtDbLayerIndex::numEntries() const
{
    assertReadEnabled();
    return static_cast<int>(imp()->m_entries.size());
}

// Each entry is written as value, name, reference, and dwgInFields() depends on that order.
Tavo::ErrorStatus KtDbLayerIndexImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpIndex::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Every filer carries the entries: an undo or a copy that dropped them would lose them.
    (void)filer->writeInt32(static_cast<int>(m_entries.size()));
    for (const KtDbLayerIndexEntry &entry : m_entries) {
        (void)filer->writeInt32(entry.value);
        (void)filer->writeString(entry.layerName);
        (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(entry.ownedId));
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayerIndexImp::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpIndex::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    m_entries.clear();
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // An entry takes at least a value, a text and a reference.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // Two values per entry are the minimum, the reference being checked separately: 10 entries
    // need 20 values, so 15 left means bad data. The widening to long long keeps a large count
    // from overflowing when doubled.
    if (count < 0 || (left >= 0 && static_cast<long long>(count) * 2 > left)
        || !KtDbDwgFilerUtil::idsMayFollow(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < count; ++i) {
        KtDbLayerIndexEntry entry;
        int value = 0;
        (void)filer->readInt32(&value);
        entry.value = value;
        (void)filer->readString(entry.layerName);
        KtDbHardOwnershipId owned;
        (void)filer->readHardOwnershipId(&owned);
        entry.ownedId = owned;
        // Checked before the entry is stored, so a half-read entry is never added; the complete
        // ones before it stay in the list.
        if (filer->filerStatus() != Tavo::eOk)
            return filer->filerStatus();
        m_entries.push_back(entry);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayerIndexImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    (void)KtDbImpIndex::dxfOutFields(filer);
    (void)filer->writeString(100, L"AcDbLayerIndex");
    // Group 90 must come last in each entry, because the reader stores the entry when it meets
    // that code.
    for (const KtDbLayerIndexEntry &entry : m_entries) {
        (void)filer->writeString(8, entry.layerName);
        (void)filer->writeObjectId(360, entry.ownedId);
        (void)filer->writeInt32(90, entry.value);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayerIndexImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbImpIndex::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(L"AcDbLayerIndex"))
        return Tavo::eOk;
    m_entries.clear();
    // Collects the groups of one entry until its 90 arrives: 8, 360, 90 gives one entry, and a
    // trailing 8 without a 90 gives none.
    KtDbLayerIndexEntry current;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 8) {
            current.layerName = KtString(rb.resval.rstring ? rb.resval.rstring : L"");
        } else if (rb.restype == 360) {
            // Cleared first, so an empty handle gives a null id and not the one from the entry
            // before.
            current.ownedId = KtDbObjectId();
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(current.ownedId, rb.resval.rlname);
        } else if (rb.restype == 90) {
            current.value = rb.resval.rlong;
            // Stores a copy, leaving current free to take the groups of the next entry.
            m_entries.push_back(current);
        }
    }
    return Tavo::eOk;
}

// ---- Layer filter -----------------------------------------------------------------------------

KtDbLayerFilter::KtDbLayerFilter() : KtDbFilter(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbLayerFilterImp(this));
}

KtDbLayerFilter::~KtDbLayerFilter() = default;

KtDbLayerFilterImp *KtDbLayerFilter::imp() const
{
    return static_cast<KtDbLayerFilterImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbLayerFilter *>(this)));
}

KtRxClass *KtDbLayerFilter::indexClass() const
{
    return imp()->indexClass();
}

// True when every name in the filter exists in the layer table; a filter without names is valid as
// long as a table can be opened.
bool KtDbLayerFilter::isValid() const
{
    // The working database has priority, and the filter's own database is used only when there is
    // no working one. The answer can thus change with the current drawing.
    KtDbDatabase *db = s_pServices ? s_pServices->workingDatabase() : nullptr;
    if (!db)
        db = database();
    if (!db)
        return false;
    KtDbLayerTable *layers = nullptr;
    if (db->getLayerTable(layers, KtDb::kForRead) != Tavo::eOk || !layers)
        return false;
    assertReadEnabled();
    bool valid = true;
    for (const KtString &name : imp()->m_names) {
        if (!layers->has(name.kwszPtr())) {
            valid = false;
            // One missing name settles the answer. The loop is left with a break, not a return, so
            // that the layer table is still closed.
            break;
        }
    }
    (void)layers->close();
    return valid;
}

// A null name is stored as an empty text. The layer table is not consulted and duplicates are
// accepted; isValid() does the checking against the table.
Tavo::ErrorStatus KtDbLayerFilter::add(const wchar_t *name)
{
    assertWriteEnabled();
    imp()->m_names.push_back(KtString(name ? name : L""));
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerFilter::remove(const wchar_t *name)
{
    assertWriteEnabled();
    std::vector<KtString> &names = imp()->m_names;
    for (auto it = names.begin(); it != names.end(); ++it) {
        // Only the first exact match goes: removing "A" from A, B, A leaves B, A. A name that is
        // not in the list still gives eOk.
        if (it->compare(name ? name : L"") == 0) {
            names.erase(it);
            // erase() invalidates the iterator, so the loop must not go on with it.
            break;
        }
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbLayerFilter::getAt(int position, const wchar_t *&name) const
{
    assertReadEnabled();
    const std::vector<KtString> &names = imp()->m_names;
    // Valid positions run from 0 to layerCount() - 1; for others name is left untouched.
    if (position < 0 || position >= static_cast<int>(names.size()))
        return Tavo::eInvalidIndex;
    // Points into the stored text, with no copy made. The pointer must not be used after the list
    // changes, since adding or removing a name can move or destroy the strings.
    name = names[static_cast<std::size_t>(position)].kwszPtr();
    return Tavo::eOk;
}

int KtDbLayerFilter::layerCount() const
{
    assertReadEnabled();
    return static_cast<int>(imp()->m_names.size());
}

Tavo::ErrorStatus KtDbLayerFilterImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbFilterImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(static_cast<int>(m_names.size()));
    for (const KtString &name : m_names)
        (void)filer->writeString(name);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayerFilterImp::dwgInFields(KtDbDwgFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbFilterImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    m_names.clear();
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // Every name takes at least one value, so a count above what is left cannot be right: 8 names
    // with 5 values left are refused.
    if (count < 0 || (left >= 0 && count > left))
        return Tavo::eDwgObjectImproperlyRead;
    for (int i = 0; i < count; ++i) {
        KtString name;
        // A failed read ends the loop without adding a name; earlier names remain, and the status
        // returned below reports the failure.
        if (filer->readString(name) != Tavo::eOk)
            break;
        m_names.push_back(name);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayerFilterImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbFilterImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbLayerFilter");
    // There is no count in DXF: each name is a group 8 of its own, and the reader takes them until
    // no further group can be read.
    for (const KtString &name : m_names)
        (void)filer->writeString(8, name);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbLayerFilterImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbFilterImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the marker there are no names to read, and the list is left as it was.
    if (!filer->atSubclassData(L"AcDbLayerFilter"))
        return Tavo::eOk;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // Other group codes are passed over, and a group without text adds an empty name, as add()
        // does for null.
        if (rb.restype == 8)
            m_names.emplace_back(rb.resval.rstring ? rb.resval.rstring : L"");
    }
    return filer->filerStatus();
}
