// The font replacement map, empty on this platform.

#include "TavoFontReplaceMapping.h"

TavoFontReplaceMapping *TavoFontReplaceMapping::instance()
{
    return nullptr;
}

int TavoFontReplaceMapping::initialize()
{
    return 0;
}

void TavoFontReplaceMapping::uninitialize() {}

int TavoFontReplaceMapping::loadFMPFile(const wchar_t *)
{
    return 0;
}

void TavoFontReplaceMapping::unloadFMP() {}

KtString TavoFontReplaceMapping::getAt(const wchar_t *) const
{
    return KtString();
}

int TavoFontReplaceMapping::put(const wchar_t *, const wchar_t *)
{
    return 0;
}
