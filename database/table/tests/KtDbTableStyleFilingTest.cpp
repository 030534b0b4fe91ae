// KtDbTableStyleFilingTest
