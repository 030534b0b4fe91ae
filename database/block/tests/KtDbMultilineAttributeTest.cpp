// The multiline form of attributes and definitions: conversion between the single-line and the
// multiline form, the form rebuilt from the single-line data, and the copies handed out.

#include "KtDbAttribute.h"
#include "KtDbAttributeDefinition.h"
#include "KtDbAttributeImp.h"
#include "KtDbMText.h"
#include "KtDbSystemInternals.h"
#include "PvDbMultilineAttributeFuzzDriver.h"
#include "PvEntityTestSupport.h"
#include "TavoMemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

std::wstring mlContents(const KtDbMText *mtext)
{
    wchar_t *contents = mtext ? mtext->contents() : nullptr;
    const std::wstring out(contents ? contents : L"");
    void *buffer = contents;
    ktutDelBuffer(buffer);
    return out;
}

// Copies of a form are made by the database's copy filer.
class KtDbMultilineAttributeTest : public PvEntityDatabaseTest
{};

KtDbMText *mlForm(const wchar_t *contents)
{
    auto *mtext = new KtDbMText;
    (void)mtext->setContents(contents);
    return mtext;
}

TEST_F(KtDbMultilineAttributeTest, ConvertingToSingleLineDropsTheCodesAndTheForm)
{
    const struct
    {
        const wchar_t *contents;
        const wchar_t *text;
    } cases[] = {
            {L"{\\Lab}\\Pc\\{", L"abc{"},
            {L"\\Oover \\L{under}", L"over under"},
            {L"a\\\\b\\}c", L"a\\b}c"},
            {L"plain", L"plain"},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.contents, c.contents + std::wcslen(c.contents)));
        KtDbAttribute attribute(KtGePoint3d(0, 0, 0), L"", L"T");
        ASSERT_EQ(attribute.setMTextAttribute(mlForm(c.contents)), Tavo::eOk);
        ASSERT_EQ(attribute.convertIntoMTextAttribute(false), Tavo::eOk);
        EXPECT_FALSE(attribute.isMTextAttribute());
        EXPECT_EQ(attribute.getMTextAttributeConst(), nullptr);
        EXPECT_EQ(std::wstring(attribute.textStringConst()), c.text);
    }
}

TEST_F(KtDbMultilineAttributeTest, ALeftBaselineAttributeBecomesTopAlignedOneHeightAbove)
{
    KtDbAttribute attribute(KtGePoint3d(1, 2, 0), L"one", L"T");
    ASSERT_EQ(attribute.setHeight(2.0), Tavo::eOk);
    ASSERT_EQ(attribute.convertIntoMTextAttribute(true), Tavo::eOk);
    ASSERT_TRUE(attribute.isMTextAttribute());
    const KtDbMText *form = attribute.getMTextAttributeConst();
    EXPECT_EQ(attribute.verticalMode(), KtDb::kTextTop);
    EXPECT_EQ(attribute.horizontalMode(), KtDb::kTextLeft);
    EXPECT_EQ(form->attachment(), KtDbMText::kTopLeft);
    EXPECT_TRUE(form->location().isEqualTo(KtGePoint3d(1, 4, 0))) << form->location().y;
    EXPECT_DOUBLE_EQ(form->textHeight(), 2.0);
    EXPECT_EQ(mlContents(form), L"one");

    // Already multiline: nothing changes, the same form is kept.
    ASSERT_EQ(attribute.setTextString(L"two"), Tavo::eOk);
    ASSERT_EQ(attribute.convertIntoMTextAttribute(true), Tavo::eOk);
    EXPECT_EQ(attribute.getMTextAttributeConst(), form);
    EXPECT_EQ(mlContents(form), L"one");
}

