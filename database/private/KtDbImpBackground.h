#pragma once

// Not public: the implementations of backgrounds.

#include "KtDbImpObject.h"
#include "KtDbObjectId.h"
#include "PvDatabaseExport.h"
#include "TavoErrorStatus.h"

#include <cstdint>

class KtDbDwgFiler;
class KtDbDxfFiler;

/// The implementation base of every background; it has no data of its own.
class PVDATABASE_EXPORT KtDbImpBackground : public KtDbImpObject
{
public:
    explicit KtDbImpBackground(KtDbObject *facade);
    ~KtDbImpBackground() override;
};

/// The data of a sky background: the sun it shows.
class PVDATABASE_EXPORT KtDbImpSkyBackground : public KtDbImpBackground
{
public:
    /// The class version the sky background files.
    static constexpr std::int32_t kCurrentVersion = 1;

    explicit KtDbImpSkyBackground(KtDbObject *facade);
    ~KtDbImpSkyBackground() override;

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;
    std::uint32_t setAttributes(KtGiDrawableTraits *traits) override;

    KtDbObjectId sunId() const { return m_sunId; }

    void setSunId(KtDbObjectId sunId) { m_sunId = sunId; }

private:
    KtDbObjectId m_sunId;
};
