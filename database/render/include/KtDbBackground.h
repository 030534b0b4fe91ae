// Backgrounds of views and viewports.
#pragma once

#include "KtDbObject.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbImpBackground;
class KtDbImpSkyBackground;

/// What a view or viewport shows behind the drawing. Abstract: the drawing database holds only
/// the sky background; the other kinds exist as graphics traits only.
class PVDATABASE_EXPORT KtDbBackground : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbBackground)
public:
    ~KtDbBackground() override;

    /// The background itself; null without implementation.
    KtGiDrawable *drawable() override;
    /// The implementation object given at construction.
    KtDbImpBackground *imp() const;

protected:
    /// Registers imp as the object's implementation and keeps it.
    explicit KtDbBackground(KtDbImpBackground *imp);

private:
    KtDbImpBackground *m_pImp;
};

/// The sky background: it only names the drawing's sun, which supplies the sky.
class PVDATABASE_EXPORT KtDbSkyBackground : public KtDbBackground
{
    KTRX_DECLARE_CLASS(KtDbSkyBackground)
public:
    /// A sky background without sun.
    KtDbSkyBackground();
    ~KtDbSkyBackground() override;

    /// Needs write access. eOk.
    Tavo::ErrorStatus setSunId(KtDbObjectId sunId);
    /// Needs read access.
    KtDbObjectId sunId() const;

    /// kSkyBackground.
    DrawableType drawableType() const override;
    /// From an object of exactly this class the whole object is copied; from any other sky
    /// background only the sun id. eOk.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;
    /// The object's own flags; sky traits make the sun open for read and close again.
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;

    /// A class version above 1 answers eMakeMeProxy.
    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    /// Without the subclass marker eOk; a marker not followed by 340 eBadDxfSequence.
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    KtDbImpSkyBackground *skyImp() const;
};
