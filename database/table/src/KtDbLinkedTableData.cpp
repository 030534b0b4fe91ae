// KtDbLinkedTableData
