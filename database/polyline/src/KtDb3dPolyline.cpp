// The runtime class of KtDb3dPolyline and the vertex run that explode builds.

#include "KtDb3dPolyline.h"

#include "KtDb3dPolylineVertex.h"
#include "KtDbCurveImp.h"
#include "KtDbSystemInternals.h"
#include "KtGeMatrix3d.h"
#include "KtRxClass.h"

#include <vector>

namespace {
KtRxObject *makeKtDb3dPolyline()
{
    return new KtDb3dPolyline;
}

/// The owned vertices and the closed flag.
class PvDb3dPolylineData : public KtDbCurveImp
{
public:
    explicit PvDb3dPolylineData(KtDbObject *facade) : KtDbCurveImp(facade) {}

    ~PvDb3dPolylineData() override
    {
        for (KtDb3dPolylineVertex *vertex : vertices)
            delete vertex;
    }

    std::vector<KtDb3dPolylineVertex *> vertices;
    bool closed = false;
};

PvDb3dPolylineData *poly3dData(const KtDb3dPolyline *polyline)
{
    return static_cast<PvDb3dPolylineData *>(
            KtDbSystemInternals::getImpObject(const_cast<KtDb3dPolyline *>(polyline)));
}
} // namespace

KTRX_DEFINE_CLASS(KtDb3dPolyline, KtDbCurve, L"AcDb3dPolyline", L"AcDbCurve", 19, 0, 0,
                  makeKtDb3dPolyline, L"POLYLINE", L"VuzoduDED Classes")

KtDb3dPolyline::KtDb3dPolyline() : KtDbCurve(static_cast<KtDbSystemInternals *>(nullptr))
{
    KtDbSystemInternals::setImpObject(this, new PvDb3dPolylineData(this));
}

KtDb3dPolyline::~KtDb3dPolyline() = default;

Tavo::ErrorStatus KtDb3dPolyline::appendVertex(KtDb3dPolylineVertex *vertex)
{
    if (vertex == nullptr)
        return Tavo::eNullEntityPointer;
    assertWriteEnabled();
    poly3dData(this)->vertices.push_back(vertex);
    return Tavo::eOk;
}

Tavo::ErrorStatus KtDb3dPolyline::makeClosed()
{
    assertWriteEnabled();
    poly3dData(this)->closed = true;
    return Tavo::eOk;
}

bool KtDb3dPolyline::isClosed() const
{
    assertReadEnabled();
    return poly3dData(this)->closed;
}

int KtDb3dPolyline::numVertices() const
{
    assertReadEnabled();
    return static_cast<int>(poly3dData(this)->vertices.size());
}

const KtDb3dPolylineVertex *KtDb3dPolyline::vertexAt(int index) const
{
    assertReadEnabled();
    const auto &vertices = poly3dData(this)->vertices;
    if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
        return nullptr;
    return vertices[static_cast<std::size_t>(index)];
}

Tavo::ErrorStatus KtDb3dPolyline::transformBy(const KtGeMatrix3d &xform)
{
    assertWriteEnabled();
    for (KtDb3dPolylineVertex *vertex : poly3dData(this)->vertices)
        (void)vertex->setPosition(xform * vertex->position());
    return Tavo::eOk;
}
