#pragma once

// Not public: the data and the work of a plot configuration object.

#include "KtArray.h"
#include "KtPlObjectImp.h"
#include "TavoErrorStatus.h"

#include "CStdStr.h"

class KtGeBoundBlock2d;
class KtGePoint2d;
class PvPlotConfigData;

/// Owns a copy of the record it was made from (null when made from none) with the plot-to-file
/// capability and the default file extension derived from it.
class PVPLOTCONFIG_EXPORT KtPlPlotConfigImp : public KtPlObjectImp
{
public:
    KtPlPlotConfigImp(KtPlObject *owner, const PvPlotConfigData *record);
    ~KtPlPlotConfigImp() override;

    /// Takes over other's record (when it has one), capability and extension; eInvalidInput
    /// for null.
    virtual Tavo::ErrorStatus copyFrom(const KtPlPlotConfigImp *other);
    virtual void getDescriptionFields(const wchar_t *&description, const wchar_t *&text2,
                                      const wchar_t *&text3, const wchar_t *&port,
                                      const wchar_t *&text5, const wchar_t *&text6) const;
    virtual const wchar_t *deviceName() const;
    virtual const wchar_t *fullPath() const;
    virtual int maxDeviceDPI() const;
    virtual int deviceType() const;
    virtual void getCanonicalMediaNameList(KtArray<const wchar_t *> &names) const;
    virtual void getLocalMediaName(const wchar_t *canonicalName, const wchar_t *&localName) const;
    virtual void getMediaBounds(const wchar_t *canonicalName, KtGePoint2d &paperSize,
                                KtGeBoundBlock2d &printableArea) const;
    virtual void refreshMediaNameList();
    virtual bool isPlotToFile() const;
    virtual Tavo::ErrorStatus setPlotToFile(bool on);
    virtual Tavo::ErrorStatus getDefaultFileExtension(const wchar_t *&extension) const;
    virtual int plotToFileCapability() const;
    virtual bool saveToPC3(const wchar_t *path);
    virtual PvPlotConfigData *plotConfig() const;

private:
    void deriveFileSettings();

    PvPlotConfigData *m_pRecord = nullptr;
    int m_plotToFileCapability = 0;
    CStdStr<wchar_t> m_defaultExtension;
    mutable CStdStr<wchar_t> m_fullPath; // kept so that the pointer fullPath gives stays valid
};
