// KtDbFieldDrawingTest
