// The viewport facade and its runtime class.

#include "KtDbViewport.h"

#include "KtDbAnnotationScale.h"
#include "KtDbSystemInternals.h"
#include "KtDbViewportImp.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

namespace {
// Gives viewport entities their public interface, while the state and the logic live in a
// KtDbViewportImp object. An accessor looks that object up through viewportImpOf and passes
// arguments and results through unchanged, so values are not range-checked at this level. The
// on/off settings are kept as status bits, and a few of those bits are stored inverted. The
// default constructor attaches the implementation, and the accessors depend on it being there. The
// factory here feeds the runtime class registration, which lets a viewport be created without
// naming its C++ type.
KtRxObject *makeKtDbViewport()
{
    return new KtDbViewport;
}

// The cast is unchecked and relies on the attached implementation being a KtDbViewportImp or
// derived from it. Const methods get a const implementation, so a getter cannot call a setter by
// mistake.
const KtDbViewportImp *viewportImpOf(const KtDbViewport *viewport)
{
    return static_cast<const KtDbViewportImp *>(KtDbSystemInternals::getImpObject(viewport));
}

// Serves the non-const methods. Overload resolution picks between the two versions by the
// constness of the viewport pointer.
KtDbViewportImp *viewportImpOf(KtDbViewport *viewport)
{
    return static_cast<KtDbViewportImp *>(KtDbSystemInternals::getImpObject(viewport));
}
} // namespace

// Registers the runtime class with KtDbEntity as its parent and makeKtDbViewport as its factory.
// VIEWPORT is the entity's name in DXF files, so it is no free label.
KTRX_DEFINE_CLASS(KtDbViewport, KtDbEntity, L"AcDbViewport", L"AcDbEntity", 19, 0, 0,
                  makeKtDbViewport, L"VIEWPORT", L"VuzoduDED Classes")

KtDbViewport::KtDbViewport() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base starts with null internals because the implementation is given the address of this
    // object, which has to exist first. No accessor may be called before this line has run.
    KtDbSystemInternals::setImpObject(this, new KtDbViewportImp(this));
}

