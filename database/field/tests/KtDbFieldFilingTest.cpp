// KtDbFieldFilingTest
