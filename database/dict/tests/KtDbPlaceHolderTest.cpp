#include "KtDbPlaceHolder.h"

#include "KtDbDatabase.h"
#include "PvDictDxfRecorder.h"
#include "PvDictTestSupport.h"

#include <gtest/gtest.h>

TEST(KtDbPlaceHolderTest, SubclassMarkerOnlyUpToR14)
{
    pvDictTestStartRuntime();

    struct Case
    {
        const char *name;
        KtDb::KtDbDwgVersion version;
        bool marker;
    };

    const Case cases[] = {
            {"2013", KtDb::kDwgAC1027, false},
            {"2000", KtDb::kDwgAC1015, false},
            {"R14", KtDb::kDwgAC1014, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KtDbPlaceHolder holder;
        PvDictDxfRecorder out(c.version);
        EXPECT_EQ(holder.dxfOutFields(&out), Tavo::eOk);
        const bool marker = !out.groups.empty() && out.groups.back().code == 100
                            && out.groups.back().text == L"AcDbPlaceHolder";
        EXPECT_EQ(marker, c.marker);
    }
}

TEST(KtDbPlaceHolderTest, DxfInputPassesOverItsOwnGroups)
{
    pvDictTestStartRuntime();
    KtDbDatabase db(false, true);
    // An older writer's placeholder with its marker and a stray group, then the next object.
    PvDictDxfObjects in(&db,
                        "0\nACDBPLACEHOLDER\n5\n2A\n330\n1\n100\nAcDbPlaceHolder\n70\n3\n"
                        "0\nACDBPLACEHOLDER\n5\n2B\n330\n1\n",
                        "AC1015");
    KtDbPlaceHolder first;
    EXPECT_EQ(first.dxfIn(in.filer.get()), Tavo::eOk);
    resbuf rb{};
    ASSERT_EQ(in.filer->readResBuf(&rb), Tavo::eOk);
    ASSERT_EQ(rb.restype, 0);
    KtDbPlaceHolder second;
    EXPECT_EQ(second.dxfIn(in.filer.get()), Tavo::eOk);
}
