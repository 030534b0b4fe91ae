#pragma once

// The database's list of fields.

#include "KtDbObject.h"

class KtDbFieldListImp;
class KtDbSystemInternals;

/// The object under "ACAD_FIELDLIST" of the named-objects dictionary that lists the ids of the
/// fields placed in objects, in the order they were added and each once. Readers need the list
/// open for read, addField and removeField open for write.
class PVDATABASE_EXPORT KtDbFieldList : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbFieldList)
public:
    /// Binds a new implementation object with an empty list.
    KtDbFieldList();
    /// Constructs the base only, for a derived class that binds its own implementation.
    explicit KtDbFieldList(KtDbSystemInternals *);
    ~KtDbFieldList() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// Appends fieldId unless it is listed already.
    void addField(KtDbObjectId fieldId);
    /// Removes the first entry equal to fieldId; eOk also when it is not listed.
    Tavo::ErrorStatus removeField(KtDbObjectId fieldId) override;
    using KtDbObject::removeField;
    /// The number of entries.
    int fieldCount() const;
    /// The id at index; the null id for a negative index or one not below the count.
    KtDbObjectId getFieldAt(int index) const;

private:
    KtDbFieldListImp *imp() const;
};
