// The persistent sub-entity managers: plain records read from and written back to drawings.

#include "KtDbPersSubentManager.h"

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbPersSubentManagerImp.h"
#include "KtDbRxInitCallback.h"
#include "KtDbSystemInternals.h"
#include "PvSolid3dFacadeFiling.h"
#include "TavoResBuf.h"

namespace {

constexpr const wchar_t *kPersSubentSubclass = L"AcDbPersSubentManager";
constexpr const wchar_t *kAssocPersSubentSubclass = L"AcDbAssocPersSubentManager";

KtRxObject *makeKtDbPersSubentManager()
{
    return new KtDbPersSubentManager;
}

KtRxObject *makeKtDbAssocPersSubentManager()
{
    return new KtDbAssocPersSubentManager;
}

// A count read from a record is believed only as far as the record can still hold values.
bool persSubentCountFits(KtDbDwgFiler *filer, std::int32_t count)
{
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return left < 0 || count <= left;
}

template <class T> void persSubentCopyList(KtArray<T> &to, const KtArray<T> &from)
{
    // Storage large enough is kept; otherwise exactly the source's length is taken.
    if (to.physicalLength() < from.length())
        to.setPhysicalLength(from.length());
    to.setLogicalLength(from.length());
    for (int i = 0; i < from.length(); ++i)
        to[i] = from[i];
}

Tavo::ErrorStatus persSubentReadInt(KtDbDwgFiler *filer, std::int32_t &value)
{
    int read = 0;
    if (filer->readInt32(&read) != Tavo::eOk)
        return filer->filerStatus() != Tavo::eOk ? filer->filerStatus()
                                                 : Tavo::eDwgObjectImproperlyRead;
    value = read;
    return Tavo::eOk;
}

// The values of the lists: unsigned ones as Int32, reals as doubles.
Tavo::ErrorStatus persSubentReadValue(KtDbDwgFiler *filer, std::uint32_t &value)
{
    std::int32_t read = 0;
    const Tavo::ErrorStatus es = persSubentReadInt(filer, read);
    if (es == Tavo::eOk)
        value = static_cast<std::uint32_t>(read);
    return es;
}

Tavo::ErrorStatus persSubentReadValue(KtDbDwgFiler *filer, double &value)
{
    double read = 0.0;
    if (filer->readDouble(&read) != Tavo::eOk)
        return filer->filerStatus() != Tavo::eOk ? filer->filerStatus()
                                                 : Tavo::eDwgObjectImproperlyRead;
    value = read;
    return Tavo::eOk;
}

void persSubentWriteValue(KtDbDwgFiler *filer, std::uint32_t value)
{
    (void)filer->writeInt32(static_cast<int>(value));
}

void persSubentWriteValue(KtDbDwgFiler *filer, double value)
{
    (void)filer->writeDouble(value);
}

// A length (negative: none) and that many values.
template <class T> Tavo::ErrorStatus persSubentReadList(KtDbDwgFiler *filer, KtArray<T> &list)
{
    list.setLogicalLength(0);
    std::int32_t count = 0;
    Tavo::ErrorStatus es = persSubentReadInt(filer, count);
    if (es != Tavo::eOk)
        return es;
    if (!persSubentCountFits(filer, count))
        return Tavo::eDwgObjectImproperlyRead;
    for (std::int32_t i = 0; i < count; ++i) {
        T value{};
        es = persSubentReadValue(filer, value);
        if (es != Tavo::eOk)
            return es;
        list.append(value);
    }
    return Tavo::eOk;
}

template <class T> void persSubentWriteList(KtDbDwgFiler *filer, const KtArray<T> &list)
{
    (void)filer->writeInt32(list.length());
    for (T value : list)
        persSubentWriteValue(filer, value);
}

// The records: first, second, the two lists and, for the associative manager, the reals. The
// count kept is the number of records read.
Tavo::ErrorStatus persSubentReadRecords(KtDbDwgFiler *filer, std::int32_t &recordCount,
                                        KtArray<SubentRWData> &records, bool reals)
{
    records.setLogicalLength(0);
    const std::int32_t announced = recordCount;
    recordCount = 0;
    // Every record takes at least four values.
    if (announced > 0 && !persSubentCountFits(filer, announced))
        return Tavo::eDwgObjectImproperlyRead;
    for (std::int32_t i = 0; i < announced; ++i) {
        SubentRWData record;
        Tavo::ErrorStatus es = persSubentReadInt(filer, record.first);
        if (es == Tavo::eOk)
            es = persSubentReadInt(filer, record.second);
        if (es == Tavo::eOk)
            es = persSubentReadList(filer, record.firstList);
        if (es == Tavo::eOk)
            es = persSubentReadList(filer, record.secondList);
        if (es == Tavo::eOk && reals)
            es = persSubentReadList(filer, record.realList);
        if (es != Tavo::eOk)
            return es;
        records.append(record);
        recordCount = records.length();
    }
    return Tavo::eOk;
}

void persSubentWriteRecords(KtDbDwgFiler *filer, const KtArray<SubentRWData> &records, bool reals)
{
    for (const SubentRWData &record : records) {
        (void)filer->writeInt32(record.first);
        (void)filer->writeInt32(record.second);
        persSubentWriteList(filer, record.firstList);
        persSubentWriteList(filer, record.secondList);
        if (reals)
            persSubentWriteList(filer, record.realList);
    }
}

int persSubentFormatVersion(KtDb::KtDbDwgVersion version)
{
    return version < KtDb::kDwgAC1027 ? 1 : 2;
}

// The part both managers share: three values that are not checked, the header value, the record
// count, the records and the first closing list.
template <class Imp>
Tavo::ErrorStatus persSubentReadShared(KtDbDwgFiler *filer, Imp &imp, bool reals)
{
    std::int32_t unchecked = 0;
    Tavo::ErrorStatus es = Tavo::eOk;
    for (int i = 0; i < 3 && es == Tavo::eOk; ++i)
        es = persSubentReadInt(filer, unchecked);
    if (es == Tavo::eOk)
        es = persSubentReadInt(filer, imp.m_headerValue);
    if (es == Tavo::eOk)
        es = persSubentReadInt(filer, imp.m_recordCount);
    if (es == Tavo::eOk)
        es = persSubentReadRecords(filer, imp.m_recordCount, imp.m_records, reals);
    if (es == Tavo::eOk)
        es = persSubentReadList(filer, imp.m_endList1);
    return es;
}

// The shared part as written; the first of the three unchecked values differs by manager.
template <class Imp>
void persSubentWriteShared(KtDbDwgFiler *filer, std::int32_t leading, const Imp &imp, bool reals)
{
    (void)filer->writeInt32(leading);
    (void)filer->writeInt32(0);
    (void)filer->writeInt32(2);
    (void)filer->writeInt32(imp.m_headerValue);
    (void)filer->writeInt32(imp.m_recordCount);
    persSubentWriteRecords(filer, imp.m_records, reals);
    persSubentWriteList(filer, imp.m_endList1);
}

// The DXF values by position: each read takes the next group whatever its code, and the data
// ends at the first group that cannot be read (the end of the object or of the subclass).
class PersSubentDxfReader
{
public:
    explicit PersSubentDxfReader(KtDbDxfFiler *filer) : m_pFiler(filer) {}

