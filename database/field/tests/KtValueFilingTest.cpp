// KtValueFilingTest
