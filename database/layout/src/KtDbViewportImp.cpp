// The data of a paper-space viewport: frame, view, grid and snap, UCS, frozen layers, rendering
// settings and the status word.

#include "KtDbViewportImp.h"

#include "KtDbAnnotationScale.h"
#include "KtDbDwgFiler.h"
#include "KtDbGuid.h"
#include "KtGeContext.h"
#include "PvDbNameCopy.h"

#include <cmath>

namespace {
constexpr _GUID kViewportClassId = {
        0x8C0B7420, 0x34D1, 0x4D2B, {0xB1, 0xA9, 0x46, 0x92, 0xCD, 0x26, 0xA3, 0x1E}};

// The ratio of each standard scale (paper units per model unit), by its value; 0 and 1 have
// none.
const double kViewportScaleRatios[35] = {
        0.0,        0.0,        1.0,        0.5,        0.25,      0.2,         0.125,
        0.1,        0.0625,     0.05,       1.0 / 30.0, 0.025,     0.02,        0.01,
        2.0,        4.0,        8.0,        10.0,       100.0,     1.0 / 1536., 1.0 / 768.,
        1.0 / 384., 1.0 / 192., 1.0 / 128., 1.0 / 96.,  1.0 / 64., 1.0 / 48.,   1.0 / 32.,
        1.0 / 24.,  1.0 / 16.,  1.0 / 12.,  1.0 / 8.,   1.0 / 4.,  1.0 / 2.,    1.0};

// The values standardScale answers, in the order they are tried; 29 and 31 to 34 repeat the
// ratios of 8, 6, 4, 3 and 2 and are never answered.
const int kViewportScaleOrder[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                   16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 30};
} // namespace

const wchar_t *const KtDbViewportImp::kAnnoScaleKey = L"ADSK_XREC_VTR_ANNOSCALE_DATA";
const wchar_t *const KtDbViewportImp::kOldAnnoScaleKey = L"ASDK_XREC_ANNOTATION_SCALE_INFO";

KtDbViewportImp::KtDbViewportImp(KtDbObject *facade) : KtDbEntityImp(facade) {}

KtDbViewportImp::~KtDbViewportImp()
{
    // Both names are arrays owned by this object. Deleting a null pointer does nothing, so names
    // that were never set need no test.
    delete[] m_plotStyleSheet;
    delete[] m_effectivePlotStyleSheet;
}

// Opens the object for writing and adds marks to those already pending, so marks from several
// setters build up. Setters call it before they touch a field. They pass 0 when the change needs
// no mark, or when they decide on the mark after comparing values.
void KtDbViewportImp::assertWriteWith(std::uint8_t changeBits)
{
    (void)assertWriteEnabled(true, true);
    m_changeBits |= changeBits;
}

// Frame and view.

KtGePoint3d KtDbViewportImp::centerPoint() const
{
    assertReadEnabled();
    return m_centerPoint;
}

// Marks the view even if the point is the same as before. Unlike setViewDirection, this setter
// does not compare.
Tavo::ErrorStatus KtDbViewportImp::setCenterPoint(const KtGePoint3d &point)
{
    assertWriteWith(kViewChanged);
    m_centerPoint = point;
    return Tavo::eOk;
}

double KtDbViewportImp::width() const
{
    assertReadEnabled();
    return m_width;
}

Tavo::ErrorStatus KtDbViewportImp::setWidth(double width)
{
    assertWriteWith(0);
    m_width = width;
    return Tavo::eOk;
}

double KtDbViewportImp::height() const
{
    assertReadEnabled();
    return m_height;
}

// The scale is not stored but derived from this height and the view height, so a new height
// changes it: with a view height of 40, going from 10 to 20 moves the scale from 0.25 to 0.5.
Tavo::ErrorStatus KtDbViewportImp::setHeight(double height)
{
    assertWriteWith(0);
    m_height = height;
    return Tavo::eOk;
}

KtGePoint3d KtDbViewportImp::viewTarget() const
{
    assertReadEnabled();
    return m_viewTarget;
}

Tavo::ErrorStatus KtDbViewportImp::setViewTarget(const KtGePoint3d &target)
{
    assertWriteWith(kViewChanged);
    m_viewTarget = target;
    return Tavo::eOk;
}

