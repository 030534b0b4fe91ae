// Tests of the registry-backed variables.
