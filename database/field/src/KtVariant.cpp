// KtVariant
