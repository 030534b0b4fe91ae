// The section object: the facade with its declared interface, the DWG and DXF layouts, the back
// line built when a file has none, and the drawing of the section's lines.

#include "KtDbSection.h"

#include "KtDbDatabase.h"
#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtDbDxfFiler.h"
#include "KtDbSectionImp.h"
#include "KtDbSymbolUtilities.h"
#include "KtDbSystemInternals.h"
#include "KtGiCommonDraw.h"
#include "KtGiContext.h"
#include "KtGiSubEntityTraits.h"
#include "KtGiWorldDraw.h"
#include "KtGiWorldGeometry.h"
#include "KtRxClass.h"
#include "TavoResBuf.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Stores, files and draws a section entity: a facade object forwards its drawing, listing and
// filing calls to a KtDbSectionImp, which holds the fields. The points lie in one list,
// m_vertices, whose first m_numVertices entries are the section line and whose remaining entries
// are the back line. Both readers refill that list and then call completeBackLine, which adds a
// back line if the file gave none. Both writers split the list again at the same count. worldDraw
// walks it as a closed loop and draws more of it as m_state grows: the section line, then the back
// line, then a volume.
constexpr const wchar_t *kSectionSubclass = L"AcDbSection";
// The first selection marker of a section's lines.
constexpr std::int64_t kSectionFirstMarker = 2;

KtRxObject *makeKtDbSection()
{
    return new KtDbSection;
}

// Takes the point member of the resbuf union without looking at restype, so the caller must
// already have matched a point group code.
KtGePoint3d sectionPoint(const resbuf &rb)
{
    return KtGePoint3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
}

// Whether count more 3D points can follow in the record.
bool sectionPointsFit(const KtDbDwgFiler *filer, int count)
{
    // A negative answer sets no upper limit; otherwise count may be at most the number left. With
    // 4 left, a count of 4 passes and 5 is refused. A negative count is refused either way, and
    // zero fits unless something else is wrong with the record.
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    return count >= 0 && (left < 0 || count <= left);
}

// Draws the segment from a to b with the marker given, as a two-point polyline without normal
// or subentity marker of its own.
void sectionSegment(KtGiWorldDraw *worldDraw, std::int64_t marker, const KtGePoint3d &a,
                    const KtGePoint3d &b)
{
    // The marker is a trait that applies to geometry drawn after it, so it has to be set before
    // the polyline call.
    worldDraw->subEntityTraits().setSelectionMarker(marker);
    const KtGePoint3d points[2] = {a, b};
    const KtGeVector3d normal = KtGeVector3d::kIdentity;
    (void)worldDraw->geometry().polyline(2, points, &normal, -1);
}

} // namespace

// The names and numbers here are repeated in rxInit(callback) below; the two registrations must be
// kept alike, or the class would differ by the way it was registered.
KTRX_DEFINE_CLASS(KtDbSection, KtDbEntity, L"AcDbSection", L"AcDbEntity", 26, 0, 0x401,
                  makeKtDbSection, L"SECTIONOBJECT", L"VuzoduDED Classes")

KtRxClass *KtDbSection::rxInit(AppNameChangeFuncPtr callback)
{
    if (!callback)
        return rxInit();
    // A class kept and still registered is checked and answered as by the plain registration;
    // otherwise the class is made anew, so that the callback is not lost.
    if (gpDesc && ktrxFindClass(L"AcDbSection"))
        return rxInit();
    // Replaces gpDesc with the new descriptor, so later calls see the class that carries the
    // callback.
    return gpDesc = newKtRxClass(L"AcDbSection", L"AcDbEntity", 26, 0, 0x401, makeKtDbSection,
                                 L"SECTIONOBJECT", L"VuzoduDED Classes", callback);
}

// ---- The facade -----------------------------------------------------------------------------

#define PV_SECTION_IMP                                                                             \
    static_cast<KtDbSectionImp *>(                                                                 \
            KtDbSystemInternals::getImpObject(const_cast<KtDbSection *>(this)))

