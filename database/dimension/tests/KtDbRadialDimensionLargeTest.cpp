// Tests of KtDbRadialDimensionLarge.
