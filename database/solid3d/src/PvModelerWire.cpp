// Wires of modeler bodies and the lists that cache them, with their DWG records.

#include "KtDbDwgFiler.h"
#include "KtDbDwgFilerUtil.h"
#include "KtGeMatrix3d.h"
#include "KtGiCommonDraw.h"
#include "KtGiViewportDraw.h"
#include "KtGiWorldDraw.h"
#include "PvModelerWires.h"
#include "PvSpaModelerMgr.h"

#include <algorithm>
#include <vector>

namespace {

/// The fewest values one filed wire takes: kind, marker, colour, edge index, point count and
/// the transform flag.
constexpr long long kWireFiledValues = 6;
/// The most list entries reserved ahead for a count read from a file.
constexpr int kWireReserveStep = 1024;
/// The largest colour index a filed wire keeps.
constexpr unsigned short kWireMaxColorIndex = 256;

// Returns null when there is no modeler manager, so each caller checks the result before touching
// an edge. The modeler is fetched anew at every use and is not stored in the wire.
TavoSpaModeler *wireModeler()
{
    TavoSpaModelerMgr *manager = getSpaModelerMgr();
    return manager ? manager->getTavoSpaModeler() : nullptr;
}

} // namespace

// Rejects a filed count that the rest of the data cannot hold, before anything is allocated for
// it. With 6 values per record and a count of 10, at least 60 values must be left.
bool pvModelerWireCountFits(const KtDbDwgFiler *filer, int count, long long perRecord)
{
    if (count < 0)
        return false;
    const long long left = KtDbDwgFilerUtil::valuesLeft(filer);
    // A negative number of values left sets no bound, so such a count passes and the reading loops
    // must stop on their own errors. The product is taken in long long, so a large int count does
    // not overflow.
    return left < 0 || perRecord * count <= left;
}

// The list holds plain pointers that it owns, so the wires are deleted before the length is cut to
// zero. Null entries are harmless to delete.
void pvModelerDeleteWires(PvModelerWireList &wires)
{
    for (wrWire *wire : wires)
        delete wire;
    wires.setLogicalLength(0);
}

// Makes deep copies, each wire with its own edge copy. The two lists must be different objects,
// because the target is emptied before the source is read; the cache assignment checks for this.
void pvModelerCopyWires(PvModelerWireList &to, const PvModelerWireList &from)
{
    pvModelerDeleteWires(to);
    to.setPhysicalLength(from.length());
    // Null entries are copied as null to keep positions, since regeneration pairs wires with edges
    // by index.
    for (const wrWire *wire : from)
        to.push_back(wire ? new wrWire(*wire) : nullptr);
}

