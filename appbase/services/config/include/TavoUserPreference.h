// The user-preference record: snap, grip, cursor and right-click settings of the current profile,
// and the storage of eleven profile system variables.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdint>

/// The one user-preference record, with its initial values. The system-variable table points at
/// the variable fields from the loading of the library on, so the record is never moved.
class PVAPPBASE_EXPORT TavoUserPreference
{
public:
    /// The record of the process (the same as tavoGetUserPreference).
    static TavoUserPreference &getUserPreference();

    short FILEDIA = 1;
    wchar_t POLARADDANG[250] = {}; ///< at most 249 characters and the terminator
    short XREFCTL = 1;
    short XREFNOTIFY = 1; ///< also the storage of XREFANGLE
    short PICKFIRST = 1;
    short AUTOSNAP = 63;
    short POLARMODE = 0;
    double POLARANG = 1.5707963267948966; ///< radians
    short SNAPTYPE = 0;
    short EXPERT = 1;
    short SAVETIME = 10;
    unsigned char reserved[4096] = {}; ///< not used by this library

    bool snapFlyOver = true;
    bool snapMarker = true;
    bool snapTooltips = true;
    bool apertureBox = true;
    bool markerInAllViews = false;
    bool cursorDecoration = false;
    bool gripAttraction = false;
    bool crosshair = true;
    short markerSize = 6;
    short markerThickness = 2;
    short markerColor = 1; ///< a colour index
    short gripAttractionDistance = 3;
    short rightClickTime = 250;  ///< time limit of the time-sensitive right click
    std::int32_t reserved2 = 16; ///< not used by this library
};

/// The record itself; it lives from the loading of the library and its fields' addresses are
/// constant, which lets the system-variable table point at them in its static data.
PVAPPBASE_EXPORT extern TavoUserPreference g_tavoUserPreference;

/// The user-preference record of the process.
PVAPPBASE_EXPORT TavoUserPreference &tavoGetUserPreference();
