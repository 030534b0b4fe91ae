// KtDbAbstractViewTableRecord: forwarding, the implementation's setters and UCS operations,
// the orthographic base frames and the tone-operator xrecord.

#include "KtDbAbstractViewTableRecord.h"

#include "KtDbAbstractViewTableRecordImp.h"
#include "KtDbDatabase.h"
#include "KtDbDictionary.h"
#include "KtDbImpXrecord.h"
#include "KtDbSystemInternals.h"
#include "KtDbUCSInfo.h"
#include "KtDbUCSTableRecord.h"
#include "KtDbXrecord.h"
#include "KtGeContext.h"
#include "KtGeCoordinateSystem.h"
#include "KtGiToneOperatorParameters.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <cstdlib>

namespace {
// Keeps the view and UCS data of view-like symbol table records and turns standard views into
// directions and coordinate frames. The public record forwards to an implementation object, whose
// single KtDbViewInfo is read after a read assertion and changed after a write assertion; many
// setters also raise change flags. The setUcs overload that takes a frame does the groundwork for
// the other overloads, which then add the view type, base or named UCS that it clears. Tone
// operator settings are kept apart, as a list of group codes in an xrecord of the object's
// extension dictionary.
KtRxObject *makeKtDbAbstractViewTableRecord()
{
    return new KtDbAbstractViewTableRecord;
}

// The const_cast lets const getters share this helper, so constness guards nothing past this
// point; the read and write assertions do. The static_cast is unchecked and relies on the
// constructors having installed a KtDbAbstractViewTableRecordImp or a class derived from it.
KtDbAbstractViewTableRecordImp *abstractViewImp(const KtDbAbstractViewTableRecord *record)
{
    return static_cast<KtDbAbstractViewTableRecordImp *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDbAbstractViewTableRecord *>(record)));
}

const KtDbViewInfo &abstractViewInfo(const KtDbAbstractViewTableRecord *record)
{
    KtDbAbstractViewTableRecordImp *imp = abstractViewImp(record);
    // Asserting here covers each getter that goes through this helper. The result refers into the
    // implementation, so it is good only as long as the record is.
    imp->assertReadEnabled();
    return imp->viewInfo();
}
} // namespace

KTRX_DEFINE_CLASS(KtDbAbstractViewTableRecord, KtDbSymbolTableRecord,
                  L"AcDbAbstractViewTableRecord", L"AcDbSymbolTableRecord", 19, 0, 0,
                  makeKtDbAbstractViewTableRecord, L"ABSTRACT_VIEW_TABLE_RECORD",
                  L"VuzoduDED Classes")

// ---- The public record ----------------------------------------------------------------------

KtDbAbstractViewTableRecord::KtDbAbstractViewTableRecord()
    : KtDbSymbolTableRecord(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbAbstractViewTableRecordImp(this));
}

// For derived records that bring their own implementation. It must derive from
// KtDbAbstractViewTableRecordImp, since abstractViewImp casts to that type without a check.
KtDbAbstractViewTableRecord::KtDbAbstractViewTableRecord(KtDbSystemInternals *internals)
    : KtDbSymbolTableRecord(internals)
{}

KtDbAbstractViewTableRecord::~KtDbAbstractViewTableRecord() = default;

KtGePoint2d KtDbAbstractViewTableRecord::centerPoint() const
{
    return abstractViewInfo(this).viewCenter();
}

void KtDbAbstractViewTableRecord::setCenterPoint(const KtGePoint2d &center)
{
    abstractViewImp(this)->setCenterPoint(center);
}

double KtDbAbstractViewTableRecord::height() const
{
    return abstractViewInfo(this).viewHeight();
}

void KtDbAbstractViewTableRecord::setHeight(double height)
{
    abstractViewImp(this)->setHeight(height);
}

double KtDbAbstractViewTableRecord::width() const
{
    return abstractViewInfo(this).viewWidth();
}

void KtDbAbstractViewTableRecord::setWidth(double width)
{
    abstractViewImp(this)->setWidth(width);
}

KtGePoint3d KtDbAbstractViewTableRecord::target() const
{
    return abstractViewInfo(this).target();
}

void KtDbAbstractViewTableRecord::setTarget(const KtGePoint3d &target)
{
    abstractViewImp(this)->setTarget(target);
}

KtGeVector3d KtDbAbstractViewTableRecord::viewDirection() const
{
    return abstractViewInfo(this).dirFromTarget();
}

