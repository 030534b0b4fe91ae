// Per-edge attributes of a mesh or shell.
#pragma once

#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGeVector3d.h"
#include "KtGiTypes.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtGiImpEdgeData;

/// One entry per edge: a mesh of R rows and C columns has C*(R-1) + R*(C-1) edges, a shell one
/// per vertex index of every loop of its face list. Borrows the caller's arrays, which must
/// outlive their use; a null array means the primitive has no such attribute. A visibility
/// byte 0 hides the edge.
class PVDATABASE_EXPORT KtGiEdgeData : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiEdgeData)
public:
    KtGiEdgeData();
    KtGiEdgeData(const KtGiEdgeData &) = delete;
    KtGiEdgeData &operator=(const KtGiEdgeData &) = delete;
    ~KtGiEdgeData() override;

    virtual void setColors(const short *values);
    virtual void setTrueColors(const KtCmEntityColor *values);
    virtual void setLayers(const KtDbObjectId *values);
    virtual void setLineTypes(const KtDbObjectId *values);
    virtual void setSelectionMarkers(const std::int64_t *values);
    virtual void setVisibility(const std::uint8_t *values);

    virtual const short *colors() const;
    virtual const KtCmEntityColor *trueColors() const;
    virtual const KtDbObjectId *layerIds() const;
    virtual const KtDbObjectId *linetypeIds() const;
    virtual const std::int64_t *selectionMarkers() const;
    virtual const std::uint8_t *visibility() const;

private:
    KtGiImpEdgeData *m_pImpl;
};
