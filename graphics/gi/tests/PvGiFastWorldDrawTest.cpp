// The fast world draw.
