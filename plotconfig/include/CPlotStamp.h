// The plot stamp of one plot configuration context: its settings, the current settings file
// and the stamp's switch.
#pragma once

#include "PvPlotConfigExport.h"

#include "CStdStr.h"
#include "PlotStampData.h"

/// One plot-stamp settings record with the operations that load it from, and save it to, the
/// current settings file. The current file and whether stamping is on are process-wide values of
/// the current profile ("Config\PlotStampFilename", "Config\PlotStampOn"); an empty or missing
/// file name means "Support/mm.pss", or "Support/Inches.pss" when the working database measures
/// in inches, below the root folder.
class PVPLOTCONFIG_EXPORT CPlotStamp
{
public:
    /// Access bits of GetCurPssAccess.
    enum Access {
        kExists = 1,
        kWritable = 4,
        kReadable = 8,
        kReadWritable = 16,
    };

    /// Results of UpDatePlotStampFromPss and SavePlotStampData.
    enum Status {
        kNoFile = 0,      ///< the file does not exist
        kNotWritable = 1, ///< the file exists but may not be written; nothing was read
        kParseFailed = 4, ///< read, but the text is not a settings file
        kLoaded = 5,      ///< read and parsed
        kSaved = 6,
        kNotSaved = 7,
    };

    /// The default record.
    CPlotStamp();
    ~CPlotStamp();
    CPlotStamp(const CPlotStamp &other) = default;
    CPlotStamp &operator=(const CPlotStamp &other);

    /// The current settings file: the stored name as stored, else the default file.
    static CStdStr<wchar_t> GetCurPssPath();
    /// The folder of the stored name, with its final separator; without one, the root folder
    /// followed by "Support/".
    static CStdStr<wchar_t> GetCurPssDir();
    /// 0 when the current file does not exist, else kExists plus the kWritable, kReadable and
    /// kReadWritable bits that apply.
    static int GetCurPssAccess();
    /// Stores the name of the current file (empty: the default file); true when stored.
    static bool SetCurPssPath(CStdStr<wchar_t> path);
    /// True only when the stored switch is an integer other than 0.
    static bool IsPrintPlotStamp();
    /// Stores the switch; a failure of the store is not reported.
    static void SetPlotStampStatas(int on);
    /// Sets strSourceDrawingName.
    static void SetSourceDrawingName(CStdStr<wchar_t> name);

    /// This stamp's own record; callers read and change it in place.
    PlotStampData *GetPlotStampData() { return &m_data; }

    const PlotStampData *GetPlotStampData() const { return &m_data; }

    /// Loads the record from the current file: kNoFile and kNotWritable leave it untouched, as
    /// does a failed read, whose status of CPssParse::ReadPssStrFromFile is passed on. Otherwise
    /// the record is reset and parsed: kLoaded, or kParseFailed with the defaults overwritten by
    /// the values read before the failure.
    int UpDatePlotStampFromPss();
    /// Writes the record to the current file: kSaved or kNotSaved.
    int SavePlotStampData();

    /// When not empty, stands for the drawing name in every stamp of the process.
    static CStdStr<wchar_t> strSourceDrawingName;

private:
    PlotStampData m_data;
};

/// The profile root of the main program, asked through its export; false, the buffer untouched,
/// when the program has none (always so on this platform).
PVPLOTCONFIG_EXPORT bool getRegCurrentProfileRoot(wchar_t *buffer, int size);
