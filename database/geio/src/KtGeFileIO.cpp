/*
 * Files geometry values through a KtGeFiler in one of three forms, chosen by the version argument.
 * The DWG and DXF versions fetch the database filer behind the KtGeFiler and hand the value to
 * KtGeDwgIO or KtGeDxfIO; other versions wrap the filer in a generic channel and use the field
 * sequences of PvGeBinaryFields. A library version is itself filed as a fixed run of bytes, with
 * no form to choose. Types on the unfiled list and the single-value read and write functions
 * answer eNotImplementedYet without touching the filer.
 */
#include "KtGeFileIO.h"

#include "KtGeDwgIO.h"
#include "KtGeDxfIO.h"
#include "PvGeChannels.h"

// The version alone picks the form; the filer object travels on unchanged through its link.
#define KTGE_FILEIO_DEFINE(T)                                                                      \
    Tavo::ErrorStatus KtGeFileIO::outFields(KtGeFiler *filer, const T &value,                      \
                                            const KtGeLibVersion &version)                         \
    {                                                                                              \
        if (version == KtGeDwgIO::KtGeDwgIOVersion) {                                              \
            KtDbDwgFiler *dwg = filer->dwgFiler();                                                 \
            return dwg ? KtGeDwgIO::outFields(dwg, value) : Tavo::eInvalidInput;                   \
        }                                                                                          \
        if (version == KtGeDxfIO::KtGeDxfIOVersion) {                                              \
            KtDbDxfFiler *dxf = filer->dxfFiler();                                                 \
            return dxf ? KtGeDxfIO::outFields(dxf, value) : Tavo::eInvalidInput;                   \
        }                                                                                          \
        PvGeBinaryFields::GenericChannel channel(filer);                                           \
        return PvGeBinaryFields::put(channel, value);                                              \
    }                                                                                              \
    Tavo::ErrorStatus KtGeFileIO::inFields(KtGeFiler *filer, T &value,                             \
                                           const KtGeLibVersion &version)                          \
    {                                                                                              \
        if (version == KtGeDwgIO::KtGeDwgIOVersion) {                                              \
            KtDbDwgFiler *dwg = filer->dwgFiler();                                                 \
            return dwg ? KtGeDwgIO::inFields(dwg, value) : Tavo::eInvalidInput;                    \
        }                                                                                          \
        if (version == KtGeDxfIO::KtGeDxfIOVersion) {                                              \
            KtDbDxfFiler *dxf = filer->dxfFiler();                                                 \
            return dxf ? KtGeDxfIO::inFields(dxf, value) : Tavo::eInvalidInput;                    \
        }                                                                                          \
        PvGeBinaryFields::GenericChannel channel(filer);                                           \
        return PvGeBinaryFields::get(channel, value);                                              \
    }
// Each type on this list gets an outFields and inFields pair, so a type added to it needs matching
// overloads in KtGeDwgIO, KtGeDxfIO and PvGeBinaryFields. The DWG and DXF tests come first, and
// the generic path takes whatever version is left. A null from dwgFiler() or dxfFiler() means the
// filer cannot serve the requested form; eInvalidInput is then returned before a field is filed.
KTGE_FILED_TYPES(KTGE_FILEIO_DEFINE)
#undef KTGE_FILEIO_DEFINE

#define KTGE_FILEIO_REFUSE(T)                                                                      \
    Tavo::ErrorStatus KtGeFileIO::outFields(KtGeFiler *, const T &, const KtGeLibVersion &)        \
    {                                                                                              \
        return Tavo::eNotImplementedYet;                                                           \
    }                                                                                              \
    Tavo::ErrorStatus KtGeFileIO::inFields(KtGeFiler *, T &, const KtGeLibVersion &)               \
    {                                                                                              \
        return Tavo::eNotImplementedYet;                                                           \
    }
KTGE_UNFILED_TYPES(KTGE_FILEIO_REFUSE)
#undef KTGE_FILEIO_REFUSE

Tavo::ErrorStatus KtGeFileIO::outFields(KtGeFiler *filer, const KtGeLibVersion &version)
{
    (void)filer->writeUInt8(version.majorVersion());
    (void)filer->writeUInt8(version.minorVersion());
    (void)filer->writeUInt8(version.correctiveVersion());
    (void)filer->writeUInt8(version.schemaVersion());
    // Six zero bytes after the four version bytes make the record ten bytes long. inFields
    // consumes the same ten, so both counts have to change together, or the next value would be
    // read from the wrong place.
    for (int i = 0; i < 6; ++i)
        (void)filer->writeUInt8(0);
    return Tavo::eOk;
}

