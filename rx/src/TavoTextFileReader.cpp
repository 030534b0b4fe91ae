// Line reader for plain text lists such as the plug-in module list.
#include "TavoTextFileReader.h"

#include "PvCrtShims.h"
#include "PvFileSystem.h"

#include <codecvt>
#include <cstdarg>
#include <cwchar>
#include <locale>

TavoTextFileReader::TavoTextFileReader()
{
    // Module lists are UTF-8 files; decoding them through the stream's own locale keeps the
    // process locale untouched.
    imbue(std::locale(std::locale::classic(), new std::codecvt_utf8<wchar_t>));
}

TavoTextFileReader::~TavoTextFileReader()
{
    close();
}

bool TavoTextFileReader::open(const wchar_t *path)
{
    if (isOpen())
        close();
    if (!path || !*path)
        return false;
    if (!PvFileSystem::isFileExisting(path))
        return false;
    std::wifstream::open(pvWideToUtf8(path), std::ios_base::in);
    if (!is_open()) {
        setstate(std::ios_base::failbit);
        return false;
    }
    clear();
    *this >> std::ws;
    return true;
}

void TavoTextFileReader::close()
{
    if (!isOpen())
        return;
    // std::wifstream::close adds the fail bit itself when the flush or the close fails.
    std::wifstream::close();
}

bool TavoTextFileReader::isOpen() const
{
    return is_open();
}

bool TavoTextFileReader::isEOF() const
{
    return eof();
}

TavoTextFileReader &TavoTextFileReader::nextLine(wchar_t *buffer, unsigned size)
{
    if (!buffer || size == 0) {
        setstate(std::ios_base::failbit);
        return *this;
    }
    buffer[0] = L'\0';
    *this >> std::ws;
    getline(buffer, std::streamsize(size), L'\n');
    return *this;
}

bool TavoTextFileReader::skipSpecial(wchar_t *buffer, unsigned size, ...)
{
    nextLine(buffer, size);
    if (!buffer || size == 0)
        return false;
    va_list args;
    va_start(args, size);
    bool keep = true;
    for (;;) {
        const unsigned count = va_arg(args, unsigned);
        if (count == 0)
            break;
        const wchar_t *pattern = va_arg(args, const wchar_t *);
        // wcsncmp stops at the first difference, so an empty pattern matches an empty line.
        if (pattern && std::wcsncmp(buffer, pattern, count) == 0) {
            keep = false;
            break;
        }
    }
    va_end(args);
    return keep;
}