// For a caller that brings its own implementation. It must be a KtDbViewportImp or derived from
// it, as viewportImpOf does not check. After a null, one has to be attached before an accessor is
// used, as the default constructor does.
KtDbViewport::KtDbViewport(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbViewport::~KtDbViewport() = default;

KtGePoint3d KtDbViewport::centerPoint() const
{
    return viewportImpOf(this)->centerPoint();
}

// As in the setters that follow, the implementation's status is returned untouched. A caller that
// drops it cannot tell that a value was refused.
Tavo::ErrorStatus KtDbViewport::setCenterPoint(const KtGePoint3d &point)
{
    return viewportImpOf(this)->setCenterPoint(point);
}

double KtDbViewport::width() const
{
    return viewportImpOf(this)->width();
}

// The value is not checked here: a zero, a negative width or a NaN reaches the implementation as
// given.
Tavo::ErrorStatus KtDbViewport::setWidth(double width)
{
    return viewportImpOf(this)->setWidth(width);
}

double KtDbViewport::height() const
{
    return viewportImpOf(this)->height();
}

Tavo::ErrorStatus KtDbViewport::setHeight(double height)
{
    return viewportImpOf(this)->setHeight(height);
}

KtGePoint3d KtDbViewport::viewTarget() const
{
    return viewportImpOf(this)->viewTarget();
}

Tavo::ErrorStatus KtDbViewport::setViewTarget(const KtGePoint3d &target)
{
    return viewportImpOf(this)->setViewTarget(target);
}

KtGeVector3d KtDbViewport::viewDirection() const
{
    return viewportImpOf(this)->viewDirection();
}

Tavo::ErrorStatus KtDbViewport::setViewDirection(const KtGeVector3d &direction)
{
    return viewportImpOf(this)->setViewDirection(direction);
}

// Overload for a preset view: the caller names an enumerator, and finding the matching direction
// is left to the implementation.
Tavo::ErrorStatus KtDbViewport::setViewDirection(KtDb::OrthographicView view)
{
    return viewportImpOf(this)->setViewDirection(view);
}

// Gives two answers in one call: the result tells whether the view is orthographic, and view
// receives which one. This level writes nothing to view, so read it only after true.
bool KtDbViewport::isViewOrthographic(KtDb::OrthographicView &view) const
{
    return viewportImpOf(this)->isViewOrthographic(view);
}

// Comes from a different accessor than height(), so the two are not interchangeable although both
// are plain doubles.
double KtDbViewport::viewHeight() const
{
    return viewportImpOf(this)->viewHeight();
}

Tavo::ErrorStatus KtDbViewport::setViewHeight(double height)
{
    return viewportImpOf(this)->setViewHeight(height);
}

KtGePoint2d KtDbViewport::viewCenter() const
{
    return viewportImpOf(this)->viewCenter();
}

Tavo::ErrorStatus KtDbViewport::setViewCenter(const KtGePoint2d &center)
{
    return viewportImpOf(this)->setViewCenter(center);
}

double KtDbViewport::twistAngle() const
{
    return viewportImpOf(this)->twistAngle();
}

// The angle is not folded into one turn here: 7.0 is passed on as 7.0.
Tavo::ErrorStatus KtDbViewport::setTwistAngle(double angle)
{
    return viewportImpOf(this)->setTwistAngle(angle);
}

double KtDbViewport::lensLength() const
{
    return viewportImpOf(this)->lensLength();
}

Tavo::ErrorStatus KtDbViewport::setLensLength(double length)
{
    return viewportImpOf(this)->setLensLength(length);
}

double KtDbViewport::frontClipDistance() const
{
    return viewportImpOf(this)->frontClipDistance();
}

// Passes the distance only. Whether the front clip is on, and whether it sits at the eye, are two
// separate status bits with setters of their own.
Tavo::ErrorStatus KtDbViewport::setFrontClipDistance(double distance)
{
    return viewportImpOf(this)->setFrontClipDistance(distance);
}

double KtDbViewport::backClipDistance() const
{
    return viewportImpOf(this)->backClipDistance();
}

Tavo::ErrorStatus KtDbViewport::setBackClipDistance(double distance)
{
    return viewportImpOf(this)->setBackClipDistance(distance);
}

double KtDbViewport::customScale() const
{
    return viewportImpOf(this)->customScale();
}

// The scale as a number and the scale as an enumerator go to separate setters. This class does
// nothing to keep them in step, so that rule belongs in the implementation.
Tavo::ErrorStatus KtDbViewport::setCustomScale(double scale)
{
    return viewportImpOf(this)->setCustomScale(scale);
}

KtDbViewport::StandardScaleType KtDbViewport::standardScale() const
{
    return viewportImpOf(this)->standardScale();
}

Tavo::ErrorStatus KtDbViewport::setStandardScale(StandardScaleType scale)
{
    return viewportImpOf(this)->setStandardScale(scale);
}

// Hands over the whole view at once, so the implementation can judge the values together. With a
// chain of single setters, a refusal halfway would leave the earlier values changed. Target,
// direction and center have different types, but the three doubles at the end do not, so their
// order needs care.
Tavo::ErrorStatus KtDbViewport::setViewportScene(const KtGePoint3d &target,
                                                 const KtGeVector3d &direction,
                                                 const KtGePoint2d &viewCenter, double viewWidth,
                                                 double viewHeight, double twist)
{
    return viewportImpOf(this)->setViewportScene(target, direction, viewCenter, viewWidth,
                                                 viewHeight, twist);
}

// Reads the same bit that the on and off methods below write, so the three must name the same
// constant. The other switches follow this pattern.
bool KtDbViewport::isPerspectiveOn() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kPerspective);
}

// Asks for the bit alone; the lens length is not touched at this level.
Tavo::ErrorStatus KtDbViewport::setPerspectiveOn()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kPerspective, true);
}

Tavo::ErrorStatus KtDbViewport::setPerspectiveOff()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kPerspective, false);
}

bool KtDbViewport::isFrontClipOn() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kFrontClip);
}

Tavo::ErrorStatus KtDbViewport::setFrontClipOn()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kFrontClip, true);
}

Tavo::ErrorStatus KtDbViewport::setFrontClipOff()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kFrontClip, false);
}

bool KtDbViewport::isBackClipOn() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kBackClip);
}

