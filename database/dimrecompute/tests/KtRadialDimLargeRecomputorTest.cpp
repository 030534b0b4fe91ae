// Tests of KtRadialDimLargeRecomputor.
