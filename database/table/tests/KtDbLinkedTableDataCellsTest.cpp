// KtDbLinkedTableDataCellsTest
