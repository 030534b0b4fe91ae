// The device's cache of system-variable settings, entry "Environment" of its properties.
#pragma once

#include "PvGraphicsExport.h"

#include <map>
#include <memory>
#include <string>

class KtDbDatabase;

/// A value of the device's property dictionary.
class PVGRAPHICS_EXPORT PvGsPropertyValue
{
public:
    virtual ~PvGsPropertyValue();
};

/// The device's property dictionary: values by name, owned.
class PVGRAPHICS_EXPORT PvGsProperties
{
public:
    /// The value of the name, or null.
    PvGsPropertyValue *getAt(const wchar_t *name) const;
    /// Stores the value under the name, deleting the one it replaces; null removes the entry.
    void putAt(const wchar_t *name, PvGsPropertyValue *value);

private:
    std::map<std::wstring, std::unique_ptr<PvGsPropertyValue>> m_values;
};

/// The settings the records, display objects and converters read. The system-variable updates
/// of the graphics system fill them.
class PVGRAPHICS_EXPORT PvGsEnvironment : public PvGsPropertyValue
{
public:
    bool fillMode = true;
    bool zoomDispHatch = true; ///< hatches shown during real-time pan and zoom
    bool rtDisplay = true;
    bool realtimePanZoom = false; ///< a real-time pan or zoom is in progress
    bool outlineOnBackground = true;
    bool textDegrade = true;
    bool lineWeightDisplay = false; ///< LWDISPLAY, or the plot's lineweight setting
    int lwDefault = 25;             ///< LWDEFAULT
    int tileMode = 1;               ///< TILEMODE
    int enlargeFactor = 1;
    bool tableFlag = false;       ///< the plot's preview flag while plotting
    double lockedLayerFade = 0.5; ///< (100 - LAYLOCKFADECTL) / 100
    double secondFade = 0.5;
    short enhancementMode = 0;           ///< copied into g_sEnhancementMode by the view
    double ltScale = 0.0;                ///< LTSCALE
    double lineWeightDisplayScale = 1.0; ///< the lineweight display scale of the drawing
    int currentViewport = 0;             ///< CVPORT
    bool highlightEnabled = true;        ///< the device's highlight pass runs
    int imageQuality = 1;                ///< the drawing's raster image quality
    bool regenRequested = false; ///< handed to the display objects while a view drops its cache
    // Either of the raster flags hands raster images to the world draw's raster output
    // instead of letting them draw themselves.
    bool rasterImageFrames = false; ///< raster images shown by their frames only
    bool rasterImageDirect = false; ///< set with each refresh of the device's variables
};

/// The "Environment" entry of the properties; one with the defaults is stored there first when
/// there is none (or the entry is of another kind).
PVGRAPHICS_EXPORT PvGsEnvironment &PvGsEnsureEnvironment(PvGsProperties &properties);

/// The image quality of the drawing's raster variables (0 draft, 1 high); 1 when the drawing has
/// none or they cannot be read. Nothing is created.
PVGRAPHICS_EXPORT int PvGsDrawingImageQuality(KtDbDatabase *database);

/// The process-wide enhancement mode; bit 0 switches the hit tests to their 1e-10 variant and
/// the world draw to the double form of 2D records.
PVGRAPHICS_EXPORT extern short g_sEnhancementMode;
