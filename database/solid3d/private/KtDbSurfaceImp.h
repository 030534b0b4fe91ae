#pragma once

// Not public: the implementation of the surface base, its isoline counts and the filing of the
// curve entities that derived surfaces were made from.

#include "KtDb.h"
#include "KtDbModelerGeometryImp.h"
#include "KtDbSubentId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>
#include <vector>

class KtDb3dSolid;
class KtDbDatabase;
class KtDbDwgFiler;
class KtDbDxfFiler;
class KtDbEntity;
class KtDbFilerController;
class KtDbObject;

/// A surface held as a modeler body, with the u and v isoline counts it is drawn with.
class PVDATABASE_EXPORT KtDbSurfaceImp : public KtDbModelerGeometryImp
{
public:
    explicit KtDbSurfaceImp(KtDbObject *owner);
    ~KtDbSurfaceImp() override;

    /// The modeler fields, then Int16 u and Int16 v (widened with sign); a failure of the
    /// modeler fields (eMakeMeProxy without modeler) is returned at once.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// The modeler groups; not at "AcDbSurface": eOk, the counts unchanged; else 71 and 72.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    /// The modeler groups, 100 "AcDbSurface", 71 u, 72 v.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus composeForLoad(KtDbObject *object, int fileType,
                                     KtDb::KtDbDwgVersion version) override;
    /// eNotImplementedYet.
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    /// The common entity lines.
    void list() const override;

    /// 16: the surface carries its own u and v counts.
    int getIsoLnsType() const override;
    /// The pair (u, v).
    const std::int32_t *numOfIsolines() const override;
    /// An R12 file holds no surface: it is left out of the file and the drawing keeps it.
    Tavo::ErrorStatus decomposeForR12Save(KtDbObject *&replaceObj, KtDbObjectId &replaceId,
                                          bool &exchangeXData) override;
    /// Read access; the body.
    void *body() const override;
    /// Write access; takes body in place of the current one (the current one is freed unless
    /// it is the same), marks the geometry modified; eOk.
    Tavo::ErrorStatus setBody(const void *modelerBody) override;
    KtDbSubentId internalSubentId(void *modelerEntity) const override;
    void *internalSubentPtr(const KtDbSubentId &id) const override;

    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus convertToRegion(KtArray<KtDbEntity *> &regions);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus thicken(double thickness, bool bothSides, KtDb3dSolid *&solid) const;
    /// The area of the body.
    virtual Tavo::ErrorStatus getArea(double &area) const;
    /// 0: the stored counts are not read.
    virtual unsigned short uIsolineDensity() const;
    /// eNotImplementedYet, nothing changed.
    virtual Tavo::ErrorStatus setUIsolineDensity(unsigned short count);
    virtual unsigned short vIsolineDensity() const;
    virtual Tavo::ErrorStatus setVIsolineDensity(unsigned short count);

    std::int32_t uIsolines() const { return m_isolines[0]; }

    std::int32_t vIsolines() const { return m_isolines[1]; }

    // ---- Sub-entity records ---------------------------------------------------------------
    /// The type code a sub-entity is filed with: the fixed DWG object type of its class, the
    /// class number a placeholder reports for version, else the class number of the database's
    /// class map; 501 for every helix; 0 for null.
    static int getDwgTypeByEntity(const KtDbEntity *entity, KtDb::KtDbDwgVersion version,
                                  KtDb::MaintenanceReleaseVersion release, KtDbDatabase *database);
    /// Int32 type; 0 nothing; 15, 16, 37, 38, 39 an empty modeler-data block; else Int32 bits
    /// and the entity record's bytes.
    static Tavo::ErrorStatus writeSubEntity(KtDbDwgFiler *filer, const KtDbEntity *entity);
    /// A new entity (caller owns) or null. A bit count that is negative or runs past the data
    /// left gives eDwgObjectImproperlyRead with no entity.
    static Tavo::ErrorStatus readSubEntity(KtDbDwgFiler *filer, KtDbEntity *&entity);
    /// groupCode with the type; then the empty modeler-data groups or 90 bits and 310 chunks
    /// of 127 bytes.
    static Tavo::ErrorStatus writeSubEntity(KtDbDxfFiler *filer, int groupCode,
                                            const KtDbEntity *entity);
    /// The record after its type group: 90 must follow (else eBadDxfSequence), then 310
    /// chunks; the first other group is put back.
    static Tavo::ErrorStatus readSubEntity(KtDbDxfFiler *filer, KtDbEntity *&entity, int typeCode);
    /// The entity record of entity in the bit encoding of version.
    static std::vector<unsigned char> entityRecord(const KtDbEntity *entity, int type,
                                                   KtDb::KtDbDwgVersion version);
    /// A new entity of type parsed from bytes in the encoding of version; null for an unknown
    /// type. classMap maps class numbers to classes (may be null).
    static KtDbEntity *entityFromRecord(int type, const unsigned char *bytes, std::size_t count,
                                        KtDb::KtDbDwgVersion version, KtDbFilerController *map);

protected:
    /// For the derived surfaces: after their options, before a save to R13 to 2004, the pair
    /// 1000 "AcDbSavedByObjectVersion", 1070 0 in the "ACAD" extended data, added only when no
    /// such pair is there and taken off again once the save is done. eOk or the xdata status.
    Tavo::ErrorStatus addSavedByObjectVersion(KtDb::KtDbDwgVersion version);
    /// Takes off the pair addSavedByObjectVersion added (nothing when it added none).
    void removeSavedByObjectVersion();

private:
    std::int32_t m_isolines[2] = {6, 6};
    bool m_addedSavedByPair = false;
};