// The base gets a null implementation pointer and the body then attaches a KtDbSectionImp.
// PV_SECTION_IMP casts to that type without a check, so whatever is attached here must be a
// KtDbSectionImp or derive from it.
KtDbSection::KtDbSection() : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new KtDbSectionImp(this));
}

// Attaches no implementation object itself. The code that uses this constructor has to set one, of
// a type that fits the cast in PV_SECTION_IMP, before any forwarding method is called.
KtDbSection::KtDbSection(KtDbSystemInternals *)
    : KtDbEntity(static_cast<KtDbSystemInternals *>(nullptr))
{}

KtDbSection::~KtDbSection() = default;

KtDbSection::State KtDbSection::state() const
{
    return static_cast<State>(0);
}

Tavo::ErrorStatus KtDbSection::setState(State)
{
    return Tavo::eNotImplementedYet;
}

KtString KtDbSection::getName() const
{
    return KtString();
}

Tavo::ErrorStatus KtDbSection::getName(KtString &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::getName(wchar_t *&) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::setName(const wchar_t *)
{
    return Tavo::eNotImplementedYet;
}

KtGeVector3d KtDbSection::viewingDirection() const
{
    return KtGeVector3d::kIdentity;
}

Tavo::ErrorStatus KtDbSection::setViewingDirection(const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGeVector3d KtDbSection::verticalDirection() const
{
    return KtGeVector3d::kIdentity;
}

Tavo::ErrorStatus KtDbSection::setVerticalDirection(const KtGeVector3d &)
{
    return Tavo::eNotImplementedYet;
}

KtGeVector3d KtDbSection::normal() const
{
    return KtGeVector3d::kIdentity;
}

Tavo::ErrorStatus KtDbSection::plane(KtGeVector3d &, KtGeVector3d &) const
{
    return Tavo::eNotImplementedYet;
}

int KtDbSection::indicatorTransparency() const
{
    return 0;
}

Tavo::ErrorStatus KtDbSection::setIndicatorTransparency(int)
{
    return Tavo::eNotImplementedYet;
}

KtCmColor KtDbSection::indicatorFillColor() const
{
    return KtCmColor();
}

Tavo::ErrorStatus KtDbSection::setIndicatorFillColor(const KtCmColor &)
{
    return Tavo::eNotImplementedYet;
}

int KtDbSection::numVertices() const
{
    return 0;
}

Tavo::ErrorStatus KtDbSection::getVertex(int, KtGePoint3d &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::setVertex(int, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::addVertex(int, const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::removeVertex(int)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::getVertices(KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::setVertices(const KtArray<KtGePoint3d> &)
{
    return Tavo::eNotImplementedYet;
}

double KtDbSection::height(Height) const
{
    return 1.0;
}

Tavo::ErrorStatus KtDbSection::setHeight(Height, double)
{
    return Tavo::eNotImplementedYet;
}

bool KtDbSection::hitTest(const KtGePoint3d &, int *, KtGePoint3d *) const
{
    return false;
}

Tavo::ErrorStatus KtDbSection::createJog(const KtGePoint3d &)
{
    return Tavo::eNotImplementedYet;
}

KtDbObjectId KtDbSection::getSettings() const
{
    return KtDbObjectId();
}

Tavo::ErrorStatus KtDbSection::getSettings(KtDbSectionSettings *&, KtDb::OpenMode) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbSection::isLiveSectionEnabled() const
{
    return false;
}

Tavo::ErrorStatus KtDbSection::enableLiveSection(bool)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::generateSectionGeometry(KtDbEntity *, KtArray<KtDbEntity *> &,
                                                       KtArray<KtDbEntity *> &,
                                                       KtArray<KtDbEntity *> &,
                                                       KtArray<KtDbEntity *> &,
                                                       KtArray<KtDbEntity *> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::generateSectionGeometry(KtDbEntity *, KtArray<KtDbEntity *> &,
                                                       KtArray<KtDbEntity *> &,
                                                       KtArray<KtDbEntity *> &,
                                                       KtArray<KtDbEntity *> &,
                                                       KtArray<KtDbEntity *> &, bool) const
{
    return Tavo::eNotImplementedYet;
}

bool KtDbSection::worldDraw(KtGiWorldDraw *worldDraw)
{
    return PV_SECTION_IMP->worldDraw(worldDraw);
}

Tavo::ErrorStatus KtDbSection::subClose()
{
    return KtDbEntity::subClose();
}

Tavo::ErrorStatus KtDbSection::dwgInFields(KtDbDwgFiler *filer)
{
    return PV_SECTION_IMP->dwgInFields(filer);
}

// The macro casts away the facade's const to fetch the implementation object; the implementation's
// own dwgOutFields is const, so writing still leaves the section's fields as they are.
Tavo::ErrorStatus KtDbSection::dwgOutFields(KtDbDwgFiler *filer) const
{
    return PV_SECTION_IMP->dwgOutFields(filer);
}

Tavo::ErrorStatus KtDbSection::dxfInFields(KtDbDxfFiler *filer)
{
    return PV_SECTION_IMP->dxfInFields(filer);
}

Tavo::ErrorStatus KtDbSection::dxfOutFields(KtDbDxfFiler *filer) const
{
    return PV_SECTION_IMP->dxfOutFields(filer);
}

Tavo::ErrorStatus KtDbSection::getClassID(GUID *) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::getGeomExtents(KtDbExtents &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::getOsnapPoints(KtDb::OsnapMode, std::intptr_t, const KtGePoint3d &,
                                              const KtGePoint3d &, const KtGeMatrix3d &,
                                              KtArray<KtGePoint3d> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::getOsnapPoints(KtDb::OsnapMode, std::intptr_t, const KtGePoint3d &,
                                              const KtGePoint3d &, const KtGeMatrix3d &,
                                              KtArray<KtGePoint3d> &, KtArray<int> &) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::getGripPoints(KtDbGripDataPtrArray &, double, int,
                                             const KtGeVector3d &, int) const
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus KtDbSection::moveGripPointsAt(const KtDbVoidPtrArray &, const KtGeVector3d &, int)
{
    return Tavo::eNotImplementedYet;
}

void KtDbSection::list() const
{
    PV_SECTION_IMP->list();
}

Tavo::ErrorStatus KtDbSection::transformBy(const KtGeMatrix3d &)
{
    return Tavo::eNotImplementedYet;
}

#undef PV_SECTION_IMP

// ---- The stored fields --------------------------------------------------------------------------

KtDbSectionImp::KtDbSectionImp(KtDbObject *facade) : KtDbEntityImp(facade)
{
    (void)m_indicatorFillColor.setColorIndex(9);
}

KtDbSectionImp::~KtDbSectionImp() = default;

// Packs the two booleans into the integer that both file formats store. It mirrors setFlags, so a
// new flag has to be added to both; bits other than these two are not kept between reading and
// writing.
std::int32_t KtDbSectionImp::flags() const
{
    return (m_backSideFlag ? kBackSide : 0) | (m_flagBit0 ? kFlagBit0 : 0);
}

void KtDbSectionImp::setFlags(std::int32_t flags)
{
    m_flagBit0 = (flags & kFlagBit0) != 0;
    m_backSideFlag = (flags & kBackSide) != 0;
}

void KtDbSectionImp::list() const {}

// Brings the front count back into the range 0 to the list's length, which the indexing by
// m_numVertices relies on. A count of 5 with 3 points stored becomes 3.
void KtDbSectionImp::boundFrontCount()
{
    m_numVertices = std::clamp(m_numVertices, 0, m_vertices.length());
}

// Adds the two missing back points to a list that holds front points only. It leaves the list
// alone when m_state is 1 or when points already follow the front ones. The state, the flags and
// the vertical direction all enter the result, so a reader must have set them, and both point
// lists, before the call.
void KtDbSectionImp::completeBackLine()
{
    boundFrontCount();
    if (m_state == 1 || m_vertices.length() != m_numVertices)
        return;
    const int front = m_numVertices;
    // One point or none gives no direction to work from, so two origin points are added and
    // counted as front points: an empty list ends with 2 points and m_numVertices 2.
    if (front < 2) {
        m_vertices.append(KtGePoint3d::kOrigin);
        m_vertices.append(KtGePoint3d::kOrigin);
        m_numVertices = front + 2;
        return;
    }
    const KtGePoint3d p0 = m_vertices[0];
    // The first segment alone sets the direction of the whole section line, even when later
    // vertices bend away from it.
    const KtGeVector3d along = m_vertices[1] - p0;
    // d becomes the depth of the back line: the length of the first segment, or the farthest
    // projection of a later vertex if that is greater. For (0,0,0), (4,0,0), (10,3,0) it starts at
    // 4 and the third vertex, projected on the X axis, raises it to 10.
    double d = along.length();
    // When the first two points coincide, unit is the zero vector: every reach is then 0 and both
    // back points fall on p0, within tolerance, instead of a normal being taken from a zero
    // vector.
    const KtGeVector3d unit = along.isZeroLength() ? KtGeVector3d::kIdentity : along.normal();
    for (int i = 2; i < front; ++i) {
        // The distance from p0 of the vertex's projection on the line through p0 and p1.
        const double reach = std::fabs((m_vertices[i] - p0).dotProduct(unit));
        d = std::max(d, reach);
    }
    // The back line lies across the section line, in the plane the vertical direction makes
    // with it: the vertical direction turned a quarter about the section line. Without a usable
    // vertical direction the drawing's Z axis stands in, and failing that any perpendicular.
    KtGeVector3d offset = m_verticalDirection.crossProduct(along);
    // The product is zero when the vertical direction is zero or parallel to the section line.
    // With vertical (0,0,1) and along (4,0,0) it is (0,4,0), so this fallback is not used.
    if (offset.isZeroLength())
        offset = KtGeVector3d::kZAxis.crossProduct(along);
    // Reached when the first segment itself runs along Z, or has no length.
    if (offset.isZeroLength())
        offset = along.perpVector();
    // Only the direction is wanted here, since d supplies the distance; a vector still of zero
    // length stays zero.
    offset = offset.isZeroLength() ? KtGeVector3d::kIdentity : offset.normal();
    // The flag chooses the side. In the example above the offset is (0,1,0) with the flag set and
    // (0,-1,0) without it.
    if (!m_backSideFlag)
        offset = -offset;
    // Lies opposite the first vertex. With the flag clear and d equal to 10, far is (0,-10,0).
    const KtGePoint3d far = p0 + offset * d;
    // The foot of the last front vertex on the line through far parallel to the section line.
    const KtGePoint3d last = m_vertices[front - 1];
    // Continuing the example, last - far is (10,13,0), its projection on (1,0,0) is 10, and foot
    // becomes (10,-10,0), straight across from the last front vertex's place along the line.
    const KtGePoint3d foot = far + unit * (last - far).dotProduct(unit);
    // The order matters: drawing joins neighbours in the list, so last, foot, far and back to p0
    // form the outline, while the reverse order would make it cross itself. m_numVertices is left
    // unchanged, which is what marks these two as back points.
    m_vertices.append(foot);
    m_vertices.append(far);
}

// ---- Drawing ------------------------------------------------------------------------------------

bool KtDbSectionImp::worldDraw(KtGiWorldDraw *worldDraw)
{
    if (!worldDraw)
        return false;
    const int n = m_vertices.length();
    // Works on a bounded copy of the count, so the loops below stay inside the list without
    // changing the stored field.
    const int front = std::clamp(m_numVertices, 0, n);
    std::int64_t marker = kSectionFirstMarker;
    // The section line.
    if (front >= 2 && n >= 2)
        for (int i = 0; i + 1 < front; ++i)
            sectionSegment(worldDraw, marker++, m_vertices[i], m_vertices[i + 1]);
    // The back line, on the Defpoints layer when the drawing has one.
    if (m_state > 1 && n >= 2) {
        // A section without a database of its own uses the one being drawn. If neither is found,
        // the layer trait is left as it was.
        KtDbDatabase *db = database();
        if (!db && worldDraw->context())
            db = worldDraw->context()->database();
        if (const KtDbSymbolUtilities::Services *symbols = ktdbGetSymbolSvc()) {
            const KtDbObjectId defpoints = db ? symbols->layerDefpointsId(db) : KtDbObjectId();
            // The layer is not set back afterwards, so the volume's lines below are drawn on it as
            // well.
            if (!defpoints.isNull())
                worldDraw->subEntityTraits().setLayer(defpoints);
        }
        if (front > 0) {
            // Starts at the last front vertex, so that the first segment links the section line to
            // the back line.
            for (int i = front - 1; i + 1 < n; ++i)
                sectionSegment(worldDraw, marker++, m_vertices[i], m_vertices[i + 1]);
            // The closing segment shares the marker of the segment before it.
            sectionSegment(worldDraw, marker > kSectionFirstMarker ? marker - 1 : marker,
                           m_vertices[n - 1], m_vertices[0]);
        }
    }
    // The top and the bottom of a volume, and two of its vertical edges.
    if (m_state > 3 && n >= 2) {
        // The heights are multiples of the vertical direction as stored, which is not normalized
        // here.
        const KtGeVector3d top = m_verticalDirection * m_topHeight;
        // Subtracted wherever it is used, so a positive bottom height reaches downwards: with
        // vertical (0,0,1), top 5 and bottom 2, the volume spans from 2 below the points to 5
        // above them.
        const KtGeVector3d bottom = m_verticalDirection * m_bottomHeight;
        for (const KtGeVector3d &shift : {top, -bottom}) {
            for (int i = 0; i + 1 < n; ++i)
                sectionSegment(worldDraw, marker++, m_vertices[i] + shift,
                               m_vertices[i + 1] + shift);
            sectionSegment(worldDraw, marker++, m_vertices[n - 1] + shift, m_vertices[0] + shift);
        }
        // These edges stand at the last two points of the list, which are far and foot when
        // completeBackLine built the back line.
        sectionSegment(worldDraw, marker++, m_vertices[n - 1] + top, m_vertices[n - 1] - bottom);
        sectionSegment(worldDraw, marker++, m_vertices[n - 2] + top, m_vertices[n - 2] - bottom);
    }
    // The display regenerations (wireframe, hidden line, shaded) ask for the viewport draw too.
    const int regen = static_cast<int>(worldDraw->regenType());
    return !(regen == 2 || regen == 3 || regen == 4);
}

// ---- DWG ----------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSectionImp::dwgOutFields(KtDbDwgFiler *filer) const
{
    assertReadEnabled();
    // The base class's data comes first in the record, and dwgInFields reads it first too. The
    // order of the fields below must likewise match the reader's, since a DWG record carries no
    // codes to tell them apart.
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int stored = m_vertices.length();
    // Bounding the count keeps both written counts at zero or more and makes them add up to the
    // number of points stored.
    const int front = std::clamp(m_numVertices, 0, stored);
    (void)filer->writeInt32(m_state);
    (void)filer->writeInt32(flags());
    (void)filer->writeString(m_name);
    (void)filer->writeVector3d(m_verticalDirection);
    (void)filer->writeDouble(m_topHeight);
    (void)filer->writeDouble(m_bottomHeight);
    (void)filer->writeInt16(m_indicatorTransparency);
    (void)m_indicatorFillColor.dwgOutAsTrueColor(filer);
    (void)filer->writeInt32(front);
    for (int i = 0; i < front; ++i)
        (void)filer->writePoint3d(m_vertices[i]);
    (void)filer->writeInt32(stored - front);
    for (int i = front; i < stored; ++i)
        (void)filer->writePoint3d(m_vertices[i]);
    (void)filer->writeHardOwnershipId(KtDbHardOwnershipId(m_settingsId));
    // The results of the single writes are dropped above; the filer's status is what reports a
    // failure among them.
    return filer->filerStatus();
}

// Reads the fields in the order dwgOutFields writes them, then the front and back lists, each as a
// count followed by its points. If a list breaks off, the points already read are kept and the
// method returns before the settings id and the back line.
Tavo::ErrorStatus KtDbSectionImp::dwgInFields(KtDbDwgFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dwgInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // The integers are read into locals that start at 0 and are copied to the fields afterwards;
    // the flags need setFlags to be split into their booleans.
    int state = 0;
    int flags = 0;
    short transparency = 0;
    (void)filer->readInt32(&state);
    (void)filer->readInt32(&flags);
    (void)filer->readString(m_name);
    (void)filer->readVector3d(&m_verticalDirection);
    (void)filer->readDouble(&m_topHeight);
    (void)filer->readDouble(&m_bottomHeight);
    (void)filer->readInt16(&transparency);
    (void)m_indicatorFillColor.dwgInAsTrueColor(filer);
    m_state = state;
    setFlags(flags);
    m_indicatorTransparency = transparency;
    // Emptied before the status check, so that a failed read does not leave the old points beside
    // the new fields.
    m_vertices.setLogicalLength(0);
    m_numVertices = 0;
    // None of the reads above is checked on its own, so the status is tested here, before a count
    // is used.
    if (filer->filerStatus() != Tavo::eOk)
        return filer->filerStatus();
    // Both counts come from the record: the points must fit in what is left of it.
    for (int list = 0; list < 2; ++list) {
        int count = 0;
        // No bounding is needed on this exit: the front count is either still 0 or matches a front
        // list already read whole.
        if (filer->readInt32(&count) != Tavo::eOk)
            return filer->filerStatus();
        // Checked before the loop, so that a huge or negative count from a damaged record is
        // refused instead of driving the appends.
        if (!sectionPointsFit(filer, count)) {
            boundFrontCount();
            return Tavo::eDwgObjectImproperlyRead;
        }
        // Set before the points arrive, so it is ahead of the list until the loop ends; an early
        // exit from the loop has to bound it.
        if (list == 0)
            m_numVertices = count;
        for (int i = 0; i < count; ++i) {
            KtGePoint3d point;
            if (filer->readPoint3d(&point) != Tavo::eOk) {
                // If 4 front points were announced and the third fails, the count drops from 4 to
                // 2. In the back list this changes nothing, as the front points are all present.
                boundFrontCount();
                return filer->filerStatus();
            }
            m_vertices.append(point);
        }
    }
    KtDbHardOwnershipId settings;
    (void)filer->readHardOwnershipId(&settings);
    m_settingsId = settings;
    // Has to wait until both lists are in: only then does a list no longer than the front count
    // mean that the file had no back line.
    completeBackLine();
    return filer->filerStatus();
}

// ---- DXF ----------------------------------------------------------------------------------------

Tavo::ErrorStatus KtDbSectionImp::dxfOutFields(KtDbDxfFiler *filer) const
{
    assertReadEnabled();
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfOutFields(filer);
    if (es != Tavo::eOk)
        return es;
    const int stored = m_vertices.length();
    // The same split as in the DWG layout: front points go out under code 11 after their count in
    // 92, back points under 12 after theirs in 93.
    const int front = std::clamp(m_numVertices, 0, stored);
    (void)filer->writeString(100, kSectionSubclass);
    (void)filer->writeInt32(90, m_state);
    (void)filer->writeInt32(91, flags());
    (void)filer->writeString(1, m_name);
    (void)filer->writeVector3d(10, m_verticalDirection);
    (void)filer->writeDouble(40, m_topHeight);
    (void)filer->writeDouble(41, m_bottomHeight);
    (void)filer->writeInt16(70, m_indicatorTransparency);
    (void)m_indicatorFillColor.dxfOut(filer);
    (void)filer->writeInt32(92, front);
    for (int i = 0; i < front; ++i)
        (void)filer->writePoint3d(11, m_vertices[i]);
    (void)filer->writeInt32(93, stored - front);
    for (int i = front; i < stored; ++i)
        (void)filer->writePoint3d(12, m_vertices[i]);
    (void)filer->writeObjectId(360, m_settingsId);
    return filer->filerStatus();
}

// Reads groups by code until the filer gives no more. Most may come in any order, but the front
// list has to precede the back list, because both are appended to m_vertices and the front count
// applies to its start.
Tavo::ErrorStatus KtDbSectionImp::dxfInFields(KtDbDxfFiler *filer)
{
    (void)assertWriteEnabled(true, true);
    const Tavo::ErrorStatus es = KtDbEntityImp::dxfInFields(filer);
    if (es != Tavo::eOk)
        return es;
    // Without the section's subclass marker the call succeeds and the section's own fields, points
    // included, stay as they were.
    if (!filer->atSubclassData(kSectionSubclass))
        return Tavo::eOk;
    m_vertices.setLogicalLength(0);
    m_numVertices = 0;
    // Shared by the main loop and takePoints, which overwrites it; a case must not use its own
    // group's value after calling takePoints. The count survives because it is passed by value.
    resbuf rb{};
    // The points of a list are taken while their code follows, at most as many as announced;
    // the first group after the list goes back to the main loop.
    auto takePoints = [&](short code, int count) {
        // A negative or zero count takes no points.
        for (int i = 0; i < count; ++i) {
            if (filer->readResBuf(&rb) != Tavo::eOk)
                return;
            // If 92 announces 5 points but only three groups with code 11 follow, the fourth read
            // finds another code, which is pushed back for the main loop, and three points are
            // kept.
            if (rb.restype != code) {
                (void)filer->pushBackItem();
                return;
            }
            m_vertices.append(sectionPoint(rb));
        }
    };
    while (filer->readResBuf(&rb) == Tavo::eOk) {
        switch (rb.restype) {
        case 1:
            // A null string is stored as an empty name.
            m_name = rb.resval.rstring ? rb.resval.rstring : L"";
            break;
        case 10:
            m_verticalDirection.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
            break;
        case 40:
            m_topHeight = rb.resval.rreal;
            break;
        case 41:
            m_bottomHeight = rb.resval.rreal;
            break;
        // The colour reads its own groups, so the one just consumed is put back for it first.
        case 62:
            (void)filer->pushBackItem();
            (void)m_indicatorFillColor.dxfIn(filer);
            break;
        case 70:
            m_indicatorTransparency = rb.resval.rint;
            break;
        case 90:
            m_state = rb.resval.rlong;
            break;
        case 91:
            setFlags(rb.resval.rlong);
            break;
        case 92: {
            // The front points are those the file holds, however many it promised.
            const int before = m_vertices.length();
            takePoints(11, rb.resval.rlong);
            // Counted from the growth of the list, so the front count cannot exceed the points
            // present.
            m_numVertices = m_vertices.length() - before;
            break;
        }
        // The front count is left alone, so these points become the back line.
        case 93:
            takePoints(12, rb.resval.rlong);
            break;
        case 360: {
            KtDbObjectId id;
            // An empty handle is not looked up; the newly made id is then stored as it is,
            // replacing any earlier settings id.
            if (rb.resval.rlname[0] != 0)
                (void)ktdbGetObjectId(id, rb.resval.rlname);
            m_settingsId = id;
            break;
        }
        // Other codes are skipped, among them points outside a list or beyond the announced count.
        default:
            break;
        }
    }
    // Runs after the loop because the state, the flags and the vertical direction may come in any
    // order among the groups.
    completeBackLine();
    return filer->filerStatus();
}
