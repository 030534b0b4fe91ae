#pragma once

// A named coordinate system.

#include "KtDb.h"
#include "KtDbSymbolTableRecord.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"

/// A named coordinate system: origin and axes in world coordinates (kept as given, neither
/// normalised nor checked), plus one base origin per orthographic view.
class PVDATABASE_EXPORT KtDbUCSTableRecord : public KtDbSymbolTableRecord
{
    KTRX_DECLARE_CLASS(KtDbUCSTableRecord)
public:
    KtDbUCSTableRecord();
    ~KtDbUCSTableRecord() override;

    // The origin and axis accessors work on the fields directly: no open check, no undo.
    KtGePoint3d origin() const;
    void setOrigin(const KtGePoint3d &origin);
    KtGeVector3d xAxis() const;
    void setXAxis(const KtGeVector3d &xAxis);
    KtGeVector3d yAxis() const;
    void setYAxis(const KtGeVector3d &yAxis);

    /// The origin of the orthographic UCS of view; the record's origin when the view has none.
    KtGePoint3d ucsBaseOrigin(KtDb::OrthographicView view) const;
    /// Stores the origin of the orthographic UCS of view (write access, undo); (0,0,0) removes
    /// the view's entry. eOk.
    Tavo::ErrorStatus setUcsBaseOrigin(const KtGePoint3d &origin, KtDb::OrthographicView view);

    /// eNotImplementedYet; nothing is filled.
    Tavo::ErrorStatus getClassID(GUID *classId) const override;

protected:
    /// For derived records, which set their own implementation.
    explicit KtDbUCSTableRecord(KtDbSystemInternals *);
};
