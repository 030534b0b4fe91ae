// KtDbLinkedTableDataFilingTest
