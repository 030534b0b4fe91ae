// Graphics variants: typed values, owned colours and tables of named variants.

#include "KtGiVariant.h"

#include "KtGiImpVariant.h"
#include "KtRxClass.h"
#include "KtRxDictionaryImp.h"
#include "TavoMemory.h"

#include <cstdint>

KTRX_DEFINE_CLASS(KtGiVariant, KtRxObject, L"AcGiVariant", L"VuRuVuvuvu", 0, 0, 0, makeKtGiVariant,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtGiVariantColorContainer, KtRxObject, L"KtGiVariantColorContainer",
                  L"VuRuVuvuvu", 0, 0, 0, makeKtGiVariantColorContainer, nullptr, nullptr)

KtRxObject *makeKtGiVariant()
{
    return new KtGiVariant();
}

KtRxObject *makeKtGiVariantColorContainer()
{
    return new KtGiVariantColorContainer();
}

KtGiVariantColorContainer::~KtGiVariantColorContainer() = default;

namespace {
// The table lives in the rx library's dictionary; its slots are reached directly because an
// element's position is its place among the used slots, and removals leave free slots behind.
KtRxDictionaryImp *giVariantTableImp(KtRxDictionary *table)
{
    return KtRxDictionaryImp::cast(table);
}

// The slot index of the index-th used entry; -1 when there is none.
int giVariantTableSlot(KtRxDictionaryImp *table, int index)
{
    if (!table || index < 0)
        return -1;
    int seen = 0;
    // Walks the slots in order and counts the used ones only. With slots A, free, B, index 1
    // passes A at slot 0, skips slot 1 and answers slot 2. Each lookup starts again from slot 0,
    // so its cost grows with the table.
    for (int slot = 0; slot < table->logicalLength(); ++slot) {
        if (!table->getAt(slot))
            continue;
        if (seen == index)
            return slot;
        ++seen;
    }
    return -1;
}
} // namespace

// ---- implementation -------------------------------------------------------------------------

KtGiImpVariant::~KtGiImpVariant()
{
    clearData();
}

// Gives the dictionary only when the tag and the payload agree. After setType(kTable) the tag is
// set but there is no dictionary yet, so callers must handle null even for a variant of kind
// kTable.
KtRxDictionary *KtGiImpVariant::table() const
{
    if (m_type != KtGiVariant::kTable || m_value.varType() != KtVariant::kRxObjectPtr)
        return nullptr;
    return KtRxDictionary::cast(m_value.getRxObjectPtr());
}

KtGiVariantColorContainer *KtGiImpVariant::colorContainer() const
{
    if (m_type != KtGiVariant::kColor || m_value.varType() != KtVariant::kRxObjectPtr)
        return nullptr;
    return KtGiVariantColorContainer::cast(m_value.getRxObjectPtr());
}

// Leaves the variant with a kind but no value. An int variant holding 7 that gets setType(kInt)
// answers 0 from asInt, because the fresh payload no longer matches the tag; without that reset
// the 7 would show through again, since clearData keeps plain payloads.
void KtGiImpVariant::setType(KtGiVariant::VariantType type)
{
    clearData();
    // The tag alone: the payload stays empty, so every reader finds no value of its kind.
    m_value = KtVariant();
    m_type = type;
}

// Releases what the variant owns and marks it undefined. Plain payloads such as an int stay in
// m_value; the tag alone hides them, because the readers test m_type first. Callers must set the
// new tag after this call, as it resets m_type.
void KtGiImpVariant::clearData()
{
    if (m_type == KtGiVariant::kTable || m_type == KtGiVariant::kColor) {
        KtRxObject *owned =
                m_value.varType() == KtVariant::kRxObjectPtr ? m_value.getRxObjectPtr() : nullptr;
        if (owned) {
            // Only objects of the kind the variant made are its own.
            if (m_type == KtGiVariant::kTable && KtRxDictionary::cast(owned))
                delete owned;
            else if (m_type == KtGiVariant::kColor && KtGiVariantColorContainer::cast(owned))
                delete owned;
            // The pointer is dropped so that a second clearData, from the destructor for instance,
            // cannot delete the same object again.
            m_value.setRxObjectPtr(nullptr);
        }
    }
    m_type = KtGiVariant::kUndefined;
}

