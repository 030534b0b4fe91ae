#pragma once

// Not public: the data and the work of a 2D polyline vertex.

#include "KtDb.h"
#include "KtDbVertexImp.h"

#include <cstdint>

class KtDb2dVertex;
class KtDb2dPolyline;
struct resbuf;

/// Widths, bulge, tangent and the identifier that the lightweight polyline conversion carries.
/// Accessors make no open check: the facade makes it.
class PVDATABASE_EXPORT KtDb2dVertexImp : public KtDbVertexImp
{
public:
    explicit KtDb2dVertexImp(KtDbObject *facade);
    ~KtDb2dVertexImp() override;

    KtDb::Vertex2dType vertexType() const;
    /// kSimpleVertex2d clears every flag bit; another type sets its bit; unknown values change
    /// nothing.
    void setVertexType(KtDb::Vertex2dType type);

    double startWidth() const { return m_startWidth; }

    void setStartWidth(double width) { m_startWidth = width; }

    double endWidth() const { return m_endWidth; }

    void setEndWidth(double width) { m_endWidth = width; }

    double bulge() const { return m_bulge; }

    void setBulge(double bulge) { m_bulge = bulge; }

    double tangent() const { return m_tangent; }

    void setTangent(double tangent) { m_tangent = tangent; }

    std::int32_t vertexIdentifier() const { return m_vertexIdentifier; }

    void setVertexIdentifier(std::int32_t id) { m_vertexIdentifier = id; }

    bool isTangentUsed() const { return (vertexFlags() & kTangentUsed) != 0; }

    /// Reads the identifier back from the round-trip xrecord of object and erases it;
    /// eNullObjectId without an extension dictionary.
    virtual Tavo::ErrorStatus composeVertexId(KtDbObject *object);
    /// Stores the identifier in the round-trip xrecord of object's extension dictionary.
    virtual Tavo::ErrorStatus decomposeVertexId(KtDbObject *object) const;

    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform);
    /// As a point entity at the position in the owner's plane; eNoDatabase, or the owner
    /// open's status.
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    KtArray<KtGePoint3d> &points, std::intptr_t thisGsMarker,
                                    std::intptr_t otherGsMarker) const override;
    Tavo::ErrorStatus intersectWith(const KtDbEntity *thisEntity, const KtDbEntity *other,
                                    KtDb::Intersect intType, int thisExtend, int otherExtend,
                                    const KtGePlane &projPlane, KtArray<KtGePoint3d> &points,
                                    std::intptr_t thisGsMarker, std::intptr_t otherGsMarker,
                                    bool projected) const override;
    void list() const override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// A vertex without 40/41 takes its polyline's default widths.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    /// eWrongSubentityType when the owner is not a 2D polyline.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

private:
    /// The owner opened for read as a 2D polyline (erased owners allowed), or the status.
    Tavo::ErrorStatus openOwner(KtDb2dPolyline *&owner) const;
    /// After a non-bag DXF read: each width the record left out is the owner's default, or -1
    /// (the default of the polyline it joins) when the owner group names no 2D polyline.
    void takeOwnerWidths(bool sawStart, bool sawEnd);
    /// Takes a group both DXF readers read alike: the widths (40, 41, noting which were seen),
    /// the bulge (42), the tangent (50) and the flags (70). False for any other group.
    bool readSharedDxfGroup(const resbuf &rb, bool &sawStart, bool &sawEnd);

    double m_startWidth = 0.0;
    double m_endWidth = 0.0;
    double m_bulge = 0.0;
    double m_tangent = 0.0;
    std::int32_t m_vertexIdentifier = 0;
};
