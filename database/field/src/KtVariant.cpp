// KtVariant
#include "KtVariant.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// Every factory builds into and tears down from a payload slot; the kind decides the layout.
class KtVariantVoidFactory final : public KtVariant::TypeFactory
{
public:
    void construct(void *) const override {}

    void destroy(void *) const override {}
};

// Scalars and borrowed pointers: eight zero bytes, nothing owned.
class KtVariantMemFactory final : public KtVariant::TypeFactory
{
public:
    void construct(void *slot) const override { std::memset(slot, 0, 8); }

    void destroy(void *) const override {}
};

// Tag 1: the slot holds a pointer to a heap text the variant owns.
class KtVariantStringFactory final : public KtVariant::TypeFactory
{
public:
    void construct(void *slot) const override { std::memset(slot, 0, 8); }

    void destroy(void *slot) const override
    {
        KtString *text = nullptr;
        std::memcpy(&text, slot, sizeof text);
        delete text;
        std::memset(slot, 0, 8);
    }
};

// Objects placed in the slot itself (arrays, ids, points, byte vectors).
template <class T> class KtVariantObjFactory final : public KtVariant::TypeFactory
{
public:
    void construct(void *slot) const override { ::new (slot) T(); }

    void destroy(void *slot) const override { static_cast<T *>(slot)->~T(); }
};

static_assert(sizeof(PvVector<int>) == 8, "an array payload is one pointer");
static_assert(sizeof(PvBinaryData) <= 24, "byte data fits the field variant's payload");
static_assert(sizeof(KtGePoint3d) <= 24, "a 3D point fits the field variant's payload");

const KtVariantVoidFactory kVariantVoidFactory;
const KtVariantStringFactory kVariantStringFactory;
// One instance per scalar kind, so that a change of kind zeroes the slot.
const KtVariantMemFactory kVariantBoolFactory, kVariantInt8Factory, kVariantInt16Factory,
        kVariantInt32Factory, kVariantInt64Factory, kVariantDoubleFactory, kVariantRxFactory;
const KtVariantObjFactory<PvVector<KtString>> kVariantStringArrayFactory;
const KtVariantObjFactory<PvVector<bool>> kVariantBoolArrayFactory;
const KtVariantObjFactory<PvVector<std::int8_t>> kVariantInt8ArrayFactory;
const KtVariantObjFactory<PvVector<std::int16_t>> kVariantInt16ArrayFactory;
const KtVariantObjFactory<PvVector<std::int32_t>> kVariantInt32ArrayFactory;
const KtVariantObjFactory<PvVector<std::int64_t>> kVariantInt64ArrayFactory;
const KtVariantObjFactory<PvVector<double>> kVariantDoubleArrayFactory;
const KtVariantObjFactory<PvVector<KtRxObject *>> kVariantRxArrayFactory;
const KtVariantObjFactory<KtDbObjectId> kVariantObjectIdFactory;
const KtVariantObjFactory<KtGePoint2d> kVariantPointFactory;
const KtVariantObjFactory<KtGePoint3d> kVariantPoint3dFactory;
const KtVariantObjFactory<PvBinaryData> kVariantBufferFactory;

template <class T> void variantShareArray(void *to, const void *from)
{
    *static_cast<PvVector<T> *>(to) = *static_cast<const PvVector<T> *>(from);
}

bool variantIsPointerOrArray(int type)
{
    return (type & (KtVariant::kByRef | KtVariant::kArray)) != 0;
}

} // namespace

KtVariant::TypeFactory::~TypeFactory() = default;

