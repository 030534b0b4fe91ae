// The revision GUID of modeler entities: its text form and its parsing.

#include "KtRevisionGuid.h"

#include "KtDbHandle.h"
#include "PvException.h"

#include <cstdio>
#include <cwchar>

namespace {
/// The piece of text from first to last (inclusive), read as a handle text is.
std::uint64_t revisionGuidPiece(const wchar_t *text, int first, int last)
{
    // The longest piece asked for is eight characters (positions 1 to 8), so sixteen leave room
    // for the terminator.
    wchar_t piece[16] = {0};
    // Both ends count: 10 to 13 gives 13 - 10 + 1 = 4 characters.
    const int count = last - first + 1;
    std::wmemcpy(piece, text + first, static_cast<std::size_t>(count));
    piece[count] = 0;
    return KtDbHandle(piece).value();
}
} // namespace

KtString KtRevisionGuid::ascii() const
{
    // The text takes 38 characters with its braces and hyphens, plus the terminator.
    wchar_t text[64];
    std::swprintf(text, sizeof text / sizeof text[0],
                  L"{%08lX-%04lX-%04lX-%02lX%02lX-%02lX%02lX%02lX%02lX%02lX%02lX}",
                  static_cast<unsigned long>(data1), static_cast<unsigned long>(data2),
                  static_cast<unsigned long>(data3), static_cast<unsigned long>(data4[0]),
                  static_cast<unsigned long>(data4[1]), static_cast<unsigned long>(data4[2]),
                  static_cast<unsigned long>(data4[3]), static_cast<unsigned long>(data4[4]),
                  static_cast<unsigned long>(data4[5]), static_cast<unsigned long>(data4[6]),
                  static_cast<unsigned long>(data4[7]));
    return KtString(text);
}

// Accepts the layout that ascii() writes and throws eInvalidInput for null or for text of another
// shape.
KtRevisionGuid &KtRevisionGuid::operator=(const wchar_t *text)
{
    // The null test must come first, since wcslen reads the text. The length test then makes the
    // fixed positions up to 37 valid to index.
    if (!text || std::wcslen(text) != 38 || text[0] != L'{' || text[9] != L'-' || text[14] != L'-'
        || text[19] != L'-' || text[24] != L'-' || text[37] != L'}')
        throw PvErrorStatus(Tavo::eInvalidInput);
    // The pieces go into a local value and *this is assigned last, so an exception on the way
    // leaves the old GUID as it was.
    KtRevisionGuid parsed;
    parsed.data1 = static_cast<std::uint32_t>(revisionGuidPiece(text, 1, 8));
    parsed.data2 = static_cast<std::uint16_t>(revisionGuidPiece(text, 10, 13));
    parsed.data3 = static_cast<std::uint16_t>(revisionGuidPiece(text, 15, 18));
    parsed.data4[0] = static_cast<std::uint8_t>(revisionGuidPiece(text, 20, 21));
    parsed.data4[1] = static_cast<std::uint8_t>(revisionGuidPiece(text, 22, 23));
    // The last six bytes start at position 25: i = 0 reads 25 to 26, and i = 5 reads 35 to 36,
    // just before the closing brace.
    for (int i = 0; i < 6; ++i)
        parsed.data4[2 + i] =
                static_cast<std::uint8_t>(revisionGuidPiece(text, 25 + 2 * i, 26 + 2 * i));
    *this = parsed;
    return *this;
}

bool KtRevisionGuid::isNull() const
{
    // Null means equal to a default-constructed GUID in each field.
    return *this == KtRevisionGuid();
}

bool KtRevisionGuid::operator==(const KtRevisionGuid &other) const
{
    if (data1 != other.data1 || data2 != other.data2 || data3 != other.data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (data4[i] != other.data4[i])
            return false;
    return true;
}
