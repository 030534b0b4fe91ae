// KtDbDimStyleTable: forwarding, the dimension style iterator, the recent style list and the
// table's own fields on file.

#include "KtDbDimStyleTable.h"

#include "KtDbDimStyleTableImp.h"
#include "KtDbDimStyleTableRecord.h"
#include "KtDbDwgFiler.h"
#include "KtDbDxfFiler.h"
#include "KtDbFunctions.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSystemInternals.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

namespace {
// Given to the class definition below, which lets the class registry create a table without naming
// its type.
KtRxObject *makeKtDbDimStyleTable()
{
    return new KtDbDimStyleTable;
}

// The const_cast lets const methods reach the implementation as well, so constness of the table is
// not passed on. The static_cast relies on the constructor having installed a
// KtDbDimStyleTableImp.
KtDbDimStyleTableImp *dimStyleTableImp(const KtDbDimStyleTable *table)
{
    return static_cast<KtDbDimStyleTableImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbDimStyleTable *>(table)));
}

int dimStyleTableDwgVersion(const KtDbDwgFiler *filer)
{
    // The presets matter because the status of dwgVersion is ignored: if the filer left the
    // arguments alone, the current version would be assumed.
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return static_cast<int>(version);
}
} // namespace

KTRX_DEFINE_CLASS(KtDbDimStyleTable, KtDbSymbolTable, L"AcDbDimStyleTable", L"AcDbSymbolTable", 19,
                  0, 0, makeKtDbDimStyleTable, L"TABLE", L"VuzoduDED Classes")

// ---- The public table -----------------------------------------------------------------------

KtDbDimStyleTable::KtDbDimStyleTable()
    : KtDbSymbolTable(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base was built with null internals because the implementation needs the address of this
    // object. It is attached before anything can ask for it.
    KtDbSystemInternals::setImpObject(this, new KtDbDimStyleTableImp(this));
}

// For callers that bring their own implementation object; nothing is created here.
// dimStyleTableImp casts it to KtDbDimStyleTableImp, so it has to be of that class.
KtDbDimStyleTable::KtDbDimStyleTable(KtDbSystemInternals *internals) : KtDbSymbolTable(internals) {}

KtDbDimStyleTable::~KtDbDimStyleTable() = default;

