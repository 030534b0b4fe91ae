// The application's path name and the process-wide current-directory prefix.

#include "CKtUiPathname.h"

#include "PvKernel32.h"
#include "PvWin32Types.h"

// Resolves path text against a process-wide current-directory prefix and reports as status bits
// whether a path exists and can be written. pvuiSetCurrentDirPrefix fills the prefix and has to
// run before Parse can resolve against it; a failure there leaves it empty. Status works on
// copies, because its helpers trim and reparse the paths they are given.
CKtUiPathname g_CurrentDirPrefix;

// The base is default-constructed and then filled by AssignCopy, so construction and assignment
// share one way of copying.
CKtUiPathname::CKtUiPathname(const CKtUiPathname &other) : CHqUiPathname()
{
    AssignCopy(other);
}

CKtUiPathname &CKtUiPathname::operator=(const CKtUiPathname &other)
{
    if (this != &other)
        AssignCopy(other);
    return *this;
}

int CKtUiPathname::Parse(const wchar_t *text, bool flag)
{
    if (!text)
        return kPathBadArg;
    return ParseRelative(text, &g_CurrentDirPrefix, flag);
}

void CKtUiPathname::AssignCopy(const CKtUiPathname &src)
{
    CHqUiPathname::AssignCopy(src);
}

int CKtUiPathname::Open(IPvFile **, const wchar_t *)
{
    return 0;
}

namespace {

DWORD lookUpText(const CHqUiPathname &path)
{
    const wchar_t *text = path.GetPathString();
    // A path without text gives the same value as a failed lookup, so callers test for one failure
    // only.
    return text ? GetFileAttributes(text) : INVALID_FILE_ATTRIBUTES;
}

// Bits 1, 2 and 4 for the path itself, looked up again from its full path.
int ProcessPathStatus(CKtUiPathname &path)
{
    (void)path.TrimSlash();
    CStdStr<wchar_t> full;
    if (!path.GetFullPath(full))
        return 0;
    // The full text has to be taken before this, since the path is emptied and rebuilt from it.
    path.Empty();
    if (path.Parse(full.c_str()) != kPathOk || !path.GetPathString())
        return 0;
    const DWORD attributes = lookUpText(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    return (attributes & FILE_ATTRIBUTE_READONLY)
                   ? CKtUiPathname::kStatusExists
                   : CKtUiPathname::kStatusExists | CKtUiPathname::kStatusWritable;
}

// Bit 8 for a folder that exists and may be written.
int ProcessParentStatus(CKtUiPathname &parent)
{
    CStdStr<wchar_t> full;
    if (!parent.GetFullPath(full))
        return 0;
    if (parent.Parse(full.c_str()) != kPathOk)
        return 0;
    (void)parent.TrimSlash();
    // Nothing found has every bit set, the read-only one included.
    return (lookUpText(parent) & FILE_ATTRIBUTE_READONLY) ? 0
                                                          : CKtUiPathname::kStatusFolderWritable;
}

} // namespace

int CKtUiPathname::Status() const
{
    if (m_type == PT_EMPTY)
        return 0;
    CKtUiPathname copy(*this);
    CKtUiPathname parent;
    // The parent is taken before ProcessPathStatus trims, empties and reparses the copy.
    copy.GetParent(parent);
    int status = ProcessPathStatus(copy);
    if (parent.type() != PT_EMPTY)
        status |= ProcessParentStatus(parent);
    // Runs after both helpers so that a read-only volume overrides the file attributes. The exists
    // bit is kept.
    if (copy.volume() && copy.volume()->CheckReadOnly())
        status &= ~(kStatusWritable | kStatusFolderWritable);
    return status;
}

bool pvuiSetCurrentDirPrefix()
{
    wchar_t buffer[1024] = {};
    if (GetCurrentDirectoryW(1024, buffer) == 0) {
        g_CurrentDirPrefix.Empty();
        return false;
    }
    buffer[1023] = L'\0';
    // No base is passed because this call builds the prefix itself. The slash is appended only if
    // parsing succeeded.
    if (g_CurrentDirPrefix.ParseRelative(buffer, nullptr) != kPathOk
        || g_CurrentDirPrefix.AppendSlash() != kPathOk) {
        // Drops whatever was parsed before the failure, so no half-built prefix is used later.
        g_CurrentDirPrefix.Empty();
        return false;
    }
    return true;
}
