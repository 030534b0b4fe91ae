#pragma once

// Not public: the implementation of the field list.

#include "KtArray.h"
#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

/// The ids of the listed fields and a flag that is carried through DWG and not interpreted.
class PVDATABASE_EXPORT KtDbFieldListImp : public KtDbImpObject
{
public:
    explicit KtDbFieldListImp(KtDbObject *facade);
    ~KtDbFieldListImp() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

    /// Appends fieldId unless it is listed already.
    void addField(KtDbObjectId fieldId);
    /// Removes the first entry equal to fieldId (later ones move down); eOk also when it is
    /// not listed. Through the object protocol this takes the field off the list.
    Tavo::ErrorStatus removeField(KtDbObjectId fieldId) override;
    using KtDbImpObject::removeField;
    int fieldCount() const;
    /// The null id for a negative index or one not below the count.
    KtDbObjectId getFieldAt(int index) const;

    bool flag() const { return m_flag; }

    void setFlag(bool flag) { m_flag = flag; }

private:
    KtArray<KtDbObjectId> m_fieldIds{0, 8};
    bool m_flag = false;
};
