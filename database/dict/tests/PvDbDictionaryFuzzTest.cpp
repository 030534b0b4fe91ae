#include "PvDbDictionaryFuzzDriver.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

// Every seed of the dictionary fuzzer runs through its driver, so the driver is built and kept
// sound.
TEST(PvDbDictionaryFuzz, SeedsReplay)
{
    const std::vector<PvFuzzSeed> seeds = pvFuzzSeeds("db-dictionary");
    for (const PvFuzzSeed &seed : seeds) {
        SCOPED_TRACE(seed.name);
        EXPECT_EQ(pvFuzzDbDictionary(seed.bytes.data(), seed.bytes.size()), 0);
    }
    EXPECT_FALSE(seeds.empty());
}

// A DWG entry count far beyond the data ends with the data instead of reading on.
TEST(PvDbDictionaryFuzz, HugeEntryCountEndsWithTheData)
{
    PvDbDictionaryFuzz::startRuntime();
    std::vector<uint8_t> bytes{static_cast<uint8_t>(1 | (3 << 1))}; // 2004
    {
        KtDbDatabase db(false, true);
        auto *plain = new KtDbObject;
        ASSERT_EQ(db.addKtDbObject(plain), Tavo::eOk);
        PvFlatMemBuf buf;
        PvDwgFileStreamFiler writer;
        (void)writer.setDatabase(&db);
        (void)writer.setDwgVer(KtDb::kDwgAC1018, KtDb::kMaintenanceReleaseCurrent);
        writer.openW(&buf, nullptr);
        ASSERT_EQ(plain->dwgOutFields(&writer), Tavo::eOk);
        (void)writer.writeInt32(0x7FFFFFFF); // entries
        (void)writer.writeInt16(1);          // merge style
        (void)writer.writeUInt8(0);          // soft-owned
        (void)writer.writeString(L"one");
        writer.close();
        EXPECT_EQ(plain->close(), Tavo::eOk);
        bytes.insert(bytes.end(), buf.buffer(), buf.buffer() + buf.length());
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(pvFuzzDbDictionary(bytes.data(), bytes.size()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}