const KtVariant::TypeFactory *KtVariant::typeFactory(int type)
{
    switch (type) {
    case kEmpty:
        return &kVariantVoidFactory;
    case kString:
        return &kVariantStringFactory;
    case kBool:
        return &kVariantBoolFactory;
    case kInt8:
        return &kVariantInt8Factory;
    case kInt16:
        return &kVariantInt16Factory;
    case kInt32:
        return &kVariantInt32Factory;
    case kInt64:
        return &kVariantInt64Factory;
    case kDouble:
        return &kVariantDoubleFactory;
    case kRxObjectPtr:
        return &kVariantRxFactory;
    case kArray | kString:
        return &kVariantStringArrayFactory;
    case kArray | kBool:
        return &kVariantBoolArrayFactory;
    case kArray | kInt8:
        return &kVariantInt8ArrayFactory;
    case kArray | kInt16:
        return &kVariantInt16ArrayFactory;
    case kArray | kInt32:
        return &kVariantInt32ArrayFactory;
    case kArray | kInt64:
        return &kVariantInt64ArrayFactory;
    case kArray | kDouble:
        return &kVariantDoubleArrayFactory;
    case kArray | kRxObjectPtr:
        return &kVariantRxArrayFactory;
    default:
        break;
    }
    const int base = type & kBaseMask;
    const int kind = type & ~kBaseMask;
    if ((kind == kByRef || kind == (kByRef | kArray))
        && ((base >= kString && base <= kDouble) || base == kRxObjectPtr))
        return &kVariantInt64Factory;
    return nullptr;
}

int KtVariant::appropriateIntPtrType(int size)
{
    if (size == 4)
        return kInt32;
    if (size == 8)
        return kInt64;
    typeMismatch();
}

void KtVariant::typeMismatch()
{
    throw static_cast<const wchar_t *>(L"ERROR");
}

void KtVariant::setVarType(int type, int &typeField, void *slot)
{
    const TypeFactory *from = typeFactory(typeField);
    const TypeFactory *to = typeFactory(type);
    if (from != to) {
        if (from)
            from->destroy(slot);
        if (to)
            to->construct(slot);
        else
            std::memset(slot, 0, 8);
    }
    typeField = type;
}

void KtVariant::retag(int type)
{
    setVarType(type, m_type, m_data);
}

KtVariant::KtVariant() : m_type(kEmpty)
{
    std::memset(m_data, 0, sizeof m_data);
}

KtVariant::KtVariant(const KtVariant &other) : KtVariant()
{
    copyVariant(other);
}

KtVariant::KtVariant(const KtString &text) : KtVariant()
{
    setString(text);
}

KtVariant::KtVariant(KtRxObject *object) : KtVariant()
{
    setRxObjectPtr(object);
}

KtVariant::KtVariant(bool value) : KtVariant()
{
    setBool(value);
}

KtVariant::KtVariant(char value) : KtVariant()
{
    setInt8(static_cast<std::int8_t>(value));
}

KtVariant::KtVariant(unsigned char value) : KtVariant()
{
    setUInt8(value);
}

KtVariant::KtVariant(short value) : KtVariant()
{
    setInt16(value);
}

KtVariant::KtVariant(unsigned short value) : KtVariant()
{
    setUInt16(value);
}

KtVariant::KtVariant(int value) : KtVariant()
{
    setInt32(value);
}

KtVariant::KtVariant(unsigned int value) : KtVariant()
{
    setUInt32(value);
}

KtVariant::KtVariant(long value) : KtVariant()
{
    setInt64(value);
}

KtVariant::KtVariant(unsigned long value) : KtVariant()
{
    setUInt64(value);
}

KtVariant::KtVariant(long long value) : KtVariant()
{
    setInt64(static_cast<std::int64_t>(value));
}

KtVariant::KtVariant(unsigned long long value) : KtVariant()
{
    setUInt64(static_cast<std::uint64_t>(value));
}

KtVariant::KtVariant(double value) : KtVariant()
{
    setDouble(value);
}

KtVariant::~KtVariant()
{
    retag(kEmpty);
}

