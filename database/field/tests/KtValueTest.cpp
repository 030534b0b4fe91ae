// KtValueTest
