// Free functions the print and page-setup dialogs call around a plot: page setup and plot record
// copies, checks of typed names and numbers, lists of device and plot style files, the plot file
// name, and the drawing or layout to plot.
#pragma once

#include "KtDbObjectId.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

#include <set>

#include "CStdStr.h"

class CStringArray;
class CWnd;
class KtDbDatabase;
class KtDbPlotSettings;
class KtPlDSDData;
class KtPlDSDEntry;
class KtPlPlotConfig;
class KtPlPlotInfo;
class KtPlPlotProgressDialog;
class KtString;
class PvPlotConfigData;

/// The sorted list of device and printer names the dialogs fill.
using PvPlotNameSet = std::set<CStdStr<wchar_t>>;

/// Copies record into settings, through the host's plot settings validator where it checks a
/// value and through the page setup's implementation otherwise. Nothing for a null argument or
/// without a validator.
PVAPPBASE_EXPORT void copyPlotDataToPlotSettings(const PvPlotConfigData *record,
                                                 KtDbPlotSettings *settings);
/// Fills record from the device settings names (through the active document's plot
/// configuration parser) and then from settings itself. Nothing without that context.
PVAPPBASE_EXPORT void initPlotConfigDataFromPlotSettings(const KtDbPlotSettings *settings,
                                                         PvPlotConfigData *record);
/// A fresh record of the named device copied into settings, when the device can be read.
PVAPPBASE_EXPORT void getPrinterInfoToPlotSettings(const wchar_t *deviceName,
                                                   KtDbPlotSettings *settings);
/// Copies record into the current layout and into the page setup of the plot settings
/// dictionary that the layout names, when there is one.
PVAPPBASE_EXPORT void savePlotDataToCurLayout(const PvPlotConfigData *record);

/// Whether name may name a page setup or layout: 1 to 255 characters, no leading space, and none
/// of the space or the punctuation ! " # $ % & ' ( ) * + , - . / : ; < = > ? @ [ \ ] ^ { | } ~.
PVAPPBASE_EXPORT bool isValidname(const wchar_t *name);
/// Whether text is a plain decimal number: digits with at most one point, and a leading minus
/// when allowMinus. With trim, blanks anywhere are dropped first. value (when given) is set to 0
/// and receives the number on success. Texts of 512 characters or more are cut there.
PVAPPBASE_EXPORT bool strIsValidReal(const wchar_t *text, bool allowMinus, bool trim,
                                     double *value);

/// Adds the ".pc5" files (any case) of folder, which ends with "/", and of its sub-folders to
/// list: with withFolder the files of folder itself with folder before their names, all others
/// by name alone. Folders whose names start with "." and links to folders are not entered.
PVAPPBASE_EXPORT void getPc5FileList(const wchar_t *folder, PvPlotNameSet &list, bool withFolder);
/// Appends the colour-dependent (".ctb") or named (".stb") plot style tables of the print style
/// folder, as the working database's plot style mode asks, by file name. Nothing without a
/// working database.
PVAPPBASE_EXPORT void getPlotStyleSheetList(CStringArray &list);
/// The plot file extension of record's configuration: ".pdf" for "DWG To PDF.pc5", ".dwf" for
/// "DWF6 ePlot.pc5", both ignoring case. False, extension unchanged, otherwise.
PVAPPBASE_EXPORT bool getPlotFileExtnameByPlotConfig(KtString &extension,
                                                     const PvPlotConfigData *record);
/// The extension without point ("plt"; "eps" for the virtual EPS plotter; the device name for a
/// file-only device) and whether the named device plots to a file. False without the active
/// document's plot configuration context or when the device cannot be read.
PVAPPBASE_EXPORT bool getPlotToFileAndExtnameByPlotterName(CStdStr<wchar_t> deviceName,
                                                           CStdStr<wchar_t> &extension,
                                                           bool &plotToFile);
/// Makes the folder of fileName when it does not exist, and gives a name without extension (or
/// ending in ".") the plot file extension of record's configuration.
PVAPPBASE_EXPORT void validateOutputFileName(KtString &fileName, const PvPlotConfigData *record);
/// The layout of database named name (exact comparison); the null id for none.
PVAPPBASE_EXPORT KtDbObjectId getLayoutByName(KtDbDatabase *database, const wchar_t *name);
/// Reads a ".dxf", ".dwg" or ".dwt" file into database, making an empty one when it is null (the
/// caller owns it, also when reading fails). eInvalidFileExtension for other names, database
/// untouched; the reader's status when reading fails.
PVAPPBASE_EXPORT Tavo::ErrorStatus readDbByDocName(CStdStr<wchar_t> fileName,
                                                   KtDbDatabase *&database);

// Entry points of the plot programming interface that this system offers without a job behind
// them.

/// Does nothing.
PVAPPBASE_EXPORT void getPrinterList(PvPlotNameSet &list);
/// Makes no dialog: null.
PVAPPBASE_EXPORT KtPlPlotProgressDialog *
ktplCreatePlotProgressDialog(CWnd *parent, bool modal, int sheets,
                             bool (*callback)(KtPlPlotProgressDialog *), bool cancelAll);
/// True; does nothing else.
PVAPPBASE_EXPORT bool initPublishPlotInfoFromEntry(KtPlPlotInfo *plotInfo,
                                                   KtPlPlotConfig *plotConfig, KtPlDSDEntry *entry,
                                                   KtDbDatabase *database);
/// Does nothing.
PVAPPBASE_EXPORT void ktplPublishExecute(KtPlDSDData *data, KtPlPlotConfig *plotConfig,
                                         bool background);
