// Cell style maps: the named cell styles a table style carries through the older formats, and
// their DWG and DXF forms.

#include "KtDbCellStyleMap.h"

#include "KtDbCellStyleMapImp.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {

KtRxObject *makeKtDbCellStyleMap()
{
    return new KtDbCellStyleMap;
}

constexpr const wchar_t *kCellStyleMapSubclass = L"AcDbCellStyleMap";

// The fewest values one entry of the DWG form takes: kind word, has-data flag, id, class and
// name.
constexpr long long kCellStyleMapEntryValues = 5;

// Entries reserved at once when the filer cannot tell how much data is left; more are added as
// they are read.
constexpr int kCellStyleMapBlindReserve = 64;

// The markers are ASCII; they compare without the locale.
bool cellStyleMapSameMarker(const wchar_t *text, const wchar_t *marker)
{
    if (!text)
        return false;
    for (; *text && *marker; ++text, ++marker) {
        wchar_t a = *text;
        wchar_t b = *marker;
        if (a >= L'a' && a <= L'z')
            a = wchar_t(a - L'a' + L'A');
        if (b >= L'a' && b <= L'z')
            b = wchar_t(b - L'a' + L'A');
        if (a != b)
            return false;
    }
    return *text == *marker;
}

// The list index of the n-th of count entries the DXF form writes: a table style keeps its data
// style first, but the file lists title and header before it. Only the entries the list holds
// are written, so a list of two writes its second entry and then its first.
int cellStyleMapDxfIndex(int n, int count)
{
    if (count == 2)
        return 1 - n;
    if (count < 3 || n > 2)
        return n;
    return n == 2 ? 0 : n + 1;
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbCellStyleMap, KtDbObject, L"AcDbCellStyleMap", L"AcDbObject",
                                27, 1, 1152, makeKtDbCellStyleMap, L"CELLSTYLEMAP",
                                L"VuzoduDED Classes")

// ---- the map ---------------------------------------------------------------------------------

KtDbCellStyleMap::KtDbCellStyleMap() : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbCellStyleMapImp(this));
}

KtDbCellStyleMap::KtDbCellStyleMap(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbCellStyleMap::~KtDbCellStyleMap() = default;

KtDbCellStyleMapImp *KtDbCellStyleMap::imp() const
{
    return static_cast<KtDbCellStyleMapImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbCellStyleMap *>(this)));
}

Tavo::ErrorStatus KtDbCellStyleMap::dwgInFields(KtDbDwgFiler *filer)
{
    return imp()->dwgInFields(filer);
}

Tavo::ErrorStatus KtDbCellStyleMap::dwgOutFields(KtDbDwgFiler *filer) const
{
    return imp()->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbCellStyleMap::dxfInFields(KtDbDxfFiler *filer)
{
    return imp()->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbCellStyleMap::dxfOutFields(KtDbDxfFiler *filer) const
{
    return imp()->dxfOutFields(filer);
}

// ---- the implementation ----------------------------------------------------------------------

KtDbCellStyleMapImp::KtDbCellStyleMapImp(KtDbObject *facade) : KtDbImpObject(facade) {}

KtDbCellStyleMapImp::~KtDbCellStyleMapImp() = default;

Tavo::ErrorStatus KtDbCellStyleMapImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    m_entries.removeAll();
    int count = 0;
    (void)filer->readInt32(&count);
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // The count drives the reservation: it must be one the rest of the record can hold.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    if (count < 0 || (left >= 0 && count > left / kCellStyleMapEntryValues)) {
        filer->setFilerStatus(Tavo::eDwgObjectImproperlyRead);
        return Tavo::eDwgObjectImproperlyRead;
    }
    m_entries.setPhysicalLength(
            left >= 0 ? count
                      : (count < kCellStyleMapBlindReserve ? count : kCellStyleMapBlindReserve));
    for (int i = 0; i < count; ++i) {
        KtDbCellStyle entry;
        // A format record that refuses its own data leaves the filer out of step with what
        // follows: the map ends there with that status.
        const Tavo::ErrorStatus entryEs = entry.dwgIn(filer);
        if (entryEs != Tavo::eOk) {
            if (filer->filerStatus() == Tavo::eOk)
                filer->setFilerStatus(entryEs);
            return filer->filerStatus();
        }
        (void)filer->readInt32(&entry.m_id);
        (void)filer->readInt32(&entry.m_cellClass);
        (void)filer->readString(entry.m_name);
        // A short record keeps the entries read whole.
        if (filer->filerStatus() != Tavo::eOk)
            return filer->filerStatus();
        m_entries.append(entry);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellStyleMapImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeInt32(m_entries.length());
    for (const KtDbCellStyle &entry : m_entries) {
        (void)entry.dwgOut(filer);
        (void)filer->writeInt32(entry.m_id);
        (void)filer->writeInt32(entry.m_cellClass);
        (void)filer->writeString(entry.m_name);
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellStyleMapImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kCellStyleMapSubclass))
        return Tavo::eOk;
    m_entries.removeAll();
    // The entry the blocks read into: the last one a "CELLSTYLE" group began, or -1 before the
    // first.
    int current = -1;
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        if (rb.restype == 300 && cellStyleMapSameMarker(rb.resval.rstring, L"CELLSTYLE")) {
            current = m_entries.append(KtDbCellStyle());
            continue;
        }
        if (rb.restype != 1)
            continue;
        const bool format = cellStyleMapSameMarker(rb.resval.rstring, L"TABLEFORMAT_BEGIN");
        const bool identity = cellStyleMapSameMarker(rb.resval.rstring, L"CELLSTYLE_BEGIN");
        if (!format && !identity)
            continue;
        // A block before any "CELLSTYLE" group still belongs to a cell style: it opens one,
        // so that its values are kept and its groups are not taken for the map's own.
        if (current < 0)
            current = m_entries.append(KtDbCellStyle());
        KtDbCellStyle &entry = m_entries[current];
        (void)(format ? entry.dxfInTABLEFORMAT(filer) : entry.dxfIn(filer));
    }
    // The file lists the entries in the order the writer picks for their number; putting each
    // back in its list slot lets a map read and written again produce the same file.
    EntryArray listed = m_entries;
    for (int n = 0; n < listed.length(); ++n)
        m_entries[cellStyleMapDxfIndex(n, listed.length())] = listed[n];
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbCellStyleMapImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int count = m_entries.length();
    (void)filer->writeString(100, kCellStyleMapSubclass);
    (void)filer->writeInt32(90, count);
    for (int n = 0; n < count; ++n) {
        const KtDbCellStyle &entry = m_entries[cellStyleMapDxfIndex(n, count)];
        (void)filer->writeString(300, L"CELLSTYLE");
        (void)entry.dxfOutTABLEFORMAT(filer);
        (void)entry.dxfOut(filer);
    }
    return filer->filerStatus();
}
