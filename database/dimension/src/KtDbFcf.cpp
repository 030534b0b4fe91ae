// The feature control frame facade and its runtime class.

#include "KtDbFcf.h"

#include "KtDbFcfImp.h"
#include "KtDbSystemInternals.h"
#include "KtGePlane.h"
#include "KtRxClass.h"

namespace {
// The runtime class below calls this factory for an empty frame and the caller owns the result, so
// the default constructor has to yield a complete object without text, placement or style.
KtRxObject *makeKtDbFcf()
{
    return new KtDbFcf;
}

// The cast is unchecked: it relies on every frame carrying a KtDbFcfImp, as the constructors below
// set up. Two overloads keep a const facade from reaching the mutating half of the implementation.
const KtDbFcfImp *fcfImpOf(const KtDbFcf *frame)
{
    return static_cast<const KtDbFcfImp *>(KtDbSystemInternals::getImpObject(frame));
}

KtDbFcfImp *fcfImpOf(KtDbFcf *frame)
{
    return static_cast<KtDbFcfImp *>(KtDbSystemInternals::getImpObject(frame));
}
} // namespace

// The class name registered here is what desc()->name() supplies to the DXF code in KtDbFcfImp,
// which matches it on reading and writes it as the subclass marker. Changing it therefore changes
// which DXF data is recognised.
KTRX_DEFINE_CLASS(KtDbFcf, KtDbEntity, L"AcDbFcf", L"AcDbEntity", 19, 0, 0, makeKtDbFcf,
                  L"TOLERANCE", L"VuzoduDED Classes")

KtDbFcf::KtDbFcf() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // The base received null internals because the implementation needs this facade's address
    // first. It is attached before createContextDataManager runs, so that work already finds
    // facade and implementation connected.
    auto *imp = new KtDbFcfImp(this);
    KtDbSystemInternals::setImpObject(this, imp);
    imp->createContextDataManager();
}

KtDbFcf::KtDbFcf(const wchar_t *text, const KtGePoint3d &location, const KtGeVector3d &normal,
                 const KtGeVector3d &direction)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    // Same sequence as the default constructor, with initialize last: it writes the fields
    // directly, without the write check or the context data lookup that the public setters go
    // through.
    auto *imp = new KtDbFcfImp(this);
    KtDbSystemInternals::setImpObject(this, imp);
    imp->createContextDataManager();
    imp->initialize(text, location, normal, direction);
}

// Takes an implementation object that already exists, so nothing is created or attached here, and
// no context data manager either.
KtDbFcf::KtDbFcf(KtDbSystemInternals *internals) : KtDbEntity(internals) {}

KtDbFcf::~KtDbFcf() = default;

Tavo::ErrorStatus KtDbFcf::setText(const wchar_t *text)
{
    return fcfImpOf(this)->setText(text);
}

// The index is passed on but has no effect: the whole frame string comes back as a newly allocated
// copy, which the caller has to free.
wchar_t *KtDbFcf::text(int index) const
{
    return fcfImpOf(this)->text(index);
}

Tavo::ErrorStatus KtDbFcf::setLocation(const KtGePoint3d &location)
{
    return fcfImpOf(this)->setLocation(location);
}

KtGePoint3d KtDbFcf::location() const
{
    return fcfImpOf(this)->location();
}

Tavo::ErrorStatus KtDbFcf::setOrientation(const KtGeVector3d &normal, const KtGeVector3d &direction)
{
    return fcfImpOf(this)->setOrientation(normal, direction);
}

KtGeVector3d KtDbFcf::normal() const
{
    return fcfImpOf(this)->normal();
}

KtGeVector3d KtDbFcf::direction() const
{
    return fcfImpOf(this)->direction();
}

// Gives the four corners of a plain rectangle measured from the dimension style, not the outline
// that is drawn; getBoundingPline gives that one, stepped where rows differ in width.
void KtDbFcf::getBoundingPoints(KtArray<KtGePoint3d> &points) const
{
    fcfImpOf(this)->getBoundingPoints(points);
}

void KtDbFcf::getBoundingPline(KtArray<KtGePoint3d> &points) const
{
    fcfImpOf(this)->getBoundingPline(points);
}

void KtDbFcf::setDimensionStyle(const KtDbHardPointerId &styleId)
{
    fcfImpOf(this)->setDimensionStyle(styleId);
}

KtDbHardPointerId KtDbFcf::dimensionStyle() const
{
    return fcfImpOf(this)->dimensionStyle();
}

void KtDbFcf::setDimVars() {}

Tavo::ErrorStatus KtDbFcf::getDimstyleData(KtDbDimStyleTableRecord *&record) const
{
    return fcfImpOf(this)->getDimstyleData(record);
}

Tavo::ErrorStatus KtDbFcf::setDimstyleData(KtDbDimStyleTableRecord *record)
{
    return fcfImpOf(this)->setDimstyleData(record);
}

