// A drawing document of the shell.
#pragma once

#include "KtString.h"
#include "TavoErrorStatus.h"

#include <string>

#include "CKtUiPathname.h"
#include "CTavoDwgDoc.h"

class TavoDocData;
class TavoDocDLinkerReactor;

namespace PVUI {

/// One open drawing: owns its database, its public document, its document context and its
/// dynamic-linker reactor, keeps its names and title, and runs the document side of closing and
/// of the save question. A new document becomes the active document context at once.
class DrawingDoc : public CTavoDwgDoc
{
public:
    /// What the last save question left (saveAnswerCode).
    enum SaveAnswer : int {
        kSaveAnswerNone = 0,
        kSaveAnswerNo = 3,       ///< closed without saving
        kSaveAnswerCancelled = 4 ///< the close was cancelled
    };

    DrawingDoc();
    /// Deletes the linker reactor, the database, the document context and the public document,
    /// in that order; a database handed to SetDatabase goes with it.
    ~DrawingDoc() override;

    DrawingDoc(const DrawingDoc &) = delete;
    DrawingDoc &operator=(const DrawingDoc &) = delete;

    /// Whether doc is a drawing document that has not been deleted yet.
    static bool isLive(const CTavoDwgDoc *doc);

    KtApDocument *GetKtApDocument() const override { return m_publicDocument; }

    /// Null when the user-input module gave the document no input object.
    TavoDocContext *GetTavoDocContext() const override { return m_context; }

    void SetDatabase(KtDbDatabase *db) override { m_database = db; }

    KtDbDatabase *GetDatabase() const override { return m_database; }

    void SetDwgView(CTavoDwgView *view) override { m_view = view; }

    CTavoDwgView *GetDwgView() const override { return m_view; }

    void SetIsReadOnly(bool readOnly) override { m_readOnly = readOnly; }

    bool IsReadOnly() const override { return m_readOnly; }

    bool IsNamedDrawing() const override { return m_named; }

    void SetIsNamedDrawing(bool named) override { m_named = named; }

    void *GetFrameWindow() const override { return nullptr; }

    /// Saving runs through the framework's save operations: nothing here.
    bool SaveDocument() override { return false; }

    bool SaveDocumentAs() override { return false; }

    void SetDocumentFileType(int type) override { m_fileType = type; }

    int GetDocumentFileType() const override { return m_fileType; }

    TavoShellPosition GetFirstViewPosition() const override { return nullptr; }

    CTavoDwgView *GetNextView(TavoShellPosition &position) const override;

    /// Marks the document initialised; true.
    bool initializeDocument() override;
    /// The same for the drawing named name (not used); eOk.
    Tavo::ErrorStatus initializeDocument(const wchar_t *name);
    void uninitializeDocument() override;
    /// eNotInitializedYet when the document was never initialised, else eOk; the flag stays.
    Tavo::ErrorStatus uninitializeDocumentStatus() const;

    bool isInitialized() const override { return m_initialized; }

    void ResetDocForNextDrawing() override {}

    void CloseCurrentDwgFileHandle() override;
    void CloseCurrentDxfFileHandle() override;
    void CloseCurrentFileHandle() override;
    /// Titles the document name ("Drawing.dwg" for none) once the main frame exists.
    void UpdateDrawingCaption(const wchar_t *text) override;
    /// Null unless the name is a new file, an existing file or a folder (not a pattern).
    CKtUiPathname *GetDocumentName() const override;
    void SetDocumentName(const wchar_t *path) override;
    void SetDocumentName(const CKtUiPathname &path);
    /// The autosave name of a new or existing file, else empty.
    KtString GetAutoSaveFileName() const override;
    void SetAutoSaveFileName(const KtString &name) override;
    void SetAutoSaveFileName(const CKtUiPathname &path);
    /// The autosave path of a new or existing file, else null.
    CKtUiPathname *autoSaveFileName() const;
    /// The text of GetDocumentName, or empty.
    KtString GetDocumentNameStr() const override;
    /// Keeps title (null: empty) and hands it to the workbench's current drawing window.
    void setTitle(const wchar_t *title) override;

    const wchar_t *GetTitle() const override { return m_title.c_str(); }

    bool readInputInAppRTContext() const override { return m_readInputInApp; }

    void setReadInputInAppRTContext(bool inApp) override { m_readInputInApp = inApp; }

    KtString GetFullTitle() const override { return m_fullTitle; }

    /// Closes the drawing and deletes this document, unless a close is running already or a
    /// save question was cancelled (then only that mark is cleared).
    void OnCloseDocument() override;
    /// The folder of the drawing, the drawing's folder itself, or the working program folder.
    KtString GetDocFilePathStr() const override;

    bool IsModified() const override { return m_modified; }

    void SetModifiedFlag(bool modified) override { m_modified = modified; }

    void *getLastDimension() const override { return nullptr; }

    void setLastDimension(void *) override {}

    /// Asks whether to save a modified drawing (Yes, No, Cancel); nothing for an unmodified
    /// one. True when the document may be closed.
    bool SaveModified() override;

    /// kSaveAnswerNo after the answer No, kSaveAnswerCancelled after a cancelled close.
    int saveAnswerCode() const { return m_saveAnswer; }

    /// Whether the next OnCloseDocument closes nothing: a close runs already, or a save
    /// question was cancelled.
    bool isCloseSkipped() const;

private:
    TavoDocData *documentData() const;

    bool m_initialized = false;
    bool m_readInputInApp = false;
    KtApDocument *m_publicDocument = nullptr;
    TavoDocContext *m_context = nullptr;
    int m_fileType = 1;
    KtDbDatabase *m_database = nullptr;
    bool m_readOnly = false;
    CKtUiPathname m_documentName;
    CKtUiPathname m_autoSaveName;
    bool m_named = false;
    KtString m_fullTitle;
    std::wstring m_title;
    TavoDocDLinkerReactor *m_linkerReactor = nullptr;
    CTavoDwgView *m_view = nullptr;
    bool m_modified = false;
    int m_saveAnswer = kSaveAnswerNone;
};

} // namespace PVUI
