// KtDbUCSInfo: the UCS value of views, viewports and the application.

#include "KtDbUCSInfo.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbFunctions.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbUCSTableRecord.h"
#include "KtGeContext.h"
#include "KtGeCoordinateSystem.h"
#include "KtRxModuleGlobal.h"

namespace {
// Holds a coordinate system as an origin, two axes and an elevation, plus an orthographic type and
// two record ids that tell where the system came from. Setting an orthographic view takes the
// origin from a base UCS record or, when there is none, from the database, and then turns the base
// axes into those of the view. The sign of the type keeps the space: a paper space view is stored
// negated. Where a database is needed and none is given, the host's working database is used. The
// free functions at the end fill the same fields from a UCS record or convert to and from a plain
// coordinate system.
KtDbDatabase *ucsInfoWorkingDatabase()
{
    KtDbHostApplicationServices *host = s_pServices;
    return host ? host->workingDatabase() : nullptr;
}

// The axes of an orthographic view relative to a system with axes x, y and normal x × y; an
// unknown view counts as back.
void ucsInfoOrthoAxes(KtDb::OrthographicView view, const KtGeVector3d &x, const KtGeVector3d &y,
                      KtGeVector3d &newX, KtGeVector3d &newY)
{
    // The results are built from x, y and this normal, so a rotated base gives rotated views. With
    // world axes the front view gets X (1,0,0) and Y (0,0,1), whose own normal is (0,-1,0).
    const KtGeVector3d z = x.crossProduct(y);
    switch (view) {
    case KtDb::kTopView:
        newX = x;
        newY = y;
        break;
    case KtDb::kBottomView:
        newX = -x;
        newY = y;
        break;
    case KtDb::kFrontView:
        newX = x;
        newY = z;
        break;
    case KtDb::kLeftView:
        newX = -y;
        newY = z;
        break;
    case KtDb::kRightView:
        newX = y;
        newY = z;
        break;
    default:
        newX = -x;
        newY = z;
        break;
    }
}

// A plain range test, so it holds only while the enum keeps its orthographic views between these
// two values.
bool ucsInfoIsOrthoView(int view)
{
    return view >= KtDb::kTopView && view <= KtDb::kRightView;
}
} // namespace

const KtDbUCSInfo KtDbUCSInfo::kWorldPlane;

// The start value is the world system. Type 0 stands for no orthographic view, and the two ids are
// left to their own default constructors.
KtDbUCSInfo::KtDbUCSInfo()
    : m_origin(KtGePoint3d::kOrigin),
      m_xAxis(KtGeVector3d::kXAxis),
      m_yAxis(KtGeVector3d::kYAxis),
      m_orthoType(0),
      m_elevation(0.0)
{}

// Assigning a fresh object resets every field, including the elevation, which applyUcs() would
// leave as it is.
void KtDbUCSInfo::worldToMe()
{
    *this = KtDbUCSInfo();
}

// The axes are stored as given, neither normalised nor checked for being perpendicular. The type
// and both ids are cleared because the new system no longer comes from a view or a record;
// m_elevation stays.
Tavo::ErrorStatus KtDbUCSInfo::applyUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                        const KtGeVector3d &yAxis)
{
    m_origin = origin;
    m_xAxis = xAxis;
    m_yAxis = yAxis;
    m_orthoType = 0;
    m_baseUcsId = KtDbObjectId();
    m_namedUcsId = KtDbObjectId();
    return Tavo::eOk;
}

// Changes the geometry alone. The type and the ids still describe the earlier system until the
// caller sets them, as ktdbSyncUcsInfoFromUcsId() does right after its call.
Tavo::ErrorStatus KtDbUCSInfo::interanlApplyUcs(const KtGePoint3d &origin,
                                                const KtGeVector3d &xAxis,
                                                const KtGeVector3d &yAxis)
{
    m_origin = origin;
    m_xAxis = xAxis;
    m_yAxis = yAxis;
    return Tavo::eOk;
}

