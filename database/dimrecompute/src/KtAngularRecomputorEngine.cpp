// The angular engine: set-up, the fit and the dimension arc.
