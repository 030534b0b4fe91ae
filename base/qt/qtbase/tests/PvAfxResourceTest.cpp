// The current string-table module and the loaded strings that read from it.

#include "PvAfxResource.h"

#include "PvKernel32.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>
#include <unistd.h>

#include "CStdStr.h"

namespace {

std::string endOf(const std::string &path)
{
    return path.substr(path.rfind('/') + 1);
}

} // namespace

TEST(PvAfxResource, LoadedStringsComeFromTheCurrentModule)
{
    ASSERT_EQ(AfxGetResourceHandle(), nullptr);
    CStdStrW text(L"stale");
    EXPECT_FALSE(text.LoadString(1)); // no module yet
    EXPECT_TRUE(text.IsEmpty());

    HMODULE module = LoadLibrary(L"PvTestStrings.dll");
    ASSERT_NE(module, nullptr);
    AfxSetResourceHandle(module);
    EXPECT_EQ(AfxGetResourceHandle(), module);

    // The loaded string once kept the 1024-character length of its loading buffer.
    EXPECT_TRUE(text.LoadString(1));
    EXPECT_EQ(text, L"abcdef");
    EXPECT_EQ(text.GetLength(), 6);

    EXPECT_TRUE(text.LoadString(4));
    EXPECT_EQ(text.GetLength(), 1023);
    EXPECT_FALSE(text.LoadString(2)); // an empty text
    EXPECT_FALSE(text.LoadString(99));
    EXPECT_TRUE(text.IsEmpty());

    AfxSetResourceHandle(nullptr);
    FreeLibrary(module);
}

// ELF binds every caller of a name to one definition, so the one current module must be held
// by one library: libPvQtBase. libPvUInfo carries the rest of the layer, but not this.
TEST(PvAfxResource, HandleLivesOnlyInPvQtBase)
{
    Dl_info info;
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&AfxGetResourceHandle), &info), 0);
    EXPECT_EQ(endOf(info.dli_fname), "libPvQtBase.so");
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&AfxSetResourceHandle), &info), 0);
    EXPECT_EQ(endOf(info.dli_fname), "libPvQtBase.so");

    void *uinfo = dlopen((pvProgramFolder() + "/libPvUInfo.so").c_str(), RTLD_LAZY | RTLD_LOCAL);
    ASSERT_NE(uinfo, nullptr) << dlerror();
    // Looked up in the library itself and its dependencies, not the whole process.
    EXPECT_EQ(dlsym(uinfo, "_Z20AfxGetResourceHandlev"), nullptr);
    EXPECT_EQ(dlsym(uinfo, "_Z20AfxSetResourceHandlePv"), nullptr);
    void *layer = dlsym(uinfo, "_Z11LoadLibraryPKw");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(dladdr(layer, &info), 0);
    EXPECT_EQ(endOf(info.dli_fname), "libPvUInfo.so");
    dlclose(uinfo);
}
