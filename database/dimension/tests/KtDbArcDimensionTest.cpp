// Tests of KtDbArcDimension.
