// Per-face attributes of a mesh or shell.
#pragma once

#include "KtCmEntityColor.h"
#include "KtDbObjectId.h"
#include "KtGeVector3d.h"
#include "KtGiTypes.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtGiImpFaceData;
class KtGiMapper;

/// One entry per face: a mesh of R rows and C columns has (R-1)*(C-1) faces, a shell one per loop
/// with a positive count (a hole loop belongs to the face before it). Borrows the caller's
/// arrays; a null array means the primitive has no such attribute. A face whose visibility byte
/// is not 1 is hidden.
class PVDATABASE_EXPORT KtGiFaceData : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiFaceData)
public:
    KtGiFaceData();
    KtGiFaceData(const KtGiFaceData &) = delete;
    KtGiFaceData &operator=(const KtGiFaceData &) = delete;
    ~KtGiFaceData() override;

    virtual void setColors(const short *values);
    virtual void setTrueColors(const KtCmEntityColor *values);
    virtual void setLayers(const KtDbObjectId *values);
    virtual void setSelectionMarkers(const std::int64_t *values);
    virtual void setNormals(const KtGeVector3d *values);
    virtual void setVisibility(const std::uint8_t *values);
    virtual void setMaterials(const KtDbObjectId *values);
    virtual void setMappers(const KtGiMapper *values);

    virtual const short *colors() const;
    virtual const KtCmEntityColor *trueColors() const;
    virtual const KtDbObjectId *layerIds() const;
    virtual const std::int64_t *selectionMarkers() const;
    virtual const KtGeVector3d *normals() const;
    virtual const std::uint8_t *visibility() const;
    virtual const KtDbObjectId *materials() const;
    virtual const KtGiMapper *mappers() const;

private:
    KtGiImpFaceData *m_pImpl;
};
