// Placeholder until the import tests land.