void KtVariant::copyVariant(const KtVariant &other)
{
    if (&other == this)
        return;
    const int type = other.m_type;
    if (type == kEmpty) {
        retag(kEmpty);
        return;
    }
    if (type == kString) {
        setString(other.getString());
        return;
    }
    const TypeFactory *factory = typeFactory(type);
    if (!factory)
        return;
    if ((type & kArray) && !(type & kByRef)) {
        retag(type);
        // Assigning the handle of the element type shares the block (and releases the old one
        // as its own kind).
        switch (type & kBaseMask) {
        case kString:
            variantShareArray<KtString>(slot(), other.slot());
            break;
        case kBool:
            variantShareArray<bool>(slot(), other.slot());
            break;
        case kInt8:
            variantShareArray<std::int8_t>(slot(), other.slot());
            break;
        case kInt16:
            variantShareArray<std::int16_t>(slot(), other.slot());
            break;
        case kInt32:
            variantShareArray<std::int32_t>(slot(), other.slot());
            break;
        case kInt64:
            variantShareArray<std::int64_t>(slot(), other.slot());
            break;
        case kDouble:
            variantShareArray<double>(slot(), other.slot());
            break;
        default:
            variantShareArray<KtRxObject *>(slot(), other.slot());
            break;
        }
        return;
    }
    retag(type);
    std::memcpy(m_data, other.m_data, sizeof m_data);
}

KtVariant &KtVariant::operator=(const KtVariant &other)
{
    copyVariant(other);
    return *this;
}

bool KtVariant::operator==(const KtVariant &other) const
{
    if (m_type != (other.m_type & ~(kByRef | kArray)))
        return false;
    if (m_type == kEmpty || variantIsPointerOrArray(m_type))
        return false;
    if (other.m_type != m_type)
        typeMismatch(); // a scalar against a pointer or an array of its kind
    std::int64_t a = 0;
    std::int64_t b = 0;
    std::memcpy(&a, m_data, sizeof a);
    std::memcpy(&b, other.m_data, sizeof b);
    switch (m_type) {
    case kString:
        return getString().compare(other.getString()) == 0;
    case kBool:
        return getBool() == other.getBool();
    case kInt8:
        return getInt8() == other.getInt8();
    case kInt16:
        return getInt16() == other.getInt16();
    case kInt32:
        return getInt32() == other.getInt32();
    case kInt64:
    case kRxObjectPtr:
        return a == b;
    case kDouble:
        return std::fabs(getDouble() - other.getDouble()) <= 1e-10;
    default:
        return false;
    }
}

// --- setters -------------------------------------------------------------------------------

namespace {

template <class T> void variantStore(void *slot, T value)
{
    std::memcpy(slot, &value, sizeof value);
}

template <class T> T variantLoad(const void *slot)
{
    T value;
    std::memcpy(&value, slot, sizeof value);
    return value;
}

} // namespace

KtVariant &KtVariant::setString(const KtString &text)
{
    KtString *copy = new KtString(text); // before the re-tag: text may be this payload
    retag(kString);
    KtString *old = variantLoad<KtString *>(m_data);
    variantStore(m_data, copy);
    delete old;
    return *this;
}

KtVariant &KtVariant::setRxObjectPtr(KtRxObject *object)
{
    retag(kRxObjectPtr);
    variantStore(m_data, object);
    return *this;
}

#define KTVARIANT_SCALAR_SETTER(NAME, TYPE, TAG)                                                   \
    KtVariant &KtVariant::NAME(TYPE value)                                                         \
    {                                                                                              \
        retag(TAG);                                                                                \
        std::memset(m_data, 0, sizeof m_data);                                                     \
        variantStore(m_data, value);                                                               \
        return *this;                                                                              \
    }

KTVARIANT_SCALAR_SETTER(setBool, bool, kBool)
KTVARIANT_SCALAR_SETTER(setInt8, std::int8_t, kInt8)
KTVARIANT_SCALAR_SETTER(setUInt8, std::uint8_t, kInt8)
KTVARIANT_SCALAR_SETTER(setInt16, std::int16_t, kInt16)
KTVARIANT_SCALAR_SETTER(setUInt16, std::uint16_t, kInt16)
KTVARIANT_SCALAR_SETTER(setInt32, std::int32_t, kInt32)
KTVARIANT_SCALAR_SETTER(setUInt32, std::uint32_t, kInt32)
KTVARIANT_SCALAR_SETTER(setInt64, std::int64_t, kInt64)
KTVARIANT_SCALAR_SETTER(setUInt64, std::uint64_t, kInt64)
KTVARIANT_SCALAR_SETTER(setDouble, double, kDouble)

KtVariant &KtVariant::setIntPtr(std::intptr_t value)
{
    retag(appropriateIntPtrType(sizeof(std::intptr_t)));
    std::memset(m_data, 0, sizeof m_data);
    variantStore(m_data, value);
    return *this;
}