    bool readInt(std::int32_t &value)
    {
        resbuf rb{};
        if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
            return false;
        switch (ktdbGroupCodeToType(rb.restype)) {
        case KtDb::kDataInt32:
            value = rb.resval.rlong;
            return true;
        case KtDb::kDataInt16:
        case KtDb::kDataInt8:
            value = rb.resval.rint;
            return true;
        case KtDb::kDataInt64:
            value = static_cast<std::int32_t>(rb.resval.rint64);
            return true;
        case KtDb::kDataReal:
            value = static_cast<std::int32_t>(rb.resval.rreal);
            return true;
        default:
            // A text or an id where a number belongs: the data is not what it claims.
            return false;
        }
    }

    bool readReal(double &value)
    {
        resbuf rb{};
        if (m_pFiler->readResBuf(&rb) != Tavo::eOk)
            return false;
        switch (ktdbGroupCodeToType(rb.restype)) {
        case KtDb::kDataReal:
            value = rb.resval.rreal;
            return true;
        case KtDb::kDataInt32:
            value = rb.resval.rlong;
            return true;
        case KtDb::kDataInt16:
        case KtDb::kDataInt8:
            value = rb.resval.rint;
            return true;
        default:
            return false;
        }
    }

    template <class T> bool readList(KtArray<T> &list)
    {
        list.setLogicalLength(0);
        std::int32_t count = 0;
        if (!readInt(count))
            return false;
        // Grown as values come, so a count beyond the data costs nothing.
        for (std::int32_t i = 0; i < count; ++i) {
            T value{};
            if (!readValue(value))
                return false;
            list.append(value);
        }
        return true;
    }

