#pragma once

// Not public: the implementation of linked data.

#include "KtDbImpObject.h"
#include "KtString.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

/// The name and description of linked data and their filing.
class PVDATABASE_EXPORT KtDbLinkedDataImp : public KtDbImpObject
{
public:
    explicit KtDbLinkedDataImp(KtDbObject *facade);
    ~KtDbLinkedDataImp() override;

    virtual Tavo::ErrorStatus clear();
    virtual bool isEmpty() const;
    virtual const wchar_t *name() const;
    virtual Tavo::ErrorStatus setName(const wchar_t *name);
    virtual const wchar_t *description() const;
    virtual Tavo::ErrorStatus setDescription(const wchar_t *description);

    /// Common object fields, then name and description; the filer's status.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Common object groups, then the "AcDbLinkedData" subclass (1 name, 300 description) when
    /// the filer is at its marker.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// Only the two strings (name, description), for the form embedded in another record.
    Tavo::ErrorStatus dwgIn(KtDbDwgFiler *filer);
    Tavo::ErrorStatus dwgOut(KtDbDwgFiler *filer) const;

private:
    KtString m_name;
    KtString m_description;
};
