// The typed value of visual style properties and generic textures.
#pragma once

#include "KtCmColor.h"
#include "KtRxObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtGiImpVariant;

/// Empty, or one boolean, 32-bit integer, double, colour or string, or a table of named
/// variants (tables may nest). A variant owns its colour and its table; a table owns its
/// elements, so deleting a table deletes every element, recursively.
class PVDATABASE_EXPORT KtGiVariant : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtGiVariant)
public:
    enum VariantType : int {
        kUndefined = 0,
        kBoolean = 1,
        kInt = 2,
        kDouble = 3,
        kColor = 4, ///< a colour with its colour and book names
        kString = 5,
        kTable = 6 ///< named elements in the order of insertion; names are case-sensitive
    };

    KtGiVariant();
    KtGiVariant(bool value);
    KtGiVariant(int value);
    KtGiVariant(double value);
    KtGiVariant(const KtCmColor &value);
    /// A copy of the text; a null text gives the empty string.
    KtGiVariant(const wchar_t *value);
    /// A deep copy, tables included.
    KtGiVariant(const KtGiVariant &other);
    ~KtGiVariant() override;

    /// A deep copy; assigning a variant to itself leaves it unchanged.
    KtGiVariant &operator=(const KtGiVariant &other);
    /// eInvalidInput for a null object (or one that is no variant), eWrongObjectType for
    /// another runtime class, eNullPtr when the other variant has no implementation object,
    /// else eOk with a deep copy.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    /// isEquivalent of the two.
    virtual bool operator==(const KtGiVariant &other) const;

    bool operator!=(const KtGiVariant &other) const { return !(*this == other); }

    /// Same type and value (doubles compared exactly, strings exactly). Tables compare their
    /// counts (at least 1) and then only the first element of a, looked up by name in b. False
    /// when either pointer is null.
    static bool isEquivalent(const KtGiVariant *a, const KtGiVariant *b);

    VariantType type() const;

    /// Each setter releases the present value (a table with all its elements) first.
    void set(bool value);
    void set(int value);
    void set(double value);
    void set(const KtCmColor &value);
    /// A null text sets the empty string.
    void set(const wchar_t *value);

    // Readers answer the value only when the type matches, else false, 0, 0.0, a default
    // colour or an empty string; there is no conversion between kinds.
    bool asBoolean() const;
    int asInt() const;
    double asDouble() const;
    KtCmColor asColor() const;
    KtString asString() const;
    /// The double as float.
    float asFloat() const;
    /// The low 8 bits of the integer, sign-extended.
    char asChar() const;
    /// The low 8 bits of the integer.
    unsigned char asUchar() const;
    /// The low 16 bits of the integer, sign-extended.
    short asShort() const;
    /// The low 16 bits of the integer.
    unsigned short asUshort() const;
    /// The 32-bit integer as unsigned.
    unsigned int asUint() const;
    /// The 32-bit integer, sign-extended.
    long asLong() const;
    /// The 32-bit integer as unsigned.
    unsigned long asUlong() const;
    /// The 32-bit integer as an enumeration value.
    int asEnum() const;

    /// The number of elements of a table; 0 for any other type.
    int getElemCount() const;
    /// The element of that name; null when the variant is no table or has no such element. The
    /// pointer stays valid until the element is removed or the table cleared or deleted.
    KtGiVariant *getElem(const wchar_t *name) const;
    /// Copies the element of that name into value: eNotApplicable when the variant is no
    /// table, eKeyNotFound when there is no such element, else eOk.
    Tavo::ErrorStatus getElem(const wchar_t *name, KtGiVariant &value) const;
    /// Sets the element of that name to a copy of value, turning a variant of any other type
    /// into a table first; an existing element is assigned in place.
    void setElem(const wchar_t *name, const KtGiVariant &value);
    /// Removes and deletes the element of that name, if any; the table stays a table.
    void deleteElem(const wchar_t *name);
    /// The element at index, with its name in a new buffer (ktutNewString; the caller frees it
    /// with ktutDelBuffer); null, and name untouched, when the variant is no table or the index
    /// is out of range.
    KtGiVariant *getElemAt(int index, wchar_t *&name) const;
    /// As above, copying the element into value: eNotApplicable when the variant is no table,
    /// eOutOfRange for an index outside the table, eNullObjectPointer when no element is
    /// there, else eOk.
    Tavo::ErrorStatus getElemAt(int index, wchar_t *&name, KtGiVariant &value) const;

private:
    KtGiImpVariant *m_pImp;
};

/// The factory of the variant's runtime class: a new, empty variant the caller owns.
PVDATABASE_EXPORT KtRxObject *makeKtGiVariant();
