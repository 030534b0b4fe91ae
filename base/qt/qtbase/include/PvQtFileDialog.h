// The Win32 common file dialog's interface over a Qt file dialog.
//
// The caller fills the OPENFILENAMEW record of GetOFN(), runs DoModal() and reads the chosen
// names afterwards. lpstrFilter holds Qt name filters joined by ";;" (not the Windows
// NUL-separated pairs); no flags are read.
#pragma once

#include "PvQtBaseExport.h"

#include <QString>
#include <QStringList>

#include "CStdStr.h"
#include "CStringList.h"
#include "QPvMsgEvent.h"

class QFileDialog;
/// The application shell's window interface; it carries no Qt widget of its own.
class CWnd;

#ifndef PV_WIN32_OPENFILENAME_DEFINED
#define PV_WIN32_OPENFILENAME_DEFINED
typedef std::uintptr_t (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

/// The Win32 open-file-name record in its 64-bit layout.
struct OPENFILENAMEW
{
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // counts from 1
    LPWSTR lpstrFile;
    DWORD nMaxFile;
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void *pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};

typedef OPENFILENAMEW *LPOPENFILENAMEW;
#endif

/// How the Qt dialog is set up, taken from the constructor and the record.
struct PVQTBASE_EXPORT PvQFileDialgAttri
{
    int acceptMode = 0; // QFileDialog::AcceptMode
    QString selectFile;
    int fileMode = 0;   // QFileDialog::FileMode
    QString nameFilter; // the whole ";;"-joined text
    QStringList nameFilters;
    QString initialNameFilter;
};

class PvQtFileDialog;

/// Answers a file dialog in place of the user: receives the dialog with its record read (see
/// attributes()), calls acceptSelection for an answer and returns IDOK, or returns IDCANCEL.
typedef int (*PvFileDialogAnswerHook)(PvQtFileDialog &dialog);

/// Installs hook (null removes it): while one is installed DoModal shows nothing and answers
/// what the hook returns. Returns the hook installed before. For tests and unattended runs.
PVQTBASE_EXPORT PvFileDialogAnswerHook PvSetFileDialogAnswerHook(PvFileDialogAnswerHook hook);

/// One run of an open or save dialog. Not copyable; run it once.
class PVQTBASE_EXPORT PvQtFileDialog
{
public:
    /// An open dialog accepts several existing files, a save dialog any one name. `filter`
    /// (null for none) is handed to the Qt dialog's constructor; `defExt`, `fileName`, `flags`,
    /// `size` and the last flag are not used: the record supplies name and filters. `parent` is
    /// not a Qt widget here, so the dialog is parented to the application's active window.
    PvQtFileDialog(bool openFileDialog, const wchar_t *defExt = nullptr,
                   const wchar_t *fileName = nullptr, unsigned flags = 0,
                   const wchar_t *filter = nullptr, CWnd *parent = nullptr, unsigned size = 0,
                   bool vistaStyle = true);
    ~PvQtFileDialog();
    PvQtFileDialog(const PvQtFileDialog &) = delete;
    PvQtFileDialog &operator=(const PvQtFileDialog &) = delete;

    /// The record to fill before DoModal. It starts zeroed.
    OPENFILENAMEW &GetOFN();
    /// Runs the dialog modally: 1 (IDOK) when the user accepted, 2 (IDCANCEL) when not; a
    /// cancelled run leaves the results untouched. Needs a QApplication, unless an answer hook
    /// is installed, which answers in place of the dialog.
    int DoModal();

    /// Whether this is an open dialog (else a save dialog), the filter handed to the
    /// constructor, and the set-up read from the record by prepareDialog or DoModal.
    bool isOpenDialog() const;

    const QString &constructorFilter() const { return m_filter; }

    const PvQFileDialgAttri &attributes() const { return m_attri; }

    /// The first chosen file's full path, name with extension, and text after its last period;
    /// empty before an accepted run.
    CStdStrW GetPathName() const;
    CStdStrW GetFileName() const;
    CStdStrW GetFileExt() const;
    /// Null when nothing was chosen; otherwise a position for GetNextPathName.
    POSITION GetStartPosition() const;
    /// The chosen path at `pos`, stepping `pos` on (null after the last). A position that does
    /// not come from GetStartPosition/GetNextPathName gives the empty string and is left as is.
    CStdStrW GetNextPathName(POSITION &pos) const;

    /// Builds and shows the Qt dialog from the record without running it (DoModal's first
    /// half); the dialog stays owned by this object.
    QFileDialog *prepareDialog();
    /// Takes the outcome of an accepted dialog (DoModal's second half): the selected files in
    /// the dialog's order and the selected name filter; also sets the record's nFilterIndex.
    void acceptSelection(const QStringList &files, const QString &nameFilter);

private:
    void PraseFileInfo();
    /// Reads caption, folder, filters, starting name and preselected filter from the record.
    void readRecord();

    QFileDialog *m_pDialog = nullptr;
    CWnd *m_pParent = nullptr;
    QString m_caption;
    QString m_directory;
    QString m_filter;
    PvQFileDialgAttri m_attri;
    CStdStrW m_pathName;
    CStdStrW m_fileName;
    CStdStrW m_fileExt;
    std::intptr_t m_chosenCount = 0;
    QStringList m_chosenFiles;
    QString m_chosenNameFilter;
    OPENFILENAMEW m_ofn;
};
