#pragma once

// Not public: the implementation of a table template.

#include "KtDbTableContentImp.h"
#include "KtDbTableTemplate.h"

/// The table content's data and filing; a template adds only its subclass marker to DXF.
class PVDATABASE_EXPORT KtDbTableTemplateImp : public KtDbTableContentImp
{
public:
    explicit KtDbTableTemplateImp(KtDbObject *facade);
    ~KtDbTableTemplateImp() override;

    /// The table content's groups; then, at the marker "AcDbTableTemplate", the filer's status.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    /// The table content's groups followed by 100 "AcDbTableTemplate".
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
};
