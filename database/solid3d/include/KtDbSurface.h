#pragma once

// The base of the surfaces held as modeler bodies.

#include "KtArray.h"
#include "KtDbEntity.h"
#include "KtDbSubentId.h"

class KtDb3dSolid;
class KtDbSystemInternals;

/// A surface held as a modeler body: plane, extruded, swept, lofted and revolved surfaces
/// derive from it. Surfaces come from drawing files and are kept, drawn and written back; the
/// operations that would create or edit one answer eNotImplementedYet.
class PVDATABASE_EXPORT KtDbSurface : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbSurface)
public:
    /// An empty surface: no body, 6 isolines each way.
    KtDbSurface();
    ~KtDbSurface() override;

    /// A surface made from entity into surface (null unless one is made). eInvalidInput for
    /// null; a thick entity (not a solid or trace) goes to an extruded surface, a region to a
    /// plane surface, both answering eNotImplementedYet; a thick point or text and any other
    /// entity answer eOk with no surface; eGeneralModelingFailure on an exception.
    static Tavo::ErrorStatus createFrom(const KtDbEntity *entity, KtDbSurface *&surface);

    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus convertToRegion(KtArray<KtDbEntity *> &regions);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus thicken(double thickness, bool bothSides, KtDb3dSolid *&solid) const;
    /// The area of the body; 0 and eOk without body, eGeneralModelingFailure without modeler.
    virtual Tavo::ErrorStatus getArea(double &area) const;
    /// The modeler body (null when empty).
    virtual void *body() const;
    /// Takes body in place of the current one; eOk.
    virtual Tavo::ErrorStatus setBody(const void *modelerBody);
    virtual KtDbSubentId internalSubentId(void *modelerEntity) const;
    virtual void *internalSubentPtr(const KtDbSubentId &id) const;
    /// 0: the filed counts are not what these answer.
    virtual unsigned short uIsolineDensity() const;
    /// eNotImplementedYet, nothing changed.
    virtual Tavo::ErrorStatus setUIsolineDensity(unsigned short count);
    /// 0.
    virtual unsigned short vIsolineDensity() const;
    /// eNotImplementedYet, nothing changed.
    virtual Tavo::ErrorStatus setVIsolineDensity(unsigned short count);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;
    /// The common entity lines.
    void list() const override;

protected:
    /// A facade without implementation: the derived surfaces install their own.
    explicit KtDbSurface(KtDbSystemInternals *);
};
