// Tests of KtRadialDimRecomputor.
