// Checks a typed or chosen file name before a drawing, template or DXF file is opened or written.
#pragma once

#include "KtArray.h"
#include "KtString.h"
#include "PvAppBaseExport.h"

class CKtUiPathname;

/// Whether two file extensions (without the dot) are the same, each character compared through
/// the classic locale's lower case so that the answer does not depend on the user's locale.
PVAPPBASE_EXPORT bool tavoSameFileExtension(const wchar_t *a, const wchar_t *b);

/// One check of one file name, made on the caller's stack: the name is parsed (relative to the
/// prefix folder when there is one), gets the first extension of the list when it has none (in
/// the strict mode also when its extension is not in the list) and must have a file part. The
/// checks show no messages; callers turn the results into their own.
class PVAPPBASE_EXPORT TavoFileChecker
{
public:
    /// How the four-argument checkOpenFile opens a checked name.
    enum OpenType {
        kOpenRead = 1,    ///< OpenReadOnly: an operating-system handle in the out file
        kOpenWrite = 2,   ///< OpenWriteOnly: an operating-system handle in the out file
        kOpenWithMode = 3 ///< a C stream (FILE *) opened with the mode text
    };

    /// Bits of the open file flag that the checker tests. Any non-zero flag hands back full
    /// paths; 0 the path as parsed.
    enum : int {
        kStrictExtension = 8, ///< an extension not in the list gets the first one added
        kKeepOpen = 16        ///< with kOpenWithMode the opened stream stays open
    };

    /// Mode 0, every text empty.
    TavoFileChecker();
    /// Null texts give empty strings.
    TavoFileChecker(int openFileFlag, const wchar_t *fileName, const wchar_t *prefixName,
                    const wchar_t *extName);

    /// -1 without a file name (path untouched); 0 valid, 1 invalid. A given path is emptied and,
    /// unless the check failed, receives the checked path.
    int checkFileName(CKtUiPathname *path);
    /// -1 without a file name; 0 valid, 1 invalid. A given out pointer receives null after a
    /// failed check, otherwise a malloc'ed copy of the resolved name (the full path when there
    /// is a prefix, else the path as parsed) that the caller frees with free().
    int checkOpenFile(wchar_t **resolvedName);
    /// Checks and opens: 0 valid (and opened when file is given), 1 invalid name, 2 cannot open.
    /// A failed open leaves *file untouched. resolvedName as above, except that the full path is
    /// handed back whenever the open file flag is not 0; null after a result of 1.
    int checkOpenFile(const wchar_t *mode, void **file, wchar_t **resolvedName, OpenType type);
    /// The check itself on path: 0 valid, 1 invalid.
    int checkAndGetFileName(CKtUiPathname &path);
    /// The extension rule on a parsed path: 0 accepted (perhaps with an extension added),
    /// 1 refused.
    int checkFileExtName(CKtUiPathname &path);
    /// The extension list split at ";" (an empty list gives one empty entry).
    void buildExtsArray(KtArray<KtString> &exts) const;

    void setOpenFileFlag(int flag) { m_openFileFlag = flag; }

    int getOpenFileFlag() const { return m_openFileFlag; }

    void setFileName(const wchar_t *name) { m_fileName = name ? name : L""; }

    KtString getFileName() const { return m_fileName; }

    void setPrefixName(const wchar_t *prefix) { m_prefixName = prefix ? prefix : L""; }

    KtString getPrefixName() const { return m_prefixName; }

    void setExtName(const wchar_t *exts) { m_extName = exts ? exts : L""; }

    KtString getExtName() const { return m_extName; }

private:
    int m_openFileFlag;
    KtString m_fileName;
    KtString m_prefixName;
    KtString m_extName;
};
