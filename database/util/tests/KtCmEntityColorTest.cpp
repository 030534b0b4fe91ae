/*
 * Checks the packed 32-bit word of KtCmEntityColor, with the method in the top byte and an index
 * or RGB value below, along with the fixed palettes and KtCmTransparency. Members and static
 * functions of the same name are tested side by side because their results can differ. The palette
 * instances are shared by the whole process and outlive a test, and index lookups depend on the
 * host present at the time. The tests that use them therefore release them, so that later lookups
 * start afresh.
 */
#include "KtCmEntityColor.h"

#include "KtCmTransparency.h"
#include "KtPalette.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using EntityColorMethod = KtCmEntityColor::ColorMethod;

} // namespace

TEST(KtCmEntityColor, IndexSettersAndReaders)
{
    struct Case
    {
        short index;
        unsigned int word;
        short colorIndex;
        unsigned int trueColor;
        EntityColorMethod trueMethod;
    };

    // The indices 0, 256 and 257 select methods of their own; the others stay ACI with the index
    // in the low 16 bits. A negative index keeps its palette colour under the layer-off method: -5
    // is stored as 0xFFFB and its true colour is 0xC60000FF, the blue of entry 5. -32700 is the
    // one value here that means frozen.
    const Case cases[] = {
            {0, 0xC1000000, 0, 0xC1000000, KtCmEntityColor::kByBlock},
            {1, 0xC3000001, 1, 0xC2FF0000, KtCmEntityColor::kByColor},
            {255, 0xC30000FF, 255, 0xC2FFFFFF, KtCmEntityColor::kByColor},
            // trueColorMethod reads the low 16 bits whatever the method: 0 here.
            {256, 0xC0000000, 256, 0xC0000000, KtCmEntityColor::kByBlock},
            {257, 0xC8000000, 257, 0xC8000000, KtCmEntityColor::kByBlock},
            {-1, 0xC300FFFF, -1, 0xC6FF0000, KtCmEntityColor::kLayerOff},
            {-5, 0xC300FFFB, -5, 0xC60000FF, KtCmEntityColor::kLayerOff},
            {-255, 0xC300FF01, -255, 0xC6FFFFFF, KtCmEntityColor::kLayerOff},
            {-32700, 0xC3008044, -32700, 0xC7000000, KtCmEntityColor::kLayerFrozen},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        KtCmEntityColor colour;
        ASSERT_EQ(colour.setColorIndex(c.index), Tavo::eOk);
        EXPECT_EQ(colour.color(), c.word);
        EXPECT_EQ(colour.colorIndex(), c.colorIndex);
        EXPECT_EQ(colour.trueColor(), c.trueColor);
        EXPECT_EQ(colour.color(), c.word) << "trueColor leaves the colour";
        EXPECT_EQ(colour.trueColorMethod(), c.trueMethod);
    }

    // 258, -256 and -32699 each lie one step outside an accepted value. The colour is set to RGB
    // first to show that a refused index leaves the word alone.
    for (short bad : {short(258), short(-256), short(-32699), short(32767)}) {
        SCOPED_TRACE(bad);
        KtCmEntityColor colour;
        ASSERT_EQ(colour.setRGB(1, 2, 3), Tavo::eOk);
        EXPECT_EQ(colour.setColorIndex(bad), Tavo::eInvalidInput);
        EXPECT_EQ(colour.color(), 0xC2010203u);
    }
}

TEST(KtCmEntityColor, ColorIndexByMethod)
{
    // Without a host the nearest index of any true colour is 255.
    const std::pair<unsigned int, short> cases[] = {
            {0xC0001234, 256}, {0xC1000000, 0}, {0xC2FF0000, 255}, {0xC2000000, 255},
            {0xC4000003, 7},   {0xC5000000, 7}, {0xC6FF0000, 0},   {0xC7000000, 0},
            {0xC8000000, 257}, {0xC9000001, 0}, {0x12345678, 0},
    };
    // ByLayer answers 256 whatever its low bits hold, as 0x1234 shows. Pen and foreground colours
    // both answer 7, and a word with an unknown method answers 0 instead of failing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        KtCmEntityColor colour(c.first);
        EXPECT_EQ(colour.colorIndex(), c.second);
    }
}