    template <class Imp> bool readShared(Imp &imp, bool reals)
    {
        std::int32_t unchecked = 0;
        return readInt(unchecked) && readInt(unchecked) && readInt(unchecked)
               && readInt(imp.m_headerValue) && readInt(imp.m_recordCount)
               && readRecords(imp.m_recordCount, imp.m_records, reals) && readList(imp.m_endList1);
    }

    bool readRecords(std::int32_t &recordCount, KtArray<SubentRWData> &records, bool reals)
    {
        records.setLogicalLength(0);
        const std::int32_t announced = recordCount;
        recordCount = 0;
        for (std::int32_t i = 0; i < announced; ++i) {
            SubentRWData record;
            if (!readInt(record.first) || !readInt(record.second) || !readList(record.firstList)
                || !readList(record.secondList) || (reals && !readList(record.realList)))
                return false;
            records.append(record);
            recordCount = records.length();
        }
        return true;
    }

private:
    bool readValue(std::uint32_t &value)
    {
        std::int32_t read = 0;
        if (!readInt(read))
            return false;
        value = static_cast<std::uint32_t>(read);
        return true;
    }

    bool readValue(double &value) { return readReal(value); }

    KtDbDxfFiler *m_pFiler;
};

void persSubentDxfValue(KtDbDxfFiler *filer, std::uint32_t value)
{
    (void)filer->writeInt32(90, static_cast<int>(value));
}

void persSubentDxfValue(KtDbDxfFiler *filer, double value)
{
    (void)filer->writeDouble(40, value);
}

template <class T> void persSubentDxfList(KtDbDxfFiler *filer, const KtArray<T> &list)
{
    (void)filer->writeInt32(90, list.length());
    for (T value : list)
        persSubentDxfValue(filer, value);
}

void persSubentDxfRecords(KtDbDxfFiler *filer, const KtArray<SubentRWData> &records, bool reals)
{
    for (const SubentRWData &record : records) {
        (void)filer->writeInt32(90, record.first);
        (void)filer->writeInt32(90, record.second);
        persSubentDxfList(filer, record.firstList);
        persSubentDxfList(filer, record.secondList);
        if (reals)
            persSubentDxfList(filer, record.realList);
    }
}

template <class Imp>
void persSubentDxfShared(KtDbDxfFiler *filer, std::int32_t leading, const Imp &imp, bool reals)
{
    (void)filer->writeInt32(90, leading);
    (void)filer->writeInt32(90, 0);
    (void)filer->writeInt32(90, 2);
    (void)filer->writeInt32(90, imp.m_headerValue);
    (void)filer->writeInt32(90, imp.m_recordCount);
    persSubentDxfRecords(filer, imp.m_records, reals);
    persSubentDxfList(filer, imp.m_endList1);
}

// The format of the drawing a DWG or DXF filer reads or writes.
template <class Filer> KtDb::KtDbDwgVersion persSubentFilerVersion(Filer *filer)
{
    KtDb::KtDbDwgVersion version = KtDb::kDwgCurrent;
    KtDb::MaintenanceReleaseVersion release = KtDb::kMaintenanceReleaseCurrent;
    (void)filer->dwgVersion(version, release);
    return version;
}

} // namespace

KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbPersSubentManager, KtDbObject, L"AcDbPersSubentManager",
                                L"AcDbObject", 27, 63, 0x400, makeKtDbPersSubentManager,
                                L"ACDBPERSSUBENTMANAGER", L"TD_3DSolidHistory")
// Drawings carry this DXF name for the class, so it is the one the class files under.
KTDB_DEFINE_CLASS_WITH_CALLBACK(KtDbAssocPersSubentManager, KtDbObject,
                                L"AcDbAssocPersSubentManager", L"AcDbObject", 27, 6, 0x400,
                                makeKtDbAssocPersSubentManager, L"ACDBASSOCPERSSUBENTMANAGER",
                                L"NULL")

SubentRWData &SubentRWData::operator=(const SubentRWData &other)
{
    if (this == &other)
        return *this;
    first = other.first;
    second = other.second;
    persSubentCopyList(firstList, other.firstList);
    persSubentCopyList(secondList, other.secondList);
    persSubentCopyList(realList, other.realList);
    return *this;
}

// ---- KtDbPersSubentManager ------------------------------------------------------------------

KtDbPersSubentManager::KtDbPersSubentManager()
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbPersSubentManagerImp(this));
}

KtDbPersSubentManager::KtDbPersSubentManager(KtDbSystemInternals *token) : KtDbObject(token) {}

KtDbPersSubentManager::~KtDbPersSubentManager() = default;

PV_SOLID3D_FACADE_FILING(KtDbPersSubentManager)