Tavo::ErrorStatus KtDbViewport::setBackClipOn()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kBackClip, true);
}

Tavo::ErrorStatus KtDbViewport::setBackClipOff()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kBackClip, false);
}

bool KtDbViewport::isUcsFollowModeOn() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kUcsFollow);
}

Tavo::ErrorStatus KtDbViewport::setUcsFollowModeOn()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kUcsFollow, true);
}

Tavo::ErrorStatus KtDbViewport::setUcsFollowModeOff()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kUcsFollow, false);
}

// Stored the other way round: the bit says that the clip is not at the eye, so a cleared bit reads
// as true.
bool KtDbViewport::isFrontClipAtEyeOn() const
{
    return !viewportImpOf(this)->statusBit(KtDbViewportImp::kFrontClipNotAtEye);
}

// Switching on clears the bit because of the inverted storage. Passing true here would make
// isFrontClipAtEyeOn() return false.
Tavo::ErrorStatus KtDbViewport::setFrontClipAtEyeOn()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kFrontClipNotAtEye, false);
}

Tavo::ErrorStatus KtDbViewport::setFrontClipAtEyeOff()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kFrontClipNotAtEye, true);
}

// Whether the icon shows and where it sits are separate bits, so it can be set to the origin while
// hidden and keep that place when shown again.
bool KtDbViewport::isUcsIconVisible() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kUcsIconVisible);
}

Tavo::ErrorStatus KtDbViewport::setUcsIconVisible()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kUcsIconVisible, true);
}

Tavo::ErrorStatus KtDbViewport::setUcsIconInvisible()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kUcsIconVisible, false);
}

bool KtDbViewport::isUcsIconAtOrigin() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kUcsIconAtOrigin);
}

Tavo::ErrorStatus KtDbViewport::setUcsIconAtOrigin()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kUcsIconAtOrigin, true);
}

// The corner has no bit of its own; it is the cleared state of the origin bit.
Tavo::ErrorStatus KtDbViewport::setUcsIconAtCorner()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kUcsIconAtOrigin, false);
}

bool KtDbViewport::isFastZoomOn() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kFastZoom);
}

Tavo::ErrorStatus KtDbViewport::setFastZoomOn()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kFastZoom, true);
}

Tavo::ErrorStatus KtDbViewport::setFastZoomOff()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kFastZoom, false);
}

bool KtDbViewport::isSnapOn() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kSnapOn);
}

Tavo::ErrorStatus KtDbViewport::setSnapOn()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kSnapOn, true);
}

Tavo::ErrorStatus KtDbViewport::setSnapOff()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kSnapOn, false);
}

bool KtDbViewport::isGridOn() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kGridOn);
}

Tavo::ErrorStatus KtDbViewport::setGridOn()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kGridOn, true);
}

Tavo::ErrorStatus KtDbViewport::setGridOff()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kGridOn, false);
}

bool KtDbViewport::isSnapIsometric() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kIsometricSnap);
}

Tavo::ErrorStatus KtDbViewport::setSnapIsometric()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kIsometricSnap, true);
}

// Standard snap is the cleared isometric bit. It does not say whether snapping is active, which is
// held in kSnapOn.
Tavo::ErrorStatus KtDbViewport::setSnapStandard()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kIsometricSnap, false);
}

bool KtDbViewport::hiddenLinesRemoved() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kHideLines);
}

Tavo::ErrorStatus KtDbViewport::removeHiddenLines()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kHideLines, true);
}

// Clears the bit that removeHiddenLines sets, so the two calls undo each other and there is no
// third state.
Tavo::ErrorStatus KtDbViewport::showHiddenLines()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kHideLines, false);
}

bool KtDbViewport::isLocked() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kLocked);
}

// Requests the bit alone. The setters in this class do not consult it, so a locked viewport still
// passes setViewCenter or setCustomScale on to the implementation.
Tavo::ErrorStatus KtDbViewport::setLocked()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kLocked, true);
}

Tavo::ErrorStatus KtDbViewport::setUnlocked()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kLocked, false);
}

bool KtDbViewport::getAlways() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kAlways);
}

Tavo::ErrorStatus KtDbViewport::setAlways(bool on)
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kAlways, on);
}

