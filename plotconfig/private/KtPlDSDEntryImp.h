#pragma once

// Not public: the fields of one sheet of a publish job.

#include "KtPlDSDEntry.h"
#include "KtPlObjectImp.h"
#include "KtString.h"
#include "TavoErrorStatus.h"

/// The fields of a KtPlDSDEntry, with the two that only job files reach: the original sheet
/// path and the plot-port value.
class PVPLOTCONFIG_EXPORT KtPlDSDEntryImp : public KtPlObjectImp
{
public:
    explicit KtPlDSDEntryImp(KtPlObject *owner = nullptr) : KtPlObjectImp(owner) {}

    ~KtPlDSDEntryImp() override;

    /// Copies every field of other; eInvalidInput for null.
    virtual Tavo::ErrorStatus copyFrom(const KtPlDSDEntryImp *other);
    virtual const wchar_t *dwgName() const;
    virtual void setDwgName(const wchar_t *name);
    virtual const wchar_t *layout() const;
    virtual void setLayout(const wchar_t *name);
    virtual const wchar_t *title() const;
    virtual void setTitle(const wchar_t *title);
    virtual const wchar_t *NPS() const;
    virtual void setNPS(const wchar_t *name);
    virtual const wchar_t *NPSSourceDWG() const;
    virtual void setNPSSourceDWG(const wchar_t *name);
    virtual bool has3dDwfSetup() const;
    virtual void setHas3dDwfSetup(bool on);
    virtual int hasPlotPort() const;
    virtual void setHasPlotPort(int value);
    virtual const wchar_t *orgSheetPath() const;
    virtual void setOrgSheetPath(const wchar_t *path);

private:
    KtString m_dwgName;
    KtString m_layout;
    KtString m_title;
    KtString m_NPS;
    KtString m_NPSSourceDWG;
    KtString m_orgSheetPath;
    bool m_has3dDwfSetup = false;
    int m_hasPlotPort = 0;
};
