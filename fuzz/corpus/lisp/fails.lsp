(defun broken-after () 1)
(setq half-loaded t)
(car 1)
(setq never t)
