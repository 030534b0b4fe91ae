#pragma once

// One fuzz input read as a font map or as a BIGFONT.INI file: the first byte picks the reader
// (even: font map, odd: big-font list), the rest is the file.

#include "KtFontMapper.h"
#include "KtReadUserDefBigfontIni.h"
#include "PvFlatMemBuf.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace PvDbFontMapFuzz {

/// Loads the map and resolves the names its lines give plus a few fixed ones.
inline void readFontMap(const std::uint8_t *data, std::size_t size)
{
    PvFlatMemBuf stream;
    stream.open(data, static_cast<std::uint32_t>(size), 0);
    KtFontMapper::init(&stream);
    const wchar_t *fixed[] = {L"romans.shx", L"TXT", L"C:\\fonts\\txt__.shx", L"arial.ttf", L""};
    for (const wchar_t *name : fixed)
        (void)KtFontMapper::lookUpNesting(KtString(name));
    std::wstring name;
    int asked = 0;
    for (std::size_t i = 0; i < size && asked < 64; ++i) {
        const wchar_t c = data[i];
        if (c == L';' || c == L'\n' || c == L'\r') {
            (void)KtFontMapper::lookUpNesting(KtString(name.c_str()));
            (void)KtFontMapper::lookUp(KtString(name.c_str()));
            name.clear();
            ++asked;
        } else if (c != 0) {
            name += c;
        }
    }
    KtFontMapper::uninit();
}

/// Writes the bytes to a temporary file and reads it as the user's big-font list.
inline void readBigfontIni(const std::uint8_t *data, std::size_t size)
{
    const char *tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/pvfontmapfuzz-XXXXXX";
    const int fd = ::mkstemp(&path[0]);
    if (fd < 0)
        return;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    ::close(fd);
    std::map<std::wstring, int> fontMap;
    const std::wstring wide(path.begin(), path.end());
    KtReadUserDefBigfontIni::GetInstance()->ReadBigfontIni(wide.c_str(), fontMap);
    ::unlink(path.c_str());
}

/// 0 always; a fault shows as a crash or a sanitizer report.
inline int run(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        readFontMap(data + 1, size - 1);
    else
        readBigfontIni(data + 1, size - 1);
    return 0;
}

} // namespace PvDbFontMapFuzz
