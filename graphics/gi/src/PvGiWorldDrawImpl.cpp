// The world draw: its traits and its switches.

#include "KtDb2dPolyline.h"
#include "KtDb3dPolyline.h"
#include "KtDbArc.h"
#include "KtDbBlockReference.h"
#include "KtDbBlockTableRecord.h"
#include "KtDbCircle.h"
#include "KtDbDatabase.h"
#include "KtDbDictionaryWithDefault.h"
#include "KtDbEllipse.h"
#include "KtDbEntity.h"
#include "KtDbExtents.h"
#include "KtDbGlobals.h"
#include "KtDbHatch.h"
#include "KtDbHostApplicationServices.h"
#include "KtDbLine.h"
#include "KtDbObjectIterator.h"
#include "KtDbObjectPointer.h"
#include "KtDbPolyline.h"
#include "KtDbRasterImage.h"
#include "KtDbText.h"
#include "KtGeScale3d.h"
#include "KtGiDrawable.h"
#include "KtGiDummyViewport.h"
#include "KtRxModuleGlobal.h"
#include "PvAssert.h"
#include "PvDoCommonDisplayObject.h"
#include "PvDoCommonMan.h"
#include "PvDoComplexDisplayObject.h"
#include "PvDoHatchDisplayObject.h"
#include "PvDoLayoutDisplayObject.h"
#include "PvDoManager.h"
#include "PvDoRegenDrawRecord.h"
#include "PvDoSimpleDisplayObject.h"
#include "PvDoTableDisplayObject.h"
#include "PvDoTraitRecord.h"
#include "PvGiBoxTransform.h"
#include "PvGiContextImpl.h"
#include "PvGiLayerTraitsData.h"
#include "PvGiPatternHatchRegenEngine.h"
#include "PvGiPlotStyleName.h"
#include "PvGrRendererUtil.h"
#include "PvGsDeviceImpl.h"
#include "PvGsEnvironment.h"
#include "PvGsNodeImpl.h"
#include "PvGsProgressHelpher.h"
#include "PvGsViewImpl.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <cwchar>
#include <dlfcn.h>
#include <iterator>
#include <link.h>
#include <memory>
#include <new>
#include <string>

PvGiSubEntityTraitsImpl::~PvGiSubEntityTraitsImpl() = default;

PvGiSubEntityTraitsImpl::PvGiSubEntityTraitsImpl(const PvGiSubEntityTraitsImpl &other)
    : TavoGiSubEntityTraits(),
      m_data(other.m_data),
      m_selectionMarker(other.m_selectionMarker),
      m_changed(other.m_changed),
      m_fillPlane(other.m_fillPlane)
{}

PvGiSubEntityTraitsImpl &PvGiSubEntityTraitsImpl::operator=(const PvGiSubEntityTraitsImpl &other)
{
    ++m_stamp;
    m_data = other.m_data;
    m_selectionMarker = other.m_selectionMarker;
    m_changed = other.m_changed;
    m_fillPlane = other.m_fillPlane;
    return *this;
}

void PvGiSubEntityTraitsImpl::resetSubEntityTraitsData()
{
    ++m_stamp;
    // The holder's defaults; the marker, the changed flag and the fill plane stay.
    m_data = KtGiSubEntityTraitsBase();
    m_data.setSelectionMarker(m_selectionMarker);
}

Tavo::ErrorStatus PvGiSubEntityTraitsImpl::setEdgeStyleOverride(std::uint32_t,
                                                                const KtGiEdgeStyle &)
{
    return Tavo::eNotImplementedYet;
}

Tavo::ErrorStatus PvGiSubEntityTraitsImpl::edgeStyleOverride(std::uint32_t &, KtGiEdgeStyle &) const
{
    return Tavo::eNotImplementedYet;
}

void PvGiSubEntityTraitsImpl::setVisualStyle(KtDbObjectId visualStyleId)
{
    ++m_stamp;
    m_data.setVisualStyle(visualStyleId);
}

void PvGiSubEntityTraitsImpl::setMaterial(KtDbObjectId materialId)
{
    ++m_stamp;
    m_data.setMaterial(materialId);
}

void PvGiSubEntityTraitsImpl::setMapper(const KtGiMapper *mapper)
{
    ++m_stamp;
    m_data.setMapper(mapper);
}

void PvGiSubEntityTraitsImpl::setSectionable(bool sectionable)
{
    ++m_stamp;
    m_data.setSectionable(sectionable);
}

void PvGiSubEntityTraitsImpl::setSelectionGeom(bool selectionGeom)
{
    ++m_stamp;
    m_data.setSelectionGeom(selectionGeom);
}

Tavo::ErrorStatus PvGiSubEntityTraitsImpl::setDrawFlags(std::uint32_t flags)
{
    ++m_stamp;
    return m_data.setDrawFlags(flags);
}

Tavo::ErrorStatus PvGiSubEntityTraitsImpl::setShadowFlags(ShadowFlags flags)
{
    ++m_stamp;
    return m_data.setShadowFlags(flags);
}

std::uint16_t PvGiSubEntityTraitsImpl::color() const
{
    return m_data.color();
}

KtDbObjectId PvGiSubEntityTraitsImpl::visualStyle() const
{
    return m_data.visualStyle();
}

KtDbObjectId PvGiSubEntityTraitsImpl::materialId() const
{
    return m_data.materialId();
}

const KtGiMapper *PvGiSubEntityTraitsImpl::mapper() const
{
    return m_data.mapper();
}

bool PvGiSubEntityTraitsImpl::sectionable() const
{
    return m_data.sectionable();
}

std::uint32_t PvGiSubEntityTraitsImpl::drawFlags() const
{
    return m_data.drawFlags();
}

KtGiSubEntityTraits::ShadowFlags PvGiSubEntityTraitsImpl::shadowFlags() const
{
    return m_data.shadowFlags();
}

bool PvGiSubEntityTraitsImpl::selectionGeom() const
{
    return m_data.selectionGeom();
}

bool PvGiSubEntityTraitsImpl::fillPlane(KtGeVector3d &normal)
{
    return static_cast<const PvGiSubEntityTraitsImpl *>(this)->fillPlane(normal);
}

void PvGiSubEntityTraitsImpl::setColor(std::uint16_t colorIndex)
{
    const KtCmEntityColor current = trueColor();
    if (current.colorMethod() == KtCmEntityColor::kForeground
        || (current.isByACI() && current.colorIndex() == 7) || current.colorIndex() != colorIndex) {
        ++m_stamp;
        m_changed = true;
        // Set as a whole: the foreground answers index 7 and would otherwise stay as it is.
        KtCmEntityColor color = current;
        (void)color.setColorIndex(static_cast<short>(colorIndex));
        m_data.setTrueColor(color);
    }
}

bool PvGiSubEntityTraitsImpl::fillPlane(KtGeVector3d &normal) const
{
    if (m_fillPlane.isZeroLength())
        return false;
    normal = m_fillPlane;
    return true;
}

void PvGiSubEntityTraitsImpl::setFillPlane(const KtGeVector3d *normal)
{
    ++m_stamp;
    m_fillPlane = normal ? *normal : KtGeVector3d(0.0, 0.0, 0.0);
}

void PvGiSubEntityTraitsImpl::setSelectionMarker(std::int64_t marker)
{
    // The holder keeps the low 32 bits, compared as it does.
    if (marker != m_selectionMarker || m_data.selectionMarker() != marker)
        ++m_stamp;
    if (marker != m_selectionMarker)
        m_changed = true;
    m_selectionMarker = marker;
    m_data.setSelectionMarker(marker);
}

PvGiWorldDrawImpl::~PvGiWorldDrawImpl()
{
    m_pView = nullptr;
    popAllClipBoundaries();
    // The pattern engines' shared lines go with the world draw.
    delete[] PvGiPatternHatchRegenEngine::ms_pInstances;
    PvGiPatternHatchRegenEngine::ms_pInstances = nullptr;
    PvGiPatternHatchRegenEngine::ms_nInstances = 0;
}