KtGeVector3d KtDbViewportImp::viewDirection() const
{
    assertReadEnabled();
    return m_viewDirection;
}

Tavo::ErrorStatus KtDbViewportImp::setViewDirection(const KtGeVector3d &direction)
{
    assertWriteWith(0);
    // The comparison works within the geometry library's tolerance. A direction that close to the
    // present one is not stored and sets no marks, though the object has been opened for writing
    // by then.
    if (!direction.isEqualTo(m_viewDirection)) {
        m_viewDirection = direction;
        m_changeBits |= kViewChanged | kDirectionChanged;
    }
    return Tavo::eOk;
}

// The caller's view is set in either case; the result tells whether it names an orthographic view,
// which any type other than 0 does.
bool KtDbViewportImp::isViewOrthographic(KtDb::OrthographicView &view) const
{
    assertReadEnabled();
    view = static_cast<KtDb::OrthographicView>(m_orthographicType);
    return m_orthographicType != 0;
}

double KtDbViewportImp::viewHeight() const
{
    assertReadEnabled();
    return m_viewHeight;
}

Tavo::ErrorStatus KtDbViewportImp::setViewHeight(double height)
{
    assertWriteWith(kViewChanged);
    m_viewHeight = height;
    return Tavo::eOk;
}

KtGePoint2d KtDbViewportImp::viewCenter() const
{
    assertReadEnabled();
    return m_viewCenter;
}

Tavo::ErrorStatus KtDbViewportImp::setViewCenter(const KtGePoint2d &center)
{
    assertWriteWith(kViewChanged);
    m_viewCenter = center;
    return Tavo::eOk;
}

double KtDbViewportImp::twistAngle() const
{
    assertReadEnabled();
    return m_twistAngle;
}

Tavo::ErrorStatus KtDbViewportImp::setTwistAngle(double angle)
{
    assertWriteWith(kViewChanged);
    m_twistAngle = angle;
    return Tavo::eOk;
}

double KtDbViewportImp::lensLength() const
{
    assertReadEnabled();
    return m_lensLength;
}

Tavo::ErrorStatus KtDbViewportImp::setLensLength(double length)
{
    assertWriteWith(kViewChanged);
    m_lensLength = length;
    return Tavo::eOk;
}

double KtDbViewportImp::frontClipDistance() const
{
    assertReadEnabled();
    return m_frontClipDistance;
}

Tavo::ErrorStatus KtDbViewportImp::setFrontClipDistance(double distance)
{
    assertWriteWith(0);
    m_frontClipDistance = distance;
    return Tavo::eOk;
}

double KtDbViewportImp::backClipDistance() const
{
    assertReadEnabled();
    return m_backClipDistance;
}

Tavo::ErrorStatus KtDbViewportImp::setBackClipDistance(double distance)
{
    assertWriteWith(0);
    m_backClipDistance = distance;
    return Tavo::eOk;
}

// Paper units per model unit: a frame 10 high that shows 40 units of the model has the scale 0.25.
double KtDbViewportImp::customScale() const
{
    assertReadEnabled();
    return m_height / m_viewHeight;
}

Tavo::ErrorStatus KtDbViewportImp::setCustomScale(double scale)
{
    // Written as a negated comparison so that NaN is refused along with zero, negative and tiny
    // values. The test precedes the write, and a refused scale leaves the object untouched.
    if (!(scale > 1e-10))
        return Tavo::eInvalidInput;
    assertWriteWith(kViewChanged);
    // The frame keeps its size and the view height gives way: a height of 10 with scale 0.5 makes
    // the view 20 high.
    m_viewHeight = m_height / scale;
    return Tavo::eOk;
}

// Finds the standard scale that matches the present ratio, and answers kCustomScale if none does.
// Nothing records which scale was set, so a value whose ratio occurs twice may come back as its
// twin: after setting 33, the answer is 3, as both stand for 0.5.
KtDbViewport::StandardScaleType KtDbViewportImp::standardScale() const
{
    assertReadEnabled();
    const double ratio = m_height / m_viewHeight;
    for (int value : kViewportScaleOrder) {
        // The tolerance is absolute. The two closest ratios in the list, 0.01 and 1/96, are about
        // 0.0004 apart, so no more than one entry can match.
        if (std::fabs(ratio - kViewportScaleRatios[value]) <= 1e-10)
            return static_cast<KtDbViewport::StandardScaleType>(value);
    }
    return KtDbViewport::kCustomScale;
}

