;; Reader grammar cases, one pattern per case.
*FIVE, Five fields: no dashes
0, 1,2, 3,4
*SEVEN, Seven fields: two dashes
45, 0,0, 0,.5, .25,-.125
*DOT, Trailing comma adds a dot
0, 0,0, 0,.5,
*COMMAS, Description, with, commas
90, 0,0, 0,1
*SPACED Split at the first space
0, 0,0, 0,1
*NOSEPARATOR
0, 0,0, 0,1
   *INDENTED,   Leading blanks go
      0, 0,0, 0,1
   ;; an indented comment ends the pattern
   0, 0,0, 0,7
*TWOLINES, Later lines may be indented; a ";;" after data is no comment
0, 0,0, 0,1
    90, 0,0, 0,2 ;; note
*NOLINES_COMMENT, Dropped: a comment comes first
;; 0, 0,0, 0,1
0, 0,0, 0,1
*NOLINES_EMPTY, Dropped: an empty line comes first

0, 0,0, 0,1
*NOLINES_HEADER, Dropped: another header comes first
*SHORT, Ends at a line of three commas
0, 0,0, 0,1
0, 0,0, 0
0, 0,0, 0,9
*AFTER, Read normally after the short line
0, 0,0, 0,3
*JUNK, Text that is not a number reads as 0
abc, +2,-x, 1e2,.5e1x
