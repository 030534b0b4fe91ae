TEST(TextStyleTablePlaceholder, Builds) {}
