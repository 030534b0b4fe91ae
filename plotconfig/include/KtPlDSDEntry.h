// One sheet of a publish job: a layout of a drawing with the page setup it is published with.
#pragma once

#include "KtPlObject.h"
#include "PvPlotConfigExport.h"

#include <cstdint>

class KtPlDSDEntryImp;

/// A sheet of a publish job (KtPlDSDData). A value: copies (construction and assignment) copy
/// every field. Texts returned stay valid until the field changes or the entry goes.
class PVPLOTCONFIG_EXPORT KtPlDSDEntry : public KtPlObject
{
    KTRX_DECLARE_CLASS(KtPlDSDEntry)
public:
    /// The kind of output a job makes. It is stored and filed as a number; only the default
    /// has a name here.
    enum SheetType : std::int32_t { kDefaultSheetType = 2 };

    /// Every text empty, no 3D setup.
    KtPlDSDEntry();
    KtPlDSDEntry(const KtPlDSDEntry &other);
    KtPlDSDEntry &operator=(const KtPlDSDEntry &other);
    ~KtPlDSDEntry() override;

    /// The drawing the sheet comes from.
    const wchar_t *dwgName() const;
    void setDwgName(const wchar_t *name);
    /// The layout of that drawing.
    const wchar_t *layout() const;
    void setLayout(const wchar_t *name);
    /// The sheet's title, which names its section in a job file.
    const wchar_t *title() const;
    void setTitle(const wchar_t *title);
    /// The page setup to publish with; empty for the layout's own.
    const wchar_t *NPS() const;
    void setNPS(const wchar_t *name);
    /// The drawing that holds that page setup; empty for the sheet's own drawing.
    const wchar_t *NPSSourceDWG() const;
    void setNPSSourceDWG(const wchar_t *name);
    bool has3dDwfSetup() const;
    void setHas3dDwfSetup(bool on);

protected:
    /// No implementation object: the caller sets one through KtPlSystemInternals. The argument
    /// is not used.
    explicit KtPlDSDEntry(KtPlSystemInternals *internals);

private:
    KtPlDSDEntryImp *imp() const;
};
