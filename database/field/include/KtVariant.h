#pragma once

// Tagged variants: a type tag and one payload.

#include "KtDbObjectId.h"
#include "KtGePoint2d.h"
#include "KtGePoint3d.h"
#include "KtString.h"
#include "PvBinaryData.h"
#include "PvDatabaseExport.h"
#include "PvVector.h"

#include <cstdint>

class KtRxObject;

/// A type tag and one 8-byte payload: a scalar, an owned text, a borrowed pointer or a shared
/// (copy-on-write) array. Getters of another kind throw the wide text "ERROR" (const wchar_t *)
/// and leave the variant unchanged.
class PVDATABASE_EXPORT KtVariant
{
public:
    /// The low six bits name the base kind; kByRef marks a borrowed pointer to it, kArray an
    /// array of it, both together a pointer to such an array. Signed and unsigned integers of
    /// one width share a tag.
    enum Type : int {
        kEmpty = 0,
        kString = 1,
        kBool = 2,
        kInt8 = 3,
        kInt16 = 4,
        kInt32 = 5,
        kInt64 = 6,
        kDouble = 7,
        kRxObjectPtr = 9,
        kByRef = 0x40,
        kArray = 0x80,
        kBaseMask = 0x3f
    };

    /// Builds and destroys the payload of one kind in a payload slot; one shared instance per
    /// kind.
    class PVDATABASE_EXPORT TypeFactory
    {
    public:
        virtual ~TypeFactory();
        virtual void construct(void *slot) const = 0;
        virtual void destroy(void *slot) const = 0;
    };

    KtVariant();
    KtVariant(const KtVariant &other);
    explicit KtVariant(const KtString &text);
    explicit KtVariant(KtRxObject *object);
    explicit KtVariant(bool value);
    explicit KtVariant(char value);
    explicit KtVariant(unsigned char value);
    explicit KtVariant(short value);
    explicit KtVariant(unsigned short value);
    explicit KtVariant(int value);
    explicit KtVariant(unsigned int value);
    explicit KtVariant(long value);
    explicit KtVariant(unsigned long value);
    explicit KtVariant(long long value);
    explicit KtVariant(unsigned long long value);
    explicit KtVariant(double value);
    /// Re-tags to 0, releasing what the variant owns.
    virtual ~KtVariant();

    KtVariant &operator=(const KtVariant &other);
    /// False unless both tags agree with the pointer and array bits masked off; reals within
    /// 1e-10 are equal; empty, pointer and array kinds never compare equal. A scalar against a
    /// pointer or array of its base kind throws.
    bool operator==(const KtVariant &other) const;

    bool operator!=(const KtVariant &other) const { return !(*this == other); }

    /// The tag (Type, or a kind of KtFieldVariant).
    int varType() const { return m_type; }

    /// The payload factory of tag; null for a tag without one (8, 72, 136, 200, unlisted).
    static const TypeFactory *typeFactory(int type);
    /// 5 for 4, 6 for 8; any other size throws.
    static int appropriateIntPtrType(int size);

    // Scalars (each setter re-tags first and answers the variant).
    KtVariant &setString(const KtString &text);
    KtVariant &setRxObjectPtr(KtRxObject *object);
    KtVariant &setBool(bool value);
    KtVariant &setInt8(std::int8_t value);
    KtVariant &setUInt8(std::uint8_t value);
    KtVariant &setInt16(std::int16_t value);
    KtVariant &setUInt16(std::uint16_t value);
    KtVariant &setInt32(std::int32_t value);
    KtVariant &setUInt32(std::uint32_t value);
    KtVariant &setInt64(std::int64_t value);
    KtVariant &setUInt64(std::uint64_t value);
    KtVariant &setIntPtr(std::intptr_t value);
    KtVariant &setDouble(double value);

    // Borrowed pointers (tag = base + 64).
    KtVariant &setStringPtr(KtString *p);
    KtVariant &setBoolPtr(bool *p);
    KtVariant &setInt8Ptr(std::int8_t *p);
    KtVariant &setUInt8Ptr(std::uint8_t *p);
    KtVariant &setInt16Ptr(std::int16_t *p);
    KtVariant &setUInt16Ptr(std::uint16_t *p);
    KtVariant &setInt32Ptr(std::int32_t *p);
    KtVariant &setUInt32Ptr(std::uint32_t *p);
    KtVariant &setInt64Ptr(std::int64_t *p);
    KtVariant &setUInt64Ptr(std::uint64_t *p);
    KtVariant &setDoublePtr(double *p);
    KtVariant &setRxObjectPtrPtr(KtRxObject **p);

