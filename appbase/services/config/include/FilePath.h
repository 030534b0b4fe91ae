// A list of folders separated by ";" that hands the files matching a pattern to a processor.
#pragma once

#include "PvAppBaseExport.h"
#include "PvWin32Types.h"

#include "OrelString.h"

/// Receives each file that FilePath::FindFiles finds.
class PVAPPBASE_EXPORT AbstractFileProcessor
{
public:
    virtual ~AbstractFileProcessor();
    /// folder ends with a separator; data describes the file found in it.
    virtual void ProcessFile(const wchar_t *folder, const WIN32_FIND_DATAW &data) = 0;
};

class PVAPPBASE_EXPORT FilePath
{
public:
    /// folders: folder texts separated by ";" (null: none).
    explicit FilePath(const wchar_t *folders);

    /// Searches each folder of the list in order for files matching pattern ("*" and "?", case
    /// ignored) and hands each to processor, with the folder ending in "\" unless it already
    /// ends with a separator. Answers the number handed over; 0 for an empty list, a null
    /// processor or a null or empty pattern.
    int FindFiles(AbstractFileProcessor *processor, const wchar_t *pattern) const;
    /// The text before the first ";" of folders, or all of it when it holds none.
    static OrelString GetFirstPath(const wchar_t *folders);

    const OrelString &folders() const { return m_folders; }

private:
    OrelString m_folders;
};
