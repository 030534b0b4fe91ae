// Tests of KtAngularEngineTextPlacement.
