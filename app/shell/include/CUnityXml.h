// Boolean attribute texts of the user-interface description files.
#pragma once

#include <QString>

/// "true" is the only true text: "True", "1" and the empty text are false.
class CUnityXml
{
public:
    CUnityXml() {}

    ~CUnityXml() {}

    static bool QStringtoBool(const QString &text);
    static QString BoolToQString(bool value);
};