Tavo::ErrorStatus KtDbViewportImp::setStandardScale(KtDbViewport::StandardScaleType scale)
{
    const int value = static_cast<int>(scale);
    // Refuses the custom value, which has no ratio to apply, and anything outside the table, so
    // the index below stays within its 35 entries.
    if (value == KtDbViewport::kCustomScale || value < 0 || value > KtDbViewport::k1ft_1ft)
        return Tavo::eInvalidInput;
    assertWriteWith(kViewChanged);
    // Scale to fit has no ratio either and would divide by zero. It is accepted, but the view
    // height stays as it is.
    if (value != KtDbViewport::kScaleToFit)
        m_viewHeight = m_height / kViewportScaleRatios[value];
    return Tavo::eOk;
}

// Sets the whole view in one call. The unnamed fourth argument is not used.
Tavo::ErrorStatus KtDbViewportImp::setViewportScene(const KtGePoint3d &target,
                                                    const KtGeVector3d &direction,
                                                    const KtGePoint2d &viewCenter, double,
                                                    double viewHeight, double twist)
{
    assertWriteWith(0);
    m_viewTarget = target;
    m_viewDirection = direction;
    m_viewCenter = viewCenter;
    m_viewHeight = viewHeight;
    m_twistAngle = twist;
    // Clears every pending mark, including those that earlier setters left, so the new view is not
    // reported as a change.
    m_changeBits = 0;
    return Tavo::eOk;
}

// Status flags.

bool KtDbViewportImp::statusBit(std::int32_t bit) const
{
    assertReadEnabled();
    return (m_status & bit) != 0;
}

// Compares the present word with the one about to replace it, so it has to be called before
// m_status is assigned. Exclusive or leaves just the bits that differ: turning the grid on or off
// marks grid and snap, while setting it to what it was marks nothing.
void KtDbViewportImp::noteStatusChange(std::int32_t newFlags)
{
    const std::int32_t changed = m_status ^ newFlags;
    if (changed & (kUcsIconVisible | kUcsIconAtOrigin))
        m_changeBits |= kUcsChanged;
    if (changed & kGridOn)
        m_changeBits |= kGridSnapChanged;
}

// Changes the given bit and leaves the rest of the word alone. The marks depend on which bit is
// passed, not on whether its value changes, so switching on a grid that is already on still marks
// grid and snap.
Tavo::ErrorStatus KtDbViewportImp::setStatusBit(std::int32_t bit, bool on)
{
    recordStatusFlagModify();
    const std::int32_t flags = on ? (m_status | bit) : (m_status & ~bit);
    // Every form of the icon bits marks the UCS; turning the grid on marks grid and snap.
    if (bit == kUcsIconVisible || bit == kUcsIconAtOrigin)
        m_changeBits |= kUcsChanged;
    if (bit == kGridOn && on)
        m_changeBits |= kGridSnapChanged;
    if (bit == kOff)
        m_changeBits |= kViewChanged;
    m_status = flags;
    return Tavo::eOk;
}

int KtDbViewportImp::statusFlags() const
{
    assertReadEnabled();
    return m_status;
}

// Replaces the whole word. The order is fixed: first the old word goes to undo, then old and new
// are compared, and only then is the new one stored.
Tavo::ErrorStatus KtDbViewportImp::setStatusFlags(int flags)
{
    recordStatusFlagModify();
    noteStatusChange(flags);
    m_status = flags;
    return Tavo::eOk;
}

// Prepares a change of the status word. If a partial undo record can be started, it holds this one
// word instead of the whole viewport; if not, the object is opened for writing in the ordinary
// way. Callers must run it before they change m_status, or undo would bring back the new value.
void KtDbViewportImp::recordStatusFlagModify()
{
    if (KtDbDwgFiler *filer =
                beginPartialUndoRecord(KtDbViewport::desc(), kUndoStatusFlags, false)) {
        (void)filer->writeInt32(m_status);
        return;
    }
    (void)assertWriteEnabled(false, true);
}

// Grid and snap.

unsigned short KtDbViewportImp::circleSides() const
{
    assertReadEnabled();
    return m_circleSides;
}

