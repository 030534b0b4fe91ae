// KtDbFieldHooksInstall
