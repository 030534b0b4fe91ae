// KtDbFieldListTest
