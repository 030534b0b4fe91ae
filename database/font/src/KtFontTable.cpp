// The font table.

#include "KtFontTable.h"

#include "KtShxFont.h"

namespace {
KtFontTable *g_fontTable = nullptr;
} // namespace

KtFontTable::KtFontTable() = default;
KtFontTable::~KtFontTable() = default;

void KtFontTable::init()
{
    if (g_fontTable == nullptr)
        g_fontTable = new KtFontTable;
}

void KtFontTable::uninit()
{
    delete g_fontTable;
    g_fontTable = nullptr;
}

KtFontTable *KtFontTable::fontTable()
{
    return g_fontTable;
}

KtFont *KtFontTable::getFont(const KtString &)
{
    return nullptr;
}

KtFont *KtFontTable::getFont(const PvTtfDescriptor &, const KtString &)
{
    return nullptr;
}

KtString KtFontTable::getFontKey(const PvTtfDescriptor &)
{
    return KtString();
}

KtFont *KtFontTable::getFontByKey(const KtString &, KtString &)
{
    return nullptr;
}

void KtFontTable::addFontByKey(const KtString &, KtFont *, const KtString &) {}

void KtFontTable::removeFontAt(const KtString &) {}

void KtFontTable::removeFontAt(unsigned int) {}

void KtFontTable::clear() {}
