// File search over QDir: the files (never folders) of one folder whose names match a wildcard
// pattern, ignoring case.

#include "PvKernel32.h"
#include "PvWin32Util.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>

namespace {

/// One running search: the matches in name order and the next one to hand out.
struct PvFindState
{
    QFileInfoList matches;
    int next = 0;
};

/// Windows file time: 100-nanosecond steps since 1601-01-01 UTC.
FILETIME pvFindFileTime(const QDateTime &time)
{
    constexpr std::int64_t kEpochDifference = 116444736000000000LL;
    FILETIME result{};
    if (!time.isValid())
        return result;
    const std::uint64_t ticks =
            std::uint64_t(time.toMSecsSinceEpoch() * 10000LL + kEpochDifference);
    result.dwLowDateTime = DWORD(ticks & 0xFFFFFFFFu);
    result.dwHighDateTime = DWORD(ticks >> 32);
    return result;
}

void pvFindFill(const QFileInfo &info, WIN32_FIND_DATAW *data)
{
    *data = WIN32_FIND_DATAW{};
    data->dwFileAttributes = info.isWritable() ? 0x80u /* normal */ : FILE_ATTRIBUTE_READONLY;
    data->ftCreationTime = pvFindFileTime(info.birthTime());
    data->ftLastAccessTime = pvFindFileTime(info.lastRead());
    data->ftLastWriteTime = pvFindFileTime(info.lastModified());
    const auto size = std::uint64_t(info.size());
    data->nFileSizeHigh = DWORD(size >> 32);
    data->nFileSizeLow = DWORD(size & 0xFFFFFFFFu);
    const std::wstring name = info.fileName().toStdWString();
    pvwin32::copyWide(name, data->cFileName, MAX_PATH);
}

} // namespace

HANDLE FindFirstFileW(LPCWSTR pattern, WIN32_FIND_DATAW *data)
{
    if (!pattern || !*pattern || !data)
        return INVALID_HANDLE_VALUE;
    // Either separator ends the folder part; a pattern without one searches the working folder.
    const QString text = QString::fromWCharArray(pattern);
    const int cut =
            std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    const QString folder =
            cut < 0 ? QStringLiteral(".") : (cut == 0 ? QStringLiteral("/") : text.left(cut));
    const QString filter = text.mid(cut + 1);
    if (filter.isEmpty())
        return INVALID_HANDLE_VALUE;
    QDir dir(folder);
    if (!dir.exists())
        return INVALID_HANDLE_VALUE;
    auto *state = new PvFindState;
    state->matches =
            dir.entryInfoList(QStringList{filter}, QDir::Files | QDir::Hidden | QDir::System,
                              QDir::Name | QDir::IgnoreCase);
    if (state->matches.isEmpty()) {
        delete state;
        return INVALID_HANDLE_VALUE;
    }
    pvFindFill(state->matches.at(state->next++), data);
    return state;
}

BOOL FindNextFileW(HANDLE find, WIN32_FIND_DATAW *data)
{
    if (!find || find == INVALID_HANDLE_VALUE || !data)
        return FALSE;
    auto *state = static_cast<PvFindState *>(find);
    if (state->next >= state->matches.size())
        return FALSE;
    pvFindFill(state->matches.at(state->next++), data);
    return TRUE;
}

BOOL FindClose(HANDLE find)
{
    if (!find || find == INVALID_HANDLE_VALUE)
        return FALSE;
    delete static_cast<PvFindState *>(find);
    return TRUE;
}
