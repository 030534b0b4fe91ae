// Product and language information.

#include "MorvaProduct.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

TEST(MorvaLanguage, NamesByIndex)
{
    struct Case
    {
        int index;
        const wchar_t *shortName;
        const wchar_t *globalName;
    };

    const Case cases[] = {
            {0, L"cs-CZ", L"Czech"},
            {2, L"en-US", L"English"},
            {13, L"zh-CN", L"Simplified Chinese"},
            {14, L"zh-TW", L"Traditional Chinese"},
            {15, L"unknown", L"unknown"},
            {-1, L"unknown", L"unknown"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        const MorvaLanguage language(c.index);
        EXPECT_EQ(std::wstring(language.shortName()), c.shortName);
        EXPECT_EQ(std::wstring(language.globalName()), c.globalName);
        EXPECT_EQ(std::wstring(language.localName()), c.shortName);
    }
}

TEST(MorvaLanguage, CopiesOwnTheirLocalName)
{
    MorvaLanguage french(4);
    MorvaLanguage copy(french);
    EXPECT_TRUE(copy == french);
    EXPECT_NE(copy.localName(), french.localName());
    MorvaLanguage other(9);
    other = french;
    EXPECT_EQ(other.index(), 4);
    EXPECT_EQ(std::wstring(other.localName()), L"fr-FR");
    other = other;
    EXPECT_EQ(std::wstring(other.localName()), L"fr-FR");
    other._refreashLocal();
    EXPECT_EQ(std::wstring(other.localName()), L"fr-FR");
    EXPECT_FALSE(other == MorvaLanguage(5));
}

TEST(MorvaProduct, FixedAnswers)
{
    IMorvaProduct *product = tavoGetProduct();
    ASSERT_NE(product, nullptr);
    EXPECT_EQ(std::wstring(product->productName()), L"MORVA Viewer");
    EXPECT_EQ(std::wstring(product->programName()), L"MORVA Viewer");
    EXPECT_EQ(std::wstring(product->companyName()), L"BElnik");
    EXPECT_EQ(std::wstring(product->version()), L"2017");
    EXPECT_EQ(product->specialize(), 0);
    EXPECT_EQ(product->edition(), 2);
    EXPECT_EQ(product->releaseMajorVer(), 27);
    EXPECT_EQ(product->releaseMinorVer(), 1);
    EXPECT_EQ(product->buildVer(), 1);
}

TEST(MorvaProduct, HelpFileFollowsTheLanguage)
{
    auto *product = static_cast<MorvaProduct *>(tavoGetProduct());
    wchar_t buffer[1024];
    EXPECT_EQ(product->getHelpFile(buffer, 1024), 0);
    EXPECT_EQ(std::wstring(product->helpFile()), L"TAVO.chm");

    const MorvaLanguage *language = product->language();
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->index(), 2);
    EXPECT_EQ(product->language(), language);

    const std::wstring help = product->helpFile();
    const std::wstring end = L"/en-US/Help/MORVA.chm";
    ASSERT_GT(help.size(), end.size());
    EXPECT_EQ(help.substr(help.size() - end.size()), end);
    EXPECT_EQ(product->getHelpFile(buffer, static_cast<int>(help.size())), 0);
    EXPECT_EQ(product->getHelpFile(buffer, static_cast<int>(help.size()) + 1),
              static_cast<int>(help.size()));
}

TEST(MorvaProduct, NamesChangeOnlyToNewFittingTexts)
{
    auto *product = static_cast<MorvaProduct *>(tavoGetProduct());
    EXPECT_FALSE(product->setCompanyName(L"BElnik"));
    EXPECT_FALSE(product->setCompanyName(L""));
    EXPECT_FALSE(product->setCompanyName(nullptr));
    EXPECT_FALSE(product->setCompanyName(std::wstring(255, L'x').c_str())); // 1024 bytes
    EXPECT_TRUE(product->setCompanyName(std::wstring(254, L'x').c_str()));
    EXPECT_EQ(std::wstring(product->companyName()), std::wstring(254, L'x'));
    EXPECT_TRUE(product->setCompanyName(L"BElnik"));
    EXPECT_TRUE(product->setProduceName(L"Other"));
    EXPECT_EQ(std::wstring(product->productName()), L"Other");
    EXPECT_TRUE(product->setProduceName(L"MORVA Viewer"));
}
