;; Routines for the load tests: comments, a block comment and CRLF line ends
;|
  (a block comment with an unbalanced ( parenthesis
|;
(defun double (n) (* 2 n))
(defun greet (name / text)
  (setq text (strcat "Hello, " name "\n"))
  text
)
(setq loaded-count (if loaded-count (1+ loaded-count) 1))
(double 21)
