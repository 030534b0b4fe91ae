#pragma once

// The process-wide store of hatch patterns read from pattern files or the built-in tables.

#include "KtArray.h"
#include "KtDb.h"
#include "KtDbHatch.h"
#include "KtHatchPatternLine.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"
#include "TavoErrorStatus.h"

/// Loads patterns on request and keeps them until reset. A measurement of 0 is imperial, any
/// other value metric. Used on the UI thread only.
class PVDATABASE_EXPORT KtHatchPatternManager : public KtRxObject
{
public:
    KTRX_DECLARE_CLASS(KtHatchPatternManager)

    /// lines becomes a shared copy of the pattern name of the given type: a predefined one
    /// from "morva.pat" (imperial) or "morvaiso.pat" (metric), read once, or their built-in
    /// tables when the host finds no such file; a custom one from "<name>.pat". eOk;
    /// eInvalidInput for a user-defined type; eNotApplicable when the pattern is not there;
    /// eFileNotFound when a custom pattern's file is missing or its name is not a plain file
    /// name; eFileAccessErr when that file cannot be read. lines changes only on eOk.
    virtual Tavo::ErrorStatus retrievePattern(KtDbHatch::HatchPatternType type,
                                              const KtString &name,
                                              KtDb::MeasurementValue measurement,
                                              PvVector<KtHatchPatternLine> &lines) = 0;
    /// Stores lines under the name for the type and measurement unless a pattern is stored
    /// there already. A user-defined type throws a wide text (fatal misuse).
    virtual void appendPattern(KtDbHatch::HatchPatternType type, const KtString &name,
                               const PvVector<KtHatchPatternLine> &lines,
                               KtDb::MeasurementValue measurement) = 0;
    /// names becomes the stored names of the type, ascending without regard to case; for the
    /// predefined type empty until that measurement's standard file was read. eOk;
    /// eInvalidInput for a user-defined type.
    virtual Tavo::ErrorStatus retrievePatternList(KtDbHatch::HatchPatternType type,
                                                  KtDb::MeasurementValue measurement,
                                                  KtArray<KtString> &names) = 0;
    /// Forgets every pattern; the next predefined request reads its standard file again.
    virtual void reset() = 0;
};

/// The one manager of the process; never null.
PVDATABASE_EXPORT KtHatchPatternManager *ktdbHatchPatternManager();
