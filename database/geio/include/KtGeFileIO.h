#pragma once

// Versioned geometry filing: the version picks the DWG form, the DXF form or the generic one.

#include "KtGeEntityId.h"
#include "KtGeFilingTypes.h"
#include "KtGeLibVersion.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtGeEntity2d;
class KtGeEntity3d;
class KtGeFiler;
class KtGeSurface;

/// Each typed overload looks at the version only: KtGeDwgIO::KtGeDwgIOVersion files through
/// KtGeDwgIO with the filer's dwgFiler(), KtGeDxfIO::KtGeDxfIOVersion through KtGeDxfIO with its
/// dxfFiler() (eInvalidInput when the filer carries none), and any other version takes the
/// generic path: the DWG fields through the KtGeFiler operations, without the reserved double of
/// the 3D arcs. Statuses are those of the chosen form.
class PVDATABASE_EXPORT KtGeFileIO
{
public:
#define KTGE_FILEIO_DECLARE(T)                                                                     \
    static Tavo::ErrorStatus outFields(KtGeFiler *filer, const T &value,                           \
                                       const KtGeLibVersion &version);                             \
    static Tavo::ErrorStatus inFields(KtGeFiler *filer, T &value, const KtGeLibVersion &version);
    KTGE_FILED_TYPES(KTGE_FILEIO_DECLARE)
    KTGE_UNFILED_TYPES(KTGE_FILEIO_DECLARE)
#undef KTGE_FILEIO_DECLARE

    /// The four version bytes and six zero bytes, each with writeUInt8. eOk.
    static Tavo::ErrorStatus outFields(KtGeFiler *filer, const KtGeLibVersion &version);
    /// Four bytes into major, minor, corrective and schema, then six dropped. eOk.
    static Tavo::ErrorStatus inFields(KtGeFiler *filer, KtGeLibVersion &version);

    /// Single values: not provided; each answers eNotImplementedYet and touches nothing.
    static Tavo::ErrorStatus writeBoolean(KtGeFiler *filer, bool value,
                                          const KtGeLibVersion &version);
    static Tavo::ErrorStatus readBoolean(KtGeFiler *filer, bool *value,
                                         const KtGeLibVersion &version);
    static Tavo::ErrorStatus writeBool(KtGeFiler *filer, bool value, const KtGeLibVersion &version);
    static Tavo::ErrorStatus readBool(KtGeFiler *filer, bool *value, const KtGeLibVersion &version);
    static Tavo::ErrorStatus writeLong(KtGeFiler *filer, int value, const KtGeLibVersion &version);
    static Tavo::ErrorStatus readLong(KtGeFiler *filer, int *value, const KtGeLibVersion &version);
    static Tavo::ErrorStatus writeDouble(KtGeFiler *filer, double value,
                                         const KtGeLibVersion &version);
    static Tavo::ErrorStatus readDouble(KtGeFiler *filer, double *value,
                                        const KtGeLibVersion &version);
    static Tavo::ErrorStatus writePoint2d(KtGeFiler *filer, const KtGePoint2d &value,
                                          const KtGeLibVersion &version);
    static Tavo::ErrorStatus readPoint2d(KtGeFiler *filer, KtGePoint2d *value,
                                         const KtGeLibVersion &version);
    static Tavo::ErrorStatus writeVector2d(KtGeFiler *filer, const KtGeVector2d &value,
                                           const KtGeLibVersion &version);
    static Tavo::ErrorStatus readVector2d(KtGeFiler *filer, KtGeVector2d *value,
                                          const KtGeLibVersion &version);
    static Tavo::ErrorStatus writePoint3d(KtGeFiler *filer, const KtGePoint3d &value,
                                          const KtGeLibVersion &version);
    static Tavo::ErrorStatus readPoint3d(KtGeFiler *filer, KtGePoint3d *value,
                                         const KtGeLibVersion &version);
    static Tavo::ErrorStatus writeVector3d(KtGeFiler *filer, const KtGeVector3d &value,
                                           const KtGeLibVersion &version);
    static Tavo::ErrorStatus readVector3d(KtGeFiler *filer, KtGeVector3d *value,
                                          const KtGeLibVersion &version);
    static Tavo::ErrorStatus writeKtGeSurface(KtGeFiler *filer, const KtGeSurface &value,
                                              const KtGeLibVersion &version);
    static Tavo::ErrorStatus readKtGeSurface(KtGeFiler *filer, KtGeSurface &value,
                                             const KtGeLibVersion &version);
    static Tavo::ErrorStatus writeKtGeEntity2d(KtGeFiler *filer, const KtGeEntity2d &value,
                                               const KtGeLibVersion &version);
    static Tavo::ErrorStatus readKtGeEntity2d(KtGeFiler *filer, KtGeEntity2d *&value,
                                              KtGe::EntityId type, const KtGeLibVersion &version);
    static Tavo::ErrorStatus writeKtGeEntity3d(KtGeFiler *filer, const KtGeEntity3d &value,
                                               const KtGeLibVersion &version);
    static Tavo::ErrorStatus readKtGeEntity3d(KtGeFiler *filer, KtGeEntity3d *&value,
                                              KtGe::EntityId type, const KtGeLibVersion &version);
    static Tavo::ErrorStatus writeBytes(KtGeFiler *filer, const void *bytes, unsigned int count,
                                        const KtGeLibVersion &version);
    static Tavo::ErrorStatus readBytes(KtGeFiler *filer, void *bytes, unsigned int count,
                                       const KtGeLibVersion &version);
};