bool KtDbViewport::isNonRectClipOn() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kNonRectClip);
}

// The bit and the clipping entity are set by separate calls. This one does not check that
// setNonRectClipEntityId has been given an entity.
Tavo::ErrorStatus KtDbViewport::setNonRectClipOn()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kNonRectClip, true);
}

Tavo::ErrorStatus KtDbViewport::setNonRectClipOff()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kNonRectClip, false);
}

// The bit marks a viewport that is switched off, so it is negated here: with kOff cleared, the
// viewport counts as on.
bool KtDbViewport::isOn() const
{
    return !viewportImpOf(this)->statusBit(KtDbViewportImp::kOff);
}

// Must stay the opposite of setOff and in line with the negation in isOn(): on clears the bit, off
// sets it.
Tavo::ErrorStatus KtDbViewport::setOn()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kOff, false);
}

Tavo::ErrorStatus KtDbViewport::setOff()
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kOff, true);
}

bool KtDbViewport::isGridBoundToLimits() const
{
    return !viewportImpOf(this)->statusBit(KtDbViewportImp::kGridBeyondLimits);
}

// The bit means that the grid reaches beyond the limits, so the argument is negated: bound = true
// writes false, and isGridBoundToLimits() turns that false back into true.
Tavo::ErrorStatus KtDbViewport::setGridBoundToLimits(bool bound)
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kGridBeyondLimits, !bound);
}

bool KtDbViewport::isGridAdaptive() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kAdaptiveGrid);
}

// This bit has the same sense as the argument, so it is not negated, unlike the bits of the
// setters just before and after it.
Tavo::ErrorStatus KtDbViewport::setGridAdaptive(bool adaptive)
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kAdaptiveGrid, adaptive);
}

bool KtDbViewport::isGridSubdivisionRestricted() const
{
    return !viewportImpOf(this)->statusBit(KtDbViewportImp::kGridSubdivisionFree);
}

// Inverted again: restricted = false sets kGridSubdivisionFree, and the getter then returns false.
Tavo::ErrorStatus KtDbViewport::setGridSubdivisionRestricted(bool restricted)
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kGridSubdivisionFree, !restricted);
}

bool KtDbViewport::isGridFollow() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kGridFollow);
}

Tavo::ErrorStatus KtDbViewport::setGridFollow(bool follow)
{
    return viewportImpOf(this)->setStatusBit(KtDbViewportImp::kGridFollow, follow);
}

bool KtDbViewport::isTransparent() const
{
    return viewportImpOf(this)->statusBit(KtDbViewportImp::kAlways);
}

Tavo::ErrorStatus KtDbViewport::setTransparent()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbViewport::setOpaque()
{
    return Tavo::eNotImplementedYet;
}

// Returned as the implementation gives it, without the negation that isOn(), isFrontClipAtEyeOn(),
// isGridBoundToLimits() and isGridSubdivisionRestricted() apply.
int KtDbViewport::statusFlags() const
{
    return viewportImpOf(this)->statusFlags();
}

// Takes the flags as one word. To change a single setting, start from statusFlags() or use that
// setting's own method, so that the other flags are not lost.
Tavo::ErrorStatus KtDbViewport::setStatusFlags(int flags)
{
    return viewportImpOf(this)->setStatusFlags(flags);
}

// Static, and it passes the pointer itself on instead of looking up the implementation first. A
// null viewport is therefore not dereferenced at this level.
int KtDbViewport::statusField(const KtDbViewport *viewport)
{
    return KtDbViewportImp::statusField(viewport);
}

unsigned short KtDbViewport::circleSides() const
{
    return viewportImpOf(this)->circleSides();
}

Tavo::ErrorStatus KtDbViewport::setCircleSides(unsigned short sides)
{
    return viewportImpOf(this)->setCircleSides(sides);
}

unsigned short KtDbViewport::gridMajor() const
{
    return viewportImpOf(this)->gridMajor();
}

Tavo::ErrorStatus KtDbViewport::setGridMajor(unsigned short major)
{
    return viewportImpOf(this)->setGridMajor(major);
}

KtGeVector2d KtDbViewport::gridIncrement() const
{
    return viewportImpOf(this)->gridIncrement();
}

