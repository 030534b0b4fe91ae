// Path names of the user-interface layer: parsing, lookup and editing of path texts.
//
// The separator is the slash; backslashes in parsed texts become slashes. Editing works on the
// stored text only and marks the path as not looked up (PT_UNVERIFIED); only the operations that
// say so consult the file system.
#pragma once

#include "PvQtBaseExport.h"

#include <cstdio>

#include "CHqUiVolumeDescriptor.h"
#include "CStdStr.h"

/// The form of a parsed path text.
enum path_category : int {
    PC_DRIVE = 0,   ///< a letter and a colon first
    PC_UNC = 1,     ///< two separators first (not accepted by the parser)
    PC_ROOTED = 2,  ///< one separator first: every absolute path here
    PC_RELATIVE = 3 ///< anything else
};

/// What is known of the path on disk.
enum path_type : int {
    PT_EMPTY = 0,      ///< no path
    PT_UNVERIFIED = 1, ///< not found, or edited since the last lookup
    PT_WILDCARD = 2,   ///< the last component holds * or ?; never looked up
    PT_FILE = 3,       ///< found, not a directory
    PT_DIRECTORY = 4,  ///< found, a directory
    PT_EXISTS = 5      ///< taken as existing without a lookup
};

/// Status codes of the parsing and editing operations.
enum : int {
    kPathOk = 0,         ///< done, or nothing to do
    kPathBadArg = 1,     ///< bad argument or a text that does not parse
    kPathNoPath = 2,     ///< the object holds no usable path
    kPathAtRoot = 3,     ///< the path is at its root and cannot lose more
    kPathNoSeparator = 4 ///< no separator where one is needed, or an unknown category
};

/// A parsed path: its text, the folder a relative text is relative to, its category and what
/// the last lookup found. Copies are deep.
class PVQTBASE_EXPORT CHqUiPathname
{
public:
    CHqUiPathname();
    CHqUiPathname(const CHqUiPathname &other);
    CHqUiPathname &operator=(const CHqUiPathname &other);
    virtual ~CHqUiPathname();

    /// Parses `text` relative to the current directory of the Win32-style layer.
    /// 1 for a null or unparsable text, 4 when the current directory does not parse.
    virtual int Parse(const wchar_t *text, bool flag = false);
    /// Empties this object, then copies every field of `src`.
    virtual void AssignCopy(const CHqUiPathname &src);

    /// Parses `text`; a relative text needs `base` with a usable path (its full path becomes
    /// the prefix). 1 for a null text (object unchanged) or a text that does not parse (object
    /// left empty); 0 on success, with the type from a lookup.
    int ParseRelative(const wchar_t *text, const CHqUiPathname *base, bool flag = false);
    /// Type PT_EMPTY, no volume, path or prefix.
    void Empty();
    /// True; does nothing.
    bool ParseAndOSFind(const wchar_t *text);

    // ---- Queries ----

    /// False for an empty object (out untouched); otherwise the prefix joined to the path.
    bool GetFullPath(CStdStr<wchar_t> &out) const;
    /// As above into `buf`, which must hold the full path; false for a null buffer.
    bool GetFullPath(wchar_t *buf) const;
    /// As above, at most `size` - 1 characters and a terminator; false for a null buffer, a size
    /// below 1 or a path that does not fit (the buffer then holds the empty string).
    bool GetFullPath(wchar_t *buf, int size) const;
    /// Does nothing.
    void GetFullUNCPath(CStdStr<wchar_t> &out) const;
    /// The path text, or null.
    const wchar_t *GetPathString() const;
    wchar_t GetSeparator() const;
    /// The last component with its extension; out untouched for an empty object.
    void GetBasename(CStdStr<wchar_t> &out) const;
    /// The last component without its extension (types 1, 3, 4, 5; out untouched otherwise or
    /// when the component is empty).
    void GetFilename(CStdStr<wchar_t> &out) const;
    /// The text after the last period of the last component; out untouched when there is none.
    void GetExtension(CStdStr<wchar_t> &out) const;
    /// The folder of this path (type 4 unless a trailing separator had to go); an empty parent
    /// for a bare relative name without prefix, or when this object has no usable path.
    void GetParent(CHqUiPathname &parent) const;
    /// The last character, or 0.
    static wchar_t GetLastCharacter(const CStdStr<wchar_t> &s);
    /// 1 for an empty `s`; otherwise appends the separator unless `s` ends with it, 0.
    int GetFileSystem(CStdStr<wchar_t> &s) const;
    /// The path fitted into about `maxLen` (at least 12) characters; -1 gives the whole text.
    void GetDisplayName(CStdStr<wchar_t> &out, int maxLen) const;
    /// Looks the path up again (types 1, 3, 4); PT_EXISTS is true, PT_EMPTY and PT_WILDCARD false.
    bool Exists();
    /// PT_WILDCARD for a last component with * or ?; otherwise a lookup of prefix + "/" + path
    /// (or of the path alone without prefix): PT_UNVERIFIED, PT_FILE or PT_DIRECTORY.
    void GetAttributes(const CStdStr<wchar_t> *path, const CStdStr<wchar_t> *prefix,
                       path_type *type) const;
    /// Same volume and the same full path, ignoring case and one trailing separator.
    bool PathMatch(const CHqUiPathname *other) const;
    bool PathMatch(const wchar_t *text) const;
    /// Whether the extension is one of the ";"-separated `list` (no periods; case ignored); an
    /// empty list matches only a path without extension.
    bool VerifyExtension(const wchar_t *list) const;
    /// The list up to its first ";".
    void GetFirstExtInList(const wchar_t *list, CStdStr<wchar_t> &out) const;

