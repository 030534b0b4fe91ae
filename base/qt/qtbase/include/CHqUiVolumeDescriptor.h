// Disk volume descriptors and the file-name rules they enforce.
//
// Nothing on this platform creates a descriptor (the path name lookup falls back to a factory
// that answers none), so the process-wide list stays empty; the classes stay part of the
// interface because the path name code calls them whenever a path has a volume.
#pragma once

#include "PvQtBaseExport.h"

#include <QList>

#include <cstdio>

#include "CStdStr.h"

// Characters the path and volume code tests for.
constexpr wchar_t kBackslash = L'\\';
constexpr wchar_t kColon = L':';
constexpr wchar_t kDoubleQuote = L'"';
constexpr wchar_t kEOS = L'\0';
constexpr wchar_t kSlash = L'/';
constexpr wchar_t kSpace = L' ';
constexpr wchar_t kAsterisk = L'*';
constexpr wchar_t kQuestionmark = L'?';
constexpr wchar_t kPeriod = L'.';
constexpr wchar_t kZero = L'0';

/// File-system type of a volume.
enum FS_TYPE : int {
    FS_NOFS = 0,
    FS_NTFS = 2,
    FS_FAT = 3,
    FS_VFAT = 4,
    FS_HPFS = 5,
    FS_CDFS = 6,
    FS_NFS = 8
};

/// One disk volume: its file-system type, state, name limits and name comparison.
class PVQTBASE_EXPORT CHqUiVolumeDescriptor
{
public:
    /// State bits of m_stateFlags.
    enum : unsigned {
        kStateValid = 0x01,
        kStateValidNoCheck = 0x10,
        kStateReadOnly = 0x20,
        kStateCaseSensitive = 0x40,
        kStateKept = 0x80
    };

    /// Sets no field: the object must be assigned before use.
    CHqUiVolumeDescriptor();
    /// A valid, case-insensitive, writable descriptor for `localName` (a drive letter and colon).
    explicit CHqUiVolumeDescriptor(const CStdStr<wchar_t> &localName);
    virtual ~CHqUiVolumeDescriptor();

    CHqUiVolumeDescriptor(const CHqUiVolumeDescriptor &) = delete;
    CHqUiVolumeDescriptor &operator=(const CHqUiVolumeDescriptor &) = delete;

    virtual bool CheckReadOnly() const;
    virtual bool ValidateFilename(const CStdStr<wchar_t> *name, bool allowWildcards) const = 0;
    virtual bool ValidateSegment(const CStdStr<wchar_t> *seg, bool allowWildcards) const = 0;
    virtual bool IsCaseSensitive() const;
    virtual bool PreservesCase() const;
    virtual bool AllowsCaseSensitiveLookup() const;
    /// Names keep their case on every volume here: does nothing.
    virtual void VolCase(CStdStr<wchar_t> &name) const;
    /// Equal names, ignoring case (classic locale) unless the volume is case-sensitive; false
    /// when either name is null.
    virtual bool VolMatch(const wchar_t *a, const CStdStr<wchar_t> *b) const;
    virtual bool VolMatch(const CStdStr<wchar_t> *a, const CStdStr<wchar_t> *b) const;
    /// The name the descriptor was made for (owned by the descriptor).
    virtual const CStdStr<wchar_t> *GetLocalName() const;
    /// 0x7fffffff: the free space is not measured.
    virtual int GetVolFreeSpace() const;
    virtual bool WillFit() const;
    virtual bool VolumeValid() const;

    /// No character counts as a control character.
    bool IsControl(int ch) const;
    /// Index of the first `ch` in `s`, or -1; with m_findWithWcschr the search stops at the
    /// first NUL.
    int Find(const CStdStr<wchar_t> &s, unsigned ch) const;
    /// Sets the connection name to "GetConnectionName Failed".
    void GetConnectionName();

    // Test and tool access to the fields.
    FS_TYPE fsType() const { return m_fsType; }

    unsigned stateFlags() const { return m_stateFlags; }

    void setStateFlags(unsigned flags) { m_stateFlags = flags; }

    void setFsType(FS_TYPE type) { m_fsType = type; }

    void setFindWithWcschr(bool on) { m_findWithWcschr = on; }

    const CStdStr<wchar_t> *connectionName() const { return m_connectionName; }

protected:
    FS_TYPE m_fsType;
    unsigned m_stateFlags;
    CStdStr<wchar_t> *m_localName;
    int m_maxSegmentLen;
    int m_maxPathLen;
    wchar_t m_separator;
    bool m_findWithWcschr;
    CStdStr<wchar_t> *m_connectionName;
    const wchar_t *m_illegalSequence;
};

/// A volume with the NTFS file-name rules.
class PVQTBASE_EXPORT CHqUiNTFSVolumeDescriptor : public CHqUiVolumeDescriptor
{
public:
    explicit CHqUiNTFSVolumeDescriptor(const CStdStr<wchar_t> &localName);

    /// At most 1023 characters, a colon only as the drive's at index 1, no two backslashes in a
    /// row after the first character, none of < > | / " (nor * ? without wildcards).
    bool ValidateFilename(const CStdStr<wchar_t> *name, bool allowWildcards) const override;
    /// At most m_maxSegmentLen characters, none of : < > / \ | " (nor * ? without wildcards).
    bool ValidateSegment(const CStdStr<wchar_t> *seg, bool allowWildcards) const override;
};

/// Every descriptor of the process; deleted at exit. Not guarded: UI thread only.
extern PVQTBASE_EXPORT QList<CHqUiVolumeDescriptor *> volumeList;

/// True when `name` holds no colon; false when its last colon is not at index 1; otherwise
/// whether `ch` is a letter.
PVQTBASE_EXPORT bool ValidateVolChar(const CStdStr<wchar_t> *name, int ch);
/// Upper-cases `fsName` in place and sets `type` from it (FAT and unknown names: FAT when
/// `maxComponentLen` is 12, else VFAT).
PVQTBASE_EXPORT void GetDriveTypeByVol(wchar_t *fsName, FS_TYPE &type, unsigned maxComponentLen);
/// Writes the type's name and a newline to `*stream`.
PVQTBASE_EXPORT void dump_file_type(FILE **stream, FS_TYPE type);

// Volume queries that have nothing to ask on this platform.
PVQTBASE_EXPORT void GetVolumeInfo(CStdStr<wchar_t> &root, wchar_t *fsName, unsigned &maxLen,
                                   bool &caseSensitive);
/// True.
PVQTBASE_EXPORT bool GetVolumeInfo(CStdStr<wchar_t> root, wchar_t *fsName,
                                   CStdStr<wchar_t> *volumeName, int size, unsigned flags);
PVQTBASE_EXPORT void InitVolumeChar();
PVQTBASE_EXPORT void ParseVolumeStr();
/// 0.
PVQTBASE_EXPORT int InitModeMultiByte();