Tavo::ErrorStatus KtDbViewportImp::setCircleSides(unsigned short sides)
{
    assertWriteWith(0);
    // An equal number sets no mark. A mark would stand for a change in how finely circles are
    // drawn, and there is none.
    if (sides != m_circleSides) {
        m_circleSides = sides;
        m_changeBits |= kCircleSidesChanged;
    }
    return Tavo::eOk;
}

unsigned short KtDbViewportImp::gridMajor() const
{
    assertReadEnabled();
    return m_gridMajor;
}

Tavo::ErrorStatus KtDbViewportImp::setGridMajor(unsigned short major)
{
    assertWriteWith(0);
    m_gridMajor = major;
    return Tavo::eOk;
}

KtGeVector2d KtDbViewportImp::gridIncrement() const
{
    assertReadEnabled();
    return m_gridIncrement;
}

Tavo::ErrorStatus KtDbViewportImp::setGridIncrement(const KtGeVector2d &increment)
{
    assertWriteWith(kGridSnapChanged);
    m_gridIncrement = increment;
    return Tavo::eOk;
}

double KtDbViewportImp::snapAngle() const
{
    assertReadEnabled();
    return m_snapAngle;
}

Tavo::ErrorStatus KtDbViewportImp::setSnapAngle(double angle)
{
    assertWriteWith(kGridSnapChanged);
    m_snapAngle = angle;
    return Tavo::eOk;
}

KtGePoint2d KtDbViewportImp::snapBasePoint() const
{
    assertReadEnabled();
    return m_snapBasePoint;
}

Tavo::ErrorStatus KtDbViewportImp::setSnapBasePoint(const KtGePoint2d &base)
{
    assertWriteWith(kGridSnapChanged);
    m_snapBasePoint = base;
    return Tavo::eOk;
}

KtGeVector2d KtDbViewportImp::snapIncrement() const
{
    assertReadEnabled();
    return m_snapIncrement;
}

Tavo::ErrorStatus KtDbViewportImp::setSnapIncrement(const KtGeVector2d &increment)
{
    assertWriteWith(kGridSnapChanged);
    m_snapIncrement = increment;
    return Tavo::eOk;
}

unsigned short KtDbViewportImp::snapIsoPair() const
{
    assertReadEnabled();
    return m_snapIsoPair;
}

Tavo::ErrorStatus KtDbViewportImp::setSnapIsoPair(unsigned short pair)
{
    assertWriteWith(kGridSnapChanged);
    m_snapIsoPair = pair;
    return Tavo::eOk;
}

// Sets the three switches and all the grid and snap values together. The other bits of the status
// word are kept.
Tavo::ErrorStatus KtDbViewportImp::setViewportGridAndSnap(bool gridOn,
                                                          const KtGeVector2d &gridIncrement,
                                                          bool snapOn, bool isometric,
                                                          const KtGeVector2d &snapIncrement,
                                                          const KtGePoint2d &snapBase,
                                                          double snapAngle, short isoPair)
{
    (void)assertWriteEnabled(true, true);
    // Works on m_status directly, because the object has already been opened for writing as a
    // whole and a status record for each bit is not needed.
    const auto apply = [this](std::int32_t bit, bool on) {
        m_status = on ? (m_status | bit) : (m_status & ~bit);
    };
    apply(kGridOn, gridOn);
    apply(kSnapOn, snapOn);
    apply(kIsometricSnap, isometric);
    m_gridIncrement = gridIncrement;
    m_snapIncrement = snapIncrement;
    m_snapBasePoint = snapBase;
    m_snapAngle = snapAngle;
    m_snapIsoPair = static_cast<std::uint16_t>(isoPair);
    return Tavo::eOk;
}

// UCS.

Tavo::ErrorStatus KtDbViewportImp::getUcs(KtGePoint3d &origin, KtGeVector3d &xAxis,
                                          KtGeVector3d &yAxis) const
{
    assertReadEnabled();
    origin = m_ucsOrigin;
    xAxis = m_ucsXAxis;
    yAxis = m_ucsYAxis;
    return Tavo::eOk;
}

