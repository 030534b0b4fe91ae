// KtValue
