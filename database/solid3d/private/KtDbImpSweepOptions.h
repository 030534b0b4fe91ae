#pragma once

// Not public: the record behind the sweep options, its filing and the matrix helpers the
// surfaces share.

#include "KtDbSweepOptions.h"
#include "KtGeMatrix3d.h"
#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDwgFiler;
class KtDbDxfFiler;

/// The fields of KtDbSweepOptions, in their order.
class PVDATABASE_EXPORT KtDbImpSweepOptions
{
public:
    KtDbImpSweepOptions() = default;

    /// Doubles draft, start and end draft distance, twist, scale, align angle; Bool solid;
    /// Int16 align and miter; Bools stored align start, stored bank, base point set; Vector3d
    /// twist reference; Bools of the two transforms set; the two transforms. Filer status.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const;
    /// Groups until the end of the object or subclass, in any order; the filer status.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer);
    /// 42, 43, 44, 45, 48, 49, sixteen 46, sixteen 47, 290, 70, 71, 292 to 296, 11.
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const;

    /// 16 Doubles, row by row, the first row first; the filer status.
    static Tavo::ErrorStatus readMatrix(KtDbDwgFiler *filer, KtGeMatrix3d &matrix);
    static Tavo::ErrorStatus writeMatrix(KtDbDwgFiler *filer, const KtGeMatrix3d &matrix);
    /// 16 groups of code into matrix, row by row: eOk. A group of another code (or the end of
    /// the object) stops the read: that group is put back for the caller, the elements read so
    /// far stay, and the answer is eBadDxfSequence.
    static Tavo::ErrorStatus rdMatrix(KtDbDxfFiler *filer, int code, KtGeMatrix3d &matrix);
    /// Sixteen groups of code with the elements, row by row.
    static Tavo::ErrorStatus wrMatrix(KtDbDxfFiler *filer, int code, const KtGeMatrix3d &matrix);

    KtGeMatrix3d m_sweepEntityTransform;
    KtGeMatrix3d m_pathEntityTransform;
    KtGePoint3d m_basePoint;
    KtGeVector3d m_twistRefVec;
    double m_draftAngle = 0.0;
    double m_startDraftDist = 0.0;
    double m_endDraftDist = 0.0;
    double m_twistAngle = 0.0;
    double m_scaleFactor = 1.0;
    double m_alignAngle = 0.0;
    int m_align = KtDbSweepOptions::kNoAlignment;
    int m_miterOption = 1;
    bool m_storedAlignStart = true;
    bool m_storedBank = false;
    bool m_basePointSet = false;
    bool m_sweepEntityTransformSet = false;
    bool m_pathEntityTransformSet = false;
    bool m_solid = false;
    bool m_bank = false;
    bool m_checkIntersections = true;
    bool m_alignStart = true;
};
