// Tests of KtAngularRecomputorEngine.
