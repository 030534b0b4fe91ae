// The file-level steps of opening a drawing (checking a name, opening a drawing-file handle,
// asking about read-only access, reporting failures) and the template rules: where templates
// are looked for, how a template name is verified, which template is the default and how the
// last one used is remembered.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"
#include "TavoErrorStatus.h"

class CKtUiPathname;
class CTavoDwgDoc;
class KtDwgFileHandle;
class TavoOpenFileCtx;

/// The result of every step of opening or creating a drawing. Above kInitShareDenied the
/// drawing is ready.
enum PvDrawingInitMode : int {
    kInitCancelled = 0,      ///< the user cancelled; nothing is reported
    kInitFailed = 1,         ///< invalid or unreadable file, or any other failure
    kInitNotFound = 2,       ///< the file does not exist
    kInitAccessDenied = 3,   ///< the file cannot be opened for the requested access
    kInitInUse = 4,          ///< sharing violation: the file is held by someone else
    kInitUnsupported = 5,    ///< unsupported file format
    kInitObsolete = 6,       ///< a drawing format too old to read directly
    kInitShareDenied = 7,    ///< share read access or demand-load refused; like a cancel
    kInitDwgReady = 8,       ///< a DWG or DWT is open; its handle waits in the document data
    kInitDxf = 9,            ///< a DXF file was chosen
    kInitDwf = 10,           ///< a DWF file was chosen
    kInitNewDrawing = 11,    ///< a new drawing (from a template or from defaults)
    kInitNeedsRecovery = 12, ///< the file needs recovery
    kInitStartupDialog = 13, ///< the start-up dialog is to be shown
    kInitTemplateChosen = 14 ///< a template was chosen in the template dialog
};

/// The static steps of opening drawings and of choosing templates.
class PVAPPBASE_EXPORT TavoOpenDwgFileUtil
{
public:
    /// The characters (with the terminator) of the name buffers of the open road; a longer
    /// name is refused, never cut.
    static constexpr int kNameBufferLength = 260;
    /// The characters (with the terminator) of a typed template or path answer.
    static constexpr int kPathBufferLength = 1024;

    TavoOpenDwgFileUtil() = delete;

    // ---- Opening ----

    /// Full check of a file to open: name cleaned and resolved, handle opened (DWG, DWT) or the
    /// DXF kept open, the read-only question asked, failures reported when showMessages is
    /// true. name is a null-terminated buffer that may lose enclosing quotes in place. The
    /// fourth argument is not read. recover is read and written back.
    static int CheckFileValidity(TavoOpenFileCtx *context, wchar_t *name, KtDwgFileHandle *&handle,
                                 bool unused, bool showMessages, bool &recover);
    /// Cleans a typed name (enclosing quotes removed in place), checks it and resolves it
    /// against the working folder into path, adding the first of "dwg;dxf;dwt" when no
    /// extension matches. False (text 1204 when showMessage is true) for a refused name.
    static bool evalPath(CKtUiPathname &path, wchar_t *name, bool showMessage);
    /// The full path of a parsed, existing name; the two flags change nothing for an existing
    /// file.
    static void evalFullPath(const CKtUiPathname &path, KtString &fullName, bool flag1, bool flag2);
    /// True for the extension DWG or DWT (any case); isTemplate tells DWT.
    static bool CheckFileType(const wchar_t *name, bool &isTemplate);
    /// Opens a drawing-file handle on name (share read when readOnly); a drawing-init mode.
    /// failure, when given, gets the status of a failed open (eOk when the handle opened).
    static int CreateFileHandle(const wchar_t *name, bool readOnly, KtDwgFileHandle *&handle,
                                Tavo::ErrorStatus *failure = nullptr);
    /// Whether name is read as a DXF file: its extension is DXF (any case), or the file is a
    /// binary DXF under another extension.
    static bool isDxfFile(const wchar_t *name);
    /// Adds the first of extensions to path when none of them matches, unless path names a
    /// binary DXF file as it is.
    static void addOpenExtension(CKtUiPathname &path, const wchar_t *extensions);
    /// Why the drawing fullName could not be read, for the user: a format newer than 2013, one
    /// older than R13, a password, or a damaged file with the name of status.
    static KtString refusedDrawingReason(const wchar_t *fullName, Tavo::ErrorStatus status,
                                         bool dxf);
    /// Tells the user that the drawing fullName could not be opened and why (status is the
    /// database's answer, dxf whether the file was read as DXF): a message box naming the file
    /// with the reason, unless a script runs, and the same as a line of the command line.
    static void promptRefusedDrawing(const wchar_t *fullName, Tavo::ErrorStatus status, bool dxf);
    /// The command-line lines of the refusals told since the last call, which empties them. An
    /// open writes into the command line of the document it makes, and that document goes when
    /// the open fails: the shell writes these lines again where the user is once it has gone.
    static KtString takeRefusedDrawingLines();
    /// CreateFileHandle with the read-only question (asked with displayName when ask is true);
    /// readOnly is set when the user agrees to open read-only.
    static int CreateFileHandleByUI(const wchar_t *name, KtDwgFileHandle *&handle,
                                    const wchar_t *displayName, bool ask, bool &readOnly);
    /// Closes the handle on 1, 5 and 6; turns 7 into 0; answers the mode.
    static int postProcCreateFileHandleByUI(int mode, KtDwgFileHandle *&handle);
    /// Whether to open read-only; yes without asking when ask is false.
    static bool askOpenReadOnly(bool ask, const wchar_t *displayName, int mode,
                                bool readOnlyRequested);
    /// Keeps a DXF file open in the document data with the requested access.
    static void verifyFileReadOnly(TavoOpenFileCtx *context, const wchar_t *name, bool readOnly);
    /// The in-use question: the name, plus text 1215 when read-only was requested or the mode is
    /// 3 or 4.
    static void formatFileOpenRightsMsg(KtString &text, const wchar_t *name, int mode,
                                        bool readOnlyRequested);
    /// Reports an obsolete format (mode 6) of name.
    static void promptErrorMsg(int mode, const wchar_t *name);
    /// The messages after a check; answers the mode it leaves in mode.
    static int postProcOpenDrawing(int &mode, const wchar_t *fullName, const wchar_t *name,
                                   bool showMessages, const CKtUiPathname &path, bool &recover);
    /// Opens a file named in a dialog or by the shell.
    static int OpenAllFormatDrawing(TavoOpenFileCtx *context, const wchar_t *name,
                                    KtDwgFileHandle *&handle);
    /// Builds the database of document through the creators: 0 on success, -1 on failure.
    static int CreateDatabase(CTavoDwgDoc *document, int mode, const wchar_t *loadText);
    /// The step before an open or new drawing replaces the drawing of context's document (null:
    /// the active document): in single-document mode a modified drawing is offered for saving
    /// first. 8 lets the open go on; 0 when the user cancels.
    static int ProcessSaveDrawing(TavoOpenFileCtx *context = nullptr);

