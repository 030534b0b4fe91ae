// KtDbViewportTableRecord: forwarding, the implementation's setters, the defaults of a fresh
// drawing, the notification on close and the repair of tile corners.

#include "KtDbViewportTableRecord.h"

#include "KtDbAuditInfo.h"
#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbFunctions.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportTableImp.h"
#include "KtGiDrawableTraits.h"
#include "KtGsModel.h"
#include "KtRxClass.h"
#include "KtString.h"

#include <cstdint>

namespace {
// Keeps viewport table records in two halves: the public record forwards its calls, and the
// implementation object behind it holds the values. Most getters reach that object through a
// helper that asserts read access first, while the implementation's setters assert write access
// themselves. Several setters also raise change flags, which stay set until the record closes. At
// that point subClose uses them to decide whether the database's graphics model hears of the
// record as added or modified, and then clears them. Separate routines load the defaults for
// imperial or metric drawings and reset tile corners that do not fit the unit square.
KtRxObject *makeKtDbViewportTableRecord()
{
    return new KtDbViewportTableRecord;
}

KtDbViewportTableRecordImp *viewportRecordImp(const KtDbViewportTableRecord *record)
{
    // The const_cast serves only the lookup, as const and non-const methods share this helper.
    // Callers that just read should go through viewportRecordRead, which gives the constness back.
    return static_cast<KtDbViewportTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbViewportTableRecord *>(record)));
}

const KtDbViewportTableRecordImp *viewportRecordRead(const KtDbViewportTableRecord *record)
{
    const KtDbViewportTableRecordImp *imp = viewportRecordImp(record);
    // Asserting here covers the getters that use this helper, so none of them repeats the check.
    // Setters skip it and rely on the write assertion in the implementation.
    imp->assertReadEnabled();
    return imp;
}
} // namespace

KTRX_DEFINE_CLASS(KtDbViewportTableRecord, KtDbAbstractViewTableRecord, L"AcDbViewportTableRecord",
                  L"AcDbAbstractViewTableRecord", 19, 0, 0, makeKtDbViewportTableRecord, L"VPORT",
                  L"VuzoduDED Classes")

// ---- The public record ----------------------------------------------------------------------

KtDbViewportTableRecord::KtDbViewportTableRecord()
    : KtDbAbstractViewTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base is built with a null implementation because the implementation needs a pointer to
    // this record as its facade. It can therefore be created and attached only once the base part
    // exists.
    KtDbSystemInternals::setImpObject(this, new KtDbViewportTableRecordImp(this));
}

// Takes an implementation that the caller supplies, so nothing is created here, unlike in the
// default constructor.
KtDbViewportTableRecord::KtDbViewportTableRecord(KtDbSystemInternals *internals)
    : KtDbAbstractViewTableRecord(internals)
{}

KtDbViewportTableRecord::~KtDbViewportTableRecord() = default;

std::int16_t KtDbViewportTableRecord::number() const
{
    return viewportRecordRead(this)->number();
}

KtGePoint2d KtDbViewportTableRecord::lowerLeftCorner() const
{
    return viewportRecordRead(this)->lowerLeftCorner();
}

void KtDbViewportTableRecord::setLowerLeftCorner(const KtGePoint2d &point)
{
    viewportRecordImp(this)->setLowerLeftCorner(point);
}

KtGePoint2d KtDbViewportTableRecord::upperRightCorner() const
{
    return viewportRecordRead(this)->upperRightCorner();
}

void KtDbViewportTableRecord::setUpperRightCorner(const KtGePoint2d &point)
{
    viewportRecordImp(this)->setUpperRightCorner(point);
}

bool KtDbViewportTableRecord::ucsFollowMode() const
{
    return viewportRecordRead(this)->ucsFollowMode();
}

void KtDbViewportTableRecord::setUcsFollowMode(bool enabled)
{
    viewportRecordImp(this)->setUcsFollowMode(enabled);
}

std::uint16_t KtDbViewportTableRecord::circleSides() const
{
    return viewportRecordRead(this)->circleSides();
}

