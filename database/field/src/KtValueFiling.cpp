// KtValueFiling
