// KtDbCellStyleFiling
