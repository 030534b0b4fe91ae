// The section map: types from section names and streams kept once per type.
#include "PvSectionMap.h"

#include "PvFlatMemBuf.h"

#include <gtest/gtest.h>

TEST(PvSectionMap, TypesFromNames)
{
    struct Case
    {
        const wchar_t *name;
        PvSectionMap::SectionType type;
    };

    // Names have to match as a whole: AppInfo is the beginning of AppInfoHistory, and "AcDb:Hx"
    // and "AcDb:A" start like known sections without being one. An empty or null name gives
    // kUnknown instead of an error.
    const Case cases[] = {
            {L"AcDb:Security", PvSectionMap::kSecurity},
            {L"AcDb:FileDepList", PvSectionMap::kFileDepList},
            {L"AcDb:VBAProject", PvSectionMap::kVbaProject},
            {L"AcDb:AppInfo", PvSectionMap::kAppInfo},
            {L"AcDb:AppInfoHistory", PvSectionMap::kAppInfoHistory},
            {L"AcDb:Preview", PvSectionMap::kPreview},
            {L"AcDb:SummaryInfo", PvSectionMap::kSummaryInfo},
            {L"AcDb:RevHistory", PvSectionMap::kRevHistory},
            {L"AcDb:AcDbObjects", PvSectionMap::kObjects},
            {L"AcDb:AcDsPrototype_1b", PvSectionMap::kDsPrototype},
            {L"AcDb:ObjFreeSpace", PvSectionMap::kObjFreeSpace},
            {L"AcDb:Template", PvSectionMap::kTemplate},
            {L"AcDb:Handles", PvSectionMap::kHandles},
            {L"AcDb:Classes", PvSectionMap::kClasses},
            {L"AcDb:AuxHeader", PvSectionMap::kAuxHeader},
            {L"AcDb:Header", PvSectionMap::kHeader},
            {L"AcDb:Signature", PvSectionMap::kUnknown},
            {L"AcDb:Hx", PvSectionMap::kUnknown},
            {L"AcDb:A", PvSectionMap::kUnknown},
            {L"", PvSectionMap::kUnknown},
            {nullptr, PvSectionMap::kUnknown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name ? c.name : L"(null)");
        EXPECT_EQ(PvSectionMap::sectionTypeFromSectionName(c.name), c.type);
    }
    // The narrow-character form has to agree with the wide one.
    EXPECT_EQ(PvSectionMap::sectionTypeFromSectionName("AcDb:Header"), PvSectionMap::kHeader);
}

TEST(PvSectionMap, FirstStreamOfATypeIsKept)
{
    PvSectionMap map;
    auto *header = new PvFlatMemBuf;
    auto *second = new PvFlatMemBuf;
    auto *unknown = new PvFlatMemBuf;
    EXPECT_TRUE(map.atPut(L"AcDb:Header", header));
    // The key is the type, so the narrow name meets the entry made with the wide one. False means
    // the map did not take the stream, which then stays the caller's to delete.
    EXPECT_FALSE(map.atPut("AcDb:Header", second));
    // kUnknown is a key like the others: a stream with an unrecognised name is kept under it.
    EXPECT_TRUE(map.atPut(L"AcDb:Signature", unknown));
    EXPECT_EQ(map.numEntries(), 2);
    EXPECT_EQ(map.at(PvSectionMap::kHeader), header);
    EXPECT_EQ(map.at(PvSectionMap::kUnknown), unknown);
    // Looking up a type without a stream gives null.
    EXPECT_EQ(map.at(PvSectionMap::kClasses), nullptr);
    EXPECT_EQ(map.begin()->first, PvSectionMap::kUnknown); // in type order
    delete second;                                         // not taken over
}
