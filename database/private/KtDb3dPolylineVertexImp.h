#pragma once

// Not public: the data and the work of a 3D polyline vertex.

#include "KtDb.h"
#include "KtDbVertexImp.h"

#include <cstdint>

/// The flag byte and the world position of the vertex base. Accessors make no open check: the
/// facade makes it.
class PVDATABASE_EXPORT KtDb3dPolylineVertexImp : public KtDbVertexImp
{
public:
    /// The flag bits of 3D vertices.
    enum Vertex3dFlags : std::uint8_t {
        kFitGenerated = 0x08,
        kFrameControl = 0x10,
        kPolyline3dVertex = 0x20 ///< set on construction
    };

    explicit KtDb3dPolylineVertexImp(KtDbObject *facade);
    KtDb3dPolylineVertexImp(KtDbObject *facade, const KtGePoint3d &position);
    ~KtDb3dPolylineVertexImp() override;

    KtDb::Vertex3dType vertexType() const;
    /// Clears bits 16 and 8, then sets the bit of type; other bits stay.
    void setVertexType(KtDb::Vertex3dType type);

    /// Moves the position and the extended data; eOk for any matrix.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    void list() const override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
};
