// Saving a drawing: the helpers of QSAVE, SAVE and SAVEAS.
#pragma once

#include "KtApDocument.h"
#include "KtArray.h"
#include "KtDbDwgVersion.h"
#include "KtString.h"
#include "PvAppBaseExport.h"

#include <cstdint>

#include "CKtUiPathname.h"

class CTavoDwgDoc;
class KtDbDatabase;

/// One save of one database (null: the working database), made on the caller's stack;
/// doSaveFile is called once and the helper is destroyed. It chooses the target and its format
/// (dialog or command line), checks the target, writes through a temporary file beside it and
/// re-binds the document to the saved file. Every refusal answers false and leaves the document
/// and its file as they were.
class PVAPPBASE_EXPORT TavoSaveFileBaseHelper
{
public:
    typedef KtApDocument::SaveFormat SaveFormat;

    /// The file-request flags of a save.
    enum : int { kDefaultSaveFlags = 0x50705 };

    explicit TavoSaveFileBaseHelper(KtDbDatabase *db = nullptr);
    virtual ~TavoSaveFileBaseHelper();
    TavoSaveFileBaseHelper(const TavoSaveFileBaseHelper &) = delete;
    TavoSaveFileBaseHelper &operator=(const TavoSaveFileBaseHelper &) = delete;

    /// The whole save; whether the drawing was saved.
    virtual bool doSaveFile() = 0;
    /// What happens to the document after the temporary file became the target; true.
    virtual bool processDocSaveEnd(bool hadInputFile) = 0;
    /// The write of the chosen target through a temporary file; whether it was saved.
    virtual bool beginSaveFile();
    /// Renames the written temporary file onto the target and re-binds the document, or reports
    /// the failed write (the temporary file is deleted, the abort-save event fired).
    virtual bool postForSaveFile(bool written, bool hadInputFile, const wchar_t *tempName);
    /// The document's save format after a save: nothing when the format did not change, -1 when
    /// it is the document manager's default, else the chosen format.
    virtual void setDocSaveFormat();
    /// 1 for a DXF save format, 2 for the template format 62, 0 (DWG) for every other.
    virtual int getFileFormatBySaveType() const;
    /// Asks for the target's name on the command line; result is the simple status of the answer
    /// (0, -1, -4 or -15). True.
    virtual bool selectSaveFileByCmdLin(int &result);
    /// The DWG version (and the maintenance release) of the save format; any other format keeps
    /// both.
    virtual KtDb::KtDbDwgVersion getDwgVerBySaveFmt();

