#pragma once

// Not public: the value operations of a DWG filer written out once, for the filers that pass
// every value on to an inner filer and for those that file nothing.

// The value reads and writes that carry no object reference, as X(read or write name, argument
// type). The reference operations, the status operations and the rest stay with each filer.
#define KTDB_FILER_VALUE_OPERATIONS(X)                                                             \
    X(readInt8, char *)                                                                            \
    X(writeInt8, char)                                                                             \
    X(readString, wchar_t **)                                                                      \
    X(writeString, const wchar_t *)                                                                \
    X(readString, KtString &)                                                                      \
    X(writeString, const KtString &)                                                               \
    X(readBChunk, hqs_binary *)                                                                    \
    X(writeBChunk, const hqs_binary &)                                                             \
    X(readKtDbHandle, KtDbHandle *)                                                                \
    X(writeKtDbHandle, const KtDbHandle &)                                                         \
    X(readInt64, long long *)                                                                      \
    X(writeInt64, long long)                                                                       \
    X(readInt32, int *)                                                                            \
    X(writeInt32, int)                                                                             \
    X(readInt16, short *)                                                                          \
    X(writeInt16, short)                                                                           \
    X(readUInt64, unsigned long long *)                                                            \
    X(writeUInt64, unsigned long long)                                                             \
    X(readUInt32, unsigned int *)                                                                  \
    X(writeUInt32, unsigned int)                                                                   \
    X(readUInt16, unsigned short *)                                                                \
    X(writeUInt16, unsigned short)                                                                 \
    X(readUInt8, unsigned char *)                                                                  \
    X(writeUInt8, unsigned char)                                                                   \
    X(readBoolean, bool *)                                                                         \
    X(writeBoolean, bool)                                                                          \
    X(readBool, bool *)                                                                            \
    X(writeBool, bool)                                                                             \
    X(readDouble, double *)                                                                        \
    X(writeDouble, double)                                                                         \
    X(readPoint2d, KtGePoint2d *)                                                                  \
    X(writePoint2d, const KtGePoint2d &)                                                           \
    X(readPoint3d, KtGePoint3d *)                                                                  \
    X(writePoint3d, const KtGePoint3d &)                                                           \
    X(readVector2d, KtGeVector2d *)                                                                \
    X(writeVector2d, const KtGeVector2d &)                                                         \
    X(readVector3d, KtGeVector3d *)                                                                \
    X(writeVector3d, const KtGeVector3d &)                                                         \
    X(readScale3d, KtGeScale3d *)                                                                  \
    X(writeScale3d, const KtGeScale3d &)

// The reference reads and writes, as X(name, argument type).
#define KTDB_FILER_REFERENCE_READS(X)                                                              \
    X(readHardOwnershipId, KtDbHardOwnershipId *)                                                  \
    X(readSoftOwnershipId, KtDbSoftOwnershipId *)                                                  \
    X(readHardPointerId, KtDbHardPointerId *)                                                      \
    X(readSoftPointerId, KtDbSoftPointerId *)

// Declares an override of a value operation.
#define KTDB_FILER_DECLARE_OVERRIDE(name, type) Tavo::ErrorStatus name(type value) override;

// Defines a value operation of class cls that passes the value on to the filer inner.
#define KTDB_FILER_FORWARD(cls, inner, name, type)                                                 \
    Tavo::ErrorStatus cls::name(type value)                                                        \
    {                                                                                              \
        return (inner).name(value);                                                                \
    }

// Defines a value operation of class cls that files nothing: eOk.
#define KTDB_FILER_DISCARD(cls, name, type)                                                        \
    Tavo::ErrorStatus cls::name(type)                                                              \
    {                                                                                              \
        return Tavo::eOk;                                                                          \
    }
