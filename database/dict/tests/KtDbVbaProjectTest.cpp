#include "KtDbVbaProject.h"

#include "KtDbDatabase.h"
#include "KtRxDictionary.h"
#include "KtRxModuleGlobal.h"
#include "PvXrecDxfRecorder.h"
#include "PvXrecTestFiler.h"
#include "PvXrecTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>

namespace {

PvVector<unsigned char> vbaBytes(int count)
{
    PvVector<unsigned char> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<unsigned char>(i * 7));
    return bytes;
}

} // namespace

TEST(KtDbVbaProjectTest, DxfChunksOf127Bytes)
{
    pvXrecTestStartRuntime();

    struct Case
    {
        const char *name;
        int count;
        std::vector<int> chunks;
    };

    const Case cases[] = {
            {"300 bytes", 300, {127, 127, 46}},
            {"empty", 0, {}},
            {"one whole chunk", 127, {127}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbVbaProject project;
        project.setVbaProject(vbaBytes(c.count));
        PvXrecDxfRecorder out(KtDb::kDwgAC1027);
        EXPECT_EQ(project.dxfOutFields(&out), Tavo::eOk);
        ASSERT_GE(out.groups.size(), 2u);
        EXPECT_EQ(out.groups[0].code, 100);
        EXPECT_EQ(out.groups[1].code, 90);
        EXPECT_EQ(out.groups[1].integer, c.count);
        std::vector<int> chunks;
        std::string all;
        for (std::size_t i = 2; i < out.groups.size(); ++i) {
            EXPECT_EQ(out.groups[i].code, 310);
            chunks.push_back(int(out.groups[i].bytes.size()));
            all += out.groups[i].bytes;
        }
        EXPECT_EQ(chunks, c.chunks);
        const PvVector<unsigned char> expected = vbaBytes(c.count);
        EXPECT_EQ(all, std::string(reinterpret_cast<const char *>(expected.asArrayPtr()),
                                   size_t(expected.length())));
    }

    // R14 and older DXF files have no project object.
    KtDbVbaProject project;
    PvXrecDxfRecorder old(KtDb::kDwgAC1014);
    EXPECT_EQ(project.dxfOutFields(&old), Tavo::eOk);
    EXPECT_TRUE(old.groups.empty());
}

TEST(KtDbVbaProjectTest, DwgBytesExceptInTheFilesThatKeepThemApart)
{
    pvXrecTestStartRuntime();

    struct Case
    {
        const char *name;
        int type;
        KtDb::KtDbDwgVersion version;
        bool bytesFiled;
    };

    const Case cases[] = {
            {"copy filer", KtDb::kCopyFiler, KtDb::kDwgAC1027, true},
            {"2000 file", KtDb::kFileFiler, KtDb::kDwgAC1015, true},
            {"2004 file", KtDb::kFileFiler, KtDb::kDwgAC1018, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbVbaProject project;
        project.setVbaProject(vbaBytes(300));
        PvXrecTestFiler filer(c.type, c.version);
        EXPECT_EQ(project.dwgOutFields(&filer), Tavo::eOk);
        filer.rewindForRead();
        KtDbVbaProject back;
        EXPECT_EQ(back.dwgInFields(&filer), Tavo::eOk);
        PvVector<unsigned char> bytes;
        back.getVbaProject(bytes);
        EXPECT_EQ(bytes.length(), c.bytesFiled ? 300 : 0);
        if (c.bytesFiled) {
            EXPECT_EQ(bytes[299], static_cast<unsigned char>(299 * 7));
        }
    }
}

TEST(KtDbVbaProjectTest, DwgCountBeyondTheDataLeavesNoBytes)
{
    pvXrecTestStartRuntime();
    KtDbVbaProject project;
    PvXrecTestFiler filer(KtDb::kCopyFiler, KtDb::kDwgAC1015);
    ASSERT_EQ(KtDbObject().dwgOutFields(&filer), Tavo::eOk);
    (void)filer.writeInt32(0x7FFFFFF0);
    (void)filer.writeBytes("abc", 3);
    filer.rewindForRead();
    EXPECT_EQ(project.dwgInFields(&filer), Tavo::eOk);
    PvVector<unsigned char> bytes;
    project.getVbaProject(bytes);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(KtDbVbaProjectTest, DxfInputGathersEvery310Group)
{
    pvXrecTestStartRuntime();
    KtDbDatabase db(false, true);
    PvXrecDxfObjects in(&db, "0\nVBA_PROJECT\n5\n2A\n330\n1\n100\nAcDbVbaProject\n90\n4\n"
                             "310\n0102\n310\n0304\n");
    KtDbVbaProject project;
    EXPECT_EQ(project.dxfIn(in.filer.get()), Tavo::eOk);
    PvVector<unsigned char> bytes;
    project.getVbaProject(bytes);
    ASSERT_EQ(bytes.length(), 4);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
}

namespace {
void vbaTestAppName(const KtRxClass *, wchar_t *&, int) {}
} // namespace

TEST(KtDbVbaProjectTest, RegistrationWithAnApplicationNameCallback)
{
    pvXrecTestStartRuntime();
    // Registered already: the class stands as it was.
    KtRxClass *registered = KtDbVbaProject::desc();
    EXPECT_EQ(KtDbVbaProject::rxInit(&vbaTestAppName), registered);
    EXPECT_EQ(registered->appNameCallbackPtr(), nullptr);

    // Registered afresh (in a process of its own, whose class dictionary loses the class first):
    // the class keeps the callback and everything else the plain registration gives.
    EXPECT_EXIT(
            {
                auto *classes = KtRxDictionary::cast(ktrxSysRegistry()->at(L"ClassDictionary"));
                (void)classes->remove(L"AcDbVbaProject");
                KtRxClass *cls = KtDbVbaProject::rxInit(&vbaTestAppName);
                const bool ok = cls && cls == KtDbVbaProject::desc()
                                && cls->appNameCallbackPtr() == &vbaTestAppName
                                && cls->proxyFlags() == 0xFFF
                                && std::wcscmp(cls->dxfName(), L"VBA_PROJECT") == 0
                                && std::wcscmp(cls->appName(), L"tavo") == 0;
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
}
