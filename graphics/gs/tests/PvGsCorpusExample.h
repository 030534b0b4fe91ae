// The corpus drawing that the view tests show offscreen.
#pragma once

#include "KtDbDatabase.h"
#include "KtDbPredefinedClasses.h"
#include "KtGeExtents3d.h"
#include "KtRxModuleGlobal.h"
#include "PvGrQtTestApp.h"
#include "PvTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/// Where the corpus drawing lies; a test skips when nothing is there.
inline std::string pvGsCorpusExamplePath()
{
    return pvCorpusPath("dwg/libredwg/test__test-data__example_2013.dwg");
}

/// Reads the drawing at path into drawing, with the extents it stores: a fatal failure when it
/// does not read or stores none.
inline void pvGsReadCorpusExample(const std::string &path, std::unique_ptr<KtDbDatabase> &drawing,
                                  KtGeExtents3d &stored)
{
    pvGrEnsureQtApp();
    if (!KtRxModuleGlobal::GetInstance())
        InitializeKtRxSystem();
    ktdbRxInitPredefinedClasses();
    drawing = std::make_unique<KtDbDatabase>(false, true);
    ASSERT_EQ(drawing->readDwgFile(pvWiden(path).c_str()), Tavo::eOk);
    stored = KtGeExtents3d(drawing->extmin(), drawing->extmax());
    ASSERT_TRUE(stored.isValidExtents());
}
