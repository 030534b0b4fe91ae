// Tests of KtArcDimRecomputor.
