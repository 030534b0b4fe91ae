// KtDbFieldList
