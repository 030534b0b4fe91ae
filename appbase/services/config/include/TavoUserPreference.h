// The user-preference record: snap, grip, cursor and right-click settings of the current profile,
// and the storage of eleven profile system variables.
#pragma once

#include "PvAppBaseExport.h"

#include <cstdint>

#include "IIUserPreference.h"

class MorvaConfig;

/// The one user-preference record, with its initial values. The system-variable table points at
/// the variable fields from the loading of the library on, so the record is never moved.
class PVAPPBASE_EXPORT TavoUserPreference
{
public:
    /// The record of the process (the same as tavoGetUserPreference).
    static TavoUserPreference &getUserPreference();

    /// Reads the thirteen preferences of the current profile from the process's configuration
    /// store ("UserPreference\" and the preference name, path 4). A missing key leaves its field
    /// as it is; a stored integer sets a flag when it is not 0 and gives a 16-bit field its low
    /// 16 bits; a value of any other kind counts as 0. Always true.
    bool readUserPrefFromReg();
    /// The same from the given store.
    bool readUserPrefFromReg(MorvaConfig &store);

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

/// The accessor object over the fields of the one record; it has no data of its own. Saving
/// writes into the process's configuration store and ignores a refusal.
class PVAPPBASE_EXPORT UserPreference : public IIUserPreference
{
public:
    bool SnapFlyOverEnablePreference() override;
    void SetSnapFlyOverEnablePreference(bool on) override;
    void SaveToRegSnapFlyOverEnablePreference() override;
    bool SnapMarkerPreference() override;
    void SetSnapMarkerPreference(bool on) override;
    void SaveToRegSnapMarkerPreference() override;
    bool SnapTooltipsPreference() override;
    void SetSnapTooltipsPreference(bool on) override;
    void SaveToRegSnapTooltipsPreference() override;
    bool SnapApertureBoxPreference() override;
    void SetSnapApertureBoxPreference(bool on) override;
    void SaveToRegSnapApertureBoxPreference() override;
    bool SnapMarkerDrawInAllViews() override;
    void SetSnapMarkerDrawInAllViews(bool on) override;
    void SaveToRegSnapMarkerDrawInAllViews() override;
    bool SnapShowOsnapCursorDecorationPreference() override;
    void SetSnapShowOsnapCursorDecorationPreference(bool on) override;
    void SaveToRegSnapShowOsnapCursorDecorationPreference() override;
    /// The 16-bit fields widen to int; their setters keep the low 16 bits.
    int SnapMarkerSizePreference() override;
    void SetSnapMarkerSizePreference(int size) override;
    void SaveToRegSnapMarkerSizePreference() override;
    int SnapMarkerThicknessPreference() override;
    void SetSnapMarkerThicknessPreference(int thickness) override;
    void SaveToRegSnapMarkerThicknessPreference() override;
    int SnapMarkerColorPreference() override;
    void SetSnapMarkerColorPreference(int colorIndex) override;
    void SaveToRegSnapMarkerColorPreference() override;
    bool GripsAttractionPreference() override;
    void SetGripsAttractionPreference(bool on) override;
    void SaveToRegGripsAttractionPreference() override;
    int GripsAttractionDistancePreference() override;
    void SetGripsAttractionDistancePreference(int distance) override;
    void SaveToRegGripsAttractionDistancePreference() override;
    int RClickTimeSensitiveElapseTime() override;
    void SetRClickTimeSensitiveElapseTime(int milliseconds) override;
    void SaveToRegRClickTimeSensitiveElapseTime() override;
    bool crosshairPreference() override;
    void SetcrosshairPreference(bool on) override;
    void SaveToRegcrosshairPreference() override;
    ~UserPreference() override;
};

/// The accessor object of the library, living from its loading to its unloading; the
/// configuration data manager hands it out.
PVAPPBASE_EXPORT UserPreference *tavoUserPreferenceAccessor();
