/*
 * Checks that the clipboard record carries its members through its 8-bit and wide blocks and cuts
 * texts that are too long for their fields. Records are filled from a block or by setters and read
 * back as blocks; for a round trip, a second record takes the written block and the bytes are
 * compared. The last test replays stored fuzz seeds through the fuzz driver.
 */
#include "UdClipboardInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>

#include "UdClipboardInfoFuzzDriver.h"

TEST(UdClipboardInfo, BlocksCarryEveryMember)
{
    UdClipboardInfoDataStruct source;
    std::memset(&source, 0, sizeof source);
    std::strcpy(source.tempFileName, "/tmp/clip.dwg");
    std::strcpy(source.secondName, "second");
    std::strcpy(source.signature, "SIG");
    source.value = 7;
    source.insertPoint[0] = 1.5;
    source.insertPoint[1] = -2.0;
    source.insertPoint[2] = 3.25;
    source.integers[0] = 0x100000005LL; // only the low 32 bits count
    source.integers[1] = -9;
    // Needs more than 32 bits, so a view cut down like the integers would be noticed.
    source.view = 0x123456789ALL;
    source.threadId = 4242;
    source.reserved[11] = 0xAB;

    UdClipboardInfo info;
    info.initialize(&source);
    EXPECT_STREQ(info.getTempFileName().WChar_str(), L"/tmp/clip.dwg");
    EXPECT_EQ(info.getView(), 0x123456789ALL);
    EXPECT_EQ(info.getThreadId(), 4242u);
    EXPECT_DOUBLE_EQ(info.getInsertPoint().z, 3.25);

    const UdClipboardInfoDataStruct *narrow = info.getData();
    EXPECT_STREQ(narrow->secondName, "second");
    EXPECT_STREQ(narrow->signature, "SIG");
    EXPECT_EQ(narrow->value, 7);
    EXPECT_EQ(narrow->integers[0], 5);
    EXPECT_EQ(narrow->integers[1], -9) << "sign-extended";
    EXPECT_EQ(narrow->reserved[11], 0xAB);

    // The same record through the wide block and back.
    const UdClipboardInfoDataUnicodeStruct *wide = info.getDataUnicode();
    // EXPECT_STREQ does not take char32_t text, so the field is compared as a string object.
    EXPECT_EQ(std::u32string(wide->tempFileName), U"/tmp/clip.dwg");
    EXPECT_EQ(wide->padding, 0);
    UdClipboardInfo copy;
    copy.initializeUnicode(wide);
    EXPECT_EQ(std::memcmp(copy.getData(), info.getData(), sizeof(UdClipboardInfoDataStruct)), 0);
}

TEST(UdClipboardInfo, TextsAreCutToTheirFields)
{
    UdClipboardInfo info;
    info.setSignature(OrelString(L"ABCDEF"));
    // Of the 400 characters 259 remain, as the place at index 259 is kept for the terminator.
    info.setTempFileName(OrelString(std::wstring(400, L'x').c_str()));
    info.setView(3);
    const UdClipboardInfoDataStruct *narrow = info.getData();
    EXPECT_STREQ(narrow->signature, "ABC");
    EXPECT_EQ(std::strlen(narrow->tempFileName), 259u);
    EXPECT_EQ(std::u32string(info.getDataUnicode()->signature), U"ABC");

    // A block whose texts fill their fields without a terminator.
    UdClipboardInfoDataUnicodeStruct full;
    std::memset(&full, 0, sizeof full);
    for (char32_t &c : full.signature)
        c = U'Z';
    // One past U+10FFFF, the last Unicode code point, so it is read as the replacement character
    // U+FFFD.
    full.tempFileName[0] = char32_t(0x110000);
    info.initializeUnicode(&full);
    EXPECT_EQ(std::u32string(info.getDataUnicode()->signature), U"ZZZ");
    EXPECT_STREQ(info.getTempFileName().WChar_str(), L"\uFFFD");

    // A null block keeps the record.
    info.setView(3);
    info.initialize(nullptr);
    info.initializeUnicode(nullptr);
    EXPECT_EQ(info.getView(), 3);
}

TEST(UdClipboardInfo, LongTextsAreCutBetweenCharacters)
{
    // A character outside the code page takes an escape of seven bytes in the narrow form; the
    // leading "a" puts the field's end inside one.
    UdClipboardInfo info;
    // The "a" and 36 escapes take 1 + 36 * 7 = 253 bytes. A 37th would end at 260, past the 259
    // that fit, so it has to be left out whole.
    info.setTempFileName(OrelString((L"a" + std::wstring(300, L'\u4E2D')).c_str()));
    const UdClipboardInfoDataStruct first = *info.getData();
    ASSERT_LE(std::strlen(first.tempFileName), 259u);
    UdClipboardInfo again;
    again.initialize(&first);
    // Half an escape at the end would be read back as other characters, and the second block could
    // then differ.
    EXPECT_EQ(std::memcmp(again.getData(), &first, sizeof first), 0);
    const wchar_t *text = again.getTempFileName().WChar_str();
    ASSERT_EQ(text[0], L'a');
    EXPECT_GT(std::wcslen(text), 1u);
    // The span equals the remaining length only when each character after the "a" is the original
    // one.
    EXPECT_EQ(std::wcsspn(text + 1, L"\u4E2D"), std::wcslen(text + 1)) << "no broken character";
}

TEST(UdClipboardInfo, FuzzSeedsReplay)
{
    namespace fs = std::filesystem;
    int seeds = 0;
    for (const auto &entry :
         fs::directory_iterator(fs::path(PV_FUZZ_SEED_DIR) / "appbase-clipboard")) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string data((std::istreambuf_iterator<char>(in)), {});
        SCOPED_TRACE(entry.path().filename().string());
        // An empty seed is valid input too: the driver then fills both blocks with zeros.
        EXPECT_EQ(udClipFuzzBlocks(reinterpret_cast<const uint8_t *>(data.data()), data.size()), 0);
        ++seeds;
    }
    // Without this count, an empty seed folder would let the test pass with nothing replayed.
    EXPECT_GE(seeds, 3);
}
