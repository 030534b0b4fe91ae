#pragma once

// Not public: the values of an annotation scale, for the library's folders and its tests.

#include "KtDbObjectId.h"
#include "KtString.h"
#include "PvDatabaseExport.h"

class KtDbAnnotationScale;

/// The values of one annotation scale; its facade forwards to them.
class PVDATABASE_EXPORT KtDbImpAnnotationScale
{
public:
    /// The values of scale; null for null.
    static KtDbImpAnnotationScale *of(const KtDbAnnotationScale *scale);

    void setName(const KtString &name) { m_name = name; }

    void setPaperUnits(double units) { m_paperUnits = units; }

    void setDrawingUnits(double units) { m_drawingUnits = units; }

    void setIsTemporaryScale(bool temporary) { m_isTemporary = temporary; }

    void setIsUnitScale(bool unit) { m_isUnitScale = unit; }

    void setScaleId(const KtDbObjectId &id) { m_scaleId = id; }

    // Used when no SCALE object is named.
    double m_drawingUnits = 1.0;
    double m_paperUnits = 1.0;
    /// When empty, the SCALE object's name stands.
    KtString m_name;
    /// The SCALE object this scale stands for.
    KtDbObjectId m_scaleId;
    /// Copied from a SCALE, not used otherwise.
    bool m_isUnitScale = false;
    bool m_isTemporary = true;
};