// Both spacings travel in one vector, so changing just one direction means reading gridIncrement()
// first and passing the other component back.
Tavo::ErrorStatus KtDbViewport::setGridIncrement(const KtGeVector2d &increment)
{
    return viewportImpOf(this)->setGridIncrement(increment);
}

double KtDbViewport::snapAngle() const
{
    return viewportImpOf(this)->snapAngle();
}

Tavo::ErrorStatus KtDbViewport::setSnapAngle(double angle)
{
    return viewportImpOf(this)->setSnapAngle(angle);
}

KtGePoint2d KtDbViewport::snapBasePoint() const
{
    return viewportImpOf(this)->snapBasePoint();
}

Tavo::ErrorStatus KtDbViewport::setSnapBasePoint(const KtGePoint2d &base)
{
    return viewportImpOf(this)->setSnapBasePoint(base);
}

KtGeVector2d KtDbViewport::snapIncrement() const
{
    return viewportImpOf(this)->snapIncrement();
}

Tavo::ErrorStatus KtDbViewport::setSnapIncrement(const KtGeVector2d &increment)
{
    return viewportImpOf(this)->setSnapIncrement(increment);
}

unsigned short KtDbViewport::snapIsoPair() const
{
    return viewportImpOf(this)->snapIsoPair();
}

Tavo::ErrorStatus KtDbViewport::setSnapIsoPair(unsigned short pair)
{
    return viewportImpOf(this)->setSnapIsoPair(pair);
}

// Hands over the grid and snap settings together, so the implementation can judge them as one set.
// gridOn, snapOn and isometric are all bools, so the compiler cannot catch a swap of the last two.
Tavo::ErrorStatus
KtDbViewport::setViewportGridAndSnap(bool gridOn, const KtGeVector2d &gridIncrement, bool snapOn,
                                     bool isometric, const KtGeVector2d &snapIncrement,
                                     const KtGePoint2d &snapBase, double snapAngle, short isoPair)
{
    return viewportImpOf(this)->setViewportGridAndSnap(gridOn, gridIncrement, snapOn, isometric,
                                                       snapIncrement, snapBase, snapAngle, isoPair);
}

// Fills three references in one call. The z axis is not among them; it follows as the cross
// product of x and y, so (1,0,0) and (0,1,0) give (0,0,1).
Tavo::ErrorStatus KtDbViewport::getUcs(KtGePoint3d &origin, KtGeVector3d &xAxis,
                                       KtGeVector3d &yAxis) const
{
    return viewportImpOf(this)->getUcs(origin, xAxis, yAxis);
}

// The axes are neither normalised nor tested for a right angle here. The overloads below take a
// preset view or a record's id instead of axes.
Tavo::ErrorStatus KtDbViewport::setUcs(const KtGePoint3d &origin, const KtGeVector3d &xAxis,
                                       const KtGeVector3d &yAxis)
{
    return viewportImpOf(this)->setUcs(origin, xAxis, yAxis);
}

Tavo::ErrorStatus KtDbViewport::setUcs(KtDb::OrthographicView view)
{
    return viewportImpOf(this)->setUcs(view);
}

Tavo::ErrorStatus KtDbViewport::setUcs(const KtDbObjectId &ucsRecord)
{
    return viewportImpOf(this)->setUcs(ucsRecord);
}

Tavo::ErrorStatus KtDbViewport::setUcsToWorld()
{
    return viewportImpOf(this)->setUcsToWorld();
}

// Has the same contract as isViewOrthographic(), but asks about the coordinate system and not
// about the view, so the two can differ.
bool KtDbViewport::isUcsOrthographic(KtDb::OrthographicView &view) const
{
    return viewportImpOf(this)->isUcsOrthographic(view);
}

// Returns an object id and not text, so a caller that wants the name has to read it from the
// object behind the id.
KtDbObjectId KtDbViewport::ucsName() const
{
    return viewportImpOf(this)->ucsName();
}

double KtDbViewport::elevation() const
{
    return viewportImpOf(this)->elevation();
}

Tavo::ErrorStatus KtDbViewport::setElevation(double elevation)
{
    return viewportImpOf(this)->setElevation(elevation);
}

bool KtDbViewport::isUcsSavedWithViewport() const
{
    return viewportImpOf(this)->isUcsSavedWithViewport();
}

