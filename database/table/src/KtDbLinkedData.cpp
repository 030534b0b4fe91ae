// KtDbLinkedData
