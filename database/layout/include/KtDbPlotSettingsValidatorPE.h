#pragma once

// Where the plot settings validator gets its devices, media and style sheets from.

#include "KtArray.h"
#include "KtRxObject.h"
#include "KtString.h"

/// Lists the plot devices, the media of one device and the plot style sheets.
class PVDATABASE_EXPORT KtDbPlotSettingsValidatorPE : public KtRxObject
{
public:
    /// One medium of a device; sizes and margins in its own units (0 inches, 1 millimetres,
    /// 2 pixels). Copied as an object.
    struct psvPaperInfo
    {
        KtString canonicalName;
        KtString localeName;
        unsigned short paperSizeId = 0;
        double width = 0.0;
        double height = 0.0;
        double leftMargin = 0.0;
        double topMargin = 0.0;
        double rightMargin = 0.0;
        double bottomMargin = 0.0;
        int units = 1;
    };

    /// Appends device names. eOk.
    virtual Tavo::ErrorStatus getDeviceList(KtArray<KtString> &deviceList) = 0;
    /// Appends the media of the device; eOk or why they could not be listed.
    virtual Tavo::ErrorStatus getMediaList(const KtString &deviceName,
                                           KtArray<psvPaperInfo> &mediaList) = 0;
    /// Appends style-sheet file names. eOk.
    virtual Tavo::ErrorStatus getPlotStyleSheetList(KtArray<KtString> &styleSheetList) = 0;
};
