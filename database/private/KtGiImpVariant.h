#pragma once

// Not public: the data of graphics variants and the holder of a variant's colour.

#include "KtCmColor.h"
#include "KtGiVariant.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "KtVariant.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtRxDictionary;

/// The owned holder of a variant's colour, kept in the general variant as a runtime object.
class PVDATABASE_EXPORT KtGiVariantColorContainer : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiVariantColorContainer)
public:
    KtGiVariantColorContainer() = default;

    explicit KtGiVariantColorContainer(const KtCmColor &color) : m_color(color) {}

    ~KtGiVariantColorContainer() override;

    KtCmColor m_color;
};

/// The factory of the colour holder's runtime class: a holder of the default colour.
PVDATABASE_EXPORT KtRxObject *makeKtGiVariantColorContainer();

/// The type tag and payload of a graphics variant. Colours and tables live in the general
/// variant as owned runtime objects: a KtGiVariantColorContainer, or an unsorted,
/// case-sensitive KtRxDictionary that deletes its KtGiVariant elements.
class PVDATABASE_EXPORT KtGiImpVariant
{
public:
    KtGiImpVariant() = default;
    virtual ~KtGiImpVariant();
    KtGiImpVariant(const KtGiImpVariant &) = delete;
    KtGiImpVariant &operator=(const KtGiImpVariant &) = delete;

    KtGiVariant::VariantType type() const { return m_type; }

    /// Releases the value and stores the tag alone: readers then answer their defaults and a
    /// table tag without a dictionary reads as an empty table.
    void setType(KtGiVariant::VariantType type);
    /// Releases the owned colour holder or table; the type becomes kUndefined.
    void clearData();
    /// A deep copy of source into destination (tables element by element).
    static void copyVariant(KtGiImpVariant &destination, const KtGiImpVariant &source);
    /// copyVariant from other; eOk.
    Tavo::ErrorStatus copyFrom(const KtGiImpVariant &other);
    /// Same type and value; tables by their counts and first element.
    bool isEquivalent(const KtGiImpVariant &other) const;

    void set(bool value);
    void set(int value);
    void set(double value);
    void set(const KtCmColor &value);
    void set(const wchar_t *value);

    bool asBoolean() const;
    int asInt() const;
    double asDouble() const;
    KtCmColor asColor() const;
    KtString asString() const;
    float asFloat() const;
    char asChar() const;
    unsigned char asUchar() const;
    short asShort() const;
    unsigned short asUshort() const;
    unsigned int asUint() const;
    long asLong() const;
    unsigned long asUlong() const;
    int asEnum() const;

    int getElemCount() const;
    KtGiVariant *getElem(const wchar_t *name) const;
    Tavo::ErrorStatus getElem(const wchar_t *name, KtGiVariant &value) const;
    void setElem(const wchar_t *name, const KtGiVariant &value);
    void deleteElem(const wchar_t *name);
    KtGiVariant *getElemAt(int index, wchar_t *&name) const;
    Tavo::ErrorStatus getElemAt(int index, wchar_t *&name, KtGiVariant &value) const;

private:
    /// The payload object when the variant is a table held in a dictionary; else null.
    KtRxDictionary *table() const;
    /// The payload object when the variant is a colour held in its container; else null.
    KtGiVariantColorContainer *colorContainer() const;

    KtGiVariant::VariantType m_type = KtGiVariant::kUndefined;
    KtVariant m_value;
};