// Mirrors the version overload of outFields byte for byte. The filer must not be null.
Tavo::ErrorStatus KtGeFileIO::inFields(KtGeFiler *filer, KtGeLibVersion &version)
{
    // Zeroed first, so that a read which fails without storing a byte gives version part 0 and not
    // an indeterminate value.
    unsigned char bytes[4] = {};
    for (unsigned char &byte : bytes)
        (void)filer->readUInt8(&byte);
    // The index follows the order of writing: bytes 2, 1, 0, 5 become major 2, minor 1, corrective
    // 0 and schema 5.
    version.setMajorVersion(bytes[0]);
    version.setMinorVersion(bytes[1]);
    version.setCorrectiveVersion(bytes[2]);
    version.setSchemaVersion(bytes[3]);
    // The reserved bytes are read only to move the filer past them. Their values are not compared
    // with zero, so a record with other values there is still accepted.
    for (int i = 0; i < 6; ++i) {
        unsigned char reserved = 0;
        (void)filer->readUInt8(&reserved);
    }
    return Tavo::eOk;
}

// The value parameters are variadic because some lists contain a comma: writeBytes passes "const
// void *, unsigned int", which lands between the filer and the version as two parameters.
#define KTGE_FILEIO_NOT_PROVIDED(NAME, ...)                                                        \
    Tavo::ErrorStatus KtGeFileIO::NAME(KtGeFiler *, __VA_ARGS__, const KtGeLibVersion &)           \
    {                                                                                              \
        return Tavo::eNotImplementedYet;                                                           \
    }
// A call to one of these moves no data: the filer keeps its position and output arguments keep
// their old contents, so the returned status is the only result to act on.
KTGE_FILEIO_NOT_PROVIDED(writeBoolean, bool)
KTGE_FILEIO_NOT_PROVIDED(readBoolean, bool *)
KTGE_FILEIO_NOT_PROVIDED(writeBool, bool)
KTGE_FILEIO_NOT_PROVIDED(readBool, bool *)
KTGE_FILEIO_NOT_PROVIDED(writeLong, int)
KTGE_FILEIO_NOT_PROVIDED(readLong, int *)
KTGE_FILEIO_NOT_PROVIDED(writeDouble, double)
KTGE_FILEIO_NOT_PROVIDED(readDouble, double *)
KTGE_FILEIO_NOT_PROVIDED(writePoint2d, const KtGePoint2d &)
KTGE_FILEIO_NOT_PROVIDED(readPoint2d, KtGePoint2d *)
KTGE_FILEIO_NOT_PROVIDED(writeVector2d, const KtGeVector2d &)
KTGE_FILEIO_NOT_PROVIDED(readVector2d, KtGeVector2d *)
KTGE_FILEIO_NOT_PROVIDED(writePoint3d, const KtGePoint3d &)
KTGE_FILEIO_NOT_PROVIDED(readPoint3d, KtGePoint3d *)
KTGE_FILEIO_NOT_PROVIDED(writeVector3d, const KtGeVector3d &)
KTGE_FILEIO_NOT_PROVIDED(readVector3d, KtGeVector3d *)
KTGE_FILEIO_NOT_PROVIDED(writeKtGeSurface, const KtGeSurface &)
KTGE_FILEIO_NOT_PROVIDED(readKtGeSurface, KtGeSurface &)
KTGE_FILEIO_NOT_PROVIDED(writeKtGeEntity2d, const KtGeEntity2d &)
KTGE_FILEIO_NOT_PROVIDED(readKtGeEntity2d, KtGeEntity2d *&, KtGe::EntityId)
KTGE_FILEIO_NOT_PROVIDED(writeKtGeEntity3d, const KtGeEntity3d &)
KTGE_FILEIO_NOT_PROVIDED(readKtGeEntity3d, KtGeEntity3d *&, KtGe::EntityId)
KTGE_FILEIO_NOT_PROVIDED(writeBytes, const void *, unsigned int)
KTGE_FILEIO_NOT_PROVIDED(readBytes, void *, unsigned int)
#undef KTGE_FILEIO_NOT_PROVIDED
