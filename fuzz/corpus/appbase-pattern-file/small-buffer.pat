*ANSI31, ANSI Iron, Brick, Stone
45, 0,0, 0,.125
*LONGNAMEPATTERNHEADER,cut by a small buffer*AFTERDELETE,x