#pragma once

// Text files over the file layer: byte-order marks, 8-bit, UTF-8 and UTF-16 text, line-end
// folding and the \U+XXXX escape form.

#include "PvDatabaseExport.h"

#include <cstdint>

#include "IPvFile.h"

/// A text file that owns its file object. Encodings: 1 8-bit text in the system's code page (the
/// default), 2 UTF-8, 3 UTF-16 little-endian, 4 UTF-16 big-endian, 6 the four-byte mark
/// 00 00 FE FF (no reader). With the line-end flag (on at construction) CR LF and a lone CR read
/// as LF and LF is written as CR LF; with the escape flag (off) "\U+XXXX" reads as that
/// character and stands for characters the code page cannot hold.
class PVDATABASE_EXPORT PvFileEx
{
public:
    enum Encoding : int { kAnsi = 1, kUtf8 = 2, kUtf16LE = 3, kUtf16BE = 4, kUcs4BE = 6 };

    PvFileEx();
    ~PvFileEx();
    PvFileEx(const PvFileEx &) = delete;
    PvFileEx &operator=(const PvFileEx &) = delete;

    /// Opens name through the registered file factory; false (no file) when there is no factory
    /// or it fails.
    bool initByName(const wchar_t *name, int createMode, std::uint32_t accessMode,
                    std::uint32_t shareMode, int usageHint);

    /// size × count raw bytes; answers the bytes moved.
    std::uint32_t readItems(void *buffer, std::uint32_t itemSize, std::uint32_t count);
    std::uint32_t writeItems(const void *buffer, std::uint32_t itemSize, std::uint32_t count);
    std::uint32_t readBytes(void *buffer, std::uint32_t count);
    /// True when one byte was read.
    bool readByte(unsigned char &byte);
    /// origin 0 start, 1 current position, 2 end; true when the file answers a position.
    bool seek(std::int64_t offset, int origin);
    std::int64_t tell();
    void rewind();
    /// Closes (writing a memory image back unless opened to read) and deletes the file object.
    void close();
    /// As close, and removes the file from the disk.
    void destory();

    /// Recognises a byte-order mark at the start and consumes it; otherwise rewinds to the start
    /// and answers false, the encoding unchanged.
    bool readByteOrderMark();
    /// One character of 8-bit text; false at the end or at the end-of-file mark 0x1A (left
    /// unread).
    bool readASCIICharacter(wchar_t &character);
    bool readUTF8Character(wchar_t &character);
    bool readUTF16Character(wchar_t &character);
    /// Two bytes as one unit; false at a non-zero stopCharacter (left unread) or the end.
    bool readUTF16CharacterInFmt(wchar_t &character, wchar_t stopCharacter, bool swap);
    /// The reading steps of a byte below 0x80: line-end folding and the escape form.
    bool procANSICharacter(wchar_t &character, unsigned char byte);
    /// A byte from 0x80: a lead byte takes its trail byte; '?' for bytes that do not convert.
    bool procMBCSCharacter(wchar_t &character, unsigned char byte);
    /// Folds a CR of units of unitSize bytes; whether byte was a folded CR.
    bool procExpandLF(wchar_t &character, unsigned char byte, int unitSize);

    IPvFile *file() const { return m_pFile; }

    int encoding() const { return m_encoding; }

    void setEncoding(int encoding) { m_encoding = encoding; }

    bool escapeFlag() const { return m_escape; }

    void setEscapeFlag(bool flag) { m_escape = flag; }

    bool lineEndFlag() const { return m_lineEnd; }

    void setLineEndFlag(bool flag) { m_lineEnd = flag; }

private:
    void stepBack(std::int64_t count);

    IPvFile *m_pFile = nullptr;
    wchar_t *m_pFileName = nullptr;
    std::uint32_t m_shareMode = 0;
    std::uint32_t m_accessMode = 0;
    bool m_opened = false;
    int m_encoding = kAnsi;
    bool m_escape = false;
    bool m_lineEnd = true;
};

/// Characters, strings and lines of a text file (not owned).
class PVDATABASE_EXPORT PvFileWrapper
{
public:
    explicit PvFileWrapper(PvFileEx *file = nullptr) : m_pFile(file) {}

    /// One character in the file's encoding; false (character 0) at the end or without a file.
    bool readCharacter(wchar_t &character);
    /// The next character without moving.
    bool getCharacter(wchar_t &character);
    bool writeCharacter(wchar_t character);
    /// count characters into buffer (no terminator added); false at the first failed read, whose
    /// place gets 0, with read set to the characters before it.
    bool readString(wchar_t *buffer, int count, int &read);
    /// count characters, or the whole text for -1; written gets the characters written. Answers
    /// count (0 for a null text or count 0).
    int writeString(const wchar_t *text, int count, int &written);
    /// A line of at most size - 1 characters, LF kept, terminated; false when nothing could be
    /// read or size < 2.
    bool readLine(wchar_t *buffer, int size);
    /// Writes the characters, no line end added; false for a null or empty text.
    bool writeLine(const wchar_t *text);
    std::uint32_t readItems(void *buffer, std::uint32_t itemSize, std::uint32_t count);
    std::uint32_t writeItems(const void *buffer, std::uint32_t itemSize, std::uint32_t count);
    std::int64_t tell();
    bool seek(std::int64_t offset, int origin);
    void rewind();
    void close();
    void destory();

private:
    PvFileEx *m_pFile;
};

/// The escape form of characters.
class PVDATABASE_EXPORT HqCharFormatter
{
public:
    /// "\U+XXXX" (U or u, hexadecimal digits of either case) → the character; false otherwise.
    static bool parseCIF(const char *text, wchar_t &character);
    /// "\M+nXXXX" (M or m, n from 1 to 5 for the code pages 932, 950, 949, 1361 and 936,
    /// hexadecimal digits of either case) → the one character that the two bytes XX XX (a first
    /// byte of 0: the second byte alone) are in that code page; false otherwise, and for bytes
    /// that are no character there.
    static bool parseMIF(const char *text, wchar_t &character);
    /// The bytes of one character in output: 8-bit text of the system's code page (ansi) or
    /// UTF-8; with escape a character the code page cannot hold becomes "\U+XXXX" (7 bytes);
    /// with lineEnd LF becomes CR LF. Answers the bytes written, 0 for an output below 2 bytes.
    static int wcharToAnsiOrUtf8(wchar_t character, char *output, int size, bool ansi, bool escape,
                                 bool lineEnd);
};

/// A new text file opened on name through the file factory, or null; the caller closes and
/// deletes it.
PVDATABASE_EXPORT PvFileEx *ktdbFileHandleByName(const wchar_t *name, int createMode,
                                                 std::uint32_t accessMode, std::uint32_t shareMode,
                                                 int usageHint);