    // Arrays (tag = base + 128): the variant shares the given vector's storage.
    KtVariant &setStringArray(const PvVector<KtString> &a);
    KtVariant &setBoolArray(const PvVector<bool> &a);
    KtVariant &setInt8Array(const PvVector<std::int8_t> &a);
    KtVariant &setUInt8Array(const PvVector<std::uint8_t> &a);
    KtVariant &setInt16Array(const PvVector<std::int16_t> &a);
    KtVariant &setUInt16Array(const PvVector<std::uint16_t> &a);
    KtVariant &setInt32Array(const PvVector<std::int32_t> &a);
    KtVariant &setUInt32Array(const PvVector<std::uint32_t> &a);
    KtVariant &setInt64Array(const PvVector<std::int64_t> &a);
    KtVariant &setUInt64Array(const PvVector<std::uint64_t> &a);
    KtVariant &setDoubleArray(const PvVector<double> &a);
    KtVariant &setRxObjectPtrArray(const PvVector<KtRxObject *> &a);

    // Borrowed pointers to arrays (tag = base + 192).
    KtVariant &setStringArrayPtr(PvVector<KtString> *p);
    KtVariant &setBoolArrayPtr(PvVector<bool> *p);
    KtVariant &setInt8ArrayPtr(PvVector<std::int8_t> *p);
    KtVariant &setUInt8ArrayPtr(PvVector<std::uint8_t> *p);
    KtVariant &setInt16ArrayPtr(PvVector<std::int16_t> *p);
    KtVariant &setUInt16ArrayPtr(PvVector<std::uint16_t> *p);
    KtVariant &setInt32ArrayPtr(PvVector<std::int32_t> *p);
    KtVariant &setUInt32ArrayPtr(PvVector<std::uint32_t> *p);
    KtVariant &setInt64ArrayPtr(PvVector<std::int64_t> *p);
    KtVariant &setUInt64ArrayPtr(PvVector<std::uint64_t> *p);
    KtVariant &setDoubleArrayPtr(PvVector<double> *p);
    KtVariant &setRxObjectPtrArrayPtr(PvVector<KtRxObject *> *p);

    // Scalar getters. The integer getters accept their own width and narrower integer tags
    // (bool included) and answer the stored bytes zero-extended.
    const KtString &getString() const;
    KtRxObject *getRxObjectPtr() const;
    bool getBool() const;
    std::int8_t getInt8() const;
    std::uint8_t getUInt8() const;
    std::int16_t getInt16() const;
    std::uint16_t getUInt16() const;
    std::int32_t getInt32() const;
    std::uint32_t getUInt32() const;
    std::int64_t getInt64() const;
    std::uint64_t getUInt64() const;
    std::intptr_t getIntPtr() const;
    double getDouble() const;

    // Pointer getters (exact tag).
    KtString *getStringPtr() const;
    bool *getBoolPtr() const;
    std::int8_t *getInt8Ptr() const;
    std::uint8_t *getUInt8Ptr() const;
    std::int16_t *getInt16Ptr() const;
    std::uint16_t *getUInt16Ptr() const;
    std::int32_t *getInt32Ptr() const;
    std::uint32_t *getUInt32Ptr() const;
    std::int64_t *getInt64Ptr() const;
    std::uint64_t *getUInt64Ptr() const;
    double *getDoublePtr() const;
    KtRxObject **getRxObjectPtrPtr() const;

    // Array getters (exact tag).
    const PvVector<KtString> &getStringArray() const;
    const PvVector<bool> &getBoolArray() const;
    const PvVector<std::int8_t> &getInt8Array() const;
    const PvVector<std::uint8_t> &getUInt8Array() const;
    const PvVector<std::int16_t> &getInt16Array() const;
    const PvVector<std::uint16_t> &getUInt16Array() const;
    const PvVector<std::int32_t> &getInt32Array() const;
    const PvVector<std::uint32_t> &getUInt32Array() const;
    const PvVector<std::int64_t> &getInt64Array() const;
    const PvVector<std::uint64_t> &getUInt64Array() const;
    const PvVector<double> &getDoubleArray() const;
    const PvVector<KtRxObject *> &getRxObjectPtrArray() const;

