// Recording a metafile through a transform, and in the layout without transform records.
#include "KtDbPolyline.h"
#include "KtGeCircArc3d.h"
#include "KtGeExtents3d.h"
#include "KtGrDataSaver.h"

#include <algorithm>

KtGrDataTransformer::KtGrDataTransformer(const KtGeMatrix3d &transform) : m_transform(transform) {}

KtGrDataTransformer::~KtGrDataTransformer() = default;

std::vector<KtGePoint3d> KtGrDataTransformer::transformed(std::uint32_t count,
                                                          const KtGePoint3d *points) const
{
    std::vector<KtGePoint3d> out;
    if (points == nullptr)
        return out;
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i)
        out.push_back(m_transform * points[i]);
    return out;
}

bool KtGrDataTransformer::circle(const KtGePoint3d &center, double radius,
                                 const KtGeVector3d &normal) const
{
    KtGeCircArc3d arc(center, normal, radius);
    (void)arc.transformBy(m_transform);
    return KtGrDataSaver::circle(arc.center(), arc.radius(), arc.normal());
}

bool KtGrDataTransformer::circle(const KtGePoint3d &first, const KtGePoint3d &second,
                                 const KtGePoint3d &third) const
{
    return KtGrDataSaver::circle(m_transform * first, m_transform * second, m_transform * third);
}

bool KtGrDataTransformer::circularArc(const KtGePoint3d &center, double radius,
                                      const KtGeVector3d &normal, const KtGeVector3d &startVector,
                                      double sweepAngle, KtGiArcType arcType) const
{
    KtGeCircArc3d arc(center, normal, startVector, radius, 0.0, sweepAngle);
    (void)arc.transformBy(m_transform);
    return KtGrDataSaver::circularArc(arc.center(), arc.radius(), arc.normal(), arc.refVec(),
                                      arc.endAng(), arcType);
}

bool KtGrDataTransformer::circularArc(const KtGePoint3d &start, const KtGePoint3d &point,
                                      const KtGePoint3d &end, KtGiArcType arcType) const
{
    return KtGrDataSaver::circularArc(m_transform * start, m_transform * point, m_transform * end,
                                      arcType);
}

bool KtGrDataTransformer::polyline(std::uint32_t count, const KtGePoint3d *points,
                                   const KtGeVector3d *normal, std::int64_t marker) const
{
    const std::vector<KtGePoint3d> moved = transformed(count, points);
    KtGeVector3d movedNormal;
    if (normal != nullptr) {
        movedNormal = *normal;
        (void)movedNormal.transformBy(m_transform);
    }
    return KtGrDataSaver::polyline(static_cast<std::uint32_t>(moved.size()), moved.data(),
                                   normal ? &movedNormal : nullptr, marker);
}

bool KtGrDataTransformer::polygon(std::uint32_t count, const KtGePoint3d *points) const
{
    const std::vector<KtGePoint3d> moved = transformed(count, points);
    return KtGrDataSaver::polygon(static_cast<std::uint32_t>(moved.size()), moved.data());
}

bool KtGrDataTransformer::mesh(std::uint32_t rows, std::uint32_t columns,
                               const KtGePoint3d *vertices, const KtGiEdgeData *edgeData,
                               const KtGiFaceData *faceData, const KtGiVertexData *vertexData,
                               bool autoGenerateNormals) const
{
    const std::uint64_t count = static_cast<std::uint64_t>(rows) * columns;
    if (count > UINT32_MAX)
        return true;
    const std::vector<KtGePoint3d> moved = transformed(static_cast<std::uint32_t>(count), vertices);
    return KtGrDataSaver::mesh(rows, columns, vertices ? moved.data() : nullptr, edgeData, faceData,
                               vertexData, autoGenerateNormals);
}

