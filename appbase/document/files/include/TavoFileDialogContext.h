// One file dialog for a file-name request: the filter text the dialog shows, the folder and name
// it starts with, the filter it preselects, and the chosen path, file name, filter and paths.
#pragma once

#include "KtArray.h"
#include "KtString.h"
#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include <map>
#include <vector>

/// A plain record built on the caller's stack: the caller fills the request fields, runs
/// selectFileNameFromDlg and reads the answer fields.
class PVAPPBASE_EXPORT TavoFileDialogContext
{
public:
    /// Characters of the filter buffer, terminator included.
    static constexpr int kFilterBufferSize = 2049;
    /// Characters of the current-folder buffer, terminator included.
    static constexpr int kCurDirBufferSize = 1024;
    /// Characters of the save and the open dialogs' file buffers, terminator included.
    static constexpr int kSaveFileBufferSize = 512;
    static constexpr int kOpenFileBufferSize = 16384;
    /// Characters of the file-title buffer, terminator included.
    static constexpr int kFileTitleBufferSize = 1024;
    /// Text ids of the filter-name map remembered when the extensions' filter text is built.
    static constexpr int kMaxRememberedTextIds = 32;

    /// Orders the filter-name map's extensions by their characters.
    struct KeyLess
    {
        bool operator()(const KtString &a, const KtString &b) const { return a.compare(b) < 0; }
    };

    using FilterNameMap = std::map<KtString, unsigned int, KeyLess>;

    /// Fills the filter-name map when it is empty.
    TavoFileDialogContext();
    /// Frees the extension copy.
    ~TavoFileDialogContext();
    TavoFileDialogContext(const TavoFileDialogContext &) = delete;
    TavoFileDialogContext &operator=(const TavoFileDialogContext &) = delete;

    /// Builds the filter text, the dialog folder and the starting name, then shows the dialog.
    /// Always -1; m_dlgResult tells a chosen file (1) from a cancelled or refused dialog.
    int selectFileNameFromDlg();
    /// parseFileFilter followed by the end-of-list conversion.
    void setupFileFilterLst(wchar_t *extensions, const wchar_t *filterList);
    /// The ";;"-joined filter text of filterList (descriptions joined by "|") for extensions
    /// (";"-joined; lower-cased in place and cut after its first entry). False for a null
    /// argument or a text that does not fit the filter buffer (the buffer is then emptied).
    bool parseFileFilter(wchar_t *extensions, const wchar_t *filterList);
    /// Every "|" in the filter buffer becomes a terminator and two terminators end the text.
    void diposeFilterEOS();
    /// The ";;"-joined filter text of the extensions alone (lower-cased in place and cut after
    /// the first entry); nothing for null. Extensions whose entries do not fit are left out.
    void getFilterNamesFromExts(wchar_t *extensions);
    /// Writes one extension's description and pattern, each terminated, at out (moved past
    /// them) before end. An extension of the filter-name map whose text id is in usedIds
    /// writes nothing; a new one is added to usedIds (up to kMaxRememberedTextIds). 0, or -1
    /// when the entry does not fit (nothing written).
    int parseFileType(const wchar_t *extension, wchar_t *&out, const wchar_t *end,
                      std::vector<unsigned int> &usedIds);
    /// first below second, and second the last index of a text of length characters.
    static bool isValidIndex(int first, int second, int length);
    /// The process's current folder, or the initial folder without a final "\" when it is set.
    void acquireCurrentDlgDir();
    /// Completes the default file name (below).
    void acquireDlgInitFileName();
    /// The 1-based filter to preselect: index + 1 for a given index other than -1, else the
    /// pattern of the filter buffer that matches the default name's extension, else 1.
    int getFileDlgFltIdx(const int *index);
    /// Shows the file dialog and takes its answer. -1.
    int showFileDlgToSelectFile();
    /// The same standard dialog.
    int showCustomDlgToSelectFile();
    int showDeriveFileDlgToSelectFile();
    /// "dwg" -> "Drawing (*.dwg)", "dxf" -> "DXF (*.dxf)" as main string-module text ids.
    static void initFilerNamesMap();

    /// Receives every chosen path; caller-owned; may be null.
    KtArray<KtString> *m_pFileNames = nullptr;
    KtString m_dialogCaption;
    KtString m_initialDir;
    KtString m_defFileName;
    /// Extensions without dots joined by ";"; the first is the default extension.
    KtString m_extNameLst;
    /// The chosen full path (out).
    KtString m_pathName;
    /// Descriptions joined by "|", one per extension; may be empty.
    KtString m_fileFilterLst;
    /// Carried for the caller.
    KtString m_dialogName;
    /// The folder given to the dialog.
    KtString m_dialogDir;
    KtString m_reserved;
    /// The chosen file name without folder (out).
    KtString m_fileTitle;
    wchar_t m_filterBuf[kFilterBufferSize];
    /// The lower-cased extension list cut after its first entry; malloc'ed, owned.
    wchar_t *m_pExtCopy = nullptr;
    /// File-dialog flags of the request.
    int m_flags = 0;
    /// In: the 0-based filter to preselect (-1 none); out: the filter left selected (-1 for
    /// the entry of all kinds together).
    int m_filterIndex = -1;
    /// The filter list starts with an entry of all its kinds together.
    bool m_allKindsFirst = false;
    /// 1 when a file was chosen.
    int m_dlgResult = 1;
    bool m_readOnly = false;
    HWND m_hOwner = nullptr;

    static FilterNameMap m_mapFilterNames;
    static wchar_t s_ktCurWorkDir[kCurDirBufferSize];

private:
    void freeExtCopy();
};
