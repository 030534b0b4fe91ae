*ANSI31, 45 degrees
45, 0,0, 0,.125
