// The world draws that paint through a renderer.
