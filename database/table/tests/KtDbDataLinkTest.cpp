// KtDbDataLinkTest
