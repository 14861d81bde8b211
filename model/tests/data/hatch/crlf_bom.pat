*FIRST, BOM and CRLF
0, 0,0, 0,.5, .25,-.25
*SECOND,CRLF
90, 0,0, 0,1