Tavo::ErrorStatus KtDbViewport::setUcsPerViewport(bool perViewport)
{
    return viewportImpOf(this)->setUcsPerViewport(perViewport);
}

// The list goes on as it is: null ids, repeats and an empty array are not filtered here. There is
// one status for the whole list, so it cannot say which layer caused a failure.
Tavo::ErrorStatus KtDbViewport::freezeLayersInViewport(const KtArray<KtDbObjectId> &layers)
{
    return viewportImpOf(this)->freezeLayersInViewport(layers);
}

Tavo::ErrorStatus KtDbViewport::thawLayersInViewport(const KtArray<KtDbObjectId> &layers)
{
    return viewportImpOf(this)->thawLayersInViewport(layers);
}

Tavo::ErrorStatus KtDbViewport::thawAllLayersInViewport()
{
    return viewportImpOf(this)->thawAllLayersInViewport();
}

bool KtDbViewport::isLayerFrozenInViewport(const KtDbObjectId &layer) const
{
    return viewportImpOf(this)->isLayerFrozenInViewport(layer);
}

// The array is not emptied at this level, so pass an empty one unless the implementation is known
// to clear it.
Tavo::ErrorStatus KtDbViewport::getFrozenLayerList(KtArray<KtDbObjectId> &layers) const
{
    return viewportImpOf(this)->getFrozenLayerList(layers);
}

Tavo::ErrorStatus KtDbViewport::removeFrozenLayerFormLayerList(const KtDbObjectId &layer)
{
    return viewportImpOf(this)->removeFrozenLayerFormLayerList(layer);
}

KtDbObjectId KtDbViewport::nonRectClipEntityId() const
{
    return viewportImpOf(this)->nonRectClipEntityId();
}

// Changes the id only; the clip is switched by setNonRectClipOn() and setNonRectClipOff().
Tavo::ErrorStatus KtDbViewport::setNonRectClipEntityId(KtDbObjectId id)
{
    return viewportImpOf(this)->setNonRectClipEntityId(id);
}

KtDbAbstractViewTableRecord::RenderMode KtDbViewport::renderMode() const
{
    return viewportImpOf(this)->renderMode();
}

// The enumeration belongs to the abstract view table record, so a mode moves between such a record
// and a viewport without conversion.
Tavo::ErrorStatus KtDbViewport::setRenderMode(KtDbAbstractViewTableRecord::RenderMode mode)
{
    return viewportImpOf(this)->setRenderMode(mode);
}

KtDbObjectId KtDbViewport::visualStyle() const
{
    return viewportImpOf(this)->visualStyle();
}

// The id is passed on without opening the object behind it, so an id of the wrong kind is not
// noticed at this level.
Tavo::ErrorStatus KtDbViewport::setVisualStyle(KtDbObjectId id)
{
    return viewportImpOf(this)->setVisualStyle(id);
}

KtDbObjectId KtDbViewport::background() const
{
    return viewportImpOf(this)->background();
}

Tavo::ErrorStatus KtDbViewport::setBackground(KtDbObjectId id)
{
    return viewportImpOf(this)->setBackground(id);
}

KtDbObjectId KtDbViewport::previousBackground(KtGiDrawable::DrawableType) const
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbViewport::setPreviousBackground(KtDbObjectId, KtGiDrawable::DrawableType,
                                                      bool)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbViewport::isDefaultLightingOn() const
{
    return viewportImpOf(this)->isDefaultLightingOn();
}

Tavo::ErrorStatus KtDbViewport::setDefaultLightingOn(bool on)
{
    return viewportImpOf(this)->setDefaultLightingOn(on);
}

KtGiViewportTraits::DefaultLightingType KtDbViewport::defaultLightingType() const
{
    return viewportImpOf(this)->defaultLightingType();
}

Tavo::ErrorStatus KtDbViewport::setDefaultLightingType(KtGiViewportTraits::DefaultLightingType type)
{
    return viewportImpOf(this)->setDefaultLightingType(type);
}

double KtDbViewport::brightness() const
{
    return viewportImpOf(this)->brightness();
}

Tavo::ErrorStatus KtDbViewport::setBrightness(double brightness)
{
    return viewportImpOf(this)->setBrightness(brightness);
}

