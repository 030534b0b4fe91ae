// KtDbFieldCloseTest
