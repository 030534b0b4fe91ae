// Disk volume descriptors and file-name validation.

#include "CHqUiVolumeDescriptor.h"

#include "PvPathNameText.h"

#include <cwchar>
#include <cwctype>
#include <locale>

// Keeps what the program knows about a disk volume (file-system type, state flags, length limits)
// and uses it to compare and validate names. A descriptor owns its name strings and answers from
// its stored fields, without querying a disk. The NTFS variant checks lengths, colons and
// separators itself, then hands the character scan to holdsAny, which calls back into the volume.
// The free functions turn a file-system name into a type and a type into printable text.
// Descriptors left in volumeList are deleted at static destruction, so they must come from new and
// be removed from the list if deleted earlier.
QList<CHqUiVolumeDescriptor *> volumeList;

namespace {

const wchar_t kTwoBackslashes[] = L"\\\\";

// Declared after the list so that it is destroyed first, while the list still holds the
// descriptors it has to delete.
struct CDelVolumeList
{
    ~CDelVolumeList()
    {
        for (CHqUiVolumeDescriptor *descriptor : volumeList)
            delete descriptor;
        volumeList.clear();
    }
} volumelistdel;

bool matchNames(bool caseSensitive, const wchar_t *a, std::size_t aLen, const CStdStr<wchar_t> &b)
{
    // The length test comes first because wmemcmp reads aLen characters from both buffers.
    // Counting instead of stopping at a terminator also compares embedded nulls.
    if (caseSensitive)
        return aLen == b.size() && std::wmemcmp(a, b.c_str(), aLen) == 0;
    return PvPathNameText::equalNoCase(a, aLen, b.c_str(), b.size());
}

} // namespace

// Left blank for a derived class to fill in; the owned pointers are nulled all the same so that
// destroying such an object frees nothing it does not own.
CHqUiVolumeDescriptor::CHqUiVolumeDescriptor()
    : m_fsType(FS_NOFS),
      m_stateFlags(0),
      m_localName(nullptr),
      m_maxSegmentLen(0),
      m_maxPathLen(0),
      m_separator(kBackslash),
      m_findWithWcschr(false),
      m_connectionName(nullptr),
      m_illegalSequence(kTwoBackslashes)
{}

// Copies the name into a string the descriptor owns. Setting kStateValid makes VolumeValid answer
// true before it looks at the name or the type.
CHqUiVolumeDescriptor::CHqUiVolumeDescriptor(const CStdStr<wchar_t> &localName)
    : m_fsType(FS_NOFS),
      m_stateFlags(kStateValid),
      m_localName(new CStdStr<wchar_t>(localName)),
      // Nothing here measures a real volume; 255 is the common component limit.
      m_maxSegmentLen(255),
      m_maxPathLen(1023),
      m_separator(kBackslash),
      m_findWithWcschr(false),
      m_connectionName(nullptr),
      m_illegalSequence(kTwoBackslashes)
{}

CHqUiVolumeDescriptor::~CHqUiVolumeDescriptor()
{
    // Either pointer may still be null, which delete accepts.
    delete m_localName;
    delete m_connectionName;
}

bool CHqUiVolumeDescriptor::CheckReadOnly() const
{
    return (m_stateFlags & kStateReadOnly) != 0;
}

bool CHqUiVolumeDescriptor::IsCaseSensitive() const
{
    return (m_stateFlags & kStateCaseSensitive) != 0;
}

bool CHqUiVolumeDescriptor::PreservesCase() const
{
    return true;
}

bool CHqUiVolumeDescriptor::AllowsCaseSensitiveLookup() const
{
    return true;
}

void CHqUiVolumeDescriptor::VolCase(CStdStr<wchar_t> &) const {}

// A null on either side is no match, even when both are null.
bool CHqUiVolumeDescriptor::VolMatch(const wchar_t *a, const CStdStr<wchar_t> *b) const
{
    if (!a || !b)
        return false;
    return matchNames(IsCaseSensitive(), a, std::wcslen(a), *b);
}