#define KTVARIANT_POINTER_SETTER(NAME, TYPE, TAG)                                                  \
    KtVariant &KtVariant::NAME(TYPE p)                                                             \
    {                                                                                              \
        retag(TAG);                                                                                \
        variantStore(m_data, p);                                                                   \
        return *this;                                                                              \
    }

KTVARIANT_POINTER_SETTER(setStringPtr, KtString *, kByRef | kString)
KTVARIANT_POINTER_SETTER(setBoolPtr, bool *, kByRef | kBool)
KTVARIANT_POINTER_SETTER(setInt8Ptr, std::int8_t *, kByRef | kInt8)
KTVARIANT_POINTER_SETTER(setUInt8Ptr, std::uint8_t *, kByRef | kInt8)
KTVARIANT_POINTER_SETTER(setInt16Ptr, std::int16_t *, kByRef | kInt16)
KTVARIANT_POINTER_SETTER(setUInt16Ptr, std::uint16_t *, kByRef | kInt16)
KTVARIANT_POINTER_SETTER(setInt32Ptr, std::int32_t *, kByRef | kInt32)
KTVARIANT_POINTER_SETTER(setUInt32Ptr, std::uint32_t *, kByRef | kInt32)
KTVARIANT_POINTER_SETTER(setInt64Ptr, std::int64_t *, kByRef | kInt64)
KTVARIANT_POINTER_SETTER(setUInt64Ptr, std::uint64_t *, kByRef | kInt64)
KTVARIANT_POINTER_SETTER(setDoublePtr, double *, kByRef | kDouble)
KTVARIANT_POINTER_SETTER(setRxObjectPtrPtr, KtRxObject **, kByRef | kRxObjectPtr)
KTVARIANT_POINTER_SETTER(setStringArrayPtr, PvVector<KtString> *, kByRef | kArray | kString)
KTVARIANT_POINTER_SETTER(setBoolArrayPtr, PvVector<bool> *, kByRef | kArray | kBool)
KTVARIANT_POINTER_SETTER(setInt8ArrayPtr, PvVector<std::int8_t> *, kByRef | kArray | kInt8)
KTVARIANT_POINTER_SETTER(setUInt8ArrayPtr, PvVector<std::uint8_t> *, kByRef | kArray | kInt8)
KTVARIANT_POINTER_SETTER(setInt16ArrayPtr, PvVector<std::int16_t> *, kByRef | kArray | kInt16)
KTVARIANT_POINTER_SETTER(setUInt16ArrayPtr, PvVector<std::uint16_t> *, kByRef | kArray | kInt16)
KTVARIANT_POINTER_SETTER(setInt32ArrayPtr, PvVector<std::int32_t> *, kByRef | kArray | kInt32)
KTVARIANT_POINTER_SETTER(setUInt32ArrayPtr, PvVector<std::uint32_t> *, kByRef | kArray | kInt32)
KTVARIANT_POINTER_SETTER(setInt64ArrayPtr, PvVector<std::int64_t> *, kByRef | kArray | kInt64)
KTVARIANT_POINTER_SETTER(setUInt64ArrayPtr, PvVector<std::uint64_t> *, kByRef | kArray | kInt64)
KTVARIANT_POINTER_SETTER(setDoubleArrayPtr, PvVector<double> *, kByRef | kArray | kDouble)
KTVARIANT_POINTER_SETTER(setRxObjectPtrArrayPtr, PvVector<KtRxObject *> *,
                         kByRef | kArray | kRxObjectPtr)

// The unsigned arrays live in the vector of the signed type of their width: the element bytes
// are the same and the tag is shared.
#define KTVARIANT_ARRAY_SETTER(NAME, TYPE, STORED, TAG)                                            \
    KtVariant &KtVariant::NAME(const PvVector<TYPE> &a)                                            \
    {                                                                                              \
        retag(TAG);                                                                                \
        *static_cast<PvVector<STORED> *>(slot()) = reinterpret_cast<const PvVector<STORED> &>(a);  \
        return *this;                                                                              \
    }