// Works in two steps, name to id and id to opened record. openErased is passed to both; otherwise
// an erased style could be found but not opened.
Tavo::ErrorStatus KtDbDimStyleTable::getAt(const wchar_t *name, KtDbDimStyleTableRecord *&record,
                                           KtDb::OpenMode mode, bool openErased) const
{
    // Cleared first, so that a name that is not found leaves the caller with null and not with an
    // old pointer.
    record = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = getAt(name, id, openErased);
    if (es != Tavo::eOk)
        return es;
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

// The narrower parameter type is the purpose of this overload: it restricts the table to dimension
// style records at compile time.
Tavo::ErrorStatus KtDbDimStyleTable::add(KtDbDimStyleTableRecord *record)
{
    return KtDbSymbolTable::add(record);
}

Tavo::ErrorStatus KtDbDimStyleTable::add(KtDbObjectId &id, KtDbDimStyleTableRecord *record)
{
    return KtDbSymbolTable::add(id, record);
}

Tavo::ErrorStatus KtDbDimStyleTable::newIterator(KtDbDimStyleTableIterator *&iterator,
                                                 bool atBeginning, bool skipErased) const
{
    KtDbSymbolTableIteratorImp *iteratorImp = nullptr;
    const Tavo::ErrorStatus es = imp()->newIterator(iteratorImp, atBeginning, skipErased);
    // The iterator is null whenever the status is not eOk, so a caller may test either one.
    iterator = es == Tavo::eOk ? new KtDbDimStyleTableIterator(iteratorImp) : nullptr;
    return es;
}

Tavo::ErrorStatus KtDbDimStyleTable::getDimRecentStyleList(KtArray<KtDbObjectId> &list) const
{
    return dimStyleTableImp(this)->getDimRecentStyleList(list);
}

const wchar_t *KtDbDimStyleTable::dxfTableTypeName() const
{
    return L"DIMSTYLE";
}

Tavo::ErrorStatus KtDbDimStyleTable::getClassID(GUID *classId) const
{
    return dimStyleTableImp(this)->getClassID(classId);
}

// ---- The public iterator --------------------------------------------------------------------

KtDbDimStyleTableIterator::KtDbDimStyleTableIterator(KtDbSymbolTableIteratorImp *imp)
    : KtDbSymbolTableIterator(imp)
{}

KtDbDimStyleTableIterator::~KtDbDimStyleTableIterator() = default;

Tavo::ErrorStatus KtDbDimStyleTableIterator::getRecord(KtDbDimStyleTableRecord *&record,
                                                       KtDb::OpenMode mode, bool openErased) const
{
    // The same pattern as in getAt: null first, then the id at the current position, then the
    // opened record.
    record = nullptr;
    KtDbObjectId id;
    const Tavo::ErrorStatus es = m_pImp->getRecordId(id);
    if (es != Tavo::eOk)
        return es;
    return ktdbOpenSymbolRecord(id, record, mode, openErased);
}

Tavo::ErrorStatus KtDbDimStyleTableIterator::seek(const KtDbDimStyleTableRecord *record)
{
    return m_pImp->seek(record);
}

// ---- The implementation ---------------------------------------------------------------------

KtDbDimStyleTableImp::KtDbDimStyleTableImp(KtDbObject *facade)
    : KtDbSymbolTableImp(facade, 0, 8, true), m_recent(0, 8)
{}

KtDbDimStyleTableImp::~KtDbDimStyleTableImp() = default;

Tavo::ErrorStatus KtDbDimStyleTableImp::getDimRecentStyleList(KtArray<KtDbObjectId> &list) const
{
    // A caller inside the class may pass m_recent itself; the test avoids assigning the array to
    // itself.
    if (&list != &m_recent)
        list = m_recent;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbDimStyleTableImp::add(KtDbSymbolTableRecord *record)
{
    KtDbObjectId id;
    // Goes through the overload with an id, so a style added this way enters the recent list too.
    return add(id, record);
}

Tavo::ErrorStatus KtDbDimStyleTableImp::add(KtDbObjectId &id, KtDbSymbolTableRecord *record)
{
    // The base call comes first because it supplies the id that is recorded below. A record that
    // could not be added leaves the list unchanged.
    const Tavo::ErrorStatus es = KtDbSymbolTableImp::add(id, record);
    // A record read from a DXF file that the file's list already names is added once: the
    // list would otherwise grow by every record at each load.
    if (es == Tavo::eOk && !m_recent.contains(id))
        m_recent.append(id);
    return es;
}

Tavo::ErrorStatus KtDbDimStyleTableImp::dwgInFields(KtDbDwgFiler *filer)
{
    Tavo::ErrorStatus es = KtDbSymbolTableImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus();
    // Data below version 22 has no list here. Reading a count anyway would take a byte that
    // belongs to whatever follows.
    if (dimStyleTableDwgVersion(filer) < 22)
        return filer->filerStatus();
    // The count is a single byte, so at most 255 ids follow and the length set below stays
    // bounded.
    unsigned char count = 0;
    if ((es = filer->readUInt8(&count)) != Tavo::eOk)
        return es;
    m_recent.setLogicalLength(count);
    for (int i = 0; i < count; ++i) {
        KtDbHardPointerId id;
        if ((es = filer->readHardPointerId(&id)) != Tavo::eOk) {
            // Cuts the list back to the ids really read. With a count of 5 and a failure on the
            // third id, i is 2 and two entries remain.
            m_recent.setLogicalLength(i);
            return es;
        }
        m_recent[i] = id;
    }
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDimStyleTableImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbSymbolTableImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return filer->filerStatus();
    // The limit has to equal the one in dwgInFields, which expects a count byte from version 22
    // on. The count written is 0, so no ids follow and a table read from this data starts with an
    // empty recent list.
    if (dimStyleTableDwgVersion(filer) >= 22)
        (void)filer->writeUInt8(0);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDimStyleTableImp::dxfInFields(KtDbDxfFiler *filer)
{
    const Tavo::ErrorStatus es = KtDbSymbolTableImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // When the subclass marker does not come next, the table has no fields of its own to read and
    // the list stays as it is.
    if (!filer->atSubclassData(L"AcDbDimStyleTable"))
        return Tavo::eOk;
    // The list becomes the 340 groups read, in order. The 71 count comes from the file and
    // only announces them, so it sizes nothing.
    m_recent.setLogicalLength(0);
    // The filer owns the values it hands out.
    resbuf rb{};
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        // Ids beyond kMaxRecentStyles are read and dropped, so the loop still consumes the
        // remaining groups. Other group codes, 71 among them, are passed over.
        if (rb.restype == 340 && m_recent.length() < kMaxRecentStyles) {
            KtDbObjectId id;
            (void)ktdbGetObjectId(id, rb.resval.rlname);
            m_recent.append(id);
        }
    }
    return filer->filerStatus();
}

// Writes the marker, the count and then the ids in list order, which is the layout dxfInFields
// reads. Unlike the DWG form, this one carries the list itself.
Tavo::ErrorStatus KtDbDimStyleTableImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbSymbolTableImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, L"AcDbDimStyleTable");
    (void)filer->writeInt16(71, static_cast<short>(m_recent.length()));
    for (int i = 0; i < m_recent.length(); ++i)
        (void)filer->writeObjectId(340, m_recent[i]);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbDimStyleTableImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}
