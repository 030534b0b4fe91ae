// KtDbCellStyle
