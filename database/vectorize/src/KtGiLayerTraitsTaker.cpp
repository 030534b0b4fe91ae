#include "KtGiLayerTraitsTaker.h"

#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

KtGiSubEntityTraits_::~KtGiSubEntityTraits_() = default;

std::uint16_t KtGiSubEntityTraits_::color() const
{
    return static_cast<std::uint16_t>(trueColor().colorIndex());
}

KtGiLayerTraitsTaker::KtGiLayerTraitsTaker() = default;

KtGiLayerTraitsTaker::~KtGiLayerTraitsTaker() = default;

KtGiRegenType KtGiLayerTraitsTaker::regenType() const
{
    return static_cast<KtGiRegenType>(0);
}

bool KtGiLayerTraitsTaker::regenAbort() const
{
    return true;
}

KtGiSubEntityTraits &KtGiLayerTraitsTaker::subEntityTraits() const
{
    return m_traits;
}

KtGiGeometry *KtGiLayerTraitsTaker::rawGeometry() const
{
    return nullptr;
}

bool KtGiLayerTraitsTaker::isDragging() const
{
    return true;
}

double KtGiLayerTraitsTaker::deviation(KtGiDeviationType, const KtGePoint3d &) const
{
    return 0.0;
}

std::uint32_t KtGiLayerTraitsTaker::numberOfIsolines() const
{
    return 0;
}

KtGiContext *KtGiLayerTraitsTaker::context()
{
    return nullptr;
}

KtGiViewport &KtGiLayerTraitsTaker::viewport() const
{
    return m_viewport;
}

std::uint32_t KtGiLayerTraitsTaker::sequenceNumber() const
{
    return 0;
}

bool KtGiLayerTraitsTaker::isValidId(std::uint64_t) const
{
    return true;
}

KtDbObjectId KtGiLayerTraitsTaker::viewportObjectId() const
{
    return KtDbObjectId::kNull;
}

bool KtGiLayerTraitsTaker::pline(const KtDbPolyline &, std::uint32_t, std::uint32_t) const
{
    return true;
}

void KtGiLayerTraitsTaker::getModelToWorldTransform(KtGeMatrix3d &) const {}

void KtGiLayerTraitsTaker::getWorldToModelTransform(KtGeMatrix3d &) const {}

bool KtGiLayerTraitsTaker::pushModelTransform(const KtGeVector3d &)
{
    return true;
}

bool KtGiLayerTraitsTaker::pushModelTransform(const KtGeMatrix3d &)
{
    return true;
}

bool KtGiLayerTraitsTaker::popModelTransform()
{
    return true;
}

bool KtGiLayerTraitsTaker::circle(const KtGePoint3d &, double, const KtGeVector3d &) const
{
    return true;
}

bool KtGiLayerTraitsTaker::circle(const KtGePoint3d &, const KtGePoint3d &,
                                  const KtGePoint3d &) const
{
    return true;
}

bool KtGiLayerTraitsTaker::circularArc(const KtGePoint3d &, double, const KtGeVector3d &,
                                       const KtGeVector3d &, double, KtGiArcType) const
{
    return true;
}

bool KtGiLayerTraitsTaker::circularArc(const KtGePoint3d &, const KtGePoint3d &,
                                       const KtGePoint3d &, KtGiArcType) const
{
    return true;
}

bool KtGiLayerTraitsTaker::polyline(std::uint32_t, const KtGePoint3d *, const KtGeVector3d *,
                                    std::int64_t) const
{
    return true;
}

bool KtGiLayerTraitsTaker::polygon(std::uint32_t, const KtGePoint3d *) const
{
    return true;
}

bool KtGiLayerTraitsTaker::mesh(std::uint32_t, std::uint32_t, const KtGePoint3d *,
                                const KtGiEdgeData *, const KtGiFaceData *, const KtGiVertexData *,
                                bool) const
{
    return true;
}

bool KtGiLayerTraitsTaker::shell(std::uint32_t, const KtGePoint3d *, std::uint32_t, const int *,
                                 const KtGiEdgeData *, const KtGiFaceData *, const KtGiVertexData *,
                                 const resbuf *, bool) const
{
    return true;
}

bool KtGiLayerTraitsTaker::text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                                double, double, double, const wchar_t *) const
{
    return true;
}

bool KtGiLayerTraitsTaker::text(const KtGePoint3d &, const KtGeVector3d &, const KtGeVector3d &,
                                const wchar_t *, int, bool, const KtGiTextStyle &) const
{
    return true;
}

bool KtGiLayerTraitsTaker::ray(const KtGePoint3d &, const KtGePoint3d &) const
{
    return true;
}

bool KtGiLayerTraitsTaker::xline(const KtGePoint3d &, const KtGePoint3d &) const
{
    return true;
}

bool KtGiLayerTraitsTaker::draw(KtGiDrawable *) const
{
    return true;
}

bool KtGiLayerTraitsTaker::pushClipBoundary(KtGiClipBoundary *)
{
    return true;
}

void KtGiLayerTraitsTaker::popClipBoundary() {}

bool KtGiLayerTraitsTaker::worldLine(const KtGePoint3d[2])
{
    return true;
}

void KtGiLayerTraitsTaker::setExtents(const KtGePoint3d *) const {}

bool KtGiLayerTraitsTaker::polylineEye(std::uint32_t, const KtGePoint3d *) const
{
    return true;
}

bool KtGiLayerTraitsTaker::polygonEye(std::uint32_t, const KtGePoint3d *) const
{
    return true;
}

bool KtGiLayerTraitsTaker::polylineDc(std::uint32_t, const KtGePoint3d *) const
{
    return true;
}

