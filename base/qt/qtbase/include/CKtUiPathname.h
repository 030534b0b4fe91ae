// The application's path name: relative texts are taken below the process-wide current
// directory prefix, and it can report what may be done with the file and its folder.
#pragma once

#include "PvQtBaseExport.h"

#include "CHqUiPathname.h"

class IPvFile;

/// A path name whose relative texts are relative to g_CurrentDirPrefix.
class PVQTBASE_EXPORT CKtUiPathname : public CHqUiPathname
{
public:
    /// Status bits.
    enum : int { kStatusExists = 0x3, kStatusWritable = 0x4, kStatusFolderWritable = 0x8 };

    CKtUiPathname() = default;
    CKtUiPathname(const CKtUiPathname &other);
    CKtUiPathname &operator=(const CKtUiPathname &other);

    /// ParseRelative against g_CurrentDirPrefix; 1 for null, and for a relative text while the
    /// prefix is empty.
    int Parse(const wchar_t *text, bool flag = false) override;
    using CHqUiPathname::AssignCopy;
    void AssignCopy(const CKtUiPathname &src);
    /// 1 and 2: the path exists; 4: it is not read-only; 8: its folder exists and is not
    /// read-only. 0 for an empty object.
    int Status() const;
    /// 0: opens nothing on this platform.
    int Open(IPvFile **file, const wchar_t *mode);
    using CHqUiPathname::Open;
};

/// The folder relative texts of CKtUiPathname are taken in, with a trailing separator; empty
/// until pvuiSetCurrentDirPrefix runs.
extern PVQTBASE_EXPORT CKtUiPathname g_CurrentDirPrefix;

/// Sets g_CurrentDirPrefix from the current directory of the Win32-style layer; false, with the
/// prefix emptied, when that fails.
PVQTBASE_EXPORT bool pvuiSetCurrentDirPrefix();