KTVARIANT_ARRAY_SETTER(setStringArray, KtString, KtString, kArray | kString)
KTVARIANT_ARRAY_SETTER(setBoolArray, bool, bool, kArray | kBool)
KTVARIANT_ARRAY_SETTER(setInt8Array, std::int8_t, std::int8_t, kArray | kInt8)
KTVARIANT_ARRAY_SETTER(setUInt8Array, std::uint8_t, std::int8_t, kArray | kInt8)
KTVARIANT_ARRAY_SETTER(setInt16Array, std::int16_t, std::int16_t, kArray | kInt16)
KTVARIANT_ARRAY_SETTER(setUInt16Array, std::uint16_t, std::int16_t, kArray | kInt16)
KTVARIANT_ARRAY_SETTER(setInt32Array, std::int32_t, std::int32_t, kArray | kInt32)
KTVARIANT_ARRAY_SETTER(setUInt32Array, std::uint32_t, std::int32_t, kArray | kInt32)
KTVARIANT_ARRAY_SETTER(setInt64Array, std::int64_t, std::int64_t, kArray | kInt64)
KTVARIANT_ARRAY_SETTER(setUInt64Array, std::uint64_t, std::int64_t, kArray | kInt64)
KTVARIANT_ARRAY_SETTER(setDoubleArray, double, double, kArray | kDouble)
KTVARIANT_ARRAY_SETTER(setRxObjectPtrArray, KtRxObject *, KtRxObject *, kArray | kRxObjectPtr)

// --- getters -------------------------------------------------------------------------------

const KtString &KtVariant::getString() const
{
    if (m_type != kString)
        typeMismatch();
    const KtString *text = variantLoad<const KtString *>(m_data);
    if (!text) {
        static const KtString kEmptyText;
        return kEmptyText;
    }
    return *text;
}

KtRxObject *KtVariant::getRxObjectPtr() const
{
    if (m_type != kRxObjectPtr)
        typeMismatch();
    return variantLoad<KtRxObject *>(m_data);
}

double KtVariant::getDouble() const
{
    if (m_type != kDouble)
        typeMismatch();
    return variantLoad<double>(m_data);
}

bool KtVariant::getBool() const
{
    if (m_type != kBool)
        typeMismatch();
    return variantLoad<bool>(m_data);
}

// The integer getters read the whole slot: narrower payloads keep their upper bytes 0, so the
// value comes out zero-extended.
#define KTVARIANT_INT_GETTER(NAME, TYPE, WIDEST)                                                   \
    TYPE KtVariant::NAME() const                                                                   \
    {                                                                                              \
        if (m_type < kBool || m_type > WIDEST)                                                     \
            typeMismatch();                                                                        \
        return static_cast<TYPE>(variantLoad<std::uint64_t>(m_data));                              \
    }

KTVARIANT_INT_GETTER(getInt8, std::int8_t, kInt8)
KTVARIANT_INT_GETTER(getUInt8, std::uint8_t, kInt8)
KTVARIANT_INT_GETTER(getInt16, std::int16_t, kInt16)
KTVARIANT_INT_GETTER(getUInt16, std::uint16_t, kInt16)
KTVARIANT_INT_GETTER(getInt32, std::int32_t, kInt32)
KTVARIANT_INT_GETTER(getUInt32, std::uint32_t, kInt32)
KTVARIANT_INT_GETTER(getInt64, std::int64_t, kInt64)
KTVARIANT_INT_GETTER(getUInt64, std::uint64_t, kInt64)
KTVARIANT_INT_GETTER(getIntPtr, std::intptr_t, kInt64)

#define KTVARIANT_POINTER_GETTER(NAME, TYPE, TAG)                                                  \
    TYPE KtVariant::NAME() const                                                                   \
    {                                                                                              \
        if (m_type != (TAG))                                                                       \
            typeMismatch();                                                                        \
        return variantLoad<TYPE>(m_data);                                                          \
    }

