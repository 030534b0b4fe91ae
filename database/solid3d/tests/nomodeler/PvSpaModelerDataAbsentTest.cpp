// Modeler data without the modeler module: blocks can still be skipped and empty ones read,
// but no body can be made from them.

#include "KtDbDwgFilerUtil.h"
#include "PvDbMemoryTestFiler.h"
#include "PvSpaModelerData.h"
#include "PvSpaModelerMgr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PvSpaModelerDataAbsent, BlocksAreSkippedButNoBodyIsMade)
{
    PvDbMemoryTestFiler filer;
    filer.m_version = KtDb::kDwgAC1015;
    const std::string coded = pvSpaCodeSatText(std::string("700 0 1 0 \n"));
    for (int i = 0; i < 2; ++i) {
        (void)filer.writeBoolean(false);
        (void)filer.writeBoolean(true);
        (void)filer.writeInt16(1);
        (void)filer.writeUInt32(static_cast<unsigned int>(coded.size()));
        (void)filer.writeBytes(coded.data(), static_cast<unsigned int>(coded.size()));
        (void)filer.writeUInt32(0);
    }
    (void)filer.writeBoolean(true);
    filer.rewindForRead();
    TavoSpaEntity *entity = nullptr;
    EXPECT_EQ(pvSpaReadEntFromDwgFiler(entity, &filer), Tavo::eGeneralModelingFailure);
    EXPECT_EQ(entity, nullptr);
    // The skip reads the second block whole; the empty third reads as no entity.
    EXPECT_EQ(SpaOnlyReadAcisData(&filer), Tavo::eOk);
    EXPECT_EQ(pvSpaReadEntFromDwgFiler(entity, &filer), Tavo::eOk);
    EXPECT_EQ(entity, nullptr);
    EXPECT_EQ(KtDbDwgFilerUtil::valuesLeft(&filer), 0);
    EXPECT_FALSE(pvHasSpaModeler());

    PvDbMemoryTestFiler out;
    EXPECT_EQ(SpaOnlyWriteAcisData(&out, nullptr, false), Tavo::eOk);
    EXPECT_EQ(out.bytes().size(), 1u);
}

} // namespace