bool CHqUiVolumeDescriptor::VolMatch(const CStdStr<wchar_t> *a, const CStdStr<wchar_t> *b) const
{
    if (!a || !b)
        return false;
    return matchNames(IsCaseSensitive(), a->c_str(), a->size(), *b);
}

const CStdStr<wchar_t> *CHqUiVolumeDescriptor::GetLocalName() const
{
    return m_localName;
}

// The largest signed 32-bit value, 2147483647, so a size check against it passes for any int.
int CHqUiVolumeDescriptor::GetVolFreeSpace() const
{
    return 0x7fffffff;
}

bool CHqUiVolumeDescriptor::WillFit() const
{
    return true;
}

bool CHqUiVolumeDescriptor::VolumeValid() const
{
    // Either flag settles the answer; the name and type matter only when both are clear.
    if (m_stateFlags & (kStateValid | kStateValidNoCheck))
        return true;
    if (!m_localName || m_localName->empty())
        return false;
    // There is no file system to ask, so the name compared below is a fixed placeholder.
    const CStdStr<wchar_t> fsName(L"nofilesystem");
    // The placeholder equals or contains none of these names, so a volume without a validity flag
    // is reported invalid whatever its type.
    switch (m_fsType) {
    case FS_NTFS:
        return fsName == L"NTFS";
    case FS_FAT:
    case FS_VFAT:
        return fsName == L"FAT";
    case FS_HPFS:
        return fsName == L"HPFS";
    case FS_CDFS:
        return fsName == L"CDFS";
    case FS_NFS:
        return fsName.Find(L"NFS") >= 0;
    default:
        return false;
    }
}

bool CHqUiVolumeDescriptor::IsControl(int) const
{
    return false;
}

int CHqUiVolumeDescriptor::Find(const CStdStr<wchar_t> &s, unsigned ch) const
{
    std::size_t length = s.size();
    // With the flag set the search ends at the first null character, otherwise it covers the whole
    // stored length. For the four characters a, b, null, c, looking for c gives 3 without the flag
    // and -1 with it.
    if (m_findWithWcschr)
        length = std::wcslen(s.c_str());
    for (std::size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned>(s[i]) == ch)
            return static_cast<int>(i);
    }
    return -1;
}

void CHqUiVolumeDescriptor::GetConnectionName()
{
    // The descriptor owns this string, so a repeated call must release the previous one before
    // replacing it.
    delete m_connectionName;
    m_connectionName = new CStdStr<wchar_t>(L"GetConnectionName Failed");
}

CHqUiNTFSVolumeDescriptor::CHqUiNTFSVolumeDescriptor(const CStdStr<wchar_t> &localName)
    : CHqUiVolumeDescriptor(localName)
{
    // The field belongs to the base class, so it cannot go in this initializer list and replaces
    // the FS_NOFS set there.
    m_fsType = FS_NTFS;
}

namespace {

// Answers true at the first forbidden character, at a wildcard when those are not allowed, or at a
// character the volume counts as a control. Empty text holds none of them.
bool holdsAny(const CHqUiVolumeDescriptor &volume, const CStdStr<wchar_t> &text,
              const wchar_t *forbidden, bool allowWildcards)
{
    for (const wchar_t *p = forbidden; *p; ++p) {
        if (volume.Find(text, static_cast<unsigned>(*p)) >= 0)
            return true;
    }
    if (!allowWildcards
        && (volume.Find(text, static_cast<unsigned>(kAsterisk)) >= 0
            || volume.Find(text, static_cast<unsigned>(kQuestionmark)) >= 0))
        return true;
    for (wchar_t ch : text) {
        if (volume.IsControl(ch))
            return true;
    }
    return false;
}

} // namespace

