// Carrying out a request for a file name (dialog or command line), and the DXF output options.
#pragma once

#include "KtApDocument.h"
#include "KtString.h"
#include "PvAppBaseExport.h"

class TavoFileSelectContext;

/// When set, the dialog step of a file request goes to the host application services' file
/// selection instead of the file dialog. Nothing in the system sets it.
PVAPPBASE_EXPORT extern bool g_bUseCustomSel;

/// The file-dialog flags a request carries; other bits pass unchanged to the dialog.
enum TavoFileDialogFlag : unsigned {
    kTavoFileDlgSave = 0x1,             ///< a save request
    kTavoFileDlgReadOnly = 0x2,         ///< the dialog offers the read-only choice
    kTavoFileDlgCmdLineOnly = 0x10,     ///< no dialog is tried
    kTavoFileDlgMultiple = 0x40,        ///< several names; the answer is the first
    kTavoFileDlgNoDocDefault = 0x100,   ///< a save dialog leaves an empty default name empty
    kTavoFileDlgAskAgain = 0x200,       ///< an open answer failing the name check is asked again
    kTavoFileDlgDeviceNames = 0x1000,   ///< reserved device names are accepted
    kTavoFileDlgDefaultFolder = 0x4000, ///< the default name is a folder
    kTavoFileDlgNoDefaultExt = 0x20000, ///< no default extension
    kTavoFileDlgForce = 0x80000, ///< show the dialog even when FILEDIA or a script forbids it
};

/// Carries out one file request: dialog or command line, asked until the answer is usable,
/// completed with an extension and written back into the request.
class PVAPPBASE_EXPORT TavoSelectFileUtility
{
public:
    /// The longest name or folder path a request handles, in characters without terminator.
    static const int kMaxPathChars = 1023;

    TavoSelectFileUtility() = default;
    virtual ~TavoSelectFileUtility();
    TavoSelectFileUtility(const TavoSelectFileUtility &) = delete;
    TavoSelectFileUtility &operator=(const TavoSelectFileUtility &) = delete;

    void setFileContext(TavoFileSelectContext *request) { m_pContext = request; }

    TavoFileSelectContext *fileContext() const { return m_pContext; }

    /// The whole request: -4 cancelled, 0 chosen in the dialog, else the input result of the
    /// command-line answer (RTNORMAL, or RTNOINPUT when the default was taken).
    int selectFileName();
    /// The dialog road alone: -4 cancelled or failed, -10 no dialog may be shown, 0 chosen.
    int selectFileNameFromDlg();
    /// One command-line question: 1 answered, 0 ask again, -1 cancelled.
    int selectFileNameFromCmdLin(int &inputResult);
    /// Whether the request goes to the command line.
    bool isUseCmdLin() const;
    /// The default offered on the command line: empty when the default is a folder.
    KtString getCmdLinDefFilePathName() const;
    /// Whether text is exactly "~".
    static bool isInputStrWaveChar(const wchar_t *text);
    /// The most entries an extension list is split into.
    static const int kMaxExtensions = 32;

    /// Splits a new copy of the extension list at ";" into at most 32 entries of extensions
    /// (room for kMaxExtensions), null after the last when fewer; the first entry owns the copy
    /// (delete[] it). The number of entries; without entries nothing is allocated.
    int getAllSupportExtNames(wchar_t **extensions) const;
    /// The dialog's start folder and name from the default name.
    void toSpltPathFile(bool defaultIsFolder, bool keepEmpty, KtString &folder, KtString &name,
                        wchar_t **extensions);
    /// The dialog loop.
    int selectFileNameFromDirName(KtString &name, KtString &folder);
    /// A usable start folder; false when none fits.
    bool getRealDefPath(KtString &name, KtString &folder, KtString &fullFolder);
    /// The full path of a folder ("." when empty); false when it does not fit.
    static bool getFullPathByDefDir(const wchar_t *text, KtString &fullPath);
    /// One dialog through the file dialog context.
    int setSelectedPathName(const wchar_t *caption, const wchar_t *folder, KtString &name,
                            const wchar_t *extensions);
    /// One selection through the host application services.
    int customSelectFile(const wchar_t *caption, const wchar_t *folder, const wchar_t *name,
                         const wchar_t *extensions);
    /// Completes the answer's extension from the extension list.
    void setExtNameToFile();
    /// Puts the mouse cursor back when it changed.
    static void switchToOldCursor(void *cursor);
    /// Removes a final "\" (or "/") unless the text is one character or the "\" follows ":".
    static void removeLastSlantChar(KtString &text);

    void setEntryString() {}

    int findSprtPath() { return 0; }

    void testDevNmByDefFileName() {}

private:
    TavoFileSelectContext *m_pContext = nullptr;
};

/// Asks the DXF output options on the command line: precision, binary or text, selected objects
/// only, version and preview image. The options are the active document data's DXF-out settings.
class PVAPPBASE_EXPORT TavoSaveDxfFmtUtil
{
public:
    /// The question asked next.
    enum State { kMain = 0, kAfterObjects = 1, kVersion = 2, kPreview = 3 };

    explicit TavoSaveDxfFmtUtil(KtApDocument::SaveFormat format) : m_format(format) {}

    /// The whole dialogue: true when it ended with an answer, false when cancelled or when an
    /// object selection chose nothing.
    bool selectDxfSaveFmt();
    /// Prints the current settings.
    void printfCurSetting();
    /// The version label of the utility's format.
    KtString getVersionStrFromFmt() const;
    /// The main question: -1 cancelled (or nothing selected), 0 finished, 1 go on.
    int selectDxfSaveFmtForDef();
    /// The main question after objects were selected: -1 cancelled, 0 finished, 1 go on.
    int selectDxfSaveFmtForObj();
    /// The version question: -1 cancelled, 1 go on.
    int selectDxfSaveFmtForVer();
    /// The preview question: -1 cancelled, 1 go on.
    int selectDxfSaveFmtForPrev();

    KtApDocument::SaveFormat format() const { return m_format; }

    int state() const { return m_state; }

    int precision() const { return m_precision; }

private:
    KtApDocument::SaveFormat m_format;
    int m_state = kMain;
    int m_returnState = kMain;
    short m_precision = 16;
};
