// Volume descriptors and file-name validation.

#include "CHqUiVolumeDescriptor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <string>

TEST(CHqUiVolumeDescriptor, NewDescriptorIsValidWritableAndCaseInsensitive)
{
    CHqUiNTFSVolumeDescriptor volume(L"C:");
    EXPECT_EQ(FS_NTFS, volume.fsType());
    EXPECT_TRUE(volume.VolumeValid());
    EXPECT_FALSE(volume.CheckReadOnly());
    EXPECT_FALSE(volume.IsCaseSensitive());
    // The literal is the largest signed 32-bit number, so the check does not depend on how much
    // disk the test machine has free.
    EXPECT_EQ(0x7fffffff, volume.GetVolFreeSpace());
    ASSERT_NE(nullptr, volume.GetLocalName());
    EXPECT_EQ(CStdStr<wchar_t>(L"C:"), *volume.GetLocalName());

    EXPECT_EQ(nullptr, volume.connectionName());
    // The connection name stays null until this call fills it in.
    volume.GetConnectionName();
    volume.GetConnectionName(); // replaces, does not leak
    ASSERT_NE(nullptr, volume.connectionName());
    EXPECT_EQ(CStdStr<wchar_t>(L"GetConnectionName Failed"), *volume.connectionName());
}

TEST(CHqUiVolumeDescriptor, VolumeValidWithoutValidBitComparesThePlaceholderFileSystem)
{
    CHqUiNTFSVolumeDescriptor volume(L"C:");
    // This flag alone must be enough for a valid answer, before the file system type is looked at.
    volume.setStateFlags(CHqUiVolumeDescriptor::kStateValidNoCheck);
    EXPECT_TRUE(volume.VolumeValid());
    // No file system answers here, so no type matches the placeholder name.
    for (FS_TYPE type : {FS_NOFS, FS_NTFS, FS_FAT, FS_VFAT, FS_HPFS, FS_CDFS, FS_NFS}) {
        SCOPED_TRACE(type);
        // Setting the flags replaces the whole set. Clearing them in each pass leaves the type as
        // the only thing that could make the volume valid.
        volume.setStateFlags(0);
        volume.setFsType(type);
        EXPECT_FALSE(volume.VolumeValid());
    }
}

TEST(CHqUiVolumeDescriptor, ValidateFilenameFollowsTheNtfsRules)
{
    struct Case
    {
        const wchar_t *name;
        bool wildcards;
        bool valid;
    };

    // A colon is accepted only at index 1 after a letter: "1:x" has it in the right place but
    // after a digit, and in "C:a:b" the last one is at index 3. The wildcards flag changes the
    // answer for ? and * alone. An empty name passes, while a null pointer, tried further down,
    // does not.
    const Case cases[] = {
            {L"C:\\a.dwg", false, true},
            {L"1:x", false, false},   // drive must be a letter
            {L"C:a:b", false, false}, // last colon not at index 1
            {L"ab:c", false, false},
            {L"a<b", false, false},
            {L"a>b", false, false},
            {L"a|b", false, false},
            {L"a/b", false, false},
            {L"a\"b", false, false},
            {L"a?b", false, false},
            {L"a*b", false, false},
            {L"a?b", true, true},
            {L"a*b", true, true},
            {L"C:\\a\\\\b", false, false},       // two backslashes inside
            {L"\\\\server\\share", false, true}, // leading pair allowed
            {L"", false, true},
    };
    CHqUiNTFSVolumeDescriptor volume(L"C:");
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::wstring(c.name).size() << " chars, wildcards " << c.wildcards);
        const CStdStr<wchar_t> name(c.name);
        EXPECT_EQ(c.valid, volume.ValidateFilename(&name, c.wildcards));
    }
    // These two lengths pin the limit: 1023 characters pass and 1024 fail, though every character
    // is legal.
    const CStdStr<wchar_t> atLimit(1023, L'a');
    const CStdStr<wchar_t> overLimit(1024, L'a');
    EXPECT_TRUE(volume.ValidateFilename(&atLimit, false));
    EXPECT_FALSE(volume.ValidateFilename(&overLimit, false));
    EXPECT_FALSE(volume.ValidateFilename(nullptr, false));
}

TEST(CHqUiVolumeDescriptor, ValidateSegmentAlsoForbidsSeparatorsAndColon)
{
    CHqUiNTFSVolumeDescriptor volume(L"C:");
    // A segment is a single part of a path, so the backslash that "C:\a.dwg" may hold is refused
    // here, and so is "a:b", whose colon sits where a drive's would.
    for (const wchar_t *bad : {L"a:b", L"a\\b", L"a/b", L"a|b", L"a\"b", L"a<b", L"a?b"}) {
        const CStdStr<wchar_t> seg(bad);
        EXPECT_FALSE(volume.ValidateSegment(&seg, false));
    }
    const CStdStr<wchar_t> wild(L"a?b");
    const CStdStr<wchar_t> plain(L"drawing 1.dwg");
    EXPECT_TRUE(volume.ValidateSegment(&wild, true));
    EXPECT_TRUE(volume.ValidateSegment(&plain, false));
    // This length is far above any accepted one, so the test shows that a limit exists but not
    // where it lies.
    const CStdStr<wchar_t> huge(4096, L'a');
    EXPECT_FALSE(volume.ValidateSegment(&huge, false));
}

