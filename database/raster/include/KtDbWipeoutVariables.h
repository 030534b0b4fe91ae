#pragma once

// The drawing-wide frame setting of wipeouts, kept under "ACAD_WIPEOUT_VARS".

#include "KtDbObject.h"

#include <cstdint>

/// Whether the frames of all wipeouts of a drawing are shown. A drawing has at most one, under
/// "ACAD_WIPEOUT_VARS" of the named objects.
class PVDATABASE_EXPORT KtDbWipeoutVariables : public KtDbObject
{
    KTRX_DECLARE_CLASS(KtDbWipeoutVariables)
public:
    KtDbWipeoutVariables();
    ~KtDbWipeoutVariables() override;

    /// The display frame is 1.
    bool showFrame() const;
    /// Needs write; stores 1 or 0.
    void setShowFrame(bool show, bool notify = true);

    /// The raw display frame: 1 shows, anything else hides.
    std::int16_t displayFrame() const { return m_displayFrame; }

    /// The drawing's object open in mode; with write it is created when missing. Null without
    /// a database, when the named objects do not open, or when it is missing for read. The
    /// caller closes it.
    static KtDbWipeoutVariables *openWipeoutVariables(KtDbDatabase *db, KtDb::OpenMode mode);

    Tavo::ErrorStatus dwgInFields(KtDbDwgFiler *filer) override;
    Tavo::ErrorStatus dwgOutFields(KtDbDwgFiler *filer) const override;
    Tavo::ErrorStatus dxfInFields(KtDbDxfFiler *filer) override;
    Tavo::ErrorStatus dxfOutFields(KtDbDxfFiler *filer) const override;

private:
    std::int16_t m_displayFrame = 0;
};