void KtDbAbstractViewTableRecord::setViewDirection(const KtGeVector3d &direction)
{
    abstractViewImp(this)->setViewDirection(direction);
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setViewDirection(KtDb::OrthographicView view)
{
    return abstractViewImp(this)->setViewDirection(view);
}

double KtDbAbstractViewTableRecord::viewTwist() const
{
    return abstractViewInfo(this).twistAngle();
}

void KtDbAbstractViewTableRecord::setViewTwist(double angle)
{
    abstractViewImp(this)->setViewTwist(angle);
}

double KtDbAbstractViewTableRecord::lensLength() const
{
    return abstractViewInfo(this).lensLength();
}

void KtDbAbstractViewTableRecord::setLensLength(double length)
{
    abstractViewImp(this)->setLensLength(length);
}

double KtDbAbstractViewTableRecord::frontClipDistance() const
{
    return abstractViewInfo(this).frontZ();
}

void KtDbAbstractViewTableRecord::setFrontClipDistance(double distance)
{
    abstractViewImp(this)->setFrontClipDistance(distance);
}

double KtDbAbstractViewTableRecord::backClipDistance() const
{
    return abstractViewInfo(this).backZ();
}

void KtDbAbstractViewTableRecord::setBackClipDistance(double distance)
{
    abstractViewImp(this)->setBackClipDistance(distance);
}

bool KtDbAbstractViewTableRecord::perspectiveEnabled() const
{
    return abstractViewInfo(this).viewModeBit(KtDbViewInfo::kPerspective);
}

void KtDbAbstractViewTableRecord::setPerspectiveEnabled(bool enabled)
{
    abstractViewImp(this)->setViewModeBit(KtDbViewInfo::kPerspective, enabled);
}

bool KtDbAbstractViewTableRecord::frontClipEnabled() const
{
    return abstractViewInfo(this).viewModeBit(KtDbViewInfo::kFrontClip);
}

void KtDbAbstractViewTableRecord::setFrontClipEnabled(bool enabled)
{
    abstractViewImp(this)->setViewModeBit(KtDbViewInfo::kFrontClip, enabled);
}

bool KtDbAbstractViewTableRecord::backClipEnabled() const
{
    return abstractViewInfo(this).viewModeBit(KtDbViewInfo::kBackClip);
}

void KtDbAbstractViewTableRecord::setBackClipEnabled(bool enabled)
{
    abstractViewImp(this)->setViewModeBit(KtDbViewInfo::kBackClip, enabled);
}

bool KtDbAbstractViewTableRecord::frontClipAtEye() const
{
    return abstractViewInfo(this).viewModeBit(KtDbViewInfo::kFrontClipAtEye);
}

void KtDbAbstractViewTableRecord::setFrontClipAtEye(bool atEye)
{
    abstractViewImp(this)->setViewModeBit(KtDbViewInfo::kFrontClipAtEye, atEye);
}

KtDbAbstractViewTableRecord::RenderMode KtDbAbstractViewTableRecord::renderMode() const
{
    return static_cast<RenderMode>(abstractViewInfo(this).m_renderMode);
}

void KtDbAbstractViewTableRecord::setRenderMode(RenderMode mode)
{
    abstractViewImp(this)->setRenderMode(mode);
}

KtDbObjectId KtDbAbstractViewTableRecord::background() const
{
    return abstractViewInfo(this).m_backgroundId;
}

KtDbObjectId &KtDbAbstractViewTableRecord::background()
{
    abstractViewImp(this)->assertReadEnabled();
    return abstractViewImp(this)->viewInfo().m_backgroundId;
}

namespace {
/// Asserts write access on record and applies change to its view data; eOk.
template <typename Change>
Tavo::ErrorStatus abstractViewWrite(KtDbAbstractViewTableRecord *record, Change &&change)
{
    KtDbAbstractViewTableRecordImp *imp = abstractViewImp(record);
    (void)imp->assertWriteEnabled(true, true);
    // Setters that use this helper raise no change flags, unlike setHeight or setTarget in the
    // implementation.
    change(imp->viewInfo());
    return Tavo::eOk;
}
} // namespace

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setBackground(const KtDbObjectId &backgroundId)
{
    return abstractViewWrite(this, [&](KtDbViewInfo &info) { info.m_backgroundId = backgroundId; });
}

KtDbObjectId KtDbAbstractViewTableRecord::visualStyle() const
{
    return abstractViewInfo(this).m_visualStyleId;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setVisualStyle(const KtDbObjectId &visualStyleId)
{
    return abstractViewWrite(this,
                             [&](KtDbViewInfo &info) { info.m_visualStyleId = visualStyleId; });
}

bool KtDbAbstractViewTableRecord::isDefaultLightingOn() const
{
    return abstractViewInfo(this).m_defaultLightingOn;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setDefaultLightingOn(bool on)
{
    return abstractViewWrite(this, [&](KtDbViewInfo &info) { info.m_defaultLightingOn = on; });
}

KtGiViewportTraits::DefaultLightingType KtDbAbstractViewTableRecord::defaultLightingType() const
{
    return static_cast<KtGiViewportTraits::DefaultLightingType>(
            abstractViewInfo(this).m_defaultLightingType);
}

Tavo::ErrorStatus
KtDbAbstractViewTableRecord::setDefaultLightingType(KtGiViewportTraits::DefaultLightingType type)
{
    return abstractViewWrite(this, [&](KtDbViewInfo &info) {
        // Stored in one byte and cast back by defaultLightingType, so an enumerator has to lie
        // between 0 and 255 to survive the round trip.
        info.m_defaultLightingType = static_cast<std::uint8_t>(type);
    });
}

double KtDbAbstractViewTableRecord::brightness() const
{
    return abstractViewInfo(this).m_brightness;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setBrightness(double brightness)
{
    return abstractViewWrite(this, [&](KtDbViewInfo &info) { info.m_brightness = brightness; });
}

double KtDbAbstractViewTableRecord::contrast() const
{
    return abstractViewInfo(this).m_contrast;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setContrast(double contrast)
{
    return abstractViewWrite(this, [&](KtDbViewInfo &info) { info.m_contrast = contrast; });
}

KtCmColor KtDbAbstractViewTableRecord::ambientLightColor() const
{
    return abstractViewInfo(this).m_ambientColor;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setAmbientLightColor(const KtCmColor &color)
{
    return abstractViewWrite(this, [&](KtDbViewInfo &info) { info.m_ambientColor = color; });
}

KtDbObjectId KtDbAbstractViewTableRecord::sunId() const
{
    return abstractViewInfo(this).m_sunId;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setSun(KtDbObjectId &sunId, KtDbObject *sun)
{
    // The implementation throws the missing database; no exception leaves the interface.
    try {
        return abstractViewImp(this)->setSun(sunId, sun);
    } catch (Tavo::ErrorStatus status) {
        return status;
    }
}

Tavo::ErrorStatus
KtDbAbstractViewTableRecord::toneOperatorParameters(KtGiToneOperatorParameters &params) const
{
    return abstractViewImp(this)->toneOperatorParameters(params);
}

Tavo::ErrorStatus
KtDbAbstractViewTableRecord::setToneOperatorParameters(const KtGiToneOperatorParameters &params)
{
    return abstractViewImp(this)->setToneOperatorParameters(params);
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::getUcs(KtGePoint3d &origin, KtGeVector3d &xAxis,
                                                      KtGeVector3d &yAxis) const
{
    return abstractViewImp(this)->getUcs(origin, xAxis, yAxis);
}

bool KtDbAbstractViewTableRecord::isUcsOrthographic(KtDb::OrthographicView &view) const
{
    return abstractViewImp(this)->isUcsOrthographic(view);
}

KtDbObjectId KtDbAbstractViewTableRecord::ucsName() const
{
    return abstractViewImp(this)->ucsName();
}

double KtDbAbstractViewTableRecord::elevation() const
{
    // Read straight from the view data, without the m_ucsPresent test that getUcs and ucsName
    // make.
    return abstractViewInfo(this).m_ucs.elevation;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setElevation(double elevation)
{
    return abstractViewImp(this)->setElevation(elevation);
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setUcs(const KtGePoint3d &origin,
                                                      const KtGeVector3d &xAxis,
                                                      const KtGeVector3d &yAxis)
{
    return abstractViewImp(this)->setUcs(origin, xAxis, yAxis);
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setUcs(KtDb::OrthographicView view)
{
    return abstractViewImp(this)->setUcs(view);
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setUcs(const KtDbObjectId &ucsId)
{
    return abstractViewImp(this)->setUcs(ucsId);
}

Tavo::ErrorStatus KtDbAbstractViewTableRecord::setUcsToWorld()
{
    // Goes through the overload for a free frame, so the world UCS is stored with orthoType 0 and
    // without a base or named UCS, not as an orthographic top view.
    return abstractViewImp(this)->setUcs(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis,
                                         KtGeVector3d::kYAxis);
}

bool KtDbAbstractViewTableRecord::isViewOrthographic(KtDb::OrthographicView &view) const
{
    return abstractViewImp(this)->isViewOrthographic(view);
}

// ---- The implementation: setters ------------------------------------------------------------

KtDbAbstractViewTableRecordImp::KtDbAbstractViewTableRecordImp(KtDbObject *facade)
    : KtDbSymbolTableRecordImp(facade)
{}

KtDbAbstractViewTableRecordImp::~KtDbAbstractViewTableRecordImp() = default;

void KtDbAbstractViewTableRecordImp::setCenterPoint(const KtGePoint2d &center)
{
    (void)assertWriteEnabled(true, true);
    m_viewInfo.setViewCenter(center);
    setChangeFlags(kViewChanged);
}

void KtDbAbstractViewTableRecordImp::setHeight(double height)
{
    (void)assertWriteEnabled(true, true);
    m_viewInfo.setViewHeight(height);
    setChangeFlags(kViewChanged);
}

void KtDbAbstractViewTableRecordImp::setWidth(double width)
{
    (void)assertWriteEnabled(true, true);
    m_viewInfo.setViewWidth(width);
    setChangeFlags(kViewChanged);
}

void KtDbAbstractViewTableRecordImp::setTarget(const KtGePoint3d &target)
{
    (void)assertWriteEnabled(true, true);
    m_viewInfo.setTarget(target);
    setChangeFlags(kViewChanged);
}

void KtDbAbstractViewTableRecordImp::setViewDirection(const KtGeVector3d &direction)
{
    (void)assertWriteEnabled(true, true);
    // Setting the direction the view already has raises no flag and so does not count as a change.
    // A real change raises kDirectionChanged besides kViewChanged, which tells it from a mere pan
    // or zoom.
    if (!direction.isEqualTo(m_viewInfo.dirFromTarget())) {
        m_viewInfo.setDirFromTarget(direction);
        setChangeFlags(kViewChanged | kDirectionChanged);
    }
    // The view type is worked out anew even when the direction stayed the same, so that orthoType
    // agrees with the stored direction. A direction of (0, 0, 1) stores kTopView, and (1, 1, 1)
    // stores kNonOrthoView.
    KtDb::OrthographicView view = KtDb::kNonOrthoView;
    (void)isViewOrthographic(view);
    m_viewInfo.m_ucs.orthoType = static_cast<std::int16_t>(view);
}

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::setViewDirection(KtDb::OrthographicView view)
{
    // The views are those of the working drawing's base UCS; the world's without one.
    KtDbUCSInfo base;
    (void)base.applyUcsOrthoViewType(KtDb::kTopView, false);
    KtGeCoordinateSystem system;
    // The frame is fetched before write access is asserted, so a view without a frame returns its
    // error with the record unchanged.
    const Tavo::ErrorStatus es = base.getRelativeOrthoCS(view, system);
    if (es != Tavo::eOk)
        return es;
    (void)assertWriteEnabled(true, true);
    m_viewInfo.m_ucs.orthoType = static_cast<std::int16_t>(view);
    KtGePoint3d origin;
    KtGeVector3d xAxis;
    KtGeVector3d yAxis;
    system.get(origin, xAxis, yAxis);
    // The cross product of the frame's axes is its Z axis, which points from the target towards
    // the viewer. If the record already looks that way, only orthoType has been written and no
    // flag is raised.
    const KtGeVector3d direction = xAxis.crossProduct(yAxis);
    if (direction.isEqualTo(m_viewInfo.dirFromTarget()))
        return Tavo::eOk;
    m_viewInfo.setDirFromTarget(direction);
    setChangeFlags(kViewChanged | kDirectionChanged);
    return Tavo::eOk;
}

void KtDbAbstractViewTableRecordImp::setViewTwist(double angle)
{
    (void)assertWriteEnabled(true, true);
    m_viewInfo.setTwistAngle(angle);
    setChangeFlags(kViewChanged);
}

void KtDbAbstractViewTableRecordImp::setLensLength(double length)
{
    (void)assertWriteEnabled(true, true);
    m_viewInfo.setLensLength(length);
    setChangeFlags(kViewChanged);
}

void KtDbAbstractViewTableRecordImp::setFrontClipDistance(double distance)
{
    (void)assertWriteEnabled(true, true);
    m_viewInfo.setFrontZ(distance);
}

void KtDbAbstractViewTableRecordImp::setBackClipDistance(double distance)
{
    (void)assertWriteEnabled(true, true);
    m_viewInfo.setBackZ(distance);
}

void KtDbAbstractViewTableRecordImp::setViewModeBit(std::uint8_t bit, bool on)
{
    (void)assertWriteEnabled(true, true);
    m_viewInfo.setViewModeBit(bit, on);
}

void KtDbAbstractViewTableRecordImp::setRenderMode(int mode)
{
    (void)assertWriteEnabled(true, true);
    // Modes of 7 and above fall back to 0: 6 is stored as 6, while 7 becomes 0.
    m_viewInfo.m_renderMode = mode >= 7 ? 0 : mode;
    setChangeFlags(kRenderModeChanged);
}

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::setSun(KtDbObjectId &sunId, KtDbObject *sun)
{
    // A record outside a database throws before write access is asserted, so nothing has changed
    // by then. The public setSun turns the exception into a returned status; code that calls the
    // implementation directly must catch it itself.
    KtDbDatabase *db = database();
    if (db == nullptr)
        throw Tavo::eNoDatabase;
    (void)assertWriteEnabled(true, true);
    return db->addKtDbObject(sunId, sun);
}

Tavo::ErrorStatus
KtDbAbstractViewTableRecordImp::toneOperatorParameters(KtGiToneOperatorParameters &params) const
{
    assertReadEnabled();
    // A missing extension dictionary or xrecord gives eNotApplicable, and params then keeps the
    // caller's values.
    return ktdbComposeToneOperatorsInfoXRecord(facade(), params) ? Tavo::eOk : Tavo::eNotApplicable;
}

Tavo::ErrorStatus
KtDbAbstractViewTableRecordImp::setToneOperatorParameters(const KtGiToneOperatorParameters &params)
{
    (void)assertWriteEnabled(true, true);
    // The last argument ends up under group code 40, which toneOperatorParameters does not hand
    // back.
    return ktdbDecomposeToneOperatorsInfoXRecord(facade(), params, 0.0);
}

void KtDbAbstractViewTableRecordImp::setViewMode(std::uint16_t mode)
{
    (void)assertWriteEnabled(true, true);
    // Unpacks a mode word into separate bits. Bit 0x10 has the opposite sense of the others: clip
    // at eye is on when it is clear. Thus 0x13 gives perspective and front clip on, back clip off
    // and clip at eye off, while 0 turns the first three off and clip at eye on. Bit 0x08 is
    // ignored.
    m_viewInfo.setViewModeBit(KtDbViewInfo::kPerspective, (mode & 0x01) != 0);
    m_viewInfo.setViewModeBit(KtDbViewInfo::kFrontClip, (mode & 0x02) != 0);
    m_viewInfo.setViewModeBit(KtDbViewInfo::kBackClip, (mode & 0x04) != 0);
    m_viewInfo.setViewModeBit(KtDbViewInfo::kFrontClipAtEye, (mode & 0x10) == 0);
}

void KtDbAbstractViewTableRecordImp::setViewportScene(const KtGePoint3d &target,
                                                      const KtGeVector3d &direction,
                                                      const KtGePoint2d &center, double width,
                                                      double height, double twist)
{
    (void)assertWriteEnabled(true, true);
    // Writes the view data directly and not through the single setters, so no flags are raised on
    // the way and orthoType is not worked out again from the new direction.
    m_viewInfo.setTarget(target);
    m_viewInfo.setDirFromTarget(direction);
    m_viewInfo.setViewCenter(center);
    m_viewInfo.setViewWidth(width);
    m_viewInfo.setViewHeight(height);
    m_viewInfo.setTwistAngle(twist);
    // A scene set as a whole does not count as a change. Flags left from earlier setters go too,
    // so a caller that still needs them must read them before this call.
    clearChangeFlags();
}

bool KtDbAbstractViewTableRecordImp::isViewTableRecord() const
{
    // With this answer the m_ucsPresent tests in getUcs, ucsName and isUcsOrthographic do not
    // apply, and the stored UCS is reported whether or not one was ever set.
    return false;
}

bool KtDbAbstractViewTableRecordImp::isModelView() const
{
    // Chooses the base UCS: true takes ucsBase and ktdbUCSBASE, false takes pucsBase and
    // ktdbPUCSBASE. setUcs and isUcsOrthographic must get the same answer, or a UCS set as
    // orthographic would be compared with the wrong base.
    return true;
}

KtDbObjectId KtDbAbstractViewTableRecordImp::_getOwnerTableId(KtDbDatabase *db) const
{
    return db ? db->viewTableId() : KtDbObjectId();
}

// ---- The implementation: UCS ----------------------------------------------------------------

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::getUcs(KtGePoint3d &origin, KtGeVector3d &xAxis,
                                                         KtGeVector3d &yAxis) const
{
    assertReadEnabled();
    // A record that can lack a UCS reports eBadUCS here and leaves the three outputs as they were.
    if (isViewTableRecord() && !m_ucsPresent)
        return Tavo::eBadUCS;
    origin = m_viewInfo.m_ucs.origin;
    xAxis = m_viewInfo.m_ucs.xAxis;
    yAxis = m_viewInfo.m_ucs.yAxis;
    return Tavo::eOk;
}

KtDbObjectId KtDbAbstractViewTableRecordImp::ucsName() const
{
    assertReadEnabled();
    if (isViewTableRecord() && !m_ucsPresent)
        return KtDbObjectId();
    return m_viewInfo.m_ucs.namedUcsId;
}

bool KtDbAbstractViewTableRecordImp::isUcsOrthographic(KtDb::OrthographicView &view) const
{
    assertReadEnabled();
    // A negative type counts by its size, so -2 is treated as 2.
    const int type = std::abs(static_cast<int>(m_viewInfo.m_ucs.orthoType));
    // Written before the tests, so view holds the stored type even when the method returns false;
    // callers must go by the return value.
    view = static_cast<KtDb::OrthographicView>(type);
    if (isViewTableRecord() && !m_ucsPresent)
        return false;
    if (type < 1 || type > 6)
        return false;
    KtDbDatabase *db = database();
    // The UCS is orthographic only relative to the base that is current now. If the database's
    // base changes after setUcs stored its id, the same record answers false. Without a database
    // the comparison is with a null id, so only a record without a base can answer true.
    const KtDbObjectId base =
            db ? (isModelView() ? db->ucsBase() : db->pucsBase()) : KtDbObjectId();
    return m_viewInfo.m_ucs.baseUcsId == base;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::setElevation(double elevation)
{
    (void)assertWriteEnabled(true, true);
    m_viewInfo.m_ucs.elevation = elevation;
    setChangeFlags(kUcsChanged);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::setUcs(const KtGePoint3d &origin,
                                                         const KtGeVector3d &xAxis,
                                                         const KtGeVector3d &yAxis)
{
    // Only the directions count: (2, 0, 0) and (0, 5, 0) are stored as (1, 0, 0) and (0, 1, 0).
    // Axes that are not perpendicular, such as (1, 0, 0) and (1, 1, 0), are refused before
    // anything is written.
    const KtGeVector3d x = xAxis.normal();
    const KtGeVector3d y = yAxis.normal();
    if (!x.isPerpendicularTo(y))
        return Tavo::eInvalidAxis;
    (void)assertWriteEnabled(true, true);
    KtDbViewUcsPart &ucs = m_viewInfo.m_ucs;
    ucs.origin = origin;
    ucs.xAxis = x;
    ucs.yAxis = y;
    // A free frame belongs to no named UCS and no base, so the old links go; otherwise ucsName and
    // isUcsOrthographic would describe the former UCS. The other overloads call this one and have
    // to write their own links afterwards.
    ucs.baseUcsId = KtDbObjectId();
    ucs.namedUcsId = KtDbObjectId();
    ucs.orthoType = 0;
    setChangeFlags(kUcsChanged);
    m_ucsPresent = true;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::setUcs(KtDb::OrthographicView view)
{
    KtDbDatabase *db = database();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    (void)assertWriteEnabled(true, true);
    KtGePoint3d origin(0.0, 0.0, 0.0);
    KtGeVector3d xAxis(0.0, 0.0, 0.0);
    KtGeVector3d yAxis(0.0, 0.0, 0.0);
    const bool model = isModelView();
    if (model)
        ktdbUCSBASE(db, view, origin, xAxis, yAxis);
    else
        ktdbPUCSBASE(db, view, origin, xAxis, yAxis);
    (void)setUcs(origin, xAxis, yAxis);
    // These two must follow the call above, which resets both. The base id is stored along with
    // the view because isUcsOrthographic later compares it with the database's current base.
    m_viewInfo.m_ucs.orthoType = static_cast<std::int16_t>(view);
    m_viewInfo.m_ucs.baseUcsId = model ? db->ucsBase() : db->pucsBase();
    setChangeFlags(kUcsChanged);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbAbstractViewTableRecordImp::setUcs(const KtDbObjectId &ucsId)
{
    KtDbObject *object = nullptr;
    const Tavo::ErrorStatus es = ktdbOpenKtDbObject(object, ucsId, KtDb::kForRead);
    if (es != Tavo::eOk)
        return es;
    if (object == nullptr)
        return Tavo::eNotThatKindOfClass;
    KtDbUCSTableRecord *record = KtDbUCSTableRecord::cast(object);
    // The object was opened although it is of another class, so it has to be closed before the
    // error is returned.
    if (record == nullptr) {
        (void)object->close();
        return Tavo::eNotThatKindOfClass;
    }
    (void)setUcs(record->origin(), record->xAxis(), record->yAxis());
    (void)record->close();
    // Written after the frame, since the overload above clears namedUcsId. The origin and axes are
    // copies: later edits of the UCS record do not reach this view by themselves.
    m_viewInfo.m_ucs.namedUcsId = ucsId;
    m_viewInfo.m_ucs.baseUcsId = KtDbObjectId();
    setChangeFlags(kUcsChanged);
    m_ucsPresent = true;
    return Tavo::eOk;
}

bool KtDbAbstractViewTableRecordImp::isViewOrthographic(KtDb::OrthographicView &view) const
{
    assertReadEnabled();

    struct Axis
    {
        KtGeVector3d direction;
        KtDb::OrthographicView view;
    };

    // The six directions are world axes, whatever the base UCS is, and they have length one. The
    // stored direction is compared as it is, without being normalised here. Each points from the
    // target towards the viewer: the top view looks from +Z, the front view from -Y.
    const Axis axes[] = {
            {KtGeVector3d(0, 0, 1), KtDb::kTopView},    {KtGeVector3d(0, 0, -1), KtDb::kBottomView},
            {KtGeVector3d(-1, 0, 0), KtDb::kLeftView},  {KtGeVector3d(1, 0, 0), KtDb::kRightView},
            {KtGeVector3d(0, -1, 0), KtDb::kFrontView}, {KtGeVector3d(0, 1, 0), KtDb::kBackView}};
    for (const Axis &axis : axes) {
        if (m_viewInfo.dirFromTarget().isEqualTo(axis.direction)) {
            view = axis.view;
            return true;
        }
    }
    // Written on failure too, as setViewDirection stores view without looking at the return value.
    view = KtDb::kNonOrthoView;
    return false;
}

// ---- Orthographic frames --------------------------------------------------------------------

void ktdbToOrthoAxes(KtDb::OrthographicView view, KtGeVector3d &xAxis, KtGeVector3d &yAxis)
{
    const KtGeVector3d x = xAxis;
    const KtGeVector3d y = yAxis;
    // Must be computed before the switch, because both axes are outputs as well and get
    // overwritten there.
    const KtGeVector3d z = x.crossProduct(y);
    // In each case the new X and Y axes span the view plane and their cross product points at the
    // viewer. With world axes, the front view gets X (1, 0, 0) and Y (0, 0, 1), whose product is
    // (0, -1, 0); the left view gets X (0, -1, 0) and Y (0, 0, 1), giving (-1, 0, 0). These match
    // the directions in isViewOrthographic. The top view and unknown values keep the axes.
    switch (view) {
    case KtDb::kBottomView:
        xAxis = -x;
        yAxis = y;
        break;
    case KtDb::kFrontView:
        xAxis = x;
        yAxis = z;
        break;
    case KtDb::kBackView:
        xAxis = -x;
        yAxis = z;
        break;
    case KtDb::kLeftView:
        xAxis = -y;
        yAxis = z;
        break;
    case KtDb::kRightView:
        xAxis = y;
        yAxis = z;
        break;
    default:
        break;
    }
}

namespace {
void abstractViewBaseFrame(KtDbDatabase *db, bool paper, KtDb::OrthographicView view,
                           KtGePoint3d &origin, KtGeVector3d &xAxis, KtGeVector3d &yAxis)
{
    // Without a database the axes passed in serve as the base frame and are only turned to the
    // view, while origin keeps its value. With one, both axes and origin are overwritten, so their
    // values on entry do not matter.
    if (db != nullptr) {
        bool fromRecord = false;
        const KtDbObjectId baseId = paper ? db->pucsBase() : db->ucsBase();
        KtDbObject *object = nullptr;
        if (!baseId.isNull() && ktdbOpenKtDbObject(object, baseId, KtDb::kForRead) == Tavo::eOk) {
            KtDbUCSTableRecord *record = KtDbUCSTableRecord::cast(object);
            if (record != nullptr) {
                // The orthographic UCS's absolute origin for the view, the base's axes.
                origin = record->ucsBaseOrigin(view);
                xAxis = record->xAxis();
                yAxis = record->yAxis();
                fromRecord = true;
            }
            (void)object->close();
        }
        // Reached when no base is set, when it cannot be opened or when it is not a UCS record;
        // the world axes then serve with the database's own origin for this view.
        if (!fromRecord) {
            origin = paper ? db->worldPucsBaseOrigin(view) : db->worldUcsBaseOrigin(view);
            xAxis = KtGeVector3d::kXAxis;
            yAxis = KtGeVector3d::kYAxis;
        }
    }
    // The axes so far are those of the base, the same for all views; the origin was already chosen
    // for the view and is not turned.
    ktdbToOrthoAxes(view, xAxis, yAxis);
}
} // namespace

void ktdbUCSBASE(KtDbDatabase *db, KtDb::OrthographicView view, KtGePoint3d &origin,
                 KtGeVector3d &xAxis, KtGeVector3d &yAxis)
{
    abstractViewBaseFrame(db, false, view, origin, xAxis, yAxis);
}

void ktdbPUCSBASE(KtDbDatabase *db, KtDb::OrthographicView view, KtGePoint3d &origin,
                  KtGeVector3d &xAxis, KtGeVector3d &yAxis)
{
    abstractViewBaseFrame(db, true, view, origin, xAxis, yAxis);
}

// ---- The tone-operator xrecord --------------------------------------------------------------

namespace {
constexpr const wchar_t *kToneOperatorKey = L"ADSK_XREC_TONE_OPERATOR_INFO";
} // namespace

bool ktdbComposeToneOperatorsInfoXRecord(const KtDbObject *object,
                                         KtGiToneOperatorParameters &params, double *value)
{
    if (object == nullptr)
        return false;
    KtDbObject *opened = nullptr;
    const KtDbObjectId dictionaryId = object->extensionDictionary();
    if (dictionaryId.isNull()
        || ktdbOpenKtDbObject(opened, dictionaryId, KtDb::kForRead) != Tavo::eOk)
        return false;
    KtDbObject *entry = nullptr;
    if (const KtDbDictionary *dictionary = KtDbDictionary::cast(opened))
        (void)dictionary->getAt(kToneOperatorKey, entry, KtDb::kForRead);
    (void)opened->close();
    KtDbXrecord *xrecord = KtDbXrecord::cast(entry);
    // The entry stays open after its dictionary is closed, so an entry of another class still has
    // to be closed here.
    if (xrecord == nullptr) {
        if (entry != nullptr)
            (void)entry->close();
        return false;
    }
    // The chain outlives the closed xrecord and is released at the end. An empty chain still
    // returns true, with params unchanged.
    resbuf *chain = nullptr;
    (void)xrecord->rbChain(&chain, object->database());
    (void)xrecord->close();

    // Colour codes only change this working copy; params gets it when code 291 arrives. So 62 and
    // 420 must come before 291 in the chain, and a chain without 291 leaves the white colour
    // alone. Settings whose codes are absent keep the caller's values as well.
    KtCmColor working = params.whiteColor();
    for (const resbuf *rb = chain; rb != nullptr; rb = rb->rbnext) {
        switch (rb->restype) {
        case 40:
            if (value != nullptr)
                *value = rb->resval.rreal;
            break;
        case 41:
            params.setBrightness(rb->resval.rreal);
            break;
        case 42:
            params.setContrast(rb->resval.rreal);
            break;
        case 43:
            params.setMidTones(rb->resval.rreal);
            break;
        case 70:
            params.setIsActive(rb->resval.rint != 0);
            break;
        case 71:
            params.setChromaticAdaptation(rb->resval.rint != 0);
            break;
        case 72:
            params.setColorDifferentiation(rb->resval.rint != 0);
            break;
        case 73:
            params.setProcessBackground(rb->resval.rint != 0);
            break;
        case 74:
            params.setExteriorDaylight(rb->resval.rint);
            break;
        case 62:
            // An index the colour cannot hold leaves the working colour as it was.
            (void)working.setColorIndex(static_cast<unsigned short>(rb->resval.rint));
            break;
        // The mask drops whatever is in the top byte, and the colour method takes its place:
        // 0x00FF8000 keeps FF8000 as its three colour bytes. Coming after 62, this replaces the
        // index colour.
        case 420:
            (void)working.setColor(static_cast<unsigned int>(KtCmEntityColor::kByColor) << 24
                                   | (static_cast<std::uint32_t>(rb->resval.rlong) & 0xFFFFFFu));
            break;
        case 291:
            params.setWhiteColor(working);
            break;
        default:
            break;
        }
    }
    (void)ktutRelRb(chain);
    return true;
}

Tavo::ErrorStatus ktdbDecomposeToneOperatorsInfoXRecord(KtDbObject *object,
                                                        const KtGiToneOperatorParameters &params,
                                                        double value)
{
    if (object == nullptr)
        return Tavo::eNullPtr;
    KtDbDatabase *db = object->database();
    if (db == nullptr)
        return Tavo::eNoDatabase;
    const KtCmColor white = params.whiteColor();
    const bool trueColor = white.colorMethod() == KtCmEntityColor::kByColor;
    // The order matters to the reader: 62 comes before 420 so that a true colour wins over its
    // index, and 291 follows both because it applies the colour. The reader looks only at the
    // presence of 291, not at its value 0. The flags are written as 1 or 0, and RB_NONE ends the
    // list.
    resbuf *chain = ktutBuildList(
            70, params.isActive() ? 1 : 0, 40, value, 71, params.chromaticAdaptation() ? 1 : 0, 72,
            params.colorDifferentiation() ? 1 : 0, 62, static_cast<int>(white.colorIndex()), 420,
            static_cast<int>(white.color() & 0xFFFFFFu), 291, 0, 73,
            params.processBackground() ? 1 : 0, 41, params.brightness(), 42, params.contrast(), 43,
            params.midTones(), 74, static_cast<int>(params.exteriorDaylight()), RB_NONE);
    if (chain == nullptr)
        return Tavo::eOutOfMemory;
    if (!trueColor) {
        // The low bits of an index colour's word are its index, not a colour: read back as red,
        // green and blue they would turn the colour into another. Only a true colour keeps 420.
        for (resbuf *rb = chain; rb->rbnext != nullptr; rb = rb->rbnext) {
            if (rb->rbnext->restype != 420)
                continue;
            // Unlinking needs the item before it, hence the search by rbnext; the head has code 70
            // and is never the one sought. The item is cut loose before its release, which would
            // otherwise free the rest of the chain with it.
            resbuf *item = rb->rbnext;
            rb->rbnext = item->rbnext;
            item->rbnext = nullptr;
            (void)ktutRelRb(item);
            break;
        }
    }
    KtDbXrecord *xrecord = createXrecord(object, kToneOperatorKey);
    // The chain still belongs to this function, so it is released on this path too.
    if (xrecord == nullptr) {
        (void)ktutRelRb(chain);
        return Tavo::eNullObjectPointer;
    }
    // The status is kept while the chain is released and the xrecord closed, so both happen even
    // when storing fails.
    const Tavo::ErrorStatus es = xrecord->setFromRbChain(*chain, db);
    (void)ktutRelRb(chain);
    (void)xrecord->close();
    return es;
}