Tavo::ErrorStatus KtDbFcf::setDimstyleData(KtDbObjectId recordId)
{
    return fcfImpOf(this)->setDimstyleData(recordId);
}

KtCmColor KtDbFcf::dimclrd() const
{
    return fcfImpOf(this)->dimclrd();
}

KtCmColor KtDbFcf::dimclrt() const
{
    return fcfImpOf(this)->dimclrt();
}

double KtDbFcf::dimgap() const
{
    return fcfImpOf(this)->dimgap();
}

double KtDbFcf::dimscale() const
{
    return fcfImpOf(this)->dimscale();
}

KtDbObjectId KtDbFcf::dimtxsty() const
{
    return fcfImpOf(this)->dimtxsty();
}

double KtDbFcf::dimtxt() const
{
    return fcfImpOf(this)->dimtxt();
}

// Answers eOk whatever the implementation returns, as do setDimclrt and setDimtxsty; the double
// setters pass the implementation's answer through.
Tavo::ErrorStatus KtDbFcf::setDimclrd(const KtCmColor &value)
{
    const KtCmColor copy = value;
    (void)fcfImpOf(this)->setDimclrd(copy);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFcf::setDimclrt(const KtCmColor &value)
{
    const KtCmColor copy = value;
    (void)fcfImpOf(this)->setDimclrt(copy);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFcf::setDimgap(double value)
{
    return fcfImpOf(this)->setDimgap(value);
}

Tavo::ErrorStatus KtDbFcf::setDimscale(double value)
{
    return fcfImpOf(this)->setDimscale(value);
}

Tavo::ErrorStatus KtDbFcf::setDimtxsty(KtDbObjectId value)
{
    (void)fcfImpOf(this)->setDimtxsty(value);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDbFcf::setDimtxt(double value)
{
    return fcfImpOf(this)->setDimtxt(value);
}

Tavo::ErrorStatus KtDbFcf::getClassID(GUID *classId) const
{
    return fcfImpOf(this)->getClassID(classId);
}

bool KtDbFcf::castShadows() const
{
    return false;
}

// The value is dropped: castShadows keeps answering false after a call with true, and the receive
// pair behaves the same way.
Tavo::ErrorStatus KtDbFcf::setCastShadows(bool)
{
    return Tavo::eOk;
}

bool KtDbFcf::receiveShadows() const
{
    return false;
}

Tavo::ErrorStatus KtDbFcf::setReceiveShadows(bool)
{
    return Tavo::eOk;
}

// A false answer asks the graphics system to call viewportDraw for each viewport, which is how
// annotative frames get drawn at the scale of the view.
bool KtDbFcf::worldDraw(KtGiWorldDraw *worldDraw)
{
    return fcfImpOf(this)->worldDraw(worldDraw);
}

void KtDbFcf::viewportDraw(KtGiViewportDraw *viewportDraw)
{
    fcfImpOf(this)->viewportDraw(viewportDraw);
}

// The two unnamed arrays, snap modes and geometry ids, are left as the caller passed them; just
// the points are appended.
Tavo::ErrorStatus KtDbFcf::getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &,
                                         KtArray<int> &) const
{
    return fcfImpOf(this)->getGripPoints(gripPoints);
}

Tavo::ErrorStatus KtDbFcf::moveGripPointsAt(const KtArray<int> &indices, const KtGeVector3d &offset)
{
    return fcfImpOf(this)->moveGripPointsAt(indices, offset);
}

// Pick point, last point and view transform are ignored, because the snap points depend on the
// mode and the frame's own layout alone.
Tavo::ErrorStatus KtDbFcf::getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t,
                                          const KtGePoint3d &, const KtGePoint3d &,
                                          const KtGeMatrix3d &,
                                          KtArray<KtGePoint3d> &snapPoints) const
{
    return fcfImpOf(this)->getOsnapPoints(osnapMode, snapPoints);
}

// A null plane tells the shared implementation to intersect in space; the overload below passes
// its plane's address. Both ignore the graphics system markers, since the outline is always tested
// as a whole.
Tavo::ErrorStatus KtDbFcf::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                         KtArray<KtGePoint3d> &points, std::intptr_t,
                                         std::intptr_t) const
{
    return fcfImpOf(this)->intersectWith(other, intType, nullptr, points);
}

Tavo::ErrorStatus KtDbFcf::intersectWith(const KtDbEntity *other, KtDb::Intersect intType,
                                         const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                         std::intptr_t, std::intptr_t) const
{
    return fcfImpOf(this)->intersectWith(other, intType, &projPlane, points);
}

Tavo::ErrorStatus KtDbFcf::transformBy(const KtGeMatrix3d &xform)
{
    return fcfImpOf(this)->transformBy(xform);
}

void KtDbFcf::list() const
{
    fcfImpOf(this)->list();
}
