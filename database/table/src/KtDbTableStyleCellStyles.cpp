// KtDbTableStyleCellStyles