// Stores the axes as unit vectors, whatever length they are given in: (2,0,0) and (0,5,0) become
// (1,0,0) and (0,1,0).
Tavo::ErrorStatus KtDbViewportImp::setUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                          const KtGeVector3d &yAxis)
{
    KtGeVector3d x = xAxis;
    KtGeVector3d y = yAxis;
    x.normalize();
    y.normalize();
    // Checked on the local copies before the object is opened for writing, so a skewed pair of
    // axes leaves the old UCS in place.
    if (!x.isPerpendicularTo(y))
        return Tavo::eInvalidAxis;
    assertWriteWith(kUcsChanged);
    m_ucsOrigin = origin;
    m_ucsXAxis = x;
    m_ucsYAxis = y;
    // Axes given directly belong to no named or base UCS and to no orthographic type. All three
    // are cleared, or they would go on describing the former UCS. From then on isViewOrthographic
    // answers false.
    m_ucsNameId = KtDbObjectId();
    m_ucsBaseId = KtDbObjectId();
    m_orthographicType = 0;
    return Tavo::eOk;
}

// The world axes are perpendicular unit vectors, so setUcs accepts them and its result needs no
// check. The named and base UCS are cleared along the way.
Tavo::ErrorStatus KtDbViewportImp::setUcsToWorld()
{
    (void)setUcs(KtGePoint3d::kOrigin, KtGeVector3d::kXAxis, KtGeVector3d::kYAxis);
    return Tavo::eOk;
}

KtDbObjectId KtDbViewportImp::ucsName() const
{
    assertReadEnabled();
    return m_ucsNameId;
}

KtDbObjectId KtDbViewportImp::ucsBaseId() const
{
    assertReadEnabled();
    return m_ucsBaseId;
}

double KtDbViewportImp::elevation() const
{
    assertReadEnabled();
    return m_elevation;
}

Tavo::ErrorStatus KtDbViewportImp::setElevation(double elevation)
{
    assertWriteWith(0);
    // Differences of up to 1e-10 count as no change and are not stored: 5.00000000005 leaves an
    // elevation of 5 as it is and sets no mark.
    if (std::fabs(elevation - m_elevation) > 1e-10) {
        m_elevation = elevation;
        m_changeBits |= kUcsChanged;
    }
    return Tavo::eOk;
}

bool KtDbViewportImp::isUcsSavedWithViewport() const
{
    assertReadEnabled();
    return m_ucsPerViewport;
}

Tavo::ErrorStatus KtDbViewportImp::setUcsPerViewport(bool perViewport)
{
    assertWriteWith(0);
    m_ucsPerViewport = perViewport;
    return Tavo::eOk;
}

bool KtDbViewportImp::ucsIconAtUcsOrigin() const
{
    assertReadEnabled();
    return m_ucsIconAtUcsOrigin;
}

Tavo::ErrorStatus KtDbViewportImp::setUcsIconAtUcsOrigin(bool on)
{
    assertWriteWith(0);
    m_ucsIconAtUcsOrigin = on;
    return Tavo::eOk;
}

KtDb::OrthographicView KtDbViewportImp::orthographicType() const
{
    assertReadEnabled();
    return static_cast<KtDb::OrthographicView>(m_orthographicType);
}

// Frozen layers.

int KtDbViewportImp::frozenIndexOf(const KtDbObjectId &layer) const
{
    // A linear search that gives the first match, or -1 for a layer that is not in the list. It
    // makes no access check itself; that is left to its callers.
    for (int i = 0; i < m_frozenLayers.length(); ++i) {
        if (m_frozenLayers[i] == layer)
            return i;
    }
    return -1;
}

// Adds each layer once. The search also sees the ids appended earlier in the same call, so with A
// frozen, the input A, B, B gives A, B.
Tavo::ErrorStatus KtDbViewportImp::freezeLayersInViewport(const KtArray<KtDbObjectId> &layers)
{
    assertWriteWith(0);
    for (int i = 0; i < layers.length(); ++i) {
        if (frozenIndexOf(layers[i]) < 0)
            m_frozenLayers.push_back(KtDbHardPointerId(layers[i]));
    }
    return Tavo::eOk;
}

