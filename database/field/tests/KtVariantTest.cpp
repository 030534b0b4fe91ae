// KtVariantTest
