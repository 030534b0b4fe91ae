// Fills the device and paper part of a plot configuration record from device files, driver
// configuration files and paper-modification files.
#pragma once

#include "PvDevMode.h"
#include "PvPlotConfigExport.h"
#include "PvWin32Types.h"

class CPaperInfo;
class PvPlotConfigData;

/// Reads devices and their paper lists into a record. Every operation that takes a record works
/// on the parser's own record when given null, and answers false when both are null. Files that
/// are missing read as empty texts and zeros. Operations that ask system printers do nothing here
/// and answer true.
class PVPLOTCONFIG_EXPORT PvPlotConfigParser
{
public:
    /// Borrows record for its whole life.
    explicit PvPlotConfigParser(PvPlotConfigData *record);
    ~PvPlotConfigParser();

    PvPlotConfigParser(const PvPlotConfigParser &) = delete;
    PvPlotConfigParser &operator=(const PvPlotConfigParser &) = delete;

    /// Fills the record with the fixed PDF device on A4 that every ".pc5" file stands for (its
    /// content is not read); the name, the paper list and the paper-modification file stay.
    /// True when a file exists at path.
    bool readPc5File(const wchar_t *path, PvPlotConfigData *record);
    /// Writes nothing; true.
    bool writePc5File(const wchar_t *path, const PvPlotConfigData *record);
    /// Makes the system printer of that name the record's device (kind 1, the system's plot
    /// driver, its location as the port). False, the record untouched, when the print server
    /// lists no printer of that name.
    bool getDataFromSystemPrinter(const wchar_t *printerName, PvPlotConfigData *record,
                                  DEVMODEW *devMode);
    /// The paper list of a ".pc5" device that is not a system printer, or of the default
    /// plotter (printerType 3); other devices keep their list and answer true.
    bool readPapersInfo(PvPlotConfigData *record);
    /// Empties the paper list, reads it from the driver configuration files and applies the
    /// paper-modification file. False, nothing changed, for the device "None" or no name.
    bool readPapersInfoFromPc5Driver(PvPlotConfigData *record);
    bool readPapersInfoFromSystemPrinter(PvPlotConfigData *record, int flags);
    void prasePaperInfoMethod0(DEVMODEW *devMode, void *names, PvPlotConfigData *record);
    void prasePaperInfoForQueryPaper(DEVMODEW *devMode, void *names, PvPlotConfigData *record);
    /// Modifies, adds and hides papers as the record's paper-modification file says; false
    /// when the record names none.
    bool updatePapersInfoFromPmpFile(PvPlotConfigData *record);
    /// The device's largest paper and its paper list from the driver configuration file the
    /// record names and the paper file that file names.
    bool readPapersInfoFromDriverCfg(PvPlotConfigData *record);
    /// Nothing to give on this platform: false.
    bool getDevNamesMode(void *&devNames, void *&devMode, const PvPlotConfigData *record);
    /// The paper's size and printable area from the device's capabilities; with apply, the
    /// record's current paper too. True.
    bool getPapersAreaFromHdcDevice(HDC dc, const DEVMODEW *devMode, CPaperInfo &paper, bool apply,
                                    PvPlotConfigData *record);
    /// The same at the record's resolution, the corners placed from the physical offsets; the
    /// record does not change. True.
    bool getPapersAreaFromHdcDevice1(HDC dc, CPaperInfo &paper, const PvPlotConfigData *record);
    bool getDataByPrinterName(const wchar_t *printerName, PvPlotConfigData *record);

private:
    PvPlotConfigData *use(PvPlotConfigData *record) const { return record ? record : m_record; }

    PvPlotConfigData *m_record;
};

/// The folder of the driver configuration files, ending in "/", copied into buffer (size
/// characters); empty when it does not fit.
PVPLOTCONFIG_EXPORT void getPlotDriverCfgPath(wchar_t *buffer, int size);

/// Up to eight hexadecimal digits into result, the most significant first. False for a longer
/// text (result untouched) or at the first character that is no digit, when result holds the
/// digits before it in their final places.
PVPLOTCONFIG_EXPORT bool HexToDec(const wchar_t *text, int &result);