void KtDbViewportTableRecord::setCircleSides(std::uint16_t sides)
{
    viewportRecordImp(this)->setCircleSides(sides);
}

bool KtDbViewportTableRecord::iconEnabled() const
{
    return viewportRecordRead(this)->iconEnabled();
}

void KtDbViewportTableRecord::setIconEnabled(bool enabled)
{
    viewportRecordImp(this)->setIconEnabled(enabled);
}

bool KtDbViewportTableRecord::iconAtOrigin() const
{
    return viewportRecordRead(this)->iconAtOrigin();
}

void KtDbViewportTableRecord::setIconAtOrigin(bool atOrigin)
{
    viewportRecordImp(this)->setIconAtOrigin(atOrigin);
}

bool KtDbViewportTableRecord::gridEnabled() const
{
    return viewportRecordRead(this)->gridEnabled();
}

void KtDbViewportTableRecord::setGridEnabled(bool enabled)
{
    viewportRecordImp(this)->setGridEnabled(enabled);
}

KtGePoint2d KtDbViewportTableRecord::gridIncrements() const
{
    return viewportRecordRead(this)->gridIncrements();
}

void KtDbViewportTableRecord::setGridIncrements(const KtGePoint2d &increments)
{
    viewportRecordImp(this)->setGridIncrements(increments);
}

bool KtDbViewportTableRecord::snapEnabled() const
{
    return viewportRecordRead(this)->snapEnabled();
}

void KtDbViewportTableRecord::setSnapEnabled(bool enabled)
{
    viewportRecordImp(this)->setSnapEnabled(enabled);
}

bool KtDbViewportTableRecord::isometricSnapEnabled() const
{
    return viewportRecordRead(this)->isometricSnapEnabled();
}

void KtDbViewportTableRecord::setIsometricSnapEnabled(bool enabled)
{
    viewportRecordImp(this)->setIsometricSnapEnabled(enabled);
}

std::int16_t KtDbViewportTableRecord::snapPair() const
{
    return viewportRecordRead(this)->snapPair();
}

void KtDbViewportTableRecord::setSnapPair(std::int16_t pair)
{
    viewportRecordImp(this)->setSnapPair(pair);
}

double KtDbViewportTableRecord::snapAngle() const
{
    return viewportRecordRead(this)->snapAngle();
}

void KtDbViewportTableRecord::setSnapAngle(double angle)
{
    viewportRecordImp(this)->setSnapAngle(angle);
}

KtGePoint2d KtDbViewportTableRecord::snapBase() const
{
    return viewportRecordRead(this)->snapBase();
}

void KtDbViewportTableRecord::setSnapBase(const KtGePoint2d &base)
{
    viewportRecordImp(this)->setSnapBase(base);
}

KtGePoint2d KtDbViewportTableRecord::snapIncrements() const
{
    return viewportRecordRead(this)->snapIncrements();
}

void KtDbViewportTableRecord::setSnapIncrements(const KtGePoint2d &increments)
{
    viewportRecordImp(this)->setSnapIncrements(increments);
}

bool KtDbViewportTableRecord::isUcsSavedWithViewport() const
{
    return viewportRecordRead(this)->ucsPresent();
}

void KtDbViewportTableRecord::setUcsPerViewport(bool saved)
{
    // The write assertion is made in this forwarder, before the flag changes, whereas the
    // neighbouring setters leave it to the implementation method they call.
    KtDbViewportTableRecordImp *imp = viewportRecordImp(this);
    (void)imp->assertWriteEnabled(true, true);
    imp->setUcsPresent(saved);
}

bool KtDbViewportTableRecord::isGridBoundToLimits() const
{
    // The stored bit has the opposite sense: it is set when the grid is not bound. A flag word of
    // 0 therefore reads as bound.
    return (viewportRecordRead(this)->gridFlags()
            & KtDbViewportTableRecordImp::kGridNotBoundToLimits)
           == 0;
}

