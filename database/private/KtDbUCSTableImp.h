#pragma once

// Not public: the implementation of the UCS table and of its records.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbSymbolTableImp.h"
#include "KtDbSymbolTableRecordImp.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"

struct resbuf;

/// The UCS table: the generic table with the type name "UCS".
class PVDATABASE_EXPORT KtDbUCSTableImp : public KtDbSymbolTableImp
{
public:
    explicit KtDbUCSTableImp(KtDbObject *facade);
    ~KtDbUCSTableImp() override;

    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
};

/// A UCS record: origin, axes, elevation, base UCS, orthographic type and the base origins.
class PVDATABASE_EXPORT KtDbUCSTableRecordImp : public KtDbSymbolTableRecordImp
{
public:
    /// One orthographic view's base origin.
    struct BaseOrigin
    {
        short view = 0;
        KtGePoint3d point;
    };

    /// Upper bound on the base-origin entries a file may announce: one per view of either
    /// space, with room to spare for damaged duplicates.
    static constexpr int kMaxFiledBaseOrigins = 64;

    explicit KtDbUCSTableRecordImp(KtDbObject *facade);
    ~KtDbUCSTableRecordImp() override;

    const KtGePoint3d &origin() const { return m_origin; }

    void setOrigin(const KtGePoint3d &origin) { m_origin = origin; }

    const KtGeVector3d &xAxis() const { return m_xAxis; }

    void setXAxis(const KtGeVector3d &axis) { m_xAxis = axis; }

    const KtGeVector3d &yAxis() const { return m_yAxis; }

    void setYAxis(const KtGeVector3d &axis) { m_yAxis = axis; }

    double elevation() const { return m_elevation; }

    void setElevation(double elevation) { m_elevation = elevation; }

    KtDbObjectId baseUcsId() const { return m_baseUcs; }

    void setBaseUcsId(KtDbObjectId id) { m_baseUcs = id; }

    short orthographicType() const { return m_orthoType; }

    void setOrthographicType(short type) { m_orthoType = type; }

    const KtArray<BaseOrigin> &baseOrigins() const { return m_baseOrigins; }

    KtGePoint3d ucsBaseOrigin(KtDb::OrthographicView view) const;
    Tavo::ErrorStatus setUcsBaseOrigin(const KtGePoint3d &origin, KtDb::OrthographicView view);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;
    KtDbObjectId _getOwnerTableId(KtDbDatabase *db) const override;

private:
    /// Groups 2, 70 and the frame's 10, 11 and 12, which both DXF forms share; false for any
    /// other group.
    bool readCommonDxfGroup(const resbuf &rb);

    KtArray<BaseOrigin> m_baseOrigins;
    double m_elevation = 0.0;
    KtGePoint3d m_origin;
    KtGeVector3d m_xAxis = KtGeVector3d::kXAxis;
    KtGeVector3d m_yAxis = KtGeVector3d::kYAxis;
    KtDbObjectId m_baseUcs;
    KtDbObjectId m_secondUcs;
    short m_orthoType = 0;
};