    // Array-pointer getters (exact tag).
    PvVector<KtString> *getStringArrayPtr() const;
    PvVector<bool> *getBoolArrayPtr() const;
    PvVector<std::int8_t> *getInt8ArrayPtr() const;
    PvVector<std::uint8_t> *getUInt8ArrayPtr() const;
    PvVector<std::int16_t> *getInt16ArrayPtr() const;
    PvVector<std::uint16_t> *getUInt16ArrayPtr() const;
    PvVector<std::int32_t> *getInt32ArrayPtr() const;
    PvVector<std::uint32_t> *getUInt32ArrayPtr() const;
    PvVector<std::int64_t> *getInt64ArrayPtr() const;
    PvVector<std::uint64_t> *getUInt64ArrayPtr() const;
    PvVector<double> *getDoubleArrayPtr() const;
    PvVector<KtRxObject *> *getRxObjectPtrArrayPtr() const;

    // Re-tag to the array kind (an empty array unless it already was one) and answer it for
    // changing; a shared array detaches on its first change.
    PvVector<KtString> &asStringArray();
    PvVector<KtRxObject *> &asRxObjectPtrArray();
    PvVector<bool> &asBoolArray();
    PvVector<std::int8_t> &asInt8Array();
    PvVector<std::uint8_t> &asUInt8Array();
    PvVector<std::int16_t> &asInt16Array();
    PvVector<std::uint16_t> &asUInt16Array();
    PvVector<std::int32_t> &asInt32Array();
    PvVector<std::uint32_t> &asUInt32Array();
    PvVector<std::int64_t> &asInt64Array();
    PvVector<std::uint64_t> &asUInt64Array();
    PvVector<double> &asDoubleArray();

protected:
    /// When the factory of type differs from the current one, destroys the payload in slot and
    /// constructs an empty one of the new kind; then typeField := type.
    virtual void setVarType(int type, int &typeField, void *slot);
    /// Re-tags this variant through setVarType.
    void retag(int type);

    /// The 8-byte payload slot of the kinds of KtVariant.
    void *slot() { return m_data; }

    const void *slot() const { return m_data; }

    /// Throws the type-mismatch error.
    [[noreturn]] static void typeMismatch();
    /// The tag and payload copy of operator= (target unchanged for an unknown source tag).
    void copyVariant(const KtVariant &other);

    std::int32_t m_type;
    alignas(8) unsigned char m_data[8];
};

/// A variant that also holds an object id (10), a 2D point (11), a 3D point (12) or byte data
/// (13); the payload slot is 24 bytes.
class PVDATABASE_EXPORT KtFieldVariant : public KtVariant
{
public:
    enum FieldType : int { kObjectId = 10, kPoint2d = 11, kPoint3d = 12, kBinaryData = 13 };

    KtFieldVariant();
    KtFieldVariant(const KtVariant &other);
    KtFieldVariant(const KtFieldVariant &other);
    ~KtFieldVariant() override;

    KtFieldVariant &operator=(const KtFieldVariant &other);
    KtFieldVariant &operator=(const KtVariant &other);
    bool operator==(const KtFieldVariant &other) const;

    bool operator!=(const KtFieldVariant &other) const { return !(*this == other); }

    /// Answers 10-13 itself and defers the rest to KtVariant::typeFactory.
    static const TypeFactory *typeFactory(int type);

    KtFieldVariant &setObjectId(const KtDbObjectId &id);
    /// The id; the null id when the tag is not 10.
    KtDbObjectId getObjectId() const;
    KtFieldVariant &setPoint2d(const KtGePoint2d &point);
    /// The point; the origin when the tag is not 11.
    KtGePoint2d getPoint2d() const;
    KtFieldVariant &setPoint3d(const KtGePoint3d &point);
    /// The point; the origin when the tag is not 12.
    KtGePoint3d getPoint3d() const;
    /// The payload becomes a copy of the bytes.
    KtFieldVariant &setBinaryData(const PvBinaryData &bytes);
    /// Tag 13 required, else throws.
    const PvBinaryData &getBinaryData() const;

protected:
    void setVarType(int type, int &typeField, void *slot) override;

private:
    void *wideSlot() { return m_wide; }

    const void *wideSlot() const { return m_wide; }

    // The payload of the kinds 10-13 (three doubles at most, or a byte vector); the base's
    // 8-byte slot keeps the kinds of KtVariant.
    alignas(8) unsigned char m_wide[24];
};
