#pragma once

// The styles of model documentation views: section view styles and detail view styles, kept
// with all their properties and filed in DWG and DXF.

#include "KtDbObject.h"
#include "KtRxClass.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

class KtDbDetailViewStyleImp;
class KtDbModelDocViewStyleImp;
class KtDbSectionViewStyleImp;
class KtDbSystemInternals;

/// The common base: a description and the recompute mark.
class PVDATABASE_EXPORT KtDbModelDocViewStyle : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbModelDocViewStyle)
public:
    /// As rxInit, registering the class with an application-name callback; a class registered
    /// already is answered as it stands.
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// A style with the description "Imperial24".
    KtDbModelDocViewStyle();
    ~KtDbModelDocViewStyle() override;

    /// eMakeMeProxy for a class version other than 0.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// eMakeMeProxy without the subclass marker or for a class version other than 0.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

protected:
    /// Only the object base, for a class that brings its own implementation.
    explicit KtDbModelDocViewStyle(KtDbSystemInternals *token);

private:
    KtDbModelDocViewStyleImp *imp() const;
};

/// The style of section views.
class PVDATABASE_EXPORT KtDbSectionViewStyle : public KtDbModelDocViewStyle
{
    KTRX_DECLARE_CLASS(KtDbSectionViewStyle)
public:
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// A style with the default properties.
    KtDbSectionViewStyle();
    ~KtDbSectionViewStyle() override;

    /// eMakeMeProxy for a class version other than 0.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// eMakeMeProxy without the subclass marker, for a separator out of sequence or for data
    /// that ends early.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

protected:
    explicit KtDbSectionViewStyle(KtDbSystemInternals *token);

private:
    KtDbSectionViewStyleImp *imp() const;
};

/// The style of detail views.
class PVDATABASE_EXPORT KtDbDetailViewStyle : public KtDbModelDocViewStyle
{
    KTRX_DECLARE_CLASS(KtDbDetailViewStyle)
public:
    static KtRxClass *rxInit(AppNameChangeFuncPtr callback);

    /// A style with the default properties.
    KtDbDetailViewStyle();
    ~KtDbDetailViewStyle() override;

    /// eMakeMeProxy for a class version other than 0.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// eMakeMeProxy without the subclass marker, for a separator out of sequence or for data
    /// that ends early.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

protected:
    explicit KtDbDetailViewStyle(KtDbSystemInternals *token);

private:
    KtDbDetailViewStyleImp *imp() const;
};
