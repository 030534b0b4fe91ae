// A UCS record: facade and the implementation's fields and base origins.

#include "KtDbUCSTableRecord.h"

#include "KtDbDatabase.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSTableImp.h"
#include "KtGeContext.h"
#include "KtRxClass.h"

namespace {
// Keeps a UCS record's origin and axes together with a list of base origins for orthographic
// views. The facade's accessors forward to the implementation object, which one helper fetches and
// casts. Asking for the base origin of a view without an entry gives the record's own origin.
// Setting one changes the entry, appends a new one or, for a point at zero, removes it.
KtRxObject *makeKtDbUCSTableRecord()
{
    return new KtDbUCSTableRecord;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbUCSTableRecord, KtDbSymbolTableRecord, L"AcDbUCSTableRecord",
                  L"AcDbSymbolTableRecord", 19, 0, 0, makeKtDbUCSTableRecord, L"UCS",
                  L"VuzoduDED Classes")

KtDbUCSTableRecord::KtDbUCSTableRecord()
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    // Attached after the base is constructed with null internals, because the implementation takes
    // the pointer to this facade.
    KtDbSystemInternals::setImpObject(this, new KtDbUCSTableRecordImp(this));
}

KtDbUCSTableRecord::KtDbUCSTableRecord(KtDbSystemInternals *internals)
    : KtDbSymbolTableRecord(internals)
{}

KtDbUCSTableRecord::~KtDbUCSTableRecord() = default;

namespace {
// The const is cast away so that const getters and setters can share one helper. The downcast is
// unchecked and relies on the attached object being a KtDbUCSTableRecordImp, as the default
// constructor makes it.
KtDbUCSTableRecordImp *ucsRecordImp(const KtDbUCSTableRecord *record)
{
    return static_cast<KtDbUCSTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbUCSTableRecord *>(record)));
}
} // namespace

KtGePoint3d KtDbUCSTableRecord::origin() const
{
    return ucsRecordImp(this)->origin();
}

void KtDbUCSTableRecord::setOrigin(const KtGePoint3d &origin)
{
    ucsRecordImp(this)->setOrigin(origin);
}

KtGeVector3d KtDbUCSTableRecord::xAxis() const
{
    return ucsRecordImp(this)->xAxis();
}

void KtDbUCSTableRecord::setXAxis(const KtGeVector3d &xAxis)
{
    ucsRecordImp(this)->setXAxis(xAxis);
}

KtGeVector3d KtDbUCSTableRecord::yAxis() const
{
    return ucsRecordImp(this)->yAxis();
}

void KtDbUCSTableRecord::setYAxis(const KtGeVector3d &yAxis)
{
    ucsRecordImp(this)->setYAxis(yAxis);
}

KtGePoint3d KtDbUCSTableRecord::ucsBaseOrigin(KtDb::OrthographicView view) const
{
    return ucsRecordImp(this)->ucsBaseOrigin(view);
}

Tavo::ErrorStatus KtDbUCSTableRecord::setUcsBaseOrigin(const KtGePoint3d &origin,
                                                       KtDb::OrthographicView view)
{
    return ucsRecordImp(this)->setUcsBaseOrigin(origin, view);
}

Tavo::ErrorStatus KtDbUCSTableRecord::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation ---------------------------------------------------------------------

KtDbUCSTableRecordImp::KtDbUCSTableRecordImp(KtDbObject *facade) : KtDbSymbolTableRecordImp(facade)
{}

KtDbUCSTableRecordImp::~KtDbUCSTableRecordImp() = default;

KtGePoint3d KtDbUCSTableRecordImp::ucsBaseOrigin(KtDb::OrthographicView view) const
{
    assertReadEnabled();
    // The first entry for the view wins if there are several.
    for (const BaseOrigin &entry : m_baseOrigins) {
        if (entry.view == view)
            return entry.point;
    }
    return m_origin;
}

Tavo::ErrorStatus KtDbUCSTableRecordImp::setUcsBaseOrigin(const KtGePoint3d &origin,
                                                          KtDb::OrthographicView view)
{
    assertReadEnabled();
    // Compared within the tolerance, so a point only minutely off zero also counts as zero.
    const bool atZero = origin.isEqualTo(KtGePoint3d::kOrigin, KtGeContext::gTol);
    bool found = false;
    // Write access is asked for once, and only when something will change. Setting zero for a view
    // without an entry therefore leaves the record unmodified.
    bool writing = false;
    // The loop goes on after a match, so repeated entries for a view are all handled. It has no
    // step of its own because a removal moves the next entry into place i. With entries front,
    // front, top and front set to zero, i stays 0 for two removals and then passes top.
    for (int i = 0; i < m_baseOrigins.length();) {
        if (m_baseOrigins[i].view != view) {
            ++i;
            continue;
        }
        if (!writing) {
            (void)assertWriteEnabled(true, true);
            writing = true;
        }
        found = true;
        // Only views away from the origin keep an entry.
        if (atZero) {
            m_baseOrigins.removeAt(i);
            continue;
        }
        m_baseOrigins[i].point = origin;
        ++i;
    }
    // There is nothing to append if an entry was changed or removed, or if the point is zero and
    // needs none.
    if (found || atZero)
        return Tavo::eOk;
    (void)assertWriteEnabled(true, true);
    BaseOrigin entry;
    entry.view = static_cast<short>(view);
    entry.point = origin;
    m_baseOrigins.append(entry);
    return Tavo::eOk;
}

KtDbObjectId KtDbUCSTableRecordImp::_getOwnerTableId(KtDbDatabase *db) const
{
    // Without a database the answer is a null id.
    return db ? db->UCSTableId() : KtDbObjectId();
}

Tavo::ErrorStatus KtDbUCSTableRecordImp::getClassID(_GUID *) const
{
    return Tavo::eNotImplementedYet;
}
