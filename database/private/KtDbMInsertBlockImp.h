#pragma once

// Not public: the array of a multiple insert, its drawing, transform, audit, listing and filing.

#include "KtDbBlockReferenceImp.h"
#include "PvDatabaseExport.h"

#include <cstdint>

class KtDbMInsertBlock;

/// The block reference's data followed by the row and column spacings (drawing units) and the
/// row and column counts. A count of 0 is drawn as 1 and repaired by the audit.
class PVDATABASE_EXPORT KtDbMInsertBlockImp : public KtDbBlockReferenceImp
{
public:
    explicit KtDbMInsertBlockImp(KtDbObject *facade);
    ~KtDbMInsertBlockImp() override;

    static KtDbMInsertBlockImp *of(KtDbMInsertBlock *insert);
    static const KtDbMInsertBlockImp *of(const KtDbMInsertBlock *insert);

    std::uint16_t columns() const;
    Tavo::ErrorStatus setColumns(std::uint16_t columns);
    std::uint16_t rows() const;
    Tavo::ErrorStatus setRows(std::uint16_t rows);
    double columnSpacing() const;
    Tavo::ErrorStatus setColumnSpacing(double spacing);
    double rowSpacing() const;
    Tavo::ErrorStatus setRowSpacing(double spacing);

    /// The reference's scale factors.
    KtGeScale3d scaleFactorsItl() const { return scaleFactors(); }

    /// Every cell: the block under the block transform moved by the cell's offset in block
    /// units, then the attributes moved by the same offset in world units (not for explode).
    /// False, with nothing drawn, when the block cannot be opened.
    bool worldDraw(KtGiWorldDraw *worldDraw) override;
    /// The reference's extents, block and attributes, of one cell spread over the whole array:
    /// the box of the cell moved by the offsets of the array's corner cells.
    Tavo::ErrorStatus getGeomExtents(KtDbExtents &extents) const override;
    /// The reference's transform; the spacings scale with the matrix, and the column spacing
    /// changes sign where the matrix mirrors the columns against the new normal.
    Tavo::ErrorStatus transformBy(const KtGeMatrix3d &xform) override;
    /// The reference's copy with the array carried over, its spacings scaled as the copy's
    /// scale factors are.
    Tavo::ErrorStatus getTransformedCopy(const KtGeMatrix3d &xform,
                                         KtDbEntity *&copy) const override;
    /// The reference's audit, then zero row and column counts (set to 1 when fixing).
    Tavo::ErrorStatus audit(KtDbAuditInfo *auditInfo) override;
    void list() const override;
    Tavo::ErrorStatus getClassID(_GUID *classId) const override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields_R12(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields_R12(KtDbDxfFiler *filer) const override;

private:
    /// Takes a group both readers share, the array groups included; false for any other.
    bool readInsertGroup(KtDbDxfFiler *filer, const resbuf &rb);
    /// The groups both writers share, from 66 to 210; 50 before 43 for R12 files and older.
    void writeInsertGroups(KtDbDxfFiler *filer, bool defaults) const;
    /// After reading: the scales repaired, the rotation brought into range and the insertion
    /// point moved to world coordinates.
    void finishDxfRead(KtDbDxfFiler *filer);

    double m_rowSpacing = 0.0;
    double m_columnSpacing = 0.0;
    std::uint16_t m_rows = 0;
    std::uint16_t m_columns = 0;
};
