#include "TavoCmdHostServices.h"

#include "KtDbHostApplicationServices.h"
#include "KtRxModuleGlobal.h"

#include <gtest/gtest.h>

namespace {

/// A host whose roamable root folder is the given text.
class CmdHostServicesHost : public KtDbHostApplicationServices
{
public:
    explicit CmdHostServicesHost(const wchar_t *root) : m_root(root)
    {
        // The current host must be read before this one replaces it, or the destructor would have
        // nothing to put back.
        m_saved = s_pServices;
        (void)ktdbSetHostApplicationServices(this);
    }

    ~CmdHostServicesHost() override { (void)ktdbSetHostApplicationServices(m_saved); }

    Tavo::ErrorStatus findFile(wchar_t *, int, const wchar_t *, KtDbDatabase *,
                               FindFileHint) override
    {
        return Tavo::eFileNotFound;
    }

    Tavo::ErrorStatus getRoamableRootFolder(const wchar_t *&folder) override
    {
        // Hands out the stored pointer without copying, so the root text must outlive the host;
        // the tests pass literals.
        folder = m_root;
        return Tavo::eOk;
    }

private:
    const wchar_t *m_root;
    KtDbHostApplicationServices *m_saved = nullptr;
};

} // namespace

TEST(TavoCmdHostServices, FoldersBelowTheApplicationData)
{
    {
        // The root ends in three backslashes. The application data path keeps them all, while the
        // subfolder paths have just one before the folder name.
        const CmdHostServicesHost host(L"/opt/morva\\\\\\");
        EXPECT_STREQ(getAppDataPath().WChar_str(), L"/opt/morva\\\\\\");
        EXPECT_STREQ(getPlottersPath().WChar_str(), L"/opt/morva\\Plotters\\");
        EXPECT_STREQ(getPrintstylePath().WChar_str(), L"/opt/morva\\Printstyle\\");
    }
    {
        // An empty root gives an empty path, not "\Plotters\", which would point at the root of a
        // drive.
        const CmdHostServicesHost host(L"");
        EXPECT_STREQ(getPlottersPath().WChar_str(), L"");
    }
    wchar_t line[4] = L"abc";
    // With a null file the result is 0 and the caller's buffer keeps its text.
    EXPECT_EQ(readLineFromZFile(nullptr, line, 4, nullptr), 0);
    EXPECT_STREQ(line, L"abc");
    EXPECT_EQ(closeZFile(nullptr, nullptr), 0);
}
