/*
 * Adds three payload kinds, a colour, an object id and a data format, to KtVariant and keeps them
 * in tableSlot() instead of the base's slot. typeFactory maps a type tag to the object that builds
 * and destroys its payload, and setVarType uses those factories to swap payloads when the tag
 * changes. The setters retag first and then assign into the live payload; the getters throw when
 * the tag differs.
 */
#include "KtTableVariant.h"

#include <cstring>
#include <new>

namespace {

static_assert(sizeof(KtCmColor) <= 64, "a colour fits the table variant's payload");
static_assert(sizeof(KtDbObjectId) <= 64, "an id fits the table variant's payload");
static_assert(sizeof(KtFormatData) <= 64, "a data format fits the table variant's payload");

// Stateless, with one instance per payload class, so setVarType can compare factory addresses to
// see whether the class changes.
template <class T> class KtTableVariantFactory final : public KtVariant::TypeFactory
{
public:
    void construct(void *slot) const override { ::new (slot) T(); }

    void destroy(void *slot) const override { static_cast<T *>(slot)->~T(); }
};

// A null id owns nothing, so destroying it is left to the trivial destructor.
const KtTableVariantFactory<KtCmColor> cmColor_factory;
const KtTableVariantFactory<KtDbObjectId> cmObjectId_factory;
const KtTableVariantFactory<KtFormatData> cmFormatData_factory;

bool tableVariantIsOwnKind(int type)
{
    // Relies on the three kinds being contiguous; a kind added outside this range would be looked
    // up in the base slot.
    return type >= KtTableVariant::kCmColor && type <= KtTableVariant::kFormatData;
}

} // namespace

const KtVariant::TypeFactory *KtTableVariant::typeFactory(int type)
{
    switch (type) {
    case kCmColor:
        return &cmColor_factory;
    case kObjectId:
        return &cmObjectId_factory;
    case kFormatData:
        return &cmFormatData_factory;
    default:
        return KtVariant::typeFactory(type);
    }
}

void KtTableVariant::invalidVariantType()
{
    throw static_cast<const wchar_t *>(L"eInvalidVariantType");
}

void KtTableVariant::setVarType(int type, int &typeField, void *slot)
{
    const int oldType = typeField;
    const TypeFactory *from = typeFactory(oldType);
    const TypeFactory *to = typeFactory(type);
    // Equal factories leave the payload alive and untouched, so setting a colour over a colour is
    // a plain assignment. Going from a colour to a base type without a factory destroys the colour
    // in tableSlot() and zeroes eight bytes of slot.
    if (from != to) {
        void *oldSlot = tableVariantIsOwnKind(oldType) ? tableSlot() : slot;
        void *newSlot = tableVariantIsOwnKind(type) ? tableSlot() : slot;
        if (from)
            from->destroy(oldSlot);
        if (to)
            to->construct(newSlot);
        else if (!tableVariantIsOwnKind(type))
            std::memset(newSlot, 0, 8);
    }
    typeField = type;
}

KtTableVariant::KtTableVariant()
{
    std::memset(m_table, 0, sizeof m_table);
}

// Delegating first gives the assignment a constructed, valid variant to replace, and lets the
// destructor run if it throws.
KtTableVariant::KtTableVariant(const KtVariant &other) : KtTableVariant()
{
    *this = other;
}

KtTableVariant::KtTableVariant(const KtTableVariant &other) : KtTableVariant()
{
    *this = other;
}

KtTableVariant::~KtTableVariant()
{
    // The base destructor no longer reaches this class's factories.
    if (typeFactory(m_type) != KtVariant::typeFactory(kEmpty))
        retag(kEmpty);
    // Also covers the types that skip the retag above, so the base destructor finds an empty
    // variant on either path.
    m_type = kEmpty;
}

KtTableVariant &KtTableVariant::operator=(const KtVariant &other)
{
    if (const auto *table = dynamic_cast<const KtTableVariant *>(&other))
        return *this = *table;
    // copyVariant handles base content, so a payload of this class is destroyed first, while its
    // tag still names its factory.
    if (tableVariantIsOwnKind(m_type))
        retag(kEmpty);
    copyVariant(other);
    return *this;
}

KtTableVariant &KtTableVariant::operator=(const KtTableVariant &other)
{
    if (&other == this)
        return *this;
    switch (other.m_type) {
    case kCmColor:
        setCmColor(other.getCmColor());
        break;
    case kObjectId:
        setObjectId(other.getObjectId());
        break;
    case kFormatData:
        setFormatData(other.getFormatData());
        break;
    default:
        if (tableVariantIsOwnKind(m_type))
            retag(kEmpty);
        copyVariant(other);
        break;
    }
    return *this;
}

KtTableVariant &KtTableVariant::setCmColor(const KtCmColor &color)
{
    KtCmColor copy(color); // color may be this payload
    retag(kCmColor);
    *static_cast<KtCmColor *>(tableSlot()) = copy;
    return *this;
}

// The reference points into this variant and holds only until its type changes or it is destroyed.
const KtCmColor &KtTableVariant::getCmColor() const
{
    if (m_type != kCmColor)
        invalidVariantType();
    return *static_cast<const KtCmColor *>(tableSlot());
}

KtTableVariant &KtTableVariant::setObjectId(const KtDbObjectId &id)
{
    const KtDbObjectId copy(id);
    retag(kObjectId);
    *static_cast<KtDbObjectId *>(tableSlot()) = copy;
    return *this;
}

const KtDbObjectId &KtTableVariant::getObjectId() const
{
    if (m_type != kObjectId)
        invalidVariantType();
    return *static_cast<const KtDbObjectId *>(tableSlot());
}

KtTableVariant &KtTableVariant::setFormatData(const KtFormatData &format)
{
    KtFormatData copy(format);
    retag(kFormatData);
    KtFormatData &payload = *static_cast<KtFormatData *>(tableSlot());
    payload.m_dataType = copy.m_dataType;
    payload.m_unitType = copy.m_unitType;
    payload.m_format = copy.m_format;
    return *this;
}

const KtFormatData &KtTableVariant::getFormatData() const
{
    if (m_type != kFormatData)
        invalidVariantType();
    return *static_cast<const KtFormatData *>(tableSlot());
}
