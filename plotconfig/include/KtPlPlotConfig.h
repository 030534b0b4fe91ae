// The plot configuration object: a read-mostly view of one plot configuration record.
#pragma once

#include "KtArray.h"
#include "KtDbPlotSettings.h"
#include "KtPlObject.h"
#include "KtString.h"
#include "PvPlotConfigExport.h"

class KtGeBoundBlock2d;
class KtGePoint2d;
class KtPlPlotConfigImp;
class PvPlotConfigData;
struct KRMedia_Description;
struct KRMedia_Size;

/// Device name and type, papers and their bounds, and plot to file of one plot configuration.
/// The object works on its own copy of the record it was made from. An object made without
/// record (default constructor) has nothing to answer: texts are null, numbers 0, the device
/// type -1 and statuses eInvalidPlotInfo.
class PVPLOTCONFIG_EXPORT KtPlPlotConfig : public KtPlObject
{
    KTRX_DECLARE_CLASS(KtPlPlotConfig)
public:
    /// 0 the device cannot plot to a file, 1 it may, 2 it must.
    enum PlotToFileCapability { kNoPlotToFile = 0, kPlotToFileAllowed = 1, kMustPlotToFile = 2 };

    /// No implementation object.
    KtPlPlotConfig();
    /// A copy of record; the texts and the number are not used.
    KtPlPlotConfig(const PvPlotConfigData *record, const wchar_t *deviceName,
                   const wchar_t *mediaName, unsigned long flags);
    /// A copy of other's record.
    explicit KtPlPlotConfig(const KtPlPlotConfig *other);
    ~KtPlPlotConfig() override;

    /// eInvalidInput for null; eInvalidPlotInfo when other is no plot configuration with an
    /// implementation object; else takes over its device name, capability and extension.
    Tavo::ErrorStatus copyFrom(const KtRxObject *other) override;

    /// The six description texts of the device (pointers into the record).
    virtual void getDescriptionFields(const wchar_t *&description, const wchar_t *&text2,
                                      const wchar_t *&text3, const wchar_t *&port,
                                      const wchar_t *&text5, const wchar_t *&text6) const;
    /// The plot configuration name.
    virtual const wchar_t *deviceName() const;
    /// The device folder followed by the device name, valid until the next call.
    virtual const wchar_t *fullPath() const;
    virtual int maxDeviceDPI() const;
    /// 0 system printer, 1 device file (a name ending in ".pc5"), -1 otherwise.
    virtual int deviceType() const;
    /// Appends the canonical name of every paper; valid while the paper list is unchanged.
    virtual void getCanonicalMediaNameList(KtArray<const wchar_t *> &names) const;
    /// Points localName at the shown name of the last paper named canonicalName (case
    /// ignored); no match leaves it alone. Valid while the paper list is unchanged.
    virtual void getLocalMediaName(const wchar_t *canonicalName, const wchar_t *&localName) const;
    /// The size and printable area of the last paper named canonicalName (case ignored); no
    /// match leaves both alone.
    virtual void getMediaBounds(const wchar_t *canonicalName, KtGePoint2d &paperSize,
                                KtGeBoundBlock2d &printableArea) const;
    /// Reads the paper list again from the device's files.
    virtual void refreshMediaNameList();
    virtual bool isPlotToFile() const;
    /// eOk.
    virtual Tavo::ErrorStatus setPlotToFile(bool on);
    /// eOk, the extension without dot ("plt", "eps", or the device file's device name).
    virtual Tavo::ErrorStatus getDefaultFileExtension(const wchar_t *&extension) const;
    virtual int plotToFileCapability() const;
    /// Device files are not written: true when there is a record to write, else false.
    virtual bool saveToPC3(const wchar_t *path);
    /// The object's own record.
    virtual PvPlotConfigData *plotConfig() const;
    /// True.
    virtual bool isCustomPossible(double width, double height, bool rotated, bool printable,
                                  int units, const wchar_t *mediaName) const;
    /// Leaves the outputs alone; eOk.
    virtual Tavo::ErrorStatus matchMediaSize(double width, double height, double printableWidth,
                                             double printableHeight,
                                             KtDbPlotSettings::PlotPaperUnits units, bool rotated,
                                             int flags, const wchar_t *mediaName,
                                             KtString &canonicalName, KtString &localName,
                                             double &distance);
    /// eNotImplementedYet.
    virtual Tavo::ErrorStatus
    makeCustomMediaFromSizeDesc(KRMedia_Size *size, KRMedia_Description *description, bool rotated,
                                bool printable, const wchar_t *name, const wchar_t *localName,
                                KtString &canonicalName, KtString &newLocalName, KtString &sizeName,
                                KtString &areaName, int units, double &distance);

protected:
    explicit KtPlPlotConfig(KtPlSystemInternals *internals);

private:
    KtPlPlotConfigImp *imp() const;
};