    /// Asks for name and format until they are acceptable; false when the user gave up.
    bool selectSaveFile();
    /// The save-name loop with a template start (format 62, no offered name); the chosen name as
    /// it stands when the loop stops, also after a cancel.
    KtString getSelectFileName(const wchar_t *caption, const wchar_t *defaultName);
    /// Empties the format, extension and filter lists and adds every offered format.
    void addAllSaveFmts();
    /// Appends format to the three lists.
    void addSaveFmt(SaveFormat format);
    /// The name offered first.
    KtString requireDefaultFileName();
    /// The offered name of a named document: its path with the extension of the format.
    KtString requireDocDefName();
    /// One file request with the lists; result is the request's answer (-1: the offered name was
    /// taken). False when cancelled.
    bool doSelectSaveFile(int &result, const wchar_t *caption, const wchar_t *defaultName);
    /// Turns the request's answer into the target path; false when the name fails its check.
    bool processSaveFilePath(int result);
    /// False, with text 1063, for a target without a file name.
    bool isSaveFileNotEmpty();
    /// The overwrite question for a typed name of an existing file; false for No.
    bool repalceExsitFile();
    /// The command-line default name of the save format.
    KtString getDefFileNameBySaveFmt();
    /// Asks for the format on the command line; false when cancelled.
    bool selectFileSaveasVerByCmdLin();
    /// Prints the format prompt with the current format.
    void doAndPrintfSaveCmdLin();
    /// The keyword and the description of the current save format.
    void acquireCurSaveTypeFmtStr(KtString &keyword, KtString &description);
    /// The password question for saving db in format; false when the user keeps the protection.
    bool testSecurityParams(KtDbDatabase *db, SaveFormat format);
    /// Writes the helper's database to name through a temporary file; whether it was saved.
    bool saveDrawing(const wchar_t *name, int fileType, KtDb::KtDbDwgVersion version);
    /// Renames tempName to target, keeping the old target as its backup when ISAVEBAK asks.
    bool renameTempFileName(const wchar_t *tempName, const wchar_t *target);
    /// Renames tempName to target, removing target first when asked.
    bool renameFile(const wchar_t *target, const wchar_t *tempName, bool removeTargetFirst);
    /// Moves target to a unique name in its folder; movedPath receives that name.
    bool hasUniqueName(const wchar_t *target, CKtUiPathname &movedPath);
    /// Turns the old target into its backup (extension "bak").
    bool hasRenameFile(const wchar_t *target);
    /// Re-binds the document to the saved file, closing its file handles first when asked.
    void closeAndReopenDrawing(bool hadInputFile, bool closeFirst);
    /// The position of the save format in the format list; -1 when absent.
    int getSaveFormatIndex() const;
    /// The format at index; 60 for an empty list, the first entry for an index outside the list
    /// or not below a non-zero count.
    SaveFormat getSaveFormatByIndex(int index, int count) const;
    /// kDefaultSaveFlags.
    int getDefaultSaveFlag() const;
    /// True when path's extension is one of extensions (joined by ";"), ignoring case.
    bool checkExtName(const CKtUiPathname &path, const wchar_t *extensions) const;
    /// True when the target is the document's own file; sets the own-file flag so.
    bool requireIsDefFile();
    /// False: no other document is asked.
    bool wasFileOpened(const wchar_t *name) const;

    void showTemplateCommentDlg() {}

    void setDatabaseComments() {}

    void updateDbXrefPaths() {}

    void getUnamedCloudeDir() {}

    void getNamedCloudeFilePath() {}

    /// Nothing is saved incrementally; true.
    bool incrementalSave() { return true; }

    void setSaveFileType(std::int32_t type) { m_saveFileType = type; }

    void setSaveFormat(SaveFormat format) { m_saveFormat = format; }

    void setOnlineRequest(std::int32_t request) { m_onlineRequest = request; }

    void setSaveToCloud(bool toCloud) { m_saveToCloud = toCloud; }

    KtDbDatabase *database() const { return m_pDatabase; }

    CTavoDwgDoc *document() const { return m_pDocument; }

    SaveFormat saveFormat() const { return m_saveFormat; }

    SaveFormat docFormat() const { return m_docFormat; }

    KtDb::KtDbDwgVersion dwgVersion() const { return m_dwgVersion; }

    std::int32_t maintenanceRelease() const { return m_maintenance; }

    const CKtUiPathname &path() const { return m_path; }

    const KtString &chosenName() const { return m_chosenName; }

    const KtString &fileName() const { return m_fileName; }

    const KtString &defaultName() const { return m_defaultName; }

    bool isOwnFile() const { return m_ownFile; }

    bool isTypedName() const { return m_typedName; }

    const KtArray<std::int32_t> &formatList() const { return m_formats; }

    const KtString &extensionList() const { return m_extensions; }

    const KtString &filterList() const { return m_filters; }

    /// 1 for the DXF formats 1, 13, 25, 37, 49, 61; 2 for 62; 0 otherwise.
    static int fileFormatOfSaveType(int format);

protected:
    KtDbDatabase *m_pDatabase;
    CTavoDwgDoc *m_pDocument;
    SaveFormat m_docFormat;
    SaveFormat m_saveFormat;
    KtDb::KtDbDwgVersion m_dwgVersion;
    std::int32_t m_maintenance;
    CKtUiPathname m_path;
    KtString m_chosenName;
    KtString m_fileName;
    KtString m_defaultName;
    bool m_ownFile;
    bool m_unnamedDefault;
    bool m_typedName;
    bool m_wasNamed;
    bool m_formatAsked;
    std::int32_t m_saveFileType;
    std::int32_t m_onlineRequest;
    KtArray<std::int32_t> m_formats;
    KtString m_extensions;
    KtString m_filters;
    bool m_saveToCloud;