KTVARIANT_POINTER_GETTER(getStringPtr, KtString *, kByRef | kString)
KTVARIANT_POINTER_GETTER(getBoolPtr, bool *, kByRef | kBool)
KTVARIANT_POINTER_GETTER(getInt8Ptr, std::int8_t *, kByRef | kInt8)
KTVARIANT_POINTER_GETTER(getUInt8Ptr, std::uint8_t *, kByRef | kInt8)
KTVARIANT_POINTER_GETTER(getInt16Ptr, std::int16_t *, kByRef | kInt16)
KTVARIANT_POINTER_GETTER(getUInt16Ptr, std::uint16_t *, kByRef | kInt16)
KTVARIANT_POINTER_GETTER(getInt32Ptr, std::int32_t *, kByRef | kInt32)
KTVARIANT_POINTER_GETTER(getUInt32Ptr, std::uint32_t *, kByRef | kInt32)
KTVARIANT_POINTER_GETTER(getInt64Ptr, std::int64_t *, kByRef | kInt64)
KTVARIANT_POINTER_GETTER(getUInt64Ptr, std::uint64_t *, kByRef | kInt64)
KTVARIANT_POINTER_GETTER(getDoublePtr, double *, kByRef | kDouble)
KTVARIANT_POINTER_GETTER(getRxObjectPtrPtr, KtRxObject **, kByRef | kRxObjectPtr)
KTVARIANT_POINTER_GETTER(getStringArrayPtr, PvVector<KtString> *, kByRef | kArray | kString)
KTVARIANT_POINTER_GETTER(getBoolArrayPtr, PvVector<bool> *, kByRef | kArray | kBool)
KTVARIANT_POINTER_GETTER(getInt8ArrayPtr, PvVector<std::int8_t> *, kByRef | kArray | kInt8)
KTVARIANT_POINTER_GETTER(getUInt8ArrayPtr, PvVector<std::uint8_t> *, kByRef | kArray | kInt8)
KTVARIANT_POINTER_GETTER(getInt16ArrayPtr, PvVector<std::int16_t> *, kByRef | kArray | kInt16)
KTVARIANT_POINTER_GETTER(getUInt16ArrayPtr, PvVector<std::uint16_t> *, kByRef | kArray | kInt16)
KTVARIANT_POINTER_GETTER(getInt32ArrayPtr, PvVector<std::int32_t> *, kByRef | kArray | kInt32)
KTVARIANT_POINTER_GETTER(getUInt32ArrayPtr, PvVector<std::uint32_t> *, kByRef | kArray | kInt32)
KTVARIANT_POINTER_GETTER(getInt64ArrayPtr, PvVector<std::int64_t> *, kByRef | kArray | kInt64)
KTVARIANT_POINTER_GETTER(getUInt64ArrayPtr, PvVector<std::uint64_t> *, kByRef | kArray | kInt64)
KTVARIANT_POINTER_GETTER(getDoubleArrayPtr, PvVector<double> *, kByRef | kArray | kDouble)
KTVARIANT_POINTER_GETTER(getRxObjectPtrArrayPtr, PvVector<KtRxObject *> *,
                         kByRef | kArray | kRxObjectPtr)

#define KTVARIANT_ARRAY_GETTER(NAME, TYPE, STORED, TAG)                                            \
    const PvVector<TYPE> &KtVariant::NAME() const                                                  \
    {                                                                                              \
        if (m_type != (TAG))                                                                       \
            typeMismatch();                                                                        \
        return reinterpret_cast<const PvVector<TYPE> &>(                                           \
                *static_cast<const PvVector<STORED> *>(slot()));                                   \
    }