bool KtGiLayerTraitsTaker::polygonDc(std::uint32_t, const KtGePoint3d *) const
{
    return true;
}

bool KtGiLayerTraitsTaker::rasterImageDc(const KtGePoint3d &, const KtGeVector3d &,
                                         const KtGeVector3d &, const KtGeMatrix2d &, KtDbObjectId,
                                         KtGiImageOrg, std::uint32_t, std::uint32_t, short, bool,
                                         ImageSource, const KtGeVector3d &, KtGiImageOrg,
                                         const KtGeMatrix2d &, std::uint32_t, std::uint32_t) const
{
    return true;
}

bool KtGiLayerTraitsTaker::ownerDrawDc(int, int, int, int, int, const OwnerDraw *) const
{
    return true;
}

bool KtGiLayerTraitsTaker::ownerDraw3d(KtGePoint3d &, KtGePoint3d &, OwnerDraw3d *) const
{
    return true;
}

void KtGiLayerTraitsTaker::setColor(std::uint16_t) {}

void KtGiLayerTraitsTaker::setTrueColor(const KtCmEntityColor &color)
{
    m_color = color;
}

void KtGiLayerTraitsTaker::setLayer(KtDbObjectId) {}

void KtGiLayerTraitsTaker::setLineType(KtDbObjectId lineTypeId)
{
    m_lineTypeId = lineTypeId;
}

void KtGiLayerTraitsTaker::setSelectionMarker(std::int64_t) {}

void KtGiLayerTraitsTaker::setFillType(KtGiFillType) {}

void KtGiLayerTraitsTaker::setLineWeight(KtDb::LineWeight lineWeight)
{
    m_lineWeight = lineWeight;
}

void KtGiLayerTraitsTaker::setLineTypeScale(double) {}

void KtGiLayerTraitsTaker::setThickness(double) {}

void KtGiLayerTraitsTaker::setVisualStyle(KtDbObjectId) {}

void KtGiLayerTraitsTaker::setPlotStyleName(KtDb::PlotStyleNameType type,
                                            KtDbObjectId plotStyleNameId)
{
    m_plotStyleNameType = type;
    m_plotStyleNameId = plotStyleNameId;
}

void KtGiLayerTraitsTaker::setMaterial(KtDbObjectId materialId)
{
    m_materialId = materialId;
}

void KtGiLayerTraitsTaker::setMapper(const KtGiMapper *) {}

void KtGiLayerTraitsTaker::setSectionable(bool) {}

Tavo::ErrorStatus KtGiLayerTraitsTaker::setDrawFlags(std::uint32_t)
{
    return Tavo::eOk;
}

Tavo::ErrorStatus KtGiLayerTraitsTaker::setShadowFlags(ShadowFlags)
{
    return Tavo::eOk;
}

void KtGiLayerTraitsTaker::setSelectionGeom(bool) {}

std::uint16_t KtGiLayerTraitsTaker::color() const
{
    return static_cast<std::uint16_t>(trueColor().colorIndex());
}

KtCmEntityColor KtGiLayerTraitsTaker::trueColor() const
{
    return KtCmEntityColor(0xC2000000u);
}

KtDbObjectId KtGiLayerTraitsTaker::layerId() const
{
    return KtDbObjectId::kNull;
}

KtDbObjectId KtGiLayerTraitsTaker::lineTypeId() const
{
    return KtDbObjectId::kNull;
}

KtGiFillType KtGiLayerTraitsTaker::fillType() const
{
    return kKtGiFillAlways;
}

KtDb::LineWeight KtGiLayerTraitsTaker::lineWeight() const
{
    return static_cast<KtDb::LineWeight>(0);
}

double KtGiLayerTraitsTaker::lineTypeScale() const
{
    return 1.0;
}

double KtGiLayerTraitsTaker::thickness() const
{
    return 0.0;
}

KtDbObjectId KtGiLayerTraitsTaker::visualStyle() const
{
    return KtDbObjectId::kNull;
}

KtDbObjectId KtGiLayerTraitsTaker::materialId() const
{
    return KtDbObjectId::kNull;
}

const KtGiMapper *KtGiLayerTraitsTaker::mapper() const
{
    return nullptr;
}

bool KtGiLayerTraitsTaker::sectionable() const
{
    return true;
}

std::uint32_t KtGiLayerTraitsTaker::drawFlags() const
{
    return 0;
}

KtGiSubEntityTraits::ShadowFlags KtGiLayerTraitsTaker::shadowFlags() const
{
    return kShadowsCastAndReceive;
}

bool KtGiLayerTraitsTaker::selectionGeom() const
{
    return true;
}

void KtGiLayerTraitsTaker::setColor(const KtCmEntityColor &) {}

void KtGiLayerTraitsTaker::setLineweight(KtDb::LineWeight) {}

void KtGiLayerTraitsTaker::setLinetype(KtDbObjectId) {}

void KtGiLayerTraitsTaker::setTransparency(const KtCmTransparency &) {}

KtDb::LineWeight KtGiLayerTraitsTaker::lineweight() const
{
    return static_cast<KtDb::LineWeight>(0);
}

KtDbObjectId KtGiLayerTraitsTaker::plotStyleNameId() const
{
    return KtDbObjectId::kNull;
}

KtCmTransparency KtGiLayerTraitsTaker::transparency() const
{
    KtCmTransparency transparency;
    transparency.setMethod(KtCmTransparency::kByLayer);
    return transparency;
}

bool KtGiLayerTraitsTaker::drawHatch(const KtGiDrawable *)
{
    return true;
}
