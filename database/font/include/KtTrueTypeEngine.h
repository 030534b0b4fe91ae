#pragma once

// The TrueType engine that the font table asks, under "TT_FONT_ENGINE", for TrueType fonts.

#include "KtFont.h"
#include "KtRxObject.h"
#include "PvDatabaseExport.h"

/// Creates TrueType font objects from a file and a descriptor.
class PVDATABASE_EXPORT KtTrueTypeEngine : public KtRxObject
{
    KTRX_DECLARE_CLASS(KtTrueTypeEngine)
public:
    ~KtTrueTypeEngine() override;
    /// A new font (one reference, the caller's) or null.
    virtual KtFont *createFont(const KtString &path, PvTtfDescriptor &descriptor) = 0;
};

/// The engine over the graphics module's TrueType fonts, reached through the host's internal
/// services.
class PVDATABASE_EXPORT KtTrueTypeEngineFT : public KtTrueTypeEngine
{
    KTRX_DECLARE_CLASS(KtTrueTypeEngineFT)
public:
    /// The process's engine, made by the library's start-up and destroyed by its shut-down.
    static KtTrueTypeEngineFT *m_s_pTTEngFT;

    ~KtTrueTypeEngineFT() override;
    KtFont *createFont(const KtString &path, PvTtfDescriptor &descriptor) override;
};
