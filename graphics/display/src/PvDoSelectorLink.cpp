// The selector link and the extents tests of a selection.
#include "PvDoSelectorLink.h"

#include "ITavoProcInterrupter.h"
#include "PvGrRendererUtil.h"
#include "PvGsViewImpl.h"
#include "TavoEntSelectParameter.h"
#include "TavoViewport.h"

#include <algorithm>
#include <cctype>
#include <string_view>

// Holds what a selection was made with (its shape, mode, vertices and flat extents) and tests the
// extents of drawn things against it. Both initSelectorEx and set store type and mode first, then
// the vertices, then derive the extents and last write the points into m_entSelectInfo; the later
// steps read what the earlier ones stored. A circle is kept as two vertices, the centre and a
// point whose x is the radius, and fillExtents, transformBy and both tests rely on that. The link
// owns its vertex array, while the select set and the interrupter are borrowed pointers.
PvDoSelectorLink::PvDoSelectorLink() = default;

PvDoSelectorLink::PvDoSelectorLink(const PvDoSelectorLink &other) : PvDoSelectorLink()
{
    copyFrom(other);
}

PvDoSelectorLink &PvDoSelectorLink::operator=(const PvDoSelectorLink &other)
{
    if (this != &other)
        copyFrom(other);
    return *this;
}

PvDoSelectorLink::~PvDoSelectorLink()
{
    releaseVertices();
}

void PvDoSelectorLink::releaseVertices()
{
    delete[] m_pVertices;
    m_pVertices = nullptr;
    m_vertexCount = 0;
}

// Takes its own copy of the points. A zero count or a null pointer is ignored rather than clearing
// the list, so the earlier vertices stay.
void PvDoSelectorLink::setVertexList(unsigned int count, const KtGePoint3d *points)
{
    if (count == 0 || !points)
        return;
    KtGePoint3d *copy = new KtGePoint3d[count];
    std::copy(points, points + count, copy);
    releaseVertices();
    m_pVertices = copy;
    m_vertexCount = count;
}

// Hands out a new array that the caller must free with delete[]. With out null it just reports the
// count, so a link of four vertices gives 4 and allocates nothing; an empty list gives 0xffffffff
// and leaves *out untouched.
unsigned int PvDoSelectorLink::CopyVertexList(KtGePoint3d **out) const
{
    if (m_vertexCount == 0 || !m_pVertices)
        return 0xffffffffu;
    if (!out)
        return m_vertexCount;
    *out = new KtGePoint3d[m_vertexCount];
    std::copy(m_pVertices, m_pVertices + m_vertexCount, *out);
    return m_vertexCount;
}

unsigned int PvDoSelectorLink::getVertexListNum() const
{
    return m_vertexCount;
}

const KtGePoint3d *PvDoSelectorLink::getVertexList() const
{
    return m_pVertices;
}

void PvDoSelectorLink::setSelectionType(PvDoSelectionMethod::SelectionType type)
{
    m_type = type;
}

void PvDoSelectorLink::setSelectionMode(PvDoSelectionMethod::SelectionMode mode)
{
    m_mode = mode;
}

PvDoSelectionMethod::SelectionType PvDoSelectorLink::getSelectionType() const
{
    return m_type;
}

PvDoSelectionMethod::SelectionMode PvDoSelectorLink::getSelectionMode() const
{
    return m_mode;
}

void PvDoSelectorLink::setExtents(const KtGeExtents2d &extents)
{
    m_extents.addPoint(KtGePoint3d(extents.minPoint().x, extents.minPoint().y, 0.0));
    m_extents.addPoint(KtGePoint3d(extents.maxPoint().x, extents.maxPoint().y, 0.0));
}

// Inverted corners are dropped and the previous extents stay. Equal corners pass, so a single
// picked point gives a box of zero size.
void PvDoSelectorLink::setExtents(const KtGePoint2d &min, const KtGePoint2d &max)
{
    if (!isValidExtents(min, max))
        return;
    m_extents = KtGeExtents3d(KtGePoint3d(min.x, min.y, 0.0), KtGePoint3d(max.x, max.y, 0.0));
}

void PvDoSelectorLink::getExtents(KtGeExtents2d &extents) const
{
    // Empty extents would otherwise come out as the whole plane, the corners being +-1e20.
    if (!m_extents.isValidExtents())
        return;
    // The corners are added to what the caller passes in, so fresh extents are needed to get this
    // box alone. The extents tests below also count on an empty box leaving theirs empty.
    extents.addPoint(KtGePoint2d(m_extents.minPoint().x, m_extents.minPoint().y));
    extents.addPoint(KtGePoint2d(m_extents.maxPoint().x, m_extents.maxPoint().y));
}

