// The jogged radius engine.