// The signed height of the origin along the normal of the system: origin (3,4,5) with world axes
// gives 5. The cross product is not normalised, so this is a true distance only for perpendicular
// unit axes.
double KtDbUCSInfo::ucsOrignElevation() const
{
    return m_origin.asVector().dotProduct(m_xAxis.crossProduct(m_yAxis));
}

double KtDbUCSInfo::arbitraryElevation() const
{
    return ucsOrignElevation() + m_elevation;
}

// Stores the difference to the origin's height, not the value itself. With that height at 5, a
// value of 8 stores 3, and arbitraryElevation() gives back 5 + 3 = 8. A later change of origin or
// axes shifts the sum while the stored 3 stays.
void KtDbUCSInfo::setArbitraryElevation(double value)
{
    m_elevation = value - ucsOrignElevation();
}

KtDbObjectId KtDbUCSInfo::getUcs(KtGeCoordinateSystem *system) const
{
    // A null system skips the geometry, for callers that want just the id.
    if (system != nullptr)
        system->set(m_origin, m_xAxis, m_yAxis);
    return m_namedUcsId;
}

Tavo::ErrorStatus KtDbUCSInfo::applyUcsId(const KtDbHardPointerId &id)
{
    if (id.isNull())
        return Tavo::eNullObjectId;
    // kNonOrthoView makes the sync take the record's own origin instead of the base origin of a
    // view.
    return ktdbSyncUcsInfoFromUcsId(this, nullptr, id, KtDb::kNonOrthoView);
}

// Answers the axes of a view relative to this system without changing it. The origin stays this
// system's own; no base origin is looked up. On an unsuitable view the output is left untouched.
Tavo::ErrorStatus KtDbUCSInfo::getRelativeOrthoCS(KtDb::OrthographicView view,
                                                  KtGeCoordinateSystem &system) const
{
    if (!ucsInfoIsOrthoView(view))
        return Tavo::eInvalidInput;
    KtGeVector3d x;
    KtGeVector3d y;
    ucsInfoOrthoAxes(view, m_xAxis, m_yAxis, x, y);
    system.set(m_origin, x.normal(KtGeContext::gTol), y.normal(KtGeContext::gTol));
    return Tavo::eOk;
}

