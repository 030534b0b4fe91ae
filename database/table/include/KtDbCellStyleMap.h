#pragma once

// The cell styles a table style carries through drawings of the older formats, by name.

#include "KtDbObject.h"
#include "KtRxClass.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbCellStyleMapImp;
class KtDbSystemInternals;

/// A list of named cell styles, each a whole format record with its id, class and name. A table
/// style saved in a format older than 2010 files copies of its cell styles in one of these and
/// takes them back when the drawing is loaded; the map itself offers nothing but its filing.
class PVDATABASE_EXPORT KtDbCellStyleMap : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbCellStyleMap)
public:
    /// As rxInit, registering the class with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// Binds a new implementation object with an empty entry list.
    KtDbCellStyleMap();
    /// Constructs the base only, for a derived class that binds its own implementation.
    explicit KtDbCellStyleMap(KtDbSystemInternals *);
    ~KtDbCellStyleMap() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    KtDbCellStyleMapImp *imp() const;
};