// Replaces the list with the filed wires. On any failure the list is left empty, so callers never
// see a partly read one.
Tavo::ErrorStatus pvModelerReadWires(KtDbDwgFiler *filer, PvModelerWireList &wires)
{
    pvModelerDeleteWires(wires);
    int count = 0;
    Tavo::ErrorStatus status = filer->readInt32(&count);
    if (status != Tavo::eOk)
        return status;
    if (!pvModelerWireCountFits(filer, count, kWireFiledValues))
        return Tavo::eDwgObjectImproperlyRead;
    // The reservation is capped because the count may have passed without a known bound. A count
    // of 5000 reserves 1024 entries and the list grows as wires really arrive.
    wires.setPhysicalLength(std::min(count, kWireReserveStep));
    for (int i = 0; i < count; ++i) {
        auto *wire = new wrWire();
        status = wire->dwgIn(filer);
        if (status != Tavo::eOk) {
            // This wire is not in the list yet, so clearing the list would not free it.
            delete wire;
            pvModelerDeleteWires(wires);
            return status;
        }
        wires.push_back(wire);
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus pvModelerWriteWires(KtDbDwgFiler *filer, const PvModelerWireList &wires,
                                      TavoSpaEntityList &table)
{
    Tavo::ErrorStatus status = filer->writeInt32(wires.length());
    // The count is already written, so each entry must give one record. A null entry is filed as a
    // default wire and comes back as an empty wire, not as null.
    for (const wrWire *wire : wires) {
        if (status != Tavo::eOk)
            break;
        status = wire ? wire->dwgOut(filer, table) : wrWire().dwgOut(filer, table);
    }
    return status;
}

// Adds one wire per edge behind those already in the list. The return value is false only when
// drawing was aborted.
bool pvModelerGenerateWires(PvModelerWireList &wires, const TavoSpaEntityList &edges,
                            const KtCmEntityColor &color, double deviation, int firstMarker,
                            int markerStep, KtGiWorldDraw *worldDraw,
                            KtGiViewportDraw *viewportDraw, bool keepEdge)
{
    wires.setPhysicalLength(wires.length() + edges.length());
    // Markers run in even steps whatever kind of wire results: a first marker of -1 and a step of
    // -1 give -1, -2, -3 for three edges.
    int marker = firstMarker;
    for (int i = 0; i < edges.length(); ++i) {
        if ((worldDraw && worldDraw->regenAbort())
            || (viewportDraw && viewportDraw->regenAbort())) {
            // An abort drops the whole list, including wires that were there before this call.
            pvModelerDeleteWires(wires);
            return false;
        }
        wires.push_back(new wrWire(edges[i], deviation, color, marker, keepEdge));
        marker += markerStep;
    }
    return true;
}

// Empties the list and sets the deviation to -1.0, the value it also keeps after wires are read
// from a file, because the deviation is not filed.
void pvModelerResetWires(PvModelerWireList &wires, double &deviation, bool &present,
                         bool nowPresent)
{
    pvModelerDeleteWires(wires);
    deviation = -1.0;
    present = nowPresent;
}

void pvModelerTransformWires(PvModelerWireList &wires, double &deviation, bool present,
                             const KtGeMatrix3d &matrix)
{
    if (!present)
        return;
    for (wrWire *wire : wires)
        if (wire)
            wire->transformBy(matrix);
    // The points moved with the matrix, so their distance from the true curve scales too: 0.1
    // under a scale of 2 becomes 0.2.
    deviation *= matrix.scale();
}

// Second step of loading: reading leaves only edge indexes in the wires, and this call swaps them
// for the entities in the table. It has to follow the read of the list.
void pvModelerWiresFromMap(PvModelerWireList &wires, bool present, TavoSpaEntityList &table)
{
    if (!present)
        return;
    for (wrWire *wire : wires)
        if (wire)
            wire->setEdgeEntDataFromMap(table);
}

// Overrides the colour of every wire, also one that was taken from the edge itself when the wire
// was built.
void pvModelerColorWires(PvModelerWireList &wires, const KtCmEntityColor &color)
{
    for (wrWire *wire : wires)
        if (wire)
            wire->setColor(color);
}

// Rebuilds the list, or extends it when append is set, and keeps the deviation and the present
// flag in step with it. When appending, the new deviation replaces the old one for the whole list.
bool pvModelerBuildWires(PvModelerWireList &wires, double &deviation, bool &present,
                         const TavoSpaEntityList &edges, const KtCmEntityColor &color,
                         double newDeviation, int firstMarker, int markerStep,
                         KtGiWorldDraw *worldDraw, KtGiViewportDraw *viewportDraw, bool keepEdge,
                         bool append)
{
    if (!append)
        pvModelerResetWires(wires, deviation, present, false);
    if (!pvModelerGenerateWires(wires, edges, color, newDeviation, firstMarker, markerStep,
                                worldDraw, viewportDraw, keepEdge)) {
        // Generation has already emptied the list; this also clears the flag and the deviation, so
        // an aborted build does not pass for a present but empty one.
        pvModelerResetWires(wires, deviation, present, false);
        return false;
    }
    present = true;
    deviation = newDeviation;
    return true;
}

// wrWire

wrWire::wrWire() : m_points(0, 8)
{
    (void)m_color.setColorIndex(0);
}

// Picks the simplest form for the edge: a line becomes two points, a circle or arc three, and
// anything else is tessellated. With keepEdge the wire takes over the edge; without it the edge
// stays with the caller.
wrWire::wrWire(TavoSpaEdge *edge, double deviation, const KtCmEntityColor &color, int marker,
               bool keepEdge)
    : m_marker(marker), m_color(color), m_points(0, 8)
{
    TavoSpaModeler *modeler = wireModeler();
    if (!modeler || !edge)
        return;
    if (!modeler->isEdgeSkipped(edge)) {
        KtCmEntityColor own;
        // A colour set on the edge wins over the one passed in, which serves as the default.
        if (modeler->getColor(edge, own))
            m_color = own;
        KtGePoint3d first;
        KtGePoint3d second;
        KtGePoint3d third;
        if (modeler->isLinearEdge(edge)) {
            if (modeler->getLineEdgeData(edge, first, second) == Tavo::eOk) {
                const KtGePoint3d ends[2] = {first, second};
                polyline(2, ends);
            }
        } else if (modeler->getEllipticalEdgeCurve(edge)) {
            if (modeler->isClosedEdge(edge)) {
                // If the modeler cannot give the three points, the wire stays without points; it
                // does not fall through to tessellation.
                if (modeler->getCircleEdgeData(edge, first, second, third) == Tavo::eOk)
                    circle(first, second, third);
            } else if (modeler->getArcEdgeData(edge, first, second, third) == Tavo::eOk) {
                circularArc(first, second, third);
            }
        } else {
            // Only tessellated curves hold on to their edge, because they alone need it again when
            // the deviation changes.
            if (keepEdge)
                m_edge = edge;
            const KtGeMatrix3d identity;
            regenEdgePnt(edge, deviation, &identity);
        }
    }
    // The edge was handed over but its shape is fully held in points, or it was skipped, so it is
    // deleted here. This comes last because the code above still reads the edge.
    if (keepEdge && m_edge != edge)
        modeler->deleteEntity(edge);
}

// The copy gets its own edge entity, since both destructors delete theirs. If the edge cannot be
// copied, the new wire has the points but no edge.
wrWire::wrWire(const wrWire &other)
    : m_kind(other.m_kind),
      m_marker(other.m_marker),
      m_color(other.m_color),
      m_edgeIndex(other.m_edgeIndex),
      m_points(other.m_points)
{
    if (other.m_transform)
        m_transform = std::make_unique<KtGeMatrix3d>(*other.m_transform);
    if (other.m_edge) {
        if (TavoSpaModeler *modeler = wireModeler()) {
            TavoSpaEntity *copy = nullptr;
            if (modeler->copyEntity(other.m_edge, copy) == Tavo::eOk)
                m_edge = copy;
            else if (copy)
                modeler->deleteEntity(copy);
        }
    }
}

wrWire &wrWire::operator=(const wrWire &other)
{
    if (this != &other) {
        // The full copy is made before the old edge is released, so the wire is untouched if
        // copying throws.
        wrWire copy(other);
        releaseEdge();
        m_kind = copy.m_kind;
        m_marker = copy.m_marker;
        m_color = copy.m_color;
        m_edgeIndex = copy.m_edgeIndex;
        m_points = copy.m_points;
        m_transform = std::move(copy.m_transform);
        m_edge = copy.m_edge;
        // The edge now belongs to this wire; without this line the temporary's destructor would
        // delete it.
        copy.m_edge = nullptr;
    }
    return *this;
}

wrWire::~wrWire()
{
    releaseEdge();
}

// Deletes the owned edge through the modeler and forgets it, so calling it again does nothing.
void wrWire::releaseEdge()
{
    if (m_edge) {
        if (TavoSpaModeler *modeler = wireModeler())
            modeler->deleteEntity(m_edge);
        m_edge = nullptr;
    }
}

// Returns the wire to its empty state: no edge, no transform, edge index -1 and colour index 0.
// Reading starts from here and comes back here when points or the transform fail.
void wrWire::initData()
{
    m_transform.reset();
    releaseEdge();
    m_edgeIndex = -1;
    m_points.setLogicalLength(0);
    m_marker = 0;
    m_kind = kNothing;
    m_color = KtCmEntityColor();
    (void)m_color.setColorIndex(0);
}

// The order of reads must match dwgOut value for value. The edge is not available yet, so only its
// index is stored until setEdgeEntDataFromMap is called.
Tavo::ErrorStatus wrWire::dwgIn(KtDbDwgFiler *filer)
{
    initData();
    if (!filer)
        return Tavo::eInvalidInput;
    unsigned char kind = 0;
    (void)filer->readUInt8(&kind);
    // A kind this system does not know draws nothing.
    m_kind = kind <= kCurve ? kind : static_cast<unsigned char>(kNothing);
    int marker = 0;
    (void)filer->readInt32(&marker);
    // Markers are kept zero or negative: a filed 5 becomes -5, while -5 stays as it is.
    m_marker = marker > 0 ? -marker : marker;
    // Undo data carries the full colour word; other filers carry only a colour index, capped at
    // 256, so a filed 300 becomes 256.
    if (filer->filerType() == KtDb::kUndoFiler) {
        unsigned int word = 0;
        (void)filer->readUInt32(&word);
        (void)m_color.setColor(word);
    } else {
        unsigned short index = 0;
        (void)filer->readUInt16(&index);
        (void)m_color.setColorIndex(
                static_cast<short>(std::min<unsigned short>(index, kWireMaxColorIndex)));
    }
    int edgeIndex = -1;
    (void)filer->readInt32(&edgeIndex);
    m_edgeIndex = edgeIndex;
    unsigned short count = 0;
    Tavo::ErrorStatus status = filer->readUInt16(&count);
    if (status != Tavo::eOk)
        return status;
    // Each point takes at least one value, which makes this a loose bound that still stops absurd
    // counts.
    if (!pvModelerWireCountFits(filer, count, 1)) {
        initData();
        return Tavo::eDwgObjectImproperlyRead;
    }
    m_points.setPhysicalLength(std::min<int>(count, kWireReserveStep));
    for (unsigned short i = 0; i < count; ++i) {
        KtGePoint3d point;
        status = filer->readPoint3d(&point);
        if (status != Tavo::eOk) {
            initData();
            return status;
        }
        m_points.append(point);
    }
    bool hasTransform = false;
    status = filer->readBool(&hasTransform);
    if (status == Tavo::eOk && hasTransform) {
        KtGeVector3d xAxis;
        KtGeVector3d yAxis;
        KtGeVector3d zAxis;
        KtGePoint3d origin;
        // The scale and the three flags are read only to step past them. The matrix is built from
        // the origin and the axes alone, and dwgOut always files a scale of 1.0.
        double scale = 1.0;
        bool flag = false;
        (void)filer->readVector3d(&xAxis);
        (void)filer->readVector3d(&yAxis);
        (void)filer->readVector3d(&zAxis);
        (void)filer->readPoint3d(&origin);
        (void)filer->readDouble(&scale);
        (void)filer->readBool(&flag);
        (void)filer->readBool(&flag);
        status = filer->readBool(&flag);
        if (status == Tavo::eOk) {
            m_transform = std::make_unique<KtGeMatrix3d>();
            m_transform->setCoordSystem(origin, xAxis, yAxis, zAxis);
        }
    }
    // Many reads above ignore their own result, so the filer is asked for its overall status
    // before the wire is accepted.
    if (status != Tavo::eOk || filer->filerStatus() != Tavo::eOk) {
        initData();
        return status != Tavo::eOk ? status : filer->filerStatus();
    }
    return Tavo::eOk;
}

Tavo::ErrorStatus wrWire::dwgOut(KtDbDwgFiler *filer, TavoSpaEntityList &table) const
{
    if (!filer)
        return Tavo::eInvalidInput;
    (void)filer->writeUInt8(m_kind);
    (void)filer->writeInt32(m_marker);
    if (filer->filerType() == KtDb::kUndoFiler)
        (void)filer->writeUInt32(m_color.color());
    else
        (void)filer->writeUInt16(static_cast<unsigned short>(m_color.colorIndex()));
    // The edge itself is not filed here. It is added to the table and its place there is written,
    // with -1 meaning no edge; the wire goes on owning it.
    int edgeIndex = -1;
    if (m_edge)
        edgeIndex = table.append(m_edge);
    (void)filer->writeInt32(edgeIndex);
    // A wire that keeps its edge is tessellated again from it; a longer list than the count
    // can say is cut at the count, so the record stays readable.
    const int count = m_edge ? 0 : std::min(m_points.length(), kMaxFiledPoints);
    (void)filer->writeUInt16(static_cast<unsigned short>(count));
    for (int i = 0; i < count; ++i)
        (void)filer->writePoint3d(m_points[i]);
    (void)filer->writeBool(m_transform != nullptr);
    if (m_transform) {
        KtGePoint3d origin;
        KtGeVector3d xAxis;
        KtGeVector3d yAxis;
        KtGeVector3d zAxis;
        m_transform->getCoordSystem(origin, xAxis, yAxis, zAxis);
        (void)filer->writeVector3d(xAxis);
        (void)filer->writeVector3d(yAxis);
        (void)filer->writeVector3d(zAxis);
        (void)filer->writePoint3d(origin);
        (void)filer->writeDouble(1.0);
        (void)filer->writeBool(true);
        (void)filer->writeBool(false);
        (void)filer->writeBool(false);
    }
    // The single writes are not checked, so a failure in them is reported through the filer's
    // status.
    return filer->filerStatus();
}

void wrWire::transformBy(const KtGeMatrix3d &matrix)
{
    // The stored points move at once, but the edge entity stays in its own space and the matrix is
    // gathered in m_transform. Multiplying from the left applies the newest matrix after the
    // earlier ones.
    for (int i = 0; i < m_points.length(); ++i)
        m_points[i].transformBy(matrix);
    if (m_edge) {
        if (!m_transform)
            m_transform = std::make_unique<KtGeMatrix3d>();
        m_transform->preMultBy(matrix);
    }
}

// Tessellates a curve again at a new deviation; lines, circles and arcs are exact and are left
// alone. The wire's own edge is preferred, and the passed edge is used only when it has none.
void wrWire::regenAcisEdgeData(TavoSpaEdge *edge, double deviation)
{
    if (m_kind != kCurve)
        return;
    // What the modeler cannot tessellate keeps the points the wire has (read from a file).
    KtArray<KtGePoint3d> kept = m_points;
    if (m_edge) {
        if (m_transform) {
            const double scale = m_transform->scale();
            // Points are computed in edge space and scaled afterwards, so the deviation is divided
            // first. For 0.1 and a scale of 2 the edge is sampled at 0.05, which is 0.1 once
            // transformed.
            regenEdgePnt(m_edge, scale > 0.0 ? deviation / scale : deviation, m_transform.get());
        } else {
            regenEdgePnt(m_edge, deviation, nullptr);
        }
    } else if (edge) {
        const KtGeMatrix3d identity;
        regenEdgePnt(edge, deviation, &identity);
    } else {
        return;
    }
    if (m_points.isEmpty() && !kept.isEmpty())
        m_points = kept;
}

// Sets the kind and clears the points before anything can fail, so failure shows as a curve
// without points. regenAcisEdgeData relies on that to put the old points back.
void wrWire::regenEdgePnt(TavoSpaEdge *edge, double deviation, const KtGeMatrix3d *matrix)
{
    m_kind = kCurve;
    m_points.setLogicalLength(0);
    TavoSpaModeler *modeler = wireModeler();
    if (!modeler || !edge || !modeler->hasEdgeGeometry(edge))
        return;
    double start = 0.0;
    double end = 0.0;
    if (!getEdgeParam(edge, start, end))
        return;
    if (!calcEdgePoints(edge, deviation, start, end))
        return;
    // The modeler returns points in the edge's own space, so the matrix is applied after sampling.
    if (matrix)
        for (int i = 0; i < m_points.length(); ++i)
            m_points[i].transformBy(*matrix);
}

bool wrWire::getEdgeParam(const TavoSpaEdge *edge, double &start, double &end) const
{
    TavoSpaModeler *modeler = wireModeler();
    return modeler && edge && modeler->getEdgeParamRange(edge, start, end) == Tavo::eOk;
}

// Asks the modeler how many points the deviation needs, then samples that many. It returns false,
// with no points, when the edge cannot be sampled.
bool wrWire::calcEdgePoints(const TavoSpaEdge *edge, double deviation, double start, double end)
{
    m_points.setLogicalLength(0);
    TavoSpaModeler *modeler = wireModeler();
    if (!modeler || !edge)
        return false;
    int count = kMaxEdgePoints;
    // Without a usable answer the largest count is taken, favouring precision over speed.
    if (modeler->getEdgePointCount(edge, start, end, deviation, kMaxEdgePoints, count) != Tavo::eOk)
        count = kMaxEdgePoints;
    // Outside 2..1999 the edge is sampled evenly: at 2 points below, at the most above.
    if (count < 2)
        count = 2;
    else if (count >= kMaxEdgePoints)
        count = kMaxEdgePoints;
    std::vector<KtGePoint3d> points;
    if (modeler->getEdgePoints(edge, start, end, count, points) != Tavo::eOk)
        return false;
    // The modeler fills the vector itself, so its size is limited again and not assumed to equal
    // the count asked for.
    const int kept = std::min(static_cast<int>(points.size()), kMaxEdgePoints);
    m_points.setPhysicalLength(kept);
    for (int i = 0; i < kept; ++i)
        m_points.append(points[static_cast<std::size_t>(i)]);
    return true;
}

// Any edge already held is deleted first. An index of -1 or one past the table leaves the wire
// without an edge, and it then keeps showing its filed points.
void wrWire::setEdgeEntDataFromMap(TavoSpaEntityList &table)
{
    releaseEdge();
    if (m_edgeIndex >= 0 && m_edgeIndex < table.length()) {
        // The wire owns its edge from now on; an index filed twice gives the edge once.
        m_edge = table[m_edgeIndex];
        table[m_edgeIndex] = nullptr;
    }
}

// The source must not be this wire's own point array, which is cleared and resized before the
// copy. A null source or a count of zero leaves a polyline without points.
void wrWire::polyline(int count, const KtGePoint3d *points)
{
    m_kind = kPolyline;
    m_points.setLogicalLength(0);
    if (!points || count <= 0)
        return;
    m_points.setPhysicalLength(count);
    for (int i = 0; i < count; ++i)
        m_points.append(points[i]);
}

void wrWire::circle(const KtGePoint3d &first, const KtGePoint3d &second, const KtGePoint3d &third)
{
    m_kind = kCircle;
    m_points.setLogicalLength(0);
    m_points.append(first);
    m_points.append(second);
    m_points.append(third);
}

// The order matters: start, a point on the arc, then end. The middle point tells which of the two
// ways round is meant.
void wrWire::circularArc(const KtGePoint3d &start, const KtGePoint3d &point, const KtGePoint3d &end)
{
    m_kind = kArc;
    m_points.setLogicalLength(0);
    m_points.append(start);
    m_points.append(point);
    m_points.append(end);
}

// wrWiresCache

wrWiresCache::wrWiresCache() = default;

// The list is filled in the body because copying it directly would share the wire pointers, and
// both caches would delete them.
wrWiresCache::wrWiresCache(const wrWiresCache &other)
    : m_deviation(other.m_deviation), m_present(other.m_present)
{
    pvModelerCopyWires(m_wires, other.m_wires);
}

wrWiresCache &wrWiresCache::operator=(const wrWiresCache &other)
{
    if (this != &other) {
        pvModelerCopyWires(m_wires, other.m_wires);
        m_deviation = other.m_deviation;
        m_present = other.m_present;
    }
    return *this;
}

wrWiresCache::~wrWiresCache()
{
    pvModelerDeleteWires(m_wires);
}

// The present flag is raised only after the whole list has been read, so a failed read leaves the
// cache empty and not present.
Tavo::ErrorStatus wrWiresCache::dwgIn(KtDbDwgFiler *filer)
{
    _initializeData(false);
    if (!filer)
        return Tavo::eInvalidInput;
    bool present = false;
    Tavo::ErrorStatus status = filer->readBool(&present);
    if (status != Tavo::eOk || !present)
        return status;
    status = pvModelerReadWires(filer, m_wires);
    if (status == Tavo::eOk)
        m_present = true;
    return status;
}

Tavo::ErrorStatus wrWiresCache::dwgOut(KtDbDwgFiler *filer, TavoSpaEntityList &table) const
{
    if (!filer)
        return Tavo::eInvalidInput;
    // A cache that is present files its count even when it holds no wires, as drawings hold
    // it: read back it is present and empty again, and readers that take the silhouettes for
    // part of the present wires stay in step.
    Tavo::ErrorStatus status = filer->writeBool(m_present);
    if (status == Tavo::eOk && m_present)
        status = pvModelerWriteWires(filer, m_wires, table);
    return status;
}

void wrWiresCache::_initializeData(bool present)
{
    pvModelerResetWires(m_wires, m_deviation, m_present, present);
}

void wrWiresCache::_transformBy(const KtGeMatrix3d &matrix)
{
    pvModelerTransformWires(m_wires, m_deviation, m_present, matrix);
}

// Wires and edges are matched by position, so the edges must come in the order the wires were
// built in. Wires past the end of the edge list get null and use only an edge of their own.
void wrWiresCache::_regenAcisEdgeData(const TavoSpaEntityList &edges, double deviation)
{
    if (!m_present)
        return;
    for (int i = 0; i < m_wires.length(); ++i)
        if (wrWire *wire = m_wires[i])
            wire->regenAcisEdgeData(i < edges.length() ? edges[i] : nullptr, deviation);
    m_deviation = deviation;
}

void wrWiresCache::_setEdgeEntDataFromMap(TavoSpaEntityList &table)
{
    pvModelerWiresFromMap(m_wires, m_present, table);
}

bool wrWiresCache::_genEdgeAcisData(const TavoSpaEntityList &edges, const KtCmEntityColor &color,
                                    double deviation, int firstMarker, int markerStep,
                                    KtGiWorldDraw *worldDraw, KtGiViewportDraw *viewportDraw,
                                    bool keepEdge, bool append)
{
    return pvModelerBuildWires(m_wires, m_deviation, m_present, edges, color, deviation,
                               firstMarker, markerStep, worldDraw, viewportDraw, keepEdge, append);
}

// Unlike transforming or regenerating, this works whether or not the cache is marked present.
void wrWiresCache::setColor(const KtCmEntityColor &color)
{
    pvModelerColorWires(m_wires, color);
}

// The cache takes ownership of the wire and deletes it later. The present flag is not changed, and
// while it is false the wires are skipped by filing, transforming and regeneration.
void wrWiresCache::appendWire(wrWire *wire)
{
    if (wire)
        m_wires.push_back(wire);
}
