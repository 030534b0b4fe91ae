// KtDbFieldCode
