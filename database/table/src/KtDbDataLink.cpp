// KtDbDataLink
