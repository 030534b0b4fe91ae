#pragma once

// Objects that keep the persistent sub-entity names of solid histories and associative
// objects; loaded drawings keep them and write them back unchanged.

#include "KtDbObject.h"
#include "KtRxClass.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbAssocPersSubentManagerImp;
class KtDbPersSubentManagerImp;
class KtDbSystemInternals;

/// The sub-entity name records of the solid history, kept as read.
class PVDATABASE_EXPORT KtDbPersSubentManager : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbPersSubentManager)
public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// An empty manager.
    KtDbPersSubentManager();
    ~KtDbPersSubentManager() override;

    /// The object base's error, the filer's error for a record cut short, else eOk.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// eOk and nothing read when the filer is not at "AcDbPersSubentManager"; eMakeMeProxy for
    /// data that ends before its counts are met.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

protected:
    /// Only the object base, for a class that brings its own implementation.
    explicit KtDbPersSubentManager(KtDbSystemInternals *token);

private:
    KtDbPersSubentManagerImp *imp() const;
};

/// The sub-entity name records of associative objects, kept as read.
class PVDATABASE_EXPORT KtDbAssocPersSubentManager : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbAssocPersSubentManager)
public:
    /// As rxInit, with an application-name callback.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    KtDbAssocPersSubentManager();
    ~KtDbAssocPersSubentManager() override;

    /// eMakeMeProxy when the data's format version does not fit the file's version (1 below
    /// the 2013 format, 2 from it on).
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// eOk when the filer is not at "AcDbAssocPersSubentManager"; eMakeMeProxy when the data
    /// does not begin with a group 90 or ends before its counts are met.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

protected:
    explicit KtDbAssocPersSubentManager(KtDbSystemInternals *token);

private:
    KtDbAssocPersSubentManagerImp *imp() const;
};
