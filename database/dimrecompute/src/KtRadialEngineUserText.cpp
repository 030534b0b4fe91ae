// The radial engine: text placed by the user.
