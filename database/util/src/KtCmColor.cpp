// The named colour: its word, its names, its dictionary key and its flat byte form.
#include "KtCmColor.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"
#include "KtString.h"
#include "PvDbCaughtStatus.h"
#include "PvException.h"
#include "PvFlatMemBufWrapper.h"
#include "PvMemStream.h"
#include "TavoInternalServices.h"
#include "TavoMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

const wchar_t kColorNoBook[] = L"UNNAMED";

// Names live on the C heap of the flat interface, so callers may free them with tavo_free.
wchar_t *colorDup(const wchar_t *text)
{
    wchar_t *copy = nullptr;
    (void)ktutNewString(text, copy); // null on a null text or when memory runs out
    return copy;
}

void colorFree(wchar_t *&text)
{
    void *block = text;
    ktutDelBuffer(block);
    text = nullptr;
}

bool colorNamesEqual(const wchar_t *a, const wchar_t *b)
{
    if (!a || !b)
        return a == b;
    return wcscmp(a, b) == 0;
}

// Component 0 (red), 1 (green) or 2 (blue): of the palette entry of an index colour, as stored
// in bytes 2, 1 and 0 of a true colour, 0 for any other method.
unsigned char colorComponent(const KtCmEntityColor &word, int component)
{
    if (word.isByACI())
        return KtCmEntityColor::mLUT[abs(word.colorIndex()) & 0xFF][component];
    if (!word.isByColor())
        return 0;
    return static_cast<unsigned char>(word.color() >> (16 - 8 * component));
}

TavoInternalServices *colorInternalServices()
{
    return s_pServices ? s_pServices->tavoInternalServices() : nullptr;
}

// The chunk keeps names in the narrow form of KtString (system code page, other characters as
// \U+XXXX), so the empty text stands for a missing name.
void colorWriteNarrow(PvOStream &stream, const wchar_t *text)
{
    stream.writeRawStr(text && *text ? KtString(text).kszPtr() : nullptr);
}

// A name of the chunk widened onto the C heap; null for an empty one. The stream checks the
// length against the bytes left before anything is allocated.
wchar_t *colorReadNarrow(PvIStream &stream)
{
    char *narrow = nullptr;
    stream.readRawStr(narrow);
    if (!narrow)
        return nullptr;
    const KtString text(narrow);
    tavo_free(narrow);
    if (*text.kwszPtr() == 0)
        return nullptr; // empty, or a NUL in its first byte
    wchar_t *wide = colorDup(text.kwszPtr());
    if (!wide)
        throw PvErrorStatus(Tavo::eOutOfMemory);
    return wide;
}

} // namespace

KtCmColorBase::~KtCmColorBase() = default;

KtCmColor::KtCmColor() : m_color(0xC0000000u) {}

KtCmColor::KtCmColor(const KtCmColor &other)
    : m_color(other.m_color),
      m_pColorName(colorDup(other.m_pColorName)),
      m_pBookName(colorDup(other.m_pBookName)),
      m_flags(other.m_flags)
{}

KtCmColor::KtCmColor(const KtCmColorBase &other) : m_color(0xC0000000u)
{
    // A word with an invalid method is not taken: the colour stays ByLayer.
    KtCmEntityColor word;
    if (word.setColor(other.color()) == Tavo::eOk)
        m_color = word;
    unsigned char flags = 0;
    wchar_t *name = colorDup(other.colorName());
    wchar_t *book = colorDup(other.bookName());
    if (name)
        flags |= kHasColorName;
    if (book)
        flags |= kHasBookName;
    replaceNames(name, book, flags);
}

KtCmColor &KtCmColor::operator=(const KtCmColor &other)
{
    if (this == &other)
        return *this;
    m_color = other.m_color;
    if (m_flags == 0 && other.m_flags == 0)
        return *this;
    replaceNames(colorDup(other.m_pColorName), colorDup(other.m_pBookName), other.m_flags);
    return *this;
}

KtCmColor &KtCmColor::operator=(const KtCmColorBase &other)
{
    if (this == &other)
        return *this;
    m_color = KtCmEntityColor(other.color());
    if (m_flags == 0 && !other.hasColorName() && !other.hasBookName())
        return *this;
    unsigned char flags = 0;
    wchar_t *name = colorDup(other.colorName());
    wchar_t *book = colorDup(other.bookName());
    if (name)
        flags |= kHasColorName;
    if (book)
        flags |= kHasBookName;
    replaceNames(name, book, flags);
    return *this;
}

KtCmColor::~KtCmColor()
{
    colorFree(m_pColorName);
    colorFree(m_pBookName);
}

void KtCmColor::replaceNames(wchar_t *colorName, wchar_t *bookName, unsigned char flags)
{
    colorFree(m_pColorName);
    colorFree(m_pBookName);
    m_pColorName = colorName;
    m_pBookName = bookName;
    m_flags = flags;
}

KtCmEntityColor::ColorMethod KtCmColor::colorMethod() const
{
    return m_color.colorMethod();
}