// Layers that are not frozen are passed over without an error. removeFrozenLayerFormLayerList is
// the variant that reports them.
Tavo::ErrorStatus KtDbViewportImp::thawLayersInViewport(const KtArray<KtDbObjectId> &layers)
{
    assertWriteWith(0);
    for (int i = 0; i < layers.length(); ++i) {
        const int at = frozenIndexOf(layers[i]);
        if (at >= 0)
            m_frozenLayers.removeAt(at);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportImp::thawAllLayersInViewport()
{
    assertWriteWith(0);
    m_frozenLayers.setLogicalLength(0);
    return Tavo::eOk;
}

// Looks in the stored list as it is, so an erased layer still counts as frozen here although
// getFrozenLayerList leaves it out.
bool KtDbViewportImp::isLayerFrozenInViewport(const KtDbObjectId &layer) const
{
    assertReadEnabled();
    return frozenIndexOf(layer) >= 0;
}

// Appends to the caller's array and keeps what it already holds, so a caller who wants only these
// layers has to pass an empty one.
Tavo::ErrorStatus KtDbViewportImp::getFrozenLayerList(KtArray<KtDbObjectId> &layers) const
{
    assertReadEnabled();
    // Makes room for the largest possible result at once. With 2 ids already in the array and 5
    // frozen layers, one of them erased, there is room for 7 and the length ends at 6.
    layers.setPhysicalLength(layers.length() + static_cast<int>(m_frozenLayers.length()));
    for (const KtDbHardPointerId &id : m_frozenLayers) {
        if (!id.isErased())
            layers.append(id);
    }
    return Tavo::eOk;
}

// Takes out a single layer and tells a null id apart from one that is not in the list. Both are
// refused before the object is opened for writing.
Tavo::ErrorStatus KtDbViewportImp::removeFrozenLayerFormLayerList(const KtDbObjectId &layer)
{
    if (layer.isNull())
        return Tavo::eNullObjectId;
    const int at = frozenIndexOf(layer);
    if (at < 0)
        return Tavo::eKeyNotFound;
    assertWriteWith(0);
    m_frozenLayers.removeAt(at);
    return Tavo::eOk;
}

// Clip entity.

KtDbObjectId KtDbViewportImp::nonRectClipEntityId() const
{
    assertReadEnabled();
    return m_clipEntityId;
}

// Rendering, lighting and plotting.

KtDbAbstractViewTableRecord::RenderMode KtDbViewportImp::renderMode() const
{
    assertReadEnabled();
    return static_cast<KtDbAbstractViewTableRecord::RenderMode>(m_renderMode);
}

Tavo::ErrorStatus KtDbViewportImp::setRenderMode(KtDbAbstractViewTableRecord::RenderMode mode)
{
    assertWriteWith(kRenderModeChanged);
    // Held in one byte, the width in which the DWG record and DXF group 281 carry it.
    m_renderMode = static_cast<std::uint8_t>(mode);
    return Tavo::eOk;
}

KtDbObjectId KtDbViewportImp::visualStyle() const
{
    assertReadEnabled();
    return m_visualStyleId;
}

Tavo::ErrorStatus KtDbViewportImp::setVisualStyle(KtDbObjectId id)
{
    assertWriteWith(0);
    m_visualStyleId = id;
    return Tavo::eOk;
}

KtDbObjectId KtDbViewportImp::background() const
{
    assertReadEnabled();
    return m_backgroundId;
}

Tavo::ErrorStatus KtDbViewportImp::setBackground(KtDbObjectId id)
{
    assertWriteWith(0);
    m_backgroundId = id;
    return Tavo::eOk;
}

bool KtDbViewportImp::isDefaultLightingOn() const
{
    assertReadEnabled();
    return m_defaultLighting;
}

Tavo::ErrorStatus KtDbViewportImp::setDefaultLightingOn(bool on)
{
    assertWriteWith(0);
    m_defaultLighting = on;
    return Tavo::eOk;
}

KtGiViewportTraits::DefaultLightingType KtDbViewportImp::defaultLightingType() const
{
    assertReadEnabled();
    return static_cast<KtGiViewportTraits::DefaultLightingType>(m_defaultLightingType);
}

Tavo::ErrorStatus
KtDbViewportImp::setDefaultLightingType(KtGiViewportTraits::DefaultLightingType type)
{
    assertWriteWith(0);
    m_defaultLightingType = static_cast<std::uint8_t>(type);
    return Tavo::eOk;
}

double KtDbViewportImp::brightness() const
{
    assertReadEnabled();
    return m_brightness;
}

Tavo::ErrorStatus KtDbViewportImp::setBrightness(double brightness)
{
    assertWriteWith(0);
    m_brightness = brightness;
    return Tavo::eOk;
}

double KtDbViewportImp::contrast() const
{
    assertReadEnabled();
    return m_contrast;
}

Tavo::ErrorStatus KtDbViewportImp::setContrast(double contrast)
{
    assertWriteWith(0);
    m_contrast = contrast;
    return Tavo::eOk;
}

KtCmColor KtDbViewportImp::ambientLightColor() const
{
    assertReadEnabled();
    return m_ambientLightColor;
}

Tavo::ErrorStatus KtDbViewportImp::setAmbientLightColor(const KtCmColor &color)
{
    assertWriteWith(0);
    m_ambientLightColor = color;
    return Tavo::eOk;
}

KtDbObjectId KtDbViewportImp::sunId() const
{
    assertReadEnabled();
    return m_sunId;
}

KtDbViewport::ShadePlotType KtDbViewportImp::shadePlot() const
{
    assertReadEnabled();
    return static_cast<KtDbViewport::ShadePlotType>(m_shadePlot);
}

// Changes the type alone. An id set through the form with two arguments stays in place.
Tavo::ErrorStatus KtDbViewportImp::setShadePlot(KtDbViewport::ShadePlotType type)
{
    assertWriteWith(0);
    m_shadePlot = static_cast<std::int16_t>(type);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportImp::setShadePlot(KtDbViewport::ShadePlotType type,
                                                KtDbObjectId shadePlotId)
{
    assertWriteWith(0);
    m_shadePlot = static_cast<std::int16_t>(type);
    m_shadePlotId = shadePlotId;
    return Tavo::eOk;
}

KtDbObjectId KtDbViewportImp::shadePlotId() const
{
    assertReadEnabled();
    return m_shadePlotId;
}

// Has no field of its own: it is the reverse of plotWireframe, so the two cannot disagree.
bool KtDbViewportImp::plotAsRaster() const
{
    return !plotWireframe();
}

// Hands out a copy that belongs to the caller, who releases it with delete[], as this class does
// with its own copies.
Tavo::ErrorStatus KtDbViewportImp::plotStyleSheet(wchar_t *&name) const
{
    assertReadEnabled();
    name = pvDbNameCopy(m_plotStyleSheet);
    return Tavo::eOk;
}

// Lends the stored pointer without copying. It may be null, it must not be deleted by the caller,
// and it ends with the next setPlotStyleSheet or the next read of the object.
Tavo::ErrorStatus KtDbViewportImp::plotStyleSheet(const wchar_t *&name) const
{
    assertReadEnabled();
    name = m_plotStyleSheet;
    return Tavo::eOk;
}

// Lent in the same way; the array stays with this object and is released in its destructor.
Tavo::ErrorStatus KtDbViewportImp::effectivePlotStyleSheet(const wchar_t *&name) const
{
    assertReadEnabled();
    name = m_effectivePlotStyleSheet;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbViewportImp::setPlotStyleSheet(const wchar_t *name)
{
    assertWriteWith(0);
    // Copied before the old name is released, because the argument may be the very pointer that
    // plotStyleSheet lent out.
    wchar_t *copy = pvDbNameCopy(name);
    delete[] m_plotStyleSheet;
    m_plotStyleSheet = copy;
    return Tavo::eOk;
}

// Layout relations.

KtDbObjectId KtDbViewportImp::vxTableRecordId() const
{
    assertReadEnabled();
    return m_vxTableRecordId;
}

// Stores any id as given. dwgOutFields writes it only below version 24, and only when the
// viewport's owner is the paper space block.
Tavo::ErrorStatus KtDbViewportImp::setVxTableRecordId(KtDbObjectId id)
{
    assertWriteWith(0);
    m_vxTableRecordId = id;
    return Tavo::eOk;
}

void KtDbViewportImp::copied(const KtDbObject *, const KtDbObject *) {}

Tavo::ErrorStatus KtDbViewportImp::getClassID(_GUID *classId) const
{
    // A null pointer is accepted: nothing is stored, and the result is still eOk.
    if (classId)
        *classId = kViewportClassId;
    return Tavo::eOk;
}