KTVARIANT_ARRAY_GETTER(getStringArray, KtString, KtString, kArray | kString)
KTVARIANT_ARRAY_GETTER(getBoolArray, bool, bool, kArray | kBool)
KTVARIANT_ARRAY_GETTER(getInt8Array, std::int8_t, std::int8_t, kArray | kInt8)
KTVARIANT_ARRAY_GETTER(getUInt8Array, std::uint8_t, std::int8_t, kArray | kInt8)
KTVARIANT_ARRAY_GETTER(getInt16Array, std::int16_t, std::int16_t, kArray | kInt16)
KTVARIANT_ARRAY_GETTER(getUInt16Array, std::uint16_t, std::int16_t, kArray | kInt16)
KTVARIANT_ARRAY_GETTER(getInt32Array, std::int32_t, std::int32_t, kArray | kInt32)
KTVARIANT_ARRAY_GETTER(getUInt32Array, std::uint32_t, std::int32_t, kArray | kInt32)
KTVARIANT_ARRAY_GETTER(getInt64Array, std::int64_t, std::int64_t, kArray | kInt64)
KTVARIANT_ARRAY_GETTER(getUInt64Array, std::uint64_t, std::int64_t, kArray | kInt64)
KTVARIANT_ARRAY_GETTER(getDoubleArray, double, double, kArray | kDouble)
KTVARIANT_ARRAY_GETTER(getRxObjectPtrArray, KtRxObject *, KtRxObject *, kArray | kRxObjectPtr)

#define KTVARIANT_AS_ARRAY(NAME, TYPE, STORED, TAG)                                                \
    PvVector<TYPE> &KtVariant::NAME()                                                              \
    {                                                                                              \
        retag(TAG);                                                                                \
        return reinterpret_cast<PvVector<TYPE> &>(*static_cast<PvVector<STORED> *>(slot()));       \
    }

KTVARIANT_AS_ARRAY(asStringArray, KtString, KtString, kArray | kString)
KTVARIANT_AS_ARRAY(asRxObjectPtrArray, KtRxObject *, KtRxObject *, kArray | kRxObjectPtr)
KTVARIANT_AS_ARRAY(asBoolArray, bool, bool, kArray | kBool)
KTVARIANT_AS_ARRAY(asInt8Array, std::int8_t, std::int8_t, kArray | kInt8)
KTVARIANT_AS_ARRAY(asUInt8Array, std::uint8_t, std::int8_t, kArray | kInt8)
KTVARIANT_AS_ARRAY(asInt16Array, std::int16_t, std::int16_t, kArray | kInt16)
KTVARIANT_AS_ARRAY(asUInt16Array, std::uint16_t, std::int16_t, kArray | kInt16)
KTVARIANT_AS_ARRAY(asInt32Array, std::int32_t, std::int32_t, kArray | kInt32)
KTVARIANT_AS_ARRAY(asUInt32Array, std::uint32_t, std::int32_t, kArray | kInt32)
KTVARIANT_AS_ARRAY(asInt64Array, std::int64_t, std::int64_t, kArray | kInt64)
KTVARIANT_AS_ARRAY(asUInt64Array, std::uint64_t, std::int64_t, kArray | kInt64)
KTVARIANT_AS_ARRAY(asDoubleArray, double, double, kArray | kDouble)

// --- KtFieldVariant -------------------------------------------------------------------------

namespace {

bool fieldVariantIsWide(int type)
{
    return type >= KtFieldVariant::kObjectId && type <= KtFieldVariant::kBinaryData;
}

} // namespace

const KtVariant::TypeFactory *KtFieldVariant::typeFactory(int type)
{
    switch (type) {
    case kObjectId:
        return &kVariantObjectIdFactory;
    case kPoint2d:
        return &kVariantPointFactory;
    case kPoint3d:
        return &kVariantPoint3dFactory;
    case kBinaryData:
        return &kVariantBufferFactory;
    default:
        return KtVariant::typeFactory(type);
    }
}

void KtFieldVariant::setVarType(int type, int &typeField, void *slot)
{
    const int oldType = typeField;
    const TypeFactory *from = typeFactory(oldType);
    const TypeFactory *to = typeFactory(type);
    if (from != to) {
        void *oldSlot = fieldVariantIsWide(oldType) ? wideSlot() : slot;
        void *newSlot = fieldVariantIsWide(type) ? wideSlot() : slot;
        if (from)
            from->destroy(oldSlot);
        if (to)
            to->construct(newSlot);
    }
    typeField = type;
}

KtFieldVariant::KtFieldVariant()
{
    std::memset(m_wide, 0, sizeof m_wide);
}

KtFieldVariant::KtFieldVariant(const KtVariant &other) : KtFieldVariant()
{
    *this = other;
}

KtFieldVariant::KtFieldVariant(const KtFieldVariant &other) : KtFieldVariant()
{
    *this = other;
}

