/*
 * Wraps one wide string, m_string, with word-wise search and replacement, splitting, trimming,
 * loading from a string module and conversion to and from encoded bytes. The word functions rest
 * on orelWords, which cuts a text into runs of alphanumeric characters. read and write are
 * counterparts: both take a code that is a code-page id or an encoding constant, optionally joined
 * with the kKeepLineEnds flag, and can put the code they really used back into it. confirm sends
 * the text through the same narrow conversions there and back to tell whether it survives them.
 */
#include "OrelString.h"

#include "PvAfxResource.h"
#include "PvCrtShims.h"
#include "PvKernel32.h"

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "TgCharMapper.h"
#include "TgStringFunctions.h"

namespace {

const unsigned int kOrelUtf8CodePage = 65001;
// Highest code-page id that read, write and confirm accept. read and write turn to the system code
// page for ids outside 1 to 44, while confirm rejects them, except 0.
const int kOrelMaxCodePageId = 44;
// Counted in characters with the terminator, so loadString keeps at most 999 characters of a
// resource.
const int kOrelLoadStringRoom = 1000;

// The code-page id of the system's ANSI code page (0 on this platform).
TgCodePageId orelSystemId()
{
    return TgCharMapper::ansiCpToDwgCp(GetACP());
}

// iswalnum follows the current C locale, so which letters beyond ASCII belong to a word depends on
// it.
bool orelIsWordChar(wchar_t ch)
{
    return std::iswalnum(static_cast<wint_t>(ch)) != 0;
}

// The start of each whole word of text, with its length.
struct OrelWord
{
    // Index into the text that was split; it stays meaningful only while that text is unchanged.
    int start;
    int length;
};

// Takes the longest runs of alphanumeric characters, so an underscore or an apostrophe ends a
// word: "ab_c" gives the words (0, 2) and (3, 1). The length bounds the scan, not a terminator,
// and a NUL inside the text merely separates words.
std::vector<OrelWord> orelWords(const wchar_t *text, int length)
{
    std::vector<OrelWord> words;
    for (int i = 0; i < length;) {
        if (!orelIsWordChar(text[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < length && orelIsWordChar(text[i]))
            ++i;
        words.push_back({start, i - start});
    }
    return words;
}

// Compares complete words only: "cat" in "concat cat" is found at 7, not at 3. A sought text that
// holds a delimiter, such as "a b", equals no word and gives -1.
int orelFindWord(const TgString &string, const wchar_t *word, bool ignoreCase)
{
    if (word == nullptr)
        return -1;
    const wchar_t *text = string.c_str();
    for (const OrelWord &w : orelWords(text, string.getLength())) {
        const TgString candidate(text + w.start, w.length);
        const int order = ignoreCase ? Tg_stricmp(candidate.c_str(), word)
                                     : std::wcscmp(candidate.c_str(), word);
        if (order == 0)
            return w.start;
    }
    return -1;
}

bool orelHasCrLf(const TgString &text)
{
    return text.find(L"\r\n") >= 0;
}

// Wide text from count bytes of UTF-8; false when they give no characters.
bool orelFromUtf8(const unsigned char *bytes, int count, TgString &out)
{
    const char *source = reinterpret_cast<const char *>(bytes);
    // The first call only measures, since it gets no output buffer; the second one converts into a
    // buffer of that size.
    const int needed = MultiByteToWideChar(kOrelUtf8CodePage, 0, source, count, nullptr, 0);
    if (needed <= 0)
        return false;
    std::vector<wchar_t> wide(size_t(needed) + 1, L'\0');
    const int written =
            MultiByteToWideChar(kOrelUtf8CodePage, 0, source, count, wide.data(), needed + 1);
    if (written <= 0)
        return false;
    out = TgString(wide.data(), written < needed ? written : needed);
    return true;
}

// Wide text from 16-bit units, one character each; an odd last byte is ignored.
TgString orelFromUtf16(const unsigned char *bytes, int count, bool bigEndian)
{
    const int units = count / 2;
    std::vector<wchar_t> wide(size_t(units) + 1, L'\0');
    for (int i = 0; i < units; ++i) {
        // Bytes AC 20 give U+20AC in little-endian order and U+AC20 in big-endian order.
        const unsigned first = bytes[2 * i], second = bytes[2 * i + 1];
        wide[size_t(i)] = wchar_t(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return TgString(wide.data(), units);
}

// Narrow text of a code-page id. The system code page is read as the base layer reads it, so
// that what write produces for it comes back unchanged; the ids of the registry follow the
// registry's rules.
TgString orelFromNarrow(const unsigned char *bytes, int count, TgCodePageId id, bool system)
{
    if (system) {
        const unsigned int number = TgCharMapper::dwgCpToAnsiCp(id);
        const char *source = reinterpret_cast<const char *>(bytes);
        const int needed = MultiByteToWideChar(number, 0, source, count, nullptr, 0);
        if (needed > 0) {
            std::vector<wchar_t> wide(size_t(needed) + 1, L'\0');
            const int written =
                    MultiByteToWideChar(number, 0, source, count, wide.data(), needed + 1);
            if (written > 0)
                return TgString(wide.data(), written < needed ? written : needed);
        }
        // Bytes the base layer cannot read are taken one character each, so none is lost.
    }
    PvVector<wchar_t> wide;
    TgCharMapper::multiByteToWideChar(id, reinterpret_cast<const char *>(bytes), count, wide);
    // The mapper's result counts a closing terminator, which is not part of the text.
    const int length = wide.length() > 0 ? wide.length() - 1 : 0;
    return TgString(wide.asArrayPtr(), length);
}

// The bytes of text in a Windows code page; false when there are none or it cannot be done.
bool orelToCodePage(const TgString &text, unsigned int number, std::vector<unsigned char> &out)
{
    // Appends to out, so a byte-order mark that write has put there stays in front. An empty text
    // counts as converted for UTF-8 only; for other code pages it is a failure, which write
    // reports as kNoResult.
    const int length = text.getLength();
    if (length == 0)
        return number == kOrelUtf8CodePage;
    const int needed =
            WideCharToMultiByte(number, 0, text.c_str(), length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return false;
    std::vector<char> bytes(size_t(needed) + 1, '\0');
    const int written = WideCharToMultiByte(number, 0, text.c_str(), length, bytes.data(),
                                            needed + 1, nullptr, nullptr);
    if (written <= 0)
        return false;
    out.insert(out.end(), bytes.begin(), bytes.begin() + (written < needed ? written : needed));
    return true;
}

// Writes two bytes for each character: U+20AC becomes AC 20, or 20 AC when bigEndian is set.
void orelToUtf16(const TgString &text, bool bigEndian, std::vector<unsigned char> &out)
{
    const wchar_t *chars = text.c_str();
    for (int i = 0, length = text.getLength(); i < length; ++i) {
        const unsigned unit = static_cast<unsigned>(chars[i]) & 0xffffu;
        out.push_back(static_cast<unsigned char>(bigEndian ? unit >> 8 : unit & 0xff));
        out.push_back(static_cast<unsigned char>(bigEndian ? unit & 0xff : unit >> 8));
    }
}

} // namespace

// Construction and assignment

OrelString::OrelString() = default;

OrelString::OrelString(const OrelString &other) = default;

OrelString::OrelString(const char *text) : m_string(text, TgString::kDefaultCodePage) {}

OrelString::OrelString(const wchar_t *text) : m_string(text) {}

OrelString::OrelString(const TgString &text) : m_string(text) {}

OrelString::~OrelString() = default;

OrelString &OrelString::operator=(const OrelString &other)
{
    if (this != &other)
        *this = other.m_string;
    return *this;
}

OrelString &OrelString::operator=(const TgString &text)
{
    // The assignment clears m_string before appending, so m_string as its own source would be
    // wiped before it is read.
    if (&text == &m_string)
        return *this;
    m_string.empty();
    m_string += text;
    return *this;
}

OrelString &OrelString::operator=(const wchar_t *text)
{
    m_string.empty();
    m_string += text;
    return *this;
}

OrelString &OrelString::operator=(const char *text)
{
    // The conversion is finished before m_string is touched by the assignment below.
    const TgString wide(text, TgString::kDefaultCodePage);
    return *this = wide;
}

const wchar_t *OrelString::WChar_str() const
{
    return m_string.c_str();
}

const char *OrelString::Char_str() const
{
    return m_string;
}

// Text utilities

TgString OrelString::tokenize(const wchar_t *separators, int &position) const
{
    // position is both input and result: it ends on the separator that stopped the scan, or at the
    // length. The caller must step past that separator before the next call, or it gets an empty
    // token and the same position again. For "a,b" from 0 the token is "a" and position becomes 1;
    // from 2 it is "b" and position becomes 3.
    const int length = m_string.getLength();
    if (length == 0 || position >= length)
        return TgString();
    // Without separators the whole text is the token, whatever position says, and position does
    // not move.
    if (separators == nullptr || *separators == L'\0')
        return m_string;
    if (position < 0)
        position = 0;
    const wchar_t *text = m_string.c_str();
    const int start = position;
    while (position < length && std::wcschr(separators, text[position]) == nullptr)
        ++position;
    return m_string.mid(start, position - start);
}

int OrelString::splitString(const wchar_t *separator, std::vector<TgString> &pieces,
                            bool keepEmpty) const
{
    // The separator is matched as a whole, unlike the set of characters in tokenize. Pieces are
    // appended to what the vector already holds, and the result counts only those added here.
    // "a,,b" split at "," gives 2 pieces, or 3 with keepEmpty.
    if (separator == nullptr || *separator == L'\0' || m_string.isEmpty())
        return 0;
    const int separatorLength = int(std::wcslen(separator));
    int count = 0;
    int start = 0;
    for (;;) {
        const int hit = m_string.find(separator, start);
        const TgString piece = hit < 0 ? m_string.mid(start) : m_string.mid(start, hit - start);
        if (keepEmpty || !piece.isEmpty()) {
            pieces.push_back(piece);
            ++count;
        }
        // No further separator: the piece just handled was the rest of the text.
        if (hit < 0)
            return count;
        start = hit + separatorLength;
    }
}

int OrelString::wholeWordSplit(std::vector<TgString> &words, bool keepDelimiters) const
{
    // With keepDelimiters each character between words becomes an element of its own, so joining
    // the elements restores the text. The result still counts words only: "a, b" gives the four
    // elements "a", ",", " " and "b" but returns 2.
    const wchar_t *text = m_string.c_str();
    const int length = m_string.getLength();
    int count = 0;
    int next = 0; // the first character not yet appended
    for (const OrelWord &w : orelWords(text, length)) {
        for (; keepDelimiters && next < w.start; ++next)
            words.push_back(TgString(text[next], 1));
        words.push_back(TgString(text + w.start, w.length));
        next = w.start + w.length;
        ++count;
    }
    // Delimiters behind the last word, or the whole text when it has no word.
    for (; keepDelimiters && next < length; ++next)
        words.push_back(TgString(text[next], 1));
    return count;
}

int OrelString::findWholeWord(const wchar_t *word) const
{
    return orelFindWord(m_string, word, false);
}

int OrelString::iFindWholeWord(const wchar_t *word) const
{
    return orelFindWord(m_string, word, true);
}

int OrelString::replaceWholeWord(const wchar_t *oldWord, const wchar_t *newWord)
{
    replaceWords(oldWord, newWord, false);
    return -1;
}

int OrelString::iReplaceWholeWord(const wchar_t *oldWord, const wchar_t *newWord)
{
    replaceWords(oldWord, newWord, true);
    return -1;
}

void OrelString::replaceWords(const wchar_t *oldWord, const wchar_t *newWord, bool ignoreCase)
{
    if (oldWord == nullptr)
        return;
    // Delimiters are elements too, so an old "word" of one delimiter replaces that delimiter.
    std::vector<TgString> elements;
    // The text is rebuilt from its elements, so what does not match is carried over unchanged, and
    // the replacement is not searched again.
    wholeWordSplit(elements, true);
    TgString joined;
    for (const TgString &element : elements) {
        const int order = ignoreCase ? Tg_stricmp(element.c_str(), oldWord)
                                     : std::wcscmp(element.c_str(), oldWord);
        joined += order == 0 ? TgString(newWord) : element;
    }
    m_string = joined;
}

int OrelString::iFind(const wchar_t *text, int start) const
{
    if (text == nullptr)
        return -1;
    // Both sides are folded on copies, so m_string keeps its case. The folding replaces each
    // character by one other, which makes a position in the copy valid in the text.
    TgString haystack(m_string);
    haystack.makeUpper();
    TgString needle(text);
    needle.makeUpper();
    return haystack.find(needle.c_str(), start);
}

int OrelString::iReplace(const wchar_t *oldText, const wchar_t *newText)
{
    if (oldText == nullptr || *oldText == L'\0')
        return 0;
    // The case tables map one character to one, so positions in the lowered copy are those of
    // the text.
    TgString lowered(m_string);
    lowered.makeLower();
    TgString needle(oldText);
    needle.makeLower();
    const int oldLength = needle.getLength();
    TgString result;
    int count = 0;
    int start = 0;
    // Hits are sought in the lowered copy but the kept parts are cut from m_string, so they retain
    // their case. The search resumes behind the hit and never sees the inserted text: replacing
    // "a" by "aa" in "aAb" gives "aaaab" and a count of 2.
    for (int hit; (hit = lowered.find(needle.c_str(), start)) >= 0; start = hit + oldLength) {
        result += m_string.mid(start, hit - start);
        result += newText;
        ++count;
    }
    if (count == 0)
        return 0;
    result += m_string.mid(start);
    m_string = result;
    return count;
}

void OrelString::trimWhiteSpace(const wchar_t *mode)
{
    if (mode == nullptr)
        return;
    // The letters B, M and E, in either case and any order, choose the leading, inner and trailing
    // spaces. Only the space character is removed; tabs and line ends stay.
    TgString flags(mode);
    flags.makeUpper();
    const bool begin = flags.find(L'B') >= 0;
    const bool middle = flags.find(L'M') >= 0;
    const bool end = flags.find(L'E') >= 0;
    if (begin && middle && end) {
        m_string.remove(L' ');
        return;
    }
    if (begin)
        m_string.trimLeft(L' ');
    if (end)
        m_string.trimRight(L' ');
    if (!middle)
        return;
    // Measured after the trimming above, since that may have shortened the text. The outer runs of
    // spaces that are still there are set aside and put back around the cleaned middle: "  a b "
    // with "M" has first 2 and last 5 and becomes "  ab ".
    const int length = m_string.getLength();
    const wchar_t *text = m_string.c_str();
    int first = 0;
    while (first < length && text[first] == L' ')
        ++first;
    int last = length;
    // The bound on first keeps the two scans from crossing in a text made of spaces alone.
    while (last > first && text[last - 1] == L' ')
        --last;
    TgString inner = m_string.mid(first, last - first);
    if (inner.remove(L' ') > 0)
        m_string = m_string.left(first) + inner + m_string.mid(last);
}

// Loading from a string module

OrelString &OrelString::loadString(unsigned int id, const wchar_t *defaultText, HINSTANCE *module)
{
    m_string.empty();
    // A null module means the default resource module, whereas a module that points to a null
    // handle skips the loading and goes straight to the default text.
    HINSTANCE handle = module ? *module : AfxGetResourceHandle();
    if (handle != nullptr) {
        // Starts zeroed, so a load that writes nothing leaves an empty text and the default takes
        // over. A resource that is itself empty is treated the same way.
        wchar_t buffer[kOrelLoadStringRoom] = {};
        LoadString(handle, id, buffer, kOrelLoadStringRoom);
        buffer[kOrelLoadStringRoom - 1] = L'\0';
        m_string = buffer;
    }
    if (m_string.isEmpty() && defaultText != nullptr)
        m_string = defaultText;
    return *this;
}

OrelString &OrelString::loadString(unsigned int id, const char *defaultText, HINSTANCE *module)
{
    // The cast selects the wide overload, and its null default leaves the string empty on failure,
    // so the narrow default can be converted here only when it is needed.
    loadString(id, static_cast<const wchar_t *>(nullptr), module);
    if (m_string.isEmpty() && defaultText != nullptr)
        m_string = TgString(defaultText, TgString::kDefaultCodePage);
    return *this;
}

// Byte conversion

int OrelString::read(const unsigned char *bytes, int count, int &code)
{
    // Cleared first, so any failure leaves the string empty; code is then unchanged.
    m_string.empty();
    if (bytes == nullptr || count <= 0)
        return kBadInput;
    const bool keepLineEnds = (code & kKeepLineEnds) != 0;
    int rest = code & ~kKeepLineEnds;
    TgString text;
    // Values up to 63 are code-page ids, and for them the bytes are not searched for a byte-order
    // mark. Above that a mark in the data overrides the encoding asked for.
    if (rest <= 63) {
        if (rest == kUtf16LeId) {
            text = orelFromUtf16(bytes, count, false);
            rest = kUtf16Le;
        } else if (rest >= 1 && rest <= kOrelMaxCodePageId) {
            text = orelFromNarrow(bytes, count, rest, false);
        } else {
            rest = orelSystemId();
            text = orelFromNarrow(bytes, count, rest, true);
        }
    } else {
        int skip = 0;
        // A mark counts only when at least one byte follows it. Otherwise its bytes are decoded as
        // data.
        if (count >= 3 && bytes[0] == 0xff && bytes[1] == 0xfe) {
            rest = kUtf16LeBom;
            skip = 2;
        } else if (count >= 3 && bytes[0] == 0xfe && bytes[1] == 0xff) {
            rest = kUtf16BeBom;
            skip = 2;
        } else if (count >= 4 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf) {
            rest = kUtf8Bom;
            skip = 3;
        } else if (rest == kUtf8 || rest == kUtf8Bom) {
            // No mark was found, so the constant without one is reported: asking for kUtf8Bom on
            // unmarked bytes sets code to kUtf8, and the caller can tell whether the mark was
            // there.
            rest = kUtf8;
        } else if (rest == kUtf16Be || rest == kUtf16BeBom) {
            rest = kUtf16Be;
        } else if (rest == kUtf16Le || rest == kUtf16LeBom) {
            rest = kUtf16Le;
        } else {
            // An unknown encoding constant; the system code page is used below. skip is 0 here, so
            // bytes and count still describe the whole input.
            rest = -1;
        }
        const unsigned char *body = bytes + skip;
        const int bodyCount = count - skip;
        if (rest == kUtf8 || rest == kUtf8Bom) {
            if (!orelFromUtf8(body, bodyCount, text))
                return kNoResult;
        } else if (rest == kUtf16Be || rest == kUtf16BeBom) {
            text = orelFromUtf16(body, bodyCount, true);
        } else if (rest == kUtf16Le || rest == kUtf16LeBom) {
            text = orelFromUtf16(body, bodyCount, false);
        } else {
            rest = orelSystemId();
            text = orelFromNarrow(bytes, count, rest, true);
        }
    }
    if (!keepLineEnds && orelHasCrLf(text))
        text.replace(L"\r\n", L"\n");
    m_string = text;
    // The code put back has lost kKeepLineEnds, so a caller that reuses it for write must add the
    // flag again to keep the line ends.
    code = rest;
    return kOk;
}

// On kOk the caller owns *buffer and must free it with delete[]; on kNoResult it is null and count
// is 0. code changes only when the id used differs from the one passed, as for kUtf16LeId or an id
// out of range.
int OrelString::write(unsigned char **buffer, int &count, int &code) const
{
    if (buffer == nullptr)
        return kBadInput;
    *buffer = nullptr;
    count = 0;
    const bool keepLineEnds = (code & kKeepLineEnds) != 0;
    int rest = code & ~kKeepLineEnds;
    TgString text(m_string);
    // A text that already holds a CR LF pair is left alone altogether, since a blind replacement
    // would turn the pair into CR CR LF. "a\nb" gains one character, while "a\r\nb\nc" stays as it
    // is.
    if (!keepLineEnds && !orelHasCrLf(text))
        text.replace(L"\n", L"\r\n");
    std::vector<unsigned char> out;
    switch (rest) {
    case kUtf8Bom:
        out.insert(out.end(), {0xef, 0xbb, 0xbf});
        [[fallthrough]];
    case kUtf8:
        if (!orelToCodePage(text, kOrelUtf8CodePage, out))
            return kNoResult;
        break;
    case kUtf16LeBom:
        out.insert(out.end(), {0xff, 0xfe});
        orelToUtf16(text, false, out);
        break;
    case kUtf16Le:
    case kUtf16LeId:
        orelToUtf16(text, false, out);
        if (rest == kUtf16LeId)
            code = kUtf16Le;
        break;
    case kUtf16BeBom:
        out.insert(out.end(), {0xfe, 0xff});
        [[fallthrough]];
    case kUtf16Be:
        orelToUtf16(text, true, out);
        break;
    default:
        if (rest < 1 || rest > kOrelMaxCodePageId) {
            rest = orelSystemId();
            code = rest;
        }
        if (!orelToCodePage(text, TgCharMapper::dwgCpToAnsiCp(rest), out))
            return kNoResult;
        break;
    }
    if (out.size() > size_t(0x7fffffff))
        return kNoResult; // the count cannot say how many bytes there are
    *buffer = new unsigned char[out.empty() ? 1 : out.size()];
    if (!out.empty())
        std::memcpy(*buffer, out.data(), out.size());
    count = int(out.size());
    return kOk;
}

int OrelString::confirm(TgCodePageId id, bool &survives) const
{
    // Set before the checks, so survives is false whenever the result is not kOk.
    survives = false;
    if (m_string.isEmpty())
        return kNoResult;
    if (id > kOrelMaxCodePageId || id < 0)
        return kBadInput;
    // Noted before id is replaced, because the way back must use the same reading rules as read
    // does for the system code page.
    const bool system = id == 0;
    if (system)
        id = orelSystemId();
    std::vector<unsigned char> bytes;
    if (!orelToCodePage(m_string, TgCharMapper::dwgCpToAnsiCp(id), bytes) || bytes.empty())
        return kBadInput;
    const TgString back = orelFromNarrow(bytes.data(), int(bytes.size()), id, system);
    // Compared by length and contents, not up to a terminator, so embedded NULs take part. If a
    // character was written as a substitute such as "?", the substitute comes back and the texts
    // differ.
    survives = back.getLength() == m_string.getLength()
               && std::wmemcmp(back.c_str(), m_string.c_str(), size_t(back.getLength())) == 0;
    return kOk;
}

// A string showing a header owned elsewhere

UdConstString::UdConstString(TgStringData *data) : TgString(data) {}

UdConstString::~UdConstString()
{
    // The base destructor runs after this body and would release the borrowed header. Pointing at
    // the shared empty header first leaves the real owner's data untouched.
    m_pData = &kEmptyData;
}