void PvDoSelectorLink::getExtents(KtGePoint2d &min, KtGePoint2d &max) const
{
    if (!m_extents.isValidExtents())
        return;
    min.set(m_extents.minPoint().x, m_extents.minPoint().y);
    max.set(m_extents.maxPoint().x, m_extents.maxPoint().y);
}

void PvDoSelectorLink::getExtents(KtGeExtents3d &extents) const
{
    extents = m_extents;
}

// Moves the vertices and rebuilds the extents from the result, since the box of rotated points is
// in general not the rotated box. Without vertices nothing changes, the extents included.
void PvDoSelectorLink::transformBy(const KtGeMatrix3d &matrix)
{
    if (m_vertexCount == 0 || !m_pVertices)
        return;
    if (m_type == PvDoSelectionMethod::kCircle) {
        if (m_vertexCount < 2)
            return;
        KtGePoint3d &center = m_pVertices[0];
        center.transformBy(matrix);
        // The radius goes through the matrix as a vector and just its length is kept, so it ends
        // up on the x axis again. Centre (1, 1) and radius 2 under a scale of 3 about the origin
        // give centre (3, 3), radius 6 and extents from (-3, -3) to (9, 9).
        KtGeVector3d radius(m_pVertices[1].x, m_pVertices[1].y, m_pVertices[1].z);
        radius.transformBy(matrix);
        const double r = radius.length();
        m_pVertices[1] = KtGePoint3d(r, 0.0, 0.0);
        setExtents(KtGePoint2d(center.x - r, center.y - r),
                   KtGePoint2d(center.x + r, center.y + r));
        return;
    }
    for (unsigned int i = 0; i < m_vertexCount; ++i)
        m_pVertices[i].transformBy(matrix);
    KtGePoint2d min(m_pVertices[0].x, m_pVertices[0].y);
    KtGePoint2d max = min;
    for (unsigned int i = 1; i < m_vertexCount; ++i) {
        min.set(std::min(min.x, m_pVertices[i].x), std::min(min.y, m_pVertices[i].y));
        max.set(std::max(max.x, m_pVertices[i].x), std::max(max.y, m_pVertices[i].y));
    }
    setExtents(min, max);
}

void PvDoSelectorLink::setSelectMat(const KtGeMatrix3d &matrix)
{
    m_selectMatrix = matrix;
}

void PvDoSelectorLink::getSelectMat(KtGeMatrix3d &matrix) const
{
    matrix = m_selectMatrix;
}

void PvDoSelectorLink::setViewSelectMode(int mode)
{
    m_viewSelectMode = mode;
}

int PvDoSelectorLink::getViewSelectMode() const
{
    return m_viewSelectMode;
}

void PvDoSelectorLink::setSelectTrans(bool value)
{
    m_selectTrans = value;
}

bool PvDoSelectorLink::getSelectTrans() const
{
    return m_selectTrans;
}

void PvDoSelectorLink::setIncludeInvisible(bool value)
{
    m_includeInvisible = value;
}

bool PvDoSelectorLink::getIncludeInvisible() const
{
    return m_includeInvisible;
}

void PvDoSelectorLink::setSelectPoint(const KtGePoint3d &point)
{
    m_selectPoint = point;
}

KtGePoint3d PvDoSelectorLink::getSelectPoint() const
{
    return m_selectPoint;
}

void PvDoSelectorLink::setViewDir(const KtGeVector3d &direction)
{
    m_viewDir = direction;
}

KtGeVector3d PvDoSelectorLink::getViewDir() const
{
    return m_viewDir;
}

void PvDoSelectorLink::setSelectTableCell(bool value)
{
    m_selectTableCell = value;
}

bool PvDoSelectorLink::getSelectTableCell() const
{
    return m_selectTableCell;
}

void PvDoSelectorLink::setPickTableCell(bool value)
{
    m_pickTableCell = value;
}

bool PvDoSelectorLink::getPickTableCell() const
{
    return m_pickTableCell;
}

bool PvDoSelectorLink::getTableCellMode() const
{
    return m_tableCellMode;
}

void PvDoSelectorLink::setTableCellMode(bool value)
{
    m_tableCellMode = value;
}

