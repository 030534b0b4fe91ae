// The angular engine: where the text goes.
