// The record that describes one piece of drawing data on the clipboard, and the fixed-layout
// blocks it travels in.
#pragma once

#include "KtGePoint3d.h"
#include "PvAppBaseExport.h"

#include <cstddef>
#include <cstdint>

#include "OrelString.h"

/// The 8-bit block: texts in the narrow form of the application's strings, NUL-terminated in
/// their fields; numbers little-endian (the layout of this platform).
struct UdClipboardInfoDataStruct
{
    char tempFileName[260];
    char secondName[260];
    char signature[4];
    std::int32_t value;
    double insertPoint[3];
    std::int64_t integers[4];
    std::int64_t view;
    std::uint32_t threadId;
    unsigned char reserved[12];
};

/// The wide block: texts in UTF-32.
struct UdClipboardInfoDataUnicodeStruct
{
    char32_t tempFileName[260];
    char32_t secondName[260];
    char32_t signature[4];
    std::int32_t value;
    std::int32_t padding; // zero
    double insertPoint[3];
    std::int64_t integers[4];
    std::int64_t view;
    std::uint32_t threadId;
    unsigned char reserved[12];
};

static_assert(sizeof(UdClipboardInfoDataStruct) == 608, "the 8-bit block is 608 bytes");
static_assert(offsetof(UdClipboardInfoDataStruct, insertPoint) == 528, "8-bit block layout");
static_assert(offsetof(UdClipboardInfoDataStruct, reserved) == 596, "8-bit block layout");
static_assert(sizeof(UdClipboardInfoDataUnicodeStruct) == 2184, "the wide block is 2184 bytes");
static_assert(offsetof(UdClipboardInfoDataUnicodeStruct, insertPoint) == 2104, "wide layout");
static_assert(offsetof(UdClipboardInfoDataUnicodeStruct, reserved) == 2172, "wide layout");

/// The second name, the first integer, the four integers and the twelve further bytes are
/// carried through unchanged; only a block fills them.
class PVAPPBASE_EXPORT UdClipboardInfo
{
public:
    UdClipboardInfo();
    UdClipboardInfo(const UdClipboardInfo &) = delete;
    UdClipboardInfo &operator=(const UdClipboardInfo &) = delete;

    void setTempFileName(const OrelString &name) { m_tempFileName = name; }

    const OrelString &getTempFileName() const { return m_tempFileName; }

    void setSignature(const OrelString &signature) { m_signature = signature; }

    void setInsertPoint(const KtGePoint3d &point) { m_insertPoint = point; }

    const KtGePoint3d &getInsertPoint() const { return m_insertPoint; }

    std::int64_t getView() const { return m_view; }

    void setView(std::int64_t view) { m_view = view; }

    std::uint32_t getThreadId() const { return m_threadId; }

    void setThreadId(std::uint32_t id) { m_threadId = id; }

    /// Takes every member from block (the four integers from the low 32 bits of their fields,
    /// texts up to their terminator or the end of their field); nothing for a null block.
    void initialize(const UdClipboardInfoDataStruct *block);
    void initializeUnicode(const UdClipboardInfoDataUnicodeStruct *block);
    /// The record's own block of that kind, cleared and filled from the members (texts cut to
    /// their fields with room for the terminator). Valid until the next call of the same kind
    /// or the record's end.
    const UdClipboardInfoDataStruct *getData();
    const UdClipboardInfoDataUnicodeStruct *getDataUnicode();

private:
    // Both blocks have the same fields; only their text encoding differs.
    template <class Block> void readBlock(const Block &block);
    template <class Block> void fillBlock(Block &block) const;

    OrelString m_tempFileName;
    OrelString m_secondName;
    OrelString m_signature;
    std::int32_t m_value = 0;
    KtGePoint3d m_insertPoint;
    std::int32_t m_integers[4] = {0, 0, 0, 0};
    std::int64_t m_view = 0;
    std::uint32_t m_threadId = 0;
    unsigned char m_reserved[12] = {};
    UdClipboardInfoDataStruct m_data;
    UdClipboardInfoDataUnicodeStruct m_dataUnicode;
};
