// KtFdFieldEngine
