#pragma once

// What the split filers' tests compare of two filers that read the same record.

#include "PvDwgR21FSplitStreamFiler.h"

#include <gtest/gtest.h>

/// held, set up for a record from held bytes, stands where buffered, set up for it through its
/// buffer, stands: its status, its position and length, and those of its texts and handles.
inline void expectSetUpAsBuffered(PvDwgR21FSplitStreamFiler &held,
                                  PvDwgR21FSplitStreamFiler &buffered)
{
    EXPECT_EQ(held.filerStatus(), buffered.filerStatus());
    EXPECT_EQ(held.tellBit(), buffered.tellBit());
    EXPECT_EQ(held.length(), buffered.length());
    EXPECT_EQ(held.stringFiler().tellBit(), buffered.stringFiler().tellBit());
    EXPECT_EQ(held.stringFiler().length(), buffered.stringFiler().length());
    EXPECT_EQ(held.currentHandleFiler()->tellBit(), buffered.currentHandleFiler()->tellBit());
}
