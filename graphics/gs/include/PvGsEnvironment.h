// The device's cache of system-variable settings, entry "Environment" of its properties.
#pragma once

#include "KtRxObject.h"
#include "PvGraphicsExport.h"

#include <map>
#include <memory>
#include <string>

class KtDbDatabase;
class KtRxDictionary;
class PvGsDeviceImpl;

/// A value of the device's property dictionary.
class PVGRAPHICS_EXPORT PvGsPropertyValue : public KtRxObject
{
public:
    // Defined here, so that the libraries that read a value have its type information.
    ~PvGsPropertyValue() override = default;
};

/// The device's property dictionary: values by name, owned. It is a sorted, case-sensitive
/// dictionary of the kernel services (eight slots at first, deleting its objects) when the
/// runtime system is started; before that the values are kept in a plain map of the same rules.
class PVGRAPHICS_EXPORT PvGsProperties
{
public:
    PvGsProperties();
    ~PvGsProperties();
    PvGsProperties(const PvGsProperties &) = delete;
    PvGsProperties &operator=(const PvGsProperties &) = delete;

    /// The value of the name, or null (also for a value of another class).
    PvGsPropertyValue *getAt(const wchar_t *name) const;
    /// Stores the value under the name, deleting the one it replaces; null removes the entry.
    void putAt(const wchar_t *name, PvGsPropertyValue *value);

    /// The kernel services' dictionary holding the values, or null when there was none to make.
    KtRxDictionary *dictionary() const { return m_pDictionary; }

private:
    KtRxDictionary *m_pDictionary = nullptr;
    std::map<std::wstring, std::unique_ptr<PvGsPropertyValue>> m_values;
};

/// The drawing settings that drawing code reads many times a frame, cached per device so that it
/// need not ask the system variables. The device refreshes them at the start of each update; a
/// new environment has the defaults below, whoever creates it.
class PVGRAPHICS_EXPORT PvGsEnvironment : public PvGsPropertyValue
{
public:
    double ltScale = 0.0;           ///< LTSCALE, the global linetype scale
    bool lineWeightDisplay = false; ///< LWDISPLAY, or the plot's print-lineweights setting
    int lineWeightDefault = 1;      ///< LWDEFAULT
    bool fillMode = false;          ///< FILLMODE is not 0
    bool realTimeDisplay = false;   ///< RTDISPLAY: raster images shown during real-time pan/zoom
    bool zoomDisplayHatch = false;  ///< ZOOMDISPHATCH; forced on while the device draws grips
    bool textDegrade = true;        ///< small text may be drawn as degraded boxes
    double lineWeightDisplayScale = 1.0; ///< the application's lineweight display scale
    bool panOrZoomActive = false;        ///< a real-time pan or zoom is running
    double layerLockFade = 0.5;          ///< (100 - LAYLOCKFADECTL) / 100, for locked layers
    double secondaryFade = 0.5;          ///< the colour factor of the second fade
    int tileMode = 1;                    ///< TILEMODE: 1 model space, 0 a layout
    int currentViewport = 0;             ///< CVPORT
    bool highlightEnabled = true;        ///< the device's highlight pass runs
    int lineWeightEnlargeFactor = 1;     ///< given to the lineweight converters
    int imageQuality = 1;                ///< the drawing's raster image quality
    bool regenRequested = false; ///< handed to the display objects while a view drops its cache
    short enhancementMode = 0;   ///< copied into g_sEnhancementMode by the view
    // Either flag hands raster images to the world draw's plot path.
    bool plotPreview = false;        ///< a plot preview is generated (also the converters' table)
    bool plotting = false;           ///< the plot manager is plotting through this device
    bool outlineOnBackground = true; ///< point records outline a brush of the background colour
};

/// The "Environment" entry of the properties; one with the defaults is stored there first when
/// there is none (or the entry is of another kind).
PVGRAPHICS_EXPORT PvGsEnvironment &PvGsEnsureEnvironment(PvGsProperties &properties);

/// The image quality of the drawing's raster variables (0 draft, 1 high); 1 when the drawing has
/// none or they cannot be read. Nothing is created.
PVGRAPHICS_EXPORT int PvGsDrawingImageQuality(KtDbDatabase *database);

/// A numeric system variable through the host's ktedGetVar: true with its value when the host
/// read it as a real, short or long; false, value unchanged, otherwise.
PVGRAPHICS_EXPORT bool PvGsReadSystemVariable(const wchar_t *name, double &value);

/// The working database of the host application services, or null.
PVGRAPHICS_EXPORT KtDbDatabase *PvGsWorkingDatabase();

/// Refreshes the device's environment (made with the defaults when missing) from the system
/// variables; a variable that cannot be read keeps its value. With a database (the given one or
/// the working one) also the lineweight display scale and the drawing's image quality. Nothing
/// for a null device.
PVGRAPHICS_EXPORT void ktgsUpdateSystemVars(PvGsDeviceImpl *device, KtDbDatabase *database);

/// The process-wide enhancement mode; bit 0 switches the hit tests to their 1e-10 variant and
/// the world draw to the double form of 2D records.
PVGRAPHICS_EXPORT extern short g_sEnhancementMode;