// The setters for plain values share one order: release the old object, then tag, then store.
// Tagging first would make clearData look for the wrong kind of object and leave the old one
// undeleted.
void KtGiImpVariant::set(bool value)
{
    clearData();
    m_type = KtGiVariant::kBoolean;
    m_value.setBool(value);
}

void KtGiImpVariant::set(int value)
{
    clearData();
    m_type = KtGiVariant::kInt;
    m_value.setInt32(value);
}

void KtGiImpVariant::set(double value)
{
    clearData();
    m_type = KtGiVariant::kDouble;
    m_value.setDouble(value);
}

void KtGiImpVariant::set(const KtCmColor &value)
{
    // The copy is made before the old value goes, so a colour of this very variant survives.
    auto *container = new KtGiVariantColorContainer(value);
    clearData();
    m_type = KtGiVariant::kColor;
    m_value.setRxObjectPtr(container);
}

void KtGiImpVariant::set(const wchar_t *value)
{
    // A null pointer is stored as an empty string, still of kind kString. The text is copied
    // before the payload changes, because value may point into the string this variant holds.
    const KtString text(value ? value : L"");
    clearData();
    m_type = KtGiVariant::kString;
    m_value.setString(text);
}

// No reader converts between kinds: a variant holding the int 1 answers false here, and callers
// who must tell a stored false from a mismatch check type() first.
bool KtGiImpVariant::asBoolean() const
{
    if (m_type != KtGiVariant::kBoolean || m_value.varType() != KtVariant::kBool)
        return false;
    return m_value.getBool();
}

int KtGiImpVariant::asInt() const
{
    if (m_type != KtGiVariant::kInt || m_value.varType() != KtVariant::kInt32)
        return 0;
    return m_value.getInt32();
}

double KtGiImpVariant::asDouble() const
{
    if (m_type != KtGiVariant::kDouble || m_value.varType() != KtVariant::kDouble)
        return 0.0;
    return m_value.getDouble();
}

KtCmColor KtGiImpVariant::asColor() const
{
    if (const KtGiVariantColorContainer *container = colorContainer())
        return container->m_color;
    return KtCmColor();
}

KtString KtGiImpVariant::asString() const
{
    if (m_type != KtGiVariant::kString || m_value.varType() != KtVariant::kString)
        return KtString();
    return m_value.getString();
}

// The narrow readers go through asInt or asDouble and so share their kind check: asFloat on an int
// variant gives 0, not the converted number.
float KtGiImpVariant::asFloat() const
{
    return static_cast<float>(asDouble());
}

char KtGiImpVariant::asChar() const
{
    // Keeps the low 8 bits and reads them as signed: 200 becomes -56 where char is signed.
    return static_cast<char>(static_cast<std::int8_t>(asInt() & 0xff));
}

unsigned char KtGiImpVariant::asUchar() const
{
    return static_cast<unsigned char>(asInt() & 0xff);
}

short KtGiImpVariant::asShort() const
{
    return static_cast<short>(static_cast<std::int16_t>(asInt() & 0xffff));
}

unsigned short KtGiImpVariant::asUshort() const
{
    return static_cast<unsigned short>(asInt() & 0xffff);
}

unsigned int KtGiImpVariant::asUint() const
{
    return static_cast<unsigned int>(asInt());
}

long KtGiImpVariant::asLong() const
{
    return static_cast<long>(asInt());
}

unsigned long KtGiImpVariant::asUlong() const
{
    // The 32-bit reading: -1 is 4294967295, not the 64-bit maximum.
    return static_cast<unsigned long>(static_cast<std::uint32_t>(asInt()));
}

int KtGiImpVariant::asEnum() const
{
    return asInt();
}

// Counts entries, not slots, so free slots left by removals do not matter. Every other kind, and a
// table with no dictionary yet, counts as 0.
int KtGiImpVariant::getElemCount() const
{
    const KtRxDictionary *dict = table();
    return dict ? static_cast<int>(dict->numEntries()) : 0;
}

// The element stays owned by the table; the pointer is good until the element is removed or this
// variant is cleared. Overwriting the name with setElem keeps it valid, since the existing element
// is assigned in place.
KtGiVariant *KtGiImpVariant::getElem(const wchar_t *name) const
{
    const KtRxDictionary *dict = table();
    if (!dict || !name)
        return nullptr;
    return KtGiVariant::cast(dict->at(name));
}

