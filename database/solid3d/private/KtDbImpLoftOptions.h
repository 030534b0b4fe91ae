#pragma once

// Not public: the record behind the loft options.

#include "KtDbLoftOptions.h"
#include "PvDatabaseExport.h"

/// The fields of KtDbLoftOptions, in their order, with their defaults.
class PVDATABASE_EXPORT KtDbImpLoftOptions
{
public:
    double m_draftStart = 1.5707963267948966;
    double m_draftEnd = 1.5707963267948966;
    double m_draftStartMag = 0.0;
    double m_draftEndMag = 0.0;
    KtDbLoftOptions::NormalOption m_normal = KtDbLoftOptions::kNoNormal;
    bool m_arcLengthParam = false;
    bool m_noTwist = true;
    bool m_alignDirection = true;
    bool m_simplify = true;
    bool m_closed = false;
    bool m_ruled = false;
    bool m_virtualGuide = true;
};
