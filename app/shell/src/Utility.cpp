/*
 * Splits text at a separator and gives fixed answers elsewhere: no item is filtered, and keys come
 * back unchanged.
 */
#include "Utility.h"

bool Utility::filterItem(const QString &)
{
    return false;
}

// The limit counts cuts: "a,b,c" with limit 1 gives "a" and "b,c". Zero or less means no limit.
QStringList Utility::split(const QString &text, char separator, int limit)
{
    const QChar at = QLatin1Char(separator);
    QStringList pieces;
    int start = 0;
    for (int found = text.indexOf(at, start, Qt::CaseSensitive);
         found >= 0 && (limit <= 0 || pieces.size() < limit);
         found = text.indexOf(at, start, Qt::CaseSensitive)) {
        pieces.append(text.mid(start, found - start));
        start = found + 1;
    }
    pieces.append(text.mid(start));
    return pieces;
}

QString Utility::findViewerText(const QString &key)
{
    return key;
}

QString Utility::findViewerHelp(const QString &key)
{
    return key;
}
