// Tests of the accessors.
