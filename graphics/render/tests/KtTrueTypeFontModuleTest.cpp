// The TrueType fonts as the database library's font engine gets them: through the graphics
// module's export, handed out by the host's internal services.

#include "KtFont.h"
#include "KtGePoint2d.h"
#include "KtTrueTypeEngine.h"
#include "KtTrueTypeFontFT.h"
#include "PvDbTestHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

extern "C" KtFont *CreateTrueTypeFont();

namespace {

/// Internal services whose TrueType fonts come from the module export.
class PvTtmServices : public PvDbTestInternalServices
{
public:
    KtFont *createKtTrueTypeFont() override
    {
        ++made;
        return CreateTrueTypeFont();
    }

    int made = 0;
};

class PvTtmHost : public PvDbTestHost
{
public:
    TavoInternalServices *tavoInternalServices() override { return &services; }

    PvTtmServices services;
};

class KtTrueTypeFontModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pvDbTestStartRuntime();
        (void)ktdbSetHostApplicationServices(&host);
    }

    void TearDown() override { (void)ktdbSetHostApplicationServices(nullptr); }

    PvTtmHost host;
};

} // namespace

TEST_F(KtTrueTypeFontModule, engineMakesWorkingFontsThroughTheExport)
{
    std::unique_ptr<KtFont> blank(CreateTrueTypeFont());
    ASSERT_NE(dynamic_cast<KtTrueTypeFontFT *>(blank.get()), nullptr);
    EXPECT_FALSE(blank->hasCharacter(L'A'));

    KtTrueTypeEngineFT engine;
    PvTtfDescriptor descriptor(0x100 | PvTtfDescriptor::kItalic, KtString(), KtString());
    const std::string path = std::string(PV_TESTDATA_DIR) + "/PvTestFive.ttf";
    KtFont *font = engine.createFont(KtString(path.c_str()), descriptor);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(host.services.made, 1);
    auto *trueType = dynamic_cast<KtTrueTypeFontFT *>(font);
    ASSERT_NE(trueType, nullptr);
    EXPECT_TRUE(trueType->isSyntheticItalic());
    // The engine passes the face's own descriptor flags on as raw flags.
    EXPECT_EQ(trueType->rawTTFlags(), 0x100u);
    EXPECT_EQ(font->flags(), 32u);
    EXPECT_DOUBLE_EQ(font->getAbove(), 700);
    PvTextProperties properties;
    KtGePoint2d advance;
    EXPECT_EQ(font->drawCharacter(L'B', advance, static_cast<KtGiGeometry *>(nullptr), nullptr,
                                  properties, 0),
              Tavo::eOk);
    EXPECT_DOUBLE_EQ(advance.x, 600);
    EXPECT_TRUE(font->hasCharacter(L'B'));
    KtFont::release(font);

    // A font that fails to initialise is deleted by the engine.
    const std::string bitmap = std::string(PV_TESTDATA_DIR) + "/PvTestBitmap.bdf";
    EXPECT_EQ(engine.createFont(KtString(bitmap.c_str()), descriptor), nullptr);
    EXPECT_EQ(host.services.made, 2);
}
