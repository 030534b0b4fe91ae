// The engines of the three-point and two-line angular dimensions.
