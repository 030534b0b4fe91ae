// Small helpers of the user-interface description readers.
#pragma once

#include <QString>
#include <QStringList>

class Utility
{
public:
    /// The action filter of the pool: false for every name, so that every action loads.
    static bool filterItem(const QString &name);
    /// Splits at each separator (case-sensitive). With limit greater than 0 at most limit
    /// pieces are split off and the remainder, separators included, is the last piece; 0 is no
    /// limit. A text without the separator gives one piece.
    static QStringList split(const QString &text, char separator, int limit);
    /// The key itself: the viewer has no text or help tables of its own.
    static QString findViewerText(const QString &key);
    static QString findViewerHelp(const QString &key);
};
