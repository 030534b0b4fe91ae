// Turns a request for a drawing into a document whose database is loaded.
#pragma once

#include "PvAppBaseExport.h"

class CKtUiPathname;
class KtDwgFileHandle;
class TavoDocData;
class TavoOpenFileCtx;

/// Opens or creates the drawing of one open context, which the caller owns (it lives on the
/// caller's stack) and hands over right after construction. Every result is a drawing-init mode
/// (PvDrawingInitMode): above 7 the drawing is ready, 7 or less it is not (0 cancelled).
class PVAPPBASE_EXPORT TavoOpenFileHelper
{
public:
    /// Characters of the name buffers the helper passes on: a name that does not fit is refused.
    static constexpr int kNameLength = 260;

    TavoOpenFileHelper() : m_pContext(nullptr) {}

    explicit TavoOpenFileHelper(TavoOpenFileCtx *context) : m_pContext(context) {}

    TavoOpenFileHelper(const TavoOpenFileHelper &) = delete;
    TavoOpenFileHelper &operator=(const TavoOpenFileHelper &) = delete;

    /// Opens fileName, or asks for a file when it is null, and builds the database; loadText
    /// goes to the database creators unchanged.
    int openDrawing(const wchar_t *fileName, bool atStartup, const wchar_t *loadText);
    /// A new drawing from templateName (null: the template rules choose).
    int createDrawingByTemplate(const wchar_t *templateName, bool atStartup, bool quickNew);
    /// The new drawing at start-up; falls back to the default drawing (11).
    int createNewDefaultDrawing();

    /// Checks the named file, or runs the open dialog when fileName is null.
    int openForFile(const wchar_t *fileName);
    /// The first drawing at application start-up: a template or the start-up dialog.
    int openForSessionStart();
    /// The drawing of NEW and QNEW: the template dialog, a typed template or the quick-new one.
    int openForNewDoc();
    /// Gives the document its name, file type and drawing-file handle for a checked file;
    /// name is a buffer of kNameLength characters that a begin-open reactor may rewrite.
    int openDrawingImp(wchar_t *name, int mode, KtDwgFileHandle *handle, TavoDocData *docData);
    /// Asks for the file to open; name receives it (kNameLength characters), handle the file's
    /// open handle when the check made one, mode the check's result. False when cancelled or
    /// the format is not supported.
    bool OpenDrawingDialog(wchar_t *name, KtDwgFileHandle *&handle, int &mode);
    /// Handles the result of a start-up or new-drawing dialog.
    int OpenStartupDialog(int mode);
    /// Binds the context's document to a just-saved file; handle receives a new handle on it
    /// (null when it cannot be opened). Always 8.
    int openToUpdDrawing(const CKtUiPathname &path, KtDwgFileHandle *&handle);

    TavoOpenFileCtx *context() const { return m_pContext; }

    void setContext(TavoOpenFileCtx *context) { m_pContext = context; }

    /// The process-wide switch: the next new drawing starts from the quick-new template.
    static void setUseQuickNewTemplate(bool use) { s_bUseQuickNewTemplate = use; }

    static bool useQuickNewTemplate() { return s_bUseQuickNewTemplate; }

private:
    TavoOpenFileCtx *m_pContext;

    static bool s_bUseQuickNewTemplate;
};
