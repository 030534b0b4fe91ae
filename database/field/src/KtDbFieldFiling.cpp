// KtDbFieldFiling
