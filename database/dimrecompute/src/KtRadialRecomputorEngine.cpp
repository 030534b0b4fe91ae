// The radial engine: centre marks, the dimension line and the text.