bool CHqUiNTFSVolumeDescriptor::ValidateFilename(const CStdStr<wchar_t> *name,
                                                 bool allowWildcards) const
{
    if (!name)
        return false;
    // The limit itself is allowed: with the 1023 set by the constructor, 1023 characters pass and
    // 1024 fail.
    if (name->GetLength() > m_maxPathLen)
        return false;
    // Testing the last colon is enough, because one at index 1 after a drive letter leaves no
    // place for another. C:\a passes, while C:\a:b has its last colon at index 4 and fails.
    const int colon = name->ReverseFind(kColon);
    if (colon >= 0 && (colon != 1 || !PvPathNameText::isDriveLetter(name->GetAt(0))))
        return false;
    // A leading double separator is the start of a network name and stays allowed.
    if (name->GetLength() > 1 && name->Mid(1).Find(m_illegalSequence) >= 0)
        return false;
    // Backslash and colon are absent from this set because a full path needs them and the checks
    // above restrict them. A forward slash is refused.
    return !holdsAny(*this, *name, L"<>|/\"", allowWildcards);
}

bool CHqUiNTFSVolumeDescriptor::ValidateSegment(const CStdStr<wchar_t> *seg,
                                                bool allowWildcards) const
{
    if (!seg)
        return false;
    if (seg->GetLength() > m_maxSegmentLen)
        return false;
    // A segment is a single path component, so the colon and backslash that a full path may
    // contain are forbidden here too. An empty segment passes.
    return !holdsAny(*this, *seg, L":<>/\\|\"", allowWildcards);
}

// The name only decides whether a drive letter is expected; the character tested is ch. A null
// name or one without a colon is accepted whatever ch is.
bool ValidateVolChar(const CStdStr<wchar_t> *name, int ch)
{
    if (!name)
        return true;
    const int colon = name->ReverseFind(kColon);
    if (colon < 0)
        return true;
    if (colon != 1)
        return false;
    return PvPathNameText::isDriveLetter(static_cast<wchar_t>(ch));
}

void GetDriveTypeByVol(wchar_t *fsName, FS_TYPE &type, unsigned maxComponentLen)
{
    // Only a limit of exactly 12 selects FS_FAT: the name FAT with 255 gives FS_VFAT. A null or
    // unrecognised name gets the same result.
    const FS_TYPE fat = maxComponentLen == 12 ? FS_FAT : FS_VFAT;
    if (!fsName) {
        type = fat;
        return;
    }
    // Uppercases the caller's own buffer, so it must be writable and terminated. This lets ntfs
    // match NTFS below.
    for (wchar_t *p = fsName; *p; ++p)
        *p = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*p)));
    if (std::wcscmp(fsName, L"NTFS") == 0)
        type = FS_NTFS;
    else if (std::wcscmp(fsName, L"FAT") == 0)
        type = fat;
    else if (std::wcscmp(fsName, L"HPFS") == 0)
        type = FS_HPFS;
    else if (std::wcscmp(fsName, L"CDFS") == 0)
        type = FS_CDFS;
    else if (std::wcsstr(fsName, L"NFS"))
        type = FS_NFS;
    else
        type = fat;
}

void dump_file_type(FILE **stream, FS_TYPE type)
{
    if (!stream || !*stream)
        return;
    // Stays in place for a value that matches no case below.
    const wchar_t *text = L"???";
    switch (type) {
    case FS_NOFS:
        text = L"NOFS";
        break;
    case FS_NTFS:
        text = L"NTFS";
        break;
    case FS_FAT:
        text = L"FAT";
        break;
    case FS_VFAT:
        text = L"VFAT";
        break;
    case FS_HPFS:
        text = L"HPFS";
        break;
    case FS_CDFS:
        text = L"CDFS";
        break;
    case FS_NFS:
        text = L"UFS";
        break;
    }
    // The %ls form is needed for a wide string in standard wide printf. Wide output also fixes the
    // stream's orientation, so narrow writes should not be mixed into it.
    std::fwprintf(*stream, L"%ls\n", text);
}

// Writes to none of its arguments, so the caller must initialise what it passes in.
void GetVolumeInfo(CStdStr<wchar_t> &, wchar_t *, unsigned &, bool &) {}

bool GetVolumeInfo(CStdStr<wchar_t>, wchar_t *, CStdStr<wchar_t> *, int, unsigned)
{
    return true;
}

void InitVolumeChar() {}

void ParseVolumeStr() {}

int InitModeMultiByte()
{
    return 0;
}
