// Tests of KtDbAngularDimension.
