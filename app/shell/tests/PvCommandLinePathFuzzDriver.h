#pragma once

// Fuzz driver of the names given on the command line: the bytes up to the first 0 are a name
// as the program receives it (UTF-8), the bytes after it the folder the program was started in,
// under the root. Aborts when a name is lost, an absolute name changed, or a relative one not
// made an absolute, clean path of that folder (or, with no ".." in it, one inside the folder).
// Shared by the fuzz harness and the test that replays its seeds.

#include "PvApplication.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

inline void pvCommandLinePathCheck(bool condition)
{
    if (!condition)
        std::abort();
}

inline int pvCommandLinePathFuzz(const std::uint8_t *data, std::size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    const char *end = text + size;
    const char *cut = std::find(text, end, '\0');
    const QString argument = QString::fromUtf8(text, static_cast<int>(cut - text));
    // A folder name holds no 0 either: the rest stops at the next one.
    const char *folderStart = cut == end ? end : cut + 1;
    const char *folderEnd = std::find(folderStart, end, '\0');
    const QString folder =
            QLatin1Char('/')
            + QString::fromUtf8(folderStart, static_cast<int>(folderEnd - folderStart));

    const QString whole = PVUI::pvCommandLinePath(argument, folder);
    pvCommandLinePathCheck(argument.isEmpty() == whole.isEmpty());
    if (argument.startsWith(QLatin1Char('/'))) {
        pvCommandLinePathCheck(whole == argument);
    } else if (!argument.isEmpty()) {
        pvCommandLinePathCheck(whole.startsWith(QLatin1Char('/')));
        pvCommandLinePathCheck(whole == QDir::cleanPath(whole));
        const QString base = QDir::cleanPath(folder);
        const bool climbs = argument.split(QLatin1Char('/')).contains(QStringLiteral(".."));
        if (!climbs)
            pvCommandLinePathCheck(whole == base
                                   || whole.startsWith(base == QLatin1String("/")
                                                               ? base
                                                               : base + QLatin1Char('/')));
    }
    // Against the folder the process runs in, too.
    const QString here = PVUI::pvCommandLinePath(argument);
    pvCommandLinePathCheck(argument.isEmpty() || here.startsWith(QLatin1Char('/')));
    return 0;
}