void PvDoSelectorLink::copyFrom(const PvDoSelectorLink &source)
{
    m_type = source.getSelectionType();
    m_mode = source.getSelectionMode();
    source.getExtents(m_extents);
    KtGePoint3d *vertices = nullptr;
    // The source is copied before the link's own array is freed. When the source has no vertices,
    // the 0xffffffff count leaves this list empty after the release.
    const unsigned int count = source.CopyVertexList(&vertices);
    releaseVertices();
    if (count != 0xffffffffu && vertices) {
        m_pVertices = vertices;
        m_vertexCount = count;
    }
    m_viewSelectMode = source.getViewSelectMode();
    m_selectTrans = source.getSelectTrans();
    source.getSelectMat(m_selectMatrix);
    m_includeInvisible = source.getIncludeInvisible();
    m_pSelectSet = source.m_pSelectSet;
    m_pInterrupter = source.m_pInterrupter;
}

bool PvDoSelectorLink::isValidExtents(const KtGePoint2d &min, const KtGePoint2d &max) const
{
    return max.x >= min.x && max.y >= min.y;
}

bool PvDoSelectorLink::checkSelectBreak() const
{
    // The interrupter is called anew at each check and m_selectBreak holds just the latest answer,
    // so a break is not latched. Without an interrupter the answer is false.
    m_selectBreak = m_pInterrupter && m_pInterrupter->procControllerCall() == 1;
    return m_selectBreak;
}

// Derives the extents from the passed points, reading m_type, which must therefore be set first.
// Points (4, 1), (2, 5) and (3, 3) give (2, 1) to (4, 5); a circle with centre (5, 5) and radius 2
// gives (3, 3) to (7, 7). With no points the box is the origin alone.
void PvDoSelectorLink::fillExtents(unsigned int count, const KtGePoint3d *points)
{
    if (!points)
        count = 0;
    KtGePoint2d min(0.0, 0.0);
    KtGePoint2d max(0.0, 0.0);
    if (m_type == PvDoSelectionMethod::kCircle && count >= 2) {
        const double r = points[1].x;
        min.set(points[0].x - r, points[0].y - r);
        max.set(points[0].x + r, points[0].y + r);
    } else if (count >= 1) {
        min.set(points[0].x, points[0].y);
        max = min;
        for (unsigned int i = 1; i < count; ++i) {
            min.set(std::min(min.x, points[i].x), std::min(min.y, points[i].y));
            max.set(std::max(max.x, points[i].x), std::max(max.y, points[i].y));
        }
    }
    // Through the virtual table, so that a derived link sees the new extents.
    setExtents(min, max);
}

// Turns the letter codes into a type and a mode and hands over to initSelectorEx. On an unknown
// letter, or with fewer than two points for a type other than 'P', it returns false before
// touching the link.
bool PvDoSelectorLink::initSelector(char type, char mode, unsigned int count, KtGePoint3d *points,
                                    PvGsViewImpl *view, PvDoSelectorLink &link)
{
    // toupper is defined just for EOF and values an unsigned char can hold, so a negative char has
    // to be cast first.
    type = char(std::toupper(static_cast<unsigned char>(type)));
    mode = char(std::toupper(static_cast<unsigned char>(mode)));
    if (std::string_view("CFGPW").find(type) == std::string_view::npos || type == '\0')
        return false;
    if (std::string_view("ICO").find(mode) == std::string_view::npos || mode == '\0')
        return false;
    // Fence and point selections have a fixed mode unless outside is asked for: 'f' with 'i' and
    // four points ends as kFence with kCrossing, and 'p' with 'c' as kInside.
    if (mode != 'O') {
        if (type == 'F')
            mode = 'C';
        else if (type == 'P')
            mode = 'I';
    }
    PvDoSelectionMethod::SelectionType selType = PvDoSelectionMethod::kPoint;
    if (count > 1) {
        switch (type) {
        case 'C':
            selType = PvDoSelectionMethod::kCircle;
            break;
        case 'F':
            selType = PvDoSelectionMethod::kFence;
            break;
        case 'G':
            selType = PvDoSelectionMethod::kPolygon;
            break;
        case 'W':
            selType = PvDoSelectionMethod::kWindow;
            break;
        default:
            selType = PvDoSelectionMethod::kPoint;
            break;
        }
    } else if (type != 'P') {
        return false;
    }
    const PvDoSelectionMethod::SelectionMode selMode = mode == 'O' ? PvDoSelectionMethod::kOutside
                                                       : mode == 'I'
                                                               ? PvDoSelectionMethod::kInside
                                                               : PvDoSelectionMethod::kCrossing;
    return initSelectorEx(selType, selMode, count, points, view, link);
}

