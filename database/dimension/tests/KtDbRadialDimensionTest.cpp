// Tests of KtDbRadialDimension.
