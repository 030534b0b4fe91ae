#pragma once

// Tone-operator parameters that differ from the defaults in every value, and their comparison,
// shared by the tests of the records and viewports that keep them.

#include "KtCmColor.h"
#include "KtGiToneOperatorParameters.h"

#include <gtest/gtest.h>

/// Values a text file writes exactly, each real its own; with trueColor a true white colour and
/// the flags on, off, on, off, else colour index 5 and the flags off, on, on, on: every flag is on
/// in one of the two, and a flag read into its neighbour shows in one of them.
inline KtGiToneOperatorParameters pvGiToneOperatorSample(bool trueColor)
{
    KtGiToneOperatorParameters params;
    params.setIsActive(trueColor);
    params.setChromaticAdaptation(!trueColor);
    params.setColorDifferentiation(true);
    params.setProcessBackground(!trueColor);
    KtCmColor white;
    if (trueColor)
        EXPECT_EQ(white.setRGB(250, 240, 10), Tavo::eOk);
    else
        EXPECT_EQ(white.setColorIndex(5), Tavo::eOk);
    params.setWhiteColor(white);
    params.setBrightness(62.5);
    params.setContrast(-0.75);
    params.setMidTones(1.25);
    params.setExteriorDaylight(2);
    return params;
}

inline void pvGiExpectSameToneOperator(const KtGiToneOperatorParameters &expected,
                                       const KtGiToneOperatorParameters &actual)
{
    EXPECT_EQ(actual.isActive(), expected.isActive());
    EXPECT_EQ(actual.chromaticAdaptation(), expected.chromaticAdaptation());
    EXPECT_EQ(actual.colorDifferentiation(), expected.colorDifferentiation());
    EXPECT_EQ(actual.whiteColor().color(), expected.whiteColor().color());
    EXPECT_EQ(actual.processBackground(), expected.processBackground());
    EXPECT_DOUBLE_EQ(actual.brightness(), expected.brightness());
    EXPECT_DOUBLE_EQ(actual.contrast(), expected.contrast());
    EXPECT_DOUBLE_EQ(actual.midTones(), expected.midTones());
    EXPECT_EQ(actual.exteriorDaylight(), expected.exteriorDaylight());
}
