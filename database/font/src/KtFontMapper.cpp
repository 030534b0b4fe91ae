// The font map.

#include "KtFontMapper.h"

void KtFontMapper::init(PvStreamBuf *) {}

void KtFontMapper::uninit() {}

bool KtFontMapper::isLoaded()
{
    return false;
}

KtString KtFontMapper::getName(const KtString &, bool)
{
    return KtString();
}

KtString KtFontMapper::lookUp(const KtString &)
{
    return KtString();
}

KtString KtFontMapper::lookUpNesting(const KtString &)
{
    return KtString();
}
