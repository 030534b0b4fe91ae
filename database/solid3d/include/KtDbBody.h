#pragma once

// A general modeler body.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbEntity.h"
#include "KtDbSubentId.h"

#include <cstdint>

class KtGiViewportDraw;
class KtGiWorldDraw;

/// A modeler body without the operations of a solid (DXF name "BODY"); it takes any body the
/// modeler calls a body. The class also writes modeler entities of any kind to SAT files and
/// reads them back.
class PVDATABASE_EXPORT KtDbBody : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbBody)
public:
    /// An empty body entity.
    KtDbBody();
    ~KtDbBody() override;

    /// Writes the bodies of the modeler entities of entities (regions, bodies, solids,
    /// surfaces; others are skipped) with their colours to one SAT file, in the version
    /// ACISOUTVER names (70 when it cannot be read). The entities are not changed.
    /// eInvalidInput for a null name, an empty list or a list without modeler entities
    /// (no file is written then).
    static Tavo::ErrorStatus acisOut(const wchar_t *fileName,
                                     const KtArray<KtDbEntity *> &entities);
    /// Reads a SAT file: a new region, body or 3D solid for each modeler entity of the file,
    /// in file order, appended to entities (the caller owns them; they are in no database).
    /// eGeneralModelingFailure without modeler; the modeler's status when the file cannot be
    /// read; eOk also when no entity was built.
    static Tavo::ErrorStatus acisIn(const wchar_t *fileName, KtArray<KtDbEntity *> &entities);

    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    void viewportDraw(KtGiViewportDraw *viewportDraw) override;
    Tavo::ErrorStatus
    getSubentPathsAtGsMarker(std::uint32_t type, std::intptr_t gsMark, const KtGePoint3d &pickPoint,
                             const KtGeMatrix3d &viewXform, int &numPaths,
                             KtDbFullSubentPath *&subentPaths, int numInserts = 0,
                             KtDbObjectId *entAndInsertStack = nullptr) const override;
    Tavo::ErrorStatus getGsMarkersAtSubentPath(const KtDbFullSubentPath &path,
                                               KtArray<std::intptr_t> &gsMarkers) const override;
    /// A new entity for the edge or face of path (the caller owns it); null without the
    /// modeler or for a degenerate edge.
    KtDbEntity *subentPtr(const KtDbFullSubentPath &path) const override;
    Tavo::ErrorStatus getOsnapPoints(KtDb::OsnapMode osnapMode, std::intptr_t gsSelectionMark,
                                     const KtGePoint3d &pickPoint, const KtGePoint3d &lastPoint,
                                     const KtGeMatrix3d &viewXform,
                                     KtArray<KtGePoint3d> &snapPoints) const override;
    using KtDbEntity::getOsnapPoints;
    Tavo::ErrorStatus getGripPoints(KtArray<KtGePoint3d> &gripPoints, KtArray<int> &osnapModes,
                                    KtArray<int> &geomIds) const override;
    using KtDbEntity::getGripPoints;
    /// The body transformed by the modeler; eGeneralModelingFailure without it.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;

    // The body's own operations, in their slot order.
    /// True without body.
    virtual bool isNull() const;
    /// The modeler body, null for an empty entity.
    virtual void *body() const;
    /// Takes body over; null empties the entity. eInvalidInput for a body the modeler does
    /// not call a body, or any body without modeler.
    virtual Tavo::ErrorStatus setBody(const void *modelerBody);
    virtual KtDbSubentId internalSubentId(void *modelerEntity) const;
    virtual void *internalSubentPtr(const KtDbSubentId &id) const;
    /// Grows by one with every change of the geometry.
    virtual std::uint32_t numChanges() const;

protected:
    explicit KtDbBody(KtDbSystemInternals *);
};
