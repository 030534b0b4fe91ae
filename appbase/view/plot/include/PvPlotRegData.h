// The settings of the last plot of model space and of a layout, kept in the configuration store
// so that the print dialog can offer them again.
#pragma once

#include "PvAppBaseExport.h"

class CRegKey;
class PvPlotConfigData;

/// The key path of a space below the current profile's root: "\Config\Previous plot
/// settings\Model" for model space, "...\Layout" for a layout.
PVAPPBASE_EXPORT const wchar_t *ktplotRegDataRootLocation(bool modelSpace);
/// Names key after the profile root and the path of the space; true when it could be opened.
PVAPPBASE_EXPORT bool ktplotRegKey(CRegKey &key, bool modelSpace);

/// Reads the 31 stored values into record in their fixed order. False at the first value that
/// cannot be read, the values before it already in the record; false for a null record. The
/// key is closed in every case.
PVAPPBASE_EXPORT bool readPlotRegData(PvPlotConfigData *record, CRegKey &key);
/// Stores the 31 values of record in their fixed order and formats ("%0.4f" for lengths and
/// scales, "%f" for the offsets, "%d" for the integers and switches). False at the first value
/// that cannot be stored, or for a null record. The key is closed in every case.
PVAPPBASE_EXPORT bool writePlotRegData(const PvPlotConfigData *record, CRegKey &key);

/// The reader and writer on the key of a space; false without the key.
PVAPPBASE_EXPORT bool ktplotRegDataRead(PvPlotConfigData *record, bool modelSpace);
PVAPPBASE_EXPORT bool ktplotRegDataWrite(const PvPlotConfigData *record, bool modelSpace);
PVAPPBASE_EXPORT bool readModelSpacePlotRegData(PvPlotConfigData *record);
PVAPPBASE_EXPORT bool writeModelSpacePlotRegData(const PvPlotConfigData *record);
PVAPPBASE_EXPORT bool readPaperSpacePlotRegData(PvPlotConfigData *record);
PVAPPBASE_EXPORT bool writePaperSpacePlotRegData(const PvPlotConfigData *record);

/// Replaces the heap string name (freed and allocated by the base-layer heap) with the stored
/// device name of the space; false, name unchanged, when none can be read.
PVAPPBASE_EXPORT bool ktplotGetPreviousConfigNameFromReg(wchar_t *&name, bool modelSpace);

/// Stores the switch "IsSaveLayout" as "1" for a value that is not 0, else "0".
PVAPPBASE_EXPORT void writeSaveLayoutRegValue(int saveLayout);
/// Whether "IsSaveLayout" holds "1". When it cannot be read, "0" is stored and the answer is
/// false.
PVAPPBASE_EXPORT bool readSaveLayoutRegValue();