void KtDbViewportTableRecord::setGridBoundToLimits(bool bound)
{
    // Negated to match the stored bit: passing true clears kGridNotBoundToLimits, passing false
    // sets it.
    viewportRecordImp(this)->setGridFlag(KtDbViewportTableRecordImp::kGridNotBoundToLimits, !bound);
}

bool KtDbViewportTableRecord::isGridAdaptive() const
{
    return (viewportRecordRead(this)->gridFlags() & KtDbViewportTableRecordImp::kGridAdaptive) != 0;
}

void KtDbViewportTableRecord::setGridAdaptive(bool adaptive)
{
    viewportRecordImp(this)->setGridFlag(KtDbViewportTableRecordImp::kGridAdaptive, adaptive);
}

bool KtDbViewportTableRecord::isGridSubdivisionRestricted() const
{
    // Another bit of opposite sense: a cleared bit means that subdivision is restricted, so 0
    // reads as true.
    return (viewportRecordRead(this)->gridFlags()
            & KtDbViewportTableRecordImp::kGridSubdivisionNotRestricted)
           == 0;
}

void KtDbViewportTableRecord::setGridSubdivisionRestricted(bool restricted)
{
    viewportRecordImp(this)->setGridFlag(KtDbViewportTableRecordImp::kGridSubdivisionNotRestricted,
                                         !restricted);
}

bool KtDbViewportTableRecord::isGridFollow() const
{
    return (viewportRecordRead(this)->gridFlags() & KtDbViewportTableRecordImp::kGridFollow) != 0;
}

void KtDbViewportTableRecord::setGridFollow(bool follow)
{
    viewportRecordImp(this)->setGridFlag(KtDbViewportTableRecordImp::kGridFollow, follow);
}

std::int16_t KtDbViewportTableRecord::gridMajor() const
{
    // The major line count is held in the view info and not beside the grid flags, so setGridMajor
    // writes to the same place.
    return viewportRecordRead(this)->viewInfo().m_gridMajor;
}

void KtDbViewportTableRecord::setGridMajor(std::int16_t major)
{
    viewportRecordImp(this)->setGridMajor(major);
}

Tavo::ErrorStatus KtDbViewportTableRecord::setBackground(const KtDbObjectId &backgroundId)
{
    return KtDbAbstractViewTableRecord::setBackground(backgroundId);
}