Tavo::ErrorStatus KtGiImpVariant::getElem(const wchar_t *name, KtGiVariant &value) const
{
    if (!table())
        return Tavo::eNotApplicable;
    const KtGiVariant *elem = getElem(name);
    if (!elem)
        return Tavo::eKeyNotFound;
    return value.copyFrom(elem);
}

void KtGiImpVariant::setElem(const wchar_t *name, const KtGiVariant &value)
{
    // The dictionary refuses a null or empty key; refuse it before the variant changes kind.
    if (!name || !*name)
        return;
    // A copy first: value may be this variant or one of its own elements.
    KtGiVariant *copy = new KtGiVariant(value);
    // A variant of another kind loses its value and becomes a table. The table() test also catches
    // a kTable tag without a dictionary, which would otherwise be dereferenced below as null.
    if (m_type != KtGiVariant::kTable || !table()) {
        clearData();
        m_type = KtGiVariant::kTable;
        m_value.setRxObjectPtr(KtRxDictionaryImp::createDictionary(0, true, false, false, nullptr));
    }
    KtRxDictionary *dict = table();
    // Overwriting goes into the element already there, so it keeps its position and its address;
    // only the temporary copy is thrown away.
    if (KtGiVariant *existing = KtGiVariant::cast(dict->at(name))) {
        *existing = *copy;
        delete copy;
        return;
    }
    // Appended after the last used slot, never into a slot a removal freed, so that the
    // elements keep their order of insertion.
    KtRxDictionaryImp *imp = giVariantTableImp(dict);
    // Ids count from 1 while slots count from 0: with logicalLength 3, the last slot has id 3 and
    // the new element gets id 4. On success the table owns the copy, so the function returns
    // without deleting it.
    if (imp && imp->atKeyAndIdPut(name, static_cast<unsigned>(imp->logicalLength()) + 1, copy))
        return;
    if (!imp && !dict->atPut(name, copy))
        return;
    delete copy;
}

// Deleting a missing name does nothing. After the last removal the variant is still of kind
// kTable, with a count of 0.
void KtGiImpVariant::deleteElem(const wchar_t *name)
{
    KtRxDictionary *dict = table();
    if (!dict || !name || !dict->has(name))
        return;
    (void)dict->remove(name);
    // An emptied table gives back its free slots.
    if (dict->numEntries() == 0) {
        if (KtRxDictionaryImp *imp = giVariantTableImp(dict))
            imp->clear(true);
    }
}

// name receives a fresh copy of the key that the caller must free with ktutDelBuffer, as
// copyVariant does, while the returned element stays with the table. A refused index leaves name
// untouched, so callers set it to null first if they mean to free it regardless.
KtGiVariant *KtGiImpVariant::getElemAt(int index, wchar_t *&name) const
{
    KtRxDictionary *dict = table();
    if (!dict || index < 0 || index >= getElemCount())
        return nullptr;
    name = nullptr;
    const int slot = giVariantTableSlot(giVariantTableImp(dict), index);
    if (slot < 0)
        return nullptr;
    const wchar_t *key = dict->keyAt(static_cast<unsigned>(slot) + 1);
    if (!key)
        return nullptr;
    if (ktutNewString(key, name) != Tavo::eOk)
        return nullptr;
    return KtGiVariant::cast(dict->at(static_cast<unsigned>(slot) + 1));
}

// A kTable tag without a dictionary gives eNullObjectPointer, while a variant of another kind
// gives eNotApplicable. The copied name belongs to the caller here too, whatever copyFrom returns.
Tavo::ErrorStatus KtGiImpVariant::getElemAt(int index, wchar_t *&name, KtGiVariant &value) const
{
    if (m_type != KtGiVariant::kTable)
        return Tavo::eNotApplicable;
    if (!table())
        return Tavo::eNullObjectPointer;
    if (index < 0 || index >= getElemCount())
        return Tavo::eOutOfRange;
    const KtGiVariant *elem = getElemAt(index, name);
    if (!elem)
        return Tavo::eNullObjectPointer;
    return value.copyFrom(elem);
}