KtDbPersSubentManagerImp::KtDbPersSubentManagerImp(KtDbObject *facade) : KtDbImpObject(facade)
{
    m_records.setGrowLength(8);
    m_endList1.setGrowLength(8);
}

KtDbPersSubentManagerImp::~KtDbPersSubentManagerImp() = default;

Tavo::ErrorStatus KtDbPersSubentManagerImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    persSubentWriteShared(filer, 2, *this, false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPersSubentManagerImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    return persSubentReadShared(filer, *this, false);
}

Tavo::ErrorStatus KtDbPersSubentManagerImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    (void)filer->writeString(100, kPersSubentSubclass);
    persSubentDxfShared(filer, 2, *this, false);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbPersSubentManagerImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kPersSubentSubclass))
        return Tavo::eOk;
    PersSubentDxfReader reader(filer);
    if (!reader.readShared(*this, false))
        return Tavo::eMakeMeProxy;
    return Tavo::eOk;
}

// ---- KtDbAssocPersSubentManager -------------------------------------------------------------

KtDbAssocPersSubentManager::KtDbAssocPersSubentManager()
    : KtDbObject(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbAssocPersSubentManagerImp(this));
}

KtDbAssocPersSubentManager::KtDbAssocPersSubentManager(KtDbSystemInternals *token)
    : KtDbObject(token)
{}

KtDbAssocPersSubentManager::~KtDbAssocPersSubentManager() = default;

PV_SOLID3D_FACADE_FILING(KtDbAssocPersSubentManager)

KtDbAssocPersSubentManagerImp::KtDbAssocPersSubentManagerImp(KtDbObject *facade)
    : KtDbImpObject(facade)
{
    m_records.setGrowLength(8);
    m_endList1.setGrowLength(8);
}

KtDbAssocPersSubentManagerImp::~KtDbAssocPersSubentManagerImp() = default;

Tavo::ErrorStatus KtDbAssocPersSubentManagerImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int format = persSubentFormatVersion(persSubentFilerVersion(filer));
    (void)filer->writeInt32(format);
    persSubentWriteShared(filer, 3, *this, true);
    persSubentWriteList(filer, m_endList2);
    if (format == 2)
        persSubentWriteList(filer, m_endList3);
    (void)filer->writeBool(m_flag);
    return filer->filerStatus();
}

Tavo::ErrorStatus KtDbAssocPersSubentManagerImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    Tavo::ErrorStatus es = KtDbImpObject::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    std::int32_t format = 0;
    es = persSubentReadInt(filer, format);
    if (es != Tavo::eOk)
        return es;
    if (format != persSubentFormatVersion(persSubentFilerVersion(filer)))
        return Tavo::eMakeMeProxy;
    es = persSubentReadShared(filer, *this, true);
    if (es == Tavo::eOk)
        es = persSubentReadList(filer, m_endList2);
    m_endList3.setLogicalLength(0);
    if (es == Tavo::eOk && format > 1)
        es = persSubentReadList(filer, m_endList3);
    if (es != Tavo::eOk)
        return es;
    bool flag = false;
    if (filer->readBool(&flag) != Tavo::eOk)
        return filer->filerStatus() != Tavo::eOk ? filer->filerStatus()
                                                 : Tavo::eDwgObjectImproperlyRead;
    m_flag = flag;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAssocPersSubentManagerImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    const Tavo::ErrorStatus es = KtDbImpObject::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int format = persSubentFormatVersion(persSubentFilerVersion(filer));
    (void)filer->writeString(100, kAssocPersSubentSubclass);
    (void)filer->writeInt32(90, format);
    persSubentDxfShared(filer, 3, *this, true);
    persSubentDxfList(filer, m_endList2);
    if (format == 2)
        persSubentDxfList(filer, m_endList3);
    (void)filer->writeBool(290, m_flag);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAssocPersSubentManagerImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbImpObject::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    if (!filer->atSubclassData(kAssocPersSubentSubclass))
        return Tavo::eOk;
    resbuf first{};
    if (filer->readResBuf(&first) != Tavo::eOk || first.restype != 90)
        return Tavo::eMakeMeProxy;
    // The DXF format version is taken as it is, without comparing it with the file's.
    const std::int32_t format = first.resval.rlong;
    PersSubentDxfReader reader(filer);
    std::int32_t flag = 0;
    m_endList3.setLogicalLength(0);
    if (!reader.readShared(*this, true) || !reader.readList(m_endList2)
        || (format > 1 && !reader.readList(m_endList3)) || !reader.readInt(flag))
        return Tavo::eMakeMeProxy;
    m_flag = flag != 0;
    return Tavo::eOk;
}
