// KtDbCellStyleTest
