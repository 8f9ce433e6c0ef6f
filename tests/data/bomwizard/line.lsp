;;BOMLumeko (Build:ACAD2004_0034) for Vantrel

;;{{BOMLUMEKO_DATA_MAP
;; LMCOMMAND = 0
;; LMLAYER = PIPE
;; LMCOLOR = 1
;; LMLINETYPE = DASHED
;; LMELEV = 2.00000
;; LMTHICK = 0.50000
;; LILENGTH = 5.00000
;; LIOSNAP = 1
;; LILINEFIXED = t
;;}}BOMLUMEKO_DATA_MAP

;;{{Tolven BOMLumeko Start
;; Loads a linetype the drawing lacks from a linetype file (ByLayer, ByBlock and Continuous
;; always exist).
(defun TvVantrelCheckLType (LTypeName LTypeFile)
  (if (and (not (tblsearch "LTYPE" LTypeName))
           (not (member LTypeName '("ByLayer" "ByBlock" "Continuous"))))
    (TvLoadLType LTypeName LTypeFile)
  )
)
;; Gives the entity of the handle a layer, a colour and, unless it is ByLayer, a linetype.
(defun TvVantrelChangeAttrib (handle layer color linetype / ent elist)
  (setq ent (handent handle))
  (setq elist (entget ent))
  (if (assoc 62 elist)
    (setq elist (subst (cons 62 color) (assoc 62 elist) elist))
    (setq elist (append elist (list (cons 62 color))))
  )
  (if (/= linetype "ByLayer")
    (if (assoc 6 elist)
      (setq elist (subst (cons 6 linetype) (assoc 6 elist) elist))
      (setq elist (append elist (list (cons 6 linetype))))
    )
  )
  (setq elist (subst (cons 8 layer) (assoc 8 elist) elist))
  (entmod elist)
  (entupd ent)
)
;; Attaches the BOM data (ID, name and memo as 1000 groups) under the application idxdata;
;; an entity is tagged only with a non-empty ID.
(defun TvVantrelBOMData (handle datalist idxdata / ent elist)
  (setq ent (handent handle))
  (setq elist (entget ent))
  (if (not (tblsearch "appid" "VANTREL"))
    (regapp idxdata)
  )
  (setq elist (append elist (list (list -3 (cons idxdata datalist)))))
  (if (/= (cdr (car datalist)) "")
    (progn
      (entmod elist)
      (entupd ent)
    )
  )
)
;; True when the folder given to a routine is a text; otherwise a warning names the routine's
;; BOM record file and the routine draws nothing. A folder without that file gets a warning of
;; its own, and the routine draws what then carries no BOM data.
(defun TvVantrelBOMFolderp (folder file nofolder nofile)
  (if (eq (type folder) 'STR)
    (progn
      (if (not (findfile (strcat folder file)))
        (princ (strcat "\n" nofile ": " file))
      )
      T
    )
    (progn (princ (strcat "\n" nofolder ": " file)) nil)
  )
)

(defun drawpipe ( BOMPath / ElevNum ThickNum OsnapMode handlast handdel ent pt10 pt11 pt9 ent0 *error*)
  (if (TvVantrelBOMFolderp BOMPath "line.BOM" "No folder of BOM record files given, nothing is drawn" "No BOM record file in the folder given, drawn without BOM data") (progn
  (setq OsnapMode (getvar "osmode"))
  (setq ElevNum (getvar "elevation"))
  (setq ThickNum (getvar "thickness"))
  (setvar "osmode" 1)
  (setvar "thickness" 0.50000)
  (setvar "elevation" 2.00000)
  (if (not (entlast)) (progn
    (entmake (list (cons 0 "line") (list 10 0.0 0.0 0.0) (list 11 0.0 0.0 0.0)))
    (setq handdel (cdr (assoc 5 (entget (entlast)))))
  ))
  (setq handlast (cdr (assoc 5 (entget (entlast)))))
  (setq *error* (function (lambda (msg) (drawpipe-finish msg))))
  (setq pt10 (getpoint "\nSpecify first point:"))
  (command "Line" pt10)
  (while (and pt10 (setq pt11 (getpoint pt10 "")))
    (initget "U C")
    (if (listp pt11)
      (progn
        (if t (setq pt11 (polar pt10 (angle pt10 pt11) 5.00000)))
        (command "none")
        (command pt11)
        (setq pt9 (cons pt10 pt9))
        (setq pt10 pt11)
      )
      (progn
        (cond ((= pt11 "C") (command "C") (setq pt10 nil))
              ((= pt11 "U") (command "U") (if pt9 (setq pt10 (car pt9) pt9 (cdr pt9))))
  ) ) ) )
  (if (not pt11) (command ""))
  (drawpipe-finish nil)
  ))
  (princ)
)
(defun drawpipe-finish (msg)
  (if (and msg (/= msg "Function cancelled")) (princ (strcat "\n; error: " msg)))
  (setvar "osmode" OsnapMode)
  (setvar "thickness" ThickNum)
  (setvar "elevation" ElevNum)
  (setq ent (handent handlast))
  (TvVantrelCheckLType "DASHED" "acad.lin")
  (Setq BOMDataList (TvXDataFileRead (strcat BOMPath "line.BOM")))
  (while (setq ent (entnext ent))
    (setq enthand (cdr (assoc 5 (entget ent))))
      (setq ent0 (cdr (assoc 0 (entget ent))))
      (if (= ent0 "LINE") (progn
        (TvVantrelChangeAttrib enthand "PIPE" 1 "DASHED")
        (TvVantrelBOMData enthand BOMDataList "VANTREL")
      ))
  )
  (if handdel (entdel (handent handdel)))
)
;;}}Tolven BOMLumeko End