    // ---- Editing: status codes; a changed text makes the type PT_UNVERIFIED ----

    int AppendSlash();
    int TrimSlash();
    /// Drops the last component, keeping the separator before it.
    int Trim();
    /// Drops the last component and the separator before it.
    int TrimComponent();
    /// `text` may point into this path.
    int Append(const wchar_t *text);
    int AppendComponent(const wchar_t *text);
    /// "dxf" and ".dxf" alike replace the extension; "" removes it. 1 for null.
    int ReplaceExtensionAlways(const wchar_t *ext);
    int ReplaceExtensionIfNoMatch(const wchar_t *list);
    /// Appends "." and `ext` whatever the path ends with. 1 for null.
    int AddExtensionAlways(const wchar_t *ext);
    int AddExtensionIfNoMatch(const wchar_t *list);
    void RemoveExtensionIfMatch(const wchar_t *list);
    void RemoveExtensionAlways();
    /// Trims white space around the base name, keeping folder and extension.
    void RemoveSpaces();
    void BaseToLower();
    void BaseToUpper();
    /// Renames the file on disk to `newName` (a relative name is taken in the same folder as a
    /// relative path, i.e. below the prefix); on success the path text becomes `newName`.
    bool Rename(const wchar_t *newName);
    /// False; nothing is removed.
    bool Remove();
    /// CreateFile of the full path for reading; `handle` is INVALID_HANDLE_VALUE on failure.
    bool OpenReadOnly(void *&handle);
    /// CreateFile of the full path, created anew for writing.
    bool OpenWriteOnly(void *&handle);
    /// A C stream on the full path (types 1 to 5); false with *file null otherwise.
    bool Open(FILE **file, const wchar_t *mode);
    /// A name in the same folder that nothing uses yet: the file name, five digits and the
    /// extension ("pvTmp" for an empty name). Without `alwaysNew` a free name is itself the
    /// answer. False, with `out` empty, when there is no room or 200 tries found no free name.
    bool GetUniqueName(CHqUiPathname &out, bool alwaysNew) const;
    /// Copies at most `n` characters of `src` (stopping at its end) and a NUL.
    void lstrncpy_x(wchar_t *dst, const wchar_t *src, int n) const;
    /// The text between double quotes when the trimmed text is quoted; otherwise unchanged.
    static void Unquote(CStdStr<wchar_t> &text);
    /// Trims white space at both ends.
    static void StripSpaces(CStdStr<wchar_t> &text);

    // ---- Volumes ----

    /// The listed descriptor named exactly `name`, else NewVolDescriptor; null for "".
    CHqUiVolumeDescriptor *FindVolumeDescriptor(const CStdStr<wchar_t> &name) const;
    /// Null: no descriptor is created on this platform.
    CHqUiVolumeDescriptor *NewVolDescriptor(const CStdStr<wchar_t> &name) const;

    // ---- Field access ----

    path_type type() const { return m_type; }

    path_category category() const { return m_category; }

    CHqUiVolumeDescriptor *volume() const { return m_volume; }

    /// The prefix, or null.
    const CStdStr<wchar_t> *prefix() const { return m_prefix; }

    bool isQualified() const { return m_qualified != 0; }

    /// Marks the path as existing without a lookup (PT_EXISTS); nothing for an empty object.
    void setExists()
    {
        if (m_type != PT_EMPTY)
            m_type = PT_EXISTS;
    }

protected:
    bool hasUsablePath() const;
    void setPathText(const CStdStr<wchar_t> &text);

    void lookUp() { GetAttributes(m_path, m_prefix, &m_type); }

    int lastSeparator() const;
    /// Index where the last component starts.
    int lastComponentStart() const;

    path_type m_type;
    CHqUiVolumeDescriptor *m_volume; // not owned
    CStdStr<wchar_t> *m_path;
    CStdStr<wchar_t> *m_prefix;
    path_category m_category;
    wchar_t m_separator;
    int m_qualified;
};

/// Case conversion that survives a throwing locale.
struct PVQTBASE_EXPORT PvErrorEat
{
    /// Converts in place with the global locale; true (text unchanged) when it threw.
    static bool strMakeUpper(CStdStr<wchar_t> &s);
    static bool strMakeLower(CStdStr<wchar_t> &s);
};

/// Turns every backslash of `text` into `sep` and reports its last, first and second character
/// (0 for those a short text lacks).
PVQTBASE_EXPORT void GetWorkString(CStdStr<wchar_t> *text, wchar_t sep, wchar_t &last,
                                   wchar_t &first, wchar_t &second);
