// KtDbLinkedTableDataCells