// Makes a deep copy. For plain values, strings and colours it uses the setters, which release the
// old value of the destination. Their arguments are read out of the source first, so the source
// may be an element that this release deletes.
void KtGiImpVariant::copyVariant(KtGiImpVariant &destination, const KtGiImpVariant &source)
{
    if (&destination == &source)
        return;
    switch (source.m_type) {
    case KtGiVariant::kBoolean:
        destination.set(source.asBoolean());
        return;
    case KtGiVariant::kInt:
        destination.set(source.asInt());
        return;
    case KtGiVariant::kDouble:
        destination.set(source.asDouble());
        return;
    case KtGiVariant::kColor:
        destination.set(source.asColor());
        return;
    case KtGiVariant::kString: {
        const KtString text = source.asString();
        destination.set(text.kwszPtr());
        return;
    }
    case KtGiVariant::kTable: {
        // Built aside and moved in at the end: the source may be an element of the
        // destination, which releasing the destination first would delete.
        KtGiImpVariant built;
        // Elements are added in position order, so the copy keeps the order. setElem copies each
        // element by the copy constructor, which brings nested tables back to this method.
        for (int i = 0; i < source.getElemCount(); ++i) {
            wchar_t *name = nullptr;
            const KtGiVariant *elem = source.getElemAt(i, name);
            if (elem && name)
                built.setElem(name, *elem);
            void *buffer = name;
            ktutDelBuffer(buffer);
        }
        destination.clearData();
        // An empty source leaves built undefined, and so the destination.
        destination.m_type = built.m_type;
        // The table changes hands by pointer. built must forget it in the lines after, or its
        // destructor would delete the table that destination now holds.
        destination.m_value = built.m_value;
        built.m_value.setRxObjectPtr(nullptr);
        built.m_type = KtGiVariant::kUndefined;
        return;
    }
    case KtGiVariant::kUndefined:
    default:
        destination.clearData();
        return;
    }
}

Tavo::ErrorStatus KtGiImpVariant::copyFrom(const KtGiImpVariant &other)
{
    copyVariant(*this, other);
    return Tavo::eOk;
}

// Kinds must match exactly: the int 1 and the double 1.0 are not equivalent.
bool KtGiImpVariant::isEquivalent(const KtGiImpVariant &other) const
{
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case KtGiVariant::kUndefined:
        return true;
    case KtGiVariant::kBoolean:
        return asBoolean() == other.asBoolean();
    case KtGiVariant::kInt:
        return asInt() == other.asInt();
    case KtGiVariant::kDouble: {
        // Exact, as ==: a stored value equals only itself, and a NaN equals nothing.
        const double a = asDouble();
        const double b = other.asDouble();
        return a <= b && b <= a;
    }
    case KtGiVariant::kColor:
        return asColor() == other.asColor();
    case KtGiVariant::kString:
        return asString().compare(other.asString()) == 0;
    case KtGiVariant::kTable: {
        const int count = getElemCount();
        if (count < 1 || count != other.getElemCount())
            return false;
        wchar_t *name = nullptr;
        const KtGiVariant *first = getElemAt(0, name);
        const KtGiVariant *match = name ? other.getElem(name) : nullptr;
        void *buffer = name;
        ktutDelBuffer(buffer);
        return first && match && KtGiVariant::isEquivalent(first, match);
    }
    default:
        return false;
    }
}

// ---- facade ---------------------------------------------------------------------------------

KtGiVariant::KtGiVariant() : m_pImp(new KtGiImpVariant()) {}

// Delegating to the default constructor creates m_pImp before set uses it, and because that
// constructor has finished, the destructor still frees m_pImp if set throws.
KtGiVariant::KtGiVariant(bool value) : KtGiVariant()
{
    m_pImp->set(value);
}

KtGiVariant::KtGiVariant(int value) : KtGiVariant()
{
    m_pImp->set(value);
}

KtGiVariant::KtGiVariant(double value) : KtGiVariant()
{
    m_pImp->set(value);
}

KtGiVariant::KtGiVariant(const KtCmColor &value) : KtGiVariant()
{
    m_pImp->set(value);
}

KtGiVariant::KtGiVariant(const wchar_t *value) : KtGiVariant()
{
    m_pImp->set(value);
}

