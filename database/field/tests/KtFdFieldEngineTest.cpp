// KtFdFieldEngineTest
