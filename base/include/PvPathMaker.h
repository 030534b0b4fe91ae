// Cutting paths into parts with the system's own split rules.
#pragma once

#include "PvOsBaseExport.h"

#include <cstddef>

#include "CStdStr.h"

/// Splits path at "/" into drive (its first component), directory, name and extension; see
/// PvPathMaker. Each output is a buffer of the given size in characters; a null buffer with
/// size 0 means the part is not wanted. Returns 0 on success, 1 on failure (a null path, a path
/// of 1024 characters or more, no component, no component with a "." after the first, a null
/// buffer with a nonzero size, or a part that does not fit its buffer, which then holds the
/// empty string). Parts written before a failure stay written.
PVOSBASE_EXPORT int _wsplitpath_s(const wchar_t *path, wchar_t *drive, std::size_t driveSize,
                                  wchar_t *dir, std::size_t dirSize, wchar_t *name,
                                  std::size_t nameSize, wchar_t *ext, std::size_t extSize);

/// The split treats "/" as the only separator and the first component as the drive: the path
/// /Users/me/docs/a.dwg has the drive "Users", the directory "/me/docs", the name "a" and the
/// extension ".dwg". A path whose last component has no "." keeps the last file component seen
/// before it, and a path without a file component after its first does not split.
class PVOSBASE_EXPORT PvPathMaker
{
public:
    /// False when path holds any of " * < > ? |, a colon anywhere but at index 1, or two
    /// separators (/ or \) in a row; true otherwise, also for a null or empty path.
    static bool isValidPath(const wchar_t *path);
    /// Writes the absolute form of path (relative paths are taken from the current folder;
    /// "." and ".." components are resolved by name) into out. False, with out holding the empty
    /// string when it has room, for a null or empty path, a null out, or a result that does not
    /// fit size characters with the terminator.
    static bool getAbsolutePath(wchar_t *out, int size, const wchar_t *path);
    /// Clears out, then the length of the drive part (at most 63 characters), 0 when the split
    /// fails.
    static int getDriverName(CStdStr<wchar_t> &out, const wchar_t *path);
    /// The same for the directory part (at most 259 characters).
    static int getParentDir(CStdStr<wchar_t> &out, const wchar_t *path);
    /// The same for the extension with its dot (at most 7 characters).
    static int getExtFileName(CStdStr<wchar_t> &out, const wchar_t *path);
    /// Clears out, then the name without its extension; false for a null or empty path or when
    /// the split fails. The third argument is not used.
    static bool getFileName(const wchar_t *path, CStdStr<wchar_t> &out, bool unused = false);
    /// Clears out, then the name with its extension; false as for getFileName.
    static bool getFullFileName(const wchar_t *path, CStdStr<wchar_t> &out);
    /// _wsplitpath_s with the caller's buffers; false for a null or empty path or a failed split.
    static bool splitPath(const wchar_t *path, wchar_t *drive, std::size_t driveSize, wchar_t *dir,
                          std::size_t dirSize, wchar_t *name, std::size_t nameSize, wchar_t *ext,
                          std::size_t extSize);
};