bool PvDoSelectorLink::initSelectorEx(PvDoSelectionMethod::SelectionType type,
                                      PvDoSelectionMethod::SelectionMode mode, unsigned int count,
                                      const KtGePoint3d *points, PvGsViewImpl *view,
                                      PvDoSelectorLink &link)
{
    link.setSelectionMode(mode);
    link.setSelectionType(type);
    link.setVertexList(count, points);
    link.fillExtents(count, points);
    link.updateEntSelectInfo(view);
    return true;
}

bool PvDoSelectorLink::set(const TavoEntSelectParameter &parameter, TavoSelectSet &selectSet,
                           PvGsViewImpl *view)
{
    const int type = parameter.selectionType;
    // Raw integers are checked before they become enum values: a type of 7 falls back to kWindow,
    // and modes other than 0 and 2 become kCrossing.
    m_type = type >= 0 && type <= 4 ? PvDoSelectionMethod::SelectionType(type)
                                    : PvDoSelectionMethod::kWindow;
    const int mode = parameter.selectionMode;
    m_mode = mode == 0   ? PvDoSelectionMethod::kInside
             : mode == 2 ? PvDoSelectionMethod::kOutside
                         : PvDoSelectionMethod::kCrossing;
    const int count = parameter.points.length();
    const KtGePoint3d *points = count > 0 ? parameter.points.asArrayPtr() : nullptr;
    setVertexList(count > 0 ? unsigned(count) : 0u, points);
    fillExtents(count > 0 ? unsigned(count) : 0u, points);
    // Just the address is kept, so the select set must outlive its use through this link and
    // through copies of it.
    m_pSelectSet = &selectSet;
    updateEntSelectInfo(view);
    return true;
}

// Publishes the stored selection into m_entSelectInfo, converting the vertices with the viewport's
// rpp2wcs. Without a view or a viewport they are passed on unconverted. The link's own vertices
// stay as they were.
void PvDoSelectorLink::updateEntSelectInfo(PvGsViewImpl *view)
{
    const int count = m_pVertices ? int(std::min(m_vertexCount, 0x7fffffffu)) : 0;
    PvVector<KtGePoint3d> world;
    world.setLogicalLength(count);
    if (count > 0) {
        KtGePoint3d *out = world.begin();
        const ITavoViewport *viewport = view ? view->getTavoViewport() : nullptr;
        if (viewport)
            viewport->rpp2wcs(m_pVertices, count, out);
        else
            std::copy(m_pVertices, m_pVertices + count, out);
    }
    const int type = m_type;
    m_entSelectInfo.selectionType = type >= 0 && type <= 4 ? m_type : PvDoSelectionMethod::kWindow;
    if (m_type == PvDoSelectionMethod::kPoint && count > 1)
        world.setLogicalLength(1);
    m_entSelectInfo.points = world;
    m_entSelectInfo.selectionMode = m_mode;
}

// ---- extents tests ----

namespace {

constexpr double kPvSelExtentTol = 1e-11;

// a > b, unless the two are equal relative to b (the selection's value).
bool pvSelGreater(double a, double b, bool aIsSelection)
{
    // The tolerance is relative to the selection's value, so the flag must say on which side that
    // value stands. Edges equal within the tolerance are not greater, which makes touching boxes
    // count as overlapping.
    const double reference = aIsSelection ? a : b;
    const double other = aIsSelection ? b : a;
    if (GrRealEqual(other, reference, kPvSelExtentTol))
        return false;
    return a > b;
}

// a >= b, or equal relative to the selection's value.
bool pvSelAtLeast(double a, double b, bool aIsSelection)
{
    const double reference = aIsSelection ? a : b;
    const double other = aIsSelection ? b : a;
    return a >= b || GrRealEqual(other, reference, kPvSelExtentTol);
}

bool pvSelEmpty2d(const KtGeExtents2d &s)
{
    return !s.isValidExtents();
}

} // namespace

