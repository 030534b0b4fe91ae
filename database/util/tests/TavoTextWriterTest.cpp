// The text writer over a recording file.
#include "TavoTextWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IPvFile.h"

namespace {

// Records what is written and how it ends; the other operations answer as an idle file.
class TextWriterFile : public IPvFile
{
public:
    struct Log
    {
        std::vector<unsigned char> bytes;
        int closes = 0;
        bool closeFlag = false;
        bool deleted = false;
    };

    TextWriterFile(Log &log, bool opened) : m_log(log), m_opened(opened) {}

    ~TextWriterFile() override { m_log.deleted = true; }

    std::uint32_t write(const void *bytes, std::uint32_t count) override
    {
        auto *b = static_cast<const unsigned char *>(bytes);
        m_log.bytes.insert(m_log.bytes.end(), b, b + count);
        return count;
    }

    void close(bool flag) override
    {
        ++m_log.closes;
        m_log.closeFlag = flag;
        m_opened = false;
    }

    bool isOpened() override { return m_opened; }

    std::int64_t tell() override { return static_cast<std::int64_t>(m_log.bytes.size()); }

    std::int64_t seek(std::int64_t, int, int) override { return tell(); }

    bool isEOF() override { return true; }

    void rewind() override {}

    std::int64_t size() override { return tell(); }

    void *id() override { return nullptr; }

    bool flush() override { return true; }

    const wchar_t *fileName() const override { return L"log.txt"; }

    const wchar_t *fullName() const override { return L"/tmp/log.txt"; }

    void setFullName(const wchar_t *) override {}

    bool isDirty() override { return false; }

    std::uint32_t fileIdentifier() override { return 0; }

    int status() override { return 0; }

    void setEOF(bool) override {}

    void deleteFile() override {}

    std::uint32_t read(void *, std::uint32_t) override { return 0; }

    int create(int, std::uint32_t, std::uint32_t) override { return 0; }

    int parseFileName() override { return 0; }

private:
    Log &m_log;
    bool m_opened;
};

std::vector<unsigned char> textWriterBytes(const std::string &text)
{
    return {text.begin(), text.end()};
}

// The four-byte little-endian image of each character.
std::vector<unsigned char> textWriterWide(const std::u32string &text)
{
    std::vector<unsigned char> bytes;
    for (char32_t c : text)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(c >> shift));
    return bytes;
}

} // namespace

TEST(TavoTextWriter, SingleByteMode)
{
    TextWriterFile::Log log;
    {
        TavoTextWriter writer(new TextWriterFile(log, true), false);
        EXPECT_FALSE(writer.unicode());
        writer.writeLine("a");
        writer.setNewLineChar(L"\r\n");
        writer.writeLine("x");
        writer.setNewLineChar(L"");     // too short: kept
        writer.setNewLineChar(L"1234"); // too long: kept
        writer.setNewLineChar(nullptr);
        writer.writeLine(nullptr); // the line end alone
        writer.writeString("");
        writer.writeString(nullptr);
        writer.writeWChar(L'\xE9');
        writer.writeWChar(L'\x4E2D'); // beyond the code page: its escape
        writer.writeTChar(L'z');
        writer.writeChar('\xE9');
        writer.writeWString(L"b\x4E2D");
        writer.writeTLine(L"");
    }
    EXPECT_EQ(log.bytes, textWriterBytes("a\nx\r\n\r\n\xE9\\U+4E2Dz\xE9"
                                         "b\\U+4E2D\r\n"));
    EXPECT_EQ(log.closes, 1);
    EXPECT_TRUE(log.closeFlag);
    EXPECT_TRUE(log.deleted);
}

TEST(TavoTextWriter, WideMode)
{
    TextWriterFile::Log log;
    {
        TavoTextWriter writer(new TextWriterFile(log, true), true);
        EXPECT_TRUE(writer.unicode());
        writer.writeWString(L"ab");
        EXPECT_EQ(log.bytes, textWriterWide(U"ab"));
        writer.writeChar('\xE9');
        writer.writeString("c\\U+4E2D"); // narrow escapes are decoded
        writer.writeWChar(L'\x1F600');
        writer.setNewLineChar(L"\r\n");
        writer.writeLine("");
        writer.writeWLine(L"d");
    }
    EXPECT_EQ(log.bytes, textWriterWide(U"ab\u00E9c\u4E2D\U0001F600\r\nd\r\n"));
    EXPECT_TRUE(log.deleted);
}

TEST(TavoTextWriter, FormattedFormsWriteTheWholeText)
{
    const std::string longText(600, 'q');
    const std::wstring longWide(600, L'w');
    TextWriterFile::Log log;
    {
        TavoTextWriter writer(new TextWriterFile(log, false), false);
        writer.writeStringF("%s|", longText.c_str());
        writer.writeLineF("%d-%s", 42, "x");
        writer.writeWStringF(L"%ls", longWide.c_str());
        writer.writeTStringF(L"%d", 7);
        writer.writeWLineF(L"<%ls>", L"\x4E2D");
        writer.writeTLineF(L"%c", L'e');
        writer.writeStringF(nullptr);
        writer.writeWLineF(L""); // an empty format writes nothing, not even the line end
    }
    const std::string expected = longText + "|42-x\n" + std::string(600, 'w') + "7<\\U+4E2D>\ne\n";
    EXPECT_EQ(log.bytes, textWriterBytes(expected));
    EXPECT_EQ(log.closes, 0); // already closed: not closed again
    EXPECT_TRUE(log.deleted);
}
