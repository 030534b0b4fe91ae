#include "TgAnsiString.h"

#include "PvHeap.h"

#include <cstring>

#include "TgCharMapper.h"
#include "TgString.h"

namespace {

const wchar_t kTgAnsiNoMemory[] = L"TgString: Insufficient memory.";

int tgAnsiRefs(const TgStringDataA *data)
{
    return __atomic_load_n(&data->nRefs, __ATOMIC_ACQUIRE);
}

} // namespace

TgStringDataAEmpty TgAnsiString::kEmptyData = {{-1, 0, 0, 0}, {0}};

TgAnsiString::TgAnsiString() : m_pchData(kEmptyData.text) {}

TgAnsiString::TgAnsiString(const char *text, TgCodePageId codepage) : m_pchData(kEmptyData.text)
{
    if (text == nullptr || *text == '\0')
        return;
    const size_t length = std::strlen(text);
    if (length > size_t(0x7ffffffe))
        throw kTgAnsiNoMemory;
    allocBuffer(int(length), codepage);
    std::memcpy(m_pchData, text, length);
}

TgAnsiString::TgAnsiString(const char *bytes, int count, TgCodePageId codepage)
    : m_pchData(kEmptyData.text)
{
    if (bytes == nullptr || count < 0)
        return;
    if (count == 0) {
        setCodepage(codepage);
        return;
    }
    allocBuffer(count, codepage);
    std::memcpy(m_pchData, bytes, size_t(count));
}

TgAnsiString::TgAnsiString(const TgString &text, TgCodePageId codepage) : m_pchData(kEmptyData.text)
{
    const TgAnsiString &narrow = text.getData()->narrow;
    if (narrow.hasText()) {
        const TgCodePageId own = narrow.getCodepage();
        if (own == codepage || own == 0 || codepage == 0) {
            *this = narrow;
            return;
        }
    }
    const int length = text.getLength();
    if (length == 0)
        return;
    PvVector<char> out;
    TgCharMapper::wideCharToMultiByte(codepage, text.c_str(), length, out);
    const int bytes = out.length() > 0 ? out.length() - 1 : 0;
    if (bytes == 0)
        return;
    allocBuffer(bytes, 0);
    std::memcpy(m_pchData, out.asArrayPtr(), size_t(bytes));
}

TgAnsiString::TgAnsiString(const TgAnsiString &other) : m_pchData(kEmptyData.text)
{
    *this = other;
}

TgAnsiString::~TgAnsiString()
{
    releaseData(m_pchData);
}

TgAnsiString &TgAnsiString::operator=(const TgAnsiString &other)
{
    if (m_pchData == other.m_pchData)
        return *this;
    if (other.m_pchData == nullptr) {
        releaseToNone();
        return *this;
    }
    TgStringDataA *src = other.getData();
    if (tgAnsiRefs(src) >= 0) {
        __atomic_add_fetch(&src->nRefs, 1, __ATOMIC_ACQ_REL);
        releaseData(m_pchData);
        m_pchData = other.m_pchData;
        return *this;
    }
    // A locked block or the empty header is not shared: copy its bytes up to the first NUL.
    const size_t length = std::strlen(other.m_pchData);
    char *old = m_pchData;
    m_pchData = kEmptyData.text;
    if (length > 0) {
        allocBuffer(int(length), 0);
        std::memcpy(m_pchData, other.m_pchData, length);
    }
    releaseData(old);
    return *this;
}

void TgAnsiString::setCodepage(TgCodePageId codepage)
{
    if (m_pchData == nullptr || isEmptyHeader()) {
        char *old = m_pchData;
        // The private empty block: length 0, room for one byte, two NULs.
        m_pchData = kEmptyData.text;
        allocBuffer(1, codepage);
        getData()->nDataLength = 0;
        m_pchData[0] = '\0';
        releaseData(old);
        return;
    }
    getData()->codepage = codepage;
}

void TgAnsiString::releaseToNone()
{
    releaseData(m_pchData);
    m_pchData = nullptr;
}

void TgAnsiString::allocBuffer(int length, TgCodePageId codepage)
{
    void *block = _pvMalloc(sizeof(TgStringDataA) + size_t(length) + 1);
    if (block == nullptr)
        throw kTgAnsiNoMemory;
    TgStringDataA *data = static_cast<TgStringDataA *>(block);
    data->nRefs = 1;
    data->nDataLength = length;
    data->nAllocLength = length;
    data->codepage = codepage;
    data->data()[length] = '\0';
    m_pchData = data->data();
}

void TgAnsiString::releaseData(char *text)
{
    if (text == nullptr || text == kEmptyData.text)
        return;
    TgStringDataA *data = reinterpret_cast<TgStringDataA *>(text) - 1;
    if (tgAnsiRefs(data) == -1 || __atomic_sub_fetch(&data->nRefs, 1, __ATOMIC_ACQ_REL) == 0)
        _pvFree(data);
}
