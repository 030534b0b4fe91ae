// Tests of KtAngularDimRecomputor.
