#pragma once

// Enumerations of drawing settings that the header, styles and entities share.

namespace KtDb {

/// The measurement system of a drawing (MEASUREMENT): which default set dimension and
/// linetype settings take. Any value other than kEnglish counts as metric.
enum MeasurementValue : int {
    kEnglish = 0, ///< imperial, drawing units are inches
    kMetric = 1   ///< millimetres
};

/// A lineweight in hundredths of a millimetre, or one of the three negative inheriting values.
/// Only the listed values are standard; a variable may still hold any 32-bit value.
enum LineWeight : int {
    kLnWt000 = 0,
    kLnWt005 = 5,
    kLnWt009 = 9,
    kLnWt013 = 13,
    kLnWt015 = 15,
    kLnWt018 = 18,
    kLnWt020 = 20,
    kLnWt025 = 25,
    kLnWt030 = 30,
    kLnWt035 = 35,
    kLnWt040 = 40,
    kLnWt050 = 50,
    kLnWt053 = 53,
    kLnWt060 = 60,
    kLnWt070 = 70,
    kLnWt080 = 80,
    kLnWt090 = 90,
    kLnWt100 = 100,
    kLnWt106 = 106,
    kLnWt120 = 120,
    kLnWt140 = 140,
    kLnWt158 = 158,
    kLnWt200 = 200,
    kLnWt211 = 211,
    kLnWtByLayer = -1,
    kLnWtByBlock = -2,
    kLnWtByLwDefault = -3 ///< the host's default weight (LWDEFAULT)
};

} // namespace KtDb