// The overload that does the actual turning. It stores the view as positive and clears both ids;
// the overload with a base id relies on it for the geometry and then sets the base id and the sign
// itself.
Tavo::ErrorStatus KtDbUCSInfo::applyUcsOrthoViewType(KtDb::OrthographicView view,
                                                     const KtGeCoordinateSystem &system)
{
    KtGePoint3d origin;
    KtGeVector3d x;
    KtGeVector3d y;
    system.get(origin, x, y);
    KtGeVector3d newX;
    KtGeVector3d newY;
    ucsInfoOrthoAxes(view, x, y, newX, newY);
    m_origin = origin;
    m_xAxis = newX;
    m_yAxis = newY;
    m_baseUcsId = KtDbObjectId();
    m_namedUcsId = KtDbObjectId();
    m_orthoType = static_cast<short>(view);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbUCSInfo::applyUcsOrthoViewType(KtDb::OrthographicView view,
                                                     KtDbObjectId baseId, KtDbDatabase *db,
                                                     bool paperSpace)
{
    KtGeCoordinateSystem system;
    if (!baseId.isNull()) {
        KtDbUCSInfo base;
        // Passing the view brings back the record's base origin for that view together with the
        // record's axes, so base holds the system that is still to be turned.
        const Tavo::ErrorStatus es = ktdbSyncUcsInfoFromUcsId(&base, nullptr, baseId, view);
        if (es != Tavo::eOk)
            return es;
        system.set(base.m_origin, base.m_xAxis, base.m_yAxis);
    } else {
        // A null base id means the world axes are the base. Only the origin then depends on the
        // database, which keeps one per view for each space.
        if (db == nullptr)
            db = ucsInfoWorkingDatabase();
        if (db == nullptr)
            return Tavo::eNoDatabase;
        const KtGePoint3d origin =
                paperSpace ? db->worldPucsBaseOrigin(view) : db->worldUcsBaseOrigin(view);
        system.set(origin, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    }
    (void)applyUcsOrthoViewType(view, system);
    // This and the type must be set after the call above, which clears the base id and stores the
    // view without regard to the space.
    m_baseUcsId = baseId;
    m_orthoType = static_cast<short>(paperSpace ? -view : view);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbUCSInfo::applyUcsOrthoViewType(KtDb::OrthographicView view, bool paperSpace)
{
    KtDbDatabase *db = ucsInfoWorkingDatabase();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    return applyUcsOrthoViewType(view, paperSpace ? db->pucsBase() : db->ucsBase(), db, paperSpace);
}

bool KtDbUCSInfo::isUcsOrthoViewType(KtDb::OrthographicView &view, KtDbDatabase *db,
                                     bool paperSpace) const
{
    if (db == nullptr)
        db = ucsInfoWorkingDatabase();
    if (db == nullptr)
        return false;
    return isUcsOrthoViewType(view, paperSpace ? db->pucsBase() : db->ucsBase(), paperSpace);
}

// The sign of the type must fit the space and the base must be the same one; type 0 fits neither
// space. The view is written only when the answer is true.
bool KtDbUCSInfo::isUcsOrthoViewType(KtDb::OrthographicView &view, KtDbObjectId baseId,
                                     bool paperSpace) const
{
    const bool ofSpace = paperSpace ? m_orthoType < 0 : m_orthoType > 0;
    if (!ofSpace || m_baseUcsId != baseId)
        return false;
    // Drops the sign that marks paper space, so a stored -3 gives the view numbered 3.
    view = static_cast<KtDb::OrthographicView>(m_orthoType < 0 ? -m_orthoType : m_orthoType);
    return true;
}

// Origin and axes are compared within the tolerance. The two ids take no part, so systems taken
// from different named records can be equal.
bool KtDbUCSInfo::isEqualTo(const KtDbUCSInfo &other, bool compareElevation) const
{
    // The elevation is compared exactly: it is a stored value, not a computed one.
    if (compareElevation && m_elevation != other.m_elevation)
        return false;
    return m_origin.isEqualTo(other.m_origin, KtGeContext::gTol)
           && m_xAxis.isEqualTo(other.m_xAxis, KtGeContext::gTol)
           && m_yAxis.isEqualTo(other.m_yAxis, KtGeContext::gTol)
           && m_orthoType == other.m_orthoType;
}

// Sets the origin here first, then carries it to its source: the database's origin for the view,
// the base record's origin for the view, or the base record's own origin. A missing database or a
// record that cannot be opened still gives eOk, so the result does not tell whether the source was
// updated.
Tavo::ErrorStatus KtDbUCSInfo::setAndUpdateDbOrigin(const KtGePoint3d &origin, KtDbDatabase *db,
                                                    bool paperSpace)
{
    m_origin = origin;
    if (db == nullptr)
        db = ucsInfoWorkingDatabase();
    if (db == nullptr)
        return Tavo::eOk;
    const KtDbObjectId baseId = paperSpace ? db->pucsBase() : db->ucsBase();
    KtDb::OrthographicView view = KtDb::kNonOrthoView;
    KtDbObject *object = nullptr;
    // The test also fills view, which is meaningful only inside this branch.
    if (isUcsOrthoViewType(view, db, paperSpace)) {
        if (baseId.isNull()) {
            (void)(paperSpace ? db->setWorldPucsBaseOrigin(origin, view)
                              : db->setWorldUcsBaseOrigin(origin, view));
            return Tavo::eOk;
        }
        // A view's base origin is the orthographic UCS's own origin, as the record answers it.
        if (ktdbOpenKtDbObject(object, baseId, KtDb::kForWrite, KtDbUCSTableRecord::desc())
            != Tavo::eOk)
            return Tavo::eOk;
        auto *record = static_cast<KtDbUCSTableRecord *>(object);
        (void)record->setUcsBaseOrigin(origin, view);
        (void)record->close();
        return Tavo::eOk;
    }
    // Reached when the system is not an orthographic view of the space's current base. A base id
    // that is still set then has its own origin changed.
    if (m_baseUcsId.isNull())
        return Tavo::eOk;
    if (ktdbOpenKtDbObject(object, m_baseUcsId, KtDb::kForWrite, KtDbUCSTableRecord::desc())
        != Tavo::eOk)
        return Tavo::eOk;
    auto *record = static_cast<KtDbUCSTableRecord *>(object);
    record->setOrigin(origin);
    (void)record->close();
    return Tavo::eOk;
}

// The order of the writes is the format, and dwgRestore() must read in the same order. The first
// failure ends the writing.
Tavo::ErrorStatus KtDbUCSInfo::dwgBackup(KtDbDwgFiler *filer) const
{
    if (filer == nullptr)
        return Tavo::eNullPtr;
    Tavo::ErrorStatus es;
    if ((es = filer->writePoint3d(m_origin)) != Tavo::eOk
        || (es = filer->writeVector3d(m_xAxis)) != Tavo::eOk
        || (es = filer->writeVector3d(m_yAxis)) != Tavo::eOk
        || (es = filer->writeInt16(m_orthoType)) != Tavo::eOk
        || (es = filer->writeDouble(m_elevation)) != Tavo::eOk
        || (es = filer->writeHardPointerId(m_baseUcsId)) != Tavo::eOk)
        return es;
    return filer->writeHardPointerId(m_namedUcsId);
}

// Reads straight into the members, so after a failure the fields before it already hold new
// values.
Tavo::ErrorStatus KtDbUCSInfo::dwgRestore(KtDbDwgFiler *filer)
{
    if (filer == nullptr)
        return Tavo::eNullPtr;
    Tavo::ErrorStatus es;
    if ((es = filer->readPoint3d(&m_origin)) != Tavo::eOk
        || (es = filer->readVector3d(&m_xAxis)) != Tavo::eOk
        || (es = filer->readVector3d(&m_yAxis)) != Tavo::eOk
        || (es = filer->readInt16(&m_orthoType)) != Tavo::eOk
        || (es = filer->readDouble(&m_elevation)) != Tavo::eOk
        || (es = filer->readHardPointerId(&m_baseUcsId)) != Tavo::eOk)
        return es;
    return filer->readHardPointerId(&m_namedUcsId);
}

// Both info and name may be null when the caller does not want them. If the record cannot be
// opened, info stays as it was and the name is set to null.
Tavo::ErrorStatus ktdbSyncUcsInfoFromUcsId(KtDbUCSInfo *info, wchar_t **name, KtDbObjectId id,
                                           KtDb::OrthographicView view)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es =
            ktdbOpenKtDbObject(object, id, KtDb::kForRead, KtDbUCSTableRecord::desc());
    if (es != Tavo::eOk) {
        if (name != nullptr)
            *name = nullptr;
        return es;
    }
    auto *record = static_cast<KtDbUCSTableRecord *>(object);
    if (info != nullptr) {
        // The base origin of a view is the orthographic UCS's own origin (the record answers
        // its origin for a view without an entry), not an offset from the record's origin.
        const KtGePoint3d origin =
                view == KtDb::kNonOrthoView ? record->origin() : record->ucsBaseOrigin(view);
        (void)info->interanlApplyUcs(origin, record->xAxis(), record->yAxis());
        // interanlApplyUcs() leaves the ids and the type alone, so they are set here to match the
        // new geometry.
        info->m_namedUcsId = id;
        info->m_baseUcsId = KtDbObjectId();
        info->m_orthoType = static_cast<short>(view);
    }
    if (name != nullptr) {
        *name = nullptr;
        (void)record->getName(*name);
    }
    (void)record->close();
    return Tavo::eOk;
}

void ktdbGeCoordinateSystemFromUcsInfo(KtGeCoordinateSystem &system, const KtDbUCSInfo &info)
{
    system.set(info.m_origin, info.m_xAxis, info.m_yAxis);
}

// Replaces the geometry alone; elevation, type and ids keep their values.
void ktdbUcsInfoFromGeCoordiante(KtDbUCSInfo &info, const KtGeCoordinateSystem &system)
{
    system.get(info.m_origin, info.m_xAxis, info.m_yAxis);
}