KtGiVariant::KtGiVariant(const KtGiVariant &other) : KtGiVariant()
{
    KtGiImpVariant::copyVariant(*m_pImp, *other.m_pImp);
}

KtGiVariant::~KtGiVariant()
{
    delete m_pImp;
}

KtGiVariant &KtGiVariant::operator=(const KtGiVariant &other)
{
    if (this == &other)
        return *this;
    KtGiImpVariant::copyVariant(*m_pImp, *other.m_pImp);
    return *this;
}

// The class comparison is exact, so an object of a derived class is refused with eWrongObjectType.
// Copying a variant onto itself succeeds without touching it.
Tavo::ErrorStatus KtGiVariant::copyFrom(const KtRxObject *other)
{
    if (!other)
        return Tavo::eInvalidInput;
    if (other->isA() != isA())
        return Tavo::eWrongObjectType;
    const KtGiVariant *variant = KtGiVariant::cast(other);
    if (!variant)
        return Tavo::eInvalidInput;
    if (!variant->m_pImp)
        return Tavo::eNullPtr;
    if (variant == this)
        return Tavo::eOk;
    return m_pImp->copyFrom(*variant->m_pImp);
}

bool KtGiVariant::operator==(const KtGiVariant &other) const
{
    return isEquivalent(this, &other);
}

// Two null pointers are not equivalent: a missing side always gives false.
bool KtGiVariant::isEquivalent(const KtGiVariant *a, const KtGiVariant *b)
{
    if (!a || !b || !a->m_pImp || !b->m_pImp)
        return false;
    return a->m_pImp->isEquivalent(*b->m_pImp);
}

KtGiVariant::VariantType KtGiVariant::type() const
{
    return m_pImp->type();
}

void KtGiVariant::set(bool value)
{
    m_pImp->set(value);
}

void KtGiVariant::set(int value)
{
    m_pImp->set(value);
}

void KtGiVariant::set(double value)
{
    m_pImp->set(value);
}

void KtGiVariant::set(const KtCmColor &value)
{
    m_pImp->set(value);
}

void KtGiVariant::set(const wchar_t *value)
{
    m_pImp->set(value);
}

bool KtGiVariant::asBoolean() const
{
    return m_pImp->asBoolean();
}

int KtGiVariant::asInt() const
{
    return m_pImp->asInt();
}

double KtGiVariant::asDouble() const
{
    return m_pImp->asDouble();
}

KtCmColor KtGiVariant::asColor() const
{
    return m_pImp->asColor();
}

KtString KtGiVariant::asString() const
{
    return m_pImp->asString();
}

float KtGiVariant::asFloat() const
{
    return m_pImp->asFloat();
}

char KtGiVariant::asChar() const
{
    return m_pImp->asChar();
}

unsigned char KtGiVariant::asUchar() const
{
    return m_pImp->asUchar();
}

short KtGiVariant::asShort() const
{
    return m_pImp->asShort();
}

unsigned short KtGiVariant::asUshort() const
{
    return m_pImp->asUshort();
}

unsigned int KtGiVariant::asUint() const
{
    return m_pImp->asUint();
}

long KtGiVariant::asLong() const
{
    return m_pImp->asLong();
}

unsigned long KtGiVariant::asUlong() const
{
    return m_pImp->asUlong();
}

int KtGiVariant::asEnum() const
{
    return m_pImp->asEnum();
}

int KtGiVariant::getElemCount() const
{
    return m_pImp->getElemCount();
}

KtGiVariant *KtGiVariant::getElem(const wchar_t *name) const
{
    return m_pImp->getElem(name);
}

Tavo::ErrorStatus KtGiVariant::getElem(const wchar_t *name, KtGiVariant &value) const
{
    return m_pImp->getElem(name, value);
}

void KtGiVariant::setElem(const wchar_t *name, const KtGiVariant &value)
{
    m_pImp->setElem(name, value);
}

void KtGiVariant::deleteElem(const wchar_t *name)
{
    m_pImp->deleteElem(name);
}

KtGiVariant *KtGiVariant::getElemAt(int index, wchar_t *&name) const
{
    return m_pImp->getElemAt(index, name);
}

Tavo::ErrorStatus KtGiVariant::getElemAt(int index, wchar_t *&name, KtGiVariant &value) const
{
    return m_pImp->getElemAt(index, name, value);
}
