// The camera entity.
#pragma once

#include "KtDbEntity.h"
#include "KtRxClass.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbCameraImp;
class KtDbSystemInternals;

/// A camera kept with its common entity properties only; its listing (LIST) adds the camera
/// settings of the named view it stands for when it has one. Nothing of its own is filed.
class PVDATABASE_EXPORT KtDbCamera : public KtDbEntity
{
    KTRX_DECLARE_CLASS(KtDbCamera)
public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    KtDbCamera();
    ~KtDbCamera() override;

    /// Needs write access: the common entity fields, then the filer's status.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    /// The common entity fields, then the filer's status.
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

protected:
    /// Only the entity base, for a class that brings its own implementation.
    explicit KtDbCamera(KtDbSystemInternals *token);

private:
    KtDbCameraImp *imp() const;
};
