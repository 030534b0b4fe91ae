// KtDbFieldCompile
