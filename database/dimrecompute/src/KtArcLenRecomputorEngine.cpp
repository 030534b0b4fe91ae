// The arc length engine.