TEST(KtCmEntityColor, SetColorChecksTheMethodButStores)
{
    KtCmEntityColor colour;
    // The status reports the bad method, but the word has been replaced by then. A caller that
    // wants to keep the old colour must check the word beforehand.
    EXPECT_EQ(colour.setColor(0x12345678), Tavo::eInvalidInput);
    EXPECT_EQ(colour.color(), 0x12345678u);
    EXPECT_EQ(colour.colorIndex(), 0);
    EXPECT_EQ(colour.setColor(0xC8000000), Tavo::eOk);
    EXPECT_TRUE(colour.isNone());
}

TEST(KtCmEntityColor, ComponentsOnlyForTrueColours)
{
    KtCmEntityColor colour;
    EXPECT_EQ(colour.setRGB(10, 20, 30), Tavo::eOk);
    EXPECT_EQ(colour.color(), 0xC20A141Eu);
    // Only the middle byte changes, from 0x14 to 0x99; red 0x0A and blue 0x1E stay.
    EXPECT_EQ(colour.setGreen(0x99), Tavo::eOk);
    EXPECT_EQ(colour.color(), 0xC20A991Eu);

    ASSERT_EQ(colour.setColorIndex(3), Tavo::eOk);
    EXPECT_EQ(colour.setRed(1), Tavo::eInvalidKey);
    EXPECT_EQ(colour.setBlue(1), Tavo::eInvalidKey);
    EXPECT_EQ(colour.color(), 0xC3000003u);
}

TEST(KtCmEntityColor, SetColorMethodMemberAndStaticForms)
{
    KtCmEntityColor colour(0xC20A141E);
    // Changing to ACI clears byte two and keeps the low 16 bits, so what was green and blue is now
    // read as the index 0x141E = 5150. That lies outside the palette, and the true colour falls
    // back to the foreground method.
    EXPECT_EQ(colour.setColorMethod(KtCmEntityColor::kByACI), Tavo::eOk);
    EXPECT_EQ(colour.color(), 0xC300141Eu);
    EXPECT_EQ(colour.colorIndex(), 5150);
    EXPECT_EQ(colour.trueColor(), 0xC5000000u);

    // The member stores the foreground as ACI index 7, whereas the static form below keeps the
    // method and gives 0xC5000007.
    EXPECT_EQ(colour.setColorMethod(KtCmEntityColor::kForeground), Tavo::eOk);
    EXPECT_EQ(colour.color(), 0xC3000007u);
    EXPECT_EQ(colour.setColorMethod(KtCmEntityColor::kByColor), Tavo::eOk);
    EXPECT_EQ(colour.color(), 0xC2000000u);

    KtCmEntityColor::RGBM raw{0xC1000000};
    EXPECT_EQ(KtCmEntityColor::setColorMethod(&raw, KtCmEntityColor::kForeground), Tavo::eOk);
    EXPECT_EQ(raw.whole, 0xC5000007u);

    // LayerOff and values outside the range: the member throws the status name, the static
    // form answers it; neither changes the word.
    for (auto bad : {KtCmEntityColor::kLayerOff, static_cast<EntityColorMethod>(0xBF),
                     static_cast<EntityColorMethod>(0xC9)}) {
        SCOPED_TRACE(int(bad));
        KtCmEntityColor member(0xC20A141E);
        // The thrown object is a plain wide string pointer, so a handler for std::exception would
        // not catch it.
        try {
            (void)member.setColorMethod(bad);
            ADD_FAILURE() << "no throw";
        } catch (const wchar_t *text) {
            EXPECT_STREQ(text, L"eInvalidInput");
        }
        EXPECT_EQ(member.color(), 0xC20A141Eu);
        KtCmEntityColor::RGBM word{0xC20A141E};
        EXPECT_EQ(KtCmEntityColor::setColorMethod(&word, bad), Tavo::eInvalidInput);
        EXPECT_EQ(word.whole, 0xC20A141Eu);
    }
}

