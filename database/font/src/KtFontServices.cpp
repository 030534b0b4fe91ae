// The font services.

#include "KtFontServices.h"

#include "KtFontTable.h"
#include "KtRxClass.h"
#include "KtShxFont.h"

namespace {
KtRxObject *makeKtDbFontServices()
{
    return new KtDbFontServices;
}
} // namespace

KTRX_DEFINE_CLASS(KtFontServices, KtRxObject, L"KtFontServices", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)
KTRX_DEFINE_CLASS(KtDbFontServices, KtFontServices, L"KtDbFontServices", L"KtFontServices", 0, 0, 0,
                  makeKtDbFontServices, nullptr, nullptr)

KtFontServices::~KtFontServices() = default;
KtDbFontServices::~KtDbFontServices() = default;

void KtDbFontServices::loadStyleRec(KtGiTextStyle &, KtDbDatabase *) const {}

KtString KtDbFontServices::getFontFilePath(KtGiTextStyle &, KtDbDatabase *) const
{
    return KtString();
}

KtString KtDbFontServices::getBigFontFilePath(KtGiTextStyle &, KtDbDatabase *) const
{
    return KtString();
}

KtFont *KtDbFontServices::defaultFont() const
{
    KtFontTable *table = KtFontTable::fontTable();
    return table ? table->textFont() : nullptr;
}

bool KtDbFontServices::loadFont(KtGiTextStyle &, KtDbDatabase *, KtFont *&, KtFont *&, bool,
                                const wchar_t *) const
{
    return false;
}

KtString KtDbFontServices::getPreferableFont(const KtString &, PvFontType) const
{
    return KtString();
}

bool KtDbFontServices::tryToSetCodepage(KtGiTextStyle &)
{
    return false;
}

bool KtDbFontServices::tryToLoadFont(KtString &, KtDbHostApplicationServices *, KtDbDatabase *,
                                     bool, KtGiTextStyle &)
{
    return false;
}

bool KtDbFontServices::tryToLoadShapeFont(KtString &, KtDbHostApplicationServices *, KtDbDatabase *,
                                          KtGiTextStyle &)
{
    return false;
}

void KtDbFontServices::tryToLoadBigfont(const KtString &, KtString &, KtDbHostApplicationServices *,
                                        KtDbDatabase *, KtFont *&, KtDbTextStyleTableRecord *&)
{}