double KtDbViewport::contrast() const
{
    return viewportImpOf(this)->contrast();
}

Tavo::ErrorStatus KtDbViewport::setContrast(double contrast)
{
    return viewportImpOf(this)->setContrast(contrast);
}

KtCmColor KtDbViewport::ambientLightColor() const
{
    return viewportImpOf(this)->ambientLightColor();
}

Tavo::ErrorStatus KtDbViewport::setAmbientLightColor(const KtCmColor &color)
{
    return viewportImpOf(this)->setAmbientLightColor(color);
}

KtDbObjectId KtDbViewport::sunId() const
{
    return viewportImpOf(this)->sunId();
}

// sunId is a non-const reference, which lets the implementation hand an id back through it. The
// caller therefore needs a variable and cannot pass a temporary.
Tavo::ErrorStatus KtDbViewport::setSun(KtDbObjectId &sunId, KtDbObject *sun)
{
    // The implementation throws the missing database; no exception leaves the interface.
    try {
        return viewportImpOf(this)->setSun(sunId, sun);
    } catch (Tavo::ErrorStatus status) {
        // Turns the thrown status into an ordinary result, so callers see both ways of failing
        // alike.
        return status;
    }
}

KtDbViewport::ShadePlotType KtDbViewport::shadePlot() const
{
    return viewportImpOf(this)->shadePlot();
}

Tavo::ErrorStatus KtDbViewport::setShadePlot(ShadePlotType type)
{
    return viewportImpOf(this)->setShadePlot(type);
}

// Passes the type and its object id in one call. The overload above has no id to give, so what
// happens to an id set earlier is up to the implementation.
Tavo::ErrorStatus KtDbViewport::setShadePlot(ShadePlotType type, KtDbObjectId shadePlotId)
{
    return viewportImpOf(this)->setShadePlot(type, shadePlotId);
}

KtDbObjectId KtDbViewport::shadePlotId() const
{
    return viewportImpOf(this)->shadePlotId();
}

bool KtDbViewport::plotWireframe() const
{
    return viewportImpOf(this)->plotWireframe();
}

bool KtDbViewport::plotAsRaster() const
{
    return viewportImpOf(this)->plotAsRaster();
}

// The constness of the caller's pointer variable picks the overload: a wchar_t * variable lands
// here, a const wchar_t * variable in the next one. Adding const to a variable thus changes which
// implementation method runs, so check who owns the buffer before doing so.
Tavo::ErrorStatus KtDbViewport::plotStyleSheet(wchar_t *&name) const
{
    return viewportImpOf(this)->plotStyleSheet(name);
}

Tavo::ErrorStatus KtDbViewport::plotStyleSheet(const wchar_t *&name) const
{
    return viewportImpOf(this)->plotStyleSheet(name);
}

Tavo::ErrorStatus KtDbViewport::effectivePlotStyleSheet(const wchar_t *&name) const
{
    return viewportImpOf(this)->effectivePlotStyleSheet(name);
}

Tavo::ErrorStatus KtDbViewport::setPlotStyleSheet(const wchar_t *name)
{
    return viewportImpOf(this)->setPlotStyleSheet(name);
}

Tavo::ErrorStatus KtDbViewport::toneOperatorParameters(KtGiToneOperatorParameters &params) const
{
    return viewportImpOf(this)->toneOperatorParameters(params);
}

Tavo::ErrorStatus KtDbViewport::setToneOperatorParameters(const KtGiToneOperatorParameters &params)
{
    return viewportImpOf(this)->setToneOperatorParameters(params);
}

Tavo::ErrorStatus KtDbViewport::setAnnotationScale(const KtDbAnnotationScale *scale)
{
    return viewportImpOf(this)->setAnnotationScale(scale);
}

// The pointer comes straight from the implementation, with no copy made here. Find out there who
// owns the object before deleting it or keeping it.
KtDbAnnotationScale *KtDbViewport::annotationScale() const
{
    return viewportImpOf(this)->annotationScale();
}

int KtDbViewport::number() const
{
    return viewportImpOf(this)->number();
}

