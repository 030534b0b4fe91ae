// KtFieldFormatUtility
