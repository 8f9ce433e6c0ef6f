(setq a '(1 2.5 "text" (b . c) nil T))
(princ "\\n\"q\"") ; comment
'x #| block |# (1e300 -0.0 .5)