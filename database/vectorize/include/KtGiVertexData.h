// Per-vertex attributes of a mesh or shell.
#pragma once

#include "KtCmEntityColor.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "KtGiTypes.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

class KtGiImpVertexData;

/// One entry per vertex of the primitive. Borrows the caller's arrays; a null array means the
/// primitive has no such attribute. The orientation starts at kKtGiCounterClockwise (-1).
class PVDATABASE_EXPORT KtGiVertexData : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiVertexData)
public:
    /// The texture channels that mapping coordinates could belong to.
    enum MapChael : int { kAllChannels = 0, kMapChannels = 1 };

    KtGiVertexData();
    KtGiVertexData(const KtGiVertexData &) = delete;
    KtGiVertexData &operator=(const KtGiVertexData &) = delete;
    ~KtGiVertexData() override;

    virtual void setNormals(const KtGeVector3d *normals);
    virtual const KtGeVector3d *normals() const;
    virtual void setOrientationFlag(KtGiOrientationType orientation);
    virtual KtGiOrientationType orientationFlag() const;
    virtual void setTrueColors(const KtCmEntityColor *colors);
    virtual const KtCmEntityColor *trueColors() const;

    /// Mapping coordinates are not kept: this stores nothing.
    void setMappingCoords(MapChael channel, const KtGePoint3d *coords);
    /// Null for every channel.
    const KtGePoint3d *mappingCoords(MapChael channel) const;

private:
    KtGiImpVertexData *m_pImpl;
};