KtFieldVariant::~KtFieldVariant()
{
    // The base destructor no longer reaches this class's factories.
    retag(kEmpty);
}

KtFieldVariant &KtFieldVariant::operator=(const KtFieldVariant &other)
{
    if (&other == this)
        return *this;
    switch (other.m_type) {
    case kObjectId:
        setObjectId(other.getObjectId());
        break;
    case kPoint2d:
        setPoint2d(other.getPoint2d());
        break;
    case kPoint3d:
        setPoint3d(other.getPoint3d());
        break;
    case kBinaryData:
        setBinaryData(other.getBinaryData());
        break;
    default:
        if (fieldVariantIsWide(m_type))
            retag(kEmpty);
        copyVariant(other);
        break;
    }
    return *this;
}

KtFieldVariant &KtFieldVariant::operator=(const KtVariant &other)
{
    if (const auto *field = dynamic_cast<const KtFieldVariant *>(&other))
        return *this = *field;
    if (fieldVariantIsWide(m_type))
        retag(kEmpty);
    copyVariant(other);
    return *this;
}

bool KtFieldVariant::operator==(const KtFieldVariant &other) const
{
    if (!fieldVariantIsWide(m_type))
        return KtVariant::operator==(other);
    if (m_type != (other.m_type & ~(kByRef | kArray)))
        return false;
    switch (m_type) {
    case kObjectId:
        return getObjectId() == other.getObjectId();
    case kPoint2d:
        return getPoint2d().isEqualTo(other.getPoint2d());
    case kPoint3d:
        return getPoint3d().isEqualTo(other.getPoint3d());
    default: {
        const PvBinaryData &a = getBinaryData();
        const PvBinaryData &b = other.getBinaryData(); // throws for a pointer or array tag
        return a == b;
    }
    }
}

KtFieldVariant &KtFieldVariant::setObjectId(const KtDbObjectId &id)
{
    retag(kObjectId);
    *static_cast<KtDbObjectId *>(wideSlot()) = id;
    return *this;
}

KtDbObjectId KtFieldVariant::getObjectId() const
{
    if (m_type != kObjectId)
        return KtDbObjectId::kNull;
    return *static_cast<const KtDbObjectId *>(wideSlot());
}

KtFieldVariant &KtFieldVariant::setPoint2d(const KtGePoint2d &point)
{
    retag(kPoint2d);
    *static_cast<KtGePoint2d *>(wideSlot()) = point;
    return *this;
}

KtGePoint2d KtFieldVariant::getPoint2d() const
{
    if (m_type != kPoint2d)
        return KtGePoint2d(0.0, 0.0);
    return *static_cast<const KtGePoint2d *>(wideSlot());
}

KtFieldVariant &KtFieldVariant::setPoint3d(const KtGePoint3d &point)
{
    retag(kPoint3d);
    *static_cast<KtGePoint3d *>(wideSlot()) = point;
    return *this;
}

KtGePoint3d KtFieldVariant::getPoint3d() const
{
    if (m_type != kPoint3d)
        return KtGePoint3d(0.0, 0.0, 0.0);
    return *static_cast<const KtGePoint3d *>(wideSlot());
}

KtFieldVariant &KtFieldVariant::setBinaryData(const PvBinaryData &bytes)
{
    PvBinaryData copy(bytes); // bytes may be this payload
    retag(kBinaryData);
    PvBinaryData &payload = *static_cast<PvBinaryData *>(wideSlot());
    payload.clear();
    payload.swap(copy);
    return *this;
}

const PvBinaryData &KtFieldVariant::getBinaryData() const
{
    if (m_type != kBinaryData)
        typeMismatch();
    return *static_cast<const PvBinaryData *>(wideSlot());
}

#undef KTVARIANT_SCALAR_SETTER
#undef KTVARIANT_POINTER_SETTER
#undef KTVARIANT_ARRAY_SETTER
#undef KTVARIANT_INT_GETTER
#undef KTVARIANT_POINTER_GETTER
#undef KTVARIANT_ARRAY_GETTER
#undef KTVARIANT_AS_ARRAY
