;; Tarvex hatch patterns.
;;
;; Each pattern is a header line "*NAME, description" followed by one line per
;; family of parallel lines:
;;
;;   angle, x-origin, y-origin, delta-x, delta-y [, dash, dash, ...]
;;
;; The angle is in degrees. (x-origin, y-origin) lies on one line of the
;; family; delta-x shifts each next line along its direction and delta-y is
;; the distance from one line to the next. A positive dash is drawn, a
;; negative one is a gap of that length and 0 is a dot; without dashes the
;; lines are continuous. Lengths are in drawing units at scale 1. A pattern
;; ends at an empty line, a ";;" comment or the next header.
;;

*SOLID, Solid fill
45, 0,0, 0,.125

;; Section lining for materials
*ANSI31, Cast iron, brick, stone masonry; general section lining
45, 0,0, 0,.125

*ANSI32, Steel: close pairs of lines
45, 0,0, 0,.25
45, .0883883,0, 0,.25

*ANSI33, Bronze, brass, copper: solid and dashed lines
45, 0,0, 0,.25
45, .1767767,0, 0,.25, .125,-.0625

*ANSI34, Plastic, rubber: groups of three lines
45, 0,0, 0,.5
45, .0883883,0, 0,.5
45, .1767767,0, 0,.5

*ANSI35, Fire brick, refractory: solid and dash-dot lines
45, 0,0, 0,.25
45, .1767767,0, 0,.25, .3125,-.0625,0,-.0625

*ANSI36, Marble, slate, glass: staggered dash-dot lines
45, 0,0, .1875,.125, .3125,-.0625,0,-.0625

*ANSI37, Lead, zinc, magnesium: diagonal cross-hatch
45, 0,0, 0,.125
135, 0,0, 0,.125

*ANSI38, Aluminium: solid lines crossed by dashed lines
45, 0,0, 0,.125
135, 0,0, .25,.125, .3125,-.1875

;; General patterns
*LINE, Horizontal lines
0, 0,0, 0,.125

*DASH, Staggered horizontal dashes
0, 0,0, .125,.125, .125,-.125

*GRID, Square grid
0, 0,0, 0,.25
90, 0,0, 0,.25

*DOTS, Staggered dots
0, 0,0, .05,.1, 0,-.1

*ANGLE, Angle sections: corner marks
0, 0,0, 0,.25, .175,-.075
90, 0,0, 0,.25, .175,-.075

*CROSS, Small crosses
0, 0,0, .25,.25, .125,-.375
90, .0625,-.0625, .25,.25, .125,-.375

*BRICK, Brickwork in half bond
0, 0,0, 0,.2
90, 0,0, .2,.3, .2,-.2

*EARTH, Earth: alternating groups of horizontal and vertical lines
0, 0,.0625, .25,.25, .25,-.25
0, 0,.125, .25,.25, .25,-.25
0, 0,.1875, .25,.25, .25,-.25
90, .3125,0, .25,.25, .25,-.25
90, .375,0, .25,.25, .25,-.25
90, .4375,0, .25,.25, .25,-.25

*INSUL, Insulation: rows of zigzag
60, 0,0, .1443376,-.25, .2886751,-.2886751
120, .2886751,0, -.1443376,-.25, .2886751,-.2886751