    // ---- System variables and environment ----

    /// FILEDIA; 1 when it cannot be read.
    static int GetFileDia();
    /// Sets FILEDIA; the status of the setter (0 when set).
    static int SetFileDia(int value);
    /// MEASUREINIT; 1 when it cannot be read.
    static int GetMeasureinit();
    /// Always 1: the start-up dialog is skipped.
    static int SkipStartupDialog();
    /// Always 0.
    static int HasStartupScript();
    /// Always 0.
    static int HasMenuLispRuning();
    /// Always 0.
    static int HasNamedPlotStyles();
    /// Whether a script application runs.
    static bool HasScriptRuning();
    /// Does nothing.
    static void UpdateScreen();

    // ---- Templates and default names ----

    /// Writes the next default drawing name (Drawing1.dwg, Drawing2.dwg, ...) into buffer of
    /// length characters and answers buffer. When not even the number and extension fit, the
    /// buffer holds as much of the plain pattern as fits and the answer is null.
    static wchar_t *GenerateDefaultDrawingName(wchar_t *buffer, int length);
    /// name relative to the templates folder; when that file does not exist, relative to the
    /// templates folder beside the program.
    static void defaultTemplatePath(CKtUiPathname &path, const wchar_t *name);
    /// Opens templateName read-only into the document data's pending handle; 11 for an empty
    /// template, 8 when opened (remembered as the last template when remember is true).
    static int openTemplate(TavoOpenFileCtx *context, const wchar_t *templateName, bool remember);
    /// Verifies name as a template and test-opens it; on success fullName is the resolved name.
    /// invalid is set on failure.
    static bool testTemplatePathByOpen(KtString &fullName, const wchar_t *name, bool &invalid,
                                       bool showMessages);
    /// True when name is non-empty and an existing file.
    static bool verifyQuickNewTemplate(const wchar_t *name);
    /// The last template used for a new drawing, or the default template.
    static KtString GetPreviousTemplate();
    /// Remembers a non-empty name as the last template.
    static void SetPreviousTemplate(const wchar_t *name);
    /// "MORVA.dwt" when MEASUREINIT is 0, else "MORVAiso.dwt".
    static KtString GetDefTemplate();
    /// Asks for a template in the file dialog; the result of the file request (0 chosen, -4
    /// cancelled, -10 ask on the command line).
    static int selectTemplateDialog(KtString &name);
    /// Asks for a template on the command line; true when a template or "none" was chosen.
    static bool OpenTemplateForCmdLine(TavoOpenFileCtx *context);
};

/// The drawing-init mode of a failure status (1 for statuses without a mode of their own).
PVAPPBASE_EXPORT int mapErrorStatusToDrawingInitMode(Tavo::ErrorStatus status);
/// Shows text in a message box; the answer (6 Yes). The other arguments are not used.
PVAPPBASE_EXPORT int PrintMessage(const wchar_t *text, unsigned int type, unsigned int helpId);
/// Shows text in a message box.
PVAPPBASE_EXPORT void WrongMessage(const wchar_t *text);
/// Compares two counted strings under the current locale after folding case: below, at or above
/// zero.
PVAPPBASE_EXPORT int ssicoll(const wchar_t *a, int lengthA, const wchar_t *b, int lengthB);
/// Does nothing.
PVAPPBASE_EXPORT void pvdbFindFile();

/// Whether name is usable as a template: fullName gets the checked full path, resolvedName
/// (when not null) the name as resolved in the templates folder. An empty name or "." sets
/// invalid (no template) and answers false.
PVAPPBASE_EXPORT bool ktdbVerifyTemplateName(const wchar_t *name, bool &invalid, bool showMessages,
                                             KtString &fullName, KtString *resolvedName);
/// The templates folder of the configuration.
PVAPPBASE_EXPORT void GetTemplateDir(KtString &dir);
/// The templates folder with a final separator; empty stays empty.
PVAPPBASE_EXPORT void GetTemplatePath(KtString &dir);
/// The bundled templates folder of the program.
PVAPPBASE_EXPORT void GetTemplateDirInModuleDir(KtString &dir);
/// The bundled support folder of the program.
PVAPPBASE_EXPORT void GetSupportDirInModuleDir(KtString &dir);
