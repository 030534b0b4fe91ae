// The block of an angular dimension: what both angular recomputors build.
