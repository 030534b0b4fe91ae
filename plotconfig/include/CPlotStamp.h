// The plot stamp of one plot configuration context: its settings, the current settings file
// and the stamp's switch.
#pragma once

#include "KtGePoint3d.h"
#include "KtGeVector3d.h"
#include "PvPlotConfigExport.h"

#include <ctime>

#include "CStdStr.h"
#include "PlotStampData.h"

class KtDbMText;
class PvPlotConfigContext;
class PvPlotConfigData;

/// What a stamp's multiline text gets before its extents are measured, in drawing units.
struct PlotStampMTextLayout
{
    /// Width factor, colour, obliquing and font codes, then the stamp text.
    CStdStr<wchar_t> contents;
    double height = 0.0;
    KtGePoint3d location;
    KtGeVector3d direction = KtGeVector3d(1.0, 0.0, 0.0);
    /// KtDbMText::AttachmentPoint: puts the text's box inside the printable area's corner.
    int attachment = 1;
    /// The printable area.
    double areaWidth = 0.0;
    double areaHeight = 0.0;
};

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

    /// The text of one field (PlotStampFieldId) with every backslash doubled, as multiline text
    /// shows one. The device name, paper size and plot scale need a record; ids that name no
    /// field give the empty text.
    CStdStr<wchar_t> ComputeFieldStr(int id, PvPlotConfigData *record) const;
    /// The enabled fields in their fixed order, each followed by ", " but the last. Unless
    /// single_line is set, a line feed stands before the fourth field.
    CStdStr<wchar_t> GetPlotStampStr(PvPlotConfigData *record) const;
    /// Puts the stamp text of the context's stamp on `mtext` in a corner of the printable area
    /// around `centre` (x and y in drawing units), with this stamp's font, height and offsets.
    /// The record, when null, is the context's. False, nothing done, without a text, a centre or
    /// a working database of the host, or with neither a record nor a context.
    bool CreatePlotStampMtext(KtDbMText *mtext, const double *centre, PvPlotConfigContext *context,
                              PvPlotConfigData *record) const;
    /// Appends the stamp text, backslashes single, as one line to the log file (logFilePath);
    /// false when nothing was logged.
    bool CreateLogFile(PvPlotConfigData *record) const;

    /// The contents, height, insertion point, direction and attachment of the stamp's text, and
    /// the printable area, from the record's print geometry (device dots per drawing unit,
    /// printable area in dots) and resolution.
    void computeMTextLayout(const double *centre, const PvPlotConfigData &record,
                            const CStdStr<wchar_t> &text, PlotStampMTextLayout &layout) const;
    /// The reference width of the laid-out text whose extents measure `width` by `height`: a
    /// whole number of printable-area lengths along the text, else five plotted heights.
    double computeMTextWidth(const PlotStampMTextLayout &layout, double width, double height,
                             const PvPlotConfigData &record) const;
    /// The log file: logfile_name with ".log" added when it does not end so, in the user's
    /// documents folder when it names no folder. Empty, so nothing is logged, when the folder it
    /// names ("\" or "/" separates) does not exist or there is no documents folder.
    CStdStr<wchar_t> logFilePath() const;
    /// "year-month-day hour:minute:second" without leading zeros.
    static CStdStr<wchar_t> dateTimeText(const std::tm &local);

    /// When not empty, stands for the drawing name in every stamp of the process.
    static CStdStr<wchar_t> strSourceDrawingName;

private:
    PlotStampData m_data;
};

/// The profile root of the main program, asked through its export; false, the buffer untouched,
/// when the program has none (always so on this platform).
PVPLOTCONFIG_EXPORT bool getRegCurrentProfileRoot(wchar_t *buffer, int size);
