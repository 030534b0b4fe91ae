// Rows, documents and listeners shared by the tests of reading and writing variables.
#pragma once

#include "PvEditorRecorder.h"
#include "PvSysvarLink.h"
#include "PvSysvarTestValues.h"
#include "PvSysvarValue.h"
#include "PvTestActiveDocument.h"
#include "TavoResBuf.h"
#include "TavoRtCodes.h"

#include <gtest/gtest.h>

#include <string>

/// An active document with an undo controller and a listener to the editor, for one test.
class PvSysvarWriteTest : public ::testing::Test
{
protected:
    PvTestActiveDocument doc;
    PvEditorRecorder recorder;
};
