#pragma once

// A font for tests that draws nothing, its kind flags, characters, code page and metrics being
// what the test sets, and a font service that hands out a test's font.

#include "KtFont.h"
#include "KtFontServices.h"
#include "KtGiImpTextStyle.h"
#include "KtGiTextStyle.h"
#include "KtString.h"

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

class PvTestFakeFont : public KtFont
{
public:
    explicit PvTestFakeFont(std::uint32_t kind = 0, std::set<wchar_t> characters = {})
        : chars(std::move(characters))
    {
        setFlags(kind);
    }

    Tavo::ErrorStatus initialize(PvStreamBuf *) override { return Tavo::eOk; }

    bool isShxFont() override { return shx; }

    double getAbove() override { return above; }

    double getBelow() override { return below; }

    double getHeight() override { return height; }

    double getAverageWidth() override { return averageWidth; }

    bool hasCharacter(wchar_t ch) override { return has ? has(ch) : chars.count(ch) != 0; }

    int getCodepage() override { return codePage; }

    Tavo::ErrorStatus drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeVector3d *,
                                    PvTextProperties &, int) override
    {
        return Tavo::eOk;
    }

    Tavo::ErrorStatus drawCharacter(wchar_t, KtGePoint2d &, KtGiGeometry *, KtGeExtents3d &,
                                    KtGeMatrix3d *, PvTextProperties &, int) override
    {
        return Tavo::eOk;
    }

    /// The characters held, unless `has` decides.
    std::set<wchar_t> chars;
    std::function<bool(wchar_t)> has;
    bool shx = true;
    int codePage = 0;
    double above = 1.0;
    double below = 0.0;
    double height = 1.0;
    double averageWidth = 1.0;
};

/// A font service for tests: loading a style hands out its font, counting the loads, and the
/// font file path is the one the test sets.
class PvTestFontService : public KtFontServices
{
public:
    void loadStyleRec(KtGiTextStyle &style, KtDbDatabase *) const override
    {
        ++loads;
        style.imp()->setFontPtr(font);
    }

    KtString getFontFilePath(KtGiTextStyle &, KtDbDatabase *) const override { return path; }

    KtString getBigFontFilePath(KtGiTextStyle &, KtDbDatabase *) const override
    {
        return KtString();
    }

    KtFont *defaultFont() const override { return font; }

    bool getTTFParamFromFile(KtString, PvTtfDescriptor &) const override { return false; }

    bool loadFont(KtGiTextStyle &, KtDbDatabase *, KtFont *&, KtFont *&, bool,
                  const wchar_t *) const override
    {
        return false;
    }

    void setDefaultTextstyle(const KtGiTextStyle *) override {}

    const KtGiTextStyle *getDefaultTextStyle() override { return nullptr; }

    KtFont *font = nullptr;
    KtString path;
    mutable int loads = 0;
};
