// The state of one request to open or create a drawing in a document.
#pragma once

#include "KtString.h"
#include "PvAppBaseExport.h"

#include <cstdint>

class CKtUiPathname;
class CTavoDwgDoc;
class KtDwgFileHandle;
class TavoDocData;

/// One open or new-drawing request for a document: its flags, the template a new drawing starts
/// from and what the document held before, so that a failed open can put it back. The
/// class-wide values remember the open dialog's last folder and name, the quick-new template of
/// this run and the number of the last default drawing name.
class PVAPPBASE_EXPORT TavoOpenFileCtx
{
public:
    /// The flag bits of a request.
    enum Flags : std::uint32_t {
        kAlwaysSet = 0x1,
        kReadOnly = 0x2,        ///< requested, or accepted in the read-only question
        kPrevNoHandle = 0x4,    ///< the previous drawing had no drawing-file handle
        kTemplateSet = 0x8,     ///< a template was given or chosen
        kNoTemplate = 0x10,     ///< the new drawing starts from defaults
        kQuickNew = 0x20,       ///< use the quick-new template
        kNamedDrawing = 0x40,   ///< the document gets a real file name
        kIsTemplateFile = 0x80, ///< the chosen file is a template (extension DWT)
        kInteractive = 0x100,   ///< interactive request
        kShowMessages = 0x200,  ///< show messages and questions
        kRecover = 0x400        ///< the drawing is to be recovered
    };

    /// What updateCaption refreshes.
    enum UpdCaptionType : int {
        kCaptionReadOnlyRefresh = 0, ///< the caption of a read-only document
        kCaptionRestorePrev = 1,     ///< the previous drawing's caption
        kCaptionNewName = 2          ///< the caption of the drawing just named
    };

    /// A request for document (null: the shell's active document).
    TavoOpenFileCtx(CTavoDwgDoc *document, bool readOnly, bool interactive);
    ~TavoOpenFileCtx();

    TavoOpenFileCtx(const TavoOpenFileCtx &) = delete;
    TavoOpenFileCtx &operator=(const TavoOpenFileCtx &) = delete;

    // ---- Fields ----

    CTavoDwgDoc *document() const { return m_pDocument; }

    std::uint32_t flags() const { return m_flags; }

    void setFlags(std::uint32_t flags) { m_flags = flags; }

    bool hasFlag(std::uint32_t bits) const { return (m_flags & bits) != 0; }

    void setFlag(std::uint32_t bits, bool on)
    {
        if (on)
            m_flags |= bits;
        else
            m_flags &= ~bits;
    }

    bool isReadOnly() const { return hasFlag(kReadOnly); }

    bool isInteractive() const { return hasFlag(kInteractive); }

    /// The template a new drawing starts from; never null.
    KtString *templateName() const { return m_pTemplateName; }

    void setTemplateName(const wchar_t *name);

    /// The drawing-file handle the document held when the request started, or null.
    KtDwgFileHandle *prevHandle() const { return m_pPrevHandle; }

    /// The document's name when the request started, or null.
    CKtUiPathname *prevPath() const { return m_pPrevPath; }

    // ---- Operations ----

    void updateCaption(int type);
    static KtString getQNewTemplate();
    static void setQNewTemplate(const wchar_t *name);
    /// The document closes its handles; the request starts from defaults and is unnamed; the
    /// document is named name; the previous handle is closed.
    void prepareNewDrawing(const wchar_t *name);
    /// Names the document name (the first of "dwg;dxf;dwt" added when no extension matches);
    /// false for a name that is not usable as a drawing path.
    bool setNewDrawingName(const wchar_t *name);
    void setNewDrawingPath(const CKtUiPathname &path);
    /// Closes the previous file handle when there is one.
    void closePrev();
    /// The document closes its file handles; read-only and named follow the arguments.
    void detachCurDocWithHandle(bool readOnly, bool named);
    void resetDocForNextDrawing();
    /// The document data's pending handle moves into the request; the document's name is
    /// copied as the previous path.
    void savePrevDocInfo();
    /// Puts the previous file handle back into the active document data.
    void restoreToPrevDocHandle();
    /// Closes the previous handle when the previous path names the same file as path.
    void closePrevDocPathMatch(const CKtUiPathname &path);
    /// Copies the template name into out, taking the quick-new template first when
    /// fromQuickNew is true; answers out.
    KtString &getTemplateName(KtString &out, bool fromQuickNew);
    /// Asks for the template of a new drawing into buffer of length characters: 0 cancelled,
    /// 11 from defaults, 14 a template was chosen.
    int getNewDrawingTemplateNameUI(wchar_t *buffer, int length);
    /// Runs the template dialog: 0 when a choice was made (possibly "none"), else the result of
    /// the file request.
    int selectTemplateByDialog();
    void syncTemplateName(const wchar_t *name);
    void verifyTemplate(const wchar_t *name);
    void verifyQNewTemplate();
    void applyQNewTemplate();
    /// A new, empty default-named drawing; the result of building its database.
    int createDefaultDrawing();
    /// Closes the previous handle when it names the same file as path; the template-file flag
    /// from the extension of fullName; the extension is DWG or DWT.
    bool syncPreOpenPathState(const CKtUiPathname &path, const wchar_t *fullName);
    /// 2 when path does not exist; otherwise fullName is its full path, the previous handle is
    /// closed when it is the same file, the template-file flag follows; 8.
    int syncToEvalPathState(const CKtUiPathname &path, KtString &fullName, bool flag);
    /// Acts on the mode of a start-up or new-drawing dialog; name is a buffer of length
    /// characters that receives the drawing name.
    int syncToOpenDocState(int mode, TavoDocData *docData, wchar_t *name, int length = 260);
    /// CheckFileValidity with this request's flags; the recover flag is stored back.
    int checkFileValidateByOpen(wchar_t *name, KtDwgFileHandle *&handle);

    // ---- Class-wide values ----

    /// The quick-new template of this run.
    static KtString m_strTemplateName;
    /// The folder and base name of the last named drawing.
    static KtString m_strLastDrawingDir;
    static KtString m_strLastDrawingName;
    /// The number of the last default drawing name handed out.
    static int m_nUntitledDocNum;

private:
    /// Reports a name that does not fit into the caller's buffer (shown when messages are on);
    /// kInitFailed.
    int refuseName() const;

    std::uint32_t m_flags;
    CTavoDwgDoc *m_pDocument;
    KtString *m_pTemplateName;
    KtDwgFileHandle *m_pPrevHandle;
    CKtUiPathname *m_pPrevPath;
};
