// KtDbTableStyleTest