// Gives a quick verdict from the boxes alone. needDetail false means the return value is final;
// true means the boxes cannot decide and the geometry has to be tested, so the false returned with
// it is no rejection.
bool PvDoSelectionExtentHelper::isInsideExtentsMode(const KtGeExtents3d &e,
                                                    const PvDoSelectorLink &link, bool &needDetail)
{
    needDetail = true;
    KtGeExtents2d s;
    link.getExtents(s);
    if (pvSelEmpty2d(s) || !e.isValidExtents())
        return false;
    const PvDoSelectionMethod::SelectionMode mode = link.getSelectionMode();
    const PvDoSelectionMethod::SelectionType type = link.getSelectionType();
    const KtGePoint2d &sMin = s.minPoint();
    const KtGePoint2d &sMax = s.maxPoint();
    const KtGePoint3d &eMin = e.minPoint();
    const KtGePoint3d &eMax = e.maxPoint();

    if (pvSelGreater(sMin.x, eMax.x, true) || pvSelGreater(eMin.x, sMax.x, false)
        || pvSelGreater(eMin.y, sMax.y, false) || pvSelGreater(sMin.y, eMax.y, true)) {
        // The boxes are apart, which is final and a hit just for kOutside. A selection from 0 to
        // 10 and an entity from 12 to 15 in x end here.
        needDetail = false;
        return mode == PvDoSelectionMethod::kOutside;
    }

    // An entity box reaching past the selection on all four sides cannot lie inside it, so kInside
    // is refused at once. A point pick is left out: initSelector gives it kInside too, and a large
    // entity around the point may well be the one picked.
    if (type != PvDoSelectionMethod::kPoint && mode == PvDoSelectionMethod::kInside
        && sMin.x > eMin.x && eMax.x > sMax.x && sMin.y > eMin.y && eMax.y > sMax.y) {
        needDetail = false;
        return false;
    }

    if (type == PvDoSelectionMethod::kCircle) {
        const KtGePoint3d *vertices = link.getVertexList();
        if (link.getVertexListNum() < 2 || !vertices)
            return false;
        const double cx = vertices[0].x;
        const double cy = vertices[0].y;
        const double r2 = vertices[1].x * vertices[1].x;
        const auto within = [cx, cy, r2](double x, double y) {
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r2;
        };
        if (within(eMin.x, eMin.y) && within(eMax.x, eMax.y)) {
            needDetail = false;
            return mode != PvDoSelectionMethod::kOutside;
        }
        return false;
    }

    if (type == PvDoSelectionMethod::kWindow) {
        if (pvSelAtLeast(eMin.x, sMin.x, false) && pvSelAtLeast(sMax.x, eMax.x, true)
            && pvSelAtLeast(eMin.y, sMin.y, false) && pvSelAtLeast(sMax.y, eMax.y, true)) {
            // The entity's box fits in the window, so inside and crossing both hold without
            // looking at the geometry. Window 0 to 10 and entity 2 to 5 on both axes is such a
            // case; entity 8 to 12 falls through with needDetail still true.
            needDetail = false;
            return mode != PvDoSelectionMethod::kOutside;
        }
        return false;
    }
    return false;
}

// Tests whether the boxes are apart, without a tolerance and whatever the selection mode. Empty
// extents on either side count as not outside.
bool PvDoSelectionExtentHelper::isOutsideExtents(const KtGeExtents3d &e,
                                                 const PvDoSelectorLink &link)
{
    KtGeExtents2d s;
    link.getExtents(s);
    if (pvSelEmpty2d(s) || !e.isValidExtents())
        return false;
    const KtGePoint3d &eMin = e.minPoint();
    const KtGePoint3d &eMax = e.maxPoint();
    if (link.getSelectionType() == PvDoSelectionMethod::kCircle) {
        const KtGePoint3d *vertices = link.getVertexList();
        if (link.getVertexListNum() < 2 || !vertices)
            return false;
        // Outside when the rectangle's point nearest to the centre lies beyond the radius.
        const double cx = vertices[0].x;
        const double cy = vertices[0].y;
        const double r = vertices[1].x;
        // Centre (0, 0), radius 5 and a box from (3, 4) to (6, 6) give the nearest point (3, 4);
        // 25 > 25 fails, so touching is not outside. clamp needs its lower bound not above the
        // upper one, hence the validity check beforehand.
        const double nx = std::clamp(cx, eMin.x, eMax.x);
        const double ny = std::clamp(cy, eMin.y, eMax.y);
        return (nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) > r * r;
    }
    const KtGePoint2d &sMin = s.minPoint();
    const KtGePoint2d &sMax = s.maxPoint();
    return sMin.x > eMax.x || eMin.x > sMax.x || eMin.y > sMax.y || sMin.y > eMax.y;
}
