// KtDbLinkedTableDataFiling
