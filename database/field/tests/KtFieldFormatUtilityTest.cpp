// KtFieldFormatUtilityTest
