/*
 * Turns booleans into text and back; only the exact, lower-case true reads as true.
 */
#include "CUnityXml.h"

bool CUnityXml::QStringtoBool(const QString &text)
{
    return text == QLatin1String("true");
}

QString CUnityXml::BoolToQString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
