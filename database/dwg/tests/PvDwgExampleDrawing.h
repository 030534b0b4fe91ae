#pragma once

// What every generation of the corpus's example drawing holds: the same model space and the
// three layouts, whose names show that the records' texts came through.

#include "KtDbDatabase.h"
#include "PvDbSpaceContents.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

inline void pvDwgExpectExampleDrawing(KtDbDatabase &db)
{
    const std::map<std::wstring, int> expected = {{L"LINE", 8},        {L"ARC", 2},
                                                  {L"LWPOLYLINE", 11}, {L"POLYLINE", 2},
                                                  {L"TEXT", 2},        {L"INSERT", 10}};
    const std::map<std::wstring, int> counts = pvSpaceCounts(db);
    for (const auto &[kind, count] : expected) {
        const auto found = counts.find(kind);
        EXPECT_EQ(found == counts.end() ? 0 : found->second, count)
                << std::string(kind.begin(), kind.end());
    }
    const std::set<std::wstring> names = pvLayoutNames(db);
    for (const wchar_t *layout : {L"Model", L"Layout1", L"Layout2"})
        EXPECT_TRUE(names.count(layout)) << std::string(layout, layout + std::wcslen(layout));
}
