// KtDbLinkedTableDataTest