// Static like statusField(): the pointer is passed on without looking up its implementation, and
// so is the one given to isOverallVport().
KtDbObjectId KtDbViewport::layoutId(const KtDbViewport *viewport)
{
    return KtDbViewportImp::layoutId(viewport);
}

bool KtDbViewport::isOverallVport(const KtDbViewport *viewport)
{
    return KtDbViewportImp::isOverallVport(viewport);
}

bool KtDbViewport::isActiveViewport() const
{
    return viewportImpOf(this)->isActiveViewport();
}

KtDbObjectId KtDbViewport::vxTableRecordId() const
{
    return viewportImpOf(this)->vxTableRecordId();
}

Tavo::ErrorStatus KtDbViewport::setVxTableRecordId(KtDbObjectId id)
{
    return viewportImpOf(this)->setVxTableRecordId(id);
}

KtGsView *KtDbViewport::getGsView() const
{
    return viewportImpOf(this)->getGsView();
}

// Reports no status, unlike the property setters above. The raw pointer is neither copied nor
// freed here, so the viewport's lifetime says nothing about the view's.
void KtDbViewport::setGsView(KtGsView *view)
{
    viewportImpOf(this)->setGsView(view);
}

Tavo::ErrorStatus KtDbViewport::setModelView(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbViewport::getModelView() const
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbViewport::removeModelView()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbViewport::setSheetView(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbViewport::getSheetView() const
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbViewport::removeSheetView()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbViewport::setLabelBlock(KtDbObjectId)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbViewport::getLabelBlock() const
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbViewport::removeLabelBlock()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbViewport::syncModelView()
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbViewport::updateDisplay() const
{
    return Tavo::eNotImplementedYet;
}

// Overrides.

std::uint32_t KtDbViewport::setAttributes(KtGiDrawableTraits *traits)
{
    return viewportImpOf(this)->setAttributes(traits);
}

// The KtDbEntity version is not called from here, so whatever base drawing is wanted has to come
// from the implementation.
bool KtDbViewport::worldDraw(KtGiWorldDraw *worldDraw)
{
    return viewportImpOf(this)->worldDraw(worldDraw);
}

// This and the three notifications below go to the implementation alone. None of them calls the
// KtDbEntity version, so a base step that must not be lost belongs in the implementation.
void KtDbViewport::copied(const KtDbObject *dbObj, const KtDbObject *newObj)
{
    viewportImpOf(this)->copied(dbObj, newObj);
}

// One handler serves both directions: the flag tells erasing from unerasing, so it must be passed
// on.
void KtDbViewport::erased(const KtDbObject *dbObj, bool erasing)
{
    viewportImpOf(this)->erased(dbObj, erasing);
}

void KtDbViewport::modified(const KtDbObject *dbObj)
{
    viewportImpOf(this)->modified(dbObj);
}

void KtDbViewport::subObjModified(const KtDbObject *dbObj, const KtDbObject *subObj)
{
    viewportImpOf(this)->subObjModified(dbObj, subObj);
}

Tavo::ErrorStatus KtDbViewport::getClassID(GUID *classId) const
{
    return viewportImpOf(this)->getClassID(classId);
}

// The three arrays are passed on as the caller supplied them and are not emptied here.
Tavo::ErrorStatus KtDbViewport::getGripPoints(KtArray<KtGePoint3d> &gripPoints,
                                              KtArray<int> &osnapModes, KtArray<int> &geomIds) const
{
    return viewportImpOf(this)->getGripPoints(gripPoints, osnapModes, geomIds);
}

// pickPoint and lastPoint have the same type, so the compiler would not notice if they were
// swapped; keep their order when changing this call.
Tavo::ErrorStatus
KtDbViewport::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                             const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                             const KtGeMatrix3d &viewXform, KtArray<KtGePoint3d> &snapPoints) const
{
    return viewportImpOf(this)->getOsnapPoints(osnapMode, gsSelectionMark, pickPoint, lastPoint,
                                               viewXform, snapPoints);
}

// The matrix is not inspected here. Refusing one, such as a singular matrix or a non-uniform
// scale, is left to the implementation and shows only in the returned status.
Tavo::ErrorStatus KtDbViewport::transformBy(const KtGeMatrix3d &xform)
{
    return viewportImpOf(this)->transformBy(xform);
}
