// The accessor interface of the user preferences.
#pragma once

#include "PvAppBaseExport.h"

/// Reads, changes and saves each user preference of the current profile. Getters answer the
/// record's value, setters change only the record, and the SaveToReg operations write the
/// current value into the configuration store.
class PVAPPBASE_EXPORT IIUserPreference
{
public:
    virtual bool SnapFlyOverEnablePreference() = 0;
    virtual void SetSnapFlyOverEnablePreference(bool on) = 0;
    virtual void SaveToRegSnapFlyOverEnablePreference() = 0;
    virtual bool SnapMarkerPreference() = 0;
    virtual void SetSnapMarkerPreference(bool on) = 0;
    virtual void SaveToRegSnapMarkerPreference() = 0;
    virtual bool SnapTooltipsPreference() = 0;
    virtual void SetSnapTooltipsPreference(bool on) = 0;
    virtual void SaveToRegSnapTooltipsPreference() = 0;
    virtual bool SnapApertureBoxPreference() = 0;
    virtual void SetSnapApertureBoxPreference(bool on) = 0;
    virtual void SaveToRegSnapApertureBoxPreference() = 0;
    virtual bool SnapMarkerDrawInAllViews() = 0;
    virtual void SetSnapMarkerDrawInAllViews(bool on) = 0;
    virtual void SaveToRegSnapMarkerDrawInAllViews() = 0;
    virtual bool SnapShowOsnapCursorDecorationPreference() = 0;
    virtual void SetSnapShowOsnapCursorDecorationPreference(bool on) = 0;
    virtual void SaveToRegSnapShowOsnapCursorDecorationPreference() = 0;
    virtual int SnapMarkerSizePreference() = 0;
    virtual void SetSnapMarkerSizePreference(int size) = 0;
    virtual void SaveToRegSnapMarkerSizePreference() = 0;
    virtual int SnapMarkerThicknessPreference() = 0;
    virtual void SetSnapMarkerThicknessPreference(int thickness) = 0;
    virtual void SaveToRegSnapMarkerThicknessPreference() = 0;
    virtual int SnapMarkerColorPreference() = 0;
    virtual void SetSnapMarkerColorPreference(int colorIndex) = 0;
    virtual void SaveToRegSnapMarkerColorPreference() = 0;
    virtual bool GripsAttractionPreference() = 0;
    virtual void SetGripsAttractionPreference(bool on) = 0;
    virtual void SaveToRegGripsAttractionPreference() = 0;
    virtual int GripsAttractionDistancePreference() = 0;
    virtual void SetGripsAttractionDistancePreference(int distance) = 0;
    virtual void SaveToRegGripsAttractionDistancePreference() = 0;
    virtual int RClickTimeSensitiveElapseTime() = 0;
    virtual void SetRClickTimeSensitiveElapseTime(int milliseconds) = 0;
    virtual void SaveToRegRClickTimeSensitiveElapseTime() = 0;
    virtual bool crosshairPreference() = 0;
    virtual void SetcrosshairPreference(bool on) = 0;
    virtual void SaveToRegcrosshairPreference() = 0;
    virtual ~IIUserPreference() = default;
};
