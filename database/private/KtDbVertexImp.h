#pragma once

// Not public: the data of every vertex kind, its flag byte and position.

#include "KtDbEntityImp.h"
#include "KtGePoint3d.h"

#include <cstdint>

/// The vertex flags (DXF group 70 of VERTEX) and the position. Accessors make no open check:
/// the facades make it.
class PVDATABASE_EXPORT KtDbVertexImp : public KtDbEntityImp
{
public:
    /// The flag bits of 2D vertices.
    enum VertexFlags : std::uint8_t {
        kCurveFitGenerated = 0x01,
        kTangentUsed = 0x02,
        kSplineFitGenerated = 0x08,
        kSplineFrameControl = 0x10
    };

    explicit KtDbVertexImp(KtDbObject *facade);
    ~KtDbVertexImp() override;

    std::uint8_t vertexFlags() const { return m_vertexFlags; }

    void setVertexFlags(std::uint8_t flags) { m_vertexFlags = flags; }

    const KtGePoint3d &rawPosition() const { return m_position; }

    void setRawPosition(const KtGePoint3d &position) { m_position = position; }

    /// The subclass marker "AcDbVertex" after the entity's groups.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// As a point entity at the raw position.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;

protected:
    /// The flag byte and the position, as the DWG fields of the polyline vertices begin.
    void dwgInFlagsAndPosition(KtDbDwgFiler *filer);
    void dwgOutFlagsAndPosition(KtDbDwgFiler *filer) const;
    /// Intersects other with a temporary point entity at worldPoint.
    Tavo::ErrorStatus intersectAsPoint(const KtGePoint3d &worldPoint, const KtDbEntity *other,
                                       KtDb::Intersect intType, const KtGePlane *projPlane,
                                       KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                       std::intptr_t otherGsMarker) const;

private:
    std::uint8_t m_vertexFlags = 0;
    KtGePoint3d m_position;
};