    /// Steps 1-3 of a save: the active document, its view written back, both formats from the
    /// document, the was-named flag. False without a document, graphics or view.
    bool prepareSave();
    /// Steps 5-8 of a save: the protected-target alert, the password question, the 2013 notice
    /// and the write.
    bool finishSave();
    /// After a save to the target: the document's modified state, the read-only caption when it
    /// holds no file, the database's file name. checkDxfHandle makes a held DXF file handle count
    /// as a file too.
    void finishDocSaveEnd(bool checkDxfHandle);
    /// Fires the editor's save-complete event with the database and the file name, keeping the
    /// document data's database-modified value as it was before the event.
    void fireSaveComplete();
};

/// QSAVE: saves the drawing under its own name when its extension fits the save format, and asks
/// for a name otherwise.
class PVAPPBASE_EXPORT TavoQSaveFileHelper : public TavoSaveFileBaseHelper
{
public:
    using TavoSaveFileBaseHelper::TavoSaveFileBaseHelper;
    ~TavoQSaveFileHelper() override;

    bool doSaveFile() override;
    bool processDocSaveEnd(bool hadInputFile) override;

    /// The target of a quick save: the document's own file, or a new choice when its extension
    /// does not fit the format. False when the document is read-only or the choice was given up.
    bool toQuickSaveFile();
};

/// SAVE: saves the active drawing under a name chosen by the user; on the command line the typed
/// extension decides between DWG and DXF. A named drawing keeps its save format.
class PVAPPBASE_EXPORT TavoSaveFileHelper : public TavoSaveFileBaseHelper
{
public:
    using TavoSaveFileBaseHelper::TavoSaveFileBaseHelper;
    ~TavoSaveFileHelper() override;

    bool doSaveFile() override;
    bool processDocSaveEnd(bool hadInputFile) override;
    bool selectSaveFileByCmdLin(int &result) override;
    KtDb::KtDbDwgVersion getDwgVerBySaveFmt() override;

    /// TavoSaveFileBaseHelper::getSelectFileName.
    KtString getSelectFileName(const wchar_t *caption, const wchar_t *defaultName);
};

/// SAVEAS: saves under a new name and goes on with it; on the command line it asks the format
/// first (and the DXF options for a DXF format).
class PVAPPBASE_EXPORT TavoSaveAsFileHelper : public TavoSaveFileBaseHelper
{
public:
    using TavoSaveFileBaseHelper::TavoSaveFileBaseHelper;
    ~TavoSaveAsFileHelper() override;

    bool doSaveFile() override;
    bool processDocSaveEnd(bool hadInputFile) override;
    bool selectSaveFileByCmdLin(int &result) override;
};

/// Autosave: writes a 2013 DWG copy of the active drawing as <name>_pvs<five digits>.wd$ into the
/// SAVEFILEPATH folder (else the temporary folder, else the program folder). The drawing stays
/// bound to its own file and keeps its modified state.
class PVAPPBASE_EXPORT TavoAutoSaveFileHelper : public TavoSaveFileBaseHelper
{
public:
    using TavoSaveFileBaseHelper::TavoSaveFileBaseHelper;
    ~TavoAutoSaveFileHelper() override;

    bool doSaveFile() override;
    bool processDocSaveEnd(bool hadInputFile) override;
    bool beginSaveFile() override;
    bool postForSaveFile(bool written, bool hadInputFile, const wchar_t *tempName) override;
    /// The save format becomes the document format.
    void setDocSaveFormat() override;
    /// Version 31 (maintenance release 8) whatever the format; changes nothing.
    KtDb::KtDbDwgVersion getDwgVerBySaveFmt() override;
    /// 0 (DWG): an autosave is always a drawing file.
    virtual int getFileFormatBySaveType();

    using TavoSaveFileBaseHelper::getFileFormatBySaveType;

    /// Chooses the autosave file into path: the name the document recorded when it lies in the
    /// chosen folder, else a new unique one, which the document records. False without a
    /// document, a folder or a free name.
    bool generateAutoSavePath(CKtUiPathname &path);
};