KtDbObjectId KtDbViewportTableRecord::previousBackground(KtGiDrawable::DrawableType) const
{
    // No previous background is kept for this record, so the answer is a null id whatever drawable
    // type is asked for. The matching setter reports eNotImplementedYet and stores nothing.
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbViewportTableRecord::setPreviousBackground(KtDbObjectId,
                                                                 KtGiDrawable::DrawableType, bool)
{
    return Tavo::eNotImplementedYet;
}

KtGsView *KtDbViewportTableRecord::gsView() const
{
    // Goes through viewportRecordImp, so the view pointer can be fetched without the read
    // assertion that the other getters make.
    return viewportRecordImp(this)->gsView();
}

void KtDbViewportTableRecord::setGsView(KtGsView *view)
{
    viewportRecordImp(this)->setGsView(view);
}

std::uint32_t KtDbViewportTableRecord::setAttributes(KtGiDrawableTraits *traits)
{
    if (traits != nullptr) {
        // The object id converts to its stub pointer, and the address of the stub becomes the
        // selection marker. This ties what is picked on screen to this record. The step through
        // intptr_t keeps the pointer's full width before it is widened to 64 bits.
        const KtDbStub *stub = objectId();
        traits->setSelectionMarker(
                static_cast<std::int64_t>(reinterpret_cast<std::intptr_t>(stub)));
    }
    return 0;
}

KtGiDrawable *KtDbViewportTableRecord::drawable()
{
    // The record is its own drawable, the same object that subClose hands to the graphics model.
    return this;
}

bool KtDbViewportTableRecord::worldDraw(KtGiWorldDraw *)
{
    return false;
}

Tavo::ErrorStatus KtDbViewportTableRecord::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

// ---- The implementation ---------------------------------------------------------------------

KtDbViewportTableRecordImp::KtDbViewportTableRecordImp(KtDbObject *facade)
    : KtDbAbstractViewTableRecordImp(facade)
{
    // A new tile shows the imperial default view, front clip not at the eye.
    KtDbViewInfo &info = viewInfo();
    info.m_viewMode = 0;
    info.setViewHeight(9.0);
    info.setViewWidth(17.756756755652958);
    // The figures fit together: the center's y of 4.5 is half the height of 9, and 17.7568 / 9
    // gives a width to height ratio of about 1.973. Change them together, and in setDefaultVar as
    // well.
    info.setLensLength(50.0);
    info.setViewCenter(KtGePoint2d(10.42990654205607, 4.5));
    info.setDirFromTarget(KtGeVector3d::kZAxis);
    info.m_ucs.xAxis = KtGeVector3d::kXAxis;
    info.m_ucs.yAxis = KtGeVector3d::kYAxis;
    info.m_gridMajor = 5;
    setUcsPresent(true);
    // Must come last, so that flags raised while the defaults were being filled in do not count as
    // edits. A new record starts with none pending.
    clearChangeFlags();
}

KtDbViewportTableRecordImp::~KtDbViewportTableRecordImp() = default;

void KtDbViewportTableRecordImp::setLowerLeftCorner(const KtGePoint2d &point)
{
    (void)assertWriteEnabled(true, true);
    // Neither corner setter raises a change flag of its own, nor do they check the range or the
    // order of the corners. checkTileModeCorners is the place where both are tested.
    m_lowerLeft = point;
}

void KtDbViewportTableRecordImp::setUpperRightCorner(const KtGePoint2d &point)
{
    (void)assertWriteEnabled(true, true);
    m_upperRight = point;
}

void KtDbViewportTableRecordImp::setUcsFollowMode(bool enabled)
{
    (void)assertWriteEnabled(true, true);
    m_ucsFollow = enabled;
}

void KtDbViewportTableRecordImp::setCircleSides(std::uint16_t sides)
{
    (void)assertWriteEnabled(true, true);
    // The comparison has to precede the assignment, or the old value would be lost. Setting 1000
    // over 1000 raises nothing, while 1000 to 2000 raises the flag.
    if (sides != m_circleSides)
        setChangeFlags(kCircleSidesChanged);
    m_circleSides = sides;
}

void KtDbViewportTableRecordImp::setFastZoomsEnabled(bool enabled)
{
    (void)assertWriteEnabled(true, true);
    m_fastZooms = enabled;
}

void KtDbViewportTableRecordImp::setIconEnabled(bool enabled)
{
    (void)assertWriteEnabled(true, true);
    m_iconEnabled = enabled;
    // Icon changes are reported under the UCS flag, and without comparing: setting the value it
    // already has raises the flag too.
    setChangeFlags(kUcsChanged);
}

void KtDbViewportTableRecordImp::setIconAtOrigin(bool atOrigin)
{
    (void)assertWriteEnabled(true, true);
    m_iconAtOrigin = atOrigin;
    setChangeFlags(kUcsChanged);
}

void KtDbViewportTableRecordImp::setGridEnabled(bool enabled)
{
    (void)assertWriteEnabled(true, true);
    m_gridOn = enabled;
}

void KtDbViewportTableRecordImp::setGridIncrements(const KtGePoint2d &increments)
{
    (void)assertWriteEnabled(true, true);
    m_gridIncrements = increments;
    // Grid spacing and the snap settings share one flag, so the flag tells that something in this
    // group was set but not which value.
    setChangeFlags(kGridSnapChanged);
}

void KtDbViewportTableRecordImp::setSnapEnabled(bool enabled)
{
    (void)assertWriteEnabled(true, true);
    m_snapOn = enabled;
    setChangeFlags(kGridSnapChanged);
}

void KtDbViewportTableRecordImp::setIsometricSnapEnabled(bool enabled)
{
    (void)assertWriteEnabled(true, true);
    m_isometricSnap = enabled;
}

void KtDbViewportTableRecordImp::setSnapPair(std::int16_t pair)
{
    (void)assertWriteEnabled(true, true);
    m_snapPair = pair;
    setChangeFlags(kGridSnapChanged);
}

void KtDbViewportTableRecordImp::setSnapAngle(double angle)
{
    (void)assertWriteEnabled(true, true);
    m_snapAngle = angle;
    setChangeFlags(kGridSnapChanged);
}

void KtDbViewportTableRecordImp::setSnapBase(const KtGePoint2d &base)
{
    (void)assertWriteEnabled(true, true);
    m_snapBase = base;
    setChangeFlags(kGridSnapChanged);
}

void KtDbViewportTableRecordImp::setSnapIncrements(const KtGePoint2d &increments)
{
    (void)assertWriteEnabled(true, true);
    m_snapIncrements = increments;
    setChangeFlags(kGridSnapChanged);
}

void KtDbViewportTableRecordImp::setGridFlag(std::uint16_t flag, bool on)
{
    (void)assertWriteEnabled(true, true);
    // Touches only the bits in flag and leaves the others alone. With flags 0101, switching 0010
    // on gives 0111, and switching 0100 off gives 0001. The cast is needed because the bit
    // operators work on int.
    m_gridFlags = static_cast<std::uint16_t>(on ? (m_gridFlags | flag) : (m_gridFlags & ~flag));
}

void KtDbViewportTableRecordImp::setGridMajor(std::int16_t major)
{
    (void)assertWriteEnabled(true, true);
    viewInfo().m_gridMajor = major;
}

void KtDbViewportTableRecordImp::setViewportGridAndSnap(bool gridOn,
                                                        const KtGePoint2d &gridIncrements,
                                                        bool snapOn, bool isometricSnap,
                                                        const KtGePoint2d &snapIncrements,
                                                        const KtGePoint2d &snapBase,
                                                        double snapAngle, std::int16_t snapPair)
{
    (void)assertWriteEnabled(true, true);
    // Stores the whole group under a single write assertion. Unlike the separate setters for snap
    // and grid spacing, it raises no kGridSnapChanged, so a caller that needs the notification on
    // close must not count on this method for it.
    m_gridOn = gridOn;
    m_gridIncrements = gridIncrements;
    m_snapOn = snapOn;
    m_isometricSnap = isometricSnap;
    m_snapIncrements = snapIncrements;
    m_snapBase = snapBase;
    m_snapAngle = snapAngle;
    m_snapPair = snapPair;
}

void KtDbViewportTableRecordImp::setDefaultVar(KtDb::MeasurementValue measurement)
{
    KtDbViewInfo &info = viewInfo();
    m_upperRight = KtGePoint2d(1.0, 1.0);
    m_snapAngle = 0.0;
    m_dxf68 = 0;
    m_dxf69 = 0;
    m_snapPair = 0;
    info.setLensLength(50.0);
    m_circleSides = 1000;
    (void)assertWriteEnabled(true, true);
    m_fastZooms = true;
    m_iconEnabled = true;
    m_iconAtOrigin = true;
    setUcsPresent(true);
    info.m_ucs.xAxis = KtGeVector3d::kXAxis;
    info.m_ucs.yAxis = KtGeVector3d::kYAxis;
    info.setDirFromTarget(KtGeVector3d::kZAxis);
    // Any nonzero measurement selects the metric set of defaults, and zero the imperial one.
    const bool metric = measurement != 0;
    // As in the constructor, y is half of the view height chosen below: 148.5 of 297 for metric,
    // 4.5 of 9 for imperial.
    info.setViewCenter(metric ? KtGePoint2d(344.1869158878504, 148.5)
                              : KtGePoint2d(10.42990654205607, 4.5));
    // One value serves both axes, for snap and grid alike: 10 in metric drawings and 0.5 in
    // imperial ones.
    const double increment = metric ? 10.0 : 0.5;
    m_snapIncrements = KtGePoint2d(increment, increment);
    m_gridIncrements = KtGePoint2d(increment, increment);
    const double height = metric ? 297.0 : 9.0;
    info.setViewHeight(height);
    // The width follows from the height by a fixed ratio, so both defaults have the same shape. 9
    // / 0.5068493151 is about 17.757, the constructor's width, and 297 gives about 585.97.
    info.setViewWidth(height / 0.5068493151);
    (void)info.m_ambientColor.setColorIndex(250);
}

Tavo::ErrorStatus KtDbViewportTableRecordImp::subClose()
{
    // The model is told only if a flag is pending, the record is open for write or being undone,
    // and it is not resident in a transaction. In all other cases the close goes straight to the
    // base and any flags stay set for a later close.
    if (changeFlags() == 0 || !(isWriteEnabled() || isUndoing()) || isTransactionResident())
        return KtDbAbstractViewTableRecordImp::subClose();
    KtDbDatabase *db = database();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    // Without a graphics model there is nobody to notify. The flags are then left as they are, and
    // the base still does its part of the close.
    if (KtGsModel *model = db->gsModel()) {
        KtGiDrawable *drawable = facade();
        const KtDbObjectId parent = _getOwnerTableId(db);
        // A record that is new since it was opened has to be announced as added, since the model
        // does not know it yet. Later closes report a modification.
        if (isNewObject())
            model->onAdded(drawable, parent);
        else
            model->onModified(drawable, parent);
        // Cleared once the model has been told, so that the next close does not report the same
        // change again.
        clearChangeFlags();
    }
    return KtDbAbstractViewTableRecordImp::subClose();
}

void KtDbViewportTableRecordImp::checkTileModeCorners(KtDbObject *object, KtDbDwgFiler *filer)
{
    auto *imp =
            static_cast<KtDbViewportTableRecordImp *>(KtDbSystemInternals::getImpObject(object));
    if (imp == nullptr)
        return;
    // Copies are taken so that the message below can quote the corners as they were found.
    const KtGePoint2d ll = imp->m_lowerLeft;
    const KtGePoint2d ur = imp->m_upperRight;
    auto inUnit = [](const KtGePoint2d &p) {
        return p.x >= 0.0 && p.x <= 1.0 && p.y >= 0.0 && p.y <= 1.0;
    };
    // Edges may lie on 0 or 1, but the lower left must be strictly less on both axes, so a tile
    // without area fails. (0,0)..(0.5,1) passes, (0.5,0)..(0.5,1) does not. A NaN coordinate fails
    // the comparisons as well.
    if (inUnit(ll) && inUnit(ur) && ll.x < ur.x && ll.y < ur.y)
        return;
    // Reporting is optional: with no filer, or a filer without audit info, the repair below still
    // takes place, only silently. The finding is counted as fixed right away because that repair
    // depends on no fix setting.
    if (KtDbAuditInfo *auditInfo = filer != nullptr ? filer->getAuditInfo() : nullptr) {
        auditInfo->errorsFound(1);
        auditInfo->errorsFixed(1);
        const KtString item = ktdbFormatErrMessage(L"Tilemode Viewport Corners (%g,%g)..(%g,%g)",
                                                   ll.x, ll.y, ur.x, ur.y);
        auditInfo->printError(object, item.kwszPtr(), L"Not within (0,0)..(1,1)",
                              L"Set to (0,0)..(1,1)");
    }
    // Both corners are replaced, not clamped one by one. A tile of (-0.1,0)..(0.5,1) becomes the
    // full (0,0)..(1,1), since a clamped pair could still be empty or in the wrong order.
    imp->m_lowerLeft = KtGePoint2d(0.0, 0.0);
    imp->m_upperRight = KtGePoint2d(1.0, 1.0);
}

KtDbObjectId KtDbViewportTableRecordImp::_getOwnerTableId(KtDbDatabase *db) const
{
    // Without a database there is no viewport table to name, so a null id is returned.
    return db ? db->viewportTableId() : KtDbObjectId();
}