Tavo::ErrorStatus KtCmColor::setColorMethod(KtCmEntityColor::ColorMethod method)
{
    return m_color.setColorMethod(method);
}

bool KtCmColor::isByColor() const
{
    return m_color.isByColor();
}

bool KtCmColor::isByLayer() const
{
    return m_color.isByLayer();
}

bool KtCmColor::isByBlock() const
{
    return m_color.isByBlock();
}

bool KtCmColor::isByACI() const
{
    return m_color.isByACI();
}

bool KtCmColor::isByPen() const
{
    return m_color.isByPen();
}

bool KtCmColor::isForeground() const
{
    return m_color.isForeground();
}

bool KtCmColor::isNone() const
{
    return m_color.isNone();
}

unsigned int KtCmColor::color() const
{
    return m_color.color();
}

Tavo::ErrorStatus KtCmColor::setColor(unsigned int word)
{
    KtCmEntityColor candidate;
    if (candidate.setColor(word) != Tavo::eOk)
        return Tavo::eInvalidInput;
    m_color = candidate;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtCmColor::setRGB(unsigned char red, unsigned char green, unsigned char blue)
{
    return m_color.setRGB(red, green, blue);
}

Tavo::ErrorStatus KtCmColor::setRed(unsigned char red)
{
    return m_color.setRed(red);
}

Tavo::ErrorStatus KtCmColor::setGreen(unsigned char green)
{
    return m_color.setGreen(green);
}

Tavo::ErrorStatus KtCmColor::setBlue(unsigned char blue)
{
    return m_color.setBlue(blue);
}

unsigned char KtCmColor::red() const
{
    return colorComponent(m_color, 0);
}

unsigned char KtCmColor::green() const
{
    return colorComponent(m_color, 1);
}

unsigned char KtCmColor::blue() const
{
    return colorComponent(m_color, 2);
}

unsigned short KtCmColor::colorIndex() const
{
    return static_cast<unsigned short>(m_color.colorIndex());
}

Tavo::ErrorStatus KtCmColor::setColorIndex(unsigned short index)
{
    return m_color.setColorIndex(static_cast<short>(index));
}

unsigned short KtCmColor::penIndex() const
{
    return m_color.penIndex();
}

Tavo::ErrorStatus KtCmColor::setPenIndex(unsigned short index)
{
    return m_color.setPenIndex(index);
}

Tavo::ErrorStatus KtCmColor::setNames(const wchar_t *colorName, const wchar_t *bookName)
{
    if (colorName && *colorName && (!bookName || !*bookName))
        return Tavo::eInvalidKey;
    wchar_t *name = colorDup(colorName);
    wchar_t *book = colorDup(bookName);
    if ((colorName && !name) || (bookName && !book)) {
        colorFree(name);
        colorFree(book);
        return Tavo::eOutOfMemory;
    }
    replaceNames(name, book, (name ? kHasColorName : 0) | (book ? kHasBookName : 0));
    return Tavo::eOk;
}

const wchar_t *KtCmColor::colorName() const
{
    return (m_flags & kHasColorName) ? m_pColorName : nullptr;
}

const wchar_t *KtCmColor::bookName() const
{
    return m_pBookName;
}

bool KtCmColor::hasColorName() const
{
    return (m_flags & kHasColorName) != 0;
}

bool KtCmColor::hasBookName() const
{
    return (m_flags & kHasBookName) != 0;
}

const wchar_t *KtCmColor::colorNameForDisplay()
{
    TavoInternalServices *services = colorInternalServices();
    if (!services)
        return nullptr;
    if (m_flags & kHasColorName) {
        if (m_pColorName)
            return m_pColorName;
    } else {
        colorFree(m_pColorName);
    }

    wchar_t number[48];
    const wchar_t *text = L"UnKnown";
    switch (m_color.colorMethod()) {
    case KtCmEntityColor::kByLayer:
        text = services->getStdIndexedColor(0, true);
        break;
    case KtCmEntityColor::kByBlock:
        text = services->getStdIndexedColor(1, true);
        break;
    case KtCmEntityColor::kByColor:
        swprintf(number, 48, L"%d,%d,%d", red(), green(), blue());
        text = number;
        break;
    case KtCmEntityColor::kByACI: {
        const int index = m_color.colorIndex();
        if (index < -255 || index > 255)
            break;
        const int magnitude = abs(index);
        if (magnitude <= 7) {
            text = services->getStdIndexedColor(magnitude + 1, true);
        } else {
            swprintf(number, 48, L"%d", magnitude);
            text = number;
        }
        break;
    }
    case KtCmEntityColor::kForeground:
        text = L"Foreground";
        break;
    default:
        break;
    }
    m_pColorName = colorDup(text);
    return m_pColorName;
}

Tavo::ErrorStatus KtCmColor::getDescription(wchar_t *&text) const
{
    text = colorDup(L"MORVA Color Index");
    return text ? Tavo::eOk : Tavo::eOutOfMemory;
}

Tavo::ErrorStatus KtCmColor::getExplanation(wchar_t *&text) const
{
    return getDescription(text);
}

int KtCmColor::dictionaryKeyLength() const
{
    const wchar_t *name = colorName();
    if (!name || !*name)
        return 0;
    const wchar_t *book = m_pBookName ? m_pBookName : kColorNoBook;
    return static_cast<int>(wcslen(book) + 1 + wcslen(name));
}

void KtCmColor::getDictionaryKey(wchar_t *buffer) const
{
    if (!buffer)
        return;
    buffer[0] = 0;
    if (dictionaryKeyLength() == 0)
        return;
    const wchar_t *book = m_pBookName ? m_pBookName : kColorNoBook;
    const size_t bookLength = wcslen(book);
    wmemcpy(buffer, book, bookLength);
    buffer[bookLength] = L'$';
    wcscpy(buffer + bookLength + 1, m_pColorName);
}

Tavo::ErrorStatus KtCmColor::setNamesFromDictionaryKey(const wchar_t *key)
{
    const wchar_t *dollar = key ? wcschr(key, L'$') : nullptr;
    if (!dollar)
        return Tavo::eInvalidKey;
    wchar_t *copy = colorDup(key);
    if (!copy)
        return Tavo::eOutOfMemory;
    copy[dollar - key] = 0;
    const wchar_t *book = wcscmp(copy, kColorNoBook) == 0 ? nullptr : copy;
    Tavo::ErrorStatus es = setNames(copy + (dollar - key) + 1, book);
    colorFree(copy);
    return es;
}

Tavo::ErrorStatus KtCmColor::serializeOut(void *buffer, int *size, KtDb::KtDbDwgVersion) const
{
    if (!size)
        return Tavo::eInvalidInput;
    PvFlatMemStream stream(4096);
    try {
        stream.writeUInt32(24);
        stream.writeUInt32(1);
        stream.writeUInt32(m_color.color());
        stream.writeUInt32(m_flags);
        colorWriteNarrow(stream, colorName());
        colorWriteNarrow(stream, bookName());
    } catch (const PvException &error) {
        return pvDbCaughtStatus(error, Tavo::eOutOfMemory);
    }
    const int needed = static_cast<int>(stream.length());
    if (!buffer || *size < needed) {
        *size = needed;
        return Tavo::eBufferTooSmall;
    }
    memcpy(buffer, stream.memBuf(), size_t(needed));
    *size = needed;
    return Tavo::eOk;
}

Tavo::ErrorStatus KtCmColor::serializeIn(const void *buffer, int *size)
{
    if (!buffer || !size || *size <= 0)
        return Tavo::eInvalidInput;
    PvFlatMemBufWrapper bytes;
    bytes.open(buffer, static_cast<std::uint32_t>(*size), 0);
    PvMemStream stream(&bytes);
    // Everything is read before the colour changes, so a chunk that fails half-way leaves it
    // as it was.
    std::uint32_t word = 0, flags = 0;
    wchar_t *name = nullptr;
    wchar_t *book = nullptr;
    Tavo::ErrorStatus es = Tavo::eOk;
    try {
        std::uint32_t first = 0, layout = 0;
        stream.readUInt32(first);
        stream.readUInt32(layout);
        if (layout != 1)
            return Tavo::eInvalidInput;
        stream.readUInt32(word);
        stream.readUInt32(flags);
        name = colorReadNarrow(stream);
        book = colorReadNarrow(stream);
    } catch (const PvException &error) {
        // A length the chunk cannot hold, no memory for a name, or a read past the end.
        es = pvDbCaughtStatus(error, Tavo::eInvalidInput);
    }
    if (es != Tavo::eOk) {
        colorFree(name);
        colorFree(book);
        return es;
    }
    m_color = KtCmEntityColor(word);
    // A name the chunk flags but leaves empty is no name: the flag follows what was read.
    unsigned char present = static_cast<unsigned char>(flags);
    if (!name)
        present &= static_cast<unsigned char>(~kHasColorName);
    if (!book)
        present &= static_cast<unsigned char>(~kHasBookName);
    replaceNames(name, book, present);
    *size = static_cast<int>(stream.tell());
    return Tavo::eOk;
}

Tavo::ErrorStatus KtCmColor::audit(KtDbAuditInfo *)
{
    return Tavo::eNotImplementedYet;
}

bool KtCmColor::operator==(const KtCmColor &other) const
{
    if (m_color != other.m_color || m_flags != other.m_flags)
        return false;
    if ((m_flags & kHasColorName) && !colorNamesEqual(m_pColorName, other.m_pColorName))
        return false;
    return !(m_flags & kHasBookName) || colorNamesEqual(m_pBookName, other.m_pBookName);
}

bool KtCmColor::operator==(const KtCmColorBase &other) const
{
    const unsigned char otherFlags =
            (other.hasColorName() ? kHasColorName : 0) | (other.hasBookName() ? kHasBookName : 0);
    if (m_color.color() != other.color() || m_flags != otherFlags)
        return false;
    if ((m_flags & kHasColorName) && !colorNamesEqual(m_pColorName, other.colorName()))
        return false;
    return !(m_flags & kHasBookName) || colorNamesEqual(m_pBookName, other.bookName());
}