namespace {

// Attribute flags of the drawables.
constexpr unsigned int kFlagEntity = 0x01;
constexpr unsigned int kFlagNesting = 0x02;
constexpr unsigned int kFlagCompound = 0x04;
constexpr unsigned int kFlagInvisible = 0x10;
constexpr unsigned int kFlagDimension = 0x85;
constexpr unsigned int kFlagRegenDraw = 0x100;

/// Grows target by box; an invalid box is never added.
void addBox(KtGeExtents3d &target, const KtGeExtents3d &box)
{
    if (!box.isValidExtents())
        return;
    target.addPoint(box.minPoint());
    target.addPoint(box.maxPoint());
}

/// The progress meter of the working database globals, or null.
KtDbHostApplicationProgressMeter *workingProgressMeter()
{
    KtDbGlobals *globals = s_pServices ? s_pServices->workingGlobals() : nullptr;
    if (!globals)
        globals = getDefaultGlobals();
    return globals ? globals->progressMeter() : nullptr;
}

/// By block: method 0xC1, or a colour index of 0.
bool isByBlockColor(const KtCmEntityColor &color)
{
    return color.isByBlock() || (color.isByACI() && color.colorIndex() == 0);
}

/// How many objects the dynamic loader has loaded into the process so far, or 0 when it does
/// not tell.
unsigned long long loadedObjectCount()
{
    unsigned long long loads = 0;
    (void)dl_iterate_phdr(
            [](dl_phdr_info *info, std::size_t size, void *data) -> int {
                if (size >= offsetof(dl_phdr_info, dlpi_adds) + sizeof(info->dlpi_adds))
                    *static_cast<unsigned long long *>(data) = info->dlpi_adds;
                return 1; // the first object tells the count
            },
            &loads);
    return loads;
}

/// The drawable's class is exactly cls (a registered class).
bool isExactly(const KtGiDrawable *drawable, const KtRxClass *cls)
{
    return cls && drawable->isA() == cls;
}

/// Adds to box, in the plane z, the arc of center and radius from angle start counter-clockwise
/// to end: its end points and the quadrant points it passes.
void addPlaneArc(KtGeExtents3d &box, double cx, double cy, double radius, double start, double end,
                 double z)
{
    constexpr double kTwoPi = 6.28318530717958647692;
    constexpr double kHalfPi = 1.57079632679489661923;
    start = std::fmod(start, kTwoPi);
    if (start < 0.0)
        start += kTwoPi;
    double sweep = std::fmod(end - start, kTwoPi);
    if (sweep <= 0.0)
        sweep += kTwoPi;
    box.addPoint(KtGePoint3d(cx + radius * std::cos(start), cy + radius * std::sin(start), z));
    box.addPoint(KtGePoint3d(cx + radius * std::cos(start + sweep),
                             cy + radius * std::sin(start + sweep), z));
    const double stops[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (int q = 0; q < 8; ++q) {
        const double angle = q * kHalfPi;
        if (angle > start && angle < start + sweep)
            box.addPoint(
                    KtGePoint3d(cx + radius * stops[q % 4][0], cy + radius * stops[q % 4][1], z));
    }
}

/// Whether transform takes each axis onto an axis (a scaling, a mirroring, a turn by quarters,
/// up to rounding): the box of a transformed box is then that of what it holds.
bool keepsAxes(const KtGeMatrix3d &transform)
{
    for (int column = 0; column < 3; ++column) {
        double largest = 0.0;
        for (int row = 0; row < 3; ++row)
            largest = std::max(largest, std::fabs(transform(row, column)));
        if (!(largest > 0.0))
            return false;
        int across = 0;
        for (int row = 0; row < 3; ++row)
            if (std::fabs(transform(row, column)) > 1e-12 * largest)
                ++across;
        if (across != 1)
            return false;
    }
    return true;
}

/// Whether normal is the world's z axis itself: the entity's own plane is then the world's.
bool planNormal(const KtGeVector3d &normal)
{
    return normal.x == 0.0 && normal.y == 0.0 && normal.z > 0.0;
}

/// The world box of a plain plan entity from its own data: a line, a circle, an arc and a
/// lightweight polyline without thickness or width in a plane parallel to the world's, and a
/// text from the measure it keeps. False for anything else, which is measured by drawing it.
/// The box holds what the entity draws: the chords of a curve lie within the curve's box.
bool plainEntityBox(const KtGiDrawable *drawable, KtGeExtents3d &box)
{
    box = KtGeExtents3d();
    const KtRxClass *cls = drawable->isA();
    if (cls == KtDbLine::desc()) {
        const auto *line = static_cast<const KtDbLine *>(drawable);
        if (line->thickness() != 0.0)
            return false;
        box.addPoint(line->startPoint());
        box.addPoint(line->endPoint());
    } else if (cls == KtDbCircle::desc()) {
        const auto *circle = static_cast<const KtDbCircle *>(drawable);
        if (circle->thickness() != 0.0 || !planNormal(circle->normal()))
            return false;
        const KtGePoint3d c = circle->center();
        const double r = std::fabs(circle->radius());
        box.addPoint(KtGePoint3d(c.x - r, c.y - r, c.z));
        box.addPoint(KtGePoint3d(c.x + r, c.y + r, c.z));
    } else if (cls == KtDbArc::desc()) {
        const auto *arc = static_cast<const KtDbArc *>(drawable);
        if (arc->thickness() != 0.0 || !planNormal(arc->normal()))
            return false;
        const KtGePoint3d c = arc->center();
        addPlaneArc(box, c.x, c.y, std::fabs(arc->radius()), arc->startAngle(), arc->endAngle(),
                    c.z);
    } else if (cls == KtDbPolyline::desc()) {
        const auto *polyline = static_cast<const KtDbPolyline *>(drawable);
        const unsigned int count = polyline->numVerts();
        if (count < 2 || polyline->thickness() != 0.0 || !planNormal(polyline->normal()))
            return false;
        const double z = polyline->elevation();
        const unsigned int segments = polyline->isClosed() ? count : count - 1;
        KtGePoint2d first;
        if (polyline->getPointAt(0, first) != Tavo::eOk)
            return false;
        KtGePoint2d p0 = first;
        for (unsigned int i = 0; i < count; ++i) {
            double startWidth = 0.0;
            double endWidth = 0.0;
            if (polyline->getWidthsAt(i, startWidth, endWidth) != Tavo::eOk || startWidth != 0.0
                || endWidth != 0.0)
                return false;
        }
        box.addPoint(KtGePoint3d(p0.x, p0.y, z));
        for (unsigned int i = 0; i < segments; ++i) {
            KtGePoint2d p1;
            double bulge = 0.0;
            if (polyline->getPointAt((i + 1) % count, p1) != Tavo::eOk
                || polyline->getBulgeAt(i, bulge) != Tavo::eOk || !std::isfinite(bulge))
                return false;
            box.addPoint(KtGePoint3d(p1.x, p1.y, z));
            const double dx = p1.x - p0.x;
            const double dy = p1.y - p0.y;
            if (bulge != 0.0 && (dx != 0.0 || dy != 0.0)) {
                // The bulge is the tangent of a quarter of the arc's angle, counter-clockwise
                // when positive; its center lies off the chord's middle along the left normal.
                const double offset = (1.0 - bulge * bulge) / (4.0 * bulge);
                const double cx = 0.5 * (p0.x + p1.x) - dy * offset;
                const double cy = 0.5 * (p0.y + p1.y) + dx * offset;
                const double radius = std::hypot(p0.x - cx, p0.y - cy);
                const double a0 = std::atan2(p0.y - cy, p0.x - cx);
                const double a1 = std::atan2(p1.y - cy, p1.x - cx);
                if (bulge > 0.0)
                    addPlaneArc(box, cx, cy, radius, a0, a1, z);
                else
                    addPlaneArc(box, cx, cy, radius, a1, a0, z);
            }
            p0 = p1;
        }
    } else if (cls == KtDbText::desc()) {
        KtDbExtents extents;
        if (static_cast<const KtDbText *>(drawable)->getGeomExtents(extents) != Tavo::eOk)
            return false;
        box = KtGeExtents3d(extents.minPoint(), extents.maxPoint());
    } else {
        return false;
    }
    return box.isValidExtents();
}

/// The box of a lightweight polyline's vertices, widened by the farthest any of its arcs can
/// reach off its chord (the arc's diameter); false for one not in the plan.
bool reachOfVertices(const KtGiDrawable *drawable, KtGeExtents3d &box)
{
    box = KtGeExtents3d();
    const auto *polyline = static_cast<const KtDbPolyline *>(drawable);
    const unsigned int count = polyline->numVerts();
    if (count < 2 || !planNormal(polyline->normal()))
        return false;
    const double z = polyline->elevation();
    double reach = 0.0;
    for (unsigned int i = 0; i < count; ++i) {
        KtGePoint2d p;
        double bulge = 0.0;
        if (polyline->getPointAt(i, p) != Tavo::eOk || polyline->getBulgeAt(i, bulge) != Tavo::eOk
            || !std::isfinite(bulge))
            return false;
        box.addPoint(KtGePoint3d(p.x, p.y, z));
        if (bulge != 0.0) {
            KtGePoint2d next;
            if (polyline->getPointAt((i + 1) % count, next) != Tavo::eOk)
                return false;
            const double chord = std::hypot(next.x - p.x, next.y - p.y);
            const double b = std::fabs(bulge);
            // The radius is chord (1 + b²) / 4b; the arc lies within its circle's diameter.
            reach = std::max(reach, chord * (1.0 + b * b) / (2.0 * b));
        }
    }
    const KtGeVector3d widen(reach, reach, 0.0);
    box = KtGeExtents3d(box.minPoint() - widen, box.maxPoint() + widen);
    return std::isfinite(reach);
}

/// A box that surely holds what a plain text draws, from its points, height and length alone
/// (no measure): every character lies within a few heights of its insertion and alignment
/// points, stretched by its width factor and slant. False for a text whose size is not its own
/// (fitted or aligned, annotative, of the style's height, extruded, with fields).
bool roughTextBox(const KtDbText *text, KtGeExtents3d &box)
{
    box = KtGeExtents3d();
    const double height = text->height();
    const KtDb::TextHorzMode horizontal = text->horizontalMode();
    if (!(height > 1e-10) || !std::isfinite(height) || text->thickness() != 0.0
        || horizontal == KtDb::kTextAlign || horizontal == KtDb::kTextFit || text->hasFields()
        || text->isAnnotativeByXdata())
        return false;
    const wchar_t *string = text->textStringConst();
    const double length = string ? static_cast<double>(std::wcslen(string)) : 0.0;
    const double stretch = std::max(1.0, std::fabs(text->widthFactor()));
    const double slant = std::fabs(std::tan(text->oblique()));
    if (!std::isfinite(stretch) || !std::isfinite(slant))
        return false;
    const double reach = height * (2.0 + 2.0 * length * stretch) * (1.0 + slant);
    // A text in a plane parallel to the world's keeps its points' height.
    const KtGeVector3d around(reach, reach, planNormal(text->normal()) ? 0.0 : reach);
    const KtGePoint3d position = text->position();
    box.addPoint(position - around);
    box.addPoint(position + around);
    if (horizontal != KtDb::kTextLeft || text->verticalMode() != KtDb::kTextBase) {
        const KtGePoint3d alignment = text->alignmentPoint();
        box.addPoint(alignment - around);
        box.addPoint(alignment + around);
    }
    return box.isValidExtents();
}

/// The drawable is a table. Its class name is compared (ignoring case, as the registry looks
/// names up): the table's descriptor is searched by name on every call while the table class is
/// not registered, once for every block reference regenerated.
bool isTable(const KtGiDrawable *drawable)
{
    const KtRxClass *cls = drawable->isA();
    const wchar_t *name = cls ? cls->name() : nullptr;
    return name && wcscasecmp(name, L"AcDbTable") == 0;
}

bool enhancementBit0()
{
    return (g_sEnhancementMode & 1) != 0;
}

} // namespace

void PvGiWorldDrawImpl::setCurrentGsView(PvGsViewImpl *view)
{
    m_pView = view;
    forgetViewLayerTraits();
    if (!view)
        return;
    KtGePoint2d pixels;
    view->getNumPixelsInUnitSquare(KtGePoint3d::kOrigin, pixels, true);
    const double most = std::max(std::fabs(pixels.x), std::fabs(pixels.y));
    m_pixelSize = most > 0.0 ? std::fabs(1.0 / most) : 1.0;
    KtGsClientViewInfo info;
    view->clientViewInfo(info);
    const int percent = m_context.circleZoomPercent(info.viewportObjectId);
    m_circleZoomPercent = percent >= 1 && percent <= 20000 ? percent : 1000;
    if (PvGsDeviceImpl *device = view->getDevice())
        if (PvGsManagerImpl *manager = device->getManager())
            m_pDoManager = manager->displayObjectManager();
}

KtGiRegenType PvGiWorldDrawImpl::regenType() const
{
    static const int kByMode[] = {2, 2, 4, 3, 4, 4, 4, 4};
    const int mode = m_pView ? m_pView->mode() : -1;
    if (mode < 0 || mode > 7)
        return kKtGiStandardDisplay;
    return static_cast<KtGiRegenType>(kByMode[mode]);
}

double PvGiWorldDrawImpl::deviation(KtGiDeviationType type, const KtGePoint3d &point) const
{
    constexpr double kNone = 1e100;
    if (!m_pView)
        return kNone;
    KtGePoint2d lowerLeft;
    KtGePoint2d upperRight;
    m_pView->getViewportDcCorners(lowerLeft, upperRight);
    if (std::fabs(upperRight.x - lowerLeft.x) <= 1e-10
        || std::fabs(upperRight.y - lowerLeft.y) <= 1e-10)
        return kNone;
    KtGePoint2d pixels;
    m_pView->getNumPixelsInUnitSquare(point, pixels, true);
    double px = std::fabs(pixels.x);
    double py = std::fabs(pixels.y);
    if (type == kKtGiMaxDevForCircle) {
        const int zoom = m_context.circleZoomPercent(viewportObjectId());
        const double factor = zoom >= 1 && zoom <= 20000 ? zoom / 100.0 : 10.0;
        px *= factor;
        py *= factor;
    }
    const double most = std::max(px, py);
    if (!(most > 0.0))
        return kNone;
    double result = 0.5 / most;
    if (m_pView->isPerspective()) {
        const double length = m_pView->viewDir().length();
        if (length > 0.0) {
            const KtGePoint3d eye = m_pView->viewingMatrix() * point;
            result *= 1.0 - eye.z / length;
        }
        result = std::fabs(result);
    }
    return result;
}

std::uint32_t PvGiWorldDrawImpl::numberOfIsolines() const
{
    KtDbDatabase *database = m_context.database();
    if (!database)
        return 4;
    const short isolines = database->isolines();
    return isolines > 0 ? static_cast<std::uint32_t>(isolines) : 0;
}

KtDbObjectId PvGiWorldDrawImpl::viewportObjectId() const
{
    if (!m_pView)
        return KtDbObjectId::kNull;
    KtGsClientViewInfo info;
    m_pView->clientViewInfo(info);
    return info.viewportObjectId;
}

bool PvGiWorldDrawImpl::isValidId(std::uint64_t viewportId) const
{
    return m_pView && m_pView->viewportId() == viewportId;
}

void PvGiWorldDrawImpl::setSpaceIndex(TavoPaperSpaceIndexTree *tree2d,
                                      TavoModelSpaceIndexTree *tree3d)
{
    // At most one of them.
    m_pIndex2d = tree2d;
    m_pIndex3d = tree2d ? nullptr : tree3d;
}

PvDoDisplayObject *PvGiWorldDrawImpl::getCurrentDisplayObject() const
{
    return m_displayObjects.empty() ? nullptr : m_displayObjects.back();
}

void PvGiWorldDrawImpl::addToCurrentExtents(const KtGeExtents3d &box)
{
    if (m_growExtents)
        addBox(m_currentExtents, box);
}

void PvGiWorldDrawImpl::pushCurrentDisplayObject(PvDoDisplayObject *displayObject)
{
    m_displayObjects.push_back(displayObject);
    if (!m_extentsStack.empty())
        addBox(m_extentsStack.back(), m_currentExtents);
    if (m_trackExtents)
        m_extentsStack.emplace_back();
    m_currentExtents = KtGeExtents3d();
}

void PvGiWorldDrawImpl::popCurrentDisplayObject()
{
    if (m_trackExtents && !m_extentsStack.empty()) {
        KtGeExtents3d popped = m_extentsStack.back();
        addBox(popped, m_currentExtents);
        m_lastExtents = popped;
        m_extentsStack.pop_back();
        if (!m_extentsStack.empty())
            addBox(m_extentsStack.back(), popped);
        else
            m_totalExtents = popped;
    }
    m_currentExtents = KtGeExtents3d();
    if (!m_displayObjects.empty())
        m_displayObjects.pop_back();
}

void PvGiWorldDrawImpl::modelTransformChanged()
{
    if (m_models.empty()) {
        m_pView->setModelToWorldTransform(KtGeMatrix3d::kIdentity);
        m_modelScale = 1.0;
        m_scaleColumnsKnown = false;
        return;
    }
    const KtGeMatrix3d &model = m_models.back().matrix.m_matrix;
    m_pView->setModelToWorldTransform(model);
    const auto &e = model.entry;
    const double columns[6] = {e[0][0], e[1][0], e[2][0], e[0][1], e[1][1], e[2][1]};
    if (!m_scaleColumnsKnown || !std::equal(columns, columns + 6, m_scaleColumns)) {
        m_modelScale = PvGrGetMaxScaleXY(model);
        std::copy(columns, columns + 6, m_scaleColumns);
        m_scaleColumnsKnown = true;
    }
}

bool PvGiWorldDrawImpl::pushModelTransform(const KtGeMatrix3d &transform)
{
    if (!m_pView)
        return false;
    const PvGrMatrix3d given(transform);
    if (m_models.empty() || m_models.back().matrix.classBits() == 0)
        m_models.push_back({given});
    else
        m_models.push_back({m_models.back().matrix * given});
    modelTransformChanged();
    return true;
}

bool PvGiWorldDrawImpl::replaceModelTranslation(const KtGeMatrix3d &previous,
                                                const KtGeMatrix3d &next)
{
    if (!m_pView || m_models.empty())
        return false;
    const auto &p = previous.entry;
    const auto &b = next.entry;
    // Bits, not values: a product of -0 and of +0 may differ in the sign of a zero.
    for (int i = 0; i < 3; ++i)
        if (std::memcmp(p[i], b[i], 3 * sizeof(double)) != 0)
            return false;
    if (std::memcmp(p[3], b[3], 4 * sizeof(double)) != 0)
        return false;
    // With the same upper rows and last row, the product takes the same branch and makes the
    // same entries but for the translation; a projective factor takes the full product.
    using pvGrMatrixDetail::differs;
    if (differs(b[3][0], 0.0) || differs(b[3][1], 0.0) || differs(b[3][2], 0.0)
        || differs(b[3][3], 1.0))
        return false;
    PvGrMatrix3d &top = m_models.back().matrix;
    auto &o = top.m_matrix.entry;
    const std::size_t depth = m_models.size();
    if (depth == 1 || m_models[depth - 2].matrix.classBits() == 0) {
        for (int i = 0; i < 3; ++i)
            o[i][3] = b[i][3];
    } else {
        const PvGrMatrix3d &parent = m_models[depth - 2].matrix;
        if (parent.classBits() & PvGrMatrix3d::kProjective)
            return false;
        const auto &a = parent.m_matrix.entry;
        for (int i = 0; i < 3; ++i)
            o[i][3] = a[i][0] * b[0][3] + a[i][1] * b[1][3] + a[i][2] * b[2][3] + a[i][3];
    }
    // Only the translation bit can change with the translation, and the scale columns stay
    // those modelTransformChanged measured last.
    const bool moved = differs(o[0][3], 0.0) || differs(o[1][3], 0.0) || differs(o[2][3], 0.0);
    top.m_class = (top.m_class & ~static_cast<unsigned int>(PvGrMatrix3d::kTranslation))
                  | (moved ? static_cast<unsigned int>(PvGrMatrix3d::kTranslation) : 0u);
    m_pView->setModelToWorldTransform(top.m_matrix);
    return true;
}

bool PvGiWorldDrawImpl::pushModelTransform(const KtGeVector3d &normal)
{
    return pushModelTransform(KtGeMatrix3d::planeToWorld(normal));
}

bool PvGiWorldDrawImpl::popModelTransform()
{
    if (!m_pView)
        return false;
    if (!m_models.empty())
        m_models.pop_back();
    modelTransformChanged();
    return true;
}

void PvGiWorldDrawImpl::setFinalModelTransMatrix(const KtGeMatrix3d &matrix)
{
    if (!m_pView)
        return;
    m_models.push_back({PvGrMatrix3d(matrix)});
    m_pView->setModelToWorldTransform(matrix);
}

void PvGiWorldDrawImpl::getModelToWorldTransform(KtGeMatrix3d &transform) const
{
    if (!m_models.empty())
        transform = m_models.back().matrix.m_matrix;
}

void PvGiWorldDrawImpl::getWorldToModelTransform(KtGeMatrix3d &transform) const
{
    if (!m_models.empty())
        transform = m_models.back().matrix.m_matrix.inverse();
}

void PvGiWorldDrawImpl::setProgressData(int total, int base, double scale)
{
    m_progressTotal = total;
    m_progressBase = base;
    m_progressScale = scale;
    m_progressCount = 0;
}

void PvGiWorldDrawImpl::advanceProgress()
{
    if (KtDbHostApplicationProgressMeter *meter = workingProgressMeter())
        meter->meterProgress();
    if (m_progressCount++ == 0)
        m_lastPercent = 0;
    // Without a total there is nothing to tell a share of.
    if (m_progressTotal <= 0)
        return;
    const double share = static_cast<double>(m_progressCount) / m_progressTotal;
    const int percent = static_cast<int>((share + m_progressBase) * m_progressScale);
    if (percent >= m_lastPercent + 10) {
        m_lastPercent = percent;
        PvGsProgressHelpher::ProgressPercent(m_pMainWindow, percent);
    }
}

bool PvGiWorldDrawImpl::increaseLinetypeScale(double factor)
{
    if (!(factor > 0.0))
        return false;
    m_linetypeScale *= factor;
    return true;
}

bool PvGiWorldDrawImpl::decreaseLinetypeScale(double factor)
{
    if (!(factor > 0.0))
        return false;
    m_linetypeScale /= factor;
    return true;
}

bool PvGiWorldDrawImpl::draw(KtGiDrawable *drawable) const
{
    if (!drawable)
        return false;
    auto *self = const_cast<PvGiWorldDrawImpl *>(this);
    unsigned int flags = 0;
    PvDoDisplayObject *result = self->internalDraw(drawable, flags, false);
    if (!result)
        return true;
    const KtDbObjectId id = drawable->id();
    PvDoDisplayObject *current = getCurrentDisplayObject();
    if (id.isValid() && current)
        current->addWorldDrawDisplayObject(id, result);
    else
        delete result;
    return true;
}

PvDoDisplayObject *PvGiWorldDrawImpl::internalDraw(KtGiDrawable *drawable, unsigned int &flags,
                                                   bool noExtents)
{
    if (!drawable || !m_pView)
        return nullptr;
    if (m_depth > 0)
        return regenerate(drawable, flags, noExtents);
    // A regeneration that starts without any stored extents finds none but its own: the cull
    // does not look for them then, which on a first regeneration would be once per entity.
    m_extentsStored = m_pDoManager && m_pDoManager->hasDrawableExtents();
    // The cull looks the extents up only after the traits are taken and the state below is
    // saved: the table's memory comes in meanwhile.
    if (m_extentsStored && m_models.empty() && !m_noCull)
        m_pDoManager->prefetchDrawableExtent(drawable);
    m_simpleClasses.clear();
    // Most outermost draws are single entities that measure no block: an empty tree's clear
    // still costs a call for each.
    if (!m_blockBoxes.empty())
        m_blockBoxes.clear();
    m_roughTexts.clear();

    struct KeepLastLayer
    {
        const PvGiWorldDrawImpl &worldDraw;
        bool &keep;

        KeepLastLayer(const PvGiWorldDrawImpl &w, bool &k) : worldDraw(w), keep(k)
        {
            worldDraw.forgetViewLayerTraits();
            keep = true;
        }

        ~KeepLastLayer() { keep = false; }
    } keepLastLayer(*this, m_keepLastLayer);

    // A drawable whose own drawing throws is left out of the view: everything it pushed is
    // taken back, so that the drawables after it regenerate as if it had not been there.
    // The outermost draw does not nest: regenerate counts the depth before it draws anything.
    RecoveryTraits *const saved = &m_recoveryTraits;
    saved->entity = subEntityTraits();
    saved->byBlock = m_byBlockTraits;
    saved->affected = m_affectedTraits;
    const bool forced3d = m_forced3d;
    const bool extentsNeeded = m_extentsNeeded;
    const int drawableFlags = m_context.drawableFlags();
    const int property = m_context.property();
    const std::size_t models = m_models.size();
    const std::size_t displayObjects = m_displayObjects.size();
    const std::size_t extentsNodes = m_extentsStack.size();
    const KtGeExtents3d currentExtents = m_currentExtents;
    const bool noCull = m_noCull;
    const bool growExtents = m_growExtents;
    const std::size_t clipBoundaries = m_clipBoundaries.size();
    const std::size_t clipTransforms = m_clipTransforms.size();
    const auto clipModels =
            static_cast<std::size_t>(std::distance(m_clipModelList.begin(), m_clipModelList.end()));
    try {
        PvDoDisplayObject *result = regenerate(drawable, flags, noExtents);
        if (!m_roughTexts.empty())
            settleRoughTexts(drawable);
        return result;
    } catch (...) {
        m_roughTexts.clear();
        m_depth = 0;
        // The display objects pushed since the call were made for the drawable and its nested
        // drawables; none is attached yet, since a child is attached after its pop.
        while (m_displayObjects.size() > displayObjects) {
            delete m_displayObjects.back();
            m_displayObjects.pop_back();
        }
        if (m_extentsStack.size() > extentsNodes)
            m_extentsStack.resize(extentsNodes);
        m_currentExtents = currentExtents;
        while (m_models.size() > models)
            m_models.pop_back();
        // Clip boundaries pushed since the call are not popped any more.
        while (m_clipBoundaries.size() > clipBoundaries)
            popClipBoundary();
        if (m_clipBoundaries.size() > clipBoundaries)
            m_clipBoundaries.resize(clipBoundaries);
        if (m_clipTransforms.size() > clipTransforms)
            m_clipTransforms.resize(clipTransforms);
        for (std::size_t n = static_cast<std::size_t>(
                     std::distance(m_clipModelList.begin(), m_clipModelList.end()));
             n > clipModels; --n)
            m_clipModelList.pop_front();
        if (m_pView)
            modelTransformChanged();
        subEntityTraits() = saved->entity;
        subEntityTraits().setTraitsChanged(true);
        m_byBlockTraits = saved->byBlock;
        m_affectedTraits = saved->affected;
        m_forced3d = forced3d;
        m_extentsNeeded = extentsNeeded;
        m_context.setDrawableFlags(drawableFlags);
        m_context.setProperty(~0, false);
        m_context.setProperty(property, true);
        m_integerCoordinates = false;
        m_circleOrEllipse = false;
        m_noCull = noCull;
        m_growExtents = growExtents;
        ++m_failedDrawables;
        // A drawable that fails at every regeneration is reported once.
        const KtDbObjectId id = drawable->id();
        const bool byHandle = !id.isNull();
        const std::uint64_t key = byHandle ? static_cast<std::uint64_t>(id.handle().value())
                                           : reinterpret_cast<std::uintptr_t>(drawable);
        if (m_loggedFailures.insert({byHandle, key}).second)
            qWarning("The drawable with handle %llx could not be drawn and is left out.",
                     static_cast<unsigned long long>(id.handle().value()));
        flags |= kFlagInvisible;
        return nullptr;
    }
}

void PvGiWorldDrawImpl::cull(KtGiDrawable *drawable, unsigned int flags, bool &keep,
                             bool canSortLater, bool &sortLater, KtGeExtents3d &unseen)
{
    sortLater = false;
    // unseen comes in empty from regenerate, the one caller; only leftOut fills it.
    // What leftOut asks first, asked here before anything costs: outside the regeneration of a
    // space (an entity drawn alone, a block's entities under its transform) nothing is left out,
    // and most drawables are met there.
    const auto mayLeaveOut = [&] {
        return canSortLater && !m_extentsStack.empty() && m_models.empty()
               && !m_context.isPlotGeneration();
    };
    // A regeneration of the visible field alone culls even where the whole boundary holds every
    // entity.
    const bool allInBoundary =
            m_pView && m_pView->isAllEntInRegenBoundary() && !m_pView->isBoundaryNarrowed();
    if ((flags & kFlagNesting) && mayLeaveOut() && m_pView && !allInBoundary
        && !m_pView->isPerspective() && canLeaveOut(drawable)
        && leftOut(drawable, canSortLater, unseen)) {
        keep = false;
        return;
    }
    if (allInBoundary || (flags & kFlagNesting)) {
        if (!enhancementBit0())
            m_integerCoordinates = true;
        return;
    }
    if (!m_pView || m_pView->isPerspective())
        return;
    const bool persistentWithId = drawable->isPersistent() && !drawable->id().isNull();
    KtGeExtents3d box;
    // Extents are kept only for what is drawn without a model transform (see regenerate).
    const bool known = m_extentsStored && m_models.empty() && m_pDoManager
                       && m_pDoManager->getDrawableExtent(drawable, box);
    if (!known && mayLeaveOut() && leftOut(drawable, canSortLater, unseen)) {
        keep = false;
        return;
    }
    if (!known) {
        if (persistentWithId)
            m_extentsNeeded = true;
        const KtDbEntity *entity = KtDbEntity::cast(drawable);
        if (entity && canSortLater) {
            // Measuring the entity first would draw it twice, once into an extents draw: it is
            // drawn as if it lay inside the boundary and sorted by what it drew (sortByDrawn).
            sortLater = true;
            if (!enhancementBit0())
                m_integerCoordinates = true;
            return;
        }
        if (entity) {
            KtDbExtents extents;
            if (entity->getGeomExtents(extents) == Tavo::eOk)
                box = KtGeExtents3d(extents.minPoint(), extents.maxPoint());
        }
    }
    if (!box.isValidExtents())
        return;
    KtGeMatrix3d toRaster = m_pView->wcsTo2dRpMatrix().m_matrix;
    if (!m_models.empty())
        toRaster = toRaster * m_models.back().matrix.m_matrix;
    pvGiTransformBox(box, toRaster);
    switch (boundaryFit(box)) {
    case BoundaryFit::Inside:
        if (!enhancementBit0())
            m_integerCoordinates = true;
        break;
    case BoundaryFit::Outside:
        // Stored extents wholly outside would have it drawn only to learn them again.
        if (known && mayLeaveOut() && leftOut(drawable, canSortLater, unseen)) {
            keep = false;
            return;
        }
        if (persistentWithId) {
            m_extentsNeeded = true;
            keep = false;
        }
        break;
    case BoundaryFit::Across:
        // Across the visible field a first regeneration draws alone, inside the whole boundary:
        // in the form the whole boundary keeps it in.
        if (!enhancementBit0() && insideWholeBoundary(box))
            m_integerCoordinates = true;
        break;
    }
}

bool PvGiWorldDrawImpl::knownOutside(const KtGeExtents3d &box) const
{
    if (!box.isValidExtents())
        return false;
    KtGeExtents3d onPlane = box;
    pvGiTransformBox(onPlane, m_pView->wcsTo2dRpMatrix().m_matrix);
    return boundaryFit(onPlane) == BoundaryFit::Outside;
}

bool PvGiWorldDrawImpl::canLeaveOut(const KtGiDrawable *drawable) const
{
    // Stored extents are what the drawable drew: only those wholly outside make it worth a try.
    KtGeExtents3d box;
    const bool known = m_extentsStored && m_models.empty() && m_pDoManager
                       && m_pDoManager->getDrawableExtent(drawable, box);
    return !known || knownOutside(box);
}

bool PvGiWorldDrawImpl::leftOut(const KtGiDrawable *drawable, bool canSortLater,
                                KtGeExtents3d &unseen)
{
    // Most of a drawing opened at a small view lies far outside the boundary: a plain entity
    // whose own box says so is not drawn, its box stands for what it would have drawn.
    m_unseenRough = false;
    // Only within a root (the regeneration of a space), where the boxes of the blocks are kept
    // for the whole space: an entity drawn alone, as a change is, is drawn and sorted by what it
    // drew.
    if (!canSortLater || m_extentsStack.empty() || !m_models.empty()
        || m_context.isPlotGeneration())
        return false;
    const KtRxClass *cls = drawable->isA();
    if (!(cls == KtDbLine::desc() || cls == KtDbCircle::desc() || cls == KtDbArc::desc()
          || cls == KtDbPolyline::desc() || cls == KtDbText::desc()
          || cls == KtDbBlockReference::desc())
        || !drawable->isPersistent() || drawable->id().isNull())
        return false;
    KtGeExtents3d plain;
    // Measuring a text costs about what drawing it does: a text is first tried by a rough box.
    // Wholly outside, it is left out unmeasured, and measured only when the root's extents
    // could need it (see settleRoughTexts); wholly inside, it is drawn.
    // Only a root's own texts: the extents of a display object between would miss it.
    if (cls == KtDbText::desc() && m_extentsStack.size() == 1) {
        if (!roughTextBox(static_cast<const KtDbText *>(drawable), plain))
            return false;
        switch (widenedFit(plain)) {
        case BoundaryFit::Outside:
            unseen = plain;
            m_unseenRough = true;
            return true;
        case BoundaryFit::Inside:
            return false;
        case BoundaryFit::Across:
            break;
        }
    }
    // Arcs cost their angles: a polyline's vertices, widened by the farthest its arcs can reach
    // off them, or an arc's whole circle tell first whether it lies well inside.
    if (cls == KtDbPolyline::desc() && reachOfVertices(drawable, plain)
        && widenedFit(plain) == BoundaryFit::Inside)
        return false;
    if (cls == KtDbArc::desc()) {
        const auto *arc = static_cast<const KtDbArc *>(drawable);
        const KtGePoint3d c = arc->center();
        const double r = std::fabs(arc->radius());
        if (widenedFit(KtGeExtents3d(KtGePoint3d(c.x - r, c.y - r, c.z),
                                     KtGePoint3d(c.x + r, c.y + r, c.z)))
            == BoundaryFit::Inside)
            return false;
    }
    if (!plainBox(drawable, plain) || widenedFit(plain) != BoundaryFit::Outside)
        return false;
    unseen = plain;
    return true;
}

PvGiWorldDrawImpl::BoundaryFit PvGiWorldDrawImpl::widenedFit(const KtGeExtents3d &plain) const
{
    // Widened by its size, so that whatever the entity draws off its own box lies within.
    const KtGeVector3d size = plain.maxPoint() - plain.minPoint();
    const double margin = std::max({size.x, size.y, size.z}) + 1e-9;
    const KtGePoint3d low = plain.minPoint() - KtGeVector3d(margin, margin, margin);
    const KtGePoint3d high = plain.maxPoint() + KtGeVector3d(margin, margin, margin);
    const KtGeMatrix3d &m = m_pView->wcsTo2dRpMatrix().m_matrix;
    if (m(3, 0) != 0.0 || m(3, 1) != 0.0 || m(3, 2) != 0.0 || m(3, 3) != 1.0) {
        KtGeExtents3d wide(low, high);
        wide.transformBy(m);
        return boundaryFit(wide);
    }
    // An affine map takes the box's x and y to intervals summed axis by axis: the box of its
    // eight corners, without mapping each.
    double range[2][2];
    for (int row = 0; row < 2; ++row) {
        double from = m(row, 3);
        double to = from;
        for (int axis = 0; axis < 3; ++axis) {
            const double a = m(row, axis) * low[axis];
            const double b = m(row, axis) * high[axis];
            from += std::min(a, b);
            to += std::max(a, b);
        }
        range[row][0] = from;
        range[row][1] = to;
    }
    return boundaryFit(KtGeExtents3d(KtGePoint3d(range[0][0], range[1][0], 0.0),
                                     KtGePoint3d(range[0][1], range[1][1], 0.0)));
}

void PvGiWorldDrawImpl::settleRoughTexts(KtGiDrawable *root)
{
    // A text within the extents of all else cannot widen them: only the others are measured.
    bool grown = false;
    for (const auto &[id, rough] : m_roughTexts) {
        if (m_totalExtents.isValidExtents()) {
            const KtGePoint3d &low = m_totalExtents.minPoint();
            const KtGePoint3d &high = m_totalExtents.maxPoint();
            const KtGePoint3d &a = rough.minPoint();
            const KtGePoint3d &b = rough.maxPoint();
            if (a.x >= low.x && a.y >= low.y && a.z >= low.z && b.x <= high.x && b.y <= high.y
                && b.z <= high.z)
                continue;
        }
        KtDbObjectPointer<KtDbText> text(id, KtDb::kForRead);
        KtGeExtents3d measured;
        if (text.openStatus() != Tavo::eOk || !plainEntityBox(text.object(), measured))
            continue;
        addBox(m_totalExtents, measured);
        grown = true;
    }
    m_roughTexts.clear();
    if (!grown || !root)
        return;
    // The root's extents, stored as it was drawn, take the texts in.
    m_lastExtents = m_totalExtents;
    KtGeExtents3d stored;
    if (m_pDoManager && m_pDoManager->getDrawableExtent(root, stored))
        m_pDoManager->setDrawableExtent(root, m_totalExtents);
}

bool PvGiWorldDrawImpl::plainBox(const KtGiDrawable *drawable, KtGeExtents3d &box, int depth)
{
    if (plainEntityBox(drawable, box))
        return true;
    // A reference draws its block through its transform, then its attributes: only one
    // without attributes, to a local block, drawn alike in every view, is plain.
    if (drawable->isA() != KtDbBlockReference::desc())
        return false;
    const auto *reference = static_cast<const KtDbBlockReference *>(drawable);
    if (reference->isAnnotativeByXdata())
        return false;
    if (!reference->holdsNoAttributes()) {
        std::unique_ptr<KtDbObjectIterator> attributes(reference->attributeIterator());
        if (attributes) {
            attributes->start();
            if (!attributes->done())
                return false;
        }
    }
    // The box of a box turned off the axes is wider than what the block draws there.
    const KtGeMatrix3d transform = reference->blockTransform();
    if (!keepsAxes(transform))
        return false;
    KtGeExtents3d block;
    if (!plainBlockBox(reference->blockTableRecord(), block, depth))
        return false;
    box = block;
    pvGiTransformBox(box, transform);
    return box.isValidExtents();
}

bool PvGiWorldDrawImpl::plainBlockBox(const KtDbObjectId &blockId, KtGeExtents3d &box, int depth)
{
    box = KtGeExtents3d();
    // A block that holds itself, or references nested too deep, is drawn as it is.
    constexpr int kDeepest = 8;
    if (blockId.isNull() || depth > kDeepest)
        return false;
    const auto found = m_blockBoxes.find(blockId);
    if (found != m_blockBoxes.end()) {
        box = found->second;
        return box.isValidExtents();
    }
    // Marked as not plain while it is measured: a block met again inside itself is not.
    m_blockBoxes[blockId] = KtGeExtents3d();
    KtDbObjectPointer<KtDbBlockTableRecord> block(blockId, KtDb::kForRead);
    if (block.openStatus() != Tavo::eOk || block->isLayout()
        || block->xrefStatus() != KtDb::kXrefNone)
        return false;
    KtDbBlockTableRecordIterator *raw = nullptr;
    if (block->newIterator(raw, true, true) != Tavo::eOk || !raw)
        return false;
    std::unique_ptr<KtDbBlockTableRecordIterator> it(raw);
    KtGeExtents3d all;
    for (it->start(true, true); !it->done(); it->step(true, true)) {
        KtDbObjectId childId;
        if (it->getEntityId(childId) != Tavo::eOk)
            return false;
        KtDbObjectPointer<KtDbEntity> child(childId, KtDb::kForRead);
        KtGeExtents3d childBox;
        if (child.openStatus() != Tavo::eOk || !plainBox(child.object(), childBox, depth + 1))
            return false;
        addBox(all, childBox);
    }
    if (!all.isValidExtents())
        return false;
    m_blockBoxes[blockId] = all;
    box = all;
    return true;
}

PvGiWorldDrawImpl::BoundaryFit PvGiWorldDrawImpl::boundaryFit(const KtGeExtents3d &box) const
{
    KtGePoint3d low;
    KtGePoint3d high;
    m_pView->getCullBoundary(low, high);
    return fitWithin(box, low, high);
}

bool PvGiWorldDrawImpl::insideWholeBoundary(const KtGeExtents3d &box) const
{
    if (!m_pView->isBoundaryNarrowed())
        return false;
    if (m_pView->isAllEntInRegenBoundary())
        return true;
    KtGePoint3d low;
    KtGePoint3d high;
    m_pView->getVirtualBoundary(low, high);
    return fitWithin(box, low, high) == BoundaryFit::Inside;
}

PvGiWorldDrawImpl::BoundaryFit PvGiWorldDrawImpl::fitWithin(const KtGeExtents3d &box,
                                                            const KtGePoint3d &low,
                                                            const KtGePoint3d &high)
{
    const KtGePoint3d &bmin = box.minPoint();
    const KtGePoint3d &bmax = box.maxPoint();
    if (bmin.x > low.x && bmin.y > low.y && bmax.x < high.x && bmax.y < high.y)
        return BoundaryFit::Inside;
    if (bmin.x > high.x || bmin.y > high.y || low.x > bmax.x || low.y > bmax.y)
        return BoundaryFit::Outside;
    return BoundaryFit::Across;
}

bool PvGiWorldDrawImpl::sortByDrawn(const KtGeExtents3d &drawn, bool persistentWithId,
                                    bool &integer, bool &keep) const
{
    // Nothing measured: as a drawable whose stored extents are empty, in the double form.
    integer = false;
    if (!drawn.isValidExtents())
        return true;
    // The world extents of what was drawn, so without the model transform.
    KtGeExtents3d box = drawn;
    pvGiTransformBox(box, m_pView->wcsTo2dRpMatrix().m_matrix);
    switch (boundaryFit(box)) {
    case BoundaryFit::Inside:
        integer = !enhancementBit0();
        return true;
    case BoundaryFit::Outside:
        // Dropped once its extents are stored, whatever form its records took.
        if (persistentWithId) {
            keep = false;
            return false;
        }
        return true;
    case BoundaryFit::Across:
        integer = !enhancementBit0() && insideWholeBoundary(box);
        return true;
    }
    return true;
}

bool PvGiWorldDrawImpl::drawsRecordsOnly() const
{
    return true;
}

bool PvGiWorldDrawImpl::isSimpleClass(const KtGiDrawable *drawable) const
{
    // The answer compares the class with two dozen descriptors, some of them looked up by name:
    // it is asked once per class in an outermost draw.
    const KtRxClass *cls = drawable->isA();
    for (const auto &known : m_simpleClasses)
        if (known.first == cls)
            return known.second;
    const bool simple = PvDoSimpleDisplayObject::isSimpleDrawable(drawable);
    if (cls)
        m_simpleClasses.emplace_back(cls, simple);
    return simple;
}

PvDoDisplayObject *PvGiWorldDrawImpl::createDisplayObjectFor(KtGiDrawable *drawable) const
{
    if (isExactly(drawable, KtDbHatch::desc()))
        return new PvDoHatchDisplayObject;
    if (isExactly(drawable, KtDbBlockTableRecord::desc())
        && static_cast<KtDbBlockTableRecord *>(drawable)->isLayout())
        return new PvDoLayoutDisplayObject;
    if (isExactly(drawable, KtDb2dPolyline::desc()) || isExactly(drawable, KtDb3dPolyline::desc()))
        return new PvDoPlineDisplayObject;
    const int mode = m_pView ? m_pView->mode() : 0;
    if (m_integerCoordinates && (mode == 0 || mode == 1) && !m_forced3d && isSimpleClass(drawable))
        return new PvDoSimpleDisplayObject;
    if (KtDbBlockReference::cast(drawable) && isTable(drawable))
        return new PvDoTableDisplayObject;
    return new PvDoComplexDisplayObject;
}

PvGiWorldDrawImpl::DepthTraits &PvGiWorldDrawImpl::depthTraits(int depth)
{
    const auto index = static_cast<std::size_t>(depth);
    while (m_depthTraits.size() <= index)
        m_depthTraits.push_back(std::make_unique<DepthTraits>());
    return *m_depthTraits[index];
}

unsigned int PvGiWorldDrawImpl::takeDrawableTraits(KtGiDrawable *drawable, bool &replaced)
{
    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    traits.setTraitsChanged(true);
    const unsigned int flags = drawable->setAttributes(&traits);
    replaced = false;
    m_resolved.valid = false;
    if (traits.traitsChanged()) {
        m_affectedTraits = traits;
        const std::uint64_t forgets = m_layerForgets;
        replaced = affectTrait(m_affectedTraits);
        // Kept only where the view's table stays until the next forget: within a top-level
        // internalDraw, and not rebuilt while resolving.
        if (m_keepResolvedTraits && m_keepLastLayer && m_layerForgets == forgets) {
            m_resolved.valid = true;
            m_resolved.entity = traits.changeStamp();
            m_resolved.affected = m_affectedTraits.changeStamp();
            m_resolved.byBlock = m_byBlockTraits.changeStamp();
            m_resolved.layerForgets = forgets;
            m_resolved.view = m_pView;
            m_resolved.database = m_context.database();
        }
    }
    return flags;
}

unsigned int PvGiWorldDrawImpl::takeDrawableTraits(KtGiDrawable *drawable)
{
    bool replaced = false;
    return takeDrawableTraits(drawable, replaced);
}

PvDoDisplayObject *PvGiWorldDrawImpl::regenerate(KtGiDrawable *drawable, unsigned int &flags,
                                                 bool noExtents)
{
    struct Depth
    {
        int &depth;

        explicit Depth(int &d) : depth(d) { ++depth; }

        ~Depth() { --depth; }
    } depth(m_depth);

    // A nested drawable leaves the flags of the one drawing it as they were.
    struct SavedFlags
    {
        bool &integer;
        bool &circle;
        const bool integerBefore;
        const bool circleBefore;

        SavedFlags(bool &i, bool &c) : integer(i), circle(c), integerBefore(i), circleBefore(c) {}

        ~SavedFlags()
        {
            integer = integerBefore;
            circle = circleBefore;
        }
    } drawState(m_integerCoordinates, m_circleOrEllipse);

    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    bool replaced = false;
    flags = takeDrawableTraits(drawable, replaced);

    const unsigned int nest = flags & (kFlagNesting | kFlagCompound);
    // Assigned into the storage of this depth; the nested drawables keep theirs deeper.
    DepthTraits &kept = depthTraits(m_depth);
    if (nest) {
        kept.entity = traits;
        kept.byBlock = m_byBlockTraits;
        m_byBlockTraits = m_affectedTraits;
    }

    if (m_pView) {
        KtDbObjectId layer = traits.layerId();
        if (replaced && m_affectedTraits.layerId() != layer)
            layer = m_affectedTraits.layerId();
        if (const PvGiLayerTraitsData *layerTraits = viewLayerTraits(layer)) {
            if (layerTraits->flags & PvGiLayerTraitsData::kFrozen)
                flags |= kFlagInvisible;
            if (m_context.isPlotGeneration()
                && !(layerTraits->flags & PvGiLayerTraitsData::kPlottable))
                flags |= kFlagInvisible;
        }
    }

    if (flags & kFlagInvisible) {
        if (nest)
            m_byBlockTraits = kept.byBlock;
        return nullptr;
    }

    const int savedFlags = m_context.drawableFlags();
    m_context.setDrawableFlags(static_cast<int>(flags));
    const bool dimension = (flags & kFlagDimension) == kFlagDimension;
    if (dimension)
        m_context.setProperty(PvGiContextImpl::kDrawingDimension, true);
    m_integerCoordinates = false;
    bool keep = true;
    const bool ownsDisplayObject = !drawable->id().isNull() || m_displayObjects.empty();
    bool sortLater = false;
    KtGeExtents3d unseen;
    if (!m_noCull)
        cull(drawable, flags, keep,
             ownsDisplayObject && m_trackExtents && m_growExtents && drawsRecordsOnly()
                     && !noExtents,
             sortLater, unseen);

    // Only the graphics system's own nodes keep child nodes.
    const auto *node = dynamic_cast<const PvGsNodeImpl *>(drawable->gsNode());
    const bool hasChildren = node && !node->getSubCacheList().empty();

    // Only a drawable left out is not kept; most are kept, and their unseen box is not read.
    if (!keep && unseen.isValidExtents() && !hasChildren) {
        // Left out as a drawing wholly outside would be, its box counted as what it drew.
        if (nest) {
            traits = kept.entity;
            m_byBlockTraits = kept.byBlock;
        }
        if (dimension)
            m_context.setProperty(PvGiContextImpl::kDrawingDimension, false);
        m_context.setDrawableFlags(savedFlags);
        m_lastExtents = unseen;
        if (m_unseenRough)
            m_roughTexts.emplace_back(drawable->id(), unseen);
        else if (!m_extentsStack.empty())
            addBox(m_extentsStack.back(), unseen);
        else
            m_totalExtents = unseen;
        if (!m_regenOwner.isNull())
            if (const KtDbObject *object = KtDbObject::cast(drawable))
                if (object->ownerId() == m_regenOwner)
                    advanceProgress();
        ++m_unseenDrawables;
        traits.setTraitsChanged(true);
        const KtDbObjectId id = drawable->id();
        // A first regeneration stores nothing before it reaches an entity.
        if (m_pDoManager && m_extentsStored)
            m_pDoManager->removeDrawableExtent(drawable);
        m_extentsNeeded = false;
        const KtGePoint3d &low = unseen.minPoint();
        const KtGePoint3d &high = unseen.maxPoint();
        if (m_pIndex2d)
            m_pIndex2d->insert(id, PvGsExtents2d(low.x, low.y, high.x, high.y));
        else if (m_pIndex3d)
            m_pIndex3d->insert(id, PvGsExtents3d(low.x, low.y, low.z, high.x, high.y, high.z));
        return nullptr;
    }

    // The drawing of the drawable and its children into a display object of its own (when it
    // has an id or is the outermost); answers that display object, popped already.
    PvGiSubEntityTraitsImpl &before = kept.found;
    before = traits;
    bool integerUsed = false;
    auto drawOnce = [&]() -> PvDoDisplayObject * {
        PvDoDisplayObject *made = nullptr;
        integerUsed = m_integerCoordinates;
        if (keep || m_extentsNeeded || hasChildren) {
            if (ownsDisplayObject) {
                made = createDisplayObjectFor(drawable);
                pushCurrentDisplayObject(made);
            }
            bool rasterHandled = false;
            if (isExactly(drawable, KtDbRasterImage::desc()) && rasterImagesRouted()) {
                rasterHandled = true;
                (void)rasterImage(drawable);
            }
            m_circleOrEllipse = isExactly(drawable, KtDbCircle::desc())
                                || isExactly(drawable, KtDbEllipse::desc());
            if (!rasterHandled && (flags & kFlagRegenDraw)) {
                m_integerCoordinates = false;
                (void)createTraitsForRegenDraw(drawable);
            } else if (!rasterHandled) {
                KtGiWorldDraw *worldDraw = giWorldDraw();
                const bool complete = worldDraw && drawable->worldDraw(worldDraw);
                m_integerCoordinates = false;
                if (!complete) {
                    traits = before;
                    if (KtGiViewportDraw *viewportDraw = giViewportDraw())
                        drawable->viewportDraw(viewportDraw);
                }
            }
        }

        if (nest)
            traits = kept.entity;
        if (dimension)
            m_context.setProperty(PvGiContextImpl::kDrawingDimension, false);
        m_context.setDrawableFlags(savedFlags);

        // The children draw into the drawable's display object, which is still current.
        if (hasChildren)
            for (KtGsNode *child : node->getSubCacheList())
                if (child)
                    (void)draw(child->drawable());
        if (made)
            popCurrentDisplayObject();
        return made;
    };

    PvDoDisplayObject *pushed = nullptr;
    if (!sortLater) {
        pushed = drawOnce();
    } else {
        // What a second drawing starts from, should the first one have taken the wrong form;
        // the by-block traits are put back by the nested drawables themselves.
        PvGiSubEntityTraitsImpl &affectedBefore = kept.affected;
        affectedBefore = m_affectedTraits;
        const bool forced3dBefore = m_forced3d;
        const int propertyBefore = m_context.property();
        const KtGeExtents3d currentBefore = m_currentExtents;
        const KtGeExtents3d totalBefore = m_totalExtents;
        const KtGeExtents3d outerBefore =
                m_extentsStack.empty() ? KtGeExtents3d() : m_extentsStack.back();
        pushed = drawOnce();
        const bool persistentWithId = drawable->isPersistent() && !drawable->id().isNull();
        bool integer = false;
        if (pushed && sortByDrawn(m_lastExtents, persistentWithId, integer, keep)
            && integer != integerUsed) {
            delete pushed;
            traits = before;
            m_affectedTraits = affectedBefore;
            m_forced3d = forced3dBefore;
            m_context.setProperty(~0, false);
            m_context.setProperty(propertyBefore, true);
            m_context.setDrawableFlags(static_cast<int>(flags));
            m_currentExtents = currentBefore;
            m_totalExtents = totalBefore;
            if (!m_extentsStack.empty())
                m_extentsStack.back() = outerBefore;
            m_integerCoordinates = integer;
            pushed = drawOnce();
        }
    }

    PvDoDisplayObject *result = nullptr;
    if (pushed) {
        result = pushed;
        if (!m_regenOwner.isNull())
            if (const KtDbObject *object = KtDbObject::cast(drawable))
                if (object->ownerId() == m_regenOwner)
                    advanceProgress();
    }

    traits.setTraitsChanged(true);

    const KtDbObjectId id = drawable->id();
    if (!noExtents && !id.isNull() && m_models.empty() && !m_context.isPlotGeneration()) {
        if (m_pDoManager)
            m_pDoManager->setDrawableExtent(drawable, m_lastExtents);
        m_extentsNeeded = false;
        if (!isExactly(drawable, KtDbBlockTableRecord::desc())) {
            const KtGePoint3d &low = m_lastExtents.minPoint();
            const KtGePoint3d &high = m_lastExtents.maxPoint();
            if (m_pIndex2d)
                m_pIndex2d->insert(id, PvGsExtents2d(low.x, low.y, high.x, high.y));
            else if (m_pIndex3d)
                m_pIndex3d->insert(id, PvGsExtents3d(low.x, low.y, low.z, high.x, high.y, high.z));
        }
    }

    if (!keep && !hasChildren && result) {
        delete result;
        if (m_pDoManager)
            m_pDoManager->removeDrawableExtent(drawable);
        result = nullptr;
    }

    if (nest)
        m_byBlockTraits = kept.byBlock;
    return result;
}

bool PvGiWorldDrawImpl::createReference(KtDbBlockTableRecord *blockRecord, KtDbObjectId firstId,
                                        KtDbObjectId secondId, const KtCmEntityColor &color,
                                        std::int32_t number, const KtGeScale3d &scale,
                                        const KtGeMatrix3d &transform)
{
    if (!m_pView || !blockRecord || !m_models.empty()
        || !m_pView->viewDir().isParallelTo(KtGeVector3d::kZAxis))
        return false;
    PvDoCommonMan *common = m_pView->commonMan();
    if (!common)
        return false;

    // The shared drawing measures its own extents: the top node starts empty meanwhile.
    KtGeExtents3d saved;
    if (!m_extentsStack.empty()) {
        saved = m_extentsStack.back();
        m_extentsStack.back() = KtGeExtents3d();
    }
    auto putBack = [&](const KtGeExtents3d &box) {
        if (m_extentsStack.empty())
            return;
        if (box.isValidExtents())
            m_extentsStack.back() = box;
        addBox(m_extentsStack.back(), saved);
        m_lastExtents = m_extentsStack.back();
    };

    BlockInfo key = sharedReferenceKey(blockRecord, firstId, secondId, color, number, scale);
    PvDoCommonDisplayObject *shared = common->GetEntityDO(key);
    if (!shared) {
        KtDbObjectIdArray references;
        if (blockRecord->getBlockReferenceIds(references, true, false) != Tavo::eOk
            || references.length() < 2) {
            putBack(KtGeExtents3d());
            return false;
        }
        shared = new PvDoCommonDisplayObject;
        pushCurrentDisplayObject(shared);
        KtGeMatrix3d scaling;
        scale.getMatrix(scaling);
        const KtGePoint3d origin = blockRecord->origin();
        (void)pushModelTransform(scaling
                                 * KtGeMatrix3d::translation(KtGePoint3d::kOrigin - origin));
        m_noCull = true;
        (void)draw(blockRecord);
        m_noCull = false;
        (void)popModelTransform();
        popCurrentDisplayObject();
        key.extents = m_lastExtents;
        if (!common->AddEntity(key, shared, 1.0)) {
            delete shared;
            putBack(KtGeExtents3d());
            return false;
        }
    }

    KtGeExtents3d box;
    PvDoCommonReference *reference = nullptr;
    if (m_pView->mode() > 1) {
        reference = new PvDoCommonReference(transform, shared);
        shared->getExtentsWithMatrix(box, PvGrMatrix3d(transform), false, nullptr);
    } else {
        const KtGeMatrix3d toLimit = m_pView->wcsTo2dLimitMatrix(false).m_matrix;
        const KtGeMatrix3d fromLimit = m_pView->limit2dToWcsMatrix(false).m_matrix;
        reference = new PvDoCommonReference(toLimit * transform * fromLimit, shared);
        shared->getExtentsWithMatrix(box, PvGrMatrix3d(transform * fromLimit), false, nullptr);
        if (box.isValidExtents() && key.extents.isValidExtents())
            box = KtGeExtents3d(
                    KtGePoint3d(box.minPoint().x, box.minPoint().y, key.extents.minPoint().z),
                    KtGePoint3d(box.maxPoint().x, box.maxPoint().y, key.extents.maxPoint().z));
    }
    putBack(box);

    PvDoDisplayObject *current = getCurrentDisplayObject();
    if (!current) {
        delete reference;
        return false;
    }
    current->addWorldDrawDisplayObject(blockRecord->objectId(), reference);
    return true;
}

BlockInfo PvGiWorldDrawImpl::sharedReferenceKey(KtDbBlockTableRecord *blockRecord,
                                                KtDbObjectId firstId, KtDbObjectId secondId,
                                                const KtCmEntityColor &color, std::int32_t number,
                                                const KtGeScale3d &scale) const
{
    BlockInfo key;
    key.block = blockRecord;
    key.firstId = firstId;
    key.secondId = secondId;
    key.color = color;
    key.value = number;
    key.scale = scale;
    // While a reference draws its block these are the reference's own (see regenerate).
    key.byBlockColor = m_byBlockTraits.trueColor().color();
    key.byBlockLayer = m_byBlockTraits.layerId();
    key.byBlockLinetype = m_byBlockTraits.lineTypeId();
    key.byBlockLineWeight = static_cast<std::int32_t>(m_byBlockTraits.lineWeight());
    key.byBlockTransparency = m_byBlockTraits.transparency().serializeOut();
    key.byBlockPlotStyleType =
            static_cast<std::int32_t>(m_byBlockTraits.getPlotStyleNameId(key.byBlockPlotStyle));
    return key;
}

bool PvGiWorldDrawImpl::affectLayerID(KtDbObjectId &id) const
{
    if (!m_pView || m_byBlockTraits.layerId().isNull() || !m_pView->isLayerZero(id))
        return false;
    id = m_byBlockTraits.layerId();
    return true;
}

bool PvGiWorldDrawImpl::affectColor(KtCmEntityColor &color, const PvGiLayerTraitsData *layer) const
{
    if (color.isByLayer() || (color.isByACI() && color.colorIndex() == 256)) {
        if (!layer)
            return false;
        color = layer->color;
        return true;
    }
    if (isByBlockColor(color)) {
        color = m_byBlockTraits.trueColor();
        return true;
    }
    return false;
}

bool PvGiWorldDrawImpl::affectLineWeight(KtDb::LineWeight &weight,
                                         const PvGiLayerTraitsData *layer) const
{
    if (weight == KtDb::kLnWtByBlock) {
        weight = m_byBlockTraits.lineWeight();
        return true;
    }
    if (weight == KtDb::kLnWtByLayer && layer) {
        weight = static_cast<KtDb::LineWeight>(layer->lineweight);
        return true;
    }
    return false;
}

bool PvGiWorldDrawImpl::affectLineType(KtDbObjectId &id, const PvGiLayerTraitsData *layer) const
{
    if (id.isNull())
        return false;
    KtDbDatabase *database = id.database();
    if (!database)
        database = m_context.database();
    if (!database)
        return false;
    if (id == database->byLayerLinetype()) {
        if (!layer)
            return false;
        id = layer->linetypeId;
        return true;
    }
    if (id == database->byBlockLinetype()) {
        id = m_byBlockTraits.lineTypeId();
        return true;
    }
    return false;
}

bool PvGiWorldDrawImpl::affectPlotStyleName(KtDb::PlotStyleNameType &type, KtDbObjectId &id,
                                            const PvGiLayerTraitsData *layer) const
{
    if (type == KtDb::kPlotStyleNameByBlock) {
        type = m_byBlockTraits.getPlotStyleNameId(id);
    } else if (type == KtDb::kPlotStyleNameByLayer && layer) {
        type = static_cast<KtDb::PlotStyleNameType>(layer->plotStyleNameType);
        id = layer->plotStyleNameId;
    }
    return false;
}

const PvGiLayerTraitsData *PvGiWorldDrawImpl::askViewLayerTraits(KtDbObjectId layerId) const
{
    if (!m_keepLastLayer)
        return m_pView->getLayerTraits(layerId);
    if (!m_lastLayerKnown || m_lastLayerId != layerId) {
        m_pLastLayer = m_pView->getLayerTraits(layerId);
        m_lastLayerId = layerId;
        m_lastLayerKnown = true;
    }
    return m_pLastLayer;
}

const PvGiLayerTraitsData *PvGiWorldDrawImpl::layerTraitsFor(KtDbObjectId layerId)
{
    const PvGiLayerTraitsData *layer = viewLayerTraits(layerId);
    if (layer || layerId.isNull())
        return layer;
    // A layer the view does not know yet: the view of an application viewport rebuilds its
    // table from the drawing first. A layer still missing gets default traits for the
    // drawables after this one; this one keeps its by-layer values.
    forgetViewLayerTraits(); // the table changes below
    if (m_pView->getTavoViewport()) {
        KtDbDatabase *database = m_context.database();
        if (!database)
            return nullptr;
        (void)m_pView->initLayerInfo(database);
        layer = m_pView->getLayerTraits(layerId);
        if (layer)
            return layer;
    }
    m_pView->createDefaultLayerTraits(layerId);
    return nullptr;
}

bool PvGiWorldDrawImpl::affectTrait(PvGiSubEntityTraitsImpl &traits)
{
    if (!m_pView)
        return false;
    bool replaced = false;
    // Layer 0 inside a block takes the block reference's layer.
    KtDbObjectId layerId = traits.layerId();
    if (affectLayerID(layerId)) {
        traits.setLayer(layerId);
        replaced = true;
    }
    const PvGiLayerTraitsData *layer = layerTraitsFor(traits.layerId());
    if (isByBlockColor(traits.trueColor())) {
        traits.setTrueColor(m_byBlockTraits.trueColor());
        replaced = true;
    }
    if (traits.lineWeight() == KtDb::kLnWtByBlock) {
        traits.setLineWeight(m_byBlockTraits.lineWeight());
        replaced = true;
    }
    // Method byte 1: by block.
    if (traits.transparency().method() == 1) {
        traits.setTransparency(m_byBlockTraits.transparency());
        replaced = true;
    }
    KtDbObjectId lineType = traits.lineTypeId();
    if (affectLineType(lineType, layer)) {
        traits.setLineType(lineType);
        replaced = true;
    }
    KtDbObjectId plotStyleId;
    KtDb::PlotStyleNameType plotStyleType = traits.getPlotStyleNameId(plotStyleId);
    (void)affectPlotStyleName(plotStyleType, plotStyleId, layer);
    traits.setPlotStyleName(plotStyleType, plotStyleId);
    return replaced;
}

bool PvGiWorldDrawImpl::isCurrentSegmentNeedToDraw()
{
    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    if (!m_pView)
        return true;
    KtDbObjectId layerId = traits.layerId();
    if (affectLayerID(layerId))
        traits.setLayer(layerId);
    const PvGiLayerTraitsData *layer = viewLayerTraits(traits.layerId());
    if (!layer)
        return true;
    if (layer->flags & PvGiLayerTraitsData::kFrozen)
        return false;
    if (m_context.isPlotGeneration() && !(layer->flags & PvGiLayerTraitsData::kPlottable))
        return false;
    return true;
}

void PvGiWorldDrawImpl::applyPlotStyle(PvDoPlotStyleTraitRecord *record,
                                       const KtPsPlotStyleData &data) const
{
    const PvGiLayerTraitsData *layer =
            m_pView ? viewLayerTraits(m_affectedTraits.layerId()) : nullptr;
    if (data.color == 0xC2FFFFFFu) {
        KtCmEntityColor color = m_affectedTraits.trueColor();
        if (color.isByLayer() && layer)
            color = layer->color;
        record->setColor(color);
    } else {
        record->setColor(KtCmEntityColor(data.color));
    }
    record->setScreeing(data.screening);
    record->setGray((data.flags & 0x2) != 0);
    const KtPsPlotStyleTable *table = m_context.getPlotStyleTable();
    // The index counts from 1 once truncated; 0 and indexes past the table keep the traits'.
    const double index = data.lineWeightIndex;
    const bool named = table && index >= 1.0 && index < table->lineWeightCount() + 1.0;
    if (named)
        record->setLineWeight(
                static_cast<short>(table->lineWeight(static_cast<int>(index) - 1) * 100.0));
    else
        record->setLineWeight(static_cast<short>(m_affectedTraits.lineWeight()));
    record->setLineType(static_cast<KtPs::LineType>(data.lineType));
    record->setEndStyle(static_cast<KtPs::LineEndStyle>(data.endStyle));
    record->setFillStyle(static_cast<KtPs::FillStyle>(data.fillStyle));
    record->setJoinStyle(static_cast<KtPs::LineJoinStyle>(data.joinStyle));
}

bool PvGiWorldDrawImpl::createTraitRecord()
{
    PvDoDisplayObject *current = getCurrentDisplayObject();
    PvGiSubEntityTraitsImpl &traits = subEntityTraits();
    if (!current || !traits.traitsChanged())
        return false;
    flushStrokes();
    // The traits takeDrawableTraits resolved, while nothing they came from changed since.
    const bool kept = m_resolved.valid && m_keepLastLayer
                      && m_resolved.entity == traits.changeStamp()
                      && m_resolved.affected == m_affectedTraits.changeStamp()
                      && m_resolved.byBlock == m_byBlockTraits.changeStamp()
                      && m_resolved.layerForgets == m_layerForgets && m_resolved.view == m_pView
                      && m_resolved.database == m_context.database();
    m_resolved.valid = false;
    if (!kept) {
        m_affectedTraits = traits;
        (void)affectTrait(m_affectedTraits);
    }
    traits.setTraitsChanged(false);

    const PvGiLayerTraitsData *layer =
            m_pView ? viewLayerTraits(m_affectedTraits.layerId()) : nullptr;
    PvDoTraitRecord *record = nullptr;
    const int type = m_context.plotStyleType();
    if (type == 1) {
        KtCmEntityColor color = m_affectedTraits.trueColor();
        if (color.isByLayer() && layer)
            color = layer->color;
        if (color.isByACI()) {
            KtPsPlotStyleData data;
            m_context.plotStyle(color.colorIndex() - 1, data);
            auto *styled = new PvDoPlotStyleTraitRecord;
            applyPlotStyle(styled, data);
            record = styled;
        }
    } else if (type == 2) {
        KtDbObjectId styleId;
        (void)m_affectedTraits.getPlotStyleNameId(styleId);
        if (!styleId.isNull()) {
            KtPsPlotStyleData data;
            const std::wstring name = pvGiPlotStyleName(m_context.database(), styleId);
            if (!name.empty())
                m_context.plotStyle(name.c_str(), data);
            auto *styled = new PvDoPlotStyleTraitRecord;
            applyPlotStyle(styled, data);
            record = styled;
        }
    }
    if (!record) {
        record = new PvDoTraitRecord;
        record->setColor(m_affectedTraits.trueColor());
        record->setLineWeight(static_cast<short>(m_affectedTraits.lineWeight()));
    }
    record->setLayer(m_affectedTraits.layerId());
    record->setTransparency(m_affectedTraits.transparency());
    // The record keeps the low 32 bits.
    record->setSelectionMarker(static_cast<int>(m_affectedTraits.selectionMarker()));
    current->addWorldDrawRecord(record);
    return true;
}

bool PvGiWorldDrawImpl::createTraitsForRegenDraw(KtGiDrawable *drawable)
{
    PvDoDisplayObject *current = getCurrentDisplayObject();
    if (!current)
        return false;
    PvGiSubEntityTraitsImpl copy = subEntityTraits();
    subEntityTraits().setTraitsChanged(false);
    (void)affectTrait(copy);
    auto *record = new PvDoRegenDrawRecord;
    record->setColor(copy.trueColor());
    record->setLayer(copy.layerId());
    record->setLineWeight(static_cast<short>(copy.lineWeight()));
    record->setLineType(copy.lineTypeId());
    record->setTransparency(copy.transparency());
    record->setDrawable(drawable);
    record->setClipBoundaryArray(m_clipBoundaries);
    record->setFinalModelTransMatrixArray(m_clipTransforms);
    if (!m_models.empty()) {
        const KtGeMatrix3d &top = m_models.back().matrix.m_matrix;
        if (m_clipModelList.empty())
            record->setFinalModelToWorldMatrix(top);
        else
            record->setFinalModelToWorldMatrix(m_clipModelList.front().inverse() * top);
    }
    current->addWorldDrawRecord(record);
    return true;
}

PvGiFillTypeAutoRestore::PvGiFillTypeAutoRestore(PvGiWorldDrawImpl *worldDraw,
                                                 const KtGeVector3d &normal)
    : m_pWorldDraw(worldDraw)
{
    PvGiSubEntityTraitsImpl &traits = worldDraw->subEntityTraits();
    m_savedFillType = traits.fillType();
    KtGeVector3d plane;
    if (traits.fillPlane(plane) && !plane.crossProduct(normal).isZeroLength()
        && !(worldDraw->context()->property() & PvGiContextImpl::kDrawingDimension)
        && m_savedFillType == kKtGiFillAlways) {
        traits.setFillType(kKtGiFillNever);
        m_changed = true;
    }
}

PvGiFillTypeAutoRestore::~PvGiFillTypeAutoRestore()
{
    if (m_changed)
        m_pWorldDraw->subEntityTraits().setFillType(static_cast<KtGiFillType>(m_savedFillType));
}

// The editor's drag state: non-zero while a drag sequence runs in the active document. Weak, so
// that a program without an editor links and never drags.
extern "C" int ktedIsDragging() __attribute__((weak));

bool PvGiWorldDrawImpl::isDragging() const
{
    if (ktedIsDragging)
        return ktedIsDragging() != 0;
    // An editor loaded after this library is found by name; a missing name is looked up again
    // once another object has been loaded since the last search (every time when the loader
    // does not count its loads).
    using DraggingQuery = int (*)();
    static DraggingQuery query = nullptr;
    static unsigned long long searchedAtLoads = 0;
    if (!query) {
        const unsigned long long loads = loadedObjectCount();
        if (loads == 0 || loads != searchedAtLoads) {
            query = reinterpret_cast<DraggingQuery>(dlsym(RTLD_DEFAULT, "ktedIsDragging"));
            searchedAtLoads = loads;
        }
    }
    return query && query() != 0;
}

bool PvGiWorldDrawImpl::rasterImagesRouted() const
{
    PvGsDeviceImpl *device = m_pView ? m_pView->getDevice() : nullptr;
    const PvGsEnvironment *environment = device ? device->environment() : nullptr;
    return environment && (environment->plotPreview || environment->plotting);
}

KtGiViewport &PvGiWorldDrawImpl::viewport() const
{
    if (m_pView)
        return m_pView->getKtGiViewport();
    // A drawable drawn without a view still gets answers.
    static KtGiDummyViewport neutral;
    return neutral;
}

KtGiGeometry *PvGiWorldDrawImpl::rawGeometry() const
{
    return &tavoGeometry();
}

PvGiSubEntityTraitsImpl &PvGiWorldDrawImpl::subEntityTraits() const
{
    return m_traits;
}

void PvGiWorldDrawImpl::restore()
{
    static const PvGiSubEntityTraitsImpl defaults;
    subEntityTraits() = defaults;
    m_byBlockTraits = defaults;
    m_context.setIsPlotGeneration(false);
    m_clipBoundaries.clear();
    m_clipTransforms.clear();
    m_pCurrentShellHelper = nullptr;
    m_integerCoordinates = false;
}

KtGiWorldDraw *PvGiWorldDrawImpl::giWorldDraw() const
{
    return const_cast<PvGiWorldDrawImpl *>(this);
}

KtGiViewportDraw *PvGiWorldDrawImpl::giViewportDraw() const
{
    return const_cast<PvGiWorldDrawImpl *>(this);
}
