;; two
*MYPAT, my pattern ; note
0,0,0,0,0.25,0.5,-0.25
*MYPAT, again
90,0,0,0,1
*Q
1,2
*R