TEST(KtCmEntityColor, SetTrueColorMemberAndStaticDiffer)
{
    KtCmEntityColor member(0xC3000000);
    // The member turns index 0 into ByBlock, while the static form takes it as palette entry 0 and
    // gives black, 0xC2000000.
    EXPECT_EQ(member.setTrueColor(), Tavo::eOk);
    EXPECT_EQ(member.color(), 0xC1000000u);

    const std::pair<unsigned int, unsigned int> staticCases[] = {
            {0xC3000000, 0xC2000000},                           // index 0 is palette black here
            {0xC3000005, 0xC20000FF}, {0xC7000001, 0xC2FF0000}, // LayerFrozen with a palette index
            {0xC300FFFB, 0xC300FFFB},                           // negative indices stay
            {0xC3000100, 0xC3000100},                           // above 255 stays
            {0xC4000005, 0xC4000005},
    };
    for (const auto &c : staticCases) {
        SCOPED_TRACE(c.first);
        KtCmEntityColor::RGBM raw{c.first};
        EXPECT_EQ(KtCmEntityColor::setTrueColor(&raw), Tavo::eOk);
        EXPECT_EQ(raw.whole, c.second);
    }

    KtCmEntityColor method(0xC2AB0005);
    EXPECT_EQ(method.setTrueColorMethod(), Tavo::eOk);
    EXPECT_EQ(method.color(), 0xC2AB0005u);
    // Only the method byte is replaced here. The low 16 bits 0xFFFE read as -2, and a negative
    // index selects the layer-off method.
    KtCmEntityColor layerOff(0xC100FFFE);
    EXPECT_EQ(layerOff.setTrueColorMethod(), Tavo::eOk);
    EXPECT_EQ(layerOff.color(), 0xC600FFFEu);
}

TEST(KtCmEntityColor, LayerAndPenIndicesKeepByteTwo)
{
    KtCmEntityColor colour(0xC2AB1234);
    // The index setters replace the method and the low 16 bits but leave 0xAB in byte two. Two
    // colours with the same layer index can therefore have different words.
    EXPECT_EQ(colour.setLayerIndex(-3), Tavo::eOk);
    EXPECT_EQ(colour.color(), 0xC0ABFFFDu);
    EXPECT_EQ(colour.layerIndex(), -3);
    // The pen index is read back unsigned, so 40000 = 0x9C40 survives, while the layer index is
    // signed and gives -3.
    EXPECT_EQ(colour.setPenIndex(40000), Tavo::eOk);
    EXPECT_EQ(colour.color(), 0xC4AB9C40u);
    EXPECT_EQ(colour.penIndex(), 40000);
}

TEST(KtCmEntityColor, Palettes)
{
    // lookUpRGB has red in the high byte, 0x00RRGGBB, the reverse of the palette tables below.
    // Values from the two must not be mixed without swapping red and blue.
    EXPECT_EQ(KtCmEntityColor::lookUpRGB(1), 0x00FF0000u);
    EXPECT_EQ(KtCmEntityColor::lookUpRGB(250), 0x00333333u);

    struct Case
    {
        int index;
        unsigned int dark, light; // 0x00BBGGRR
    };

    const Case cases[] = {
            {0, 0x000000, 0xFFFFFF},   {7, 0xFFFFFF, 0x000000},   {8, 0x808080, 0x808080},
            {11, 0x7F7FFF, 0x7F7FFF},  {20, 0x003FFF, 0x003FFF},  {23, 0x667FCC, 0x5267A5},
            {22, 0x0033CC, 0x0029A5},  {32, 0x0066CC, 0x0052A5},  {42, 0x0099CC, 0x007CA5},
            {33, 0x6699CC, 0x527CA5},  {249, 0x2F264C, 0x171326}, {250, 0x333333, 0x000000},
            {251, 0x5B5B5B, 0x2D2D2D}, {254, 0xD6D6D6, 0xB7B7B7}, {255, 0xFFFFFF, 0xB3B3B3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(TavoR15DarkPalColors[c.index], c.dark);
        EXPECT_EQ(TavoR15LightPalColors[c.index], c.light);
        const unsigned char *rgb = KtCmEntityColor::mLUT[c.index];
        // mLUT holds separate bytes in the order red, green, blue. Shifted together with red
        // lowest, they must equal the entry of the dark table, so a change to one table needs the
        // same change in the other.
        EXPECT_EQ(rgb[0] | rgb[1] << 8 | rgb[2] << 16, int(c.dark));
    }
    for (int i = 1; i <= 11; ++i) {
        // Entry 7 is white in the dark palette and black in the light one, so it is left out of
        // the comparison.
        if (i != 7) {
            EXPECT_EQ(TavoR15DarkPalColors[i], TavoR15LightPalColors[i]) << i;
        }
    }
    // A plain index argument is also accepted: 256 means ByLayer, and 300, which is beyond the
    // palette, gives the foreground.
    EXPECT_EQ(KtCmEntityColor::trueColorMethod(256), KtCmEntityColor::kByLayer);
    EXPECT_EQ(KtCmEntityColor::trueColorMethod(300), KtCmEntityColor::kForeground);
}

TEST(KtCmEntityColor, PaletteInstancesWithoutHost)
{
    KtPalette *dark = KtPalette::getDarkInstance();
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark, KtPalette::getDarkInstance());
    EXPECT_EQ(dark->count(), 256);
    // This compares addresses, so entries has to be the table itself and not a copy.
    EXPECT_EQ(dark->entries(), TavoR15DarkPalColors);
    EXPECT_EQ(KtPalette::getLightInstance()->entries(), TavoR15LightPalColors);

    EXPECT_EQ(KtCmEntityColor::lookUpACI(255, 0, 0), 255);
    EXPECT_EQ(dark->nativePalette(), nullptr);

    // The pointer in dark must not be used after this. The next getter call supplies an instance
    // again, as the light palette shows below.
    KtPalette::releaseAllInstance();
    KtPalette::releaseAllInstance(); // nothing left to release
    EXPECT_EQ(KtPalette::getLightInstance()->entries(), TavoR15LightPalColors);
    KtPalette::releaseAllInstance();
}