TEST_F(KtDbMultilineAttributeTest, TheFormIsAttachedAsTheModesPlaceTheText)
{
    const struct
    {
        KtDb::TextHorzMode horizontal;
        KtDb::TextVertMode vertical;
        KtDbMText::AttachmentPoint attachment;
    } cases[] = {
            {KtDb::kTextLeft, KtDb::kTextBottom, KtDbMText::kBottomLeft},
            {KtDb::kTextLeft, KtDb::kTextVertMid, KtDbMText::kMiddleLeft},
            {KtDb::kTextCenter, KtDb::kTextBottom, KtDbMText::kBottomCenter},
            {KtDb::kTextCenter, KtDb::kTextTop, KtDbMText::kTopCenter},
            {KtDb::kTextRight, KtDb::kTextVertMid, KtDbMText::kMiddleRight},
            {KtDb::kTextRight, KtDb::kTextBase, KtDbMText::kTopLeft},
            {KtDb::kTextFit, KtDb::kTextBase, KtDbMText::kTopLeft},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.horizontal) * 10 + static_cast<int>(c.vertical));
        KtDbAttribute attribute(KtGePoint3d(0, 0, 0), L"x", L"T");
        ASSERT_EQ(attribute.setHorizontalMode(c.horizontal), Tavo::eOk);
        ASSERT_EQ(attribute.setVerticalMode(c.vertical), Tavo::eOk);
        ASSERT_EQ(attribute.updateMTextAttribute(), Tavo::eOk);
        ASSERT_TRUE(attribute.isMTextAttribute());
        EXPECT_EQ(attribute.getMTextAttributeConst()->attachment(), c.attachment);
    }
}

TEST_F(KtDbMultilineAttributeTest, CopiesAreTheCallersAndSettingFollowsEachRule)
{
    KtDbAttribute attribute(KtGePoint3d(0, 0, 0), L"old", L"T");
    // A null form changes nothing for an attribute.
    ASSERT_EQ(attribute.setMTextAttribute(nullptr), Tavo::eOk);
    EXPECT_FALSE(attribute.isMTextAttribute());
    EXPECT_EQ(attribute.getMTextAttribute(), nullptr);
    ASSERT_EQ(attribute.setMTextAttribute(mlForm(L"a\\Pb")), Tavo::eOk);
    EXPECT_EQ(std::wstring(attribute.textStringConst()), L"a\\Pb");
    const std::unique_ptr<KtDbMText> copy(attribute.getMTextAttribute());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.get(), attribute.getMTextAttributeConst());
    EXPECT_EQ(mlContents(copy.get()), L"a\\Pb");
    EXPECT_FALSE(KtDbAttributeImp::cloneMTextField(attribute.getMTextAttributeConst(), copy.get()))
            << "no field to copy";

    // A definition stores what it is given, null included, and keeps its text.
    KtDbAttributeDefinition definition(KtGePoint3d(0, 0, 0), L"value", L"T", L"T?", {});
    ASSERT_EQ(definition.setMTextAttributeDefinition(mlForm(L"x\\Py")), Tavo::eOk);
    EXPECT_TRUE(definition.isMTextAttributeDefinition());
    EXPECT_EQ(std::wstring(definition.textStringConst()), L"value");
    ASSERT_EQ(definition.setMTextAttributeDefinition(nullptr), Tavo::eOk);
    EXPECT_FALSE(definition.isMTextAttributeDefinition());
    EXPECT_EQ(std::wstring(definition.textStringConst()), L"value");
}

TEST_F(KtDbMultilineAttributeTest, TheFuzzSeedsReplay)
{
    for (const fs::directory_entry &seed :
         fs::directory_iterator(fs::path(PV_TEST_SOURCE_DIR) / ".." / ".." / "fuzz" / "corpus"
                                / "multiline-attribute")) {
        SCOPED_TRACE(seed.path().filename().string());
        std::ifstream in(seed.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(pvFuzzDbMultilineAttribute(reinterpret_cast<const uint8_t *>(bytes.data()),
                                             bytes.size()),
                  0);
    }
}

} // namespace
