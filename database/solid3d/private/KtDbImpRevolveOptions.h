#pragma once

// Not public: the record behind the revolve options.

#include "PvDatabaseExport.h"

/// The fields of KtDbRevolveOptions, in their order, with their defaults.
class PVDATABASE_EXPORT KtDbImpRevolveOptions
{
public:
    double m_draftAngle = 0.0;
    double m_twistAngle = 0.0;
    bool m_closeToAxis = false;
};