TEST(KtCmTransparency, MethodAndAlpha)
{
    KtCmTransparency t;
    // The default is by layer with an alpha byte of 0xFF.
    EXPECT_EQ(t.serializeOut(), 0x000000FFu);
    EXPECT_FALSE(t.isSolid()) << "by layer is neither solid nor clear";

    t.setAlpha(128);
    t.setMethod(KtCmTransparency::kByAlpha);
    EXPECT_EQ(t.serializeOut(), 0x02000080u);
    // Going to by layer resets the alpha byte to 0, not to the 0xFF of a new object, so the two
    // words differ although both mean by layer.
    t.setMethod(KtCmTransparency::kByLayer);
    EXPECT_EQ(t.serializeOut(), 0x00000000u);

    t.setMethod(KtCmTransparency::kByAlpha);
    t.setAlpha(255);
    EXPECT_TRUE(t.isSolid());
    t.setAlpha(0);
    EXPECT_TRUE(t.isClear());

    KtCmTransparency a, b;
    a.serializeIn(0x020000FF);
    // The bits 8 to 23 count in the comparison, so 0x021234FF differs from 0x020000FF although
    // method and alpha are the same.
    b.serializeIn(0x021234FF);
    EXPECT_NE(a, b);
    EXPECT_EQ(b.alpha(), 0xFF);
    b.setMethod(KtCmTransparency::kByAlpha); // clears bits 8-23
    EXPECT_EQ(a, b);
}

// The host makes the native palette once; lookups go to its nearest entry.
TEST(KtCmEntityColor, LookUpACIThroughTheHostsPalette)
{
    // Palettes left over from earlier tests would spoil the counts below, so they go before the
    // host is set up.
    KtPalette::releaseAllInstance();
    {
        PvDbTestHostScope scope;
        PvDbTestInternalServices &host = scope.host.internal;

        // A host that makes no palette is asked again at the next lookup.
        EXPECT_EQ(KtCmEntityColor::lookUpACI(255, 0, 0), 255);
        EXPECT_EQ(KtCmEntityColor::lookUpACI(255, 0, 0), 255);
        EXPECT_EQ(host.palettesMade, 2);

        host.makesPalettes = true;

        struct Case
        {
            const char *name;
            unsigned char red, green, blue, aci;
        };

        const Case cases[] = {
                {"red", 255, 0, 0, 1},        {"yellow", 255, 255, 0, 2},
                {"blue", 0, 0, 255, 5},       {"white", 255, 255, 255, 7},
                {"almost red", 250, 3, 2, 1}, {"almost blue", 4, 0, 251, 5},
        };
        for (const Case &c : cases) {
            // Colours close to an entry find it too: (250, 3, 2) gives index 1, whose colour is
            // (255, 0, 0).
            SCOPED_TRACE(c.name);
            EXPECT_EQ(KtCmEntityColor::lookUpACI(c.red, c.green, c.blue), c.aci);
        }
        // Two refused requests and one successful one make 3. The six lookups above share a single
        // palette.
        EXPECT_EQ(host.palettesMade, 3);
        ASSERT_EQ(host.palette.size(), 256u);

        // Releasing the palettes hands the native one back to the host that made it.
        KtPalette::releaseAllInstance();
        EXPECT_EQ(host.palettesDeleted, 1);
        EXPECT_TRUE(host.palette.empty());
    }
    // With the host gone the lookup falls back to 255, which also shows that nothing of the host's
    // palette is still in use.
    EXPECT_EQ(KtCmEntityColor::lookUpACI(255, 0, 0), 255);
    KtPalette::releaseAllInstance();
}
