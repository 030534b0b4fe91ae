#pragma once

// One named setting of the drawing kept as text in the variable dictionary.

#include "KtDbObject.h"
#include "KtString.h"

class KtDbDictionaryVarImp;
class KtDbSystemInternals;
class KtGePoint2d;
class KtGePoint3d;

/// A setting stored under its name ("CTABLESTYLE", "SORTENTS", "OLEFRAME" ...) in the dictionary
/// "AcDbVariableDictionary" of the named-objects dictionary: the value as text and a schema
/// number that is carried but not interpreted. Getters need the object open for read, setters
/// open for write.
class PVDATABASE_EXPORT KtDbDictionaryVar : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbDictionaryVar)
public:
    /// Binds a new implementation object with an empty value and schema 0.
    KtDbDictionaryVar();
    /// Constructs the base only, for a derived class that binds its own implementation.
    explicit KtDbDictionaryVar(KtDbSystemInternals *);
    ~KtDbDictionaryVar() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    short getSchema() const;
    void setSchema(short schema);

    /// A copy of the value text.
    KtString value() const;
    // The value read as a type: false for an empty value (the argument unchanged) and for a
    // point whose coordinates cannot all be read (those read so far are kept).
    bool valueAs(int &value) const;
    bool valueAs(bool &value) const;
    bool valueAs(double &value) const;
    bool valueAs(KtGePoint2d &value) const;
    bool valueAs(KtGePoint3d &value) const;

    /// Stores text unchanged.
    void setValue(const KtString &value);
    /// "%d".
    void setValue(int value);
    /// "1" or "0".
    void setValue(bool value);
    // Six digits after the point, coordinates joined by ";". A coordinate of absolute value
    // 1e100 or more throws the wide text "OUT OF DOUBLE LIMIT" (const wchar_t*) and keeps the
    // old value.
    void setValue(double value);
    void setValue(const KtGePoint2d &value);
    void setValue(const KtGePoint3d &value);

private:
    KtDbDictionaryVarImp *imp() const;
};

class KtDbAnnotationScale;
class KtDbDatabase;

/// A new annotation scale object for the scale of that name in db, or null; the caller owns it.
PVDATABASE_EXPORT KtDbAnnotationScale *convertToAnnotationScale(const KtString &name,
                                                                KtDbDatabase *db);
