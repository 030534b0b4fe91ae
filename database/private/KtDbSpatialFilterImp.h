#pragma once

// Not public: the implementation of filters, indexes and the spatial filter.

#include "KtArray.h"
#include "KtDbDate.h"
#include "KtDbExtents.h"
#include "KtDbImpObject.h"
#include "KtGeExtents2d.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtGiClipBoundary.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbBlockChangeIterator;
class KtDbBlockReference;
class KtDbFilter;
class KtDbFilteredBlockIterator;
class KtDbIndexUpdateData;
class KtGeVector2d;
class KtRxClass;

/// No data of its own; files carry only its subclass marker.
class PVDATABASE_EXPORT KtDbFilterImp : public KtDbImpObject
{
public:
    explicit KtDbFilterImp(KtDbObject *facade);
    ~KtDbFilterImp() override;

    /// eWrongObjectType when the data does not start with "AcDbFilter"; otherwise the groups of
    /// the subclass are passed over and the filer's status answered.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// Null.
    virtual KtRxClass *indexClass() const;
};

/// The last-updated date of an index.
class PVDATABASE_EXPORT KtDbImpIndex : public KtDbImpObject
{
public:
    explicit KtDbImpIndex(KtDbObject *facade);
    ~KtDbImpIndex() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// Null.
    virtual KtDbFilteredBlockIterator *newIterator(const KtDbFilter *filter) const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus rebuildFull(KtDbIndexUpdateData *updateData);
    /// The null id.
    virtual KtDbObjectId objectBeingIndexedId() const;
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus rebuildModified(KtDbBlockChangeIterator *changes);

    KtDbDate m_lastUpdated;
};

/// The stored boundary is the KtGiClipBoundary base; its draw-boundary flag is not used here
/// and is false in every boundary handed out.
class PVDATABASE_EXPORT KtDbSpatialFilterImp : public KtDbFilterImp, public KtGiClipBoundary
{
public:
    /// The largest boundary the files can hold (their count is 16 bits).
    static constexpr int kMaxBoundaryPoints = 65535;

    explicit KtDbSpatialFilterImp(KtDbObject *facade);
    ~KtDbSpatialFilterImp() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// Takes an inverted clip back from the record an older save left (or this drawing's own
    /// save put) in the extension dictionary; the record goes. eOk.
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// An inverted filter gives the file its inverted polygon as boundary and keeps its own
    /// boundary in the record "ACAD_XREC_ROUNDTRIP"; it has it back after the save.
    /// eUnsupportedFileFormat, nothing changed, before AC1010 or when not inverted.
    Tavo::ErrorStatus decomposeForSave(KtDb::KtDbDwgVersion version, KtDbObject *&replaceObj,
                                       KtDbObjectId &replaceId, bool &exchangeXData) override;

    KtRxClass *indexClass() const override;
    /// Leaves extents unchanged.
    virtual void queryBounds(KtDbExtents &extents, const KtDbBlockReference *reference) const;

    /// Copies everything but the draw-boundary flag, and the enabled flag; forgets the clip
    /// extents and the inverted boundary. eInvalidInput for more than 65,535 points, else the
    /// write-open status.
    Tavo::ErrorStatus setDefinition(const KtGiClipBoundary &boundary, bool enabled);
    /// The definition in the plane's terms (see KtDbSpatialFilter::setDefinition).
    Tavo::ErrorStatus setDefinition(const KtArray<KtGePoint2d> &points, const KtGeVector3d &normal,
                                    double elevation, double frontClip, double backClip,
                                    bool enabled);
    /// The stored boundary (the inverted polygon instead when inverted), draw boundary false;
    /// the enabled flag. The last argument is not used. eOk.
    Tavo::ErrorStatus getDefinition(KtGiClipBoundary &boundary, bool &enabled, bool) const;
    Tavo::ErrorStatus getDefinition(KtArray<KtGePoint2d> &points, KtGeVector3d &normal,
                                    double &elevation, double &frontClip, double &backClip,
                                    bool &enabled) const;
    /// The boundary as drawing uses it: as getDefinition, but a matrix that is singular within
    /// 1e-300 is replaced by the identity, and the frame is drawn when the filter's database
    /// sets XCLIPFRAME.
    void getClipBoundary(KtGiClipBoundary &boundary) const;

    /// The box of the boundary in clip space, Z from the back to the front clip (±1e300 without
    /// them); cached. eNotInitializedYet and the empty box with fewer than two points.
    Tavo::ErrorStatus clipExtents(KtDbExtents &extents) const;
    Tavo::ErrorStatus queryBounds(KtDbExtents &extents) const;
    Tavo::ErrorStatus getVolume(KtGePoint3d &fromPoint, KtGePoint3d &toPoint,
                                KtGeVector3d &upVector, KtGeVector2d &viewField) const;
    bool clipVolumeIntersectsExtents(const KtDbExtents &box) const;
    KtGeMatrix3d clipSpaceToWcs() const;

    const KtGeMatrix3d &originalInverseBlockXform() const { return m_inverseBlockRefXform; }

    void setPerspectiveCamera(const KtGePoint3d &camera);

    bool hasPerspectiveCamera() const { return m_perspective; }

    bool isEnabled() const { return m_enabled; }

    /// Whether the clip shows what lies outside the polygon.
    bool isInverted() const { return m_inverted; }

    void setInverted(bool inverted) { m_inverted = inverted; }

    /// The inverted polygon: the cached one; the boundary points for fewer than two of them;
    /// otherwise computed in the X-Y rectangle of the clip extents and cached.
    const KtArray<KtGePoint2d> &invertedClip() const;

    /// Caches the inverted polygon computed for the current boundary.
    void setInvertedClip(const KtArray<KtGePoint2d> &points) { m_invertedPoints = points; }

    /// The flags to their defaults: extents not cached, no perspective, not inverted, enabled,
    /// no clip planes.
    void initDataMember();

private:
    /// The kept boundary of the inverted-clip record, which goes whether or not it is usable;
    /// false when there is none or it does not belong to current.
    bool takeInvertedRecord(const KtArray<KtGePoint2d> &current, KtArray<KtGePoint2d> &kept);

    mutable KtDbExtents m_clipExtents;
    mutable bool m_clipExtentsValid = false;
    bool m_perspective = false;
    KtGePoint3d m_camera;
    bool m_inverted = false;
    mutable KtArray<KtGePoint2d> m_invertedPoints{0, 8};
    bool m_enabled = true;
    // What a save gave the file in place of the boundary; it comes back after the write.
    bool m_boundaryLentToSave = false;
    KtArray<KtGePoint2d> m_boundaryBeforeSave{0, 8};
};