bool KtGrDataTransformer::shell(std::uint32_t vertexCount, const KtGePoint3d *vertices,
                                std::uint32_t faceListSize, const int *faceList,
                                const KtGiEdgeData *edgeData, const KtGiFaceData *faceData,
                                const KtGiVertexData *vertexData, const resbuf *xdata,
                                bool autoGenerateNormals) const
{
    const std::vector<KtGePoint3d> moved = transformed(vertexCount, vertices);
    return KtGrDataSaver::shell(vertexCount, vertices ? moved.data() : nullptr, faceListSize,
                                faceList, edgeData, faceData, vertexData, xdata,
                                autoGenerateNormals);
}

bool KtGrDataTransformer::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                               const KtGeVector3d &direction, double height, double width,
                               double oblique, const wchar_t *message) const
{
    KtGeVector3d movedNormal = normal;
    KtGeVector3d movedDirection = direction;
    (void)movedNormal.transformBy(m_transform);
    (void)movedDirection.transformBy(m_transform);
    const double scale = m_transform.scale();
    return KtGrDataSaver::text(m_transform * position, movedNormal, movedDirection, height * scale,
                               width * scale, oblique, message);
}

bool KtGrDataTransformer::text(const KtGePoint3d &position, const KtGeVector3d &normal,
                               const KtGeVector3d &direction, const wchar_t *message, int length,
                               bool raw, const KtGiTextStyle &style) const
{
    KtGeVector3d movedNormal = normal;
    KtGeVector3d movedDirection = direction;
    (void)movedNormal.transformBy(m_transform);
    (void)movedDirection.transformBy(m_transform);
    return KtGrDataSaver::text(m_transform * position, movedNormal, movedDirection, message, length,
                               raw, style);
}

bool KtGrDataTransformer::xline(const KtGePoint3d &first, const KtGePoint3d &second) const
{
    return KtGrDataSaver::xline(m_transform * first, m_transform * second);
}

bool KtGrDataTransformer::ray(const KtGePoint3d &base, const KtGePoint3d &second) const
{
    return KtGrDataSaver::ray(m_transform * base, m_transform * second);
}

bool KtGrDataTransformer::pline(const KtDbPolyline &polyline, std::uint32_t fromIndex,
                                std::uint32_t segmentCount) const
{
    // A polyline of the drawable's own making is moved before it is recorded; one that stands
    // in a database is not changed.
    if (ktrxIsKindOf(&polyline, KtDbPolyline::desc()) && polyline.isNewObject())
        (void)const_cast<KtDbPolyline &>(polyline).transformBy(m_transform);
    return KtGrDataSaver::pline(polyline, fromIndex, segmentCount);
}

void KtGrDataTransformer::setExtents(const KtGePoint3d *extents) const
{
    if (extents == nullptr)
        return;
    const KtGePoint3d &a = extents[0];
    const KtGePoint3d &b = extents[1];
    KtGeExtents3d box(KtGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
                      KtGePoint3d(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)));
    box.transformBy(m_transform);
    const KtGePoint3d corners[2] = {box.minPoint(), box.maxPoint()};
    KtGrDataSaver::setExtents(corners);
}

// ---- The layout before version 22 -----------------------------------------------------------

KtGrDataSaverR14::KtGrDataSaverR14(const KtGeMatrix3d &transform) : KtGrDataTransformer(transform)
{}

KtGrDataSaverR14::~KtGrDataSaverR14()
{
    while (m_pStack != nullptr) {
        Node *next = m_pStack->next;
        delete m_pStack;
        m_pStack = next;
    }
}

bool KtGrDataSaverR14::pushModelTransform(const KtGeVector3d &normal)
{
    return pushModelTransform(KtGeMatrix3d::planeToWorld(normal));
}

bool KtGrDataSaverR14::pushModelTransform(const KtGeMatrix3d &transform)
{
    m_pStack = new Node{m_transform, m_pStack};
    const KtGeMatrix3d current = m_transform;
    m_transform.setToProduct(current, transform);
    return true;
}

bool KtGrDataSaverR14::popModelTransform()
{
    if (m_pStack == nullptr)
        return true;
    Node *top = m_pStack;
    m_transform = top->matrix;
    m_pStack = top->next;
    delete top;
    return true;
}