TEST(CHqUiVolumeDescriptor, VolMatchIgnoresCaseUnlessCaseSensitive)
{
    CHqUiNTFSVolumeDescriptor volume(L"C:");
    const CStdStr<wchar_t> abc(L"abc");
    const CStdStr<wchar_t> upper(L"ABC");
    const CStdStr<wchar_t> longer(L"abcd");
    EXPECT_TRUE(volume.VolMatch(L"ABC", &abc));
    EXPECT_TRUE(volume.VolMatch(&upper, &abc));
    EXPECT_FALSE(volume.VolMatch(L"abc", &longer));
    // A bare nullptr would fit both the raw text and the string object overload, so the cast picks
    // one.
    EXPECT_FALSE(volume.VolMatch(static_cast<const wchar_t *>(nullptr), &abc));
    EXPECT_FALSE(volume.VolMatch(&abc, nullptr));

    // Both flags are passed together because the call drops whatever was set before.
    volume.setStateFlags(CHqUiVolumeDescriptor::kStateValid
                         | CHqUiVolumeDescriptor::kStateCaseSensitive);
    EXPECT_FALSE(volume.VolMatch(L"ABC", &abc));
    EXPECT_TRUE(volume.VolMatch(L"abc", &abc));
}

TEST(CHqUiVolumeDescriptor, FindStopsAtNulOnlyWhenAskedTo)
{
    CHqUiNTFSVolumeDescriptor volume(L"C:");
    // The explicit length keeps the embedded NUL: a is at 0, b at 1, NUL at 2 and c at 3. Without
    // it the text would end after "ab".
    const CStdStr<wchar_t> text(L"ab\0c", 4);
    EXPECT_EQ(3, volume.Find(text, L'c'));
    EXPECT_EQ(-1, volume.Find(text, L'x'));
    // The search now ends at the NUL at index 2 and never reaches the c.
    volume.setFindWithWcschr(true);
    EXPECT_EQ(-1, volume.Find(text, L'c'));
}

TEST(CHqUiVolumeDescriptor, ValidateVolCharAcceptsOnlyALetterDrive)
{
    // The three texts cover no colon, a colon at index 1 and one at index 2. With no colon even
    // '1' passes. The character judged is the one passed in, so "C:x" still fails when given '1'.
    const CStdStr<wchar_t> none(L"abc"), drive(L"C:x"), late(L"ab:c");
    EXPECT_TRUE(ValidateVolChar(&none, L'1'));
    EXPECT_TRUE(ValidateVolChar(&drive, L'C'));
    EXPECT_FALSE(ValidateVolChar(&drive, L'1'));
    EXPECT_FALSE(ValidateVolChar(&late, L'a'));
}

TEST(CHqUiVolumeDescriptor, GetDriveTypeByVolNamesTheFileSystem)
{
    struct Case
    {
        const wchar_t *name;
        unsigned componentLength;
        FS_TYPE type;
        const wchar_t *upper;
    };

    // The component length matters only for "fat" and for unknown names: 12, the length of an 8.3
    // name with its dot, gives FS_FAT and 255 gives FS_VFAT. "CDFS" keeps its own type even at 12,
    // and "xnfsx" shows that "nfs" is found inside a longer name.
    const Case cases[] = {
            {L"ntfs", 255, FS_NTFS, L"NTFS"}, {L"fat", 12, FS_FAT, L"FAT"},
            {L"fat", 255, FS_VFAT, L"FAT"},   {L"hpfs", 255, FS_HPFS, L"HPFS"},
            {L"CDFS", 12, FS_CDFS, L"CDFS"},  {L"xnfsx", 255, FS_NFS, L"XNFSX"},
            {L"ext4", 12, FS_FAT, L"EXT4"},   {L"ext4", 255, FS_VFAT, L"EXT4"},
    };
    for (const Case &c : cases) {
        // The name is upper-cased in place, so the call needs a writable copy rather than the
        // literal.
        wchar_t name[16];
        std::wcscpy(name, c.name);
        // No row expects FS_NOFS, so a call that left the type untouched would fail.
        FS_TYPE type = FS_NOFS;
        GetDriveTypeByVol(name, type, c.componentLength);
        EXPECT_EQ(c.type, type) << c.componentLength;
        EXPECT_STREQ(c.upper, name);
    }
}

TEST(CHqUiVolumeDescriptor, DumpFileTypeWritesTheTypeName)
{
    FILE *stream = std::tmpfile();
    ASSERT_NE(nullptr, stream);
    for (FS_TYPE type : {FS_NOFS, FS_NTFS, FS_NFS, static_cast<FS_TYPE>(7)})
        dump_file_type(&stream, type);
    // A null stream pointer must add nothing, which the four-line text expected at the end
    // confirms.
    dump_file_type(nullptr, FS_NTFS);
    // A stream that was just written must be repositioned before it is read, and reading has to
    // start at the first line.
    std::rewind(stream);
    std::wstring all;
    wchar_t line[32];
    // The line breaks stay in what is read, so the joined text contains them.
    while (std::fgetws(line, 32, stream))
        all += line;
    std::fclose(stream);
    EXPECT_EQ(L"NOFS\nNTFS\nUFS\n???\n", all);
}
