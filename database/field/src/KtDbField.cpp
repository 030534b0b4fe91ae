// KtDbField
