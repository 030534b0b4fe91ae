/*
 * Registers the drawable classes and gives the glyph inert defaults: it sets no attributes, draws
 * nothing, is not persistent and has a null id. A node passed to setGsNode() is not stored, so
 * gsNode() answers null even afterwards.
 */
#include "KtGiDrawable.h"

KTRX_DEFINE_CLASS(KtGiDrawable, KtRxObject, L"AcGiDrawable", L"VuRuVuvuvu", 0, 0, 0, nullptr,
                  nullptr, nullptr)

// The glyph is found by name but nothing registers it, so its descriptor stays null.
KTRX_DEFINE_CLASS(KtGiGlyph, KtGiDrawable, L"KtGiGlyph", L"AcGiDrawable", 0, 0, 0, nullptr, nullptr,
                  nullptr)

KtGiDrawable::~KtGiDrawable() = default;

KtGiGlyph::~KtGiGlyph() = default;

std::uint32_t KtGiGlyph::setAttributes(KtGiDrawableTraits *traits)
{
    (void)traits;
    return 0;
}

bool KtGiGlyph::worldDraw(KtGiWorldDraw *worldDraw)
{
    (void)worldDraw;
    return false;
}

bool KtGiGlyph::isPersistent() const
{
    return false;
}

KtDbObjectId KtGiGlyph::id() const
{
    return KtDbObjectId::kNull;
}

void KtGiGlyph::setGsNode(KtGsNode *node)
{
    (void)node;
}

KtGsNode *KtGiGlyph::gsNode() const
{
    return nullptr;
}
