// KtDbFieldTest
